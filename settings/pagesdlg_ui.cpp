/*
 * Builds the options dialog and keeps its fields, the shared program settings and some files on
 * disk in step. PagesDlgOf makes one dialog per main window and fills it once;
 * ActionMaintananceExecute prepares it, runs it modally and then takes over the menu options of
 * the chosen profile. FormShow refreshes the fields from the settings at each showing, and done
 * writes them back whichever way the dialog closes, so Cancel posts them as well. The settings are
 * held by reference: what a page changes there is changed for the main window too. Results go to
 * the shared Memo1 and short messages to the status bar, where a double-click opens the file that
 * the message names.
 */
#include "settings/pagesdlg_ui.h"

#include "settings/allsettings.h"
#include "settings/ftpconnectionfields_ui.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"
#include "settings/settingsdialog.h"
#include "settings/settingsfiles.h"
#include "settings/webtemplates.h"

#include "foundation/files.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/stringgrid.h"
#include "foundation/stringgrid_ui.h"
#include "foundation/strings.h"
#include "foundation/tcrypt.h"
#include "platform/codepage.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

QLineEdit* addEdit(QFormLayout* form, QWidget* parent, const char* name, const QString& label,
                   const QString& hint, const QString& placeholder = QString())
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setToolTip(hint);
    edit->setStatusTip(hint);
    // The hint doubles as the grey text in the empty field unless the caller gives one of its own,
    // as the user name does.
    edit->setPlaceholderText(placeholder.isEmpty() ? hint : placeholder);
    form->addRow(label, edit);
    return edit;
}

// The label is a widget and not a text, so that a caller can pass one with behaviour of its own,
// such as the DoubleClickLabel of the FTP page.
QLineEdit* addPasswordEdit(QFormLayout* form, QWidget* parent, const char* name, QWidget* label)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    form->addRow(label, edit);
    return edit;
}

// A label that reports a double-click.
class DoubleClickLabel : public QLabel
{
public:
    DoubleClickLabel(const QString& text, QWidget* parent, std::function<void()> onDoubleClick)
        : QLabel(text, parent), m_onDoubleClick(std::move(onDoubleClick))
    {
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Called without a test, so the constructor must be given a function that can be called:
        // an empty std::function would throw here.
        m_onDoubleClick();
        // Accepting the event ends it here; otherwise it would travel on to the parent widget.
        event->accept();
    }

private:
    std::function<void()> m_onDoubleClick;
};

// One caption per page, in the order of the pages array in the constructor. The visibility options
// address the pages by the same position, so moving a page changes which option shows or hides it.
const char* const kPageCaptions[] = {
    "Mijn Instellingen",          "Instellingen",    "Profiel", "WebLinks", "Clouds",
    "Initialisatie instellingen", "Mappen && Links", "Status",  "Results",  "Archiveren"};

} // namespace

TPagesDlg::TPagesDlg(TProgramSettings& settings, QWidget* parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("PagesDlg"));
    setWindowTitle(QStringLiteral("Options"));
    resize(1000, 600);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    MySettings = buildMySettingsPage();
    Instellingen = buildAccountsPage();
    TSProfiel = buildProfilesPage();
    TSWebLinks = buildWebLinksPage();
    TSClouds = buildCloudsPage();
    TabSheetIni = buildIniPage();
    TSMappenEnLinks = buildFoldersPage();
    TabSheetState = buildStatePage();
    Results = buildResultsPage();
    TSArchiveren = buildArchivePage();

    QWidget* pages[] = {MySettings,  Instellingen,    TSProfiel,     TSWebLinks, TSClouds,
                        TabSheetIni, TSMappenEnLinks, TabSheetState, Results,    TSArchiveren};
    // The bound is the length of both arrays. A new page needs an entry in each and a higher bound
    // here, and PagecontrolTabsVisibilityGet counts the pages after the first as nine.
    for (int i = 0; i < 10; ++i) {
        // A tab caption shows "&&" as one ampersand, as the page's name has it.
        PageControl1->addTab(pages[i], QString::fromUtf8(kPageCaptions[i]));
    }
    // Connected once the tabs are in. Adding the first tab already emits currentChanged, and
    // ShowStatus would then use StatusBar1, which is made further down.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        ShowStatus(PageControl1->tabText(index).replace(QLatin1String("&&"), QLatin1String("&")));
        // Pages are recognised by their widget and not by an index, so this keeps working when the
        // order changes. The clouds and archive pages refresh themselves on being opened.
        if (PageControl1->widget(index) == TSClouds)
            TSCloudsShow();
        if (PageControl1->widget(index) == TSArchiveren)
            UpdateProjectDirs();
    });

    layout->addLayout(buildButtons());

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // QStatusBar has no signal for a double-click, so the dialog watches its events in
    // eventFilter.
    StatusBar1->installEventFilter(this);
    layout->addWidget(StatusBar1);
}

TPagesDlg::~TPagesDlg() = default;

QWidget* TPagesDlg::buildMySettingsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("MySettings"));
    auto* columns = new QHBoxLayout(page);

    auto* user = new QGroupBox(QStringLiteral("USER settings"), page);
    auto* userForm = new QFormLayout(user);
    EditUserUsername = addEdit(userForm, user, "EditUserUsername", QStringLiteral("Username"),
                               QStringLiteral("OS Username"), QStringLiteral("<Windows Username>"));
    EditUserFirstName = addEdit(userForm, user, "EditUserFirstName", QStringLiteral("Voornaam"),
                                QStringLiteral("Your Firstname"));
    EditUserLastname = addEdit(userForm, user, "EditUserLastname", QStringLiteral("Achternaam"),
                               QStringLiteral("Your Lastname"));
    EditMyInitials = addEdit(userForm, user, "EditMyInitials", QStringLiteral("Initialen"),
                             QStringLiteral("your initials"));
    EditUserMyname = addEdit(userForm, user, "EditUserMyname", QStringLiteral("Naam"),
                             QStringLiteral("Your Displayed Name"));
    EditUserEMail = addEdit(userForm, user, "EditUserEMail", QStringLiteral("Email"),
                            QStringLiteral("Your Email Address"));
    EditUserAuthor = addEdit(userForm, user, "EditUserAuthor", QStringLiteral("Author"),
                             QStringLiteral("Signature RSS feeds : EmailAddress (your name)"));
    MemoAfzender = new QPlainTextEdit(user);
    MemoAfzender->setObjectName(QStringLiteral("MemoAfzender"));
    MemoAfzender->setToolTip(QStringLiteral("Afzender tekst onder brieven"));
    MemoAfzender->setStatusTip(MemoAfzender->toolTip());
    MemoAfzender->setMaximumHeight(90);
    userForm->addRow(QStringLiteral("Afzender"), MemoAfzender);
    auto* userButtons = new QHBoxLayout;
    SpeedButtonAanvraag = new QToolButton(user);
    SpeedButtonAanvraag->setObjectName(QStringLiteral("SpeedButtonAanvraag"));
    SpeedButtonAanvraag->setText(QStringLiteral("Aanvraag"));
    SpeedButtonAanvraag->setToolTip(QStringLiteral("Uw instellingen (zonder wachtwoorden) om door te geven"));
    connect(SpeedButtonAanvraag, &QToolButton::clicked, this, [this] { SpeedButtonAanvraagClick(); });
    SpeedButtonDownload = new QToolButton(user);
    SpeedButtonDownload->setObjectName(QStringLiteral("SpeedButtonDownload"));
    SpeedButtonDownload->setText(QStringLiteral("Download"));
    connect(SpeedButtonDownload, &QToolButton::clicked, this, [this] { SettingsDownloadAsk(); });
    auto* afzender = new QToolButton(user);
    afzender->setObjectName(QStringLiteral("ActionAfzender"));
    afzender->setText(QStringLiteral("Afzender"));
    afzender->setToolTip(QStringLiteral("Wijzig Afzender tekst"));
    afzender->setStatusTip(afzender->toolTip());
    // Opens the sender text in an outside program. An edit made there survives the closing of the
    // dialog, because saveAfzender writes only when the memo itself was changed.
    connect(afzender, &QToolButton::clicked, this, [this] { ShellOpen(AfzenderFile()); });
    userButtons->addWidget(SpeedButtonAanvraag);
    userButtons->addWidget(SpeedButtonDownload);
    userButtons->addWidget(afzender);
    userButtons->addStretch(1);
    userForm->addRow(userButtons);

    auto* system = new QGroupBox(QStringLiteral("SYSTEM - settings"), page);
    auto* systemForm = new QFormLayout(system);
    EditUserUserID = addEdit(systemForm, system, "EditUserUserID", QStringLiteral("UserID"),
                             QStringLiteral("Your User TavoID"));
    EditUserMenuOptions = addEdit(systemForm, system, "EditUserMenuOptions", QStringLiteral("MenuOptions"),
                                  QStringLiteral("MenuOptions"));
    EditUserMyProjects = addEdit(systemForm, system, "EditUserMyProjects", QStringLiteral("MyProjects"),
                                 QStringLiteral("Location of your My Projects"));
    EditUserMyLastProject =
        addEdit(systemForm, system, "EditUserMyLastProject", QStringLiteral("Laatste project"),
                QStringLiteral("Your latest selected project"));
    // Makes a row of an edit and a folder button and returns the edit. The button and a
    // double-click in the edit lead to the same pick function: the button through this connection,
    // the edit through eventFilter, which compares with the member that the result is stored in.
    auto folderRow = [this, system, systemForm](const char* name, const QString& label, const QString& hint,
                                                void (TPagesDlg::*pick)()) {
        auto* row = new QHBoxLayout;
        auto* edit = new QLineEdit(system);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setToolTip(hint);
        edit->setStatusTip(hint);
        edit->installEventFilter(this);
        auto* button = new QToolButton(system);
        button->setObjectName(QString::fromLatin1(name) + QStringLiteral("Button"));
        // The three dots show when the desktop's icon theme has no such icon; with an icon the
        // tool button leaves its text out.
        button->setIcon(QIcon::fromTheme(QStringLiteral("folder-open")));
        button->setText(QStringLiteral("..."));
        button->setToolTip(hint);
        connect(button, &QToolButton::clicked, this, [this, pick] { (this->*pick)(); });
        row->addWidget(edit, 1);
        row->addWidget(button);
        systemForm->addRow(label, row);
        return edit;
    };
    EditUserMyTavoport = folderRow("EditUserMyTavoport", QStringLiteral("Tavoport"),
                                   QStringLiteral("The Location of your Tavoport folder"),
                                   &TPagesDlg::EditUserMyTavoportDblClick);
    EditUserMyDropBox = folderRow("EditUserMyDropBox", QStringLiteral("Dropbox"),
                                  QStringLiteral("My Dropbox folder"), &TPagesDlg::EditUserMyDropBoxDblClick);
    ComboBoxUserlevel = new QComboBox(system);
    ComboBoxUserlevel->setObjectName(QStringLiteral("ComboBoxUserlevel"));
    for (const char* item : kUserlevelItems)
        ComboBoxUserlevel->addItem(QString::fromLatin1(item));
    // activated reports a choice by the user and not a setCurrentIndex, so filling the dialog in
    // MySettingsShow does not write the level back. The index is the level itself, and it goes
    // into the settings at once, unlike the text fields, which wait for MySettingsPost.
    connect(ComboBoxUserlevel, &QComboBox::activated, this,
            [this](int index) { m_settings.ThisUser.Edit()->Userlevel = index; });
    systemForm->addRow(QStringLiteral("Userlevel"), ComboBoxUserlevel);
    ComboBoxExtUser = new QComboBox(system);
    ComboBoxExtUser->setObjectName(QStringLiteral("ComboBoxExtUser"));
    ComboBoxExtUser->setEditable(true);
    ComboBoxExtUser->setToolTip(QStringLiteral("Adres van een andere gebruiker (user@bedrijf), dubbelklik om "
                                               "diens instellingen te downloaden"));
    // An editable combo box has a line edit inside that receives the mouse events over the text.
    // Both are watched, so a double-click is seen wherever it lands.
    ComboBoxExtUser->installEventFilter(this);
    if (ComboBoxExtUser->lineEdit())
        ComboBoxExtUser->lineEdit()->installEventFilter(this);
    // Hidden until ActionMaintananceExecute shows it in expert mode.
    ComboBoxExtUser->setVisible(false);
    systemForm->addRow(ComboBoxExtUser);

    columns->addWidget(user, 1);
    columns->addWidget(system, 1);
    return page;
}

QWidget* TPagesDlg::buildAccountsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Instellingen"));
    auto* layout = new QVBoxLayout(page);

    auto* ftp = new QGroupBox(QStringLiteral("FTP - settings"), page);
    auto* ftpForm = new QFormLayout(ftp);
    EditFTPsite =
        addEdit(ftpForm, ftp, "EditFTPsite", QStringLiteral("FTP site"), QStringLiteral("FTP site"));
    EditFTPusername =
        addEdit(ftpForm, ftp, "EditFTPusername", QStringLiteral("Gebruiker"), QStringLiteral("FTP username"));
    EditFTPPassword1 =
        addPasswordEdit(ftpForm, ftp, "EditFTPPassword1", new QLabel(QStringLiteral("Wachtwoord"), ftp));
    // The label doubles as a switch: a double-click turns expert mode on or off.
    LabelFTPpassword2 = new DoubleClickLabel(QStringLiteral("Herhaal wachtwoord"), ftp,
                                             [this] { LabelFTPpassword2DblClick(); });
    LabelFTPpassword2->setObjectName(QStringLiteral("LabelFTPpassword2"));
    EditFTPpassword2 = addPasswordEdit(ftpForm, ftp, "EditFTPpassword2", LabelFTPpassword2);
    ButtonFTPTest = new QPushButton(QString::fromLatin1(kPairTest), ftp);
    ButtonFTPTest->setObjectName(QStringLiteral("ButtonFTPTest"));
    ButtonFTPTest->setToolTip(QStringLiteral("Wachtwoorden vergelijken, daarna opslaan"));
    // Created after the three edits because it is given them, and before the button row because
    // its connect button is placed there, next to the test button.
    FtpConnection = new TFtpConnectionFields(ftp, ftpForm, EditFTPsite, EditFTPusername, EditFTPPassword1);
    auto* ftpButtons = new QHBoxLayout();
    ftpButtons->setContentsMargins(0, 0, 0, 0);
    ftpButtons->addWidget(ButtonFTPTest, 1);
    ftpButtons->addWidget(FtpConnection->ButtonFTPConnect);
    ftpForm->addRow(ftpButtons);
    connect(ButtonFTPTest, &QPushButton::clicked, this, [this] { ButtonFTPTestClick(); });

    auto* sms = new QGroupBox(QStringLiteral("SMS - Settings"), page);
    auto* smsForm = new QFormLayout(sms);
    EditSMSuser =
        addEdit(smsForm, sms, "EditSMSuser", QStringLiteral("Gebruiker"), QStringLiteral("Username Mollie"));
    EditSMSFrom = addEdit(smsForm, sms, "EditSMSFrom", QStringLiteral("Afzender"),
                          QStringLiteral("Phonenumber Sender"));
    EditSMSPassword1 =
        addPasswordEdit(smsForm, sms, "EditSMSPassword1", new QLabel(QStringLiteral("Wachtwoord"), sms));
    EditSmsPassword2 = addPasswordEdit(smsForm, sms, "EditSmsPassword2",
                                       new QLabel(QStringLiteral("Herhaal wachtwoord"), sms));
    ButtonSMStest = new QPushButton(QString::fromLatin1(kPairTest), sms);
    ButtonSMStest->setObjectName(QStringLiteral("ButtonSMStest"));
    ButtonSMStest->setToolTip(ButtonFTPTest->toolTip());
    smsForm->addRow(ButtonSMStest);
    connect(ButtonSMStest, &QPushButton::clicked, this, [this] { ButtonSMStestClick(); });

    // Any edit of an account brings its button back as "Test".
    auto rearm = [this](QPushButton* button, std::initializer_list<QLineEdit*> edits) {
        for (QLineEdit* edit : edits) {
            // textChanged fires for a setText from code as well. When MySettingsShow puts a
            // different value in a field, a button that pairPress had hidden comes back too.
            connect(edit, &QLineEdit::textChanged, this, [button] {
                button->setText(QString::fromLatin1(kPairTest));
                button->setVisible(true);
            });
        }
    };
    rearm(ButtonFTPTest, {EditFTPsite, EditFTPusername, EditFTPPassword1, EditFTPpassword2});
    rearm(ButtonSMStest, {EditSMSuser, EditSMSFrom, EditSMSPassword1, EditSmsPassword2});

    layout->addWidget(ftp);
    layout->addWidget(sms);
    layout->addStretch(1);
    return page;
}

QWidget* TPagesDlg::buildStatePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetState"));
    auto* layout = new QVBoxLayout(page);
    ValueListEditorState = new QTableWidget(page);
    ValueListEditorState->setObjectName(QStringLiteral("ValueListEditorState"));
    // A fixed legend of code and meaning that is not read from or saved to the settings. The row
    // count and the filling loop both follow the size of this array, so a new pair needs no other
    // change.
    const char* const states[][2] = {{"P", "Prematuur"},  {"C", "Controle"},       {"D", "Definitief"},
                                     {"V", "Vervallen"},  {"1", "Top prioriteit"}, {"2", "Heel Belangrijk"},
                                     {"3", "Belangrijk"}, {"4", "Doen"},           {"5", "Een keer doen"}};
    ValueListEditorState->setColumnCount(2);
    ValueListEditorState->setRowCount(static_cast<int>(std::size(states)));
    ValueListEditorState->setHorizontalHeaderLabels({QStringLiteral("Status"), QStringLiteral("Betekenis")});
    ValueListEditorState->verticalHeader()->setVisible(false);
    ValueListEditorState->horizontalHeader()->setStretchLastSection(true);
    ValueListEditorState->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < static_cast<int>(std::size(states)); ++r) {
        ValueListEditorState->setItem(r, 0, new QTableWidgetItem(QString::fromLatin1(states[r][0])));
        ValueListEditorState->setItem(r, 1, new QTableWidgetItem(QString::fromLatin1(states[r][1])));
    }
    layout->addWidget(ValueListEditorState);
    return page;
}

QWidget* TPagesDlg::buildResultsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Results"));
    auto* layout = new QVBoxLayout(page);
    // The shared output of the cloud, ini and download actions. They set the whole text, so a new
    // report replaces the one before it.
    Memo1 = new QPlainTextEdit(page);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo1);
    return page;
}

QHBoxLayout* TPagesDlg::buildButtons()
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("PanelButtons"));
    auto button = [this, row](const char* name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setStatusTip(hint);
        // Keeps Enter for the OK button, which gets its auto-default state back below.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    BtnSaveIniUser = button("BtnSaveIniUser", QStringLiteral("SaveUser"),
                            QStringLiteral("Save to: Desktop\\ThisTavoUser.ini"));
    BtnSaveIniCompany = button("BtnSaveIniCompany", QStringLiteral("SaveCompany"),
                               QStringLiteral("Save to: Desktop\\ThisTavoCompany.ini"));
    BtnSaveIniSystem = button("BtnSaveIniSystem", QStringLiteral("SaveSystem"),
                              QStringLiteral("Save to: Desktop\\ThisTavoSystem.ini"));
    BtnSaveIniAllInOne = button("BtnSaveIniAllInOne", QStringLiteral("SaveAllInOne"),
                                QStringLiteral("Save to: Desktop\\AllInOne.ixi"));
    BtnInstallCheck = button("BtnInstallCheck", QStringLiteral("Checkfiles"), QString());
    BtnInstallCheck->setToolTip(QStringLiteral("Controleer de benodigde bestanden"));
    connect(BtnSaveIniUser, &QPushButton::clicked, this, [this] { BtnSaveIniUserClick(); });
    connect(BtnSaveIniCompany, &QPushButton::clicked, this, [this] { BtnSaveIniCompanyClick(); });
    connect(BtnSaveIniSystem, &QPushButton::clicked, this, [this] { BtnSaveIniSystemClick(); });
    connect(BtnSaveIniAllInOne, &QPushButton::clicked, this, [this] { BtnSaveIniAllInOneClick(); });
    connect(BtnInstallCheck, &QPushButton::clicked, this, [this] { BtnInstallCheckClick(); });
    BtnWwwTemplate = button("BtnWwwTemplate", QStringLiteral("Webtemplate"),
                            QStringLiteral("Download een ontbrekende webtemplate van de sjablonenserver"));
    connect(BtnWwwTemplate, &QPushButton::clicked, this, [this] { BtnWwwTemplateClick(); });
    row->addStretch(1);
    OKBtn = button("OKBtn", QStringLiteral("OK"), QString());
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    CancelBtn = button("CancelBtn", QStringLiteral("Cancel"), QString());
    // OKBtnClick posts the fields, and accept then ends in done, where FormClose posts them again
    // from the same fields. Cancel goes through reject to the same done.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    return row;
}

// ---- showing and closing ----

void TPagesDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is made once and shown many times, so what has to be fresh at each opening is
    // filled here and not in the constructor.
    FormShow();
}

void TPagesDlg::FormShow()
{
    TProgramSettings& g = m_settings;
    // The dialog comes to the front.
    raise();
    activateWindow();
    // The exports are for the expert.
    for (QPushButton* b :
         {BtnSaveIniUser, BtnSaveIniCompany, BtnSaveIniSystem, BtnSaveIniAllInOne, BtnWwwTemplate})
        b->setVisible(g.Switches.ExpertMode);
    // The pages this user may see.
    PagecontrolTabsVisibilitySet(
        PagesVisibilityFor(g.Switches.ExpertMode, m_settings.ThisUser.Get().Userlevel));
    // The user's own settings (the accounts are filled there too).
    MySettingsShow();
    // The profiles as the network settings file has them, the menu option
    // names in the first column.
    const QString profiles = GetNetwTavoIni();
    // The file is read again at each showing, so grid changes that were not written do not come
    // back at the next opening. A failed load goes to the log here; initialize is the one that
    // tells the user about a missing file.
    if (settingsFileExists(profiles)) {
        try {
            StringGridLoadFromIni(*StringGridOptions, profiles, QStringLiteral("Profiles"));
        } catch (const StringGridError& e) {
            LogLine(e.message());
        }
    }
    // By now ActionMaintananceExecute has handed over the option names, which were still missing
    // when initialize made this call.
    fillOptionNames();
    // The remembered index is used only when the list has such an entry; otherwise the present
    // choice stays.
    if (g.Files.UserProfileIndex >= 0 && g.Files.UserProfileIndex < ComboBoxUserprofile->count())
        ComboBoxUserprofile->setCurrentIndex(g.Files.UserProfileIndex);
    StringGridFitColumns(*StringGridOptions);
    // The folders and links, and the archive folder from the templates of
    // this cloud.
    FoldersAndLinksSet();
    // EditPrnr was filled before the dialog opened, with an index folder name or a bare project
    // number. The next line therefore takes its first word as the number, while this one passes
    // the whole text on.
    EditArchiefLoc->setText(GetArchiefDir(EditPrnr->text()));
    UpdateProjectArchief(NormalizePrnr(FirstWord(EditPrnr->text())));
    // The three choices start switched on at each showing; what was unticked last time is not
    // remembered. The block below has to come after this loop, which would otherwise tick the
    // third box again.
    for (QCheckBox* box : {ChkboxCreateDirs, ChkBoxCreateProjLinks, ChkBoxCreateUserProjLink})
        box->setChecked(true);
    // A desktop without a favourites folder has no place for the user's link.
    if (GetFavoritesFolder().isEmpty()) {
        ChkBoxCreateUserProjLink->setChecked(false);
        ChkBoxCreateUserProjLink->setEnabled(false);
        ChkBoxCreateUserProjLink->setToolTip(QStringLiteral("Deze desktop heeft geen favorietenmap"));
    }
    // The download needs a downloader.
    const bool canDownload = m_packageSource != nullptr;
    SpeedButtonDownload->setEnabled(canDownload);
    SpeedButtonDownload->setToolTip(
        canDownload ? QStringLiteral("Instellingen downloaden met uw e-mailadres")
                    : QStringLiteral("Instellingen downloaden volgt in een volgende versie"));
    // The sender of the user's letters.
    loadAfzender();
}

// QDialog brings accept, reject and the closing of the window together in this function, so the
// saving cannot be passed by. It comes before the base call, which hides the dialog and ends exec,
// because ActionMaintananceExecute uses the posted settings directly after that.
void TPagesDlg::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TPagesDlg::FormClose()
{
    // A failure is shown and the closing goes on: the sender text and the user's fields are still
    // saved and posted.
    if (!saveFolderTemplates()) {
        ShowMessage(QStringLiteral("Application settings could not be saved") + QStringLiteral("\n\r") +
                    AppValuesFile());
    }
    saveAfzender();
    MySettingsPost();
}

void TPagesDlg::OKBtnClick()
{
    MySettingsPost();
}

void TPagesDlg::MySettingsShow()
{
    // The handle has a name of its own because u refers through it, so it has to live as long as u
    // is used.
    const auto uEdit = m_settings.ThisUser.Edit();
    TTavoUser& u = *uEdit;
    // Menu options of six characters or fewer are replaced by the default; seven are kept. The
    // default goes into the settings and not just into the field, which is why this showing asks
    // for an editable user.
    if (u.MenuOptions.size() <= 6)
        u.MenuOptions = QString::fromLatin1(kDialogMenuOptionsDefault);
    EditUserUsername->setText(u.Username);
    EditUserFirstName->setText(u.MyFirstname);
    EditUserLastname->setText(u.MyLastname);
    EditMyInitials->setText(u.MyInitials);
    EditUserMyname->setText(u.Myname);
    EditUserEMail->setText(u.MyEmail);
    EditUserAuthor->setText(u.Author);
    EditUserUserID->setText(u.UserID);
    EditUserMenuOptions->setText(u.MenuOptions);
    EditUserMyProjects->setText(u.MyProjects);
    EditUserMyLastProject->setText(u.MyLastProject);
    EditUserMyTavoport->setText(u.MyTavoPort);
    EditUserMyDropBox->setText(u.MyDropbox);
    // A level outside the list (levels are bit sets) selects nothing.
    ComboBoxUserlevel->setCurrentIndex(
        u.Userlevel >= 0 && u.Userlevel < ComboBoxUserlevel->count() ? u.Userlevel : -1);
    EditFTPsite->setText(u.MyFtpSite);
    EditFTPusername->setText(u.MyFtpUser);
    EditFTPPassword1->setText(u.MyFtpPassword);
    // Both password fields get the stored value, so an untouched pair compares equal. The SMS pair
    // below is filled in the same way.
    EditFTPpassword2->setText(u.MyFtpPassword);
    FtpConnection->Show(u);
    EditSMSuser->setText(u.MySmsUser);
    EditSMSFrom->setText(u.MySmsFrom);
    EditSMSPassword1->setText(u.MySmsPassword);
    EditSmsPassword2->setText(u.MySmsPassword);
}

void TPagesDlg::MySettingsPost()
{
    const auto uEdit = m_settings.ThisUser.Edit();
    TTavoUser& u = *uEdit;
    u.Username = EditUserUsername->text();
    u.MyFirstname = EditUserFirstName->text();
    u.MyLastname = EditUserLastname->text();
    u.MyInitials = EditMyInitials->text();
    u.Myname = EditUserMyname->text();
    u.MyEmail = EditUserEMail->text();
    u.Author = EditUserAuthor->text();
    u.UserID = EditUserUserID->text();
    // The round trip through Windows-1252 limits the text to characters of that code page, so the
    // settings hold nothing that the page cannot carry.
    u.MenuOptions = DecodeWindows1252(EncodeWindows1252(EditUserMenuOptions->text()));
    u.MyProjects = EditUserMyProjects->text();
    u.MyLastProject = EditUserMyLastProject->text();
    u.MyTavoPort = EditUserMyTavoport->text();
    u.MyDropbox = EditUserMyDropBox->text();
    // Nothing selected: the level stays, so a level the list does not offer
    // (32, 128) survives the dialog.
    if (ComboBoxUserlevel->currentIndex() >= 0)
        u.Userlevel = ComboBoxUserlevel->currentIndex();
    u.MyFtpSite = EditFTPsite->text();
    u.MyFtpUser = EditFTPusername->text();
    u.MyFtpPassword = TCrypt::decrypt(EditFTPPassword1->text());
    FtpConnection->Post(u);
    u.MySmsUser = EditSMSuser->text();
    u.MySmsFrom = EditSMSFrom->text();
    u.MySmsPassword = EditSMSPassword1->text();
}

void TPagesDlg::PagecontrolTabsVisibilitySet(const QString& options)
{
    // Starts at 1: the first page has no option and is always left as it is. That gives
    // ActionMaintananceExecute a page it can open on for any user.
    for (int i = 1; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, PageVisibleUnder(options, i));
}

QString TPagesDlg::PagecontrolTabsVisibilityGet() const
{
    // Page 0 is left out, so the array is shifted by one: page 1 goes into visible[0] and page 9
    // into visible[8]. With fewer than ten tabs the last places would ask for pages that do not
    // exist.
    bool visible[9];
    for (int i = 1; i <= 9; ++i)
        visible[i - 1] = PageControl1->isTabVisible(i);
    return PagesVisibilityString(visible);
}

void TPagesDlg::ShowStatus(const QString& text)
{
    // Without a time limit the message stays until another replaces it, so StatusBarDblClick can
    // still find a file name in it later.
    StatusBar1->showMessage(text);
}

QString TPagesDlg::StatusText() const
{
    return StatusBar1->currentMessage();
}

void TPagesDlg::StatusBarDblClick()
{
    // "Saved to: /tmp/x.ini" gives "/tmp/x.ini". A text without a colon and a space, such as
    // "User:Expert", gives an empty name, and the double-click then does nothing. The existence
    // test catches messages where something other than a file follows.
    const QString file = TextAfter(QStringLiteral(": "), StatusText(), QString());
    if (!file.isEmpty() && LocalFileExists(file))
        ShellOpenMaximized(this, file);
}

bool TPagesDlg::event(QEvent* event)
{
    // The hints of the controls go to the status bar, as in a main window.
    if (event->type() == QEvent::StatusTip && StatusBar1) {
        // Qt sends an empty tip when the pointer leaves a control. It is passed over, so that the
        // last message stays readable and can be double-clicked.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (!tip.isEmpty())
            ShowStatus(tip);
        // The event ends here; otherwise it would go on to the parent window and show the tip
        // there as well.
        return true;
    }
    return QDialog::event(event);
}

// The double-clicks of widgets that have no signal for them arrive here. Returning true keeps the
// event from the widget, so an edit does not also select a word; other events go on to the base
// class. A widget needs installEventFilter as well as a branch here.
bool TPagesDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == StatusBar1) {
            StatusBarDblClick();
            return true;
        }
        if (watched == EditUserMyTavoport) {
            EditUserMyTavoportDblClick();
            return true;
        }
        if (watched == EditUserMyDropBox) {
            EditUserMyDropBoxDblClick();
            return true;
        }
        if (watched == ComboBoxExtUser || (ComboBoxExtUser && watched == ComboBoxExtUser->lineEdit())) {
            ActionDownloadExtUserExecute();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Adds the two row buttons to a table of two columns. The slots work on the table alone, so
// nothing is saved until the page's own save button is pressed.
void TPagesDlg::addValueListButtons(QTableWidget* list, QBoxLayout* row, const char* addName,
                                    const char* deleteName)
{
    auto* add = new QPushButton(QStringLiteral("Regel toevoegen"), this);
    add->setObjectName(QString::fromLatin1(addName));
    add->setAutoDefault(false);
    auto* remove = new QPushButton(QStringLiteral("Regel wissen"), this);
    remove->setObjectName(QString::fromLatin1(deleteName));
    remove->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, [list] {
        const int r = list->rowCount();
        list->insertRow(r);
        // Both cells get an item at once, because editItem below needs an existing item to open.
        // The new row becomes current and its name can be typed straight away.
        list->setItem(r, 0, new QTableWidgetItem);
        list->setItem(r, 1, new QTableWidgetItem);
        list->setCurrentCell(r, 0);
        list->editItem(list->item(r, 0));
    });
    connect(remove, &QPushButton::clicked, this, [list] {
        // The current row is -1 when nothing is selected, and then there is no row to remove.
        if (list->currentRow() >= 0)
            list->removeRow(list->currentRow());
    });
    row->addWidget(add);
    row->addWidget(remove);
}

// ---- afzender.txt ----

QString TPagesDlg::AfzenderFile() const
{
    return PathJoin(GetVekUserAppDataPath(), QString::fromLatin1(kAfzenderFileName));
}

void TPagesDlg::loadAfzender()
{
    QString text;
    if (!ReadSettingsText(AfzenderFile(), text)) {
        const QString folder =
            WithTrailingDelimiter(GetVekUserAppDataPath(), u'\\', EmptyFolder::GetsDelimiter);
        ShowMessage(folder + QString::fromLatin1(kAfzenderFileName) + QStringLiteral(" Not found"));
        // Remembered in this case too, so that a memo the user leaves alone is not written as a
        // new file at closing.
        m_afzenderAsShown = MemoAfzender->toPlainText();
        return;
    }
    MemoAfzender->setPlainText(text);
    // Taken back from the memo and not from the text that was read, because the editor turns other
    // line ends into its own. Comparing with the raw text would make a file with Windows line ends
    // look edited each time.
    m_afzenderAsShown = MemoAfzender->toPlainText();
}

void TPagesDlg::saveAfzender()
{
    // The initials are taken over before the early return, so they are kept even when the sender
    // text did not change.
    m_settings.ThisUser.Edit()->MyInitials = EditMyInitials->text();
    if (MemoAfzender->toPlainText() == m_afzenderAsShown)
        return;
    QStringList lines = MemoAfzender->toPlainText().split(QLatin1Char('\n'));
    // A text that ends in a line break splits with an empty piece at the end: "a\nb\n" gives "a",
    // "b" and "". That one piece is dropped, so it is not saved as a line of its own; further
    // empty lines before it stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!SaveLinesToFile(AfzenderFile(), lines)) {
        ShowMessage(QStringLiteral("Application settings / afzender could not be saved") +
                    QStringLiteral("\n\r") + AfzenderFile());
        return;
    }
    // From here on the saved text is the one to compare with, so a second close without changes
    // writes nothing.
    m_afzenderAsShown = MemoAfzender->toPlainText();
}

// ---- accounts ----

void TPagesDlg::pairPress(QPushButton* button, QLineEdit* first, QLineEdit* second, bool ftp)
{
    // The caption of the button is the state of the exchange. From "Test" a press compares the two
    // fields and shows either the unequal or the save caption; a press on the save caption stores.
    // Any edit in between puts "Test" back, so what is stored was compared first.
    switch (PasswordPairPress(button->text(), first->text(), second->text())) {
    case PasswordPairStep::Nothing:
        return;
    case PasswordPairStep::Unequal:
        button->setText(QString::fromLatin1(kPairUnequal));
        return;
    case PasswordPairStep::ReadyToSave:
        button->setText(QString::fromLatin1(kPairSave));
        return;
    case PasswordPairStep::Store:
        break;
    }
    const auto uEdit = m_settings.ThisUser.Edit();
    TTavoUser& u = *uEdit;
    // Stores the fields of one account and leaves the rest of the dialog to MySettingsPost. The
    // extra fields of FtpConnection are posted there as well.
    if (ftp) {
        u.MyFtpUser = EditFTPusername->text();
        u.MyFtpSite = EditFTPsite->text();
        u.MyFtpPassword = first->text();
    } else {
        u.MySmsUser = EditSMSuser->text();
        u.MySmsFrom = EditSMSFrom->text();
        u.MySmsPassword = first->text();
    }
    button->setText(QString::fromLatin1(kPairStored));
    // Hidden once stored. The next change in one of the account's fields shows it again.
    button->setVisible(false);
}

void TPagesDlg::ButtonFTPTestClick()
{
    pairPress(ButtonFTPTest, EditFTPPassword1, EditFTPpassword2, true);
}

void TPagesDlg::ButtonSMStestClick()
{
    pairPress(ButtonSMStest, EditSMSPassword1, EditSmsPassword2, false);
}

void TPagesDlg::LabelFTPpassword2DblClick()
{
    // A reference, so the flip is made in the shared settings themselves. The tabs and export
    // buttons follow at the next showing, since FormShow is what sets their visibility.
    bool& expert = m_settings.Switches.ExpertMode;
    expert = !expert;
    ShowStatus(expert ? QStringLiteral("User:Expert") : QStringLiteral("User:Normal user"));
}

void TPagesDlg::EditUserMyTavoportDblClick()
{
    const QString start = PathJoin(GetEnvVar(QStringLiteral("userprofile")), QStringLiteral("Documents"));
    // The picker starts in the user's documents folder and not in the folder the field names.
    // Cancelling gives an empty name, which leaves the field as it was.
    const QString folder = SelectFolder(QStringLiteral("Selecteer de Tavoport"), start);
    if (!folder.isEmpty())
        EditUserMyTavoport->setText(folder);
}

void TPagesDlg::EditUserMyDropBoxDblClick()
{
    const QString folder =
        SelectFolder(QStringLiteral("Selecteer Dropboxmap"), GetEnvVar(QStringLiteral("userprofile")));
    if (!folder.isEmpty())
        EditUserMyDropBox->setText(folder);
}

// ---- request file and settings download ----

QString TPagesDlg::RequestFileName() const
{
    // The name follows the folder directly, so GetTempDir has to end in a path delimiter.
    return GetTempDir() + GetApplicationName() + QStringLiteral(".ini");
}

void TPagesDlg::SpeedButtonAanvraagClick()
{
    // A fresh file, so nothing of an earlier request (or an older version's
    // passwords) is handed on with it.
    const QString file = RequestFileName();
    QFile::remove(LocalPath(file));
    try {
        // Writes the settings as last posted. What was typed in the fields since then is not in
        // the request until MySettingsPost has run.
        UserIniWriteWithoutPasswords(m_settings.ThisUser.Get(), file);
    } catch (const IniFileError& e) {
        ShowMessage(e.message());
        return;
    }
    ShowStatus(QStringLiteral("Saved to: ") + file);
    ShellOpen(file);
}

// Downloads the package for the address, tells about it in lines and refreshes the fields. On
// failure it shows a message and returns false with lines untouched.
bool TPagesDlg::SettingsDownloadStart(const QString& address, QStringList& lines)
{
    QString error;
    // A missing source counts as a failed download and leaves the error empty, in which case the
    // message has no second line.
    if (!m_packageSource || !m_packageSource->Download(address, &error)) {
        ShowMessage(QStringLiteral("Download settings (%1) failed").arg(address) +
                    (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error));
        return false;
    }
    ShowStatus(QStringLiteral("Download settings (%1) succesfully").arg(address));
    lines.clear();
    AllInOneSettingsTell(lines, m_settings);
    // The fields must follow the downloaded settings: done posts them at closing, and fields with
    // the old values would overwrite the download.
    MySettingsShow();
    return true;
}

void TPagesDlg::SettingsDownloadAsk()
{
    // The user's own address is offered, or an example of the form when none is known. InputQuery
    // changes the variable in place and gives false on cancel.
    QString address = m_settings.ThisUser.Get().MyEmail.isEmpty() ? QStringLiteral("naam@bedrijf.nl")
                                                                  : m_settings.ThisUser.Get().MyEmail;
    if (!InputQuery(QStringLiteral("Your LoginCredentials"), QStringLiteral("Emailadress"), address))
        return;
    QStringList lines;
    SettingsDownloadStart(address, lines);
    // Set after a failure too: the list is still empty then, so the memo is cleared and does not
    // keep an older report.
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TPagesDlg::ActionDownloadExtUserExecute()
{
    const QString address = ComboBoxExtUser->currentText().trimmed();
    // Without an address or a source the double-click is ignored without a message.
    if (address.isEmpty() || !m_packageSource)
        return;
    QStringList lines;
    if (SettingsDownloadStart(address, lines)) {
        Memo1->setPlainText(lines.join(QLatin1Char('\n')));
        ShowStatus(QStringLiteral("Download OK, settings: %1").arg(address));
    }
}

// ---- the main window's use ----

void TPagesDlg::BtnWwwTemplateClick()
{
    QString name = QStringLiteral("#sitemap.html");
    if (!InputQuery(QStringLiteral("Webtemplate"), QStringLiteral("Naam van de template"), name))
        return;
    name = name.trimmed();
    // Accepts a bare file name: "#sitemap.html" passes, "map/x.html" and "..\x.html" are refused.
    // This way the name cannot lead to a place outside the folder where the templates are looked
    // up.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.startsWith(QLatin1Char('.'))) {
        ShowMessage(QStringLiteral("Geef alleen de naam van de template, zonder map: %1").arg(name));
        return;
    }
    // An empty path means that the template could not be had; otherwise it is the place where it
    // now stands, which the status line shows.
    const QString path = GetWwwTemplate(TPaths(m_settings), name, false);
    ShowStatus(path.isEmpty() ? QStringLiteral("Webtemplate %1 niet beschikbaar").arg(name)
                              : QStringLiteral("Webtemplate: %1").arg(path));
}

namespace {

// The settings package of the address's company folder, read into the
// settings the dialog shows.
class TPackageDownload final : public TSettingsPackageSource
{
public:
    explicit TPackageDownload(TProgramSettings& settings) : m_settings(settings) {}
    bool Download(const QString& address, QString* error) override
    {
        return SettingsDownload(address, m_settings, error);
    }

private:
    // Must be the same settings object as the dialog's. SettingsDownloadStart shows the fields
    // from the dialog's settings after a download and would otherwise show the old values.
    TProgramSettings& m_settings;
};

} // namespace

// Takes over the ownership and drops an earlier source. A null source is allowed and switches the
// downloads off; the button follows at the next showing.
void TPagesDlg::SetPackageSource(std::unique_ptr<TSettingsPackageSource> source)
{
    m_packageSource = std::move(source);
}

TPagesDlg* PagesDlgOf(QWidget* mainWindow, TProgramSettings& settings)
{
    // One per window: the window's own child of the type.
    auto* dialog = mainWindow->findChild<TPagesDlg*>(QString(), Qt::FindDirectChildrenOnly);
    // Later calls return the existing dialog, which keeps the settings it was built with; the
    // argument counts the first time only. The window is its parent and deletes it.
    if (!dialog) {
        dialog = new TPagesDlg(settings, mainWindow);
        dialog->SetPackageSource(std::make_unique<TPackageDownload>(settings));
        dialog->initialize();
    }
    return dialog;
}

// Runs the dialog for the main window and returns its result. Apart from that result OK and Cancel
// are treated alike: the steps after exec run in both cases.
int ActionMaintananceExecute(QWidget* mainWindow, TProgramSettings& settings, const TPagesDlgHost& host)
{
    TProgramSettings& g = settings;
    TPagesDlg* dialog = PagesDlgOf(mainWindow, settings);
    // The project field: the current project's index folder name, else its number.
    const QString prnr = TPaths(settings).GetCurrentPrnr();
    // Looks for a folder that starts with the project number: "1234" finds "1234 Kerk" and the
    // field shows that name, or "1234" when there is none. An empty number is kept out, because
    // its pattern would be a bare "*" and match an unrelated project.
    const QString indexFolder =
        prnr.isEmpty() ? QString()
                       : FirstMatchInDir(TPaths(settings).GetRootIndex(), prnr + QLatin1Char('*'));
    dialog->EditPrnr->setText(indexFolder.isEmpty() ? prnr : QFileInfo(LocalPath(indexFolder)).fileName());
    // The dialog is reused and would otherwise open on the page where it was left.
    dialog->PageControl1->setCurrentIndex(0);
    LogLine(QStringLiteral("Opening PagesDlg"));
    // The user list is for the expert, with the user's own address in it.
    dialog->ComboBoxExtUser->setVisible(g.Switches.ExpertMode);
    if (g.Switches.ExpertMode) {
        const QString domain = TextAfter(QStringLiteral("@"), settings.ThisUser.Get().MyEmail, QString());
        const QString own = settings.ThisUser.Get().UserID + QLatin1Char('@') + domain;
        // The list lives on with the dialog, so without this search a further opening would add
        // the same entry again. The comparison is on the first word, so text behind an address
        // makes no difference.
        bool present = false;
        for (int i = 0; i < dialog->ComboBoxExtUser->count(); ++i)
            present = present || FirstWord(dialog->ComboBoxExtUser->itemText(i)) == FirstWord(own);
        if (!present)
            dialog->ComboBoxExtUser->addItem(own);
    }
    // Has to be set before exec, because FormShow fills the first column of the profiles from
    // these names.
    dialog->MenuOptionNames = host.MenuOptionNames;
    dialog->FtpConnection->SetTester(host.FtpTester);
    const int result = dialog->exec();
    // The chosen profile gives the menu options, when its column marks any.
    g.Files.UserProfileIndex = dialog->ComboBoxUserprofile->currentIndex();
    // Read after exec, when the fields have been posted. Options from the profile therefore
    // replace what was typed in the MenuOptions field, while a column without marks leaves that
    // text in force.
    const QString options = dialog->ProfileMenuOptions();
    if (!options.isEmpty())
        settings.ThisUser.Edit()->MenuOptions = options;
    // The clouds may have changed: their state for the current project anew.
    g.MyClouds.CloudsStreamsEvaluate(TPaths(settings).GetCurrentPrnr());
    LogLine(QStringLiteral("Usertype (%1)=%2")
                .arg(g.Files.UserProfileIndex)
                .arg(settings.ThisUser.Get().MenuOptions));
    return result;
}

} // namespace tavo
