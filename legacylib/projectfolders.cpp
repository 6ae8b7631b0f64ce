/*
 * Finds, proposes and creates the folder for a project's drawings, going down from the root
 * through number, sub-path and author, and also works out the next drawing number. One lookup
 * gives back only what the search found, possibly nothing; the other fills each missing level with
 * its plain name, so it yields a path even for folders still to be made. The creating routines
 * check the names first, then build that proposed path, and only then touch the disk. Outcomes are
 * reported in messages as well as in return values.
 */
#include "legacylib/projectfolders.h"

#include "foundation/files.h"
#include "foundation/strings.h"
#include "platform/codepage.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include "settings/programlog.h"

namespace legacy {

namespace {

// The found sub-folder, else the plain name under the folder.
QString foundOrProposed(const QString& Afolder, const QString& Aname)
{
    // Searching first avoids a second folder: with "1234 Kade" already there, the plain name would
    // propose a separate "1234" beside it.
    const QString found = tavo::FindSubdirByPrefix(Afolder, Aname);
    if (!found.isEmpty())
        return found;
    // A root such as "R:\" already ends in the separator and must not get another.
    return Afolder.endsWith(QLatin1Char('\\')) ? Afolder + Aname : Afolder + QLatin1Char('\\') + Aname;
}

// True when a whole level is "." or "..", or when a name meant to be one level holds a separator.
// "Tek/../Oud" is caught after its slashes are unified, and ".. " after trimming, while "a..b"
// passes because it is an ordinary name.
bool leavesRoot(const QString& Apart, bool mayHoldLevels)
{
    if (!mayHoldLevels && (Apart.contains(QLatin1Char('\\')) || Apart.contains(QLatin1Char('/'))))
        return true;
    const QStringList levels =
        QString(Apart).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'));
    for (const QString& level : levels)
        if (level.trimmed() == QLatin1String("..") || level.trimmed() == QLatin1String("."))
            return true;
    return false;
}

} // namespace

QString FindMatchingDir(const QString& Aroot, const QString& Aprnr, const QString& Asub,
                        const QString& Aphase, const QString& Aauthor)
{
    const QString found = tavo::MatchingDirSearch(Aroot, Aprnr, Asub, Aauthor);
    if (found.isEmpty() && tavo::ExpertMode()) {
        // The older programs' message names the arguments only, each on a
        // line of its own (CR alone).
        const QChar cr = QLatin1Char('\r');
        tavo::ShowTimedMessage(QStringLiteral("Gezocht:") + Aroot + QLatin1Char('\\') + Aprnr +
                               QLatin1Char('\\') + Asub + QLatin1Char('\\') + Aphase + QLatin1Char('\\') +
                               Aauthor + cr + QStringLiteral("Directory bestaat niet:") + cr +
                               QStringLiteral("Root:") + Aroot + cr + QStringLiteral("PRNR:") + Aprnr + cr +
                               QStringLiteral("Draw:") + Asub + cr + QStringLiteral("Fase:") + Aphase + cr +
                               QStringLiteral("Auth:") + Aauthor + cr + QStringLiteral("Last matching dir:"));
    }
    return found;
}

QString GetProjectFileInDir(const tavo::TPaths& paths, const QString& Aroot, const QString& Aprnr,
                            const QString& AFilename)
{
    const QString prnr = Aprnr.isEmpty() ? paths.GetCurrentPrnr() : Aprnr;
    const QString folder = tavo::GetProjectDirectory(Aroot, prnr);
    if (folder.isEmpty())
        return {};
    // Only the folder has been looked up; the file itself is not, so the path may name one that
    // does not exist yet.
    return tavo::EnsureTrailingChar(folder, QLatin1Char('\\')) + AFilename;
}

QString FindBestDir(const QString& Aroot, const QString& Aprnr, const QString& Asub,
                    const QString& /*Aphase*/, const QString& Aauthor)
{
    // Each level is sought inside the result of the level before, so the order matters. With
    // nothing found under "R:\", number 1234, sub-path "Tek" and author "Jan" give
    // "R:\1234\Tek\Jan".
    const QString project = foundOrProposed(Aroot, Aprnr);
    const QString sub = foundOrProposed(project, tavo::TrimPathDelimiters(Asub));
    return foundOrProposed(sub, Aauthor);
}

namespace {

// A number, sub-path or author that would lead outside the root is refused
// (and said so) before any folder is made for it.
bool refusedLevels(const QString& Aprnr, const QString& Asub, const QString& Aauthor)
{
    // Only the sub-path may span several levels: "Tek\Oud" is accepted there but refused as a
    // number or an author.
    if (!leavesRoot(Aprnr, false) && !leavesRoot(Aauthor, false) && !leavesRoot(Asub, true))
        return false;
    tavo::ShowTimedMessage(QStringLiteral("Ongeldige mapnaam:") + QLatin1Char('\r') + Aprnr +
                           QLatin1Char('\\') + Asub + QLatin1Char('\\') + Aauthor);
    return true;
}

} // namespace

bool ForceProjectDir(const QString& Aroot, const QString& Aprnr, const QString& Asub, const QString& Aphase,
                     const QString& Aauthor)
{
    // This has to come before the path is built, because creation also makes the missing parents,
    // and afterwards the separate parts can no longer be told apart.
    if (refusedLevels(Aprnr, Asub, Aauthor))
        return false;
    const QString path = FindBestDir(Aroot, Aprnr, Asub, Aphase, Aauthor);
    if (tavo::LocalDirectoryExists(path)) {
        tavo::ShowTimedMessage(QStringLiteral("Directory exists:") + QLatin1Char('\r') + path +
                               QLatin1Char('\r') + FindBestDir(QString(), Aprnr, QString(), Aphase, Aauthor));
        return true;
    }
    // An empty result means success; anything else is treated as a failure.
    if (tavo::CreateDirTree(path).isEmpty()) {
        // The new folder is looked up again for the message. That happens before the message is
        // shown, so in expert mode a miss puts up its own message first.
        tavo::ShowTimedMessage(QStringLiteral("Created new directory:") + QLatin1Char('\r') +
                               FindMatchingDir(Aroot, Aprnr, Asub, Aphase, Aauthor));
        return true;
    }
    const QString failure = QStringLiteral("Failed creating directory :") + QLatin1Char('\r') + path;
    if (tavo::ExpertMode())
        tavo::ShowMessageAtTopLeft(failure);
    else
        tavo::ShowTimedMessage(failure);
    return false;
}

void OpenProjectSubdir(const QString& Aroot, const QString& Aprnr, const QString& Asub, const QString& Aphase,
                       const QString& Aauthor)
{
    if (!refusedLevels(Aprnr, Asub, Aauthor))
        AskCreateDir(FindBestDir(Aroot, Aprnr, Asub, Aphase, Aauthor));
}

void AskCreateDir(const QString& Apath)
{
    tavo::MessageRequest question;
    question.text = QStringLiteral("Map bestaat niet:") + QLatin1Char('\r') + Apath + QLatin1Char('\r') +
                    QStringLiteral("Aanmaken?");
    question.type = tavo::MsgDlgType::mtConfirmation;
    question.buttons = tavo::mbOKCancel;
    // Any answer but OK, Cancel included, leaves the disk untouched.
    if (tavo::CurrentUserInteraction().Message(question) != tavo::mrOk)
        return;
    if (tavo::CreateDirTree(Apath).isEmpty())
        tavo::ShowTimedMessage(QStringLiteral("Created directory:") + QStringLiteral("\n\r") + Apath);
    else
        tavo::ShowMessageAtTopLeft(QStringLiteral("Creating Directory:") + QStringLiteral("\n\r") +
                                   QStringLiteral(" Failed."));
}

QString NextNumber(const QString& AText)
{
    // The text as the Windows code page holds it.
    const QString text = tavo::DecodeWindows1252(tavo::EncodeWindows1252(AText));
    const QChar last = text.isEmpty() ? QLatin1Char('0') : text.back();
    // QChar::isDigit also accepts decimal digits of other scripts; the bound limits the branch to
    // 0 to 9.
    if (last.isDigit() && last.unicode() < 128)
        return tavo::IncTrailingNumber(text);
    // Comparing in lower case handles both cases at once: "12b" becomes "12c", "12Y" becomes
    // "12Z", and "12Z" falls through unchanged. The test is on character order, not on being a
    // letter, so "12-" becomes "12.".
    if (last.toLower() < QLatin1Char('z'))
        return text.left(text.size() - 1) + QChar(last.unicode() + 1);
    return text;
}

} // namespace legacy
