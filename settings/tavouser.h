#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tavo {

class TPaths;

class TCustomIniFile;

// Base address of the web search engine; also the key under which a user
// file may override it in section [MySearchEngine].
inline constexpr const char* DefaultSearchEngineUrl = "https://www.google.com/search?q=";

// The type tag with which passwords are stored in the user's settings file.
inline constexpr const char* kUserPasswordEncoding = "0001";

// One user's settings and working state: identity and user level, personal
// folders, the last project, tab and alias, the sets of the user's own
// projects, the SMS and FTP accounts, the display mode and the locations of
// the user's settings files.
//
// The SMS and FTP passwords are held in their stored form (TCrypt); callers
// that need the plain password decode it with TCrypt::decrypt. Every write
// to a file stores them encoded.
class TTavoUser
{
public:
    QString ApplicationExename;
    QString UserIniFilename;
    QString UserID;
    QString Username;
    QString Myname;
    QString MyFirstname;
    QString MyLastname;
    QString MyInitials;
    QString MyEmail;
    QString Author;
    qint32 Userlevel = 0;
    QString MyGoogleLocation;
    QString MyProjectsSet;
    QString MyProjectsWwwSet;
    QStringList MyProjectTitles;
    qint32 MyFolderindex = 0;
    QString MyLastProject;
    QString MyLastAlias;
    QString MyLastTabStr;
    QString MySearchEngine;
    QString MyTavoPort;
    QString MyScans;
    QString MyProjects;
    QString MyDropbox;
    QString MyAppSroot;
    QString MenuOptions; // kept to characters of the Windows code page
    QString DefaultPublishOut;
    QString DefaultPublishIn;
    QString RoamingIni;
    QString RoamingIniTavo;
    QString ServerIni;
    QString ServerIniTavo;
    QString MySmsUser;
    QString MySmsFrom;
    QString MySmsPassword; // stored form
    QString MyFtpSite;
    QString MyFtpUser;
    QString MyFtpPassword; // stored form
    QString MyFtpPasswords;
    QString MyFtpDir;
    QString MyFtpProjTemplDir;
    // Explicit FTPS (keys FtpTls, "0" switches it off) and the CA file the
    // server's certificate is checked against (FtpCaFile, "" : the system's
    // trusted roots).
    bool MyFtpTls = true;
    QString MyFtpCaFile;
    bool MyAutoTrashTavoport = false;
    QString MyLeavetime;
    qint32 MyDarkmode = 0;
    qint32 MyMenuMode = 0;
    QString MyTempDir;
    QString FilenameIni;

    bool operator==(const TTavoUser&) const = default;

    // Defaults: user level 4, the default search engine, the four settings
    // file locations expanded from their templates, the system's temporary
    // folder; everything else empty or 0.
    void Init();

    // The keys on an open ini file; nothing happens for a null ini. Virtual
    // so that a record of the older settings generation reads and writes its
    // own way through the same file operations below.
    virtual void IniReadVars(TCustomIniFile* Ini);
    virtual void IniWriteVars(TCustomIniFile* Ini) const;
    void iniReadSessionVars(TCustomIniFile* Ini);
    void IniWriteSessionVars(TCustomIniFile* Ini) const;

    // The same on a named file. A missing file is reported to the user and
    // changes nothing; errors of the file itself reach the caller as
    // IniFileError.
    void IniRead(const QString& Afilename);
    void IniWrite(const QString& Afilename) const;
    void IniReadSession(const QString& Afilename);
    void IniWriteSession(const QString& Afilename) const;

    // The column indexes of the bulk import list ([ImportIndex]); a missing
    // file is left alone when writing and gives 0, -1, -1, -1 when reading.
    void IniWriteImportIndex(const QString& Afilename, qint32 IndexNotInDir, qint32 IndexPrnr,
                             qint32 IndexAut, qint32 IndexDate) const;
    void IniReadImportIndex(const QString& Afilename, qint32& IndexNotInDir, qint32& IndexPrnr,
                            qint32& IndexAut, qint32& IndexDate) const;

    void MyProjectsSetAdd(const QString& Aprnr);
    void MyProjectsWwwSetAdd(const QString& Aprnr);
    void MyProjectsSetDel(const QString& Aprnr);
    void MyProjectsWwwSetDel(const QString& Aprnr);

    // True when both the FTP password and the FTP site are set.
    bool PublishEnabled() const;
    // The user's temporary HTML page: temporary HTML root + user name + ".html".
    QString tempHTML(const TPaths& APaths) const;

    // The same as IniRead/IniWrite on an encrypted settings package. False,
    // with the reason in *error, when the file is missing, the key is wrong or
    // the file is damaged; the record then keeps its values.
    bool IniEncryptedRead(const QString& Afilename, QString* error = nullptr);
    bool IniEncryptedWrite(const QString& Afilename, QString* error = nullptr) const;

    // Listings of the settings, one "label=value" line each; passwords are
    // masked. Test lists MyTempDir last.
    void Tell(QStringList& Astrings) const;
    void Test(QStringList& Astrings) const;

protected:
    // The keys both settings generations share: identity, folders, session,
    // menu options, publication letters, SMS and FTP accounts.
    void readSharedKeys(TCustomIniFile* Ini);
    void writeSharedKeys(TCustomIniFile* Ini) const;

private:
    void listing(QStringList& Astrings, bool tempDirLast) const;
};

// Adds the value to a comma list when it is not yet one of its items.
void CommaSetAdd(QString& AList, const QString& AValue);
// Removes every item equal to the value (ignoring case) from a comma list.
void CommaSetDelete(QString& AList, const QString& AValue);
// Whether the value (trimmed, not empty) is one of the items of a comma list.
bool CommaSetContains(const QString& AList, const QString& AValue);

// Writes the record, then its [SMS] and [FTP] sections with the passwords
// encoded, to the named file (the settings dialog's save of ThisUser).
void UserIniWrite(const TTavoUser& user, const QString& Afilename);
// [SMS] SMSUser, SMSfrom, SMSpassword and [FTP] FTPsite, FTPuser,
// FTPpassword, FTPpasswords, FTPdir, ProjTemplDir of the record, the
// passwords encoded. Names match regardless of case, so these lines replace
// those of IniWriteVars.
void WriteAccountsSections(TCustomIniFile* Ini, const TTavoUser& user);

// A record of portal user data that nothing in the system fills; kept for the
// programs that still name it.
class TWebUser
{
public:
    QString Username;
    QString Secret;
    QString keycode;

    void Init();
    QString CheckExistGlobal(const QString& Username) const;
    QString CheckExistLocal(const QString& filename, const QString& Username) const;
    QString KeyCodeEncrypt(const QString& Username, const QString& Secret) const;
    QString KeycodeUsername() const;
    QString Tell(QStringList& Astrings) const;
};

extern TWebUser ThisWebUser;

} // namespace tavo
