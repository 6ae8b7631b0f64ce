/*
 * Reads single values and whole sections of ini files into strings and string lists. Each call
 * opens its own ini object, except IniReadLetterKeys, which reads the caller's and is where
 * ReadModelFiles ends up by way of IniFileReadLetterKeys. Found entries are added behind what a
 * list already holds; only IniReadSectionValues replaces the list.
 */
#include "foundation/iniroutines.h"

#include "platform/inifile.h"

namespace tavo {

QString IniReadValue(const QString& iniFile, const QString& section, const QString& key)
{
    return TIniFile(iniFile).ReadString(section, key, QString());
}

void IniSectionToStrings(const QString& iniFile, const QString& section, QStringList& list)
{
    TIniFile ini(iniFile);
    for (const QString& key : ini.ReadSection(section))
        list.append(QStringLiteral("%1 (%2)").arg(ini.ReadString(section, key, QString()), key));
}

void IniReadSectionValues(QStringList& list, const QString& iniFile, const QString& section)
{
    list = TMemIniFile(iniFile).ReadSectionValues(section);
}

void IniReadLetterKeys(TCustomIniFile& ini, const QString& section, QStringList& list)
{
    for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
        const QString key(QChar{letter});
        const QString value = ini.ReadString(section, key, QString());
        // With a=x and c=y the list gains "a x" and "c y"; b leaves no gap.
        if (!value.isEmpty())
            list.append(key + u' ' + value);
    }
}

void IniFileReadLetterKeys(const QString& iniFile, const QString& section, QStringList& list)
{
    TMemIniFile ini(iniFile);
    IniReadLetterKeys(ini, section, list);
}

void ReadModelFiles(const QString& iniFile, QStringList& list)
{
    IniFileReadLetterKeys(iniFile, QStringLiteral("ModelFiles"), list);
}

} // namespace tavo
