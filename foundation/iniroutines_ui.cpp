/*
 * Moves one ini section into a table of keys and values and back. Loading rebuilds the rows from
 * the section's lines; saving writes the rows into an ini object, which ValueListToIniSection then
 * flushes to its file. A caller of ValueListToIni itself keeps the ini object and decides when it
 * is flushed.
 */
#include "foundation/iniroutines_ui.h"

#include "platform/inifile.h"

#include <QTableWidget>

namespace tavo {

namespace {

QString cellText(const QTableWidget* editor, int row, int column)
{
    // A cell that was never filled has no item, so it reads as empty text.
    const QTableWidgetItem* item = editor->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

void IniSectionToValueList(QTableWidget* editor, const QString& iniFile, const QString& section)
{
    if (!editor)
        return;
    const QStringList lines = TMemIniFile(iniFile).ReadSectionValues(section);
    editor->setRowCount(0);
    if (editor->columnCount() < 2)
        editor->setColumnCount(2);
    editor->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const QString& line = lines[row];
        const qsizetype eq = line.indexOf(u'=');
        // Only the first equals sign splits: "a=b=c" gives key "a" and value "b=c". A line without
        // one becomes a key with an empty value.
        editor->setItem(row, 0, new QTableWidgetItem(eq < 0 ? line : line.left(eq)));
        editor->setItem(row, 1, new QTableWidgetItem(eq < 0 ? QString() : line.mid(eq + 1)));
    }
}

void ValueListToIni(QTableWidget* editor, TCustomIniFile& ini, const QString& section)
{
    if (!editor)
        return;
    for (int row = 0; row < editor->rowCount(); ++row) {
        const QString key = cellText(editor, row, 0);
        if (key.isEmpty())
            continue;
        // With rows A=1 and a=2, the second row writes "a" with 1, so a later duplicate cannot
        // override the first.
        int first = row;
        for (int r = 0; r < row; ++r) {
            if (cellText(editor, r, 0).compare(key, Qt::CaseInsensitive) == 0) {
                first = r;
                break;
            }
        }
        ini.WriteString(section, key, cellText(editor, first, 1));
    }
}

bool ValueListToIniSection(QTableWidget* editor, const QString& iniFile, const QString& section,
                           QString* error)
{
    TMemIniFile ini(iniFile);
    ValueListToIni(editor, ini, section);
    if (ini.UpdateFile())
        return true;
    if (error)
        *error = ini.LastError();
    return false;
}

} // namespace tavo
