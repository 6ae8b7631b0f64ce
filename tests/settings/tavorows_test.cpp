/*
 * Checks how document, drawing and project records fill #NAME# placeholders in path templates, and
 * how a project derives its folders and news item from the system settings. The formula tests work
 * on records built in memory. The folder test needs real folders on the sandbox drive, because the
 * source folder is looked up there by project number. The three record types treat an empty value
 * differently, so a change to one formula should not be carried over to the others unchecked.
 */
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/tavorows.h"

#include "settingstest.h"

#include <QDir>

using tavo::TTavoDoc;
using tavo::TTavoProject;
using tavo::TTavoTek;

namespace {

TTavoDoc sampleDoc()
{
    // The value behind #AAN# stays unset, which one of the formula cases relies on.
    TTavoDoc doc;
    doc.nummer = "0012";
    doc.lt = "b";
    doc.prnr = "1234";
    doc.aut = "JV";
    doc.Own = "PK";
    doc.betr = "Offerte";
    doc.thema = "Bouw";
    doc.docid = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
    return doc;
}

struct FormulaCase
{
    const char* name;
    const char* formula;
    // May be null, in which case the sample is expanded unchanged.
    std::function<void(TTavoDoc&)> change;
    const char* expected;
};

class DocFormula : public ::testing::TestWithParam<FormulaCase>
{
};

TEST_P(DocFormula, Expands)
{
    TTavoDoc doc = sampleDoc();
    // A nullptr case gives an empty std::function, and calling that would throw.
    if (GetParam().change)
        GetParam().change(doc);
    EXPECT_EQ(doc.formule(GetParam().formula).toStdString(), GetParam().expected);
}

// An empty value right after a backslash takes that backslash with it, so no double separator
// remains; after an underscore the placeholder stays. The case names become part of the test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocFormula,
    ::testing::Values(
        FormulaCase{"AllLevels", "K:\\Tekst\\#PRNR#\\#THEMA#\\#PRNR##LT##NUMMER#__#BETR#", nullptr,
                    "K:\\Tekst\\1234\\Bouw\\1234b0012__Offerte"},
        FormulaCase{"EmptyThemaDropsItsFolderLevel", "K:\\Tekst\\#PRNR#\\#THEMA#\\x",
                    [](TTavoDoc& d) { d.thema.clear(); }, "K:\\Tekst\\1234\\x"},
        FormulaCase{"EmptyValueNotAfterBackslashStays", "#NUMMER#_#AAN#", nullptr, "0012_#AAN#"},
        FormulaCase{"SeparatorsInSubjectBecomeUnderscores", "#BETR#", [](TTavoDoc& d) { d.betr = "a/b:c"; },
                    "a_b_c"},
        FormulaCase{"ClimbingOutIsCleaned", "K:\\Tekst\\#THEMA#\\f",
                    [](TTavoDoc& d) { d.thema = "..\\..\\Geheim"; }, "K:\\Tekst\\Geheim\\f"},
        FormulaCase{"SubjectOfDotsLeavesThePlaceholder", "x#BETR#y", [](TTavoDoc& d) { d.betr = "..."; },
                    "x#BETR#y"},
        FormulaCase{"DocidWithoutBraces", "#DOCID#.pdf", nullptr, "6F9619FF-8B86-D011-B42D-00C04FC964FF.pdf"},
        FormulaCase{"LowerCasePlaceholderIsNotReplaced", "#prnr#", nullptr, "#prnr#"},
        FormulaCase{"EveryOccurrence", "#PRNR#-#PRNR#", nullptr, "1234-1234"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TavoDocTarget, FileNamePlaceholders)
{
    const TTavoDoc doc = sampleDoc();
    // The part up to and including "__" is cut off: 1234b0012__Offerte.docx leaves Offerte.docx.
    EXPECT_EQ(doc.TargetFilename("K:\\Publ\\#PRNR#\\#FILENAMENOID#", "K:\\Tekst\\1234b0012__Offerte.docx"),
              "K:\\Publ\\1234\\Offerte.docx");
    // Without "__" the whole name takes the place of #FILENAMENOID#.
    EXPECT_EQ(doc.TargetFilename("#FILENAMENOID#", "Brief.docx"), "Brief.docx");
    // The extension starts at the last dot, so Brief.v2.docx splits into Brief.v2 and .docx.
    EXPECT_EQ(doc.TargetFilename("#FILEFIRSTNAME#|#FILEEXT#|#FILENAME#", "K:\\a\\Brief.v2.docx"),
              "Brief.v2|.docx|K:\\a\\Brief.v2.docx");
    // A name without a dot has an empty extension, and here the placeholder does disappear.
    EXPECT_EQ(doc.TargetFilename("#FILEFIRSTNAME##FILEEXT#", "Leesmij"), "Leesmij");
}

TEST(TavoTekFormula, EmptyPhaseKeepsItsPlaceholderAndDocidKeepsBraces)
{
    TTavoTek tek;
    tek.prnr = "1234";
    tek.aut = "A";
    tek.tnr = "101";
    tek.onderw = "Gevel/Noord";
    tek.docid = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
    // The phase is empty, yet #FASE# stays even after a backslash, where a document would drop the
    // level.
    EXPECT_EQ(tek.formule("K:\\Tek\\#PRNR#\\#FASE#\\#AUT##TNR# #ONDERW#"),
              "K:\\Tek\\1234\\#FASE#\\A101 Gevel_Noord");
    EXPECT_EQ(tek.formule("#DOCID#"), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    // The drawing target has no #FILENAMENOID#.
    EXPECT_EQ(tek.TargetFilename("#TNR#_#FILENAMENOID##FILEEXT#", "K:\\x\\a__b.DWG"),
              "101_#FILENAMENOID#.DWG");
}

TEST(TavoProjectFormula, ReplacesCleanedValuesAndRemovesEmptyOnes)
{
    TTavoProject project;
    project.prnr = "1234";
    project.PrDescr = "..\\..\\Apps";
    project.Own = "PK";
    // The place is empty and is replaced by nothing, which leaves the closing backslash.
    EXPECT_EQ(project.formule("K:\\Projecten\\#PRNR# #PROMSCHR#\\#OWN#\\#PRPLAATS#"),
              "K:\\Projecten\\1234 Apps\\PK\\");
    EXPECT_TRUE(project.getpath("K:\\#PRNR#").isEmpty());
}

class TavoProjectTest : public tavotest::SettingsTest
{
};

TEST_F(TavoProjectTest, FoldersAreCachedUntilUpdatepaths)
{
    QDir().mkpath(sandbox.tavodrive() + "/Tekst/1234 Kantoor");
    QDir().mkpath(sandbox.tavodrive() + "/Andere/1234");
    QDir().mkpath(sandbox.tavodrive() + "/Publ/1234/www");
    tavo::TTavoSystem system;
    system.SearchRoot = "K:\\Tekst";
    system.Publroot = "K:\\Publ\\#PRNR#\\www";

    TTavoProject project;
    project.prnr = "1234";
    EXPECT_EQ(project.Bron(system), "K:\\Tekst\\1234 Kantoor");
    EXPECT_EQ(project.Publ(system), "K:\\Publ\\1234\\www\\");
    EXPECT_TRUE(project.Historie(system).isEmpty()); // no history root set

    // A new root alone changes nothing: the folder found first is kept until updatepaths drops it.
    system.SearchRoot = "K:\\Andere";
    EXPECT_EQ(project.Bron(system), "K:\\Tekst\\1234 Kantoor");
    project.updatepaths();
    EXPECT_EQ(project.Bron(system), "K:\\Andere\\1234");

    project.Init();
    EXPECT_TRUE(project.prnr.isEmpty());
    EXPECT_TRUE(project.Fbron.isEmpty());
}

TEST_F(TavoProjectTest, NewsItem)
{
    tavo::TProgramSettings settings;
    settings.ThisSystem.Edit()->HttpWWWroot = "https://www.example.nl/projecten";
    const tavo::TPaths paths(settings);
    TTavoProject project;
    project.prnr = "1234";
    project.PrDescr = "Nieuwbouw";
    project.PrToel = "Fase <2> & meer";
    EXPECT_EQ(project.AsVTnewsItemTitle(), "1234 Nieuwbouw");
    EXPECT_EQ(project.AsVTnewsItemLink(paths), "https://www.example.nl/projecten/1234");
    // #ITEMLINK# and #ITEMTITLE# must come through unfilled, while the project's own text is
    // HTML-escaped.
    EXPECT_EQ(project.AsVTnewsItemDescriptionBS(paths),
              "<div class=\"col-xl-1 col-lg-2 col-md-3 col-sm-4 col-xs-6\"><div class=\"thumbnail\">"
              "<a href=\"#ITEMLINK#\"><p>#ITEMTITLE#</p>"
              "<img src=\"https://www.example.nl/projecten/projectlogos/1234.jpg\" alt=\"#ITEMTITLE#\"></a>"
              "<p>Fase &lt;2&gt; &amp; meer</p></div></div>");
}

} // namespace
