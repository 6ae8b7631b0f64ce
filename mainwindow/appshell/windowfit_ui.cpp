#include "mainwindow/appshell/windowfit_ui.h"

#include "foundation/formplacement_ui.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace tavo {

namespace {

// The show event comes before the window is mapped: the window appears
// where it fits.
class TScreenFit : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && fitted(widget->windowType()))
                FitWindowIntoScreen(widget);
        }
        return false;
    }

private:
    // Menus, tool tips and the splash place themselves.
    static bool fitted(Qt::WindowType type)
    {
        return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
    }
};

} // namespace

QObject* InstallWindowFitting(QCoreApplication& application)
{
    auto* fit = new TScreenFit(&application);
    application.installEventFilter(fit);
    return fit;
}

} // namespace tavo
