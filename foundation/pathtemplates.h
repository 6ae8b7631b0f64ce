#pragma once

// Path templates ("%Tavodrive%\Appdata\netwtavo.ini",
// "%appdata%\%publisher%\%ApplicationNameDir%\%ApplicationNameIni%.ini"),
// the named locations of the ini files and data folders, the user's special
// folders and the choice of the folder behind the Tavodrive letter.
//
// Results keep the Windows form of the templates; the values of environment
// variables are local folders on Linux, so a result may mix both
// ("/home/jan/.config\Velkaro\tavo\tavo.ini"). Every file access turns such a
// text into a local path through LocalPath.

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

namespace tavo {

// Folder name and ini base name of the running program ("tavo" for the main
// program); set at start, "" until then.
extern QString ApplicationNameDir;
extern QString ApplicationNameIni;
// The last value read by GetVekUserUploadServer.
extern QString UserRoamingServer;

// The vendor folder names: "%Publisher%" and the local data folder use the
// first, "%AppDataRV%" and "%LocalAppDataRV%" the second.
inline constexpr const char* kPublisher = "Velkaro";
inline constexpr const char* kPublisherRV = "Corvane";

// Raised by GetDesktopFolder and GetDownloadsFolder.
class ESpecialFolderError : public std::runtime_error
{
public:
    explicit ESpecialFolderError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Expands the fifteen placeholders in their fixed order (names ignoring
// case). When a "%" is left afterwards, shows "Variable unknown in
// EnvironmentVariablesExpand" + CR LF + the text; the text keeps it.
void EnvironmentVariablesExpand(QString& text);

// One placeholder of a path template: its name (without "%") and its value.
struct PathPlaceholder
{
    QString name;
    std::function<QString()> value;
};
// The fifteen placeholders of EnvironmentVariablesExpand, in their order.
const std::vector<PathPlaceholder>& PathPlaceholders();
// Expands the placeholders of the table in its order (names ignoring case),
// then shows the EnvironmentVariablesExpand message when a "%" is left.
void ExpandPathPlaceholders(QString& text, const std::vector<PathPlaceholder>& table);
QString ExpandVariables(const QString& pathTemplate);
// The value of an environment variable (name ignoring case), "" when unset;
// the Windows values Linux lacks are derived (see WindowsEnvironmentValue).
QString GetEnvVar(const QString& name);

// The program file: its full path (settable, for tests and for programs
// started through a wrapper) and its name without folder and extension in
// lower case.
QString ExeFileName();
void SetExeFileName(const QString& path); // "" : the running program again
QString GetApplicationName();

// Named locations.
QString GetVekThisAppIni();
QString GetExeIniFile();
QString GetVekUserAppIni();
QString GetVekUserTavoIni();
QString GetVekUserAppDataPath(const QString& unused = QString());
QString GetVekUserAppDataPathLocal();
QString GetVekAllUsersAppDataPath();
QString GetVekAllUserAppIni();
QString GetVekAppIniData();
QString GetVekUserUploadServer();
QString GetVekThisCompanyDataPath();
QString GetVeksAppPath();
void TellAppPaths(QStringList& list);
bool IsOutsideProgramFiles();

// Special folders (local paths).
QString GetProgramsFolder(); // the desktop's application menu folder
QString GetHomeFolder();     // the roaming application-data folder
QString GetTempDir();        // with a trailing delimiter
QString GetCommonAppDataFolder();
QString GetFavoritesFolder(); // "": the desktop has none
QString GetDesktopFolder();   // raises ESpecialFolderError
QString GetDocumentsFolder();
QString GetDownloadsFolder(); // raises ESpecialFolderError
QString GetWindowsUserName();

// Makes sure drive K: is the Tavodrive ("K:\AppData" exists): asks for the
// folder and saves it as the folder behind K: until it holds an AppData
// folder. Returns false when the user cancels the choice.
bool SubstTavoDrive();
// A folder picker; "" when cancelled.
QString SelectFolder(const QString& title, const QString& defaultFolder);

} // namespace tavo
