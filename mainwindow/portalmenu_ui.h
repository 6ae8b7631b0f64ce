#pragma once

// Puts the portal's page commands into the main window: the menu "Portaal"
// before "Help", working on the window's stream dataset and grid selection,
// the record's files, the web index and the publisher window's upload list.

namespace tavo {

class TFormPIndex;
class TFormTavoFTP;
class TPortalPublishing;
class TWebAccess;

// What the menu made, owned by the window.
struct TPortalMenu
{
    TPortalPublishing* publishing = nullptr;
    TWebAccess* access = nullptr;
};

TPortalMenu InstallPortalMenu(TFormPIndex& form);

// The program's publisher window (nullptr when there is none).
TFormTavoFTP* PortalPublisher(TFormPIndex& form);

} // namespace tavo
