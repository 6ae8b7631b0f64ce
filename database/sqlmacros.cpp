#include "database/sqlmacros.h"

#include "foundation/dates.h"

#include <QStringList>

namespace tavo {

namespace {

struct MacroDef
{
    const char* name;
    bool text; // user or data text: escaped in SQL
};

const MacroDef kMacros[] = {
    {"#PRNR#", true},
    {"#PROMSCHR#", true},
    {"#PERS#", true},
    {"#YEAR#", false},
    {"#MONTH#", false},
    {"#QUARTER#", false},
    {"#YEARMONTH#", false},
    {"#YEARMONTHDAY#", false},
    {"#DAY#", false},
    {"#WEEK#", false},
    {"#DATESTART#", false},
    {"#DATEEND#", false},
    {"#SELECTEDDATESTART#", false},
    {"#SELECTEDDATEEND#", false},
};

QString expand(const QString& text, const TMacroValues& values, const QString* dialect)
{
    QString out;
    out.reserve(text.size());
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n) {
        if (text.at(i) != QLatin1Char('#')) {
            const int next = text.indexOf(QLatin1Char('#'), i);
            const int stop = next < 0 ? n : next;
            out += QStringView(text).mid(i, stop - i);
            i = stop;
            continue;
        }
        bool matched = false;
        for (const MacroDef& m : kMacros) {
            const QLatin1String name(m.name);
            if (QStringView(text).mid(i).startsWith(name)) {
                QString value;
                MacroValue(name, values, value);
                out += (dialect && m.text) ? SqlEscapeTextValue(value, *dialect) : value;
                i += static_cast<int>(name.size());
                matched = true;
                break;
            }
        }
        if (!matched) {
            out += QLatin1Char('#');
            ++i;
        }
    }
    return out;
}

bool isMySqlDialect(const QString& dialect)
{
    const QString d = dialect.trimmed().toUpper();
    return d.isEmpty() || d.contains(QLatin1String("MYSQL")) || d.contains(QLatin1String("MARIADB"));
}

TDateTime incMonth(TDateTime date, int months)
{
    const QDate d = date.date().addMonths(months);
    return TDateTime::fromQDate(d) + date.timePart();
}

} // namespace

QStringList MacroNames()
{
    QStringList names;
    for (const MacroDef& m : kMacros)
        names << QString::fromLatin1(m.name);
    return names;
}

bool MacroValue(const QString& macro, const TMacroValues& values, QString& value)
{
    const QDate d = values.start.date();
    if (macro == QLatin1String("#PRNR#"))
        value = values.prnr;
    else if (macro == QLatin1String("#PROMSCHR#"))
        value = values.promschr;
    else if (macro == QLatin1String("#PERS#"))
        value = values.pers;
    else if (macro == QLatin1String("#YEAR#"))
        value = QString::number(d.year());
    else if (macro == QLatin1String("#MONTH#"))
        value = QString::number(d.month());
    else if (macro == QLatin1String("#QUARTER#"))
        value = QString::number((d.month() - 1) / 3 + 1);
    else if (macro == QLatin1String("#YEARMONTH#"))
        value = d.toString(QStringLiteral("yyyyMM"));
    else if (macro == QLatin1String("#YEARMONTHDAY#"))
        value = d.toString(QStringLiteral("yyyyMMdd"));
    else if (macro == QLatin1String("#DAY#"))
        value = QString::number(d.day());
    else if (macro == QLatin1String("#WEEK#"))
        value = QString::number(d.weekNumber());
    else if (macro == QLatin1String("#DATESTART#"))
        value = DateToIsoStr(values.start);
    else if (macro == QLatin1String("#DATEEND#"))
        value = DateToIsoStr(values.end);
    else if (macro == QLatin1String("#SELECTEDDATESTART#"))
        value = DateTimeToIsoMinStr(values.start);
    else if (macro == QLatin1String("#SELECTEDDATEEND#"))
        value = DateTimeToIsoMinStr(values.end);
    else
        return false;
    return true;
}

QString SqlEscapeTextValue(const QString& value, const QString& dialect)
{
    QString out;
    out.reserve(value.size() + 8);
    const bool mysql = isMySqlDialect(dialect);
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const bool endsComment = c == QLatin1Char('/') && i > 0 && value.at(i - 1) == QLatin1Char('*');
        if (mysql) {
            switch (c.unicode()) {
            case 0:
                out += QLatin1String("\\0");
                continue;
            case '\n':
                out += QLatin1String("\\n");
                continue;
            case '\r':
                out += QLatin1String("\\r");
                continue;
            case 0x1a:
                out += QLatin1String("\\Z");
                continue;
            case '\\':
            case '\'':
            case '"':
                out += QLatin1Char('\\');
                out += c;
                continue;
            default:
                break;
            }
            if (endsComment)
                out += QLatin1Char('\\');
            out += c;
        } else {
            if (c == QLatin1Char('\''))
                out += QLatin1String("''");
            else if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() == 0)
                out += QLatin1Char(' ');
            else {
                if (endsComment)
                    out += QLatin1Char(' ');
                out += c;
            }
        }
    }
    return out;
}

QString ExpandPeriodMacros(const QString& text, const TMacroValues& values)
{
    return expand(text, values, nullptr);
}

QString ExpandPeriodMacrosSql(const QString& text, const TMacroValues& values, const QString& dialect)
{
    return expand(text, values, &dialect);
}

TPeriod PeriodSelectDate(const TPeriod& period, TDateTime clicked)
{
    const double s = period.start.datePart();
    const double e = period.end.datePart();
    const double c = clicked.datePart();
    TPeriod out = period;
    if (s != e) {
        out.start = clicked;
        out.end = clicked;
    } else if (c > e) {
        out.end = clicked;
    } else if (c == s) {
        out.end = clicked;
    } else {
        out.start = clicked;
        out.end = clicked;
    }
    return out;
}

TDateTime AutoPeriodStart(TDateTime firstShown, TDateTime rangeEnd)
{
    TDateTime b = rangeEnd + 1.0;
    while (incMonth(b, 3) <= firstShown)
        b = incMonth(b, 3);
    while (incMonth(b, -3) >= firstShown)
        b = incMonth(b, -3);
    if (b > firstShown)
        while (b > rangeEnd)
            b = incMonth(b, -1);
    return b;
}

TCalendarLayout CalendarGroupLayout(int panelWidth, int panelHeight, bool rangePanelVisible, TDateTime today)
{
    TCalendarLayout l;
    const int top = 32 + (rangePanelVisible ? 38 : 0);
    l.columns = qMax(1, panelWidth / 160);
    l.width = l.columns * 160;
    l.left = (panelWidth - l.width) / 2;
    l.rows = qMax(1, (panelHeight - top) / 160);
    l.height = l.rows * 160;
    l.top = (panelHeight - top - l.height) / 2 + top;
    const QDate d = TDateTime(today.datePart() + 62 - l.rows * l.columns * 31).date();
    l.firstShown = TDateTime::fromQDate(QDate(d.year(), d.month(), 1));
    return l;
}

} // namespace tavo
