#pragma once

// Fontconfig's first load (its configuration files and font caches) is the
// largest single cost of a program's first text. It needs nothing of Qt and
// fontconfig may be called from any thread, so the program starts it on a
// thread of its own at the top of main, where it overlaps the application's
// set-up, the single-instance lock and the drive check. Qt's font database
// is not thread-safe and is used by the main thread alone, which waits for
// the load before its first text; should Qt reach fontconfig sooner, the
// load is merely done twice.

namespace tavo {

// Starts the load on its own thread (once).
void StartFontConfigLoad();

// Waits until the load started is done; nothing when none was started.
void AwaitFontConfigLoad();

} // namespace tavo
