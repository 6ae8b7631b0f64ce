#include "mainwindow/importlist_ui.h"

#include "mainwindow/documentlist_ui.h"
#include "mainwindow/documentnames.h"
#include "mainwindow/doclist.h"
#include "mainwindow/filing.h"
#include "mainwindow/formdecompose_ui.h"

#include "database/documentnumbers.h"
#include "database/recordpanel.h"
#include "database/recordpanel_ui.h"
#include "database/streamtests.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"
#include "settings/tavorows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QDate>
#include <QDir>
#include <QDragEnterEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace tavo {

namespace {

// The list takes files dropped from the desktop or the document list.
class DropList : public QListWidget
{
public:
    DropList(TImportList& owner, QWidget* parent) : QListWidget(parent), m_owner(owner)
    {
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DropOnly);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        for (const QUrl& url : event->mimeData()->urls()) {
            if (!url.isLocalFile())
                continue;
            const QString path = url.toLocalFile();
            if (!QFileInfo(path).isDir()) {
                m_owner.ListViewDropAdd1File(path);
                continue;
            }
            // A folder brings every file below it, in name order.
            QStringList files;
            QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
            files.sort(Qt::CaseInsensitive);
            for (const QString& file : files)
                m_owner.ListViewDropAdd1File(file);
        }
        event->acceptProposedAction();
    }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

private:
    TImportList& m_owner;
};

constexpr int kRoleFile = Qt::UserRole;
constexpr int kRoleReason = Qt::UserRole + 1;

} // namespace

TImportList::TImportList(TImportServices services, TDocumentNames& names, TRecordPanel& panel, TDocumentList& docs,
                         QWidget* parent)
    : QObject(parent), m_services(std::move(services)), m_names(names), m_panel(panel), m_docs(docs)
{
    setObjectName(QStringLiteral("ImportList"));
    m_list = new DropList(*this, parent);
    m_list->setObjectName(QStringLiteral("ListViewDrop"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setToolTip(QStringLiteral("Sleep hier bestanden heen om ze te archiveren"));
    auto* menu = new QMenu(m_list);
    menu->setObjectName(QStringLiteral("PopupMenuDragDrop"));
    auto* add = menu->addAction(QStringLiteral("Bestanden toevoegen..."));
    add->setObjectName(QStringLiteral("ActionDropAddFiles"));
    connect(add, &QAction::triggered, this, [this] { AddFilesFromDialog(); });
    auto* all = menu->addAction(QStringLiteral("Selecteer Alle"));
    all->setObjectName(QStringLiteral("DragDropImportFilesSelectAll"));
    all->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    connect(all, &QAction::triggered, m_list, &QListWidget::selectAll);
    m_decompose = menu->addAction(QStringLiteral("Bestandsnaam ontleding definïeren"));
    m_decompose->setObjectName(QStringLiteral("MenuFileDecompose"));
    m_decompose->setToolTip(QStringLiteral("Instellingen voor bulkimport"));
    m_decompose->setEnabled(false);
    connect(m_decompose, &QAction::triggered, this, [this] { MenuFileDecomposeClick(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this,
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
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& pos) { menu->popup(m_list->viewport()->mapToGlobal(pos)); });

    m_import = new QPushButton(QStringLiteral("Import"), parent);
    m_import->setObjectName(QStringLiteral("BitBtnCreateDragDrop"));
    m_import->setToolTip(QStringLiteral("Importeer Document"));
    connect(m_import, &QPushButton::clicked, this, [this] { CopyIngekomen(); });
    m_cancel = new QPushButton(QStringLiteral("Annuleren"), parent);
    m_cancel->setObjectName(QStringLiteral("BitBtnCancelDragDrop"));
    m_cancel->setToolTip(QStringLiteral("Cancel Import"));
    m_cancel->setEnabled(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { BitBtnCancelDragDropClick(); });
}

void TImportList::status(const QString& text)
{
    m_lastStatus = text;
    if (m_services.Status)
        m_services.Status(text);
}

void TImportList::ListViewDropAdd1File(const QString& file)
{
    if (!LocalFileExists(file))
        return;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(kRoleFile).toString().compare(file, Qt::CaseInsensitive) == 0)
            return;
    auto* item = new QListWidgetItem(FileNameNoExtPart(file), m_list);
    item->setData(kRoleFile, file);
    item->setToolTip(file);
    if (m_list->selectedItems().isEmpty())
        m_list->setCurrentItem(item);
}

QStringList TImportList::Files() const
{
    QStringList files;
    for (int i = 0; i < m_list->count(); ++i)
        files << m_list->item(i)->data(kRoleFile).toString();
    return files;
}

void TImportList::AddFilesFromDialog()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Bestanden om te archiveren");
    for (const QString& file : CurrentUserInteraction().OpenFileNames(request))
        ListViewDropAdd1File(file);
}

QString TImportList::selectedFile() const
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected()) {
        const QList<QListWidgetItem*> selected = m_list->selectedItems();
        item = selected.isEmpty() ? nullptr : selected.first();
    }
    return item ? item->data(kRoleFile).toString() : QString();
}

void TImportList::setWaiting(bool waiting)
{
    m_import->setText(waiting ? QStringLiteral("Confirm") : QStringLiteral("Import"));
    m_cancel->setEnabled(waiting);
}

void TImportList::CopyIngekomen()
{
    const QString tab = m_services.Tab ? m_services.Tab() : QString();
    if (!TabIsIngekomen(tab) && !TabIsUItgegaan(tab)) {
        status(QStringLiteral("Importeren kan bij Ingekomen en Uitgegaan"));
        return;
    }
    if (m_list->count() > 0 && m_list->selectedItems().isEmpty()) {
        m_list->setCurrentRow(0);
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
    if (m_list->count() == 0 && !m_docs.TrashFiles().isEmpty())
        m_docs.TrashPanel()->setFocus();
}

bool TImportList::prepare()
{
    Dataset* ds = m_services.Query ? m_services.Query() : nullptr;
    if (!ds || !ds->Active()) {
        status(QStringLiteral("Geen register geopend"));
        return false;
    }
    const QString tab = m_services.Tab();
    const bool incoming = TabIsIngekomen(tab);
    QString next;
    try {
        next = GetNextDocnr(m_services.Database(), tab);
    } catch (const std::exception&) {
        status(QStringLiteral("Geen volgend documentnummer"));
        return false;
    }
    status((incoming ? QStringLiteral("Ingekomen laatste nummer=") : QString()) +
           GetLastDocnr(m_services.Database(), tab));
    // The record before gives correspondent, subject and theme.
    auto field = [ds](const char* name) {
        const Field* f = ds->IsEmpty() ? nullptr : ds->FindField(QString::fromLatin1(name));
        return f ? f->AsString() : QString();
    };
    const QString aan = field("aan");
    const QString betr = field("betr");
    const QString thema = field("thema");
    TTavoUser& user = Globals().ThisUser;
    QString p = incoming ? user.DefaultPublishIn : user.DefaultPublishOut;
    if (p.isEmpty())
        p = incoming ? QStringLiteral("X") : QStringLiteral("P");
    if (!ds->Append())
        return false;
    if (!m_names.NewDocumentIs(GetCurrentPrnr(), next, thema, betr,
                               QDate::currentDate().toString(DatasetFormatSettings().dateFormat), aan, user.MyInitials,
                               QString(), p, incoming ? QStringLiteral("i") : QStringLiteral("o"))) {
        ds->Cancel();
        status(QStringLiteral("Nieuw document kon niet worden voorbereid"));
        return false;
    }
    const QString file = selectedFile();
    if (!file.isEmpty())
        m_panel.StringGridDBPutFilename(file);
    if (!file.isEmpty() && m_decomposing) {
        const TDecomposedValues v = FileDecompose(file, m_indexes, m_tree, GetCurrentPrnr());
        if (v.write) {
            m_panel.SetCell(kRowPrnr, v.prnr);
            for (auto [row, value] : {std::pair{kRowAan, v.aan}, std::pair{kRowDatum, v.datum},
                                      std::pair{kRowThema, v.thema}, std::pair{kRowBetr, v.betr}})
                if (!value.isEmpty())
                    m_panel.SetCell(row, value);
            if (!v.betr.isEmpty() && m_list->currentItem())
                m_list->currentItem()->setText(v.betr);
        }
    }
    return true;
}

void TImportList::MenuFileDecomposeClick()
{
    TFormDecompose dialog(m_list->window());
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
    m_bulk->setEnabled(ok);
    m_decomposing = ok;
}

void TImportList::report(const QString& error)
{
    if (m_walking)
        m_failure = error;
    else
        MessageDlg(error, MsgDlgType::mtError, mbOK);
}

QString TImportList::ItemReason(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    return item ? item->data(kRoleReason).toString() : QString();
}

void TImportList::ActionImportBulkSelectieExecute()
{
    if (m_import->text() != QLatin1String("Import"))
        BitBtnCancelDragDropClick();
    QStringList ticked;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            ticked << m_list->item(i)->data(kRoleFile).toString();
    auto itemOf = [this](const QString& file) -> QListWidgetItem* {
        for (int i = 0; i < m_list->count(); ++i)
            if (m_list->item(i)->data(kRoleFile).toString() == file)
                return m_list->item(i);
        return nullptr;
    };
    QStringList left;
    int filed = 0;
    m_walking = true;
    for (const QString& file : ticked) {
        QListWidgetItem* item = itemOf(file);
        if (!item)
            continue;
        m_failure.clear();
        m_lastStatus.clear();
        m_list->clearSelection();
        m_list->setCurrentItem(item);
        item->setSelected(true);
        // One press prepares the record, the next files it; an item that
        // is not filed by then stays where it is.
        CopyIngekomen();
        if (m_import->text() == QLatin1String("Confirm"))
            CopyIngekomen();
        if (m_import->text() != QLatin1String("Import"))
            BitBtnCancelDragDropClick();
        if (QListWidgetItem* still = itemOf(file)) {
            const QString reason = m_failure.isEmpty() ? m_lastStatus : m_failure;
            still->setData(kRoleReason, reason);
            still->setToolTip(file + u'\n' + reason);
            left << still->text() + QStringLiteral(": ") + reason;
        } else {
            ++filed;
        }
    }
    m_walking = false;
    m_list->clearSelection();
    for (int i = 0; i < m_list->count(); ++i)
        if (ticked.contains(m_list->item(i)->data(kRoleFile).toString()))
            m_list->item(i)->setSelected(true);
    status(QStringLiteral("Bulkimport: %1 geïmporteerd, %2 niet").arg(filed).arg(left.size()));
    if (!left.isEmpty())
        MessageDlg(QStringLiteral("Niet geïmporteerd:\r") + left.join(u'\r'), MsgDlgType::mtWarning, mbOK);
}

void TImportList::ActionFoldersCreateSubExecute()
{
    const QString tab = m_services.Tab ? m_services.Tab() : QString();
    QString base;
    if (TabIsIngekomen(tab))
        base = GetRootIngekomen();
    else if (TabIsUItgegaan(tab))
        base = GetRootSearch();
    const QString name = m_dirs ? m_dirs->currentText().trimmed() : QString();
    // Outside the document streams there is no base: creating relative to
    // the working folder would scatter folders anywhere.
    if (base.isEmpty()) {
        status(QStringLiteral("Maak Submap: alleen bij Ingekomen en Uitgegaan"));
        return;
    }
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")) ||
        name.contains(u'/') || name.contains(u'\\')) {
        MessageDlg(QStringLiteral("Ongeldige submap: ") + name, MsgDlgType::mtError, mbOK);
        return;
    }
    const QString folder = WithTrailingDelimiter(base) + name;
    const QString local = LocalPath(folder);
    if (QFileInfo::exists(local) || !QDir().mkdir(local)) {
        MessageDlg(QStringLiteral("Creating directory failed:\r\n") + folder, MsgDlgType::mtError, mbOK);
        return;
    }
    status(QStringLiteral("Map aangemaakt: ") + folder);
    if (m_dirs) {
        QStringList subs;
        ListSubdirectories(GetRootIngekomen(), subs);
        m_dirs->clear();
        m_dirs->addItem(QString());
        m_dirs->addItems(subs);
    }
}

void TImportList::fileSelected()
{
    Dataset* ds = m_services.Query ? m_services.Query() : nullptr;
    if (!ds || (ds->State() != DatasetState::Insert)) {
        setWaiting(false);
        return;
    }
    // What the user typed in the panel goes into the record's fields first.
    m_panel.StringGridDBToDataset(*ds, QStringLiteral("ABCDEFGHIJKLM"));
    const TPreparedRecord prepared = PreparedRecordValues(*ds, GetCurrentPrnr());
    const QString& prnr = prepared.prnr;
    const QString& lt = prepared.lt;
    const QString& betr = prepared.betr;
    QVariantMap values = prepared.values;
    const QString table = RegisterTableOfStream(m_services.Tab());
    const QString source = selectedFile();

    if (source.isEmpty()) {
        // No file: the record alone.
        ds->Cancel();
        values.insert(QStringLiteral("prnr"), prnr);
        values.insert(QStringLiteral("lt"), lt);
        values.insert(QStringLiteral("betr"), betr);
        values.insert(QStringLiteral("docid"), CreateGuidStr());
        QString nummer, error;
        if (!InsertDocumentWithNextNumber(m_services.Database(), table, values, &nummer, &error))
            report(error);
        m_panel.StringGridDBSetEditState(false);
        setWaiting(false);
        if (m_services.Refresh)
            m_services.Refresh();
        return;
    }

    const QString folder = m_services.ProjectFolder ? m_services.ProjectFolder(prnr) : QString();
    if (folder.isEmpty() || !LocalDirectoryExists(folder)) {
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
    const TFilingResult result = FileDocument(m_services.Database(), request);
    QApplication::restoreOverrideCursor();
    if (!result.ok) {
        report(result.error);
        if (m_services.Refresh)
            m_services.Refresh();
        return;
    }
    LogLine(QStringLiteral("imported File (%1) as %2 in %3")
                .arg(source, result.target, QString::number(stopwatch.elapsed() / 1000.0, 'f', 3)));

    // The source: straight to the trash from the Tavoport folder when the
    // user wants that, else onto the deletion list unless it is a register
    // document itself.
    TTavoUser& user = Globals().ThisUser;
    const QString port = user.MyTavoPort;
    if (user.MyAutoTrashTavoport && !port.isEmpty() &&
        LocalPath(source).startsWith(LocalPath(port), Qt::CaseInsensitive)) {
        if (TrashFileOrAskDelete(source) == TTrashResult::Trashed)
            status(QStringLiteral("Opgeruimd:") + source);
    } else if (!FilenameHasDocnr(source)) {
        m_docs.ListViewTrashAdd(source);
    }
    const int row = m_list->currentRow();
    for (int i = m_list->count() - 1; i >= 0; --i)
        if (m_list->item(i)->data(kRoleFile).toString() == source)
            delete m_list->takeItem(i);
    if (row >= 0 && row < m_list->count() - 1)
        m_list->setCurrentRow(row);

    if (m_services.Refresh)
        m_services.Refresh();
    if (ds->Active())
        ds->Locate(QStringLiteral("nummer"), result.nummer);
    if (m_services.ShowRecordFiles)
        m_services.ShowRecordFiles();
    status(source + QStringLiteral("->") + result.target + QStringLiteral("> gekopieerd. Reg-nr=<") +
           DocnrFromFilename(source) + u'>');
}

// The selected file joins the grid's current record: a copy under the
// record's register name with the file's own name as subject, never over an
// existing file; the source goes to the deletion list.
void TImportList::ActionAddFileToGrid()
{
    QListWidgetItem* item = m_list->currentItem();
    const QString source = selectedFile();
    if (!item || source.isEmpty())
        return;
    const QString target = m_names.GetCurrentDocFilename(FileNameNoExtPart(item->text()) + FileExtPart(source));
    if (target.isEmpty()) {
        status(QStringLiteral("Geen huidig document om bij te voegen"));
        return;
    }
    const QString line = QStringLiteral("Copy:") + source + QStringLiteral("->") + target + u'<';
    status(line);
    LogLine(line);
    QString error;
    if (CopyFileNoReplace(source, target, false, &error) != TMoveResult::Moved) {
        MessageDlg(QStringLiteral("Kopiëren mislukt\r") + source + u'\r' + target + QStringLiteral(" (") + error + u')',
                   MsgDlgType::mtError, mbOK);
        return;
    }
    LogLine(QStringLiteral("TreeviewFilesAddFile:") + target);
    if (m_services.IndexAddFile)
        m_services.IndexAddFile(target);
    if (!FilenameHasDocnr(source))
        m_docs.ListViewTrashAdd(source);
    const int row = m_list->row(item);
    delete m_list->takeItem(row);
    status(u'<' + source + QStringLiteral("->") + target + QStringLiteral("> gekopieerd."));
    if (m_services.ShowRecordFiles)
        m_services.ShowRecordFiles();
    if (row < m_list->count())
        m_list->setCurrentRow(row);
}

void TImportList::ActionDocumentFwdExecute(const QStringList& files)
{
    Dataset* ds = m_services.Query ? m_services.Query() : nullptr;
    const QString tab = m_services.Tab ? m_services.Tab() : QString();
    if (!ds || !ds->Active() || ds->IsEmpty() || files.isEmpty() ||
        (!TabIsIngekomen(tab) && !TabIsUItgegaan(tab)) || !m_services.ShowStream) {
        status(QStringLiteral("Doorsturen: kies eerst een document met bestanden"));
        return;
    }
    if (m_import->text() != QLatin1String("Import"))
        BitBtnCancelDragDropClick();
    // The values of the record forwarded, all but its number.
    QMap<int, QString> kept;
    // The visible columns of a document register after its number (the
    // GUID and the key stay the new record's own).
    for (int row = kRowLt; row <= kRowThema; ++row)
        kept.insert(row, m_panel.Cell(row));
    m_list->clearSelection();
    const int first = m_list->count();
    for (const QString& file : files)
        ListViewDropAdd1File(file);
    if (QListWidgetItem* item = m_list->item(first < m_list->count() ? first : 0)) {
        m_list->setCurrentItem(item);
        item->setSelected(true);
    }
    m_services.ShowStream(!TabIsIngekomen(tab));
    CopyIngekomen();
    if (m_import->text() != QLatin1String("Confirm"))
        return;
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
    QListWidgetItem* current = m_list->currentItem();
    if (!current || !current->isSelected()) {
        const QList<QListWidgetItem*> selected = m_list->selectedItems();
        current = selected.isEmpty() ? nullptr : selected.first();
    }
    if (!current)
        return;
    QDialog dialog(m_list->window());
    dialog.setObjectName(QStringLiteral("ReplaceDialog1"));
    dialog.setWindowTitle(QStringLiteral("Zoek en vervang"));
    auto* form = new QFormLayout(&dialog);
    auto* find = new QLineEdit(current->text(), &dialog);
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
    int position = m_list->row(current);
    connect(next, &QPushButton::clicked, &dialog, [this, &position] {
        int i = position + 1;
        while (i < m_list->count() - 1 && !m_list->item(i)->isSelected())
            ++i;
        if (i < m_list->count())
            position = i;
    });
    connect(one, &QPushButton::clicked, &dialog, [this, &position, find, with] {
        if (QListWidgetItem* item = m_list->item(position))
            item->setText(ReplaceFirstIgnoringCase(item->text(), find->text(), with->text()));
    });
    connect(all, &QPushButton::clicked, &dialog, [this, find, with] {
        for (QListWidgetItem* item : m_list->selectedItems())
            item->setText(ReplaceFirstIgnoringCase(item->text(), find->text(), with->text()));
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.exec();
}

void TImportList::BitBtnCancelDragDropClick()
{
    Dataset* ds = m_services.Query ? m_services.Query() : nullptr;
    if (ds && ds->State() == DatasetState::Insert)
        ds->Cancel();
    m_panel.StringGridDBSetEditState(false);
    setWaiting(false);
}

} // namespace tavo
