/*
 * Runs filter texts through the filter engine alone and then through a dataset over a real table.
 * The engine tests parse a text against a column list, evaluate it over five rows held in memory
 * and compare the indices that pass; random texts and very deep nesting check that bad input ends
 * in a message. The dataset tests build a small table in SetUp and follow row count, cursor,
 * bookmarks, sorting and a view model while filtering is switched or changed. Setting a filter
 * text alone hides nothing until SetFiltered(true) puts it into force.
 */
#include "platform/dataset.h"
#include "platform/datasetmodel.h"
#include "platform/filterexpr.h"

#include "support/testservers.h"

#include <QRandomGenerator>
#include <QSqlQuery>

using tavo::Dataset;
using tavo::FieldType;
using tavo::FilterExpression;

namespace {

// Rows of a small register, as a dataset holds them.
struct Rows
{
    // The place of a column in this list is the place of its value in each row below, because
    // Evaluate gets just a pointer to a row's first value and no length. A new column therefore
    // needs a value in all five rows.
    std::vector<FilterExpression::Column> columns = {
        {"naam", FieldType::String},   {"nummer", FieldType::String}, {"bedrag", FieldType::Float},
        {"datum", FieldType::Date},    {"s", FieldType::String},      {"aantal", FieldType::Integer},
        {"memo", FieldType::WideMemo},
    };
    // A bare QVariant() is a null, while the "" memo of the last row is not, so memo IS NULL finds
    // row 1 alone. nummer is text: compared with the number 7 it matches both "7" and "07",
    // compared with the string '7' just "7".
    std::vector<std::vector<QVariant>> values = {
        {"Bakker", "12", 1.5, QDate(2024, 1, 5), "D", 3, "eerste\nregel"},
        {"bakkerij De Gouden Korenaar", "7", QVariant(), QDate(2023, 12, 31), "X", 10, QVariant()},
        {"O'Neill", "100", 20.0, QVariant(), QVariant(), QVariant(), "it's"},
        {"Jansen_Visser", "07", -2.0, QDate(2024, 2, 29), "Z", 0, "50%"},
        {QString::fromUtf8("Ærø Café"), "abc", 3.0, QDate(2024, 1, 5), "d", 5, ""},
    };

    // Indices of the rows that pass; nullopt-like empty + error when it does not parse.
    QList<int> passing(const QString& filter, tavo::FilterOptions options, QString* error) const
    {
        auto expr = FilterExpression::Parse(filter, columns, options, error);
        QList<int> out;
        if (!expr) {
            // No row has index -1, so a text that does not parse can't be mistaken for a filter
            // that passes no rows, which gives an empty list.
            out << -1;
            return out;
        }
        for (size_t i = 0; i < values.size(); ++i)
            if (expr->Evaluate(values[i].data()))
                out << int(i);
        return out;
    }
};

struct FilterCase
{
    const char* filter;
    tavo::FilterOptions options;
    QList<int> rows; // {-1}: does not parse
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FilterCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.filter << " [options " << c.options << "]";
}

class FilterEngine : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(FilterEngine, SelectsTheRightRows)
{
    const FilterCase& c = GetParam();
    Rows rows;
    QString error;
    const QList<int> got = rows.passing(QString::fromUtf8(c.filter), c.options, &error);
    EXPECT_EQ(got, c.rows) << c.filter << " / " << error.toStdString();
    if (c.rows == QList<int>{-1}) {
        EXPECT_FALSE(error.isEmpty()) << c.filter;
    }
}

using tavo::foCaseInsensitive;
using tavo::foNoPartialCompare;

// AND binds tighter than OR: s = 'D' or s = 'X' and aantal > 5 keeps row 0, whose aantal is 3, and
// the parentheses in the next case drop it. Row 2 has a null s and passes neither NOT IN nor the
// negated comparisons, so NOT doesn't turn a null into a match. A backslash is no escape in LIKE:
// '%50\%' looks for a real backslash and misses "50%". Tests are named by index, so a case put in
// the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterEngine,
    ::testing::Values(
        // like with both wildcards
        FilterCase{"naam like 'Bak%'", 0, {0}}, FilterCase{"naam like '%er%'", 0, {0, 1, 3}},
        FilterCase{"naam like 'B_kker'", 0, {0}}, FilterCase{"naam like '%Visser'", 0, {3}},
        FilterCase{"naam like 'Jansen\\_%'", 0, {}}, FilterCase{"nummer like '_'", 0, {1}},
        FilterCase{"naam LIKE '%'", 0, {0, 1, 2, 3, 4}}, FilterCase{"naam not like '%a%'", 0, {2}},
        FilterCase{"memo like '%50\\%'", 0, {}}, FilterCase{"memo like '%regel'", 0, {0}},
        // the case-insensitive option
        FilterCase{"naam like 'bak%'", 0, {1}}, FilterCase{"naam like 'bak%'", foCaseInsensitive, {0, 1}},
        FilterCase{"s = 'd'", foCaseInsensitive, {0, 4}}, FilterCase{"s = 'd'", 0, {4}},
        FilterCase{"naam like '%ærø%'", foCaseInsensitive, {4}},
        FilterCase{"s IN ('x', 'z')", foCaseInsensitive, {1, 3}},
        // comparisons, numbers, text numbers, dates
        FilterCase{"bedrag > 1.5", 0, {2, 4}}, FilterCase{"bedrag >= 1.5", 0, {0, 2, 4}},
        FilterCase{"bedrag < 0", 0, {3}}, FilterCase{"bedrag = -2", 0, {3}},
        FilterCase{"aantal <> 3", 0, {1, 3, 4}}, FilterCase{"nummer = 7", 0, {1, 3}},
        FilterCase{"nummer = '7'", 0, {1}}, FilterCase{"nummer > 50", 0, {2}},
        FilterCase{"nummer <> 7", 0, {0, 2, 4}}, FilterCase{"datum = '2024-01-05'", 0, {0, 4}},
        FilterCase{"datum < '2024-01-01'", 0, {1}},
        FilterCase{"datum >= '2024-02-01' and datum <= '2024-02-29'", 0, {3}},
        // IN lists
        FilterCase{"s IN ('D', 'X')", 0, {0, 1}}, FilterCase{"aantal in (0, 5, 99)", 0, {3, 4}},
        FilterCase{"s NOT IN ('D', 'X')", 0, {3, 4}},
        // IS NULL
        FilterCase{"s IS NULL", 0, {2}}, FilterCase{"bedrag is not null", 0, {0, 2, 3, 4}},
        FilterCase{"memo IS NULL", 0, {1}},
        // OR / AND with parentheses, NOT
        FilterCase{"s = 'D' or s = 'X' and aantal > 5", 0, {0, 1}},
        FilterCase{"(s = 'D' or s = 'X') and aantal > 5", 0, {1}},
        FilterCase{"not (s = 'D' or s = 'X')", 0, {3, 4}}, FilterCase{"NOT s < 'X'", 0, {1, 3, 4}},
        FilterCase{"((naam like 'B%')) AND NOT (bedrag IS NULL)", 0, {0}},
        // LOWER / UPPER
        FilterCase{"LOWER(naam) like '%bakker%'", 0, {0, 1}}, FilterCase{"upper(s) = 'D'", 0, {0, 4}},
        FilterCase{"lower(naam) = lower('BAKKER')", 0, {0}},
        // quotes inside values and field names in brackets
        FilterCase{"naam = 'O''Neill'", 0, {2}}, FilterCase{"memo = \"it's\"", 0, {2}},
        FilterCase{"[naam] like '%''%'", 0, {2}},
        // the partial compare of a trailing '*', and the option that turns it off
        FilterCase{"naam = 'Bak*'", 0, {0}}, FilterCase{"naam = 'Bak*'", foNoPartialCompare, {}},
        FilterCase{"naam <> 'Bak*'", 0, {1, 2, 3, 4}}, FilterCase{"naam = 'bak*'", foCaseInsensitive, {0, 1}},
        // what does not parse
        FilterCase{"naam like", 0, {-1}}, FilterCase{"naam = 'open", 0, {-1}},
        FilterCase{"onbekend = 1", 0, {-1}}, FilterCase{"(s = 'D'", 0, {-1}}, FilterCase{"s = 'D')", 0, {-1}},
        FilterCase{"s IN 'D'", 0, {-1}}, FilterCase{"s IS 'D'", 0, {-1}}, FilterCase{"s = 'D' and", 0, {-1}},
        FilterCase{"s == 'D'", 0, {-1}}, FilterCase{"s = 'D'; DROP TABLE i_nrs", 0, {-1}},
        FilterCase{"", 0, {-1}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return "case" + std::to_string(info.index); });

// Positions count from 1. In the first text the unknown name starts at character 16; an open
// string is reported at its opening quote, character 8; a missing parenthesis is reported one past
// the end, 12 for a text of 11 characters.
TEST(FilterEngineMessages, NameThePlaceOfTheFault)
{
    Rows rows;
    QString error;
    EXPECT_EQ(FilterExpression::Parse("naam = 'x' and onbekend > 2", rows.columns, 0, &error), nullptr);
    EXPECT_EQ(error, "Fout in filter op positie 16: onbekend veld 'onbekend'");
    EXPECT_EQ(FilterExpression::Parse("naam = 'x", rows.columns, 0, &error), nullptr);
    EXPECT_EQ(error, "Fout in filter op positie 8: tekst zonder afsluitend aanhalingsteken");
    EXPECT_EQ(FilterExpression::Parse("(naam = 'x'", rows.columns, 0, &error), nullptr);
    EXPECT_EQ(error, "Fout in filter op positie 12: ')' verwacht");
}

TEST(FilterEngineMessages, LikeMatcherAgreesWithItsFastPath)
{
    // The general matcher and the segment matcher must agree on patterns without "_".
    const QStringList texts = {"", "a", "abc", "abcabc", "xabcx", "ABC", "aXbXc", "%"};
    // "%abc%abc%" needs two separate copies, so it passes "abcabc" but not "abc", and "a%%c" has
    // an empty segment between its wildcards. With eight texts and both case settings the eleven
    // patterns give 176 comparisons.
    const QStringList patterns = {"%",   "a%",        "%c",   "%b%", "a%c", "%a%c%",
                                  "abc", "%abc%abc%", "a%%c", "%x",  ""};
    const std::vector<FilterExpression::Column> cols = {{"t", FieldType::String}};
    for (const QString& p : patterns)
        for (const QString& t : texts)
            for (bool ci : {false, true}) {
                QString error;
                auto e =
                    FilterExpression::Parse("t like '" + p + "'", cols,
                                            ci ? tavo::FilterOptions(tavo::foCaseInsensitive) : 0u, &error);
                ASSERT_TRUE(e) << error.toStdString();
                const QVariant v(t);
                EXPECT_EQ(e->Evaluate(&v), tavo::LikeMatch(t, p, ci))
                    << t.toStdString() << " like " << p.toStdString() << " ci=" << ci;
            }
}

// Thousands of random and mangled filter texts: the engine answers with a
// result or a message, never crashes or hangs.
TEST(FilterEngineFuzz, RandomTextsNeverCrash)
{
    Rows rows;
    // The seed is fixed, so each run makes the same texts and a failure can be repeated.
    QRandomGenerator rng(20240517);
    const QStringList pieces = {
        "naam",   "nummer", "bedrag", "datum", "s",     "aantal", "memo",  "[naam]", "'x'",
        "'O''N'", "\"y\"",  "12",     "-3.5",  "1e3",   "(",      ")",     ",",      "=",
        "<>",     "<",      "<=",     ">",     ">=",    "!=",     "like",  "not",    "and",
        "or",     "in",     "is",     "null",  "LOWER", "upper",  "'%a_'", "*",      "'",
        "[",      "]",      "\\",     ";",     "true",  "''",     " ",     "é",      "😀"};
    int parsed = 0;
    for (int i = 0; i < 5000; ++i) {
        QString text;
        const int n = 1 + int(rng.bounded(12));
        for (int k = 0; k < n; ++k) {
            text += pieces[int(rng.bounded(pieces.size()))];
            // A space follows two times in three, so tokens also run together, as when "<" and "="
            // become "<=".
            text += rng.bounded(3) ? " " : "";
        }
        if (i % 7 == 0) // raw random characters too
            for (int k = 0; k < 10; ++k)
                text += QChar(char16_t(32 + rng.bounded(95)));
        QString error;
        auto expr = FilterExpression::Parse(text, rows.columns, rng.bounded(4), &error);
        if (expr) {
            ++parsed;
            for (const auto& row : rows.values)
                (void)expr->Evaluate(row.data());
        } else {
            EXPECT_FALSE(error.isEmpty()) << text.toStdString();
        }
    }
    EXPECT_GT(parsed, 50); // the generator does reach valid filters
    // Deep nesting is refused with a message instead of exhausting the stack.
    QString error;
    EXPECT_EQ(FilterExpression::Parse(QString(100000, '(') + "s = 'D'", rows.columns, 0, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    // NOT nests without a parenthesis, so it needs its own check that depth is bounded.
    EXPECT_EQ(FilterExpression::Parse(QString("not ").repeated(50000) + "s = 'D'", rows.columns, 0, &error),
              nullptr);
}

// Filtering a dataset over a real table.
class DatasetFilterTest : public tavotest::DatabaseTest
{
protected:
    // The base class runs first because the statements below need the database it sets up. A skip
    // or fatal failure inside the base call ends just that call, so it is tested for here before a
    // table is made.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("CREATE TABLE docs (nummer VARCHAR(10) NOT NULL, naam VARCHAR(50), s VARCHAR(1), "
             "id INT NOT NULL AUTO_INCREMENT PRIMARY KEY)");
        exec("INSERT INTO docs (nummer, naam, s) VALUES ('1','Bakker','D'),('2','Visser','X'),"
             "('3','bakkerij','D'),('4','Jansen','Z'),('5','De Bakkerij','X')");
    }

    // Walks the rows that the dataset shows at the moment, in its current order. It moves the
    // cursor and leaves it past the last row, so a test that needs a current row afterwards must
    // position again.
    static QStringList names(Dataset& ds)
    {
        QStringList out;
        ds.First();
        while (!ds.Eof()) {
            out << ds.FieldByName("naam")->AsString();
            ds.Next();
        }
        return out;
    }
};

TEST_F(DatasetFilterTest, FilterOnOffAndChangedKeepsRowAndBookmarks)
{
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM docs"));
    ASSERT_TRUE(ds.Locate("naam", "bakkerij"));
    const QByteArray mark = ds.GetBookmark();

    ds.SetFilterOptions(tavo::foCaseInsensitive);
    ASSERT_TRUE(ds.SetFilter("naam like '%bakker%'"));
    EXPECT_FALSE(ds.Filtered()); // setting the text alone does not filter
    EXPECT_EQ(ds.RecordCount(), 5);
    ASSERT_TRUE(ds.SetFiltered(true));
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds.FieldByName("naam")->AsString(), "bakkerij"); // still passes: stays current
    EXPECT_EQ(names(ds), QStringList({"Bakker", "bakkerij", "De Bakkerij"}));

    // Case-sensitive: the current row passes no more, the cursor goes to the first.
    ds.Last();
    // Options changed while filtering is on take effect at once. '%bakker%' now matches "bakkerij"
    // but not "Bakker" or "De Bakkerij", whose B is a capital.
    ASSERT_TRUE(ds.SetFilterOptions(0));
    EXPECT_EQ(names(ds), QStringList({"bakkerij"}));
    ASSERT_TRUE(ds.SetFilter("s = 'X'"));
    EXPECT_EQ(ds.FieldByName("naam")->AsString(), "Visser");
    EXPECT_FALSE(ds.GotoBookmark(mark)); // filtered out: not reachable
    ASSERT_TRUE(ds.SetFiltered(false));
    EXPECT_EQ(ds.RecordCount(), 5);
    ASSERT_TRUE(ds.GotoBookmark(mark));
    EXPECT_EQ(ds.FieldByName("naam")->AsString(), "bakkerij");

    // Sort and filter together.
    ds.SetIndexFieldNames("naam:D");
    ASSERT_TRUE(ds.SetFilter("s IN ('D','X')"));
    ASSERT_TRUE(ds.SetFiltered(true));
    // The sort tells case apart: lower-case b comes after V, D and B, so in descending order
    // "bakkerij" leads. Jansen is missing because its s is Z.
    EXPECT_EQ(names(ds), QStringList({"bakkerij", "Visser", "De Bakkerij", "Bakker"}));

    // An edit that makes the row fail the filter takes it out of view.
    ASSERT_TRUE(ds.Locate("naam", "Visser"));
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("s")->SetAsString("Z");
    ASSERT_TRUE(ds.Post());
    // Four rows passed before; Visser now has s = 'Z', and posting the edit is enough to have the
    // filter applied to it again.
    EXPECT_EQ(ds.RecordCount(), 3);
}

TEST_F(DatasetFilterTest, InvalidFilterLeavesFilteringOffWithMessage)
{
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM docs"));
    ASSERT_TRUE(ds.SetFilter("s = 'D'"));
    ASSERT_TRUE(ds.SetFiltered(true));
    EXPECT_EQ(ds.RecordCount(), 2);
    // A text that doesn't parse switches a running filter off instead of keeping the old one: all
    // five rows show, and the refused text stays readable through Filter().
    EXPECT_FALSE(ds.SetFilter("s = 'D' or naam like"));
    EXPECT_FALSE(ds.Filtered());
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_FALSE(ds.FilterError().isEmpty());
    EXPECT_EQ(ds.Filter(), "s = 'D' or naam like");
    // The table is untouched, whatever the text held.
    ds.SetFilter("x'; DROP TABLE docs; --");
    EXPECT_FALSE(ds.SetFiltered(true));
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM docs"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 5);
    // A good filter afterwards works again.
    ASSERT_TRUE(ds.SetFilter("nummer > 3"));
    // nummer is a VARCHAR, yet > 3 compares it as a number and keeps 4 and 5. Success also clears
    // the message of the failed attempt.
    ASSERT_TRUE(ds.SetFiltered(true));
    EXPECT_TRUE(ds.FilterError().isEmpty());
    EXPECT_EQ(ds.RecordCount(), 2);
}

TEST_F(DatasetFilterTest, OnFilterRecordAndModelShowOnlyPassingRows)
{
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM docs"));
    tavo::DatasetModel model(&ds);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    EXPECT_EQ(model.rowCount(), 5);
    ASSERT_TRUE(ds.SetFilter("s <> 'Z'"));
    ASSERT_TRUE(ds.SetFiltered(true));
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_GE(resets, 1);
    // Odd numbers are 1, 3 and 5, which pass s <> 'Z' as well, so three rows remain. The test
    // looks for the handler's effect after calling SetFiltered(true) again, although filtering is
    // already on.
    ds.OnFilterRecord = [](Dataset& d) { return d.FieldByName("nummer")->AsInteger() % 2 == 1; };
    ASSERT_TRUE(ds.SetFiltered(true));
    EXPECT_EQ(model.rowCount(), 3);
    QStringList shown;
    for (int r = 0; r < model.rowCount(); ++r)
        shown << model.index(r, model.columnOfField("naam")).data().toString();
    EXPECT_EQ(shown, QStringList({"Bakker", "bakkerij", "De Bakkerij"}));
    ASSERT_TRUE(ds.SetFiltered(false));
    EXPECT_EQ(model.rowCount(), 5);
}

} // namespace
