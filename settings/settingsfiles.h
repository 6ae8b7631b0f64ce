#pragma once

// What the settings records share when they read and write their files: the
// plain in-memory ini files, the enciphered settings packages, and the notice
// of a missing file.

#include "platform/inifile.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace tavo {

// Raised by the plain reads and writes of the settings records when a file
// exists but cannot be read, or cannot be written.
class IniFileError : public std::runtime_error
{
public:
    explicit IniFileError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Existence of a file or folder named by a Windows-form path.
bool settingsFileExists(const QString& path);
bool settingsFolderExists(const QString& path);

// The path template expanded ("%TAVODRIVE%\Appdata\netwtavo.ini").
QString expandSettingsPath(const QString& pathTemplate);

// Opens the file as an in-memory ini file (an absent file starts empty).
// Raises IniFileError when the file exists and cannot be read.
std::unique_ptr<TMemIniFile> openSettingsIni(const QString& path);

// Writes the in-memory ini file to disk; raises IniFileError when it cannot.
void saveSettingsIni(TMemIniFile& ini);

// The information box of a settings record (a missing file and the like).
void showSettingsMessage(const QString& text);

// One read of a settings load: a file that exists but cannot be read is
// reported and the load goes on with the values read so far.
void guardedSettingsRead(const std::function<void()>& read);

// Runs `apply` on the deciphered package. False, with the reason in *error
// ("Error Reading Decrypted Settings" and a line with the cause), when there
// is no key or the package cannot be deciphered; `apply` then does not run,
// so the record keeps its values. The package is never written.
bool readEncrypted(const QString& path, QString* error, const std::function<void(TCustomIniFile*)>& apply);

// Opens (or creates) the package, runs `apply` and writes it back
// enciphered. False, with the reason in *error, when there is no key, an
// existing package cannot be deciphered (it is then left as it is), or the
// file cannot be written.
bool writeEncrypted(const QString& path, QString* error, const std::function<void(TCustomIniFile*)>& apply);

// Logs the failure, stores it in *error (when given) and returns false.
bool failEncrypted(const QString& message, QString* error);

} // namespace tavo
