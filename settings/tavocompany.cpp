/*
 * Moves the company record between its fields and ini files, plain or enciphered. The file methods
 * open the ini, hand it to IniReadVars or IniWriteVars, and for a write store it afterwards; since
 * those two are virtual, a derived record keeps the same file handling with its own keys. Reading
 * uses the current field value as the default of each key, so a read builds on what Init or an
 * earlier read left. Tell and Test share one list of labelled fields for their output.
 */
#include "settings/tavocompany.h"

#include "settings/programlog.h"
#include "settings/settingsfiles.h"
#include "settings/tavosystem.h"

namespace tavo {

namespace {

const QString kCompany = QStringLiteral("Company");
const QString kLocation = QStringLiteral("Location");
const QString kDashes = QStringLiteral(" ----------------------------------------");

} // namespace

// Puts the record in its starting state: most fields empty, both newsgroup copy and
// save-with-description "1", and the settings path as an unexpanded template. FilenameIni is not
// touched.
void TTavoCompany::Init()
{
    for (QString* field :
         {&CompanyInifilename, &CompanyID, &CompanyName, &CompanyDescription, &CompanyBtnLogo,
          &CompanyWebsite, &CompanyStreetAddress, &CompanyStreetPostalCode, &CompanyPostAddress,
          &CompanyPostPostalCode, &CompanyCity, &CompanyCountry, &CompanyRole, &CompanyProjectNewsMail,
          &CompanyEMail, &CompanyTel, &CompanyFax, &CompanyCell})
        field->clear();
    CompanyCCToNewsGroup = QStringLiteral("1");
    CompanyNewsgroupExt.clear();
    CompanySaveWithDescr = QStringLiteral("1");
    CompanySettings = QStringLiteral("%TAVODRIVE%\\Appdata\\netwtavo.ini");
}

void TTavoCompany::IniReadVars(TCustomIniFile* Ini)
{
    // A null ini leaves the record and the log as they are.
    if (!Ini)
        return;
    LogLine(QStringLiteral("==>INITIALISATIE TTAVOCOMPANY=(%1)").arg(Ini->FileName()) + kDashes);

    // The field is both default and target, so a key that is absent from the file keeps the value
    // already there. This is what lets two generations of keys be read one after the other into
    // the same fields.
    auto read = [&](const QString& section, const char* key, QString& field) {
        field = Ini->ReadString(section, QString::fromLatin1(key), field);
    };
    // The older generation of keys. It has no key of its own for the mobile
    // number; the fax number is not taken for it.
    read(kCompany, "MyCompanyID", CompanyID);
    // With only Mycompany=A in the file the name becomes A here and stays A, because the later
    // read of CompanyName falls back on it. With CompanyName=B as well, the later read replaces A
    // by B. Moving this block below the current keys would turn that precedence round.
    read(kCompany, "Mycompany", CompanyName);
    read(kCompany, "MyCompanyDescription", CompanyDescription);
    read(kCompany, "MyCompanyWebsite", CompanyWebsite);
    read(kCompany, "MyCompanyBtnLogo", CompanyBtnLogo);
    read(kCompany, "MyRole", CompanyRole);
    read(kCompany, "MyOrgStreetAddress", CompanyStreetAddress);
    read(kCompany, "MyOrgStreetPostalCode", CompanyStreetPostalCode);
    read(kCompany, "MyOrgPostAddress", CompanyPostAddress);
    read(kCompany, "MyOrgPostPostalCod", CompanyPostPostalCode); // so spelled in files in use
    read(kCompany, "MyOrgCity", CompanyCity);
    // This key has the same name in both generations, so the second read further down gives the
    // same value again.
    read(kCompany, "CompanyCountry", CompanyCountry);
    read(kCompany, "MyOrgTel", CompanyTel);
    read(kCompany, "MyOrgFax", CompanyFax);
    read(kCompany, "MyOrgEMail", CompanyEMail);
    read(kLocation, "SendCopyToNewsGroup", CompanyCCToNewsGroup);

    // Assigned just before the read so that it serves as the default: without a CompanyDataPath
    // key the field ends as this path, not as the template from Init or the value of an earlier
    // read.
    CompanySettings = QStringLiteral("k:\\Appdata\\netwtavo.ini");
    read(kCompany, "CompanyDataPath", CompanySettings);
    CompanyInifilename = Ini->FileName();
    LogLine(QStringLiteral("Reading TAVOCompanyIni(%1)").arg(CompanyInifilename) + kDashes);

    // From here on the current keys are read. Each one present overrides what its older
    // counterpart supplied; each one absent leaves that older value standing.
    read(kCompany, "CompanyID", CompanyID);
    read(kCompany, "CompanyName", CompanyName);
    read(kCompany, "CompanyDescription", CompanyDescription);
    read(kCompany, "CompanyWebsite", CompanyWebsite);
    read(kCompany, "CompanyBtnLogo", CompanyBtnLogo);
    read(kCompany, "CompanyRole", CompanyRole);
    read(kCompany, "CompanyStreetAddress", CompanyStreetAddress);
    read(kCompany, "CompanyStreetPostalCode", CompanyStreetPostalCode);
    read(kCompany, "CompanyPostAddress", CompanyPostAddress);
    read(kCompany, "CompanyPostPostalCode", CompanyPostPostalCode);
    read(kCompany, "CompanyCity", CompanyCity);
    read(kCompany, "CompanyCountry", CompanyCountry);
    read(kCompany, "CompanyTel", CompanyTel);
    read(kCompany, "CompanyFax", CompanyFax);
    // The mobile number is read under this key alone, so a file with just the older keys leaves
    // the field as it was before the read.
    read(kCompany, "CompanyCell", CompanyCell);
    read(kCompany, "CompanyEMail", CompanyEMail);
    read(kLocation, "SendCopyToNewsGroup", CompanyCCToNewsGroup);
    read(kLocation, "Newsgroupext", CompanyNewsgroupExt);
    read(kCompany, "SaveWithDescr", CompanySaveWithDescr);
}

// Writes the fields under the current key names only; the older names are not written. Nothing
// reaches the disk here, as the caller saves the ini object afterwards.
void TTavoCompany::IniWriteVars(TCustomIniFile* Ini) const
{
    if (!Ini)
        return;
    // Pairs each key with the address of its field, so no value is copied. All of these go to the
    // Company section, which is why the newsgroup extension, kept under Location, is written
    // separately below.
    const std::pair<const char*, const QString*> keys[] = {
        {"CompanyID", &CompanyID},
        {"CompanyName", &CompanyName},
        {"CompanyDescription", &CompanyDescription},
        {"CompanyWebsite", &CompanyWebsite},
        {"CompanyBtnLogo", &CompanyBtnLogo},
        {"CompanyRole", &CompanyRole},
        {"CompanyStreetAddress", &CompanyStreetAddress},
        {"CompanyStreetPostalCode", &CompanyStreetPostalCode},
        {"CompanyPostAddress", &CompanyPostAddress},
        {"CompanyPostPostalCode", &CompanyPostPostalCode},
        {"CompanyCity", &CompanyCity},
        {"CompanyCountry", &CompanyCountry},
        {"CompanyTel", &CompanyTel},
        {"CompanyFax", &CompanyFax},
        {"CompanyCell", &CompanyCell},
        {"CompanyEMail", &CompanyEMail},
        {"CompanyCCToNewsGroup", &CompanyCCToNewsGroup},
    };
    for (const auto& [key, value] : keys)
        Ini->WriteString(kCompany, QString::fromLatin1(key), *value);
    Ini->WriteString(kLocation, QStringLiteral("Newsgroupext"), CompanyNewsgroupExt);
}

void TTavoCompany::IniRead(const QString& Afilename)
{
    // The template is expanded once and the result used for both the check and the opening. The
    // message to the user shows both forms, so a wrongly expanded drive can be told from a wrong
    // name.
    const QString expanded = expandSettingsPath(Afilename);
    LogLine(QStringLiteral("<<< TTavoCompany.IniRead(%1)").arg(Afilename));
    if (!settingsFileExists(expanded)) {
        showSettingsMessage(
            QStringLiteral("TavoCompany.IniRead: %1 (%2) bestaat niet!").arg(Afilename, expanded));
        return;
    }
    // Raises IniFileError for a file that cannot be read, before any field has been assigned. It
    // is not caught here; a caller that wants to go on can run the read inside
    // guardedSettingsRead.
    auto ini = openSettingsIni(expanded);
    IniReadVars(ini.get());
}

void TTavoCompany::IniWrite(const QString& Afilename) const
{
    const QString expanded = expandSettingsPath(Afilename);
    LogLine(QStringLiteral(">>> TTavoCompany.IniWrite(%1)").arg(Afilename));
    // Opens what is already on disk before setting the keys, so that other content of the file is
    // carried along when the whole is saved. An absent file starts empty, so unlike IniRead there
    // is no existence check.
    auto ini = openSettingsIni(expanded);
    IniWriteVars(ini.get());
    // Without this call the changes would be lost with the in-memory object. A failed save raises
    // IniFileError to the caller.
    saveSettingsIni(*ini);
}

bool TTavoCompany::IniEncryptedRead(const QString& Afilename, QString* error)
{
    // Silent when the file is missing, as the package readers expect; but a
    // missing package is no success.
    if (!settingsFileExists(Afilename))
        return failEncrypted(QStringLiteral("%1 bestaat niet!").arg(Afilename), error);
    // The callback runs before readEncrypted returns, so capturing this is enough. The call is
    // virtual, so a derived record reads its own keys from the package too.
    return readEncrypted(Afilename, error, [this](TCustomIniFile* ini) { IniReadVars(ini); });
}

bool TTavoCompany::IniEncryptedWrite(const QString& Afilename, QString* error) const
{
    LogLine(QStringLiteral(">>> TTavoCompany.IniEncryptedWrite(%1)").arg(Afilename));
    // No existence check comes first, because writeEncrypted creates a package that is not there
    // yet.
    return writeEncrypted(Afilename, error, [this](TCustomIniFile* ini) { IniWriteVars(ini); });
}

void TTavoCompany::Tell(QStringList& Astrings) const
{
    Astrings << QStringLiteral(";FilenameIni=") + FilenameIni
             << QStringLiteral(";FilenameIniDefault=tavocompany.ini");
    // Adds one "label=value" line per field, empty ones included, after the two lines that start
    // with a semicolon.
    for (const auto& [label, value] : listed())
        Astrings << label + QLatin1Char('=') + *value;
}

// Appends a message for each listed field that CheckSettingValue objects to; when it objects to
// none, Astrings stays as it was. Existing entries are kept, so several records can report into
// one list.
void TTavoCompany::Test(QStringList& Astrings) const
{
    for (const auto& [label, value] : listed()) {
        const QString message = CheckSettingValue(label, *value, SettingMustNotBeEmpty);
        if (!message.isEmpty())
            Astrings << message;
    }
}

// The pointers refer to the fields of this very object, so the list must not outlive the record. A
// field added here shows up in Tell and is also required to be filled by Test. The labels are for
// display and need not equal the ini keys: CompanySaveWithDescription stands for the key
// SaveWithDescr.
QList<std::pair<QString, const QString*>> TTavoCompany::listed() const
{
    return {
        {QStringLiteral("CompanyID"), &CompanyID},
        {QStringLiteral("CompanyName"), &CompanyName},
        {QStringLiteral("CompanyDescription"), &CompanyDescription},
        {QStringLiteral("CompanyWebsite"), &CompanyWebsite},
        {QStringLiteral("CompanyBtnLogo"), &CompanyBtnLogo},
        {QStringLiteral("CompanyRole"), &CompanyRole},
        {QStringLiteral("CompanyStreetAddress"), &CompanyStreetAddress},
        {QStringLiteral("CompanyStreetPostalCode"), &CompanyStreetPostalCode},
        {QStringLiteral("CompanyPostAddress"), &CompanyPostAddress},
        {QStringLiteral("CompanyPostPostalCode"), &CompanyPostPostalCode},
        {QStringLiteral("CompanyCity"), &CompanyCity},
        {QStringLiteral("CompanyCountry"), &CompanyCountry},
        {QStringLiteral("CompanyProjectNewsMail"), &CompanyProjectNewsMail},
        {QStringLiteral("CompanyEMail"), &CompanyEMail},
        {QStringLiteral("CompanyTel"), &CompanyTel},
        {QStringLiteral("CompanyFax"), &CompanyFax},
        {QStringLiteral("CompanyCell"), &CompanyCell},
        {QStringLiteral("CompanyCCToNewsGroup"), &CompanyCCToNewsGroup},
        {QStringLiteral("CompanyNewsgroupExt"), &CompanyNewsgroupExt},
        {QStringLiteral("CompanySaveWithDescription"), &CompanySaveWithDescr},
    };
}

} // namespace tavo
