/*
 * Writes a mail request to an .eml file with WriteEml and has a separate python3 process parse it,
 * so the result is judged by an independent reader. The script prints one line per header, body
 * and attachment, and the whole list is compared at once, so an extra or missing part fails as
 * well.
 */
#include "communication/mail.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavo;

// An .eml for a contact with two attachments, read back by python's email
// package: the recipients, the UTF-8 subject, the HTML body and both
// attachments with their names and bytes.
TEST(Mail, AnEmlWithTwoAttachmentsReadsBackWhole)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("offerte café.pdf");
    const QString txt = dir.filePath("lijst.txt");
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is explicit because the bytes contain a zero that would end a C string. 20
        // counts 9 + 3 + 7 characters and the literal's closing zero, and the script must report
        // the same 20.
        f.write(QByteArray("%PDF-1.4\n\x00\x01\xff binary", 20));
        QFile t(txt);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("regel 1\nregel 2\n");
    }
    TMailRequest mail;
    mail.to = "piet@bouw.example;ans@installatie.example";
    mail.cc = "kantoor@bureau.example";
    // The line break must not start a header of its own: it comes back as two spaces inside the
    // subject, and Bcc stays None.
    mail.subject = "Overleg café — week 51\r\nBcc: stiekem@example.com";
    mail.body = "Beste Piet,<br>Zie de bijlagen.";
    // The third file does not exist; the mail is still written and only the two real attachments
    // are listed.
    mail.attachments = pdf + ";" + txt + ";" + dir.filePath("ontbreekt.doc");
    const QString eml = dir.filePath("bericht.eml");
    QString error;
    ASSERT_TRUE(WriteEml(mail, eml, &error)) << error.toStdString();

    const char* script = R"PY(
import email, email.policy, sys
m = email.message_from_binary_file(open(sys.argv[1], "rb"), policy=email.policy.default)
print("to=" + str(m["To"]))
print("cc=" + str(m["Cc"]))
print("bcc=" + str(m["Bcc"]))
print("subject=" + str(m["Subject"]))
print("unsent=" + str(m["X-Unsent"]))
body = m.get_body(preferencelist=("html",))
print("body=" + body.get_content().strip())
for a in m.iter_attachments():
    print("att=%s|%s|%d" % (a.get_filename(), a.get_content_type(), len(a.get_content())))
)PY";
    QProcess py;
    // With -c the next argument becomes sys.argv[1], the path the script opens.
    py.start("python3", {"-c", QString::fromLatin1(script), eml});
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{
                         "to=piet@bouw.example, ans@installatie.example",
                         "cc=kantoor@bureau.example",
                         "bcc=None",
                         "subject=Overleg café — week 51  Bcc: stiekem@example.com",
                         "unsent=1",
                         "body=<html><body>Beste Piet,<br>Zie de bijlagen.</body></html>",
                         "att=offerte café.pdf|application/pdf|20",
                         "att=lijst.txt|text/plain|16",
                     }));
}
