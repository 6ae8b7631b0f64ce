#pragma once

// The browser page of the main window: the favourites box, the address box
// and the page view. The embedded web browser is not in this version: the
// view shows the program's own texts and local pages only.

#include "database/browserservices.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QTabWidget;
class QTextBrowser;
class QWidget;

namespace tavo {

class TBrowserPage : public BrowserServices
{
public:
    TBrowserPage() = default;
    TBrowserPage(const TBrowserPage&) = delete;
    TBrowserPage& operator=(const TBrowserPage&) = delete;

    // Builds the page (object name "TabSheetBrowser") as a tab of `tabs`.
    void Build(QTabWidget* tabs, const QString& caption);

    // The page view (object name "AdvWebBrowser1").
    QTextBrowser* View() const;

    // The page is the current tab.
    bool IsVisible() const;
    // Brings the page to the front.
    void ShowPage();
    void Focus();
    // The address box.
    void SetUrlBox(const QString& url) override;
    QString Url() const;
    // The local file on the page, which comes to the front with the focus.
    void BrowseLocalPage(const QString& fileName);

    // ---- BrowserServices ----
    bool BrowserIsVisible() const override { return IsVisible(); }
    // Favourites, the project's web address and navigating come with the
    // embedded web browser; the stream's theme page likewise.
    void SelectFavorite(const QString&) override {}
    void SetUrlToPrnr() override {}
    void WebBrowserGoToUrl() override {}
    void SetTabbrowser() override { ShowPage(); }
    void FocusBrowser() override { Focus(); }
    void WebbrowserMainBrowseStreamTheme(const QString&, const QString&) override {}
    void WebBrowserMainBrowseLocalPage(const QString& fileName) override { BrowseLocalPage(fileName); }
    QString WebBrowserGetUrl() const override { return Url(); }

private:
    QPointer<QTabWidget> m_tabs;
    QPointer<QWidget> m_page;
    QPointer<QComboBox> m_urls;
    QPointer<QTextBrowser> m_view;
};

} // namespace tavo
