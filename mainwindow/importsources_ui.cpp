// Filling the import list from the places where new documents appear: the
// user's Documents, Desktop and Downloads folders, the office's scans, the
// user's mobile scans, the project's text folder, the Tavoport folder or a
// folder of the user's choice; and the archive template for packing files.

#include "mainwindow/importlist_ui.h"
#include "mainwindow/recordfilelist_ui.h"

#include "foundation/files.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/nameaddress.h"
#include "settings/pathgetters.h"
#include "settings/tavouser.h"
#include "settings/webtemplates.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTreeWidget>

#include <functional>

namespace tavo {

namespace {

// The user's Tavoport folder as stored, its variables expanded.
QString storedTavoport(const TTavoUser& user)
{
    // Works on a copy, so the user's setting keeps its variables unexpanded. The result is empty
    // when no folder is set, and the callers test for that before they use it.
    QString folder = user.MyTavoPort;
    EnvironmentVariablesExpand(folder);
    return folder;
}

} // namespace

// Nothing is listed while the menu is built. Each entry stores a closure that works out its folder
// and its starting moment when clicked; the period entries all end in DropFilesSince.
void TImportList::addPeriodMenus(QMenu* menu)
{
    QMenu* from = menu->addMenu(QStringLiteral("Import uit ..."));
    from->setObjectName(QStringLiteral("MenuImportFrom"));
    // The list object is the context of the connection, so a closure that captured `this` is no
    // longer called once the list is destroyed.
    auto entry = [this](QMenu* parent, const char* name, const QString& caption, std::function<void()> run) {
        QAction* a = parent->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    // A folder of a special kind; a system without it says so.
    auto special = [](QString (*folder)()) {
        // Caught here because the call comes from a menu click, and an exception must not pass
        // from a slot into Qt's event loop. The empty string returned after the message makes the
        // callers skip the import.
        try {
            return folder();
        } catch (const ESpecialFolderError& e) {
            MessageDlg(e.message(), MsgDlgType::mtError, mbOK);
            return QString();
        }
    };
    // `folder` is asked at the click: the scans and text folders follow the
    // current project.
    auto sinceIn = [this](std::function<QString()> folder, double days) {
        // `folder` and `days` are captured by copy, because the closure runs long after
        // addPeriodMenus has returned.
        return [this, folder, days] {
            const QString path = folder();
            // The limit counts back in days from the click: 7, clicked on the 15th at 12:00, gives
            // the 8th at 12:00. With 0 a default TDateTime is passed, meaning no limit.
            if (!path.isEmpty())
                DropFilesSince(path, days > 0 ? TDateTime::now() - days : TDateTime());
        };
    };
    // Turns a plain folder function into the form sinceIn takes, with `special` around it so that
    // a missing folder gives a message instead of an exception.
    auto since = [sinceIn, special](QString (*folder)(), double days) {
        return sinceIn([special, folder] { return special(folder); }, days);
    };
    const auto scansFolder = [this] { return m_files.Paths().GetRootScans(); };
    const auto textFolder = [this] { return m_files.Paths().GetRootSearch(); };
    QMenu* docs = from->addMenu(QStringLiteral("Mijn Documenten"));
    entry(docs, "DragDropImortFilesMyDocuments24h", QStringLiteral("Sinds &24 uur"),
          since(GetDocumentsFolder, 1));
    entry(docs, "DragDropImportFilesMyDocuments7d", QStringLiteral("sinds &7 Dagen"),
          since(GetDocumentsFolder, 7));
    entry(docs, "DragDropImortFilesMyDocuments28d", QStringLiteral("sinds &4 weken"),
          since(GetDocumentsFolder, 28));
    entry(docs, "MyDocuments", QStringLiteral("&Alle"), since(GetDocumentsFolder, 0));
    // A single entry without a choice of period: it looks one day back, which the caption does not
    // say.
    entry(from, "ImortFilesMyDesktop", QStringLiteral("Mijn Desktop"), since(GetDesktopFolder, 1));
    QMenu* scans = from->addMenu(QStringLiteral("Scans"));
    entry(scans, "DragDropImportFilesScans24h", QStringLiteral("Sinds 24 uur"), sinceIn(scansFolder, 1));
    entry(scans, "DragDropImportFilesScans7d", QStringLiteral("Sinds &7 dagen"), sinceIn(scansFolder, 7));
    entry(scans, "DragDropImportFilesScans28d", QStringLiteral("Sinds 4 weken"), sinceIn(scansFolder, 28));
    entry(scans, "DragDropImportFilesScansAll", QStringLiteral("Alle"), sinceIn(scansFolder, 0));
    entry(scans, "DragDropImportFilesScansMobile", QStringLiteral("Mobiel"),
          [this] { DragDropImportFilesScansMobileClick(); });
    QMenu* text = from->addMenu(QStringLiteral("Tekst"));
    // Twenty-four hours, as the users know this entry, despite its caption.
    entry(text, "DragDropImportFilesText1h", QStringLiteral("Sinds 1 uur"), sinceIn(textFolder, 1));
    // Same effect as `since` with one day, except that the path gets its trailing delimiter first,
    // so the status line shows it that way too.
    entry(from, "ImportFileDownloads", QStringLiteral("Downloads"), [this, special] {
        const QString path = special(GetDownloadsFolder);
        if (!path.isEmpty())
            DropFilesSince(WithTrailingDelimiter(path), TDateTime::now() - 1.0);
    });
    QAction* dir =
        entry(from, "ActionTavoportImportFilesFromDir", QStringLiteral("Import Bestanden uit Directory"),
              [this] { ActionTavoportImportFilesFromDir(); });
    dir->setToolTip(QStringLiteral("uit Directory"));
    QAction* port = entry(from, "ActionTavoportImportfiles", QStringLiteral("Tavoimport"),
                          [this] { ActionTavoportImportfiles(); });
    port->setToolTip(QStringLiteral("Importeer Alle files uit MyImportMap"));
}

void TImportList::DropFilesSince(const QString& folder, TDateTime since)
{
    QStringList files;
    // Set by ListFilesCreatedAfter when it had to judge by the last change. It stays false when
    // everything is listed, since no time is compared then.
    bool changeTime = false;
    if (!folder.isEmpty() && LocalDirectoryExists(folder)) {
        if (since.value == 0.0)
            ListFilesInDir(folder, QStringLiteral("*.*"), files);
        else
            ListFilesCreatedAfter(folder, QStringLiteral("*.*"), files, since, &changeTime);
    }
    // A missing folder, an empty one and one without new files all end here with the same message,
    // and the list stays as it was.
    if (files.isEmpty()) {
        status(QStringLiteral("Geen nieuwe bestanden in %1").arg(folder));
        return;
    }
    ListViewDropAddFiles(files);
    // The number is that of the files found. A file already on the list is counted too, though it
    // gets no second row.
    QString text = QStringLiteral("%1 Files geïmporteerd uit %2").arg(files.size()).arg(folder);
    if (changeTime)
        text += QStringLiteral(
            " (geen aanmaaktijd op deze schijf: laatste wijziging van de map-ingang gebruikt)");
    status(text);
}

void TImportList::DropTavoportFilesSince(TDateTime since)
{
    const QString port = storedTavoport(m_user.Get());
    // Without this test an unset folder would reach DropFilesSince and put a message with an empty
    // folder name on the status line.
    if (!port.isEmpty())
        DropFilesSince(port, since);
}

void TImportList::ImportBrowserPage()
{
    const QString target = m_user.Get().tempHTML(m_files.Paths());
    const QString url = m_window.BrowserUrl();
    // Any other address skips the download, and a page already on disk is then listed as it
    // stands.
    if (IsHttpUrl(url)) {
        QFile::remove(LocalPath(target));
        QDir().mkpath(QFileInfo(LocalPath(target)).absolutePath());
        if (!WebFileDownload(url, target))
            emit userInfo(QStringLiteral("Download mislukt: ") + url);
    }
    if (LocalFileExists(target))
        ListViewDropAdd1File(target);
}

void TImportList::ListviewDropImportFiles(const QString& folder)
{
    const QString port = LocalPath(storedTavoport(m_user.Get()));
    // The empty test matters: every path starts with an empty string, so without it the whole list
    // would go. The walk runs from the last row to the first because removing a row shifts those
    // after it: with rows 0 to 3, removing row 2 moves row 3 to place 2, which has already been
    // checked. Both paths pass through LocalPath so that they are compared in the same form.
    if (!port.isEmpty())
        for (int i = count() - 1; i >= 0; --i)
            if (LocalPath(Files().at(i)).startsWith(port, Qt::CaseInsensitive))
                removeRow(i);
    status(QStringLiteral("Input from: %1").arg(folder));
    QStringList files;
    ListFilesRecursive(folder, QStringLiteral("*.*"), files, true);
    ListViewDropAddFiles(files);
}

void TImportList::ActionTavoportImportFilesFromDir()
{
    const QString folder = CurrentUserInteraction().SelectFolder(
        QStringLiteral("Selecteer directory om uit te importeren"), QString());
    // An empty name means that no folder was chosen; the list and the status line stay untouched.
    if (folder.isEmpty())
        return;
    status(QStringLiteral("Import uit Directory (%1)").arg(folder));
    // Going through ListviewDropImportFiles removes just the rows from the Tavoport folder; rows
    // from elsewhere stay, unlike in ActionTavoportImportfiles, which clears the list.
    ListviewDropImportFiles(folder);
}

void TImportList::ActionTavoportImportfiles()
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    QString folder = storedTavoport(m_user.Get());
    // An unusable folder does not stop the import: the warning shows the setting both as stored
    // and as expanded, and the work goes on with the folder GetMyTavoPort returns.
    if (folder.isEmpty() || !LocalDirectoryExists(folder)) {
        MessageDlg(QStringLiteral("Thisuser.MyTavoport(%1): Path not found: %2")
                       .arg(m_user.Get().MyTavoPort, folder),
                   MsgDlgType::mtWarning, mbOK);
        folder = GetMyTavoPort(m_user);
    }
    // The stopwatch gives milliseconds; divided by 1000 and written with three decimals, 1234
    // becomes "1.234" seconds.
    LogLine(QStringLiteral("%1 start fileread").arg(stopwatch.elapsed() / 1000.0, 0, 'f', 3));
    // Done before the folder is read, so a folder without files leaves an empty list.
    clearList();
    status(QStringLiteral("Input from: %1").arg(folder));
    QStringList files;
    ListFilesRecursive(folder, QStringLiteral("*.*"), files, true);
    status(QStringLiteral("Found %1 files in: %2").arg(files.size()).arg(folder));
    LogLine(QStringLiteral("%1 start addfiles").arg(stopwatch.elapsed() / 1000.0, 0, 'f', 3));
    ListViewDropAddFiles(files);
    LogLine(QStringLiteral("%1 Listdropfiles added").arg(stopwatch.elapsed() / 1000.0, 0, 'f', 3));
}

void TImportList::DragDropImportFilesScansMobileClick()
{
    QString folder = m_user.Get().MyScans;
    EnvironmentVariablesExpand(folder);
    // Tested after the expansion, so a setting that expands to nothing is caught as well. The
    // message shows the stored text, as the expanded one is empty here.
    if (folder.isEmpty()) {
        MessageDlg(
            QStringLiteral("Om deze scanfunctie te kunnen gebruiken dient MyScan (%1) gedefinieerd te zijn")
                .arg(m_user.Get().MyScans),
            MsgDlgType::mtWarning, mbOK);
        return;
    }
    // Tested here although DropFilesSince checks the folder too: that would merely report that
    // there are no new files, while this names the missing location.
    if (!LocalDirectoryExists(folder)) {
        MessageDlg(QStringLiteral("De scanlocatie (%1) kon niet gevonden worden").arg(folder),
                   MsgDlgType::mtWarning, mbOK);
        return;
    }
    DropFilesSince(folder, TDateTime());
}

void TImportList::ImportInZipClick()
{
    const QString source =
        WithTrailingDelimiter(m_files.Paths().GetRootTemplates()) + QStringLiteral("tavo.zip");
    const QString port = GetMyTavoPort(m_user);
    // The separator follows the style of the port itself: "C:\port" gives "C:\port\tavo.zip",
    // "/home/port" gives "/home/port/tavo.zip".
    const QString target =
        WithTrailingDelimiter(port, port.contains(u'\\') ? u'\\' : u'/') + QStringLiteral("tavo.zip");
    // Stays true when there is no archive at the target yet; the question is put only when one
    // would be overwritten.
    bool allowed = true;
    if (LocalFileExists(target))
        allowed = MessageDlg(target + QStringLiteral(" overschrijven?"), MsgDlgType::mtConfirmation,
                             mbYes | mbNo) == mrYes;
    // The order counts: the copy overwrites, so it runs last, after the user's consent and the
    // check that the template exists. Whichever of the three fails, the status line below reports
    // that nothing was copied.
    if (allowed && LocalFileExists(source) && CopyFileOverwrite(source, target)) {
        status(QStringLiteral("Copied:") + source + QStringLiteral("->") + target);
        ShellOpen(LocalPath(target));
        return;
    }
    status(QStringLiteral("Copy Zipfile (") + source + QStringLiteral("->") + target +
           QStringLiteral(") failed"));
}

} // namespace tavo
