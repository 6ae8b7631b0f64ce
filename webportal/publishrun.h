#pragma once

// Where a publishing run (the theme pages, the navigation pages, the menu
// site, the whole project) tells what it does: the status line, the
// publishing log, a timed message and an OK/Cancel question. The portal's
// publishing answers them for the window; a test hands a run one of its own.
// A run without one tells nothing and takes every question as OK.

#include <QString>

namespace tavo {

class PublishRunReport
{
public:
    virtual ~PublishRunReport() = default;
    // A line for the window's status bar.
    virtual void Status(const QString&) {}
    // A line for the publishing log.
    virtual void Log(const QString&) {}
    // A timed message to the user.
    virtual void Message(const QString&) {}
    // A question with OK and Cancel; true for OK.
    virtual bool Confirm(const QString&) { return true; }
};

// The report, or one that tells nothing when there is none.
inline PublishRunReport& ReportOrNone(PublishRunReport* report)
{
    static PublishRunReport none;
    return report ? *report : none;
}

} // namespace tavo
