#pragma once

// The web engine behind TWebBrowser, as the engine module hands it over.
//
// The engine (Qt WebEngine, with Chromium under it) is a large library whose
// loading alone costs a program start a noticeable time, so it lives in a
// module of its own that TWebBrowser loads the first time a browser is shown.
// This header is all the two sides share: plain C++, no meta-objects, so the
// module and the program never depend on each other's Qt classes.

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

namespace tavo {

// How a navigation came about.
enum class WebNavigationKind { LinkClicked, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };

// The states of a download, as the browser events name them.
enum class WebDownloadState { InProgress, Interrupted, Completed, Cancelled };

// What the engine reports to its owner; every call comes on the GUI thread.
// The owner outlives the view it is handed to.
class WebEngineEvents
{
public:
    virtual ~WebEngineEvents() = default;
    // Before every navigation: false cancels it.
    virtual bool acceptNavigation(const QUrl& url, WebNavigationKind kind, bool mainFrame) = 0;
    virtual void loadFinished(const QUrl& url, bool ok) = 0;
    virtual void titleChanged(const QString& title) = 0;
    // A download of this view began (the engine's own folder) or changed state.
    virtual void downloadStarted(const QUrl& url, const QString& file) = 0;
    virtual void downloadStateChanged(const QUrl& url, const QString& file, WebDownloadState state) = 0;
    // The page asked to be printed (window.print()).
    virtual void printRequested() = 0;
};

class TWebEngineView
{
public:
    virtual ~TWebEngineView() = default;

    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    // The result arrives later, through the event loop.
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
    virtual void setZoomFactor(double factor) = 0;
    virtual double zoomFactor() const = 0;
    // Asks for a printer in the print dialog ("WebBrowserPrintDialog", a
    // child of `dialogParent`) and prints the page when it is accepted. The
    // print support lives in the module, so the programs do not load it.
    virtual void printWithDialog(QWidget* dialogParent) = 0;
    // Where the engine keeps the pages it caches, and the name of that
    // store ("" for a store kept only in memory).
    virtual QString cacheFolder() const = 0;
    virtual QString cacheFolderName() const = 0;
};

// The module's one entry point, found by name.
using CreateWebEngineViewFn = TWebEngineView* (*)(QWidget* parent, WebEngineEvents& events);
inline constexpr const char* kCreateWebEngineViewSymbol = "tavoCreateWebEngineView";

} // namespace tavo
