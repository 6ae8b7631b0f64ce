#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tavo {

class TCustomIniFile;
struct TDatabaseRun;

// Kinds of CheckSettingValue.
enum SettingCheckKind {
    SettingMustBeFolder = 1,
    SettingMustBeFile = 2,
    SettingMustNotBeEmpty = 4,
};

// One check of a settings listing: "" when the value passes, else the message
// made of the label and the value.
QString CheckSettingValue(const QString& label, const QString& value, int kind);

// The fixed text that listings show in place of a stored password.
inline constexpr const char* kPasswordMask = "********";

// The settings that are the same for every user of an office: the database
// connection, number widths, the roots of the project folders, web and mail
// texts, the application's address and version.
class TTavoSystem
{
public:
    QString SystemIniFilename;
    QString DBDriver;
    QString DBProvider;
    QString DBServer;
    QString DBPort;
    QString DBDatabase;
    QString DBUser;
    QString DBLink; // the database password as stored
    qint32 Def_prnrbr = 0;
    qint32 Def_nrbr = 0;
    qint32 Def_nrbrDisplayWidth = 0;
    QString IndexRoot;
    QString SearchRoot;
    QString IngekomenRoot;
    QString WerkRoot;
    QString HistoryRoot;
    QString Publroot;
    QString PublPre;
    QString PublPost;
    QString TemplatesRoot;
    QString IconsRoot;
    QString AppsRoot;
    QString AppDatapath;
    QString ChartPublicDir;
    QString ChartProjectDir;
    QString ChartManagementDir;
    QString ScansRoot;
    QString FtpRoot;
    QString HttpWWWroot;
    QString TempHtmlRoot;
    QString MailPre;
    QString MailPost;
    QString Publishforward;
    QString ReferenceStr;
    QString AppAdres;
    QString AppVersie;
    QString MyCompanyWebDocsLocation;
    bool autoWriteStructure = false;
    QString FilenameIni;

    bool operator==(const TTavoSystem&) const = default;

    void Init();

    // The keys, on an open ini file (nothing happens for a null ini). When
    // the run these settings are read for hands its `database`, the driver
    // read becomes its DatabaseDriver (in capitals). Virtual so that a record
    // of the older settings generation reads its own way through the same
    // file operations below.
    void IniReadVars(TCustomIniFile* Ini) { IniReadVars(Ini, nullptr); }
    virtual void IniReadVars(TCustomIniFile* Ini, TDatabaseRun* database);
    virtual void IniWriteVars(TCustomIniFile* Ini) const;

    // The same on a named file. A missing file is reported to the user and
    // changes nothing; errors of the file itself reach the caller.
    void IniRead(const QString& Afilename, TDatabaseRun* database = nullptr);
    void IniWrite(const QString& Afilename) const;

    // The same on an encrypted settings file. False (with the reason in
    // *error) when the file is missing, the key is wrong or the file is
    // damaged; the record is then unchanged.
    bool IniEncryptedRead(const QString& Afilename, QString* error = nullptr,
                          TDatabaseRun* database = nullptr);
    bool IniEncryptedWrite(const QString& Afilename, QString* error = nullptr) const;

    void Tell(QStringList& Astrings) const;
    void Test(QStringList& Astrings) const;

protected:
    // The keys of IniReadVars without touching the run's database.
    void readKeys(TCustomIniFile* Ini);
};

} // namespace tavo
