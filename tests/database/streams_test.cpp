/*
 * Checks how a link, a tab name or an action with modifier keys leads to the current stream, and
 * what the switch leaves behind in the window. The free functions for names and column letters are
 * called directly; the other tests go through TStreams, which leaves the fetching to TStreamQuery
 * while both share the same fake services and grid page. A test puts the starting stream in
 * services.label, fires an action, and then reads the label, the checked actions, the number of
 * fetches or the calls recorded by the portal fake.
 */
#include "database/gridpage_ui.h"
#include "database/portalservices.h"
#include "database/streamquery.h"
#include "database/streams.h"
#include "platform/dataset.h"
#include "settings/globals.h"

#include "streamquery_fake.h"
#include "support/qtprinters.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

using namespace tavo;

namespace {

TEST(FindStream, FirstStreamNamedInTheLinkIgnoringCase)
{
    const struct
    {
        // The first row shows that "first" means the order in which the streams are tried, not the
        // place in the link: Ingekomen stands earlier in the text, yet Projecten wins. ADRESSEN is
        // another name for Contacten, and a link that names no stream, even an empty one, gives
        // Uitgegaan.
        const char* link;
        const char* stream;
    } cases[] = {
        {"?Ingekomen:x ... projecten", "Projecten"}, {"https://host/1010/ADRESSEN/", "Contacten"},
        {"contacten$index.html", "Contacten"},       {"acties en ingekomen", "Acties"},
        {"/1010/ingekomen/bouw", "Ingekomen"},       {"uitgegaan", "Uitgegaan"},
        {"CORRESPONDENTIE", "Correspondentie"},      {"tekeningen/A", "Tekeningen"},
        {"https://host/1010/nieuws", "Uitgegaan"},   {"", "Uitgegaan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindStream(c.link), c.stream) << c.link;
}

TEST(StorageStreamOf, OutgoingFilesLiveInTheTextStream)
{
    EXPECT_EQ(StorageStreamOf("Uitgegaan"), "Tekst");
    EXPECT_EQ(StorageStreamOf("Ingekomen"), "Ingekomen");
    // The name is compared exactly, so a lower-case spelling is not mapped and comes back
    // unchanged.
    EXPECT_EQ(StorageStreamOf("uitgegaan"), "uitgegaan");
}

TEST(StreamColumnLetters, EditableColumnsPerStream)
{
    // Each column has one character at its own index, and a lower-case letter switches the column
    // off. The 51 characters cover columns 0 to 50, of which only column 0 is off.
    const TStreamLetters contacts = StreamColumnLetters("Contacten");
    ASSERT_EQ(contacts.editable.size(), 51);
    EXPECT_FALSE(ColumnLetterOn(contacts.editable, 0));
    for (int c = 1; c <= 50; ++c)
        EXPECT_TRUE(ColumnLetterOn(contacts.editable, c)) << c;
    EXPECT_FALSE(ColumnLetterOn(contacts.editable, 51)); // beyond the text: off
    EXPECT_EQ(contacts.multi, contacts.editable);

    // Columns 0, 2, 11 and 12 are off here: a, c, l and m.
    EXPECT_EQ(StreamColumnLetters("Correspondentie").editable, "aBcDEFGHIJKlm");
    EXPECT_EQ(StreamColumnLetters("Tekeningen").multi, "abCdEFGHIjklmno");
    EXPECT_EQ(StreamColumnLetters("Acties").multi, "AbCDEFgHi");
    EXPECT_EQ(StreamColumnLetters("Opdrachten").editable, "ABCDEFGHIJKLMNOPQRSTUVWXYZ!");
    EXPECT_TRUE(ColumnLetterOn("ABCDEFGHIJKLMNOPQRSTUVWXYZ!", 26)); // "!" is not lower case
    EXPECT_EQ(StreamColumnLetters("Database").editable, "ABCDEFGHI");
    // The letters for Database are read from the shared free SQL state at each call, so clearing
    // them there leaves no column editable. The value is put back afterwards because that state
    // outlives this test.
    FreeSqlState().EditableOptionsSql.clear();
    EXPECT_EQ(StreamColumnLetters("Database").editable, "");
    FreeSqlState().EditableOptionsSql = "ABCDEFGHI";
}

// The stream actions against a fake window; every fetch goes to a closed
// dataset (no connection), so only the switching is under test.
class StreamsTest : public ::testing::Test
{
protected:
    StreamsTest()
        : streamQuery(query, connection, services.Parts(), page),
          streams(services.Parts(), streamQuery, page, portal)
    {
        // The current project is the number at the start of this text, 1010, which the address
        // test relies on.
        ProgramSettings().ThisUser.Edit()->MyLastProject = "1010 Nieuwbouw school";
    }

    // Each fetch begins one wait in the fake services, so this count shows whether a switch really
    // fetched, even though the dataset never opens.
    int fetches() const { return services.waitBegins; }

    // Members are constructed in the order declared here, whatever the initialiser list says.
    // streamQuery and streams must stay last, since their constructors are handed the members
    // above them.
    tavotest::Sandbox sandbox; // the stream SQL file goes to its temporary folder
    tavotest::FakeStreamServices services;
    tavotest::FakeConnection connection;
    tavotest::FakePortal portal;
    Dataset query;
    TGridPage page;
    TStreamQuery streamQuery;
    TStreams streams;
};

TEST_F(StreamsTest, TheTabsStorageStreamIsTheCurrentProjectsStream)
{
    services.label = "Uitgegaan";
    // Asking for the current stream also writes it to the project. The label keeps the visible
    // name Uitgegaan while the project gets the storage name.
    EXPECT_EQ(streams.GetCurrentStream(), "Tekst");
    EXPECT_EQ(services.project.Stream(), "Tekst");
    services.label = "Ingekomen";
    EXPECT_EQ(streams.GetCurrentStream(), "Ingekomen");
    EXPECT_EQ(services.project.Stream(), "Ingekomen");
}

TEST_F(StreamsTest, SetTabOnTheCurrentStreamFetchesNothing)
{
    services.label = "Contacten";
    // ADRESSEN is resolved to Contacten before the comparison, so both names count as already
    // current: the result is true and the data is left alone.
    EXPECT_TRUE(streams.SetTab("ADRESSEN"));
    EXPECT_TRUE(streams.SetTab("contacten"));
    EXPECT_EQ(fetches(), 0);
}

TEST_F(StreamsTest, SetTabRunsTheStreamsActionByName)
{
    services.label = "Projecten";
    EXPECT_TRUE(streams.SetTab("ingekomen"));
    EXPECT_EQ(services.label, "Ingekomen");
    EXPECT_TRUE(services.checkedActions.value("ActionIngekomen"));
    EXPECT_EQ(fetches(), 1);

    EXPECT_TRUE(streams.SetTab("Correspondentie"));
    // Correspondence covers both directions, so both actions are checked together.
    EXPECT_TRUE(services.checkedActions.value("ActionUit"));
    EXPECT_TRUE(services.checkedActions.value("ActionIngekomen"));

    // A stream without an action here is not switched to.
    EXPECT_FALSE(streams.SetTab("Opdrachten"));
    EXPECT_EQ(services.label, "Correspondentie");
    // "Projecten" goes through the project selection; without it nothing runs.
    EXPECT_FALSE(streams.SetTab("Projecten"));
    int shown = 0;
    // The lambda runs during SetTab itself, and its research call makes Projecten the current
    // stream. That is why SetTab can now return true, whereas the same call without a receiver
    // returned false.
    QObject::connect(&streams, &TStreams::projectsShowActueelRequested, [&] {
        ++shown;
        streamQuery.research("Projecten");
    });
    EXPECT_TRUE(streams.SetTab("projecten"));
    EXPECT_EQ(shown, 1);
}

TEST_F(StreamsTest, EveryFetchUnchecksTheOtherStreamActions)
{
    streams.ActionTaak();
    EXPECT_TRUE(services.checkedActions.value("ActionTaak"));
    streams.ActionOpdrachten();
    EXPECT_FALSE(services.checkedActions.value("ActionTaak"));
    EXPECT_TRUE(services.checkedActions.value("ActionOpdrachten"));
    streams.ActionProjectRSS();
    // This fetch does change the label, but the action that started it does not end up checked.
    EXPECT_EQ(services.label, "Nieuws");
    EXPECT_FALSE(services.checkedActions.value("ActionProjectRSS"));
}

TEST_F(StreamsTest, ModifierKeysOfTheStreamActions)
{
    services.label = "Ingekomen";
    // Alt on this action neither switches nor fetches.
    streams.ActionTaak(skAlt);
    EXPECT_EQ(fetches(), 0);
    EXPECT_EQ(services.label, "Ingekomen");

    // Ctrl on the outgoing stream: the correspondence.
    services.label = "Uitgegaan";
    streams.ActionIngekomen(skCtrl);
    EXPECT_EQ(services.label, "Correspondentie");
    // Shift on the incoming stream: the correspondence too.
    services.label = "Ingekomen";
    streams.ActionUit(skShift);
    EXPECT_EQ(services.label, "Correspondentie");
    // Alt on the incoming stream: the theme page of the stream, through "Website".
    services.label = "Ingekomen";
    streams.ActionIngekomen(skAlt);
    // The part after the colon is empty because no theme has been chosen.
    EXPECT_EQ(services.themePages, QStringList({"Ingekomen:"}));
    EXPECT_EQ(services.label, "Website");
}

TEST_F(StreamsTest, OnlyThisPrnrTogglesAndFetchesAgainWithTheGridShownAfterwards)
{
    services.label = "Ingekomen";
    EXPECT_TRUE(streams.IsOnlyThisPrnr());
    streams.ActionOnlyThisPrnr();
    EXPECT_FALSE(streams.IsOnlyThisPrnr());
    // The toggle has to reach the query object as well, since that is where the filter is applied;
    // both must give the same answer.
    EXPECT_FALSE(streamQuery.OnlyThisPrnr());
    EXPECT_EQ(fetches(), 1);
    EXPECT_TRUE(page.GridVisible());
}

TEST_F(StreamsTest, WebsiteWithAltSelectsTheProjectOfTheAddress)
{
    QString selected;
    // The project number is looked for behind this root. What remains is 2020/ingekomen/bouw: the
    // first part selects the project and the last goes to the search box. The root is cleared at
    // the end because the settings are shared with other tests.
    ProgramSettings().ThisSystem.Edit()->HttpWWWroot = "https://www.bureau.nl/p/";
    QObject::connect(&streams, &TStreams::projectSelectRequested,
                     [&](const QString& prnr) { selected = prnr; });
    services.urlBox = "https://www.bureau.nl/p/2020/ingekomen/bouw";
    streams.ActionWebsite(skAlt);
    EXPECT_EQ(selected, "2020");
    EXPECT_EQ(services.textSearch, "bouw");
    // The current project: nothing selected.
    selected.clear();
    // The number now equals the current project, so no signal is expected; selected was emptied
    // first so that a stray one would show.
    services.urlBox = "https://www.bureau.nl/p/1010/x";
    streams.ActionWebsite(skAlt);
    EXPECT_EQ(selected, "");
    EXPECT_EQ(fetches(), 0);
    ProgramSettings().ThisSystem.Edit()->HttpWWWroot.clear();
}

TEST_F(StreamsTest, SearchDocumentLooksWhereTheStreamKeepsItsFiles)
{
    for (const char* stream : {"Ingekomen", "Correspondentie", "Tekeningen", "Acties"}) {
        services.label = stream;
        streams.ActionSearchDoc();
    }
    // Four streams give three searches, as Acties starts none; Correspondentie shares the folder
    // kind of Ingekomen.
    EXPECT_EQ(services.fileSearches, QStringList({"docs", "docs", "drawings"}));
}

TEST_F(StreamsTest, PortalServicesFollowEveryFetchAndFilterOnThemes)
{
    services.label = "Ingekomen";
    streams.DoTabAndSetFilterTheme("Acties", "bouw");
    // Moving from Ingekomen to Acties fetches, which asks for the listing first; the theme filter
    // has to follow it.
    EXPECT_EQ(portal.calls, QStringList({"listing", "filter:bouw"}));
    streams.SearchAndReplace("oud", "nieuw");
    EXPECT_EQ(portal.calls.last(), "replace:news:oud:nieuw");
    streams.ActionToolBarVTnavMouseMove();
    EXPECT_EQ(services.status, "Collectie:webindex.dat");
    streams.TBtnFolderUpClick();
    EXPECT_EQ(services.foldersUp, 1);
    EXPECT_EQ(streams.FootTabname(), "Database");
}

TEST_F(StreamsTest, DoTabAndSetFilterTheme)
{
    int searches = 0;
    QObject::connect(&streams, &TStreams::textSearchChangeRequested, [&] { ++searches; });
    services.label = "Acties";
    streams.DoTabAndSetFilterTheme("Acties", "bouw kosten");
    // Only the first word goes to the search box, while the portal filters on the full theme.
    // Acties was already current, so no listing is asked for.
    EXPECT_EQ(services.textSearch, "bouw");
    EXPECT_EQ(portal.calls, QStringList({"filter:bouw kosten"}));
    EXPECT_EQ(services.statusHistory.first(), "Verwerken Acties:bouw kosten...");

    // A stream that cannot be switched to: the theme goes to the search box.
    streams.DoTabAndSetFilterTheme("Opdrachten", "installaties");
    EXPECT_EQ(services.textSearch, "installaties");
    EXPECT_EQ(searches, 1);
    // Now that the list already holds the theme, the same call ends with an empty search box and
    // the theme goes to the portal as a filter.
    services.textSearchItems = {"", "installaties"};
    streams.DoTabAndSetFilterTheme("Opdrachten", "installaties");
    EXPECT_EQ(services.textSearch, "");
    EXPECT_EQ(portal.calls.last(), "filter:installaties");
}

} // namespace
