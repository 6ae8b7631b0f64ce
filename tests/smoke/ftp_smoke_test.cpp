/*
 * Exercises the test FTP server through libcurl, both in plain FTP and with explicit TLS. Every
 * test goes through one transfer function, which uploads when it is given content and otherwise
 * downloads or lists into the result's body. The parameterised tests run once per TLS mode; the
 * others cover a closed port and a certificate that cannot be verified.
 */
#include "support/testservers.h"

#include <curl/curl.h>

#include <string>

namespace {

// libcurl may deliver one body in several pieces, so each call appends. Returning any other count
// than was offered makes it abort the transfer.
size_t collect(char* data, size_t size, size_t n, void* out)
{
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

struct Upload
{
    std::string data;
    size_t pos = 0;
};

// Hands out the next piece and moves the position on, so that 21 bytes through a 16-byte buffer go
// as 16, then 5. After that it returns 0, which libcurl reads as the end of the data.
size_t feed(char* buf, size_t size, size_t n, void* in)
{
    auto* u = static_cast<Upload*>(in);
    const size_t len = std::min(size * n, u->data.size() - u->pos);
    memcpy(buf, u->data.data() + u->pos, len);
    u->pos += len;
    return len;
}

struct Result
{
    CURLcode code = CURLE_OK;
    std::string body;
    std::string error;
};

enum class Tls { None, Explicit };

// One libcurl transfer against the test FTP server. Timeouts are short so that
// a wrong address fails rather than hangs (the connect phase covers the FTP
// login, which the server answers only after a pause when it is refused).
Result transfer(const tavotest::FtpServer& s, const std::string& path, Tls tls, const std::string* upload,
                const std::string& password)
{
    Result r;
    CURL* c = curl_easy_init();
    const std::string url = "ftp://" + s.host.toStdString() + ":" + std::to_string(s.port) + path;
    char err[CURL_ERROR_SIZE] = {};
    Upload up;
    // libcurl copies string options, so temporaries will do here. It keeps only pointers to the
    // error buffer, the upload and the result's body, which must therefore live until the transfer
    // has ended.
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_USERNAME, s.user.toStdString().c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, err);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 40L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 30L);
    if (tls == Tls::Explicit) {
        // Demands TLS for both the control and the data connection; a server without it makes the
        // transfer fail instead of continuing in plain text.
        curl_easy_setopt(c, CURLOPT_USE_SSL, (long)CURLUSESSL_ALL);
        curl_easy_setopt(c, CURLOPT_CAINFO, s.caFile.toStdString().c_str());
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    }
    if (upload) {
        up.data = *upload;
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, feed);
        curl_easy_setopt(c, CURLOPT_READDATA, &up);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, (curl_off_t)up.data.size());
        curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, (long)CURLFTP_CREATE_DIR);
    } else {
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    }
    r.code = curl_easy_perform(c);
    // The error buffer can stay empty, so the general text for the code stands in.
    r.error = err[0] ? err : curl_easy_strerror(r.code);
    curl_easy_cleanup(c);
    return r;
}

class FtpSmoke : public ::testing::TestWithParam<Tls>
{
protected:
    void SetUp() override
    {
        TAVO_REQUIRE_FTP();
        server = tavotest::FtpServer::fromEnvironment();
    }
    tavotest::FtpServer server;
};

} // namespace

TEST_P(FtpSmoke, UploadsListsAndReadsBack)
{
    // Each mode has its own folder, so a file left by one cannot satisfy the other's listing or
    // download.
    const std::string folder = GetParam() == Tls::Explicit ? "/smoke-ftps/" : "/smoke-ftp/";
    const std::string content = "regel 1\r\nregel 2 \xc3\xa9\r\n";
    Result up = transfer(server, folder + "stuk.txt", GetParam(), &content, server.password.toStdString());
    ASSERT_EQ(up.code, CURLE_OK) << "upload to " << server.host.toStdString() << ":" << server.port
                                 << " failed: " << up.error;

    // The closing slash of the path makes libcurl list the folder instead of fetching a file.
    Result list = transfer(server, folder, GetParam(), nullptr, server.password.toStdString());
    ASSERT_EQ(list.code, CURLE_OK) << list.error;
    EXPECT_NE(list.body.find("stuk.txt"), std::string::npos) << list.body;

    Result back = transfer(server, folder + "stuk.txt", GetParam(), nullptr, server.password.toStdString());
    ASSERT_EQ(back.code, CURLE_OK) << back.error;
    EXPECT_EQ(back.body, content);
}

TEST_P(FtpSmoke, AWrongPasswordIsAClearLoginError)
{
    Result r = transfer(server, "/", GetParam(), nullptr, server.password.toStdString() + "x");
    EXPECT_EQ(r.code, CURLE_LOGIN_DENIED) << r.error;
}

INSTANTIATE_TEST_SUITE_P(PlainAndExplicitTls, FtpSmoke, ::testing::Values(Tls::None, Tls::Explicit),
                         [](const auto& info) { return info.param == Tls::None ? "Ftp" : "Ftps"; });

TEST(FtpServerSmoke, AnUnreachablePortFailsWithoutHanging)
{
    TAVO_REQUIRE_FTP();
    auto s = tavotest::FtpServer::fromEnvironment();
    s.port = 1;
    Result r = transfer(s, "/", Tls::None, nullptr, "x");
    EXPECT_EQ(r.code, CURLE_COULDNT_CONNECT) << r.error;
}

TEST(FtpServerSmoke, AnUntrustedCertificateIsRefused)
{
    TAVO_REQUIRE_FTP();
    auto s = tavotest::FtpServer::fromEnvironment();
    s.caFile = "/etc/ssl/certs/ca-certificates.crt"; // the public roots do not vouch for our test certificate
    // The password is the right one, so a login refusal cannot be what makes this fail.
    Result r = transfer(s, "/", Tls::Explicit, nullptr, s.password.toStdString());
    EXPECT_NE(r.code, CURLE_OK);
    EXPECT_FALSE(r.error.empty());
}
