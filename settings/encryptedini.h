#pragma once

#include "platform/inifile.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace tavo {

// Encrypted settings files ("settings packages") are enciphered as a whole:
//
//   "TVX1" | 12-byte nonce | AES-256-GCM ciphertext | 16-byte tag
//
// The magic is authenticated together with the ciphertext, so a file whose
// bytes were changed anywhere, or that was written with another key, is
// refused instead of being read as empty settings.

// Raised when a settings package cannot be read or written: no key, a wrong
// key, a damaged or truncated file, no access. what() is a readable reason.
class EncryptedIniError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The message shown when a settings package cannot be read.
inline constexpr const char* kErrorReadingDecryptedSettings = "Error Reading Decrypted Settings";

// Name of the environment variable and of the key file (in the user's config
// folder under "Velkaro") that hold the settings package key.
inline constexpr const char* kSettingsPackageKeyVariable = "TAVO_SETTINGS_PACKAGE_KEY";
inline constexpr const char* kSettingsPackageKeyFileName = "settingspackage.key";

// Full path of the key file: <config>/Velkaro/settingspackage.key.
QString SettingsPackageKeyFile();

// The deployment's settings package key: 32 characters, each taken as one
// byte of the 256-bit AES key. Taken from TAVO_SETTINGS_PACKAGE_KEY, else from
// the key file, which is refused when its group or others may read it.
// Raises EncryptedIniError when no usable key is found; the key itself never
// appears in a message.
QByteArray SettingsPackageKey();

// Enciphers a whole file content with a 32-byte key.
QByteArray EncryptSettingsData(const QByteArray& plain, const QByteArray& key);

// Deciphers a file written by EncryptSettingsData; raises EncryptedIniError
// for a wrong key, a changed byte, a short file or a foreign format.
QByteArray DecryptSettingsData(const QByteArray& data, const QByteArray& key);

// An in-memory ini file whose file on disk is enciphered as a whole. Opening
// deciphers an existing file completely before anything can be read from it,
// and raises EncryptedIniError when that fails; a missing file starts empty.
// UpdateFile enciphers the whole content and replaces the file atomically
// (false with LastError when it cannot). Nothing is written unless
// UpdateFile is called.
class TEncryptedIniFile : public TMemIniFile
{
public:
    TEncryptedIniFile(const QString& fileName, const QByteArray& key);

    bool UpdateFile() override;

private:
    QByteArray m_key;
};

} // namespace tavo
