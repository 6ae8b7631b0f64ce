/*
 * Fills the settings of a run from ini files and lists them as text. The override, FTP and publish
 * readers collect their values in locals, look at LastError once and store only after that, so a
 * failed read leaves the settings as they were. The combined reader works differently: it opens
 * one ini object and lets the user, company and system records read themselves from it, straight
 * into the live settings. Where a current value serves as the default, files can be layered, as a
 * later file changes just the keys it holds. The listing functions take the settings as const and
 * append to the caller's list.
 */
#include "settings/allsettings.h"

#include "settings/globals.h"
#include "settings/settingsfiles.h"

#include "platform/codepage.h"
#include "platform/inifile.h"
#include "platform/userinteraction.h"

namespace tavo {

namespace {

// Option letters are kept to characters of the Windows code page and to the
// 255 characters of the short texts that store them.
QString shortCodePageText(const QString& text)
{
    // The round trip settles what the code page can hold before the text is cut. Each code page
    // byte decodes to one character, so the limit of 255 counts the same in both forms: a text of
    // 300 plain letters comes back as its first 255.
    return DecodeWindows1252(EncodeWindows1252(text)).left(255);
}

} // namespace

void initTavoOverride(const QString& AFilename, TProgramSettings& settings)
{
    TIniFile ini(AFilename);
    // Some forty keys in a row: the file is looked at once.
    ini.HoldReads(true);
    // Read into copies first, so that a file that cannot be read changes
    // nothing.
    TDocumentSettings documents = settings.Documents;
    // These are full copies, so the assignments below stay local until the block of stores at the
    // end.
    TLegacySettings legacy = settings.Legacy;
    TTavoSystem s = settings.ThisSystem.Get();
    TTavoCompany companyRecord = settings.ThisCompany.Get();
    TTavoUser userRecord = settings.ThisUser.Get();
    // A key absent from the file gives back `current`, so a line that passes a field as its own
    // default leaves that field alone unless the file names the key.
    auto str = [&ini](const char* section, const char* key, const QString& current) {
        return ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), current);
    };
    auto num = [&ini](const char* section, const char* key, int current) {
        return ini.ReadInteger(QString::fromLatin1(section), QString::fromLatin1(key), current);
    };

    companyRecord.CompanySaveWithDescr = str("Setting", "WitDescr", companyRecord.CompanySaveWithDescr);
    s.ReferenceStr = str("Setting", "ReferenceStr", s.ReferenceStr);
    s.AppAdres = str("Application", "AppAdres", s.AppAdres);
    // Two keys feed one field, and the order gives the second precedence: the result of AppLodra
    // is the default for AppVersie. With AppLodra=5 and AppVersie=6 the field ends as 6; with
    // AppLodra=5 alone it stays 5.
    s.AppVersie = str("Application", "AppLodra", s.AppVersie);
    s.AppVersie = str("Application", "AppVersie", s.AppVersie);

    s.IndexRoot = str("Location", "ProjectIndexPath", s.IndexRoot);
    s.SearchRoot = str("Location", "Searchroot", s.SearchRoot);
    s.IngekomenRoot = str("Location", "Ingekomenroot", s.IngekomenRoot);
    s.Publroot = str("Location", "Publroot", s.Publroot);
    s.HistoryRoot = str("Location", "HistoryRoot", s.HistoryRoot);
    s.ScansRoot = str("Location", "Scansroot", s.ScansRoot);
    s.TemplatesRoot = str("Location", "Templates", s.TemplatesRoot);
    s.IconsRoot = str("Location", "Icons", s.IconsRoot);
    s.HttpWWWroot = str("Location", "HttpWWW", s.HttpWWWroot);
    s.FtpRoot = str("Location", "FtpRoot", s.FtpRoot);
    s.AppsRoot = str("Location", "Appsroot", s.AppsRoot);
    // Must follow the Appsroot read. The user's folder takes the system's value even when the file
    // has no such key, replacing what the user record held.
    userRecord.MyAppSroot = s.AppsRoot;

    s.Def_prnrbr = num("Company", "prnrnumberwidth", s.Def_prnrbr);
    // Read before the shown width, which may fall back on this new value.
    s.Def_nrbr = num("Company", "numberwidth", s.Def_nrbr);
    // The shown width follows the number width only where this file speaks
    // of widths: a file without them keeps the NumberDisplaywidth read before.
    const QString company = QStringLiteral("Company");
    // With numberwidth=6 alone the shown width becomes 6; with NumberDisplaywidth=4 beside it, 4;
    // with neither it stays as it was.
    const int shownWidth = ini.ValueExists(company, QStringLiteral("NumberDisplaywidth"))
                               ? num("Company", "NumberDisplaywidth", s.Def_nrbrDisplayWidth)
                           : ini.ValueExists(company, QStringLiteral("numberwidth")) ? s.Def_nrbr
                                                                                     : s.Def_nrbrDisplayWidth;
    // The third key outranks both others, since the width worked out above is merely its default.
    s.Def_nrbrDisplayWidth = num("Company", "Def_nrbrDisplayWidth", shownWidth);
    s.MyCompanyWebDocsLocation = str("Company", "MyCompanyWebDocsLocation", s.MyCompanyWebDocsLocation);
    legacy.AutoWriteStructure = ini.ReadBool(QStringLiteral("Company"), QStringLiteral("AutoWriteStructure"),
                                             legacy.AutoWriteStructure);
    legacy.TSServerPath = str("TerminalServer", "TSServerPath", legacy.TSServerPath);
    legacy.TSClientPath = str("TerminalServer", "TSClientPath", legacy.TSClientPath);

    userRecord.MyGoogleLocation = str("Adres", "MyGoogleLocation", userRecord.MyGoogleLocation);

    documents.LetterPrefixBrief = str("Letters", "brief", documents.LetterPrefixBrief);
    documents.LetterPrefixVerslag = str("Letters", "verslag", documents.LetterPrefixVerslag);
    documents.LetterPrefixOverig = str("Letters", "overig", documents.LetterPrefixOverig);
    documents.LetterPrefixSpreadsheet = str("Letters", "spreadsheet", documents.LetterPrefixSpreadsheet);

    documents.TemplateBrief = str("Templates", "brief", documents.TemplateBrief);
    documents.TemplateVerslag = str("Templates", "verslag", documents.TemplateVerslag);
    // The keys of this section differ from those of Letters: `tekst` and `excel` here fill the
    // fields that go with `overig` and `spreadsheet` there.
    documents.TemplateOverig = str("Templates", "tekst", documents.TemplateOverig);
    documents.TemplateSpreadsheet = str("Templates", "excel", documents.TemplateSpreadsheet);
    documents.TemplatePowerpoint = str("Templates", "powerpoint", documents.TemplatePowerpoint);
    documents.TemplateFactuur = str("Templates", "Factuur", documents.TemplateFactuur);

    // The default passes through the shortening too, so a value already in the settings is brought
    // within the limit even when the file lacks the key.
    legacy.MenuOptionsDefault = shortCodePageText(str("User", "MenuOptions", legacy.MenuOptionsDefault));

    // One test after the last read stands for all of them. Returning here drops the copies, which
    // is what keeps the settings unchanged.
    if (!ini.LastError().isEmpty()) {
        ShowMessage(QStringLiteral("Initialisatie initTavoOverride(%1) mislukt").arg(AFilename));
        return;
    }
    // The system record is replaced as a whole, while of the company and user records just the
    // fields read above are written. A new key for one of those two therefore needs its own line
    // here, or its value is lost with the copy.
    settings.ThisSystem.Set(s);
    settings.ThisCompany.Edit()->CompanySaveWithDescr = companyRecord.CompanySaveWithDescr;
    {
        // Both user fields change under one edit, and the block ends that edit before the
        // remaining assignments.
        const auto edit = settings.ThisUser.Edit();
        edit->MyAppSroot = userRecord.MyAppSroot;
        edit->MyGoogleLocation = userRecord.MyGoogleLocation;
    }
    settings.Documents = documents;
    settings.Legacy = legacy;
}

// A missing file and an IniFileError both end in a message, so the caller gets no sign of failure.
// Other exceptions pass through.
void AllSettingsIniRead(const QString& AFilename, TProgramSettings& settings)
{
    if (!settingsFileExists(AFilename)) {
        ShowMessage(QStringLiteral("Bedrijfssgegevens niet gevonden:<%1>").arg(AFilename));
        return;
    }
    try {
        // The ini object is owned here and lives until the try block ends; the reader below
        // borrows it.
        auto ini = openSettingsIni(AFilename);
        ReadAllSettingsIni(ini.get(), settings);
    } catch (const IniFileError& e) {
        ShowMessage(QStringLiteral("Bedrijfssgegevens niet gelezen:<%1>\r\n%2").arg(AFilename, e.message()));
    }
}

// The ini object stays the caller's. Each edit is a temporary that ends with its statement, so the
// three never overlap. The system record is also handed the database settings, which are kept
// outside it.
void ReadAllSettingsIni(TCustomIniFile* Ini, TProgramSettings& settings)
{
    settings.ThisUser.Edit()->IniReadVars(Ini);
    settings.ThisCompany.Edit()->IniReadVars(Ini);
    settings.ThisSystem.Edit()->IniReadVars(Ini, &settings.Database);
}

void ThisUsersIniOpen(TUserSettings& AUser)
{
    TUserSettings& settings = AUser;
    // The file name comes from the user record itself, so that record must have been filled before
    // this call.
    const QString file = settings.Get().ServerIniTavo;
    if (!settingsFileExists(file)) {
        ShowMessage(QStringLiteral("ThisUsersIniOpen: file niet gedefinieerd, uploadinitialisatie mislukt") +
                    file);
        return;
    }
    TIniFile ini(file);
    const QString ftp = QStringLiteral("FTP");
    // The FTP keys and ProjTemplDir default to an empty text, so a key the file lacks clears the
    // value held before instead of keeping it.
    const QString site = ini.ReadString(ftp, QStringLiteral("FTPsite"), QString());
    const QString ftpUser = ini.ReadString(ftp, QStringLiteral("FTPuser"), QString());
    const QString password = ini.ReadString(ftp, QStringLiteral("FTPpassword"), QString());
    const QString dir = ini.ReadString(ftp, QStringLiteral("FTPdir"), QString());
    const QString passwords = ini.ReadString(ftp, QStringLiteral("FTPpasswords"), QString());
    const QString templDir = ini.ReadString(ftp, QStringLiteral("ProjTemplDir"), QString());
    // Unlike the keys above, this one falls back on the current folder when the file does not name
    // it.
    const QString tempDir =
        ini.ReadString(QStringLiteral("Temp"), QStringLiteral("Tempdir"), settings.Get().MyTempDir);
    if (!ini.LastError().isEmpty()) {
        ShowMessage(QStringLiteral("Initialisatie van ThisUser (%1) mislukt").arg(file));
        return;
    }
    // Taken only now: a message above holds no edit open.
    const auto user = settings.Edit();
    user->MyFtpSite = site;
    user->MyFtpUser = ftpUser;
    user->MyFtpPassword = password;
    user->MyFtpDir = dir;
    user->MyFtpPasswords = passwords;
    user->MyFtpProjTemplDir = templDir;
    user->MyTempDir = tempDir;
}

void PublishOptionsIniRead(const QString& AFilename, TProgramSettings& settings)
{
    // A reference to the live settings: it supplies the defaults here and receives the results at
    // the end.
    TPublicationSettings& g = settings.Publication;
    TIniFile ini(AFilename);
    // Three keys in a row: the file is looked at once.
    ini.HoldReads(true);
    const QString section = QStringLiteral("PublishOptions");
    const QString actions =
        shortCodePageText(ini.ReadString(section, QStringLiteral("Actions"), g.PublishOptionsActions));
    const QString doc =
        shortCodePageText(ini.ReadString(section, QStringLiteral("Doc"), g.PublishOptionsDoc));
    const QString drawings =
        shortCodePageText(ini.ReadString(section, QStringLiteral("Drawings"), g.PublishOptionsDrawings));
    // A failed read is passed over without a message and the three option sets keep their values.
    if (!ini.LastError().isEmpty())
        return;
    g.PublishOptionsActions = actions;
    g.PublishOptionsDoc = doc;
    g.PublishOptionsDrawings = drawings;
}

void CloudsTell(QStringList& AStrings, const TProgramSettings& settings)
{
    settings.MyClouds.Tell(AStrings);
}

void CloudsIniRead(const QString& AFilename, TProgramSettings& settings)
{
    settings.MyClouds.IniRead(AFilename);
}

void SettingsFilenamesTell(QStringList& AStrings, const QString& ASystemFile, const QString& ACompanyFile,
                           const QString& AUserFile)
{
    // Each line starts with a semicolon, the comment sign of ini files, so these names do not read
    // as keys. The default names are fixed texts here and do not follow the loaders.
    AStrings << QStringLiteral(";Systemfilename(last)=") + ASystemFile
             << QStringLiteral(";Companyfilename=") + ACompanyFile
             << QStringLiteral(";Thisfilename(last)=") + AUserFile
             << QStringLiteral(";Systemfilename(default)=tavosystem.ini")
             << QStringLiteral(";Companyfilename(Default)=tavocompany.ini")
             << QStringLiteral(";ThisfilenameDefault(last)=tavouser.ini");
}

void PublishOptionsTell(QStringList& AStrings, const TProgramSettings& settings)
{
    const TPublicationSettings& g = settings.Publication;
    AStrings << QStringLiteral("[PublishOPtions]") << QStringLiteral("Action=") + g.PublishOptionsActions
             << QStringLiteral("Docs=") + g.PublishOptionsDoc
             << QStringLiteral("Drawings=") + g.PublishOptionsDrawings;
}

void AllInOneSettingsTell(QStringList& AStrings, const TProgramSettings& settings)
{
    // A line with 28 dashes opens the listing and one with 28 equal signs closes it, so the
    // listing can be found in a list that holds other lines too.
    AStrings << QStringLiteral(";AllInOneSettingsTell") + QString(28, QLatin1Char('-'));
    SettingsFilenamesTell(AStrings, settings.ThisSystem.Get().FilenameIni,
                          settings.ThisCompany.Get().FilenameIni, settings.ThisUser.Get().FilenameIni);
    settings.ThisUser.Get().Tell(AStrings);
    settings.ThisCompany.Get().Tell(AStrings);
    settings.ThisSystem.Get().Tell(AStrings);
    CloudsTell(AStrings, settings);
    PublishOptionsTell(AStrings, settings);
    AStrings << QStringLiteral(";AllInOneSettingsTell") + QString(28, QLatin1Char('='));
}

} // namespace tavo
