/*
 * Turns the bounds under the grid columns into one filter text. GridFilterText trims each pair,
 * skips a column with two blank ones, and gets the literals from GridFilterLiteral, which quotes
 * by field type. The bracketed conditions are joined with AND; with no conditions the result is
 * empty.
 */
#include "hoursregistration/gridfilter.h"

namespace tavo {

namespace {

bool isText(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo:
    case FieldType::Unknown:
        return true;
    default:
        return false;
    }
}

bool isMoment(FieldType type)
{
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

QString quoted(const QString& value, QChar quote)
{
    // Doubling keeps a quote inside the value from ending the literal: O'Brien becomes 'O''Brien'.
    return quote + QString(value).replace(quote, QString(2, quote)) + quote;
}

} // namespace

QString GridFilterLiteral(FieldType type, const QString& value, QChar textQuote)
{
    if (isText(type))
        return quoted(value, textQuote);
    if (isMoment(type))
        return quoted(value, u'\'');
    // a number is used as typed, unless it is none: then it is compared as text
    bool number = false;
    QString(value).replace(u',', u'.').toDouble(&number);
    return number ? QString(value).replace(u',', u'.') : quoted(value, u'\'');
}

QString GridFilterText(const QList<TGridFilterColumn>& columns, QChar textQuote)
{
    QStringList conditions;
    for (const TGridFilterColumn& c : columns) {
        const QString from = c.from.trimmed();
        const QString to = c.to.trimmed();
        if (from.isEmpty() && to.isEmpty())
            continue;
        const QString f = GridFilterLiteral(c.type, from, textQuote);
        const QString t = GridFilterLiteral(c.type, to, textQuote);
        // The three-argument arg() used below fills all places in one pass, so a "%2" inside a
        // value stays as typed.
        QString condition;
        if (isMoment(c.type))
            condition =
                !from.isEmpty() ? c.name + QStringLiteral(">=") + f : c.name + QStringLiteral("<=") + t;
        else if (!from.isEmpty() && !to.isEmpty())
            condition = QStringLiteral("(%1>=%2) AND (%1<=%3)").arg(c.name, f, t);
        else if (!to.isEmpty())
            condition = c.name + QStringLiteral("<=") + t;
        else
            condition = c.name + u'=' + f;
        conditions << u'(' + condition + u')';
    }
    return conditions.join(QStringLiteral(" AND "));
}

} // namespace tavo
