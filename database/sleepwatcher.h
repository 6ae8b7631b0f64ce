#pragma once

// Tells the program when the system goes to sleep and when it wakes up, so
// that the database connection can be closed before and restored after.
// The login manager (logind) announces both with its PrepareForSleep signal
// on the system bus; where there is no system bus the watcher stays silent.

#include <QObject>

#include <functional>

namespace tavo {

class TSleepWatcher : public QObject
{
    Q_OBJECT
public:
    enum Start { ListenNow, ListenLater };
    // `powerBroadcast` gets the power event numbers of callbacks.h
    // (PBT_APMSUSPEND before sleep, PBT_APMRESUMESUSPEND after waking).
    // ListenLater leaves joining the system bus to Listen().
    explicit TSleepWatcher(std::function<void(int)> powerBroadcast, QObject* parent = nullptr,
                           Start start = ListenNow);

    // Starts listening to the login manager (once).
    void Listen();
    // True when the watcher listens to the login manager.
    bool Listening() const { return m_listening; }

public Q_SLOTS:
    // The login manager's signal: true before sleep, false after waking.
    void PrepareForSleep(bool start);

private:
    std::function<void(int)> m_powerBroadcast;
    bool m_listening = false;
    bool m_joined = false;
};

} // namespace tavo
