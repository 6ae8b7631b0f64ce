#pragma once

// What the stream features ask of the main window's browser page: whether it
// is in front, its address box and the pages it shows. The browser page
// object implements it; tests plug in a fake. Every call returns at once.

#include <QString>

namespace tavo {

class BrowserServices
{
public:
    virtual ~BrowserServices() = default;

    virtual bool BrowserIsVisible() const = 0;
    // Selects the favourite of that name in ComboBoxWBFavorites (none when absent).
    virtual void SelectFavorite(const QString& name) = 0;
    virtual void SetUrlToPrnr() = 0;
    virtual void SetUrlBox(const QString& url) = 0;
    virtual void WebBrowserGoToUrl() = 0;
    // The browser page brought to the front; the focus in its view.
    virtual void SetTabbrowser() = 0;
    virtual void FocusBrowser() = 0;
    virtual void WebbrowserMainBrowseStreamTheme(const QString& stream, const QString& theme) = 0;
    virtual void WebBrowserMainBrowseLocalPage(const QString& fileName) = 0;
    // A text (HTML) shown in the browser while a page is made.
    virtual void WebBrowserMainshowText(const QString& html) = 0;
    virtual QString WebBrowserGetUrl() const = 0;
};

} // namespace tavo
