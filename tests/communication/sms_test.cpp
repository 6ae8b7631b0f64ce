/*
 * Exercises the building of an SMS gateway request, its sending over https and the SMS window on
 * top of it. The two tests that send start a small Python https server, point the client at its
 * address and CA file, and compare the request lines or the log file with the result the client
 * reports. They skip themselves when that server cannot start. The test of the request string
 * needs no server.
 */
#include "communication/formsms_ui.h"
#include "communication/sms.h"

#include "platform/userinteraction.h"
#include "support/screenshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// A gateway on loopback over https with the test servers' certificate: it
// writes each request line to a file and answers 500 for the user "weiger",
// else 200 with a short XML text.
class Gateway
{
public:
    // Returns false when the CA variable is unset or when Python fails to start or prints nothing
    // within ten seconds; callers then skip. url is filled in last, so it may be used only after
    // true.
    bool start()
    {
        const QString ca = qEnvironmentVariable("TAVO_TEST_HTTP_CA_FILE");
        if (ca.isEmpty())
            return false;
        caFile = ca;
        requests = dir.path() + "/requests.txt";
        // The CA file doubles as the server's own certificate, so its private key must lie beside
        // it as key.pem.
        const QString key = QFileInfo(ca).absolutePath() + "/key.pem";
        // Port 0 lets the system choose a free port. The port is printed after the socket listens
        // and is wrapped in TLS, so a client may connect as soon as it knows the number. The
        // handler closes the log before it answers, so a request is on disk by the time the client
        // has its reply.
        const char* script = R"PY(
import http.server, ssl, sys
cert, key, log = sys.argv[1], sys.argv[2], sys.argv[3]
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(log, "a") as f:
            f.write(self.path + "\n")
        bad = "username=weiger" in self.path
        body = b"<error/>" if bad else b"<response><item><recipients>1</recipients></item></response>"
        self.send_response(500 if bad else 200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *a):
        pass
srv = http.server.HTTPServer(("127.0.0.1", 0), H)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
print(srv.server_address[1], flush=True)
srv.serve_forever()
)PY";
        process.start("python3", {"-c", QString::fromLatin1(script), ca, key, requests});
        if (!process.waitForStarted() || !process.waitForReadyRead(10000))
            return false;
        url = "https://127.0.0.1:" + QString::fromLatin1(process.readLine().trimmed());
        return true;
    }
    // The server runs until it is killed. Waiting for its end here means it is gone before the
    // members, and with them the temporary directory, are destroyed.
    ~Gateway()
    {
        process.kill();
        process.waitForFinished();
    }
    // The paths are returned as they came in, still percent-encoded. A file that does not exist
    // yet, because no request arrived, gives an empty list.
    QStringList received() const
    {
        QFile f(requests);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QProcess process;
    QString url, caFile, requests;
};

// A loopback port nothing listens on.
QString refusedUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The port must be read before close(), because a closed QTcpServer reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("https://127.0.0.1:%1").arg(port);
}

} // namespace

TEST(Sms, TheRequestKeepsItsKeysInOrderWithEveryValueEncoded)
{
    // The message is encoded as single bytes, not UTF-8: the euro sign becomes %80, its
    // Windows-1252 code, and "ł", which that set lacks, becomes %3F, a question mark.
    EXPECT_EQ(SmsRequestUrl("https://gw.example/", "kantoor", "p&w=1", "Bureau X", "0612345678 0687654321", 1,
                            "Kom je om 9 & neem 1=1 mee? €5 ł"),
              "https://gw.example/xml/sms/?username=kantoor&password=p%26w%3D1&originator=Bureau%20X"
              "&recipients=0612345678%200687654321&gateway=1&message=Kom%20je%20om%209%20%26%20neem%201%3D1"
              "%20mee%3F%20%805%20%3F");
    // Leading blanks go and each dash becomes a blank.
    EXPECT_EQ(SmsRecipients("  06-12-34"), "06 12 34");
}

TEST(Sms, TheGatewayAnswerDecidesAndFailuresAreNotLogged)
{
    Gateway gw;
    if (!gw.start())
        GTEST_SKIP() << "no test HTTPS certificate (run through scripts/test)";

    // Password and message hold "&" and "=", which would split the query into extra keys if they
    // went out unencoded.
    const TSmsResult ok =
        SendSms(gw.url, gw.caFile, "kantoor", "geheim&=", "Bureau", 1, "Tot & met = morgen", "0612");
    EXPECT_TRUE(ok.sent) << ok.error.toStdString();
    EXPECT_EQ(ok.status, 200);
    EXPECT_TRUE(ok.answer.startsWith("<response>"));
    ASSERT_EQ(gw.received().size(), 1);
    EXPECT_EQ(gw.received().first(), "/xml/sms/?username=kantoor&password=geheim%26%3D&originator=Bureau"
                                     "&recipients=0612&gateway=1&message=Tot%20%26%20met%20%3D%20morgen");

    // The server answers 500 for this user, so the result must carry the status as well as an
    // error text that names it.
    const TSmsResult refused = SendSms(gw.url, gw.caFile, "weiger", "geheim", "Bureau", 1, "x", "0612");
    EXPECT_FALSE(refused.sent);
    EXPECT_EQ(refused.status, 500);
    EXPECT_TRUE(refused.error.contains("500")) << refused.error.toStdString();

    const TSmsResult closed = SendSms(refusedUrl(), gw.caFile, "kantoor", "geheim", "Bureau", 1, "x", "0612");
    EXPECT_FALSE(closed.sent);
    EXPECT_FALSE(closed.error.isEmpty());
    // Both passwords used above contain "geheim", so one search covers the three results.
    for (const TSmsResult& r : {ok, refused, closed})
        EXPECT_FALSE(r.error.contains("geheim")) << r.error.toStdString();

    const TSmsResult plain =
        SendSms("http://127.0.0.1:1", QString(), "kantoor", "geheim", "B", 1, "x", "0612");
    EXPECT_FALSE(plain.sent);
    EXPECT_TRUE(plain.error.startsWith("De SMS-gateway moet een https-adres zijn"))
        << plain.error.toStdString();
}

// The window sends, logs only what was sent, and never logs the password;
// without a log file nothing is logged and nothing fails.
TEST(Sms, TheWindowLogsWhatWasSentOnly)
{
    Gateway gw;
    if (!gw.start())
        GTEST_SKIP() << "no test HTTPS certificate (run through scripts/test)";
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    QTemporaryDir dir;
    const QString log = dir.path() + "/tavo_sms.log";

    TFormSms form;
    // Address, CA file and log path are set before show(), because the status text checked below
    // already reports on the log file.
    form.Gateway = gw.url;
    form.CaFile = gw.caFile;
    form.LogFile = log;
    form.show();
    EXPECT_EQ(form.StatusText(), "No Logfile(" + log + ")");
    form.SetAccount("kantoor", "geheim");
    form.EditFrom->setText("Bureau");
    form.EditTo->setText("0612 0687");
    form.EditMsg->setText("Vergadering verzet");
    EXPECT_TRUE(form.ButtonSMSClick()) << form.StatusText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(log)) << "a missing log is no error and is not made";

    // The temporary QFile is destroyed at the end of the statement, which closes it and leaves an
    // empty file behind.
    QFile(log).open(QIODevice::WriteOnly); // making the file switches logging on
    form.hide();
    form.show();
    EXPECT_EQ(form.StatusText(), "Logfile:" + log + ".");
    EXPECT_TRUE(form.ButtonSMSClick());
    EXPECT_EQ(form.StatusText(), "sent:Vergadering verzet");
    form.SetAccount("weiger", "geheim");
    EXPECT_FALSE(form.ButtonSMSClick());
    EXPECT_TRUE(ui.MessageTexts().join("|").contains("500")) << ui.MessageTexts().join("|").toStdString();

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    // The same text was submitted three times: once without a log file, once with it and once
    // refused. Only the second may leave a line, hence 1.
    EXPECT_EQ(text.count("[to:0612 0687]Vergadering verzet"), 1) << text.toStdString();
    EXPECT_FALSE(text.contains("geheim"));
    EXPECT_TRUE(form.Memo1->toPlainText().contains("[to:0612 0687]Vergadering verzet"));
    tavotest::saveScreenshot(form, "sms-window");
    EXPECT_FALSE(form.isMaximized()); // sending reloads the log, leaves the window as it is
    // Emptied first, so that the text found after the click must have been loaded again from the
    // log.
    form.Memo1->clear();
    form.BtnShowLog->click();
    EXPECT_TRUE(form.isMaximized());
    EXPECT_EQ(form.Memo1->toPlainText().count("[to:0612 0687]Vergadering verzet"), 1);
}
