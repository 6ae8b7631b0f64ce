// The small routines of the hours registration's library build.

#include "hoursregistration/gridfilter.h"
#include "hoursregistration/hourslib.h"
#include "hoursregistration/numberedit_ui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace tavo;

// The filter judges a key by the text so far and the caret. A point turns into a comma, a second
// comma is swallowed, and a minus passes only at caret 0 of a text without one; backspace goes
// through.
TEST(HoursLib, NumericKeyFilter)
{
    struct Case
    {
        const char* text;
        int caret;
        char key;
        char result; // 0: swallowed
    };
    const Case cases[] = {
        {"", 0, '5', '5'},  {"12", 2, '.', ','}, {"12", 2, ',', ','},   {"1,2", 3, ',', 0},
        {"1,2", 3, '.', 0}, {"", 0, '-', '-'},   {"12", 2, '-', 0},     {"-1", 0, '-', 0},
        {"12", 2, 'a', 0},  {"12", 2, ' ', 0},   {"12", 1, '\b', '\b'}, {"12", 2, '+', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumericKeyFilter(c.text, c.caret, QChar(c.key)), QChar(c.result))
            << c.text << " caret " << c.caret << " key " << c.key;
}

// Traced: "-1" is taken, "a" dropped, "." becomes a comma, "5" is taken, the second comma dropped,
// "7" taken, and the last "-" and "x" dropped, which leaves "-1,57".
TEST(HoursLib, NumberEditTakesOnlyASignedDecimal)
{
    QLineEdit edit;
    InstallNumericKeyFilter(&edit);
    edit.show();
    for (const QChar ch : QStringLiteral("-1a.5,7-x")) {
        // The key code is 0, so the filter has to go by the text of the event.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&edit, &press);
    }
    EXPECT_EQ(edit.text(), QStringLiteral("-1,57"));
}

TEST(HoursLib, ListsAndLetters)
{
    EXPECT_EQ(QuotedInList("1010,1020"), "(\"1010\",\"1020\")");
    // An empty list still gives one empty item, so the brackets are never empty.
    EXPECT_EQ(QuotedInList(""), "(\"\")");
    const QStringList lines = {"1001 Woonhuis", "1002 Kantoor", "10020 Loods"};
    EXPECT_EQ(IndexOfPrefix(lines, "1002"), 1);
    EXPECT_EQ(IndexOfPrefix(lines, ""), -1);
    EXPECT_EQ(IndexOfPrefix(lines, "woon"), -1) << "case counts";
    EXPECT_EQ(LineStartingWith(lines, "1002"), "1002 Kantoor");
    EXPECT_EQ(LineStartingWith(lines, "2"), "");
    QString list;
    AddToCommaList(list, "1010");
    AddToCommaList(list, "1020");
    AddToCommaList(list, "101");
    AddToCommaList(list, "1020");
    EXPECT_EQ(list, "1010,1020") << "101 is found inside 1010";
    // The letters start at the lowest bit: 5 has bits 0 and 2 set, giving A and C from the left.
    // ByteToBinStr puts the highest bit first.
    EXPECT_EQ(ByteSwitchesToLetters(5), "A-C-----");
    EXPECT_EQ(ByteToBinStr(5), "00000101");
    EXPECT_EQ(IndexOfFirstWord("1002 iets", lines), 1);
}

// The filter text of the table browser's from/to cells: texts and moments
// are quoted literals with their quotes doubled, numbers stay as typed.
TEST(GridFilter, FromAndToValuesBecomeConditions)
{
    using tavo::FieldType;
    using tavo::TGridFilterColumn;
    struct Case
    {
        TGridFilterColumn column;
        const char* expected;
    };
    // A lone "from" on a text or number asks for equality, both values give a range, and a lone
    // "to" is an upper bound. The decimal comma becomes a point, 2,5 to 2.5, and a value of blanks
    // makes no condition.
    const Case cases[] = {
        {{"omschr", FieldType::String, "O'Brien", ""}, "(omschr=\"O'Brien\")"},
        {{"omschr", FieldType::String, "zeg \"ja\"", ""}, "(omschr=\"zeg \"\"ja\"\"\")"},
        {{"prnr", FieldType::String, "1001", "1003"}, "((prnr>=\"1001\") AND (prnr<=\"1003\"))"},
        {{"uren", FieldType::Float, "", "2,5"}, "(uren<=2.5)"},
        {{"uren", FieldType::Float, "1", ""}, "(uren=1)"},
        {{"startdt", FieldType::DateTime, "2026-12-14", "2026-12-31"}, "(startdt>='2026-12-14')"},
        {{"startdt", FieldType::DateTime, "", "2026-12-31"}, "(startdt<='2026-12-31')"},
        {{"kcode", FieldType::String, "  ", ""}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tavo::GridFilterText({c.column}), c.expected) << c.column.name.toStdString();
    EXPECT_EQ(
        tavo::GridFilterText({{"prnr", FieldType::String, "1001", ""}, {"uren", FieldType::Float, "", "3"}}),
        "(prnr=\"1001\") AND (uren<=3)");
}

// The levels are runs of low bits, 0, 1, 3, 7 up to 255: a step up doubles and adds one, a step
// down halves. 20 is no such level and drops to 0.
TEST(Userlevel, StepsUpAndDownAndStopsAt255)
{
    EXPECT_EQ(tavo::UserlevelLower(20), 0);
    EXPECT_EQ(tavo::UserlevelLower(15), 7);
    EXPECT_EQ(tavo::UserlevelLower(0), 0);
    EXPECT_EQ(tavo::UserlevelHigher(0), 1);
    EXPECT_EQ(tavo::UserlevelHigher(1), 3);
    EXPECT_EQ(tavo::UserlevelHigher(127), 255);
    EXPECT_EQ(tavo::UserlevelHigher(255), 255);
}
