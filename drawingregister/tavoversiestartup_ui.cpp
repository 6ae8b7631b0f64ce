#include "drawingregister/tavoversiestartup_ui.h"

#include "drawingregister/datamodlodradac.h"
#include "drawingregister/formtavoversie_ui.h"

#include "mainwindow/singleinstance.h"
#include "mainwindow/startup_ui.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/aboutbox_ui.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <QApplication>

namespace tavo {

TTavoVersieStartup::TTavoVersieStartup(const QStringList& AArguments, const QString& instanceFolder)
    : m_arguments(AArguments), m_instanceFolder(instanceFolder)
{
}

TTavoVersieStartup::~TTavoVersieStartup()
{
    m_window.reset();
    m_splash.reset();
    m_dm.reset();
    if (m_instance)
        m_instance->Release();
}

TVersieStartOutcome TTavoVersieStartup::Run()
{
    m_instance = std::make_unique<TSingleInstance>(
        m_instanceFolder.isEmpty() ? TSingleInstance::DefaultFolder() : m_instanceFolder);
    m_instance->SetProgramName(QStringLiteral("tavoversie"));
    if (m_instance->Acquire() == TSingleInstance::Claim::Second) {
        bool told = false;
        const auto answer = m_instance->AskRunningInstance(3000, [&told] {
            told = true;
            ShowMessage(QStringLiteral("Tavoversie draait al..."));
        });
        if (answer == TSingleInstance::Answer::Found)
            return TVersieStartOutcome::SecondInstanceResumed;
        if (!told)
            ShowMessage(QStringLiteral("Tavoversie draait al, maar nog niet gevonden..."));
        return TVersieStartOutcome::SecondInstanceNotFound;
    }
    if (!LocalDirectoryExists(QStringLiteral("k:\\Appdata"))) {
        ShowMessage(QStringLiteral("Tavodrive (K:) niet gevonden,\r\nTip: Check de toegang tot de Tavodrive in "
                                   "Fileexplorer"));
        return TVersieStartOutcome::TavodriveMissing;
    }
    ApplyTavoStyle();
    QElapsedTimer started;
    started.start();
    // The about box is the splash while the register starts.
    m_splash = std::make_unique<TAboutBox>();
    m_splash->MakeSplash();
    QApplication::setApplicationName(QStringLiteral("tavoversie"));

    m_dm = std::make_unique<TDataModLodraDAC>();
    m_dm->DataModuleCreate();
    m_splash->ShowBottomText(SplashProgramLine(QCoreApplication::applicationVersion(), m_dm->DatabaseKind));
    m_window = std::make_unique<TFormTavoVersie>(m_dm.get());
    TFormTavoVersie* window = m_window.get();
    m_instance->MainWindowExists = [window] { return window != nullptr; };
    m_instance->ActivateMainWindow = [window] {
        window->showMaximized();
        window->raise();
        window->activateWindow();
    };
    window->FormCreate(m_arguments);
    window->show();
    window->FitColumns();
    window->ApplyStoredLayout();
    // The splash stays at least four seconds from the start; the window is
    // usable meanwhile.
    QPointer<TAboutBox> splash = m_splash.get();
    QTimer::singleShot(std::max<qint64>(0, kSplashMinimumMs - started.elapsed()), window, [splash] {
        if (splash)
            splash->close();
    });
    return TVersieStartOutcome::MessageLoop;
}

int TTavoVersieStartup::Exec()
{
    if (Run() != TVersieStartOutcome::MessageLoop)
        return 0;
    return QApplication::exec();
}

} // namespace tavo
