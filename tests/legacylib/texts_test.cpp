/*
 * Pins the results of small text helpers: counting up a trailing number, cutting fields, finding
 * keys, merging option letters and reading dates. CutField, SplitAtText and MergeOptionLetters
 * change their arguments, so those variables are checked after the call.
 */
#include "legacylib/veklib.h"

#include "foundation/datetime.h"

#include <gtest/gtest.h>

namespace {

TEST(LegacyTexts, NumbersAndPhoneNumbers)
{
    // The width is kept while it can be: ABC999 gives up its C for the extra digit and becomes
    // AB1000, but 999 has no letter to give and grows. Without digits the 1 replaces the last
    // letter, and ABC000 loses its zeros.
    const std::pair<const char*, const char*> counted[] = {
        {"ABC009", "ABC010"}, {"ABC999", "AB1000"}, {"A9", "10"}, {"999", "1000"},
        {"AB", "A1"},         {"ABC000", "ABC1"},   {"", "1"},
    };
    for (const auto& [text, next] : counted)
        EXPECT_EQ(legacy::IncTrailingNumber(text), next) << text;

    EXPECT_EQ(legacy::TwoDigits(7), "07");
    EXPECT_EQ(legacy::TwoDigits(1234), "34");
    EXPECT_EQ(legacy::FloatToStrEmpty(0), "");
    EXPECT_EQ(legacy::PhoneChars("+31 (0)6-12"), "+3106-12");
    EXPECT_EQ(legacy::PhoneChars("06-12 x"), "06-12");
}

TEST(LegacyTexts, FieldsKeysAndOptionLetters)
{
    QString text = "  \"a,b\",c";
    EXPECT_EQ(legacy::CutField(text, ","), "\"a,b\"");
    EXPECT_EQ(text, "c");
    text = "abc";
    EXPECT_EQ(legacy::CutField(text, ","), "abc");
    EXPECT_EQ(text, "");

    // The key is found in either case and comes back as the text spells it, #PRNR#.
    QString before = "k:\\#PRNR#\\docs", key = "#prnr#", rest;
    legacy::SplitAtText(before, key, rest);
    EXPECT_EQ(QStringList({before, key, rest}), QStringList({"k:\\", "#PRNR#", "\\docs"}));
    before = "k:\\docs";
    key = "#prnr#";
    rest.clear();
    legacy::SplitAtText(before, key, rest);
    EXPECT_EQ(before, "k:\\docs");
    EXPECT_EQ(rest, "");

    // Positions count from 1, and those outside the text give false. The digit at 3 counts as
    // upper case.
    const std::pair<int, bool> upper[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, false}};
    for (const auto& [position, isUpper] : upper)
        EXPECT_EQ(legacy::IsUpperAt("aB1", position), isUpper) << position;

    // A letter already there in the other case is replaced in place; a new one is appended.
    const std::tuple<const char*, const char*, const char*> merged[] = {
        {"aBc", "AC", "ABC"}, {"aBc", "d", "aBcd"}, {"", "b", "b"}};
    for (const auto& [options, letters, result] : merged) {
        QString o = options;
        legacy::MergeOptionLetters(o, letters);
        EXPECT_EQ(o, result) << options << " + " << letters;
    }
}

TEST(LegacyTexts, DatesFromDigits)
{
    EXPECT_EQ(legacy::YmdStrToDate("20240115").date(), QDate(2024, 1, 15));
    EXPECT_EQ(legacy::DmyStrToDate("15-01-2024").date(), QDate(2024, 1, 15));
    for (const char* bad : {"2024x115", "32-13-2024", ""}) {
        EXPECT_EQ(legacy::YmdStrToDate(bad), legacy::Date1900()) << bad;
        EXPECT_EQ(legacy::DmyStrToDate(bad), legacy::Date1900()) << bad;
    }
    EXPECT_EQ(legacy::Date1900().date(), QDate(1900, 1, 1));
}

} // namespace
