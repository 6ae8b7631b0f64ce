/*
 * Checks the text helpers for addresses, paths, mirror names, tree texts and grids, mostly with
 * tables of inputs and expected results. Most tests call plain functions and need no fixture; the
 * clouds section tests build on SettingsTest because they read an ini file from the drive. The
 * maker domain is the exception to plain input and output: it is kept between calls and can also
 * come from an environment variable, so its test sets and clears both. Output arguments often
 * start with old content, to show that a function replaces it.
 */
#include "settings/nameaddress.h"
#include "settingstest.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// ---- classifying texts ----

struct ClassifyCase
{
    QString text;
    bool http, pathOrUrl, bimvision;
};

class ClassifyTest : public ::testing::TestWithParam<ClassifyCase>
{
};

TEST_P(ClassifyTest, HttpPathAndViewerAddresses)
{
    const ClassifyCase& c = GetParam();
    EXPECT_EQ(IsHttpUrl(c.text), c.http);
    EXPECT_EQ(IsPathOrUrl(c.text), c.pathOrUrl);
    EXPECT_EQ(IsBimvisionUrl(c.text), c.bimvision);
}

INSTANTIATE_TEST_SUITE_P(Texts, ClassifyTest,
                         ::testing::Values(ClassifyCase{"http", false, false,
                                                        false}, // four characters are not an address
                                           ClassifyCase{"https:", true, false, false},
                                           ClassifyCase{"HtTp://x.nl/a", true, true, false},
                                           ClassifyCase{"ftp://x.nl", false, true, false},
                                           ClassifyCase{"\\\\server\\share\\map", false, true, false},
                                           ClassifyCase{"K:\\Tekst\\1010", false, true, false},
                                           ClassifyCase{"plan.pdf", false, false, false},
                                           ClassifyCase{"docs\\plan.pdf", false, false, false},
                                           ClassifyCase{"BIMvision://K:/model.ifc", false, true, true},
                                           ClassifyCase{"", false, false, false}));

// The name is put between two "#" signs. Digits, underscores and accented letters stay as they
// are, so the last letter of the third example remains small, and an empty name still gives both
// signs.
TEST(NameAddress, FieldPlaceholderUppersOnlyAsciiLetters)
{
    EXPECT_EQ(FieldPlaceholder("prnr"), "#PRNR#");
    EXPECT_EQ(FieldPlaceholder("Betr_2"), "#BETR_2#");
    EXPECT_EQ(FieldPlaceholder(QStringLiteral("caf\u00e9")), QStringLiteral("#CAF\u00e9#"));
    EXPECT_EQ(FieldPlaceholder(""), "##");
}

TEST(NameAddress, MakerDocsAddressNeedsTheConfiguredDomainAndDocs)
{
    SetMakerPortalDomain("voorbeeld.nl");
    EXPECT_TRUE(IsMakerDocsUrl("https://www.voorbeeld.nl/1010/docs/plan.pdf"));
    EXPECT_FALSE(IsMakerDocsUrl("https://www.voorbeeld.nl/1010/plan.pdf"));
    EXPECT_FALSE(IsMakerDocsUrl("https://www.Voorbeeld.nl/1010/docs/plan.pdf")); // exact case
    EXPECT_FALSE(IsMakerDocsUrl("https://voorbeeld.nl/docs/x"));                 // no "." before the domain
    EXPECT_FALSE(IsMakerDocsUrl("https://www.voorbeeld.nlx/docs/x"));
    // Without a domain no address is the maker's, not even one with "./".
    SetMakerPortalDomain("");
    // The variable is consulted when no domain has been set, so a value present on the machine
    // running the tests must be removed before this check.
    qunsetenv(kMakerPortalDomainVariable);
    EXPECT_FALSE(IsMakerDocsUrl("https://x./docs/a"));
    // The domain set in code is still empty here, which is why the variable decides. It is removed
    // again at the end so that later tests do not see it.
    qputenv(kMakerPortalDomainVariable, "uitgever.com");
    EXPECT_EQ(MakerPortalDomain(), "uitgever.com");
    EXPECT_TRUE(IsMakerDocsUrl("https://portal.uitgever.com/docs/a"));
    qunsetenv(kMakerPortalDomainVariable);
}

// ---- taking addresses apart ----

TEST(NameAddress, UrlStripQueryAndFragment)
{
    // The cut falls at the first "?" or "#", whichever comes earlier: in "b.html#top?x" the
    // question mark is already part of the fragment.
    const std::pair<QString, QString> cases[] = {
        {"https://x.nl/a/b.html?p=1&q=2#top", "https://x.nl/a/b.html"},
        {"https://x.nl/a/b.html#top?x", "https://x.nl/a/b.html"},
        {"https://x.nl/a/b.html?q#", "https://x.nl/a/b.html"},
        {"https://x.nl/a/b.html", "https://x.nl/a/b.html"},
        {"", ""},
    };
    for (const auto& [address, stripped] : cases)
        EXPECT_EQ(UrlStripQueryAndFragment(address), stripped) << address.toStdString();
}

TEST(NameAddress, UrlParamsToStringsGivesOneEntryPerParameter)
{
    // The list starts with an old entry to show that the call replaces the contents instead of
    // adding to them. Values stay encoded, "a%20b" included, and the fragment is dropped.
    QStringList list{"oud"};
    UrlParamsToStrings("https://x.nl/p?prnr=1010&naam=a%20b&leeg=#frag", list);
    EXPECT_EQ(list, QStringList({"prnr=1010", "naam=a%20b", "leeg="}));

    // Blanks and commas do not separate, only "&" does.
    UrlParamsToStrings("https://x.nl/p?t=een twee,drie&u=1&", list);
    // The closing "&" opens one more parameter without text, hence the empty third entry.
    EXPECT_EQ(list, QStringList({"t=een twee,drie", "u=1", ""}));

    UrlParamsToStrings("https://x.nl/p", list);
    EXPECT_TRUE(list.isEmpty());
    list = {"oud"};
    // Nothing between "?" and "#" means no parameters at all, so the list becomes empty and does
    // not get one empty entry.
    UrlParamsToStrings("https://x.nl/p?#alleen", list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(NameAddress, MirrorNames)
{
    EXPECT_EQ(SpacesToUnderscoreLower("Mijn Project Map"), "mijn_project_map");
    EXPECT_EQ(UrlToFilenamePart("Docs/2024/Plan.PDF"), "docs$2024$plan.pdf");

    struct Case
    {
        QString in, folder, path;
    };
    // The last "$" separates folder from file name, and earlier ones become "/":
    // "docs$2024$plan.pdf" gives "docs/2024" and "plan.pdf". A "/" already present stays in the
    // folder.
    const Case cases[] = {
        {"docs$2024$plan.pdf", "docs/2024", "plan.pdf"},
        {"plan.pdf", "", "plan.pdf"},
        {"docs/a$b.pdf", "docs/a", "b.pdf"},
        {"docs$", "docs", ""},
        {"$plan.pdf", "", "plan.pdf"},
    };
    for (const Case& c : cases) {
        QString path = c.in;
        // The call changes both arguments. The old value makes sure that a name without "$"
        // empties the folder instead of leaving it alone.
        QString folder = "vorige";
        SplitDollarPath(path, folder);
        EXPECT_EQ(folder, c.folder) << c.in.toStdString();
        EXPECT_EQ(path, c.path) << c.in.toStdString();
    }
    // A mirror name and back.
    QString path = UrlToFilenamePart("Docs/2024/Plan.pdf");
    QString folder;
    SplitDollarPath(path, folder);
    // The way back restores the separators but not the capitals, which were lost when the mirror
    // name was made.
    EXPECT_EQ(folder + "/" + path, "docs/2024/plan.pdf");
}

// ---- tree texts ----

TEST(NameAddress, CleanTreeNodeTextKeepsTheLevelTabs)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("\t\tCaf\u00e9tekening\t"), "\t\tCaftekening"},
        {QStringLiteral("Plan\r\n"), "Plan"},
        {QStringLiteral("\tA\tB \u20ac 5"), "\tAB  5"},
        {QStringLiteral("\t\t\t"), "\t\t\t"},
        {QStringLiteral("\u4e2d\u6587 x"), " x"},
        {"", ""},
    };
    for (const auto& [text, clean] : cases)
        EXPECT_EQ(CleanTreeNodeText(text), clean) << text.toStdString();
}

TEST(NameAddress, TreeViewCleanTextsCleansEveryNode)
{
    // Three levels deep, so that a walk over only the top nodes or their direct children would
    // fail. The model owns the items once they are appended; the pointers are kept only for
    // reading the texts.
    QStandardItemModel model;
    auto* top = new QStandardItem(QStringLiteral("Project\u00eb\n"));
    auto* child = new QStandardItem(QStringLiteral("\tTekeningen\u00e9"));
    auto* grandchild = new QStandardItem(QStringLiteral("\t\tPlan \u00e0 1"));
    child->appendRow(grandchild);
    top->appendRow(child);
    model.appendRow(top);
    model.appendRow(new QStandardItem("Schoon"));

    TreeViewCleanTexts(model);
    EXPECT_EQ(top->text(), "Project");
    EXPECT_EQ(child->text(), "\tTekeningen");
    EXPECT_EQ(grandchild->text(), "\t\tPlan  1");
    EXPECT_EQ(model.item(1)->text(), "Schoon");
}

// ---- grids ----

QStringList rowCells(const StringGridData& grid, int row)
{
    QStringList cells;
    // Runs over the full width of the grid, so added columns and leftovers behind the last filled
    // field show up in the comparison.
    for (int c = 0; c < grid.colCount(); ++c)
        cells << grid.cell(c, row);
    return cells;
}

TEST(NameAddress, GridRowFromTextAddsColumnsAndEmptiesTheRest)
{
    // Five fields widen the grid from 3 to 5 columns. Later rows with fewer fields do not make it
    // narrower again.
    StringGridData grid(3, 2, 0, 0);
    GridRowFromText(grid, 1, "a;b;c;d;e");
    EXPECT_EQ(grid.colCount(), 5);
    EXPECT_EQ(rowCells(grid, 1), QStringList({"a", "b", "c", "d", "e"}));

    // Fewer fields empty the rest, the last column included.
    GridRowFromText(grid, 1, "x;;y");
    EXPECT_EQ(grid.colCount(), 5);
    EXPECT_EQ(rowCells(grid, 1), QStringList({"x", "", "y", "", ""}));

    // Quoted fields keep their separators; leading blanks go.
    GridRowFromText(grid, 1, "\"p;q\"; r");
    EXPECT_EQ(rowCells(grid, 1), QStringList({"\"p;q\"", "r", "", "", ""}));

    GridRowFromText(grid, 1, "");
    EXPECT_EQ(rowCells(grid, 1), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(rowCells(grid, 0), QStringList({"", "", "", "", ""})); // other rows untouched
}

class CloudsSectionGridTest : public tavotest::SettingsTest
{
};

TEST_F(CloudsSectionGridTest, SectionLinesBecomeRowsUnderTheHeader)
{
    writeDriveFile("Appdata/clouds.ini", "[clouds]\r\n"
                                         "Local=k:;K:;\\#STREAM#\\#PRNR#;10;X\r\n"
                                         "Archief=\\\\server\\arch;L:;\\#PRNR#;11;-;a=b\r\n"
                                         "[other]\r\nx=1\r\n");
    // Starts with 9 rows to show that the grid is resized to its content: one header and two
    // section lines make 3.
    StringGridData grid(3, 9);
    CloudsSectionToGrid(grid, "K:\\Appdata\\clouds.ini", "clouds");
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.fixedRows(), 1);
    // The second line decides the width: its name, five fields and the two halves of "a=b" make 8,
    // two more than the header, so shorter rows end in empty cells.
    EXPECT_EQ(grid.colCount(), 8); // "=" in a value also separates
    EXPECT_EQ(rowCells(grid, 0),
              QStringList({"Naam", "Padformule", "Drive", "Tavopad", "ImageIndex", "Actief", "", ""}));
    EXPECT_EQ(rowCells(grid, 1), QStringList({"Local", "k:", "K:", "\\#STREAM#\\#PRNR#", "10", "X", "", ""}));
    EXPECT_EQ(rowCells(grid, 2),
              QStringList({"Archief", "\\\\server\\arch", "L:", "\\#PRNR#", "11", "-", "a", "b"}));
    // Sized to the texts: the path column is wider than the drive column.
    EXPECT_GT(grid.colWidth(3), grid.colWidth(2));
}

TEST_F(CloudsSectionGridTest, MissingFileOrSectionGivesTheHeaderAlone)
{
    writeDriveFile("Appdata/clouds.ini", "[other]\r\nx=1\r\n");
    // The first file exists without the wanted section, the second does not exist; both must give
    // the same result without a message to the user.
    for (const QString& file :
         {QStringLiteral("K:\\Appdata\\clouds.ini"), QStringLiteral("K:\\Appdata\\geen.ini")}) {
        StringGridData grid(6, 5, 0, 1);
        grid.setCell(0, 3, "oud");
        CloudsSectionToGrid(grid, file, "clouds");
        EXPECT_EQ(rowCells(grid, 0).join(';'), QString::fromLatin1(kCloudsSectionGridHeader));
        EXPECT_EQ(grid.rowCount(), 1);
        // Row 3 is gone by now, and reading a cell outside the grid gives an empty text.
        EXPECT_EQ(grid.cell(0, 3), "");
        EXPECT_TRUE(ui.MessageTexts().isEmpty());
    }
}

} // namespace
