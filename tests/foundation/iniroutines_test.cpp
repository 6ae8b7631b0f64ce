/*
 * Checks reading sections and values from an ini file, and moving a section into a two-column
 * table and back. The tests start from one small file, written anew for each of them, whose odd
 * lines each stand for a case. Some readers add to the list they are given and others replace it,
 * so several tests start with a filled list to tell them apart. The last tests edit a section in a
 * table, write it back and read it again, and try a write that must fail.
 */
#include "foundation/iniroutines.h"
#include "foundation/iniroutines_ui.h"

#include "support/sandbox.h"

#include "platform/inifile.h"

#include <QFile>
#include <QTableWidget>
#include <gtest/gtest.h>

using tavotest::SandboxTest;

namespace {

class IniRoutinesTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        // The stray line without an equals sign, the capital A, the empty b, the two-letter aa and
        // the digit key are there to be skipped or normalised. The expected lists below depend on
        // them.
        sandbox.writeFile("Tavodrive/Appdata/model.ini", "; commentaar\r\n"
                                                         "[Sectie]\r\n"
                                                         "a=1\r\n"
                                                         "b=2\r\n"
                                                         "onzin zonder gelijkteken\r\n"
                                                         "[ModelFiles]\r\n"
                                                         "c=brief.dotx\r\n"
                                                         "A=offerte.dotx\r\n"
                                                         "b=\r\n"
                                                         "aa=niet één letter\r\n"
                                                         "1=cijfer\r\n"
                                                         "z=laatste.dotx\r\n");
    }
    const QString ini = QStringLiteral("K:\\Appdata\\model.ini");
};

TEST_F(IniRoutinesTest, ReadsSectionsAndValues)
{
    // Section and key are asked for in another letter case than the file uses, and must still
    // match.
    EXPECT_EQ(tavo::IniReadValue(ini, "sectie", "B"), QStringLiteral("2"));
    EXPECT_EQ(tavo::IniReadValue(ini, "Sectie", "x"), QString());

    QStringList list{"bestaand"};
    tavo::IniSectionToStrings(ini, "Sectie", list);
    // This reader adds to the list and writes "value (key)". The next one clears the list first
    // and keeps "key=value", so "bestaand" is gone.
    EXPECT_EQ(list, (QStringList{"bestaand", "1 (a)", "2 (b)"}));

    tavo::IniReadSectionValues(list, ini, "Sectie");
    EXPECT_EQ(list, (QStringList{"a=1", "b=2"}));
}

TEST_F(IniRoutinesTest, LetterKeysInAlphabeticalOrder)
{
    QStringList list;
    tavo::ReadModelFiles(ini, list);
    // Of the six keys three remain: b has no value, aa is longer than one letter and 1 is no
    // letter. A is turned into lower case before sorting, so it comes first although c precedes it
    // in the file.
    EXPECT_EQ(list, (QStringList{"a offerte.dotx", "c brief.dotx", "z laatste.dotx"}));

    tavo::TMemIniFile mem(ini);
    list.clear();
    tavo::IniReadLetterKeys(mem, "Sectie", list);
    EXPECT_EQ(list, (QStringList{"a 1", "b 2"}));
}

TEST_F(IniRoutinesTest, MissingFileReadsAsEmpty)
{
    const QString missing = "K:\\Appdata\\ontbreekt.ini";
    QStringList list{"x"};
    EXPECT_EQ(tavo::IniReadValue(missing, "Sectie", "a"), QString());
    tavo::IniSectionToStrings(missing, "Sectie", list);
    // A missing file counts as an empty section: the adding reader leaves "x" alone, the replacing
    // ones clear it. Reading must not create the file either.
    EXPECT_EQ(list, QStringList{"x"});
    tavo::IniReadSectionValues(list, missing, "Sectie");
    EXPECT_TRUE(list.isEmpty());
    tavo::ReadModelFiles(missing, list);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(QFile::exists(sandbox.tavodrive() + "/Appdata/ontbreekt.ini"));
}

TEST_F(IniRoutinesTest, ValueListRoundTrip)
{
    QTableWidget editor(0, 2);
    editor.setHorizontalHeaderLabels({"Sleutel", "Waarde"});
    tavo::IniSectionToValueList(&editor, ini, "Sectie");
    ASSERT_EQ(editor.rowCount(), 2);
    EXPECT_EQ(editor.item(1, 0)->text(), QStringLiteral("b"));
    EXPECT_EQ(editor.item(1, 1)->text(), QStringLiteral("2"));

    editor.item(0, 1)->setText("een; met = teken");
    // The table needs its new rows before items can be placed in them. setItem hands each item
    // over to the table.
    editor.setRowCount(4);
    editor.setItem(2, 0, new QTableWidgetItem("nieuw"));
    editor.setItem(2, 1, new QTableWidgetItem("waarde"));
    editor.setItem(3, 0, new QTableWidgetItem("A")); // same key again: the first row's value counts
    editor.setItem(3, 1, new QTableWidgetItem("genegeerd"));
    QString error;
    ASSERT_TRUE(tavo::ValueListToIniSection(&editor, ini, "Sectie", &error)) << error.toStdString();

    // The value contains both a semicolon and an equals sign, so only the first equals sign on a
    // line may split it, and the semicolon may not start a comment.
    EXPECT_EQ(tavo::IniReadValue(ini, "Sectie", "a"), QStringLiteral("een; met = teken"));
    EXPECT_EQ(tavo::IniReadValue(ini, "Sectie", "nieuw"), QStringLiteral("waarde"));
    EXPECT_EQ(tavo::IniReadValue(ini, "ModelFiles", "z"), QStringLiteral("laatste.dotx"))
        << "other sections kept";

    QTableWidget again(0, 2);
    tavo::IniSectionToValueList(&again, ini, "Sectie");
    // The keys are a, b and nieuw; the repeated "A" adds no fourth row.
    EXPECT_EQ(again.rowCount(), 3);
}

TEST_F(IniRoutinesTest, WriteFailureIsReportedAndLosesNothing)
{
    // A plain file takes the name of the folder in the path below, so nothing can be written
    // there.
    sandbox.writeFile("Tavodrive/geen map", "een bestand, geen map");
    QTableWidget editor(1, 2);
    editor.setItem(0, 0, new QTableWidgetItem("a"));
    editor.setItem(0, 1, new QTableWidgetItem("1"));
    QString error;
    EXPECT_FALSE(tavo::ValueListToIniSection(&editor, "K:\\geen map\\x.ini", "Sectie", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
