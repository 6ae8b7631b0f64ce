/*
 * Builds a gateway request from a message and its recipients, sends it over https with libcurl,
 * and appends lines to a log file. SendSms calls SmsRequestUrl for the address and collects the
 * reply through keepStart; every outcome comes back in the result, with `sent` set only at the
 * very end. Logging is separate: SendSms writes no log line, so that is left to the caller.
 */
#include "communication/sms.h"

#include "foundation/strings.h"
#include "platform/codepage.h"
#include "platform/libcurl.h"
#include "platform/localpath.h"
#include "settings/environmentchecks.h"
#include "settings/webtemplates.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace tavo {

namespace {

// Goes through UTF-8, so "é" becomes "%C3%A9", while the message in SmsRequestUrl becomes "%E9"
// for the same letter.
QByteArray encoded(const QString& value)
{
    return QUrl::toPercentEncoding(value);
}

// libcurl hands over the reply in pieces. With 1000 bytes held and 500 arriving, 24 are kept, yet
// 500 is returned: a smaller count would make libcurl abort the transfer with a write error.
size_t keepStart(char* data, size_t size, size_t count, void* user)
{
    auto* answer = static_cast<QByteArray*>(user);
    const size_t n = size * count;
    if (answer->size() < 1024)
        answer->append(data, qsizetype(qMin<size_t>(n, size_t(1024 - answer->size()))));
    return n;
}

} // namespace

QString SmsGatewayUrl()
{
    return DeploymentSetting(kSmsGatewayVariable);
}

QString SmsRequestUrl(const QString& gateway, const QString& user, const QString& password,
                      const QString& originator, const QString& recipients, int gatewayNumber,
                      const QString& message)
{
    QString base = gateway;
    while (base.endsWith(u'/'))
        base.chop(1);
    const QByteArray query = "username=" + encoded(user) + "&password=" + encoded(password) +
                             "&originator=" + encoded(originator) + "&recipients=" + encoded(recipients) +
                             "&gateway=" + QByteArray::number(gatewayNumber) +
                             "&message=" + QByteArray(EncodeWindows1252(message)).toPercentEncoding();
    return base + QStringLiteral("/xml/sms/?") + QString::fromLatin1(query);
}

TSmsResult SendSms(const QString& gateway, const QString& caFile, const QString& user,
                   const QString& password, const QString& originator, int gatewayNumber,
                   const QString& message, const QString& recipients)
{
    TSmsResult result;
    // Checked before the URL is built, so the password is never put into a request for another
    // scheme. An empty gateway fails here too, with a text that names the variable to set.
    if (!gateway.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        result.error = gateway.isEmpty()
                           ? QStringLiteral("Geen SMS-gateway ingesteld (%1)")
                                 .arg(QString::fromLatin1(kSmsGatewayVariable))
                           : QStringLiteral("De SMS-gateway moet een https-adres zijn: %1").arg(gateway);
        return result;
    }
    CURL* curl = libcurl::easy_init();
    if (!curl) {
        result.error = QStringLiteral("SMS kan niet worden verzonden: libcurl ontbreekt");
        return result;
    }
    // Zeroed so that an empty first character later means that libcurl wrote no text. It must live
    // until the handle is cleaned up.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url =
        SmsRequestUrl(gateway, user, password, originator, recipients, gatewayNumber, message).toLatin1();
    const QByteArray ca = QFile::encodeName(LocalPath(caFile));
    QByteArray answer;
    libcurl::easy_setopt(curl, CURLOPT_URL, url.constData());
    libcurl::easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    libcurl::easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    libcurl::easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes libcurl compare the host name with the certificate, next to the check of
    // its chain.
    libcurl::easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a file libcurl keeps its default certificate store.
    if (!caFile.isEmpty())
        libcurl::easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    libcurl::easy_setopt(curl, CURLOPT_USERAGENT, "TAVO-SMS");
    libcurl::easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    // The limit for the whole transfer, in seconds; the 20 for connecting fall within it.
    libcurl::easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    libcurl::easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    libcurl::easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keepStart);
    // Must point to a QByteArray, since keepStart casts the pointer back to that type.
    libcurl::easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    const CURLcode rc = libcurl::easy_perform(curl);
    // Has to come before the cleanup, which frees the handle. The status is a long because libcurl
    // writes a long through this pointer.
    libcurl::easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    libcurl::easy_cleanup(curl);
    result.answer = QString::fromLatin1(answer);
    if (rc != CURLE_OK) {
        // curl's own text names the host, never the query with the password
        result.error = QStringLiteral("SMS niet verzonden: %1")
                           .arg(errorBuffer[0] ? QString::fromUtf8(errorBuffer)
                                               : QString::fromUtf8(libcurl::easy_strerror(rc)));
        return result;
    }
    // For libcurl an HTTP error is a completed transfer: a 401 arrives here with CURLE_OK, so the
    // status needs its own test.
    if (result.status >= 400) {
        result.error = QStringLiteral("SMS niet verzonden: de gateway antwoordt %1").arg(result.status);
        return result;
    }
    result.sent = true;
    return result;
}

QString SmsLogFile()
{
    try {
        return getTAVODRIVE() + QStringLiteral("\\appdata\\") +
               QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
               QStringLiteral("_sms.log");
    } catch (const std::exception&) {
        return {}; // no Tavodrive: no log, which is no error
    }
}

bool SmsLogLine(const QString& text, const QString& logFile)
{
    const QString local = LocalPath(logFile);
    // The test comes before opening because append mode would create a missing file and so switch
    // logging on.
    if (local.isEmpty() || !QFileInfo(local).isFile())
        return false;
    QFile file(local);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                         QStringLiteral(": ") + text;
    // The file is opened without text mode, so the line end is written out as CR LF here.
    file.write(EncodeWindows1252(line) + "\r\n");
    return true;
}

QString SmsRecipients(const QString& mobile)
{
    // The hyphens are replaced first, so a leading one becomes a blank and is trimmed as well:
    // "-06-123" gives "06 123".
    return TrimLeadingSpaces(QString(mobile).replace(u'-', u' '));
}

} // namespace tavo
