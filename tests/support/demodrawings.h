#pragma once

// The drawing files of the demo as scripts/run writes them: scripts/demo-drawings
// of the sources run on the drawings and changes of the registers (each
// drawing's current file in Publ, each version's archived file in Historie,
// the new drawings in the user's Tavoport folder).

#include "support/sandbox.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace tavotest {

inline void WriteDemoDrawingFiles(const Sandbox& sandbox, QSqlDatabase db, const QString& sourceDir,
                                  const QString& tavoport)
{
    const auto tsv = [&](const QString& name, const QString& sql) {
        QStringList lines;
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next())
            lines << q.value(0).toString();
        return sandbox.writeFile(name, lines.join('\n').toUtf8());
    };
    const QString drawings =
        tsv("drawings.tsv", "SELECT CONCAT_WS('\\t', prnr, aut, tnr, IFNULL(onderw, ''), IFNULL(tekwak, '')) "
                            "FROM teknrs");
    const QString changes =
        tsv("changes.tsv", "SELECT CONCAT_WS('\\t', prnr, aut, tnr, wijz, IFNULL(docid, '')) FROM tekwijz");
    QProcess script;
    script.start("python3",
                 {sourceDir + "/scripts/demo-drawings", sandbox.tavodrive(), tavoport, drawings, changes});
    ASSERT_TRUE(script.waitForFinished(30000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
}

} // namespace tavotest
