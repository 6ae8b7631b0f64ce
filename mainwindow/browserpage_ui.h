#pragma once

// The browser page of the main window: the favourites box, the address box
// and the page view. The embedded web browser is not in this version: the
// view shows the program's own texts and local pages only.

#include <QPointer>
#include <QString>

class QComboBox;
class QTabWidget;
class QTextBrowser;
class QWidget;

namespace tavo {

class TBrowserPage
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
    void SetUrlBox(const QString& url);
    QString Url() const;
    // The local file on the page, which comes to the front with the focus.
    void BrowseLocalPage(const QString& fileName);

private:
    QPointer<QTabWidget> m_tabs;
    QPointer<QWidget> m_page;
    QPointer<QComboBox> m_urls;
    QPointer<QTextBrowser> m_view;
};

} // namespace tavo
