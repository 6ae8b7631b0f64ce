/*
 * Builds the plain texts around a grid: export lines, option letters, the sum message and an error
 * line. The functions keep no state and work on their arguments alone, apart from the number
 * format behind FloatToStr.
 */
#include "foundation/dbgrid.h"

#include "foundation/formatsettings.h"

namespace tavo {

QString CsvValue(const QString& value, bool quoted)
{
    if (!quoted)
        return value;
    QString v = value;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString CsvLine(const QStringList& values)
{
    return values.join(QLatin1Char(';')) + QStringLiteral("\r\n");
}

QString NumericLetters(const QList<LetterField>& fields, QChar first)
{
    QString letters;
    for (int i = 0; i < fields.size(); ++i) {
        const bool on = fields[i].visible && !fields[i].text;
        // Position 2 with first = A gives C when on and c when off.
        letters += QChar((on ? first.toUpper() : first.toLower()).unicode() + i);
    }
    return letters;
}

QString SumColumnsMessage(const QStringList& labels, const QList<double>& sums)
{
    QString text = QStringLiteral("Som:");
    for (int i = 0; i < labels.size() && i < sums.size(); ++i)
        text += QStringLiteral("\r") + labels[i] + QStringLiteral("= \t") + FloatToStr(sums[i]);
    return text;
}

QString PasteLineErrorText(int lineIndex, const QString& line)
{
    return QStringLiteral("Fout bij regel %1 (%2)").arg(lineIndex).arg(line);
}

QString BlanksForLineBreaks(const QString& text)
{
    QString t = text;
    // One character replaces one, so the length stays and a CR LF pair becomes two blanks.
    for (QChar& c : t)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return t;
}

} // namespace tavo
