#include "mainwindow/startupthreads.h"

#include "platform/codepage.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavo {

namespace {

// A thread made allowed on every processor of the process but the one its
// maker runs on now, when there is another. Joined at the process's end at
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
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        const int here = sched_getcpu();
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 1 && here >= 0 &&
            CPU_ISSET(here, &allowed)) {
            CPU_CLR(here, &allowed);
            pthread_attr_setaffinity_np(&attributes, sizeof allowed, &allowed);
        }
        m_started = pthread_create(&m_thread, &attributes, &TBesideThread::run, this) == 0;
        pthread_attr_destroy(&attributes);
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

enum class TSide { Fonts, Plugins, Pages, Heap };

TBesideThread& sideThread(TSide which)
{
    static TBesideThread threads[4];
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

// The whole pages inside [begin, begin + bytes): the bytes around them
// belong to others.
using TPageRange = std::pair<quintptr, quintptr>;

TPageRange wholePages(const void* begin, unsigned long bytes)
{
    const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<quintptr>(begin);
    return {(at + page - 1) & ~(page - 1), (at + bytes) & ~(page - 1)};
}

// Gives the ranges' pages memory of their own without changing what they
// hold; nothing where the system cannot.
void makePresent(const std::vector<TPageRange>& ranges)
{
#ifdef MADV_POPULATE_WRITE
    for (const auto& [first, end] : ranges)
        if (end > first)
            madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)ranges;
#endif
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

void StartHeapPrefault(unsigned long bytes)
{
    TBesideThread& faulter = sideThread(TSide::Heap);
    if (faulter.Started())
        return;
    // Blocks below the size the allocator maps on their own come from the
    // calling thread's heap, one after the other.
    constexpr unsigned long kBlock = 120 * 1024;
    std::vector<void*> blocks;
    for (unsigned long made = 0; made < bytes; made += kBlock)
        blocks.push_back(std::malloc(kBlock));
    // A block after them that is never freed keeps them off the heap's top:
    // freed memory at the top is given back to the system at once.
    static void* const fence = std::malloc(16);
    (void)fence;
    std::vector<TPageRange> ranges;
    for (void* block : blocks)
        if (block)
            ranges.push_back(wholePages(block, kBlock));
    for (void* block : blocks)
        std::free(block);
    faulter.Start([ranges = std::move(ranges)] { makePresent(ranges); });
}

void StartPagePrefault(void* begin, unsigned long bytes)
{
    TBesideThread& faulter = sideThread(TSide::Pages);
    if (faulter.Started() || !begin || bytes == 0)
        return;
    faulter.Start([range = wholePages(begin, bytes)] { makePresent({range}); });
}

std::atomic<bool>& GuiThreadPaintsAlone()
{
    static std::atomic<bool> alone{true};
    return alone;
}

} // namespace tavo
