#pragma once

// SQL report files: plain ".sql" text and the enciphered ".sqlx" form for
// reports that users may run but not read, and the trust rule for report
// links in the browser.
//
// ".sqlx" layout: 16 random bytes of initialisation vector, then the whole
// plain file enciphered with AES-256 in CBC mode with PKCS #7 padding. The
// same bytes come out of `openssl enc -aes-256-cbc -K <key in hex> -iv <iv in
// hex>`, so the office can make and check files with the command line. The
// key is the deployment's settings package key (SettingsPackageKey); it only
// obscures the reports from users who do not hold it.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavo {

class TTavoSystem;

// Enciphers the bytes with the 32-byte key and a fresh random IV; the IV
// comes first. Empty on failure (with the reason in `error`).
QByteArray EncryptSqlData(const QByteArray& plain, const QByteArray& key, QString* error = nullptr);
// Deciphers bytes made by EncryptSqlData; false (with the reason) for a
// short file, a wrong key or damaged padding.
bool DecryptSqlData(const QByteArray& data, const QByteArray& key, QByteArray& plain,
                    QString* error = nullptr);

// Deciphers a ".sqlx" file with the settings package key: its plain bytes.
bool ReadEncryptedSqlFile(const QString& fileName, QByteArray& plain, QString* error = nullptr);
// Deciphers a ".sqlx" file with the settings package key into lines.
bool LoadEncryptedSqlFile(const QString& fileName, QStringList& list, QString* error = nullptr);
// Reads a report file into lines: ".sql" as plain text (byte-order mark, else
// Windows-1252), ".sqlx" deciphered; the extension compares without case.
// False with a reason for a missing or unreadable file or another extension.
bool LoadSqlReportFile(const QString& fileName, QStringList& list, QString* error = nullptr);
// Whether the name ends with ".sql" or ".sqlx" (any case).
bool IsSqlReportFileName(const QString& fileName);

// Enciphers the ".sql" file into `target` (replaced), with the settings
// package key.
bool EncryptSqlFile(const QString& source, const QString& target, QString* error = nullptr);
// Writes the bytes to the file in one step.
bool WriteReportBytes(const QString& target, const QByteArray& bytes, QString* error = nullptr);

// ---- report links ----

enum class ReportLinkTrust {
    NotReport, // no ".sql"/".sqlx" link: the browser goes on
    Trusted,   // run at once
    AskUser,   // show the SQL and run it only when the user agrees
    Refused,   // never run
};

// The trust rule of a link, parsed as an address:
//  - https, and a host that is one label directly under `trustedDomain`:
//    trusted (".sql" and ".sqlx");
//  - otherwise an https ".sql" link when the domain part of the user's
//    e-mail address is `trustedDomain`: asked;
//  - everything else (plain http, a ".sqlx" from any other host, no
//    trusted domain) is refused.
// Host, domain and e-mail compare without case.
ReportLinkTrust SqlUrlTrust(const QString& url, const QString& trustedDomain, const QString& email);
// True only for ReportLinkTrust::Trusted.
bool SqlUrlIsTrusted(const QString& url, const QString& trustedDomain, const QString& email);

// The office's trusted report domain: TAVO_TRUSTED_REPORT_DOMAIN, else the key
// "TrustedReportDomain" of section "Reports" of the system settings file
// (`system`'s SystemIniFilename); "" (nothing is trusted) when neither is set.
QString TrustedReportDomain(const TTavoSystem& system);

// A name made from report text or a macro value, as one clean file name:
// separators, "..", and the characters file systems refuse become "_".
QString ReportFileFirstName(const QString& text);

} // namespace tavo
