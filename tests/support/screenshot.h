#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace tavotest {

// Saves a picture of the widget, for a look by eye, as <name>.png in the
// folder TAVO_SCREENSHOT_DIR names; nothing when it is not set.
inline void saveScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        widget.grab().save(folder + "/" + name + ".png");
}

} // namespace tavotest
