/*
 * Checks that a setting names an absolute folder on the FTP server and words the refusal when it
 * does not. RefuseNonServerFolder leaves the test to ServerFolderProblem, whose empty result means
 * the value is good.
 */
#include "settings/serverfolder.h"

#include "settings/programlog.h"
#include "settings/settingsfiles.h"

#include <QStringList>

namespace tavo {

namespace {

bool isServerFolder(const QString& value, ServerFolderKind kind)
{
    if (!value.startsWith(u'/') || value.contains(u'\\') || value.contains(u':'))
        return false;
    for (const QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    // Only a whole ".." component is refused: "/a/../b" fails, "/a..b" passes.
    if (value.split(u'/').contains(QStringLiteral("..")))
        return false;
    return kind != ServerFolderKind::Root || value.endsWith(u'/');
}

} // namespace

QString ServerFolderProblem(const QString& label, const QString& value, ServerFolderKind kind,
                            const QString& example)
{
    if (isServerFolder(value, kind))
        return QString();
    const QString expected = example.isEmpty() ? QStringLiteral("/httpdocs/") : example;
    const QString form =
        kind == ServerFolderKind::Root
            ? QStringLiteral("een map op de FTP-server die met \"/\" begint en eindigt, zoals \"%1\"")
            : QStringLiteral("een map op de FTP-server die met \"/\" begint, zoals \"%1\"");
    // One arg call fills all three places in a single pass, so a "%1" typed in the value stays as
    // it is.
    return QStringLiteral("%1: \"%2\" is geen servermap; verwacht wordt %3")
        .arg(label, value, form.arg(expected));
}

bool RefuseNonServerFolder(const QString& label, QString& value, ServerFolderKind kind)
{
    // An empty value counts as not set and is kept without a message, although ServerFolderProblem
    // itself would refuse it.
    if (value.isEmpty())
        return true;
    const QString problem = ServerFolderProblem(label, value, kind);
    if (problem.isEmpty())
        return true;
    LogLine(problem);
    showSettingsMessage(problem + QStringLiteral("; de waarde is niet gebruikt"));
    value.clear();
    return false;
}

} // namespace tavo
