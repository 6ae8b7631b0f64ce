// The main window's versions and files pane, the record editor call, the
// author commands, the search window, the view commands and the expert tools.

#include "drawingregister/formtavoversie_ui.h"

#include "drawingregister/drawingrules.h"
#include "drawingregister/drawingversions.h"
#include "drawingregister/lodradialogs_ui.h"
#include "drawingregister/lodrakal_ui.h"
#include "drawingregister/versiondialogs_ui.h"

#include "communication/auxdialogs_ui.h"
#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/recordeditor_ui.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "legacylib/forms_ui.h"
#include "legacylib/projectfolders.h"
#include "legacylib/tavoglobals.h"
#include "legacylib/tavotypes.h"
#include "legacylib/vekcombobox_ui.h"
#include "legacylib/veklib.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/pathgetters.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QToolBox>
#include <QTreeWidget>

namespace tavo {

namespace {

// Gives the field as text, or "" when the field is missing, the dataset is closed or there is no
// current record. A record being inserted is accepted without an index, because its fields can be
// read before it has a place in the table. Callers can therefore test for empty without checking
// the dataset first.
QString text(const Dataset& ds, const char* field)
{
    const Field* f = ds.FindField(QString::fromLatin1(field));
    return f && ds.Active() && (ds.CurrentIndex() >= 0 || ds.State() == DatasetState::Insert) ? f->AsString()
                                                                                              : QString();
}

// A drawing file from the user's import folder; "" when cancelled.
QString pickDrawingFile(const QString& caption, const TTavoUser& user)
{
    FileDialogRequest request;
    request.caption = caption;
    request.initialDir = user.MyTavoPort;
    // Descriptions and patterns alternate, divided by "|", with ";" between the patterns of one
    // entry. A new file type has to be added to both the description and the pattern of the first
    // pair.
    request.filter = QStringLiteral("Tekeningen (*.pdf *.dwg *.dxf)|*.pdf;*.dwg;*.dxf|Alle bestanden|*.*");
    return CurrentUserInteraction().OpenFileName(request);
}

} // namespace

// Needs PanelRight with a layout and an existing m_versions, since both are used here without a
// test. ListBoxOpen and EditPDFFilename are created without a parent or a place in a layout, so
// they still have to be put into one elsewhere.
void TFormTavoVersie::buildVersionTools()
{
    ListBoxOpen = new QListWidget;
    ListBoxOpen->setObjectName(QStringLiteral("ListBoxOpen"));
    ListBoxOpen->setToolTip(QStringLiteral("De gevonden wijzigingen"));
    ListBoxOpen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The rows follow the sorted text and not the order in which files are added.
    // ShowListBoxOPenPdf relies on this when it takes the lowest PDF in the list.
    ListBoxOpen->setSortingEnabled(true);
    ListBoxOpen->setContextMenuPolicy(Qt::ActionsContextMenu);
    EditPDFFilename = new QLineEdit;
    EditPDFFilename->setObjectName(QStringLiteral("EditPDFFilename"));
    EditPDFFilename->setReadOnly(true);
    EditPDFFilename->setPlaceholderText(QStringLiteral("<PDF-file>"));
    // The preview hangs on this one signal: a click in the list or a newly filled list only sets
    // the text. textChanged also fires for changes made by code, which a read-only box needs. It
    // stays silent when the text is the same, so reading the same file again goes through the
    // double-click in eventFilter.
    connect(EditPDFFilename, &QLineEdit::textChanged, this, [this](const QString& file) {
        ++m_globalCounter; // told in the caption in expert mode
        ShowPreview(file);
    });
    EditPDFFilename->setToolTip(QStringLiteral("Dubbelklik om de preview opnieuw te lezen"));
    EditPDFFilename->installEventFilter(this);

    QAction* location = new QAction(QStringLiteral("Open Bestandslocatie"), ListBoxOpen);
    connect(location, &QAction::triggered, this, [this] {
        if (QListWidgetItem* item = ListBoxOpen->currentItem()) {
            const QString path = item->text();
            // Cuts at the last separator of either kind, as paths may hold both. In "C:\a\b.pdf"
            // the last one is at index 4, which leaves "C:\a". Without a separator the index is
            // -1, and left(-1) returns the whole text.
            ShellExplore(
                path.left(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')))));
        }
    });
    ListBoxOpen->addAction(location);
    connect(ListBoxOpen, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        StatusText(QStringLiteral("Showpreview:") + item->text());
        EditPDFFilename->setText(item->text());
    });
    connect(ListBoxOpen, &QListWidget::itemDoubleClicked, this,
            [](QListWidgetItem* item) { ShellOpen(LocalPath(item->text())); });

    // "+ Versie" and "+ Bestand" beside the change navigator.
    auto* addVersion = new QPushButton(QStringLiteral("+ Versie"));
    addVersion->setObjectName(QStringLiteral("ButtonAddVersion"));
    addVersion->setToolTip(QStringLiteral("Nieuwe versie toevoegen en een bestand importeren (Ctrl+Alt+V)"));
    addVersion->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+V")));
    connect(addVersion, &QPushButton::clicked, this, &TFormTavoVersie::ActionAddVersionAndImportExecute);
    auto* addFile = new QPushButton(QStringLiteral("+ Bestand"));
    addFile->setObjectName(QStringLiteral("ButtonImportFile"));
    addFile->setToolTip(QStringLiteral("Importeer Bestand in deze versie (Ctrl+Alt+B)"));
    addFile->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+B")));
    connect(addFile, &QPushButton::clicked, this, &TFormTavoVersie::ActionImportFileExecute);
    auto* buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("PanelVersionButtons"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(addVersion);
    row->addWidget(addFile);
    row->addStretch(1);
    PanelRight->layout()->addWidget(buttons);

    TLodraVersions* versions = m_versions.get();
    // The versions object reports back through signals and so needs no knowledge of the widgets. A
    // list of files arriving here passes through SetFileList to the file box and from there to the
    // preview.
    connect(versions, &TLodraVersions::statusText, this, &TFormTavoVersie::StatusText);
    connect(versions, &TLodraVersions::logLine, this, &TFormTavoVersie::LogWindowLine);
    connect(versions, &TLodraVersions::timedMessage, this, &TFormTavoVersie::TimedMessage);
    connect(versions, &TLodraVersions::filesListed, this, &TFormTavoVersie::SetFileList);
    connect(versions, &TLodraVersions::keyChanged, this, &TFormTavoVersie::FollowDrawingKey);
}

void TFormTavoVersie::FollowDrawingKey(const QString& Aaut, const QString& Atnr)
{
    // A box that holds text narrows the list to the old key and would hide the drawing once its
    // key has changed, so it takes the new value. An empty box stays empty, because filling it
    // would add a restriction the user did not ask for.
    if (!CmbBoxAut->currentText().isEmpty())
        CmbBoxAut->setEditText(Aaut);
    if (!EditTnr->text().isEmpty())
        EditTnr->setText(Atnr);
}

// The order matters: TVersionDialogsUi takes references to the list box dialog, the record editor
// and DBGridTek, so these must exist first. SetDialogs receives a bare pointer, while
// m_versionDialogs keeps the ownership and has to outlive its use by m_versions.
void TFormTavoVersie::buildDialogs()
{
    m_formDBEdit = new TFormDBEdit(this);
    m_formDBEdit->setWindowTitle(QStringLiteral("Edit Record"));
    m_formDlgListbox = new TFormDlgListbox(this);
    m_versionDialogs = std::make_unique<TVersionDialogsUi>(*m_formDlgListbox, *m_formDBEdit, *DBGridTek);
    m_versions->SetDialogs(m_versionDialogs.get());
    m_formFPick = new TFormFPick(this);
    m_formLog = new TFormLog(this);
    m_formZoek = new TFormZoek(m_dm, this);
    m_formAuteur = new TFormLodraAuteur(this);
}

// Mostly listens in: after its own work the event goes on to the base class, and the widget still
// handles it as usual. Only drags and drops that come from ListViewDrop are consumed, by returning
// true. The null tests allow events to arrive before the widgets concerned have been built.
bool TFormTavoVersie::eventFilter(QObject* watched, QEvent* event)
{
    // The line edit inside an editable combo box gets its own mouse and focus events, so both
    // objects are checked. Focus that returns from a closing popup is left out, because GetAutList
    // would then clear and refill the list right after a choice.
    if (CmbBoxAut && (watched == CmbBoxAut || watched == CmbBoxAut->lineEdit())) {
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            GetAutList();
        else if (event->type() == QEvent::MouseButtonDblClick)
            ActionCreateAuthorExecute();
    } else if (watched == EditPDFFilename && event->type() == QEvent::MouseButtonDblClick) {
        PreviewRefresh(EditPDFFilename->text());
    } else if (watched == EditSearchOnderw && event->type() == QEvent::MouseButtonDblClick) {
        EditSearchOnderwDblClick();
    } else if (watched == DBGridWijz && event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        // only a move to another control of this window leaves the grid; a
        // dialog or menu opened from it does not
        DBGridWijzExit();
    } else if (watched == ComboBoxListPrnr && event->type() == QEvent::FocusIn) {
        // the project box shows the projects page
        if (JvNavigationPane1 && JvNavigationPane1->currentIndex() != 1)
            JvNavigationPane1->setCurrentIndex(1);
    } else if (watched == PanelLeft && event->type() == QEvent::Resize) {
        // The panel counts as folded below twice its minimum width: with a minimum of 40, a width
        // of 79 hides the three widgets and 80 shows them. isVisibleTo asks about the state inside
        // the panel, so it also works while the window itself is hidden. Widgets already in the
        // right state are not touched.
        const bool folded = PanelLeft->width() < 2 * m_widths.LeftMinimum;
        for (QWidget* w : {static_cast<QWidget*>(ComboBoxListPrnr), static_cast<QWidget*>(ButtonProjectAdd),
                           static_cast<QWidget*>(JvNavigationPane1)})
            if (w && w->isVisibleTo(PanelLeft) == folded)
                w->setVisible(!folded);
    } else if (watched == PanelLoc && event->type() == QEvent::MouseButtonRelease) {
        PanelLocClick();
    } else if (watched == DBGridWijz && event->type() == QEvent::FocusIn) {
        StatusText(QString::number(m_dm->TableWijz.Active() ? m_dm->TableWijz.RecordCount() : 0) +
                   QStringLiteral(" wijzigingen"));
    } else if (DBGridTek && DBGridWijz &&
               (watched == DBGridTek->viewport() || watched == DBGridWijz->viewport())) {
        // Item views receive drag events on their viewport, not on the grid itself. The event
        // position is therefore already in the coordinates that indexAt expects below.
        TDBGrid* grid = watched == DBGridTek->viewport() ? DBGridTek : DBGridWijz;
        // only the drop list's own items: files from the desktop go to the window
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (drag->source() != ListViewDrop)
                return false;
            drag->acceptProposedAction();
            // the drawing under the mouse becomes the current one
            if (grid == DBGridTek && event->type() == QEvent::DragMove) {
                const QModelIndex at = grid->indexAt(drag->position().toPoint());
                if (at.isValid())
                    grid->setCurrentIndex(at);
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->source() != ListViewDrop)
                return false;
            drop->acceptProposedAction();
            // the editors open after the drag has ended
            QTimer::singleShot(0, this, [this, grid] { DropListDropped(grid); });
            return true;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- files ----

void TFormTavoVersie::SetFileList(const QStringList& AFiles)
{
    ListBoxOpen->clear();
    ListBoxOpen->addItems(AFiles);
    // An empty list still keeps the height of one row. With 3 files, a font height of 16 and a
    // frame of 1 the limit is 3 * 16 + 10 + 2 = 60 pixels.
    const int lines = std::max<int>(1, static_cast<int>(AFiles.size()));
    ListBoxOpen->setMaximumHeight(lines * ListBoxOpen->fontMetrics().height() + 10 +
                                  2 * ListBoxOpen->frameWidth());
    ShowListBoxOPenPdf();
}

// The paths come back in the sorted order of the list box, which can differ from the order given
// to SetFileList.
QStringList TFormTavoVersie::FileList() const
{
    QStringList files;
    for (int i = 0; i < ListBoxOpen->count(); ++i)
        files << ListBoxOpen->item(i)->text();
    return files;
}

// Searches from the bottom, so the PDF that sorts last wins: from "A_1.pdf", "A_2.dwg" and
// "A_2.pdf" it takes "A_2.pdf". Setting the file box starts the preview through textChanged. When
// there is no PDF the box is cleared, so the preview does not stay on a file of the previous
// record.
void TFormTavoVersie::ShowListBoxOPenPdf()
{
    ListBoxOpen->clearSelection();
    for (int i = ListBoxOpen->count() - 1; i >= 0; --i) {
        if (ListBoxOpen->item(i)->text().endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
            ListBoxOpen->item(i)->setSelected(true);
            EditPDFFilename->setText(ListBoxOpen->item(i)->text());
            return;
        }
    }
    EditPDFFilename->clear();
}

void TFormTavoVersie::DBGridWijzCellClick()
{
    m_versions->searchWijzInArch();
}

void TFormTavoVersie::ActionAddVersionAndImportExecute()
{
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active() || tek.IsEmpty())
        return;
    // Stops before the file dialog opens, so the user does not pick a file in vain. The author is
    // needed because the documents are stored under it.
    if (text(tek, "aut").isEmpty()) {
        TimedMessage(QStringLiteral("Geef eerst een auteur op zodat je documenten kunt toevoegen"));
        return;
    }
    // The selected file of the drop list, else one picked; without a file
    // the version is added all the same.
    QString file = SelectedDropFile();
    if (file.isEmpty())
        file = pickDrawingFile(QStringLiteral("Bestand voor de nieuwe versie"), m_run.ThisUser.Get());
    // Passed by address because adding a version and importing its file can end differently: the
    // version may be there while the file is not.
    bool imported = false;
    m_versions->AddVersion(file, &imported);
    // Only a file that went into the version is ticked as done.
    if (imported)
        markImported(file);
    Showrecord();
    DBGridWijz->setFocus();
}

void TFormTavoVersie::ActionImportFileExecute()
{
    Dataset& wijz = m_dm->TableWijz;
    if (!wijz.Active() || wijz.IsEmpty())
        return;
    QString file = SelectedDropFile();
    if (file.isEmpty())
        file = pickDrawingFile(QStringLiteral("Importeer Bestand"), m_run.ThisUser.Get());
    // Unlike a new version, an import has nothing to do without a file, so a cancelled dialog ends
    // here with a message.
    if (file.isEmpty()) {
        MessageDlg(QStringLiteral("Selecteer eerst een bestand"), MsgDlgType::mtCustom, mbOK);
        return;
    }
    if (m_versions->ImportFile(file))
        markImported(file);
    Showrecord();
    DBGridWijz->setFocus();
}

// Creates folders only and copies no files. The flag gives the direction: true looks from the
// publication root to the history root, false the other way round. The authors come from the
// drawings now in TableTek, so an author without a drawing there is not considered.
void TFormTavoVersie::ActionCopyDirsExecute(bool APublToHistory)
{
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active())
        return;
    const QString from = APublToHistory ? m_files.Roots.PublPre : m_files.Roots.HistoryRoot;
    const QString to = APublToHistory ? m_files.Roots.HistoryRoot : m_files.Roots.PublPre;
    QStringList authors;
    // The walk below moves the current record, so the place is remembered and the grids are kept
    // still. The bookmark is restored before the controls are enabled again; in the reverse order
    // the grids would first show the end of the table.
    const QByteArray here = tek.GetBookmark();
    tek.DisableControls();
    for (tek.First(); !tek.Eof(); tek.Next())
        authors << text(tek, "aut");
    tek.GotoBookmark(here);
    tek.EnableControls();
    authors.removeDuplicates();
    const QStringList missing =
        m_files.MissingAuthorFolders(from, to, text(m_dm->TablePrnr, "prnr"), authors);
    SetFileList(missing);
    // The list box already shows the folders that would be made, so the user can check them before
    // agreeing. Any answer other than OK leaves the disk as it was.
    if (MessageDlg(QStringLiteral("Getoonde Mappen aanmaken ? :") + QString::number(missing.size()),
                   MsgDlgType::mtInformation, mbOKCancel) != mrOk) {
        StatusText(QStringLiteral("Creating directorys cancelled"));
        return;
    }
    StatusText(QStringLiteral("Creating directorys..."));
    int made = 0;
    // mkpath also creates the parent folders and succeeds when the folder already exists. A folder
    // that fails is skipped and not counted, so the number told can be lower than the number asked
    // about.
    for (const QString& folder : missing)
        if (QDir().mkpath(LocalPath(folder)))
            ++made;
    StatusText(QStringLiteral("Created %1 folder(s)").arg(made));
}

void TFormTavoVersie::OpenHistoryClick()
{
    const QString folder = m_files.HistoryFolder(text(m_dm->TableTek, "prnr"), text(m_dm->TableTek, "aut"));
    if (!folder.isEmpty())
        ShellOpenMaximized(this, folder);
}

// Reports a missing folder in the status bar, where OpenHistoryClick does nothing at all in that
// case.
void TFormTavoVersie::ActionViewAutPublExecute()
{
    const QString folder =
        m_files.PublicationFolder(text(m_dm->TableTek, "prnr"), text(m_dm->TableTek, "aut"));
    if (!folder.isEmpty())
        ShellOpenMaximized(this, folder);
    else
        StatusText(QStringLiteral("Geen publicatiemap van ") + text(m_dm->TableTek, "aut"));
}

void TFormTavoVersie::ActionExpertHistoryDelete1fileExecute()
{
    const QList<QListWidgetItem*> items = ListBoxOpen->selectedItems();
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        QFile::remove(LocalPath(items.at(i)->text()));
}

// ---- record editor ----

int TFormTavoVersie::ShowRecordEditor(TDBGrid* AGrid, const QString& AOptions, const QString& ATitle)
{
    // No grid, a closed dataset or an empty one gives Rejected, which a caller cannot tell from a
    // cancel. The first record of an empty table can still be edited, because the dataset is then
    // in Insert state.
    Dataset* ds = AGrid ? AGrid->DataSet() : nullptr;
    if (!ds || !ds->Active() || (ds->IsEmpty() && ds->State() != DatasetState::Insert))
        return QDialog::Rejected;
    QString options = AOptions;
    // A drawing's or change's document id and its date, the last two
    // fields, stay out of view; a project shows all of its fields.
    int hidden = 2;
    // The key fields lead each record as title rows; a change opens on its
    // first own field, whatever row the editor was on before.
    TRecordEditorLayout layout;
    if (AGrid == DBGridPrnr) {
        hidden = 0;
        layout.height = 330;
        layout.fixedRows = 1;
        // The default is used only when the caller gives no options. ActionDBEditTekExecute
        // depends on this: for a change, and for a drawing that has changes, it passes an empty
        // string.
        if (options.isEmpty())
            options = QStringLiteral("aB");
    } else if (AGrid == DBGridTek) {
        layout.height = 330;
        layout.fixedRows = 2;
        if (options.isEmpty())
            options = QStringLiteral("abCdEFGHIJklmno");
    } else {
        layout.height = 250;
        layout.fixedRows = 3;
        // Rows count from 0: the three key rows are 0 to 2, so row 3 is the first field of the
        // change itself.
        layout.startRow = 3;
        if (options.isEmpty())
            options = QString::fromLatin1(kWijzOptions);
    }
    m_formDBEdit->setWindowTitle(ATitle);
    m_formDBEdit->SetLayout(layout);
    const int result = m_formDBEdit->EditRecord(*ds, hidden, options);
    // The same editor also serves the version dialogs, which would otherwise open with the height
    // and title rows of this record.
    m_formDBEdit->SetLayout({});
    AGrid->setFocus();
    if (AGrid == DBGridTek)
        Showrecord();
    return result;
}

void TFormTavoVersie::ActionDBEditTekExecute(TDBGrid* AGrid)
{
    // Without a grid the one with the keyboard focus is used, so a menu or shortcut acts on the
    // grid the user is in. If none of the three has the focus, nothing happens.
    TDBGrid* grid = AGrid;
    if (!grid) {
        for (TDBGrid* g : {DBGridPrnr, DBGridTek, DBGridWijz})
            if (g->hasFocus())
                grid = g;
    }
    if (!grid)
        return;
    QString options;
    if (grid == DBGridPrnr) {
        options = m_dm->TableTek.Active() && !m_dm->TableTek.IsEmpty() ? QStringLiteral("aB")
                                                                       : QStringLiteral("AB");
    } else if (grid == DBGridTek) {
        // The key of a drawing with changes is changed with "Wijzig Tnr" and
        // "Wijzig Auteur", which take the changes and the files along.
        const bool inserting = m_dm->TableTek.State() == DatasetState::Insert;
        // For a drawing with changes options stays empty, and ShowRecordEditor falls back on its
        // own string for drawings. The insert state is tested separately, since a new drawing must
        // get these options even while TableWijz still holds rows.
        if (inserting || !m_dm->TableWijz.Active() || m_dm->TableWijz.IsEmpty())
            options = QStringLiteral("aBCDEFGHIJ");
    }
    ShowRecordEditor(grid, options);
}

// ---- authors ----

void TFormTavoVersie::ActionCreateAuthorExecute()
{
    // Offers two ways in turn. First comes the author dialog: a typed code is checked and created,
    // and the check list is then skipped. Only when that dialog leaves no text does the check list
    // open, where several authors can be chosen. The phase is empty throughout.
    const QString prnr = text(m_dm->TablePrnr, "prnr");
    const QString phase;
    if (prnr.isEmpty())
        return;
    // beside the program file, as the build and the installation lay it
    const QString authorsFile = QFileInfo(ExeFileName()).absolutePath() + QStringLiteral("/authors.txt");
    QFile file(authorsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ShowMessage(QStringLiteral("Bestand niet gevonden: ") + authorsFile);
        return;
    }
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    const TDrawingRoots& r = m_files.Roots;
    LogWindowLine(r.PublPre);
    LogWindowLine(prnr);
    LogWindowLine(FindSubdirByPrefix(r.PublPre, prnr));
    LogWindowLine(r.PublPost);
    TFormThemeCheck themes(this);
    themes.setWindowTitle(QStringLiteral("Auteurs selecteren"));
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, themes.CheckListBoxThemes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const QString publ = legacy::FindBestDir(r.PublPre, prnr, r.PublPost, phase, line);
        LogWindowLine(publ);
        // A check mark means that both the publication folder and the history folder exist. An
        // author with only one of them starts unchecked, and checking it lets CreateAuthor add the
        // other.
        const bool present =
            LocalDirectoryExists(publ) &&
            LocalDirectoryExists(legacy::FindBestDir(r.HistoryRoot, prnr, r.PublPost, phase, line));
        item->setCheckState(present ? Qt::Checked : Qt::Unchecked);
    }
    m_formAuteur->SetAuthors(lines);
    m_formAuteur->exec();
    const QString typed = m_formAuteur->Text();
    if (!typed.isEmpty()) {
        // An empty refusal means the code is accepted; otherwise its text is shown to the user and
        // nothing is created.
        const QString refusal = AuthorCodeRefusal(typed);
        if (refusal.isEmpty())
            CreateAuthor(prnr, typed, phase);
        else
            ShowMessage(refusal);
    } else if (themes.exec() == QDialog::Accepted) {
        for (int i = 0; i < themes.CheckListBoxThemes->count(); ++i) {
            const QListWidgetItem* item = themes.CheckListBoxThemes->item(i);
            // Authors that were checked from the start pass through here as well. CreateAuthor
            // makes only what is absent, so for them it can still add a missing header row without
            // making a second one.
            if (item->checkState() == Qt::Checked && (item->flags() & Qt::ItemIsEnabled))
                CreateAuthor(prnr, item->text(), phase);
        }
    }
    // Runs after a cancel too, which costs only a reread. New folders and rows then appear in the
    // author box at once.
    GetAutList();
}

void TFormTavoVersie::CreateAuthor(const QString& Aprnr, const QString& ALine, const QString& APhase)
{
    // The first word is the code and the remainder the description: "ABC Bouw advies" gives "ABC"
    // and "BOUW ADVIES". A line with only a code gives an empty description.
    QString rest = ALine;
    const QString aut = CutWord(rest);
    const QString description = rest.trimmed().toUpper();
    // The code becomes part of a folder name under both roots, so one that is not a clean name is
    // dropped before anything is written.
    if (!IsCleanName(aut))
        return;
    StatusText(Aprnr + QLatin1Char(',') + aut + QLatin1Char(',') + APhase + QStringLiteral(",-,") +
               description);
    const TDrawingRoots& r = m_files.Roots;
    // Each root is handled by itself, so a folder missing from only one of them is still made.
    // Either lookup coming back empty is enough to create it.
    for (const QString& root : {r.HistoryRoot, r.PublPre}) {
        if (legacy::FindMatchingDir(root, Aprnr, r.PublPost, APhase, aut).isEmpty() ||
            m_files.DrawingFolder(root, Aprnr, aut).isEmpty()) {
            legacy::ForceProjectDir(root, Aprnr, r.PublPost, APhase, aut);
            StatusText(QStringLiteral("Directory: ") +
                       legacy::FindBestDir(root, Aprnr, r.PublPost, APhase, aut));
        }
    }
    Dataset& tek = m_dm->TableTek;
    // The dataset must be out of any edit before Locate and Append move away from the record. If
    // that fails the header row is not added, but the folders made above remain.
    if (!tek.Active() || !tek.CheckBrowseMode())
        return;
    // The tnr "-" marks the header row of an author, so author and "-" together identify it. This
    // test keeps repeated calls from adding another.
    if (tek.Locate(QStringLiteral("aut;tnr"), QVariantList{aut, QStringLiteral("-")}))
        return; // the header row is there already
    if (!tek.Append())
        return;
    tek.FieldByName(QStringLiteral("prnr"))->SetAsString(Aprnr);
    tek.FieldByName(QStringLiteral("aut"))->SetAsString(aut);
    tek.FieldByName(QStringLiteral("fase"))->SetAsString(APhase);
    tek.FieldByName(QStringLiteral("tnr"))->SetAsString(QStringLiteral("-"));
    tek.FieldByName(QStringLiteral("p"))->SetAsString(QStringLiteral("-"));
    tek.FieldByName(QStringLiteral("s"))->SetAsString(QStringLiteral("-"));
    tek.FieldByName(QStringLiteral("onderw"))->SetAsString(description);
    // Clears whatever a new record may have been given by Append, so the header row carries no
    // data of a real drawing.
    for (const char* field : {"schaal", "formaat", "tekdat", "tekwak", "tekakt", "docid", "pdate"})
        tek.FieldByName(QString::fromLatin1(field))->Clear();
    // The error is logged before Cancel, while it still belongs to the failed Post. Cancel then
    // takes the dataset out of Insert state, so later moves do not try to store the half-finished
    // row.
    if (!tek.Post()) {
        LogWindowLine(tek.LastError());
        tek.Cancel();
    }
}

// Joins the authors found in the drawings with the subfolders of the project's publication folder.
// An author thus appears when there is only a drawing or only a folder. The text in the box
// survives the refill.
void TFormTavoVersie::GetAutList()
{
    legacy::StartTimeReset();
    QStringList items;
    DatasetDistinctValues(m_dm->TableTek, QStringLiteral("aut"), false, items);
    const QString folder = m_files.ProjectDrawingFolder(m_files.Roots.PublPre, text(m_dm->TablePrnr, "prnr"));
    if (!folder.isEmpty() && LocalDirectoryExists(folder)) {
        const QStringList subs = QDir(LocalPath(folder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        LogWindowLine(QStringLiteral("Timed GetAutList:") + legacy::ElapsedTimeStr());
        items << QString();
        for (const QString& sub : subs)
            if (!sub.startsWith(QLatin1Char('.')))
                items << sub;
    }
    // Empty entries from both sources are removed first and one is put back after sorting. The
    // list then starts with exactly one blank item, the choice for no author.
    items.removeAll(QString());
    items.sort(Qt::CaseInsensitive);
    items.prepend(QString());
    // One item per author code: the later of equal codes (the folder with its name) stays.
    for (int i = 1; i + 1 < items.size();) {
        if (FirstWord(items.at(i)).toUpper() == FirstWord(items.at(i + 1)).toUpper())
            items.removeAt(i);
        else
            ++i;
    }
    const QString typed = CmbBoxAut->currentText();
    // Clearing and filling change the box's text for a moment. With signals on, its listeners
    // would act on those passing values although the typed text is put back unchanged.
    CmbBoxAut->blockSignals(true);
    CmbBoxAut->clear();
    CmbBoxAut->addItems(items);
    CmbBoxAut->setEditText(typed);
    CmbBoxAut->blockSignals(false);
}

void TFormTavoVersie::ActionFilterAuthorFaseExecute(bool AOn)
{
    // Both values are read before either box is set, because a change in the author box can
    // refilter the drawings and move the current record. Switching off writes empty texts, which
    // lifts both restrictions.
    const QString aut = AOn ? text(m_dm->TableTek, "aut") : QString();
    const QString fase = AOn ? text(m_dm->TableTek, "fase") : QString();
    CmbBoxAut->setEditText(aut);
    CmbBoxFase->setEditText(fase);
}

// ---- subject search ----

void TFormTavoVersie::EditSearchOnderwChange()
{
    Dataset& tek = m_dm->TableTek;
    const QString wanted = EditSearchOnderw->text();
    if (!tek.Active() || wanted.isEmpty())
        return;
    tek.DisableControls();
    // The current record is tested first, so typing on does not jump away from a match: going from
    // "br" to "bru" stays on "Brug". Otherwise the search starts at the top and takes the first
    // match. Without a match it runs to the end of the table.
    if (!text(tek, "onderw").contains(wanted, Qt::CaseInsensitive)) {
        tek.First();
        while (!tek.Eof() && !text(tek, "onderw").contains(wanted, Qt::CaseInsensitive))
            tek.Next();
    }
    tek.EnableControls();
}

void TFormTavoVersie::EditSearchOnderwDblClick()
{
    Dataset& tek = m_dm->TableTek;
    const QString wanted = EditSearchOnderw->text();
    if (!tek.Active() || wanted.isEmpty())
        return;
    tek.DisableControls();
    // Steps off the current record first, or the search would find the same drawing again. It runs
    // to the end and does not start over at the top.
    tek.Next();
    while (!tek.Eof() && !text(tek, "onderw").contains(wanted, Qt::CaseInsensitive))
        tek.Next();
    tek.EnableControls();
}

// ---- view ----

void TFormTavoVersie::ActionFontResizeExecute()
{
    int n = font().pointSize();
    // The size goes round from 8 to 13: 12 becomes 13, and 13 goes back to 8. Any size above 13
    // also returns to 8.
    n = n < 13 ? n + 1 : 8;
    QFont f = font();
    f.setPointSize(n);
    setFont(f);
    // The font is set on the grids as well, because a widget with a font of its own does not take
    // over the size set on the window.
    for (TDBGrid* grid : {DBGridPrnr, DBGridTek, DBGridWijz})
        grid->setFont(f);
    StatusText(QStringLiteral("Fontsize: ") + QString::number(n));
}

// The order counts: the columns are fitted first, then the pick list columns are widened, and the
// last column takes what remains. The change grid comes last because it copies the final widths of
// the drawing grid.
void TFormTavoVersie::ActionTekFitExecute()
{
    legacy::DBGridAutoSizeColumns(DBGridPrnr);
    legacy::DBGridAutoSizeColumns(DBGridTek);
    legacy::DBGridWidenPicklistColumns(DBGridTek);
    DBGridFillLastColumn(DBGridTek);
    CopyChangeColumnWidths();
}

void TFormTavoVersie::CopyChangeColumnWidths()
{
    // Each pair names a column of the drawing grid and the column of the change grid that takes
    // its width. "tekakt" appears twice since two change columns follow it.
    const QList<QPair<const char*, const char*>> pairs = {
        {"tnr", "tnr"}, {"tekwak", "wijz"}, {"tekakt", "wijzdat"}, {"tekakt", "ontv"}};
    for (const auto& p : pairs)
        legacy::DBGridCopyColumnWidth(DBGridTek, QString::fromLatin1(p.first), DBGridWijz,
                                      QString::fromLatin1(p.second));
}

// ---- search window ----

void TFormTavoVersie::ActionSearchExecute()
{
    // The window object is reused, so its FormCreate is called by hand before each showing. Its
    // result is not looked at: ZoekSleutel runs however the window was closed.
    m_formZoek->FormCreate();
    m_formZoek->exec();
    m_dm->ZoekSleutel();
    // The scroll handler is called directly, so the window follows the current project even when
    // the search has not moved to another one.
    if (m_dm->TablePrnr.Active() && m_dm->TablePrnr.CurrentIndex() >= 0)
        TablePrnrAfterScrollCallback(m_dm->TablePrnr);
}

bool TFormTavoVersie::ZoekSleutelCallback()
{
    Dataset& t1 = m_dm->Table1;
    if (!t1.Active() || t1.CurrentIndex() < 0)
        return false;
    // The key is copied out before the boxes are cleared, since clearing them can set off other
    // work on the tables.
    const QString prnr = text(t1, "prnr"), fase = text(t1, "fase"), tnr = text(t1, "tnr");
    // Other boxes would hide the drawing looked for.
    CmbBoxAut->setEditText(QString());
    CmbBoxFase->setEditText(QString());
    EditTnr->clear();
    // The project is found first, and a miss ends the search before the drawings are touched. The
    // result is true only when the drawing itself is found as well. The author is not part of the
    // key.
    if (!m_dm->TablePrnr.Locate(QStringLiteral("prnr"), prnr, loCaseInsensitive))
        return false;
    return m_dm->TableTek.Locate(QStringLiteral("prnr;fase;tnr"), QVariantList{prnr, fase, tnr},
                                 loCaseInsensitive);
}

QString TFormTavoVersie::GetFileLocation(const QString& AFile)
{
    // Set by the Escape check that the search calls while running. No match returns "", a single
    // match is returned without asking, and with several the user picks, with the first row
    // already selected.
    bool stop = false;
    const QStringList found = FindFileInTree(
        AFile, [this](const QString& t) { StatusText(t); },
        [&stop] {
            legacy::AskCancelOnEscape(stop);
            return stop;
        });
    m_formFPick->ListBox1->clear();
    m_formFPick->ListBox1->addItems(found);
    if (found.isEmpty())
        return {};
    m_formFPick->ListBox1->setCurrentRow(0);
    if (found.size() == 1)
        return found.first();
    // Cancel picks nothing.
    return m_formFPick->exec() == QDialog::Accepted ? m_formFPick->PickedList() : QString();
}

// ---- expert tools ----

void TFormTavoVersie::ActionWindowsInfoExecute()
{
    // Starts with an empty log window, whereas ActionTellVeksExecute adds its lines below what is
    // already there.
    m_formLog->ClearMemoClick();
    m_formLog->MemoLog->appendPlainText(QStringLiteral("AllUsersRoamingBuffer="));
    m_formLog->MemoLog->appendPlainText(QStringLiteral("ThisUserRoamingBuffer="));
    m_formLog->MemoLog->appendPlainText(QStringLiteral("From:") + m_settings.CompanyDataFile +
                                        QStringLiteral("Location,Importpath=") +
                                        m_run.ThisUser.Get().MyTavoPort);
    m_formLog->MemoLog->appendPlainText(QStringLiteral("AllUsersIniFilename=") + m_settings.CompanyDataFile);
    m_formLog->MemoLog->appendPlainText(QStringLiteral("ThisUserIniFilename="));
    m_formLog->MemoLog->appendPlainText(tavo::TPaths(m_run).EnvironmentInfo());
    m_formLog->show();
}

void TFormTavoVersie::ActionTellVeksExecute()
{
    QStringList lines;
    legacy::AllInOneSettingsTell(lines, m_run);
    for (const QString& line : lines)
        m_formLog->MemoLog->appendPlainText(line);
    m_formLog->show();
}

QStringList TFormTavoVersie::settingsListing() const
{
    const TLodraSettings& s = m_settings;
    const QList<QPair<const char*, QString>> values = {{"CompanyDataPath:", s.CompanyDataFile},
                                                       {"AdresApp:", s.AdresApp},
                                                       {"MyCompany:", s.MyCompany},
                                                       {"Aut:", s.Aut},
                                                       {"MyRole:", s.MyRole},
                                                       {"Icons:", s.Icons},
                                                       {"PublPre:", s.PublPre},
                                                       {"PublPost:", s.PublPost},
                                                       {"HistoryRoot:", s.HistoryRoot},
                                                       {"MailPost:", s.MailPost},
                                                       {"Newsgroupext:", s.Newsgroupext},
                                                       {"TempHtmlLocation:", s.TempHtmlLocation}};
    QStringList lines;
    for (const auto& v : values)
        lines << QString::fromLatin1(v.first) + v.second + QLatin1Char('<');
    return lines;
}

QStringList TFormTavoVersie::LocalVarsToStrings() const
{
    const TLodraSettings& s = m_settings;
    // An invalid date becomes an empty text. This also covers the time before the calendar exists,
    // when the list below passes a default QDate.
    const auto date = [](QDate d) {
        return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    };
    const QList<QPair<const char*, QString>> values = {
        {"Vroegste", date(m_formKal ? m_formKal->Earliest() : QDate())},
        {"Laatste", date(m_formKal ? m_formKal->Latest() : QDate())},
        {"TempStr", QString()},
        {"Tavoport", m_run.ThisUser.Get().MyTavoPort},
        {"IconsLocation", s.Icons},
        {"MailPreLocation", s.MailPre},
        {"MailPostLocation", s.MailPost},
        {"GetHistoryRoot", s.HistoryRoot},
        {"PublicationPostLocation", s.PublPost},
        {"PublicationPreLocation", s.PublPre},
        {"TempHtmlLocation", s.TempHtmlLocation},
        {"TemplateLocation", s.TemplateLocation},
        {"NewsgroupExtension", s.Newsgroupext},
        {"AdresApp", s.AdresApp},
        {"plakstring",
         QGuiApplication::clipboard() ? QGuiApplication::clipboard()->text().left(80) : QString()},
        {"GetMyCompany", s.MyCompany},
        {"GetMyRole", s.MyRole},
        {"GetAuthor", s.Aut},
        {"Int_Panelrigh", QString::number(m_rightRemembered)},
        {"Int_PanelleftIntToStr", QString::number(m_widths.LeftNormal)},
        {"GetPublroot", s.Publroot},
        {"CompanySubdir", QStringLiteral("Velkaro\\")},
        {"GetHttpWWW", tavo::TPaths(m_run).GetHttpWWWRoot()},
        {"GetProjectIndexPath", tavo::TPaths(m_run).GetRootIndex()}};
    QStringList lines;
    // Names are padded to 23 characters, the length of the longest one, so the values line up.
    // Both texts go into a single arg call: with two calls in a row, a "%2" inside the first text
    // would be replaced too.
    for (const auto& v : values)
        lines << QStringLiteral("%1\t=%2").arg(QString::fromLatin1(v.first).leftJustified(23), v.second);
    return lines;
}

void TFormTavoVersie::ActionTellLocalVarsExecute()
{
    m_formLog->ClearMemoClick();
    for (const QString& line : LocalVarsToStrings())
        m_formLog->MemoLog->appendPlainText(line);
    m_formLog->show();
}

void TFormTavoVersie::ActionShowLogExecute()
{
    // A log window that is already open is left as it is, and its text is kept in either case.
    if (!m_formLog->isVisible())
        m_formLog->show();
}

} // namespace tavo
