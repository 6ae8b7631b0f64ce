/*
 * Turns logind's PrepareForSleep signal into power event numbers for one callback, once Listen has
 * joined the system bus.
 */
#include "database/sleepwatcher.h"

#include "database/callbacks.h"
#include "platform/hooks.h"

#include <QDBusConnection>

namespace tavo {

TSleepWatcher::TSleepWatcher(std::function<void(int)> powerBroadcast, QObject* parent, Start start)
    : QObject(parent), m_powerBroadcast(std::move(powerBroadcast))
{
    if (start == ListenNow)
        Listen();
}

void TSleepWatcher::Listen()
{
    if (m_joined)
        return;
    // Set before the bus is tried, so a failed attempt is not repeated by a later call;
    // Listening() then stays false.
    m_joined = true;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    m_listening =
        bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                    SLOT(PrepareForSleep(bool)));
    if (!m_listening)
        LogLine(QStringLiteral("PrepareForSleep: not listening"));
}

void TSleepWatcher::PrepareForSleep(bool start)
{
    // Calling an empty std::function would throw.
    if (m_powerBroadcast)
        m_powerBroadcast(start ? PBT_APMSUSPEND : PBT_APMRESUMESUSPEND);
}

} // namespace tavo
