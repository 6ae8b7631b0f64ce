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

#include <functional>
#include <memory>

class QSocketNotifier;

namespace tavo {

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
    // `beforeActivate` runs (the notice to the user) and then the running
    // instance brings its window to the front. Waits at most `timeoutMs` for
    // each answer, keeping this program's events going.
    Answer AskRunningInstance(int timeoutMs, const std::function<void()>& beforeActivate = {});

    // First instance: whether the main window exists, and bringing it to the
    // front (maximised). Until set, the answer is "not found".
    std::function<bool()> MainWindowExists;
    std::function<void()> ActivateMainWindow;

    // Stops answering and gives the lock back.
    void Release();

private:
    void listen();
    void onNewConnection();

    QString m_folder;
    QString m_user;
    QString m_program = QStringLiteral("tavo");
    int m_lockFd = -1; // the lock file, locked
    int m_listenFd = -1;
    QSocketNotifier* m_listener = nullptr;
};

} // namespace tavo
