// Loading the user's settings into the main window at creation, and saving
// them when the program closes.

#include "mainwindow/formpindex_ui.h"

#include "settings/allsettings.h"
#include "settings/globals.h"
#include "settings/loadsettings.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/settingsfiles.h"
#include "settings/tavouser.h"
#include "settings/webtemplates.h"

#include "foundation/formplacement_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/vekcombobox_ui.h"
#include "platform/inifile.h"
#include "platform/localpath.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>

#include "communication/formbrowser_ui.h"
#include "database/datamoduletavo.h"
#include "database/recordpanel_ui.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"
#include "settings/pagesdlg_ui.h"
#include "settings/tavosystem.h"

namespace tavo {

void TFormPIndex::ThisUserIniReadAndProces(const QString& fileName)
{
    TProgramSettings& g = m_settings;
    // The file read is logged first, so a failed read shows which one.
    LogLine(QStringLiteral("ThisUserIninOpen(Afilename)=") + fileName + QLatin1Char('<'));
    // The project box starts empty and the status box with its pick list.
    ComboBoxListPrnr->setEditText(QString());
    RecordPanel->SetStatusItems(StatusPickItems());
    // The user's settings from the file resolved at creation; the load
    // provisions the user's profile itself before it reads.
    LoadSettings(QStringLiteral("tavo"), QStringLiteral("tavo"), fileName, m_settings);
    // The keys of the older settings files over them: the all-users file's
    // first, the company's last, so the network settings keep the last word.
    initTavoOverride(GetVekAllUserAppIni(), m_settings);
    if (!g.Files.ThisCompanyDataPath.isEmpty())
        initTavoOverride(g.Files.ThisCompanyDataPath, m_settings);
    // The automatic trash of Tavoport mail and the program's own file name.
    ActionTrashAutoTavoport->setChecked(m_settings.ThisUser.Get().MyAutoTrashTavoport);
    m_settings.ThisUser.Edit()->ApplicationExename = QCoreApplication::applicationFilePath();
    // Publishing and the web menu lock only for users who may publish.
    const bool publish = m_settings.ThisUser.Get().PublishEnabled();
    ActionVTnavPublish->setEnabled(publish);
    ActionVTNavWebmenuLock->setEnabled(publish);
    // The Dropbox action only when the user has a Dropbox folder.
    ActionMyDropBox->setVisible(!m_settings.ThisUser.Get().MyDropbox.isEmpty());
    // The project is selected again at the first showing, once the
    // database is connected; here the box and label get their texts.
    m_panels.SetStreamLabel(m_settings.ThisUser.Get().MyLastTabStr);
    ComboBoxListPrnr->setEditText(m_settings.ThisUser.Get().MyLastProject);
    // The company settings as read: closing writes back only what changed.
    rememberCompanySettings();
    // The folder source the user had last, when it is still in the box.
    m_folderSource.Set(m_settings.ThisUser.Get().MyFolderindex);
}

void TFormPIndex::ThisUserIniClose()
{
    // The window layout goes to the roaming copy.
    writeLayout(m_settings.ThisUser.Get().RoamingIni);
    // The dark mode as the display menu has it now.
    m_settings.ThisUser.Edit()->MyDarkmode = ActionDisplayDarkmode->isChecked() ? 1 : 0;
    // The server copy; a failure there never stops the roaming copy.
    try {
        m_settings.ThisUser.Get().IniWrite(m_settings.ThisUser.Get().ServerIni);
    } catch (const std::exception&) {
        ShowTimedMessage(QStringLiteral("Usersettings could not be saved to ") +
                         m_settings.ThisUser.Get().ServerIni);
    }
    // The roaming copy.
    try {
        m_settings.ThisUser.Get().IniWrite(m_settings.ThisUser.Get().RoamingIni);
    } catch (const std::exception&) {
        ShowTimedMessage(QStringLiteral("Usersettings could not be saved to ") +
                         m_settings.ThisUser.Get().RoamingIni);
    }
}

namespace {

// The company record as "section\nkey" -> value, the way it is written.
QMap<QString, QString> companyValues(const TTavoCompany& company)
{
    TMemIniFile ini{QString()};
    company.IniWriteVars(&ini);
    QMap<QString, QString> values;
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section))
            values.insert(section + QLatin1Char('\n') + key, ini.ReadString(section, key, QString()));
    return values;
}

} // namespace

void TFormPIndex::rememberCompanySettings()
{
    m_companyAtLoad = companyValues(m_settings.ThisCompany.Get());
}

void TFormPIndex::AllUsersIniClose()
{
    const QString file = GetVekAllUserAppIni();
    LogLine(QStringLiteral("AllUserIninClose=") + file);
    // Only what this run changed goes back, into the file as it is now:
    // other programs and users share it.
    const QMap<QString, QString> now = companyValues(m_settings.ThisCompany.Get());
    QList<QPair<QString, QString>> changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (m_companyAtLoad.value(it.key()) != it.value())
            changed << qMakePair(it.key(), it.value());
    if (changed.isEmpty())
        return;
    try {
        auto ini = openSettingsIni(file);
        for (const auto& [where, value] : changed)
            ini->WriteString(where.section(QLatin1Char('\n'), 0, 0), where.section(QLatin1Char('\n'), 1),
                             value);
        saveSettingsIni(*ini);
        m_companyAtLoad = now;
        LogLine(QStringLiteral("AllUserIninClose: %1 bedrijfsinstellingen opgeslagen").arg(changed.size()));
    } catch (const std::exception& e) {
        ShowTimedMessage(QStringLiteral("Bedrijfsinstellingen konden niet worden opgeslagen in ") + file +
                         QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

QString TFormPIndex::BtnAllIniWriteClick()
{
    TProgramSettings& g = m_settings;
    const QString target = Paths().GetMyTempDir() + ApplicationNameIni + QStringLiteral(".ini");
    m_status.Userinfo(QStringLiteral("saving Allsettings to:") + target);
    // The file holds the account passwords: made empty and the user's own
    // before anything is written into it.
    const QString local = LocalPath(target);
    QDir().mkpath(QFileInfo(local).absolutePath());
    {
        QFile file(local);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            ShowTimedMessage(QStringLiteral("Instellingen konden niet worden geschreven naar ") + target);
            return {};
        }
    }
    AllUsersIniWrite(target, m_settings);
    UserIniWrite(m_settings.ThisUser.Get(), target);
    try {
        auto ini = openSettingsIni(target);
        m_layout->ExportVars(*ini);
        saveSettingsIni(*ini);
    } catch (const std::exception& e) {
        LogLine(QStringLiteral("Layout niet opgeslagen in %1: %2").arg(target, QString::fromUtf8(e.what())));
    }
    m_settings.ThisUser.Get().IniWrite(target);
    g.MyClouds.IniWrite(target);
    m_settings.ThisCompany.Get().IniWrite(target);
    QFile::setPermissions(local, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The listing for the screen masks the passwords.
    QStringList lines;
    AllInOneSettingsTell(lines, m_settings);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    m_status.Userinfo(QStringLiteral("All Settings written (%1)").arg(target));
    return target;
}

// ---- settings on request: save as, downloads, login ----

namespace {

// The address proposed in the settings download's box.
const QString kExampleAddress = QStringLiteral("naam@bedrijf.nl");

// Settings files hold the account passwords: the user's own, also when
// written somewhere the user chose.
void ownerOnly(const QString& file)
{
    QFile::setPermissions(LocalPath(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

void TFormPIndex::createSettingsCommands()
{
    QAction* saveAs = new QAction(QStringLiteral("Save Ini &As..."), this);
    saveAs->setObjectName(QStringLiteral("FileSaveIniAs"));
    saveAs->setToolTip(QStringLiteral("Gebruikers- en bedrijfsinstellingen opslaan in een map naar keuze"));
    connect(saveAs, &QAction::triggered, this, [this] {
        FileDialogRequest request;
        request.caption = QStringLiteral("Save Ini As");
        request.fileName = QStringLiteral("Thisuser.ini");
        request.filter = QStringLiteral("Ini (*.ini)|*.ini");
        request.defaultExt = QStringLiteral("ini");
        const QString chosen = CurrentUserInteraction().SaveFileName(request);
        if (!chosen.isEmpty())
            FileSaveIniAsAccept(chosen);
    });
    QAction* download = new QAction(QStringLiteral("Download User settings"), this);
    download->setObjectName(QStringLiteral("ActionSettingsdownload"));
    download->setToolTip(QStringLiteral("Instellingen van een gebruiker installeren"));
    connect(download, &QAction::triggered, this, [this] { ActionSettingsdownloadExecute(); });
    QAction* join = new QAction(QStringLiteral("Dowload user setting"), this);
    join->setObjectName(QStringLiteral("ActionDownloadThisUserSettings"));
    join->setToolTip(QStringLiteral("Join Team: de instellingen van uw account en uw bedrijf ophalen"));
    connect(join, &QAction::triggered, this, [this] { ActionDownloadThisUserSettingsExecute(); });
    QAction* login = new QAction(QStringLiteral("Login"), this);
    login->setObjectName(QStringLiteral("ActionLogin"));
    connect(login, &QAction::triggered, this, [this] { ActionLoginExecute(); });
    if (TeamsLoginUrl().isEmpty()) {
        login->setEnabled(false);
        login->setToolTip(
            QStringLiteral("Geen adres ingesteld (%1)").arg(QString::fromLatin1(kTeamsLoginUrlVariable)));
    }
    QAction* before = m_menuFile->actions().value(0);
    m_menuFile->insertActions(before, {saveAs, download, join, login});
    m_menuFile->insertSeparator(before);
}

void TFormPIndex::FileSaveIniAsAccept(const QString& chosenFile)
{
    const QString folder = WithTrailingDelimiter(QFileInfo(chosenFile).absolutePath(), u'/');
    const QString user = folder + QStringLiteral("Thisuser.ini");
    const QString allUsers = folder + QStringLiteral("Alluser.ini");
    UserIniWrite(m_settings.ThisUser.Get(), user);
    ownerOnly(user);
    AllUsersIniWrite(allUsers, m_settings);
    ownerOnly(allUsers);
    m_status.Userinfo(QStringLiteral("Instellingen opgeslagen in %1").arg(folder));
}

bool TFormPIndex::ActionSettingsdownloadExecute()
{
    QString address =
        m_settings.ThisUser.Get().MyEmail.isEmpty() ? kExampleAddress : m_settings.ThisUser.Get().MyEmail;
    if (!InputQuery(QStringLiteral("Your LoginCredentials"), QStringLiteral("Emailadress"), address))
        return false;
    QStringList lines;
    const bool ok = PagesDlgOf(this, m_settings)->SettingsDownloadStart(address, lines);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    if (ok)
        ShowTimedMessage(QStringLiteral("Instellingen geinstalleerd van %1").arg(address));
    else
        ShowTimedMessage(
            QStringLiteral("Instellingen van %1 niet gevonden, probeer iets anders").arg(address));
    return ok;
}

bool TFormPIndex::ActionDownloadThisUserSettingsExecute()
{
    QString address = QStringLiteral("<emailadres>");
    if (!InputQuery(QStringLiteral("Join Team"), QStringLiteral("Gebruikernaam"), address))
        return false;
    address = address.trimmed();
    if (!DownloadCompanyIni(address, QStringLiteral("tavo"), QString())) {
        ShowTimedMessage(QStringLiteral("Inloggen %1: geen toegang").arg(address));
        return false;
    }
    ShowTimedMessage(QStringLiteral("Fase 1:\n\r") + GetTempDir() + QStringLiteral("tavo.ini"));
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    const QString company = at >= 0 ? address.mid(at) : address;
    ShowTimedMessage(QStringLiteral("CompanyAdress:") + company);
    if (!DownloadCompanyIni(company, QStringLiteral("netwtavo"), QString())) {
        ShowTimedMessage(QStringLiteral("Inloggen Fase2 mislukt"));
        return false;
    }
    ShowTimedMessage(QStringLiteral("Inloggen fase 2 succesvol:\r\n") + GetTempDir() +
                     QStringLiteral("netwtavo.ini"));
    // The next activation or project choice opens them on the new settings.
    if (m_datamodule) {
        m_datamodule->QueryTavo.Close();
        m_datamodule->QueryLeft.Close();
    }
    return true;
}

void TFormPIndex::ActionLoginExecute()
{
    auto* browser = m_auxiliaryForms.Get<TFormBrowser>();
    const QString url = TeamsLoginUrl();
    if (!browser || url.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Login window niet beschikbaar"));
        return;
    }
    browser->WebBrowserUrlCmbBox->setEditText(url);
    browser->WebBrowserGoToUrl();
    browser->setWindowModality(Qt::ApplicationModal);
    browser->show();
    browser->raise();
}

} // namespace tavo
