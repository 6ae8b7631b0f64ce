#pragma once

// One running main program per user. The first instance holds a lock file
// and answers on a local socket, both named after the user; a second start
// finds the lock, asks the first whether its main window exists and, if so,
// has it brought to the front.
//
// A lock left behind by a crashed run belongs to a process that is gone and
// is taken over. The socket admits only the user's own processes.

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace tavo {

// The first instance's main window as a second start asks for it.
class InstanceWindow
{
public:
    virtual ~InstanceWindow() = default;
    // Whether the main window exists yet.
    virtual bool Exists() const = 0;
    // Brings it to the front.
    virtual void Activate() = 0;
};

class TSingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        First,      // this run holds the lock and listens
        Second,     // another run of the same user holds the lock
        Unavailable // no lock could be made (unwritable folder): go on as first
    };
    enum class Answer {
        Found,   // the running instance has its main window and was brought to the front
        NotFound // no answer, or the running instance has no main window yet
    };

    // `folder`: where the lock and the socket live (DefaultFolder() in the
    // program); `user`: whose instance it is.
    explicit TSingleInstance(const QString& folder = DefaultFolder(), const QString& user = CurrentUser(),
                             QObject* parent = nullptr);
    ~TSingleInstance() override;

    // The user's runtime folder when the session has one, else the
    // temporary folder.
    static QString DefaultFolder();
    // The logged-on user's name.
    static QString CurrentUser();

    // The program whose instance it is ("tavo" unless set before Acquire).
    void SetProgramName(const QString& name) { m_program = name; }

    QString LockFileName() const;
    QString ServerName() const;

    // Takes the lock; as first instance also starts answering.
    Claim Acquire();
    // Second instance: asks the running one. When its main window exists,
    // runningInstanceFound is sent (the notice to the user) and then the
    // running instance brings its window to the front. Waits at most
    // `timeoutMs` for each answer, keeping this program's events going.
    Answer AskRunningInstance(int timeoutMs);

    // First instance: the main window a second start asks for (it outlives
    // the answering). Until set, the answer is "not found".
    void SetWindow(InstanceWindow* window) { m_window = window; }

    // Stops answering and gives the lock back.
    void Release();

signals:
    // A second start: the running instance has its window and is asked to
    // bring it to the front next.
    void runningInstanceFound();

private:
    void listen();
    void onNewConnection();

    QString m_folder;
    QString m_user;
    QString m_program = QStringLiteral("tavo");
    int m_lockFd = -1; // the lock file, locked
    int m_listenFd = -1;
    QSocketNotifier* m_listener = nullptr;
    InstanceWindow* m_window = nullptr;
};

} // namespace tavo
