// The web engine module: Qt WebEngine behind the plain interface of
// foundation/webengineview.h. Loaded by TWebBrowser when a browser is first
// shown; nothing else of the program links it.

#include "foundation/webengineview.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>

namespace {

using namespace tavo;

// Links to "javascript:" addresses run nothing: the click is stopped before
// the engine would evaluate the address (scripts of the page itself still
// run, as pages need them).
const char* const kNoScriptLinks = R"JS(
document.addEventListener('click', function (e) {
  var a = e.target && e.target.closest ? e.target.closest('a[href]') : null;
  if (a && /^\s*javascript:/i.test(a.getAttribute('href'))) { e.preventDefault(); e.stopPropagation(); }
}, true);
)JS";

// One profile for every browser of the program: its cache and cookies stay
// between runs, in the program's data folder. TAVO_WEBENGINE_PROFILE names
// another one; set but empty, nothing is kept (tests running side by side).
QWebEngineProfile* sharedProfile()
{
    // The profile belongs to the application object. A QPointer turns null when that object
    // deletes the profile, so a later call makes a new one instead of returning a dangling
    // pointer.
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        const QString name = qEnvironmentVariableIsSet("TAVO_WEBENGINE_PROFILE")
                                 ? qEnvironmentVariable("TAVO_WEBENGINE_PROFILE")
                                 : QStringLiteral("Tavo");
        // Without a name the constructor makes an off-the-record profile, which is what the test
        // below tells apart. Only a named one is given the disk cache.
        profile = name.isEmpty() ? new QWebEngineProfile(QCoreApplication::instance())
                                 : new QWebEngineProfile(name, QCoreApplication::instance());
        if (!profile->isOffTheRecord())
            profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        // The script goes into the collection of the profile, so the pages made with it get the
        // script without any work in View.
        QWebEngineScript script;
        script.setName(QStringLiteral("tavo-no-script-links"));
        script.setSourceCode(QString::fromLatin1(kNoScriptLinks));
        // Injected as the document is created, so the listener is in place before there is a link
        // to click.
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        // A world of its own shares the document with the page but not its variables: the listener
        // sees the clicks, and page scripts cannot redefine what it uses.
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        // A frame has a document of its own, and clicks inside it do not reach the listener of the
        // outer one.
        script.setRunsOnSubFrames(true);
        profile->scripts()->insert(script);
    }
    return profile;
}

// Keeps the engine's enum out of the shared header. Kinds without a counterpart there, also ones a
// newer engine may add, come out as Other.
WebNavigationKind kindOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return WebNavigationKind::LinkClicked;
    case QWebEnginePage::NavigationTypeTyped:
        return WebNavigationKind::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return WebNavigationKind::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return WebNavigationKind::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return WebNavigationKind::Reload;
    case QWebEnginePage::NavigationTypeRedirect:
        return WebNavigationKind::Redirect;
    default:
        return WebNavigationKind::Other;
    }
}

// Asks the owner about navigations. The engine does this through a virtual call and not a signal,
// so the check on m_alive in View's handlers does not cover it; the page has its own pointer that
// detach() can clear.
class Page : public QWebEnginePage
{
public:
    Page(QWebEngineProfile* profile, QObject* parent, WebEngineEvents& events)
        : QWebEnginePage(profile, parent), m_events(&events)
    {
    }

protected:
    // The engine waits for the answer, so acceptNavigation decides before anything is loaded.
    // After detach() nobody is left to ask and the navigation is let through.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return !m_events || m_events->acceptNavigation(url, kindOf(type), isMainFrame);
    }

public:
    void detach() { m_events = nullptr; }

private:
    // Not owned; null once the view has begun to go.
    WebEngineEvents* m_events;
};

// One object is both the Qt widget and the plain interface. Both bases have virtual destructors,
// so a delete by the Qt parent and one through TWebEngineView both end in ~View. Signals of the
// engine are turned into calls on m_events, guarded by m_alive.
class View : public QWebEngineView, public TWebEngineView
{
public:
    View(QWidget* parent, WebEngineEvents& events) : QWebEngineView(parent), m_events(events)
    {
        QWebEngineProfile* profile = sharedProfile();
        // The page is made by hand because the view's default page would use the engine's default
        // profile, without the shared cache and the link script.
        m_page = new Page(profile, this, m_events);
        setPage(m_page);
        QWebEngineSettings* s = m_page->settings();
        // Plugins and the PDF viewer go together: with both on, a PDF opens inside the view
        // instead of becoming a download.
        s->setAttribute(QWebEngineSettings::PluginsEnabled, true);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
        s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
        // Reports the address the view ended on, which after a redirect differs from the one given
        // to load().
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (*m_alive)
                m_events.loadFinished(QWebEngineView::url(), ok);
        });
        connect(this, &QWebEngineView::titleChanged, this, [this](const QString& t) {
            if (*m_alive)
                m_events.titleChanged(t);
        });
        // Nothing is printed here; the owner decides, and may answer with printWithDialog().
        connect(this, &QWebEngineView::printRequested, this, [this] {
            if (*m_alive)
                m_events.printRequested();
        });
        // The member is emptied before the call, so a second signal finds nothing to run and the
        // printer is deleted once.
        connect(this, &QWebEngineView::printFinished, this, [this](bool ok) {
            if (m_printDone)
                std::exchange(m_printDone, {})(ok);
        });
        // The profile is shared, so this signal reaches the views of all browsers. Only the view
        // whose page began the download accepts and reports it.
        connect(profile, &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest* d) {
            if (d->page() != m_page)
                return;
            // The engine's own download folder; no window of the engine's.
            d->accept();
            // Address and file are read once and copied into the handler below, so the start and
            // all later states carry the same pair and the owner can match them.
            const QUrl source = d->url();
            const QString file = d->downloadDirectory() + QLatin1Char('/') + d->downloadFileName();
            if (*m_alive)
                m_events.downloadStarted(source, file);
            // With the view as context Qt drops the connection when the view is gone; m_alive
            // covers the time in which its destructor is still running.
            connect(d, &QWebEngineDownloadRequest::stateChanged, this,
                    [this, source, file](QWebEngineDownloadRequest::DownloadState state) {
                        if (!*m_alive)
                            return;
                        switch (state) {
                        case QWebEngineDownloadRequest::DownloadInProgress:
                            m_events.downloadStateChanged(source, file, WebDownloadState::InProgress);
                            break;
                        case QWebEngineDownloadRequest::DownloadCompleted:
                            m_events.downloadStateChanged(source, file, WebDownloadState::Completed);
                            break;
                        case QWebEngineDownloadRequest::DownloadCancelled:
                            m_events.downloadStateChanged(source, file, WebDownloadState::Cancelled);
                            break;
                        case QWebEngineDownloadRequest::DownloadInterrupted:
                            m_events.downloadStateChanged(source, file, WebDownloadState::Interrupted);
                            break;
                        // The requested state, before acceptance, has no counterpart in
                        // WebDownloadState and is not reported.
                        default:
                            break;
                        }
                    });
        });
    }

    ~View() override
    {
        // The page goes before the view, as the engine wants; what it still
        // reports while it goes (script answers it gives up) reaches no one.
        *m_alive = false;
        // The flag silences the lambdas, this call the page's own virtual. Both must come before
        // the delete, during which the engine can still call back.
        m_page->detach();
        setPage(nullptr);
        // As a child the page would be deleted by ~QObject, after the members and the
        // QWebEngineView part are gone; deleting it here keeps the order right.
        delete m_page;
    }

    QWidget* widget() override { return this; }
    // The base class has to be named here and in the methods below: an unqualified call would find
    // this override and recurse without end.
    void load(const QUrl& url) override { QWebEngineView::load(url); }
    void setHtml(const QString& html, const QUrl& baseUrl) override
    {
        QWebEngineView::setHtml(html, baseUrl);
    }
    QUrl url() const override { return QWebEngineView::url(); }
    QString title() const override { return QWebEngineView::title(); }
    void back() override { QWebEngineView::back(); }
    void forward() override { QWebEngineView::forward(); }
    bool canGoBack() const override { return history()->canGoBack(); }
    bool canGoForward() const override { return history()->canGoForward(); }
    void stop() override { QWebEngineView::stop(); }
    void reload() override { QWebEngineView::reload(); }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        // The main world is that of the page's own scripts, so the script can reach their
        // variables and functions. Without `done` no result is asked for.
        if (done)
            m_page->runJavaScript(script, QWebEngineScript::MainWorld,
                                  [alive = m_alive, done = std::move(done)](const QVariant& result) {
                                      // The answer may come when the view no longer exists. The
                                      // callback holds its own share of the flag and so can test
                                      // it without touching the view.
                                      if (*alive)
                                          done(result);
                                  });
        else
            m_page->runJavaScript(script, QWebEngineScript::MainWorld);
    }
    void setZoomFactor(double factor) override { QWebEngineView::setZoomFactor(factor); }
    double zoomFactor() const override { return QWebEngineView::zoomFactor(); }
    QString cacheFolder() const override { return m_page->profile()->cachePath(); }
    QString cacheFolderName() const override { return m_page->profile()->storageName(); }

    void printWithDialog(QWidget* dialogParent) override
    {
        // On the heap because printing goes on after this method returns. A rejected dialog
        // deletes the printer at once; after an accepted one m_printDone does so when
        // printFinished arrives.
        auto* printer = new QPrinter(QPrinter::HighResolution);
        auto* dialog = new QPrintDialog(printer, dialogParent);
        dialog->setObjectName(QStringLiteral("WebBrowserPrintDialog"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QDialog::finished, this, [this, printer](int result) {
            if (result != QDialog::Accepted) {
                delete printer;
                return;
            }
            // Set before print() starts, so the finish signal finds it.
            m_printDone = [printer](bool) { delete printer; };
            QWebEngineView::print(printer);
        });
        // Returns at once, without an event loop of its own; the choice arrives in the handler
        // above, and the dialog deletes itself on closing.
        dialog->open();
    }

protected:
    // A link for a new window opens in this browser.
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType) override { return this; }

private:
    // Shared and not a plain bool, since script callbacks keep a copy that can outlive the view.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    WebEngineEvents& m_events;
    Page* m_page = nullptr;
    // Clean-up of the running print job; empty when there is none.
    std::function<void(bool)> m_printDone;
};

} // namespace

// C linkage keeps the exported name unmangled, so it can be looked up as
// kCreateWebEngineViewSymbol. The two spellings must change together.
extern "C" Q_DECL_EXPORT tavo::TWebEngineView* tavoCreateWebEngineView(QWidget* parent,
                                                                       tavo::WebEngineEvents& events)
{
    return new View(parent, events);
}
