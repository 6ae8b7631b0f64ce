#pragma once

#include <QString>
#include <QStringList>

namespace tavo {

class TCustomIniFile;

// Ini section routines. A missing ini file reads as empty.

// Direct access: the value or "".
QString IniReadValue(const QString& iniFile, const QString& section, const QString& key);
// Direct access: adds "<value> (<key>)" for each key of the section, in file order.
void IniSectionToStrings(const QString& iniFile, const QString& section, QStringList& list);
// In-memory access: the list becomes the section's "key=value" lines.
void IniReadSectionValues(QStringList& list, const QString& iniFile, const QString& section);
// For the keys "a" to "z": adds "<letter> <value>" when the value is not empty.
void IniReadLetterKeys(TCustomIniFile& ini, const QString& section, QStringList& list);
void IniFileReadLetterKeys(const QString& iniFile, const QString& section, QStringList& list);
// The template files of a model, one per letter: section "ModelFiles".
void ReadModelFiles(const QString& iniFile, QStringList& list);

} // namespace tavo
