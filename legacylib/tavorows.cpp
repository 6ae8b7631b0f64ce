#include "legacylib/tavorows.h"

namespace legacy {

QString TTavoDoc::formule(const QString& AStr) const
{
    return expandPlaceholders(AStr, false);
}

const tavo::TPublTemplate kLegacyPublTemplates[12] = {
    {"_bs4index.html", false},    {"_home$index.html", true},   {"_home$indexnavbar.html", true},
    {"_indexleft.html", true},    {"_indexnavbar.html", true},  {"_sitemap.html", true},
    {"_directorymap.html", true}, {"_tavogallery.html", false}, {"_tavotable.html", false},
    {"panorama.jpg", false},      {"projectlogo.jpg", false},   {"tekeningen$home.html", false},
};

bool TTavoPubl::ExistOrDownload(const tavo::TPaths& APaths) const
{
    DownloadRules rules;
    rules.templates = kLegacyPublTemplates;
    rules.needTemplatesRoot = false;
    rules.showFailures = false;
    return tavo::TTavoPubl::ExistOrDownload(APaths, rules);
}

} // namespace legacy
