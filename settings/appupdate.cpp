/*
 * Finds out which program version is published and swaps the installed program file for it after
 * checking a signature. Versions are read from small ini texts, fetched by GetLatestVersionFromWeb
 * or read from an apps folder, and compared as lists of numbers. forceUpdate does the replacement:
 * it refuses early on anything that rules out an update, then downloads, verifies, backs up and
 * renames, in that order, so the program file is touched last. Settings left empty on the object
 * fall back to the deployment's values. The last two functions work the other way round and write
 * the version and control files beside a freshly built program.
 */
#include "settings/appupdate.h"

#include "settings/programlog.h"
#include "settings/webtemplates.h"

#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "platform/hooks.h"
#include "platform/inifile.h"
#include "platform/libcrypto.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "platform/winenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <memory>

namespace tavo {

namespace {

QList<qulonglong> versionNumbers(const QString& version)
{
    QList<qulonglong> numbers;
    for (const QString& part : version.trimmed().split(QLatin1Char('.')))
        numbers << part.toULongLong();
    return numbers;
}

// A file that cannot be opened gives the same empty result as an empty file, and callers treat
// both as "nothing there". A limit of 0 or more caps the bytes read, so an unexpectedly large file
// is not loaded whole; a negative one reads everything.
QByteArray readLocalFile(const QString& path, qint64 limit = -1)
{
    QFile file(LocalPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return limit < 0 ? file.readAll() : file.read(limit);
}

// These deleters let unique_ptr release the libcrypto objects on every return path, including the
// early failures.
struct PkeyFree
{
    void operator()(EVP_PKEY* k) const { libcrypto::EVP_PKEY_free(k); }
};
struct MdCtxFree
{
    void operator()(EVP_MD_CTX* c) const { libcrypto::EVP_MD_CTX_free(c); }
};
struct BioFree
{
    void operator()(BIO* b) const { libcrypto::BIO_free(b); }
};

// The raw key of a PEM text or of 32 bytes in base64; empty otherwise.
QByteArray rawKeyOf(const QByteArray& text)
{
    const QByteArray trimmed = text.trimmed();
    if (trimmed.startsWith("-----BEGIN")) {
        std::unique_ptr<BIO, BioFree> bio(
            libcrypto::BIO_new_mem_buf(trimmed.constData(), int(trimmed.size())));
        std::unique_ptr<EVP_PKEY, PkeyFree> key(
            libcrypto::PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
        // A PEM text can hold a key of another kind, such as RSA, so the type is tested before the
        // raw bytes are asked for.
        if (!key || libcrypto::EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
            return {};
        QByteArray raw(32, '\0');
        // On the way in, length is the room in the buffer; on the way out, the number of bytes
        // written. Both the return code and the 32 are checked.
        size_t length = raw.size();
        if (libcrypto::EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()),
                                                   &length) != 1 ||
            length != 32)
            return {};
        return raw;
    }
    // Strict decoding turns a stray character into a failure instead of skipping it. 32 bytes take
    // 44 base64 characters with padding; a text that decodes to another length is no key and gives
    // an empty result.
    const auto decoded = QByteArray::fromBase64Encoding(trimmed, QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() == 32 ? *decoded : QByteArray();
}

} // namespace

QString UpdateBaseUrl()
{
    return DeploymentSetting(kUpdateBaseUrlVariable);
}

QString InstallHelpUrl()
{
    return DeploymentSetting(kInstallHelpUrlVariable);
}

QString DeveloperCopyMarker()
{
    return DeploymentSetting(kDeveloperCopyMarkerVariable);
}

QString BuildFolderMarker()
{
    return DeploymentSetting(kBuildFolderMarkerVariable);
}

// False also when no address is set; ShellOpen is then not called.
bool OpenInstallationHelpPage()
{
    const QString url = InstallHelpUrl();
    return !url.isEmpty() && ShellOpen(url);
}

// ---- versions ----

bool IsVersionText(const QString& version)
{
    // At most nine digits per number, so every accepted part fits in qulonglong and the comparison
    // cannot overflow. "3.0.4" passes; "", "3.0." and "3.0-beta" do not.
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,9}(\\.\\d{1,9})*$"));
    return pattern.match(version.trimmed()).hasMatch();
}

int CompareVersions(const QString& a, const QString& b)
{
    const QList<qulonglong> x = versionNumbers(a);
    const QList<qulonglong> y = versionNumbers(b);
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const qulonglong p = x.value(i, 0);
        const qulonglong q = y.value(i, 0);
        if (p != q)
            return p < q ? -1 : 1;
    }
    return 0;
}

bool IsNewerVersion(const QString& latest, const QString& current)
{
    if (!IsVersionText(latest))
        return false;
    // When the current version cannot be read as numbers, a readable published version counts as
    // newer, since there is nothing to compare it with.
    return !IsVersionText(current) || CompareVersions(latest, current) > 0;
}

QString VersionFromVersionFile(const QByteArray& text)
{
    // The ini object gets no file name and is filled from the bytes, so nothing is read from disk
    // here.
    TMemIniFile ini{QString()};
    ini.SetBytes(text);
    return ini.ReadString(QStringLiteral("Version"), QStringLiteral("FileVersion"), QString()).trimmed();
}

QString VersionFileName(const QString& programPath)
{
    // completeBaseName cuts at the last point only: "Tavo.Beta.exe" gives "tavo.beta.txt".
    return QFileInfo(programPath).completeBaseName().toLower() + QStringLiteral(".txt");
}

QString BackupFileName(const QString& programPath, const QDateTime& at)
{
    // "Tavo.exe" backed up at 14:07 gets a name ending in "_1407.OLD" in the same folder. The time
    // goes down to the minute, so two backups within one minute share a name; BackupProgramFile
    // allows for that.
    const QFileInfo info(programPath);
    return info.dir().filePath(info.completeBaseName() + at.toString(QStringLiteral("yyyyMMdd_HHmm")) +
                               QStringLiteral(".OLD"));
}

// ---- signatures ----

QByteArray UpdatePublicKey(QString* error)
{
    // The environment variable goes first, and one holding only white space counts as not set.
    // `from` keeps track of the source so that the error text names the place where the key was
    // looked for.
    QByteArray text = qgetenv(kUpdatePublicKeyVariable);
    QString from = QString::fromLatin1(kUpdatePublicKeyVariable);
    if (text.trimmed().isEmpty()) {
        from = QDir(VendorConfigFolder()).filePath(QString::fromLatin1(kUpdatePublicKeyFileName));
        text = readLocalFile(from, 64 * 1024);
    }
    if (text.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("Geen publieke sleutel voor updates ingesteld (%1 of %2)")
                         .arg(QString::fromLatin1(kUpdatePublicKeyVariable), from);
        return {};
    }
    const QByteArray raw = rawKeyOf(text);
    // The reason is written only when the key is unusable, so *error stays untouched on success.
    if (raw.isEmpty() && error)
        *error = QStringLiteral("De publieke sleutel voor updates (%1) is geen Ed25519-sleutel").arg(from);
    return raw;
}

bool VerifyUpdateSignature(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey,
                           QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Exactly 64 bytes are taken as the raw signature; any other length is tried as base64, where
    // 64 bytes take 88 characters with padding. Text that does not decode leaves sig empty and
    // fails the size test below.
    QByteArray sig = signature;
    if (sig.size() != 64) {
        const auto decoded =
            QByteArray::fromBase64Encoding(signature.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
        sig = decoded ? *decoded : QByteArray();
    }
    if (sig.size() != 64)
        return fail(QStringLiteral("De handtekening van de update is onleesbaar"));
    if (publicKey.size() != 32)
        return fail(QStringLiteral("Geen geldige publieke sleutel voor updates"));
    std::unique_ptr<EVP_PKEY, PkeyFree> key(libcrypto::EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.constData()), 32));
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(libcrypto::EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so the digest argument has to be null, and the data is checked
    // in one call rather than in pieces.
    if (!key || !ctx || libcrypto::EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return fail(QStringLiteral("De handtekening van de update kan niet worden gecontroleerd"));
    const int rc = libcrypto::EVP_DigestVerify(
        ctx.get(), reinterpret_cast<const unsigned char*>(sig.constData()), sig.size(),
        reinterpret_cast<const unsigned char*>(data.constData()), data.size());
    // EVP_DigestVerify gives 1 for a match, 0 for a mismatch and possibly a negative value for
    // other errors. Testing for exactly 1 keeps a negative value from counting as true.
    if (rc != 1)
        return fail(QStringLiteral("De handtekening van de update klopt niet"));
    return true;
}

// ---- the update ----

TSelfUpdate::TSelfUpdate(QObject* parent)
    : QObject(parent), ProgramPath(QCoreApplication::applicationFilePath())
{
}

// Writes the log line before emitting, so the text is in the log whatever a connected slot does.
void TSelfUpdate::status(const QString& text) const
{
    LogLine(text);
    emit statusText(text);
}

QString TSelfUpdate::programFileNameLower() const
{
    return QFileInfo(ProgramPath).fileName().toLower();
}

// The parts are joined without adding a slash, so the base address has to end in one. The file
// name is put in lower case: for "Tavo.exe" the address ends in "mysql/tavo.exe".
QString TSelfUpdate::ProgramUrl() const
{
    return (BaseUrl.isEmpty() ? UpdateBaseUrl() : BaseUrl) + QStringLiteral("mysql/") +
           programFileNameLower();
}

QString TSelfUpdate::GetLatestVersionFromWeb(bool quiet, QString* error, long* statusCode)
{
    TDownloadReport report;
    const QString base = BaseUrl.isEmpty() ? UpdateBaseUrl() : BaseUrl;
    const QString name = VersionFileName(ProgramPath);
    const QString local = GetTempDir() + name;
    // Yesterday's download must not pass for today's answer, so the old temporary file goes before
    // the new attempt.
    QFile::remove(LocalPath(local));
    const QString url = base + QStringLiteral("mysql/") + name;
    QString why;
    if (base.isEmpty())
        why = QStringLiteral("Geen adres van de updatemap ingesteld (%1)")
                  .arg(QString::fromLatin1(kUpdateBaseUrlVariable));
    // Without a base address no request is made; `why` already holds the reason and the report
    // keeps its initial status code.
    const bool fetched = !base.isEmpty() && DownloadToFile(url, local, &why, &report);
    if (statusCode)
        *statusCode = report.StatusCode;
    if (!fetched) {
        LogLine(why);
        if (error)
            *error = why;
        if (!quiet)
            MessageDlg(QStringLiteral("No new version info available") + QLatin1Char('\r') + url,
                       MsgDlgType::mtConfirmation, mbOK);
        return {};
    }
    // A file that arrives without a version in it also gives "", but without a message or an error
    // text.
    return VersionFromVersionFile(readLocalFile(local, 64 * 1024));
}

QString TSelfUpdate::PeekLatestVersionFromWeb(QString* error)
{
    return GetLatestVersionFromWeb(true, error);
}

bool TSelfUpdate::DownloadWithStatus(const QString& url, const QString& file, QString* error) const
{
    status(url + QStringLiteral(" loading started"));
    TDownloadReport report;
    // The callback holds `url` by reference and `this`; it belongs to the local report, and so is
    // meant for use during this call only.
    report.Progress = [this, &url](qint64 received, qint64 size) { emit fileProgress(url, received, size); };
    const bool ok = DownloadToFile(url, file, error, &report);
    // Emitted after a failed download too, so a listener gets an end for each start.
    emit fileDownloaded(url, report.StatusCode);
    status(url + QStringLiteral(" loading finished") +
           (ok ? QStringLiteral("result=true") : QStringLiteral("result=false")));
    return ok;
}

// Makes a copy, although the texts speak of renaming, so a program file exists under its own name
// throughout. The chosen name is handed back in `backup` even when the copy fails.
bool TSelfUpdate::BackupProgramFile(QString& backup) const
{
    backup = BackupFileName(ProgramPath, Now.isValid() ? Now : QDateTime::currentDateTime());
    // QFile::copy does not overwrite an existing file, so an earlier backup from the same minute
    // has to go first.
    if (QFileInfo::exists(backup))
        QFile::remove(backup);
    status(QStringLiteral("renaming ") + ProgramPath + QStringLiteral("->") + backup);
    if (QFile::copy(ProgramPath, backup))
        return true;
    ShowMessage(QStringLiteral("Error renaming file !") + ProgramPath + QStringLiteral("->") + backup);
    return false;
}

QString TSelfUpdate::GetlatestversionFromAppsRoot(const QString& appsRoot) const
{
    const QString programFolder = QFileInfo(ProgramPath).absolutePath() + QLatin1Char('/');
    const QString apps = LocalPath(appsRoot);
    // Canonical paths resolve symbolic links and "..", so the same folder reached by two routes is
    // recognised. A program running from the apps folder would otherwise be compared with its own
    // version file.
    if (apps.isEmpty() || QDir(programFolder).canonicalPath() == QDir(apps).canonicalPath())
        return {};
    return VersionFromVersionFile(
        readLocalFile(QDir(apps).filePath(VersionFileName(ProgramPath)), 64 * 1024));
}

// The checks run before any download, and each failing one returns false with its own message.
// From the download on, failures must also remove the temporary files, which failInstall and
// cleanUp take care of.
bool TSelfUpdate::forceUpdate(const QString& newVersion)
{
    const QString path = ProgramPath;
    const QString name = programFileNameLower();
    if (!IsVersionText(newVersion)) {
        // An unknown version is never installed.
        ShowMessage(QStringLiteral("No new version info available") + QLatin1Char('\r') + ProgramUrl());
        return false;
    }
    const QString marker = DeveloperCopyMarker();
    // The test for an empty marker is needed because every path contains the empty text; without
    // it, an unset marker would block all updates.
    if (!marker.isEmpty() && path.contains(marker, Qt::CaseInsensitive)) {
        ShowTimedMessage(QStringLiteral("ForceUpdate in developpermode cancelled:\r\n") + path);
        return false;
    }
    // The folder must be writable because the download, the backup and the rename all happen in
    // it. The file itself is tested as well, since a rename depends on the folder and could
    // replace a read-only program.
    const QFileInfo program(path);
    if (!program.exists() || !QFileInfo(program.absolutePath()).isWritable() || !program.isWritable()) {
        // A program installed for the whole machine is updated by the
        // machine's own installation.
        OpenInstallationHelpPage();
        ShowMessage(QStringLiteral("Dit programma is voor de hele computer geïnstalleerd (%1).\r"
                                   "Sluit het programma en werk het bij met de installatie op deze computer.")
                        .arg(path));
        return false;
    }
    QString why;
    // A key set on the object wins over the deployment's. `why` is filled only by UpdatePublicKey,
    // which is the only way the key can be empty here.
    const QByteArray key = PublicKey.isEmpty() ? UpdatePublicKey(&why) : PublicKey;
    if (key.isEmpty()) {
        ShowMessage(QStringLiteral("Error installing file!") + name + QStringLiteral("->") + path +
                    QLatin1Char('\r') + why);
        return false;
    }

    // 1. The new file, beside the program so that the swap is one rename.
    const QString download =
        program.dir().filePath(QLatin1Char('.') + program.fileName() + QStringLiteral(".download"));
    const QString signatureFile = GetTempDir() + name + QStringLiteral(".sig");
    // May run at any stage: removing a file that is not there does nothing. After the swap the
    // download has become the program file, so only the signature is left to remove.
    auto cleanUp = [&] {
        QFile::remove(download);
        QFile::remove(LocalPath(signatureFile));
    };
    // Returns false so that a failing step can clean up, report and leave in one return statement.
    auto failInstall = [&](const QString& reason) {
        cleanUp();
        LogLine(reason);
        ShowMessage(QStringLiteral("Error installing file!") + name + QStringLiteral("->") + path +
                    QLatin1Char('\r') + reason);
        return false;
    };
    status(QStringLiteral("downloading version ") + newVersion + QStringLiteral("..."));
    const QString url = ProgramUrl();
    // The signature is fetched only once the program file is in; `why` then holds the reason of
    // whichever download failed.
    const bool fetched = DownloadWithStatus(url, download, &why) &&
                         DownloadWithStatus(url + QStringLiteral(".sig"), signatureFile, &why);
    if (!fetched)
        return failInstall(why);
    // 2. Only a file the maker signed is installed.
    if (!VerifyUpdateSignature(readLocalFile(download), readLocalFile(signatureFile, 4096), key, &why))
        return failInstall(why);

    // 3. The backup, while the program file stays in place.
    QString backup;
    // BackupProgramFile has already shown its message, so failInstall, which would show a second
    // one, is not used here.
    if (!BackupProgramFile(backup)) {
        cleanUp();
        return false;
    }
    // 4. The swap: one rename over the program file.
    QFile::setPermissions(download, QFile::permissions(path));
    // The permissions were copied before the rename, so the new file has its execute rights from
    // the moment it takes the name. Both names lie in one folder, hence on one file system, where
    // POSIX rename replaces the target in one step. If it fails, the old program stays and errno
    // supplies the reason.
    if (std::rename(QFile::encodeName(download).constData(), QFile::encodeName(path).constData()) != 0)
        return failInstall(QString::fromLocal8Bit(std::strerror(errno)));
    cleanUp();

    // 5. The version file beside it; its outcome changes nothing.
    const QString versionFile = program.dir().filePath(program.completeBaseName() + QStringLiteral(".txt"));
    // The local file keeps the program's own letter case ("Tavo.txt"), while the address uses
    // lower case ("tavo.txt"). Removing it first means that a failed download leaves no version
    // file rather than one with the old version.
    QFile::remove(versionFile);
    const QString versionUrl =
        (BaseUrl.isEmpty() ? UpdateBaseUrl() : BaseUrl) + QStringLiteral("mysql/") + VersionFileName(path);
    DownloadWithStatus(versionUrl, versionFile, &why);
    ShowMessage(QStringLiteral("Version ") + newVersion + QStringLiteral(": installed \n\rPlease Restart"));
    return true;
}

// ---- version files of the build machine ----

bool WriteUpdateControlFile(const QString& controlFile, const QString& programFileName,
                            const QString& fileVersion)
{
    // Starting without the old file keeps keys of an earlier control file from being carried over.
    QFile::remove(LocalPath(controlFile));
    const QString base = UpdateBaseUrl();
    // For "Tavo.exe" the stem is "Tavo", so the addresses become base + "Tavo.zip" and base +
    // "Tavo.txt". They lie directly under the base address, not in "mysql/" where TSelfUpdate
    // looks.
    const QString stem = QFileInfo(programFileName).completeBaseName();
    TMemIniFile ini(controlFile);
    ini.WriteString(QStringLiteral("update_win"), QStringLiteral("newfileversion"), fileVersion);
    ini.WriteString(QStringLiteral("update_win"), QStringLiteral("localversion"),
                    QStringLiteral("{App}/") + programFileName);
    ini.WriteString(QStringLiteral("files_win"), QStringLiteral("count"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("file1_win"), QStringLiteral("newfileversion"), fileVersion);
    ini.WriteString(QStringLiteral("file1_win"), QStringLiteral("url"), base + stem + QStringLiteral(".zip"));
    ini.WriteString(QStringLiteral("file1_win"), QStringLiteral("localversion"), programFileName);
    ini.WriteString(QStringLiteral("file1_win"), QStringLiteral("appupdate"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("file2_win"), QStringLiteral("url"), base + stem + QStringLiteral(".txt"));
    ini.WriteString(QStringLiteral("file2_win"), QStringLiteral("localversion"),
                    QStringLiteral("{App}\\") + stem + QStringLiteral(".txt"));
    return ini.UpdateFile();
}

QString WriteVersion(const QString& programPath, const QString& productName, const QString& fileVersion)
{
    const QFileInfo program(programPath);
    const QString stem = program.dir().filePath(program.completeBaseName());
    const QString versionFile = stem + QStringLiteral(".txt");
    const QString controlFile = stem + QStringLiteral(".inf");
    const QString marker = BuildFolderMarker();
    // An unset marker means nothing is written at all, the reverse of the developer marker in
    // forceUpdate, where unset means no restriction.
    if (marker.isEmpty() || !controlFile.contains(marker, Qt::CaseInsensitive))
        return {};
    TMemIniFile ini(versionFile);
    ini.WriteString(QStringLiteral("Version"), QStringLiteral("ProductName"), productName);
    ini.WriteString(QStringLiteral("Version"), QStringLiteral("FileVersion"), fileVersion);
    // The control file is written only after the version file succeeded. If the second write
    // fails, the version file stays on disk although the result is "".
    if (!ini.UpdateFile() || !WriteUpdateControlFile(controlFile, program.fileName(), fileVersion)) {
        ShowMessage(QStringLiteral("writing fileversion to %1 Failed").arg(versionFile));
        return {};
    }
    return productName + QStringLiteral(", ") + fileVersion;
}

} // namespace tavo
