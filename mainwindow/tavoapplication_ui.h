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

} // namespace tavo
