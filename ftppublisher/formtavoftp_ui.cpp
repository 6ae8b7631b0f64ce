/*
 * Runs the publisher's main window: it shows the files waiting for upload, lets the user mark
 * them, and keeps the FTP session with its account. Showing the window measures the list and
 * prepares the bar, title and labels; closing it ends the session and empties the list. Account
 * data comes from the user's ini file or from a caller, goes into the client IdFTP1, and is used
 * by the two Tryconnect methods. The upload list reports through signals, which end in the memo,
 * the status bar and the progress bar. The form and the tree must keep their rows in the same
 * order as the list, since they are matched by index. The widgets have to be built before anything
 * logs or reports progress.
 */
#include "ftppublisher/formtavoftp_ui.h"

#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/ftpaccountcheck.h"
#include "ftppublisher/logmemolines_ui.h"
#include "ftppublisher/pacedstatus_ui.h"
#include "ftppublisher/uploadtexts.h"

#include "foundation/dates.h"
#include "foundation/html.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/tcrypt.h"
#include "foundation/translation_ui.h"
#include "platform/hooks.h"
#include "platform/inifile.h"
#include "platform/userinteraction.h"
#include "settings/allsettings.h"
#include "settings/globals.h"
#include "settings/loadsettings.h"
#include "settings/pathgetters.h"
#include "settings/serverfolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavo {

namespace {
// The QPointer turns null by itself when the form is destroyed, so it cannot dangle. The
// constructor fills it only while it is null: a second form alongside the first does not take its
// place, but one made after the first is gone does.
QPointer<TFormTavoFTP> g_formTavoFtp;

// Backgrounds of EditFTPdir during a session: light green when it is secured, light grey when it
// is not. FtpDirColorUpdate picks between them.
const QColor kSecureColour(0xF3, 0xFF, 0xF3);
const QColor kConnectedColour(0xF3, 0xF3, 0xF3);

QString boldLabelStyle()
{
    return QStringLiteral("font-weight: bold;");
}
} // namespace

// Returns null before the form has been made and after it has been destroyed, so callers must test
// the result.
TFormTavoFTP* FormTavoFTP()
{
    return g_formTavoFtp.data();
}

// Order matters here: the widgets come first, because the connections need them and the logging
// slots use m_memoLines and m_paced. The settings are read last, since readFtpSettings already
// logs and may show a message.
TFormTavoFTP::TFormTavoFTP(TProgramSettings& settings, QWidget* parent)
    : QMainWindow(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("FormTavoFTP"));
    setWindowTitle(QStringLiteral("Publiceren"));
    if (!g_formTavoFtp)
        g_formTavoFtp = this;
    buildComponents();

    // The bool of the callback is ignored: at either kind of boundary the bar is recomputed from
    // the running totals.
    IdFTP1.SetTransferBoundary([this](bool) { progressbarupdate(); });

    connect(&list.out, &TUploadOutput::statusLog, this, &TFormTavoFTP::StatusLog);
    connect(&list.out, &TUploadOutput::statusBar, this, &TFormTavoFTP::userinfo);
    connect(&list.out, &TUploadOutput::procedureLog, this, &TFormTavoFTP::ProcedureLog);
    connect(&list.out, &TUploadOutput::logDebug, this, &TFormTavoFTP::LogDebug);
    // The range is set before the value, because QProgressBar ignores a value outside its range. A
    // maximum of 0 with position 3 gives the range 0 to 1 and the value 0, so an empty bar;
    // maximum 10 with position 12 shows 10.
    connect(&list.out, &TUploadOutput::progress, this, [this](int maximum, int position) {
        progressbarinit(0, maximum);
        ProgressBar1->setValue(std::clamp(position, 0, std::max(0, maximum)));
    });
    // itemChanged also fires when code changes an item, so m_fillingList keeps a refill from being
    // taken for clicks by the user. Column 0 carries the check box. The last test drops changes to
    // that column that leave the check state as it was, such as a new text.
    connect(ListViewFilenames, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_fillingList || column != 0)
            return;
        const int i = ListViewFilenames->indexOfTopLevelItem(item);
        if (i < 0 || i >= list.Count())
            return;
        const bool checked = item->checkState(0) == Qt::Checked;
        if (list.view.rows[i].checked == checked)
            return;
        ListViewFilenamesItemChecked(i, checked);
    });
    // Copies the selection of all rows, not just the changed ones, since the signal does not tell
    // which they are. The loop stops at the shorter of list and tree, so a difference in length
    // cannot run past either.
    connect(ListViewFilenames, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_fillingList)
            return;
        for (int i = 0; i < list.Count() && i < ListViewFilenames->topLevelItemCount(); ++i)
            list.view.rows[i].selected = ListViewFilenames->topLevelItem(i)->isSelected();
    });
    // A double click opens the item's file.
    connect(ListViewFilenames, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // indexOfTopLevelItem gives -1 for an item that is not a top-level row, hence the lower
        // bound.
        const int i = ListViewFilenames->indexOfTopLevelItem(item);
        if (i >= 0 && i < list.Count())
            ShellOpenMaximized(this, list.view.rows[i].source);
    });
    connect(ButtonOnlyNew, &QPushButton::clicked, this, [this] { ButtonOnlyNewClick(); });
    connect(ButtonAll, &QPushButton::clicked, this, [this] { ButtonAllClick(); });
    // The handler names do not follow the button names: BtnRemotePublish saves the set for remote
    // publication, and BtnRemoteLoad runs ActionRemotePublishExecute. The tooltips of the buttons
    // describe the same split.
    connect(BtnRemotePublish, &QPushButton::clicked, this, [this] { ActionRemoteSaveExecute(); });
    connect(BtnRemoteLoad, &QPushButton::clicked, this, [this] { ActionRemotePublishExecute(); });
    connect(ActionCalculateFilesizes, &QAction::triggered, this, [this] { CalculateFilesizes(); });
    // The list is changed first and the tree is refilled from it afterwards. Without the refresh
    // the row numbers of the tree would no longer point at the right entries of list.view.rows.
    connect(ActionClearList, &QAction::triggered, this, [this] {
        list.ActionDeleteAllExecute();
        ListViewFilenamesRefresh();
    });
    connect(ActionConvertToDT, &QAction::triggered, this, [this] {
        list.ActionConvertToDTExecute();
        ListViewFilenamesRefresh();
    });
    connect(ActionFilesExport, &QAction::triggered, this, [this] {
        const QString folder =
            CurrentUserInteraction().SelectFolder(QStringLiteral("FileExport"), QStringLiteral("c:\\temp"));
        // An empty folder means that no choice was made; list and tree then stay untouched.
        if (folder.isEmpty())
            return;
        list.ActionSaveToDiskExecute(folder, location());
        ListViewFilenamesRefresh();
    });
    connect(ActionFilesImport, &QAction::triggered, this, [this] {
        const QString folder = CurrentUserInteraction().SelectFolder(QStringLiteral("FileImport"), QString());
        if (folder.isEmpty())
            return;
        // root goes in as the current location and may come back changed. It is written to the
        // field only when the import reports success. setText does not emit editingFinished, so
        // the folder check below does not run on it.
        QString root = location();
        if (list.ActionFilesImportExecute(folder, root))
            EditFTPdir->setText(root);
        ListViewFilenamesRefresh();
    });

    // A location typed here must be a server folder; another form is
    // refused with the form expected and the folder before it comes back.
    connect(EditFTPdir, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter and on loss of focus, also when nothing was altered;
        // comparing with the last accepted folder ends those calls early.
        const QString typed = EditFTPdir->text();
        if (typed == m_acceptedFtpDir)
            return;
        // The last argument is the example shown to the user. With a root of "/httpdocs/" and
        // project 1001 it reads "/httpdocs/1001"; when the root does not start with a slash, the
        // fixed example is used instead.
        const QString problem =
            ServerFolderProblem(QStringLiteral("Serverlocatie"), typed, ServerFolderKind::Folder,
                                ftpRootSlash().startsWith(u'/') ? ftpRootSlash() + paths().GetCurrentPrnr()
                                                                : QStringLiteral("/httpdocs/1001"));
        if (problem.isEmpty()) {
            m_acceptedFtpDir = typed;
            return;
        }
        // The old folder goes back before the message is shown. The dialog takes the focus and can
        // so trigger editingFinished again; by then the text equals m_acceptedFtpDir and that
        // second call returns at once, instead of opening a second message.
        EditFTPdir->setText(m_acceptedFtpDir);
        MessageDlg(problem, MsgDlgType::mtWarning, mbOK);
    });

    // FormCreate
    TranslateForm(this);
    if (!IsPublishingProgram())
        setWindowState(Qt::WindowNoState);
    // An empty UserIniFilename is taken to mean that no user settings were loaded yet. The profile
    // is provisioned before the load, and the FTP values are read after it. When the name is
    // already filled, the constructor leaves the FTP account alone and someone else has to call
    // readFtpSettings or SetFtpSettings.
    if (m_settings.ThisUser.Get().UserIniFilename.isEmpty()) {
        UserProfileProvision(m_settings);
        LoadSettings(QStringLiteral("tavo"), QStringLiteral("tavo"), QString(), m_settings);
        readFtpSettings();
    }
}

TFormTavoFTP::~TFormTavoFTP() = default;

// Builds the window from top to bottom: location bar, tabs, progress bar, button row, then status
// bar and menu. It has to run once, before any logging, because StatusLog uses m_memoLines and
// userinfo uses m_paced without testing them. Widgets get a parent or are placed in a layout or
// tab, so Qt deletes them with the form.
void TFormTavoFTP::buildComponents()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);

    PanelTop = new QWidget(central);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    auto* top = new QHBoxLayout(PanelTop);
    top->setContentsMargins(4, 2, 4, 2);
    Label1 = new QLabel(PanelTop);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(boldLabelStyle());
    EditFTPdir = new QLineEdit(PanelTop);
    EditFTPdir->setObjectName(QStringLiteral("EditFTPdir"));
    EditFTPdir->setToolTip(QStringLiteral("Serverlocatie"));
    EditFTPdir->setPlaceholderText(QStringLiteral("/httpdocs/0000"));
    // From here on the events of this field pass through eventFilter, while Memo1 and ListBoxPrnrs
    // do not exist yet. That works because the filter follows those pointers only for mouse
    // events, which need a visible window. Keep it so when adding cases there.
    EditFTPdir->installEventFilter(this);
    btnActionLoop = new QPushButton(QStringLiteral("Loop"), PanelTop);
    btnActionLoop->setObjectName(QStringLiteral("btnActionLoop"));
    btnActionLoop->hide();
    ComboBoxTestUpload = new QComboBox(PanelTop);
    ComboBoxTestUpload->setObjectName(QStringLiteral("ComboBoxTestUpload"));
    ComboBoxTestUpload->hide();
    BtnTest = new QPushButton(QStringLiteral("Test"), PanelTop);
    BtnTest->setObjectName(QStringLiteral("BtnTest"));
    BtnTest->hide();
    top->addWidget(Label1);
    top->addWidget(EditFTPdir, 1);
    top->addWidget(btnActionLoop);
    top->addWidget(ComboBoxTestUpload);
    top->addWidget(BtnTest);
    layout->addWidget(PanelTop);

    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* pageUpload = new QWidget;
    auto* uploadLayout = new QVBoxLayout(pageUpload);
    ListViewFilenames = new QTreeWidget(pageUpload);
    ListViewFilenames->setObjectName(QStringLiteral("ListViewFilenames"));
    ListViewFilenames->setRootIsDecorated(false);
    // one line of text a row: a row whose size or date changes is not measured
    ListViewFilenames->setUniformRowHeights(true);
    ListViewFilenames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewFilenames->setHeaderLabels(kUploadColumns);
    Memo1 = new QPlainTextEdit(pageUpload);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(QStringLiteral("Status"));
    m_memoLines = new TLogMemoLines(Memo1);
    // With ActionsContextMenu Qt builds the popup from the actions added to the widget itself, so
    // the copy and select entries below replace the memo's standard menu.
    Memo1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("Kopiëren"), Memo1);
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    connect(copy, &QAction::triggered, Memo1, &QPlainTextEdit::copy);
    auto* selectAll = new QAction(QStringLiteral("Selecteer Alles"), Memo1);
    selectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    connect(selectAll, &QAction::triggered, Memo1, &QPlainTextEdit::selectAll);
    Memo1->addAction(copy);
    Memo1->addAction(selectAll);
    // In a scroll area the mouse events arrive at the viewport, not at the widget; a filter on
    // Memo1 itself would not see the double click. The same goes for ListBoxPrnrs below.
    Memo1->viewport()->installEventFilter(this);
    uploadLayout->addWidget(ListViewFilenames, 2);
    uploadLayout->addWidget(Memo1, 1);
    PageControl1->addTab(pageUpload, QStringLiteral("Upload"));

    auto* pageServer = new QWidget;
    auto* serverPageLayout = new QVBoxLayout(pageServer);
    serverPageLayout->setContentsMargins(0, 0, 0, 0);
    auto* serverLayout = new QHBoxLayout;
    serverPageLayout->addLayout(serverLayout, 1);
    ListBoxPrnrs = new QListWidget(pageServer);
    ListBoxPrnrs->setObjectName(QStringLiteral("ListBoxPrnrs"));
    ListBoxPrnrs->setSortingEnabled(true);
    ListBoxPrnrs->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* refresh = new QAction(QStringLiteral("Refresh"), ListBoxPrnrs);
    connect(refresh, &QAction::triggered, this, &TFormTavoFTP::PrnrRefreshClick);
    ListBoxPrnrs->addAction(refresh);
    ListBoxPrnrs->viewport()->installEventFilter(this);
    connect(ListBoxPrnrs, &QListWidget::itemDoubleClicked, this, [this] { ListBoxPrnrsDblClick(); });
    ListBoxSubDirs = new QListWidget(pageServer);
    ListBoxSubDirs->setObjectName(QStringLiteral("ListBoxSubDirs"));
    ListBoxSubDirs->setSortingEnabled(true);
    ListBoxSubDirs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBoxSubDirs->setToolTip(QStringLiteral("NewDirectories"));
    ListBoxSubDirs->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* toClipboard = new QAction(QStringLiteral("CopyToClipboard"), ListBoxSubDirs);
    connect(toClipboard, &QAction::triggered, this, &TFormTavoFTP::ActionLBcopyToClipboardExecute);
    ListBoxSubDirs->addAction(toClipboard);
    connect(ListBoxSubDirs, &QListWidget::itemDoubleClicked, this, [this] { ListBoxSubDirsDblClick(); });
    ListViewDocs = new QTreeWidget(pageServer);
    ListViewDocs->setObjectName(QStringLiteral("ListViewDocs"));
    serverLayout->addWidget(ListBoxPrnrs, 1);
    serverLayout->addWidget(ListBoxSubDirs, 2);
    serverLayout->addWidget(ListViewDocs, 5);
    buildServerDocsPanel(pageServer, serverPageLayout);
    PageControl1->addTab(pageServer, QStringLiteral("Server"));

    auto* pageLast = new QWidget;
    auto* lastLayout = new QVBoxLayout(pageLast);
    ValueListEditorDocs = new QTableWidget(0, 2, pageLast);
    ValueListEditorDocs->setObjectName(QStringLiteral("ValueListEditorDocs"));
    ValueListEditorDocs->setHorizontalHeaderLabels({QString::fromLatin1(uploadtexts::kDocsColumnDocument),
                                                    QString::fromLatin1(uploadtexts::kDocsColumnServerDate)});
    ValueListEditorDocs->horizontalHeader()->setStretchLastSection(true);
    ValueListEditorDocs->verticalHeader()->setVisible(false);
    ValueListEditorDocs->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* saveToPubl = new QAction(QString::fromLatin1(uploadtexts::kDocsSaveToPubl), ValueListEditorDocs);
    saveToPubl->setObjectName(QStringLiteral("ValuelistWrite"));
    connect(saveToPubl, &QAction::triggered, this, [this] { ValuelistWriteClick(); });
    auto* loadFromPubl =
        new QAction(QString::fromLatin1(uploadtexts::kDocsLoadFromPubl), ValueListEditorDocs);
    loadFromPubl->setObjectName(QStringLiteral("ValueListEditorRead"));
    connect(loadFromPubl, &QAction::triggered, this, [this] { ValueListEditorReadClick(); });
    ValueListEditorDocs->addActions({saveToPubl, loadFromPubl});
    lastLayout->addWidget(ValueListEditorDocs);
    PageControl1->addTab(pageLast, QString::fromLatin1(uploadtexts::kLastUpdatePage));
    // The page shows the cache of the project as it is on disk.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this, pageLast](int index) {
        // The page is recognised by its widget and not by its index, so adding or moving tabs does
        // not break this. Each visit reads the file again before the table is filled.
        if (PageControl1->widget(index) == pageLast) {
            cache.ValueListEditorDocsread(paths().GetWebDocsIndexIni());
            ValueListEditorDocsShow();
        }
    });
    layout->addWidget(PageControl1, 1);

    ProgressBar1 = new QProgressBar(central);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(12);
    ProgressBar1->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: lime; }"));
    layout->addWidget(ProgressBar1);

    PanelBottom = new QWidget(central);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto* bottom = new QHBoxLayout(PanelBottom);
    bottom->setContentsMargins(4, 2, 4, 2);
    LabelFTP = new QLabel(QStringLiteral("<FTP directory>"), PanelBottom);
    LabelFTP->setObjectName(QStringLiteral("LabelFTP"));
    // The texts put here contain angle brackets, such as "<FTP directory>" and "connection to
    // <...> failed.". With Qt's automatic format they could be taken for markup and vanish; host
    // names and server paths are likewise shown literally.
    LabelFTP->setTextFormat(Qt::PlainText);
    LabelFTP->setStyleSheet(boldLabelStyle());
    ConnectLed = new QFrame(PanelBottom);
    ConnectLed->setObjectName(QStringLiteral("ConnectLed"));
    ConnectLed->setFixedSize(12, 12);
    ButtonAll = new QPushButton(QStringLiteral("Publiceer Alle"), PanelBottom);
    ButtonAll->setObjectName(QStringLiteral("ButtonAll"));
    ButtonAll->setToolTip(QStringLiteral("Publiceer alle documenten (overschrijven)"));
    ButtonOnlyNew = new QPushButton(QStringLiteral("Publiceer update"), PanelBottom);
    ButtonOnlyNew->setObjectName(QStringLiteral("ButtonOnlyNew"));
    ButtonOnlyNew->setToolTip(QStringLiteral("Publiceer alleen nieuwe documenten (niet overschrijven)"));
    CheckBoxCloseWhenReady = new QCheckBox(QStringLiteral("Automatisch publiceren"), PanelBottom);
    CheckBoxCloseWhenReady->setObjectName(QStringLiteral("CheckBoxCloseWhenReady"));
    CheckBoxCloseWhenReady->setChecked(true);
    BtnRemotePublish = new QPushButton(QStringLiteral("Remote publiceren"), PanelBottom);
    BtnRemotePublish->setObjectName(QStringLiteral("BtnRemotePublish"));
    BtnRemotePublish->setToolTip(QStringLiteral("Opslaan voor remote publicatie"));
    BtnRemoteLoad = new QPushButton(QStringLiteral("Remote laden"), PanelBottom);
    BtnRemoteLoad->setObjectName(QStringLiteral("BtnRemoteLoad"));
    BtnRemoteLoad->setToolTip(QStringLiteral("Remote configuratie laden"));
    bottom->addWidget(LabelFTP, 1);
    bottom->addWidget(ConnectLed);
    bottom->addWidget(ButtonAll);
    bottom->addWidget(ButtonOnlyNew);
    bottom->addWidget(CheckBoxCloseWhenReady);
    bottom->addWidget(BtnRemotePublish);
    bottom->addWidget(BtnRemoteLoad);
    layout->addWidget(PanelBottom);
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // Works on the same progress bar and status bar that the form also writes to directly. For
    // that reason userinfo, progressbarinit and Uploadinit call Flush before they touch either of
    // them.
    m_paced = new TPacedStatus(ProgressBar1, statusBar());
    MenuFiles = menuBar()->addMenu(QStringLiteral("&Files"));
    ActionCalculateFilesizes = MenuFiles->addAction(QStringLiteral("&Bereken bestandsgrootte"));
    ActionFilesExport = MenuFiles->addAction(QStringLiteral("B&estanden export"));
    ActionClearList = MenuFiles->addAction(QStringLiteral("&Lijst Legen"));
    ActionFilesImport = MenuFiles->addAction(QStringLiteral("Be&standen import"));
    ActionConvertToDT = MenuFiles->addAction(QStringLiteral("&ActionConvertToDT"));

    setLed(false);
    resize(760, 520);
}

// ---------------------------------------------------------------- settings

void TFormTavoFTP::readFtpSettings()
{
    ProcedureLog(QStringLiteral("readFtpSettings"));
    // The whole reading stands in one try block, so whatever fails ends in a single message that
    // names the ini file. SetFtpSettings comes last: an exception before it leaves the client with
    // the account it had.
    const QString path = GetVekUserTavoIni();
    try {
        TIniFile ini(path);
        const QString host = ini.ReadString(QStringLiteral("FTP"), QStringLiteral("Ftpsite"), QString());
        const QString user = ini.ReadString(QStringLiteral("FTP"), QStringLiteral("FtpUser"), QString());
        const QString password =
            ini.ReadString(QStringLiteral("FTP"), QStringLiteral("FTPpassword"), QString());
        QString dir = ini.ReadString(QStringLiteral("FTP"), QStringLiteral("FtpDir"), QString());
        RefuseNonServerFolder(QStringLiteral("FtpDir in ") + path, dir, ServerFolderKind::Folder);
        // TLS is on unless the value is exactly 0 after trimming. A missing key gives "1" and so
        // TLS; " 0 " turns it off; an empty value or a word such as "no" leaves it on.
        FtpUseTls =
            ini.ReadString(QStringLiteral("FTP"), QStringLiteral("FtpTls"), QStringLiteral("1")).trimmed() !=
            QLatin1String("0");
        FtpCaFile = ini.ReadString(QStringLiteral("FTP"), QStringLiteral("FtpCaFile"), QString());
        SetFtpSettings(host, user, password, dir);
    } catch (...) {
        ShowMessage(QStringLiteral("Initialisatie van ThisUser (") + path +
                    QStringLiteral(") mislukt in FTP-configuratie"));
    }
}

// Stores the values on the form and passes them on to the client. FtpUseTls and FtpCaFile are not
// parameters but are taken from the form, so they must be set before the call, as readFtpSettings
// does.
void TFormTavoFTP::SetFtpSettings(const QString& AFtpHost, const QString& AFtpUser,
                                  const QString& AftpPassword, const QString& AFtpDir)
{
    FtpHost = AFtpHost;
    FtpUser = AFtpUser;
    FtpPassword = AftpPassword;
    FtpServerDir = AFtpDir;
    // Starts from a copy of the present account, so fields that are not assigned below keep their
    // value.
    FtpAccount account = IdFTP1.Account();
    SplitFtpHostPort(FtpHost, account.host, account.port);
    account.user = FtpUser;
    // the client always takes the password of the user settings
    account.password = TCrypt::decrypt(paths().GetMyFtpPassword());
    account.useTls = FtpUseTls;
    account.caFile = FtpCaFile;
    if (IdFTP1.Connected() && account.host == IdFTP1.Account().host &&
        account.user == IdFTP1.Account().user && account.port == IdFTP1.Account().port &&
        account.password == IdFTP1.Account().password)
        return; // same account: keep the session
    // Asked before the switch, since afterwards the answer would describe the new state and the
    // lamp could stay green without a session.
    const bool wasConnected = IdFTP1.Connected();
    IdFTP1.SetAccount(account);
    if (wasConnected)
        IdFTP1Disconnected();
}

// Prepares a publication for an account given by the caller: it switches the client, connects,
// enters the server folder and lists the folders of the project. No file is sent here; the user
// starts that with the buttons. Unlike SetFtpSettings it uses the password it is given, which must
// be in the encrypted form that TCrypt::decrypt takes, and it leaves the stored FtpHost, FtpUser
// and FtpServerDir as they were.
void TFormTavoFTP::PublishToFTP(const QString& AHost, const QString& AUsername, const QString& APassword,
                                const QString& AServerdir)
{
    ProcedureLog(QStringLiteral("PublishToFTP"));
    FtpAccount account = IdFTP1.Account();
    SplitFtpHostPort(AHost, account.host, account.port);
    account.user = AUsername;
    account.password = TCrypt::decrypt(APassword);
    account.useTls = FtpUseTls;
    account.caFile = FtpCaFile;
    if (IdFTP1.Connected())
        IdFTP1Disconnected();
    IdFTP1.SetAccount(account);
    Label1->setText(AHost);
    EditFTPdir->setText(AServerdir);
    // May stop for a question to the user when the folder does not exist on the server.
    if (!IdFTP1.Connected())
        Tryconnect(EditFTPdir->text());
    ListBoxSubDirsread(paths().GetCurrentPrnr(), NeedFtpRefresh);
    // In the publishing program the memo keeps the earlier log lines; elsewhere it starts afresh
    // with the prompt below.
    if (!IsPublishingProgram())
        Memo1->clear();
    Memo1->appendPlainText(QStringLiteral("Klik op publiceer.."));
    userinfo(QStringLiteral("Klik op publiceer.."));
}

// ---------------------------------------------------------------- connection

bool TFormTavoFTP::SSLcheck()
{
    // The answer has two meanings. With a session it tells whether that session is really secured;
    // without one it tells whether the account asks for TLS, and logs host and port. Nothing is
    // connected here.
    if (IdFTP1.Connected())
        return IdFTP1.Secured();
    const FtpAccount& account = IdFTP1.Account();
    StatusLog(QStringLiteral("Connecting to %1 at port %2").arg(account.host).arg(account.port));
    return account.useTls;
}

// Makes sure there is a session and tells whether there is. An open session is reused; otherwise
// one attempt is made and the outcome goes to the log, the info window, LabelFTP and the lamp. It
// does not look at the server folder; that is the work of the overload with Adir.
bool TFormTavoFTP::Tryconnect()
{
    QString result = QStringLiteral("Tryconnect: <no status>");
    const QString host = IdFTP1.Account().host;
    if (IdFTP1.Connected()) {
        StatusLog(QStringLiteral("TryConnect: Continue using opened Connection..."));
    } else {
        StatusLog(
            QStringLiteral("TryConnect: Creating connection with <%1> at %2").arg(host, StopwatchSecs()));
        LabelFTP->setText(QStringLiteral("Maak verbinding met %1...").arg(host));
        userinfo(QStringLiteral("Creating regular connection (no SSL)"));
        if (SSLcheck())
            userinfo(QStringLiteral("Creating SSL connection ..."));
        else
            logWindow(QStringLiteral("Creating regular connection (no SSL) ..."));
        LogDebug(QStringLiteral("Tryconnect host:%1 port:%2 user:%3")
                     .arg(host)
                     .arg(IdFTP1.Account().port)
                     .arg(IdFTP1.Account().user));
        if (IdFTP1.Connect()) {
            // These two are called by hand after a successful Connect: the first sets the lamp,
            // the second logs the login. The login line must come before any ChangeDir, because it
            // reports the current folder as the root.
            IdFTP1Connected();
            IdFTP1AfterClientLogin();
            logWindow(QStringLiteral("Connected to:%1").arg(host));
        } else {
            logWindow(QStringLiteral("TryConnect: Connection (%1) failed").arg(host));
            // the log alone reaches whoever reads an unattended run: it says why
            logWindow(IdFTP1.LastError());
            StatusLog(IdFTP1.LastError());
            setLed(false);
        }
        result = QStringLiteral("connected to %1: %2 at %3").arg(host, IdFTP1.CurrentDir(), StopwatchSecs());
    }
    if (ExpertMode()) {
        if (IdFTP1.Connected())
            StatusLog(QStringLiteral("Connected to CurrentDir:") + host + IdFTP1.CurrentDir());
        else
            StatusLog(QStringLiteral("CurrentDir on:") + host + QStringLiteral("> failed"));
    }
    StatusLog(QStringLiteral("%1 : %2").arg(host, IdFTP1.CurrentDir()));
    // Tests the client and not the result of Connect, so that a reused and a new session take the
    // same way out.
    if (IdFTP1.Connected()) {
        StatusLog(result);
        LabelFTP->setText(result);
        FtpDirColorUpdate();
        return true;
    }
    const QString failed = QStringLiteral("connection to <%1> failed.").arg(host);
    StatusLog(failed);
    LabelFTP->setText(failed);
    FtpDirColorUpdate();
    return false;
}

// Connects and then enters Adir, offering to create it when that fails. It returns false when
// there is no connection, when the user declines, or when the folder cannot be made; in the last
// two cases the session stays open.
bool TFormTavoFTP::Tryconnect(const QString& Adir)
{
    // without a connection there is no folder to create: nothing is asked
    if (!Tryconnect())
        return false;
    if (IdFTP1.ChangeDir(Adir))
        return true;
    StatusLog(IdFTP1.LastError());
    if (MessageDlg(QStringLiteral("%1 niet gevonden, aanmaken ?").arg(Adir), MsgDlgType::mtInformation,
                   mbYesNo) != mrYes)
        return false;
    if (!IdFTP1.MakeDir(Adir)) {
        StatusLog(IdFTP1.LastError());
        return false;
    }
    // The second round finds the session open and only has to enter the new folder. Should that
    // fail too, the user is asked again, so answering no or a failing MakeDir ends the repetition.
    return Tryconnect(Adir);
}

// The property "lamp" holds the state as a word, so it can be read without taking the style sheet
// apart; the colour itself comes from the style sheet.
void TFormTavoFTP::setLed(bool connected)
{
    ConnectLed->setProperty("lamp", connected ? QStringLiteral("green") : QStringLiteral("red"));
    ConnectLed->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 6px;")
                                  .arg(connected ? QStringLiteral("#00c000") : QStringLiteral("#e00000")));
}

void TFormTavoFTP::IdFTP1Connected()
{
    setLed(true);
}

// Changes the lamp only. Closing the session or switching the account is up to the caller.
void TFormTavoFTP::IdFTP1Disconnected()
{
    setLed(false);
}

void TFormTavoFTP::IdFTP1AfterClientLogin()
{
    StatusLog(QStringLiteral("loggedin on %1 as %2, root:%3")
                  .arg(IdFTP1.Account().host, IdFTP1.Account().user, IdFTP1.CurrentDir()));
}

// ---------------------------------------------------------------- status

void TFormTavoFTP::userinfo(const QString& Astr)
{
    // Flushed first, so that the new message is the last one written to the shared status bar.
    m_paced->Flush();
    statusBar()->showMessage(Astr);
}

void TFormTavoFTP::StatusLog(const QString& text)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The colon between stamp and text has no space around it.
    m_memoLines->Append(now.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")) + ':' + text);
    LogDebug(text);
}

void TFormTavoFTP::memoPlain(const QString& text)
{
    m_memoLines->Append(text);
}

// In expert mode the line also reaches the memo, with the time elapsed since ProcLogStart. An
// empty text is replaced by a fixed word, so that the call still leaves a recognisable line.
void TFormTavoFTP::ProcedureLog(const QString& text)
{
    LogDebug(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("Proc:") + text);
    if (ExpertMode()) {
        if (text.isEmpty())
            StatusLog(QStringLiteral("EmptyProcedureLOg"));
        else
            StatusLog(ElapsedSince(PublisherRunState().ProcLogStart) + ':' + text);
    }
}

// Discards its text. Code added here must not call StatusLog or ProcedureLog: both call LogDebug,
// and the calls would go round without end.
void TFormTavoFTP::LogDebug(const QString& Amsg)
{
    Q_UNUSED(Amsg);
}

// Lines are dropped silently while there is no info window, so a message that must not be lost
// needs StatusLog as well, as the failure branch of Tryconnect does for the client's error.
void TFormTavoFTP::logWindow(const QString& text)
{
    if (TFormInfo* info = FormInfo())
        info->MessageAdd(text);
}

// Title and body are kept on the form even when the system has no tray, so they can be read back
// in either case. With project 1001 and status "OK" the title becomes "publiceren (Prnr 1001) OK".
void TFormTavoFTP::ShowNotification(const QString& Amsg, const QString& status)
{
    LastNotificationTitle = QStringLiteral("publiceren (Prnr %1) %2").arg(paths().GetCurrentPrnr(), status);
    LastNotificationBody = Amsg;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        // One icon serves the whole process. Its parent is the application and not the form, so it
        // outlives the window, and it keeps the icon of the form that sent the first notification.
        static QSystemTrayIcon* tray = nullptr;
        if (!tray) {
            tray = new QSystemTrayIcon(qApp);
            tray->setObjectName(QStringLiteral("Rivavoridereda"));
            tray->setIcon(windowIcon());
            tray->show();
        }
        tray->showMessage(LastNotificationTitle, Amsg, QSystemTrayIcon::NoIcon);
    }
}

// A range of 0 to 250 is taken as given; 0 to 0 becomes 0 to 1. Callers set the value themselves
// afterwards.
void TFormTavoFTP::progressbarinit(int Amin, int Amax)
{
    m_paced->Flush();
    ProgressBar1->setMinimum(Amin);
    // an empty range would show Qt's busy indicator
    ProgressBar1->setMaximum(std::max(Amin + 1, Amax));
}

void TFormTavoFTP::progressbarupdate()
{
    m_paced->Progress(TotalKBytesToUpload, TotalKBytesUploaded);
}

void TFormTavoFTP::FtpTellHost()
{
    userinfo(QStringLiteral("Host:%1 port:%2 as user:%3")
                 .arg(IdFTP1.Account().host)
                 .arg(IdFTP1.Account().port)
                 .arg(IdFTP1.Account().user));
}

void TFormTavoFTP::FtpDirColorUpdate()
{
    QPalette palette = EditFTPdir->palette();
    QFont font = EditFTPdir->font();
    if (IdFTP1.Connected()) {
        palette.setColor(QPalette::Base, SSLcheck() ? kSecureColour : kConnectedColour);
        font.setBold(true);
    } else {
        // The normal colour is fetched from the application, because the palette of the field
        // itself may still hold the tint of the last session.
        palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        font.setBold(false);
    }
    EditFTPdir->setPalette(palette);
    EditFTPdir->setFont(font);
    EditFTPdir->update();
}

void TFormTavoFTP::Memo1DblClick()
{
    const QString selected = Memo1->textCursor().selectedText().trimmed();
    if (IsWebLink(selected))
        ShellOpen(selected);
}

// ---------------------------------------------------------------- window

void TFormTavoFTP::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Preparing the upload again at that point would reset the progress bar during a
    // run.
    if (event->spontaneous())
        return;
    // the remote publication is offered only for an installed program
    const bool publisherHere = !PublishingProgramPath().isEmpty();
    BtnRemotePublish->setEnabled(publisherHere);
    BtnRemotePublish->setToolTip(publisherHere
                                     ? QStringLiteral("Opslaan voor remote publicatie")
                                     : QStringLiteral("Tavopubl staat niet in de map van dit programma"));
    raise();
    // Stands while Uploadinit measures the files, after which a title with count and size replaces
    // it.
    setWindowTitle(QStringLiteral("Publiceren:%1 (UTCtime=%2)")
                       .arg(paths().GetCurrentPrnr(), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)));
    Uploadinit();
}

// CalculateFilesizes runs before the title is made, as the title shows TotalKBytesToUpload. The
// method can run again on each showing of the form.
void TFormTavoFTP::Uploadinit()
{
    PublisherRunState().InfoAutoShow = true;
    CalculateFilesizes();
    const int count = ListViewFilenames->topLevelItemCount();
    m_paced->Flush();
    ProgressBar1->setMaximum(std::max(1, count));
    ProgressBar1->setValue(0);
    const bool expert = ExpertMode();
    // Outside expert mode the tabs are hidden and the window gives up their height. That height
    // must be read before hide. A window of 520 with tabs of 380 shrinks to 140, or to the minimum
    // height if that is larger. The visibility test keeps a later call from shrinking it again.
    if (!expert && PageControl1->isVisible()) {
        const int lower = PageControl1->height();
        PageControl1->hide();
        resize(width(), std::max(minimumSizeHint().height(), height() - lower));
    } else if (expert && !PageControl1->isVisible()) {
        PageControl1->show();
    }
    ComboBoxTestUpload->setVisible(expert);
    ComboBoxSpeedTest->setVisible(expert);
    const QDateTime now = QDateTime::currentDateTime();
    setWindowTitle(QStringLiteral("%1 - Publiceren: %2 files %3 kB     (Localtime=%4  -  UTCtime=%5)")
                       .arg(paths().GetCurrentPrnr())
                       .arg(count)
                       .arg(TotalKBytesToUpload)
                       .arg(QLocale().toString(now, QLocale::ShortFormat),
                            now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate)));
    raise();
    if (IdFTP1.Account().user.isEmpty()) {
        ThisUsersIniOpen(m_settings.ThisUser);
        userinfo(QStringLiteral("Settings:") + GetVekUserAppDataPath(QStringLiteral("Tavo")) +
                 QStringLiteral("\\") + QStringLiteral("tavo\\tavo.ini"));
    }
    // Leaves out the port: "server:2121" shows as "server", and a host without a colon is shown
    // whole.
    Label1->setText(FtpHost.section(':', 0, 0));
    LabelFTP->setText(FtpServerDir);
    // The result is not used; the call is there for the line with host and port that SSLcheck logs
    // when there is no session.
    SSLcheck();
    fitFileColumns();
    // Outside expert mode the list is hidden together with its tab and gets no focus.
    if (ListViewFilenames->isVisible())
        ListViewFilenames->setFocus();
}

// The info window is hidden, not destroyed. The upload list is emptied as well, so it has to be
// filled again before the form is next used.
void TFormTavoFTP::closeEvent(QCloseEvent* event)
{
    if (TFormInfo* info = FormInfo(); info && info->isVisible())
        info->hide();
    ProcedureLog(QStringLiteral("FormClose"));
    if (IdFTP1.Connected()) {
        IdFTP1.Disconnect();
        IdFTP1Disconnected();
    }
    UploadlistClear();
    QMainWindow::closeEvent(event);
}

void TFormTavoFTP::fitFileColumns()
{
    // Measuring every row's texts costs more than a run over a thousand
    // small files; a minimised window (the publishing program's) measures
    // them when it is restored.
    m_fitColumnsWhenRestored = isMinimized();
    if (m_fitColumnsWhenRestored)
        return;
    // Column 0 is skipped and keeps its width.
    for (int c = 1; c < ListViewFilenames->columnCount(); ++c)
        ListViewFilenames->resizeColumnToContents(c);
}

// The flag limits the work to the first restore after a postponed fit; fitFileColumns clears it,
// so later changes of the window state cost nothing.
void TFormTavoFTP::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_fitColumnsWhenRestored && !isMinimized())
        fitFileColumns();
}

// Returning true keeps an event from its widget; cases that end in the base call let the widget
// handle it as usual.
bool TFormTavoFTP::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == ListViewDocs) {
        // Removing the filter makes this run at the first showing only, so a font set later is not
        // overwritten.
        ListViewDocs->removeEventFilter(this);
        ListViewDocs->setFont(QFont(QStringLiteral("Courier New")));
    }
    // Whatever stands in the field when it gets the focus counts as accepted, including text set
    // by code. This is the folder that comes back when the typed one is refused.
    if (event->type() == QEvent::FocusIn && watched == EditFTPdir)
        m_acceptedFtpDir = EditFTPdir->text();
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == EditFTPdir) {
            EditFTPdirDblClick();
            // Consumed, so the field does not also select the word under the pointer.
            return true;
        }
        if (watched == Memo1->viewport()) {
            const bool handled = QMainWindow::eventFilter(watched, event);
            Memo1DblClick();
            return handled;
        }
    }
    // Fills the list on the first press while it is empty. The press itself still goes on to the
    // list. If the server returns nothing, the next press reads again; a filled list is renewed
    // through its Refresh action.
    if (event->type() == QEvent::MouseButtonPress && watched == ListBoxPrnrs->viewport() &&
        ListBoxPrnrs->count() == 0)
        ListboxPrnrsRead();
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tavo
