#pragma once

// What the settings dialog decides without a window: which pages a user
// sees, the state of an account's password pair, the menu options of a user
// profile, and how settings files are written or shown for other eyes
// (password values left out or masked).

#include <QString>
#include <QStringList>

namespace tavo {

class StringGridData;
class TCustomIniFile;
class TMyclouds;
class TTavoUser;

// Page visibility strings: the letter at position i (1 to 9) shows page i
// unless it is a lower-case a to z; page 0 is always visible.
inline constexpr const char* kPagesExpert = "ABCDEFGHI";
inline constexpr const char* kPagesBelowLevel32 = "ABCdefhghi";
inline constexpr const char* kPagesFromLevel32 = "ABCDeFGHI";
// The menu options a user gets when the settings hold 6 letters or fewer.
inline constexpr const char* kDialogMenuOptionsDefault = "@ABCDEfghijKlMNOPQRST";

// The visibility string for the user: every page in expert mode, else by
// user level (32 and more sees all but the ini page).
QString PagesVisibilityFor(bool expert, int userlevel);
// Whether page `page` (0 to 9) is visible under the string.
bool PageVisibleUnder(const QString& options, int page);
// The string that describes the pages shown: "A" + (i - 1) per page 1 to 9,
// upper case when visible.
QString PagesVisibilityString(const bool visible[9]);

// The captions of an account's "Test" button, which also tell its state.
inline constexpr const char* kPairTest = "Test";
inline constexpr const char* kPairUnequal = "Passwords unequal";
inline constexpr const char* kPairSave = "Save";
inline constexpr const char* kPairStored = "OK";

// What pressing the button does, given its caption and the two fields.
enum class PasswordPairStep { Nothing, Unequal, ReadyToSave, Store };
PasswordPairStep PasswordPairPress(const QString& caption, const QString& first, const QString& second);

// The user's menu options from the profile grid: for each row r from 1 on,
// the letter with code 64 + r, upper case when the cell in column
// profileIndex + 1 holds "X", else lower case.
QString MenuOptionsFromProfiles(const StringGridData& grid, int profileIndex);

// The results listing of the clouds: "prnr:" + the project, then
// "<i>-<formula>" for each of the ten clouds.
QStringList ListCloudFormulas(const TMyclouds& clouds, const QString& prnr);
// The "key=value" lines sorted by the text list's default order (ignoring case).
QStringList ValueListSort(QStringList lines);

// The lines of "Inis To Clipboard": user TAB file TAB section TAB "[section]",
// and user TAB file TAB section TAB key TAB value (passwords masked).
QString IniSectionLine(const QString& user, const QString& file, const QString& section);
QString IniValueLine(const QString& user, const QString& file, const QString& section, const QString& key,
                     const QString& value);
// Both kinds of line for every section and key of the file, in file order.
// False (nothing added) when the file is missing or cannot be read.
bool IniFileLines(const QString& user, const QString& file, QStringList& lines);

// ---- text files of the settings (afzender.txt, MyLinks.txt, AppValues.txt) ----

// The file's text: a byte-order mark decides, else UTF-8 when the bytes are
// valid UTF-8, else the Windows code page. False when it cannot be read.
bool ReadSettingsText(const QString& fileName, QString& text);
// Its lines (CR LF or LF), without trailing empty lines; empty when it
// cannot be read.
QStringList ReadSettingsLines(const QString& fileName);
// The web links (name=address lines): the user's MyLinks.txt, else the
// all-users one, else section [MyLinks] of the all-users tavo.ini. When
// neither file is there, `missingFile` gets the all-users file's name.
QStringList WebLinkLines(QString* missingFile = nullptr);

// ---- settings files for other eyes ----

// True for keys that hold a password or a database link: any key whose name
// contains "password" (ignoring case), and "Link".
bool IsPasswordKey(const QString& key);
// Deletes every password key of every section.
void RemovePasswordKeys(TCustomIniFile& ini);
// The value as it may be shown: the mask for a non-empty password value.
QString ShownIniValue(const QString& key, const QString& value);
// The lines of an ini file as they may be shown: "key=value" lines of
// password keys get the mask.
QStringList MaskIniLines(const QStringList& lines);

// Writes the user's settings to a plain settings file with the passwords
// left out (a file that is handed on, mailed or left on a desktop). Raises
// IniFileError when the file cannot be written.
void UserIniWriteWithoutPasswords(const TTavoUser& user, const QString& fileName);
// Removes the password keys from an existing plain settings file.
void IniFileRemovePasswords(const QString& fileName);

} // namespace tavo
