#include "mainwindow/windowcommands_ui.h"

#include "mainwindow/drawingregisterstart.h"
#include "mainwindow/testform_ui.h"

#include "communication/auxdialogs_ui.h"
#include "communication/formqr_ui.h"
#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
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

QAction* command(QObject* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        action->setToolTip(hint);
    return action;
}

bool isContactsStream(const QString& stream)
{
    return stream.compare(QLatin1String("Contacten"), Qt::CaseInsensitive) == 0 ||
           stream.compare(QLatin1String("Adres"), Qt::CaseInsensitive) == 0;
}

} // namespace

TWindowCommands::TWindowCommands(QWidget* window, QWidget* leftPanel, QSplitter* splitter,
                                 TWindowCommandServices services)
    : QObject(window), m_window(window), m_leftPanel(leftPanel), m_splitter(splitter),
      m_services(std::move(services))
{
    ActionFtpShow = command(this, "ActionFtpShow", QStringLiteral("Publiceren"),
                            QStringLiteral("Upload de publicatie van dit project naar de webserver"));
    ActionFormInfoshow = command(this, "ActionFormInfoshow", QStringLiteral("Publicatielog"));
    ActionQRcode = command(this, "ActionQRcode", QStringLiteral("QR-code"),
                           QStringLiteral("QR-code van het contact of van de webpagina van dit project"));
    ActionPrintSelection = command(this, "ActionPrintSelection", QStringLiteral("Print Selectie"),
                                   QStringLiteral("Print of open de bestanden van dit record"));
    ActionEditRecord = command(this, "ActionEditRecord", QStringLiteral("Wijzig record"));
    ActionEditRecord->setShortcut(QKeySequence(Qt::Key_F2));
    ActionPublishGridSetting =
        command(this, "ActionPublishGridSetting", QStringLiteral("Publicatie instelling"));
    ActionCreateExtraFolders =
        command(this, "ActionCreateExtraFolders", QStringLiteral("Maak extra mappen aan"));
    ActionThemePick = command(this, "ActionThemePick", QStringLiteral("Kies thema"),
                              QStringLiteral("Zoek op een thema uit het webmenu van dit project"));
    ActionSplitIndex = command(this, "ActionSplitIndex", QStringLiteral("Index in eigen venster"));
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
    delete m_ownLeftIndex;
}

bool TWindowCommands::IndexInOwnWindow() const
{
    return m_leftPanel && m_leftPanel->window() != m_window;
}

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
    auto* ftp = m_services.AuxiliaryForms.Get<TFormTavoFTP>();
    if (!ftp) {
        m_services.Userinfo(QStringLiteral("Publiceren is niet beschikbaar"));
        return;
    }
    ftp->show();
    ftp->raise();
    ftp->activateWindow();
}

void TWindowCommands::Forminfoshow()
{
    // The log window is made when first asked for.
    auto* info = m_services.AuxiliaryForms.Get<TFormInfo>();
    if (!info)
        info = FormInfo();
    if (!info) {
        m_services.Userinfo(QStringLiteral("Publicatielog is niet beschikbaar"));
        return;
    }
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
    auto* qr = m_services.AuxiliaryForms.Get<TFormQR>();
    if (!qr) {
        m_services.Userinfo(QStringLiteral("QR-code is niet beschikbaar"));
        return;
    }
    Dataset* ds = m_services.GridDataset ? m_services.GridDataset() : nullptr;
    const QString stream = m_services.Stream ? m_services.Stream() : QString();
    if (isContactsStream(stream) && ds && ds->Active() && !ds->IsEmpty()) {
        qr->hide();
        qr->MemoData->clear();
        TFormQR::MemoVcardFill(*ds, qr->MemoData);
        qr->BtnGenerateClick();
        m_services.Userinfo(QStringLiteral("QRcode van contact"));
    } else {
        const QString prnr = GetCurrentPrnr();
        if (prnr.isEmpty()) {
            ShowTimedMessage(QStringLiteral("Kies eerst een project"));
            return;
        }
        const QString link = GetHttpWWWProject(prnr);
        m_services.Userinfo(QStringLiteral("QRcode link to:") + link);
        qr->PrepareForUrl(link);
    }
    qr->show();
}

void TWindowCommands::WebSiteQRcode()
{
    const QString address = m_services.BrowserAddress ? m_services.BrowserAddress().trimmed() : QString();
    if (address.isEmpty()) {
        m_services.Userinfo(QStringLiteral("Geen webadres voor de QRcode"));
        return;
    }
    auto* qr = m_services.AuxiliaryForms.Get<TFormQR>();
    if (!qr) {
        m_services.Userinfo(QStringLiteral("QR-code is niet beschikbaar"));
        return;
    }
    qr->PrepareForUrl(address);
    qr->show();
    qr->raise();
}

// ---- drawing register ----

void TWindowCommands::TnrEdit()
{
    const auto value = [this](const char* field) {
        return m_services.RecordValue ? m_services.RecordValue(QString::fromLatin1(field)) : QString();
    };
    m_services.Userinfo(QStringLiteral("Starting:") + GetDrawingRegisterExe());
    QString error;
    if (!StartDrawingRegister(GetCurrentPrnr(), value("aut"), value("tnr"), &error))
        ShowTimedMessage(error);
}

void TWindowCommands::AddTnrEditTo(QMenu* gridMenu)
{
    gridMenu->addAction(ActionTnrEdit);
    connect(gridMenu, &QMenu::aboutToShow, ActionTnrEdit, [this] {
        ActionTnrEdit->setVisible((m_services.Stream ? m_services.Stream() : QString()) ==
                                  QLatin1String("Tekeningen"));
    });
}

// ---- the test window ----

void TWindowCommands::TestForm()
{
    QWidget* test = m_services.AuxiliaryForms.Get<TForm1>();
    if (!test) {
        m_services.Userinfo(QStringLiteral("Form1 is niet beschikbaar"));
        return;
    }
    test->show();
    test->raise();
}

// ---- print and open ----

void TWindowCommands::PrintSelection()
{
    const QStringList files = m_services.RecordFiles ? m_services.RecordFiles() : QStringList();
    if (files.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Selecteer eerst een bestand svp"));
        return;
    }
    // A fresh window for each use; it goes when it is closed.
    auto* print = new TFormPrintFile(m_window);
    print->setAttribute(Qt::WA_DeleteOnClose);
    print->setWindowTitle(QStringLiteral("Print Document selectie"));
    for (const QString& file : files)
        print->AddFile(file, file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive));
    print->show();
}

// ---- record editor and column picker ----

void TWindowCommands::EditRecord()
{
    auto* editor = m_services.AuxiliaryForms.Get<TFormDBEdit>();
    Dataset* ds = m_services.GridDataset ? m_services.GridDataset() : nullptr;
    if (!editor || !ds || !ds->Active() || ds->IsEmpty()) {
        m_services.Userinfo(QStringLiteral("Geen record om te wijzigen"));
        return;
    }
    const QString stream = m_services.Stream ? m_services.Stream() : QString();
    const bool contacts = isContactsStream(stream);
    if (!contacts && !TabIsDocuments(stream) && !TabIsActions(stream) && !TabIsDrawings(stream) &&
        !TabIsProjects(stream)) {
        m_services.Userinfo(QStringLiteral("Hier is geen record te wijzigen"));
        return;
    }
    // Experts edit every field of a drawing: none hidden, the letters after
    // the fourth made editable.
    QString letters = ProgramSettings().Database.Str_EditableOptions_DBGrid;
    int hidden = contacts ? 1 : 2;
    if (TabIsDrawings(stream) && ExpertMode()) {
        hidden = 0;
        letters = letters.left(4) + letters.mid(4).toUpper();
    }
    // Each stream's editor has its own height and title rows.
    TRecordEditorLayout layout;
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
    m_services.Userinfo(QStringLiteral("<F2>:Edit record..."));
    QObject::connect(
        editor, &QDialog::finished, this,
        [this, editor] {
            editor->SetLayout({});
            m_services.Userinfo(QStringLiteral("<F2>:End Edit record"));
        },
        Qt::SingleShotConnection);
    editor->BeginEditRecord(*ds, hidden, letters);
}

void TWindowCommands::PublishGridSetting()
{
    auto* picker = m_services.AuxiliaryForms.Get<TFormDBHtml>();
    Dataset* ds = m_services.GridDataset ? m_services.GridDataset() : nullptr;
    if (!picker || !ds || !ds->Active()) {
        m_services.Userinfo(QStringLiteral("Open eerst een lijst"));
        return;
    }
    picker->FillCheckListbox(*ds);
    picker->CheckListboxAllDS(ds);
    picker->open();
}

// ---- theme check: extra folders ----

QStringList TWindowCommands::ExtraFolderLines(const QString& prnr)
{
    QFile file(LocalPath(JoinPath(GetRootTemplates(), QStringLiteral("folders.txt"))));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    static const QRegularExpression placeholder(QStringLiteral("%1"),
                                                QRegularExpression::CaseInsensitiveOption);
    // A plain text file of the office: UTF-8 when it says so, else ANSI.
    const QByteArray bytes = file.readAll();
    const QString text =
        bytes.startsWith(Utf8Bom()) ? QString::fromUtf8(bytes.mid(3)) : DecodeWindows1252(bytes);
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        lines << line.replace(placeholder, prnr);
    }
    return lines;
}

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
    auto* check = m_services.AuxiliaryForms.Get<TFormThemeCheck>();
    const QString prnr = GetCurrentPrnr();
    const QStringList lines = ExtraFolderLines(prnr);
    if (!check || lines.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen extra mappen: ") +
                         JoinPath(GetRootTemplates(), QStringLiteral("folders.txt")) +
                         QStringLiteral(" niet gevonden of leeg"));
        return;
    }
    check->setWindowTitle(QStringLiteral("Extra mappen aanmaken"));
    check->CheckListBoxThemes->clear();
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, check->CheckListBoxThemes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    disconnect(check, &QDialog::accepted, this, nullptr);
    connect(check, &QDialog::accepted, this, [this, check] {
        QStringList ticked;
        for (int i = 0; i < check->CheckListBoxThemes->count(); ++i)
            if (check->CheckListBoxThemes->item(i)->checkState() == Qt::Checked)
                ticked << check->CheckListBoxThemes->item(i)->text();
        for (const QString& folder : CreateFolders(ticked))
            ShowMessage(QStringLiteral("Creating directory failed:\r\n") + folder);
        m_services.Userinfo(QStringLiteral("Extra mappen aangemaakt: %1").arg(ticked.size()));
    });
    check->open();
}

// ---- theme pick ----

QString TWindowCommands::MenuAccesFileName(const QString& prnr)
{
    const QString file = JoinPath(GetRootSearchOf(prnr), QStringLiteral("menuacces.txt"));
    if (!LocalFileExists(file)) {
        const QString fallback = QCoreApplication::applicationDirPath() + QStringLiteral("/menuacces.txt");
        if (QFileInfo::exists(fallback))
            CopyFileOverwrite(fallback, file);
    }
    return file;
}

void TWindowCommands::ThemePick()
{
    auto* pick = m_services.AuxiliaryForms.Get<TFormThemePick>();
    const QString prnr = GetCurrentPrnr();
    const QString file = prnr.isEmpty() ? QString() : MenuAccesFileName(prnr);
    if (!pick || file.isEmpty() || !pick->LoadMenuAccess(LocalPath(file)) ||
        pick->TreeViewSel->topLevelItemCount() == 0) {
        ShowTimedMessage(QStringLiteral("Geen webmenu gevonden voor dit project:\r\n") + file);
        return;
    }
    pick->StripPasswords();
    pick->LabelSelected->setText(QStringLiteral("<Kies Menu>"));
    disconnect(pick, &QDialog::accepted, this, nullptr);
    connect(pick, &QDialog::accepted, this, [this, pick] {
        if (QTreeWidgetItem* node = pick->TreeViewSel->currentItem()) {
            m_services.Userinfo(QStringLiteral("Thema:") + node->text(0));
            if (m_services.SetSearchText)
                m_services.SetSearchText(node->text(0));
        }
    });
    pick->open();
}

// ---- left index window ----

void TWindowCommands::SplitIndex(bool own)
{
    if (!m_leftPanel || !m_splitter)
        return;
    auto* window = m_services.AuxiliaryForms.Get<TFormLeftIndex>();
    if (!window) {
        if (!m_ownLeftIndex)
            m_ownLeftIndex = new TFormLeftIndex;
        window = m_ownLeftIndex;
    }
    if (own && !IndexInOwnWindow()) {
        const int width = m_leftPanel->width();
        window->layout()->addWidget(m_leftPanel);
        m_leftPanel->show();
        window->resize(std::max(width, 250), m_window->height());
        window->show();
    } else if (!own && IndexInOwnWindow()) {
        m_splitter->insertWidget(0, m_leftPanel);
        m_leftPanel->show();
        window->hide();
    }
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
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.mid(std::max<qsizetype>(0, lines.size() - count));
}

void TWindowCommands::LogShow()
{
    auto* log = m_services.AuxiliaryForms.Get<TFormLog>();
    if (!log) {
        m_services.Userinfo(QStringLiteral("Logvenster is niet beschikbaar"));
        return;
    }
    const QString file = DefaultUserLogFile();
    log->setWindowTitle(QStringLiteral("Log: ") + file);
    log->MemoLog->setPlainText(LastLines(file, 500).join(QLatin1Char('\n')));
    log->MemoLog->moveCursor(QTextCursor::End);
    log->show();
}

// ---- about ----

void TWindowCommands::AboutMain()
{
    if (!m_about) {
        m_about = new TAboutBox(m_window);
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    const QString database = m_services.DatabaseInfo ? m_services.DatabaseInfo() : QString();
    m_about->ShowBottomText(QStringLiteral("%1 (ver.%2) - Database: %3")
                                .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                     GetThisversion(),
                                     database.isEmpty() ? QStringLiteral("niet verbonden") : database));
    m_services.Userinfo(QStringLiteral("%1  (%2)").arg(QCoreApplication::applicationFilePath(), database));
    m_about->show();
    m_about->raise();
}

} // namespace tavo
