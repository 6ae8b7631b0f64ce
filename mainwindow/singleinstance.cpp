/*
 * Makes one process per user and folder the running instance and lets a later one bring its window
 * forward. Acquire takes a lock file, which alone decides who is first, and the holder then
 * listens on a local socket. A process that gets Second can call AskRunningInstance, which
 * exchanges text lines with onNewConnection in the holder: a query, the answer whether a main
 * window exists, then the request to activate it.
 */
#include "mainwindow/singleinstance.h"

#include "platform/winenv.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

namespace tavo {

namespace {

// Each message ends in a line break, which reading a line keeps, so received lines are compared
// whole.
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

// Reads one line from the socket, keeping events going; "" after the timeout
// or when the other side goes away.
QByteArray readLine(QLocalSocket& socket, int timeoutMs)
{
    // A line already buffered may bring no further readyRead, and waiting for one could last the
    // whole timeout.
    if (!socket.canReadLine()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
            if (socket.canReadLine())
                loop.quit();
        });
        QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return socket.canReadLine() ? socket.readLine() : QByteArray();
}

bool connectTo(QLocalSocket& socket, const QString& name, int timeoutMs)
{
    socket.connectToServer(name);
    if (socket.state() == QLocalSocket::ConnectedState)
        return true;
    // The attempt has already failed and its error signal is past; the loop below would only run
    // out its timeout.
    if (socket.state() == QLocalSocket::UnconnectedState)
        return false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return socket.state() == QLocalSocket::ConnectedState;
}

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

TSingleInstance::Claim TSingleInstance::Acquire()
{
    m_lock = std::make_unique<QLockFile>(LockFileName());
    // A lock stays valid as long as its process lives, however long it runs.
    m_lock->setStaleLockTime(0);
    // Zero means no waiting. LockFailedError says another process holds the lock; other errors,
    // such as missing write permission, tell nothing about another instance and give Unavailable.
    if (!m_lock->tryLock(0)) {
        const QLockFile::LockError error = m_lock->error();
        m_lock.reset();
        return error == QLockFile::LockFailedError ? Claim::Second : Claim::Unavailable;
    }

    // Holding the lock, a socket file still there is a crashed run's.
    QLocalServer::removeServer(ServerName());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::onNewConnection);
    m_server->listen(ServerName());
    return Claim::First;
}

void TSingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the context object, so the handler goes with it. Several lines may come
        // with one signal, hence the loop; a partial line stays buffered.
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine();
                if (line == kQuery) {
                    // Without a callback or a window the answer is STARTING, which the asker
                    // treats as not found.
                    const bool found = MainWindowExists && MainWindowExists();
                    socket->write(found ? kFound : kStarting);
                    socket->flush();
                } else if (line == kActivate) {
                    if (MainWindowExists && MainWindowExists() && ActivateMainWindow)
                        ActivateMainWindow();
                    // Hanging up ends the asker's last wait, which gets no line in reply.
                    socket->disconnectFromServer();
                    return;
                }
            }
        });
    }
}

// The timeout holds for each of three waits, so 1000 can take about 3000 ms in all. A failed
// connection, silence and STARTING all give NotFound; beforeActivate runs only once a window is
// confirmed.
TSingleInstance::Answer TSingleInstance::AskRunningInstance(int timeoutMs,
                                                            const std::function<void()>& beforeActivate)
{
    QLocalSocket socket;
    if (!connectTo(socket, ServerName(), timeoutMs))
        return Answer::NotFound;
    socket.write(kQuery);
    socket.flush();
    if (readLine(socket, timeoutMs) != kFound)
        return Answer::NotFound;
    if (beforeActivate)
        beforeActivate();
    socket.write(kActivate);
    socket.flush();
    // Let the running instance act before this one ends.
    readLine(socket, timeoutMs);
    return Answer::Found;
}

void TSingleInstance::Release()
{
    // The server closes while the lock is still held; otherwise a new holder could already listen
    // under the same name and lose its socket file to this close. Cleared members let the
    // destructor call this again.
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

} // namespace tavo
