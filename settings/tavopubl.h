#pragma once

// The web publication settings of a project site: the portal's title,
// subtitle and customer web site and the menu entries that serve as main
// page, site map, item list and lock. They live in "tavopubl.ini" (section
// [Publ]) in the project's publication folder; the program's record is
// the settings' ThisPubl, and each routine is handed the settings (or the
// paths) it reads.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace tavo {

class TCustomIniFile;
class TPaths;
class TProgramSettings;

inline constexpr const char* kPublIniName = "tavopubl.ini";
inline constexpr const char* kPublSection = "Publ";

// ---- where the page templates come from ----

// Environment variable that gives the address of the template folder on the
// maker's project web server (ending in "/tavotemplates/"); there is no
// built-in host.
inline constexpr const char* kTemplatesDownloadUrlVariable = "TAVO_TEMPLATES_DOWNLOAD_URL";

// The template folder's address: the value set with SetTemplatesDownloadUrl,
// else the environment variable above, else "".
QString TemplatesDownloadUrl();
// Sets the address for this run; an empty text falls back to the environment.
void SetTemplatesDownloadUrl(const QString& AUrl);

// One standard template: its name on the server and whether it belongs in
// the templates folder (else in the project's publication folder).
struct TPublTemplate
{
    const char* source;
    bool inTemplatesFolder;
};
// The templates ExistOrDownload fetches, in order.
extern const TPublTemplate kPublTemplates[12];
// The local name of a template: a leading "_" becomes "#" ("_sitemap.html"
// is kept as "#sitemap.html"); other names stay.
QString PublTemplateTargetName(const QString& ASource);

// ---- the project the defaults come from ----

// The project variables the defaults are made of: number, description
// (promschr) and remark (prtoel).
struct TPublProjectTexts
{
    QString prnr;
    QString promschr;
    QString prtoel;
};
using PublProjectTextsSource = std::function<TPublProjectTexts()>;
// The database module, which fills the project variables when a project is
// opened, installs their source here; an empty source restores the default:
// the settings' current project number (TPaths::GetCurrentPrnr), the rest of
// the user's last project text as description, and no remark.
void SetPublProjectTextsSource(PublProjectTextsSource ASource);
TPublProjectTexts PublProjectTexts(const TProgramSettings& ASettings);

// ---- the record ----

class TTavoPubl
{
public:
    QString PublTitle;
    QString PublSubTitle;
    QString Publwebsite;
    qint32 PublMainpageIndex = 1;
    qint32 PublSitemapIndex = 2;
    qint32 PublItemsIndex = 2;
    qint32 PublLockIndex = 0;

    // Title: project number + " " + description; subtitle: the project's
    // remark; web site: the company's; indexes 1, 2, 2, 0.
    void Reset(const TProgramSettings& ASettings);

    // The seven keys of [Publ], each read with the current value as default;
    // nothing happens for a null ini.
    void IniReadVars(TCustomIniFile* Ini);
    void IniWriteVars(TCustomIniFile* Ini) const;

    // Resets, then reads the file (empty: DefaultFilename). A missing file
    // keeps the defaults, shows a timed notice and is not created; a file
    // that cannot be read is reported and also leaves the defaults.
    void IniRead(const QString& Afilename, const TProgramSettings& ASettings);
    // Writes the file (empty: DefaultFilename). False, after one message
    // box, when there is no file name (no publication folder) or the file
    // cannot be written; the record keeps its values.
    bool IniWrite(const QString& Afilename, const TPaths& APaths) const;

    // "tavopubl.ini" in the current project's publication folder; "" when
    // there is no current project or its folder is not found.
    static QString DefaultFilename(const TPaths& APaths);

    // Downloads the standard page templates that are missing: the page
    // templates into the web templates folder (GetRootTemplatesWww, where the
    // portal reads them), the rest into the current project's publication
    // folder. An existing file is never replaced; a failed download is
    // reported and the next one follows. Nothing is fetched without a
    // template address, and nothing for a folder that is not found. False
    // when anything was not fetched.
    bool ExistOrDownload(const TPaths& APaths) const;

    // The same with another placement of the templates (twelve entries),
    // with or without a templates root that must already exist (without, the
    // web templates folder is made with its parents), and with or without a
    // message for each failed download (failures are logged either way).
    struct DownloadRules
    {
        const TPublTemplate* templates = kPublTemplates;
        bool needTemplatesRoot = true;
        bool showFailures = true;
    };
    bool ExistOrDownload(const TPaths& APaths, const DownloadRules& Arules) const;

private:
    // Whether every template is in its place already.
    bool templatesPresent(const TPaths& APaths, const DownloadRules& Arules) const;
};

} // namespace tavo
