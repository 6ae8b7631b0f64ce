#pragma once

#include <QString>

namespace tavo {

// What the database module asks of the main window. The main window
// implements it; tests plug in a fake. Every call returns at once.
class MainWindowServices
{
public:
    virtual ~MainWindowServices() = default;

    // A text in the first panel of the status bar.
    virtual void Userinfo(const QString& text) = 0;
    // Start and end of a long action: busy cursor and a status text.
    virtual void WaitBegin(const QString& text) = 0;
    virtual void WaitEnd(const QString& text) = 0;
    // The title the program shows in the task bar.
    virtual void SetApplicationTitle(const QString& title) = 0;
    // Which file-server roots (Tavodrives) are reachable, as one text.
    virtual QString TavodrivesAvail() const = 0;
};

} // namespace tavo
