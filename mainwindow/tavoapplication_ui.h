#pragma once

// The main program's application object: an exception that an event handler
// lets through reaches the main window's handler (status line, log) instead
// of ending the program.

#include <QApplication>

#include <functional>

namespace tavo {

class TTavoApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// Where exceptions that reach the message loop go (the main window sets it
// while it exists); unset, they are logged.
std::function<void(const QString& message)>& ApplicationExceptionHandler();

// Whether the application object's own end does anything the process's end
// would not: it hands the clipboard the program owns to the desktop's
// clipboard manager, and it lets the web engine write its profile. Else its
// end only takes apart what the process's end frees anyway (on a display,
// several milliseconds of round trips to the display's server).
bool ApplicationEndNeeded();

} // namespace tavo
