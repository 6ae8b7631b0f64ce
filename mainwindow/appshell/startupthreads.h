#pragma once

// Work of the start that needs nothing of Qt's widgets runs on threads of
// its own beside the main thread.
//
// Fontconfig's first load (its configuration files and font caches) is the
// largest single cost of a program's first text. It needs nothing of Qt and
// fontconfig may be called from any thread, so the program starts it at the
// top of main, where it overlaps the application's set-up, the
// single-instance lock and the drive check. Qt's font database is not
// thread-safe and is used by the main thread alone, which waits for the load
// before its first text; should Qt reach fontconfig sooner, the load is
// merely done twice.
//
// The plugin libraries the start loads later (the database driver, the icon
// engine) are loaded ahead the same way: loading one is mapping it with its
// own libraries, relocating them and running their initialisers, the same
// work whichever thread does it, and the dynamic linker serialises it. When
// Qt asks for such a library it is there already (or Qt waits for the load
// under way); one that is missing costs a failed open and Qt reports it as
// before.

namespace tavo {

// Starts the load on its own thread (once).
void StartFontConfigLoad();

// Waits until the load started is done; nothing when none was started.
void AwaitFontConfigLoad();

// On a desktop session Qt's accessibility bridge asks for the session bus
// at the first text a widget is given, and waits until it is connected; the
// connection is made on the side thread first, so that wait overlaps the
// start too.
//
// On its own thread (once): connects to the session bus where the
// platform's accessibility bridge talks over it (xcb, Wayland), loads the
// plugins the start loads (the database driver, the icon engine of scalable
// icons), each from the first of the application's plugin folders that has
// it and with the flags Qt loads plugins with, and opens the Windows-1252
// conversions. The application object must exist. Joined at the process's
// end at the latest.
void StartPluginPreload();

} // namespace tavo
