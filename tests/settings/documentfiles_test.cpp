/*
 * Pins down how document file names are split and rebuilt, how numbers count up, which texts pass
 * as GUIDs or dates, and how project and import folders are found. Most text functions are checked
 * against fixed inputs and need no files. The folder tests first create directories below the
 * sandbox's drive, which the code under test addresses as K:\, and then compare the paths it
 * returns. Where a function may ask the user, ui holds the prepared answers and the prompts to
 * check afterwards.
 */
#include "settings/documentfiles.h"

#include "foundation/dates.h"
#include "settings/tavouser.h"
#include "settingstest.h"

#include <QDir>
#include <QFile>

using namespace tavo;

namespace {

// ---- document numbers in file names ----

struct SplitCase
{
    const char* file;
    const char* prnr;
    const char* letter;
    const char* number;
    const char* descr;
    const char* docnr;
};

class SplitDocnr : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitDocnr, Parts)
{
    const SplitCase& c = GetParam();
    const TDocnrParts parts = TTavoDocFile::FileExtractDocnr(c.file);
    EXPECT_EQ(parts.Aprnr.toStdString(), c.prnr);
    EXPECT_EQ(parts.Achar.toStdString(), c.letter);
    EXPECT_EQ(parts.Anr.toStdString(), c.number);
    EXPECT_EQ(parts.Adescr.toStdString(), c.descr);
    EXPECT_EQ(DocnrFromFilename(c.file).toStdString(), c.docnr);
    EXPECT_EQ(FilenameHasDocnr(c.file), *c.docnr != 0);
}

// A complete number needs project, letter and digits: 1234b splits into 1234 and b but yields no
// document number. The underscore in 2023_01x005 belongs to the project number. A name without
// leading digits still gives up its first character as the letter, so Brief becomes B and rief.
INSTANTIATE_TEST_SUITE_P(
    Names, SplitDocnr,
    ::testing::Values(
        SplitCase{"K:\\Tekst\\1234\\1234b0012__Offerte.docx", "1234", "b", "0012", "Offerte", "1234b0012"},
        SplitCase{"1234b0012 Offerte", "1234", "b", "0012", "Offerte", "1234b0012"},
        SplitCase{"/srv/x/1234b0012__Offerte.docx", "1234", "b", "0012", "Offerte", "1234b0012"},
        SplitCase{"12345678", "12345678", "", "", "", ""},
        SplitCase{"2023_01x005.pdf", "2023_01", "x", "005", "", "2023_01x005"},
        SplitCase{"1234b", "1234", "b", "", "", ""},
        SplitCase{"Brief aan Jan.docx", "", "B", "", "rief aan Jan", ""}));

TEST(DocnrNames, LetterNameAndTail)
{
    EXPECT_EQ(DocCharFromDocnr("1234b0012__x.doc", u'w'), "b");
    // The letter b has no digits after it here, so it does not count and the caller's fallback w
    // comes back.
    EXPECT_EQ(DocCharFromDocnr("1234b.doc", u'w'), "w");
    EXPECT_EQ(FilenameToDocnrName("K:\\Tekst\\1234b0012__Offerte.docx"), "K:\\Tekst\\1234b0012.docx");
    EXPECT_EQ(FilenameToDocnrName("1234b0012 Offerte.pdf"), "1234b0012.pdf");
    EXPECT_EQ(FilenameToDocnrName("K:\\Tekst\\Notitie.txt"), "K:\\Tekst\\Notitie.txt");
    // The search for the double underscore leaves out the folder part, so a__b is passed over, and
    // it stops at the first one in the name, which keeps Offerte__2 whole.
    EXPECT_EQ(FilenameTailAfterSeparator("K:\\a__b\\1234b0012__Offerte__2.docx"), "Offerte__2.docx");
    EXPECT_EQ(FilenameTailAfterSeparator("K:\\a\\Offerte.docx"), "Offerte.docx");
}

// ---- next number ----

TEST(NextDocumentNumber, CountsUpWithinTheWidth)
{
    // An empty last number counts as 0. The value decides, not the length of the text: 00012 has
    // five characters but is 12, which fits the width of 4 and gives 0013.
    const std::pair<const char*, const char*> cases[] = {
        {"0012", "0013"}, {"", "0001"}, {"0099", "0100"}, {"9998", "9999"}, {"12", "0013"}, {"00012", "0013"},
    };
    for (const auto& [last, next] : cases)
        EXPECT_EQ(NextDocumentNumber(last, 4).toStdString(), next) << last;
}

// 9999 plus 1 is 10000, five digits for a width of 4, and 12345 is too wide already. Letters, a
// leading blank and a minus sign are refused too.
TEST(NextDocumentNumber, NeverWrapsTruncatesOrGuesses)
{
    for (const char* last : {"9999", "12345", "0a12", " 12", "-1"})
        EXPECT_THROW(NextDocumentNumber(last, 4), EDocumentNumberError) << last;
    EXPECT_THROW(NextDocumentNumber("12", 0), EDocumentNumberError);
    try {
        NextDocumentNumber("9999", 4);
    } catch (const EDocumentNumberError& e) {
        EXPECT_TRUE(e.message().contains("9999"));
        EXPECT_TRUE(e.message().contains("4"));
    }
    // Wide numbers go beyond 32 bits.
    EXPECT_EQ(NextDocumentNumber("0004294967295", 13), "0004294967296");
}

class NumberWidthTest : public tavotest::SettingsTest
{
};

TEST_F(NumberWidthTest, WidthsComeFromTheSystemSettings)
{
    // Def_nrbr is the width numbers are made with, Def_nrbrDisplayWidth the width they are shown
    // with: 00013 shown at 3 is 013. A display width of 0 leaves the number as it is, whereas 0
    // for Def_nrbr is refused.
    TTavoSystem system;
    system.Def_nrbr = 5;
    system.Def_nrbrDisplayWidth = 3;
    EXPECT_EQ(NextDocumentNumber("00012", system), "00013");
    EXPECT_EQ(DisplayDocumentNumber("00013", system), "013");
    system.Def_nrbrDisplayWidth = 0;
    EXPECT_EQ(DisplayDocumentNumber("00013", system), "00013");
    system.Def_nrbr = 0;
    EXPECT_THROW(NextDocumentNumber("00012", system), EDocumentNumberError);
}

// ---- GUID texts ----

TEST(GuidTexts, BracesAndHex)
{
    EXPECT_EQ(GuidStrBare("{ABC}"), "ABC");
    EXPECT_EQ(GuidStrBraced("ABC"), "{ABC}");
    EXPECT_EQ(GuidStrBraced("{ABC}"), "{ABC}");
    EXPECT_EQ(GuidStrBraced("AB{C"), "AB{C}"); // a "{" anywhere counts
    EXPECT_EQ(GuidStrBraced(""), "");

    const QString made = CreateGuidStr();
    // 32 hex digits, 4 hyphens and 2 braces make 38; without the braces 36 remain.
    EXPECT_EQ(made.size(), 38);
    EXPECT_TRUE(made.startsWith('{') && made.endsWith('}'));
    EXPECT_EQ(made, made.toUpper());
    EXPECT_NE(made, CreateGuidStr());
    EXPECT_EQ(CreateGuidStrBare().size(), 36);

    EXPECT_EQ(HexToGuidText("6F9619FF8B86D011B42D00C04FC964FF"), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_EQ(HexToGuidStrBraced("6F9619FF8B86D011B42D00C04FC964FF"),
              "{6f9619ff-8b86-d011-b42d-00c04fc964ff}");
    EXPECT_EQ(HexToGuidText("6F9619FF"), "");
    EXPECT_EQ(HexToGuidStrBraced(""), "");
}

TEST(GuidTexts, GuidFileNames)
{
    const QString bare = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    EXPECT_TRUE(FilenameIsGuidName("K:\\Publ\\" + bare + ".pdf"));
    EXPECT_TRUE(FilenameIsGuidName(bare.toLower() + ".pdf"));
    EXPECT_FALSE(FilenameIsGuidName("1234b0012__Offerte_met_lange_naam_van_36.pdf"));
    // The length and the hyphens are right here, but X is no hex digit.
    EXPECT_FALSE(FilenameIsGuidName("XF9619FF-8B86-D011-B42D-00C04FC964FF.pdf"));
    EXPECT_EQ(GuidFromFilename("https://www.example.nl/1234/docs/" + bare + ".pdf"), "{" + bare + "}");
    EXPECT_EQ(GuidFromFilename(bare), "{" + bare + "}");
    EXPECT_EQ(GuidFromFilename("https://x/docs/1234b0012.pdf"), "");
}

class FileGuidTest : public tavotest::SettingsTest
{
};

TEST_F(FileGuidTest, Md5OfAFile)
{
    writeDriveFile("Tekst/a.txt", "abc");
    // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72
    EXPECT_EQ(FileMd5Guid("K:\\Tekst\\a.txt"), "{90015098-3cd2-4fb0-d696-3f7d28e17f72}");
    EXPECT_EQ(FileMd5Guid("K:\\Tekst\\missing.txt"), "");
}

// ---- dates in names and texts ----

TEST(DateNames, Recognisers)
{
    // The name needs eight digits and then a ninth character that is not a digit, so a bare date
    // and a longer number both fail.
    EXPECT_TRUE(IsDateDocName("20240105_b_Brief"));
    EXPECT_FALSE(IsDateDocName("20240105"));   // 8 characters
    EXPECT_FALSE(IsDateDocName("202401051x")); // 9th is a digit
    EXPECT_FALSE(IsDateDocName("2024-01-05 x"));
    EXPECT_TRUE(FilenameStartsWithDate("K:\\Scans\\20240105 scan.pdf"));

    EXPECT_EQ(DateStrFromFilename("K:\\Scans\\20240105_b_Brief.pdf"), "20240105");
    EXPECT_EQ(DocCharFromFilename("K:\\Scans\\20240105_b_Brief.pdf", u'x'), "b");
    EXPECT_EQ(DateStrFromFilename("05012024x.pdf"), "20240105");
    // Neither reading works: 12345678 would have month 34 as day-month-year and month 56 as
    // year-month-day.
    EXPECT_EQ(DateStrFromFilename("12345678 x.pdf"), "");
    EXPECT_EQ(DateStrFromFilename("1234b0012__x.pdf"), "");
    EXPECT_EQ(DocCharFromFilename("1234b0012__x.pdf", u'x'), "b");
    EXPECT_EQ(DocCharFromFilename("20240105 x.pdf", u'w'), "w");
    // 1990 fits both places of 19901990: the day-month-year reading wins.
    EXPECT_EQ(DateStrFromName("19901990"), "19909019");
    EXPECT_EQ(DateStrFromName("01021995"), "19950201");
    EXPECT_EQ(DmyToYmdStr("05012024"), "20240105");
}

struct TextDateCase
{
    const char* text;
    bool found;
    int year, month, day;
};

class FindDate : public tavotest::SettingsTest, public ::testing::WithParamInterface<TextDateCase>
{
};

TEST_P(FindDate, InText)
{
    const TextDateCase& c = GetParam();
    // 12.0 is a marker that no table row expects, so a failed search that still wrote to date
    // would show.
    TDateTime date(12.0);
    EXPECT_EQ(FindDateInText(c.text, date), c.found) << c.text;
    if (c.found)
        EXPECT_EQ(date.date(), QDate(c.year, c.month, c.day)) << c.text;
    else
        EXPECT_EQ(date.days(), 12.0) << "an unread text leaves the date";
}

// With two-digit years the year-first reading is preferred: 24-01-05 is 5 January 2024. In
// 05-01-45 that would make 45 the day, so the last part is taken as the year, 2045.
INSTANTIATE_TEST_SUITE_P(Texts, FindDate,
                         ::testing::Values(TextDateCase{"Brief van 05-01-2024", true, 2024, 1, 5},
                                           TextDateCase{"scan20240105.pdf", true, 2024, 1, 5},
                                           TextDateCase{"Notulen 2024-01-05 bouw", true, 2024, 1, 5},
                                           TextDateCase{"Notulen 2024.01.05", true, 2024, 1, 5},
                                           TextDateCase{"Memo 24-01-05", true, 2024, 1, 5},
                                           TextDateCase{"Memo 05-01-45", true, 2045, 1, 5},
                                           TextDateCase{"geen datum", false, 0, 0, 0},
                                           TextDateCase{"eind 7", false, 0, 0, 0}));

TEST(DateMask, Separators)
{
    // The position counts from 0, so 1 skips the x. The dot in the mask accepts a blank or a
    // hyphen but no slash, and the last text is one digit short of NNNN.
    EXPECT_TRUE(MatchesDateMask("x05 01-2024", 1, "NN.NN.NNNN"));
    EXPECT_FALSE(MatchesDateMask("x05/01/2024", 1, "NN.NN.NNNN"));
    EXPECT_FALSE(MatchesDateMask("x05-01-202", 1, "NN.NN.NNNN"));
}

// ---- folders ----

class DocFolders : public tavotest::SettingsTest
{
protected:
    void mk(const QString& relative) { ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/" + relative)); }
};

TEST_F(DocFolders, SubfoldersAndDrawings)
{
    mk("Proj/1234 Kantoor/Tekeningen/1234 Gevels/A");
    mk("Proj/1234 Kantoor/Tekst");
    QFile f(sandbox.tavodrive() + "/Proj/1234 Kantoor/los.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // The stale entry checks that the list is replaced, not added to. Only direct subfolders
    // count: los.txt is a file and 1234 Gevels lies deeper.
    QStringList subs{"stale"};
    ListSubdirectories("K:\\Proj\\1234 Kantoor", subs);
    EXPECT_EQ(subs, QStringList({"Tekeningen", "Tekst"}));

    EXPECT_EQ(SubdirIfExists("K:\\Proj\\1234 Kantoor", "Tekst"), "K:\\Proj\\1234 Kantoor\\Tekst\\");
    // A missing subfolder gives the base folder back, with the closing backslash a found one has
    // too.
    EXPECT_EQ(SubdirIfExists("K:\\Proj\\1234 Kantoor", "Foto"), "K:\\Proj\\1234 Kantoor\\");

    EXPECT_EQ(GetDrawingsDir("K:\\Proj\\1234 Kantoor", "1234"),
              "K:\\Proj\\1234 Kantoor\\Tekeningen\\1234 Gevels");
    EXPECT_EQ(GetDrawingsDir("", "1234"), "");

    EXPECT_EQ(SubdirUnlessContained("K:\\Proj\\1234 Kantoor", "1234"), "K:\\Proj\\1234 Kantoor");
    // The text \1234 is not in K:\Proj, so a subfolder matching it is looked up; above, the path
    // already held 1234 and came back unchanged.
    EXPECT_EQ(SubdirUnlessContained("K:\\Proj", "\\1234"), "K:\\Proj\\1234 Kantoor");
    // There is no VO folder here, and the result is Tekeningen, the deepest level found. In the
    // next check the first level already fails, which gives an empty path.
    EXPECT_EQ(FindMatchingDir("K:\\Proj", "1234", "Tekeningen", "VO", ""),
              "K:\\Proj\\1234 Kantoor\\Tekeningen");
    EXPECT_EQ(FindMatchingDir("K:\\Proj", "9999", "Tekeningen", "VO", "A"), "");
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << "only expert mode reports a miss";
}

TEST_F(DocFolders, ExpertModeReportsTheMissingFolder)
{
    mk("Proj/1234");
    ProgramSettings().Switches.ExpertMode = true;
    EXPECT_EQ(FindMatchingDir("K:\\Proj", "1234", "Tekeningen", "VO", "A"), "");
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    const QString text = ui.MessageTexts().first();
    EXPECT_TRUE(text.startsWith("Gezocht:K:\\Proj\\1234\\Tekeningen\\VO\\A")) << text.toStdString();
    EXPECT_TRUE(text.contains("Directory bestaat niet:"));
    EXPECT_TRUE(text.endsWith("Last matching dir:K:\\Proj\\1234")) << text.toStdString();
}

TEST_F(DocFolders, FileMovingToAnotherProject)
{
    mk("Proj/1234/Tekst");
    mk("Proj/Archief/5678/Tekst");
    // The first word of the name is the folder name sought, anywhere below.
    EXPECT_EQ(FindFirstFolderNamed("K:\\Proj", "5678 Nieuw"), "K:\\Proj\\Archief\\5678");
    EXPECT_EQ(FindFirstFolderNamed("K:\\Proj", "9999"), "");
    // The target is the new project's folder, here found under Archief, plus the subfolder if it
    // exists there. Foto does not, so the file goes straight into 5678; in both cases the number
    // in the file name changes from 1234 to 5678.
    EXPECT_EQ(ProjectSubpathTarget("K:\\Proj\\1234\\Tekst\\1234b0012.docx", "1234", "5678", "Tekst"),
              "K:\\Proj\\Archief\\5678\\Tekst\\5678b0012.docx");
    EXPECT_EQ(ProjectSubpathTarget("K:\\Proj\\1234\\Tekst\\1234b0012.docx", "1234", "5678", "Foto"),
              "K:\\Proj\\Archief\\5678\\5678b0012.docx");
    // No folder of the new project: no target (never the drive's root).
    EXPECT_EQ(ProjectSubpathTarget("K:\\Proj\\1234\\Tekst\\1234b0012.docx", "1234", "4444", "Tekst"), "");
}

// ---- import folder ----

TEST_F(DocFolders, ImportFolderThatExistsIsUsedAsIs)
{
    mk("Import");
    TTavoUser user;
    user.MyTavoPort = "%Tavodrive%\\Import";
    EXPECT_EQ(GetMyTavoPort(user), "K:\\Import");
    EXPECT_TRUE(ui.Prompts().isEmpty());
}

TEST_F(DocFolders, MissingImportFolderIsPickedAndKept)
{
    TTavoUser user;
    user.MyTavoPort = "K:\\Bestaat\\Niet";
    // The two prompts come in this order: the folder picker, then a message showing the choice.
    ui.AnswerFolder("K:\\Gekozen").AnswerMessage(mrOk);
    EXPECT_EQ(GetMyTavoPort(user), "K:\\Gekozen");
    EXPECT_EQ(user.MyTavoPort, "K:\\Gekozen");
    ASSERT_EQ(ui.Prompts().size(), 2);
    EXPECT_EQ(ui.Prompts()[0].text, "Selecteer Tavoport");
    EXPECT_TRUE(ui.Prompts()[0].value.endsWith("Documents")) << ui.Prompts()[0].value.toStdString();
    EXPECT_EQ(ui.Prompts()[1].text, "K:\\Gekozen");
    EXPECT_TRUE(ui.Problems().isEmpty());
}

TEST_F(DocFolders, CancelledPickerFallsBackToDocuments)
{
    TTavoUser user;
    user.MyTavoPort = "K:\\Bestaat\\Niet";
    // An empty folder stands for a cancelled picker. No message answer is prepared, and the
    // fallback is stored in the record just as a choice would be.
    ui.AnswerFolder("");
    const QString result = GetMyTavoPort(user);
    EXPECT_TRUE(result.endsWith("Documents")) << result.toStdString();
    EXPECT_EQ(user.MyTavoPort, result);
}

} // namespace
