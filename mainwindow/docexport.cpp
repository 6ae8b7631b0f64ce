/*
 * Turns records and their files into export lines, and those lines into a shell script or into
 * direct copies. ExportFileLine builds a line whose target has passed RelativeExportTarget;
 * ExportScript and CopyExportFiles both take such lines and apply the same name checks, so the two
 * routes choose the same files. Both count on a non-empty target starting with "./".
 */
#include "mainwindow/docexport.h"

#include "foundation/files.h"
#include "platform/localpath.h"
#include "settings/tavorows.h"

#include <QDir>
#include <QFileInfo>

namespace tavo {

QString ShellQuoted(const QString& text)
{
    QString quoted = text;
    // The name it's becomes 'it'\''s': close the quotes, add an escaped quote, open them again.
    // The replacement must precede the outer quotes, or those would be escaped too.
    quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString CommentLineSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            out += QLatin1String("\\n");
        else if (u == u'\r')
            out += QLatin1String("\\r");
        else if (u == u'\t')
            out += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7f || u == 0x85)
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if (u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString ScriptNameProblem(const QString& name)
{
    if (name.contains(QChar(0)))
        return QStringLiteral("bevat een nulteken");
    if (!name.isValidUtf16())
        return QStringLiteral("bevat een ongeldig teken");
    if (name.contains(QChar(QChar::ReplacementCharacter)))
        return QStringLiteral("bevat tekens die niet als UTF-8 te lezen zijn");
    return {};
}

QString RelativeExportTarget(const QString& target)
{
    QString path = target;
    path.replace(u'\\', u'/');
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u':'))
        return {};
    if (path.startsWith(QLatin1String("./")))
        path.remove(0, 2);
    // Empty levels vanish, so a formula field without a value adds no folder: ".\2021\\a.pdf"
    // becomes "./2021/a.pdf". Whole parts are compared below, so a name such as "a..b" is
    // accepted.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    for (const QString& part : parts)
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return {};
    return QStringLiteral("./") + parts.join(u'/');
}

TExportLine ExportFileLine(const TTavoDoc& record, const QString& formula, const QString& file)
{
    TExportLine line;
    line.source = file;
    line.target = RelativeExportTarget(record.TargetFilename(formula, file));
    line.commented = FileNamePart(file).contains(u'~');
    return line;
}

QStringList ExportScript(const QList<TExportLine>& lines, bool recordsOnly, QStringList* leftOut)
{
    QStringList script{
        QStringLiteral("#!/bin/sh"),
        QStringLiteral("# Kopieert de gekozen documenten naar mappen onder de map van waaruit dit "
                       "script gestart wordt; een bestaand bestand blijft staan.")};
    for (const TExportLine& line : lines) {
        if (line.target.isEmpty())
            continue;
        QString problem = ScriptNameProblem(line.target);
        // Record lines carry no source, so only their target is checked.
        if (problem.isEmpty() && !recordsOnly)
            problem = ScriptNameProblem(line.source);
        if (!problem.isEmpty()) {
            if (leftOut)
                *leftOut << CommentLineSafe(recordsOnly ? line.target : line.source) + QStringLiteral(": ") +
                                problem;
            continue;
        }
        const QString target = ShellQuoted(line.target);
        QString command;
        if (recordsOnly) {
            // The name is an argument and not the format, so a "%" in it is printed as it stands.
            command = QStringLiteral("printf '%s\\n' ") + target;
        } else {
            // For "./a.pdf" the folder is ".", so mkdir still gets a valid argument. The braces
            // tie the copy to mkdir's success; without them "a && b || c" would also run cp after
            // a failed mkdir.
            const QString folder = line.target.section(u'/', 0, -2);
            command = QStringLiteral("mkdir -p -- ") + ShellQuoted(folder) + QStringLiteral(" && { [ -e ") +
                      target + QStringLiteral(" ] || cp -p -- ") + ShellQuoted(LocalPath(line.source)) +
                      u' ' + target + QStringLiteral("; }");
        }
        // A quoted name may contain a line break, which would end the comment and leave the rest
        // as a live command; hence CommentLineSafe over the whole command.
        script << (line.commented ? QStringLiteral("# ") + CommentLineSafe(command) : command);
    }
    return script;
}

int CopyExportFiles(const QList<TExportLine>& lines, const QString& folder, QStringList* errors)
{
    int copied = 0;
    for (const TExportLine& line : lines) {
        if (line.commented || line.target.isEmpty() || !ScriptNameProblem(line.source).isEmpty() ||
            !ScriptNameProblem(line.target).isEmpty())
            continue;
        // mid(2) drops the leading "./" before the target is joined to the folder.
        const QString target = QDir(LocalPath(folder)).filePath(line.target.mid(2));
        QString error;
        // The steps run in order and the first failure sets the message. When two lines share a
        // target, the second finds the first one's copy and is reported as "bestaat al".
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            error = QStringLiteral("map niet aangemaakt");
        else if (QFileInfo::exists(target))
            error = QStringLiteral("bestaat al");
        else if (CopyFileNoReplace(LocalPath(line.source), target, false, &error) == TMoveResult::Moved)
            ++copied;
        else if (error.isEmpty())
            error = QStringLiteral("kopiëren mislukt");
        if (!error.isEmpty() && errors)
            *errors << line.source + QStringLiteral("->") + target + QStringLiteral(": ") + error;
    }
    return copied;
}

} // namespace tavo
