/*
 * Builds, loads and saves the publication settings of the current project, and fetches the page
 * templates that are not on disk yet. Reset makes the defaults from the project texts and the
 * company's web site; IniRead then lays the ini values over them, so a missing key or file falls
 * back to a default. The template address and the source of the project texts sit in two
 * function-local statics that the setters change for the whole program. ExistOrDownload checks
 * address and folders before it walks the template table, and judges a template only by whether
 * its file exists.
 */
#include "settings/tavopubl.h"
#include "settings/webtemplates.h"

#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"
#include "settings/settingsfiles.h"

#include "foundation/shell.h"
#include "platform/hooks.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"

#include <QDir>

#include <span>
#include <utility>

namespace tavo {

// The flag picks the folder: seven entries go to the web templates folder, the last five to the
// project's publication folder. The loops over a caller's table take their length from this array,
// so adding an entry here lengthens what DownloadRules must supply.
const TPublTemplate kPublTemplates[12] = {
    {"_bs4index.html", true},     {"_home$index.html", true},   {"_home$indexnavbar.html", true},
    {"_indexleft.html", true},    {"_indexnavbar.html", true},  {"_sitemap.html", true},
    {"_directorymap.html", true}, {"_tavogallery.html", false}, {"_tavotable.html", false},
    {"panorama.jpg", false},      {"projectlogo.jpg", false},   {"tekeningen$home.html", false},
};

namespace {

const QString kSection = QString::fromLatin1(kPublSection);

// Built on first use, so a setter that runs during the static initialisation of another source
// file still finds a constructed string.
QString& templatesDownloadUrlOverride()
{
    static QString url;
    return url;
}

PublProjectTextsSource& projectTextsSource()
{
    static PublProjectTextsSource source;
    return source;
}

// The number comes from the paths, not from the last project text; that text only gives the
// description after its first blank. "1234 Nieuwbouw school" has its blank at 4 and gives
// "Nieuwbouw school"; "1234" alone has none and leaves the description empty. The remark stays
// empty here.
TPublProjectTexts defaultProjectTexts(const TProgramSettings& settings)
{
    TPublProjectTexts texts;
    texts.prnr = TPaths(settings).GetCurrentPrnr();
    const QString lastProject = settings.ThisUser.Get().MyLastProject.trimmed();
    const qsizetype blank = lastProject.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        texts.promschr = lastProject.mid(blank + 1).trimmed();
    return texts;
}

// An empty path gets a delimiter too and would then point at the root of the drive, so callers
// test the project folder for empty before they come here.
QString withDelimiter(const QString& path)
{
    return WithTrailingDelimiter(path, u'\\', EmptyFolder::GetsDelimiter);
}

} // namespace

QString TemplatesDownloadUrl()
{
    const QString& set = templatesDownloadUrlOverride();
    // An unset variable gives an empty text, which ExistOrDownload takes as no address. While no
    // address has been set, the environment is asked again at each call.
    return set.isEmpty() ? qEnvironmentVariable(kTemplatesDownloadUrlVariable) : set;
}

void SetTemplatesDownloadUrl(const QString& AUrl)
{
    templatesDownloadUrlOverride() = AUrl;
}

QString PublTemplateTargetName(const QString& ASource)
{
    if (ASource.startsWith(QLatin1Char('_')))
        return QLatin1Char('#') + ASource.mid(1);
    return ASource;
}

void SetPublProjectTextsSource(PublProjectTextsSource ASource)
{
    projectTextsSource() = std::move(ASource);
}

TPublProjectTexts PublProjectTexts(const TProgramSettings& ASettings)
{
    const PublProjectTextsSource& source = projectTextsSource();
    // Calling an empty std::function throws, hence the test. An installed source supplies all
    // three texts; a text it leaves empty is not filled in from the defaults.
    return source ? source() : defaultProjectTexts(ASettings);
}

// ---- TTavoPubl ----

void TTavoPubl::Reset(const TProgramSettings& ASettings)
{
    const TPublProjectTexts project = PublProjectTexts(ASettings);
    // The blank is added even when a part is empty: number "1234" without a description gives
    // "1234 ".
    PublTitle = project.prnr + QLatin1Char(' ') + project.promschr;
    PublSubTitle = project.prtoel;
    Publwebsite = ASettings.ThisCompany.Get().CompanyWebsite;
    PublMainpageIndex = 1;
    PublSitemapIndex = 2;
    PublItemsIndex = 2;
    PublLockIndex = 0;
}

void TTavoPubl::IniReadVars(TCustomIniFile* Ini)
{
    if (!Ini)
        return;
    // The member itself is the default, so a missing key keeps what the record held before. Called
    // on a record that was not reset, this would mix in values of an earlier project; IniRead
    // therefore resets first.
    PublTitle = Ini->ReadString(kSection, QStringLiteral("Title"), PublTitle);
    PublSubTitle = Ini->ReadString(kSection, QStringLiteral("SubTitle"), PublSubTitle);
    Publwebsite = Ini->ReadString(kSection, QStringLiteral("Website"), Publwebsite);
    PublMainpageIndex = Ini->ReadInteger(kSection, QStringLiteral("MainPageIndex"), PublMainpageIndex);
    PublSitemapIndex = Ini->ReadInteger(kSection, QStringLiteral("SitemapIndex"), PublSitemapIndex);
    PublItemsIndex = Ini->ReadInteger(kSection, QStringLiteral("ItemsIndex"), PublItemsIndex);
    PublLockIndex = Ini->ReadInteger(kSection, QStringLiteral("LockIndex"), PublLockIndex);
}

void TTavoPubl::IniWriteVars(TCustomIniFile* Ini) const
{
    if (!Ini)
        return;
    // The key names must match those in IniReadVars letter for letter in meaning: a key renamed in
    // one of the two is written but no longer found, and the default silently returns.
    Ini->WriteString(kSection, QStringLiteral("Title"), PublTitle);
    Ini->WriteString(kSection, QStringLiteral("SubTitle"), PublSubTitle);
    Ini->WriteString(kSection, QStringLiteral("Website"), Publwebsite);
    Ini->WriteInteger(kSection, QStringLiteral("MainPageIndex"), PublMainpageIndex);
    Ini->WriteInteger(kSection, QStringLiteral("SitemapIndex"), PublSitemapIndex);
    Ini->WriteInteger(kSection, QStringLiteral("ItemsIndex"), PublItemsIndex);
    Ini->WriteInteger(kSection, QStringLiteral("LockIndex"), PublLockIndex);
}

QString TTavoPubl::DefaultFilename(const TPaths& APaths)
{
    return APaths.GetProjectSubdir(APaths.GetrootPubl(), APaths.GetCurrentPrnr(),
                                   QString::fromLatin1(kPublIniName));
}

void TTavoPubl::IniRead(const QString& Afilename, const TProgramSettings& ASettings)
{
    Reset(ASettings);
    const QString filename = Afilename.isEmpty() ? DefaultFilename(TPaths(ASettings)) : Afilename;
    LogLine(QStringLiteral("<<< TTavoPubl iniRead(%1)").arg(filename));
    if (!settingsFileExists(filename)) {
        Reset(ASettings);
        ShowTimedMessage(QStringLiteral("TavoPubl instellingen: %1 nieuw gemaakt").arg(filename));
        return;
    }
    try {
        // A failure halfway may come after some members were already filled; the Reset in the
        // handler throws those away, so the record never mixes file values and defaults. Only
        // IniFileError is caught, other exceptions reach the caller.
        auto ini = openSettingsIni(filename);
        IniReadVars(ini.get());
    } catch (const IniFileError& e) {
        // A file that cannot be read leaves the defaults, so the form still
        // opens; saving it later writes a sound file.
        Reset(ASettings);
        LogLine(e.message());
        showSettingsMessage(QStringLiteral("TavoPubl.IniRead: %1 Niet gelukt!").arg(filename));
    }
}

bool TTavoPubl::IniWrite(const QString& Afilename, const TPaths& APaths) const
{
    const QString filename = Afilename.isEmpty() ? DefaultFilename(APaths) : Afilename;
    LogLine(QStringLiteral("<<< TTavoPubl iniWrite(%1)").arg(filename));
    QString reason;
    if (filename.isEmpty()) {
        // Without a publication folder the name would resolve to a bare
        // "tavopubl.ini" in whatever folder the program runs in.
        reason = QStringLiteral("geen publicatiemap van het huidige project");
    } else {
        try {
            auto ini = openSettingsIni(filename);
            IniWriteVars(ini.get());
            // Success is reported only after the save has returned; an IniFileError from opening,
            // writing or saving ends in the handler below.
            saveSettingsIni(*ini);
            return true;
        } catch (const IniFileError& e) {
            reason = e.message();
        }
    }
    // Both failures, no file name and a failed write, meet here. The reason goes to the log, while
    // the message box names just the file.
    LogLine(reason);
    showSettingsMessage(QStringLiteral("TavoPubl.IniWrite: %1 Niet gelukt!").arg(filename));
    return false;
}

namespace {

// Where a template is kept: the web templates folder or the project's own.
QString templateTarget(const TPublTemplate& entry, const QString& projectFolder,
                       const QString& templatesFolder)
{
    // The parts are joined without a separator, so both folders have to end in a delimiter.
    // withDelimiter sees to that for the project folder; the templates folder is used as
    // expandSettingsPath returns it.
    return (entry.inTemplatesFolder ? templatesFolder : projectFolder) +
           PublTemplateTargetName(QString::fromLatin1(entry.source));
}

} // namespace

bool TTavoPubl::templatesPresent(const TPaths& APaths, const DownloadRules& Arules) const
{
    const QString projectDir = GetProjectDirectory(APaths.GetrootPubl(), APaths.GetCurrentPrnr());
    if (projectDir.isEmpty())
        return false;
    const QString projectFolder = withDelimiter(projectDir);
    const QString templatesFolder = expandSettingsPath(APaths.GetRootTemplatesWww());
    // The rules hold a bare pointer without a length. A table with fewer than twelve entries would
    // be read past its end, and entries after the twelfth are ignored.
    for (const TPublTemplate& entry : std::span(Arules.templates, std::size(kPublTemplates))) {
        if (!settingsFileExists(templateTarget(entry, projectFolder, templatesFolder)))
            return false;
    }
    return true;
}

bool TTavoPubl::ExistOrDownload(const TPaths& APaths) const
{
    return ExistOrDownload(APaths, DownloadRules{});
}

bool TTavoPubl::ExistOrDownload(const TPaths& APaths, const DownloadRules& Arules) const
{
    const QString baseUrl = TemplatesDownloadUrl();
    // Without the maker's address only a missing template is worth a word.
    if (baseUrl.isEmpty() && templatesPresent(APaths, Arules)) {
        LogLine(QStringLiteral("Sjablonen aanwezig; geen adres van de sjablonenmap ingesteld"));
        return true;
    }
    // Reached when a template is missing or the project folder was not found. The notice names the
    // environment variable so that the user knows what to set.
    if (baseUrl.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Sjablonen downloaden: geen adres van de sjablonenmap ingesteld (%1)")
                             .arg(QString::fromLatin1(kTemplatesDownloadUrlVariable)));
        return false;
    }
    const QString prnr = APaths.GetCurrentPrnr();
    const QString projectDir = GetProjectDirectory(APaths.GetrootPubl(), prnr);
    if (projectDir.isEmpty()) {
        // Without it the project files would land in the root of the drive.
        ShowTimedMessage(
            QStringLiteral("Sjablonen downloaden: publicatiemap van project %1 niet gevonden").arg(prnr));
        return false;
    }
    const QString templatesRoot = expandSettingsPath(APaths.GetRootTemplates());
    // Tested before the web templates folder is made: mkpath also creates missing parents and
    // would otherwise build a whole new tree under a root that does not exist.
    if (Arules.needTemplatesRoot && !settingsFolderExists(templatesRoot)) {
        ShowTimedMessage(
            QStringLiteral("Sjablonen downloaden: sjablonenmap %1 niet gevonden").arg(templatesRoot));
        return false;
    }
    const QString projectFolder = withDelimiter(projectDir);
    const QString templatesFolder = expandSettingsPath(APaths.GetRootTemplatesWww());
    if (!settingsFolderExists(templatesFolder) && !QDir().mkpath(LocalPath(templatesFolder))) {
        ShowTimedMessage(
            QStringLiteral("Sjablonen downloaden: sjablonenmap %1 niet gevonden").arg(templatesFolder));
        return false;
    }

    // One failure makes the result false for good, but the loop goes on. Files already present
    // count as fetched, so a repeated call tries only what is still missing.
    bool allPresent = true;
    for (const TPublTemplate& entry : std::span(Arules.templates, std::size(kPublTemplates))) {
        const QString target = templateTarget(entry, projectFolder, templatesFolder);
        if (settingsFileExists(target))
            continue;
        // The server name keeps its "_" while the local name has "#", which in a web address would
        // start a fragment. "_sitemap.html" is fetched under that name and stored as
        // "#sitemap.html". The base address must end in "/", since nothing is put in between.
        const QString url = baseUrl + QString::fromLatin1(entry.source);
        QString error;
        if (!DownloadToFile(url, target, &error)) {
            allPresent = false;
            LogLine(error);
            if (Arules.showFailures)
                ShowTimedMessage(QStringLiteral("Downloading IfNotExist(%1 to %2) failed").arg(url, target));
        }
    }
    return allPresent;
}

} // namespace tavo
