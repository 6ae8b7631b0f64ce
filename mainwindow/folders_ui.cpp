// The main window's project folders: the folder of the current record's
// documents, the user's MyProjects folder, and the folder panel's commands.

#include "mainwindow/folderpanel_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/streamfolders.h"
#include "mainwindow/toolcommands_ui.h"

#include "database/recordpanel_ui.h"
#include "database/streams.h"
#include "foundation/lazypage_ui.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"

#include "platform/userinteraction.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBox>
#include <QToolButton>

namespace tavo {

namespace {

// The pane of the navigation bar that holds the folder panel.
constexpr int kFoldersPane = 3;

} // namespace

// Gathers by value what the folder rules need, so ProjectStreamSubdirOf works from this snapshot
// and the settings without touching the window. The menu caption serves as the tab name.
TStreamFolderState TFormPIndex::streamFolderState() const
{
    TStreamFolderState state;
    state.tabname = LabelMenu->text();
    state.stream = m_project.Stream();
    state.prnr = m_project.Prnr();
    // The record panel may not exist yet; the cell then counts as an empty string.
    state.aan = RecordPanel ? RecordPanel->Cell(kPanelRowAan) : QString();
    state.cloudIndex = m_project.Storage();
    return state;
}

QString TFormPIndex::ProjectStreamSubdir(const QString& streamRoot, const QString& prnr) const
{
    return ProjectStreamSubdirOf(streamFolderState(), m_settings, streamRoot, prnr);
}

// Adds to m_menuView and m_menuTools, so both menus must exist before this runs. The actions are
// children of the form, which deletes them.
void TFormPIndex::createFolderCommands()
{
    ActionShowFolders = new QAction(QStringLiteral("Mappen"), this);
    ActionShowFolders->setObjectName(QStringLiteral("ActionShowFolders"));
    ActionShowFolders->setToolTip(QStringLiteral("Toon Mappen"));
    connect(ActionShowFolders, &QAction::triggered, this, [this] { ActionShowFoldersExecute(); });
    m_menuView->addAction(ActionShowFolders);

    ActionMyProjectsFolderCreate = new QAction(QStringLiteral("Create MyProjects"), this);
    ActionMyProjectsFolderCreate->setObjectName(QStringLiteral("ActionMyProjectsFolderCreate"));
    ActionMyProjectsFolderCreate->setToolTip(QStringLiteral("Maak Mijn Projecten map"));
    connect(ActionMyProjectsFolderCreate, &QAction::triggered, this,
            [this] { ActionMyProjectsFolderCreateExecute(); });
    m_menuTools->addAction(ActionMyProjectsFolderCreate);
}

// The folder pane's panel with the gallery button; what the hidden pane was
// asked to show meanwhile shows now.
void TFormPIndex::buildFolderPane(QWidget* page)
{
    // FolderPanel is set here, and everything below relies on it: the gallery command reads its
    // selected folder when triggered, and the connections use its widgets.
    FolderPanel = new TFolderPanel(m_project, m_settings, page);
    if (auto* box = qobject_cast<QBoxLayout*>(page->layout()))
        box->addWidget(FolderPanel, 1);

    // "Gallery": the folder list's folder as a picture gallery in the browser.
    auto* gallery = new QAction(QStringLiteral("Gallery"), this);
    gallery->setObjectName(QStringLiteral("ActionFotoGallery"));
    gallery->setToolTip(QStringLiteral("Show gallery"));
    // The picture list is filled from the selected folder before the browser page comes to the
    // front.
    connect(gallery, &QAction::triggered, this, [this] {
        m_tools->ListViewPicturesShow(FolderPanel->SelectedFolder());
        m_browser.ShowPage();
    });
    // The button takes its text, tooltip and trigger from the action, so the two cannot drift
    // apart. It lands directly after the folder combo; were the combo not in that layout, indexOf
    // would give -1 and the button would go to position 0.
    auto* galleryButton = new QToolButton(FolderPanel);
    galleryButton->setObjectName(QStringLiteral("BtnShowGallery"));
    galleryButton->setDefaultAction(gallery);
    if (auto* box = qobject_cast<QBoxLayout*>(FolderPanel->layout()))
        box->insertWidget(box->indexOf(FolderPanel->RzShellComboFolders) + 1, galleryButton);

    // Alt and a click on the folder list: a page or picture in the browser.
    connect(FolderPanel, &TFolderPanel::previewRequested, this,
            [this](const QString& path) { RzShellListFoldersClick(path); });
    // A drag over the folder list names where it comes from.
    connect(FolderPanel, &TFolderPanel::draggedOver, this, [this](const QString& source) {
        const QString caption = QStringLiteral("Sender") + FolderPanel->RzShellListFolders->objectName() +
                                QStringLiteral(",Source:") + source;
        setWindowTitle(caption);
        m_status.Userinfo(caption);
        m_status.Userinfo(QStringLiteral("Dragging") + source);
    });
    // Disabling stops only the user's input: Attach below can still add the kept folders to this
    // combo.
    FolderPanel->RzShellComboFolders->setEnabled(false);

    // Comes last because it fills the panel's boxes and may select a folder, by which time the
    // panel must be complete and its signals connected. From here on m_folderSource answers from
    // the panel's own source box.
    m_folderSource.Attach(FolderPanel);
}

TFolderPanel* TFormPIndex::Folders()
{
    // The page is built on demand, so Ensure must come before FolderPanel is read. Callers that
    // need the panel itself go through here rather than use the member directly.
    m_foldersPage->Ensure();
    return FolderPanel;
}

void TFormPIndex::ActionShowFoldersExecute()
{
    // The left panel may be hidden, and switching its pane alone would then show nothing.
    PanelLeft->show();
    AdvNavBar1->setCurrentIndex(kFoldersPane);
}

void TFormPIndex::ActionMyProjectsFolderCreateExecute()
{
    // Without a configured path there is nothing to create: the user gets a timed message and no
    // folder is touched.
    const QString path = m_settings.ThisUser.Get().MyProjects;
    if (path.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen map voor Mijn Projecten ingesteld"));
        return;
    }
    MyProjectsFolderCreate(path, CurrentUserInteraction());
}

void TFormPIndex::RzShellListFoldersClick(const QString& path)
{
    static const QString kPreviewExtensions =
        QStringLiteral(".htm,.html,.pdf,.bmp,.png,.gif,.jpg,.tif,.eps,.xml,.pbix,.txt,.mp4,.txt");
    const QFileInfo info(path);
    // A folder goes to the picture list. A file is previewed only when its extension is in the
    // list above: "Plan.PDF" becomes ".pdf" and matches. The test for an empty suffix matters
    // because a file without one would give just ".", which the list also contains.
    if (info.isDir()) {
        m_panels.ListViewPicturesShow(path);
    } else {
        const QString extension = QLatin1Char('.') + info.suffix().toLower();
        if (!info.suffix().isEmpty() && kPreviewExtensions.contains(extension, Qt::CaseInsensitive)) {
            m_browser.ShowPage();
            m_browser.WebBrowserMainBrowseLocalPage(path);
        }
    }
    m_status.Userinfo(path);
    // Handles the events queued so far before the focus returns to the folder list, so other slots
    // may run at this point. The focus is set last, after the preview has been started, to let the
    // user go on from the list.
    QApplication::processEvents();
    Folders()->RzShellListFolders->setFocus(Qt::OtherFocusReason);
}

} // namespace tavo
