/*
 * Keeps the files waiting to be filed and turns them into documents of the incoming or outgoing
 * register. All additions pass through ListViewDropAdd1File, which keeps m_listed in step with the
 * rows. Importing takes two presses of one button: prepare() appends a record and the caption
 * becomes "Confirm"; fileSelected() then reads the panel, drops that record and files the
 * document. The caption is itself the state that other methods test. Bulk import makes the same
 * two presses per file, with m_walking set so that errors are collected instead of shown.
 */
#include "mainwindow/importlist_ui.h"

#include "mainwindow/doclist.h"
#include "mainwindow/documentlist_ui.h"
#include "mainwindow/documentnames.h"
#include "mainwindow/filing.h"
#include "mainwindow/formdecompose_ui.h"
#include "mainwindow/recordfilelist_ui.h"

#include "database/documentnumbers.h"
#include "database/recordpanel.h"
#include "database/recordpanel_ui.h"
#include "database/streamtests.h"
#include "foundation/files.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"
#include "settings/currentproject.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"
#include "settings/tavorows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace tavo {

namespace {

// The path stored here identifies a row. The visible caption may be edited and is no key; lookups,
// removal and filing all go by this value.
constexpr int kRoleFile = Qt::UserRole;
// Filled by the bulk import with the reason an item was not filed, and read back by ItemReason.
constexpr int kRoleReason = Qt::UserRole + 1;
// Kept as a date, so that sorting compares moments and not the displayed text.
constexpr int kRoleModified = Qt::UserRole + 2;
constexpr int kRoleSize = Qt::UserRole + 3;
// The caption the row started with. propose() compares it with the present one to see whether it
// was changed since.
constexpr int kRoleOwnCaption = Qt::UserRole + 4;

// Every file of a folder and its sub-folders, in name order; links to
// folders are not followed.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // Hidden files are included; links are left out, also those to single files.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort(Qt::CaseInsensitive);
    return files;
}

} // namespace

// The list takes files dropped from the desktop (a folder brings every file
// below it) and documents dragged from the record's document list (copied
// into the Tavoport folder first).
class TImportDropList : public QTreeWidget
{
public:
    TImportDropList(TImportList& owner, QWidget* parent) : QTreeWidget(parent), m_owner(owner)
    {
        setAcceptDrops(true);
        // Its files can also be dragged onto the grid, to be filed there.
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::CopyAction);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Records dragged from the grid carry their registered files: those
        // are filed already.
        const QObject* source = event->source();
        // The grid is recognised by its object name. A drag that starts in this list is refused as
        // well, since its files are already here.
        const bool fromGrid = source && source->objectName() == QLatin1String("DBGrid1");
        if (event->mimeData()->hasUrls() && source != this && !fromGrid)
            event->acceptProposedAction();
    }
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        // The base class data is kept and file addresses are added to it, so that targets other
        // than Qt item views can take the files too.
        auto* data = QTreeWidget::mimeData(items);
        QList<QUrl> urls;
        for (const QTreeWidgetItem* item : items)
            urls << QUrl::fromLocalFile(item->data(0, kRoleFile).toString());
        data->setUrls(urls);
        return data;
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        // The source is not tested again: Qt sends no moves or drops to a widget that refused the
        // enter.
        if (!event->mimeData()->hasUrls())
            return;
        event->acceptProposedAction();
        m_owner.status(QStringLiteral("Dragging") + sourceName(event->source()));
    }
    void dropEvent(QDropEvent* event) override
    {
        // The base class is not called, so Qt inserts no rows of its own; rows come only from
        // ListViewDropAdd1File. Addresses that are not local files are passed over.
        QStringList paths;
        for (const QUrl& url : event->mimeData()->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
        event->acceptProposedAction();
        // A registered document dragged from the record's list becomes a new
        // import candidate through a copy in the Tavoport folder.
        if (event->source() && event->source()->objectName() == QLatin1String("ListViewOpen")) {
            m_owner.CopyToTavoport(paths);
            return;
        }
        m_owner.status(QStringLiteral("Start dropped"));
        for (const QString& path : paths) {
            if (!QFileInfo(path).isDir()) {
                m_owner.ListViewDropAdd1File(path, true);
                continue;
            }
            for (const QString& file : filesBelow(path))
                m_owner.ListViewDropAdd1File(file, true);
        }
        if (!paths.isEmpty()) {
            const QWidget* focus = QApplication::focusWidget();
            m_owner.status(paths.last() + QString::number(paths.size()) +
                           QStringLiteral(" items were dropped on") +
                           (focus ? focus->objectName() : objectName()));
        }
    }
    // With a move, Qt would remove the dragged rows itself after the drop. They would then be gone
    // before anything was filed, and m_listed would still hold their paths.
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

private:
    static QString sourceName(const QObject* source)
    {
        return source ? source->objectName() : QStringLiteral("Desktop");
    }
    TImportList& m_owner;
};

// The window parts and the other components are kept as references and have to outlive this
// object. The widgets made here belong to `parent`, not to the import list.
TImportList::TImportList(ImportWindowParts& window, TRecordFileList& files, TDocumentNames& names,
                         TRecordPanel& panel, TDocumentList& docs, TUserSettings& user, QWidget* parent)
    : QObject(parent), m_window(window), m_files(files), m_user(user), m_names(names), m_panel(panel),
      m_docs(docs)
{
    setObjectName(QStringLiteral("ImportList"));
    m_list = new TImportDropList(*this, parent);
    // TGridDragDrop accepts drops only from a widget with this name, so the two must be changed
    // together.
    m_list->setObjectName(QStringLiteral("ListViewDrop"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setRootIsDecorated(false);
    m_list->setToolTip(QStringLiteral("Drop in hier te importeren documenten"));
    m_list->setHeaderLabels({QStringLiteral("Import Files"), QStringLiteral("Datum")});
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    // Wide enough for the date and time in the list's font.
    m_list->header()->resizeSection(
        1, std::max(110, m_list->fontMetrics().horizontalAdvance(QStringLiteral("20241231 23:59:59")) + 16));
    m_list->header()->setSectionsClickable(true);
    // sectionClicked reports the column but not where in it the click fell. The filter remembers
    // the position, which ListViewDropColumnClick needs for its left edge.
    m_list->header()->viewport()->installEventFilter(this);
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListViewDropColumnClick(column, m_headerX); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { ListViewDropDblClick(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        // While many files are added, the selection can change without the user choosing anything;
        // reacting to that would update the status and the proposal needlessly.
        if (m_adding)
            return;
        ListViewDropSelectItem();
        ListViewDropSelect();
    });
    buildMenu();

    m_import = new QPushButton(QStringLiteral("Import"), parent);
    m_import->setObjectName(QStringLiteral("BitBtnCreateDragDrop"));
    m_import->setToolTip(QStringLiteral("Importeer Document"));
    connect(m_import, &QPushButton::clicked, this, [this] { CopyIngekomen(); });
    m_cancel = new QPushButton(QStringLiteral("Annuleren"), parent);
    m_cancel->setObjectName(QStringLiteral("BitBtnCancelDragDrop"));
    m_cancel->setToolTip(QStringLiteral("Cancel Import"));
    m_cancel->setEnabled(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { BitBtnCancelDragDropClick(); });
    m_port = new QPushButton(QStringLiteral("Tavoport"), parent);
    m_port->setObjectName(QStringLiteral("BtnTavoPort"));
    m_port->setToolTip(QStringLiteral("Importeer Alle files uit Tavoport"));
    connect(m_port, &QPushButton::clicked, this, [this] { ActionTavoportImportfiles(); });
    m_auto = new QCheckBox(QStringLiteral("Autoimport"), parent);
    m_auto->setObjectName(QStringLiteral("ChkBoxAutoImport"));
    connect(m_auto, &QCheckBox::toggled, this, [](bool on) {
        ShowTimedMessage(on ? QStringLiteral("Automatisch importeren ingeschakeld")
                            : QStringLiteral("Automatisch importeren uitgeschakeld"));
    });
}

bool TImportList::eventFilter(QObject* watched, QEvent* event)
{
    // The header's offset is added, so the position counts from the start of the columns even when
    // the list is scrolled sideways. The event is only observed here and then goes on as usual.
    if (watched == m_list->header()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        m_headerX = static_cast<QMouseEvent*>(event)->position().toPoint().x() + m_list->header()->offset();
    return QObject::eventFilter(watched, event);
}

void TImportList::buildMenu()
{
    m_menu = new QMenu(m_list);
    QMenu* menu = m_menu;
    menu->setObjectName(QStringLiteral("PopupMenuDragDrop"));
    auto* add = menu->addAction(QStringLiteral("Bestanden toevoegen..."));
    add->setObjectName(QStringLiteral("ActionDropAddFiles"));
    connect(add, &QAction::triggered, this, [this] { AddFilesFromDialog(); });
    addPeriodMenus(menu);
    auto* all = menu->addAction(QStringLiteral("Selecteer Alle"));
    all->setObjectName(QStringLiteral("DragDropImportFilesSelectAll"));
    all->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    connect(all, &QAction::triggered, m_list, &QTreeWidget::selectAll);
    auto* sort = menu->addAction(QStringLiteral("Sorteer"));
    sort->setObjectName(QStringLiteral("ActionDragdropListSortFilename"));
    connect(sort, &QAction::triggered, this, [this] { ActionDragdropListSortFilename(); });
    m_decompose = menu->addAction(QStringLiteral("Bestandsnaam ontleding definïeren"));
    m_decompose->setObjectName(QStringLiteral("MenuFileDecompose"));
    m_decompose->setToolTip(QStringLiteral("Instellingen voor bulkimport"));
    // Follows the selection through the connection below, whereas the bulk import further down
    // stays disabled until the decomposition dialog has been accepted.
    m_decompose->setEnabled(false);
    connect(m_decompose, &QAction::triggered, this, [this] { MenuFileDecomposeClick(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_decompose->setEnabled(!m_list->selectedItems().isEmpty()); });
    m_bulk = menu->addAction(QStringLiteral("Import Bulkselectie"));
    m_bulk->setObjectName(QStringLiteral("ActionImportBulkSelectie"));
    m_bulk->setEnabled(false);
    m_bulk->setToolTip(QStringLiteral("Importeer alle geselecteerde bestanden met de ontlede waarden"));
    connect(m_bulk, &QAction::triggered, this, [this] { ActionImportBulkSelectieExecute(); });
    auto* sub = menu->addAction(QStringLiteral("Maak Submap"));
    sub->setObjectName(QStringLiteral("ActionFoldersCreateSub"));
    sub->setToolTip(QStringLiteral("Subfolder van ingekomen/uitgegaan"));
    connect(sub, &QAction::triggered, this, [this] { ActionFoldersCreateSubExecute(); });
    auto* zip = menu->addAction(QStringLiteral("Import in ZIP-file"));
    zip->setObjectName(QStringLiteral("ImportInZip"));
    zip->setToolTip(QStringLiteral("Verpak bestanden in ZIP bestand voor import"));
    connect(zip, &QAction::triggered, this, [this] { ImportInZipClick(); });
    auto* attach = menu->addAction(QStringLiteral("Extra Bestand bijvoegen"));
    attach->setObjectName(QStringLiteral("ActionAddFileToGrid"));
    attach->setToolTip(QStringLiteral("Bestand toevoegen aan bestaande regel"));
    attach->setStatusTip(QStringLiteral("Bestand houd naam maar krijgt documentnummer"));
    connect(attach, &QAction::triggered, this, [this] { ActionAddFileToGrid(); });
    auto* replace = menu->addAction(QStringLiteral("Zoek en vervang"));
    replace->setObjectName(QStringLiteral("ActionSearchAndReplace"));
    replace->setToolTip(QStringLiteral("Zoek en vervang in geselecteerde items"));
    connect(replace, &QAction::triggered, this, [this] { ActionSearchAndReplaceExecute(); });
    m_hashed = menu->addAction(QStringLiteral("Import Hashed"));
    m_hashed->setObjectName(QStringLiteral("ActionImportHashed"));
    m_hashed->setCheckable(true);
    m_hashed->setToolTip(QStringLiteral("Het documentID is de MD5 van het bestand"));
    menu->addSeparator();
    auto* toTrash = menu->addAction(QStringLiteral("Verplaats naar Wislijst"));
    toTrash->setObjectName(QStringLiteral("DragDropImportFilesMoveToCleanlist"));
    toTrash->setShortcut(QKeySequence(QStringLiteral("Ctrl+Del")));
    toTrash->setToolTip(QStringLiteral("Zodat je deze bestanden kunt wissen"));
    connect(toTrash, &QAction::triggered, this, [this] { ListViewDropFilesToTrash(); });
    auto* empty = menu->addAction(QStringLiteral("Selectie legen"));
    empty->setObjectName(QStringLiteral("ActionEmptyDragDropListbox"));
    empty->setShortcut(QKeySequence(QStringLiteral("Shift+Del")));
    connect(empty, &QAction::triggered, this, [this] { ActionEmptyDragDropListbox(); });
    // A shortcut on an action that sits only in a popup menu has no widget to work in, so these
    // are added to the list too. The context limits the keys to moments when the list has the
    // focus; otherwise Ctrl+A would be taken from the text fields of the window.
    for (QAction* a : {all, toTrash, empty}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_list->addAction(a);
    }
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_menu->popup(m_list->viewport()->mapToGlobal(pos)); });
    buildMoreMenu();
}

void TImportList::buildMoreMenu()
{
    m_more = m_menu->addMenu(QStringLiteral("Meer"));
    m_more->setObjectName(QStringLiteral("MenuImportMore"));
    // `run` goes straight to connect, so an entry may name a member function, a signal of this
    // class or a lambda.
    auto entry = [this](const char* name, const QString& caption, const QString& hint, auto run) {
        QAction* a = m_more->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, run);
    };
    entry("ActionTavoportImportPreview", QStringLiteral("Import Browserpagina"),
          QStringLiteral("Importeer de laatste preview (uit de browsertab)"),
          &TImportList::ImportBrowserPage);
    entry("ImportFilesIndexFolder", QStringLiteral("Via Indexmap"),
          QStringLiteral("Selectiemap openen via Indexmap"), &TImportList::foldersShowRequested);
    entry("ImportHtmToTavo", QStringLiteral("als Mht-file"), QString(),
          [] { ShowTimedMessage(QStringLiteral("Create Mht disabled")); });
    entry("ImportMenuacces", QStringLiteral("Import menuacces.txt"),
          QStringLiteral("Het webmenu van het project inlezen in de webindex"),
          &TImportList::webMenuImportRequested);
    entry("ActionCreateImageLink", QStringLiteral("maak ImageLink"),
          QStringLiteral("Pagina met de afbeelding van het record, gelinkt naar het gekozen bestand"),
          &TImportList::imageLinkRequested);
    entry("ActionFormPublShow", QStringLiteral("Publicatieform tonen"), QString(),
          &TImportList::publicationSettingsRequested);
}

// The drop text is set only for the length of one CopyIngekomen call and cleared after it, so that
// a later import by the button does not inherit values from this record.
void TImportList::ImportDroppedOnRecord(const QString& dropTargetText)
{
    m_window.SetDropTargetText(dropTargetText);
    // Makes the call below the first of the two presses, the one that prepares a record, whatever
    // the button showed before.
    m_import->setText(QStringLiteral("Import"));
    CopyIngekomen();
    m_window.SetDropTargetText(QString());
}

void TImportList::status(const QString& text)
{
    // Remembered because the bulk import uses the last status as the reason when a file was not
    // filed and no error was reported.
    m_lastStatus = text;
    emit userInfo(text);
}

QTreeWidgetItem* TImportList::item(int row) const
{
    return m_list->topLevelItem(row);
}

int TImportList::count() const
{
    return m_list->topLevelItemCount();
}

void TImportList::removeRow(int row)
{
    // Taking the item out of the tree hands over its ownership, hence the delete. Its path must
    // leave m_listed as well, or the same file could not be listed again. A row out of range gives
    // null and nothing happens.
    if (QTreeWidgetItem* entry = m_list->takeTopLevelItem(row)) {
        m_listed.remove(entry->data(0, kRoleFile).toString().toLower());
        delete entry;
    }
}

void TImportList::clearList()
{
    m_list->clear();
    m_listed.clear();
}

// The single entrance for new rows. A file that does not exist, or whose path is already listed,
// is skipped without a message; "A.pdf" and "a.pdf" in one folder count as the same file.
void TImportList::ListViewDropAdd1File(const QString& file, bool withExtension)
{
    // A set of the listed paths keeps a large import from comparing every
    // new file with every listed one.
    if (m_listed.contains(file.toLower()) || !LocalFileExists(file))
        return;
    m_listed.insert(file.toLower());
    const QFileInfo info(LocalPath(file));
    // For "brief.pdf" the caption is "brief.pdf" with the extension and "brief" without it. Either
    // way the full path is kept in kRoleFile.
    const QString caption = withExtension ? FileNamePart(file) : FileNameNoExtPart(file);
    auto* row = new QTreeWidgetItem(m_list);
    row->setText(0, caption);
    row->setText(1, info.lastModified().toString(QStringLiteral("yyyyMMdd HH:mm:ss")));
    row->setData(0, kRoleFile, file);
    row->setData(0, kRoleOwnCaption, caption);
    row->setData(0, kRoleModified, info.lastModified());
    row->setData(0, kRoleSize, info.size());
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // An item shows a checkbox only once a check state has been set, so the unticked state has to
    // be given explicitly.
    row->setCheckState(0, Qt::Unchecked);
    row->setToolTip(0, file);
    // The first file added becomes the selected one; later files leave an existing selection
    // alone.
    if (m_list->selectedItems().isEmpty())
        m_list->setCurrentItem(row);
}

void TImportList::Import1file(const QString& file)
{
    ListViewDropAdd1File(file);
    // Searches from the end, because a new file has just been added there. A file that was listed
    // already is found as well and gets selected just the same.
    for (int i = count() - 1; i >= 0; --i) {
        QTreeWidgetItem* row = item(i);
        if (row->data(0, kRoleFile).toString().compare(file, Qt::CaseInsensitive) != 0)
            continue;
        m_list->clearSelection();
        m_list->setCurrentItem(row);
        row->setSelected(true);
        break;
    }
    // A record that waits for confirmation keeps its state; without one the button and the cancel
    // button return to their idle form.
    if (m_import->text() != QLatin1String("Confirm"))
        setWaiting(false);
}

void TImportList::AddSelectedFile(const QString& file)
{
    ListViewDropAdd1File(file);
    for (int i = m_list->topLevelItemCount() - 1; i >= 0; --i)
        if (m_list->topLevelItem(i)->toolTip(0) == file) {
            m_list->setCurrentItem(m_list->topLevelItem(i));
            break;
        }
}

void TImportList::ListViewDropAddFiles(const QStringList& files)
{
    // Repainting and the selection handlers are switched off for the whole batch, so that a large
    // number of files does not cause work for each single row. Both have to be switched back on
    // afterwards.
    m_list->setUpdatesEnabled(false);
    m_adding = true;
    for (const QString& file : files)
        ListViewDropAdd1File(file);
    m_adding = false;
    m_list->setUpdatesEnabled(true);
    LogLine(QStringLiteral("Listview Import Files:Finished"));
}

QStringList TImportList::Files() const
{
    QStringList files;
    for (int i = 0; i < count(); ++i)
        files << item(i)->data(0, kRoleFile).toString();
    return files;
}

QStringList TImportList::SelectedFiles() const
{
    QStringList files;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            files << item(i)->data(0, kRoleFile).toString();
    return files;
}

QString TImportList::Caption(int row) const
{
    // The tree returns null for a row out of range, so such a row gives an empty caption; Ticked
    // and SetTicked rely on the same behaviour.
    return item(row) ? item(row)->text(0) : QString();
}

bool TImportList::Ticked(int row) const
{
    return item(row) && item(row)->checkState(0) == Qt::Checked;
}

void TImportList::SetTicked(int row, bool on)
{
    if (item(row))
        item(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

int TImportList::ListViewDropFindFirstSelected()
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected()) {
            // NoUpdate makes the row current but leaves a multiple selection intact; the plain
            // call would reduce it to this one row.
            m_list->setCurrentItem(item(i), 0, QItemSelectionModel::NoUpdate);
            return i;
        }
    return -1;
}

QString TImportList::ListViewDropFilename() const
{
    return selectedFile();
}

void TImportList::ListViewDropColumnClick(int column, int x)
{
    // The first ten pixels act as an extra column, -1, which sorts on the full path and so groups
    // the files by folder.
    if (x < 10)
        column = -1;
    // A second click on the same column reverses the order: first 1, then -1, then 1 again.
    // Another column starts at 1.
    if (column == m_sortColumn)
        m_sortDirection = -m_sortDirection;
    else
        m_sortDirection = 1;
    m_sortColumn = column;
    sortList();
    if (column == -1)
        status(QStringLiteral("gesorteerd op map (%1)").arg(QStringLiteral("down")));
    else if (column == 0)
        status(QStringLiteral("gesorteerd op omschrijving (%1)").arg(QStringLiteral("down")));
    else
        status(QStringLiteral("gesorteerd op datumtijd (%1)").arg(QStringLiteral("up")));
}

void TImportList::ActionDragdropListSortFilename()
{
    m_sortColumn = -1;
    m_sortDirection = 1;
    sortList();
    status(QStringLiteral("gesorteerd op map (%1)").arg(QStringLiteral("down")));
}

void TImportList::sortList()
{
    const int column = m_sortColumn;
    const int direction = m_sortDirection;
    auto compare = [column](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        // Three keys are possible: the full path for -1, the caption for 0 and the modification
        // time for the remaining column.
        if (column == -1)
            return QString::compare(a->data(0, kRoleFile).toString(), b->data(0, kRoleFile).toString(),
                                    Qt::CaseInsensitive);
        if (column == 0)
            return QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive);
        const QDateTime x = a->data(0, kRoleModified).toDateTime();
        const QDateTime y = b->data(0, kRoleModified).toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    };
    // Taking rows out of the tree loses both the selection and the current item, so they are noted
    // first and put back at the end. The items themselves are reused, which keeps these pointers
    // valid and m_listed correct.
    QTreeWidgetItem* current = m_list->currentItem();
    QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    QList<QTreeWidgetItem*> items;
    while (count() > 0)
        items << m_list->takeTopLevelItem(0);
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        // The direction turns the sign of the comparison. Equal rows give 0 either way, so the
        // stable sort keeps their relative order in both directions.
        return compare(a, b) * direction < 0;
    });
    m_list->addTopLevelItems(items);
    for (QTreeWidgetItem* i : selected)
        i->setSelected(true);
    if (current)
        m_list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

// Works on two groups at once: ticked rows, whose files may go to the trash after a question, and
// rows that are merely selected, which only leave the list. A row that is both counts as ticked.
void TImportList::ActionEmptyDragDropListbox()
{
    QStringList ticked;
    for (int i = 0; i < count(); ++i)
        if (Ticked(i))
            ticked << item(i)->data(0, kRoleFile).toString();
    // Files go to the trash only when the user says so; else the ticked
    // items only leave the list, like the selected ones.
    bool toTrash = false;
    if (!ticked.isEmpty())
        toTrash =
            MessageDlg(QStringLiteral("%1 aangevinkte bestanden naar de prullenbak?\r").arg(ticked.size()) +
                           ticked.join(u'\r'),
                       MsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
    int trashed = 0;
    // Goes from the end to the start, since removing a row shifts the ones after it and a forward
    // loop would skip some.
    for (int i = count() - 1; i >= 0; --i) {
        QTreeWidgetItem* row = item(i);
        if (Ticked(i)) {
            if (toTrash) {
                const QString file = row->data(0, kRoleFile).toString();
                const TTrashResult done = TrashFileOrAskDelete(file);
                // Cancelling stops the whole run. Rows handled before this point are already gone;
                // the rest stay listed, including those that were only selected.
                if (done == TTrashResult::Cancelled)
                    break;
                // The disk decides, not the returned result: a row leaves the list only when its
                // file is really gone.
                if (LocalFileExists(file))
                    continue; // kept: the item stays
                ++trashed;
            }
            removeRow(i);
        } else if (row->isSelected()) {
            removeRow(i);
        }
    }
    if (trashed > 0)
        status(QStringLiteral("%1 bestanden naar de prullenbak").arg(trashed));
}

// Deletes nothing: each selected path is handed to the deletion list of the document list and then
// leaves this one. The loop runs backwards because of the removals.
void TImportList::ListViewDropFilesToTrash()
{
    for (int i = count() - 1; i >= 0; --i) {
        if (!item(i)->isSelected())
            continue;
        m_docs.ListViewTrashAdd(item(i)->data(0, kRoleFile).toString());
        removeRow(i);
    }
    m_docs.ListViewTrashFit();
}

void TImportList::ListViewDropDblClick()
{
    const QString file = selectedFile();
    if (!file.isEmpty())
        ShellOpenMaximized(m_list->window(), LocalPath(file));
}

void TImportList::ListViewDropSelectItem()
{
    // The current row can outlive its selection, for instance after clearSelection(); then there
    // is nothing to report.
    const QTreeWidgetItem* row = m_list->currentItem();
    if (!row || !row->isSelected())
        return;
    status(row->data(0, kRoleFile).toString() + QStringLiteral(", ") + row->text(1) + QStringLiteral(", ") +
           QString::number(row->data(0, kRoleSize).toLongLong()) + QStringLiteral(" bytes"));
}

// The proposal follows the selection while a record is prepared.
void TImportList::ListViewDropSelect()
{
    const QString file = selectedFile();
    // During a bulk import the selection is moved by the program, and prepare() makes the proposal
    // itself. Reacting here as well could move the grid to another record in the middle of the
    // run.
    if (file.isEmpty() || m_walking)
        return;
    Dataset* ds = m_window.StreamQuery();
    if (!ds)
        return;
    // A registered document put back on the list: its own record is shown.
    if (ds->State() != DatasetState::Insert && FilenameHasDocnr(file))
        DatabaseSetToTavoDoc(file);
    if (ds->State() != DatasetState::Insert)
        return;
    propose(file);
}

// Splits the register number out of the file name and moves the grid to that record. Returns false
// for another project's number, outside the document registers, or when the number is not found.
bool TImportList::DatabaseSetToTavoDoc(const QString& file)
{
    const TDocnrParts parts = TTavoDocFile::FileExtractDocnr(file);
    if (parts.Aprnr != m_names.Project().Prnr()) {
        ShowTimedMessage(QStringLiteral("Dit is een ander projectnummer"));
        return false;
    }
    const QString tab = m_window.StreamLabel();
    if (!TabIsDocuments(tab))
        return false;
    const bool incoming = parts.Achar.compare(QLatin1String("i"), Qt::CaseInsensitive) == 0;
    // The letter "i" stands for incoming, anything else is treated as outgoing. When the grid
    // shows the other register, a switch is requested; the dataset is fetched after it, because it
    // may be a different one by then.
    if (incoming ? !TabIsIngekomen(tab) : !TabIsUItgegaan(tab))
        emit streamRequested(incoming);
    Dataset* ds = m_window.StreamQuery();
    if (!ds || !ds->Active())
        return false;
    // A filter could hide the record and make the search fail. It is not put back afterwards.
    if (ds->Filtered())
        ds->SetFiltered(false);
    const bool found = ds->Locate(QStringLiteral("nummer"), parts.Anr, loCaseInsensitive);
    if (found)
        m_files.ShowRecordFiles(true);
    return found;
}

QStringList TImportList::CopyToTavoport(const QStringList& files)
{
    // The object returned by Edit() has to stay in scope as long as the reference taken from it is
    // used.
    const auto userEdit = m_user.Edit();
    TTavoUser& user = *userEdit;
    // A copy is expanded, so the setting keeps its variables as the user wrote them; the warning
    // shows that unexpanded form.
    QString port = user.MyTavoPort;
    EnvironmentVariablesExpand(port);
    if (port.isEmpty() || !LocalDirectoryExists(port)) {
        MessageDlg(QStringLiteral("Tavoport not found (now: %1)").arg(user.MyTavoPort), MsgDlgType::mtWarning,
                   mbOK);
        return {};
    }
    QStringList copies;
    // The target takes the delimiter style of the Tavoport path and drops the register part of the
    // name: "12__brief.pdf" is copied as "brief.pdf".
    for (const QString& file : files) {
        // Never over a file that waits there already.
        const QString target = WithTrailingDelimiter(port, port.contains(u'\\') ? u'\\' : u'/') +
                               FilenameTailAfterSeparator(FileNamePart(file));
        // "Moved" is the success result here, although the source stays where it is. Only a file
        // that was really copied enters the list.
        if (CopyFileNoReplace(file, target) == TMoveResult::Moved) {
            copies << target;
            ListViewDropAdd1File(target);
        }
        // Counts successes against the total: of three files with the second failing, the status
        // shows 1/3, 1/3 and 2/3.
        status(QStringLiteral("Copied %1/%2 to Tavoport").arg(copies.size()).arg(files.size()));
    }
    return copies;
}

void TImportList::AddFilesFromDialog()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Bestanden om te archiveren");
    for (const QString& file : CurrentUserInteraction().OpenFileNames(request))
        ListViewDropAdd1File(file);
}

// The current row goes first if it is selected, else the first selected row, else an empty text.
// The proposal and the filing both ask here, so they agree on which file is meant.
QString TImportList::selectedFile() const
{
    const QTreeWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected()) {
        const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
        item = selected.isEmpty() ? nullptr : selected.first();
    }
    return item ? item->data(0, kRoleFile).toString() : QString();
}

void TImportList::setWaiting(bool waiting)
{
    // This caption is compared as text in several methods to tell the two presses apart. A
    // translation or rewording has to be made in all of them.
    m_import->setText(waiting ? QStringLiteral("Confirm") : QStringLiteral("Import"));
    m_cancel->setEnabled(waiting);
}

// One routine for both presses. With "Import" on the button it prepares a record and, if that
// worked, waits for confirmation; with "Confirm" it files the prepared one. A failed preparation
// leaves the button as it was, so the next press tries again.
void TImportList::CopyIngekomen()
{
    const QString tab = m_window.StreamLabel();
    const bool searching = m_window.TextSearchHasFocus();
    const QTreeWidgetItem* current = m_list->currentItem();
    const bool beyondLast =
        current && m_list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(current)) >= count();
    if (searching || !TabIsDocuments(tab) || beyondLast) {
        // Not a filing here: the import menu instead, below the button.
        if (m_import->text() == QLatin1String("Import"))
            m_menu->popup(m_import->mapToGlobal(QPoint(m_import->width(), m_import->height())));
        return;
    }
    // Without a selection the first file is taken, so that pressing the button on an untouched
    // list still has a file to file. An empty list goes on, and a record without a file results.
    if (count() > 0 && m_list->selectedItems().isEmpty()) {
        m_list->setCurrentItem(item(0));
        m_list->setFocus();
    }
    if (m_import->text() == QLatin1String("Import")) {
        if (prepare()) {
            setWaiting(true);
            m_panel.StringGridDBSetEditState(true);
        }
    } else {
        fileSelected();
    }
    // When the last file has left the list, the sources waiting on the deletion list are selected
    // at once, ready for the user to deal with.
    if (count() == 0 && !m_docs.TrashFiles().isEmpty())
        m_docs.ListViewTrashSelectAll();
    // Leaves the focus on the button, so that the confirming press can follow from the keyboard.
    m_import->setFocus();
}

// Puts a new record in insert state and fills the panel with proposed values. Every exit with
// false leaves no insert record behind, because CopyIngekomen then does not switch to "Confirm"
// and nothing would cancel it.
bool TImportList::prepare()
{
    Dataset* ds = m_window.StreamQuery();
    if (!ds || !ds->Active()) {
        status(QStringLiteral("Geen register geopend"));
        return false;
    }
    const QString tab = m_window.StreamLabel();
    const bool incoming = TabIsIngekomen(tab);
    // The compilation of both registers takes no new record.
    if (!incoming && !TabIsUItgegaan(tab))
        return false;
    QString next;
    try {
        // Getting the number may throw, for example on a database error. This happens before the
        // append, so there is nothing to undo.
        next = GetNextDocnr(m_window.StreamDatabase(), tab, m_files.Settings().ThisSystem.Get());
    } catch (const std::exception&) {
        status(QStringLiteral("Geen volgend documentnummer"));
        return false;
    }
    status((incoming ? QStringLiteral("Ingekomen laatste nummer=") : QString()) +
           GetLastDocnr(m_window.StreamDatabase(), tab));
    // The record before gives correspondent, subject and theme.
    auto field = [ds](const char* name) {
        const Field* f = ds->IsEmpty() ? nullptr : ds->FindField(QString::fromLatin1(name));
        return f ? f->AsString() : QString();
    };
    const QString aan = field("aan");
    const QString betr = field("betr");
    const QString thema = field("thema");
    const auto userEdit = m_user.Edit();
    TTavoUser& user = *userEdit;
    // The user's own default for the register goes first. Without one, incoming documents get "X"
    // and outgoing ones "P".
    QString p = incoming ? user.DefaultPublishIn : user.DefaultPublishOut;
    if (p.isEmpty())
        p = incoming ? QStringLiteral("X") : QStringLiteral("P");
    if (!ds->Append())
        return false;
    if (!m_names.NewDocumentIs(m_names.Project().Prnr(), next, thema, betr,
                               QDate::currentDate().toString(DatasetFormatSettings().dateFormat), aan,
                               user.MyInitials, QString(), p,
                               incoming ? QStringLiteral("i") : QStringLiteral("o"))) {
        // The append has already happened, so the record must be cancelled; otherwise the dataset
        // would stay in insert state while the button still says "Import".
        ds->Cancel();
        status(QStringLiteral("Nieuw document kon niet worden voorbereid"));
        return false;
    }
    const QString file = selectedFile();
    if (!file.isEmpty())
        propose(file);
    return true;
}

// Fills the panel in layers, later ones winning: first what the file name gives, then the
// decomposed values, then a project number if that is still empty, and last a caption that was
// changed.
void TImportList::propose(const QString& file)
{
    m_panel.StringGridDBPutFilename(file);
    QTreeWidgetItem* current = m_list->currentItem();
    if (m_decomposing) {
        const TDecomposedValues v = FileDecompose(file, m_indexes, m_tree, m_names.Project().Prnr());
        // Only parts that were found are written; an empty one leaves the cell as the file name
        // filled it.
        if (v.write) {
            for (auto [row, value] :
                 {std::pair{kRowPrnr, v.prnr}, std::pair{kRowAan, v.aan}, std::pair{kRowDatum, v.datum},
                  std::pair{kRowThema, v.thema}, std::pair{kRowBetr, v.betr}})
                if (!value.isEmpty())
                    m_panel.SetCell(row, value);
            // The row now shows the subject and differs from its own caption, so for this file the
            // last test below writes the same subject once more.
            if (!v.betr.isEmpty() && current)
                current->setText(0, v.betr);
        }
    }
    // The current project is only a fallback; a number taken from the file name stays.
    if (m_panel.Cell(kRowPrnr).trimmed().isEmpty())
        m_panel.SetCell(kRowPrnr, m_names.Project().Prnr());
    // A caption the user changed (through "Zoek en vervang") is the
    // subject; the file's own name gives its subject by the name rules.
    if (current && current->data(0, kRoleFile).toString() == file &&
        current->text(0) != current->data(0, kRoleOwnCaption).toString())
        m_panel.SetCell(kRowBetr, current->text(0));
}

void TImportList::MenuFileDecomposeClick()
{
    TFormDecompose dialog(m_user, m_list->window());
    // The dialog starts from the indexes accepted last. While `ignore` is still zero or lower
    // there are none yet, and IniRead() is called to fetch them.
    dialog.Decomposer().ix = m_indexes;
    if (m_indexes.ignore <= 0)
        dialog.IniRead();
    const QString file = selectedFile();
    if (!file.isEmpty())
        dialog.DecomposeFilename(file);
    dialog.Preset(m_panel.Cell(kRowPrnr), m_panel.Cell(kRowAan), m_panel.Cell(kRowThema));
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok) {
        m_indexes = dialog.Decomposer().ix;
        m_tree = dialog.Tree();
    }
    // Cancelling the dialog also switches off an earlier decomposition and the bulk import, but
    // the accepted indexes are kept for the next time it opens.
    m_bulk->setEnabled(ok);
    m_decomposing = ok;
}

// A message box would halt a bulk import at every failing file. While one runs, the error is
// stored for that file's reason instead.
void TImportList::report(const QString& error)
{
    if (m_walking)
        m_failure = error;
    else
        MessageDlg(error, MsgDlgType::mtError, mbOK);
}

QString TImportList::ItemReason(int row) const
{
    const QTreeWidgetItem* entry = item(row);
    return entry ? entry->data(0, kRoleReason).toString() : QString();
}

// Files the selected items one at a time by pressing the import button twice for each. What is not
// filed stays listed with its reason, and one message at the end names those items.
void TImportList::ActionImportBulkSelectieExecute()
{
    // A record left waiting would turn the first press into a filing of the wrong values, so it is
    // cancelled before the loop starts.
    if (m_import->text() != QLatin1String("Import"))
        BitBtnCancelDragDropClick();
    // The selected items are ticked, the others unticked.
    QStringList ticked;
    // Paths are collected, not rows: filing deletes items, so row numbers and pointers would go
    // stale during the loop. itemOf finds the row again each time.
    for (int i = 0; i < count(); ++i) {
        SetTicked(i, item(i)->isSelected());
        if (item(i)->isSelected())
            ticked << item(i)->data(0, kRoleFile).toString();
    }
    auto itemOf = [this](const QString& file) -> QTreeWidgetItem* {
        for (int i = 0; i < count(); ++i)
            if (item(i)->data(0, kRoleFile).toString() == file)
                return item(i);
        return nullptr;
    };
    QStringList left;
    int filed = 0;
    m_walking = true;
    for (const QString& file : ticked) {
        QTreeWidgetItem* row = itemOf(file);
        if (!row)
            continue;
        // Both texts are emptied, so that a reason found afterwards belongs to this file and not
        // to the one before.
        m_failure.clear();
        m_lastStatus.clear();
        // Exactly one row is selected during each round. That makes selectedFile() return this
        // file in both presses.
        m_list->clearSelection();
        m_list->setCurrentItem(row);
        row->setSelected(true);
        // One press prepares the record, the next files it; an item that
        // is not filed by then stays where it is.
        CopyIngekomen();
        if (m_import->text() == QLatin1String("Confirm"))
            CopyIngekomen();
        // The button still says "Confirm" when filing stopped early, as it does for a missing
        // project folder. Cancelling here gives the next file a clean start.
        if (m_import->text() != QLatin1String("Import"))
            BitBtnCancelDragDropClick();
        // Success is read from the list itself, since fileSelected() removes the row only after
        // filing. An error takes precedence over the last status, which is often just a progress
        // text.
        if (QTreeWidgetItem* still = itemOf(file)) {
            const QString reason = m_failure.isEmpty() ? m_lastStatus : m_failure;
            still->setData(0, kRoleReason, reason);
            still->setToolTip(0, file + u'\n' + reason);
            left << still->text(0) + QStringLiteral(": ") + reason;
        } else {
            ++filed;
        }
    }
    m_walking = false;
    // The items that were not filed are selected again, so the user can correct something and
    // repeat the command. With five files and one failure the status reports 4 and 1.
    m_list->clearSelection();
    for (int i = 0; i < count(); ++i)
        if (ticked.contains(item(i)->data(0, kRoleFile).toString()))
            item(i)->setSelected(true);
    status(QStringLiteral("Bulkimport: %1 geïmporteerd, %2 niet").arg(filed).arg(left.size()));
    if (!left.isEmpty())
        MessageDlg(QStringLiteral("Niet geïmporteerd:\r") + left.join(u'\r'), MsgDlgType::mtWarning, mbOK);
}

void TImportList::ActionFoldersCreateSubExecute()
{
    const QString tab = m_window.StreamLabel();
    const TPaths paths = m_files.Paths();
    QString base;
    if (TabIsIngekomen(tab))
        base = paths.GetRootIngekomen();
    else if (TabIsUItgegaan(tab))
        base = paths.GetRootSearch();
    // Without the combo box the name is empty and is refused below.
    const QString name = m_dirs ? m_dirs->currentText().trimmed() : QString();
    // Outside the document streams there is no base: creating relative to
    // the working folder would scatter folders anywhere.
    if (base.isEmpty()) {
        status(QStringLiteral("Maak Submap: alleen bij Ingekomen en Uitgegaan"));
        return;
    }
    // Only a single folder name is accepted. Separators and ".." are refused, so the new folder
    // always comes directly under the base.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")) ||
        name.contains(u'/') || name.contains(u'\\')) {
        MessageDlg(QStringLiteral("Ongeldige submap: ") + name, MsgDlgType::mtError, mbOK);
        return;
    }
    const QString folder = WithTrailingDelimiter(base) + name;
    const QString local = LocalPath(folder);
    // mkdir() makes one level only, so the base itself has to exist. A folder that is already
    // there is reported as a failure too.
    if (QFileInfo::exists(local) || !QDir().mkdir(local)) {
        MessageDlg(QStringLiteral("Creating directory failed:\r\n") + folder, MsgDlgType::mtError, mbOK);
        return;
    }
    status(QStringLiteral("Map aangemaakt: ") + folder);
    if (m_dirs) {
        QStringList subs;
        ListSubdirectories(paths.GetRootIngekomen(), subs);
        m_dirs->clear();
        m_dirs->addItem(QString());
        m_dirs->addItems(subs);
    }
}

// The second press. It takes the values out of the insert record, cancels that record, and has the
// document and its row written by the filing functions instead of posting the dataset. Then it
// deals with the source file and moves the grid to the new record.
void TImportList::fileSelected()
{
    Dataset* ds = m_window.StreamQuery();
    // The record may have been cancelled or posted since the first press. The button then returns
    // to "Import" and nothing is filed.
    if (!ds || (ds->State() != DatasetState::Insert)) {
        setWaiting(false);
        return;
    }
    // What the user typed in the panel goes into the record's fields first.
    m_panel.StringGridDBToDataset(*ds, QStringLiteral("ABCDEFGHIJKLM"));
    // Must come before ds->Cancel(), which discards the fields. The references below point into
    // this object and stay valid because it lives until the end of the method.
    const TPreparedRecord prepared = PreparedRecordValues(*ds, m_names.Project().Prnr());
    const QString& prnr = prepared.prnr;
    const QString& lt = prepared.lt;
    const QString& betr = prepared.betr;
    QVariantMap values = prepared.values;
    const QString table = RegisterTableOfStream(m_window.StreamLabel());
    const QString source = selectedFile();

    if (source.isEmpty()) {
        // No file: the record alone.
        ds->Cancel();
        values.insert(QStringLiteral("prnr"), prnr);
        values.insert(QStringLiteral("lt"), lt);
        values.insert(QStringLiteral("betr"), betr);
        values.insert(QStringLiteral("docid"), CreateGuidStr());
        QString nummer, error;
        // The number comes from this call, which returns it, and not from the one proposed
        // earlier. The preparation ends even when the insert fails; the user then has to start
        // again with "Import".
        if (!InsertDocumentWithNextNumber(m_window.StreamDatabase(), table, values, &nummer, &error,
                                          m_files.Settings().ThisSystem.Get()))
            report(error);
        m_panel.StringGridDBSetEditState(false);
        setWaiting(false);
        emit streamRefreshRequested();
        return;
    }

    const QString folder = m_window.ProjectFolder(prnr);
    if (folder.isEmpty() || !LocalDirectoryExists(folder)) {
        // No question is asked in a bulk import. The button stays on "Confirm", which tells the
        // loop to cancel this record.
        if (m_walking) {
            report(QStringLiteral("Map bestaat niet: ") + folder);
            return;
        }
        // The record stays prepared; the next press files it.
        if (MessageDlg(folder + QStringLiteral(" bestaat nog niet?\r Aanmaken ?"), MsgDlgType::mtConfirmation,
                       mbYes | mbCancel) == mrYes &&
            (folder.isEmpty() || !QDir().mkpath(LocalPath(folder))))
            ShowTimedMessage(QStringLiteral("Creating Directories (%1) Failed").arg(folder));
        return;
    }

    // The preparation is ended before the copying starts, so a failure below leaves no insert
    // record; a new attempt begins with the first press.
    ds->Cancel();
    m_panel.StringGridDBSetEditState(false);
    setWaiting(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    status(QStringLiteral("Kopie: ") + source + QStringLiteral("->") + folder);
    QElapsedTimer stopwatch;
    stopwatch.start();
    TFilingRequest request;
    request.table = table;
    request.source = source;
    request.folder = folder;
    request.prnr = prnr;
    request.lt = lt;
    request.betr = betr;
    request.values = values;
    request.hashed = m_hashed->isChecked();
    const TFilingResult result =
        FileDocument(m_window.StreamDatabase(), request, m_files.Settings().ThisSystem.Get());
    // Every setOverrideCursor needs its own restore, and it has to come before the error report,
    // or the message would appear under the waiting cursor.
    QApplication::restoreOverrideCursor();
    if (!result.ok) {
        report(result.error);
        emit streamRefreshRequested();
        return;
    }
    // The stopwatch counts milliseconds; 1500 is logged as 1.500 seconds.
    LogLine(QStringLiteral("imported File (%1) as %2 in %3")
                .arg(source, result.target, QString::number(stopwatch.elapsed() / 1000.0, 'f', 3)));

    // The source: straight to the trash from the Tavoport folder when the
    // user wants that, else onto the deletion list unless it is a register
    // document itself.
    const auto userEdit = m_user.Edit();
    TTavoUser& user = *userEdit;
    const QString port = user.MyTavoPort;
    if (user.MyAutoTrashTavoport && !port.isEmpty() &&
        LocalPath(source).startsWith(LocalPath(port), Qt::CaseInsensitive)) {
        // When the user keeps the file here, it is not put on the deletion list either.
        if (TrashFileOrAskDelete(source) == TTrashResult::Trashed)
            status(QStringLiteral("Opgeruimd:") + source);
    } else if (!FilenameHasDocnr(source)) {
        m_docs.ListViewTrashAdd(source);
    }
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    // The row goes only now, after a successful filing; the bulk import relies on that to tell
    // filed items from failed ones.
    for (int i = count() - 1; i >= 0; --i)
        if (item(i)->data(0, kRoleFile).toString() == source)
            removeRow(i);
    if (row >= 0 && row < count() - 1)
        m_list->setCurrentItem(this->item(row));

    // The refresh comes before the search, because the new row was written outside this dataset
    // and can be found only once it has been read again.
    emit streamRefreshRequested();
    if (ds->Active())
        ds->Locate(QStringLiteral("nummer"), result.nummer);
    m_files.ShowRecordFiles(true);
    status(source + QStringLiteral("->") + result.target + QStringLiteral("> gekopieerd. Reg-nr=<") +
           DocnrFromFilename(source) + u'>');
}

// The selected file joins the grid's current record: a copy under the
// record's register name with the file's own name as subject, never over an
// existing file; the source goes to the deletion list.
void TImportList::ActionAddFileToGrid()
{
    QTreeWidgetItem* item = m_list->currentItem();
    const QString source = selectedFile();
    if (!item || source.isEmpty())
        return;
    // The name comes from the caption, which the user may have changed, and the extension from the
    // file: caption "offerte" with source "scan.pdf" gives "offerte.pdf" as the document's own
    // part.
    const QString target =
        m_names.GetCurrentDocFilename(FileNameNoExtPart(item->text(0)) + FileExtPart(source));
    if (target.isEmpty()) {
        status(QStringLiteral("Geen huidig document om bij te voegen"));
        return;
    }
    const QString line = QStringLiteral("Copy:") + source + QStringLiteral("->") + target + u'<';
    status(line);
    LogLine(line);
    QString error;
    // As with the Tavoport copy, "Moved" means that the copy succeeded. On failure the row stays,
    // so the user can try again.
    if (CopyFileNoReplace(source, target, false, &error) != TMoveResult::Moved) {
        MessageDlg(QStringLiteral("Kopiëren mislukt\r") + source + u'\r' + target + QStringLiteral(" (") +
                       error + u')',
                   MsgDlgType::mtError, mbOK);
        return;
    }
    LogLine(QStringLiteral("TreeviewFilesAddFile:") + target);
    m_files.TreeviewFilesAddFile(target);
    if (!FilenameHasDocnr(source))
        m_docs.ListViewTrashAdd(source);
    // Asked for before the removal, which deletes the item; the pointer may not be used after it.
    const int row = m_list->indexOfTopLevelItem(item);
    removeRow(row);
    status(u'<' + source + QStringLiteral("->") + target + QStringLiteral("> gekopieerd."));
    m_files.ShowRecordFiles(true);
    // The next file has moved up to this index: after removing row 1 of three, the former row 2 is
    // now row 1. After removing the last row there is no such item and the selection is left
    // alone.
    if (row < count())
        m_list->setCurrentItem(this->item(row));
}

// Forwards a document to the other register: its files are listed, the register is switched, a new
// record is prepared there and the old values are put over the proposals. It stops at "Confirm",
// so the user can still correct them.
void TImportList::ActionDocumentFwdExecute(const QStringList& files)
{
    Dataset* ds = m_window.StreamQuery();
    const QString tab = m_window.StreamLabel();
    if (!ds || !ds->Active() || ds->IsEmpty() || files.isEmpty() ||
        (!TabIsIngekomen(tab) && !TabIsUItgegaan(tab))) {
        status(QStringLiteral("Doorsturen: kies eerst een document met bestanden"));
        return;
    }
    // A record still waiting from an earlier import is dropped, because the call below has to be a
    // first press.
    if (m_import->text() != QLatin1String("Import"))
        BitBtnCancelDragDropClick();
    // The values of the record forwarded, all but its number.
    QMap<int, QString> kept;
    // The visible columns of a document register after its number (the
    // GUID and the key stay the new record's own).
    for (int row = kRowLt; row <= kRowThema; ++row)
        kept.insert(row, m_panel.Cell(row));
    m_list->clearSelection();
    // The index the first new row will get. With four files listed and two added, row 4 is
    // selected; when all files were listed already, nothing is added and row 0 is taken.
    const int first = count();
    for (const QString& file : files)
        ListViewDropAdd1File(file);
    if (QTreeWidgetItem* item = this->item(first < count() ? first : 0)) {
        m_list->setCurrentItem(item);
        item->setSelected(true);
    }
    // The switch has to be complete before the next line, since prepare() looks at the register
    // shown at that moment. The slot must therefore run at once, not queued.
    emit streamRequested(!TabIsIngekomen(tab));
    CopyIngekomen();
    if (m_import->text() != QLatin1String("Confirm"))
        return;
    // Done after preparing, because prepare() fills the same cells with its own proposals. The
    // values were read before the switch, while the panel still showed the old record.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        m_panel.SetCell(it.key(), it.value());
    status(QStringLiteral("Corrigeer metadata...%1").arg(first));
}

// The replace dialog: the text to find starts as the selected item's
// caption; "Volgende" moves to the next selected item, "Vervang" changes the
// caption at the position, "Alles vervangen" every selected caption; each
// replaces the first occurrence, ignoring case. Files stay as they are.
void TImportList::ActionSearchAndReplaceExecute()
{
    QTreeWidgetItem* current = m_list->currentItem();
    // The current row is used only if it is selected, as in selectedFile(); without any selection
    // the dialog does not open.
    if (!current || !current->isSelected()) {
        const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
        current = selected.isEmpty() ? nullptr : selected.first();
    }
    if (!current)
        return;
    QDialog dialog(m_list->window());
    dialog.setObjectName(QStringLiteral("ReplaceDialog1"));
    dialog.setWindowTitle(QStringLiteral("Zoek en vervang"));
    auto* form = new QFormLayout(&dialog);
    auto* find = new QLineEdit(current->text(0), &dialog);
    find->setObjectName(QStringLiteral("EditFind"));
    auto* with = new QLineEdit(&dialog);
    with->setObjectName(QStringLiteral("EditReplace"));
    form->addRow(QStringLiteral("Zoek"), find);
    form->addRow(QStringLiteral("Vervang door"), with);
    auto* buttons = new QDialogButtonBox(&dialog);
    auto* next = buttons->addButton(QStringLiteral("Volgende"), QDialogButtonBox::ActionRole);
    next->setObjectName(QStringLiteral("BtnFindNext"));
    auto* one = buttons->addButton(QStringLiteral("Vervang"), QDialogButtonBox::ActionRole);
    one->setObjectName(QStringLiteral("BtnReplace"));
    auto* all = buttons->addButton(QStringLiteral("Alles vervangen"), QDialogButtonBox::ActionRole);
    all->setObjectName(QStringLiteral("BtnReplaceAll"));
    buttons->addButton(QDialogButtonBox::Close);
    form->addRow(buttons);
    // The button handlers share this local by reference. That holds because exec() returns only
    // when the dialog is closed, before the variable goes out of scope.
    int position = m_list->indexOfTopLevelItem(current);
    connect(next, &QPushButton::clicked, &dialog, [this, &position] {
        int i = position + 1;
        while (i < count() - 1 && !item(i)->isSelected())
            ++i;
        if (i < count())
            position = i;
    });
    connect(one, &QPushButton::clicked, &dialog, [this, &position, find, with] {
        // Only the caption changes; the path in kRoleFile stays. propose() later sees the
        // difference and takes the new caption as the subject.
        if (QTreeWidgetItem* item = this->item(position))
            item->setText(0, ReplaceFirstIgnoringCase(item->text(0), find->text(), with->text()));
    });
    connect(all, &QPushButton::clicked, &dialog, [this, find, with] {
        for (QTreeWidgetItem* item : m_list->selectedItems())
            item->setText(0, ReplaceFirstIgnoringCase(item->text(0), find->text(), with->text()));
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.exec();
}

// Ends a preparation from any state. The dataset is cancelled only when it is inserting, so edits
// of an existing record are not thrown away, while the panel and buttons are reset in all cases.
// The bulk import and forwarding call it to get back to "Import".
void TImportList::BitBtnCancelDragDropClick()
{
    Dataset* ds = m_window.StreamQuery();
    if (ds && ds->State() == DatasetState::Insert)
        ds->Cancel();
    m_panel.StringGridDBSetEditState(false);
    setWaiting(false);
}

} // namespace tavo
