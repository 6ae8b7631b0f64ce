#include "mainwindow/toolcommands_ui.h"

#include "mainwindow/browserpage_ui.h"
#include "mainwindow/recordfilelist_ui.h"
#include "mainwindow/windowpanels_ui.h"
#include "mainwindow/windowstatus_ui.h"

#include "communication/formqr_ui.h"
#include "database/callbacks.h"
#include "database/datamoduletavo.h"
#include "database/documentnumbers.h"
#include "database/streams.h"
#include "foundation/datasetroutines.h"
#include "foundation/dates.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/formatsettings.h"
#include "foundation/formplacement_ui.h"
#include "foundation/lazypage_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/vekcombobox_ui.h"
#include "mainwindow/documentlist_ui.h"
#include "mainwindow/experttools.h"
#include "mainwindow/fileindex.h"
#include "mainwindow/startupvalues.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "platform/winenv.h"
#include "settings/appinfo.h"
#include "settings/appupdate.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/imagemodule_ui.h"
#include "settings/nameaddress.h"
#include "settings/pathgetters.h"
#include "settings/settingsdialog.h"
#include "settings/webtemplates.h"
#include "webportal/htmlexports.h"
#include "webportal/overviewpages.h"
#include "webportal/webaccess_ui.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace tavo {

namespace {
// The recipients of the expert page's test mail (a deployment setting).
constexpr const char* kTestMailVariable = "TAVO_TEST_MAIL_TO";
} // namespace

TToolCommands::TToolCommands(QObject* parent) : QObject(parent) {}

void TToolCommands::CreateActions(QWidget* window, QMenu* help, QMenu* view, QMenu* expert,
                                  QAction* myDropBox, QWidget* projectPanel, QMenu* docsPopup)
{
    // The maker's support pages are deployment settings; without one the
    // command says where it would be set.
    auto page = [this, help](const char* name, const QString& caption, const QString& hint,
                             const char* variable, std::function<void(const QString&)> open) {
        QAction* a = help->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        const QString url = DeploymentSetting(variable);
        a->setEnabled(!url.isEmpty());
        a->setToolTip(url.isEmpty()
                          ? QStringLiteral("Geen adres ingesteld (%1)").arg(QString::fromLatin1(variable))
                          : hint);
        connect(a, &QAction::triggered, this, [variable, open] { open(DeploymentSetting(variable)); });
    };
    page("ActionDisplayQuickSupport", QStringLiteral("Hulp op afstand"),
         QStringLiteral("Hulp Op Afstand (Bel eerst even a.u.b.)"), kQuickSupportUrlVariable,
         [this](const QString& url) {
             m_parts.status->Userinfo(QStringLiteral("Start QuickSupport..."));
             ShellOpen(url);
         });
    page("ActionFeedback", QStringLiteral("Forum"),
         QStringLiteral("Feedback over Tavo: vragen die voor meer gebruikers interessant zijn"),
         kForumUrlVariable, [this](const QString& url) {
             m_parts.browser->SetUrlBox(url);
             m_parts.browser->ShowPage();
             m_parts.browser->WebBrowserGoToUrl();
         });
    QAction* feedback = help->addAction(QStringLiteral("&Mail Feedback"));
    feedback->setObjectName(QStringLiteral("ActionSendFeedback"));
    const bool supportSet = !DeploymentSetting(kSupportMailVariable).isEmpty();
    feedback->setEnabled(supportSet);
    feedback->setToolTip(
        supportSet ? QStringLiteral("Mail feedback")
                   : QStringLiteral("Geen adres ingesteld (%1)").arg(QLatin1String(kSupportMailVariable)));
    connect(feedback, &QAction::triggered, this, [this] { ActionSendFeedbackExecute(); });
    page("ActionVideo", QStringLiteral("Video demo's"), QStringLiteral("Online video's "),
         kDemoVideosUrlVariable,
         [this](const QString& url) { m_parts.browser->WebBrowserMainBrowseUrl(url); });

    QAction* refresh = view->addAction(QStringLiteral("Update Grid"));
    refresh->setObjectName(QStringLiteral("ActionRefreshDBGrid"));
    refresh->setToolTip(QStringLiteral("Ververs het databasegrid"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    window->addAction(refresh);
    connect(refresh, &QAction::triggered, this, [this] { ActionRefreshDBGridExecute(); });

    connect(myDropBox, &QAction::triggered, this, [this] { ActionMyDropBoxExecute(); });
    // The visual project choice beside the project box.
    if (QWidget* panel = projectPanel; panel && panel->layout()) {
        auto* choice = new QToolButton(panel);
        choice->setObjectName(QStringLiteral("Button2"));
        choice->setText(QStringLiteral("..."));
        choice->setToolTip(QStringLiteral("Visuele projectkeus|Kies uit \"Mijn projecten\""));
        panel->layout()->addWidget(choice);
        connect(choice, &QToolButton::clicked, this, [this] { Button2Click(); });
    }
    QAction* qrdoc = docsPopup->addAction(QStringLiteral("QRcode"));
    qrdoc->setObjectName(QStringLiteral("ActionQRdoc"));
    qrdoc->setToolTip(QStringLiteral("QR-code met de weblink van dit document"));
    connect(qrdoc, &QAction::triggered, this, [this] { ActionQRdocExecute(); });
    QAction* pictures = view->addAction(QStringLiteral("Afbeeldingen"));
    pictures->setObjectName(QStringLiteral("ActionImageBrowse"));
    pictures->setToolTip(QStringLiteral("De afbeeldingen van de gekozen map als galerij"));
    connect(pictures, &QAction::triggered, this, [this] { m_parts.panels->ActionImageBrowseExecute(); });

    // The expert menu's test commands.
    QAction* timerlog = expert->addAction(QStringLiteral("Timerlog"));
    timerlog->setObjectName(QStringLiteral("ActionTimerlog"));
    timerlog->setToolTip(QStringLiteral("TimerLog on-of"));
    timerlog->setCheckable(true);
    timerlog->setChecked(TimerlogEnabled());
    connect(timerlog, &QAction::toggled, this, [this](bool on) {
        TimerlogEnabled() = on;
        m_parts.status->Userinfo(on ? QStringLiteral("Timerlog aan") : QStringLiteral("Timerlog uit"));
    });
    QAction* published = expert->addAction(QStringLiteral("ActionTest"));
    published->setObjectName(QStringLiteral("ActionTestx"));
    published->setToolTip(QStringLiteral("ActionTest Is gepubliceerd Ja/Nee"));
    connect(published, &QAction::triggered, this, [this] {
        if (m_parts.datamodule && m_parts.datamodule->QueryTavo.Active() &&
            !m_parts.datamodule->QueryTavo.IsEmpty())
            m_parts.status->Userinfo(TTavoDocPub::PublishNeeded(m_parts.datamodule->QueryTavo)
                                         ? QStringLiteral("Publish needed")
                                         : QStringLiteral("Is published"));
    });
    QAction* roots = expert->addAction(QStringLiteral("Test Roots"));
    roots->setObjectName(QStringLiteral("ActionTestRoots"));
    connect(roots, &QAction::triggered, this, [this] {
        for (const QString& line : TestRootsLines(TPaths(*m_parts.settings)))
            m_parts.memo->appendPlainText(line);
    });
    QAction* speed = expert->addAction(QStringLiteral("Speedtest"));
    speed->setObjectName(QStringLiteral("ActionTestSpeed"));
    connect(speed, &QAction::triggered, this, [this] { ActionTestSpeedExecute(); });
    QAction* deleteFiles = expert->addAction(QStringLiteral("TestDeleteFiles"));
    deleteFiles->setObjectName(QStringLiteral("TestDeleteFiles"));
    connect(deleteFiles, &QAction::triggered, this, [this] { TestDeleteFilesClick(); });
    QAction* appPaths = expert->addAction(QStringLiteral("TellAppPaths"));
    appPaths->setObjectName(QStringLiteral("ActionTellAppPaths"));
    appPaths->setToolTip(QStringLiteral("De programmapaden in Memo1"));
    connect(appPaths, &QAction::triggered, this, [this] {
        QStringList lines;
        TellAppPaths(lines);
        for (const QString& line : lines)
            m_parts.memo->appendPlainText(line);
    });
}

bool ToolMailer::Send(const TMailRequest& mail, QString* error)
{
    return SendTavoMail(mail, error);
}

void TToolCommands::sendMail(const TMailRequest& mail)
{
    m_parts.status->Userinfo(QStringLiteral("Sendmail:") + mail.to);
    QString error;
    static ToolMailer desktop;
    const bool sent = (m_mailer ? m_mailer : &desktop)->Send(mail, &error);
    if (!sent)
        ShowTimedMessage(QStringLiteral("Mail versturen niet gelukt") +
                         (error.isEmpty() ? QString() : u'\n' + error));
}

TMailRequest TToolCommands::ActionSendFeedbackExecute()
{
    TMailRequest mail;
    mail.to = DeploymentSetting(kSupportMailVariable);
    mail.attachments = GetTempDir() + QStringLiteral("mapping.txt");
    mail.body = QStringLiteral("Hallo Support,<br><br>Ik constateer:<br>Screenshot:<br><br>") +
                (m_parts.window ? m_parts.window->ConnectionStatusHtml() : QString()) +
                QStringLiteral("<br>Locatie:Kantoor/buiten kantoor<br><br>Mijn tip:");
    mail.subject = QStringLiteral("Feedback over Tavo (drive ") +
                   QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + u' ' +
                   GetThisversion() + QStringLiteral("):");
    if (mail.to.isEmpty()) {
        ShowTimedMessage(
            QStringLiteral("Geen adres ingesteld (%1)").arg(QLatin1String(kSupportMailVariable)));
        return mail;
    }
    sendMail(mail);
    return mail;
}

TMailRequest TToolCommands::BtnTOutlookMailClick()
{
    TMailRequest mail;
    mail.to = DeploymentSetting(kTestMailVariable);
    if (mail.to.isEmpty())
        mail.to = m_parts.settings->ThisUser.Get().MyEmail;
    mail.attachments = GetTempDir() + QStringLiteral("$$login.txt");
    mail.body = QStringLiteral("Beste ...");
    mail.subject = QStringLiteral("test mail door Outlook");
    if (mail.to.isEmpty()) {
        ShowTimedMessage(
            QStringLiteral("Geen testadres ingesteld (%1)").arg(QLatin1String(kTestMailVariable)));
        return mail;
    }
    sendMail(mail);
    return mail;
}

void TToolCommands::BrowseForFolder1Execute()
{
    const QString folder = CurrentUserInteraction().SelectFolder(
        WindowsEnvironmentValue(QStringLiteral("USERPROFILE")), QStringLiteral("/"));
    m_parts.status->Userinfo(folder.isEmpty() ? QStringLiteral("Geen folder gekozen")
                                              : QStringLiteral("Folder: ") + folder);
}

void TToolCommands::ListViewPicturesShow(const QString& folder)
{
    static const QString kKinds = QStringLiteral(".bmp,.png,.gif,.jpg,.jpeg,.tif,.eps,.mp4,");
    QFileInfoList pictures;
    const QDir dir(LocalPath(folder));
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::NoSort)) {
        const QString ext = u'.' + info.suffix().toLower() + u',';
        if (!info.suffix().isEmpty() && kKinds.contains(ext))
            pictures << info;
    }
    m_parts.status->Userinfo(QStringLiteral("%1 Afbeeldingen worden verwerkt").arg(pictures.size()));
    std::stable_sort(pictures.begin(), pictures.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    m_parts.status->Userinfo(QStringLiteral("gesorteerd op datumtijd (%1)").arg(QStringLiteral("up")));
    QStringList files;
    for (const QFileInfo& info : pictures)
        files << info.absoluteFilePath();
    QString templateText;
    QFile in(LocalPath(TPaths(*m_parts.settings).GetRootTemplatesWww() +
                       QStringLiteral("#TAVOmediagallery.html")));
    if (in.open(QIODevice::ReadOnly))
        templateText = QString::fromUtf8(in.readAll());
    const QString page = MediaGalleryFromList(files, templateText);
    m_parts.memo->setPlainText(page);
    m_parts.browser->BrowseMemoAsLocalPage(page.split(u'\n'));
}

void TToolCommands::Button2Click()
{
    // The user's own overview first, then the current projects, then all.
    const QString user = m_parts.settings->ThisUser.Get().Username;
    for (TProjectsOverview kind :
         {TProjectsOverview::Mine, TProjectsOverview::Current, TProjectsOverview::All}) {
        const QString file = TPaths(*m_parts.settings).GetRootIndex() + ProjectsOverviewFileName(kind, user);
        if (LocalFileExists(file) && m_parts.browser->WebBrowserMainShowFilename(file))
            return;
    }
    emit projectAdministrationRequested();
}

void TToolCommands::ActionQRdocExecute()
{
    const QString file = m_parts.documentList->CurrentFile();
    if (file.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Selecteer eerst een bestand svp"));
        return;
    }
    if (!m_parts.datamodule || !m_parts.datamodule->QueryTavo.Active() ||
        m_parts.datamodule->QueryTavo.IsEmpty())
        return;
    Dataset& ds = m_parts.datamodule->QueryTavo;
    if (ds.FieldText(QStringLiteral("docid")).isEmpty())
        return;
    auto* qr = m_parts.auxiliaryForms.Get<TFormQR>();
    const QString link = CurrentWebDocLink(TPaths(*m_parts.settings), file, ds);
    m_parts.status->Userinfo(QStringLiteral("QRcode link to:") + link);
    if (!qr)
        return;
    const bool drawings = m_parts.panels->StreamLabel() == QLatin1String("Tekeningen");
    qr->setWindowTitle(
        drawings ? ds.FieldText(QStringLiteral("tnr")) + u'-' + ds.FieldText(QStringLiteral("onderw"))
                 : TPaths(*m_parts.settings).GetCurrentPrnr() + u'-' + ds.FieldText(QStringLiteral("betr")));
    qr->PrepareForUrl(link);
    qr->show();
}

void TToolCommands::TestQueryUnion()
{
    if (!m_parts.datamodule)
        return;
    // Incoming and outgoing correspondence in one grid. The rows of a union
    // belong to no table, so the grid shows them without editing them.
    Dataset& query = m_parts.datamodule->QueryTavo;
    query.Close();
    const QString sql =
        QStringLiteral("( SELECT  * FROM i_nrs UNION SELECT * FROM w_nrs ) ORDER BY Datum ASC");
    query.SetSQL(sql);
    m_parts.status->Userinfo(sql);
    // Fields are made anew at each open, so the next stream edits again;
    // until then no edit of a union row can be posted into either table.
    if (query.Open())
        for (int i = 0; i < query.FieldCount(); ++i)
            query.Fields(i)->SetReadOnly(true);
}

void TToolCommands::TestUrlToStrings()
{
    const QString address = QStringLiteral(
        "https://gebruiker:geheim@www.voorbeeld.nl:8080/map/pagina.html?project=1001&stroom=Ingekomen");
    QStringList lines;
    UrlParamsToStrings(address, lines);
    lines << address;
    m_parts.memo->setPlainText(lines.join(u'\n'));
}

void TToolCommands::ActionRefreshDBGridExecute()
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    m_parts.recordFiles->TreeviewFilesReset();
    m_parts.recordFiles->ListViewOpenReset();
    m_parts.recordFiles->ActionSearchDoc();
    if (m_parts.streams)
        m_parts.streams->TabControl1Change();
    m_parts.status->Userinfo(QStringLiteral("Grid bijgewerkt in :") +
                             QString::number(stopwatch.elapsed() / 1000.0, 'f', 3));
}

void TToolCommands::ActionMyDropBoxExecute()
{
    QString folder = m_parts.settings->ThisUser.Get().MyDropbox;
    EnvironmentVariablesExpand(folder);
    m_parts.status->Userinfo(QStringLiteral("Opening DropBox:") + folder);
    if (folder.isEmpty() || !LocalDirectoryExists(folder)) {
        m_parts.status->Userinfo(QStringLiteral("No Dropbox found"));
        return;
    }
    emit folderShowRequested(folder);
}

// ---- test tools of the expert page ----

QWidget* TToolCommands::BuildTestTools(QWidget* page)
{
    auto row = [page](const char* name) {
        auto* bar = new QWidget(page);
        bar->setObjectName(QString::fromLatin1(name));
        auto* layout = new QHBoxLayout(bar);
        layout->setContentsMargins(0, 0, 0, 0);
        return bar;
    };
    // Two rows, so the page never makes the window wider.
    QWidget* bar = row("PanelTestTools");
    QWidget* bar2 = row("PanelTestTools2");
    auto* layout = static_cast<QHBoxLayout*>(bar->layout());
    auto* layout2 = static_cast<QHBoxLayout*>(bar2->layout());
    auto buttonIn = [this](QWidget* into, const char* name, const QString& caption, const QString& hint,
                           std::function<void()> run) {
        auto* b = new QPushButton(caption, into);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, std::move(run));
        into->layout()->addWidget(b);
        return b;
    };
    auto button = [&buttonIn, bar](const char* name, const QString& caption, const QString& hint,
                                   std::function<void()> run) {
        return buttonIn(bar, name, caption, hint, std::move(run));
    };
    auto button2 = [&buttonIn, bar2](const char* name, const QString& caption, const QString& hint,
                                     std::function<void()> run) {
        return buttonIn(bar2, name, caption, hint, std::move(run));
    };
    StringGrid2 = new QTableWidget(page);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setVisible(false);
    button("BtnShowVars", QStringLiteral("ShowVars"), QStringLiteral("PIvarsToStringgrid"),
           [this] { BtnShowVarsClick(); });
    button("BtnTOutlookMail", QStringLiteral("OutlookMailtest"),
           QStringLiteral("Testmail naar het testadres"), [this] { BtnTOutlookMailClick(); });
    button("BtnTest", QStringLiteral("Selecteer folder"), QStringLiteral("Selecteer folder"),
           [this] { BrowseForFolder1Execute(); });
    button("BtnDateTest", QStringLiteral("DateTest"), QStringLiteral("Test een paar datums"), [this] {
        for (const QString& line : DateTestLines())
            m_parts.memo->appendPlainText(line);
    });
    button("BtnWindowsVars", QStringLiteral("WindowsVars"), QStringLiteral("Log WindowsSettings"),
           [this] { BtnWindowsVarsClick(); });
    button("BtnInitPeriodes", QStringLiteral("Init Periodes"), QString(), [this] { BtnInitPeriodesClick(); });
    button("BtnAllInOneTell", QStringLiteral("Tell AllInOne"),
           QStringLiteral("Verbinding sluiten, beschrijven en opnieuw maken"),
           [this] { BtnAllInOneTellClick(); });
    button("BtnQueryFilterShow", QStringLiteral("ShowFilter"), QString(), [this] {
        if (m_parts.datamodule)
            m_parts.memo->appendPlainText(QStringLiteral("Filter=") + m_parts.datamodule->QueryTavo.Filter());
    });
    button("BtnTellFilter", QStringLiteral("Tell Filter"), QString(), [this] {
        if (m_parts.datamodule)
            m_parts.status->Userinfo(QStringLiteral("Filter:") + m_parts.datamodule->QueryTavo.Filter());
    });
    auto* ini = new QComboBox(bar);
    ini->setObjectName(QStringLiteral("CmbBoxSelectIniToLoad"));
    ini->setPlaceholderText(QStringLiteral("<Select ini to load>"));
    ini->addItems({QStringLiteral("ThisUser"), QStringLiteral("ThisCompany"), QStringLiteral("ThisSystem")});
    ini->setCurrentIndex(-1);
    connect(ini, &QComboBox::activated, this,
            [this, ini](int index) { CmbBoxSelectIniToLoadChoose(ini->itemText(index)); });
    layout->addWidget(ini);
    auto* tests = new QComboBox(bar);
    tests->setObjectName(QStringLiteral("ComboBox3"));
    tests->setPlaceholderText(QStringLiteral("<Testen>"));
    tests->addItems({QStringLiteral("Speedtest"), QStringLiteral("Test Roots"),
                     QStringLiteral("Tell Cachfile location"), QStringLiteral("Fastes Projectlistread")});
    tests->setCurrentIndex(-1);
    connect(tests, &QComboBox::activated, this, [this, tests](int index) {
        const QString entry = tests->itemText(index).toLower();
        if (entry == QLatin1String("speedtest"))
            ActionTestSpeedExecute();
        else if (entry == QLatin1String("test roots"))
            for (const QString& line : TestRootsLines(TPaths(*m_parts.settings)))
                m_parts.memo->appendPlainText(line);
        else if (entry == QLatin1String("tell cachfile location"))
            TellCacheFileLocation();
        else if (entry == QLatin1String("fastes projectlistread"))
            ProjectListReadTiming();
    });
    layout->addWidget(tests);
    auto* tester = new QComboBox(bar);
    tester->setObjectName(QStringLiteral("CmbBoxTester"));
    tester->setPlaceholderText(QStringLiteral("<Tester>"));
    tester->setToolTip(QStringLiteral("Dubbelklik voor test"));
    // Each entry carries its command; the text is only what the user reads.
    static constexpr struct
    {
        const char* text;
        void (TToolCommands::*run)();
    } testers[] = {{"TestQueryUnion", &TToolCommands::TestQueryUnion},
                   {"TestUrlToStrings", &TToolCommands::TestUrlToStrings}};
    for (int i = 0; i < int(std::size(testers)); ++i)
        tester->addItem(QString::fromLatin1(testers[i].text), i);
    tester->setCurrentIndex(-1);
    connect(tester, &QComboBox::activated, this, [this, tester](int index) {
        bool ok = false;
        const int entry = tester->itemData(index).toInt(&ok);
        if (ok && entry >= 0 && entry < int(std::size(testers)))
            (this->*testers[entry].run)();
    });
    layout->addWidget(tester);
    layout->addStretch(1);

    button2("BtnTellFields", QStringLiteral("TellFields"), QString(), [this] { BtnTellFieldsClick(); });
    button2("BtnTellModelFiles", QStringLiteral("TellModelFiles"),
            QStringLiteral("De modelbestanden in Memo1"), [this] {
                for (const QString& file : m_parts.settings->Documents.ModelFiles)
                    m_parts.memo->appendPlainText(file);
            });
    button2("BtmImagelistExport", QStringLiteral("ExportImagelists"),
            QStringLiteral("De pictogrammen en de opdrachten van het programma in een ontwikkelmap"),
            [this] { BtmImagelistExportClick(); });
    button2("ButtonTestGlobalCounterReset", QStringLiteral("CounterReset"),
            QStringLiteral("De teller van de stroomopvragingen op 0"), [this] {
                m_parts.settings->Database.ResearchCount = 0;
                m_parts.status->Userinfo(QStringLiteral("ResearchCount=0"));
            });
    button2("BtnCountDown", QStringLiteral("BtnCountDown"),
            QStringLiteral("Een minuut aftellen in de statusregel"), [this] { BtnCountDownClick(); });
    // A date picker whose month calendar shows the week numbers.
    auto* picker = new QDateEdit(QDate::currentDate(), bar2);
    picker->setObjectName(QStringLiteral("DateTimePicker1"));
    picker->setCalendarPopup(true);
    picker->calendarWidget()->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    connect(picker, &QDateEdit::dateChanged, this, &TToolCommands::DateTimePicker1Change);
    layout2->addWidget(picker);
    layout2->addStretch(1);

    auto* box = new QWidget(page);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    // The rows scroll sideways rather than widening the window.
    for (QWidget* row : {bar, bar2}) {
        auto* scroll = new QScrollArea(box);
        scroll->setObjectName(QStringLiteral("Scroll") + row->objectName());
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(row);
        scroll->setFixedHeight(row->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
        column->addWidget(scroll);
    }
    column->addWidget(StringGrid2);
    return box;
}

void TToolCommands::BtnTellFieldsClick()
{
    const QStringList fields = m_parts.callbacks ? m_parts.callbacks->QueryFilterFields : QStringList();
    m_parts.memo->appendPlainText(QStringLiteral("QueryFilterfields: aantal velden=") +
                                  QString::number(fields.size()));
    for (const QString& field : fields)
        m_parts.memo->appendPlainText(field);
}

void TToolCommands::BtnCountDownClick()
{
    if (!m_countDown) {
        m_countDown = new QTimer(this);
        m_countDown->setInterval(1000);
        connect(m_countDown, &QTimer::timeout, this, [this] {
            const double left = CountDownSeconds - m_countDownClock.elapsed() / 1000.0;
            if (left > 0.0) {
                m_parts.status->Userinfo(QStringLiteral("Aftellen: %1").arg(left, 0, 'f', 2));
                TraceLine(QStringLiteral("%1").arg(int(left) % 60, 2, 10, QLatin1Char('0')));
                return;
            }
            m_countDown->stop();
            m_parts.status->Userinfo(QStringLiteral("Klaar Aftellen: %1").arg(left, 0, 'f', 2));
        });
    }
    m_countDownClock.start();
    m_countDown->start();
    m_parts.status->Userinfo(QStringLiteral("Aftellen: %1").arg(double(CountDownSeconds), 0, 'f', 2));
}

void TToolCommands::DateTimePicker1Change(const QDate& date)
{
    const TDateTime moment = TDateTime::fromQDate(date);
    m_parts.status->Userinfo(
        QStringLiteral("Date:%1 (%2)").arg(qint64(moment.datePart())).arg(DateToStr(moment)));
}

void TToolCommands::BtnShowVarsClick()
{
    StringGrid2->setVisible(!StringGrid2->isVisible());
    if (!StringGrid2->isVisible())
        return;
    const QList<QPair<QString, QString>> vars = {
        {QStringLiteral("GetrootIcons"), TPaths(*m_parts.settings).GetrootIcons()},
        {QStringLiteral("GetMailPreLocation"), TPaths(*m_parts.settings).GetMailPre()},
        {QStringLiteral("GetMailPostLocation"), TPaths(*m_parts.settings).GetMailPost()},
        {QStringLiteral("GetPublicationPreLocation"), TPaths(*m_parts.settings).GetPublPre()},
        {QStringLiteral("GetPublicationPostLocation"), TPaths(*m_parts.settings).GetPublPost()},
        {QStringLiteral("TempHtmlLocation"), TPaths(*m_parts.settings).GetTempHtmlRoot()},
        {QStringLiteral("NewsgroupExtension"), m_parts.settings->ThisCompany.Get().CompanyNewsgroupExt},
        {QStringLiteral("RootApps"), TPaths(*m_parts.settings).GetAppsRoot()},
        {QStringLiteral("GetMyProjectsPath"), m_parts.settings->ThisUser.Get().MyProjects},
        {QStringLiteral("Projectindex"), TPaths(*m_parts.settings).GetRootIndex()},
        {QStringLiteral("GetRootSearch"), TPaths(*m_parts.settings).GetRootSearch()},
        {QStringLiteral("GetRootIngekomen"), TPaths(*m_parts.settings).GetRootIngekomen()},
        {QStringLiteral("GetRootScans"), TPaths(*m_parts.settings).GetRootScans()},
        {QStringLiteral("GetrootPubl"), TPaths(*m_parts.settings).GetrootPubl()},
        {QStringLiteral("ThisUser.MyLastProject"), m_parts.settings->ThisUser.Get().MyLastProject},
        {QStringLiteral("GetProjectNewsmail"), m_parts.settings->ThisCompany.Get().CompanyProjectNewsMail},
        {QStringLiteral("GetSmsfrom"), TPaths(*m_parts.settings).GetMySmsFrom()},
        {QStringLiteral("GetRoamingUserAppDataPath"), GetHomeFolder()},
        {QStringLiteral("GetVekUserAppDataPath"), GetVekUserAppDataPath()},
        {QStringLiteral("GetAllUsersAppDataPath"), GetCommonAppDataFolder()},
        {QStringLiteral("GetVekAllUsersAppDataPath"), GetVekAllUsersAppDataPath()},
        {QStringLiteral("GetFavoritesPath"), GetFavoritesFolder()},
        {QStringLiteral("AppIniName"), m_parts.settings->ThisUser.Get().UserIniFilename},
        {QStringLiteral("ZTGetUserName"), GetWindowsUserName()},
        {QStringLiteral("Ctemp"), QDir::tempPath()},
    };
    StringGrid2->clear();
    StringGrid2->setColumnCount(2);
    StringGrid2->setHorizontalHeaderLabels({QStringLiteral("Naam"), QStringLiteral("Waarde")});
    StringGrid2->setRowCount(int(vars.size()));
    for (int row = 0; row < vars.size(); ++row) {
        StringGrid2->setItem(row, 0, new QTableWidgetItem(vars[row].first));
        StringGrid2->setItem(row, 1, new QTableWidgetItem(vars[row].second));
        m_parts.memo->appendPlainText(vars[row].first + u'=' + vars[row].second);
    }
    StringGrid2->resizeColumnsToContents();
}

void TToolCommands::BtnWindowsVarsClick()
{
    m_parts.memo->clear();
    LogLine(QStringLiteral("AllUsersRoamingServer=") + GetVekThisCompanyDataPath());
    LogLine(QStringLiteral("ThisUserRoamingServer=") + m_parts.settings->ThisUser.Get().ServerIni);
    LogLine(QStringLiteral("AllUsersIniFilename=") + GetVekAllUserAppIni());
    LogLine(QStringLiteral("ThisUserIniFilename=") + m_parts.settings->ThisUser.Get().UserIniFilename);
    LogLine(QStringLiteral("From:") + GetVekAllUserAppIni() + QStringLiteral("Location,Importpath=") +
            m_parts.settings->ThisUser.Get().MyTavoPort);
    LogLine(TPaths(*m_parts.settings).EnvironmentInfo());
}

void TToolCommands::CmbBoxSelectIniToLoadChoose(const QString& entry)
{
    QString file;
    if (entry == QLatin1String("ThisUser"))
        file = m_parts.settings->ThisUser.Get().UserIniFilename.isEmpty()
                   ? GetVekUserAppIni()
                   : m_parts.settings->ThisUser.Get().UserIniFilename;
    else if (entry == QLatin1String("ThisCompany"))
        file = GetVekAllUserAppIni();
    else if (entry == QLatin1String("ThisSystem"))
        file = m_parts.settings->ThisSystem.Get().SystemIniFilename;
    m_parts.status->Userinfo(QStringLiteral("Filename=") + file);
    QFile in(LocalPath(file));
    if (file.isEmpty() || !in.open(QIODevice::ReadOnly)) {
        MessageDlg(QStringLiteral("Kan niet lezen: ") + file, MsgDlgType::mtError, mbOK);
        return;
    }
    // The expert sees the settings, not the passwords stored among them.
    m_parts.memo->setPlainText(MaskIniLines(QString::fromUtf8(in.readAll()).split(u'\n')).join(u'\n'));
}

void TToolCommands::BtnInitPeriodesClick()
{
    QString begin = QStringLiteral("2010");
    QString end = QString::number(QDate::currentDate().year());
    if (!InputQuery(QStringLiteral("Periode instellen"), QStringLiteral("Beginjaar"), begin) ||
        !InputQuery(QStringLiteral("Periode instellen"), QStringLiteral("Eindjaar"), end))
        return;
    bool okBegin = false;
    bool okEnd = false;
    const int from = begin.trimmed().toInt(&okBegin);
    const int to = end.trimmed().toInt(&okEnd);
    if (!okBegin || !okEnd) {
        MessageDlg(QStringLiteral("'%1' is geen geldig jaar").arg(okBegin ? end : begin), MsgDlgType::mtError,
                   mbOK);
        return;
    }
    if (!m_parts.datamodule || !m_parts.datamodule->Connected()) {
        m_parts.status->Userinfo(QStringLiteral("Geen database verbinding"));
        return;
    }
    QString error;
    const int added = InitPeriodes(m_parts.datamodule->MyConnection1.Database(), from, to, &error);
    if (added < 0)
        MessageDlg(QStringLiteral("Perioden niet aangemaakt: ") + error, MsgDlgType::mtError, mbOK);
    else
        m_parts.status->Userinfo(
            QStringLiteral("%1 perioden toegevoegd (%2-%3)").arg(added).arg(from).arg(to));
}

void TToolCommands::BtnAllInOneTellClick()
{
    if (!m_parts.datamodule)
        return;
    TDatamoduleTavo& dm = *m_parts.datamodule;
    emit programStateSaveRequested();
    dm.MyConnection1.Close();
    m_parts.memo->clear();
    QStringList lines;
    dm.ConnectionTell(lines);
    for (const QString& line : lines)
        m_parts.memo->appendPlainText(line);
    // The local reconnection: the same settings again, the grid where it was.
    emit programStateRestoreRequested();
    const QString server = dm.ParamValue(QStringLiteral("Server"));
    const QString database = dm.ParamValue(QStringLiteral("Database"));
    if (dm.Connected())
        ShowTimedMessage(QStringLiteral("Now connected to server %1, database %2").arg(server, database));
    else
        MessageDlg(QStringLiteral("Connection Failed to server %1, database %2").arg(server, database),
                   MsgDlgType::mtError, mbOK);
    const QString info = dm.reconnectinfo();
    TraceLine(info);
    m_parts.memo->appendPlainText(info);
}

void TToolCommands::ActionTestSpeedExecute()
{
    LogLine(QStringLiteral("Test TreeviewFilesReread"));
    m_parts.status->Userinfo(QStringLiteral("Indexeren..."));
    m_parts.recordFiles->TreeviewFilesReset();
    QElapsedTimer stopwatch;
    stopwatch.start();
    LogLine(QStringLiteral("TreeviewFilesReread:") + TPaths(*m_parts.settings).GetRootIngekomen());
    const bool project = m_parts.onlyThisPrnr && m_parts.onlyThisPrnr->isChecked();
    const QString prnr = TPaths(*m_parts.settings).GetCurrentPrnr();
    const QStringList folders = project ? QStringList{TPaths(*m_parts.settings).GetRootIngekomenOf(prnr),
                                                      TPaths(*m_parts.settings).GetRootSearchOf(prnr),
                                                      TPaths(*m_parts.settings).GetrootPublOf(prnr)}
                                        : QStringList{TPaths(*m_parts.settings).GetRootIngekomen(),
                                                      TPaths(*m_parts.settings).GetRootSearch(),
                                                      TPaths(*m_parts.settings).GetrootPubl()};
    for (const QString& folder : folders)
        m_parts.recordFiles->Index().TreeviewFilesAddRoot(folder);
    const int nodes = m_parts.recordFiles->Index().Count();
    const double secs = std::max(stopwatch.elapsed(), qint64(1)) / 1000.0;
    if (m_parts.settings->Switches.ExpertMode)
        m_parts.memoLog->appendPlainText(
            QStringLiteral("Reread Tree:%1Items in:%2").arg(nodes).arg(secs, 0, 'f', 3));
    m_parts.status->Userinfo(QStringLiteral("Reread Tree:%1 Items in:%2= %3 Files/sec")
                                 .arg(nodes)
                                 .arg(QString::number(secs, 'f', 3).replace(u'.', u','))
                                 .arg(qRound(nodes / secs)));
}

void TToolCommands::BtmImagelistExportClick()
{
    // Every image list of the image module that holds images (the older
    // bitmap lists stay empty here; the icons live in the collection's lists).
    QList<ImageListImages> lists;
    if (TDataModuleImg* module = DataModuleImg()) {
        for (const TImageList* list : module->ImageLists()) {
            if (list->Count() == 0)
                continue;
            ImageListImages images;
            images.name = list->Name;
            images.size = QSize(list->Width, list->Height);
            for (int i = 0; i < list->Count(); ++i)
                images.images << list->Icon(i);
            lists << images;
        }
    }
    // The main window's actions: those of its menus, and the buttons of its
    // tool bars (not the boxes and labels that sit on them).
    QList<ActionManagerListing> managers;
    if (auto* window = qobject_cast<QMainWindow*>(m_parts.memo->window())) {
        // Pages not shown yet are made, so their bars are listed too.
        for (TLazyPage* page : window->findChildren<TLazyPage*>())
            page->Ensure();
        managers << ActionManagerListing{QStringLiteral("ActionManagerMain"),
                                         MenuActions(window->menuBar()->actions())};
        QList<QAction*> buttons;
        for (const QToolBar* bar : window->findChildren<QToolBar*>())
            if (bar->window() == window)
                buttons << bar->actions();
        buttons.removeIf([](const QAction* a) { return a->text().isEmpty() && a->objectName().isEmpty(); });
        managers << ActionManagerListing{QStringLiteral("ActionManagerTop"), MenuActions(buttons),
                                         QSize(24, 24)};
    }
    QString folder, failure;
    const QStringList page = ExportIconsAndActions(lists, managers, QString(), &folder, &failure);
    m_parts.memo->setPlainText(page.join(u'\n'));
    if (!failure.isEmpty()) {
        m_parts.status->Userinfo(QStringLiteral("Niet geschreven: %1 (%2)").arg(failure, folder));
        return;
    }
    m_parts.status->Userinfo(QStringLiteral("Geexporteerd naar %1").arg(folder));
    ShellOpen(folder + QStringLiteral("index.html"));
}

void TToolCommands::TellCacheFileLocation()
{
    if (!m_parts.browser || !m_parts.status)
        return;
    TWebBrowser* view = m_parts.browser->View();
    // The engine starts on first show; the folder is the engine's to tell.
    if (view)
        view->StartEngine();
    m_parts.status->Userinfo(
        QStringLiteral("Webbrowser Cachefolder(%1), CachefileLocation:(%2)")
            .arg(view ? view->CacheFolder() : QString(), view ? view->CacheFolderName() : QString()));
}

void TToolCommands::ProjectListReadTiming()
{
    // The shared project list that the contact manager reads too.
    const QString folder = QStringLiteral("k:\\index");
    const QString file = folder + QStringLiteral("\\index.txt");
    TVekComboboxList* box = m_parts.projectBox;
    TDateTime moment;
    auto restart = [&moment] { moment = TDateTime::now(); };
    auto logged = [this, &moment](const QString& label) {
        m_parts.memoLog->appendPlainText(ElapsedSinceLabel(label, moment));
    };
    // A list that cannot be written ends the run with the project box's
    // list as it was.
    const QStringList before = box ? box->AllItems() : QStringList();
    auto save = [this, &file, box, &before](const QStringList& lines) {
        if (SaveLinesToFile(file, lines))
            return true;
        if (box)
            box->SetAllItems(before);
        m_parts.status->Userinfo(QStringLiteral("Kon %1 niet opslaan").arg(file));
        return false;
    };

    restart();
    QStringList lines;
    TPaths(*m_parts.settings).ListProjectDirs(folder, lines);
    if (box)
        box->SetAllItems(lines);
    if (!save(lines))
        return;
    if (box)
        box->SetAllItems({});
    logged(QStringLiteral("1a.FindDirsPrnrOnly to index.txt"));

    TDatamoduleTavo* dm = m_parts.datamodule;
    if (dm && dm->Connected()) {
        Dataset& temp = dm->Querytemp;
        auto keyAndText = [&temp](QStringList& into) {
            temp.Close();
            temp.SetSQL(QStringLiteral("select prnr,promschr from projstat"));
            if (temp.Open())
                DatasetToStringList2(temp, QStringLiteral("prnr"), QStringLiteral("promschr"), into);
            temp.Close();
        };
        auto names = [&temp](QStringList& into) {
            temp.Close();
            temp.SetSQL(QStringLiteral("select  CONCAT(prnr,' ',promschr) as naam from projstat"));
            if (temp.Open())
                for (temp.First(); !temp.Eof(); temp.Next())
                    into << temp.FieldText(QStringLiteral("naam"));
            temp.Close();
        };
        const std::pair<const char*, std::function<void(QStringList&)>> steps[] = {
            {"2a. DataModuleTavo.Querytemp to index.txt", keyAndText},
            {"2b DataModuleTavo.Querytemp to index.txt", names},
            {"2c DataModuleTavo.Querytemp", keyAndText},
        };
        for (const auto& [label, fill] : steps) {
            restart();
            lines.clear();
            fill(lines);
            if (!save(lines))
                return;
            logged(QString::fromLatin1(label));
        }
    } else {
        m_parts.status->Userinfo(QStringLiteral("Geen database verbinding"));
    }

    restart();
    QStringList fromFile;
    QFile saved(LocalPath(file));
    if (saved.open(QIODevice::ReadOnly))
        for (const QString& line :
             QString::fromUtf8(saved.readAll()).split(QRegularExpression(QStringLiteral("\r?\n"))))
            if (!line.isEmpty())
                fromFile << line;
    if (box)
        box->SetAllItems(fromFile);
    logged(QStringLiteral("3 ComboBoxListPrnr.AllItems.LoadFromFile"));
}

void TToolCommands::TestDeleteFilesClick()
{
    const QStringList files = m_parts.documentList->Files();
    if (files.isEmpty())
        return;
    // A test tool that throws files away asks first, naming them.
    if (MessageDlg(QStringLiteral("%1 bestanden naar de prullenbak?\r").arg(files.size()) + files.join(u'\r'),
                   MsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    for (const QString& file : files)
        if (TrashFileOrAskDelete(file) == TTrashResult::Cancelled)
            break;
    m_parts.recordFiles->TreeviewFilesRebuild();
    m_parts.recordFiles->ShowRecordFiles(false);
}

} // namespace tavo

namespace tavo {

void TToolCommands::AddConnectionCommands(QMenu* expert)
{
    QAction* free = expert->addAction(QStringLiteral("vrij"));
    free->setObjectName(QStringLiteral("BtnVrij"));
    free->setToolTip(QStringLiteral("Databaseverbinding vrijgeven of weer opnemen"));
    connect(free, &QAction::triggered, this, &TToolCommands::BtnVrijClick);
    QAction* writeVersion = expert->addAction(QStringLiteral("WriteVersion"));
    writeVersion->setObjectName(QStringLiteral("ActionExpertWriteVersion"));
    writeVersion->setToolTip(QStringLiteral("Schrijf huidige versie gegevens"));
    connect(writeVersion, &QAction::triggered, this, &TToolCommands::ActionExpertWriteVersionExecute);
}

void TToolCommands::BtnVrijClick()
{
    TDatamoduleTavo* dm = m_parts.datamodule;
    if (!dm)
        return;
    if (dm->Connected()) {
        emit programStateSaveRequested();
        dm->MyConnection1.Close();
    } else {
        emit programStateRestoreRequested();
    }
    if (m_parts.status)
        m_parts.status->Userinfo(dm->Connected() ? QStringLiteral("Databaseverbinding opgenomen")
                                                 : QStringLiteral("Databaseverbinding vrijgegeven"));
}

void TToolCommands::ActionExpertWriteVersionExecute()
{
    const QString version = GetThisversion();
    const QString written =
        WriteVersion(QCoreApplication::applicationFilePath(), QStringLiteral("TAVO"), version);
    if (m_parts.status)
        m_parts.status->Userinfo(written.isEmpty() ? QStringLiteral("TAVO versie %1").arg(version) : written);
}

} // namespace tavo
