/*
 * Checks the contact manager's logic without a database or window. Search input is turned into SQL
 * text plus a map of bound values, and both are compared, so a value that slipped into the text
 * would show. Further tests cover reading a key as a number, editing the comma-separated project
 * list, and comparing and merging a contact with a row.
 */
#include "contactmanager/contactsearch.h"

#include "settings/tavocontact.h"

#include <gtest/gtest.h>

using namespace tavo;

namespace {

TEST(ContactSearchSql, ConditionsFollowTheBoxesAndBindEveryValue)
{
    struct Case
    {
        const char* what;
        TContactSearchInput input;
        const char* where; // "" : no WHERE
        QVariantMap params;
    };
    TContactSearchInput wildcardEmpty;
    wildcardEmpty.onlyProject = false;
    TContactSearchInput markOnly;
    markOnly.autoWildcard = false;
    markOnly.markedOnly = true;
    TContactSearchInput project;
    project.autoWildcard = false;
    project.project = "1001 Woonhuis De Linde";
    TContactSearchInput names;
    // The quote and semicolon must turn up only in the bound value, never in the SQL. The project
    // is filled in but its box is off, so it may not add a condition.
    names.naam1 = "Bouw'; DROP";
    names.naam2 = "Jansen";
    names.project = "1001";
    names.onlyProject = false;
    TContactSearchInput odbc = markOnly;
    odbc.databaseDriver = "MSSQL";
    TContactSearchInput odbcWildcard = wildcardEmpty;
    odbcWildcard.databaseDriver = "ODBC";
    const Case cases[] = {
        {"the automatic wildcard on empty name boxes holds for every row", wildcardEmpty, "", {}},
        {"the mark alone", markOnly, " WHERE LOWER(x) = :x", {{"x", "x"}}},
        {"the project's first word", project, " WHERE LOWER(projekt) LIKE :projekt", {{"projekt", "%1001%"}}},
        {"names lower-cased and bound, project box off",
         names,
         " WHERE LOWER(COALESCE(naam1, '')) LIKE :naam1 AND LOWER(COALESCE(naam2, '')) LIKE :naam2",
         {{"naam1", "bouw'; drop%"}, {"naam2", "%jansen%"}}},
        {"ODBC and MSSQL use LCase", odbc, " WHERE LCase(x) = :x", {{"x", "x"}}},
        // There a NULL name fails the test, so the wildcard is a condition.
        {"ODBC keeps the wildcard names",
         odbcWildcard,
         " WHERE LCase(naam1) LIKE :naam1 AND LCase(naam2) LIKE :naam2",
         {{"naam1", "%"}, {"naam2", "%%"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVariantMap params;
        const QString sql = ContactSearchSql(c.input, &params);
        // The table name is followed by a space and ORDER BY starts with one, so an empty
        // condition leaves two spaces.
        EXPECT_EQ(sql, QString("SELECT * FROM adres ") + c.where + " ORDER BY naam1,naam2");
        EXPECT_EQ(params, c.params);
    }
    TContactSearchInput none;
    none.autoWildcard = false;
    QVariantMap params;
    EXPECT_EQ(ContactSearchSql(none, &params), "SELECT * FROM adres  ORDER BY naam1,naam2");
    EXPECT_TRUE(params.isEmpty());
}

TEST(ContactKey, IntegersInThreeFormsElseAName)
{
    EXPECT_EQ(ContactKeyAsIdx("17"), 17);
    // "$" and "0x" both mark hexadecimal: 11 is 16 + 1 = 17.
    EXPECT_EQ(ContactKeyAsIdx("$11"), 17);
    EXPECT_EQ(ContactKeyAsIdx("0x11"), 17);
    EXPECT_FALSE(ContactKeyAsIdx("Jansen"));
    EXPECT_FALSE(ContactKeyAsIdx(""));
    EXPECT_FALSE(ContactKeyAsIdx("$zz"));
}

TEST(ContactProjectCommands, AddAndRemoveWholeEntries)
{
    EXPECT_EQ(ProjektAddAnswer("", "1003"), ",1003");
    // Commas at the joint are reduced to one, whichever side they came from.
    EXPECT_EQ(ProjektAddAnswer("1001,", ",1003"), "1001,1003");
    EXPECT_EQ(ProjektRemoveAnswer(",1001,1002", "1001"), "1002");
    EXPECT_EQ(ProjektRemoveAnswer("1001,1001", "1001"), "1001"); // one occurrence per run when adjacent
    // Entries are compared whole, so 1001-01 stays although it starts with the number removed.
    EXPECT_EQ(ProjektRemoveAnswer("1001-01,1001", "1001"), "1001-01");
    EXPECT_EQ(ProjektRemoveAnswer("1001,1002", ""), "1001,1002");
    EXPECT_EQ(ProjektRemoveAnswer("1002", "1001"), "1002");
}

TTavoContact row()
{
    TTavoContact c;
    c.naam1 = "Bouw BV ";
    c.naam2 = "Piet";
    c.fax = "015-1";
    c.projekt = "1001,1002";
    c.email = "piet@bouw.nl";
    return c;
}

TEST(ContactFrame, CompareMarksNonEmptyDifferencesOnly)
{
    const TTavoContact r = row();
    // The frame trims its copy: a value with trailing blanks differs.
    const TTavoContact frame = ContactTrim(r);
    EXPECT_EQ(ContactDifferences(frame, r), QStringList{"naam1"});
    TTavoContact vcard;
    vcard.naam1 = "Bouw BV ";
    vcard.naam2 = "piet"; // letter case counts
    vcard.email = "piet@bouw.nl";
    // Fax and projects are empty in the card and so are not reported, though the row has both.
    EXPECT_EQ(ContactDifferences(vcard, r), QStringList{"naam2"});
}

TEST(ContactFrame, MergeWritesOnlyTheFramesValuesAndKeepsTheProjects)
{
    TTavoContact vcard; // a vCard knows no fax and no projects
    vcard.naam1 = "Bouw BV";
    vcard.tel = "015-2";
    vcard.projekt = "";
    // Values in the card win, so naam1 loses its trailing blank; naam2, fax and projekt are empty
    // there and keep the row's contents.
    const TTavoContact merged = ContactMerge(vcard, row());
    EXPECT_EQ(merged.naam1, "Bouw BV");
    EXPECT_EQ(merged.tel, "015-2");
    EXPECT_EQ(merged.fax, "015-1");
    EXPECT_EQ(merged.projekt, "1001,1002");
    EXPECT_EQ(merged.naam2, "Piet");
}

} // namespace
