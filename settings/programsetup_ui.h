#pragma once

namespace tavo {

// What every program of the suite installs at start: the settings library's
// log and message hooks and, on a screen somebody can see, the Qt dialogs and
// the self-closing message boxes. On a platform nobody can see (offscreen,
// minimal) a dialog could never be answered: messages then go to standard
// error and the run goes on.
void InstallProgramServices();

} // namespace tavo
