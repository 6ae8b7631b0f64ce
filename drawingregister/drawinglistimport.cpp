/*
 * Turns the text of a pasted drawing list into dataset rows in steps that share no state beyond
 * the lines or grid handed to them. The text functions put tabs where columns must split,
 * MergeSelectedCells repairs a grid row that was split too far, and ImportDrawingRows stores the
 * rows. Row 0 of the grid must hold field names by then, because the import matches columns to
 * fields by that header alone.
 */
#include "drawingregister/drawinglistimport.h"

#include "foundation/datetime.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "settings/documentfiles.h"

namespace tavo {

QString ReplaceSpaceByTab(QString AText)
{
    return AText.replace(QLatin1Char(' '), QLatin1Char('\t'));
}

QString ReplaceTabBySpace(QString AText)
{
    return AText.replace(QLatin1Char('\t'), QLatin1Char(' '));
}

QString ReplaceMultipleSpacesByTab(QString AText)
{
    // One pass does not finish a long run: seven blanks become five, then four, three and two. The
    // loop thus leaves runs of at most two, so a wide gap yields one tab and not several.
    while (AText.contains(QStringLiteral("   ")))
        AText.replace(QStringLiteral("   "), QStringLiteral("  "));
    return AText.replace(QStringLiteral("  "), QStringLiteral("\t"));
}

bool SelectDescriptionAsColumn(QStringList& ALines, int ALine, int AColumn, int ALength, QString* AStatus)
{
    if (ALine < 0 || ALine >= ALines.size() || AColumn < 0 || ALength <= 0)
        return false;
    const QString line = ALines.at(ALine);
    if (AColumn + ALength > line.size()) {
        if (AStatus)
            *AStatus = QStringLiteral("Illegal selection: SPLIT CANCELLED");
        return false;
    }
    // With "big plan" selected in "A1 big plan 1:50 x", one blank lies before and two after. "B2
    // small hall plan 1:20 y" then splits into B2, small hall plan, 1:20 and y, although its
    // description has more words.
    const int before = static_cast<int>(line.left(AColumn).count(QLatin1Char(' ')));
    // From the selection's last character up to, not including, the line's last.
    const int last = AColumn + ALength - 1;
    const int after =
        static_cast<int>(line.mid(last, std::max(0, int(line.size()) - 1 - last)).count(QLatin1Char(' ')));
    if (AStatus)
        *AStatus = QStringLiteral("Tabs:%1-%2-%3").arg(before).arg(line.mid(AColumn, ALength)).arg(after);
    for (QString& l : ALines) {
        int n = before;
        for (int i = 0; i < l.size() && n > 0; ++i)
            if (l.at(i) == QLatin1Char(' ')) {
                l[i] = QLatin1Char('\t');
                --n;
            }
        int m = after;
        for (int i = int(l.size()) - 1; i >= AColumn && m > 0; --i)
            if (l.at(i) == QLatin1Char(' ')) {
                l[i] = QLatin1Char('\t');
                --m;
            }
    }
    return true;
}

void MergeSelectedCells(StringGridData& AGrid, int ARow, int ALeft, int ARight)
{
    if (ARight <= ALeft || ALeft < 0 || ARow < 0 || ARow >= AGrid.rowCount())
        return;
    QStringList parts;
    for (int c = ALeft; c <= ARight && c < AGrid.colCount(); ++c)
        if (!AGrid.cell(c, ARow).isEmpty())
            parts << AGrid.cell(c, ARow);
    AGrid.setCell(ALeft, ARow, parts.join(QLatin1Char(' ')));
    const int shift = ARight - ALeft;
    // Runs left to right so that a cell is read before it is overwritten. Merging columns 1 to 3
    // of five gives a shift of 2: column 2 takes column 4, and columns 3 and 4 become empty.
    for (int c = ALeft + 1; c < AGrid.colCount(); ++c)
        AGrid.setCell(c, ARow, c + shift < AGrid.colCount() ? AGrid.cell(c + shift, ARow) : QString());
}

int ImportDrawingRows(StringGridData& AGrid, Dataset& ATek, const QString& AAuthor, QStringList& AFailures)
{
    int added = 0;
    for (int row = 1; row < AGrid.rowCount(); ++row) {
        // Joined before date cells are rewritten, so a failure line shows the text as it was
        // pasted.
        QString joined;
        for (int c = 0; c < AGrid.colCount(); ++c)
            joined += AGrid.cell(c, row);
        if (joined.isEmpty())
            continue;
        bool ok = ATek.Append();
        for (int c = 0; ok && c < AGrid.colCount(); ++c) {
            Field* field = ATek.FindField(AGrid.cell(c, 0));
            if (!field)
                continue;
            QString text = AGrid.cell(c, row);
            if (field->DataType() == FieldType::Date || field->DataType() == FieldType::DateTime) {
                TDateTime found;
                // A blank date is accepted and stored as null; only text without a date refuses
                // the row.
                if (text.trimmed().isEmpty()) {
                    field->Clear();
                    continue;
                }
                if (!FindDateInText(text, found)) {
                    ok = false; // no date in a date column: the row is refused
                    break;
                }
                const QDate date = found.toQDateTime().date();
                text = date.toString(QStringLiteral("d-M-yyyy"));
                AGrid.setCell(c, row, text);
                field->SetValue(date);
                continue;
            }
            field->SetAsString(text);
        }
        if (ok) {
            // Set after the columns, so it overrides an `aut` column in the grid.
            ATek.FieldByName(QStringLiteral("aut"))->SetAsString(FirstWord(AAuthor));
            ok = ATek.Post();
        }
        if (ok) {
            ++added;
        } else {
            // A refused row may still be pending in the dataset; it is cancelled before the next
            // Append.
            if (ATek.State() == DatasetState::Insert || ATek.State() == DatasetState::Edit)
                ATek.Cancel();
            AFailures << QStringLiteral("%1:%2").arg(row).arg(joined);
        }
    }
    return added;
}

} // namespace tavo
