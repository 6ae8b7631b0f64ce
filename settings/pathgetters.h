#pragma once

// The paths, addresses and account texts that the rest of the programs take
// from the settings. Results are texts in Windows form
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

class TCurrentProject;
class TProgramSettings;
class TTavoSystem;
class TTavoUser;

// The getters over the settings they are handed. A part that holds its
// settings asks `TPaths(settings).GetRootSearch()`; one that holds the
// program's current project as well hands it too, so that the current
// project number is the project's. The object holds references only: make
// it where it is used.
class TPaths
{
public:
    explicit TPaths(const TProgramSettings& settings) : m_settings(settings) {}
    TPaths(const TProgramSettings& settings, const TCurrentProject& project)
        : m_settings(settings), m_project(&project)
    {
    }

    // The current project number: the first word of the user's last
    // project, normalised (NormalizePrnr); the current project's number when
    // one was handed (the same number).
    QString GetCurrentPrnr() const;

    // The project's folder under a root formula + delimiter + the sub-path;
    // an empty project number means the current one; "" when the folder is
    // not found.
    QString GetProjectSubdir(const QString& ARootFormula, const QString& Aprnr,
                             const QString& ASubPath) const;

    // The names of the root's subfolders that are project folders
    // (IsProjectDirName with the system's number width), in name order; the
    // list is cleared first.
    void ListProjectDirs(const QString& ARoot, QStringList& AStrings) const;

    // ---- roots of the project folders ----
    QString GetRootIndex() const; // IndexRoot expanded + delimiter
    // The current project's folder of the stream Tekst, Ingekomen, Publ,
    // Historie on the cloud in use.
    QString GetRootSearch() const;
    QString GetRootIngekomen() const;
    QString GetrootPubl() const;
    QString GetRootHistory() const;
    // The same for a given project number.
    QString GetRootSearchOf(const QString& Aprnr) const;
    QString GetRootIngekomenOf(const QString& Aprnr) const;
    QString GetrootPublOf(const QString& Aprnr) const;
    QString GetRootHistoryOf(const QString& Aprnr) const;
    QString GetPublRemoteIni() const;   // publication folder\PublRemote.ini
    QString GetWebDocsIndexIni() const; // publication folder\webdocsindex.ini
    // The name in the current project's publication folder. Raises
    // EInvalidPathError for a name with characters invalid in paths.
    QString GetPublFile(const QString& AName) const;
    QString GetRootScans() const;        // ScansRoot expanded + delimiter
    QString GetrootIcons() const;        // IconsRoot expanded + delimiter
    QString GetRootTemplates() const;    // TemplatesRoot as stored
    QString GetRootTemplatesWww() const; // TemplatesRoot + delimiter + "www\"
    QString GetAppsRoot() const;         // AppsRoot expanded
    QString GetTempHtmlRoot() const;     // TempHtmlRoot expanded + delimiter
    QString GetMyTempDir() const;        // the user's MyTempDir expanded + delimiter
    QString GetChartPublicDir() const;
    QString GetChartProjectDir() const;
    QString GetChartManagementDir() const;

    // ---- web and FTP ----
    QString GetHttpWWWRoot() const;                        // HttpWWWroot + slash
    QString GetHttpWWWProject(const QString& Aprnr) const; // ... + number + "/"
    QString GetFtpRoot() const;                            // FtpRoot as stored
    QString GetFtpRootUrl(const QString& APart) const;     // FtpRoot + slash + part
    QString GetFtpDocsUrl(const QString& Aprnr) const;     // FtpRoot + slash + number + "/docs"
    QString GetMyCompanyWebDocsLocation() const;
    QString GetReferenceStr() const;
    QString GetMailPre() const;
    QString GetMailPost() const;
    QString GetPublPre() const;
    QString GetPublPost() const;
    bool PublishForwardEnabled() const; // Publishforward = "1"

    // ---- the user's accounts (passwords in their stored form) ----
    QString GetMyFtpSite() const;
    QString GetMyFtpDir() const; // + slash
    QString GetMyFtpUser() const;
    QString GetMyFtpPassword() const;
    QString GetMySmsFrom() const;

    // ---- companion programs ----
    QString GetContactManagerExe() const;  // ProgramsFolder + "TAVOcontact.exe"
    QString GetDrawingRegisterExe() const; // ProgramsFolder + "TAVOversie.exe"

    // ---- listings and checks ----
    // The values of the environment that matter for the settings, one
    // "name=value" per line joined by CR LF.
    QString EnvironmentInfo() const;
    // Tests the project and program folders in a fixed order and adds one
    // line per folder ("label:folder<(ok)" or "label:folder(not found)") to
    // the memo, stopping at the first that is missing; the last line says
    // whether all passed ("Check directories====OK").
    void CheckDirectories(QStringList& AMemo) const;

private:
    const TTavoSystem& system() const;
    const TTavoUser& user() const;
    QString streamFolderOf(const QString& Aprnr, const QString& Astream) const;

    const TProgramSettings& m_settings;
    const TCurrentProject* m_project = nullptr;
};

// ---- getters that read no settings ----

QString GetUserAppdataDir(); // "k:\Appdata\users\<USERNAME>\"
// "%TAVODRIVE%\Appdata\netwtavo.ini" expanded (and logged).
QString GetNetwTavoIni();
// The local file of a program of the suite: the settings' name (such as
// GetContactManagerExe) when that file is there, else `plainName` in the same
// folder (the name on Linux) when it is executable, else `plainName` beside the
// running program (where an installation puts the whole suite); "" when none
// exists.
QString SuiteProgramFile(const QString& configuredExe, const QString& plainName);
QString GetPublisherExe();
// The folder + delimiter (when missing) + the name.
QString PathJoin(const QString& AFolder, const QString& AName);

// ---- the run's settings (ProgramSettings()) ----
// The version window, which every program opens over its own main window,
// asks the run's apps folder when the update server cannot be reached:
// TPaths(ProgramSettings()).GetAppsRoot().
QString GetAppsRoot();

} // namespace tavo
