/*
 * Lets the user pick a folder from a source box and shows its files in a list that supports
 * previews, drag and drop and several view styles. Both the source box and the folder combo end in
 * SelectFolder, which keeps the combo's text and the list's root on the same path. The file system
 * model behind the list is made on first need through model(), so code that can run earlier checks
 * m_model. An event filter on the list's viewport reports drags and the files that a drop will not
 * copy.
 */
#include "mainwindow/folderpanel_ui.h"

#include "mainwindow/streamfolders.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "settings/currentproject.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

namespace tavo {

// The project and the settings are kept as references, so both must outlive the panel.
TFolderPanel::TFolderPanel(TCurrentProject& project, TProgramSettings& settings, QWidget* parent)
    : QWidget(parent), m_project(project), m_settings(settings)
{
    setObjectName(QStringLiteral("FolderPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    CmbBoxFolderSource = new QComboBox(this);
    CmbBoxFolderSource->setObjectName(QStringLiteral("CmbBoxFolderSource"));
    CmbBoxFolderSource->setEditable(true);
    CmbBoxFolderSource->setMaxVisibleItems(15);
    layout->addWidget(CmbBoxFolderSource);

    RzShellComboFolders = new QComboBox(this);
    RzShellComboFolders->setObjectName(QStringLiteral("RzShellComboFolders"));
    RzShellComboFolders->setEditable(true);
    RzShellComboFolders->setEnabled(false);
    layout->addWidget(RzShellComboFolders);

    // The list's file system model (and the thread that reads folders for
    // it) is made when the panel is first shown or a folder is chosen.
    RzShellListFolders = new QListView(this);
    RzShellListFolders->setObjectName(QStringLiteral("RzShellListFolders"));
    RzShellListFolders->setSelectionMode(QAbstractItemView::ExtendedSelection);
    RzShellListFolders->setToolTip(QStringLiteral("<Alt>Klik voor preview"));
    RzShellListFolders->setContextMenuPolicy(Qt::CustomContextMenu);
    // Files are dragged out of the list and into its folders (copied, as
    // the desktop's file manager does between programs); names are not
    // edited in place.
    RzShellListFolders->setDragDropMode(QAbstractItemView::DragDrop);
    RzShellListFolders->setDefaultDropAction(Qt::CopyAction);
    RzShellListFolders->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The viewport gets the drag and drop events of a scrolling view, so the filter goes there and
    // not on the list itself.
    RzShellListFolders->viewport()->installEventFilter(this);
    layout->addWidget(RzShellListFolders, 1);

    PopupMenuVstyle = new QMenu(this);
    PopupMenuVstyle->setObjectName(QStringLiteral("PopupMenuVstyle"));
    // The position in this array is the style number that SetViewStyle receives, so the order must
    // match its switch.
    const char* const styles[] = {"Lijst", "Details", "Pictogrammen", "Kleine pictogrammen"};
    for (int i = 0; i < 4; ++i) {
        QAction* action = PopupMenuVstyle->addAction(QString::fromUtf8(styles[i]));
        action->setObjectName(QStringLiteral("Vstyle%1").arg(i));
        connect(action, &QAction::triggered, this, [this, i] { SetViewStyle(i); });
    }
    connect(RzShellListFolders, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuVstyle->popup(RzShellListFolders->mapToGlobal(pos)); });

    // Alt and a click asks for a preview; a plain click is the list's own.
    connect(RzShellListFolders, &QListView::clicked, this, [this](const QModelIndex& index) {
        if ((QGuiApplication::keyboardModifiers() & Qt::AltModifier) && index.isValid() && m_model)
            emit previewRequested(m_model->filePath(index));
    });
    // QComboBox emits activated only for a choice by the user, so the setCurrentIndex call in
    // SelectFolder does not come back here.
    connect(RzShellComboFolders, &QComboBox::activated, this, [this] {
        LogLine(QStringLiteral("Voor closeup %1/%2")
                    .arg(RzShellComboFolders->currentIndex())
                    .arg(RzShellComboFolders->count()));
        SelectFolder(RzShellComboFolders->currentText());
        LogLine(QStringLiteral("Na closeup %1/%2")
                    .arg(RzShellComboFolders->currentIndex())
                    .arg(RzShellComboFolders->count()));
    });

    // Filled before the change signal is connected, so building the panel neither selects a folder
    // nor overwrites the user's remembered one.
    CmbBoxFoldersSourceReset();
    connect(CmbBoxFolderSource, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxFolderSourceChange(); });
}

// Code that needs the model to exist calls this and does not read m_model, which stays null until
// the first call. The filter shows files and folders but leaves out "." and "..".
QFileSystemModel* TFolderPanel::model()
{
    if (!m_model) {
        m_model = new QFileSystemModel(this);
        m_model->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Drops into the shown folders copy the files there; the model
        // never replaces a file of the same name.
        m_model->setReadOnly(false);
        RzShellListFolders->setModel(m_model);
    }
    return m_model;
}

bool TFolderPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == RzShellListFolders->viewport() &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        // source() is null when the drag comes from another program, which is passed on as an
        // empty name.
        const QObject* source = static_cast<QDropEvent*>(event)->source();
        emit draggedOver(source ? source->objectName() : QString());
    }
    // The filter runs before the list handles the drop, so the files have not been copied yet.
    // Checked afterwards, each file just copied would seem to have been there already.
    if (watched == RzShellListFolders->viewport() && event->type() == QEvent::Drop && m_model)
        reportFilesKept(*static_cast<QDropEvent*>(event));
    // The event goes on to the base class and is not consumed here, so the list still carries out
    // the drag or drop itself.
    return QWidget::eventFilter(watched, event);
}

void TFolderPanel::reportFilesKept(const QDropEvent& drop)
{
    // The drop goes into the folder under it, else into the shown one; the
    // model copies no file over one of the same name there, and says nothing
    // of it: the user is told which were left out.
    const QModelIndex at = RzShellListFolders->indexAt(drop.position().toPoint());
    const QString folder = at.isValid() && m_model->isDir(at)
                               ? m_model->filePath(at)
                               : m_model->filePath(RzShellListFolders->rootIndex());
    if (folder.isEmpty() || !drop.mimeData())
        return;
    QStringList kept;
    for (const QUrl& url : drop.mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo source(url.toLocalFile());
        const QFileInfo target(QDir(folder).filePath(source.fileName()));
        // A file dropped on the folder it already lies in is its own target and is not reported.
        // Dropping D:/in/a.pdf on a folder that holds another a.pdf does report "a.pdf".
        if (target.exists() && source.absoluteFilePath() != target.absoluteFilePath())
            kept << source.fileName();
    }
    if (!kept.isEmpty())
        ShowTimedMessage(QStringLiteral("Niet gekopieerd, bestaat al in %1: %2")
                             .arg(folder, kept.join(QStringLiteral(", "))));
}

void TFolderPanel::showEvent(QShowEvent* event)
{
    model();
    QWidget::showEvent(event);
}

void TFolderPanel::CmbBoxFoldersSourceReset()
{
    // Once the change signal is connected, an unblocked refill would run CmbBoxFolderSourceChange,
    // which selects a folder and stores a new MyFolderindex.
    const QSignalBlocker block(CmbBoxFolderSource);
    CmbBoxFolderSource->clear();
    CmbBoxFolderSource->addItems(FolderSourceItems());
    // Adding items to an empty combo box can make the first one current, so the choice is cleared
    // after filling.
    CmbBoxFolderSource->setCurrentIndex(-1);
    CmbBoxFolderSource->setPlaceholderText(QStringLiteral("Kies hier.."));
}

void TFolderPanel::CmbBoxFolderSourceChange()
{
    int index = CmbBoxFolderSource->currentIndex();
    // Typed text that is no item acts as no choice.
    if (index >= 0 && CmbBoxFolderSource->currentText() != CmbBoxFolderSource->itemText(index))
        index = -1;
    const QString folder = SourceFolder(index, m_project, m_settings);
    LogLine(QStringLiteral("Voor select folder %1/%2")
                .arg(RzShellComboFolders->currentIndex())
                .arg(RzShellComboFolders->count()));
    SelectFolder(folder);
    LogLine(QStringLiteral("Na select folder %1/%2")
                .arg(RzShellComboFolders->currentIndex())
                .arg(RzShellComboFolders->count()));
}

QString TFolderPanel::SourceFolder(int index, TCurrentProject& project, TProgramSettings& settings)
{
    // The index is stored before the folder is looked up, and -1 is stored too, so a cleared
    // choice is remembered as such.
    settings.ThisUser.Edit()->MyFolderindex = index;
    return FolderSourceFolder(index, project, settings);
}

// The combo gets the path as given, while the list gets its LocalPath form. For a path that is no
// existing folder the combo still shows the text but the list is empty.
void TFolderPanel::SelectFolder(const QString& path)
{
    // A path chosen before is reused, so the combo has one entry for it. The search is for the
    // exact text: two spellings of one folder get two entries.
    int at = RzShellComboFolders->findText(path);
    if (at < 0) {
        RzShellComboFolders->addItem(path);
        at = RzShellComboFolders->count() - 1;
    }
    RzShellComboFolders->setCurrentIndex(at);
    QFileSystemModel* files = model();
    const QString local = path.isEmpty() ? QString() : LocalPath(path);
    if (!local.isEmpty() && QFileInfo(local).isDir()) {
        files->setRootPath(local);
        RzShellListFolders->setRootIndex(files->index(local));
    } else {
        // A folder that is not there shows nothing, never the file system's
        // own root (the only entry below the model's top).
        files->setRootPath(QString());
        // setRowHidden counts rows below the view's current root, so the root is put back to the
        // top before the rows are hidden.
        RzShellListFolders->setRootIndex(QModelIndex());
        for (int row = 0; row < files->rowCount(QModelIndex()); ++row)
            RzShellListFolders->setRowHidden(row, true);
    }
}

// The path as it was asked for, whether or not it exists; ListFolder gives the folder that is
// really shown.
QString TFolderPanel::SelectedFolder() const
{
    return RzShellComboFolders->currentText();
}

QString TFolderPanel::ListFolder() const
{
    const QModelIndex root = RzShellListFolders->rootIndex();
    return root.isValid() && m_model ? m_model->filePath(root) : QString();
}

void TFolderPanel::SetViewStyle(int style)
{
    // Styles 0 and 1 both end in the default case and look the same, but the number is kept, so
    // ViewStyle() still tells them apart.
    m_viewStyle = style;
    switch (style) {
    case 2:
        RzShellListFolders->setViewMode(QListView::IconMode);
        RzShellListFolders->setIconSize(QSize(48, 48));
        break;
    case 3:
        RzShellListFolders->setViewMode(QListView::IconMode);
        RzShellListFolders->setIconSize(QSize(16, 16));
        break;
    default:
        RzShellListFolders->setViewMode(QListView::ListMode);
        RzShellListFolders->setIconSize(QSize(16, 16));
        break;
    }
}

} // namespace tavo
