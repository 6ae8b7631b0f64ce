/*
 * Runs the browser tab: it makes the tab's widgets on demand, turns text from the address box,
 * favourites or callers into navigations, and reacts to what the embedded view reports. Most ways
 * to open something write the address box first and then call WebBrowserGoToUrl, which reads it
 * back, so that order matters. The view answers through beforeNavigate, which sorts links and
 * records history, and navigateComplete, which updates the box and fetches the page's text. Build
 * must come first; until makePage has run the widget pointers are null, so methods either call
 * Ensure or test them.
 */
#include "mainwindow/browserpage_ui.h"

#include "communication/contactpanel_ui.h"
#include "webportal/linkroutines.h"

#include "foundation/formplacement_ui.h"
#include "foundation/html.h"
#include "foundation/html_ui.h"
#include "foundation/htmlpages.h"
#include "foundation/lazypage_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "foundation/webbrowser_ui.h"
#include "ftppublisher/forminfo_ui.h"
#include "mainwindow/windowstatus_ui.h"
#include "platform/localpath.h"
#include "settings/clouds.h"
#include "settings/currentproject.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/settingsdialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace tavo {

namespace {

// The value of a script is that of its last expression, so the function is defined and then called
// at once.
const char* const kInnerHtmlScript =
    "function GetHTML(){return unescape(document.documentElement.innerHTML);} GetHTML();";
const char* const kTitleScript = "function GetHTML(){return document.title;} GetHTML();";

// The action is owned by `parent` and also added to it, which makes it one of the widget's own
// actions even when no tool bar or menu holds it. An empty hint is skipped, so Qt falls back to
// the caption as the tool tip.
QAction* pageAction(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                    const char* icon)
{
    auto* a = new QAction(QIcon::fromTheme(QString::fromLatin1(icon)), caption, parent);
    a->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        a->setToolTip(hint);
    parent->addAction(a);
    return a;
}

} // namespace

// Like the three getters below, this first makes the widgets, so the pointer is usable even if the
// tab was never opened. Before Build there is nothing to make and the result is null.
QToolBar* TBrowserPage::NavigationBar()
{
    Ensure();
    return m_nav;
}

TWebBrowser* TBrowserPage::View()
{
    Ensure();
    return m_view;
}

QComboBox* TBrowserPage::UrlBox()
{
    Ensure();
    return m_urls;
}

QComboBox* TBrowserPage::Favorites()
{
    Ensure();
    return m_favorites;
}

// An item "Agenda week" is found by "agenda": only the text before the first space is compared.
// The first match wins, and without a match the current choice stays. Setting the index from code
// does not emit `activated`, so nothing is opened here.
void TBrowserPage::SelectFavoriteByFirstWord(const QString& firstWord)
{
    QComboBox* box = Favorites();
    if (!box)
        return;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).section(u' ', 0, 0).compare(firstWord, Qt::CaseInsensitive) == 0) {
            box->setCurrentIndex(i);
            return;
        }
}

// Only the empty tab is added here. The lambda keeps `this` and runs makePage later, so this
// object must still exist when the tab is first shown or Ensure is called.
void TBrowserPage::Build(QTabWidget* tabs, const QString& caption, TWindowStatus* status)
{
    m_tabs = tabs;
    m_status = status;
    // The page's widgets are made when it is first shown or first needed.
    auto* page = new TLazyPage([this](QWidget* p) { makePage(p); }, tabs);
    m_page = page;
    page->setObjectName(QStringLiteral("TabSheetBrowser"));
    tabs->addTab(page, caption);
}

void TBrowserPage::Ensure()
{
    if (m_page)
        m_page->Ensure();
}

// False both before Build and while the tab exists without its widgets.
bool TBrowserPage::IsMade() const
{
    return m_page && m_page->IsBuilt();
}

// Before Build there is no page to wait for, and `then` is dropped without being run.
void TBrowserPage::WhenMade(std::function<void()> then)
{
    // The page exists from Build on; the window builds it before any part
    // that adds to it.
    if (m_page)
        m_page->WhenBuilt([then = std::move(then)](QWidget*) { then(); });
}

// Runs once the lazy page is needed. Whatever was handed over earlier is picked up at the end: the
// favourites from m_links and the queued tool bar actions. Those steps need the combo boxes, the
// tool bar and the navigation actions to exist already.
void TBrowserPage::makePage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto* bar = new QHBoxLayout;
    auto* nav = new QToolBar(page);
    m_nav = nav;
    nav->setObjectName(QStringLiteral("ActionToolBarWebNav"));
    nav->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    nav->setIconSize(QSize(16, 16));
    QAction* home = pageAction(page, "ActionWBhomepage", QStringLiteral("Home"),
                               QStringLiteral("Naar Homepagina"), "go-home");
    ActionWBRefresh = pageAction(page, "ActionWBRefresh", QStringLiteral("Ververs"),
                                 QStringLiteral("Ververs huidige browserpagina"), "view-refresh");
    ActionWBBack = pageAction(page, "ActionWBBack", QStringLiteral("Terug"),
                              QStringLiteral("Terug naar vorige browserpagina"), "go-previous");
    ActionWBFwd = pageAction(page, "ActionWBFwd", QStringLiteral("Verder"),
                             QStringLiteral("Verder naar volgende browserpagina"), "go-next");
    QAction* print = pageAction(page, "ActionWBprint", QStringLiteral("Print"),
                                QStringLiteral("Webpagina afdrukken"), "document-print");
    QAction* zoomIn =
        pageAction(page, "ActionWBZoomIn", QStringLiteral("Zoom +"), QStringLiteral("Vergroten"), "zoom-in");
    QAction* zoomOut = pageAction(page, "ActionWBZoomOut", QStringLiteral("Zoom -"),
                                  QStringLiteral("Verkleinen"), "zoom-out");
    ActionWBStopOrRefresh = pageAction(page, "ActionWBStopOrRefresh", QStringLiteral("Stop"),
                                       QStringLiteral("Stop/Refresh browser"), "process-stop");
    ActionWBStopOrRefresh->setVisible(false);
    // This action is not put on the tool bar; it is offered in the address box's context menu
    // below.
    QAction* copyHtml =
        pageAction(page, "ActionWBCopyToClipboard", QStringLiteral("Copy Html"), QString(), "edit-copy");
    nav->addAction(home);
    nav->addAction(ActionWBRefresh);
    nav->addAction(ActionWBBack);
    nav->addAction(ActionWBFwd);
    nav->addAction(print);
    ActionMyCalendar = pageAction(page, "ActionMyCalendar", QStringLiteral("Agenda"),
                                  QStringLiteral("Toon Mijn Agenda"), "x-office-calendar");
    nav->addAction(ActionMyCalendar);
    nav->addAction(zoomIn);
    nav->addAction(zoomOut);
    // The commands above, the favourites and the address below.
    layout->addWidget(nav);

    m_favorites = new QComboBox(page);
    m_favorites->setObjectName(QStringLiteral("ComboBoxWBFavorites"));
    m_favorites->setToolTip(QStringLiteral("Favorieten"));
    // Qt shows this text only while no favourite is current, that is at index -1.
    m_favorites->setPlaceholderText(QStringLiteral("<Favouritest>"));
    m_favorites->setMinimumWidth(150);
    bar->addWidget(m_favorites);

    m_urls = new QComboBox(page);
    m_urls->setObjectName(QStringLiteral("CmbboxUrls1"));
    m_urls->setEditable(true);
    // Without this, Enter would let Qt add the typed text to the list by itself. The list is
    // filled by beforeNavigate instead, which keeps the newest address on top and free of
    // duplicates.
    m_urls->setInsertPolicy(QComboBox::NoInsert);
    m_urls->setToolTip(QStringLiteral("De browserpagina"));
    m_urls->lineEdit()->setPlaceholderText(QStringLiteral("<Website> (History)"));
    // With this policy the context menu is made of the actions added to the box, in the order they
    // are added below.
    m_urls->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* desktopLink = new QAction(QStringLiteral("Link plaatsen op desktop"), m_urls);
    desktopLink->setObjectName(QStringLiteral("UrlCreateLinkToDeskTop"));
    m_urls->addAction(desktopLink);
    m_urls->addAction(copyHtml);
    auto* newBrowser = new QAction(QStringLiteral("Open in nieuwe browser"), m_urls);
    newBrowser->setObjectName(QStringLiteral("Openinnieuwebrowser2"));
    newBrowser->setToolTip(QStringLiteral("Het adres in de browser van het bureaublad"));
    m_urls->addAction(newBrowser);
    QObject::connect(newBrowser, &QAction::triggered, this, [this] { Openinnieuwebrowser2Click(); });
    bar->addWidget(m_urls, 1);

    m_paramsPanel = new QWidget(page);
    m_paramsPanel->setObjectName(QStringLiteral("PanelWBparams"));
    auto* paramsLayout = new QHBoxLayout(m_paramsPanel);
    paramsLayout->setContentsMargins(0, 0, 0, 0);
    m_params = new QComboBox(m_paramsPanel);
    m_params->setObjectName(QStringLiteral("WebbrowserCmbBoxParams"));
    m_params->setEditable(true);
    m_params->addItems({QString(), QStringLiteral("#zoom=100,16000,16000"), QStringLiteral("#zoom=Fit"),
                        QStringLiteral("#zoom=FitV"), QStringLiteral("#zoom=FitH"),
                        QStringLiteral("#zoom=FitB")});
    m_params->lineEdit()->setPlaceholderText(QStringLiteral("<PDFparameters>"));
    paramsLayout->addWidget(m_params);
    // Hidden until beforeNavigate meets a PDF address; it decides again at each navigation.
    m_paramsPanel->setVisible(false);
    bar->addWidget(m_paramsPanel);
    layout->addLayout(bar);

    m_view = new TWebBrowser(page);
    m_view->setObjectName(QStringLiteral("AdvWebBrowser1"));
    // `cancel` is a reference, so the handler's answer goes straight back to the view that sent
    // the signal. These connections are made before the first SetURL below, so its signals are not
    // missed.
    QObject::connect(m_view, &TWebBrowser::beforeNavigate, this,
                     [this](const QString& url, bool& cancel) { beforeNavigate(url, cancel); });
    QObject::connect(m_view, &TWebBrowser::navigateComplete, this,
                     [this](const QString& url) { navigateComplete(url); });
    QObject::connect(m_view, &TWebBrowser::titleChanged, this,
                     [this](const QString& title) { LastPageTitle = title; });
    QObject::connect(m_view, &TWebBrowser::downloadStarted, this, [this](const QString& uri, const QString&) {
        DownloadInfo(QStringLiteral("Downloading:%1...").arg(uri));
    });
    QObject::connect(m_view, &TWebBrowser::downloadStateChanged, this,
                     [this](const QString& uri, const QString&, WebDownloadState state) {
                         // Other states, such as an interrupted download, give no message here.
                         if (state == WebDownloadState::Completed)
                             DownloadInfo(QStringLiteral("%1:Download completed").arg(uri));
                     });
    // The start page, shown when the page first comes to the front.
    m_view->SetURL(QStringLiteral("_blank"));
    layout->addWidget(m_view, 1);

    QObject::connect(home, &QAction::triggered, this, [this] { ActionWBhomepageExecute(); });
    QObject::connect(ActionWBRefresh, &QAction::triggered, this, [this] { WebBrowserRefresh(); });
    QObject::connect(ActionWBBack, &QAction::triggered, this, [this] { WebBrowserGoBack(); });
    QObject::connect(ActionWBFwd, &QAction::triggered, this, [this] { WebBrowserGoForward(); });
    QObject::connect(print, &QAction::triggered, this, [this] { WebBrowserprint(); });
    QObject::connect(ActionMyCalendar, &QAction::triggered, this, [this] { ActionMyCalendarExecute(); });
    QObject::connect(zoomIn, &QAction::triggered, m_view, &TWebBrowser::ZoomIn);
    QObject::connect(zoomOut, &QAction::triggered, m_view, &TWebBrowser::ZoomOut);
    QObject::connect(ActionWBStopOrRefresh, &QAction::triggered, this, [this] {
        if (m_stopImage == 3)
            WebBrowserStop();
        else
            WebBrowserRefresh();
    });
    QObject::connect(copyHtml, &QAction::triggered, this, [this] { ActionWBCopyToClipboardExecute(); });
    QObject::connect(desktopLink, &QAction::triggered, this, [this] { UrlCreateLinkToDeskTop(); });
    // The address box: Enter and a choice from its list open it.
    QObject::connect(m_urls->lineEdit(), &QLineEdit::returnPressed, this, [this] { WebBrowserGoToUrl(); });
    // `activated` is sent only for a choice by the user, not for setCurrentIndex or insertItem.
    // Code can therefore change these boxes without starting a navigation.
    QObject::connect(m_urls, qOverload<int>(&QComboBox::activated), this,
                     [this](int) { WebBrowserGoToUrl(); });
    QObject::connect(m_favorites, qOverload<int>(&QComboBox::activated), this,
                     [this](int) { SetBrowserToComboboxWBFavorites(); });
    QObject::connect(m_params, qOverload<int>(&QComboBox::activated), this,
                     [this](int) { WebBrowserAddParameters(Url(), m_params->currentText()); });
    updateNavigationActions();
    // ReadLinks may have run before the box existed; its lines were kept in m_links and are shown
    // now.
    fillFavorites();
    // The exchange hands over the waiting actions and leaves the list empty. From here on
    // AddToolActions finds m_nav and adds to it directly.
    m_nav->addActions(std::exchange(m_toolActions, {}));
}

// Can be called before or after the widgets are made. The actions are only pointed to, not owned,
// so those waiting must live until makePage adds them.
void TBrowserPage::AddToolActions(const QList<QAction*>& actions)
{
    if (m_nav)
        m_nav->addActions(actions);
    else
        m_toolActions << actions;
}

// ---- state of the page ----

bool TBrowserPage::IsVisible() const
{
    // Tells whether this is the current tab, not whether it is seen on the screen: it can be true
    // while the window itself is hidden.
    return m_tabs && m_page && m_tabs->currentWidget() == m_page;
}

void TBrowserPage::ShowPage()
{
    if (m_tabs && m_page && m_tabs->currentWidget() != m_page)
        m_tabs->setCurrentWidget(m_page);
}

void TBrowserPage::Focus()
{
    // A widget that is not shown is left alone. The test is on the view and not on the tab, so a
    // hidden window also counts as not visible.
    if (m_view && m_view->isVisible())
        SafeFocus(m_view);
}

// Changes only the text. Nothing is opened until a caller follows with WebBrowserGoToUrl or a
// silent variant of it.
void TBrowserPage::SetUrlBox(const QString& url)
{
    Ensure();
    if (m_urls)
        m_urls->setEditText(url);
}

// The text in the box, which the user may have edited since the last page was opened.
// WebBrowserGetUrl gives the address the view itself holds. Unlike that one, this does not make
// the widgets and is empty when they are missing.
QString TBrowserPage::Url() const
{
    return m_urls ? m_urls->currentText() : QString();
}

QString TBrowserPage::WebBrowserGetUrl() const
{
    // The address of a page not made yet is that of the made page's start.
    const_cast<TBrowserPage*>(this)->Ensure();
    return m_view ? m_view->URL() : QString();
}

void TBrowserPage::userinfo(const QString& text)
{
    if (m_status)
        m_status->Userinfo(text);
}

QString TBrowserPage::statusText() const
{
    return m_status ? m_status->StatusText() : QString();
}

void TBrowserPage::DownloadInfo(const QString& message)
{
    if (IsVisible())
        userinfo(message);
}

// The buttons follow History and not the view's own list, because WebBrowserGoBack and
// WebBrowserGoForward take their entries from History. Call this after each change to it.
void TBrowserPage::updateNavigationActions()
{
    if (ActionWBBack)
        ActionWBBack->setEnabled(History.CanGoBack());
    if (ActionWBFwd)
        ActionWBFwd->setEnabled(History.CanGoForward());
}

// ---- opening addresses ----

void TBrowserPage::goToUrl(const QString& text, bool searchWords)
{
    if (!m_view)
        return;
    // With `searchWords` the text may be turned into a search with the user's engine; when it
    // comes back unchanged it is opened as the address it is.
    const QString target =
        searchWords ? AddressBoxTarget(text, m_settings.ThisUser.Get().MySearchEngine) : text;
    if (target != text) {
        // A search opens without the "Browse" message. The box keeps the typed words until
        // navigateComplete writes the address of the result page.
        m_view->SetURL(target);
        return;
    }
    m_stopImage = 4;
    m_view->SetURL(text);
    DownloadInfo(QStringLiteral("Browse: %1").arg(m_view->URL()));
}

void TBrowserPage::WebBrowserGoToUrl()
{
    const QString text = Url().trimmed();
    if (text.isEmpty())
        return;
    // The order of the tests matters: the engine is started from here only when this tab is in
    // front. A failed start is reported, and the address is still passed on to the view.
    if (IsVisible() && m_view && !m_view->StartEngine())
        ShowTimedMessage(QStringLiteral("Access to %1 failed").arg(text));
    goToUrl(text, true);
}

// Opens the box's text exactly as it stands: no search for loose words and no "Browse" message in
// the status line.
void TBrowserPage::WebbrowserGoToUrlSilent()
{
    const QString text = Url().trimmed();
    if (text.isEmpty())
        return;
    if (IsVisible() && m_view && !m_view->StartEngine())
        ShowTimedMessage(QStringLiteral("Acces to %1 failed").arg(text));
    if (m_view)
        m_view->SetURL(text);
}

void TBrowserPage::FindAddress1()
{
    WebbrowserGoToUrlSilent();
}

// The tab is brought to the front first, because WebBrowserGoToUrl starts the engine and shows its
// message only then. The box must be filled before that call, which takes its address from there.
void TBrowserPage::WebBrowserMainBrowseUrl(const QString& address)
{
    ShowPage();
    SetUrlBox(address);
    WebBrowserGoToUrl();
    Focus();
}

void TBrowserPage::WebBrowserSetUrlDirect(const QString& address)
{
    ShowPage();
    // ShowPage makes the widgets only if the tab really becomes visible; in a window that is still
    // hidden they must be made here. The address box is not written by this method.
    Ensure();
    if (m_view)
        m_view->SetURL(address);
}

void TBrowserPage::WebBrowserMainshowText(const QString& html)
{
    Ensure();
    if (m_view)
        m_view->LoadHTML(html);
}

void TBrowserPage::WebBrowserLoadFromFile(const QString& fileName)
{
    Ensure();
    if (m_view)
        m_view->LoadFile(fileName);
}

void TBrowserPage::WebBrowserMainBrowseLocalPage(const QString& fileName)
{
    ShowPage();
    // Any address the chosen favourite puts in the box is replaced by the file name on the next
    // line. What remains of this call is its "browse:" message.
    SetUrlToPrnr();
    SetUrlBox(fileName);
    WebBrowserGoToUrl();
    Focus();
}

// True means that no exception was thrown, not that the page has loaded, as loading goes on after
// the return. Override cursors are stacked, so the catch is needed to reach the matching restore
// below.
bool TBrowserPage::WebBrowserMainShowFilename(const QString& fileName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    try {
        WebBrowserMainBrowseUrl(fileName);
    } catch (const std::exception&) {
        ok = false;
    }
    QApplication::restoreOverrideCursor();
    return ok;
}

void TBrowserPage::BrowseMemoAsLocalPage(const QStringList& lines)
{
    const QString file = m_settings.ThisUser.Get().tempHTML(TPaths(m_settings));
    const QString local = LocalPath(file);
    // The folder is made before saving, since a file cannot be created in a folder that does not
    // exist. Qt needs the local form of the path here, while the other calls take the program's
    // own form.
    QDir().mkpath(QFileInfo(local).absolutePath());
    if (!SaveHtmlUtf8(file, lines)) {
        ShowTimedMessage(QStringLiteral("Access to %1 failed").arg(file));
        return;
    }
    WebBrowserMainBrowseLocalPage(file);
}

void TBrowserPage::WebbrowserMainBrowseStream(const QString& stream)
{
    // The slash at the end is cut because the pattern below adds its own: root "web/", project
    // "12" and stream "News" give "web/12/news". All three values go into one arg call, so a "%"
    // inside one of them is not taken for a place to fill.
    const QString root = TrimTrailingChar(m_settings.ThisSystem.Get().HttpWWWroot, QLatin1Char('/'));
    WebBrowserMainBrowseUrl(QStringLiteral("%1/%2/%3").arg(root, m_project.Prnr(), stream.toLower()));
}

void TBrowserPage::WebbrowserMainBrowseLocalStream(const QString& stream)
{
    const QString folder =
        m_project.StreamPath(TPaths(m_settings, m_project).GetrootPubl(), m_project.Prnr());
    // Stream "News" gives "news$index.html" in the project's stream folder. When that file is
    // missing, the method leaves the tab, the box and the page as they were.
    const QString file = PathJoin(folder, stream.toLower() + QStringLiteral("$index.html"));
    if (LocalFileExists(file))
        WebBrowserMainBrowseLocalPage(file);
}

void TBrowserPage::SetContacts(TContactPanel* contacts)
{
    // Held as a QPointer, so it becomes null when the panel is destroyed; the copy command then
    // behaves as if no contacts were selected.
    m_contacts = contacts;
}

void TBrowserPage::WebbrowserMainBrowseStreamTheme(const QString& stream, const QString& theme)
{
    // The address of the web index's first node whose link holds the stream
    // before the theme.
    const QString link = m_webIndex ? VTFindNodeByLinkParts(*m_webIndex, stream, theme) : QString();
    // Without a web index or a matching node the method ends before the tab is switched.
    if (link.isEmpty())
        return;
    SetUrlBox(link);
    WebBrowserMainBrowseUrl(link);
}

// ---- favourites ----

void TBrowserPage::ReadLinks()
{
    // The lines are kept even when the box is not made yet. In that case fillFavorites returns at
    // once and makePage fills the box later.
    m_links = WebLinkLines();
    fillFavorites();
}

void TBrowserPage::fillFavorites()
{
    if (!m_favorites)
        return;
    // Clearing also drops the current choice. Each line after the header gets an item, even one
    // without "=", so item n always belongs to line n + 1, as favoriteAddress relies on.
    m_favorites->clear();
    // Row 0 of the list is its header.
    for (int i = 1; i < m_links.size(); ++i)
        m_favorites->addItem(m_links.at(i).section(QLatin1Char('='), 0, 0));
}

QString TBrowserPage::favoriteAddress(int index) const
{
    if (index < 0 || index + 1 >= m_links.size())
        return {};
    const QString& line = m_links.at(index + 1);
    // Only the first "=" separates name from address, so "Agenda=page?id=%1" gives "page?id=%1". A
    // line without one has no address.
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

void TBrowserPage::SelectFavorite(const QString& name)
{
    Ensure();
    // The whole name must match, in any case. A name that is not found gives -1 and clears the
    // choice, unlike SelectFavoriteByFirstWord, which keeps the old one.
    if (m_favorites)
        m_favorites->setCurrentIndex(m_favorites->findText(name, Qt::MatchFixedString));
}

void TBrowserPage::SetUrlToPrnr()
{
    // A page not made yet has no favourite chosen.
    if (!m_favorites)
        return;
    QString address = favoriteAddress(m_favorites->currentIndex());
    // Without an address the box keeps its text, so a caller that goes on to WebBrowserGoToUrl
    // opens what was already there.
    if (address.isEmpty())
        return;
    // Works on the local copy; the line in m_links keeps its placeholder for the next project.
    FillNextParam(address, m_project.Prnr());
    userinfo(QStringLiteral("browse:") + address);
    SetUrlBox(address);
}

void TBrowserPage::SetBrowserToComboboxWBFavorites()
{
    SetUrlToPrnr();
    WebBrowserGoToUrl();
}

void TBrowserPage::SetLocalItemIndexpage(const QString& favorite)
{
    ShowPage();
    SelectFavorite(favorite);
    SetUrlToPrnr();
    WebBrowserGoToUrl();
}

void TBrowserPage::ActionWBhomepageExecute()
{
    SelectFavorite(QStringLiteral("Home"));
    // Read directly instead of through SetUrlToPrnr, which would fill in the project number. A
    // missing or empty favourite ends here, before the box is touched.
    const QString address = m_favorites ? favoriteAddress(m_favorites->currentIndex()) : QString();
    if (address.isEmpty())
        return;
    SetUrlBox(address);
    WebBrowserGoToUrl();
}

void TBrowserPage::ActionMyCalendarExecute()
{
    ShowPage();
    SelectFavorite(QStringLiteral("Agenda"));
    // Without the favourite the box would open whatever address it holds.
    if (!m_favorites || m_favorites->currentIndex() < 0) {
        userinfo(QStringLiteral("Geen favoriet \"Agenda\" in de weblinks"));
        return;
    }
    SetBrowserToComboboxWBFavorites();
    Focus();
}

void TBrowserPage::UrlHistoryAdd(QComboBox* box, const QString& address)
{
    if (!box)
        return;
    // With the closing slash cut, an address typed with and without it shares one entry. Case is
    // respected, as paths may differ only in that. A known entry becomes current but keeps its
    // place in the list.
    const QString entry = TrimTrailingChar(address, QLatin1Char('/'));
    int index = box->findText(entry, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0) {
        box->insertItem(0, entry);
        index = 0;
    }
    box->setCurrentIndex(index);
}

// ---- navigation events ----

void TBrowserPage::beforeNavigate(const QString& url, bool& cancel)
{
    // Done before the link is sorted, so it also applies to links that return early below.
    if (m_paramsPanel)
        m_paramsPanel->setVisible(AddressIsPdf(url));
    switch (ClassifyBrowserLink(url)) {
    case BrowserLinkKind::SqlReport:
        // Reports run into the grid, never as a page.
        cancel = true;
        emit reportLinkClicked(url);
        return;
    case BrowserLinkKind::ProjectLogo:
        // A logo on an overview page selects its project; the image is shown.
        emit projectLogoClicked(ProjectLogoFolder(url));
        return;
    case BrowserLinkKind::Page:
        break;
    }
    const QString entry = History.Add(url);
    if (m_urls) {
        // Moves the address to the top. In a list A, B, C, entry C is found at 2, removed and
        // inserted at 0, giving C, A, B. At 0 nothing changes, and at -1 it is only inserted.
        const int at = m_urls->findText(entry, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (at > 0)
            m_urls->removeItem(at);
        if (at != 0)
            m_urls->insertItem(0, entry);
    }
    updateNavigationActions();
    DownloadInfo(QStringLiteral("Lezen... ") + (m_view ? m_view->URL() : QString()));
    m_stopImage = 4;
    // Appends to the text already in the status line. With the tab in front that is the "Lezen..."
    // message just written; otherwise DownloadInfo stayed silent and it is whatever stood there
    // before.
    userinfo(statusText() + QStringLiteral("New:") + Url());
}

void TBrowserPage::navigateComplete(const QString& url)
{
    // Report addresses and inline text pages end here: they are not written to the box, not added
    // as completed, and their HTML is not fetched.
    const QString ext = AddressFileExt(url);
    if (ext == QLatin1String(".sql") || ext == QLatin1String(".sqlx") ||
        url.startsWith(QLatin1String("data:text")))
        return;
    const bool web = IsWebLink(url);
    // The box now shows where the view ended up, which after a redirect differs from what was
    // typed. For a local file the text in the box stays.
    if (web)
        SetUrlBox(url);
    History.AddCompleted(url);
    if (ActionWBRefresh)
        ActionWBRefresh->setEnabled(true);
    updateNavigationActions();
    if (web) {
        // The answer comes through the callback, in quoted script form, hence the unquoting.
        // LastPageTitle is also set by the view's titleChanged signal.
        m_view->ExecuteJavaScript(QString::fromLatin1(kTitleScript), [this](const QVariant& result) {
            LastPageTitle = UnquoteScriptText(result.toString());
        });
        userinfo(QStringLiteral("Download Titel:%1 (%2)").arg(LastPageTitle, Url()));
        WebBrowserJSGetInnerHtml();
    }
    // Local pages do not take the focus here; the methods that open them call Focus themselves.
    if (m_view && m_view->isVisible() && IsVisible() &&
        url.contains(QLatin1String("http"), Qt::CaseInsensitive))
        Focus();
}

// ---- scripts ----

void TBrowserPage::WebBrowserJSGetInnerHtml(std::function<void(const QString& html)> done)
{
    Ensure();
    if (!m_view)
        return;
    // `done` is moved into the callback because the result can arrive after this method has
    // returned. memoText goes out first, then `done` gets the same text. Without a view neither
    // happens.
    m_view->ExecuteJavaScript(QString::fromLatin1(kInnerHtmlScript),
                              [this, done = std::move(done)](const QVariant& result) {
                                  emit memoText(result.toString());
                                  if (done)
                                      done(result.toString());
                              });
}

void TBrowserPage::WebbrowserGetContentbyID(std::function<void(const QString& content)> done)
{
    emit memoText(QStringLiteral("test"));
    Ensure();
    if (!m_view)
        return;
    m_view->ExecuteJavaScript(
        QStringLiteral("function GetHTML(){return document.getElementById(\"editor\").value;} GetHTML();"),
        [this, done = std::move(done)](const QVariant& result) {
            QString content = result.toString();
            // Tested when the answer arrives, not when it was asked for, so switching tabs in
            // between changes the result. In front, "a%20b" becomes "a b"; behind another tab it
            // stays as it is. Decoding works on UTF-8 bytes, so letters of more than one byte come
            // back whole.
            if (IsVisible())
                content = QUrl::fromPercentEncoding(content.toUtf8());
            emit memoText(content);
            if (done)
                done(content);
        });
}

void TBrowserPage::WebBrowserprint()
{
    Ensure();
    if (m_view)
        m_view->ExecuteJavaScript(QStringLiteral("window.print();"));
}

void TBrowserPage::ActionWBCopyToClipboardExecute()
{
    Ensure();
    if (!m_view)
        return;
    // The mail is made once the page is on the clipboard, so that the user
    // can paste it into the mail as well.
    m_view->ExecuteJavaScript(QString::fromLatin1(kInnerHtmlScript), [this](const QVariant& result) {
        CopyHtmlToClipboard(QString(), QUrl::fromPercentEncoding(result.toString().toUtf8()));
        // No panel counts as no selection. The HTML is on the clipboard by now in both cases; only
        // the message and the mail differ.
        if (!m_contacts || !m_contacts->ContactsSelected()) {
            ShowTimedMessage(
                QStringLiteral("Geen mailcontacten geselecteerd\rJe kunt deze lijst kopi\u00EBren en "
                               "plakken in een ander programma"));
        } else {
            ShowTimedMessage(
                QStringLiteral("Webpagina in Clipboard gezet;\r er wordt nu een Mail gegenereerd..."));
            m_contacts->Stuurmail();
        }
        // A reference into the shared run state, so the clear below empties the original and the
        // same summary is not shown and logged again next time.
        QString& summary = PublisherRunState().Loguploadstr;
        if (!summary.isEmpty()) {
            userinfo(summary);
            LogLine(summary);
            summary.clear();
        }
    });
}

bool TBrowserPage::Openinnieuwebrowser2Click()
{
    Ensure();
    // The check below looks at the converted address, so a plain path in the box is judged by what
    // PathToUrl makes of it. Other kinds of address do not reach ShellOpen.
    const QString url = PathToUrl(m_urls->currentText());
    if (!IsWebLink(url) && !url.startsWith(QStringLiteral("file://"), Qt::CaseInsensitive)) {
        ShowTimedMessage(QStringLiteral("openen doel (%1) wordt niet ondersteund").arg(url));
        return false;
    }
    return ShellOpen(url);
}

void TBrowserPage::UrlCreateLinkToDeskTop()
{
    // This runs as the handler of a menu action, and Qt does not support exceptions leaving a
    // slot, so they become a message. The file name is fixed, so each call writes to the same
    // place.
    try {
        CreateInternetShortcut(PathJoin(GetDesktopFolder(), QStringLiteral("test.url")), WebBrowserGetUrl());
    } catch (const std::exception& e) {
        ShowTimedMessage(QString::fromUtf8(e.what()));
    }
}

// ---- parameters, refresh, stop, back and forward ----

void TBrowserPage::WebBrowserAddParameters(const QString&, const QString& parameters)
{
    SetUrlBox(AddressWithParameters(Url(), parameters));
    WebBrowserGoToUrl();
}

void TBrowserPage::WebBrowserRefresh()
{
    // Opens the box's text again instead of reloading the view, so an address edited meanwhile is
    // the one that opens. Parameters still in their box are applied again, even while its panel is
    // hidden.
    Ensure();
    if (m_params && !m_params->currentText().isEmpty()) {
        WebBrowserAddParameters(Url(), m_params->currentText());
        return;
    }
    WebBrowserGoToUrl();
}

void TBrowserPage::WebBrowserStop()
{
    Ensure();
    if (m_view)
        m_view->StopLoading();
    m_stopImage = 3;
}

void TBrowserPage::WebBrowserGoBack()
{
    // The entry is opened through the address box like a typed address, not by the view's own back
    // command. An empty entry means there is nothing to go back to, and the box and the page stay
    // as they are.
    const QString entry = History.Back();
    if (entry.isEmpty())
        return;
    SetUrlBox(entry);
    WebBrowserGoToUrl();
}

void TBrowserPage::WebBrowserGoForward()
{
    const QString entry = History.Forward();
    if (entry.isEmpty())
        return;
    SetUrlBox(entry);
    WebBrowserGoToUrl();
}

} // namespace tavo
