#pragma once

// The small collection and web index of a demo project, for the demo
// Tavodrive of a first run: a few links of each kind the trees know (saved
// searches and filters of the registers, a document, a web page) and a web
// menu with themes and a web user.

#include "webportal/treewizards.h"

#include <QString>

namespace tavo {

class TProgramSettings;

// Writes "project.dat", "menuacces.dat" and "menuacces.txt" into the
// project's text folder (made when missing), each only when it is not there
// yet. The web index is the one the webmenu wizard makes on the web root
// with the project's themes, as a user then readies it for publishing: the
// project item and the themes checked, "Ingekomen" locked for the demo's
// web user. False with the reason in *error when a file could not be
// written.
bool WriteDemoTrees(const QString& textFolder, const QString& projectText, QString* error = nullptr,
                    const QString& webRoot = QString(), const ThemeSource& themes = ThemeSource());

// The demo's web user, who may open the locked menu.
inline constexpr const char* kDemoWebUser = "opdrachtgever@example.nl";

// The portal of a demo project on the upload list, as the main program's
// "publish project" makes it from the web index (home page, start page,
// sitemap and the site's common files, written into the project's
// publication folder), handed over for the publishing program in
// "PublRemote.ini" there with `serverFolder` as the server location. Only
// when that file is not there yet. The pages take the web root and the
// current project of the settings. False with the reason in *error.
bool WriteDemoUploadList(const TProgramSettings& settings, const QString& textFolder,
                         const QString& publFolder, const QString& templatesFolder,
                         const QString& projectText, const QString& serverFolder, QString* error = nullptr);

} // namespace tavo
