/*
 * Loads, writes and enciphers SQL report files and sorts links to such files by how far they may
 * run. Loading picks its route by extension: an enciphered file first passes through
 * DecryptSqlData with the settings package key, after which both kinds go through the same
 * decoding and line splitting. Failures come back as false or as an empty result, with the reason
 * in the caller's error string, which may be null. The link rule is separate from this: it looks
 * only at the address, the domain and the e-mail text it is given and opens nothing.
 */
#include "database/sqlreportfile.h"

#include "foundation/files.h"
#include "foundation/strings.h"
#include "platform/codepage.h"
#include "platform/inifile.h"
#include "platform/libcrypto.h"
#include "platform/localpath.h"
#include "settings/encryptedini.h"
#include "settings/globals.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace tavo {

namespace {

constexpr int kIvSize = 16;
constexpr int kKeySize = 32;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&libcrypto::EVP_CIPHER_CTX_free)>;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The message names the file as the caller gave it, not the converted local path. When the open
// fails, `bytes` keeps its old content.
bool readFile(const QString& fileName, QByteArray& bytes, QString* error)
{
    QFile file(LocalPath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("%1: %2").arg(fileName, file.errorString()));
        return false;
    }
    bytes = file.readAll();
    return true;
}

QStringList textLines(const QString& text)
{
    QString t = text;
    // The pair must go first, or the second replace would turn each "\r\n" into two line ends.
    // "a\r\nb\r" becomes "a\nb\n", splits into "a", "b" and "", and loses that last item. Only one
    // empty item is dropped, so a blank line at the end of the text stays, and empty text gives an
    // empty list.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    return lines;
}

QString fileExtension(const QString& name)
{
    return UrlFileExt(name).toLower();
}

} // namespace

QByteArray EncryptSqlData(const QByteArray& plain, const QByteArray& key, QString* error)
{
    // The cipher reads 32 bytes from a bare pointer and cannot see the length, so a shorter key
    // would be read past its end.
    if (key.size() != kKeySize) {
        setError(error, QStringLiteral("De sleutel heeft niet 32 tekens"));
        return {};
    }
    QByteArray iv(kIvSize, '\0');
    if (libcrypto::RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), kIvSize) != 1) {
        setError(error, QStringLiteral("Geen willekeurige bytes beschikbaar"));
        return {};
    }
    CipherContext ctx(libcrypto::EVP_CIPHER_CTX_new(), libcrypto::EVP_CIPHER_CTX_free);
    QByteArray out(iv);
    // Room for the IV, the text and at most one block of padding, which is 1 to 16 bytes. For 20
    // plain bytes 52 are reserved; the update writes 16, the final step 16, and the result is cut
    // to 16 + 32 = 48.
    out.resize(kIvSize + plain.size() + kIvSize);
    int len = 0;
    int total = kIvSize;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (!ctx ||
        libcrypto::EVP_EncryptInit_ex(ctx.get(), libcrypto::EVP_aes_256_cbc(), nullptr,
                                      reinterpret_cast<const unsigned char*>(key.constData()),
                                      reinterpret_cast<const unsigned char*>(iv.constData())) != 1 ||
        libcrypto::EVP_EncryptUpdate(ctx.get(), dst + total, &len,
                                     reinterpret_cast<const unsigned char*>(plain.constData()),
                                     static_cast<int>(plain.size())) != 1) {
        setError(error, QStringLiteral("Versleutelen mislukt"));
        return {};
    }
    total += len;
    if (libcrypto::EVP_EncryptFinal_ex(ctx.get(), dst + total, &len) != 1) {
        setError(error, QStringLiteral("Versleutelen mislukt"));
        return {};
    }
    total += len;
    out.resize(total);
    return out;
}

bool DecryptSqlData(const QByteArray& data, const QByteArray& key, QByteArray& plain, QString* error)
{
    if (key.size() != kKeySize) {
        setError(error, QStringLiteral("De sleutel heeft niet 32 tekens"));
        return false;
    }
    // What follows the IV must be one or more whole blocks. Even an empty report has one block of
    // padding, so a file of exactly 16 bytes is refused.
    const qsizetype body = data.size() - kIvSize;
    if (body <= 0 || body % 16 != 0) {
        setError(error, QStringLiteral("Geen versleuteld rapportbestand"));
        return false;
    }
    CipherContext ctx(libcrypto::EVP_CIPHER_CTX_new(), libcrypto::EVP_CIPHER_CTX_free);
    // One block more than the input, because EVP_DecryptUpdate may need that much room in its
    // output buffer.
    QByteArray out(body + 16, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int len = 0;
    int total = 0;
    if (!ctx ||
        libcrypto::EVP_DecryptInit_ex(ctx.get(), libcrypto::EVP_aes_256_cbc(), nullptr,
                                      reinterpret_cast<const unsigned char*>(key.constData()),
                                      reinterpret_cast<const unsigned char*>(data.constData())) != 1 ||
        libcrypto::EVP_DecryptUpdate(ctx.get(), dst, &len,
                                     reinterpret_cast<const unsigned char*>(data.constData()) + kIvSize,
                                     static_cast<int>(body)) != 1) {
        setError(error, QStringLiteral("Ontsleutelen mislukt"));
        return false;
    }
    total = len;
    if (libcrypto::EVP_DecryptFinal_ex(ctx.get(), dst + total, &len) != 1) {
        setError(error, QStringLiteral("Ontsleutelen mislukt: verkeerde sleutel of beschadigd bestand"));
        return false;
    }
    total += len;
    out.resize(total);
    // Assigned only after the final step has accepted the padding, so a failed call leaves the
    // caller's bytes as they were.
    plain = out;
    return true;
}

bool ReadEncryptedSqlFile(const QString& fileName, QByteArray& plain, QString* error)
{
    QByteArray data;
    if (!readFile(fileName, data, error))
        return false;
    // An EncryptedIniError thrown while the key is fetched becomes a plain false with a reason, as
    // callers expect from the other failures.
    try {
        return DecryptSqlData(data, SettingsPackageKey(), plain, error);
    } catch (const EncryptedIniError& e) {
        setError(error, QString::fromUtf8(e.what()));
        return false;
    }
}

bool LoadEncryptedSqlFile(const QString& fileName, QStringList& list, QString* error)
{
    QByteArray plain;
    if (!ReadEncryptedSqlFile(fileName, plain, error))
        return false;
    list = textLines(DecodeTextFileBytes(plain));
    return true;
}

bool IsSqlReportFileName(const QString& fileName)
{
    const QString ext = fileExtension(fileName);
    return ext == QLatin1String(".sql") || ext == QLatin1String(".sqlx");
}

bool LoadSqlReportFile(const QString& fileName, QStringList& list, QString* error)
{
    const QString ext = fileExtension(fileName);
    if (ext == QLatin1String(".sqlx"))
        return LoadEncryptedSqlFile(fileName, list, error);
    if (ext != QLatin1String(".sql")) {
        setError(error, QStringLiteral("Geen rapportbestand: %1").arg(fileName));
        return false;
    }
    QByteArray bytes;
    if (!readFile(fileName, bytes, error))
        return false;
    list = textLines(DecodeTextFileBytes(bytes));
    return true;
}

bool EncryptSqlFile(const QString& source, const QString& target, QString* error)
{
    QByteArray plain;
    if (!readFile(source, plain, error))
        return false;
    QByteArray data;
    try {
        data = EncryptSqlData(plain, SettingsPackageKey(), error);
    } catch (const EncryptedIniError& e) {
        setError(error, QString::fromUtf8(e.what()));
        return false;
    }
    // Empty can only mean failure: an empty source file still gives 32 bytes, the IV and one block
    // of padding.
    if (data.isEmpty())
        return false;
    return WriteReportBytes(target, data, error);
}

bool WriteReportBytes(const QString& target, const QByteArray& bytes, QString* error)
{
    QString reason;
    if (!SaveLocalFile(LocalPath(target), bytes, &reason)) {
        setError(error, QStringLiteral("%1: %2").arg(target, reason));
        return false;
    }
    return true;
}

ReportLinkTrust SqlUrlTrust(const QString& url, const QString& trustedDomain, const QString& email)
{
    const QUrl u(url, QUrl::StrictMode);
    // The path leaves out a query or fragment, so "r.sql?id=1" still counts as ".sql". An address
    // that does not parse is judged by its raw text, so that a malformed report link ends as
    // Refused and not as NotReport.
    const QString ext = fileExtension(u.isValid() ? u.path() : url);
    if (ext != QLatin1String(".sql") && ext != QLatin1String(".sqlx"))
        return ReportLinkTrust::NotReport;
    const QString domain = trustedDomain.trimmed().toLower();
    if (!u.isValid() || u.scheme().toLower() != QLatin1String("https") || domain.isEmpty() ||
        domain.startsWith(QLatin1Char('.')))
        return ReportLinkTrust::Refused;
    const QString host = u.host().toLower();
    const QString suffix = QLatin1Char('.') + domain;
    // With the domain "example.com" the suffix is ".example.com". The host "reports.example.com"
    // leaves the label "reports" and passes; "a.b.example.com" leaves "a.b", which has a dot, and
    // "example.com" or "myexample.com" do not end with the suffix at all.
    if (host.endsWith(suffix)) {
        const QString label = host.left(host.size() - suffix.size());
        if (!label.isEmpty() && !label.contains(QLatin1Char('.')))
            return ReportLinkTrust::Trusted;
    }
    if (ext != QLatin1String(".sql"))
        return ReportLinkTrust::Refused;
    // Above 0 means that there is an "@" with something before it. The last one counts, so the
    // domain is what follows it.
    const int at = email.lastIndexOf(QLatin1Char('@'));
    if (at > 0 && email.mid(at + 1).trimmed().compare(domain, Qt::CaseInsensitive) == 0)
        return ReportLinkTrust::AskUser;
    return ReportLinkTrust::Refused;
}

bool SqlUrlIsTrusted(const QString& url, const QString& trustedDomain, const QString& email)
{
    return SqlUrlTrust(url, trustedDomain, email) == ReportLinkTrust::Trusted;
}

QString TrustedReportDomain(const TTavoSystem& system)
{
    // A variable that is empty or only blanks counts as not set, and the system settings file is
    // asked instead.
    const QString fromEnvironment = qEnvironmentVariable("TAVO_TRUSTED_REPORT_DOMAIN").trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString ini = system.SystemIniFilename;
    if (ini.isEmpty() || !QFileInfo::exists(LocalPath(ini)))
        return {};
    TIniFile file(ini);
    return file.ReadString(QStringLiteral("Reports"), QStringLiteral("TrustedReportDomain"), QString())
        .trimmed();
}

QString ReportFileFirstName(const QString& text)
{
    // Runs on the cleaned name and replaces what is left of the control characters, such as a tab
    // or line end inside a macro value.
    QString name = CleanFileName(text.trimmed());
    for (QChar& c : name)
        if (c.unicode() < 32)
            c = u'_';
    return name;
}

} // namespace tavo
