// Closing the main window: the close question, saving the user's settings,
// session and layout, bringing the copies of the user's files in line, and
// the end of the run in the user's log.

#include "mainwindow/formlayout_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/windowcommands_ui.h"

#include "communication/noteseditor_ui.h"

#include "database/datamoduletavo.h"
#include "settings/environmentchecks.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "settings/settingsfiles.h"
#include "settings/tavocontact.h"
#include "settings/webtemplates.h"

#include "foundation/files.h"
#include "foundation/pathtemplates.h"
#include "foundation/userlog.h"
#include "platform/dataset.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QToolBox>

#include <functional>

namespace tavo {

namespace {

// Runs one saving step; a failure is logged and the next steps still run.
void guarded(const QString& what, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        LogLine(QStringLiteral("Closing: %1 mislukt: %2").arg(what, QString::fromUtf8(e.what())));
    }
}

// The folder part of a Windows path text, with its trailing "\".
QString folderOfPath(const QString& path)
{
    const int cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? QString() : path.left(cut + 1);
}

bool inEdit(const Dataset& ds)
{
    return ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert;
}

} // namespace

bool TFormPIndex::FormCloseTavodriveOK() const
{
    try {
        return TavoDriveAvailable();
    } catch (const std::exception&) {
        return false;
    }
}

bool TFormPIndex::FormCloseDatabaseOK()
{
    if (m_datamodule && m_datamodule->Connected()) {
        Dataset& ds = m_datamodule->QueryTavo;
        if (ds.Active() && inEdit(ds))
            ds.Post();
    }
    return true;
}

bool TFormPIndex::FormCloseQuery()
{
    QString question;
    if (StorageUnreachable) {
        question = QString::fromUtf8(kStorageUnreachableText);
    } else {
        // The index panel back on the main window, so its place is saved
        // there; a pending record edit is posted.
        if (m_windowCommands && !m_layout->SplitIndexIsOnMainscreen())
            m_windowCommands->SplitIndex(false);
        if (FormCloseTavodriveOK())
            FormCloseDatabaseOK();
        if (!m_portal.CheckVTnewsSavedAct())
            question += QStringLiteral("\r\nCollectie wordt gewijzigd");
        if (m_datamodule && inEdit(m_datamodule->QueryTavo))
            question += QStringLiteral("\r\nDatabase wordt gewijzigd");
        if (m_portal.WebIndexChanged()) {
            question += QStringLiteral("\r\nWebindex is gewijzigd,");
            AdvNavBar1->setCurrentIndex(TTreePanels::kWebIndexPanel);
        }
    }
    bool canClose = true;
    if (!question.isEmpty()) {
        question = QString::fromUtf8(kCloseQuestionHead) + question;
        canClose = MessageDlg(question, MsgDlgType::mtConfirmation, mbOKCancel) == mrOk;
    }
    // Also when closing is refused.
    writeLayout(m_settings.ThisUser.Get().RoamingIni);
    return canClose;
}

void TFormPIndex::syncUserFile(const QString& name)
{
    const TTavoUser& user = m_settings.ThisUser.Get();
    const QString roaming = folderOfPath(user.RoamingIni);
    const QString server = folderOfPath(user.ServerIni);
    if (roaming.isEmpty() || server.isEmpty())
        return;
    FileSyncNewest(roaming + name, server + name);
}

QString TFormPIndex::NotesFileName()
{
    return LocalPath(GetVekUserAppDataPath(QStringLiteral("Tavo")) + QStringLiteral("todo.rtf"));
}

void TFormPIndex::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    TProgramSettings& g = m_settings;
    if (!StorageUnreachable) {
        m_status.Userinfo(QStringLiteral("Closing: collection..."));
        // The collection's save question; its answer never keeps the rest
        // below from being saved.
        m_portal.CheckVTnewsSavedAct();
        m_status.Userinfo(QStringLiteral("Closing: collection closed"));
        m_status.Userinfo(QStringLiteral("Closing: thisuser..."));
        m_status.Userinfo(QStringLiteral("Saving Usernotes to:") +
                          GetVekUserAppDataPath(QStringLiteral("Tavo")) + QStringLiteral("todo.rtf"));
        if (m_notes)
            guarded(QStringLiteral("todo.rtf save"), [this] { m_notes->SaveNotes(); });
        m_status.Userinfo(QStringLiteral("Closing: todo closed"));

        if (DatabaseGlobals().DatabaseEverConnected) {
            // A downloaded settings package holds the passwords: it is
            // removed. A run that read it leaves the user's own files as they
            // were (the package's values were never the user's); a package
            // only lying there (declined, unreadable, left by another run)
            // does not keep this run's own changes from being written.
            const QString package = AllInOneIxiFile();
            if (LocalFileExists(package) && !QFile::remove(LocalPath(package)))
                LogLine(QStringLiteral("Closing: %1 niet verwijderd").arg(package));
            if (!g.Files.SettingsPackageRead) {
                m_status.Userinfo(QStringLiteral("Closing thisuser..."));
                guarded(QStringLiteral("ThisUserIniClose"), [this] { ThisUserIniClose(); });
                m_status.Userinfo(QStringLiteral("Closing: Thisuser closed."));
                m_status.Userinfo(QStringLiteral("Closing: AllUsers..."));
                guarded(QStringLiteral("AllUsersIniClose"), [this] { AllUsersIniClose(); });
                m_status.Userinfo(QStringLiteral("Closing: AllUsers closed."));
            }

            guarded(QStringLiteral("todo.rtf"), [this] { syncUserFile(QStringLiteral("todo.rtf")); });
            guarded(QStringLiteral("MyLinks.txt"), [this] { syncUserFile(QStringLiteral("MyLinks.txt")); });

            // The session and the window's layout, then the copy on the
            // Tavodrive made equal to it: a layout written after the copy
            // would leave the two a second apart.
            const QString appIni = GetVekUserAppIni();
            guarded(QStringLiteral("session"), [&] {
                auto ini = openSettingsIni(appIni);
                m_settings.ThisUser.Get().IniWriteSessionVars(ini.get());
                saveSettingsIni(*ini);
                writeLayout(appIni);
                const QString name = appIni.mid(folderOfPath(appIni).size());
                syncUserFile(name);
            });
        } else if (!m_settings.ThisUser.Get().MyEmail.isEmpty() && !SupportDomain.isEmpty() &&
                   m_settings.ThisUser.Get().MyEmail.contains(SupportDomain, Qt::CaseInsensitive)) {
            ShowMessage(QString::fromUtf8(kSettingsNotSavedText));
        }
        LogToUserFile(DefaultUserLogFile(), QString::fromUtf8(kTavoEndLine));
    }
    m_status.Userinfo(QStringLiteral("Closing Form..."));
}

void TFormPIndex::FormDestroy()
{
    TimerMijn.stop();
    TimerPuls.stop();
    TimerConnected.stop();
    TimerGrid.stop();
    TimerZoek.stop();
    if (TimerPrnrChange)
        TimerPrnrChange->stop();
    MyProjectList.clear();
    m_browser.History.Clear();
    // Nothing the module, the program-wide hooks or the system signals
    // later may reach the window once it is gone.
    if (m_contactHookInstalled) {
        SetContactColumnChecked({});
        m_contactHookInstalled = false;
    }
    if (m_datamodule) {
        m_datamodule->SetServices(nullptr);
        if (m_callbacks) {
            // Clearing the callbacks must leave the connection's dialect alone.
            const QString dialect = DatabaseGlobals().SqlDialect;
            m_datamodule->DataModuleCreate();
            DatabaseGlobals().SqlDialect = dialect;
        }
    }
}

void TFormPIndex::closeEvent(QCloseEvent* event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    // The settings files are saved by several routines below; each is
    // written once, when the batch ends, and only when its text changed.
    IniWriteBatch batch;
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    for (const QString& file : batch.Commit())
        ShowTimedMessage(QStringLiteral("Usersettings could not be saved to ") + file);
    event->accept();
}

} // namespace tavo
