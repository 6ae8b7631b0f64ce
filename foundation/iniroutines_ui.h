#pragma once

#include <QString>

class QTableWidget;

namespace tavo {

class TCustomIniFile;

// Ini sections in a value-list editor: a two-column QTableWidget (key, value)
// whose column titles are its header, so every row holds a pair.

// In-memory access: the editor's rows become the section's key=value pairs.
void IniSectionToValueList(QTableWidget* editor, const QString& iniFile, const QString& section);
// Writes each row's key with the value the editor gives for that key (the
// value of the first row holding it, keys compared ignoring case).
void ValueListToIni(QTableWidget* editor, TCustomIniFile& ini, const QString& section);
// In-memory access: ValueListToIni, then the file is written back; false
// when it cannot be written (the ini's LastError tells why, in `error`).
bool ValueListToIniSection(QTableWidget* editor, const QString& iniFile, const QString& section,
                           QString* error = nullptr);

} // namespace tavo
