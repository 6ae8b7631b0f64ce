// The rules of the drawing register that need no database.

#include "drawingregister/drawingrules.h"
#include "drawingregister/panelswitch.h"

#include "legacylib/projectfolders.h"

#include <gtest/gtest.h>

using namespace tavo;

// An empty letter starts at A; otherwise the result is the character code after the first
// character, without a stop at Z, so Z gives "[" and 9 gives ":". "BC" gives "C" because B is
// raised and the rest dropped. "!" stays as it is.
TEST(DrawingRules, NextChangeLetter)
{
    const struct
    {
        const char* last;
        const char* next;
    } cases[] = {{"", "A"}, {"A", "B"}, {"C", "D"}, {"Z", "["}, {"9", ":"}, {"!", "!"}, {"BC", "C"}};
    for (const auto& c : cases)
        EXPECT_EQ(NextWijz(QString::fromLatin1(c.last)), QString::fromLatin1(c.next)) << c.last;
}

// Equal letters are raised as for one drawing, and a single differing letter turns the result into
// "!". As "!" has no successor, drawings that already carry it keep it.
TEST(DrawingRules, LetterOfAChangeOverSeveralDrawings)
{
    EXPECT_EQ(BulkWijzLetter({"C", "C"}), "D");
    EXPECT_EQ(BulkWijzLetter({"C", "D"}), "!");
    EXPECT_EQ(BulkWijzLetter({"C", "C", "D"}), "!");
    EXPECT_EQ(BulkWijzLetter({"", ""}), "A");
    EXPECT_EQ(BulkWijzLetter({"!", "!"}), "!");
    EXPECT_EQ(BulkWijzLetter({}), "/"); // nothing selected: the marker's next code
}

// K09 carries into K10. In A99 the number grows from two digits to three while the text stays
// three characters long, so the A gives way and 100 is left.
TEST(DrawingRules, NextDrawingNumber)
{
    // The older library's numbering; a trailing Z stays (it is no change letter).
    const struct
    {
        const char* tnr;
        const char* next;
    } cases[] = {{"A-101", "A-102"}, {"K09", "K10"}, {"B", "C"},
                 {"3Z", "3Z"},       {"z", "z"},     {"A99", "100"}}; // the length is kept
    for (const auto& c : cases)
        EXPECT_EQ(legacy::NextNumber(QString::fromLatin1(c.tnr)), QString::fromLatin1(c.next)) << c.tnr;
}

// Whole strings are compared, so quotes, blanks and the case of the operators count: Aut and Tnr
// use single quotes and "or", fase uses double quotes and "OR". A box contributes the text before
// the first blank, so "05 Definitief Ontwerp (DO) " filters on 05. A trailing comma or a leading
// "<" makes the box contribute nothing.
TEST(DrawingRules, FilterTextsOfTheThreeBoxes)
{
    const struct
    {
        const char* aut;
        const char* fase;
        const char* tnr;
        const char* filter;
    } cases[] = {
        {"", "", "", ""},
        {"PK", "", "", "((Aut='PK'))"},
        {"PK,RV", "", "", "((Aut='PK') or (Aut='RV'))"},
        {"PK,", "", "", ""}, // still typing the second code
        {"PK rest", "", "", "((Aut='PK'))"},
        {"", "05 Definitief Ontwerp (DO) ", "", "((fase=\"05\"))"},
        {"", "04,05", "", "((fase=\"04\") OR (fase=\"05\"))"},
        {"PK", "05", "", "((Aut='PK')) AND ((fase=\"05\"))"},
        {"", "", "A101", "((Tnr='A101'))"},
        {"", "", "A101,A102", "((Tnr='A101') or (Tnr='A102'))"},
        {"", "", "<A1", ""},
        {"", "", "A1,", ""},
        {"RV", "", "A101", "((Aut='RV'))and((Tnr='A101'))"},
        // A quote is data: doubled inside the literal.
        {"O'B", "", "", "((Aut='O''B'))"},
        {"", "0\"5", "", "((fase=\"0\"\"5\"))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            DrawingFilterText(QString::fromUtf8(c.aut), QString::fromUtf8(c.fase), QString::fromUtf8(c.tnr)),
            QString::fromUtf8(c.filter))
            << c.aut << "|" << c.fase << "|" << c.tnr;
}

// The name without folder and extension is cut at its first blank: the part before it is the
// number, and the rest, leading blank included, is the description. Without a blank the whole name
// becomes the number. A later repeat of the number, as in "a101 Gevel A101", stays in the
// description.
TEST(DrawingRules, DrawingFromAFileName)
{
    const struct
    {
        const char* file;
        const char* tnr;
        const char* onderw;
    } cases[] = {
        {"K:\\Publ\\1001\\A101 Plattegrond.pdf", "A101", " Plattegrond"},
        {"/tmp/a101 Gevel A101.pdf", "a101", " Gevel A101"},
        {"Plattegrond.pdf", "Plattegrond", ""},
    };
    for (const auto& c : cases) {
        QString tnr, onderw;
        FileNameToDrawing(QString::fromUtf8(c.file), tnr, onderw);
        EXPECT_EQ(tnr, QString::fromUtf8(c.tnr)) << c.file;
        EXPECT_EQ(onderw, QString::fromUtf8(c.onderw)) << c.file;
    }
}

TEST(DrawingRules, LeftPanelSwitchWithThePreviewOn)
{
    const TLodraPanelWidths w;
    // Each result is fed into the next call, so the four steps form a full round: 600, 248, 32,
    // 248, 600. Width 248 occurs twice, and the caption tells the directions apart: "<" goes on to
    // 32, ">" goes on to 600.
    TPanelSwitch s{600, "<"};
    const TPanelSwitch expected[] = {{248, "<"}, {32, ">"}, {248, ">"}, {600, "<"}};
    for (const TPanelSwitch& e : expected) {
        s = LeftPanelSwitch(w, s.width, s.caption, true);
        EXPECT_EQ(s.width, e.width);
        EXPECT_EQ(s.caption, e.caption);
    }
    // Without the preview the widest is the normal width.
    EXPECT_EQ(LeftPanelSwitch(w, 248, ">", false).width, 248);
    // At 248 with ">" there is nothing wider to go to, so the width stays and just the caption
    // turns round.
    EXPECT_EQ(LeftPanelSwitch(w, 248, ">", false).caption, "<");
}

TEST(DrawingRules, RightPanelSwitchRemembersTheWidth)
{
    const TLodraPanelWidths w;
    // The caller owns the remembered width: closing stores 310 here and returns 22, and opening
    // reads it back. The same variable must therefore be passed to both calls.
    int remembered = 0;
    TPanelSwitch s = RightPanelSwitch(w, 310, true, remembered);
    EXPECT_EQ(s.width, 22);
    EXPECT_EQ(s.caption, "<");
    s = RightPanelSwitch(w, s.width, false, remembered);
    EXPECT_EQ(s.width, 310);
    EXPECT_EQ(s.caption, ">");
}

// The code is the text before the first blank, or the whole line if there is none, and an empty
// result means it is accepted. "../X" has exactly four characters, so it passes the length test
// and is refused for its separator; a code with a slash or backslash would not be one folder name.
TEST(DrawingRules, AnAuthorCodeNeedsFourCharactersAndOneFolderName)
{
    const struct
    {
        const char* line;
        const char* refusal;
    } cases[] = {
        {"ARCH Architectenbureau", ""},
        {"STAB", ""},
        {"ARC Architectenbureau", "ARC Architectenbureau: lengte ID<4 (ARC)"},
        {"PK", "PK: lengte ID<4 (PK)"},
        {"../X Kwaad", "../X Kwaad: ongeldige auteurscode (../X)"},
        {"AB\\CD Kwaad", "AB\\CD Kwaad: ongeldige auteurscode (AB\\CD)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AuthorCodeRefusal(QString::fromUtf8(c.line)), QString::fromUtf8(c.refusal)) << c.line;
}
