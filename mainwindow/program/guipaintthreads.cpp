// Qt 6.4's raster painting and image routines cut a fill of more than about
// a hundred rows, a smooth scaling or a format conversion into slices for the
// global thread pool, unless the thread doing it is one of the pool's own.
// The fills of a desktop window are small (a frame's one-pixel edge down a
// pane is such a fill): at the main window's first paint, waking the pool's
// threads for each and waiting for them cost far more than the fills, a
// tenth of the program's start. So until that paint is done the program's
// GUI thread counts as one of the pool's threads and does its own fills;
// afterwards, and for every other thread, the pool gives its own answer (a
// large picture scaled later is still shared out). Only Qt Gui asks this
// question, and only to make that choice.
//
// The definition is the program's own: the dynamic linker finds a function
// the program defines before the one of Qt's library.

#include "mainwindow/startupthreads.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <dlfcn.h>

bool QThreadPool::contains(const QThread* thread) const
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (thread && app && thread == app->thread() &&
        tavo::GuiThreadPaintsAlone().load(std::memory_order_relaxed))
        return true;
    // Qt's own answer, from the library that comes after the program.
    using Contains = bool (*)(const QThreadPool*, const QThread*);
    static const auto qtContains =
        reinterpret_cast<Contains>(dlsym(RTLD_NEXT, "_ZNK11QThreadPool8containsEPK7QThread"));
    return qtContains && qtContains(this, thread);
}
