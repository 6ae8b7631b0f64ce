// Until the main window's first showing is painted, the program's GUI thread
// does its own paint fills: it counts as a thread of Qt's global pool. Every
// other thread, and the GUI thread afterwards, gets the pool's own answer.

#include "mainwindow/startupthreads.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(PaintThreadsTest, OnlyTheGuiThreadAndThePoolsOwnThreadsCountAsThePools)
{
    const bool before = tavo::GuiThreadPaintsAlone();
    tavo::GuiThreadPaintsAlone() = true;
    QThreadPool* global = QThreadPool::globalInstance();
    EXPECT_TRUE(global->contains(QThread::currentThread()));
    EXPECT_FALSE(global->contains(nullptr));
    // Once the first showing is painted, the GUI thread is no pool thread.
    tavo::GuiThreadPaintsAlone() = false;
    EXPECT_FALSE(global->contains(QThread::currentThread()));
    tavo::GuiThreadPaintsAlone() = before;

    // Another thread of the program is no thread of the pool ...
    std::atomic<int> other{-1};
    std::thread([&] { other = global->contains(QThread::currentThread()) ? 1 : 0; }).join();
    EXPECT_EQ(other, 0);

    // ... a pool's own thread is, of that pool only.
    QThreadPool pool;
    std::atomic<int> own{-1}, foreign{-1};
    QSemaphore done;
    pool.start([&] {
        own = pool.contains(QThread::currentThread()) ? 1 : 0;
        foreign = global->contains(QThread::currentThread()) ? 1 : 0;
        done.release();
    });
    done.acquire();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(foreign, 0);
}

} // namespace
