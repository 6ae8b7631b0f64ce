#include "mainwindow/appshell/startupthreads.h"

#include "platform/codepage.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>
#include <pthread.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavo {

namespace {

// A thread of its own for one piece of work. Joined at the process's end at
// the latest, should a run end before its work is awaited.
class TBesideThread
{
public:
    TBesideThread() = default;
    TBesideThread(const TBesideThread&) = delete;
    TBesideThread& operator=(const TBesideThread&) = delete;
    ~TBesideThread() { Join(); }

    bool Started() const { return m_started; }

    void Start(std::function<void()> work)
    {
        m_work = std::move(work);
        m_started = pthread_create(&m_thread, nullptr, &TBesideThread::run, this) == 0;
        // Without a thread the work is done here.
        if (!m_started)
            m_work();
    }

    void Join()
    {
        if (m_started) {
            pthread_join(m_thread, nullptr);
            m_started = false;
        }
    }

private:
    static void* run(void* self)
    {
        static_cast<TBesideThread*>(self)->m_work();
        return nullptr;
    }

    std::function<void()> m_work;
    pthread_t m_thread{};
    bool m_started = false;
};

enum class TSide { Fonts, Plugins };

TBesideThread& sideThread(TSide which)
{
    static TBesideThread threads[2];
    return threads[static_cast<int>(which)];
}

// True on the platforms whose accessibility bridge talks over the session
// bus.
bool accessibilityUsesSessionBus()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// The plugins the start loads, each looked for in the application's plugin
// folders in Qt's order.
QList<QStringList> startupPluginCandidates()
{
    // The database module's driver (QMARIADB and QMYSQL are one plugin) and
    // the engine of the icon theme's scalable icons.
    static const char* const plugins[] = {"sqldrivers/libqsqlmysql.so", "iconengines/libqsvgicon.so"};
    const QStringList folders = QCoreApplication::libraryPaths();
    QList<QStringList> candidates;
    for (const char* plugin : plugins) {
        QStringList& group = candidates.emplace_back();
        for (const QString& folder : folders)
            group << folder + QLatin1Char('/') + QLatin1String(plugin);
    }
    return candidates;
}

} // namespace

void StartFontConfigLoad()
{
    TBesideThread& loader = sideThread(TSide::Fonts);
    if (!loader.Started())
        loader.Start([] { FcInit(); });
}

void AwaitFontConfigLoad()
{
    sideThread(TSide::Fonts).Join();
}

void StartPluginPreload()
{
    TBesideThread& loader = sideThread(TSide::Plugins);
    if (loader.Started())
        return;
    const bool sessionBus = accessibilityUsesSessionBus();
    std::vector<std::vector<std::string>> files;
    for (const QStringList& group : startupPluginCandidates()) {
        std::vector<std::string>& names = files.emplace_back();
        for (const QString& file : group)
            names.push_back(QFile::encodeName(file).toStdString());
    }
    loader.Start([files = std::move(files), sessionBus] {
        // Made once per process and shared by every thread that asks.
        if (sessionBus)
            QDBusConnection::sessionBus();
        for (const auto& group : files)
            for (const std::string& file : group)
                // Qt keeps plugins loaded; the handle is never closed.
                if (dlopen(file.c_str(), RTLD_LAZY | RTLD_NODELETE))
                    break;
        PrepareWindows1252();
    });
}

} // namespace tavo
