#pragma once

// A small blocking FTP client on libcurl for the publisher.
//
// One client holds one account and one libcurl handle; libcurl keeps the
// control connection open between commands, so "connected" means that the
// login succeeded and the session is held. Every command blocks the calling
// (user interface) thread, but the progress callback runs often during a
// transfer and processes the Qt events, so windows keep painting; the
// callback can cancel the command.
//
// Server paths are absolute ("/httpdocs/1010/docs"); a relative path is taken
// below the current folder. TLS is explicit FTPS (AUTH TLS, both the control
// and the data connection protected) with the server certificate verified,
// against a given CA file or the system's trusted roots. The session is
// TLS 1.2 where the server speaks it, so that every data connection resumes
// the control connection's session instead of a whole handshake per file;
// a server that refuses TLS 1.2 gets the newer versions. Passive mode and
// binary transfers are always used.
//
// Failures never throw: every command returns false and leaves a readable
// text in LastError() (the server's last reply where there is one). The
// password never appears in any text the client makes.

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <future>
#include <memory>

namespace tavo {

struct FtpAccount
{
    QString host;
    int port = 21;
    QString user;
    QString password; // plain text, only held in memory
    bool useTls = true;
    QString caFile; // "" : the system's trusted roots
    int connectTimeoutMs = 10000;
    int readTimeoutMs = 6000; // a stalled reply or transfer gives up after this
};

struct FtpEntry
{
    QString name;
    bool isDir = false;
    qint64 size = -1;    // -1 for folders and unknown sizes
    QDateTime modified;  // UTC; invalid when the server does not tell
    QString permissions; // as the listing gives them ("rwxr-xr-x", MLSD "perm")
};

class FtpClient
{
public:
    // Called during transfers with the bytes done and the total (0 when not
    // known); returning false cancels the transfer.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    FtpClient();
    ~FtpClient();
    // Loads and sets up the library the first transfer needs (and its TLS
    // library), which takes a noticeable while; safe on another thread, so
    // that a program can have it done while it reads its settings.
    static void PrepareLibrary();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // A new account drops the session.
    void SetAccount(const FtpAccount& account);
    const FtpAccount& Account() const { return m_account; }
    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    // Runs at the begin and at the end of every transfer (not of listings).
    void SetTransferBoundary(std::function<void(bool begin)> boundary) { m_boundary = std::move(boundary); }

    // Logs in and checks the session; the current folder becomes the login
    // folder. True when connected.
    bool Connect();
    // Starts the login of Connect on a thread of its own, so that the
    // server's part of it (the handshakes, the login's replies) passes while
    // the program does other work. The client stays as it was (not
    // connected) until the next Connect, which takes the login up, waiting
    // for it where it is not done yet (the window's events handled), with
    // the result and the error text a login of its own would have had. A new
    // account, a Disconnect or the end of the client drops it at once: a
    // login still waiting for the server is broken off, not waited for.
    void ConnectAhead();
    void Disconnect();
    bool Connected() const { return m_connected; }
    // True when the session runs over TLS (only meaningful when connected).
    bool Secured() const { return m_connected && m_account.useTls; }

    QString CurrentDir() const { return m_currentDir; }
    // Changes the current folder; fails when the folder cannot be entered.
    bool ChangeDir(const QString& dir);
    bool ChangeDirUp();

    // The entries of a folder ("" : the current one), without "." and "..":
    // machine listing (MLSD) where the server has it, else the LIST text.
    bool List(const QString& dir, QList<FtpEntry>& entries);
    // Only the names (NLST), sorted and without duplicates.
    bool NameList(const QString& dir, QStringList& names);

    // Creates one folder level (the parent must exist).
    bool MakeDir(const QString& dir);
    bool RemoveDir(const QString& dir);
    bool DeleteFile(const QString& path);
    // Size of a file; -1 for a folder or a missing name.
    qint64 Size(const QString& path);
    // The modification time of a file in UTC (MDTM, whole seconds); invalid
    // for a folder, a missing name or a server that does not tell.
    QDateTime ModifiedTime(const QString& path);

    // Stores a local file; with createDirs the missing folders of the path
    // are made first.
    bool Upload(const QString& localFile, const QString& remotePath, bool createDirs = false);
    // Fetches a file; the local file is replaced only when the whole
    // transfer succeeded.
    bool Download(const QString& remotePath, const QString& localFile);

    QString LastError() const { return m_lastError; }
    QString LastReply() const { return m_lastReply; }

    // The absolute, cleaned form of a server path ("." and ".." resolved,
    // never above "/").
    QString AbsolutePath(const QString& path) const;

    // Parses the lines of a LIST reply (Unix and DOS forms); names that
    // could reach outside a folder ("", ".", "..", names with "/") are left
    // out. Public for the tests.
    static QList<FtpEntry> ParseList(const QByteArray& text);
    static QList<FtpEntry> ParseMlsd(const QByteArray& text);
    // True for a name usable as one path segment.
    static bool SafeName(const QString& name);

    // Internal: one libcurl command and its callbacks.
    struct Request;
    bool progressCallback(qint64 done, qint64 total);

private:
    bool perform(Request& request);
    bool login();
    // Waits for a login started ahead and hands it over; false when none
    // was started.
    bool takeLoginAhead();
    void dropLoginAhead();
    QByteArray urlOf(const QString& absolutePath, bool asDir) const;
    bool quote(const QStringList& commands);

    FtpAccount m_account;
    void* m_curl = nullptr;
    void* m_multi = nullptr; // holds the open connection between requests
    bool m_connected = false;
    bool m_hasMlsd = true;
    bool m_tlsAboveOneTwo = false; // the server refused the first offer: newer versions, all ciphers
    QString m_currentDir = QStringLiteral("/");
    QString m_lastError;
    QString m_lastReply;
    Progress m_progress;
    std::function<void(bool)> m_boundary;
    // A login ahead: a client of its own on the same account, logging in on
    // its thread; only this client's thread touches it, after the wait.
    std::unique_ptr<FtpClient> m_ahead;
    std::future<bool> m_aheadDone;
    // Set on the client that logs in ahead when it is dropped: its command
    // stops at the library's next turn (a few milliseconds).
    std::atomic<bool> m_brokenOff{false};
    // Counts the accounts set, so a login ahead of an older one is not taken.
    int m_accountsSet = 0;
    bool m_handleEvents = true; // false for the client that logs in ahead
    // When the window last handled its events during a command: counted
    // over the commands, so a run of small files handles them ten times a
    // second, not at every file.
    QElapsedTimer m_sinceEvents;
};

} // namespace tavo
