#include "ftppublisher/ftpclient.h"
#include "platform/libcurl.h"
#include "platform/pathdelimiters.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace tavo {

namespace {

CURL* handleOf(void* p)
{
    return static_cast<CURL*>(p);
}

bool isConnectionLoss(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_WEIRD_SERVER_REPLY:
        return true;
    default:
        return false;
    }
}

void ensureGlobalInit()
{
    static const bool done = [] {
        libcurl::global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

constexpr long kLoginResponseSecs = 30;

// The TLS 1.2 ciphers offered, or null for the library's own offer. Many FTP
// servers (pure-ftpd's defaults among them) pick ChaCha20 whenever the client
// offers it, yet on a processor with AES instructions AES-GCM costs far less
// time on both ends: a big upload then runs at the pace of the line rather
// than of the cipher. The offer is OpenSSL's (the syntax is the backend's
// own); a server that speaks nothing else gets the library's full offer
// again together with the newer versions (login).
const char* tls12Ciphers()
{
    static const char* const ciphers = []() -> const char* {
#if defined(__x86_64__) || defined(__i386__)
        const bool aesInstructions = __builtin_cpu_supports("aes");
#else
        const bool aesInstructions = false;
#endif
        const curl_version_info_data* info = libcurl::version_info(CURLVERSION_NOW);
        const bool openSsl = info && info->ssl_version && qstrncmp(info->ssl_version, "OpenSSL/", 8) == 0;
        return aesInstructions && openSsl ? "DEFAULT:!CHACHA20" : nullptr;
    }();
    return ciphers;
}

// How long the transfer loop may wait for the library's sockets. After a
// passive-mode reply the library has the data connection still to open but
// waits on no socket (only on its reply timer): a wait then would cost every
// file the whole wait, so the loop goes on at once (and only after many such
// turns in a row rests a millisecond, should the library stay in that state).
int waitMs(CURLM* multi, int& idleTurns)
{
    fd_set read;
    fd_set write;
    fd_set except;
    FD_ZERO(&read);
    FD_ZERO(&write);
    FD_ZERO(&except);
    int maxFd = -1;
    long wanted = -1;
    if (libcurl::multi_fdset(multi, &read, &write, &except, &maxFd) != CURLM_OK ||
        libcurl::multi_timeout(multi, &wanted) != CURLM_OK)
        return 10;
    if (maxFd >= 0) {
        idleTurns = 0;
        return wanted >= 0 && wanted < 10 ? int(wanted) : 10;
    }
    return ++idleTurns > 100 && wanted != 0 ? 1 : 0;
}

} // namespace

struct FtpClient::Request
{
    QString path;       // absolute server path
    bool asDir = false; // URL ends with "/"
    bool noBody = false;
    bool fileTime = false; // ask the modification time (MDTM)
    QByteArray customRequest;
    bool dirListOnly = false;
    QStringList quotes;
    // Transfers
    QFile* uploadFrom = nullptr;
    qint64 uploadSize = 0;
    bool createDirs = false;
    QIODevice* downloadTo = nullptr;
    bool isTransfer = false;
    // When the window last handled its events (the client's).
    QElapsedTimer* sinceEvents = nullptr;
    // Results
    QByteArray body;
    QStringList replies;
    CURLcode code = CURLE_OK;
    FtpClient* client = nullptr;
    bool handleEvents = true; // the window's events are handled while it runs
    bool cancelled = false;
    long responseSecs = 0; // 0: the account's read time-out
};

static size_t writeBody(char* data, size_t size, size_t count, void* userdata)
{
    auto* request = static_cast<FtpClient::Request*>(userdata);
    const size_t bytes = size * count;
    if (request->downloadTo)
        return request->downloadTo->write(data, qint64(bytes)) == qint64(bytes) ? bytes : 0;
    request->body.append(data, qsizetype(bytes));
    return bytes;
}

static size_t readUpload(char* buffer, size_t size, size_t count, void* userdata)
{
    auto* request = static_cast<FtpClient::Request*>(userdata);
    const qint64 got = request->uploadFrom->read(buffer, qint64(size * count));
    return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

static size_t headerLine(char* data, size_t size, size_t count, void* userdata)
{
    auto* request = static_cast<FtpClient::Request*>(userdata);
    const size_t bytes = size * count;
    const QString line = QString::fromUtf8(data, qsizetype(bytes)).trimmed();
    if (!line.isEmpty())
        request->replies.append(line);
    return bytes;
}

// libcurl is loaded and set up with the first transfer, not with the client:
// a window that holds a client need not load it at the program's start.
FtpClient::FtpClient() = default;

void FtpClient::PrepareLibrary()
{
    ensureGlobalInit();
}

FtpClient::~FtpClient()
{
    // Whoever set the callbacks may be gone already; the goodbye to the
    // server reports to nobody.
    m_progress = nullptr;
    m_boundary = nullptr;
    Disconnect();
}

void FtpClient::ConnectAhead()
{
    dropLoginAhead();
    if (m_connected || m_account.host.trimmed().isEmpty())
        return;
    if (m_curl)
        Disconnect(); // what is left of a lost session
    m_ahead = std::make_unique<FtpClient>();
    m_ahead->m_account = m_account;
    m_ahead->m_tlsAboveOneTwo = m_tlsAboveOneTwo;
    m_ahead->m_handleEvents = false;
    FtpClient* ahead = m_ahead.get();
    m_aheadDone = std::async(std::launch::async, [ahead] { return ahead->login(); });
}

void FtpClient::dropLoginAhead()
{
    if (!m_ahead)
        return;
    m_ahead->m_brokenOff = true;
    m_aheadDone.wait();
    m_aheadDone = {};
    m_ahead.reset(); // logs out where it logged in
}

bool FtpClient::takeLoginAhead()
{
    if (!m_ahead)
        return false;
    // Taken out first: a call made while the window's events are handled
    // below finds no login ahead to take or drop.
    std::unique_ptr<FtpClient> ahead = std::move(m_ahead);
    std::future<bool> done = std::move(m_aheadDone);
    const int accountsSet = m_accountsSet;
    // the window stays alive while the login ends, as during a login of
    // its own
    if (m_handleEvents && QCoreApplication::instance()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const bool ok = done.get();
    // Meanwhile connected on its own, or given another account: the login
    // ahead goes (it logs out); with another account the caller logs in
    // with it.
    if (m_connected)
        return true;
    if (m_accountsSet != accountsSet)
        return false;
    m_lastError = ahead->m_lastError;
    m_lastReply = ahead->m_lastReply;
    m_tlsAboveOneTwo = ahead->m_tlsAboveOneTwo;
    if (ok) {
        std::swap(m_curl, ahead->m_curl);
        std::swap(m_multi, ahead->m_multi);
        m_connected = true;
        m_hasMlsd = ahead->m_hasMlsd;
        m_currentDir = ahead->m_currentDir;
        ahead->m_connected = false;
    }
    return true;
}

void FtpClient::SetAccount(const FtpAccount& account)
{
    Disconnect();
    m_account = account;
    ++m_accountsSet;
    m_tlsAboveOneTwo = false;
}

void FtpClient::Disconnect()
{
    dropLoginAhead();
    if (m_curl)
        libcurl::easy_cleanup(handleOf(m_curl));
    m_curl = nullptr;
    if (m_multi)
        libcurl::multi_cleanup(static_cast<CURLM*>(m_multi)); // closes the connection
    m_multi = nullptr;
    m_connected = false;
    m_hasMlsd = true;
    m_currentDir = QStringLiteral("/");
}

QString FtpClient::AbsolutePath(const QString& path) const
{
    QString full = path.startsWith('/') ? path : m_currentDir + '/' + path;
    return '/' + FoldDotSegments(full.split('/', Qt::SkipEmptyParts)).join('/');
}

QByteArray FtpClient::urlOf(const QString& absolutePath, bool asDir) const
{
    QByteArray url = "ftp://";
    const QString host = m_account.host.contains(':') && !m_account.host.startsWith('[')
                             ? '[' + m_account.host + ']'
                             : m_account.host;
    url += host.toUtf8();
    url += ':' + QByteArray::number(m_account.port > 0 ? m_account.port : 21);
    // "%2F" makes the path absolute rather than below the login folder.
    url += "/%2F";
    const QStringList parts = absolutePath.split('/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        url += (i == 0 ? "" : "/");
        url += QUrl::toPercentEncoding(parts[i]);
    }
    if (asDir && !parts.isEmpty())
        url += '/';
    return url;
}

static int progressTrampoline(void* clientp, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                              curl_off_t ulnow)
{
    auto* request = static_cast<FtpClient::Request*>(clientp);
    // The library calls back many times a second, also while it waits; the
    // window stays alive with its events handled ten times a second.
    QElapsedTimer& since = *request->sinceEvents;
    if (request->handleEvents && (!since.isValid() || since.elapsed() >= 100)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        since.start();
    }
    const bool upload = request->uploadFrom != nullptr;
    const qint64 done = upload ? ulnow : dlnow;
    const qint64 total = upload ? ultotal : dltotal;
    if (!request->client->progressCallback(done, total)) {
        request->cancelled = true;
        return 1;
    }
    return 0;
}

bool FtpClient::progressCallback(qint64 done, qint64 total)
{
    return m_progress ? m_progress(done, total) : true;
}

bool FtpClient::perform(Request& request)
{
    m_lastError.clear();
    if (m_account.host.trimmed().isEmpty()) {
        m_lastError = QStringLiteral("Geen FTP-server ingesteld");
        return false;
    }
    if (!m_curl) {
        ensureGlobalInit();
        m_curl = libcurl::easy_init();
    }
    CURL* curl = handleOf(m_curl);
    // reset keeps the open connection of the handle
    libcurl::easy_reset(curl);
    request.client = this;
    request.handleEvents = m_handleEvents;
    request.sinceEvents = &m_sinceEvents;

    char errorBuffer[CURL_ERROR_SIZE] = {0};
    const QByteArray url = urlOf(request.path, request.asDir);
    const QByteArray user = m_account.user.toUtf8();
    QByteArray password = m_account.password.toUtf8();
    const QByteArray caFile = m_account.caFile.toUtf8();

    libcurl::easy_setopt(curl, CURLOPT_URL, url.constData());
    libcurl::easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    libcurl::easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    libcurl::easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    libcurl::easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    libcurl::easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    libcurl::easy_setopt(curl, CURLOPT_PROXY, "");
    libcurl::easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 0L);
    // For FTP the connect phase includes the login, whose refusal a server
    // may hold back for a while (longer when several fail at once): a request
    // with a response bound of its own lets the connect phase last as long.
    long connectMs = long(std::max(1, m_account.connectTimeoutMs));
    if (request.responseSecs > 0)
        connectMs = std::max(connectMs, long(request.responseSecs) * 1000L);
    libcurl::easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    const long readSecs = std::max(1L, long((m_account.readTimeoutMs + 999) / 1000));
    libcurl::easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                         request.responseSecs > 0 ? request.responseSecs : readSecs);
    libcurl::easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    libcurl::easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, readSecs);
    libcurl::easy_setopt(curl, CURLOPT_FTPPORT, nullptr); // passive
    libcurl::easy_setopt(curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    if (m_account.useTls) {
        libcurl::easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        // AUTH TLS at once: the library's default asks for the old "AUTH
        // SSL" first, which costs a refused round trip at every login
        libcurl::easy_setopt(curl, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        libcurl::easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        libcurl::easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.isEmpty())
            libcurl::easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
        // TLS 1.2, whose session each data connection takes up again (a short
        // handshake without the certificate): FTP servers rarely hand out the
        // tickets a TLS 1.3 session would need for that, so each file would
        // cost a whole handshake. A server that no longer speaks TLS 1.2 gets
        // the newer versions (Connect).
        libcurl::easy_setopt(curl, CURLOPT_SSLVERSION,
                             m_tlsAboveOneTwo
                                 ? long(CURL_SSLVERSION_TLSv1_2)
                                 : long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
        libcurl::easy_setopt(curl, CURLOPT_SSL_SESSIONID_CACHE, 1L);
        if (!m_tlsAboveOneTwo && tls12Ciphers())
            libcurl::easy_setopt(curl, CURLOPT_SSL_CIPHER_LIST, tls12Ciphers());
    } else {
        libcurl::easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    }
    libcurl::easy_setopt(curl, CURLOPT_HEADERFUNCTION, headerLine);
    libcurl::easy_setopt(curl, CURLOPT_HEADERDATA, &request);
    libcurl::easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    libcurl::easy_setopt(curl, CURLOPT_WRITEDATA, &request);
    libcurl::easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    libcurl::easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progressTrampoline);
    libcurl::easy_setopt(curl, CURLOPT_XFERINFODATA, &request);
    if (request.noBody)
        libcurl::easy_setopt(curl, CURLOPT_NOBODY, 1L);
    if (request.fileTime)
        libcurl::easy_setopt(curl, CURLOPT_FILETIME, 1L);
    if (!request.customRequest.isEmpty())
        libcurl::easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.customRequest.constData());
    if (request.dirListOnly)
        libcurl::easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);

    curl_slist* quotes = nullptr;
    QList<QByteArray> quoteTexts;
    for (const QString& q : request.quotes) {
        quoteTexts.append(q.toUtf8());
        quotes = libcurl::slist_append(quotes, quoteTexts.last().constData());
    }
    if (quotes)
        libcurl::easy_setopt(curl, CURLOPT_QUOTE, quotes);

    if (request.uploadFrom) {
        libcurl::easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        libcurl::easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
        libcurl::easy_setopt(curl, CURLOPT_READDATA, &request);
        libcurl::easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.uploadSize));
        if (request.createDirs)
            libcurl::easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    }

    if (request.isTransfer && m_boundary)
        m_boundary(true);
    // The transfer runs on a multi handle of our own, waiting at most 10 ms
    // at a time: the library's own loop (curl_easy_perform) may sit out a
    // whole second before it connects a passive data connection, which made
    // every small file cost up to a second.
    if (!m_multi)
        m_multi = libcurl::multi_init();
    CURLM* multi = static_cast<CURLM*>(m_multi);
    request.code = CURLE_FAILED_INIT;
    if (libcurl::multi_add_handle(multi, curl) == CURLM_OK) {
        int running = 0;
        int idleTurns = 0;
        CURLMcode mc = libcurl::multi_perform(multi, &running);
        while (mc == CURLM_OK && running) {
            if (m_brokenOff) {
                request.cancelled = true;
                break;
            }
            mc = libcurl::multi_poll(multi, nullptr, 0, waitMs(multi, idleTurns), nullptr);
            if (mc == CURLM_OK)
                mc = libcurl::multi_perform(multi, &running);
        }
        int left = 0;
        while (CURLMsg* message = libcurl::multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
                request.code = message->data.result;
        if (request.cancelled && request.code == CURLE_FAILED_INIT)
            request.code = CURLE_ABORTED_BY_CALLBACK;
        libcurl::multi_remove_handle(multi, curl);
    }
    if (request.isTransfer && m_boundary)
        m_boundary(false);

    password.fill('\0');
    libcurl::easy_setopt(curl, CURLOPT_PASSWORD, "");
    libcurl::easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    libcurl::easy_setopt(curl, CURLOPT_QUOTE, nullptr);
    libcurl::slist_free_all(quotes);

    m_lastReply.clear();
    for (auto it = request.replies.crbegin(); it != request.replies.crend(); ++it) {
        if (it->size() >= 4 && it->at(0).isDigit() && it->at(3) == ' ') {
            m_lastReply = *it;
            break;
        }
    }
    if (request.code == CURLE_OK)
        return true;

    const QString host = m_account.host;
    QString detail = QString::fromUtf8(errorBuffer).trimmed();
    if (detail.isEmpty())
        detail = QString::fromUtf8(libcurl::easy_strerror(request.code));
    switch (request.code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        m_lastError = QStringLiteral("FTP-server %1 niet gevonden").arg(host);
        break;
    case CURLE_COULDNT_CONNECT:
        m_lastError = QStringLiteral("Geen antwoord van FTP-server %1:%2").arg(host).arg(m_account.port);
        break;
    case CURLE_LOGIN_DENIED:
        m_lastError = QStringLiteral("Aanmelden als %1 op %2 geweigerd: gebruikersnaam of wachtwoord onjuist")
                          .arg(m_account.user, host);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        m_lastError = QStringLiteral("FTP-server %1 antwoordt niet op tijd").arg(host);
        break;
    case CURLE_USE_SSL_FAILED:
        m_lastError = QStringLiteral("FTP-server %1 biedt geen beveiligde verbinding (TLS)").arg(host);
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        m_lastError =
            QStringLiteral("Beveiligde verbinding met %1 mislukt: het certificaat van de server is niet "
                           "te vertrouwen (%2)")
                .arg(host, detail);
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
        m_lastError = QStringLiteral("Beveiligde verbinding met %1 mislukt: %2").arg(host, detail);
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        m_lastError = QStringLiteral("Overdracht afgebroken");
        break;
    default:
        m_lastError = detail;
        break;
    }
    if (!m_lastReply.isEmpty() && (m_lastReply.startsWith('4') || m_lastReply.startsWith('5')))
        m_lastError += QStringLiteral(" (%1)").arg(m_lastReply);
    if (isConnectionLoss(request.code))
        m_connected = false;
    return false;
}

bool FtpClient::Connect()
{
    if (takeLoginAhead())
        return m_connected;
    return login();
}

bool FtpClient::login()
{
    if (m_curl && !m_connected)
        Disconnect();
    // the library's code of the last login; it stays CURLE_OK when the
    // login failed before any command (no host set)
    CURLcode code = CURLE_OK;
    const auto login = [this, &code] {
        Request request;
        request.noBody = true;
        request.asDir = true;
        request.path = QStringLiteral("/");
        // servers answer a refused login only after a deliberate pause
        request.responseSecs = kLoginResponseSecs;
        const bool ok = perform(request);
        code = request.code;
        return ok;
    };
    bool loggedIn = login();
    if (!loggedIn && code == CURLE_SSL_CONNECT_ERROR && m_account.useTls && !m_tlsAboveOneTwo) {
        // a server that speaks only the newer TLS versions, or none of the
        // ciphers offered first
        Disconnect();
        m_tlsAboveOneTwo = true;
        loggedIn = login();
        if (!loggedIn)
            m_tlsAboveOneTwo = false;
    }
    if (!loggedIn) {
        Disconnect();
        return false;
    }
    m_connected = true;
    m_currentDir = QStringLiteral("/");
    char* entry = nullptr;
    if (libcurl::easy_getinfo(handleOf(m_curl), CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry &&
        *entry)
        m_currentDir = AbsolutePath(QString::fromUtf8(entry));
    return true;
}

static const QString kNotConnected = QStringLiteral("Geen verbinding met de FTP-server");

bool FtpClient::ChangeDir(const QString& dir)
{
    if (!m_connected) {
        m_lastError = kNotConnected;
        return false;
    }
    Request request;
    request.path = AbsolutePath(dir);
    request.asDir = true;
    request.noBody = true;
    if (!perform(request))
        return false;
    m_currentDir = request.path;
    return true;
}

bool FtpClient::ChangeDirUp()
{
    return ChangeDir(QStringLiteral(".."));
}

bool FtpClient::List(const QString& dir, QList<FtpEntry>& entries)
{
    entries.clear();
    if (!m_connected) {
        m_lastError = kNotConnected;
        return false;
    }
    const QString path = AbsolutePath(dir.isEmpty() ? m_currentDir : dir);
    if (m_hasMlsd) {
        Request request;
        request.path = path;
        request.asDir = true;
        request.customRequest = "MLSD";
        if (perform(request)) {
            entries = ParseMlsd(request.body);
            return true;
        }
        // 500/502: the server does not know MLSD; any other failure stands
        if (!(m_lastReply.startsWith(QLatin1String("500")) || m_lastReply.startsWith(QLatin1String("502"))))
            return false;
        m_hasMlsd = false;
    }
    Request request;
    request.path = path;
    request.asDir = true;
    if (!perform(request))
        return false;
    entries = ParseList(request.body);
    return true;
}

bool FtpClient::NameList(const QString& dir, QStringList& names)
{
    names.clear();
    if (!m_connected) {
        m_lastError = kNotConnected;
        return false;
    }
    Request request;
    request.path = AbsolutePath(dir.isEmpty() ? m_currentDir : dir);
    request.asDir = true;
    request.dirListOnly = true;
    if (!perform(request))
        return false;
    for (const QByteArray& raw : request.body.split('\n')) {
        QString name = QString::fromUtf8(raw).remove('\r');
        // some servers answer NLST with paths
        name = name.section('/', -1);
        if (SafeName(name))
            names.append(name);
    }
    names.sort();
    names.removeDuplicates();
    return true;
}

bool FtpClient::quote(const QStringList& commands)
{
    if (!m_connected) {
        m_lastError = kNotConnected;
        return false;
    }
    Request request;
    request.path = QStringLiteral("/");
    request.asDir = true;
    request.noBody = true;
    request.quotes = commands;
    return perform(request);
}

bool FtpClient::MakeDir(const QString& dir)
{
    return quote({QStringLiteral("MKD ") + AbsolutePath(dir)});
}

bool FtpClient::RemoveDir(const QString& dir)
{
    return quote({QStringLiteral("RMD ") + AbsolutePath(dir)});
}

bool FtpClient::DeleteFile(const QString& path)
{
    return quote({QStringLiteral("DELE ") + AbsolutePath(path)});
}

qint64 FtpClient::Size(const QString& path)
{
    if (!m_connected) {
        m_lastError = kNotConnected;
        return -1;
    }
    Request request;
    request.path = AbsolutePath(path);
    request.noBody = true;
    if (!perform(request))
        return -1;
    curl_off_t length = -1;
    libcurl::easy_getinfo(handleOf(m_curl), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return qint64(length);
}

QDateTime FtpClient::ModifiedTime(const QString& path)
{
    if (!m_connected) {
        m_lastError = kNotConnected;
        return {};
    }
    Request request;
    request.path = AbsolutePath(path);
    request.noBody = true;
    request.fileTime = true;
    if (!perform(request))
        return {};
    curl_off_t seconds = -1;
    if (libcurl::easy_getinfo(handleOf(m_curl), CURLINFO_FILETIME_T, &seconds) != CURLE_OK || seconds < 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
}

bool FtpClient::Upload(const QString& localFile, const QString& remotePath, bool createDirs)
{
    if (!m_connected) {
        m_lastError = kNotConnected;
        return false;
    }
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("Bestand %1 kan niet worden gelezen").arg(localFile);
        return false;
    }
    Request request;
    request.path = AbsolutePath(remotePath);
    request.uploadFrom = &file;
    request.uploadSize = file.size();
    request.createDirs = createDirs;
    request.isTransfer = true;
    return perform(request);
}

bool FtpClient::Download(const QString& remotePath, const QString& localFile)
{
    if (!m_connected) {
        m_lastError = kNotConnected;
        return false;
    }
    QSaveFile file(localFile);
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = QStringLiteral("Bestand %1 kan niet worden geschreven").arg(localFile);
        return false;
    }
    Request request;
    request.path = AbsolutePath(remotePath);
    request.downloadTo = &file;
    request.isTransfer = true;
    if (!perform(request)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_lastError = QStringLiteral("Bestand %1 kan niet worden geschreven").arg(localFile);
        return false;
    }
    return true;
}

bool FtpClient::SafeName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains('/') && !name.contains('\\') && !name.contains(QChar(0));
}

namespace {

// An MLSD "modify" value ("20240102030405", maybe with a fraction after it)
// in UTC; invalid unless it starts with fourteen digits of a real moment.
QDateTime mlsdMoment(QByteArrayView value)
{
    if (value.size() < 14)
        return {};
    int parts[6] = {0, 0, 0, 0, 0, 0};
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    qsizetype at = 0;
    for (int p = 0; p < 6; ++p) {
        for (int i = 0; i < widths[p]; ++i, ++at) {
            const char d = value[at];
            if (d < '0' || d > '9')
                return {};
            parts[p] = parts[p] * 10 + (d - '0');
        }
    }
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

bool factIs(QByteArrayView key, const char* name)
{
    return key.compare(QByteArrayView(name), Qt::CaseInsensitive) == 0;
}

} // namespace

QList<FtpEntry> FtpClient::ParseMlsd(const QByteArray& text)
{
    // Read on the bytes: a documents folder lists thousands of entries.
    QList<FtpEntry> entries;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf('\n', from);
        if (end < 0)
            end = text.size();
        QByteArray line = text.mid(from, end - from);
        from = end + 1;
        if (line.contains('\r'))
            line.replace("\r", "");
        const qsizetype space = line.indexOf(' ');
        if (space < 0)
            continue;
        FtpEntry entry;
        entry.name = QString::fromUtf8(QByteArrayView(line).sliced(space + 1));
        QByteArrayView type;
        const QByteArrayView facts = QByteArrayView(line).first(space);
        qsizetype f = 0;
        while (f < facts.size()) {
            qsizetype semicolon = facts.indexOf(';', f);
            if (semicolon < 0)
                semicolon = facts.size();
            const QByteArrayView fact = facts.sliced(f, semicolon - f);
            f = semicolon + 1;
            if (fact.isEmpty())
                continue;
            const qsizetype eq = fact.indexOf('=');
            const QByteArrayView key = eq < 0 ? fact : fact.first(eq);
            const QByteArrayView value = eq < 0 ? QByteArrayView() : fact.sliced(eq + 1);
            if (factIs(key, "type"))
                type = value;
            else if (factIs(key, "size"))
                entry.size = value.toLongLong();
            else if (factIs(key, "perm") || (factIs(key, "unix.mode") && entry.permissions.isEmpty()))
                entry.permissions = QString::fromUtf8(value);
            else if (factIs(key, "modify"))
                entry.modified = mlsdMoment(value);
        }
        const bool cdir = type.compare("cdir", Qt::CaseInsensitive) == 0;
        const bool pdir = type.compare("pdir", Qt::CaseInsensitive) == 0;
        if (cdir || pdir || !SafeName(entry.name))
            continue;
        entry.isDir = type.compare("dir", Qt::CaseInsensitive) == 0;
        if (entry.isDir)
            entry.size = -1;
        entries.append(entry);
    }
    return entries;
}

QList<FtpEntry> FtpClient::ParseList(const QByteArray& text)
{
    static const QStringList months = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    QList<FtpEntry> entries;
    const QDate today = QDate::currentDate();
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).remove('\r');
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("total")))
            continue;
        FtpEntry entry;
        // DOS form: "07-15-24  02:30PM       <DIR>          docs"
        static const QRegularExpression dos(
            QStringLiteral("^(\\d\\d)-(\\d\\d)-(\\d\\d(?:\\d\\d)?)\\s+(\\d\\d):(\\d\\d)(AM|PM)?\\s+(<DIR>|"
                           "\\d+)\\s+(.+)$"),
            QRegularExpression::CaseInsensitiveOption);
        // Unix form: "drwxr-xr-x 2 user group 4096 Jul 15 14:30 docs"
        static const QRegularExpression unix(
            QStringLiteral("^(([\\-dlbcps])\\S*)\\s+\\d+\\s+\\S+\\s+\\S+\\s+(\\d+)\\s+(\\w{3})\\s+(\\d{1,2})"
                           "\\s+(\\d{4}|\\d{1,2}:\\d\\d)\\s(.+)$"));
        if (const auto m = dos.match(line); m.hasMatch()) {
            int year = m.captured(3).toInt();
            if (year < 100)
                year += year < 70 ? 2000 : 1900;
            int hour = m.captured(4).toInt() % 12;
            if (m.captured(6).compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0)
                hour += 12;
            else if (m.captured(6).isEmpty())
                hour = m.captured(4).toInt();
            entry.modified = QDateTime(QDate(year, m.captured(1).toInt(), m.captured(2).toInt()),
                                       QTime(hour, m.captured(5).toInt()), Qt::UTC);
            entry.isDir = m.captured(7).compare(QLatin1String("<DIR>"), Qt::CaseInsensitive) == 0;
            entry.size = entry.isDir ? -1 : m.captured(7).toLongLong();
            entry.name = m.captured(8);
        } else if (const auto u = unix.match(line); u.hasMatch()) {
            entry.permissions = u.captured(1);
            entry.isDir = u.captured(2) == QLatin1String("d");
            entry.size = entry.isDir ? -1 : u.captured(3).toLongLong();
            const int month = int(months.indexOf(u.captured(4).toLower())) + 1;
            const int day = u.captured(5).toInt();
            const QString yearOrTime = u.captured(6);
            if (month > 0) {
                if (yearOrTime.contains(':')) {
                    QDate date(today.year(), month, day);
                    if (date > today.addDays(1))
                        date = date.addYears(-1);
                    entry.modified = QDateTime(
                        date, QTime::fromString(yearOrTime.rightJustified(5, '0'), "HH:mm"), Qt::UTC);
                } else {
                    entry.modified = QDateTime(QDate(yearOrTime.toInt(), month, day), QTime(0, 0), Qt::UTC);
                }
            }
            entry.name = u.captured(7);
            if (u.captured(2) == QLatin1String("l"))
                entry.name = entry.name.section(QStringLiteral(" -> "), 0, 0);
        } else {
            continue;
        }
        if (SafeName(entry.name))
            entries.append(entry);
    }
    return entries;
}

} // namespace tavo
