/*
 * Works out which folder belongs to a stream, a correspondent or an entry of the folder-source
 * list, and creates project folders on request. ProjectSubdirOf and ProjectStreamSubdirOf first
 * choose a stream folder from the tab, the storage index and the project, then pass it to
 * CorrespondentSubdir, which goes one level deeper when the correspondent has a folder there. The
 * folder-source functions pair a fixed list of captions with folders by position. Apart from
 * MyProjectsFolderCreate, which asks the user first, the code here looks folders up and creates
 * none itself.
 */
#include "mainwindow/streamfolders.h"

#include "settings/currentproject.h"

#include "foundation/files.h"
#include "foundation/pathtemplates.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"
#include "settings/clouds.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/projectfolders.h"
#include "settings/streamnames.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavo {

namespace {

// A backslash anywhere wins, and a folder with neither delimiter gets one too: "k:" and "k:\foto"
// give a backslash, "/home/docs" a slash.
QChar delimiterOf(const QString& folder)
{
    return folder.contains(QLatin1Char('\\')) || !folder.contains(QLatin1Char('/')) ? QLatin1Char('\\')
                                                                                    : QLatin1Char('/');
}

// A folder gets the delimiter it already uses.
QString withDelimiter(const QString& folder)
{
    return WithTrailingDelimiter(folder, delimiterOf(folder));
}

// Accepts a single folder name only. A delimiter, a drive colon or a dot name such as ".." would
// make the joined path point somewhere other than directly below the folder.
bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':'));
}

} // namespace

// The result ends in a delimiter only when a subfolder was found; in all other cases the folder
// comes back exactly as it was given, so callers cannot count on a trailing delimiter.
QString CorrespondentSubdir(const QString& folder, const QString& aan)
{
    const QString name = aan.trimmed();
    if (folder.isEmpty() || !IsPlainName(name))
        return folder;
    const QDir dir(LocalPath(folder));
    if (!dir.exists())
        return folder;
    QString found;
    // An exact match goes before one that differs in letter case. Where both "GEMEENTE" and
    // "Gemeente" exist, "Gemeente" finds its own folder, while "gemeente" takes the first match in
    // name order.
    if (QFileInfo(dir.filePath(name)).isDir()) {
        found = name;
    } else {
        const QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
    }
    if (found.isEmpty())
        return folder;
    // The inner call joins the two parts and the outer one closes the path: "k:\Werk" with
    // "Gemeente" gives "k:\Werk\Gemeente\".
    return withDelimiter(withDelimiter(folder) + found);
}

QString ProjectSubdirOf(const TStreamFolderState& state, TProgramSettings& settings,
                        const QString& targetPrnr)
{
    TMyclouds& clouds = settings.MyClouds;
    const TPaths paths(settings);
    QString folder;
    // The incoming stream is tested first, so its root is used whatever the storage index is.
    if (IsIncomingStream(state.tabname, Qt::CaseInsensitive)) {
        folder = WithoutTrailingDelimiter(paths.GetRootIngekomenOf(state.prnr));
    } else if (state.cloudIndex <= 0) {
        folder = WithoutTrailingDelimiter(paths.GetRootSearchOf(state.prnr));
    } else {
        // Zero and negative indexes were taken by the branch above, so only the upper end needs
        // limiting: an index past the last location uses the last one.
        const Tcloud& cloud = clouds.Mycloud[static_cast<size_t>(qMin(state.cloudIndex, kCloudCount - 1))];
        folder = cloud.findbestDrivePrnrStream(state.prnr, state.stream);
    }
    const QString result = CorrespondentSubdir(folder, state.aan);
    LogLine(QStringLiteral("Projectsubdir=") + folder);
    LogLine(QStringLiteral("Projectsubdir findprojectdir=") +
            GetCloudStreamPath(clouds, state.stream, folder, targetPrnr) + QStringLiteral(",[") + state.aan +
            QStringLiteral("]"));
    LogLine(QStringLiteral("Projectsubdir result=") + result);
    LogLine(state.aan);
    LogLine(result);
    return result;
}

QString ProjectStreamSubdirOf(const TStreamFolderState& state, TProgramSettings& settings,
                              const QString& streamRoot, const QString& prnr)
{
    QString root = streamRoot;
    // A root given by the caller goes before the tab; only an empty one is replaced by the
    // incoming or the text root.
    if (root.isEmpty()) {
        const TPaths paths(settings);
        root = IsIncomingStream(state.tabname, Qt::CaseInsensitive) ? paths.GetRootIngekomen()
                                                                    : paths.GetRootSearch();
    }
    return CorrespondentSubdir(GetCloudStreamPath(settings.MyClouds, state.stream, root, prnr), state.aan);
}

QStringList FolderSourceItems()
{
    // The order is part of the contract with FolderSourceFolder, which receives the position:
    // "Mijn Koppelingen" is case 1 and "Werk" case 9, while "Projectmappen", at 0, has no case of
    // its own and uses the default. A new item needs a matching case.
    return {QStringLiteral("Projectmappen"),
            QStringLiteral("Mijn Koppelingen"),
            QStringLiteral("Mijn Documenten"),
            QStringLiteral("Mijn Afbeeldingen"),
            QStringLiteral("Mijn Downloads"),
            QStringLiteral("Mijn Favorieten"),
            QStringLiteral("Mijn Tavoport"),
            QStringLiteral("Projectindex"),
            QStringLiteral("Foto"),
            QStringLiteral("Werk")};
}

QString PerhapsSubdir(const QString& root, TCurrentProject& project)
{
    const QString folder = project.StreamPath(root, project.Prnr());
    // The root itself serves when the project yields no stream path below it.
    return folder.isEmpty() ? root : folder;
}

QString FolderSourceFolder(int index, TCurrentProject& project, TProgramSettings& settings)
{
    const QString prnr = project.Prnr();
    switch (index) {
    case 1: {
        const QString favorites = GetFavoritesFolder();
        // Without a favorites folder the answer stays empty, rather than becoming a path made of
        // the subfolder name alone.
        return favorites.isEmpty() ? QString() : withDelimiter(favorites) + QStringLiteral("Koppelingen");
    }
    case 2:
        return GetDocumentsFolder();
    case 3:
        return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    case 4:
        return GetDownloadsFolder();
    case 5:
        return GetFavoritesFolder();
    case 6:
        return GetMyTavoPort(settings.ThisUser);
    case 7:
        return settings.ThisSystem.Get().IndexRoot;
    case 8:
        return FindSubdirByPrefix(QStringLiteral("k:\\foto"), prnr);
    case 9:
        return FindSubdirByPrefix(QStringLiteral("k:\\werk"), prnr);
    default:
        // Index 0 arrives here, and so does any index outside the list, such as the -1 of a list
        // without a selection.
        return PerhapsSubdir(settings.ThisSystem.Get().IndexRoot, project);
    }
}

// True means that the folder was made by this call; an existing folder, a refusal and a failure
// all give false, each after the user has seen a message or question.
bool MyProjectsFolderCreate(const QString& path, UserInteraction& ui)
{
    // An empty path skips this check and still gets the question; it is turned into an error after
    // the user agrees.
    if (!path.isEmpty() && QFileInfo(LocalPath(path)).isDir()) {
        ui.TimedMessage(QStringLiteral("Map \"%1\" bestaat al").arg(path), 3000);
        return false;
    }
    MessageRequest ask;
    ask.text = QStringLiteral("Map \"%1\" aanmaken ?").arg(path);
    ask.type = MsgDlgType::mtConfirmation;
    ask.buttons = mbYesNo;
    // Any answer but yes, closing the question included, leaves the disk untouched.
    if (ui.Message(ask) != mrYes)
        return false;
    // CreateDirTree answers with an error text, and an empty one means success. An empty path is
    // not passed to it but gets a fixed error text, so it ends in the same fault message.
    const QString error = path.isEmpty() ? QStringLiteral("Error Creating:") : CreateDirTree(path);
    if (!error.isEmpty()) {
        MessageRequest fault;
        fault.text = QStringLiteral("Fout \"%1\"").arg(error);
        fault.type = MsgDlgType::mtError;
        fault.buttons = mbOK;
        ui.Message(fault);
        return false;
    }
    return true;
}

} // namespace tavo
