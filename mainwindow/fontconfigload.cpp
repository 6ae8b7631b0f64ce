#include "mainwindow/fontconfigload.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace tavo {

namespace {

// Joined at the process's end at the latest, should a run end before its
// first text.
struct TLoader
{
    std::thread thread;
    ~TLoader()
    {
        if (thread.joinable())
            thread.join();
    }
};

TLoader& loader()
{
    static TLoader instance;
    return instance;
}

} // namespace

void StartFontConfigLoad()
{
    TLoader& l = loader();
    if (!l.thread.joinable())
        l.thread = std::thread([] { FcInit(); });
}

void AwaitFontConfigLoad()
{
    TLoader& l = loader();
    if (l.thread.joinable())
        l.thread.join();
}

} // namespace tavo
