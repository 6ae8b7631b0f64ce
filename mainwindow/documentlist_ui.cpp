/*
 * Shows the files of the current record in a two-column list where they can be opened, moved,
 * renamed, copied, dragged and deleted, with a second panel for files waiting for deletion. A row
 * keeps its path, size, time, check state and location index in item data, and the file operations
 * work from that path. TRecordFileList supplies the record, tab and project, and its index has to
 * follow each move or deletion, by single entries or by a rebuild. Mouse clicks pass from
 * TDocListView to listViewOpenClick, which swaps a file's folder or pops up the location menu.
 * While m_filling is set, changes of the model are not told; one filesChanged follows at the end.
 */
#include "mainwindow/documentlist_ui.h"
#include "mainwindow/recentdocuments.h"

#include "mainwindow/recordfilelist_ui.h"
#include "mainwindow/windowstatus_ui.h"

#include "database/streamtests.h"
#include "foundation/files.h"
#include "foundation/lists_ui.h"
#include "foundation/shell.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/clouds.h"
#include "settings/currentproject.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/imagemodule_ui.h"
#include "settings/pathgetters.h"
#include "settings/settingsobjects.h"
#include "settings/tavorows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace tavo {

namespace {

constexpr int kRoleFile = Qt::UserRole;
constexpr int kRoleSize = Qt::UserRole + 1;
// Kept as a number so that sortItems orders by time and not by the shown text.
constexpr int kRoleModified = Qt::UserRole + 2;
// Kept beside Qt's own check state, which has no value for a row without a box; setItemState
// writes both.
constexpr int kRoleState = Qt::UserRole + 3;
constexpr int kRoleDocIndex = Qt::UserRole + 4;

// The icon of a location index: the project's own folders, then the storage
// locations by their image index.
QIcon locationIcon(int docIndex)
{
    const QStyle* style = QApplication::style();
    switch (docIndex) {
    case kDocIndexSource:
        return ThemeIconOr(QStringLiteral("folder-documents"), QStyle::SP_DirIcon, style);
    case kDocIndexPubl:
        return ThemeIconOr(QStringLiteral("folder-publicshare"), QStyle::SP_DriveNetIcon, style);
    case 10:
        return ThemeIconOr(QStringLiteral("drive-harddisk"), QStyle::SP_DriveHDIcon, style);
    case 19:
        return ThemeIconOr(QStringLiteral("folder-saved-search"), QStyle::SP_DirIcon, style);
    default:
        // The images 11 to 18 belong to the locations 1 to 8 and share one icon. Index -1 and any
        // other value get the plain file icon below.
        if (docIndex > 10 && docIndex < 19)
            return ThemeIconOr(QStringLiteral("folder-remote"), QStyle::SP_DriveNetIcon, style);
        return ThemeIconOr(QStringLiteral("text-x-generic"), QStyle::SP_FileIcon, style);
    }
}

QString dateText(double modified)
{
    return RecordFileDateText(TDateTime(modified));
}

// A row of a file list: the full path, its size and last-write time; false
// (and nothing set) when the file is not there.
bool setFileRow(QTreeWidgetItem* item, const QString& file)
{
    // A folder fails this test too, so neither list can hold one.
    const QFileInfo info(LocalPath(file));
    if (!info.isFile())
        return false;
    const double modified = TDateTime::fromQDateTime(info.lastModified()).value;
    item->setText(0, file);
    item->setData(0, kRoleFile, file);
    item->setData(0, kRoleSize, info.size());
    item->setData(0, kRoleModified, modified);
    item->setText(1, dateText(modified));
    return true;
}

// The parts of a row a click can hit.
enum class HitPart { Elsewhere, Check, Icon };

// Paints as its base does. The hit test lives here because initStyleOption, which works out what a
// cell shows, is protected in the delegate.
class DocListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    HitPart hit(const QStyleOptionViewItem& base, const QModelIndex& index, const QPoint& pos,
                const QWidget* view) const
    {
        // The base option knows the rectangle and the font, not the cell. initStyleOption adds the
        // check box and the icon of this index, without which the style could not place them.
        QStyleOptionViewItem option = base;
        initStyleOption(&option, index);
        const QStyle* style = view->style();
        // The feature is tested first, so a row without a box can't report a click on one.
        if (option.features & QStyleOptionViewItem::HasCheckIndicator &&
            style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).contains(pos))
            return HitPart::Check;
        if (option.features & QStyleOptionViewItem::HasDecoration &&
            style->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, view).contains(pos))
            return HitPart::Icon;
        return HitPart::Elsewhere;
    }
};

} // namespace

// The document list's view: which part of a row a click hit, drags that
// carry the selected files, and no drops onto itself.
class TDocListView : public QTreeWidget
{
public:
    TDocListView(TDocumentList& owner, QWidget* parent) : QTreeWidget(parent), m_owner(owner)
    {
        // The parent owns the delegate, as setItemDelegate does not take it over.
        // mouseReleaseEvent casts to this class without a test, so another delegate may not be set
        // on this view.
        setItemDelegate(new DocListDelegate(this));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base goes first, so the selection is settled by the time the owner reads it.
        QTreeWidget::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        const QModelIndex index = indexAt(event->position().toPoint());
        QTreeWidgetItem* item = itemFromIndex(index);
        if (!item)
            return;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // initViewItemOption leaves the rectangle open; the style measures the box and icon from
        // it, in the same viewport coordinates as the mouse position.
        option.rect = visualRect(index);
        const auto* delegate = static_cast<DocListDelegate*>(itemDelegate());
        // The box and the icon are in column 0; a click on the date is always Elsewhere.
        const HitPart part = index.column() == 0
                                 ? delegate->hit(option, index, event->position().toPoint(), viewport())
                                 : HitPart::Elsewhere;
        // Must stay the last step: the owner may have the list filled anew, which deletes the
        // item. The part goes as an int because HitPart is known in this source alone.
        m_owner.listViewOpenClick(item, static_cast<int>(part));
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QTreeWidget::mouseDoubleClickEvent(event);
        // The row test keeps a double click on the empty space from opening the file that happens
        // to be selected.
        if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
            m_owner.ListViewOpenDblClick();
    }

    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        // One file in the list goes alone; else the selected ones.
        QList<QUrl> urls;
        if (topLevelItemCount() == 1)
            urls << QUrl::fromLocalFile(LocalPath(topLevelItem(0)->data(0, kRoleFile).toString()));
        else
            for (const QTreeWidgetItem* item : items)
                urls << QUrl::fromLocalFile(LocalPath(item->data(0, kRoleFile).toString()));
        // Has no parent: the drag that asked for the data takes it over.
        auto* data = new QMimeData;
        data->setUrls(urls);
        TraceLine(QStringLiteral("%1 Files to drop from DropFileSource1").arg(urls.size()));
        m_owner.status(QStringLiteral("%1 Files to drop").arg(urls.size()));
        return data;
    }

    // Must name the format that setUrls fills in mimeData.
    QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list")}; }
    // With copying as the one action offered, a drop elsewhere is no move, and the row's file
    // stays where it is.
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

    void startDrag(Qt::DropActions actions) override
    {
        // The base call runs the whole drag and returns when it has ended, so the message comes
        // after the drop.
        QTreeWidget::startDrag(actions);
        m_owner.status(QStringLiteral("Drag finished"));
    }

private:
    TDocumentList& m_owner;
};

TDocumentList::TDocumentList(TRecordFileList& files, TWindowStatus& status, TProgramSettings& settings,
                             DocumentListWindow& window, QWidget* parent)
    : QObject(parent), m_files(files), m_status(status), m_settings(settings), m_window(window)
{
    setObjectName(QStringLiteral("DocumentList"));
    // The mover knows no window: its texts reach the status line and the log through these two
    // connections, so they must be there before the first move.
    connect(&m_mover, &TDocMover::statusText, this, [this](const QString& text) { this->status(text); });
    connect(&m_mover, &TDocMover::logLine, this, [](const QString& text) { LogLine(text); });
    buildDocumentList(parent);
    buildTrashList(parent);
}

TDocumentList::~TDocumentList() = default;

QTreeWidget* TDocumentList::ListView() const
{
    return m_list;
}

// The hint may hold two texts divided by a bar: the first becomes the tooltip, the last the status
// tip. Without a bar both get the whole hint. The menu owns the action.
QAction* TDocumentList::action(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                               const std::function<void()>& run)
{
    auto* a = new QAction(caption, menu);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint.section(u'|', 0, 0));
    a->setStatusTip(hint.section(u'|', -1));
    connect(a, &QAction::triggered, this, [run] { run(); });
    menu->addAction(a);
    return a;
}

void TDocumentList::buildDocumentList(QWidget* parent)
{
    m_list = new TDocListView(*this, parent);
    m_list->setObjectName(QStringLiteral("ListViewOpen"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Datum")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setToolTip(QStringLiteral("Check of Uncheck om lokatie te wisselen"));
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->header()->setStretchLastSection(false);
    // The name takes the width that is left beside the fixed 150 of the date column.
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_list->header()->resizeSection(1, 150);
    m_list->header()->setSectionsClickable(true);
    // Every change of the list's files is told, a fill once at its end.
    const auto told = [this] {
        // Reads the flag at the time of the change, so whoever sets m_filling must clear it and
        // send filesChanged itself.
        if (!m_filling)
            emit filesChanged();
    };
    QAbstractItemModel* model = m_list->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, told);
    connect(model, &QAbstractItemModel::rowsRemoved, this, told);
    connect(model, &QAbstractItemModel::modelReset, this, told);
    connect(model, &QAbstractItemModel::layoutChanged, this, told);
    // A new tick or icon counts as a change too, since it is written as item data.
    connect(model, &QAbstractItemModel::dataChanged, this, told);
    // The column number is the sort key: 0 for the name, 1 for the time.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        status(QStringLiteral("Sorted on Column %1").arg(column));
        SortBy(column);
    });

    m_popupDocs = new QMenu(m_list);
    m_popupDocs->setObjectName(QStringLiteral("PopupMenuDocs"));
    action(m_popupDocs, "DocsOpen", QStringLiteral("Openen"),
           QStringLiteral("Open het geselecteerde bestand"), [this] { OpenFilename(CurrentFile()); });
    action(m_popupDocs, "DocsOpenWith", QStringLiteral("Open met ..."),
           QStringLiteral("Open het bestand met een ander programma"), [this] { DocsOpenWithClick(); });
    action(m_popupDocs, "DocsOpenFolder", QStringLiteral("Bestandslocatie openen"),
           QStringLiteral("Open de map van geselecteerd bestand"), [this] { DocsOpenFolderClick(); });
    m_popupDocs->addSeparator();
    action(m_popupDocs, "ActionDocRename", QStringLiteral("Hernoem Bestand"),
           QStringLiteral("Hernoem document"), [this] { ActionDocRenameExecute(); });
    QAction* swap = action(m_popupDocs, "DocsChangeLocation", QStringLiteral("Locatie wissel"),
                           QStringLiteral("Wissel naar locatie bron-publicatie"), [this] {
                               // The index is rebuilt only when a file really moved; the record's
                               // files are shown anew either way.
                               if (DocSwap())
                                   m_files.TreeviewFilesRebuild();
                               m_files.ShowRecordFiles(false);
                           });
    // Not shown in this menu; a click on a row's check box runs the same DocSwap.
    swap->setVisible(false);
    action(m_popupDocs, "ActionKopieDoc", QStringLiteral("Kopie naar Tavoport"),
           QStringLiteral("Maak Kopie van document|Het werkdocument wordt gekopieerd"),
           [this] { ActionDocumentCopyExecute(); });
    action(m_popupDocs, "DocsCopyToTavoPort", QStringLiteral("Kopieer bestanden naar Tavoport"),
           QStringLiteral("Kopieer de geselecteerde bestanden om opnieuw te importeren"),
           [this] { emit copyToTavoportRequested(SelectedFiles()); });
    action(m_popupDocs, "DocsCopyToClipboard", QStringLiteral("Kopieer bestanden naar klembord"),
           QStringLiteral("Om in een map of mail te plakken"), [this] { DocsCopyToClipboardClick(); });
    action(m_popupDocs, "CopyFilenameToClipboard", QStringLiteral("Kopieer Bestandsnaam naar klembord"),
           QStringLiteral("Kopieer de naam van het geselecteerde bestand"),
           [this] { CopyFilenameToClipboardClick(); });
    action(m_popupDocs, "ActionDocumentFwd", QStringLiteral("Doorsturen"),
           QStringLiteral("Document Doorsturen (Forwarding)|Kopie van dit document"),
           [this] { emit forwardRequested(Files()); });
    action(m_popupDocs, "ActionFilesMove", QStringLiteral("Bestanden verplaatsen"),
           QStringLiteral("Bestanden van de geselecteerde regels naar de map van hun correspondent"),
           [this] { ActionFilesMoveExecute(); });
    action(m_popupDocs, "DocsLinkToDesktop", QStringLiteral("Snelkoppeling naar BureauBlad"),
           QStringLiteral("Maak snelkoppeling op bureaublad"), [this] { DocsLinkToDesktopClick(); });
    m_popupDocs->addSeparator();
    action(m_popupDocs, "DocsDelete", QStringLiteral("naar Prullenbak"),
           QStringLiteral("Geselecteerde bestanden naar de prullenbak"),
           [this] { ListviewOpenDeleteSelected(true, AfterDelete::ListAnew); });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The entries work on the selected file, so a click beside the rows brings up no menu.
        if (!m_list->itemAt(pos))
            return;
        // A scroll area gives the position in viewport coordinates, so it is the viewport that has
        // to translate it.
        m_popupDocs->popup(m_list->viewport()->mapToGlobal(pos));
    });

    // The storage locations; the icon of a row pops this menu up.
    m_popupServer = new QMenu(m_list);
    m_popupServer->setObjectName(QStringLiteral("PopupMenuServer"));
    // The place in this table is the location's number, handed to ThisUserSetCloud, so changing
    // the order would send files to another location. The table needs kCloudCount entries: missing
    // ones would be filled with null texts.
    const struct
    {
        const char* name;
        const char* caption;
        const char* hint;
    } clouds[kCloudCount] = {
        {"ActionDoc0Local", "Lokaal", "Op kantoor (thuisbasis)"},
        {"ActionDoc1OnedriveB", "Onedrive Business", "Onedrive Business\\Tavodrive"},
        {"ActionDoc2OneDriveP", "OneDrive Personal", "Onedrive Personal\\Tavodrive"},
        {"ActionDoc3GoogleDrive", "Google Drive", "Google\\Tavodrive"},
        {"ActionDoc4Dropbox", "Dropbox", "Dropbox\\Tavodrive"},
        {"ActionDoc5Stack", "Stack", ""},
        {"ActionDoc6Sharepoint", "Teams (Sharepoint)", ""},
        {"ActionDoc7BoxSync", "Box Sync", "BOX\\Tavodrive"},
        {"ActionDoc8Other", "Other", "NB"},
        {"ActionDoc9Archief", "Archief", "Archief"},
    };
    // The number is captured by value, so each action keeps its own.
    for (int i = 0; i < kCloudCount; ++i)
        action(m_popupServer, clouds[i].name, QString::fromUtf8(clouds[i].caption),
               QString::fromUtf8(clouds[i].hint), [this, i] { ThisUserSetCloud(i); });
}

void TDocumentList::buildTrashList(QWidget* parent)
{
    // The panel and its menu are there from the start (others add to the
    // menu); the list is made when the first file is put on it.
    m_panelTrash = new QWidget(parent);
    m_panelTrash->setObjectName(QStringLiteral("PanelTrash"));
    // The layout is made now, because trashList puts the list into it later.
    auto* layout = new QVBoxLayout(m_panelTrash);
    layout->setContentsMargins(0, 0, 0, 0);
    m_popupTrash = new QMenu(m_panelTrash);
    m_popupTrash->setObjectName(QStringLiteral("PopupMenuTrash"));
    action(m_popupTrash, "ActionTrashDeleteFiles", QStringLiteral("naar Prullenbak"),
           QStringLiteral("Aangevinkte bestanden naar de prullenbak"),
           [this] { ListViewTrashDeleteFiles(); });
    action(m_popupTrash, "ListViewTrashClear", QStringLiteral("Lijst &Legen"),
           QStringLiteral("Lijst legen, de bestanden blijven staan"), [this] { ListViewTrashClearClick(); });
    // Stays hidden until ListViewTrashFit counts a file.
    m_panelTrash->hide();
}

// Makes the list at the first call and returns the same one after that. Methods that only read the
// list test m_trash themselves, so looking at it doesn't create it.
QTreeWidget* TDocumentList::trashList()
{
    if (m_trash)
        return m_trash;
    m_trash = new QTreeWidget(m_panelTrash);
    m_trash->setObjectName(QStringLiteral("ListViewTrash"));
    m_trash->setColumnCount(2);
    m_trash->setHeaderHidden(true);
    m_trash->setRootIsDecorated(false);
    m_trash->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_trash->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_trash->setToolTip(QStringLiteral("Te verwijderen bestanden"));
    m_trash->header()->setStretchLastSection(false);
    m_trash->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_trash->header()->setMinimumSectionSize(110);
    m_trash->header()->resizeSection(1, 110);
    m_panelTrash->layout()->addWidget(m_trash);
    connect(m_trash, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = m_trash->selectedItems();
        // With several rows selected there is no single file to describe, and the status line is
        // left alone.
        if (selected.size() != 1)
            return;
        const QTreeWidgetItem* item = selected.first();
        status(item->data(0, kRoleFile).toString() + QStringLiteral(", ") + item->text(1).left(8) +
               QStringLiteral(", ") + QString::number(item->data(0, kRoleSize).toLongLong()) +
               QStringLiteral(" bytes: op weg naar prullenbak"));
    });
    // A click changes the selection before this signal comes, so the bare path replaces the longer
    // text above; that text stays when the selection moves by keyboard.
    connect(m_trash, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { status(item->data(0, kRoleFile).toString()); });
    m_trash->setContextMenuPolicy(Qt::CustomContextMenu);
    // Unlike the document list's menu this one also comes up beside the rows, as its entries work
    // on the whole list.
    connect(m_trash, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_popupTrash->popup(m_trash->viewport()->mapToGlobal(pos)); });
    return m_trash;
}

// ---- helpers ----

void TDocumentList::status(const QString& text)
{
    m_status.Userinfo(text);
}

// Worked out anew at each call from the current project and settings. Loops over the rows fetch it
// once beforehand.
TDocRoots TDocumentList::roots() const
{
    const TPaths paths(m_settings, m_files.Project());
    return {paths.GetRootIngekomen(), paths.GetRootSearch(), paths.GetrootPubl()};
}

QString TDocumentList::recordP() const
{
    TTavoDoc record;
    // Without a current record the flag is empty, which ShouldpublishFilename takes as not
    // published.
    return m_files.CurrentDoc(record) ? record.p : QString();
}

int TDocumentList::itemState(const QTreeWidgetItem* item) const
{
    return item->data(0, kRoleState).toInt();
}

void TDocumentList::setItemState(QTreeWidgetItem* item, int state)
{
    item->setData(0, kRoleState, state);
    // Qt draws a box as soon as this role holds a value, also for unchecked; only an invalid
    // QVariant takes the box away.
    if (state == kStateNone)
        item->setData(0, Qt::CheckStateRole, QVariant());
    else
        item->setCheckState(0, state == kStateChecked ? Qt::Checked : Qt::Unchecked);
}

QTreeWidgetItem* TDocumentList::selectedItem() const
{
    QTreeWidgetItem* current = m_list->currentItem();
    // The current row can be unselected, for instance after a Ctrl click on it. Then the last of
    // the selected rows is taken, so the commands never work on a row that isn't highlighted.
    if (current && current->isSelected())
        return current;
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.last();
}

// ---- the document list ----

void TDocumentList::ListViewOpenFill(const QList<TRecordFileItem>& items)
{
    // Set before clear(), which would otherwise already tell a change with an empty list.
    m_filling = true;
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    // The roots and the record are the same for every file: looked up once.
    if (!items.isEmpty()) {
        const TDocRoots r = roots();
        const QString p = recordP();
        for (const TRecordFileItem& item : items)
            addFileRow(item.Filename, r, p);
    }
    m_list->setUpdatesEnabled(true);
    // The fit sorts the rows and marks their states: still part of the fill.
    ListviewOpenFit();
    // Cleared before the signal, so changes made by its receivers are told as usual.
    m_filling = false;
    emit filesChanged();
    // After the sort by time the last row is the newest file. On tabs where
    // ListviewOpenCheckStates returns early it is the last of the given files.
    if (m_list->topLevelItemCount() > 0)
        SelectIndex(m_list->topLevelItemCount() - 1);
}

void TDocumentList::ListViewOpenReset()
{
    m_list->clear();
    ListviewOpenFit();
}

void TDocumentList::ListViewOpenAdd1File(const QString& file)
{
    // The row lands at the end; its place in the order and the list's height wait for the next
    // ListviewOpenFit.
    addFileRow(file, roots(), recordP());
}

void TDocumentList::addFileRow(const QString& file, const TDocRoots& r, const QString& recordP)
{
    // The pointer frees the row when the file is not on the disk, and such a file is left out
    // without a message. At the end release() hands the row to the list.
    auto item = std::make_unique<QTreeWidgetItem>();
    if (!setFileRow(item.get(), file))
        return;
    const int docIndex = GetDocIndex(m_files.Project().Clouds(), r, file);
    item->setData(0, kRoleDocIndex, docIndex);
    item->setIcon(0, locationIcon(docIndex));
    item->setToolTip(0, file + QStringLiteral("\n") + QString::number(item->data(0, kRoleSize).toLongLong()) +
                            QStringLiteral(" bytes"));
    // User checking is left out on purpose of the flow: Qt then doesn't toggle the box by itself,
    // and listViewOpenClick can undo the tick when the swap fails.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    // The row is not in the list yet, so filling it causes no change signals; adding it causes
    // one.
    setItemState(item.get(), DocAddedState(docIndex, ShouldpublishFilename(recordP, file, r.publ)));
    m_list->addTopLevelItem(item.release());
}

void TDocumentList::ListviewOpenFit()
{
    ListviewOpenCheckStates();
    const int height =
        FileListViewFitHeight(true, m_list->fontMetrics().height(), m_list->header()->sizeHint().height(),
                              m_list->topLevelItemCount());
    // The frame takes its width at the top and at the bottom, outside the height worked out for
    // the rows.
    m_list->setFixedHeight(height + 2 * m_list->frameWidth());
    QPointer<QTreeWidget> list = m_list;
    // Put off to the event loop, so the new height is in force when the list scrolls to its newest
    // row. The guarded pointer covers a list that is gone by then.
    QTimer::singleShot(0, m_list, [list] {
        if (list)
            list->scrollToBottom();
    });
}

void TDocumentList::ListviewOpenCheckStates()
{
    const QString tab = m_files.Tab();
    // On other tabs both the marks and the order stay as they are.
    if (!TabIsDocuments(tab) && !TabIsDrawings(tab))
        return;
    TTavoDoc record;
    if (!m_files.CurrentDoc(record))
        return;
    // A failure leaves the marks as they were.
    try {
        // Each refresh goes back to the order by time, so a sort by name from a header click lasts
        // until the next fit.
        m_sortKey = 1;
        sortItems();
        const TDocRoots r = roots();
        // Two passes: the states are all worked out before the first one is set, so a failure
        // among them changes no mark. The new order remains in that case.
        QList<int> states;
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = m_list->topLevelItem(i);
            states << DocRefreshedState(tab, record.p, r, item->data(0, kRoleFile).toString(),
                                        itemState(item));
        }
        for (int i = 0; i < states.size(); ++i) {
            QTreeWidgetItem* item = m_list->topLevelItem(i);
            if (states[i] != itemState(item))
                LogLine(QStringLiteral("Listviewopen: %1 = %2").arg(item->text(0)).arg(states[i]));
            setItemState(item, states[i]);
        }
    } catch (const std::exception&) {
        m_status.Userinfo(QStringLiteral("Check States failed"));
    }
}

QStringList TDocumentList::ListviewOpenCheckedToList()
{
    // The refresh also sorts by time on the document and drawing tabs, and the choice of the
    // newest file per extension rests on that order.
    ListviewOpenCheckStates();
    QList<TDocListEntry> entries;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        entries.append({item->data(0, kRoleFile).toString(), itemState(item)});
    }
    // The namespace is needed because this method hides the free function of the same name.
    return tavo::ListviewOpenCheckedToList(entries, m_files.Tab(), recordP());
}

void TDocumentList::SortBy(int key)
{
    m_sortKey = key;
    sortItems();
}

void TDocumentList::sortItems()
{
    // Taking every row out and putting it back is one change, told once.
    const bool outer = m_filling;
    m_filling = true;
    QList<QTreeWidgetItem*> items;
    // Rows taken out also leave the selection, so whoever needs one after a sort has to select
    // again.
    while (m_list->topLevelItemCount() > 0)
        items << m_list->takeTopLevelItem(0);
    // Key 0 orders by path without regard to case, any other key by time. The sort is stable, so
    // files with equal times keep their order.
    if (m_sortKey == 0)
        std::stable_sort(items.begin(), items.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            return a->data(0, kRoleFile)
                       .toString()
                       .compare(b->data(0, kRoleFile).toString(), Qt::CaseInsensitive) < 0;
        });
    else
        std::stable_sort(items.begin(), items.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            return a->data(0, kRoleModified).toDouble() < b->data(0, kRoleModified).toDouble();
        });
    m_list->addTopLevelItems(items);
    m_filling = outer;
    if (!outer)
        emit filesChanged();
}

int TDocumentList::ListViewOPenFindIndex(const QString& file) const
{
    // Compared without case, as Windows file names are.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->data(0, kRoleFile).toString().compare(file, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// In the order shown, so a position in this list fits SelectedIndex and SelectIndex until the next
// sort.
QStringList TDocumentList::Files() const
{
    QStringList files;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        files << m_list->topLevelItem(i)->data(0, kRoleFile).toString();
    return files;
}

QStringList TDocumentList::SelectedFiles() const
{
    QStringList files;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            files << m_list->topLevelItem(i)->data(0, kRoleFile).toString();
    return files;
}

QString TDocumentList::CurrentFile() const
{
    const QTreeWidgetItem* item = selectedItem();
    return item ? item->data(0, kRoleFile).toString() : QString();
}

int TDocumentList::SelectedIndex() const
{
    const QTreeWidgetItem* item = selectedItem();
    // indexOfTopLevelItem asks for a non-const pointer; the row is not changed.
    return item ? m_list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

void TDocumentList::SelectIndex(int index)
{
    // An index out of range is ignored, so the -1 of a failed search may be passed in.
    if (index < 0 || index >= m_list->topLevelItemCount())
        return;
    m_list->setCurrentItem(m_list->topLevelItem(index), 0,
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TDocumentList::SelectAll()
{
    m_list->selectAll();
}

// ---- clicks ----

void TDocumentList::listViewOpenClick(QTreeWidgetItem* item, int part)
{
    LogLine(QStringLiteral("Itemindex=%1, Mousepos(%2,%3)")
                .arg(m_list->indexOfTopLevelItem(item))
                .arg(QCursor::pos().x())
                .arg(QCursor::pos().y()));
    // A Ctrl click that takes away the last selected row ends here.
    if (m_list->selectedItems().isEmpty())
        return;
    QElapsedTimer stopwatch;
    stopwatch.start();
    const QString tab = m_files.Tab();
    // Swapping and the location menu belong to the document tabs; on the drawings tab just the Alt
    // preview works, wherever in the row the click falls.
    if (!TabIsDocuments(tab)) {
        if (TabIsDrawings(tab) && QApplication::keyboardModifiers() & Qt::AltModifier)
            emit previewRequested(item->data(0, kRoleFile).toString());
        return;
    }
    if (part == static_cast<int>(HitPart::Check) && itemState(item) != kStateNone) {
        // Makes this the one selected row, because DocSwap takes its file from the selection and
        // not from the click.
        m_list->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const int before = itemState(item);
        // The new tick shows at once and is taken back when the swap fails. It does not steer the
        // swap: DocSwap goes by the folder the file is in.
        setItemState(item, before == kStateChecked ? kStateUnchecked : kStateChecked);
        TraceLine(QStringLiteral("Before Docswap Stopwatch:%1").arg(stopwatch.elapsed()));
        if (!DocSwap())
            setItemState(item, before);
        TraceLine(QStringLiteral("Docswap Stopwatch:%1").arg(stopwatch.elapsed()));
        // May fill the list anew, so the item can't be used after this.
        m_files.ShowRecordFiles(false);
        TraceLine(QStringLiteral("DBGrid1CellClick Stopwatch:%1").arg(stopwatch.elapsed()));
        return;
    }
    if (part == static_cast<int>(HitPart::Icon)) {
        // The menu's actions run later and move the selected file, so the clicked row has to be
        // the selected one.
        m_list->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_popupServer->popup(QCursor::pos());
        return;
    }
    if (QApplication::keyboardModifiers() & Qt::AltModifier)
        emit previewRequested(item->data(0, kRoleFile).toString());
}

void TDocumentList::ListViewOpenDblClick()
{
    const QString file = CurrentFile();
    LogLine(QStringLiteral("Itemindex=%1 filename=%2").arg(SelectedIndex()).arg(file));
    if (file.isEmpty())
        return;
    // A .sqlx file is shown in the preview at once; .sql gets there through OpenFilename.
    if (FileExtPart(file).compare(QLatin1String(".sqlx"), Qt::CaseInsensitive) == 0) {
        emit previewRequested(file);
        return;
    }
    OpenFilename(file);
}

// ---- opening ----

void TDocumentList::OpenFilename(const QString& file)
{
    if (file.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen bestand geselecteerd..."));
        return;
    }
    const QString ext = FileExtPart(file);
    status(m_status.StatusText() + QStringLiteral(" Open:") + GetAssociatedProgram(ext));
    // A .dat file is opened by the program's own window and never reaches the desktop; false from
    // it is told as cancelled.
    if (ext.compare(QLatin1String(".dat"), Qt::CaseInsensitive) == 0) {
        if (!m_window.OpenCollectionFile(file))
            status(QStringLiteral("Cancelled open:") + file);
        return;
    }
    if (ext.compare(QLatin1String(".sql"), Qt::CaseInsensitive) == 0) {
        emit previewRequested(file);
        return;
    }
    if (ShellOpenMaximized(m_list->window(), file)) {
        // The desktop's recent files list it, as its file dialogs show them.
        if (!AddToRecentDocuments(LocalPath(file)))
            LogLine(QStringLiteral("Niet in de lijst van recente bestanden: ") + RecentDocumentsFile());
        return;
    }
    // Starting failed: the text says either that no program belongs to this kind of file or that
    // the file is gone. In the first case the user may choose a program.
    status(ShellExecuteErrorText(LocalFileExists(file) ? SE_ERR_NOASSOC : SE_ERR_FNF));
    if (LocalFileExists(file))
        ShellOpenWith(file);
}

void TDocumentList::DocsOpenWithClick()
{
    status(QStringLiteral("Druk Ctrl voor applicatiekeuze"));
    const QString file = CurrentFile();
    if (file.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen bestand geselecteerd..."));
        return;
    }
    ShellOpenWith(file);
}

void TDocumentList::DocsOpenFolderClick()
{
    const QString file = CurrentFile();
    if (file.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen bestand geselecteerd..."));
        return;
    }
    // Keeps the final delimiter, since only the length of the name is cut off.
    const QString folder = file.left(file.size() - FileNamePart(file).size());
    status(folder);
    ShellExplore(folder);
}

void TDocumentList::DocsLinkToDesktopClick()
{
    const QString file = CurrentFile();
    if (file.isEmpty()) {
        status(QStringLiteral("Geen document geselecteerd"));
        return;
    }
    // The link keeps the file's extension, so the desktop opens it with the
    // program of its kind; an existing link of that name stays.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    const QString link = FreeFileName(desktop + u'/' + FileNamePart(file));
    const QString description = FileNameNoExtPart(file);
    // A result other than 0 is a failure, and so is the empty name that stands for no free one.
    if (link.isEmpty() || CreateShellLink(file, link, description, QString()) != 0) {
        status(QStringLiteral("Snelkoppeling niet gemaakt: ") + file);
        return;
    }
    status(QStringList{file, link, description, QString()}.join(u'|'));
}

// ---- moving ----

void TDocumentList::moveDone(QTreeWidgetItem* item, const QString& target)
{
    // The old path is still in the row at this point, so the index must be updated before the row
    // is. Afterwards both name the new place; a new location icon is up to the caller.
    m_files.TreeviewfilesDeleteFile(item->data(0, kRoleFile).toString());
    m_files.TreeviewFilesAddFile(target);
    item->setText(0, target);
    item->setData(0, kRoleFile, target);
}

void TDocumentList::ActionDocRenameExecute()
{
    QTreeWidgetItem* item = selectedItem();
    if (!item) {
        ShowTimedMessage(QStringLiteral("Geen bestand geselecteerd"));
        return;
    }
    TTavoDoc record;
    // The record fills the proposal; a field that is empty leaves its placeholder there for the
    // user to replace.
    m_files.CurrentDoc(record);
    const QString file = item->data(0, kRoleFile).toString();
    QString name = DocRenameProposal(file, record);
    if (!InputQuery(QStringLiteral("Hernoem:") + FileNamePart(file), QStringLiteral("Naar"), name))
        return;
    // The text is a full path, so changing its folder part moves the file too. The case counts
    // here, so a change of capitals alone is let through, where TDocMover::Move would refuse it.
    if (name.isEmpty() || name.compare(file, Qt::CaseSensitive) == 0)
        return;
    TraceLine(QStringLiteral("%1 Items in TreeviewFiles").arg(m_files.TreeviewFilesCount()));
    QString error;
    const TMoveResult moved = MoveFileNoReplace(file, name, false, &error);
    if (moved != TMoveResult::Moved) {
        // The proposal box is where another name is chosen; the clash is
        // only told, nothing is replaced.
        status(QStringLiteral("Hernoemen niet gelukt: ") + name + QStringLiteral(" (") + error +
               QStringLiteral(")"));
        return;
    }
    moveDone(item, name);
    TraceLine(QStringLiteral("%1 Items in TreeviewFiles").arg(m_files.TreeviewFilesCount()));
    status(QStringLiteral("Hernoemd naar ") + name);
}

bool TDocumentList::DocSwap()
{
    QTreeWidgetItem* item = selectedItem();
    if (!item) {
        ShowTimedMessage(QStringLiteral("Geen bestand geselecteerd"));
        return false;
    }
    const QString file = item->data(0, kRoleFile).toString();
    // Tested before any move, so the user hears the reason and no half-done move has to be undone.
    if (FileInUse(file)) {
        ShowTimedMessage(
            QStringLiteral("Bestand (%1) is in gebruik en kan daarom niet verplaatst worden.").arg(file));
        return false;
    }
    const TDocRoots r = roots();
    const QString target = DocSwapTarget(file, DocSwapSourceRoot(m_files.Tab(), r), r.publ);
    // The same name means that this tab or folder has no other side. The false makes
    // listViewOpenClick put the old tick back.
    if (target.compare(file, Qt::CaseInsensitive) == 0)
        return false;
    const bool moved = m_mover.Move(file, target);
    if (moved)
        moveDone(item, target);
    // Also false when the user refuses to replace an existing file; row and index are then
    // untouched.
    return moved;
}

bool TDocumentList::DocMoveToCurrentCLoud(const QString& source)
{
    const TMyclouds& clouds = m_files.Project().Clouds();
    const Tcloud& cloud = clouds.CurrentCloud();
    // The folder depends on the location, the project and the stream together; an empty one leads
    // to the refusal below.
    const QString folder = cloud.findbestDrivePrnrStream(m_files.Project().Prnr(), m_files.Stream());
    const QString target = DocMoveToFolderTarget(source, folder);
    if (target.isEmpty()) {
        // Never a bare name at the root of a drive.
        MessageDlg(QStringLiteral("%1 heeft geen map voor dit project: %2 is niet verplaatst")
                       .arg(cloud.naam.isEmpty() ? QStringLiteral("Deze opslaglocatie") : cloud.naam, source),
                   MsgDlgType::mtWarning, mbOK);
        return false;
    }
    if (!m_mover.Move(source, target))
        return false;
    // Found by the old name, which the row still carries. A file that is not in the list is moved
    // all the same, without a row to update.
    const int item = ListViewOPenFindIndex(source);
    if (item >= 0) {
        QTreeWidgetItem* row = m_list->topLevelItem(item);
        moveDone(row, target);
        // A location's image is its number plus ten: location 3 gives 13, the same range
        // GetDocIndex returns for a stored file.
        row->setData(0, kRoleDocIndex, clouds.CurrentCloudIndex + 10);
        row->setIcon(0, locationIcon(clouds.CurrentCloudIndex + 10));
    }
    return true;
}

void TDocumentList::ActionFilesMoveExecute()
{
    if (!TabIsDocuments(m_files.Tab()))
        return;
    // These come from the selected rows of the grid, so files of several records can be moved in
    // one go, each with the correspondent of its own record.
    const QList<QPair<QString, QString>> files = m_window.SelectedRecordFiles();
    const TFilesMoveReport report = MoveIntoCorrespondentFolders(files);
    for (const QString& file : report.failed)
        MessageDlg(QStringLiteral("Moving file:<") + file + QStringLiteral("> to <") + report.lastFolder +
                       QStringLiteral("> Failed\rMay be in use, try again"),
                   MsgDlgType::mtWarning, mbOK);
    ShowTimedMessage(QStringLiteral("%1 / %2 Bestanden verplaatst\r%3 al goed\r%4")
                         .arg(report.moved)
                         .arg(report.files)
                         .arg(report.right)
                         .arg(report.lastFolder));
    // The moves above bypass moveDone, so the index is rebuilt as a whole before the list is
    // filled from it.
    m_files.TreeviewFilesRebuild();
    m_files.ShowRecordFiles(false);
}

void TDocumentList::ThisUserSetCloud(int index)
{
    QTreeWidgetItem* item = selectedItem();
    // Comes before the move, because DocMoveToCurrentCLoud reads the current location. Without a
    // selected file the choice of location is all that changes.
    m_window.ThisUserSetCloud(index);
    if (!item)
        return;
    // Path and caption are copied before the move, since moveDone writes the new name into the
    // row.
    const QString file = item->data(0, kRoleFile).toString();
    const QString caption = item->text(0);
    if (DocMoveToCurrentCLoud(file))
        ShowTimedMessage(QStringLiteral("%1 succesvol verplaatst").arg(caption));
    else
        ShowTimedMessage(QStringLiteral("%1 verplaatsing niet gelukt").arg(caption));
    m_files.ShowRecordFiles(false);
}

void TDocumentList::ActionDocumentCopyExecute()
{
    const QString tab = m_files.Tab();
    if (!TabIsIngekomen(tab) && !TabIsUItgegaan(tab)) {
        status(QStringLiteral("Kopie: alleen bij Ingekomen en Uitgegaan"));
        return;
    }
    TUserSettings& user = m_settings.ThisUser;
    // The folder is asked for only when the user's setting is filled in; an empty result and a
    // folder that does not exist end the same way.
    const QString port = user.Get().MyTavoPort.isEmpty() ? QString() : GetMyTavoPort(user);
    if (port.isEmpty() || !LocalDirectoryExists(port)) {
        status(QStringLiteral("Geen Tavoport-map"));
        return;
    }
    // The files of every selected grid row, not only the listed ones of the
    // current row; without a selection the current row's.
    QStringList files;
    for (const auto& [file, aan] : m_window.SelectedRecordFiles())
        if (!files.contains(file, Qt::CaseInsensitive))
            files << file;
    int copied = 0;
    for (const QString& file : files) {
        const QString ext = FileExtPart(file);
        // PDF files are passed over without a message and don't count as copied.
        if (ext.toUpper() == QLatin1String(".PDF"))
            continue;
        QString folder = port;
        if (!folder.endsWith(u'\\') && !folder.endsWith(u'/'))
            folder += u'\\';
        // Never over a file of the user's: the next free name instead.
        const QString target = FreeFileName(folder + TavoportCopyName(file));
        status(QStringLiteral("Copy: ") + ext + QStringLiteral(" to ") + target);
        // The copy reports its success as Moved too. A failure is told and the remaining files
        // still get their turn.
        if (target.isEmpty() || CopyFileNoReplace(file, target) != TMoveResult::Moved) {
            status(QStringLiteral("Copy failed: ") + ext + QStringLiteral(" to ") + target);
            continue;
        }
        ++copied;
        // Sent for each copy that was made, with the name it really got, which can differ from the
        // proposed one.
        emit copiedForImport(target);
    }
    if (copied == 0 && m_status.StatusText().startsWith(QLatin1String("Copy: ")))
        status(QStringLiteral("Geen bestanden gekopieerd"));
}

void TDocumentList::DocsCopyToClipboardClick()
{
    const QStringList files = SelectedFiles();
    CopyFilesToClipboard(files, false);
    status(QStringLiteral("%1 items in clipboard to paste").arg(files.size()));
}

void TDocumentList::CopyFilenameToClipboardClick()
{
    const QTreeWidgetItem* item = selectedItem();
    if (!item) {
        ShowTimedMessage(QStringLiteral("geen bestand geselecteerd"));
        return;
    }
    CopyTextToClipboard(item->text(0));
    status(QStringLiteral("Bestandsnaam (%1) gekopiëerd").arg(item->text(0)));
}

void TDocumentList::ListviewOpenDeleteSelected(bool confirm, AfterDelete then)
{
    QStringList kept;
    // From the bottom up, because deleting a row shifts the ones below it and would make a forward
    // loop skip a file.
    for (int i = m_list->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (!item->isSelected())
            continue;
        const QString file = item->data(0, kRoleFile).toString();
        if (confirm) {
            const int answer = MessageDlg(item->text(0) + QStringLiteral(" naar prullenbak?"),
                                          MsgDlgType::mtConfirmation, mbYesNoCancel);
            // Cancel ends the loop, No passes over this file alone. Files handled before a cancel
            // stay deleted.
            if (answer == mrCancel)
                break;
            if (answer != mrYes)
                continue;
        }
        const TTrashResult done = TrashFileOrAskDelete(file);
        if (done == TTrashResult::Cancelled)
            break;
        // The disk is asked rather than the result: a file that is still there keeps its row and
        // its place in the index.
        if (LocalFileExists(file)) {
            kept << item->text(0) + QStringLiteral(" kon niet gewist worden; in gebruik?");
            continue;
        }
        m_files.TreeviewfilesDeleteFile(file);
        // Deleting the item also takes its row out of the list.
        delete item;
    }
    ListviewOpenFit();
    // The index and the record's files anew, as a click on the grid's row
    // gives them, so that the list shows what is left on the disk.
    if (then == AfterDelete::ListAnew) {
        // The index is read first, because the record's files are shown from it.
        m_files.TreeviewFilesReread(false);
        m_files.ShowRecordFiles(true);
    }
    // Told last, so the refill above can't replace the message on the status line.
    if (!kept.isEmpty())
        status(kept.join(u' '));
}

// ---- the deletion list ----

void TDocumentList::ListViewTrashAdd(const QString& file)
{
    auto item = std::make_unique<QTreeWidgetItem>();
    // A file that is not on the disk is not put on the list, and the list is not made for it.
    if (!setFileRow(item.get(), file))
        return;
    trashList();
    // A file that is already listed loses its old row, so it appears once, at the end, ticked and
    // with its present size and time.
    for (int i = m_trash->topLevelItemCount() - 1; i >= 0; --i)
        if (m_trash->topLevelItem(i)->data(0, kRoleFile).toString().compare(file, Qt::CaseInsensitive) == 0)
            delete m_trash->topLevelItem(i);
    item->setToolTip(1, QStringLiteral("Name: %1").arg(FileNamePart(file)));
    // Here Qt toggles the box itself: a tick is only a choice until the deletion is started.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
    m_trash->addTopLevelItem(item.release());
    ListViewTrashFit();
}

QStringList TDocumentList::TrashFiles() const
{
    QStringList files;
    // The pointer is part of the condition, so without a list the answer is simply empty.
    for (int i = 0; m_trash && i < m_trash->topLevelItemCount(); ++i)
        files << m_trash->topLevelItem(i)->data(0, kRoleFile).toString();
    return files;
}

void TDocumentList::ListViewTrashSelectAll()
{
    for (int i = 0; m_trash && i < m_trash->topLevelItemCount(); ++i)
        m_trash->topLevelItem(i)->setSelected(true);
}

void TDocumentList::ListViewTrashDeleteFiles()
{
    // The rows are copied into plain items, so that the questions and deletions run without the
    // widget. The last value, selected, is filled in by that run.
    QList<TTrashItem> items;
    trashList();
    for (int i = 0; i < m_trash->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_trash->topLevelItem(i);
        items.append({item->data(0, kRoleFile).toString(), item->checkState(0) == Qt::Checked, false});
    }
    TTrashReport report;
    // On an exception the panel is still fitted and the error passed on; the rows are left for a
    // next attempt.
    try {
        report = tavo::ListViewTrashDeleteFiles(items);
    } catch (...) {
        ListViewTrashFit();
        throw;
    }
    status(QStringLiteral("Naar de prullenbak:%1 bestanden").arg(report.batch));
    // Replaces the line above when files were deleted for good instead of going to the trash.
    if (report.deleted > 0)
        status(QStringLiteral("Gewist:%1 bestanden").arg(report.deleted));
    // The same test the run used to drop its items, so the rows and the items left over agree.
    for (int i = m_trash->topLevelItemCount() - 1; i >= 0; --i)
        if (!LocalFileExists(m_trash->topLevelItem(i)->data(0, kRoleFile).toString()))
            delete m_trash->topLevelItem(i);
    // Shows the outcome: an accepted file that is still there is selected, a declined one is not.
    // A row that was not ticked ends up unselected.
    for (int i = 0; i < m_trash->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_trash->topLevelItem(i);
        for (const TTrashItem& kept : items)
            if (kept.file == row->data(0, kRoleFile).toString())
                row->setSelected(kept.selected);
    }
    ListViewTrashFit();
}

void TDocumentList::ListViewTrashClearClick()
{
    // Only the rows go; the files stay on the disk.
    if (m_trash)
        m_trash->clear();
    ListViewTrashFit();
}

void TDocumentList::ListViewTrashFit()
{
    const int count = m_trash ? m_trash->topLevelItemCount() : 0;
    // An empty list hides the whole panel, and the first file added brings it back.
    m_panelTrash->setVisible(count > 0);
    if (!m_trash)
        return; // fitted when the first file is put on it
    // The header is hidden and counts as 0: with font 16 two files give 3 * 19 = 57, plus the
    // frame.
    const int height = FileListViewFitHeight(true, m_trash->fontMetrics().height(), 0, count);
    m_panelTrash->setFixedHeight(height + 2 * m_trash->frameWidth());
}

} // namespace tavo
