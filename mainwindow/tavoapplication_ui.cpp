#include "mainwindow/tavoapplication_ui.h"

#include "foundation/webbrowser_ui.h"
#include "settings/programlog.h"

#include <QClipboard>

namespace tavo {

std::function<void(const QString& message)>& ApplicationExceptionHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

bool ApplicationEndNeeded()
{
    return TWebBrowser::EngineLoaded() || QGuiApplication::clipboard()->ownsClipboard();
}

bool TTavoApplication::notify(QObject* receiver, QEvent* event)
{
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("onbekende fout");
    }
    if (ApplicationExceptionHandler())
        ApplicationExceptionHandler()(message);
    else
        LogLine(QStringLiteral("!!! ApplicationEvents1Exception:") + message);
    return false;
}

} // namespace tavo
