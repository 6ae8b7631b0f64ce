#include "mainwindow/appshell/singleinstance.h"

#include "platform/winenv.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The answering socket is a plain Unix socket watched by the event loop:
// Qt's local sockets would bring the whole network library (and Kerberos,
// the proxy library) into every start for these few bytes.

namespace tavo {

namespace {

const QByteArray kQuery = "TAVO?\n";
const QByteArray kFound = "FOUND\n";
const QByteArray kStarting = "STARTING\n";
const QByteArray kActivate = "ACTIVATE\n";

// A user name as it may stand in a file name.
QString fileSafe(const QString& name)
{
    QString safe;
    for (const QChar c : name)
        safe += (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_') ? c : QChar(u'_');
    return safe.isEmpty() ? QStringLiteral("user") : safe;
}

// The socket address of a path; false when the path does not fit.
bool socketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray local = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (local.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, local.constData(), local.size());
    return true;
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Writes all bytes to a socket that may not take them at once.
void writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return; // full or gone: the other side's wait ends by its timeout
    }
}

// Reads what the socket has; false when the other side has closed it.
bool readAvailable(int fd, QByteArray& buffer)
{
    char chunk[256];
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer.append(chunk, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// Takes the first line off the buffer, its line break included; "" when
// there is no whole line yet.
QByteArray takeLine(QByteArray& buffer)
{
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0)
        return {};
    const QByteArray line = buffer.left(end + 1);
    buffer.remove(0, end + 1);
    return line;
}

// A client's side of the talk: connected to the running instance's socket.
class Client
{
public:
    explicit Client(const QString& path)
    {
        sockaddr_un address;
        if (!socketAddress(path, address))
            return;
        m_fd = newSocket();
        if (m_fd < 0)
            return;
        int rc;
        do
            rc = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        while (rc < 0 && errno == EINTR);
        if (rc < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Client()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool connected() const { return m_fd >= 0; }
    void write(const QByteArray& bytes) { writeAll(m_fd, bytes); }

    // One line, keeping events going; "" after the timeout or when the other
    // side goes away.
    QByteArray readLine(int timeoutMs)
    {
        bool open = readAvailable(m_fd, m_buffer);
        QByteArray line = takeLine(m_buffer);
        if (!line.isEmpty() || !open)
            return line;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QSocketNotifier notifier(m_fd, QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
            open = readAvailable(m_fd, m_buffer);
            line = takeLine(m_buffer);
            if (!line.isEmpty() || !open)
                loop.quit();
        });
        timer.start(timeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        return line;
    }

private:
    int m_fd = -1;
    QByteArray m_buffer;
};

} // namespace

TSingleInstance::TSingleInstance(const QString& folder, const QString& user, QObject* parent)
    : QObject(parent), m_folder(folder), m_user(user)
{
}

TSingleInstance::~TSingleInstance()
{
    Release();
}

QString TSingleInstance::DefaultFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return runtime;
    return QDir::tempPath();
}

QString TSingleInstance::CurrentUser()
{
    return WindowsEnvironmentValue(QStringLiteral("username"));
}

QString TSingleInstance::LockFileName() const
{
    return QDir(m_folder).filePath(QStringLiteral("%1-%2.lock").arg(m_program, fileSafe(m_user)));
}

QString TSingleInstance::ServerName() const
{
    return QDir(m_folder).filePath(QStringLiteral("%1-%2.socket").arg(m_program, fileSafe(m_user)));
}

// The lock is the kernel's lock on the open lock file: it ends with the
// process however the process ends, so a crashed run's lock is never in the
// way, and nothing has to reach the disk before the start goes on.
TSingleInstance::Claim TSingleInstance::Acquire()
{
    const QByteArray name = QFile::encodeName(LockFileName());
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return Claim::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) < 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Claim::Second : Claim::Unavailable;
    }
    // Who holds it, for whoever looks: written over the last holder's text
    // and cut to its own length, so the file keeps its block (a cut to
    // nothing first would hand the block back to the disk at every start).
    const QByteArray holder = QByteArray::number(qint64(::getpid())) + '\n' + m_program.toUtf8() + '\n';
    if (::pwrite(fd, holder.constData(), size_t(holder.size()), 0) == holder.size()) {
        [[maybe_unused]] const int cut = ::ftruncate(fd, holder.size());
    }
    m_lockFd = fd;

    // Holding the lock, a socket file still there is a crashed run's.
    listen();
    return Claim::First;
}

void TSingleInstance::listen()
{
    const QString path = ServerName();
    QFile::remove(path);
    sockaddr_un address;
    const int fd = newSocket();
    if (fd < 0)
        return;
    // Made in a folder only this user can enter and readable by the user
    // alone before it takes its name, so no other user can ever reach it.
    QTemporaryDir privateDir(QDir(m_folder).filePath(QStringLiteral("%1-XXXXXX").arg(m_program)));
    const QString made = privateDir.isValid() ? privateDir.filePath(QStringLiteral("s")) : QString();
    sockaddr_un finalAddress;
    if (made.isEmpty() || !socketAddress(path, finalAddress) || !socketAddress(made, address) ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0 ||
        ::chmod(QFile::encodeName(made).constData(), S_IRUSR | S_IWUSR) < 0 || ::listen(fd, 16) < 0 ||
        ::rename(QFile::encodeName(made).constData(), QFile::encodeName(path).constData()) < 0) {
        ::close(fd);
        return;
    }
    m_listenFd = fd;
    m_listener = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listener, &QSocketNotifier::activated, this, &TSingleInstance::onNewConnection);
}

void TSingleInstance::onNewConnection()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The connection goes with its notifier: when the other side closes,
        // or after it asked to be brought forward.
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        auto buffer = std::make_shared<QByteArray>();
        connect(notifier, &QObject::destroyed, [fd] { ::close(fd); });
        auto finish = [notifier] {
            notifier->setEnabled(false);
            notifier->deleteLater();
        };
        connect(notifier, &QSocketNotifier::activated, this, [this, fd, buffer, finish] {
            const bool open = readAvailable(fd, *buffer);
            for (QByteArray line = takeLine(*buffer); !line.isEmpty(); line = takeLine(*buffer)) {
                if (line == kQuery) {
                    const bool found = m_window && m_window->Exists();
                    writeAll(fd, found ? kFound : kStarting);
                } else if (line == kActivate) {
                    if (m_window && m_window->Exists())
                        m_window->Activate();
                    finish();
                    return;
                }
            }
            if (!open)
                finish();
        });
    }
}

TSingleInstance::Answer TSingleInstance::AskRunningInstance(int timeoutMs)
{
    Client client(ServerName());
    if (!client.connected())
        return Answer::NotFound;
    client.write(kQuery);
    if (client.readLine(timeoutMs) != kFound)
        return Answer::NotFound;
    emit runningInstanceFound();
    client.write(kActivate);
    // Let the running instance act before this one ends.
    client.readLine(timeoutMs);
    return Answer::Found;
}

void TSingleInstance::Release()
{
    if (m_listener) {
        delete m_listener;
        m_listener = nullptr;
    }
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        QFile::remove(ServerName());
    }
    // The file stays: removing it while another start may have it open
    // would let two starts each lock a file of that name.
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

} // namespace tavo
