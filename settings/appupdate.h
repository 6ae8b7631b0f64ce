#pragma once

// Which version of the program is published, and the replacement of a
// user-installed program file by a newer one.
//
// The new program file is fetched into a temporary file beside the program,
// accepted only with a valid detached Ed25519 signature ("<file>.sig", made
// with the maker's private key) against the deployment's public key, and then
// put in place with one atomic rename; the old file stays under a dated
// backup name. Whatever fails, the running program's file is left as it was.

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

namespace tavo {

// ---- deployment settings ----

// The program's update folder on the maker's server, with a trailing "/"; the
// version files and program files lie in its subfolder "mysql/".
inline constexpr const char* kUpdateBaseUrlVariable = "TAVO_UPDATE_BASE_URL";
// The installation help page.
inline constexpr const char* kInstallHelpUrlVariable = "TAVO_INSTALL_HELP_URL";
// A program whose path holds this text (any case) never updates itself.
inline constexpr const char* kDeveloperCopyMarkerVariable = "TAVO_DEVELOPER_COPY_MARKER";
// Only where the control file's path holds this text are version files written.
inline constexpr const char* kBuildFolderMarkerVariable = "TAVO_BUILD_FOLDER_MARKER";
// The maker's Ed25519 public key for update signatures: the 32 key bytes in
// base64, or a PEM public key. Else the file below in the user's config
// folder under "Velkaro".
inline constexpr const char* kUpdatePublicKeyVariable = "TAVO_UPDATE_PUBLIC_KEY";
inline constexpr const char* kUpdatePublicKeyFileName = "update-public.pem";

QString UpdateBaseUrl();
QString InstallHelpUrl();
QString DeveloperCopyMarker();
QString BuildFolderMarker();
// Opens the installation help page; false when none is set or it cannot open.
bool OpenInstallationHelpPage();

// ---- versions ----

// Compares two versions number by number ("3.0.4.165" is newer than
// "3.0.4.99"; a missing number counts as 0): negative, 0 or positive.
int CompareVersions(const QString& a, const QString& b);
// Numbers joined by points, nothing else.
bool IsVersionText(const QString& version);
// True only when `latest` is a version and newer than `current`; an unknown
// latest version never asks for an update.
bool IsNewerVersion(const QString& latest, const QString& current);
// [Version] FileVersion of a version file's text; "" when absent.
QString VersionFromVersionFile(const QByteArray& text);

// The version file's name of a program: its file name in lower case with the
// extension ".txt" ("tavo" and "Tavo.exe" both give "tavo.txt").
QString VersionFileName(const QString& programPath);
// The program path without its extension + "YYYYMMDD_hhnn" + ".OLD".
QString BackupFileName(const QString& programPath, const QDateTime& at);

// ---- signatures ----

// The deployment's public key (raw 32 bytes); empty, with the reason, when
// none is set or it is not an Ed25519 key.
QByteArray UpdatePublicKey(QString* error = nullptr);
// Checks a detached Ed25519 signature (64 bytes, raw or in base64).
bool VerifyUpdateSignature(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey,
                           QString* error = nullptr);

// ---- the update ----

class TSelfUpdate : public QObject
{
    Q_OBJECT
public:
    // The program file to replace (the running program's by default).
    QString ProgramPath;
    // UpdateBaseUrl() and UpdatePublicKey() unless set.
    QString BaseUrl;
    QByteArray PublicKey;
    // The time of the backup name; now when invalid.
    QDateTime Now;

    explicit TSelfUpdate(QObject* parent = nullptr);

    // The published version: BaseUrl + "mysql/" + the version file's name,
    // fetched into the temporary folder. "" with the message "No new version
    // info available" and the address when it cannot be fetched (`quiet`:
    // the reason goes to *error only). *statusCode: the server's HTTP status
    // of the version file, 0 when no answer came.
    QString GetLatestVersionFromWeb(bool quiet = false, QString* error = nullptr, long* statusCode = nullptr);
    // The same without a message box, for a look at the published version.
    QString PeekLatestVersionFromWeb(QString* error = nullptr);
    // The version file in the apps folder; "" when the program runs from it.
    QString GetlatestversionFromAppsRoot(const QString& appsRoot) const;

    // Replaces the program file by the published one of `newVersion`. False,
    // with the program file untouched and a message shown, when the version
    // is unknown, the program is a developer copy or a system installation,
    // no public key is set, the download or the signature fails, or the
    // backup cannot be made.
    bool forceUpdate(const QString& newVersion);

    // The address of the program file and of its signature.
    QString ProgramUrl() const;

    // Downloads with the status texts "<url> loading started" and
    // "<url> loading finished" + "result=true|false".
    bool DownloadWithStatus(const QString& url, const QString& file, QString* error = nullptr) const;
    // Copies the program file to its backup name (an older backup of that
    // name removed first); the program file stays in place. False after the
    // message "Error renaming file !".
    bool BackupProgramFile(QString& backup) const;

signals:
    // The status texts (also in the program log).
    void statusText(const QString& text) const;
    // Every download of the update: its progress (bytes received and the
    // size, 0 while unknown), and its end with the server's HTTP status (0
    // when no answer came).
    void fileProgress(const QString& url, qint64 received, qint64 size) const;
    void fileDownloaded(const QString& url, long statusCode) const;

private:
    void status(const QString& text) const;
    QString programFileNameLower() const;
};

// Writes the version file and the update control file beside the program,
// only where BuildFolderMarker is part of the control file's path. Returns
// ProductName + ", " + FileVersion, else "".
QString WriteVersion(const QString& programPath, const QString& productName, const QString& fileVersion);
// The update control file (an ini file) for the program file name.
bool WriteUpdateControlFile(const QString& controlFile, const QString& programFileName,
                            const QString& fileVersion);

} // namespace tavo
