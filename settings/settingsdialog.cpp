/*
 * Holds the decisions and text work behind the settings dialog, apart from its widgets: visibility
 * and menu letters, the password button's next step, and listings of clouds and ini files. Text
 * files are decoded first and then split into lines, which also serves the web links.
 * IsPasswordKey alone decides what is secret. Listings mask such values through ShownIniValue,
 * while files to be handed on lose the keys entirely through RemovePasswordKeys.
 */
#include "settings/settingsdialog.h"

#include "settings/clouds.h"
#include "settings/pathgetters.h"
#include "settings/settingsfiles.h"
#include "settings/tavosystem.h"
#include "settings/tavouser.h"

#include "foundation/iniroutines.h"
#include "foundation/lists.h"
#include "foundation/pathtemplates.h"
#include "foundation/stringgrid.h"
#include "platform/codepage.h"
#include "platform/localpath.h"

#include <QFile>

#include <algorithm>

namespace tavo {

QString PagesVisibilityFor(bool expert, int userlevel)
{
    // Expert mode is tested first, so it overrides the user level. Without it level 31 still gets
    // the smaller set and level 32 the larger.
    if (expert)
        return QString::fromLatin1(kPagesExpert);
    return QString::fromLatin1(userlevel < 32 ? kPagesBelowLevel32 : kPagesFromLevel32);
}

bool PageVisibleUnder(const QString& options, int page)
{
    // Page 0 has no letter in the string, so it must be answered before the lookup.
    if (page == 0)
        return true;
    return IsUpperAt(options, page);
}

QString PagesVisibilityString(const bool visible[9])
{
    QString result;
    // Index 0 stands for page 1: pages 1 and 3 visible and the rest hidden gives "AbCdefghi".
    for (int i = 0; i < 9; ++i) {
        const QChar letter(QLatin1Char(static_cast<char>('A' + i)));
        result += visible[i] ? letter : letter.toLower();
    }
    return result;
}

PasswordPairStep PasswordPairPress(const QString& caption, const QString& first, const QString& second)
{
    // The caption carries the state between presses. Under "Save" the fields are not compared
    // again, so that caption may stand only while they are equal. "OK" and any other caption lead
    // to Nothing.
    if (caption == QLatin1String(kPairSave))
        return PasswordPairStep::Store;
    if (caption == QLatin1String(kPairTest) || caption == QLatin1String(kPairUnequal))
        return first == second ? PasswordPairStep::ReadyToSave : PasswordPairStep::Unequal;
    return PasswordPairStep::Nothing;
}

QString MenuOptionsFromProfiles(const StringGridData& grid, int profileIndex)
{
    QString options;
    for (int r = 1; r < grid.rowCount(); ++r) {
        // Row 1 gives code 65, "A", and row 2 gives "B"; profile 0 reads column 1. The test for
        // "X" is exact, so a small "x" counts as off.
        const QChar letter(static_cast<char16_t>(64 + r));
        options += grid.cell(profileIndex + 1, r) == QLatin1String("X") ? letter.toUpper() : letter.toLower();
    }
    return options;
}

QStringList ListCloudFormulas(const TMyclouds& clouds, const QString& prnr)
{
    QStringList lines{QStringLiteral("prnr:") + prnr};
    for (int i = 0; i < kCloudCount; ++i)
        lines << QString::number(i) + QLatin1Char('-') + clouds.Mycloud[i].DrivePrnrStreamFormule();
    return lines;
}

QStringList ValueListSort(QStringList lines)
{
    // Whole lines are compared, not just keys. The stable sort keeps lines that differ only in
    // case in their original order.
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return lines;
}

QString IniSectionLine(const QString& user, const QString& file, const QString& section)
{
    // The bracketed name takes the column where value lines have their key, so both kinds of line
    // align when pasted into a sheet.
    return QStringList{user, file, section, QLatin1Char('[') + section + QLatin1Char(']')}.join(
        QLatin1Char('\t'));
}

QString IniValueLine(const QString& user, const QString& file, const QString& section, const QString& key,
                     const QString& value)
{
    return QStringList{user, file, section, key, ShownIniValue(key, value)}.join(QLatin1Char('\t'));
}

bool IniFileLines(const QString& user, const QString& file, QStringList& lines)
{
    if (!settingsFileExists(file))
        return false;
    try {
        auto ini = openSettingsIni(file);
        for (const QString& section : ini->ReadSections()) {
            lines << IniSectionLine(user, file, section);
            for (const QString& key : ini->ReadSection(section))
                lines << IniValueLine(user, file, section, key, ini->ReadString(section, key, QString()));
        }
    } catch (const IniFileError&) {
        return false;
    }
    return true;
}

bool ReadSettingsText(const QString& fileName, QString& text)
{
    QFile file(LocalPath(fileName));
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // The three bytes of the mark are cut off so that they do not end up in the first line. Text
    // without a mark is tried as UTF-8 first, because Windows-1252 text with accented letters is
    // seldom valid UTF-8.
    if (bytes.startsWith(Utf8Bom()))
        text = QString::fromUtf8(bytes.mid(3));
    else
        text = IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : DecodeWindows1252(bytes);
    return true;
}

QStringList ReadSettingsLines(const QString& fileName)
{
    QString text;
    if (!ReadSettingsText(fileName, text))
        return {};
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break leaves an empty last element after the split: "a\r\nb\r\n" becomes "a",
    // "b", "" and then "a", "b". An empty file ends as an empty list.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList WebLinkLines(QString* missingFile)
{
    const QString name = QStringLiteral("MyLinks.txt");
    const QString userFile = PathJoin(GetVekUserAppDataPath(), name);
    // Existence decides, not content: an empty user file still hides the all-users links.
    if (LocalFileExists(userFile))
        return ReadSettingsLines(userFile);
    const QString allUsersFile = PathJoin(GetVekAllUsersAppDataPath(), name);
    if (LocalFileExists(allUsersFile))
        return ReadSettingsLines(allUsersFile);
    // Set even when tavo.ini supplies the links below; left untouched when either text file
    // exists.
    if (missingFile)
        *missingFile = allUsersFile;
    const QString tavoIni = PathJoin(GetVekAllUsersAppDataPath(), QStringLiteral("tavo.ini"));
    QStringList lines;
    if (LocalFileExists(tavoIni))
        IniReadSectionValues(lines, tavoIni, QStringLiteral("MyLinks"));
    return lines;
}

bool IsPasswordKey(const QString& key)
{
    return key.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           key.compare(QLatin1String("Link"), Qt::CaseInsensitive) == 0;
}

void RemovePasswordKeys(TCustomIniFile& ini)
{
    const QStringList sections = ini.ReadSections();
    for (const QString& section : sections) {
        // The key names are collected before the loop, so deleting does not disturb the walk
        // through them.
        const QStringList keys = ini.ReadSection(section);
        for (const QString& key : keys) {
            if (IsPasswordKey(key))
                ini.DeleteKey(section, key);
        }
    }
}

QString ShownIniValue(const QString& key, const QString& value)
{
    // An empty password stays empty, which shows that none is set.
    if (IsPasswordKey(key) && !value.isEmpty())
        return QString::fromLatin1(kPasswordMask);
    return value;
}

QStringList MaskIniLines(const QStringList& lines)
{
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        // Comments, section headings and lines without a key before "=" pass unchanged.
        if (eq <= 0 || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('['))) {
            shown << line;
            continue;
        }
        // The key is trimmed only for the test; the output keeps the line's own spacing. The first
        // "=" divides, so for "Link=a=b" everything after "Link=" is masked.
        const QString key = line.left(eq).trimmed();
        shown << line.left(eq + 1) + ShownIniValue(key, line.mid(eq + 1));
    }
    return shown;
}

void UserIniWriteWithoutPasswords(const TTavoUser& user, const QString& fileName)
{
    auto ini = openSettingsIni(fileName);
    user.IniWriteVars(ini.get());
    // Must come after IniWriteVars, which may put password keys in, and before the save, which
    // would write them to the file.
    RemovePasswordKeys(*ini);
    saveSettingsIni(*ini);
}

void IniFileRemovePasswords(const QString& fileName)
{
    auto ini = openSettingsIni(fileName);
    RemovePasswordKeys(*ini);
    saveSettingsIni(*ini);
}

} // namespace tavo
