/*
 * Checks two database readers against a small seeded database: the open work counts per user and
 * the variables of the current project. Mijn writes four counts through its reference arguments,
 * and FillProjectVars copies one projstat row into the shared ProjectVars() and ThisProject().
 * Each fixture first runs the register set-up and then inserts its own rows, so the expected
 * numbers follow from those inserts. Failures are provoked by dropping a table or closing the
 * connection, and the scripted user records which boxes were shown.
 */
#include "database/counters.h"
#include "database/projectvars.h"

#include "registertest.h"

using namespace tavo;

namespace {

class OpenWorkCounts : public tavotest::RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so it is
        // tested again here before any SQL runs.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The fixture user PK: two open questions (one written in lower
        // case), one open action, two incoming and one outgoing document.
        exec("INSERT INTO takenmemo (prnr, van, voor, s, betr) VALUES "
             "('1010', 'PK', 'JV', '1', 'vraag'), ('1010', 'pk', 'JV', 'P', 'vraag'),"
             "('1010', 'PK', 'JV', 'X', 'klaar'), ('1010', 'PK', 'JV', 'Z', 'slapend'),"
             "('1010', 'JV', 'PK', '3', 'actie'), ('1010', 'JV', 'PK', 'Y', 'archief')");
        exec("INSERT INTO i_nrs (nummer, own) VALUES ('0001', 'PK'), ('0002', 'PK'), ('0003', 'JV')");
        exec("INSERT INTO w_nrs (nummer, own) VALUES ('0001', 'PK'), ('0002', 'JV')");
    }
};

TEST_F(OpenWorkCounts, CountsOfTheFixtureUser)
{
    // 99 is neither an expected count nor the -1 of a failure, so an argument that Mijn leaves
    // unwritten shows up.
    int vragen = 99, acties = 99, ingekomen = 99, uitgegaan = 99;
    Mijn(db(), "PK", vragen, acties, ingekomen, uitgegaan);
    // Four rows have PK as van: statuses 1 and P count, X and Z drop out, which leaves 2. The P
    // row is stored as "pk", so the match must ignore case.
    EXPECT_EQ(vragen, 2);
    EXPECT_EQ(acties, 1);
    EXPECT_EQ(ingekomen, 2);
    EXPECT_EQ(uitgegaan, 1);
    EXPECT_TRUE(ui.Prompts().isEmpty());

    // A user without open work gets zeros.
    Mijn(db(), "XX", vragen, acties, ingekomen, uitgegaan, "", "");
    EXPECT_EQ(QList<int>({vragen, acties, ingekomen, uitgegaan}), QList<int>({0, 0, 0, 0}));
}

TEST_F(OpenWorkCounts, InitialsAreDataNotSql)
{
    int vragen, acties, ingekomen, uitgegaan;
    // Pasted between quotes, this text would turn the condition into own='' OR '1'='1' and match
    // rows of other users. Zeros, not -1, show that the queries ran and matched nothing.
    Mijn(db(), "' OR '1'='1", vragen, acties, ingekomen, uitgegaan);
    EXPECT_EQ(QList<int>({vragen, acties, ingekomen, uitgegaan}), QList<int>({0, 0, 0, 0}));
}

TEST_F(OpenWorkCounts, MissingActionsTableGivesMinusOneAndTwoBoxes)
{
    // Both task counts read this table and each reports its own failure; the document counts after
    // them must still be filled in.
    exec("DROP TABLE takenmemo");
    int vragen, acties, ingekomen, uitgegaan;
    Mijn(db(), "PK", vragen, acties, ingekomen, uitgegaan);
    EXPECT_EQ(vragen, -1);
    EXPECT_EQ(acties, -1);
    EXPECT_EQ(ingekomen, 2);
    EXPECT_EQ(uitgegaan, 1);
    const QStringList boxes = ui.MessageTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].startsWith("Mijn Taken-van failed:")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains("takenmemo"));
    EXPECT_TRUE(boxes[1].startsWith("Mijn Taken-voor failed:"));
}

TEST_F(OpenWorkCounts, DocumentCountsFailSilently)
{
    exec("DROP TABLE i_nrs");
    exec("DROP TABLE w_nrs");
    int vragen, acties, ingekomen, uitgegaan;
    Mijn(db(), "PK", vragen, acties, ingekomen, uitgegaan);
    EXPECT_EQ(QList<int>({vragen, acties, ingekomen, uitgegaan}), QList<int>({2, 1, -1, -1}));
    EXPECT_TRUE(ui.Prompts().isEmpty());
}

// ---- project variables ----

class ProjectVarsTest : public tavotest::RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both objects outlive a single test, so values loaded by an earlier one would otherwise
        // still be there.
        ProjectVars() = TProjectVars{};
        ThisProject().Init();
        exec("INSERT INTO projstat (prnr, promschr, s, own, init, prplaats, prtoel, options, opdrgev, "
             "projarch) "
             "VALUES ('1234', 'Kantoor', 'A', 'PK', 'JV', 'Utrecht', 'Fase 2', 'AbC', 'Gemeente', 'Bureau')");
    }
};

TEST_F(ProjectVarsTest, InitialTextsBeforeAnyProject)
{
    const TProjectVars fresh;
    EXPECT_EQ(fresh.prnr, "1234");
    EXPECT_EQ(fresh.own, "prown");
    EXPECT_EQ(fresh.init, "prinit");
    EXPECT_EQ(fresh.promschr, "promschr");
    EXPECT_EQ(fresh.options, "proptions");
    EXPECT_EQ(fresh.projarch, "projarch");

    // Not connected: nothing changes.
    QSqlDatabase closed = QSqlDatabase::database(connectionName());
    // The handle shares the named connection, so this closes it for its other copies too. The
    // lookup comes first because database() by default reopens a closed connection.
    closed.close();
    FillProjectVars(closed, "1234 Kantoor");
    EXPECT_EQ(ProjectVars().promschr, "promschr");
    EXPECT_TRUE(ui.Prompts().isEmpty());
}

TEST_F(ProjectVarsTest, CurrentProjectRowFillsRecordAndVariables)
{
    FillProjectVars(db(), "1234 Kantoor Utrecht");
    const TProjectVars& v = ProjectVars();
    EXPECT_EQ(QStringList({v.prnr, v.own, v.init, v.promschr, v.prplaats, v.prtoel, v.options, v.opdrgev,
                           v.projarch}),
              QStringList({"1234", "PK", "JV", "Kantoor", "Utrecht", "Fase 2", "AbC", "Gemeente", "Bureau"}));
    EXPECT_EQ(ThisProject().prnr, "1234");
    EXPECT_EQ(ThisProject().PrDescr, "Kantoor");
    EXPECT_EQ(ThisProject().PrOptions, "AbC");
    EXPECT_TRUE(ui.Prompts().isEmpty());
}

TEST_F(ProjectVarsTest, MissingProjectEmptiesEveryVariable)
{
    FillProjectVars(db(), "1234");
    // The first fill makes sure there is something to empty. Even prnr ends up empty, not "9999".
    FillProjectVars(db(), "9999 Weg");
    const TProjectVars& v = ProjectVars();
    EXPECT_EQ(QStringList(
                  {v.prnr, v.own, v.init, v.promschr, v.prplaats, v.prtoel, v.options, v.opdrgev, v.projarch})
                  .join(""),
              "");
    EXPECT_EQ(ThisProject().PrDescr, "");
}

TEST_F(ProjectVarsTest, ExpertModeShowsTheQueryAndTheVariables)
{
    ProgramSettings().Switches.ExpertMode = true;
    FillProjectVars(db(), "1234");
    const QStringList boxes = ui.MessageTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].contains("projstat"));
    // The box leaves out options and opdrgev, although both are loaded.
    EXPECT_EQ(boxes[1], "Projectvars:1234;PK;JV;Kantoor;Utrecht;Fase 2;Bureau");
}

TEST_F(ProjectVarsTest, FailureIsShownAndKeepsTheVariables)
{
    FillProjectVars(db(), "1234");
    exec("DROP TABLE projstat");
    FillProjectVars(db(), "1234");
    // A failed query keeps the old values, unlike a query that finds no row, which empties them.
    EXPECT_EQ(ProjectVars().promschr, "Kantoor");
    const QStringList boxes = ui.MessageTexts();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Error in Project")) << boxes[0].toStdString();
}

} // namespace
