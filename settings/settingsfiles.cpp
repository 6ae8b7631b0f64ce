/*
 * Wraps the plain and enciphered ini files behind one set of helpers for the settings records.
 * Plain opens and saves turn an ini failure into an IniFileError, which guardedSettingsRead shows
 * to the user. The encrypted helpers take a callback instead, catch EncryptedIniError themselves
 * and end each failure in failEncrypted, so their callers get false and a message rather than that
 * exception.
 */
#include "settings/settingsfiles.h"

#include "settings/encryptedini.h"

#include "foundation/pathtemplates.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

namespace tavo {

bool settingsFileExists(const QString& path)
{
    // An empty path counts as missing here and is not passed on to LocalFileExists.
    return !path.isEmpty() && LocalFileExists(path);
}

bool settingsFolderExists(const QString& path)
{
    return !path.isEmpty() && LocalDirectoryExists(path);
}

QString expandSettingsPath(const QString& pathTemplate)
{
    return ExpandVariables(pathTemplate);
}

std::unique_ptr<TMemIniFile> openSettingsIni(const QString& path)
{
    auto ini = std::make_unique<TMemIniFile>(path);
    // The constructor reports through LastError, so it has to be checked here, before any key is
    // read.
    if (!ini->LastError().isEmpty())
        throw IniFileError(ini->LastError());
    return ini;
}

void saveSettingsIni(TMemIniFile& ini)
{
    if (!ini.UpdateFile())
        throw IniFileError(ini.LastError());
}

void showSettingsMessage(const QString& text)
{
    ShowMessage(text);
}

void guardedSettingsRead(const std::function<void()>& read)
{
    try {
        // An exception other than IniFileError passes through to the caller.
        read();
    } catch (const IniFileError& e) {
        showSettingsMessage(e.message());
    }
}

bool failEncrypted(const QString& message, QString* error)
{
    LogLine(message);
    // Callers that need just the result may pass null; the message is then found in the log alone.
    if (error)
        *error = message;
    return false;
}

bool readEncrypted(const QString& path, QString* error, const std::function<void(TCustomIniFile*)>& apply)
{
    try {
        // The whole package is deciphered before the first key is read, so a
        // failure leaves the record as it was.
        TEncryptedIniFile ini(path, SettingsPackageKey());
        apply(&ini);
        return true;
    } catch (const EncryptedIniError& e) {
        return failEncrypted(QString::fromLatin1(kErrorReadingDecryptedSettings) + QLatin1Char('\n') +
                                 QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what())),
                             error);
    }
}

bool writeEncrypted(const QString& path, QString* error, const std::function<void(TCustomIniFile*)>& apply)
{
    try {
        // An existing package that cannot be deciphered raises here and is
        // left alone rather than overwritten.
        TEncryptedIniFile ini(path, SettingsPackageKey());
        // The callback changes the opened ini object; UpdateFile below does the writing, and its
        // false result takes the same failure path as an exception.
        apply(&ini);
        if (ini.UpdateFile())
            return true;
        return failEncrypted(QStringLiteral("Error Writing Encrypted Settings\n%1").arg(ini.LastError()),
                             error);
    } catch (const EncryptedIniError& e) {
        return failEncrypted(
            QStringLiteral("Error Writing Encrypted Settings\n%1: %2").arg(path, QString::fromUtf8(e.what())),
            error);
    }
}

} // namespace tavo
