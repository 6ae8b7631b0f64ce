#pragma once

// Text messages to a contact's mobile number through the SMS gateway's HTTP
// API: one GET request over https, and a log of what was sent.

#include <QString>

namespace tavo {

// The environment variable that holds the gateway's address (https://host).
inline constexpr const char* kSmsGatewayVariable = "TAVO_SMS_GATEWAY_URL";
QString SmsGatewayUrl();

// The request: <gateway>/xml/sms/ with, in this order, username, password,
// originator, recipients, gateway and message. Every value is
// percent-encoded, so an "&" or "=" in it stays part of that value. The
// message goes as the bytes of the Windows code page the gateway expects
// (characters outside it become "?").
QString SmsRequestUrl(const QString& gateway, const QString& user, const QString& password,
                      const QString& originator, const QString& recipients, int gatewayNumber,
                      const QString& message);

struct TSmsResult
{
    bool sent = false;
    long status = 0; // the HTTP status, 0 when no answer came
    QString answer;  // the start of the gateway's answer (at most 1024 bytes)
    QString error;   // why it was not sent; never holds the password
};

// Sends one message. Only an https gateway is used; the server's certificate
// is checked (against `caFile` when one is given). A refused connection, a
// TLS failure or an HTTP status of 400 or more is a failure.
TSmsResult SendSms(const QString& gateway, const QString& caFile, const QString& user,
                   const QString& password, const QString& originator, int gatewayNumber,
                   const QString& message, const QString& recipients);

// <Tavodrive>\appdata\ + the program's name + "_sms.log"; the log is kept
// only while that file exists (making it switches logging on).
QString SmsLogFile();
// Appends "yyyy-MM-dd hh:mm:ss: " + text to the log when the file exists;
// false when it does not (which is no error) or cannot be written.
bool SmsLogLine(const QString& text, const QString& logFile = SmsLogFile());

// The recipients of a mobile number as stored: hyphens become blanks,
// leading blanks go.
QString SmsRecipients(const QString& mobile);

} // namespace tavo
