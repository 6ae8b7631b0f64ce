#include "foundation/webbrowser_ui.h"

#include "foundation/programmodule.h"
#include "foundation/shell.h"
#include "platform/localpath.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QOpenGLContext>
#include <QRegularExpression>
#include <QSurfaceFormat>
#include <QVBoxLayout>

// Qt's application-wide shared context, the one Qt::AA_ShareOpenGLContexts
// has QGuiApplication make at its start. The web engine and the widgets that
// compose with it share it once it exists; the attribute itself may no longer
// be set once the application is made.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace tavo {

namespace {

// The web engine composes its pages in contexts shared with the GUI's. The
// shared context is made here, once, right before the engine loads, and not
// by the application at its start: on a real display, making it loads the
// OpenGL driver (Mesa's with LLVM, for one), a tenth of a second and more
// that a run which never shows a browser would pay for nothing.
void shareGuiContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    // Without OpenGL (the offscreen platform) the context stays invalid and
    // the engine draws its pages in software, as it would have at any rate.
    context->create();
    QObject::connect(context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
    qt_gl_set_global_share_context(context);
}

bool engineLoaded = false;

CreateWebEngineViewFn loadEngine(QString* error = nullptr)
{
    shareGuiContexts();
    auto create = reinterpret_cast<CreateWebEngineViewFn>(
        ResolveProgramModuleSymbol(QStringLiteral("tavowebengine.so"), kCreateWebEngineViewSymbol, error));
    engineLoaded = engineLoaded || create;
    return create;
}

QString schemeOf(const QString& text)
{
    // Two letters at least: "K:\..." is a drive, not a scheme.
    static const QRegularExpression re(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

} // namespace

class TWebBrowser::EngineEvents final : public WebEngineEvents
{
public:
    explicit EngineEvents(TWebBrowser& browser) : m_browser(browser) {}

    bool acceptNavigation(const QUrl& url, WebNavigationKind kind, bool mainFrame) override
    {
        return m_browser.acceptNavigation(url, kind, mainFrame);
    }
    // A navigation cancelled before it began ends as a failed load of the
    // page still shown: only finished pages count.
    void loadFinished(const QUrl& url, bool ok) override
    {
        m_browser.m_requestedUrl.clear();
        if (ok)
            emit m_browser.navigateComplete(url.toString());
    }
    void titleChanged(const QString& title) override { emit m_browser.titleChanged(title); }
    void downloadStarted(const QUrl& url, const QString& file) override
    {
        emit m_browser.downloadStarted(url.toString(), file);
    }
    void downloadStateChanged(const QUrl& url, const QString& file, WebDownloadState state) override
    {
        emit m_browser.downloadStateChanged(url.toString(), file, state);
    }
    void printRequested() override { m_browser.PrintPage(); }

private:
    TWebBrowser& m_browser;
};

TWebBrowser::TWebBrowser(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setMinimumSize(50, 50);
    setFocusPolicy(Qt::StrongFocus);
}

TWebBrowser::~TWebBrowser()
{
    // The engine's view goes first: its events reach this object.
    delete m_engine;
}

bool TWebBrowser::EngineLoaded()
{
    return engineLoaded;
}

QString TWebBrowser::EngineError()
{
    return ProgramModuleError(QStringLiteral("tavowebengine.so"), kCreateWebEngineViewSymbol);
}

QUrl TWebBrowser::AddressToUrl(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (trimmed == QLatin1String("_blank"))
        return QUrl(QStringLiteral("about:blank"));
    if (!schemeOf(trimmed).isEmpty())
        return QUrl(trimmed, QUrl::TolerantMode);
    // A path: the part from "#" or "?" on stays the address's (a PDF's view
    // parameters), the rest is the file.
    QString path = trimmed;
    QString fragment;
    const int hash = path.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        fragment = path.mid(hash + 1);
        path.truncate(hash);
    }
    QUrl url = QUrl::fromLocalFile(LocalPath(path));
    if (hash >= 0)
        url.setFragment(fragment);
    return url;
}

bool TWebBrowser::StartEngine()
{
    if (m_engine)
        return true;
    if (m_failure)
        return false;
    CreateWebEngineViewFn create = loadEngine();
    if (!create) {
        m_failure = new QLabel(QStringLiteral("Webbrowser niet beschikbaar:\n") + EngineError(), this);
        m_failure->setObjectName(QStringLiteral("WebBrowserUnavailable"));
        m_failure->setAlignment(Qt::AlignCenter);
        m_failure->setWordWrap(true);
        m_layout->addWidget(m_failure);
        return false;
    }
    m_events = std::make_unique<EngineEvents>(*this);
    m_engine = create(this, *m_events);
    m_engine->widget()->setObjectName(objectName() + QStringLiteral("View"));
    m_layout->addWidget(m_engine->widget());
    setFocusProxy(m_engine->widget());
    applyPending();
    return true;
}

void TWebBrowser::applyPending()
{
    if (!m_engine || !m_hasPending)
        return;
    m_hasPending = false;
    if (m_pendingIsHtml) {
        m_engine->setHtml(m_pendingHtml, QUrl(QStringLiteral("about:blank")));
    } else {
        m_requestedUrl = AddressToUrl(m_pendingUrl).toString();
        m_engine->load(AddressToUrl(m_pendingUrl));
    }
    m_pendingHtml.clear();
}

void TWebBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    StartEngine();
}

bool TWebBrowser::acceptNavigation(const QUrl& url, WebNavigationKind kind, bool mainFrame)
{
    // Frames inside a page (the PDF viewer, embedded maps) are the page's.
    if (!mainFrame)
        return true;
    const QString scheme = url.scheme().toLower();
    static const QStringList pages = {"http", "https", "file", "about", "qrc"};
    if (pages.contains(scheme)) {
        bool cancel = false;
        emit beforeNavigate(url.toString(), cancel);
        if (cancel)
            m_requestedUrl.clear();
        return !cancel;
    }
    m_requestedUrl.clear();
    // The program's own texts, and what a page builds for itself; never a
    // link to a text address.
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob"))
        return kind != WebNavigationKind::LinkClicked;
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("bimvision")) {
        ShellOpen(url.toString());
    }
    return false;
}

QString TWebBrowser::URL() const
{
    if (m_hasPending)
        return m_pendingIsHtml ? QStringLiteral("about:blank") : AddressToUrl(m_pendingUrl).toString();
    if (!m_requestedUrl.isEmpty())
        return m_requestedUrl;
    return m_engine ? m_engine->url().toString() : QString();
}

void TWebBrowser::SetURL(const QString& url)
{
    if (m_engine) {
        m_requestedUrl = AddressToUrl(url).toString();
        m_engine->load(AddressToUrl(url));
        return;
    }
    m_pendingUrl = url;
    m_pendingIsHtml = false;
    m_hasPending = true;
    if (isVisible())
        StartEngine();
}

void TWebBrowser::LoadHTML(const QString& html)
{
    if (m_engine) {
        m_engine->setHtml(html, QUrl(QStringLiteral("about:blank")));
        return;
    }
    m_pendingHtml = html;
    m_pendingIsHtml = true;
    m_hasPending = true;
    if (isVisible())
        StartEngine();
}

void TWebBrowser::LoadFile(const QString& fileName)
{
    if (!fileName.isEmpty() && QFileInfo::exists(LocalPath(fileName)))
        SetURL(fileName);
}

void TWebBrowser::ExecuteJavaScript(const QString& script, std::function<void(const QVariant&)> done)
{
    if (m_engine)
        m_engine->runJavaScript(script, std::move(done));
}

void TWebBrowser::GoBack()
{
    if (m_engine)
        m_engine->back();
}

void TWebBrowser::GoForward()
{
    if (m_engine)
        m_engine->forward();
}

bool TWebBrowser::CanGoBack() const
{
    return m_engine && m_engine->canGoBack();
}

bool TWebBrowser::CanGoForward() const
{
    return m_engine && m_engine->canGoForward();
}

void TWebBrowser::StopLoading()
{
    if (m_engine)
        m_engine->stop();
}

void TWebBrowser::Reload()
{
    if (m_engine)
        m_engine->reload();
}

void TWebBrowser::PrintPage()
{
    if (m_engine)
        m_engine->printWithDialog(this);
}

void TWebBrowser::ZoomIn()
{
    if (m_engine)
        m_engine->setZoomFactor(qMin(5.0, m_engine->zoomFactor() * 1.25));
}

void TWebBrowser::ZoomOut()
{
    if (m_engine)
        m_engine->setZoomFactor(qMax(0.25, m_engine->zoomFactor() / 1.25));
}

void TWebBrowser::ZoomReset()
{
    if (m_engine)
        m_engine->setZoomFactor(1.0);
}

double TWebBrowser::ZoomFactor() const
{
    return m_engine ? m_engine->zoomFactor() : 1.0;
}

QString TWebBrowser::Title() const
{
    return m_engine ? m_engine->title() : QString();
}

QString TWebBrowser::CacheFolder() const
{
    return m_engine ? m_engine->cacheFolder() : QString();
}

QString TWebBrowser::CacheFolderName() const
{
    return m_engine ? m_engine->cacheFolderName() : QString();
}

} // namespace tavo
