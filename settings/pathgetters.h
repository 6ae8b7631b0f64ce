#pragma once

// The paths, addresses and account texts that the rest of the programs take
// from the settings of the run (ProgramSettings()). Results are texts in Windows form
// ("K:\Tekst\1010 Omschrijving\"); "expanded" means the path template is
// expanded, "+ delimiter" that a trailing "\" is added when the text ends in
// neither "\" nor "/", "+ slash" that a trailing "/" is added when missing.
//
// The getters never fail: a folder that is not there gives "" or a path that
// does not exist.

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace tavo {

// Raised for a file name that holds characters that no path may hold
// (GetPublFile).
class EInvalidPathError : public std::runtime_error
{
public:
    explicit EInvalidPathError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The current project number: the first word of the user's last project,
// normalised (NormalizePrnr). A program's current project
// (settings/currentproject.h) gives the same number.
QString GetCurrentPrnr();

// The project's folder under a root formula + delimiter + the sub-path; an
// empty project number means the current one; "" when the folder is not found.
QString GetProjectSubdir(const QString& ARootFormula, const QString& Aprnr, const QString& ASubPath);

// The names of the root's subfolders that are project folders
// (IsProjectDirName), in name order; the list is cleared first.
void ListProjectDirs(const QString& ARoot, QStringList& AStrings);

// ---- roots of the project folders ----
QString GetRootIndex(); // IndexRoot expanded + delimiter
// The current project's folder of the stream Tekst, Ingekomen, Publ, Historie
// on the cloud in use.
QString GetRootSearch();
QString GetRootIngekomen();
QString GetrootPubl();
QString GetRootHistory();
// The same for a given project number.
QString GetRootSearchOf(const QString& Aprnr);
QString GetRootIngekomenOf(const QString& Aprnr);
QString GetrootPublOf(const QString& Aprnr);
QString GetRootHistoryOf(const QString& Aprnr);
QString GetPublRemoteIni();   // publication folder\PublRemote.ini
QString GetWebDocsIndexIni(); // publication folder\webdocsindex.ini
// The name in the current project's publication folder. Raises
// EInvalidPathError for a name with characters invalid in paths.
QString GetPublFile(const QString& AName);
QString GetRootScans();        // ScansRoot expanded + delimiter
QString GetrootIcons();        // IconsRoot expanded + delimiter
QString GetRootTemplates();    // TemplatesRoot as stored
QString GetRootTemplatesWww(); // TemplatesRoot + delimiter + "www\"
QString GetAppsRoot();         // AppsRoot expanded
QString GetTempHtmlRoot();     // TempHtmlRoot expanded + delimiter
QString GetMyTempDir();        // the user's MyTempDir expanded + delimiter
QString GetUserAppdataDir();   // "k:\Appdata\users\<USERNAME>\"
QString GetChartPublicDir();
QString GetChartProjectDir();
QString GetChartManagementDir();
// "%TAVODRIVE%\Appdata\netwtavo.ini" expanded (and logged).
QString GetNetwTavoIni();

// ---- web and FTP ----
QString GetHttpWWWRoot();                        // HttpWWWroot + slash
QString GetHttpWWWProject(const QString& Aprnr); // ... + number + "/"
QString GetFtpRoot();                            // FtpRoot as stored
QString GetFtpRootUrl(const QString& APart);     // FtpRoot + slash + part
QString GetFtpDocsUrl(const QString& Aprnr);     // FtpRoot + slash + number + "/docs"
QString GetMyCompanyWebDocsLocation();
QString GetReferenceStr();
QString GetMailPre();
QString GetMailPost();
QString GetPublPre();
QString GetPublPost();
bool PublishForwardEnabled(); // Publishforward = "1"

// ---- the user's accounts (passwords in their stored form) ----
QString GetMyFtpSite();
QString GetMyFtpDir(); // + slash
QString GetMyFtpUser();
QString GetMyFtpPassword();
QString GetMyFtpProjTemplDir();
QString GetMySmsUser();
QString GetMySmsFrom();
QString GetMySmsPassword();

// ---- companion programs ----
QString GetContactManagerExe();  // ProgramsFolder + "TAVOcontact.exe"
QString GetDrawingRegisterExe(); // ProgramsFolder + "TAVOversie.exe"
// The local file of a program of the suite: the settings' name (such as
// GetContactManagerExe) when that file is there, else `plainName` in the same
// folder (the name on Linux) when it is executable, else `plainName` beside the
// running program (where an installation puts the whole suite); "" when none
// exists.
QString SuiteProgramFile(const QString& configuredExe, const QString& plainName);
QString GetPublisherExe();

// The folder + delimiter (when missing) + the name.
QString PathJoin(const QString& AFolder, const QString& AName);

// ---- listings and checks ----
// The values of the environment that matter for the settings, one
// "name=value" per line joined by CR LF.
QString EnvironmentInfo();
// Tests the project and program folders in a fixed order and adds one line
// per folder ("label:folder<(ok)" or "label:folder(not found)") to the memo,
// stopping at the first that is missing; the last line says whether all
// passed ("Check directories====OK").
void CheckDirectories(QStringList& AMemo);

} // namespace tavo
