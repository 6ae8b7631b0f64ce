#pragma once

// TWebBrowser: the embedded web browser of the programs' windows, on Qt
// WebEngine. The engine is loaded and started the first time the browser is
// shown (or asked to start); until then addresses and texts given to it wait,
// the last one winning, so a window that never shows its browser never pays
// for the engine.
//
// Before every navigation of the page itself the browser applies the
// address rules every window shares: web, file and "about:" addresses are
// told as beforeNavigate, whose receivers may cancel them; "mailto:" and "bimvision:" are
// handed to the desktop and open nothing here; a "data:" link, a
// "javascript:" link and any other scheme open nothing.

#include "foundation/webengineview.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace tavo {

class TWebBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit TWebBrowser(QWidget* parent = nullptr);
    ~TWebBrowser() override;

    // The address shown (or waiting to be shown); "" before any.
    QString URL() const;
    // Opens an address or a local path (Windows form allowed: "K:\..."); a
    // text without a scheme is a path.
    void SetURL(const QString& url);
    void Navigate(const QString& url) { SetURL(url); }
    // Shows the HTML text as a page ("data:" address).
    void LoadHTML(const QString& html);
    // Opens the file when it exists; nothing otherwise.
    void LoadFile(const QString& fileName);
    // Runs the script in the page; `done` gets its result later, through the
    // event loop (never when the engine is not running).
    void ExecuteJavaScript(const QString& script, std::function<void(const QVariant& result)> done = {});
    void GoBack();
    void GoForward();
    bool CanGoBack() const;
    bool CanGoForward() const;
    void StopLoading();
    void Reload();
    // The print dialog for the page; printing happens when it is accepted.
    void PrintPage();
    void ZoomIn();
    void ZoomOut();
    void ZoomReset();
    double ZoomFactor() const;
    QString Title() const;
    // The engine's cache folder and the name of its store; "" while the
    // engine is not started.
    QString CacheFolder() const;
    QString CacheFolderName() const;

    // Loads and starts the engine now; false when it cannot be loaded (the
    // browser then says why, and EngineError() holds the reason).
    bool StartEngine();
    bool EngineStarted() const { return m_engine != nullptr; }
    static QString EngineError();
    // Whether the engine was loaded in this run (its profile is then written
    // when the application ends).
    static bool EngineLoaded();

    // The text for a navigation's address: a path becomes a file address.
    static QUrl AddressToUrl(const QString& text);

signals:
    // Before each navigation of the page with a web, file or "about:" address;
    // a receiver that sets `cancel` stops it (connect directly).
    void beforeNavigate(const QString& url, bool& cancel);
    // A page finished loading.
    void navigateComplete(const QString& url);
    void titleChanged(const QString& title);
    // Downloads go to the engine's folder without a window of the engine's.
    void downloadStarted(const QString& uri, const QString& file);
    void downloadStateChanged(const QString& uri, const QString& file, WebDownloadState state);

protected:
    void showEvent(QShowEvent* event) override;

private:
    class EngineEvents;
    bool acceptNavigation(const QUrl& url, WebNavigationKind kind, bool mainFrame);
    void applyPending();

    QVBoxLayout* m_layout = nullptr;
    std::unique_ptr<EngineEvents> m_events; // what the engine tells this browser
    TWebEngineView* m_engine = nullptr;     // a child widget
    QPointer<QLabel> m_failure;
    // What waits for the engine: an address, or an HTML text.
    QString m_pendingUrl;
    // The address asked for, until the engine has loaded it (or refused it).
    QString m_requestedUrl;
    QString m_pendingHtml;
    bool m_pendingIsHtml = false;
    bool m_hasPending = false;
};

} // namespace tavo
