/*
 * Runs the main window's commands, such as publishing, QR codes, record editing, folder creation,
 * the log and the split-off index. The constructor makes an action for each command and ties it to
 * a method, which typically fetches its window from the shared forms, checks window and data, and
 * reports to the user when something is missing. The paths and the grid's dataset are looked up
 * again in each call, so a command works on the current project and list. Results of the non-modal
 * dialogs arrive later through signals, so handlers are connected before the dialog opens.
 * SplitIndex moves the index panel between windows, and the destructor depends on where the panel
 * is at that time.
 */
#include "mainwindow/windowcommands_ui.h"

#include "mainwindow/drawingregisterstart.h"
#include "mainwindow/testform_ui.h"

#include "communication/auxdialogs_ui.h"
#include "communication/formqr_ui.h"
#include "database/datamoduletavo.h"
#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "mainwindow/browserpage_ui.h"
#include "settings/aboutbox_ui.h"
#include "settings/appinfo.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"

#include "database/streamtests.h"

#include "foundation/datasetdialogs_ui.h"
#include "foundation/files.h"
#include "foundation/formplacement_ui.h"
#include "foundation/recordeditor_ui.h"
#include "foundation/userlog.h"
#include "platform/codepage.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextCursor>
#include <QTreeWidget>

namespace tavo {

namespace {

// The name becomes the object name, by which the action can be found from its parent. Without a
// hint Qt derives the tool tip from the caption.
QAction* command(QObject* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        action->setToolTip(hint);
    return action;
}

// Two labels stand for the same kind of list. The whole label must match in any letter case:
// "ADRES" counts, "Adressen" does not.
bool isContactsStream(const QString& stream)
{
    return stream.compare(QLatin1String("Contacten"), Qt::CaseInsensitive) == 0 ||
           stream.compare(QLatin1String("Adres"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The window becomes the QObject parent. The panel and the splitter may be null, and SplitIndex
// then does nothing; the window itself is used without a test and must exist.
TWindowCommands::TWindowCommands(QWidget* window, QWidget* leftPanel, QSplitter* splitter,
                                 TWindowCommandParts parts)
    : QObject(window), m_window(window), m_leftPanel(leftPanel), m_splitter(splitter),
      m_parts(std::move(parts))
{
    ActionFtpShow = command(this, "ActionFtpShow", QStringLiteral("Publiceren"),
                            QStringLiteral("Upload de publicatie van dit project naar de webserver"));
    ActionFormInfoshow = command(this, "ActionFormInfoshow", QStringLiteral("Publicatielog"));
    ActionQRcode = command(this, "ActionQRcode", QStringLiteral("QR-code"),
                           QStringLiteral("QR-code van het contact of van de webpagina van dit project"));
    ActionPrintSelection = command(this, "ActionPrintSelection", QStringLiteral("Print Selectie"),
                                   QStringLiteral("Print of open de bestanden van dit record"));
    ActionEditRecord = command(this, "ActionEditRecord", QStringLiteral("Wijzig record"));
    // A shortcut only works once its action has been added to a widget, which is up to whoever
    // takes the actions from Actions().
    ActionEditRecord->setShortcut(QKeySequence(Qt::Key_F2));
    ActionPublishGridSetting =
        command(this, "ActionPublishGridSetting", QStringLiteral("Publicatie instelling"));
    ActionCreateExtraFolders =
        command(this, "ActionCreateExtraFolders", QStringLiteral("Maak extra mappen aan"));
    ActionThemePick = command(this, "ActionThemePick", QStringLiteral("Kies thema"),
                              QStringLiteral("Zoek op een thema uit het webmenu van dit project"));
    ActionSplitIndex = command(this, "ActionSplitIndex", QStringLiteral("Index in eigen venster"));
    // Being checkable, the action sends its new state along with triggered, and that state is the
    // argument SplitIndex needs.
    ActionSplitIndex->setCheckable(true);
    ActionAboutMain = command(this, "ActionAboutMain", QStringLiteral("About"));
    ActionLogShow = command(this, "ActionLogShow", QStringLiteral("Logvenster"),
                            QStringLiteral("De laatste regels van het logbestand"));

    ActionWebSiteQRcode = command(this, "ActionWebSiteQRcode", QStringLiteral("QRcode"),
                                  QStringLiteral("Maak de QRcode voor deze webpagina"));
    ActionTnrEdit = command(this, "ActionTnrEdit", QStringLiteral("Wijzig Tekeningenlijst"),
                            QStringLiteral("Open de tekeningenlijst op deze tekening"));
    ActionTestForm = command(this, "ActionTestForm", QStringLiteral("Form1"),
                             QStringLiteral("Testvenster: haal een webadres op en toon het antwoord"));

    connect(ActionFtpShow, &QAction::triggered, this, [this] { FtpShow(); });
    connect(ActionFormInfoshow, &QAction::triggered, this, [this] { Forminfoshow(); });
    connect(ActionQRcode, &QAction::triggered, this, [this] { QRcode(); });
    connect(ActionPrintSelection, &QAction::triggered, this, [this] { PrintSelection(); });
    connect(ActionEditRecord, &QAction::triggered, this, [this] { EditRecord(); });
    connect(ActionPublishGridSetting, &QAction::triggered, this, [this] { PublishGridSetting(); });
    connect(ActionCreateExtraFolders, &QAction::triggered, this, [this] { CreateExtraFolders(); });
    connect(ActionThemePick, &QAction::triggered, this, [this] { ThemePick(); });
    connect(ActionSplitIndex, &QAction::triggered, this, [this](bool on) { SplitIndex(on); });
    connect(ActionAboutMain, &QAction::triggered, this, [this] { AboutMain(); });
    connect(ActionLogShow, &QAction::triggered, this, [this] { LogShow(); });
    connect(ActionWebSiteQRcode, &QAction::triggered, this, [this] { WebSiteQRcode(); });
    connect(ActionTnrEdit, &QAction::triggered, this, [this] { TnrEdit(); });
    connect(ActionTestForm, &QAction::triggered, this, [this] { TestForm(); });
}

TWindowCommands::~TWindowCommands()
{
    // The index panel belongs to the main window, wherever it is shown: the
    // window takes it back before it goes (SplitIndex(false)); a panel still
    // lent out here goes with the commands.
    if (IndexInOwnWindow())
        delete m_leftPanel;
    // This window is made without a parent, so nothing else deletes it. It must go after the
    // panel: as the panel's parent it would destroy the panel with it, and the test above would
    // then look at a dead widget.
    delete m_ownLeftIndex;
}

TPaths TWindowCommands::paths() const
{
    return TPaths(m_parts.settings, m_parts.project);
}

// Points into the data module, which keeps ownership. It is null when there is no module, and
// callers must test for that as well as for an open dataset.
Dataset* TWindowCommands::gridDataset() const
{
    return m_parts.datamodule ? &m_parts.datamodule->QueryTavo : nullptr;
}

// Derived from the panel's present top-level window and not from a stored flag, so it stays right
// however the panel was moved. Without a panel the answer is false.
bool TWindowCommands::IndexInOwnWindow() const
{
    return m_leftPanel && m_leftPanel->window() != m_window;
}

// A new command must be added here as well as in the constructor, or code that goes through this
// list will miss it.
QList<QAction*> TWindowCommands::Actions() const
{
    return {ActionFtpShow,
            ActionFormInfoshow,
            ActionQRcode,
            ActionPrintSelection,
            ActionEditRecord,
            ActionPublishGridSetting,
            ActionCreateExtraFolders,
            ActionThemePick,
            ActionSplitIndex,
            ActionAboutMain,
            ActionLogShow,
            ActionWebSiteQRcode,
            ActionTnrEdit,
            ActionTestForm};
}

// ---- publisher ----

void TWindowCommands::FtpShow()
{
    auto* ftp = m_parts.forms.Get<TFormTavoFTP>();
    if (!ftp) {
        emit userInfo(QStringLiteral("Publiceren is niet beschikbaar"));
        return;
    }
    // Showing a window that is already open changes nothing, so raising and activating are what
    // bring it forward from behind another one.
    ftp->show();
    ftp->raise();
    ftp->activateWindow();
}

void TWindowCommands::Forminfoshow()
{
    // The log window is made when first asked for.
    auto* info = m_parts.forms.Get<TFormInfo>();
    if (!info)
        info = FormInfo();
    if (!info) {
        emit userInfo(QStringLiteral("Publicatielog is niet beschikbaar"));
        return;
    }
    // Only a log window that is not yet on screen is placed over the index panel and given its
    // width; one already open keeps the place and size the user gave it.
    if (!info->isVisible() && m_leftPanel && m_leftPanel->isVisible()) {
        FormOverControl(info, m_leftPanel);
        info->resize(m_leftPanel->width(), info->height());
    }
    info->show();
    info->raise();
}

// ---- QR code ----

void TWindowCommands::QRcode()
{
    auto* qr = m_parts.forms.Get<TFormQR>();
    if (!qr) {
        emit userInfo(QStringLiteral("QR-code is niet beschikbaar"));
        return;
    }
    Dataset* ds = gridDataset();
    const QString stream = m_parts.window.StreamLabel();
    // The contact's card needs both a contacts list and a record in it. In all other cases, a
    // contacts tab with an empty list included, the code is made for the project's web page.
    if (isContactsStream(stream) && ds && ds->Active() && !ds->IsEmpty()) {
        qr->hide();
        qr->MemoData->clear();
        TFormQR::MemoVcardFill(*ds, qr->MemoData);
        qr->BtnGenerateClick();
        emit userInfo(QStringLiteral("QRcode van contact"));
    } else {
        const TPaths paths = this->paths();
        const QString prnr = paths.GetCurrentPrnr();
        // Returns before the QR window is touched, so without a project it is neither filled nor
        // shown.
        if (prnr.isEmpty()) {
            ShowTimedMessage(QStringLiteral("Kies eerst een project"));
            return;
        }
        const QString link = paths.GetHttpWWWProject(prnr);
        emit userInfo(QStringLiteral("QRcode link to:") + link);
        qr->PrepareForUrl(link);
    }
    qr->show();
}

void TWindowCommands::WebSiteQRcode()
{
    // A page never made has no address: it is not made for the question.
    const QComboBox* urls = m_parts.browser.IsMade() ? m_parts.browser.UrlBox() : nullptr;
    // This is the text standing in the address box, which may have been typed without the page
    // being loaded.
    const QString address = urls ? urls->currentText().trimmed() : QString();
    if (address.isEmpty()) {
        emit userInfo(QStringLiteral("Geen webadres voor de QRcode"));
        return;
    }
    auto* qr = m_parts.forms.Get<TFormQR>();
    if (!qr) {
        emit userInfo(QStringLiteral("QR-code is niet beschikbaar"));
        return;
    }
    qr->PrepareForUrl(address);
    qr->show();
    qr->raise();
}

// ---- drawing register ----

void TWindowCommands::TnrEdit()
{
    Dataset* ds = gridDataset();
    // Gives an empty string when there is no dataset, no such field or no current row. The drawing
    // register is then still started, only without those values.
    const auto value = [ds](const char* field) {
        const Field* f = ds ? ds->FindField(QString::fromLatin1(field)) : nullptr;
        return f && ds->CurrentIndex() >= 0 ? f->AsString() : QString();
    };
    const TPaths paths = this->paths();
    emit userInfo(QStringLiteral("Starting:") + paths.GetDrawingRegisterExe());
    QString error;
    if (!StartDrawingRegister(paths, paths.GetCurrentPrnr(), value("aut"), value("tnr"), &error))
        ShowTimedMessage(error);
}

void TWindowCommands::AddTnrEditTo(QMenu* gridMenu)
{
    gridMenu->addAction(ActionTnrEdit);
    // Decided each time the menu opens, because the current list can change in between. Visibility
    // belongs to the action, so it changes wherever else the action is shown too.
    connect(gridMenu, &QMenu::aboutToShow, ActionTnrEdit, [this] {
        ActionTnrEdit->setVisible(m_parts.window.StreamLabel() == QLatin1String("Tekeningen"));
    });
}

// ---- the test window ----

void TWindowCommands::TestForm()
{
    QWidget* test = m_parts.forms.Get<TForm1>();
    if (!test) {
        emit userInfo(QStringLiteral("Form1 is niet beschikbaar"));
        return;
    }
    test->show();
    test->raise();
}

// ---- print and open ----

void TWindowCommands::PrintSelection()
{
    const QStringList files = m_parts.window.GridSelectedFiles();
    if (files.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Selecteer eerst een bestand svp"));
        return;
    }
    // A fresh window for each use; it goes when it is closed.
    auto* print = new TFormPrintFile(m_window);
    print->setAttribute(Qt::WA_DeleteOnClose);
    print->setWindowTitle(QStringLiteral("Print Document selectie"));
    // The second argument is true for names that end in .pdf in any letter case: "Plan.PDF"
    // counts, "plan.pdf.txt" does not.
    for (const QString& file : files)
        print->AddFile(file, file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive));
    print->show();
}

// ---- record editor and column picker ----

void TWindowCommands::EditRecord()
{
    auto* editor = m_parts.forms.Get<TFormDBEdit>();
    Dataset* ds = gridDataset();
    // The order of the tests matters: the dataset is only asked whether it is active or empty once
    // it is known to exist.
    if (!editor || !ds || !ds->Active() || ds->IsEmpty()) {
        emit userInfo(QStringLiteral("Geen record om te wijzigen"));
        return;
    }
    const QString stream = m_parts.window.StreamLabel();
    const bool contacts = isContactsStream(stream);
    // Only contacts, documents, actions, drawings and projects pass. The last branch of the layout
    // choice below relies on this, since projects are all that is left for it.
    if (!contacts && !TabIsDocuments(stream) && !TabIsActions(stream) && !TabIsDrawings(stream) &&
        !TabIsProjects(stream)) {
        emit userInfo(QStringLiteral("Hier is geen record te wijzigen"));
        return;
    }
    // Experts edit every field of a drawing: none hidden, the letters after
    // the fourth made editable.
    QString letters = m_parts.settings.Database.Str_EditableOptions_DBGrid;
    // Contacts hide one field and the other lists two; a drawing opened by an expert resets this
    // to none.
    int hidden = contacts ? 1 : 2;
    if (TabIsDrawings(stream) && ExpertMode()) {
        hidden = 0;
        // With "abcdefg" the result is "abcdEFG". A string of four letters or fewer stays as it
        // is, because mid(4) is then empty. The change is made on a copy, so the stored setting
        // keeps its letters.
        letters = letters.left(4) + letters.mid(4).toUpper();
    }
    // Each stream's editor has its own height and title rows.
    TRecordEditorLayout layout;
    // The first number is the editor's height and the second its count of title rows, so documents
    // get 310 and 3.
    if (TabIsDocuments(stream))
        layout = {310, 3};
    else if (TabIsActions(stream))
        layout = {236, 3};
    else if (TabIsDrawings(stream))
        layout = {330, 3};
    else if (contacts)
        layout = {690, 1};
    else
        layout = {520, 0};
    editor->SetLayout(layout);
    editor->setWindowTitle(QStringLiteral("Wijzig ") + stream);
    LogLine(QStringLiteral("!!--->>> RecordEditClick:") + stream);
    emit userInfo(QStringLiteral("<F2>:Edit record..."));
    // The editor is reused, so the handler must disappear after one use; otherwise a second edit
    // would report its end twice. It is connected before the editing starts so that the end cannot
    // be missed, and it puts the default layout back for the next user of the editor.
    QObject::connect(
        editor, &QDialog::finished, this,
        [this, editor] {
            editor->SetLayout({});
            emit userInfo(QStringLiteral("<F2>:End Edit record"));
        },
        Qt::SingleShotConnection);
    editor->BeginEditRecord(*ds, hidden, letters);
}

void TWindowCommands::PublishGridSetting()
{
    auto* picker = m_parts.forms.Get<TFormDBHtml>();
    Dataset* ds = gridDataset();
    // Unlike EditRecord this accepts an open list without records, since the picker is filled from
    // the dataset and no record is edited.
    if (!picker || !ds || !ds->Active()) {
        emit userInfo(QStringLiteral("Open eerst een lijst"));
        return;
    }
    picker->FillCheckListbox(*ds);
    picker->CheckListboxAllDS(ds);
    // Returns at once while the dialog stays open, so no choice of the user is known at this
    // point.
    picker->open();
}

// ---- theme check: extra folders ----

QStringList TWindowCommands::ExtraFolderLines(const TPaths& paths, const QString& prnr)
{
    // A file that cannot be opened gives the same empty list as an empty file, and
    // CreateExtraFolders has one message for both.
    QFile file(LocalPath(JoinPath(paths.GetRootTemplates(), QStringLiteral("folders.txt"))));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    static const QRegularExpression placeholder(QStringLiteral("%1"),
                                                QRegularExpression::CaseInsensitiveOption);
    // A plain text file of the office: UTF-8 when it says so, else ANSI.
    const QByteArray bytes = file.readAll();
    // The UTF-8 mark is three bytes long; mid(3) drops it so that it does not end up at the start
    // of the first folder name.
    const QString text =
        bytes.startsWith(Utf8Bom()) ? QString::fromUtf8(bytes.mid(3)) : DecodeWindows1252(bytes);
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Trimming is only for this test: blank lines are skipped, but a line that is kept retains
        // its leading and trailing spaces.
        if (line.trimmed().isEmpty())
            continue;
        // With project "1234" the line "P:/%1/foto" becomes "P:/1234/foto". Each occurrence in a
        // line is replaced, and a line without the placeholder passes unchanged.
        lines << line.replace(placeholder, prnr);
    }
    return lines;
}

// Returns the folders that could not be made. One that already exists is skipped and counts as
// success, any non-empty result of CreateDirTree counts as failure, and a failure does not stop
// the rest.
QStringList TWindowCommands::CreateFolders(const QStringList& folders)
{
    QStringList failed;
    for (const QString& folder : folders)
        if (!LocalDirectoryExists(folder) && !CreateDirTree(folder).isEmpty())
            failed << folder;
    return failed;
}

void TWindowCommands::CreateExtraFolders()
{
    auto* check = m_parts.forms.Get<TFormThemeCheck>();
    const TPaths paths = this->paths();
    const QString prnr = paths.GetCurrentPrnr();
    const QStringList lines = ExtraFolderLines(paths, prnr);
    if (!check || lines.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen extra mappen: ") +
                         JoinPath(paths.GetRootTemplates(), QStringLiteral("folders.txt")) +
                         QStringLiteral(" niet gevonden of leeg"));
        return;
    }
    // The dialog is shared, so the title and the list are set afresh for each use.
    check->setWindowTitle(QStringLiteral("Extra mappen aanmaken"));
    check->CheckListBoxThemes->clear();
    for (const QString& line : lines) {
        // Giving the list as parent both adds the item and hands over its ownership, so no
        // separate add or delete is needed.
        auto* item = new QListWidgetItem(line, check->CheckListBoxThemes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Starts unticked, so accepting the dialog without a choice creates nothing. Setting a
        // state is also what makes the check box appear.
        item->setCheckState(Qt::Unchecked);
    }
    // The dialog outlives this call. Without removing the handler of an earlier use, accepting it
    // a second time would run two handlers and go through the ticked folders twice.
    disconnect(check, &QDialog::accepted, this, nullptr);
    connect(check, &QDialog::accepted, this, [this, check] {
        // The ticks are read when the user accepts, not when the dialog opens, since open() below
        // returns straight away.
        QStringList ticked;
        for (int i = 0; i < check->CheckListBoxThemes->count(); ++i)
            if (check->CheckListBoxThemes->item(i)->checkState() == Qt::Checked)
                ticked << check->CheckListBoxThemes->item(i)->text();
        for (const QString& folder : CreateFolders(ticked))
            ShowMessage(QStringLiteral("Creating directory failed:\r\n") + folder);
        emit userInfo(QStringLiteral("Extra mappen aangemaakt: %1").arg(ticked.size()));
    });
    check->open();
}

// ---- theme pick ----

QString TWindowCommands::MenuAccesFileName(const TPaths& paths, const QString& prnr)
{
    // The name is returned whether or not the file exists in the end. When the program's folder
    // has no copy either, it is up to the caller to notice that loading fails.
    const QString file = JoinPath(paths.GetRootSearchOf(prnr), QStringLiteral("menuacces.txt"));
    if (!LocalFileExists(file)) {
        const QString fallback = QCoreApplication::applicationDirPath() + QStringLiteral("/menuacces.txt");
        // Gives the project its own copy of the program's default file. Once that copy is there it
        // is found first, so later changes to the default no longer reach this project.
        if (QFileInfo::exists(fallback))
            CopyFileOverwrite(fallback, file);
    }
    return file;
}

void TWindowCommands::ThemePick()
{
    auto* pick = m_parts.forms.Get<TFormThemePick>();
    const TPaths paths = this->paths();
    const QString prnr = paths.GetCurrentPrnr();
    // Without a project the name stays empty, and the test below then stops before anything is
    // loaded.
    const QString file = prnr.isEmpty() ? QString() : MenuAccesFileName(paths, prnr);
    // The tree is counted only after loading, so a file that loads but yields no items also ends
    // in the message.
    if (!pick || file.isEmpty() || !pick->LoadMenuAccess(LocalPath(file)) ||
        pick->TreeViewSel->topLevelItemCount() == 0) {
        ShowTimedMessage(QStringLiteral("Geen webmenu gevonden voor dit project:\r\n") + file);
        return;
    }
    // Works on the loaded tree, so it has to stay after the loading and before the dialog shows
    // that tree.
    pick->StripPasswords();
    pick->LabelSelected->setText(QStringLiteral("<Kies Menu>"));
    disconnect(pick, &QDialog::accepted, this, nullptr);
    connect(pick, &QDialog::accepted, this, [this, pick] {
        // The dialog can be accepted with no current item, and then nothing is reported or
        // searched for.
        if (QTreeWidgetItem* node = pick->TreeViewSel->currentItem()) {
            emit userInfo(QStringLiteral("Thema:") + node->text(0));
            emit searchTextRequested(node->text(0));
        }
    });
    pick->open();
}

// ---- left index window ----

void TWindowCommands::SplitIndex(bool own)
{
    if (!m_leftPanel || !m_splitter)
        return;
    // A window from the shared forms is preferred. Otherwise one is made at the first call and
    // kept for later ones, to be deleted by the destructor.
    auto* window = m_parts.forms.Get<TFormLeftIndex>();
    if (!window) {
        if (!m_ownLeftIndex)
            m_ownLeftIndex = new TFormLeftIndex;
        window = m_ownLeftIndex;
    }
    // Both branches compare the wish with where the panel really is, so asking for the state it is
    // already in moves nothing.
    if (own && !IndexInOwnWindow()) {
        // Read before the move, because the new layout takes over the panel and may give it
        // another width.
        const int width = m_leftPanel->width();
        window->layout()->addWidget(m_leftPanel);
        // Qt can leave a widget hidden when it gets a new parent, so the panel is shown explicitly
        // after each move.
        m_leftPanel->show();
        // A panel of 180 pixels gets a window 250 wide, one of 320 keeps 320. The height follows
        // the main window.
        window->resize(std::max(width, 250), m_window->height());
        window->show();
    } else if (!own && IndexInOwnWindow()) {
        // Index 0 puts the panel back as the splitter's first pane; adding it at the end would
        // swap the sides.
        m_splitter->insertWidget(0, m_leftPanel);
        m_leftPanel->show();
        window->hide();
    }
    // The tick follows the panel's real place and not the argument. setChecked emits toggled but
    // not triggered, so this does not call SplitIndex again.
    ActionSplitIndex->setChecked(IndexInOwnWindow());
}

// ---- log window ----

QStringList TWindowCommands::LastLines(const QString& file, int count)
{
    QFile f(LocalPath(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The log is ANSI text; its tail is what the user looks for.
    QStringList lines = DecodeWindows1252(f.readAll()).split(QLatin1Char('\n'));
    // Splitting on the line feed leaves the carriage return of Windows line ends at the end of
    // each piece, where it would show up in the text.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // A final line feed leaves an empty piece after the split. It is removed before counting, or
    // it would use up one of the lines asked for.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // With 1200 lines and a count of 500 the result starts at line index 700. With 80 lines the
    // difference is -420, which max turns into 0, so all of them are returned.
    return lines.mid(std::max<qsizetype>(0, lines.size() - count));
}

void TWindowCommands::LogShow()
{
    auto* log = m_parts.forms.Get<TFormLog>();
    if (!log) {
        emit userInfo(QStringLiteral("Logvenster is niet beschikbaar"));
        return;
    }
    const QString file = DefaultUserLogFile();
    log->setWindowTitle(QStringLiteral("Log: ") + file);
    // A snapshot of the last 500 lines: the window does not follow the file, and running the
    // command again reads it anew.
    log->MemoLog->setPlainText(LastLines(file, 500).join(QLatin1Char('\n')));
    // Scrolls to the newest lines, which stand at the bottom.
    log->MemoLog->moveCursor(QTextCursor::End);
    log->show();
}

// ---- about ----

void TWindowCommands::AboutMain()
{
    // The box deletes itself when closed, so this test depends on the pointer turning null at that
    // moment. One that is still open is reused.
    if (!m_about) {
        m_about = new TAboutBox(m_window);
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    TDatamoduleTavo* module = m_parts.datamodule;
    // Stays empty without a module or a connection; the box then says "niet verbonden", while the
    // status line shows empty brackets.
    const QString database = module && module->Connected() ? module->DBInfostr() : QString();
    // Set again at each call, so a box that was still open also gets the present state of the
    // database. Passing the three values in one arg call keeps a percent sign in one of them from
    // being taken for a placeholder.
    m_about->ShowBottomText(QStringLiteral("%1 (ver.%2) - Database: %3")
                                .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                     GetThisversion(),
                                     database.isEmpty() ? QStringLiteral("niet verbonden") : database));
    emit userInfo(QStringLiteral("%1  (%2)").arg(QCoreApplication::applicationFilePath(), database));
    m_about->show();
    m_about->raise();
}

} // namespace tavo
