/*
 * Checks the SQL text, parameters and grid settings that belong to each stream by calling the
 * builder functions directly and comparing their results, with no connection opened. A status
 * condition carries its SQL and its bound values side by side; BuildStreamSql joins it with the
 * project condition into one WHERE, and the correspondence union repeats that WHERE in both of its
 * selects. User values belong in the parameters and not in the text, so the two are compared
 * separately.
 */
#include "database/correspondence.h"
#include "database/streamquery.h"
#include "database/streams.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

using namespace tavo;

namespace {

TEST(StatusFilter, MySqlAsksThePositionOfTheStatusWithinTheBoundLetters)
{
    // With false the listed letters are hidden. Rows without a status must stay visible and need
    // terms of their own: LOCATE of NULL gives NULL, and LOCATE of an empty string in 'XYZ' gives
    // 1, so the last term alone would drop both.
    const TSqlCondition hide = StatusFilterCondition("XYZ", false, "mysql");
    EXPECT_EQ(hide.text, "s IS NULL OR s = '' OR LOCATE(s, :status) = 0");
    EXPECT_EQ(hide.params.value("status").toString(), "XYZ");
    // With true only the listed letters are shown: 'Y' sits at position 2 of 'XYZ' and passes. The
    // s <> '' term keeps out the empty status, which LOCATE would find at position 1. The dialect
    // name matches in either case.
    const TSqlCondition show = StatusFilterCondition("XYZ", true, "MYSQL");
    EXPECT_EQ(show.text, "s <> '' AND LOCATE(s, :status) > 0");
}

TEST(StatusFilter, OtherDialectsBindEveryLetterOnceInAList)
{
    for (const char* dialect : {"MARIADB", "MSSQL", "ODBC", ""}) {
        SCOPED_TRACE(dialect);
        // The repeated X gets no second marker: XYZX binds X, Y and Z in order of first
        // appearance, so status3 is Z.
        const TSqlCondition hide = StatusFilterCondition("XYZX", false, dialect);
        EXPECT_EQ(hide.text, "s IS NULL OR s = '' OR s NOT IN (:status1, :status2, :status3)");
        EXPECT_EQ(hide.params.size(), 3);
        EXPECT_EQ(hide.params.value("status3").toString(), "Z");
        const TSqlCondition show = StatusFilterCondition("X", true, dialect);
        EXPECT_EQ(show.text, "s <> '' AND s IN (:status1)");
        // No letter of the user's text is ever part of the SQL.
        EXPECT_FALSE(StatusFilterCondition("'; drop table i_nrs; --", false, dialect).text.contains("drop"));
    }
    // No letters means no condition at all, even when showing; it does not mean that no row
    // matches.
    EXPECT_TRUE(StatusFilterCondition("", true, "MYSQL").isEmpty());
}

struct StreamSqlCase
{
    const char* stream;
    const char* letters;
    bool onlyThisPrnr;
    const char* sql;
    const char* sort;
    // Expected parameter names in the order keys() returns them, so prnr stands before status
    // although the status condition comes first in the SQL.
    QStringList params;
};

class BuildStreamSqlTable : public ::testing::TestWithParam<StreamSqlCase>
{
};

TEST_P(BuildStreamSqlTable, GivesTheStreamsSelectAndItsConditionWithMarkers)
{
    const StreamSqlCase& c = GetParam();
    TStreamFilter filter;
    filter.stateLetters = c.letters;
    filter.onlyThisPrnr = c.onlyThisPrnr;
    // The number is filled in for every case, so the cases without a prnr parameter prove that
    // onlyThisPrnr alone decides whether it is used.
    filter.prnr = "1010";
    // Every stream receives this free SQL, but only the Database case expects it back.
    const TStreamSql out = BuildStreamSql(c.stream, filter, "select 1");
    EXPECT_EQ(out.sql, c.sql);
    EXPECT_EQ(out.sortList, c.sort);
    QStringList keys = out.params.keys();
    EXPECT_EQ(keys, c.params);
    EXPECT_FALSE(out.sql.contains("1010"));
}

// The parentheses appear only where both conditions are joined: AND binds tighter than OR, so
// without them the project would limit just the LOCATE term. Opdrachten and Budgetten get letters
// but build no status condition, and Correspondentie drops the letters too while onlyThisPrnr is
// off. A select without a condition keeps its trailing line break.
INSTANTIATE_TEST_SUITE_P(
    Streams, BuildStreamSqlTable,
    ::testing::Values(
        StreamSqlCase{
            "Ingekomen",
            "XYZ",
            true,
            "select * from i_nrs\nWHERE (s IS NULL OR s = '' OR LOCATE(s, :status) = 0) AND (prnr = :prnr)",
            "nummer;lt",
            {"prnr", "status"}},
        StreamSqlCase{"Ingekomen",
                      "XYZ",
                      false,
                      "select * from i_nrs\nWHERE s IS NULL OR s = '' OR LOCATE(s, :status) = 0",
                      "nummer;lt",
                      {"status"}},
        StreamSqlCase{
            "Uitgegaan", "", true, "select * from w_nrs\nWHERE prnr = :prnr", "nummer;lt", {"prnr"}},
        StreamSqlCase{"Opdrachten", "XYZ", true, "select * from planopdr\nWHERE prnr = :prnr", "", {"prnr"}},
        StreamSqlCase{"Budgetten", "XYZ", false, "select * from urenbudg\n", "", {}},
        StreamSqlCase{"Acties",
                      "XYZ",
                      false,
                      "select * from takenmemo\nWHERE s IS NULL OR s = '' OR LOCATE(s, :status) = 0",
                      "prnr;tijd",
                      {"status"}},
        StreamSqlCase{"Tekeningen", "", false, "select * from teknrs\n", "prnr;aut;tnr", {}},
        StreamSqlCase{"Projecten", "", false, "select * from projstat\n", "prnr", {}},
        StreamSqlCase{"Database", "XYZ", true, "select 1", "", {}},
        StreamSqlCase{"Website", "XYZ", true, "", "", {}},
        StreamSqlCase{
            "Correspondentie",
            "XYZ",
            false,
            "(SELECT nummer, lt, prnr, p, s, aut, own, aan as van, null as aan, datum, betr, thema, pdate, "
            "docid FROM i_nrs i) UNION (SELECT nummer, lt, prnr, p, s, aut, own, null as van, aan, datum, "
            "betr, thema, pdate, docid FROM w_nrs w) ORDER BY datum",
            "",
            {}}));

TEST(CorrespondentieCompilatie, LimitsBothSelectsByTheCondition)
{
    // The condition goes inside each half, before the closing parenthesis, while ORDER BY sorts
    // the whole union. The null columns keep both lists equally long: an incoming row fills van,
    // an outgoing row fills aan.
    const QString sql = CorrespondentieCompilatie("WHERE prnr = :prnr");
    EXPECT_EQ(
        sql, "(SELECT nummer, lt, prnr, p, s, aut, own, aan as van, null as aan, datum, betr, thema, pdate, "
             "docid FROM i_nrs i WHERE prnr = :prnr) UNION (SELECT nummer, lt, prnr, p, s, aut, own, null as "
             "van, aan, datum, betr, thema, pdate, docid FROM w_nrs w WHERE prnr = :prnr) ORDER BY datum");
    TStreamFilter filter;
    filter.stateLetters = "XYZ";
    filter.prnr = "1010";
    // onlyThisPrnr is left at its default, and the prnr markers found below show that it starts
    // switched on.
    const TStreamSql out = BuildStreamSql("Correspondentie", filter, QString());
    EXPECT_EQ(out.sql.count(":prnr"), 2);
    EXPECT_EQ(out.sql.count(":status"), 2);
    EXPECT_TRUE(out.save);
}

TEST(StreamTable, SettingsPerStream)
{
    EXPECT_EQ(StreamTable("Ingekomen", "", false).alternateColour, ColourRGB(0xFC, 0xF3, 0xF3));
    EXPECT_EQ(StreamTable("Projecten", "", false).alternateColour, ColourRGB(0xF3, 0xFF, 0xF3));
    EXPECT_TRUE(StreamTable("Uitgegaan", "", false).newDocument);
    EXPECT_FALSE(StreamTable("Correspondentie", "", false).newDocument);
    EXPECT_FALSE(StreamTable("Correspondentie", "", false).editing);
    EXPECT_FALSE(StreamTable("Opdrachten", "", false).editing);
    // Of the streams tried here only Database depends on the third argument for editing; for
    // Website and an unknown name that argument does not bring the grid back.
    EXPECT_FALSE(StreamTable("Database", "x", false).editing);
    EXPECT_TRUE(StreamTable("Database", "x", true).editing);
    EXPECT_TRUE(StreamTable("Database", "x", true).clearTextSearch);
    EXPECT_FALSE(StreamTable("Website", "", true).inGrid);
    EXPECT_FALSE(StreamTable("Onbekend", "", true).inGrid);
    EXPECT_EQ(StreamTable("Declaraties", "", false).folderBox, FolderBoxSource::Empty);
    EXPECT_EQ(StreamTable("Ingekomen", "", false).folderBox, FolderBoxSource::Incoming);
    EXPECT_EQ(StreamTable("Uitgegaan", "", false).folderBox, FolderBoxSource::Text);
}

TEST(StreamGridSetup, PopupMenuAndNavigatorPerStream)
{
    EXPECT_EQ(StreamPopupMenu("Projecten", false), GridPopupMenu::Projects);
    EXPECT_EQ(StreamPopupMenu("Database", false), GridPopupMenu::AnySql);
    EXPECT_EQ(StreamPopupMenu("Database", true), GridPopupMenu::AnySqlExpert);
    EXPECT_EQ(StreamPopupMenu("Correspondentie", false), GridPopupMenu::None);
    EXPECT_EQ(StreamPopupMenu("Ingekomen", false), GridPopupMenu::DBGrid);

    EXPECT_EQ(StreamNavigatorButtons("Acties"), nbAll);
    EXPECT_EQ(StreamNavigatorButtons("Contacten"), nbAll & ~NavigatorButtons(nbDelete));
    EXPECT_EQ(StreamNavigatorButtons("Ingekomen"), nbAll & ~NavigatorButtons(nbInsert));
    // A correspondence row comes from either of two tables through a union, so insert, delete and
    // edit are all withheld, in line with StreamTable giving no editing for it.
    EXPECT_EQ(StreamNavigatorButtons("Correspondentie"),
              nbAll & ~NavigatorButtons(nbInsert | nbDelete | nbEdit));

    EXPECT_EQ(StreamCaptionSection("Contacten"), "adres");
    EXPECT_EQ(StreamCaptionSection("Correspondentie"), "");
    EXPECT_EQ(StreamPickListFields("Projecten"), QStringList({"own", "init", "s"}));
    EXPECT_EQ(PickListStatus(true).size(), 7);
    EXPECT_EQ(PickListStatus(false).last(), "Z slapend................");
}

TEST(TResearch, TellsTheLastFetch)
{
    TResearch r;
    r.reset("1010", "Ingekomen");
    EXPECT_EQ(r.Tell(), "Research:1010,Ingekomen");
}

} // namespace
