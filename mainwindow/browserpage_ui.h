#pragma once

// The browser page of the main window ("Browser", the second page of the
// main page control): the navigation tool bar, the favourites box, the
// address box, the PDF parameter box and the embedded browser, with the
// rules the window applies before and after each navigation (reports,
// project logos, the history of visited addresses) and the services the
// rest of the program calls to show something in the browser.

#include "database/browserservices.h"
#include "foundation/webbrowser_ui.h"
#include "mainwindow/browserrules.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QTabWidget;
class QToolBar;
class QWidget;

namespace tavo {

class TContactPanel;
class TCurrentProject;
class TLinkTree;
class TProgramSettings;
class TWindowStatus;

class TBrowserPage : public QObject, public BrowserServices
{
    Q_OBJECT
public:
    // `settings`: the user's search engine and page file, the web root.
    TBrowserPage(TCurrentProject& project, const TProgramSettings& settings)
        : m_project(project), m_settings(settings)
    {
    }
    TBrowserPage(const TBrowserPage&) = delete;
    TBrowserPage& operator=(const TBrowserPage&) = delete;

    // Builds the page (object name "TabSheetBrowser") as a tab of `tabs`;
    // its widgets are made when it is first shown or first needed (Ensure).
    void Build(QTabWidget* tabs, const QString& caption, TWindowStatus* status);
    // Makes the page's widgets now when they are not made yet.
    void Ensure();
    bool IsMade() const;
    // Runs `then` once the page's widgets are made (now when they are).
    void WhenMade(std::function<void()> then);

    // ---- the window's parts the page reads ----
    // The web index a stream's theme page is looked up in (none: no page).
    void SetWebIndex(const TLinkTree* webIndex) { m_webIndex = webIndex; }
    // The contact pane ("Copy Html" mails the page to its selected
    // contacts); none: no contacts are selected.
    void SetContacts(TContactPanel* contacts);
    // A text of the page (its HTML, a table of it, an editor's content) for
    // the scratch memo: told as memoText.
    void TellMemo(const QString& text) { emit memoText(text); }

    // More commands on the page's tool bar.
    void AddToolActions(const QList<QAction*>& actions);

    // The embedded browser (object name "AdvWebBrowser1"); these make the
    // page's widgets when they are not made yet.
    TWebBrowser* View();
    QComboBox* UrlBox();
    QComboBox* Favorites();
    // Picks the favourite whose first word is the given one (any case).
    void SelectFavoriteByFirstWord(const QString& firstWord);
    // The page's tool bar (back, forward, home, addresses).
    QToolBar* NavigationBar();

    TBrowserHistory History;
    QString LastPageTitle;

    // ---- services of the page ----
    bool IsVisible() const;
    void ShowPage();
    void Focus();
    QString Url() const;
    // The message in the status line, only while the page is in front.
    void DownloadInfo(const QString& message);
    void WebbrowserGoToUrlSilent();
    void FindAddress1();
    void WebBrowserMainBrowseUrl(const QString& address);
    void WebBrowserSetUrlDirect(const QString& address);
    void WebBrowserMainshowText(const QString& html) override;
    void WebBrowserLoadFromFile(const QString& fileName);
    bool WebBrowserMainShowFilename(const QString& fileName);
    // Memo1's lines as the user's temporary page, shown.
    void BrowseMemoAsLocalPage(const QStringList& lines);
    void WebbrowserMainBrowseStream(const QString& stream);
    void WebbrowserMainBrowseLocalStream(const QString& stream);
    void SetBrowserToComboboxWBFavorites();
    void SetLocalItemIndexpage(const QString& favorite);
    // Refills the favourites box from the web-links list.
    void ReadLinks();
    void UrlHistoryAdd(QComboBox* box, const QString& address);
    // The page's HTML, by script, into Memo1 (later, through the event loop).
    // The page's HTML into Memo1; `done` also gets it.
    void WebBrowserJSGetInnerHtml(std::function<void(const QString& html)> done = {});
    // The value of the page's element "editor" (an HTML editor shown in the
    // browser), by script: Memo1 first says "test", then takes the value,
    // percent-decoded while the page is in front; `done` gets that text.
    void WebbrowserGetContentbyID(std::function<void(const QString& content)> done = {});
    QString WebBrowserJSGetTitle() const { return LastPageTitle; }
    void WebBrowserprint();
    void WebBrowserAddParameters(const QString& address, const QString& parameters);
    void WebBrowserRefresh();
    void WebBrowserStop();
    void WebBrowserGoBack();
    void WebBrowserGoForward();
    // "Home": the favourite "Home", its "%1" left as it is.
    void ActionWBhomepageExecute();
    // "Agenda": the favourite "Agenda" with the project number filled in,
    // on the browser page, which gets the focus.
    void ActionMyCalendarExecute();
    // "Copy Html": the page's HTML on the clipboard, then a mail with it to
    // the selected contacts (or the message that none are selected).
    void ActionWBCopyToClipboardExecute();
    // Writes an internet shortcut to the current address on the desktop.
    void UrlCreateLinkToDeskTop();
    // "Open in nieuwe browser": the address box's text in the desktop's
    // browser; other targets than web and file addresses are refused.
    bool Openinnieuwebrowser2Click();

    // ---- BrowserServices ----
    bool BrowserIsVisible() const override { return IsVisible(); }
    void SelectFavorite(const QString& name) override;
    void SetUrlToPrnr() override;
    void SetUrlBox(const QString& url) override;
    void WebBrowserGoToUrl() override;
    void SetTabbrowser() override { ShowPage(); }
    void FocusBrowser() override { Focus(); }
    // The stream's theme page, looked up in the web index.
    void WebbrowserMainBrowseStreamTheme(const QString& stream, const QString& theme) override;
    void WebBrowserMainBrowseLocalPage(const QString& fileName) override;
    QString WebBrowserGetUrl() const override;

    QAction* ActionWBBack = nullptr;
    QAction* ActionWBFwd = nullptr;
    QAction* ActionWBRefresh = nullptr;
    QAction* ActionWBStopOrRefresh = nullptr;
    QAction* ActionMyCalendar = nullptr;

signals:
    // What the page asks of the window; the window connects them.
    // A report link was clicked (it never opens as a page).
    void reportLinkClicked(const QString& url);
    // A project logo was clicked: the name of the folder holding it.
    void projectLogoClicked(const QString& folder);
    // The HTML of the page, asked for by script, for the scratch memo.
    void memoText(const QString& text);

private:
    void makePage(QWidget* page);
    void fillFavorites();
    void beforeNavigate(const QString& url, bool& cancel);
    void navigateComplete(const QString& url);
    void goToUrl(const QString& text, bool searchWords);
    QString favoriteAddress(int index) const;
    void userinfo(const QString& text);
    QString statusText() const;
    void updateNavigationActions();

    QPointer<QToolBar> m_nav;
    QPointer<QTabWidget> m_tabs;
    QPointer<class TLazyPage> m_page;
    QPointer<QComboBox> m_urls;
    QPointer<QComboBox> m_favorites;
    QPointer<QComboBox> m_params;
    QPointer<QWidget> m_paramsPanel;
    QPointer<TWebBrowser> m_view;
    TCurrentProject& m_project;
    const TLinkTree* m_webIndex = nullptr;
    QPointer<TContactPanel> m_contacts;
    const TProgramSettings& m_settings;
    TWindowStatus* m_status = nullptr;
    QStringList m_links; // the web-links lines, name=address
    int m_stopImage = 4;
    QList<QAction*> m_toolActions; // for the tool bar, until it is made
};

} // namespace tavo
