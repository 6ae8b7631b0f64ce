#pragma once

// The working rows of the older programs. They are the newer rows except for
// the document row's formula, which keeps the placeholder of an empty column
// (the newer row drops that folder level), and the publication templates.

#include "foundation/shell.h"
#include "settings/imageitem.h"
#include "settings/tavopubl.h"
#include "settings/tavorows.h"

namespace legacy {

using tavo::TTavoImageBS;
using tavo::TTavoProject;
using tavo::TTavoRec;
using tavo::TTavoTek;

class TTavoDoc : public tavo::TTavoDoc
{
public:
    // Every column's placeholder by its cleaned value; a value that is (or
    // cleans to) empty leaves its placeholder in place.
    QString formule(const QString& AStr) const override;
};

// The publication settings of a project. The older programs put the
// Bootstrap index template in the project's publication folder with the
// other project files, make the web templates folder when it is missing and
// only log a failed download.
class TTavoPubl : public tavo::TTavoPubl
{
public:
    bool ExistOrDownload(const tavo::TPaths& APaths) const;
};

extern const tavo::TPublTemplate kLegacyPublTemplates[12];

// Downloads the address to the file; false when it failed.
inline bool WebFileDownload(const QString& AUrl, const QString& AFile)
{
    return tavo::DownloadUrlToFile(AUrl, AFile);
}

} // namespace legacy
