#pragma once

// The small collection and web index of a demo project, for the demo
// Tavodrive of a first run: a few links of each kind the trees know (saved
// searches and filters of the registers, a document, a web page) and a web
// menu with themes and a web user.

#include <QString>

namespace tavo {

// Writes "project.dat" and "menuacces.dat" into the project's text folder
// (made when missing), each only when it is not there yet. False with the
// reason in *error when a file could not be written.
bool WriteDemoTrees(const QString& textFolder, const QString& projectText, QString* error = nullptr);

// The portal of a demo project on the upload list, as the main program's
// "publish project" makes it from the web index (home page, start page,
// sitemap and the site's common files, written into the project's
// publication folder), handed over for the publishing program in
// "PublRemote.ini" there with `serverFolder` as the server location. Only
// when that file is not there yet. False with the reason in *error.
bool WriteDemoUploadList(const QString& textFolder, const QString& publFolder, const QString& templatesFolder,
                         const QString& projectText, const QString& serverFolder, QString* error = nullptr);

} // namespace tavo
