#pragma once

// The demo files of scripts/run that the tests lay out on a sandbox exactly
// as the script writes them.

#include "support/sandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

namespace tavotest {

// The office's files that scripts/run writes as they stand in it
// (`crlf <<'END' | put "$state/ProgramData/Velkaro/tavo/<name>"` and
// `... put "$drive/Templates/<name>"`): the text files of the all-users
// folder and the report files of the templates folder. A file the sandbox
// has already stays, as `put` keeps one.
inline void WriteProgramDataTextFilesOfRunScript(Sandbox& sandbox, const QString& sourceDir)
{
    QFile script(sourceDir + "/scripts/run");
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    static const QRegularExpression start(
        R"re(^crlf <<'(\w+)' \| put "\$(state/ProgramData/Velkaro/tavo|drive/Templates)/([^"/]+)"$)re");
    QString file, end;
    QByteArray content;
    for (const QString& text : QString::fromUtf8(script.readAll()).split('\n')) {
        if (file.isEmpty()) {
            const QRegularExpressionMatch m = start.match(text);
            if (m.hasMatch()) {
                end = m.captured(1);
                file = (m.captured(2).startsWith("drive") ? QStringLiteral("Tavodrive/Templates/")
                                                          : QStringLiteral("programdata/Velkaro/tavo/")) +
                       m.captured(3);
            }
        } else if (text == end) {
            if (!QFileInfo::exists(sandbox.root() + "/" + file))
                sandbox.writeFile(file, content);
            file.clear();
            content.clear();
        } else {
            content += text.toUtf8() + "\r\n";
        }
    }
}

} // namespace tavotest
