/*
 * Loads, stores, lists and checks the settings an office shares, with ini files on one side and
 * the fields of the record on the other. The plain and the encrypted reads both end in IniReadVars
 * and both kinds of write in IniWriteVars, so a new key has to be added there once and not per
 * file format. The driver name comes first in every pass, because it is also the name of the ini
 * section that holds the connection values. Many reads hand in the field's present value as the
 * fallback, so what the record holds before a read matters. Tell lists the values as they stand,
 * while Test adds a line just for a check that fails.
 */
#include "settings/tavosystem.h"

#include "settings/encryptedini.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "settings/runsettings.h"
#include "settings/settingsfiles.h"

#include <QLocale>

namespace tavo {

namespace {

// The Database section holds just the choice of driver. The server, user and other connection
// values stand in a section named after that driver, such as [MYSQL].
const QString kDatabase = QStringLiteral("Database");
const QString kCompany = QStringLiteral("Company");
const QString kLocation = QStringLiteral("Location");
const QString kDashes = QStringLiteral(" ----------------------------------------");

} // namespace

// The kind is compared as a whole, not bit by bit, although the enum values are 1, 2 and 4. A
// combination such as 1 | 4 = 5 reaches the default branch and passes unchecked, as does an
// unknown kind. Both texts go into arg in one call, so a "%1" inside a value is not expanded
// again.
QString CheckSettingValue(const QString& label, const QString& value, int kind)
{
    switch (kind) {
    case SettingMustBeFolder:
        // An empty path fails without a look at the disk. An empty Searchroot gives "Searchroot:
        // Directory () does not exist".
        if (value.isEmpty() || !settingsFolderExists(value))
            return QStringLiteral("%1: Directory (%2) does not exist").arg(label, value);
        break;
    case SettingMustBeFile:
        if (value.isEmpty() || !settingsFileExists(value))
            return QStringLiteral("%1: File (%2) does not exist").arg(label, value);
        break;
    case SettingMustNotBeEmpty:
        if (value.isEmpty())
            return QStringLiteral("%1: %2 must not be empty").arg(label, value);
        break;
    default:
        break;
    }
    return QString();
}

// Empties the listed text fields before a fresh read, so that a key absent from the next file
// cannot bring back a value of the previous one. The driver, the number widths, the chart folders,
// AppDatapath, ReferenceStr, MyCompanyWebDocsLocation, autoWriteStructure and FilenameIni are not
// in the list and keep what they have.
void TTavoSystem::Init()
{
    // Going through pointers lets one loop clear the fields themselves instead of copies. A new
    // text field is cleared only when its address is added here.
    for (QString* field : {&SystemIniFilename, &DBProvider,    &DBServer,  &DBPort,
                           &DBDatabase,        &DBUser,        &DBLink,    &IndexRoot,
                           &SearchRoot,        &IngekomenRoot, &WerkRoot,  &HistoryRoot,
                           &Publroot,          &PublPre,       &PublPost,  &TemplatesRoot,
                           &IconsRoot,         &AppsRoot,      &ScansRoot, &FtpRoot,
                           &HttpWWWroot,       &TempHtmlRoot,  &MailPre,   &MailPost,
                           &Publishforward,    &AppAdres,      &AppVersie})
        field->clear();
}

// readKeys has to run first, because it fills the DBDriver that is handed to the run afterwards.
void TTavoSystem::IniReadVars(TCustomIniFile* Ini, TDatabaseRun* database)
{
    if (!Ini)
        return;
    readKeys(Ini);
    // Only the run's copy is put in capitals. DBDriver keeps the spelling of the file, since it
    // still names the section when the settings are written: "mysql" stays "mysql" here and
    // becomes "MYSQL" in the run.
    if (database)
        database->DatabaseDriver = QLocale().toUpper(DBDriver);
}

// Reads on top of the record without clearing it first. Two files read one after the other
// therefore add up: where the second lacks a location key, the value of the first stays.
void TTavoSystem::readKeys(TCustomIniFile* Ini)
{
    SystemIniFilename = Ini->FileName();
    LogLine(QStringLiteral("==>INITIALISATIE TTAVOSYSTEM.inireadvars = %1").arg(SystemIniFilename) + kDashes);

    // Must come before the connection values, which are looked up in the section this line names.
    // Without a Driver key the section is MYSQL.
    DBDriver = Ini->ReadString(kDatabase, QStringLiteral("Driver"), QStringLiteral("MYSQL"));
    // Unlike the folders below, the connection values fall back to empty text. After a change to a
    // driver whose section is absent, the server, user and password of the former driver are gone
    // and cannot be used with the new one.
    DBProvider = Ini->ReadString(DBDriver, QStringLiteral("Provider"), QString());
    DBServer = Ini->ReadString(DBDriver, QStringLiteral("Server"), QString());
    DBPort = Ini->ReadString(DBDriver, QStringLiteral("Port"), QString());
    DBDatabase = Ini->ReadString(DBDriver, QStringLiteral("Database"), QString());
    DBUser = Ini->ReadString(DBDriver, QStringLiteral("User"), QString());
    DBLink = Ini->ReadString(DBDriver, QStringLiteral("Link"), QString());
    LogLine(QStringLiteral("==>DBDatabase-><>, TavoDBIni(%1)").arg(SystemIniFilename) + kDashes);

    // The writer stores the project-number width and the history root under
    // other keys than the reader's own; read the writer's key first so that a
    // file written here carries the value back, and let the reader's key win.
    Def_prnrbr = Ini->ReadInteger(kCompany, QStringLiteral("prnrnumberwidth"), Def_prnrbr);
    // With prnrnumberwidth=6 and no prnrwidth the first read gives 6 and this one keeps it. With
    // prnrwidth=8 as well, the result is 8. With neither key the width the record already had
    // remains.
    Def_prnrbr = Ini->ReadInteger(kCompany, QStringLiteral("prnrwidth"), Def_prnrbr);
    Def_nrbr = Ini->ReadInteger(kCompany, QStringLiteral("numberwidth"), Def_nrbr);
    // The fallback is the number width read one line earlier, not the former display width, so the
    // order of these two lines counts. With numberwidth=5 and no NumberDisplaywidth the display
    // width becomes 5.
    Def_nrbrDisplayWidth = Ini->ReadInteger(kCompany, QStringLiteral("NumberDisplaywidth"), Def_nrbr);

    // The field is both the fallback and the target, so an absent key changes nothing. This also
    // lets two keys be tried in turn on the same field, where the last one present decides.
    auto location = [&](const char* key, QString& field) {
        field = Ini->ReadString(kLocation, QString::fromLatin1(key), field);
    };
    location("ProjectIndexPath", IndexRoot);
    location("Searchroot", SearchRoot);
    location("Ingekomenroot", IngekomenRoot);
    location("Publroot", Publroot);
    location("HistoryRoot", HistoryRoot);
    location("Historieroot", HistoryRoot);
    location("Werkroot", WerkRoot);
    location("PublPre", PublPre);
    location("PublPost", PublPost);
    // The chart folders fall back to fixed paths, not to the present value, and IniWriteVars does
    // not store them. A folder set in memory is therefore replaced at the next read. The #PRNR# in
    // the project folder stays in the text as a placeholder; nothing is expanded here.
    ChartPublicDir = Ini->ReadString(kLocation, QStringLiteral("ChartsPublic"),
                                     QStringLiteral("K:\\appdata\\users\\Public\\"));
    ChartProjectDir = Ini->ReadString(kLocation, QStringLiteral("ChartsProject"),
                                      QStringLiteral("K:\\appdata\\users\\Management\\#PRNR#"));
    ChartManagementDir = Ini->ReadString(kLocation, QStringLiteral("ChartsManagement"),
                                         QStringLiteral("K:\\appdata\\users\\Management\\"));
    location("Templates", TemplatesRoot);
    location("Icons", IconsRoot);
    location("Appsroot", AppsRoot);
    location("Scansroot", ScansRoot);
    location("FTProot", FtpRoot);
    location("HttpWWWRoot", HttpWWWroot);
    location("TempHtmlLocation", TempHtmlRoot);
    MyCompanyWebDocsLocation =
        Ini->ReadString(kCompany, QStringLiteral("MyCompanyWebDocsLocation"), MyCompanyWebDocsLocation);
    // Second look for the same field: a value under Location wins over the one under Company.
    // IniWriteVars stores it under Company, so a Location key present in the file still decides at
    // the next read.
    location("MyCompanyWebDocsLocation", MyCompanyWebDocsLocation);
    location("MailPre", MailPre);
    location("MailPost", MailPost);
    location("Publishforward", Publishforward);
    ReferenceStr = Ini->ReadString(QStringLiteral("Setting"), QStringLiteral("ReferenceStr"), ReferenceStr);
    autoWriteStructure = Ini->ReadBool(kCompany, QStringLiteral("AutoWriteStructure"), autoWriteStructure);
    AppAdres = Ini->ReadString(QStringLiteral("Application"), QStringLiteral("AppAdres"), AppAdres);
    AppVersie = Ini->ReadString(QStringLiteral("Application"), QStringLiteral("Appversie"), AppVersie);
}

// Stores fewer keys than readKeys takes in. WerkRoot, the three chart folders, ReferenceStr,
// autoWriteStructure, AppAdres and AppVersie are not written here, so a change to them in memory
// does not reach the file through this method.
void TTavoSystem::IniWriteVars(TCustomIniFile* Ini) const
{
    if (!Ini)
        return;
    Ini->WriteString(kDatabase, QStringLiteral("Driver"), DBDriver);
    // The section name is the driver as held now. After a change of driver the values go to the
    // section of the new driver, and this method does not touch the section of the old one.
    Ini->WriteString(DBDriver, QStringLiteral("Provider"), DBProvider);
    Ini->WriteString(DBDriver, QStringLiteral("Server"), DBServer);
    Ini->WriteString(DBDriver, QStringLiteral("Port"), DBPort);
    Ini->WriteString(DBDriver, QStringLiteral("Database"), DBDatabase);
    Ini->WriteString(DBDriver, QStringLiteral("User"), DBUser);
    Ini->WriteString(DBDriver, QStringLiteral("Link"), DBLink);
    // Goes under the key that readKeys tries first. A prnrwidth key in the same file therefore
    // still overrules the number written here.
    Ini->WriteInteger(kCompany, QStringLiteral("prnrnumberwidth"), Def_prnrbr);
    Ini->WriteInteger(kCompany, QStringLiteral("numberwidth"), Def_nrbr);
    Ini->WriteInteger(kCompany, QStringLiteral("NumberDisplaywidth"), Def_nrbrDisplayWidth);
    auto location = [&](const char* key, const QString& value) {
        Ini->WriteString(kLocation, QString::fromLatin1(key), value);
    };
    location("ProjectIndexPath", IndexRoot);
    location("Searchroot", SearchRoot);
    location("Ingekomenroot", IngekomenRoot);
    location("HistoryRoot", HistoryRoot);
    location("Publroot", Publroot);
    location("PublPre", PublPre);
    location("PublPost", PublPost);
    location("Templates", TemplatesRoot);
    location("Icons", IconsRoot);
    location("Appsroot", AppsRoot);
    location("Scansroot", ScansRoot);
    location("Ftproot", FtpRoot);
    location("HttpWWWRoot", HttpWWWroot);
    location("TempHtmlLocation", TempHtmlRoot);
    Ini->WriteString(kCompany, QStringLiteral("MyCompanyWebDocsLocation"), MyCompanyWebDocsLocation);
    location("MailPre", MailPre);
    location("MailPost", MailPost);
    location("Publishforward", Publishforward);
}

// The existence test comes before the file is opened, so a wrong path ends in a message with the
// record as it was. SystemIniFilename is set later, in readKeys, from the name the ini object
// gives.
void TTavoSystem::IniRead(const QString& Afilename, TDatabaseRun* database)
{
    LogLine(QStringLiteral("<<< TAVOsystem iniRead(%1)").arg(Afilename));
    if (!settingsFileExists(Afilename)) {
        showSettingsMessage(QStringLiteral("TAVOsystem.IniRead: (%1) bestaat niet!").arg(Afilename));
        return;
    }
    auto ini = openSettingsIni(Afilename);
    IniReadVars(ini.get(), database);
}

// Has no existence test, unlike IniRead. The keys are set on the opened ini first and
// saveSettingsIni comes last, so that it sees the complete set.
void TTavoSystem::IniWrite(const QString& Afilename) const
{
    auto ini = openSettingsIni(Afilename);
    LogLine(QStringLiteral(">>> TTavoSystem.IniWrite(%1)").arg(Afilename));
    IniWriteVars(ini.get());
    saveSettingsIni(*ini);
}

bool TTavoSystem::IniEncryptedRead(const QString& Afilename, QString* error, TDatabaseRun* database)
{
    if (!settingsFileExists(Afilename)) {
        const QString message = QStringLiteral("TAVOsystem(E): %1 bestaat niet!").arg(Afilename);
        showSettingsMessage(message);
        return failEncrypted(message, error);
    }
    // The same IniReadVars runs as for a plain file, handed over as a callback for readEncrypted
    // to call with an ini. Key names and fallbacks are thus equal for both formats.
    return readEncrypted(Afilename, error,
                         [this, database](TCustomIniFile* ini) { IniReadVars(ini, database); });
}

bool TTavoSystem::IniEncryptedWrite(const QString& Afilename, QString* error) const
{
    return writeEncrypted(Afilename, error, [this](TCustomIniFile* ini) { IniWriteVars(ini); });
}

// Appends to the caller's list and does not empty it. The first two lines start with ";", the
// comment sign of ini files. The connection lines carry the driver in their label, so with MYSQL
// the server appears as "MYSQLServer=". The password shows as the fixed mask when one is set and
// as nothing when it is empty, which tells whether there is one but not its length.
void TTavoSystem::Tell(QStringList& Astrings) const
{
    Astrings << QStringLiteral(";FilenameIni=") + FilenameIni
             << QStringLiteral(";FilenameIniDefault=tavosystem.ini")
             << QStringLiteral("DatabaseDriver=") + DBDriver
             << DBDriver + QStringLiteral("Provider=") + DBProvider
             << DBDriver + QStringLiteral("Server=") + DBServer << DBDriver + QStringLiteral("Port=") + DBPort
             << DBDriver + QStringLiteral("Database=") + DBDatabase
             << DBDriver + QStringLiteral("User=") + DBUser
             << DBDriver + QStringLiteral("Link=") +
                    (DBLink.isEmpty() ? QString() : QString::fromLatin1(kPasswordMask))
             << QStringLiteral("PrnrNumberwidth=") + QString::number(Def_prnrbr)
             << QStringLiteral("numberwidth=") + QString::number(Def_nrbr)
             << QStringLiteral("NumberDisplaywidth=") + QString::number(Def_nrbrDisplayWidth)
             << QStringLiteral("IndexRoot=") + IndexRoot << QStringLiteral("Searchroot=") + SearchRoot
             << QStringLiteral("Ingekomenroot=") + IngekomenRoot << QStringLiteral("Werkroot=") + WerkRoot
             << QStringLiteral("Historyroot=") + HistoryRoot << QStringLiteral("Publroot=") + Publroot
             << QStringLiteral("PublPre=") + PublPre << QStringLiteral("PublPost=") + PublPost
             << QStringLiteral("TemplatesRoot=") + TemplatesRoot << QStringLiteral("Icons=") + IconsRoot
             << QStringLiteral("AppsRoot=") + AppsRoot << QStringLiteral("AppDatapath=") + AppDatapath
             << QStringLiteral("Scansroot=") + ScansRoot << QStringLiteral("Ftproot=") + FtpRoot
             << QStringLiteral("ChartProjectDir=") + ChartProjectDir
             << QStringLiteral("ChartPublicDir=") + ChartPublicDir
             << QStringLiteral("ChartManagementDir=") + ChartManagementDir
             << QStringLiteral("HttpWWW=") + HttpWWWroot << QStringLiteral("TempHtmlRoot=") + TempHtmlRoot
             << QStringLiteral("MyCompanyWebDocsLocation=") + MyCompanyWebDocsLocation
             << QStringLiteral("MailPre=") + MailPre << QStringLiteral("MailPost=") + MailPost;
}

// Appends one message per failed check and leaves the caller's list alone when everything passes.
// The folder rows look at the disk during the call, so the outcome can change between two calls on
// the same record.
void TTavoSystem::Test(QStringList& Astrings) const
{
    // The table is rebuilt at each call because its labels contain the current driver. HttpWWW and
    // TempHtmlRoot are tested for having a value, not for being an existing folder. The messages
    // come out in the order of these rows.
    const struct
    {
        QString label;
        QString value;
        int kind;
    } checks[] = {
        {QStringLiteral("DatabaseDriver"), DBDriver, SettingMustNotBeEmpty},
        {DBDriver + QStringLiteral("Provider"), DBProvider, SettingMustNotBeEmpty},
        {DBDriver + QStringLiteral("Server"), DBServer, SettingMustNotBeEmpty},
        {DBDriver + QStringLiteral("Port"), DBPort, SettingMustNotBeEmpty},
        {DBDriver + QStringLiteral("Database"), DBDatabase, SettingMustNotBeEmpty},
        {DBDriver + QStringLiteral("User"), DBUser, SettingMustNotBeEmpty},
        {DBDriver + QStringLiteral("Link"), DBLink, SettingMustNotBeEmpty},
        {QStringLiteral("prnrnumberwidth"), QString::number(Def_prnrbr), SettingMustNotBeEmpty},
        {QStringLiteral("numberwidth"), QString::number(Def_nrbr), SettingMustNotBeEmpty},
        {QStringLiteral("NumberDisplaywidth"), QString::number(Def_nrbrDisplayWidth), SettingMustNotBeEmpty},
        {QStringLiteral("IndexRoot"), IndexRoot, SettingMustBeFolder},
        {QStringLiteral("Searchroot"), SearchRoot, SettingMustBeFolder},
        {QStringLiteral("Ingekomenroot"), IngekomenRoot, SettingMustBeFolder},
        {QStringLiteral("Historyroot"), HistoryRoot, SettingMustBeFolder},
        {QStringLiteral("Publroot"), Publroot, SettingMustBeFolder},
        {QStringLiteral("PublPre"), PublPre, SettingMustNotBeEmpty},
        {QStringLiteral("PublPost"), PublPost, SettingMustNotBeEmpty},
        {QStringLiteral("Werkroot"), WerkRoot, SettingMustBeFolder},
        {QStringLiteral("TemplatesRoot"), TemplatesRoot, SettingMustBeFolder},
        {QStringLiteral("Icons"), IconsRoot, SettingMustBeFolder},
        {QStringLiteral("AppsRoot"), AppsRoot, SettingMustBeFolder},
        {QStringLiteral("AppDatapath"), AppDatapath, SettingMustBeFolder},
        {QStringLiteral("Scansroot"), ScansRoot, SettingMustBeFolder},
        {QStringLiteral("Ftproot"), FtpRoot, SettingMustBeFolder},
        {QStringLiteral("HttpWWW"), HttpWWWroot, SettingMustNotBeEmpty},
        {QStringLiteral("TempHtmlRoot"), TempHtmlRoot, SettingMustNotBeEmpty},
        {QStringLiteral("MailPre"), MailPre, SettingMustNotBeEmpty},
        {QStringLiteral("MailPost"), MailPost, SettingMustNotBeEmpty},
    };
    for (const auto& check : checks) {
        const QString message = CheckSettingValue(check.label, check.value, check.kind);
        if (!message.isEmpty())
            Astrings << message;
    }
}

} // namespace tavo
