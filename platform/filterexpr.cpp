/*
 * Parses an SQL-like filter text into a tree and tests rows against it. The text becomes tokens, a
 * recursive descent Parser turns these into Nodes with field names resolved to column indexes, and
 * eval walks the tree for a row, passing Val values upwards. Conditions are three-valued, so a
 * result can be unknown, and a row passes only when the outcome is true. From the same tree
 * ServerPart derives an SQL condition with bound parameters for the parts a server can test; it is
 * looser than the filter, so the rows it yields still need Evaluate.
 */
#include "platform/filterexpr.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <array>
#include <cmath>

namespace tavo {

namespace {

// A value during evaluation. Dates and date-times are held as a number of
// milliseconds (Julian day based), so they compare as numbers.
struct Val
{
    // The kind says which member counts: b for Bool, n for Num and Date, s for Str. A default Val
    // is Null, and the parser relies on that for the NULL literal.
    enum Kind { Null, Bool, Num, Str, Date };
    Kind k = Null;
    bool b = false;
    double n = 0;
    QString s;

    static Val null() { return {}; }
    static Val boolean(bool v)
    {
        Val r;
        r.k = Bool;
        r.b = v;
        return r;
    }
    static Val number(double v)
    {
        Val r;
        r.k = Num;
        r.n = v;
        return r;
    }
    static Val string(const QString& v)
    {
        Val r;
        r.k = Str;
        r.s = v;
        return r;
    }
    static Val date(double v)
    {
        Val r;
        r.k = Date;
        r.n = v;
        return r;
    }
};

constexpr double kMsPerDay = 86400000.0;

// Julian day times 86400000 plus the milliseconds of the day: 1970-01-01 is day 2440588 and gives
// 210866803200000, and noon adds 43200000. Such whole numbers fit a double exactly, so equality
// tests on them hold. An invalid time counts as midnight.
double dateNumber(const QDate& d, const QTime& t = QTime(0, 0))
{
    return double(d.toJulianDay()) * kMsPerDay + (t.isValid() ? t.msecsSinceStartOfDay() : 0);
}

// Reads a date or date-time text in the ISO form or the program's formats.
bool parseDateText(const QString& text, double* out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const DatasetFormats& f = DatasetFormatSettings();
    // The first format that fits the whole text wins, so the order matters. Forms with a time are
    // tried before the plain dates further down, and the ISO forms before the configured ones.
    for (const QString& fmt : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                               QStringLiteral("yyyy-MM-dd HH:mm"), f.dateTimeFormat}) {
        const QDateTime dt = QDateTime::fromString(t, fmt);
        if (dt.isValid()) {
            *out = dateNumber(dt.date(), dt.time());
            return true;
        }
    }
    // Plain dates stand for midnight. A text like 5-3-2024 that the configured format does not fit
    // is read day first, as 5 March.
    for (const QString& fmt : {QStringLiteral("yyyy-MM-dd"), f.dateFormat, QStringLiteral("d-M-yyyy"),
                               QStringLiteral("d/M/yyyy")}) {
        const QDate d = QDate::fromString(t, fmt);
        if (d.isValid()) {
            *out = dateNumber(d);
            return true;
        }
    }
    return false;
}

bool parseNumberText(const QString& text, double* out)
{
    bool ok = false;
    const QString t = text.trimmed();
    // The form with a point goes first; the configured separator is tried only when that fails.
    // With a comma as separator, "1,5" fails at first and then reads as 1.5. The output is left
    // alone when both fail.
    double v = t.toDouble(&ok);
    if (!ok && DatasetFormatSettings().decimalSeparator != QLatin1Char('.'))
        v = QString(t).replace(DatasetFormatSettings().decimalSeparator, QLatin1Char('.')).toDouble(&ok);
    if (ok)
        *out = v;
    return ok;
}

Val fromVariant(const QVariant& v, FieldType type)
{
    if (v.isNull() || !v.isValid())
        return Val::null();
    switch (type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Largeint:
    case FieldType::Float:
    case FieldType::BCD: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // A value that does not convert is kept as text, so it can still be compared or matched as
        // such.
        return ok ? Val::number(d) : Val::string(v.toString());
    }
    case FieldType::Boolean:
        return Val::boolean(v.toBool());
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time: {
        const int id = v.metaType().id();
        if (id == QMetaType::QDate)
            return Val::date(dateNumber(v.toDate()));
        if (id == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            return Val::date(dateNumber(dt.date(), dt.time()));
        }
        // A bare time has no day part: its number is just the milliseconds since midnight, below
        // 86400000.
        if (id == QMetaType::QTime)
            return Val::date(v.toTime().msecsSinceStartOfDay());
        // A text that fits none of the date formats stays a Str; compareVals then treats it by the
        // rules for text.
        double d;
        if (parseDateText(v.toString(), &d))
            return Val::date(d);
        return Val::string(v.toString());
    }
    default:
        return Val::string(v.toString());
    }
}

// Three-valued truth of a value used as a condition.
enum class Tri { False, True, Unknown };

// Lets any operand serve as a condition: a number other than 0 and a text that is not empty are
// true. Null is the source of Unknown, which And, Or and Not then carry on.
Tri truth(const Val& v)
{
    switch (v.k) {
    case Val::Null:
        return Tri::Unknown;
    case Val::Bool:
        return v.b ? Tri::True : Tri::False;
    case Val::Num:
    case Val::Date:
        return v.n != 0 ? Tri::True : Tri::False;
    case Val::Str:
        return v.s.isEmpty() ? Tri::False : Tri::True;
    }
    return Tri::Unknown;
}

Val triVal(Tri t)
{
    return t == Tri::Unknown ? Val::null() : Val::boolean(t == Tri::True);
}

// Compares two non-null values. Returns false in `comparable` when the kinds
// cannot be brought together (then the comparison is unknown).
int compareVals(const Val& a, const Val& b, Qt::CaseSensitivity cs, bool* comparable)
{
    *comparable = true;
    auto cmpNum = [](double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); };
    // Two values of one kind compare directly; for the result only the sign matters. A pair of
    // Nulls would drop through to the end as not comparable, but eval sorts Nulls out before it
    // calls this.
    if (a.k == b.k) {
        switch (a.k) {
        case Val::Str:
            return a.s.compare(b.s, cs);
        case Val::Num:
        case Val::Date:
            return cmpNum(a.n, b.n);
        case Val::Bool:
            return int(a.b) - int(b.b);
        default:
            break;
        }
    }
    // The text side is read as a date, so a date field can be compared with '2024-03-05'. The
    // order of the arguments is kept in both branches; swapping them would turn "<" into ">".
    if ((a.k == Val::Date && b.k == Val::Str) || (a.k == Val::Str && b.k == Val::Date)) {
        double d;
        const bool aIsDate = a.k == Val::Date;
        if (parseDateText(aIsDate ? b.s : a.s, &d))
            return aIsDate ? cmpNum(a.n, d) : cmpNum(d, b.n);
        *comparable = false;
        return 0;
    }
    if ((a.k == Val::Num && b.k == Val::Str) || (a.k == Val::Str && b.k == Val::Num)) {
        double d;
        const bool aIsNum = a.k == Val::Num;
        if (parseNumberText(aIsNum ? b.s : a.s, &d))
            return aIsNum ? cmpNum(a.n, d) : cmpNum(d, b.n);
        // A text that is no number is neither smaller nor larger than a number.
        *comparable = false;
        return 0;
    }
    // With a Bool on one side both sides are reduced to true or false first, so a true Boolean
    // equals the number 5 as well as 1.
    if (a.k == Val::Bool || b.k == Val::Bool) {
        const Tri ta = truth(a), tb = truth(b);
        return int(ta == Tri::True) - int(tb == Tri::True);
    }
    if (a.k == Val::Num && b.k == Val::Date)
        return cmpNum(a.n, b.n);
    if (a.k == Val::Date && b.k == Val::Num)
        return cmpNum(a.n, b.n);
    *comparable = false;
    return 0;
}

QString textOf(const Val& v)
{
    switch (v.k) {
    case Val::Str:
        return v.s;
    case Val::Num:
        // At most 15 significant digits, so 0.1 gives "0.1" and 5 gives "5" without decimals. LIKE
        // and prefix compares on numbers see this text.
        return QString::number(v.n, 'g', 15);
    case Val::Bool:
        return v.b ? QStringLiteral("True") : QStringLiteral("False");
    case Val::Date: {
        const qint64 ms = qint64(v.n);
        const QDate d = QDate::fromJulianDay(ms / qint64(kMsPerDay));
        const QTime t = QTime::fromMSecsSinceStartOfDay(int(ms % qint64(kMsPerDay)));
        // Midnight is left out, so a plain date reads 2024-03-05 and a pattern such as '2024-03-%'
        // works on it.
        return t == QTime(0, 0) ? d.toString(Qt::ISODate)
                                : QDateTime(d, t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case Val::Null:
        break;
    }
    return {};
}

// A LIKE pattern prepared once: without "_" it is matched by segments between
// the "%" signs (fast substring searches); with "_" by the general matcher.
struct LikePattern
{
    QString pattern;
    bool simple = false;
    QStringList segments;
    bool anchoredStart = false;
    bool anchoredEnd = false;

    void prepare(const QString& p)
    {
        pattern = p;
        simple = !p.contains(QLatin1Char('_'));
        if (simple) {
            // "ab%cd" gives the segments "ab" and "cd", held at both ends. "%x%" gives "", "x" and
            // "": an empty first or last segment marks an end that is free.
            segments = p.split(QLatin1Char('%'));
            anchoredStart = !p.startsWith(QLatin1Char('%'));
            anchoredEnd = !p.endsWith(QLatin1Char('%'));
        }
    }

    bool match(const QString& text, Qt::CaseSensitivity cs) const
    {
        if (!simple)
            return LikeMatch(text, pattern, cs == Qt::CaseInsensitive);
        // Without a "%" there is one segment and the whole text must equal it; an empty pattern
        // thus matches only an empty text.
        if (segments.size() == 1)
            return text.compare(segments.front(), cs) == 0;
        qsizetype pos = 0;
        qsizetype end = text.size();
        const qsizetype last = segments.size() - 1;
        if (anchoredStart) {
            if (!QStringView(text).startsWith(segments.front(), cs))
                return false;
            pos = segments.front().size();
        }
        if (anchoredEnd) {
            const QString& tail = segments.back();
            // The tail may not reuse characters the head has taken: for "ab%ba" the text "aba" has
            // one character left after "ab", fewer than the two needed, and fails.
            if (text.size() - pos < tail.size() || !QStringView(text).endsWith(tail, cs))
                return false;
            end = text.size() - tail.size();
        }
        // The middle segments are sought from left to right, each at its first place after the
        // previous one. Taking the earliest place leaves the most room for the rest, so no
        // backtracking is needed. "a%b%c" on "aXbYc" starts with pos 1 and end 4, finds "b" at 2
        // and moves pos to 3.
        for (qsizetype i = anchoredStart ? 1 : 0; i < (anchoredEnd ? last : last + 1); ++i) {
            const QString& seg = segments.at(i);
            if (seg.isEmpty())
                continue;
            // Cutting the text at end keeps a middle segment from being found inside the tail
            // already matched.
            const qsizetype at = QStringView(text).left(end).indexOf(seg, pos, cs);
            if (at < 0)
                return false;
            pos = at + seg.size();
        }
        return pos <= end;
    }
};

} // namespace

// Walks text and pattern together and remembers only the latest "%". Going back to an earlier one
// is never needed, as the part before the latest "%" has already matched at its first possible
// place. The "%" test comes before the character compare, so a "%" in the pattern is a wildcard
// even where the text holds one too.
bool LikeMatch(const QString& text, const QString& pattern, bool caseInsensitive)
{
    auto same = [caseInsensitive](QChar a, QChar b) {
        return a == b || (caseInsensitive && a.toCaseFolded() == b.toCaseFolded());
    };
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    const qsizetype tn = text.size(), pn = pattern.size();
    while (t < tn) {
        if (p < pn && pattern.at(p) == QLatin1Char('%')) {
            starP = p++;
            starT = t;
        } else if (p < pn && (pattern.at(p) == QLatin1Char('_') || same(pattern.at(p), text.at(t)))) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            // On a mismatch the latest "%" swallows one more character and the pattern resumes
            // just after it. For "%ab" on "aab" the first try fails at the second "a"; the retry
            // from position 1 matches "ab" and reaches the end.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // The text is used up, so what is left of the pattern may consist of "%" signs only, which
    // match nothing.
    while (p < pn && pattern.at(p) == QLatin1Char('%'))
        ++p;
    return p == pn;
}

// One struct serves all kinds, and the kind tells which members are filled. A node owns its
// operands in kids: kids[0] is the value under test and kids[1] the other side, while In keeps its
// whole list from kids[1] on. A newly made node is a Null constant.
struct FilterExpression::Node
{
    enum Kind { Const, FieldRef, Lower, Upper, Trim, Cmp, Like, In, IsNull, And, Or, Not, Neg };
    enum Op { Eq, Ne, Lt, Le, Gt, Ge };
    Kind kind = Const;
    Op op = Eq;
    bool negate = false;
    Val value;      // Const
    int field = -1; // FieldRef
    FieldType type = FieldType::String;
    std::vector<std::unique_ptr<Node>> kids;
    // Cmp with a trailing "*" on a text constant: prefix compare.
    bool partial = false;
    QString prefix;
    // Like with a constant pattern.
    bool constPattern = false;
    LikePattern like;
};

namespace {

using Node = FilterExpression::Node;

// pos is the offset in the filter text counted from 0; messages add 1. The text of a quoted token
// is stored without its quotes or brackets.
struct Token
{
    enum Type { End, Ident, QuotedIdent, String, Number, LParen, RParen, Comma, Op, Minus };
    Type type = End;
    QString text;
    int pos = 0;
};

class Parser
{
public:
    Parser(const QString& text, const std::vector<FilterExpression::Column>& columns, FilterOptions options)
        : m_text(text), m_columns(columns), m_options(options)
    {
        // Names are looked up in lower case. When two columns share a name, the later one replaces
        // the earlier in the index.
        for (int i = 0; i < int(columns.size()); ++i)
            m_index.insert(columns[size_t(i)].name.toLower(), i);
    }

    std::unique_ptr<Node> parse(QString* error)
    {
        if (!tokenize()) {
            *error = m_error;
            return nullptr;
        }
        std::unique_ptr<Node> root = parseOr();
        // A complete expression followed by more tokens is an error too: "a = 1 b" leaves "b"
        // behind and is refused as a whole.
        if (root && cur().type != Token::End)
            fail(QStringLiteral("onverwacht '%1'").arg(cur().text));
        if (!m_error.isEmpty()) {
            *error = m_error;
            return nullptr;
        }
        return root;
    }

private:
    const Token& cur() const { return m_tokens[m_pos]; }
    void advance()
    {
        // The position stops at the End token, so cur() stays valid however often this is called.
        if (m_pos + 1 < m_tokens.size())
            ++m_pos;
    }
    bool isKeyword(const char* word) const
    {
        // Only unquoted words can be keywords, which lets brackets name a field after one: [like]
        // or [null].
        return cur().type == Token::Ident &&
               cur().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    std::unique_ptr<Node> fail(const QString& what)
    {
        // The first message is kept, as callers higher up may fail again over the same problem at
        // a later position. The null it returns lets a method report and leave in one statement.
        if (m_error.isEmpty())
            m_error = QStringLiteral("Fout in filter op positie %1: %2").arg(cur().pos + 1).arg(what);
        return nullptr;
    }

    bool tokenize()
    {
        const int n = int(m_text.size());
        int i = 0;
        while (i < n) {
            const QChar c = m_text.at(i);
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.pos = i;
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                const QChar q = c;
                QString s;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (m_text.at(i) == q) {
                        // A doubled quote stands for one quote inside the text: 'it''s' gives
                        // it's. Both quote characters work, and each may stand undoubled inside
                        // the other kind.
                        if (i + 1 < n && m_text.at(i + 1) == q) {
                            s += q;
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    s += m_text.at(i++);
                }
                if (!closed) {
                    m_error = QStringLiteral(
                                  "Fout in filter op positie %1: tekst zonder afsluitend aanhalingsteken")
                                  .arg(t.pos + 1);
                    return false;
                }
                t.type = Token::String;
                t.text = s;
            } else if (c == QLatin1Char('[')) {
                // Everything up to the next "]" is the name, spaces included; a name that itself
                // contains "]" cannot be written.
                const int close = int(m_text.indexOf(QLatin1Char(']'), i + 1));
                if (close < 0) {
                    m_error = QStringLiteral("Fout in filter op positie %1: ']' ontbreekt").arg(t.pos + 1);
                    return false;
                }
                t.type = Token::QuotedIdent;
                t.text = m_text.mid(i + 1, close - i - 1);
                i = close + 1;
            } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && m_text.at(i + 1).isDigit())) {
                // Takes digits and points without checking the shape, so "1.2.3" becomes one token
                // that parseOperand refuses as an invalid number.
                int j = i;
                while (j < n && (m_text.at(j).isDigit() || m_text.at(j) == QLatin1Char('.')))
                    ++j;
                // The exponent is taken only when a digit follows, possibly after a sign: "1e5" is
                // one number, while "1e" is the number 1 followed by the word "e".
                if (j < n && (m_text.at(j) == QLatin1Char('e') || m_text.at(j) == QLatin1Char('E'))) {
                    int k = j + 1;
                    if (k < n && (m_text.at(k) == QLatin1Char('+') || m_text.at(k) == QLatin1Char('-')))
                        ++k;
                    if (k < n && m_text.at(k).isDigit()) {
                        j = k;
                        while (j < n && m_text.at(j).isDigit())
                            ++j;
                    }
                }
                t.type = Token::Number;
                t.text = m_text.mid(i, j - i);
                i = j;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                int j = i;
                // The point belongs to a word, so a name like table.field arrives as one token and
                // has to match a column name as a whole.
                while (j < n && (m_text.at(j).isLetterOrNumber() || m_text.at(j) == QLatin1Char('_') ||
                                 m_text.at(j) == QLatin1Char('.')))
                    ++j;
                t.type = Token::Ident;
                t.text = m_text.mid(i, j - i);
                i = j;
            } else if (c == QLatin1Char('(')) {
                t.type = Token::LParen;
                t.text = c;
                ++i;
            } else if (c == QLatin1Char(')')) {
                t.type = Token::RParen;
                t.text = c;
                ++i;
            } else if (c == QLatin1Char(',')) {
                t.type = Token::Comma;
                t.text = c;
                ++i;
            } else if (c == QLatin1Char('-')) {
                t.type = Token::Minus;
                t.text = c;
                ++i;
            } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
                       c == QLatin1Char('!')) {
                QString op = c;
                // Looks one character ahead so that "<>", "<=", ">=" and "!=" become one token.
                // Without it "<=" would be read as "<" and leave "=" where an operand is expected.
                if (i + 1 < n) {
                    const QChar d = m_text.at(i + 1);
                    if ((c == QLatin1Char('<') && (d == QLatin1Char('>') || d == QLatin1Char('='))) ||
                        ((c == QLatin1Char('>') || c == QLatin1Char('!')) && d == QLatin1Char('=')))
                        op += d;
                }
                if (op == QLatin1String("!")) {
                    m_error =
                        QStringLiteral("Fout in filter op positie %1: onbekend teken '!'").arg(t.pos + 1);
                    return false;
                }
                t.type = Token::Op;
                t.text = op;
                i += int(op.size());
            } else {
                m_error =
                    QStringLiteral("Fout in filter op positie %1: onbekend teken '%2'").arg(t.pos + 1).arg(c);
                return false;
            }
            m_tokens.push_back(t);
        }
        // The closing End token lets the parser look at cur() without testing for the end, and its
        // text fills the "unexpected" message.
        Token end;
        end.pos = n;
        end.text = QStringLiteral("einde van de tekst");
        m_tokens.push_back(end);
        return true;
    }

    // Depth guard: a hostile text of thousands of "(" must not exhaust the stack.
    struct Depth
    {
        Parser& p;
        explicit Depth(Parser& parser) : p(parser) { ++p.m_depth; }
        ~Depth() { --p.m_depth; }
    };

    // A chain "a or b or c", grouped from the left: `keyword` joins the
    // operands that `operand` reads into nodes of `kind`.
    std::unique_ptr<Node> parseChain(Node::Kind kind, const char* keyword,
                                     std::unique_ptr<Node> (Parser::*operand)())
    {
        // Loops instead of recursing for each operand: "a or b or c" becomes Or(Or(a, b), c). An
        // operand that fails has already set the message, so only null is passed up.
        auto left = (this->*operand)();
        while (left && isKeyword(keyword)) {
            advance();
            auto right = (this->*operand)();
            if (!right)
                return nullptr;
            auto n = std::make_unique<Node>();
            n->kind = kind;
            n->kids.push_back(std::move(left));
            n->kids.push_back(std::move(right));
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> parseOr()
    {
        // Every open parenthesis passes parseOr, parseNot and parseOperand and so adds 3 to the
        // depth. 65 nested ones reach 198 and pass; with 66 the innermost operand stands at 201
        // and is refused.
        Depth guard(*this);
        if (m_depth > 200)
            return fail(QStringLiteral("te diep genest"));
        return parseChain(Node::Or, "or", &Parser::parseAnd);
    }

    // Being the operand of parseOr makes "and" bind tighter: "a or b and c" is read as Or(a,
    // And(b, c)).
    std::unique_ptr<Node> parseAnd() { return parseChain(Node::And, "and", &Parser::parseNot); }

    std::unique_ptr<Node> parseNot()
    {
        Depth guard(*this);
        if (m_depth > 200)
            return fail(QStringLiteral("te diep genest"));
        if (isKeyword("not")) {
            advance();
            // Calls itself, so "not not x" works. As the operand is a whole predicate, "not a = 1"
            // negates the comparison and not the field.
            auto inner = parseNot();
            if (!inner)
                return nullptr;
            auto n = std::make_unique<Node>();
            n->kind = Node::Not;
            n->kids.push_back(std::move(inner));
            return n;
        }
        return parsePredicate();
    }

    std::unique_ptr<Node> parsePredicate()
    {
        // Takes at most one test after the operand: in "a = b = c" the second "=" is left over and
        // parse refuses it. An operand without any test is returned as it is, so a Boolean field
        // can be a condition by itself.
        auto left = parseOperand();
        if (!left)
            return nullptr;
        bool negate = false;
        if (isKeyword("not")) {
            advance();
            negate = true;
            if (!isKeyword("like") && !isKeyword("in"))
                return fail(QStringLiteral("LIKE of IN verwacht na NOT"));
        }
        if (isKeyword("like")) {
            advance();
            auto pattern = parseOperand();
            if (!pattern)
                return nullptr;
            auto n = std::make_unique<Node>();
            n->kind = Node::Like;
            n->negate = negate;
            // Splitting the pattern here does it once per filter instead of once per row. Other
            // patterns, such as a field, are worked out during eval.
            if (pattern->kind == Node::Const) {
                n->constPattern = true;
                n->like.prepare(textOf(pattern->value));
            }
            n->kids.push_back(std::move(left));
            n->kids.push_back(std::move(pattern));
            return n;
        }
        if (isKeyword("in")) {
            advance();
            if (cur().type != Token::LParen)
                return fail(QStringLiteral("'(' verwacht na IN"));
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::In;
            n->negate = negate;
            n->kids.push_back(std::move(left));
            // An item is read before any test for ")", so an empty list "in ()" is an error.
            for (;;) {
                auto item = parseOperand();
                if (!item)
                    return nullptr;
                n->kids.push_back(std::move(item));
                if (cur().type == Token::Comma) {
                    advance();
                    continue;
                }
                if (cur().type == Token::RParen) {
                    advance();
                    break;
                }
                return fail(QStringLiteral("',' of ')' verwacht in de IN-lijst"));
            }
            return n;
        }
        if (isKeyword("is")) {
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::IsNull;
            if (isKeyword("not")) {
                advance();
                n->negate = true;
            }
            if (!isKeyword("null"))
                return fail(QStringLiteral("NULL verwacht na IS"));
            advance();
            n->kids.push_back(std::move(left));
            return n;
        }
        if (cur().type == Token::Op) {
            const QString op = cur().text;
            advance();
            auto right = parseOperand();
            if (!right)
                return nullptr;
            auto n = std::make_unique<Node>();
            n->kind = Node::Cmp;
            if (op == QLatin1String("="))
                n->op = Node::Eq;
            else if (op == QLatin1String("<>") || op == QLatin1String("!="))
                n->op = Node::Ne;
            else if (op == QLatin1String("<"))
                n->op = Node::Lt;
            else if (op == QLatin1String("<="))
                n->op = Node::Le;
            else if (op == QLatin1String(">"))
                n->op = Node::Gt;
            else
                n->op = Node::Ge;
            // 'Jan*' becomes the prefix "Jan", for "=" and "<>" only; a lone '*' leaves an empty
            // prefix, which every non-null value starts with. With foNoPartialCompare set the "*"
            // is an ordinary character. Only a text constant written directly on the right side
            // qualifies, not a field whose value ends in "*".
            if ((n->op == Node::Eq || n->op == Node::Ne) && !(m_options & foNoPartialCompare) &&
                right->kind == Node::Const && right->value.k == Val::Str &&
                right->value.s.endsWith(QLatin1Char('*'))) {
                n->partial = true;
                n->prefix = right->value.s.chopped(1);
            }
            n->kids.push_back(std::move(left));
            n->kids.push_back(std::move(right));
            return n;
        }
        return left;
    }

    std::unique_ptr<Node> parseOperand()
    {
        Depth guard(*this);
        if (m_depth > 200)
            return fail(QStringLiteral("te diep genest"));
        const Token t = cur();
        switch (t.type) {
        case Token::String: {
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::Const;
            n->value = Val::string(t.text);
            return n;
        }
        case Token::Number: {
            bool ok = false;
            const double v = t.text.toDouble(&ok);
            if (!ok)
                return fail(QStringLiteral("ongeldig getal '%1'").arg(t.text));
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Node::Const;
            n->value = Val::number(v);
            return n;
        }
        case Token::Minus: {
            advance();
            auto inner = parseOperand();
            if (!inner)
                return nullptr;
            // The sign is folded into a number constant, so "-5" remains a Const node. ServerPart
            // needs that to pass a comparison with a negative number to the server.
            if (inner->kind == Node::Const && inner->value.k == Val::Num) {
                inner->value.n = -inner->value.n;
                return inner;
            }
            auto n = std::make_unique<Node>();
            n->kind = Node::Neg;
            n->kids.push_back(std::move(inner));
            return n;
        }
        case Token::LParen: {
            advance();
            // Starts again at the lowest precedence, so a complete condition can stand as an
            // operand, as in "(a = 1) = true".
            auto inner = parseOr();
            if (!inner)
                return nullptr;
            if (cur().type != Token::RParen)
                return fail(QStringLiteral("')' verwacht"));
            advance();
            return inner;
        }
        case Token::QuotedIdent:
            advance();
            return fieldRef(t);
        case Token::Ident: {
            const QString word = t.text.toLower();
            if (word == QLatin1String("null")) {
                advance();
                // The bare node is the NULL literal: its kind defaults to Const and its value to
                // Null.
                return std::make_unique<Node>();
            }
            if (word == QLatin1String("true") || word == QLatin1String("false")) {
                advance();
                auto n = std::make_unique<Node>();
                n->value = Val::boolean(word == QLatin1String("true"));
                return n;
            }
            static const QHash<QString, Node::Kind> functions = {{QStringLiteral("lower"), Node::Lower},
                                                                 {QStringLiteral("lcase"), Node::Lower},
                                                                 {QStringLiteral("upper"), Node::Upper},
                                                                 {QStringLiteral("ucase"), Node::Upper},
                                                                 {QStringLiteral("trim"), Node::Trim}};
            advance();
            // A function name counts only when "(" follows, so a column called "trim" can still be
            // used as a field without brackets.
            if (cur().type == Token::LParen && functions.contains(word)) {
                advance();
                auto arg = parseOr();
                if (!arg)
                    return nullptr;
                if (cur().type != Token::RParen)
                    return fail(QStringLiteral("')' verwacht"));
                advance();
                auto n = std::make_unique<Node>();
                n->kind = functions.value(word);
                n->kids.push_back(std::move(arg));
                return n;
            }
            static const QStringList reserved = {"and", "or", "not", "like", "in", "is"};
            if (reserved.contains(word)) {
                // Steps back to the reserved word, as fail reports the position of the current
                // token and the word was already passed.
                m_pos--;
                return fail(QStringLiteral("waarde of veldnaam verwacht in plaats van '%1'").arg(t.text));
            }
            return fieldRef(t);
        }
        case Token::End:
            return fail(QStringLiteral("onverwacht einde van het filter"));
        default:
            return fail(QStringLiteral("waarde of veldnaam verwacht in plaats van '%1'").arg(t.text));
        }
    }

    std::unique_ptr<Node> fieldRef(const Token& t)
    {
        const auto it = m_index.constFind(t.text.toLower());
        if (it == m_index.constEnd()) {
            // Sets the message itself instead of calling fail, because the caller has moved past
            // the name and cur() would give the position of the next token.
            if (m_error.isEmpty())
                m_error = QStringLiteral("Fout in filter op positie %1: onbekend veld '%2'")
                              .arg(t.pos + 1)
                              .arg(t.text);
            return nullptr;
        }
        auto n = std::make_unique<Node>();
        n->kind = Node::FieldRef;
        n->field = it.value();
        n->type = m_columns[size_t(it.value())].type;
        return n;
    }

    QString m_text;
    // A reference, so the caller's column list has to outlive the parser. The finished tree does
    // not need it: nodes hold the index and a copy of the type.
    const std::vector<FilterExpression::Column>& m_columns;
    FilterOptions m_options;
    QHash<QString, int> m_index;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
    QString m_error;
};

// Works out one node for one row, calling itself for the operands. The case sensitivity goes down
// unchanged and applies to text comparison, prefixes and LIKE alike.
Val eval(const Node& n, const FilterExpression::Values& values, Qt::CaseSensitivity cs)
{
    switch (n.kind) {
    case Node::Const:
        return n.value;
    case Node::FieldRef:
        // The value is fetched when the node is reached, so a field behind an And or Or that is
        // already decided is not read.
        return fromVariant(values.value(n.field), n.type);
    case Node::Lower:
    case Node::Upper:
    case Node::Trim: {
        Val v = eval(*n.kids[0], values, cs);
        if (v.k == Val::Null)
            return v;
        // Numbers, dates and Booleans are turned into text first, so the result is a Str whatever
        // the operand was.
        QString s = textOf(v);
        s = n.kind == Node::Lower ? s.toLower() : (n.kind == Node::Upper ? s.toUpper() : s.trimmed());
        return Val::string(s);
    }
    case Node::Neg: {
        Val v = eval(*n.kids[0], values, cs);
        // A text is negated when it reads as a number: '12' gives -12. Other texts, dates and
        // Booleans give Null.
        if (v.k == Val::Num)
            v.n = -v.n;
        else if (v.k == Val::Str) {
            double d;
            if (!parseNumberText(v.s, &d))
                return Val::null();
            return Val::number(-d);
        } else
            return Val::null();
        return v;
    }
    case Node::Cmp: {
        const Val a = eval(*n.kids[0], values, cs);
        if (a.k == Val::Null)
            return Val::null();
        // The right side is not evaluated here; the prefix from parsing replaces it. The value is
        // compared as text, so "= '12*'" also finds the number 123.
        if (n.partial) {
            const bool starts = textOf(a).startsWith(n.prefix, cs);
            return Val::boolean(n.op == Node::Eq ? starts : !starts);
        }
        const Val b = eval(*n.kids[1], values, cs);
        if (b.k == Val::Null)
            return Val::null();
        bool comparable = true;
        const int c = compareVals(a, b, cs, &comparable);
        // Values that cannot be compared are different but have no order: for the text 'abc' and
        // the number 5, "=" is false, "<>" is true and "<" is unknown. Because of that, "not (x <
        // 5)" does not let the row through either.
        if (!comparable)
            return n.op == Node::Ne ? Val::boolean(true)
                                    : (n.op == Node::Eq ? Val::boolean(false) : Val::null());
        switch (n.op) {
        case Node::Eq:
            return Val::boolean(c == 0);
        case Node::Ne:
            return Val::boolean(c != 0);
        case Node::Lt:
            return Val::boolean(c < 0);
        case Node::Le:
            return Val::boolean(c <= 0);
        case Node::Gt:
            return Val::boolean(c > 0);
        case Node::Ge:
            return Val::boolean(c >= 0);
        }
        return Val::null();
    }
    case Node::Like: {
        const Val a = eval(*n.kids[0], values, cs);
        if (a.k == Val::Null)
            return Val::null();
        bool m;
        if (n.constPattern) {
            m = n.like.match(textOf(a), cs);
        } else {
            const Val p = eval(*n.kids[1], values, cs);
            if (p.k == Val::Null)
                return Val::null();
            m = LikeMatch(textOf(a), textOf(p), cs == Qt::CaseInsensitive);
        }
        return Val::boolean(m != n.negate);
    }
    case Node::In: {
        const Val a = eval(*n.kids[0], values, cs);
        if (a.k == Val::Null)
            return Val::null();
        bool sawNull = false;
        for (size_t i = 1; i < n.kids.size(); ++i) {
            const Val b = eval(*n.kids[i], values, cs);
            if (b.k == Val::Null) {
                sawNull = true;
                continue;
            }
            bool comparable = true;
            // compareVals also returns 0 for a pair it cannot compare, so the flag has to be read
            // as well, and after the call that sets it.
            if (compareVals(a, b, cs, &comparable) == 0 && comparable)
                return Val::boolean(!n.negate);
        }
        // Without a match, a Null in the list leaves the answer open. For the value 2, "in (1,
        // null)" and "not in (1, null)" are both unknown, but for the value 1 the match has
        // already settled it.
        return sawNull ? Val::null() : Val::boolean(n.negate);
    }
    case Node::IsNull: {
        const Val a = eval(*n.kids[0], values, cs);
        const bool isNull = a.k == Val::Null;
        // Never unknown, which makes it the way to select rows without a value.
        return Val::boolean(isNull != n.negate);
    }
    case Node::And: {
        const Tri a = truth(eval(*n.kids[0], values, cs));
        // One false side settles the result even if the other is unknown, so false is tested
        // before unknown. Or below mirrors this with true.
        if (a == Tri::False)
            return Val::boolean(false);
        const Tri b = truth(eval(*n.kids[1], values, cs));
        if (b == Tri::False)
            return Val::boolean(false);
        return triVal(a == Tri::True && b == Tri::True ? Tri::True : Tri::Unknown);
    }
    case Node::Or: {
        const Tri a = truth(eval(*n.kids[0], values, cs));
        if (a == Tri::True)
            return Val::boolean(true);
        const Tri b = truth(eval(*n.kids[1], values, cs));
        if (b == Tri::True)
            return Val::boolean(true);
        return triVal(a == Tri::False && b == Tri::False ? Tri::False : Tri::Unknown);
    }
    case Node::Not: {
        const Tri a = truth(eval(*n.kids[0], values, cs));
        // Unknown stays unknown: negating a comparison with a Null field does not select the row.
        return triVal(a == Tri::Unknown ? Tri::Unknown : (a == Tri::True ? Tri::False : Tri::True));
    }
    }
    return Val::null();
}

// ---- the part of a filter the server can test

bool isTextColumn(FieldType type)
{
    return type == FieldType::String || type == FieldType::WideString || type == FieldType::Memo ||
           type == FieldType::WideMemo;
}

bool isIntegerColumn(FieldType type)
{
    return type == FieldType::Smallint || type == FieldType::Integer || type == FieldType::AutoInc ||
           type == FieldType::Largeint;
}

// Plain ASCII characters that a character outside ASCII folds onto (the
// long s onto "s", the Kelvin sign onto "k"): ignoring case, a filter's "s"
// matches the long s, which the server's collation may hold apart.
bool hasForeignCaseMate(QChar c)
{
    // The table is built at the first call and kept, so the walk over the 16-bit range happens
    // once. Surrogate halves are skipped, since they are no characters by themselves.
    static const std::array<bool, 128> mates = [] {
        std::array<bool, 128> m{};
        for (char32_t u = 0x80; u <= 0xFFFF; ++u) {
            const QChar q(char16_t(u & 0xFFFF));
            if (q.isSurrogate())
                continue;
            const char16_t folded = q.toCaseFolded().unicode();
            if (folded < 0x80)
                m[folded] = true;
        }
        return m;
    }();
    // Folded first, so "S" and "s" reach the same entry in the table.
    const char16_t folded = c.toCaseFolded().unicode();
    return folded < 0x80 && mates[folded];
}

// The pattern for the server's LIKE (escape character "!") that matches
// every text the filter's pattern matches, under a collation that ignores
// case. Here "_" is one UTF-16 unit, there one character, so it becomes
// "%"; a character outside ASCII (an accent, a letter the server may
// compare otherwise) becomes "_", one character of any kind; so does an
// ASCII letter with a case mate outside ASCII when case is ignored.
QString serverLikePattern(const QString& pattern, bool caseInsensitive)
{
    QString out;
    out.reserve(pattern.size());
    for (const QChar c : pattern) {
        // Neighbouring wildcards are merged into one "%", and so are the two halves of a surrogate
        // pair. Ignoring case, "Jo_é!" becomes "Jo%_!!" and "Kees" becomes "_ee_".
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c.isSurrogate()) {
            if (!out.endsWith(QLatin1Char('%')))
                out += QLatin1Char('%');
        } else if (c.unicode() >= 0x80 || (caseInsensitive && hasForeignCaseMate(c))) {
            out += QLatin1Char('_');
        } else if (c == QLatin1Char('!')) {
            out += QStringLiteral("!!");
        } else {
            out += c;
        }
    }
    return out;
}

// Builds the SQL while walking the tree and collects the values in params. It holds references to
// what the caller passed, so it must not outlive that call.
struct ServerPart
{
    const std::function<QString(int)>& column;
    const QString& prefix;
    QVariantMap& params;
    bool caseInsensitive;

    QString bind(const QVariant& value)
    {
        // The size of the map serves as the number: with the prefix "f" and an empty map the names
        // are f0, f1 and so on. A map that already holds entries continues from its size.
        const QString name = prefix + QString::number(params.size());
        params.insert(name, value);
        return QLatin1Char(':') + name;
    }

    // "" stands for true: the node leaves every row in.
    QString of(const Node& n)
    {
        // The condition may let in more rows than the filter but must not leave out one the filter
        // accepts. Each case below gives up, by returning "", when it cannot keep to that.
        switch (n.kind) {
        case Node::And: {
            const QString a = of(*n.kids[0]);
            const QString b = of(*n.kids[1]);
            // Dropping one side of an And only loosens the condition, so the side that can be
            // tested is still used by itself.
            if (a.isEmpty() || b.isEmpty())
                return a.isEmpty() ? b : a;
            // Both texts go into one arg call, which does not look for place markers inside the
            // text it has just inserted.
            return QStringLiteral("(%1) AND (%2)").arg(a, b);
        }
        case Node::Or: {
            const QString a = of(*n.kids[0]);
            // An Or cannot lose a side: a row accepted by the dropped side would be missing from
            // the result. If either is untestable the whole Or is.
            if (a.isEmpty())
                return {};
            const QString b = of(*n.kids[1]);
            if (b.isEmpty())
                return {};
            return QStringLiteral("(%1) OR (%2)").arg(a, b);
        }
        case Node::Like: {
            const Node& field = *n.kids[0];
            // A negated LIKE is left out because the server's pattern is the wider one, so its
            // negation would be too narrow and lose rows.
            if (n.negate || !n.constPattern || field.kind != Node::FieldRef || !isTextColumn(field.type))
                return {};
            const QString pattern = serverLikePattern(n.like.pattern, caseInsensitive);
            // A pattern of just "%" narrows nothing among the texts, so it is dropped before a
            // parameter is bound for it.
            if (pattern == QLatin1String("%"))
                return {};
            return QStringLiteral("CONVERT(%1 USING utf8mb4) COLLATE utf8mb4_general_ci LIKE %2 ESCAPE '!'")
                .arg(column(field.field), bind(pattern));
        }
        case Node::Cmp: {
            const Node& field = *n.kids[0];
            const Node& value = *n.kids[1];
            // Limited to an integer column equal to a number constant. A text constant, a decimal
            // column or another operator stays with Evaluate.
            if (n.op != Node::Eq || n.partial || field.kind != Node::FieldRef ||
                !isIntegerColumn(field.type) || value.kind != Node::Const || value.value.k != Val::Num)
                return {};
            return QStringLiteral("%1 = %2").arg(column(field.field), bind(value.value.n));
        }
        // Not ends up here as well: its operand may be a loosened condition, and negating that
        // would shut out rows the filter accepts.
        default:
            return {};
        }
    }
};

} // namespace

// Defined after Node is complete, as destroying the tree needs the full type.
FilterExpression::~FilterExpression() = default;

// Returns null when the text does not parse, which includes an empty or blank text, so "no filter"
// has to be handled by the caller. The error pointer may be null. Column indexes in the tree
// follow the order of the list given here.
std::unique_ptr<FilterExpression> FilterExpression::Parse(const QString& text,
                                                          const std::vector<Column>& columns,
                                                          FilterOptions options, QString* error)
{
    QString message;
    Parser parser(text, columns, options);
    std::unique_ptr<Node> root = parser.parse(&message);
    if (!root) {
        if (error)
            *error = message.isEmpty() ? QStringLiteral("Fout in filter") : message;
        return nullptr;
    }
    std::unique_ptr<FilterExpression> expr(new FilterExpression);
    expr->m_root = std::move(root);
    expr->m_options = options;
    return expr;
}

// The array must be in the order of the columns given to Parse and reach at least to the highest
// one the filter uses; its length is not checked.
bool FilterExpression::Evaluate(const QVariant* values) const
{
    struct Array : Values
    {
        const QVariant* values;
        explicit Array(const QVariant* v) : values(v) {}
        QVariant value(int column) const override { return values[column]; }
    };
    return Evaluate(Array(values));
}

bool FilterExpression::Evaluate(const Values& values) const
{
    const Qt::CaseSensitivity cs = (m_options & foCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Unknown counts as no match here, just like false; the two are kept apart only inside the
    // tree.
    return truth(eval(*m_root, values, cs)) == Tri::True;
}

// Returns "" when nothing can be tested on the server, in which case no WHERE part should be built
// from it. The callback turns a column index into the SQL for that column, its text is inserted as
// it stands, and params must not be null.
QString FilterExpression::ServerCondition(const std::function<QString(int column)>& column,
                                          const QString& prefix, QVariantMap* params) const
{
    ServerPart part{column, prefix, *params, (m_options & foCaseInsensitive) != 0};
    return part.of(*m_root);
}

} // namespace tavo
