#include "mainwindow/appshell/singleinstance.h"
#include "mainwindow/startup_ui.h"

#include "communication/formqr_ui.h"
#include "foundation/datasetdialogs_ui.h"
#include "foundation/recordeditor_ui.h"
#include "foundation/tavostyle_ui.h"
#include "mainwindow/startupvalues.h"
#include "mainwindow/testform_ui.h"
#include "mainwindow/windowstatus_ui.h"

#include "settings/checklist_ui.h"
#include "settings/environmentchecks.h"
#include "settings/globals.h"
#include "settings/settingstest.h"

#include "foundation/versioninfo.h"
#include "foundation/versionmarker.h"
#include "settings/appinfo.h"
#include "settings/appinfo_ui.h"
#include "tavoprocess.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QMainWindow>
#include <QMap>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QTableWidget>
#include <gtest/gtest.h>

// The running version the splash shows comes from this program's marker.
TAVO_DECLARE_VERSION_MARKER("7.7.7.7");

using namespace tavo;

namespace {

const QString kResume = "lopende TAVO sessie wordt hervat ...";
const QString kNotFound = "TAVO draait al, maar nog niet gevonden...";
const QString kTavodrive =
    "Tavodrive (K:) niet gevonden,\r\nTip: Check de toegang tot de Tavodrive in Fileexplorer";

const QStringList kAnnouncements = {"Load Tavolink",
                                    "Load ModuleLogo",
                                    "Load ModuleLogo2",
                                    "Load Logging",
                                    "Load DBEdit",
                                    "Load RSS",
                                    "Load ThemesCheck",
                                    "Load ThemePick",
                                    "Load PrintFile",
                                    "Load Comboboxform",
                                    "Start PagesDlg",
                                    "Start FormInfo",
                                    "Start FormSms",
                                    "Start FormWP",
                                    "Start FormDBFilter",
                                    "Start FormDBHtml",
                                    "Start FormDBTextSearch",
                                    "Start FormVTSearchAndReplace",
                                    "Start FormFTP",
                                    "Start FormAppInfo",
                                    "Start QRcode",
                                    "Start FormDecompose",
                                    "Run..."};

void saveScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        widget.grab().save(folder + "/" + name + ".png");
}

class StartupTest : public tavotest::SettingsTest
{
protected:
    QString instanceFolder() const { return sandbox.tempDir(); }

    // Steps without a database module and with a bare main window (caption
    // "TAVO" and its log memo, the status's log): the sequence itself is
    // under test here; the real window on a real database is the program
    // walk's.
    struct WithoutDatabase : TStartupSteps
    {
        void CreateDatabaseModule(TTavoStartup&) const override {}
        QMainWindow* CreateMainWindow(TTavoStartup&) const override
        {
            // The real window reads the user's settings here.
            ProgramSettings().ThisUser.Edit()->UserIniFilename = "tavo.ini";
            auto* window = new QMainWindow;
            window->setWindowTitle("TAVO");
            auto* memo = new QPlainTextEdit(window);
            memo->setObjectName("MemoLog");
            window->setCentralWidget(memo);
            status = std::make_unique<TWindowStatus>(window, ProgramSettings().MyClouds);
            status->Attach(nullptr, nullptr, nullptr, memo);
            return window;
        }
        StatusServices* MainWindowStatus(TTavoStartup&) const override { return status.get(); }
        mutable std::unique_ptr<TWindowStatus> status;
    };
    const WithoutDatabase withoutDatabase;

    QStringList messages(ScriptedUserInteraction::Kind kind) const
    {
        QStringList texts;
        for (const auto& p : ui.Prompts())
            if (p.kind == kind)
                texts << p.text;
        return texts;
    }
};

// The whole start up to the message loop: the announcements in order, the
// step-13 line with the running version, the modules and the main window,
// the log line, and a second start that brings this run's window forward.
TEST_F(StartupTest, FullStartThenASecondInstanceResumesIt)
{
    // The splash's bottom line as the auxiliary forms' creation finds it.
    struct Steps : WithoutDatabase
    {
        QString DBInfostr(TTavoStartup&) const override { return QString("MYSQL tavo@localhost"); }
        void CreateAuxiliaryForm(TTavoStartup& s, const QMetaObject& form) const override
        {
            if (line13.isEmpty() && s.Splash()) {
                line13 = s.Splash()->BottomText();
                saveScreenshot(*s.Splash(), "startup-splash");
            }
            TStartupSteps::CreateAuxiliaryForm(s, form);
        }
        mutable QString line13;
    } steps;
    const QString& line13 = steps.line13;

    TTavoStartup first(steps, instanceFolder());
    ASSERT_EQ(first.Run(), TStartupOutcome::MessageLoop);
    EXPECT_TRUE(first.EntersMessageLoop());
    EXPECT_TRUE(ui.Prompts().isEmpty()) << ui.MessageTexts().join('|').toStdString();

    EXPECT_EQ(first.Announcements(), kAnnouncements);
    EXPECT_EQ(first.CreatedForms(),
              (QStringList{"TDataModuleImg", "TFormPIndex", "TForm1", "TFormLeftIndex", "TFormBrowser",
                           "TFormLog", "TFormDBEdit", "TFormThemeCheck", "TFormThemePick", "TFormPrintFile",
                           "TFormCombobox", "TFormChecklist", "TFormInfo", "TFormDBFilter", "TFormDBHtml",
                           "TFormTavoFTP", "TFormQR"}));
    EXPECT_NE(first.AuxiliaryForm<TFormChecklist>(), nullptr);
    EXPECT_NE(first.AuxiliaryForm<TFormDBEdit>(), nullptr);
    EXPECT_NE(first.AuxiliaryForm<TFormDBHtml>(), nullptr);
    EXPECT_EQ(line13, QCoreApplication::applicationFilePath() + " - (7.7.7.7) -  MYSQL tavo@localhost");

    ASSERT_NE(first.Splash(), nullptr);
    EXPECT_TRUE(
        QRegularExpression("^\\d\\d:\\d\\d\\d? Run\\.\\.\\.$").match(first.Splash()->BottomText()).hasMatch())
        << first.Splash()->BottomText().toStdString();
    saveScreenshot(*first.Splash(), "startup-splash-run");
    ASSERT_NE(first.ImageModule(), nullptr);
    EXPECT_EQ(DataModuleImg(), first.ImageModule());
    ASSERT_NE(first.MainWindow(), nullptr);
    EXPECT_EQ(first.MainWindow()->windowTitle(), "TAVO");
    auto* memo = first.MainWindow()->findChild<QPlainTextEdit*>("MemoLog");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(QRegularExpression("^TAVO started:\\d\\d,\\d\\d\\d$").match(memo->toPlainText()).hasMatch())
        << memo->toPlainText().toStdString();

    EXPECT_TRUE(TimerlogEnabled());
    EXPECT_GT(LastDeactivated().days(), 40000.0);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "TAVO");
    EXPECT_EQ(StyleName(QApplication::style()).toLower(), "fusion");

    // Showing the main window closes the splash.
    EXPECT_TRUE(first.Splash()->isVisible());
    first.MainWindow()->show();
    saveScreenshot(*first.MainWindow(), "startup-mainwindow-bare");
    EXPECT_FALSE(first.Splash()->isVisible());

    // A second start by the same user.
    first.MainWindow()->showMinimized();
    TTavoStartup second(withoutDatabase, instanceFolder());
    EXPECT_EQ(second.Run(), TStartupOutcome::SecondInstanceResumed);
    EXPECT_FALSE(second.EntersMessageLoop());
    EXPECT_EQ(ui.MessageTexts(), QStringList{kResume});
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_EQ(ui.Prompts().first().kind, ScriptedUserInteraction::Kind::Timed);
    EXPECT_EQ(ui.Prompts().first().milliseconds, 1500);
    EXPECT_TRUE(first.MainWindow()->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(second.Splash(), nullptr);
    EXPECT_EQ(second.ImageModule(), nullptr);
    EXPECT_TRUE(second.CreatedForms().isEmpty());

    // Once the first run has ended, a new start is a first instance again.
    first.Shutdown();
    TSingleInstance third(instanceFolder());
    EXPECT_EQ(third.Acquire(), TSingleInstance::Claim::First);
}

// An instance that runs but has no main window yet, or has not started
// answering at all, gets the second start its own message, and it ends.
// The auxiliary forms are registered in the start's order but made when
// first asked for: a start that never opens one never pays for it.
TEST_F(StartupTest, AuxiliaryFormsAreMadeWhenFirstAskedFor)
{
    TTavoStartup startup(withoutDatabase, instanceFolder());
    ASSERT_EQ(startup.Run(), TStartupOutcome::MessageLoop);
    EXPECT_TRUE(startup.CreatedForms().contains("TFormQR"));
    auto made = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<TFormQR*>(w) != nullptr;
        return n;
    };
    EXPECT_EQ(made(), 0);
    QWidget* qr = startup.AuxiliaryForm<TFormQR>();
    ASSERT_NE(qobject_cast<TFormQR*>(qr), nullptr);
    EXPECT_EQ(made(), 1);
    EXPECT_EQ(startup.AuxiliaryForm<TFormQR>(), qr);
    EXPECT_EQ(made(), 1);
    EXPECT_EQ(startup.AuxiliaryForm<QDialog>(), nullptr);
}

// The expert tools' test window is registered right after the main window
// and made when opened: its button fetches the typed address into its memo,
// and a failed fetch says why there.
TEST_F(StartupTest, TheTestWindowFetchesTheTypedAddress)
{
    const QString base = qEnvironmentVariable("TAVO_TEST_HTTP_URL");
    const QString root = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
    if (base.isEmpty() || root.isEmpty())
        GTEST_SKIP() << "TAVO_TEST_HTTP_URL is not set: no test web server (run scripts/test)";
    // A page of this test's own: the server's folder is shared by all tests.
    const QString page = "testform-" + QString::number(QCoreApplication::applicationPid()) + ".txt";
    {
        QFile f(root + "/" + page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antwoord van de testserver");
    }
    TTavoStartup startup(withoutDatabase, instanceFolder());
    ASSERT_EQ(startup.Run(), TStartupOutcome::MessageLoop);
    EXPECT_EQ(startup.CreatedForms().mid(1, 3), (QStringList{"TFormPIndex", "TForm1", "TFormLeftIndex"}));
    auto* test = startup.AuxiliaryForm<TForm1>();
    ASSERT_NE(test, nullptr);
    const struct
    {
        QString address;
        QString memoStart;
    } cases[] = {
        {base + page, "antwoord van de testserver"},
        {base + "ontbreekt.html", "Error downloading data: "},
        {"http://127.0.0.1:1/", "Error downloading data: "},
    };
    for (const auto& c : cases) {
        test->Edit1->setText(c.address);
        test->Button1->click();
        EXPECT_TRUE(test->Memo1->toPlainText().startsWith(c.memoStart))
            << c.address.toStdString() << ": " << test->Memo1->toPlainText().toStdString();
    }
    EXPECT_GT(test->Memo1->toPlainText().size(), QString("Error downloading data: ").size())
        << "the reason is told";
    test->show();
    saveScreenshot(*test, "testform");
}

TEST_F(StartupTest, SecondInstanceWhileTheFirstIsStillStarting)
{
    for (const bool listening : {true, false}) {
        SCOPED_TRACE(listening ? "answering, no window" : "lock only");
        ui.Clear();
        TSingleInstance running(instanceFolder());
        std::unique_ptr<QLockFile> lockOnly;
        if (listening) {
            // Answering before any window was handed to it.
            ASSERT_EQ(running.Acquire(), TSingleInstance::Claim::First);
        } else {
            lockOnly = std::make_unique<QLockFile>(running.LockFileName());
            ASSERT_TRUE(lockOnly->tryLock(0));
        }

        TTavoStartup second(withoutDatabase, instanceFolder());
        second.InstanceAnswerTimeoutMs = 500;
        EXPECT_EQ(second.Run(), TStartupOutcome::SecondInstanceNotFound);
        EXPECT_EQ(messages(ScriptedUserInteraction::Kind::Message), QStringList{kNotFound});
        EXPECT_TRUE(messages(ScriptedUserInteraction::Kind::Timed).isEmpty());
        EXPECT_EQ(second.Splash(), nullptr);
        EXPECT_TRUE(second.CreatedForms().isEmpty());
    }
}

// A lock left by a run that crashed does not keep the program from starting.
TEST_F(StartupTest, LockOfAGoneProcessIsTakenOver)
{
    TSingleInstance probe(instanceFolder());
    QFile lock(probe.LockFileName());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray("2147483000\ntavo\n") + QHostInfo::localHostName().toUtf8() + "\n");
    lock.close();
    EXPECT_EQ(probe.Acquire(), TSingleInstance::Claim::First);
    // The file names the new holder alone: the longer old text is cut off.
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(lock.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + "\ntavo\n");
    lock.close();

    // Names are per user: another user's run is no second instance.
    TSingleInstance other(instanceFolder(), "otheruser");
    EXPECT_EQ(other.Acquire(), TSingleInstance::Claim::First);
    EXPECT_NE(other.ServerName(), probe.ServerName());
    EXPECT_TRUE(probe.ServerName().contains("testuser"));
}

// Without "k:\Appdata" the message is all there is: no splash, no forms.
TEST_F(StartupTest, MissingTavodriveShowsOnlyItsMessage)
{
    ASSERT_TRUE(QDir(sandbox.tavodrive() + "/Appdata").removeRecursively());
    const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());

    TTavoStartup startup(TStartupSteps::Defaults(), instanceFolder());
    EXPECT_EQ(startup.Run(), TStartupOutcome::TavodriveMissing);
    EXPECT_EQ(ui.MessageTexts(), QStringList{kTavodrive});
    EXPECT_EQ(startup.Splash(), nullptr);
    EXPECT_EQ(startup.DatabaseModule(), nullptr);
    EXPECT_EQ(startup.ImageModule(), nullptr);
    EXPECT_EQ(startup.MainWindow(), nullptr);
    EXPECT_TRUE(startup.Announcements().isEmpty());
    EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), windowsBefore);
    EXPECT_FALSE(startup.EntersMessageLoop());
}

// A Tavodrive letter whose Appdata is missing and a database that is not
// connected: one box with both texts, no auxiliary forms, no message loop.
TEST_F(StartupTest, BothEnvironmentBitsEndTheRunWithoutMessageLoop)
{
    qputenv("tavodrive", "L:");
    TTavoStartup startup(TStartupSteps::Defaults(), instanceFolder());
    EXPECT_EQ(startup.Run(), TStartupOutcome::EnvironmentErrors);
    EXPECT_FALSE(startup.EntersMessageLoop());
    EXPECT_EQ(ProgramSettings().Switches.EnvironmentFlags,
              EnvironmentTavodriveMissing | EnvironmentDatabaseNotConnected);

    const QStringList shown = ui.MessageTexts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), "Tavodrive(L:) niet gevondenDatabase niet verbonden");
    EXPECT_EQ(ui.Prompts().last().buttons, static_cast<MsgDlgButtons>(mbCancel));

    EXPECT_NE(startup.DatabaseModule(), nullptr);
    EXPECT_NE(startup.MainWindow(), nullptr);
    EXPECT_TRUE(startup.Announcements().isEmpty());
    EXPECT_EQ(startup.AuxiliaryForm<TFormChecklist>(), nullptr);
    startup.Shutdown();
    EXPECT_EQ(startup.Splash(), nullptr);
}

// A failing step takes the splash down with it.
TEST_F(StartupTest, AFailingStepFreesTheSplash)
{
    struct Failing : WithoutDatabase
    {
        QMainWindow* CreateMainWindow(TTavoStartup& s) const override
        {
            EXPECT_NE(s.Splash(), nullptr);
            throw std::runtime_error("kapot");
        }
    } steps;
    TTavoStartup startup(steps, instanceFolder());
    EXPECT_THROW(startup.Run(), std::runtime_error);
    EXPECT_EQ(startup.Splash(), nullptr);
}

TEST_F(StartupTest, StyleIsSetOnlyWhenAnotherIsActive)
{
    ApplyTavoStyle();
    QStyle* active = QApplication::style();
    EXPECT_EQ(StyleName(active).toLower(), "fusion");
    EXPECT_FALSE(ApplyTavoStyle());
    EXPECT_EQ(QApplication::style(), active);
}

// Coming from the same look the desktop's palette stays; from another look
// the program's style brings its own.
TEST_F(StartupTest, StyleKeepsTheDesktopsPaletteOfTheSameLook)
{
    const QPalette before = QApplication::palette();
    const struct
    {
        const char* from;
        bool keepsPalette;
    } cases[] = {{"Fusion", true}, {"Windows", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        QStyle* from = QStyleFactory::create(QString::fromLatin1(c.from));
        ASSERT_NE(from, nullptr);
        QApplication::setStyle(from);
        QPalette desktop = QApplication::palette();
        desktop.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
        QApplication::setPalette(desktop);

        EXPECT_TRUE(ApplyTavoStyle());
        EXPECT_TRUE(IsTavoStyle(QApplication::style(), QStringLiteral("fusion")));
        const QColor window = QApplication::palette().color(QPalette::Window);
        if (c.keepsPalette)
            EXPECT_EQ(window, QColor(0x12, 0x34, 0x56));
        else
            EXPECT_EQ(window, QApplication::style()->standardPalette().color(QPalette::Window));
    }
    QApplication::setPalette(before);
}

// ---- the program itself ----

QString programFile()
{
    return tavotest::tavoProgramFile();
}

class ProgramTest : public tavotest::SandboxTest
{
protected:
    void SetUp() override
    {
        if (!QFileInfo(programFile()).isExecutable())
            GTEST_SKIP() << "tavo is not built: " << programFile().toStdString();
    }

    // Runs tavo in the sandbox; it must end by itself. Returns its standard
    // error.
    QString run(const QStringList& extraEnvironment, int& exitCode)
    {
        return tavotest::runTavo(extraEnvironment, exitCode);
    }
};

TEST_F(ProgramTest, CarriesItsVersion)
{
    EXPECT_TRUE(
        QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.0$").match(GetFileversionOf(programFile())).hasMatch())
        << GetFileversionOf(programFile()).toStdString();
}

// "Versie en updates" lists what each program file of the suite says of
// itself: which program, what it does, its maker and rights, beside its
// version.
TEST_F(ProgramTest, TheVersionWindowNamesEachProgramAndItsMaker)
{
    const struct
    {
        const char* file;
        const char* product;
    } programs[] = {
        {"mainwindow/tavo", "TAVO"},
        {"contactmanager/tavocontact", "TAVOcontact"},
        {"drawingregister/tavoversie", "TAVOversie"},
        {"hoursregistration/tavoureninput", "TAVOureninput"},
        {"publisher/tavopubl", "TAVOpubl"},
    };
    const QDir build(QFileInfo(programFile()).absolutePath() + "/..");
    for (const auto& program : programs) {
        const QString path = build.absoluteFilePath(QString::fromLatin1(program.file));
        ASSERT_TRUE(QFileInfo(path).isExecutable()) << path.toStdString();
        TFormAppInfo form;
        form.Updater.ProgramPath = path;
        form.show();
        QMap<QString, QString> listed;
        for (int i = 0; i < form.ListBox1->rowCount(); ++i)
            listed.insert(form.ListBox1->item(i, 0)->text(), form.ListBox1->item(i, 1)->text());
        const QString name = QFileInfo(path).fileName();
        EXPECT_EQ(listed.value("ProductName:"), program.product) << name.toStdString();
        EXPECT_EQ(listed.value("OriginalFileName:"), name);
        EXPECT_EQ(listed.value("InternalName:"), name);
        EXPECT_EQ(listed.value("CompanyName:"), "Velkaro") << name.toStdString();
        EXPECT_EQ(listed.value("LegalCopyRight:"),
                  QString::fromUtf8("\u00A9 Velkaro - alle rechten voorbehouden"));
        EXPECT_FALSE(listed.value("FileDescription:").isEmpty()) << name.toStdString();
        EXPECT_EQ(listed.value("FileVersion:"), GetFileversionOf(path));
        const QString out = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
        if (!out.isEmpty() && name == "tavo")
            EXPECT_TRUE(form.grab().save(out + "/version-window-tavo.png"));
    }
}

TEST_F(ProgramTest, EndsByItselfWithoutTavodrive)
{
    ASSERT_TRUE(QDir(sandbox.tavodrive() + "/Appdata").removeRecursively());
    int exitCode = -1;
    const QString err = run({}, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(err.contains(kTavodrive)) << err.toStdString();
    EXPECT_EQ(err.count("[message]"), 1) << err.toStdString();
}

TEST_F(ProgramTest, EndsByItselfOnEnvironmentErrors)
{
    int exitCode = -1;
    const QString err = run({"tavodrive=L:"}, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(err.contains("Tavodrive(L:) niet gevondenDatabase niet verbonden")) << err.toStdString();
}

} // namespace
