/*
 * Log hooks go in first, whatever the platform; the dialogs follow unless the platform is an
 * invisible one.
 */
#include "settings/programsetup_ui.h"

#include "settings/programlog.h"
#include "settings/timedmessage_ui.h"

#include "platform/userinteraction_ui.h"
#include "platform/winenv.h"

#include <QGuiApplication>

namespace tavo {

// Needs the QGuiApplication to exist: before that the platform name is empty, matches neither name
// below, and the dialogs would be installed.
void InstallProgramServices()
{
    ReadLocalTimeZoneOnce();
    InstallSettingsHooks();
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    InstallQtUserInteraction();
    InstallTimedMessageBoxes();
}

} // namespace tavo
