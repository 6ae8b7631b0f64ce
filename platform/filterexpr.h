#pragma once

#include "platform/dataset.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace tavo {

// A parsed client-side filter expression in the form the grids and searches
// build: comparisons (=, <>, <, <=, >, >=), LIKE with % and _, IN lists,
// IS [NOT] NULL, AND, OR, NOT, parentheses, LOWER/UPPER, quoted strings with
// doubled quotes, numbers, TRUE/FALSE. Field names are plain words or written
// in [brackets]. Every literal is data; nothing here ever reaches a database.
//
// Comparisons with NULL are unknown (the row does not pass), as in SQL.
// Options: foCaseInsensitive compares texts ignoring letter case;
// foNoPartialCompare turns off the trailing "*" of `field = 'abc*'`, which
// otherwise matches every text that starts with "abc".
class FilterExpression
{
public:
    struct Column
    {
        QString name;
        FieldType type = FieldType::String;
    };

    ~FilterExpression();

    // Parses `text` against the given columns. Returns nullptr and sets
    // `error` to a message naming the position when the text does not parse.
    static std::unique_ptr<FilterExpression> Parse(const QString& text, const std::vector<Column>& columns,
                                                   FilterOptions options, QString* error);

    // Evaluates the expression for one row; `values` holds one value per
    // column, in the order of the columns given to Parse.
    bool Evaluate(const QVariant* values) const;

    // The values of one row, read as the expression asks for them.
    class Values
    {
    public:
        virtual ~Values() = default;
        virtual QVariant value(int column) const = 0;
    };
    bool Evaluate(const Values& values) const;

    // A condition in MariaDB's SQL that every row the expression passes
    // meets, so the server can leave out rows that cannot pass; it may keep
    // rows that do not, which the expression itself then leaves out. Only
    // what the server can test with the same or a wider result is said:
    // LIKE on a text column (letter case and accents ignored, anything
    // outside plain ASCII left to one character of the server's own), and
    // `=` between an integer column and a number. The rest counts as true;
    // "" when nothing narrows the rows. `column` gives the SQL of a column;
    // the values are added to `params` as named parameters beginning with
    // `prefix`, never written into the text.
    QString ServerCondition(const std::function<QString(int column)>& column, const QString& prefix,
                            QVariantMap* params) const;

    struct Node;

private:
    FilterExpression() = default;
    std::unique_ptr<Node> m_root;
    FilterOptions m_options = 0;
};

// True when `text` matches the LIKE pattern (% any run, _ one character).
bool LikeMatch(const QString& text, const QString& pattern, bool caseInsensitive);

} // namespace tavo
