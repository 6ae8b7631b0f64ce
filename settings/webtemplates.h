#pragma once

// The program's links with the maker's web server: the web-page templates of
// the templates folder and their download, a user's settings package and the
// per-company files of the "companies" folder, the web users of a project
// portal, and the mail and search addresses the program opens.
//
// Every server address is a deployment setting (an environment variable);
// there is no built-in host. Downloads go through DownloadUrlToFile, with the
// certificate checked against DownloadCaFile() when one is set, else against
// the system's trusted roots.

#include <QString>
#include <QStringList>

namespace tavo {

class TPaths;

class TProgramSettings;
class TTavoUser;

struct TDownloadReport;

// ---- deployment settings ----

// The maker's web folder of customer companies, ending in "/companies/".
inline constexpr const char* kCompaniesBaseUrlVariable = "TAVO_COMPANIES_BASE_URL";
// Hosts of the social and the professional network's search pages.
inline constexpr const char* kSocialSearchUrlVariable = "TAVO_SOCIAL_SEARCH_URL";
inline constexpr const char* kProfessionalSearchUrlVariable = "TAVO_PROFESSIONAL_SEARCH_URL";
// A certificate file (PEM) that the program's downloads trust instead of the
// system's roots, for a server with a certificate of the office's own.
inline constexpr const char* kDownloadCaFileVariable = "TAVO_DOWNLOAD_CA_FILE";

// The value of a deployment setting's environment variable, trimmed.
QString DeploymentSetting(const char* variable);

QString CompaniesBaseUrl();
QString SocialSearchUrl();
QString ProfessionalSearchUrl();
QString DownloadCaFile();

// DownloadUrlToFile with the deployment's certificate file.
bool DownloadToFile(const QString& url, const QString& file, QString* error = nullptr,
                    TDownloadReport* report = nullptr);

// ---- web templates ----

// A bare name ("#sitemap.html") in the web templates folder; a name with a
// folder stays as it is. When the file is missing: with `AShowNotice` the
// notice "GetWwwTemplate: File not available:" first, then
// DownloadWwwTemplate. The path when the file is (now) there, else "".
QString GetWwwTemplate(const TPaths& APaths, const QString& AName, bool AShowNotice);
// The template's text as lines; false when it is not there.
bool LoadWwwTemplate(const TPaths& APaths, QStringList& AStrings, const QString& AName);
// Expert mode only: fetches the template address + the file's name with every
// "#" as "_" into the file. An existing file is never replaced (true, nothing
// fetched). Reports "Downloaded:%s" or "Download failed:%s"; outside expert
// mode "You need to be in expertmode to install:%s" and false.
bool DownloadWwwTemplate(const QString& AFilename);

// ---- settings download ----

struct TEmailParts
{
    QString user;
    QString domain;
};
// Blanks removed; before and after the first "@", each with "." as "_".
// Without "@" the message "... is not a legal e-mail address" and empty parts.
TEmailParts SplitEmailAddress(const QString& AEmail);
// The home folder + "\Velkaro\AllInOne.ixi".
QString AllInOneIxiFile();
// The same, with its folder made when missing.
QString GetAllInOneIxiPath();
// The company folder of an address: CompaniesBaseUrl + domain + "/" + user +
// "/" (lower case when `lowerCase`); "" without a companies address.
QString CompanyFolderUrl(const TEmailParts& AParts, bool lowerCase);
// Downloads the address's settings package over the old one (https only;
// the file readable by the user alone) and, after the user's OK, reads it
// into the settings. False when the old package
// could not be removed, the download failed, or the reading failed.
bool SettingsDownload(const QString& AEmail, TProgramSettings& settings, QString* error = nullptr);
// Reads system, user and company settings from the package, in that order;
// false (with the notice "Error Reading Decrypted Settings") at the first
// reader that fails.
bool ReadDecryptedSettings(const QString& AFilename, TProgramSettings& settings, QString* error = nullptr);
// Fetches <company folder>[ASub/]AName.ini into the temporary folder (https
// only; the file readable by the user alone).
bool DownloadCompanyIni(const QString& AEmail, const QString& AName, const QString& ASub);
// DownloadCompanyIni, then [user] UserID of the file (deleted once read).
QString DownloadUserIdFromCompanyIni(const QString& AEmail, const QString& AName, const QString& ASub);

// ---- web users of a project portal ----

// The user's line of the portal's password list: only an "address:hash" line
// whose address is the one asked for (any case), with no blanks or control
// characters in it; else "". Only the first line of the answer counts.
QString ParseWebUserLine(const QString& AAnswer, const QString& AEmail);
// Fetches "login.txt" of the address's company folder (https only) and
// returns its checked first line; "" on any failure.
QString WebUserLookup(const QString& AEmail);
// Merges the looked-up lines of the addresses into the user list.
void WebUsersClassify(const QStringList& AEmails, QStringList& AUsers);

// ---- addresses and mail ----

// UTF-8 percent-encoding: everything but 0-9, A-Z and a-z as "%XX".
QString PercentEncode(const QString& AText);
// "mailto:" + ATo, then subject, body (percent-encoded), cc and bcc when
// given, the first after "?" and the others after "&".
QString MailtoUrl(const QString& ATo, const QString& ASubject, const QString& ABody, const QString& ACc,
                  const QString& ABcc);
bool OpenMailto(const QString& ATo, const QString& ASubject, const QString& ABody, const QString& ACc,
                const QString& ABcc);
bool OpenMailtoIfAddress(const QString& ATo, const QString& ASubject, const QString& ABody,
                         const QString& ACc, const QString& ABcc);
QString LastNameWithoutPrefix(const QString& AName);
QString TwitterSearchUrl(const QString& AWord1, const QString& AWord2);
QString LinkedInSearchUrl(const QString& AWord1, const QString& AWord2);
bool WebFileDownload(const QString& AUrl, const QString& AFilename);

// The manual's page: the group's page for a user named in the group's user
// list (comma-separated, whole names, any case) or with a mail address in the
// group's mail domain; else the general page. "" when none is set.
inline constexpr const char* kManualPageUrlVariable = "TAVO_MANUAL_PAGE_URL";
inline constexpr const char* kGroupManualPageUrlVariable = "TAVO_GROUP_MANUAL_PAGE_URL";
inline constexpr const char* kManualGroupUsersVariable = "TAVO_MANUAL_GROUP_USERS";
inline constexpr const char* kManualGroupMailDomainVariable = "TAVO_MANUAL_GROUP_MAIL_DOMAIN";
QString ManualPageUrl();
QString GroupManualPageUrl();
QString GetManualPageUrl(const TTavoUser& user);

// The help and reference pages the main window opens (deployment settings;
// "" when not set, and their commands are then disabled): the folder of the
// online help pages (ending in "/"), the help document on publishing, the
// start page of a web search engine, the HTML-editor page, and the home page
// of the browser window.
inline constexpr const char* kHelpPagesUrlVariable = "TAVO_HELP_PAGES_URL";
inline constexpr const char* kPublishHelpUrlVariable = "TAVO_PUBLISH_HELP_URL";
inline constexpr const char* kWebSearchStartUrlVariable = "TAVO_WEB_SEARCH_START_URL";
inline constexpr const char* kHtmlEditorPageUrlVariable = "TAVO_HTML_EDITOR_PAGE_URL";
inline constexpr const char* kBrowserHomeUrlVariable = "TAVO_BROWSER_HOME_URL";
// The program's what's-new page, which the main browser opens at start.
inline constexpr const char* kWhatsNewUrlVariable = "TAVO_WHATS_NEW_URL";
// The Microsoft Teams web address of the main program's "Login".
inline constexpr const char* kTeamsLoginUrlVariable = "TAVO_TEAMS_LOGIN_URL";
// The maker's remote-support, forum and demo-video pages.
inline constexpr const char* kQuickSupportUrlVariable = "TAVO_QUICK_SUPPORT_URL";
inline constexpr const char* kForumUrlVariable = "TAVO_FORUM_URL";
inline constexpr const char* kDemoVideosUrlVariable = "TAVO_DEMO_VIDEOS_URL";
// The help page shown when neither the file server nor the database can be
// reached.
inline constexpr const char* kStorageHelpUrlVariable = "TAVO_STORAGE_HELP_URL";
// The office's shared project pages of the responsive project overview: the
// base address of the public project pages (ending in "/"; the web root when
// not set) and the overview file written ("bsprojects.html" in the user's
// temporary folder when not set).
inline constexpr const char* kProjectPagesBaseVariable = "TAVO_PROJECT_PAGES_BASE";
inline constexpr const char* kProjectOverviewFileVariable = "TAVO_PROJECT_OVERVIEW_FILE";
QString ProjectPagesBase(const TPaths& APaths);
QString ProjectOverviewFile(const TPaths& APaths);
QString HelpPagesUrl();
QString PublishHelpUrl();
// A public search engine's start page unless set otherwise.
QString WebSearchStartUrl();
QString HtmlEditorPageUrl();
QString StorageHelpUrl();
QString BrowserHomeUrl();
QString WhatsNewUrl();
QString TeamsLoginUrl();

// ---- settings file in the older layout ----

// Writes the settings' locations, application, letter and template settings
// to the file. A missing file is made only after the user's OK; No writes
// nothing. False (after a message) when nothing was written.
bool AllUsersIniWrite(const QString& AFilename, const TProgramSettings& settings);

} // namespace tavo
