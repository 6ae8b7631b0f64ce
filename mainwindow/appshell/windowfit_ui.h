#pragma once

class QCoreApplication;
class QObject;

namespace tavo {

// Fits every top-level window and dialog into the available area of the
// screen it is shown on, as it is shown (foundation's FitWindowIntoScreen):
// a window laid out or restored larger than a small screen keeps its title
// bar and its status bar on it. Menus, tool tips and the splash place
// themselves. Returns the watcher, the application's; deleting it ends the
// fitting.
QObject* InstallWindowFitting(QCoreApplication& application);

} // namespace tavo
