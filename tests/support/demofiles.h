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
// (`crlf <<'END' | put "$state/ProgramData/Velkaro/tavo/<name>"`,
// `... put "$drive/Templates/<name>"` and `... put "$userdir/tavo/<name>"`):
// the text files of the all-users folder, the report files of the templates
// folder and the text files of the user's folder. A file the sandbox has
// already stays, as `put` keeps one.
inline void WriteProgramDataTextFilesOfRunScript(Sandbox& sandbox, const QString& sourceDir)
{
    QFile script(sourceDir + "/scripts/run");
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    static const QRegularExpression start(
        R"re(^crlf <<'(\w+)' \| put "\$(state/ProgramData/Velkaro/tavo|drive/Templates|userdir/tavo)/([^"/]+)"$)re");
    QString file, end;
    QByteArray content;
    for (const QString& text : QString::fromUtf8(script.readAll()).split('\n')) {
        if (file.isEmpty()) {
            const QRegularExpressionMatch m = start.match(text);
            if (m.hasMatch()) {
                end = m.captured(1);
                const QString folder = m.captured(2);
                file = (folder.startsWith("drive") ? QStringLiteral("Tavodrive/Templates/")
                        : folder.startsWith("userdir")
                            ? QStringLiteral("Tavodrive/Appdata/Users/%1/TAVO/").arg(sandbox.userName())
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
