/*
 * Switches the stream buttons and the side bar to a menu mode and stores that mode; either bar may
 * be null.
 */
#include "mainwindow/displaymodes_ui.h"

#include "mainwindow/sidebar_ui.h"

#include "settings/globals.h"

#include <QToolBar>

namespace tavo {

QString HamburgerIndexSet(int index, QToolBar* streamButtons, TSideBar* sideBar, TUserSettings& user)
{
    const bool sideBarShown = index >= 1 && index <= 3;
    // An index outside 0-3 leaves the side bar as it was, yet shows the stream buttons and records
    // 0.
    if (sideBar && (index == 0 || sideBarShown)) {
        sideBar->SetShown(sideBarShown);
        if (index == 1)
            sideBar->Close();
    }
    // In mode 2 the side bar takes the stream buttons' place.
    if (streamButtons) {
        streamButtons->setVisible(index != 2);
        if (index != 2)
            streamButtons->setEnabled(true);
    }
    user.Edit()->MyMenuMode = (index >= 0 && index <= 3) ? index : 0;
    return QStringLiteral("Hamburgerindex=%1").arg(index);
}

} // namespace tavo
