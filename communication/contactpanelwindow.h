#pragma once

// What the contacts pane reads of the main window (TContactPanel); the
// window's panels implement it.

#include <QRect>
#include <QString>
#include <QStringList>

namespace tavo {

// The main window's parts the panel reads; the window's panels implement it.
class ContactPanelWindow
{
public:
    // The stream the main grid shows.
    virtual QString StreamLabel() const = 0;
    // The screen rectangle the contact manager takes over (the main grid and
    // the panel at its right).
    virtual QRect HandOverRect() const = 0;
    // The document files of the main grid's selected records (the current
    // one when none is selected); false when the main window does not show
    // its document grid.
    virtual bool SelectedDocumentFiles(QStringList& files) const = 0;
    // The HTML of the page the main browser shows when it is the active
    // page; "" otherwise. It becomes part of a mail's body.
    virtual QString BrowserPageHtml() = 0;

protected:
    ~ContactPanelWindow() = default;
};

} // namespace tavo
