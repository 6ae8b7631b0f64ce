#include "publisher/publishingrun_ui.h"

#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"

#include "foundation/files.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSaveFile>

namespace tavo {

namespace {

const QString kDefaultProject = QStringLiteral("1010");

QString withSlash(const QString& folder)
{
    if (folder.endsWith('\\') || folder.endsWith('/'))
        return folder;
    return folder + '\\';
}

} // namespace

QString PublishingProjectArgument(const QStringList& arguments)
{
    return arguments.isEmpty() ? kDefaultProject : arguments.first();
}

TPublishingRun::TPublishingRun(const QStringList& arguments) : m_arguments(arguments) {}

TPublishingRun::~TPublishingRun()
{
    delete m_form;
    delete m_info;
}

void TPublishingRun::info(const QString& text)
{
    m_info->MessageAdd(text);
}

int TPublishingRun::Run()
{
    // the log window first: it is the program's main window and stays hidden
    m_info = new TFormInfo();
    m_info->hide();
    FormCreate();
    const bool completed = StartShow();
    SaveLog();
    m_info->close();
    m_form->close();
    if (!completed)
        return 1;
    // an upload run that went through has opened the page already
    const QString page = Globals().ThisSystem.HttpWWWroot;
    if (!m_pageOpened && !page.isEmpty())
        ShellOpen(page + GetCurrentPrnr());
    return 0;
}

void TPublishingRun::FormCreate()
{
    TSettingsGlobals& g = Globals();
    // a fresh user record: the publisher window loads the settings anew
    g.ThisUser.Init();
    ApplicationNameDir = QStringLiteral("tavo");
    ApplicationNameIni = QStringLiteral("tavo");
    m_form = new TFormTavoFTP();
    m_form->move(1, 1);
    m_form->setWindowState(Qt::WindowMinimized);
    g.MyClouds.CurrentCloudIndex = 0;

    if (m_arguments.isEmpty()) {
        g.ThisUser.MyLastProject = kDefaultProject;
    } else {
        g.ThisUser.MyLastProject = m_arguments.first();
        info(QStringLiteral("paramcount1=") + m_arguments.first());
    }
    m_info->setWindowTitle(g.ThisUser.MyLastProject);
    info(QStringLiteral("Thisuser.mylastproject=") + g.ThisUser.MyLastProject);
    info(QStringLiteral("FormCreate Getrootsearch=") + GetRootSearch());
}

bool TPublishingRun::StartShow()
{
    m_form->StatusLog(QStringLiteral("Startshow"));
    return PublishAutoremote();
}

bool TPublishingRun::PublishAutoremote()
{
    TSettingsGlobals& g = Globals();
    m_form->StatusLog(QStringLiteral("PublishAutoremote"));
    QString root = m_form->EditFTPdir->text();
    m_form->list.UploadListLoad(GetCurrentPrnr(), root);
    m_form->EditFTPdir->setText(root);
    const int selected = m_form->ListViewFilenamesSelectNewer();
    // shown (minimised) and prepared for the run
    m_form->showMinimized();
    const int all = m_form->list.Count();
    QString& summary = PublisherRunState().Loguploadstr;
    summary = QString::asprintf("Uploading %-2d/%-2d files", selected, all);
    m_form->StatusLog(QStringLiteral("Loguploadstr=") + summary);
    m_form->StatusLog(QStringLiteral("Astr=") + g.ThisSystem.HttpWWWroot + GetCurrentPrnr());
    m_form->ShowNotification(summary, QStringLiteral("Start"));
    if (!m_arguments.isEmpty())
        g.ThisUser.MyLastProject = m_arguments.first();
    m_form->StatusLog(QStringLiteral("Tavopubl:") + GetCurrentPrnr());

    const bool ok = m_form->PublishAuto();
    if (!ok) {
        // a server command failed: reported, and the log tells it too
        const QString reason = m_form->LastUploadError.isEmpty() ? QStringLiteral("geen verbinding met de server")
                                                                 : m_form->LastUploadError;
        const QString text = QStringLiteral("Tavopubl:%1: publiceren mislukt: %2").arg(GetCurrentPrnr(), reason);
        info(text);
        ShowMessage(text);
        return false;
    }
    m_pageOpened = all > 0 && !g.ThisSystem.HttpWWWroot.isEmpty();
    m_form->ShowNotification(QStringLiteral("Tavopubl:") + GetCurrentPrnr() + QStringLiteral(": ") + summary,
                             QStringLiteral("Finished"));
    summary = PublisherRunState().Loguploadstr;
    m_form->StatusLog(QStringLiteral("TFormTavoFTP.PublishAutoremote GetcurrentPrnr=") + GetCurrentPrnr()
                      + QStringLiteral(": ") + summary);
    return true;
}

void TPublishingRun::SaveLog()
{
    const QString folder = GetrootPubl();
    if (folder.isEmpty()) {
        ShowMessage(QStringLiteral("Geen publicatiemap voor project %1: publlog.txt niet opgeslagen").arg(GetCurrentPrnr()));
        return;
    }
    const QString path = withSlash(folder) + QStringLiteral("publlog.txt");
    if (!SaveLinesToFile(path, m_info->Memo1->toPlainText().split('\n')))
        ShowMessage(QStringLiteral("Schrijven van %1 mislukt").arg(path));
    else
        m_logFile = LocalPath(path);
}

} // namespace tavo
