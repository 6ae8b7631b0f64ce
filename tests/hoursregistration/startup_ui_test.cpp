// The start of tavoureninput in this process, through its own start-up chain
// on the sandbox's Tavodrive and the test MariaDB: the splash's steps in
// order, the windows made at start, the splash's end.

#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/dlglogin_ui.h"
#include "hoursregistration/formdataselect_ui.h"
#include "hoursregistration/formkcodes_ui.h"
#include "hoursregistration/formquery1_ui.h"
#include "hoursregistration/formreport_ui.h"
#include "hoursregistration/formureninput_ui.h"
#include "hoursregistration/urenstart_ui.h"

#include "foundation/pathtemplates.h"
#include "foundation/recordeditor_ui.h"
#include "foundation/tcrypt.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/aboutbox_ui.h"
#include "settings/appinfo_ui.h"
#include "settings/settingsobjects.h"

#include "hoursdatabasetest.h"
#include "hourssettings.h"
#include "support/sandbox.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

class UrenInputStart : public tavotest::HoursDemoTest
{
protected:
    void writeSettings(const QString& initials, int port = 0)
    {
        tavotest::DbServer s = tavotest::DbServer::fromEnvironment();
        if (port)
            s.port = port;
        tavotest::WriteHoursSettings(sandbox, s, databaseName());
        sandbox.writeFile("Tavodrive/Appdata/Users/" + sandbox.userName() + "/TAVO/tavo.ini",
                          ("[User]\r\nMyinitials=" + initials + "\r\n").toUtf8());
    }

    tavotest::Sandbox sandbox;
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope{&ui};
};

} // namespace

TEST_F(UrenInputStart, TheSplashShowsEachStepAndTheWindowsAreMadeAtStart)
{
    writeSettings("PK");
    TDataModuleUrenDAC& fresh = module;
    EXPECT_EQ(fresh.DacInitStatus, "DAC: initialised");
    const QString first = QCoreApplication::applicationFilePath() + " - (" +
                          QCoreApplication::applicationVersion() + ") -  " + fresh.DacStatusText;
    TUrenInputStart start;
    StartUrenInput(fresh, ProgramSettings(), start);
    ASSERT_FALSE(start.cancelled);
    ASSERT_TRUE(start.splash && start.window);
    ASSERT_TRUE(fresh.Connected()) << ui.MessageTexts().join("|").toStdString();
    const QString db = "MySql on port:" + QString::number(tavotest::DbServer::fromEnvironment().port);
    EXPECT_EQ(start.splash->BottomLines(),
              (QStringList{first, "Load FormDBEdit", "Load UrenImport", "Load FormReport", "Load FormQuery",
                           "Start FormDataselect", "Start FormKostencodes", "Start FormUrenItem",
                           "Start AppInfo ," + db, "Load DBtextsearch ," + db, "Start Login ," + db}));
    EXPECT_TRUE(start.splash->isVisible());
    tavotest::saveScreenshot(*start.splash, "tavoureninput-splash");

    TFormUrenInput& w = *start.window;
    EXPECT_EQ(w.windowTitle(), "TAVOuren: user:PK<");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "TAVOureninput");
    EXPECT_NE(w.findChild<TFormDataselect*>(), nullptr);
    EXPECT_NE(w.findChild<TFormKcodes*>(), nullptr);
    EXPECT_NE(w.findChild<TFormQuery1*>(), nullptr);
    EXPECT_NE(w.findChild<TFormDBEdit*>(), nullptr);
    EXPECT_NE(w.findChild<QDialog*>("FormUrenImport"), nullptr);
    EXPECT_NE(w.findChild<TFormAppInfo*>(), nullptr);
    EXPECT_NE(w.findChild<TFormReport*>(), nullptr);
    // management's week, its status as the window shows it (the module's
    // good start is not announced)
    EXPECT_TRUE(w.ManagementMode());
    auto* status = w.findChild<QLabel*>("StatusPanel0");
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->text().startsWith("!:")) << status->text().toStdString();

    // a second on, the splash says "Run..." and goes
    const QDeadlineTimer deadline(5000);
    while (start.splash->isVisible() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(start.splash->isVisible());
    EXPECT_EQ(start.splash->BottomText(), "Run...");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "TAVOurenInput");
    tavotest::saveScreenshot(w, "tavoureninput-started");
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join("|").toStdString();

    // The log memo's "Logboek in venster" shows the whole log of the
    // session in the text window, where the memo keeps the last 200 lines.
    auto* report = w.findChild<TFormReport*>();
    auto* memo = w.findChild<QPlainTextEdit*>("MemoLog");
    ASSERT_TRUE(report && memo);
    for (int i = 0; i < 250; ++i)
        w.loginfo(QStringLiteral("regel %1").arg(i));
    EXPECT_LE(memo->document()->blockCount(), 201);
    EXPECT_FALSE(memo->toPlainText().contains("): regel 0\n"));
    QAction* show = nullptr;
    for (QAction* a : memo->actions())
        if (a->objectName() == "ActionShowReport")
            show = a;
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(report->isVisible());
    show->trigger();
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->windowTitle(), "FormReport");
    const QString all = report->Memo1->toPlainText();
    EXPECT_TRUE(all.contains("): regel 0\n")) << "the start of the session is kept";
    EXPECT_TRUE(all.endsWith("): regel 249"));
    EXPECT_TRUE(all.contains("---QueryUrenOpgvUpdate")) << "lines from before the window was made too";
    tavotest::saveScreenshot(*report, "tavoureninput-formreport");
}

// Without initials the initials dialog comes; Cancel ends the start.
TEST_F(UrenInputStart, WithoutInitialsCancellingTheLoginEndsTheStart)
{
    writeSettings("");
    TDataModuleUrenDAC& fresh = module;
    TUrenInputStart start;
    QString asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* login = qobject_cast<TDlgLogin*>(QApplication::activeModalWidget())) {
            asked = login->windowTitle() + '|' + login->findChild<QLabel*>()->text();
            login->reject();
        }
    });
    answer.start(20);
    StartUrenInput(fresh, ProgramSettings(), start);
    answer.stop();
    EXPECT_EQ(asked, "Dialog|Uw initialen?");
    EXPECT_TRUE(start.cancelled);
    EXPECT_EQ(start.splash->BottomText(), "Start Login ," + fresh.DacStatusText);
    EXPECT_FALSE(start.window->isVisible());
}

// A server that does not answer: the start says why with server and port
// (never the password), makes its windows and shows the week window, which
// tries again when activated.
TEST_F(UrenInputStart, WithoutTheServerTheStartSaysWhyAndStillShowsTheWindow)
{
    module.Connection1.Close();
    writeSettings("PK", 1); // nothing listens on port 1
    TUrenInputStart start;
    StartUrenInput(module, ProgramSettings(), start);
    ASSERT_FALSE(start.cancelled);
    EXPECT_FALSE(module.Connected());
    const QStringList shown = ui.MessageTexts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().endsWith(" on port:1")) << shown.join('|').toStdString();
    EXPECT_FALSE(shown.join('|').contains(tavotest::DbServer::fromEnvironment().password));
    EXPECT_EQ(start.splash->BottomLines().last(), "Start Login ,MySql on port:1");
    EXPECT_TRUE(start.window->isVisible());
    EXPECT_NE(start.window->findChild<TFormKcodes*>(), nullptr);
}

// The main program's roaming copy of the user's settings, when it is there,
// wins over the copy on the Tavodrive.
TEST_F(UrenInputStart, TheRoamingUserFileOfTheMainProgramWins)
{
    writeSettings("PK");
    const QString roaming = sandbox.writeFile("roaming/Velkaro/tavo/tavo.ini", "[User]\r\nMyinitials=JV\r\n");
    ASSERT_EQ(QDir::cleanPath(tavo::LocalPath(GetVekUserTavoIni())), QDir::cleanPath(roaming));
    TUrenInputStart start;
    StartUrenInput(module, ProgramSettings(), start);
    ASSERT_FALSE(start.cancelled);
    EXPECT_EQ(start.window->windowTitle(), "TAVOuren: user:JV<");
    EXPECT_FALSE(start.window->ManagementMode()) << "JV is an employee";
}

// The week window fits an office screen of 1280 by 800: it opens no larger,
// and at that size "Wijzigingen verwerken" and the hours grid lie within it.
TEST_F(UrenInputStart, TheWindowFitsA1280By800Screen)
{
    writeSettings("PK");
    TUrenInputStart start;
    StartUrenInput(module, ProgramSettings(), start);
    ASSERT_TRUE(start.window);
    TFormUrenInput& w = *start.window;
    EXPECT_LE(w.width(), 1280);
    EXPECT_LE(w.height(), 800);
    const QSize least = w.minimumSizeHint();
    EXPECT_LE(least.width(), 1280);
    EXPECT_LE(least.height(), 800 - 40) << "room for the title bar";
    w.resize(1280, 760);
    QApplication::processEvents();
    for (const char* name : {"SpeedButtonUpdate", "ButtonNew", "DBGridUrenopgv", "ComboBoxListPrnr"}) {
        auto* widget = w.findChild<QWidget*>(name);
        ASSERT_TRUE(widget) << name;
        const QRect at(widget->mapTo(&w, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(w.rect().contains(at)) << name;
    }
    tavotest::saveScreenshot(w, "tavoureninput-1280x760");
}
