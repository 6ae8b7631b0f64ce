/*
 * Pins down the exact results of the text routines and number conversions, edge cases included, by
 * comparing calls on small fixed inputs with literal expected values. Routines that return a
 * string mostly run as rows of a shared table; those that change their arguments are called step
 * by step, so that each argument can be checked afterwards. Text positions count from 1, and 0
 * means not found. Number conversions depend on program-wide format settings, so their fixture
 * resets these around each test.
 */
#include "foundation/errors.h"
#include "foundation/formatsettings.h"
#include "foundation/strings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavo;

namespace {

// One row of a table of text routines: a name for the failure message, the
// call and the expected result.
struct TextCase
{
    const char* name;
    // Held as a callable so that the routine runs inside runTable, next to the row name that a
    // failure prints.
    std::function<QString()> call;
    QString expected;
};

// EXPECT_EQ does not stop the test, so one wrong row still lets the later rows run and report.
void runTable(const std::vector<TextCase>& cases)
{
    for (const TextCase& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.name;
}

} // namespace

TEST(Strings, CaseMappingKeepsLengthAndCoversAccents)
{
    EXPECT_EQ(UpperStr(QStringLiteral("één café")), QStringLiteral("ÉÉN CAFÉ"));
    EXPECT_EQ(LowerStr(QStringLiteral("ÉÉN CAFÉ")), QStringLiteral("één café"));
    // One character for one: positions found in the upper-cased text must hold
    // in the original, so "ß" may not grow into "SS".
    EXPECT_EQ(UpperStr(QStringLiteral("straße")).size(), 6);
    // "E" is the sixth character of "straßE". Had "ß" grown into "SS" during the search, the
    // answer would be 7 and would point past the original text.
    EXPECT_EQ(PosText(QStringLiteral("E"), QStringLiteral("straßE")), 6);
    // Characters outside the BMP survive.
    const QString emoji = QString::fromUtf8("a\xF0\x9F\x98\x80z");
    // The emoji takes two UTF-16 units in a QString. Both must pass through unchanged while the
    // letters on either side are mapped.
    EXPECT_EQ(UpperStr(emoji), QString::fromUtf8("A\xF0\x9F\x98\x80Z"));
}

TEST(Strings, SearchAndMarkers)
{
    // The third argument is the fallback for a marker that is absent. A marker found at the very
    // edge gives an empty string instead, as in TextAfter("c", "abc", "dflt"). An empty marker
    // gives the fallback in TextAfter but an empty string in TextAfterLast. The latter also counts
    // matches from the left without overlap: in "xaaay" the marker "aa" takes the first two a's,
    // which leaves "ay" and not "y".
    runTable({
        {"PosText ignores case", [] { return QString::number(PosText("ab", "xxAB")); }, "3"},
        {"PosText accents", [] { return QString::number(PosText("é", "CAFÉ")); }, "4"},
        {"PosText absent", [] { return QString::number(PosText("q", "abc")); }, "0"},
        {"PosText empty finds nothing", [] { return QString::number(PosText("", "abc")); }, "0"},
        {"TextAfter first", [] { return TextAfter("=", "a=b=c", "x"); }, "b=c"},
        {"TextAfter absent", [] { return TextAfter("?", "abc", "abc"); }, "abc"},
        {"TextAfter ignores case", [] { return TextAfter("AB", "xaby", ""); }, "y"},
        {"TextAfter empty marker", [] { return TextAfter("", "abc", "dflt"); }, "dflt"},
        {"TextAfter at end", [] { return TextAfter("c", "abc", "dflt"); }, ""},
        {"TextBefore", [] { return TextBefore("=", "a=b=c", "x"); }, "a"},
        {"TextBefore absent", [] { return TextBefore("#", "abc", "dflt"); }, "dflt"},
        {"TextBefore at start", [] { return TextBefore("A", "abc", "dflt"); }, ""},
        {"TextAfterLast", [] { return TextAfterLast("/", "a/b/c", "a/b/c"); }, "c"},
        {"TextAfterLast absent", [] { return TextAfterLast("/", "abc", "abc"); }, "abc"},
        {"TextAfterLast empty marker", [] { return TextAfterLast("", "a/b", "a/b"); }, ""},
        {"TextAfterLast trailing marker", [] { return TextAfterLast("/", "a/b/", "a/b/"); }, ""},
        {"TextAfterLast non-overlapping", [] { return TextAfterLast("aa", "xaaay", ""); }, "ay"},
        {"TextAfterLast case sensitive", [] { return TextAfterLast("X", "axbxc", ""); }, "axbxc"},
        {"TextBetween", [] { return TextBetween("Status: OK;", "status:", ";"); }, " OK"},
        {"TextBetween keeps original case", [] { return TextBetween("<B>Hi</B>", "<b>", "</b>"); }, "Hi"},
        {"TextBetween end before start", [] { return TextBetween("b;a:", "a:", ";"); }, ""},
        {"TextBetween start missing", [] { return TextBetween("abc", "x", "c"); }, ""},
        {"TextBetween end missing", [] { return TextBetween("abc", "a", "x"); }, ""},
        {"TextBetweenWithMarks", [] { return TextBetweenWithMarks("x[ab]y", "[", "]"); }, "[ab]"},
        {"TextBetweenWithMarks empty", [] { return TextBetweenWithMarks("xy", "[", "]"); }, "[]"},
    });
}

TEST(Strings, ReplaceBetween)
{
    // Trailing blanks go only when something was replaced; a text with a missing marker comes back
    // untouched. In "a[[]b]" the start marker covers characters 2 and 3 and the end marker is
    // found at 3, so characters 2 to 4 become "Y". For the same reason a single "#" used as both
    // markers matches itself, and "a#x#b" loses just its first "#".
    runTable({
        {"trailing blanks removed", [] { return ReplaceBetween("a [x] b  ", "[", "]", "Y"); }, "a Y b"},
        {"end absent unchanged", [] { return ReplaceBetween("a [x b  ", "[", "]", "Y"); }, "a [x b  "},
        {"start absent unchanged", [] { return ReplaceBetween("a x] b ", "[", "]", "Y"); }, "a x] b "},
        {"same marker found at start", [] { return ReplaceBetween("a#x#b", "#", "#", "Y"); }, "aYx#b"},
        {"case sensitive", [] { return ReplaceBetween("a<B>x</b>", "<b>", "</b>", "Y"); }, "a<B>x</b>"},
        {"long start marker", [] { return ReplaceBetween("a<!--x-->b", "<!--", "-->", ""); }, "ab"},
        // The end marker is sought from the last character of the start
        // marker on, so it may begin with that character.
        {"end shares a character", [] { return ReplaceBetween("a[[]b]", "[[", "[]", "Y"); }, "aYb]"},
    });
}

TEST(Strings, SplitAtText)
{
    QString before = QStringLiteral("K:\\Projecten\\#PRNR#\\Tekst");
    QString key = QStringLiteral("#prnr#");
    QString rest = QStringLiteral("old");
    // All three arguments are changed: the first shrinks to the part before the key, the key takes
    // its upper-cased form, and the last receives what follows.
    SplitAtText(before, key, rest);
    EXPECT_EQ(before, QStringLiteral("K:\\Projecten\\"));
    EXPECT_EQ(key, QStringLiteral("#PRNR#"));
    EXPECT_EQ(rest, QStringLiteral("\\Tekst"));

    // Absent (the search itself is case sensitive on the upper-cased key).
    before = QStringLiteral("K:\\Projecten\\#prnr#");
    key = QStringLiteral("#prnr#");
    rest = QStringLiteral("old");
    // Upper-cased, the key is "#PRNR#", which the lowercase text does not contain. A failed search
    // must leave all three arguments alone, so the key keeps its lowercase form and the rest stays
    // "old".
    SplitAtText(before, key, rest);
    EXPECT_EQ(before, QStringLiteral("K:\\Projecten\\#prnr#"));
    EXPECT_EQ(key, QStringLiteral("#prnr#"));
    EXPECT_EQ(rest, QStringLiteral("old"));
}

TEST(Strings, WordsPathsAndUrls)
{
    // PathHead cuts after the given number of separators, unless fewer than two characters would
    // follow; then the whole text comes back. With count 3, "K:\a\b\c" stays whole because just
    // "c" follows, while "K:\a\b\cd" is cut to "K:\a\b\". Count 0 obeys the same rule: "K" stays,
    // "K:\a" becomes empty. In the extension rows, only a dot after the last separator counts, and
    // only the last such dot.
    runTable({
        {"CopyToEnd", [] { return CopyToEnd("abcdef", 3); }, "cdef"},
        {"CopyToEnd 1", [] { return CopyToEnd("abc", 1); }, "abc"},
        {"CopyToEnd 0 counts as 1", [] { return CopyToEnd("abc", 0); }, "abc"},
        {"CopyToEnd past end", [] { return CopyToEnd("abc", 4); }, ""},
        {"FirstWord", [] { return FirstWord("1234 Project naam"); }, "1234"},
        {"FirstWord no blank", [] { return FirstWord("1234"); }, "1234"},
        {"FirstWord leading blank", [] { return FirstWord(" 1234"); }, ""},
        {"LastWord", [] { return LastWord("1234 Project naam"); }, "naam"},
        {"LastWord no blank", [] { return LastWord("naam"); }, "naam"},
        {"LastWord trailing blank", [] { return LastWord("naam "); }, ""},
        {"ExtractFileNameNoExt", [] { return ExtractFileNameNoExt("K:\\a\\b\\tekening.v2.dwg"); },
         "tekening.v2"},
        {"ExtractFileNameNoExt slash", [] { return ExtractFileNameNoExt("/srv/a/brief.docx"); }, "brief"},
        {"ExtractFileNameNoExt no ext", [] { return ExtractFileNameNoExt("K:\\a.b\\README"); }, "README"},
        {"ExtractFileNameNoExt drive", [] { return ExtractFileNameNoExt("K:file.txt"); }, "file"},
        {"UrlPath", [] { return UrlPath("https://x.nl/a/b.html"); }, "https://x.nl/a"},
        {"UrlPath none", [] { return UrlPath("b.html"); }, ""},
        {"UrlFileName", [] { return UrlFileName("https://x.nl/a/b.html"); }, "b.html"},
        {"UrlFileName none", [] { return UrlFileName("b.html"); }, "b.html"},
        {"UrlFileName trailing slash", [] { return UrlFileName("https://x.nl/a/"); }, ""},
        {"UrlFileExt", [] { return UrlFileExt("https://x.nl/a/b.tar.GZ"); }, ".GZ"},
        {"UrlFileExt none", [] { return UrlFileExt("https://x.nl/a.b/c"); }, ""},
        {"PathHead", [] { return PathHead("K:\\a\\b\\c.txt", 2); }, "K:\\a\\"},
        {"PathHead 1", [] { return PathHead("K:\\a\\b\\c.txt", 1); }, "K:\\"},
        {"PathHead mixed separators", [] { return PathHead("K:/a\\b/c.txt", 3); }, "K:/a\\b/"},
        {"PathHead too few separators", [] { return PathHead("K:\\a\\b", 5); }, "K:\\a\\b"},
        {"PathHead separator second to last", [] { return PathHead("K:\\a\\b\\c", 3); }, "K:\\a\\b\\c"},
        {"PathHead two follow", [] { return PathHead("K:\\a\\b\\cd", 3); }, "K:\\a\\b\\"},
        {"PathHead trailing separator", [] { return PathHead("K:\\a\\", 2); }, "K:\\a\\"},
        {"PathHead 0", [] { return PathHead("K:\\a", 0); }, ""},
        {"PathHead 0 short", [] { return PathHead("K", 0); }, "K"},
    });
}

TEST(Strings, CutField)
{
    struct Case
    {
        // The first member is the input; the last is what must remain of it after the cut.
        QString text, separator, field, rest;
    };
    // Leading blanks are skipped before a quoted field, and the quotes stay part of the field.
    // With an opening quote, the separator is looked for after the next quote, so the comma in
    // "a,b" is passed over.
    const std::vector<Case> cases = {
        {"  \"a,b\",c", ",", "\"a,b\"", "c"},
        {"abc", ",", "abc", ""},
        {"a,b,c", ",", "a", "b,c"},
        {",b", ",", "", "b"},
        {"a,", ",", "a", ""},
        {"   ", ",", "", ""},
        {"", ",", "", ""},
        {"a\"b,c", ",", "a\"b", "c"},                   // a quote inside an unquoted field is ordinary
        {"\"a\"b\"c,d\",e", ",", "\"a\"b\"c", "d\",e"}, // runs to the first separator after the next quote
        {"\"open,rest", ",", "\"open,rest", ""},        // a quote never closed takes the rest
        {"a,,b", ",,", "a,,b", ""},                     // a separator longer than one character never matches
        {"a,b", "", "a,b", ""},
        {"a  b", " ", "a", " b"},
    };
    for (const Case& c : cases) {
        // CutField removes the field and its separator from its argument, so it works on a copy;
        // the table row is const and still serves for the failure message.
        QString text = c.text;
        EXPECT_EQ(CutField(text, c.separator), c.field) << c.text.toStdString();
        EXPECT_EQ(text, c.rest) << c.text.toStdString();
    }

    // The leading blank and the double blank must not produce empty words. Each call shortens the
    // text, until the third one leaves nothing.
    QString words = QStringLiteral(" 31  Dec 2023");
    EXPECT_EQ(CutWord(words), QStringLiteral("31"));
    EXPECT_EQ(CutWord(words), QStringLiteral("Dec"));
    EXPECT_EQ(CutWord(words), QStringLiteral("2023"));
    EXPECT_EQ(words, QString());
}

TEST(Strings, CountFields)
{
    struct Case
    {
        QString text, separator;
        int count;
    };
    // A separator at the end opens no new field, so "a,b," counts 2, but an empty field in the
    // middle does count: "a,,b" gives 3. Blanks as separator differ, as the double blank in "a b
    // c" adds no field. Blank text still counts as one field, empty text as none.
    const std::vector<Case> cases = {
        {"", ",", 0},     {"   ", ",", 1},       {"a", ",", 1},      {"a,b,", ",", 2}, {"a,b,c", ",", 3},
        {"a,,b", ",", 3}, {"\"a,b\",c", ",", 2}, {"a b  c", " ", 3}, {"a,b", ";;", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountFields(c.text, c.separator), c.count) << c.text.toStdString();
}

TEST(Strings, SplitPathList)
{
    QStringList list;
    // The two leading backslashes stay with the server name instead of giving empty parts, and the
    // blank before "dir" is trimmed.
    SplitPathList(QStringLiteral("\\\\server\\share\\ dir"), list);
    EXPECT_EQ(list, QStringList({"\\\\server", "share", "dir"}));

    // Parts are appended to the list, so the earlier ones have to be cleared first. The closing
    // ";" in the next text adds no empty part.
    list.clear();
    SplitPathList(QStringLiteral("K:\\a;L:\\b\\c;"), list);
    EXPECT_EQ(list, QStringList({"K:", "a", "L:", "b", "c"}));

    list = QStringList({"first"});
    SplitPathList(QStringLiteral("x;y"), list);
    EXPECT_EQ(list, QStringList({"first", "x", "y"}));
}

TEST(Strings, FillNextParamFillsLeftToRight)
{
    QString text = QStringLiteral("van %1 tot %2 door %3, %1");
    // Every "%1" is filled and each higher number drops by one, so the next call can again look
    // for "%1". Here both "%1" become "A", "%2" turns into "%1" and "%3" into "%2".
    FillNextParam(text, QStringLiteral("A"));
    EXPECT_EQ(text, QStringLiteral("van A tot %1 door %2, A"));
    FillNextParam(text, QStringLiteral("B"));
    FillNextParam(text, QStringLiteral("C"));
    EXPECT_EQ(text, QStringLiteral("van A tot B door C, A"));

    QString nine = QStringLiteral("%9");
    // The renumbering also happens when there is no "%1" to fill; the value is then not used.
    FillNextParam(nine, QStringLiteral("x"));
    EXPECT_EQ(nine, QStringLiteral("%8"));
}

TEST(Strings, ReplaceListVars)
{
    const QStringList vars = {"#PRNR#=1234", "nohash=x", "#NAAM#=#PRNR# Kantoor", "#LEEG", "#prnr#=no"};
    // Later lines see the replacements of earlier ones; the lowercase name
    // does not match (case sensitive); lines without "#" or "=" are skipped.
    EXPECT_EQ(ReplaceListVars(QStringLiteral("#NAAM#/#PRNR#/nohash"), vars),
              QStringLiteral("#PRNR# Kantoor/1234/nohash"));
    // Order decides the outcome: "#NAAM#" is replaced by "x" first, and the "#NAAM#" that the
    // second line brings in comes too late to be replaced.
    EXPECT_EQ(ReplaceListVars(QStringLiteral("#PRNR#, #NAAM#"), {"#NAAM#=x", "#PRNR#=#NAAM#"}),
              QStringLiteral("#NAAM#, x"));
}

TEST(Strings, SmallReplacements)
{
    runTable({
        {"ReplaceCharsBy", [] { return ReplaceCharsBy("a/b\\c:d", "/\\:", "_"); }, "a_b_c_d"},
        {"ReplaceCharsBy in order", [] { return ReplaceCharsBy("ab", "ab", "b"); }, "bb"},
        {"ReplaceCharsBy case", [] { return ReplaceCharsBy("aA", "a", "-"); }, "-A"},
        {"DoubleToSingleQuotes", [] { return DoubleToSingleQuotes("naam = \"x\""); }, "naam = 'x'"},
        {"SqlInList", [] { return SqlInList("a,b", ",", "('", "','", "')"); }, "('a','b')"},
        {"SqlInList single", [] { return SqlInList("1234", ",", "(", ",", ")"); }, "(1234)"},
    });
    QString text;
    // The separator is added only when there is already text, so a list can be built from empty
    // without a check at the call.
    AddWithSeparator(text, QStringLiteral("a"), QStringLiteral(", "));
    EXPECT_EQ(text, QStringLiteral("a"));
    AddWithSeparator(text, QStringLiteral("b"), QStringLiteral(", "));
    EXPECT_EQ(text, QStringLiteral("a, b"));

    QStringList list = {"x"};
    StringsAddArray(list, {"a", "b"});
    EXPECT_EQ(list, QStringList({"x", "a", "b"}));
}

TEST(Strings, TrimmingAndFiltering)
{
    // TwoDigits reduces its argument to an unsigned 16-bit number and keeps the last two decimals:
    // -1 becomes 65535 and gives "35", 65543 becomes 7 and gives "07". TrimPathDelimiters takes
    // off both leading backslashes but a single trailing one. In the PrintableAscii row the space
    // after \x7f also ends the escape, which would otherwise take in the "c" as a hex digit.
    runTable({
        {"TrimLeadingChar", [] { return TrimLeadingChar("000120", u'0'); }, "120"},
        {"TrimLeadingChar all", [] { return TrimLeadingChar("000", u'0'); }, ""},
        {"TrimTrailingChar", [] { return TrimTrailingChar("a\\\\\\", u'\\'); }, "a"},
        {"TrimLeadingSpaces", [] { return TrimLeadingSpaces("  a b "); }, "a b "},
        {"TrimTrailingSpaces", [] { return TrimTrailingSpaces("  a b  "); }, "  a b"},
        {"TrimTrailingSpaces keeps tab", [] { return TrimTrailingSpaces("a\t "); }, "a\t"},
        {"EnsureTrailingChar", [] { return EnsureTrailingChar("K:\\a", u'\\'); }, "K:\\a\\"},
        {"EnsureTrailingChar present", [] { return EnsureTrailingChar("K:\\a\\", u'\\'); }, "K:\\a\\"},
        {"EnsureTrailingChar empty", [] { return EnsureTrailingChar("", u'\\'); }, "\\"},
        {"TrimPathDelimiters unc", [] { return TrimPathDelimiters("\\\\server\\share\\"); }, "server\\share"},
        {"TrimPathDelimiters one trailing", [] { return TrimPathDelimiters("a\\\\"); }, "a\\"},
        {"TrimPathDelimiters plain", [] { return TrimPathDelimiters("a\\b"); }, "a\\b"},
        {"KeepChars", [] { return KeepChars("a1-b2_c3", "0123456789"); }, "123"},
        {"PrintableAscii", [] { return PrintableAscii("a\tb\u00e9~\x7f c"); }, "ab~ c"},
        {"PhoneChars", [] { return PhoneChars("+31 (0)20-123 45x"); }, "+31020-12345"},
        {"TwoDigits year", [] { return TwoDigits(2024); }, "24"},
        {"TwoDigits pad", [] { return TwoDigits(5); }, "05"},
        {"TwoDigits zero", [] { return TwoDigits(0); }, "00"},
        {"TwoDigits 16-bit wrap", [] { return TwoDigits(-1); }, "35"},
        {"TwoDigits 65536", [] { return TwoDigits(65536 + 7); }, "07"},
    });
    EXPECT_TRUE(IsDigitChar(u'0'));
    EXPECT_TRUE(IsDigitChar(u'9'));
    EXPECT_FALSE(IsDigitChar(u'a'));
    EXPECT_FALSE(IsDigitChar(QChar(0x0663))); // Arabic-Indic three is no digit here
    EXPECT_EQ(LetterNumber(u'A'), 1);
    EXPECT_EQ(LetterNumber(u'z'), 26);
    // "@" and "[" are the direct neighbours of "A" and "Z" in ASCII, so these two check both ends
    // of the range.
    EXPECT_EQ(LetterNumber(u'@'), -1);
    EXPECT_EQ(LetterNumber(u'['), -1);
    EXPECT_EQ(LetterNumber(QChar(0x00E9)), -1);
}

TEST(Strings, IncTrailingNumber)
{
    // The raised number is written over the end of the text and takes as many characters as it
    // needs. In "A007" the 8 covers one, which keeps the zeros; in "AB99" the 100 covers three and
    // swallows the "B"; in "v1.9" the 10 swallows the dot. Without digits the last character gives
    // way to 1. A run of zeros is replaced whole, so "A000" becomes "A1".
    const std::vector<std::pair<QString, QString>> cases = {
        {"A007", "A008"},
        {"AB99", "A100"},
        {"A9", "10"},
        {"12", "13"},
        {"A000", "A1"},
        {"ABC", "AB1"},
        {"", "1"},
        {"99", "100"},
        {"X-009", "X-010"},
        {"v1.9", "v110"},
        // Longer than a 32-bit number: still counted up, not restarted at 1.
        {"N99999999999", "100000000000"},
        {"N12345678901", "N12345678902"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(IncTrailingNumber(in), out) << in.toStdString();
}

// The format settings are shared by the whole program. Resetting before a test removes what
// earlier code left behind; resetting after it keeps a changed separator from reaching later
// tests.
class ProgramNumbers : public ::testing::Test
{
protected:
    void SetUp() override { ResetFormatSettings(); }
    void TearDown() override { ResetFormatSettings(); }
};

TEST_F(ProgramNumbers, FloatToStrEmptyAndStrToFloatZero)
{
    EXPECT_EQ(FloatToStrEmpty(0.0), QString());
    // Negative zero compares equal to zero and must also give an empty text, not "-0".
    EXPECT_EQ(FloatToStrEmpty(-0.0), QString());
    EXPECT_EQ(FloatToStrEmpty(1.5), QStringLiteral("1,5"));
    // Fifteen significant digits are kept, and the next line shows that thousands are not grouped.
    EXPECT_EQ(FloatToStrEmpty(1.0 / 3.0), QStringLiteral("0,333333333333333"));
    EXPECT_EQ(FloatToStrEmpty(-1234567.25), QStringLiteral("-1234567,25"));

    EXPECT_EQ(StrToFloatZero(QString()), 0.0);
    EXPECT_EQ(StrToFloatZero(QStringLiteral("1,5")), 1.5);
    EXPECT_EQ(StrToFloatZero(QStringLiteral(" -2,25 ")), -2.25);
    EXPECT_THROW(StrToFloatZero(QStringLiteral("1.5")), EConvertError);
    EXPECT_THROW(StrToFloatZero(QStringLiteral("abc")), EConvertError);
    // Blanks around a number are accepted and an empty text counts as zero, but a text of blanks
    // alone is an error.
    EXPECT_THROW(StrToFloatZero(QStringLiteral(" ")), EConvertError);

    // Both follow the program-wide separator.
    FormatSettings().decimalSeparator = u'.';
    // The text "1.5" threw above while the comma was the separator; now it is the valid form.
    EXPECT_EQ(FloatToStrEmpty(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(StrToFloatZero(QStringLiteral("1.5")), 1.5);
}

TEST(Strings, StrToShortString)
{
    const QByteArray s = StrToShortString(QStringLiteral("Café €"));
    // The result is a length byte followed by one byte per character, so six characters make 7
    // bytes. The assertion stops the test before s[0] is read from a result of the wrong size.
    ASSERT_EQ(s.size(), 7);
    EXPECT_EQ(static_cast<unsigned char>(s[0]), 6);
    // In Windows-1252 "é" is the byte E9 and the euro sign is 80; in UTF-8 they would take two and
    // three bytes.
    EXPECT_EQ(s.mid(1), QByteArray("Caf\xE9 \x80"));

    EXPECT_EQ(StrToShortString(QString()), QByteArray(1, '\0'));
    const QByteArray longest = StrToShortString(QString(255, u'x'));
    // Plain char may be signed, in which case 255 would read as -1 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(longest[0]), 255);
    EXPECT_EQ(longest.size(), 256);
    // A length of 256 does not fit in the single length byte, so it must raise an error. The try
    // block is used instead of EXPECT_THROW because the message is compared too.
    try {
        StrToShortString(QString(256, u'x'));
        FAIL() << "no error for 256 characters";
    } catch (const EShortStringConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Strings longer than 255 characters cannot be converted"));
    }
}
