/*
 * Holds the settings of one user, moves them between ini files and memory, and keeps sets of
 * project numbers as comma-separated text. A full read or write passes through the same session
 * methods that can also run alone, so the session keys are defined in one place. Init has to come
 * before a read, because many keys fall back to what the record holds. The SMS and FTP passwords
 * are encoded when written and taken as they stand when read. The accounts can also be written
 * separately by free functions, which share the password rules with the record's own writer.
 */
#include "settings/tavouser.h"

#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/settingsfiles.h"
#include "settings/tavosystem.h"

#include "foundation/tcrypt.h"
#include "platform/codepage.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"

#include <QDateTime>
#include <QDir>

#include <cstdlib>
#include <exception>

namespace tavo {

TWebUser ThisWebUser;

namespace {

const QString kUser = QStringLiteral("User");
const QString kLocation = QStringLiteral("Location");
const QString kActivity = QStringLiteral("Activity");
const QString kSms = QStringLiteral("Sms");
const QString kFtp = QStringLiteral("FTP");
const QString kLeaveTime = QStringLiteral("MyLeaveTime");
const QString kDisplaymode = QStringLiteral("Displaymode");
const QString kImportIndex = QStringLiteral("ImportIndex");
const QString kDashes = QStringLiteral(" ----------------------------------------");

// Passwords reach a file only in their encoded form; a value that is already
// encoded stays as it is.
QString storedPassword(const QString& held)
{
    return TCrypt::encrypt(held, QString(), QString::fromLatin1(kUserPasswordEncoding));
}

// Writes the password in its stored form. One that holds a character the
// stored form cannot keep would come back with "?" in its place and fail to
// log in: it is refused with a message and the file keeps what it had.
void writePassword(TCustomIniFile* Ini, const QString& section, const QString& key, const QString& held,
                   const QString& account, bool tell = true)
{
    // Gives the characters that cannot be stored, which the message shows to the user; an empty
    // result means the password can be written. The test has to come before the encoding, because
    // afterwards the loss could no longer be seen.
    const QString refused = TCrypt::UnencodableCharacters(held);
    if (!refused.isEmpty()) {
        // This switch silences just the message. The password is refused either way.
        if (tell)
            ShowMessage(
                QStringLiteral("Het %1-wachtwoord bevat een teken dat niet bewaard kan worden (%2). Kies een "
                               "wachtwoord zonder dit teken; het bewaarde wachtwoord blijft zoals het was.")
                    .arg(account, refused));
        return;
    }
    Ini->WriteString(section, key, storedPassword(held));
}

QString masked(const QString& password)
{
    // The mask has a fixed length, so a listing shows that a password is set but not how long it
    // is. Without a password the listing stays empty.
    return password.isEmpty() ? QString() : QString::fromLatin1(kPasswordMask);
}

// The menu option letters are kept to characters of the Windows code page.
QString codePageText(const QString& text)
{
    // A trip to the code page and back. It is applied both on reading and on writing, so memory
    // and file hold the same letters.
    return DecodeWindows1252(EncodeWindows1252(text));
}

// A display-mode number: a value that is not a whole number leaves the
// current one and is noted in the log, so one damaged line cannot stop the
// program from starting.
qint32 readDisplayNumber(TCustomIniFile* Ini, const QString& key, qint32 current)
{
    // The present number goes in as the fallback text, so an absent key parses back to the same
    // number without a log line. " 2 " is trimmed and gives 2, while "2x", "1.5" or a number too
    // large for 32 bits keeps the current one. ReadString is used so that this parsing, and not
    // the ini reader, decides what happens with bad text.
    const QString text = Ini->ReadString(kDisplaymode, key, QString::number(current));
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    if (ok)
        return value;
    LogLine(QStringLiteral("Ongeldige waarde [%1] %2=%3 in %4; %5 blijft")
                .arg(kDisplaymode, key, text, Ini->FileName())
                .arg(current));
    return current;
}

// ISO 8601 with milliseconds and the local offset, "+00:00" included.
QString localIsoTime(const QDateTime& moment)
{
    // The offset is in seconds and its sign is kept apart, because the division works on the
    // absolute value. An offset of -12600 gives 210 minutes, so 3 hours and 30 minutes, written as
    // "-03:30". An offset of 19800 gives "+05:30".
    const int offset = moment.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString missingUserFileText(const QString& Afilename)
{
    return QStringLiteral("TAVOuser bestaat niet!:") + QLatin1Char('\n') +
           QStringLiteral("(%1)").arg(Afilename);
}

} // namespace

// Puts the record in its starting state, which is not blank throughout: the user level, the search
// engine, TLS and the temporary folder get real values. These are what a later read falls back to
// for absent keys.
void TTavoUser::Init()
{
    ApplicationExename.clear();
    UserIniFilename.clear();
    UserID.clear();
    Username.clear();
    Myname.clear();
    MyFirstname.clear();
    MyLastname.clear();
    MyInitials.clear();
    MyEmail.clear();
    Author.clear();
    Userlevel = 4;
    MyGoogleLocation.clear();
    MyProjectsSet.clear();
    MyProjectsWwwSet.clear();
    MyFolderindex = 0;
    MyLastProject.clear();
    MyLastAlias.clear();
    MyLastTabStr.clear();
    MySearchEngine = QString::fromLatin1(DefaultSearchEngineUrl);
    MyTavoPort.clear();
    MyScans.clear();
    MyProjects.clear();
    MyDropbox.clear();
    MyAppSroot.clear();
    MenuOptions.clear();
    DefaultPublishOut.clear();
    DefaultPublishIn.clear();
    // The four candidate ini paths are expanded here and kept as finished text. They do not follow
    // later changes in the parts they were built from until Init runs again. IniReadVars also uses
    // a filled RoamingIni as the sign that Init has run.
    RoamingIni = expandSettingsPath(
        QStringLiteral("%APPDATA%\\%publisher%\\%ApplicationNameDir%\\%ApplicationNameini%.ini"));
    RoamingIniTavo =
        expandSettingsPath(QStringLiteral("%APPDATA%\\%publisher%\\tavo\\%ApplicationNameini%.ini"));
    ServerIni = expandSettingsPath(
        QStringLiteral("%TAVODRIVE%\\Appdata\\%Username%\\%ApplicationNameDir%\\%ApplicationNameini%.ini"));
    ServerIniTavo = expandSettingsPath(
        QStringLiteral("%TAVODRIVE%\\Appdata\\%Username%\\tavo\\%ApplicationNameini%.ini"));
    MySmsUser.clear();
    MySmsFrom.clear();
    MySmsPassword.clear();
    MyFtpSite.clear();
    MyFtpUser.clear();
    MyFtpPassword.clear();
    MyFtpPasswords.clear();
    MyFtpDir.clear();
    MyFtpProjTemplDir.clear();
    // Starts switched on, so a file without an FtpTls key gives a connection with TLS.
    MyFtpTls = true;
    MyFtpCaFile.clear();
    MyAutoTrashTavoport = false;
    MyLeavetime.clear();
    MyDarkmode = 0;
    MyMenuMode = 0;
    MyTempDir = QDir::tempPath();
}

// Reads the shared keys first and then the ones that belong to this method alone: search engine,
// automatic trash and display modes.
void TTavoUser::IniReadVars(TCustomIniFile* Ini)
{
    if (!Ini)
        return;
    readSharedKeys(Ini);
    MySearchEngine = Ini->ReadString(QStringLiteral("MySearchEngine"),
                                     QString::fromLatin1(DefaultSearchEngineUrl), MySearchEngine);
    // The fallback here is a fixed true, not the present value. Init sets false, so a record read
    // from a file without this key changes from false to true.
    MyAutoTrashTavoport = Ini->ReadBool(kLeaveTime, QStringLiteral("MyAutoTrashTavoport"), true);
    MyDarkmode = readDisplayNumber(Ini, QStringLiteral("Darkmode"), MyDarkmode);
    MyMenuMode = readDisplayNumber(Ini, QStringLiteral("Menumode"), MyMenuMode);
    // In this code only Init fills RoamingIni, so an empty one means that the record was read
    // without being initialised. The user gets a message, but the values just read stay in place.
    if (RoamingIni.isEmpty())
        showSettingsMessage(
            QStringLiteral("ThisUser instellingen hadden hier al geprogrammeerd moeten zijn"));
}

void TTavoUser::readSharedKeys(TCustomIniFile* Ini)
{
    LogLine(QStringLiteral("==>INITIALISATIE TTAVOUSER = %1").arg(Ini->FileName()) + kDashes);
    UserIniFilename = Ini->FileName();
    LogLine(QStringLiteral("Reading TTavoUserIni(%1)").arg(UserIniFilename) + kDashes);

    Username = Ini->ReadString(kUser, QStringLiteral("Username"), Username);
    Myname = Ini->ReadString(kUser, QStringLiteral("Myname"), Myname);
    MyFirstname = Ini->ReadString(kUser, QStringLiteral("MyFirstname"), MyFirstname);
    MyLastname = Ini->ReadString(kUser, QStringLiteral("MyLastname"), MyLastname);
    MyInitials = Ini->ReadString(kUser, QStringLiteral("Myinitials"), MyInitials);
    MyEmail = Ini->ReadString(kUser, QStringLiteral("MyEmail"), MyEmail);
    Author = Ini->ReadString(kUser, QStringLiteral("Author"), Author);
    Userlevel = Ini->ReadInteger(kUser, QStringLiteral("Userlevel"), Userlevel);
    UserID = Ini->ReadString(kUser, QStringLiteral("UserID"), UserID);
    MyGoogleLocation = Ini->ReadString(kLocation, QStringLiteral("MyGoogleLocation"), MyGoogleLocation);
    MyProjects = Ini->ReadString(kLocation, QStringLiteral("MyProjectspath"), MyProjects);
    // The session method already catches errors while it reads its keys. This outer guard covers
    // its log line and its own error message, so that trouble there cannot keep the import paths
    // and accounts below from being read.
    try {
        iniReadSessionVars(Ini);
    } catch (const std::exception&) {
        showSettingsMessage(QStringLiteral("Oops something went wrong in iniReadSessionvars"));
    }
    MyTavoPort = Ini->ReadString(kLocation, QStringLiteral("ImportPath"), MyTavoPort);
    MyScans = Ini->ReadString(kLocation, QStringLiteral("ImportScans"), MyScans);
    MyDropbox = Ini->ReadString(kLocation, QStringLiteral("Dropboxpath"), MyDropbox);
    MyAppSroot = Ini->ReadString(kLocation, QStringLiteral("MyAppsRoot"), MyAppSroot);
    MenuOptions = codePageText(Ini->ReadString(kUser, QStringLiteral("MenuOptions"), MenuOptions));
    // These two marks fall back to fixed letters instead of the present value. After a read they
    // are empty only if the file gave an empty text, and that is the case in which writeSharedKeys
    // puts the default letter back.
    DefaultPublishOut = Ini->ReadString(kUser, QStringLiteral("DefaultPublishOut"), QStringLiteral("P"));
    DefaultPublishIn = Ini->ReadString(kUser, QStringLiteral("DefaultPublishIn"), QStringLiteral("X"));
    MySmsUser = Ini->ReadString(kSms, QStringLiteral("SmsUser"), MySmsUser);
    MySmsFrom = Ini->ReadString(kSms, QStringLiteral("SmsFrom"), MySmsFrom);
    // Taken exactly as the file has it, without decoding. The encoded text can be written back
    // later because storedPassword leaves an encoded value alone.
    MySmsPassword = Ini->ReadString(kSms, QStringLiteral("SmsPassword"), MySmsPassword);
    MyFtpSite = Ini->ReadString(kFtp, QStringLiteral("FTPSite"), MyFtpSite);
    MyFtpUser = Ini->ReadString(kFtp, QStringLiteral("FTPuser"), MyFtpUser);
    MyFtpPassword = Ini->ReadString(kFtp, QStringLiteral("FTPpassword"), MyFtpPassword);
    MyFtpPasswords = Ini->ReadString(kFtp, QStringLiteral("FTPpasswords"), MyFtpPasswords);
    MyFtpDir = Ini->ReadString(kFtp, QStringLiteral("FTPdir"), MyFtpDir);
    MyFtpProjTemplDir = Ini->ReadString(kFtp, QStringLiteral("ProjTemplDir"), MyFtpProjTemplDir);
    // Only a "0", with or without spaces around it, switches TLS off. Any other text, such as "1",
    // "no" or a damaged value, leaves it on, so a typing error cannot turn the protection off. An
    // absent key keeps the present state, passed in as "1" or "0".
    MyFtpTls =
        Ini->ReadString(kFtp, QStringLiteral("FtpTls"), MyFtpTls ? QStringLiteral("1") : QStringLiteral("0"))
            .trimmed() != QLatin1String("0");
    MyFtpCaFile = Ini->ReadString(kFtp, QStringLiteral("FtpCaFile"), MyFtpCaFile);
}

// Starts with a Lastwrite section that tells which program wrote the file and under which name.
// The readers here do not use it, so it is information for people.
void TTavoUser::IniWriteVars(TCustomIniFile* Ini) const
{
    if (!Ini)
        return;
    const QString lastwrite = QStringLiteral("Lastwrite");
    Ini->WriteString(lastwrite, QStringLiteral("Application"), ApplicationExename);
    Ini->WriteString(lastwrite, QStringLiteral("Inifilename"), Ini->FileName());
    Ini->WriteString(lastwrite, QStringLiteral("DateTime"),
                     QTime::currentTime().toString(QStringLiteral("hh:mm:,ss:zzz")));
    writeSharedKeys(Ini);
    Ini->WriteBool(kLeaveTime, QStringLiteral("MyAutoTrashTavoport"), MyAutoTrashTavoport);
    // The moment of this write goes into the file, not the record's MyLeavetime field.
    Ini->WriteString(kLeaveTime, QStringLiteral("LeaveTime"), localIsoTime(QDateTime::currentDateTime()));
    // Written as text, to match readDisplayNumber, which also takes the value in as text.
    Ini->WriteString(kDisplaymode, QStringLiteral("Darkmode"), QString::number(MyDarkmode));
    Ini->WriteString(kDisplaymode, QStringLiteral("Menumode"), QString::number(MyMenuMode));
}

// Stores less than readSharedKeys reads: Userlevel, MyProjects and MyScans are not written here. A
// change to them in memory does not reach the file through this method.
void TTavoUser::writeSharedKeys(TCustomIniFile* Ini) const
{
    Ini->WriteString(kUser, QStringLiteral("Username"), Username);
    Ini->WriteString(kUser, QStringLiteral("Myname"), Myname);
    Ini->WriteString(kUser, QStringLiteral("MyFirstname"), MyFirstname);
    Ini->WriteString(kUser, QStringLiteral("MyLastname"), MyLastname);
    Ini->WriteString(kUser, QStringLiteral("Myinitials"), MyInitials);
    Ini->WriteString(kUser, QStringLiteral("MyEmail"), MyEmail);
    Ini->WriteString(kUser, QStringLiteral("Author"), Author);
    Ini->WriteString(kUser, QStringLiteral("UserID"), UserID);
    // A full write includes the session keys, so IniWriteSession is not needed after it.
    IniWriteSessionVars(Ini);
    Ini->WriteString(kLocation, QStringLiteral("MyGoogleLocation"), MyGoogleLocation);
    Ini->WriteString(kLocation, QStringLiteral("ImportPath"), MyTavoPort);
    Ini->WriteString(kLocation, QStringLiteral("Dropboxpath"), MyDropbox);
    Ini->WriteString(kLocation, QStringLiteral("MyAppsRoot"), MyAppSroot);
    Ini->WriteString(kUser, QStringLiteral("MenuOptions"), codePageText(MenuOptions));
    // Only the defaults are written: a chosen mark stays as the file has it.
    if (DefaultPublishOut.isEmpty())
        Ini->WriteString(kUser, QStringLiteral("DefaultPublishOut"), QStringLiteral("P"));
    if (DefaultPublishIn.isEmpty())
        Ini->WriteString(kUser, QStringLiteral("DefaultPublishIn"), QStringLiteral("X"));
    Ini->WriteString(kSms, QStringLiteral("SmsUser"), MySmsUser);
    Ini->WriteString(kSms, QStringLiteral("SmsFrom"), MySmsFrom);
    // A refused password skips this one key and nothing else; the lines after it still run and
    // store the other settings.
    writePassword(Ini, kSms, QStringLiteral("SmsPassword"), MySmsPassword, QStringLiteral("SMS"));
    Ini->WriteString(kFtp, QStringLiteral("FTPSite"), MyFtpSite);
    Ini->WriteString(kFtp, QStringLiteral("FTPuser"), MyFtpUser);
    writePassword(Ini, kFtp, QStringLiteral("FTPpassword"), MyFtpPassword, QStringLiteral("FTP"));
    Ini->WriteString(kFtp, QStringLiteral("FTPpasswords"), MyFtpPasswords);
    Ini->WriteString(kFtp, QStringLiteral("FTPdir"), MyFtpDir);
    Ini->WriteString(kFtp, QStringLiteral("ProjTemplDir"), MyFtpProjTemplDir);
    Ini->WriteString(kFtp, QStringLiteral("FtpTls"), MyFtpTls ? QStringLiteral("1") : QStringLiteral("0"));
    Ini->WriteString(kFtp, QStringLiteral("FtpCaFile"), MyFtpCaFile);
}

// Can run alone on a file or as part of a full read. It touches the Activity keys and leaves
// UserIniFilename as it was.
void TTavoUser::iniReadSessionVars(TCustomIniFile* Ini)
{
    if (!Ini)
        return;
    LogLine(QStringLiteral("Reading TtavoUser sessionvars (%1)").arg(Ini->FileName()) + kDashes);
    // The fields are filled one by one, so this is not all or nothing. If the folder index raises
    // an error, both project sets already have their new values, while the last project, alias and
    // tab keep the old ones. The message shows those three as they stand at that moment.
    try {
        MyProjectsSet = Ini->ReadString(kActivity, QStringLiteral("MyProjectsSet"), MyProjectsSet);
        MyProjectsWwwSet = Ini->ReadString(kActivity, QStringLiteral("MyProjectsWwwSet"), MyProjectsWwwSet);
        MyFolderindex = Ini->ReadInteger(kActivity, QStringLiteral("MyFolderindex"), MyFolderindex);
        MyLastProject = Ini->ReadString(kActivity, QStringLiteral("MyLastProject"), MyLastProject);
        MyLastAlias = Ini->ReadString(kActivity, QStringLiteral("MyLastAlias"), MyLastAlias);
        MyLastTabStr = Ini->ReadString(kActivity, QStringLiteral("MyLastTabStr"), MyLastTabStr);
    } catch (const std::exception&) {
        showSettingsMessage(
            QStringLiteral("Exception Sessionvars %1: project:%2, lastalias:%3, MylastTabstr:%4.")
                .arg(Ini->FileName(), MyLastProject, MyLastAlias, MyLastTabStr));
    }
}

void TTavoUser::IniWriteSessionVars(TCustomIniFile* Ini) const
{
    if (!Ini)
        return;
    Ini->WriteString(kActivity, QStringLiteral("MyProjectsSet"), MyProjectsSet);
    Ini->WriteString(kActivity, QStringLiteral("MyProjectsWwwSet"), MyProjectsWwwSet);
    Ini->WriteInteger(kActivity, QStringLiteral("MyFolderindex"), MyFolderindex);
    // An empty project or tab keeps the one the file has.
    if (!MyLastProject.isEmpty())
        Ini->WriteString(kActivity, QStringLiteral("MyLastProject"), MyLastProject);
    if (!MyLastTabStr.isEmpty())
        Ini->WriteString(kActivity, QStringLiteral("MyLastTabStr"), MyLastTabStr);
    // Unlike the project and the tab, the alias is written even when empty, so an empty alias
    // replaces the one in the file.
    Ini->WriteString(kActivity, QStringLiteral("MyLastAlias"), MyLastAlias);
}

void TTavoUser::IniRead(const QString& Afilename)
{
    LogLine(QStringLiteral("<<< Ttavouser.iniRead(%1)").arg(Afilename));
    if (!settingsFileExists(Afilename)) {
        showSettingsMessage(missingUserFileText(Afilename));
        return;
    }
    auto ini = openSettingsIni(Afilename);
    IniReadVars(ini.get());
    // readSharedKeys has already set this from the ini object's own name. Here it becomes the name
    // exactly as the caller gave it.
    UserIniFilename = Afilename;
}

// A missing file is no obstacle, unlike in IniRead: the user is told that it is new and the write
// goes on.
void TTavoUser::IniWrite(const QString& Afilename) const
{
    if (!settingsFileExists(Afilename))
        showSettingsMessage(QStringLiteral("New UserInifilename (%1)").arg(Afilename));
    LogLine(QStringLiteral(">>> Ttavouser.IniWrite(%1)").arg(Afilename));
    // The existing file is opened before the keys are set. That is what lets a skipped key, such
    // as an empty last project or a refused password, keep its stored value.
    auto ini = openSettingsIni(Afilename);
    IniWriteVars(ini.get());
    saveSettingsIni(*ini);
}

// Refreshes the project sets, folder and last choices from the file without disturbing names,
// paths or accounts that may have been changed in memory.
void TTavoUser::IniReadSession(const QString& Afilename)
{
    LogLine(QStringLiteral("<<< Ttavouser.IniReadSession(%1)").arg(Afilename));
    if (!settingsFileExists(Afilename)) {
        showSettingsMessage(missingUserFileText(Afilename));
        return;
    }
    auto ini = openSettingsIni(Afilename);
    iniReadSessionVars(ini.get());
}

// Stores the session keys alone, so unsaved changes to the other settings stay out of the file. A
// missing file is reported as new and still written.
void TTavoUser::IniWriteSession(const QString& Afilename) const
{
    if (!settingsFileExists(Afilename))
        showSettingsMessage(QStringLiteral("New Session Inifilename (%1)").arg(Afilename));
    LogLine(QStringLiteral(">>> TTavoUser.IniWriteSession(%1)").arg(Afilename));
    auto ini = openSettingsIni(Afilename);
    IniWriteSessionVars(ini.get());
    saveSettingsIni(*ini);
}

// Adds the column choices to an existing settings file. If there is no such file it returns
// without a message, so the choices are then not stored. The first number goes under the key
// IndexIgnore, which IniReadImportIndex also uses.
void TTavoUser::IniWriteImportIndex(const QString& Afilename, qint32 IndexNotInDir, qint32 IndexPrnr,
                                    qint32 IndexAut, qint32 IndexDate) const
{
    if (!settingsFileExists(Afilename))
        return;
    LogLine(QStringLiteral(">>> IniWriteImportIndex(%1)").arg(Afilename));
    auto ini = openSettingsIni(Afilename);
    ini->WriteInteger(kImportIndex, QStringLiteral("IndexIgnore"), IndexNotInDir);
    ini->WriteInteger(kImportIndex, QStringLiteral("IndexPrnr"), IndexPrnr);
    ini->WriteInteger(kImportIndex, QStringLiteral("IndexAut"), IndexAut);
    ini->WriteInteger(kImportIndex, QStringLiteral("IndexDate"), IndexDate);
    saveSettingsIni(*ini);
}

void TTavoUser::IniReadImportIndex(const QString& Afilename, qint32& IndexNotInDir, qint32& IndexPrnr,
                                   qint32& IndexAut, qint32& IndexDate) const
{
    // The results are set before anything can return, so the caller gets defined numbers even
    // without a file. They also serve as fallbacks below: a file holding just IndexPrnr=2 gives 0,
    // 2, -1 and -1.
    IndexNotInDir = 0;
    IndexPrnr = -1;
    IndexAut = -1;
    IndexDate = -1;
    if (!settingsFileExists(Afilename)) {
        ShowTimedMessage(QStringLiteral("Waardes voor Bulkimport niet gevonden !"));
        return;
    }
    auto ini = openSettingsIni(Afilename);
    IndexNotInDir = ini->ReadInteger(kImportIndex, QStringLiteral("IndexIgnore"), IndexNotInDir);
    IndexPrnr = ini->ReadInteger(kImportIndex, QStringLiteral("IndexPrnr"), IndexPrnr);
    IndexAut = ini->ReadInteger(kImportIndex, QStringLiteral("IndexAut"), IndexAut);
    IndexDate = ini->ReadInteger(kImportIndex, QStringLiteral("IndexDate"), IndexDate);
}

// This method and its three companions change the text in memory only. The file follows at the
// next session write or full write.
void TTavoUser::MyProjectsSetAdd(const QString& Aprnr)
{
    CommaSetAdd(MyProjectsSet, Aprnr);
}

void TTavoUser::MyProjectsWwwSetAdd(const QString& Aprnr)
{
    CommaSetAdd(MyProjectsWwwSet, Aprnr);
}

void TTavoUser::MyProjectsSetDel(const QString& Aprnr)
{
    CommaSetDelete(MyProjectsSet, Aprnr);
}

void TTavoUser::MyProjectsWwwSetDel(const QString& Aprnr)
{
    CommaSetDelete(MyProjectsWwwSet, Aprnr);
}

// Looks at the password and the site only. An empty FTP user name does not matter here, and no
// connection is tried.
bool TTavoUser::PublishEnabled() const
{
    return !MyFtpPassword.isEmpty() && !MyFtpSite.isEmpty();
}

QString TTavoUser::tempHTML(const TPaths& APaths) const
{
    return APaths.GetTempHtmlRoot() + Username + QStringLiteral(".html");
}

bool TTavoUser::IniEncryptedRead(const QString& Afilename, QString* error)
{
    // Testing first gives a missing file its own message, shown to the user and copied to error
    // when the caller passed one. Otherwise it would have to be told apart from a file that cannot
    // be decrypted.
    if (!settingsFileExists(Afilename)) {
        const QString text = QStringLiteral("TAVOuser(E): (%1) bestaat niet!").arg(Afilename);
        showSettingsMessage(text);
        if (error)
            *error = text;
        return false;
    }
    LogLine(QStringLiteral("<<< TTavoUser.IniEncryptedRead(%1)").arg(Afilename));
    return readEncrypted(Afilename, error, [this](TCustomIniFile* ini) { IniReadVars(ini); });
}

bool TTavoUser::IniEncryptedWrite(const QString& Afilename, QString* error) const
{
    LogLine(QStringLiteral(">>> Ttavouser.IniEncryptedWrite((%1)").arg(Afilename));
    // IniWriteVars returns nothing, so a password it refuses is shown to the user but appears
    // neither in the returned result nor in the error text.
    return writeEncrypted(Afilename, error, [this](TCustomIniFile* ini) { IniWriteVars(ini); });
}

void TTavoUser::Tell(QStringList& Astrings) const
{
    listing(Astrings, false);
}

void TTavoUser::Test(QStringList& Astrings) const
{
    listing(Astrings, true);
}

// Serves both Tell and Test, which give the same lines and differ in one place: the temporary
// folder stands before the two display modes for Tell and at the very end for Test. Lines are
// appended to what the list already holds.
void TTavoUser::listing(QStringList& Astrings, bool tempDirLast) const
{
    const QString tempDirLine = QStringLiteral("MyTempDir=") + MyTempDir;
    // The labels are fixed text and do not always match the field name: "Thisuser=" carries the
    // user level. A new field appears in both listings once it is added here.
    Astrings << QStringLiteral("UseriniFilename=") + UserIniFilename << QStringLiteral("Username=") + Username
             << QStringLiteral("Myname=") + Myname << QStringLiteral("MyFirstname=") + MyFirstname
             << QStringLiteral("MyLastname=") + MyLastname << QStringLiteral("MyInitials=") + MyInitials
             << QStringLiteral("MyEmail=") + MyEmail << QStringLiteral("Author=") + Author
             << QStringLiteral("Thisuser=") + QString::number(Userlevel) << QStringLiteral("UserID=") + UserID
             << QStringLiteral("MyGoogleLocation=") + MyGoogleLocation
             << QStringLiteral("MyProjects=") + MyProjects << QStringLiteral("MyProjectsSet=") + MyProjectsSet
             << QStringLiteral("MyProjectsWwwSet=") + MyProjectsWwwSet
             << QStringLiteral("MyFolderIndex=") + QString::number(MyFolderindex)
             << QStringLiteral("MyLastProject=") + MyLastProject
             << QStringLiteral("MyLastAlias=") + MyLastAlias << QStringLiteral("MyLastTabstr=") + MyLastTabStr
             << QStringLiteral("MyTavoPort=") + MyTavoPort << QStringLiteral("MyScans=") + MyScans
             << QStringLiteral("MyDropbox=") + MyDropbox << QStringLiteral("MyApsRoot=") + MyAppSroot
             << QStringLiteral("MenuOptions=") + MenuOptions
             << QStringLiteral("DefaultPublishOut=") + DefaultPublishOut
             << QStringLiteral("DefaultPublishIn=") + DefaultPublishIn
             << QStringLiteral("MySmsUser=") + MySmsUser << QStringLiteral("MySmsFrom=") + MySmsFrom
             << QStringLiteral("MySmsPassword=") + masked(MySmsPassword)
             << QStringLiteral("MyFtpSite=") + MyFtpSite << QStringLiteral("MyFtpUser=") + MyFtpUser
             << QStringLiteral("MyFtpPassword=") + masked(MyFtpPassword)
             << QStringLiteral("MyFtpPasswords=") + MyFtpPasswords << QStringLiteral("MyFtpDir=") + MyFtpDir
             << QStringLiteral("MyFtpProjTemplDir=") + MyFtpProjTemplDir;
    if (!tempDirLast)
        Astrings << tempDirLine;
    Astrings << QStringLiteral("MyDarkmode=") + QString::number(MyDarkmode)
             << QStringLiteral("MyMenumode=") + QString::number(MyMenuMode);
    if (tempDirLast)
        Astrings << tempDirLine;
}

// ---- comma sets ----
//
// The sets hold project numbers; an item is compared whole, so that project
// 102 is not taken for present because 1020 is.

void CommaSetAdd(QString& AList, const QString& AValue)
{
    // The value is stored trimmed, and a blank one is ignored, so no empty item gets in. It should
    // hold one number: "102,103" is compared as a single text, matches no item and is appended as
    // two.
    const QString value = AValue.trimmed();
    if (value.isEmpty())
        return;
    // Splitting an empty list gives one empty item, which cannot equal the value because blank
    // values have already returned.
    const QStringList items = AList.split(QLatin1Char(','));
    for (const QString& item : items)
        if (item.trimmed() == value)
            return;
    // The comma is left out for the first item, so a list does not start with one. Adding 102 to
    // "1020" gives "1020,102", and adding it again changes nothing.
    AList = AList.isEmpty() ? value : AList + QLatin1Char(',') + value;
}

bool CommaSetContains(const QString& AList, const QString& AValue)
{
    const QString value = AValue.trimmed();
    // Needed because an empty list splits into one empty item. Without this test a blank value
    // would be found in an empty set.
    if (value.isEmpty())
        return false;
    for (const QString& item : AList.split(QLatin1Char(',')))
        if (item.trimmed() == value)
            return true;
    return false;
}

void CommaSetDelete(QString& AList, const QString& AValue)
{
    const QString value = AValue.trimmed();
    QStringList items = AList.split(QLatin1Char(','));
    // Presence is established before anything changes. A list without the value is left exactly as
    // it was, including its spaces and empty items.
    const bool present = std::any_of(items.cbegin(), items.cend(),
                                     [&](const QString& item) { return item.trimmed() == value; });
    if (value.isEmpty() || !present)
        return;
    // Removal also tidies up: empty items go along with the value. Taking 102 from "102,,1020,
    // 103" gives "1020, 103", where the last item keeps its space because the items that stay are
    // not trimmed. Taking out the last item leaves an empty text.
    items.removeIf([&](const QString& item) {
        const QString t = item.trimmed();
        return t.isEmpty() || t.compare(value, Qt::CaseInsensitive) == 0;
    });
    AList = items.join(QLatin1Char(','));
}

// ---- account sections ----

namespace {

// The account sections; `tell`: a refused password is reported (not when the
// user sections just reported it).
void writeAccounts(TCustomIniFile* Ini, const TTavoUser& user, bool tell)
{
    // Covers the same account fields as the end of writeSharedKeys. The section and keys for SMS
    // are spelled with other capitals here, "SMSpassword" against "SmsPassword", so a new account
    // field has to be added in both places.
    if (!Ini)
        return;
    const QString sms = QStringLiteral("SMS");
    Ini->WriteString(sms, QStringLiteral("SMSUser"), user.MySmsUser);
    Ini->WriteString(sms, QStringLiteral("SMSfrom"), user.MySmsFrom);
    writePassword(Ini, sms, QStringLiteral("SMSpassword"), user.MySmsPassword, QStringLiteral("SMS"), tell);
    Ini->WriteString(kFtp, QStringLiteral("FTPsite"), user.MyFtpSite);
    Ini->WriteString(kFtp, QStringLiteral("FTPuser"), user.MyFtpUser);
    writePassword(Ini, kFtp, QStringLiteral("FTPpassword"), user.MyFtpPassword, QStringLiteral("FTP"), tell);
    Ini->WriteString(kFtp, QStringLiteral("FTPpasswords"), user.MyFtpPasswords);
    Ini->WriteString(kFtp, QStringLiteral("FTPdir"), user.MyFtpDir);
    Ini->WriteString(kFtp, QStringLiteral("ProjTemplDir"), user.MyFtpProjTemplDir);
    Ini->WriteString(kFtp, QStringLiteral("FtpTls"),
                     user.MyFtpTls ? QStringLiteral("1") : QStringLiteral("0"));
    Ini->WriteString(kFtp, QStringLiteral("FtpCaFile"), user.MyFtpCaFile);
}

} // namespace

// Works on an ini the caller has already opened and does not call saveSettingsIni; saving is left
// to the caller. A refused password is reported, because no earlier step has done so.
void WriteAccountsSections(TCustomIniFile* Ini, const TTavoUser& user)
{
    writeAccounts(Ini, user, true);
}

void UserIniWrite(const TTavoUser& user, const QString& Afilename)
{
    // The full write comes first and saves its own file. An encoding problem in a password is
    // reported to the user in this step.
    user.IniWrite(Afilename);
    // Opened again only after IniWrite has saved, so the account pass builds on the file that step
    // left behind.
    auto ini = openSettingsIni(Afilename);
    // The message is switched off because the same passwords have just been checked, and without
    // this the user would see each refusal twice.
    writeAccounts(ini.get(), user, false);
    saveSettingsIni(*ini);
}

// ---- TWebUser ----

void TWebUser::Init()
{
    // The secret and the key code are cleared along with the name, so that values of one web user
    // do not stay with the next.
    Username.clear();
    Secret.clear();
    keycode.clear();
}

QString TWebUser::CheckExistGlobal(const QString&) const
{
    return QString();
}

QString TWebUser::CheckExistLocal(const QString&, const QString&) const
{
    return QString();
}

QString TWebUser::KeyCodeEncrypt(const QString&, const QString&) const
{
    return QString();
}

QString TWebUser::KeycodeUsername() const
{
    return QString();
}

QString TWebUser::Tell(QStringList&) const
{
    return QString();
}

} // namespace tavo
