/*
 * Checks the settings objects that wrap a record and signal its changes, the rule by which
 * ProgramSettings() picks the current settings, and the routines that read files into them. A
 * record is read with Get(), replaced with Set() or altered through what Edit() returns, and the
 * signal follows the difference between the record before and after, not the number of
 * assignments. Creating a TProgramSettings makes it the current one, so a test can hold two and
 * see which of them a routine changes.
 */
#include "settings/allsettings.h"
#include "settings/globals.h"
#include "settings/settingsobjects.h"
#include "settingstest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace tavo;

namespace {

// Counts the `changed` signals of one object.
struct ChangeCount
{
    explicit ChangeCount(TSettingsObject& object)
    {
        // The lambda holds `this`, and the connection ends only with the settings object. No edit
        // may therefore follow once the counter is gone, and a copy of the counter would not
        // count.
        QObject::connect(&object, &TSettingsObject::changed, [this] { ++count; });
    }
    int count = 0;
};

TEST(SettingsObjects, ChangedOnceForEveryEditThatAltersTheRecord)
{
    struct Case
    {
        const char* name;
        std::function<void(TUserSettings&)> change;
        int expected;
    };
    const Case cases[] = {
        {"one field", [](TUserSettings& u) { u.Edit()->Author = "JS"; }, 1},
        {"the same value again",
         [](TUserSettings& u) {
             // Each Edit() is a temporary that ends at its semicolon, so these are two edits; the
             // second finds "JS" already there and stays silent.
             u.Edit()->Author = "JS";
             u.Edit()->Author = "JS";
         },
         1},
        {"several fields in one edit",
         [](TUserSettings& u) {
             // The named edit lives until the lambda returns, so its three changes are judged
             // together and give one signal.
             const auto edit = u.Edit();
             edit->Author = "JS";
             edit->Userlevel = 2;
             edit->MyProjectsSetAdd("1234");
         },
         1},
        {"a change and its undo in one edit",
         [](TUserSettings& u) {
             // MyFtpTls is true in a new record, so the second assignment brings back the start
             // value and the end of the edit finds no difference.
             const auto edit = u.Edit();
             edit->MyFtpTls = false;
             edit->MyFtpTls = true;
         },
         0},
        {"two edits",
         [](TUserSettings& u) {
             u.Edit()->Author = "JS";
             u.Edit()->Author = "RO";
         },
         2},
        {"a whole record that differs",
         [](TUserSettings& u) {
             // `record` is a copy: changing it is silent, and only Set() compares it with the
             // stored record.
             TTavoUser record = u.Get();
             record.MyLastProject = "1234 Villa";
             u.Set(record);
         },
         1},
        {"a whole record that is the same", [](TUserSettings& u) { u.Set(TTavoUser{}); }, 0},
        {"only read", [](TUserSettings& u) { EXPECT_TRUE(u.Get().Author.isEmpty()); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case lets the count start at 0 and the record at its defaults; the
        // case that sets TTavoUser{} depends on that.
        TUserSettings user;
        ChangeCount changes(user);
        c.change(user);
        EXPECT_EQ(changes.count, c.expected);
    }
}

TEST(SettingsObjects, AnEditShowsItsValuesAtOnceAndSignalsWhenItEnds)
{
    TSystemSettings system;
    ChangeCount changes(system);
    {
        // Writes go straight into the record that Get() returns, so a reader may see a
        // half-finished edit, while a listener hears only of finished ones. The inner block exists
        // to end the edit before the count is checked again.
        const auto edit = system.Edit();
        edit->HttpWWWroot = "https://bureau.nl/p";
        EXPECT_EQ(system.Get().HttpWWWroot, "https://bureau.nl/p");
        EXPECT_EQ(changes.count, 0);
    }
    EXPECT_EQ(changes.count, 1);
}

TEST(SettingsObjects, TheYoungestProgramSettingsIsTheRunsUntilItEnds)
{
    TProgramSettings& before = ProgramSettings();
    auto first = std::make_unique<TProgramSettings>();
    EXPECT_EQ(&ProgramSettings(), first.get());
    first->ThisCompany.Edit()->CompanyName = "Kantoor";
    {
        TProgramSettings second;
        EXPECT_EQ(&ProgramSettings(), &second);
        // A new object starts from the values a program has at start.
        EXPECT_TRUE(second.ThisCompany.Get().CompanyName.isEmpty());
        auto third = std::make_unique<TProgramSettings>();
        // One that ends out of turn leaves the others in their order.
        TProgramSettings* thirdAddress = third.get();
        first.reset();
        EXPECT_EQ(&ProgramSettings(), thirdAddress);
        // The third was the youngest, so its end makes the second current. The second ends with
        // the block, and as the first is already gone, `before` is next.
        third.reset();
        EXPECT_EQ(&ProgramSettings(), &second);
    }
    EXPECT_EQ(&ProgramSettings(), &before);
}

using SettingsObjectsLoadTest = tavotest::SettingsTest;

// Reading a settings file tells each record's object once, and only the
// objects whose records the file changed.
TEST_F(SettingsObjectsLoadTest, ReadingAFileTellsEachChangedRecordOnce)
{
    const QString file = writeDriveFile(
        "Appdata/tavo.ini", "[Location]\r\nSearchroot=K:\\Tekst\r\nHttpWWW=https://bureau.nl/p\r\n"
                            "[Adres]\r\nMyGoogleLocation=Utrecht\r\n");
    TProgramSettings settings;
    // The counters must be connected before the read. Searchroot ends up in ThisSystem and
    // MyGoogleLocation in ThisUser; nothing in the file touches ThisCompany, so its count stays 0.
    ChangeCount system(settings.ThisSystem);
    ChangeCount company(settings.ThisCompany);
    ChangeCount user(settings.ThisUser);
    initTavoOverride(file, settings);
    EXPECT_EQ(settings.ThisSystem.Get().SearchRoot, "K:\\Tekst");
    EXPECT_EQ(settings.ThisUser.Get().MyGoogleLocation, "Utrecht");
    EXPECT_EQ(system.count, 1);
    EXPECT_EQ(company.count, 0);
    EXPECT_EQ(user.count, 1);

    // The same file again changes nothing.
    initTavoOverride(file, settings);
    // The counts run on from the first read, so a total that stays at 1 means that the second read
    // sent no signal.
    EXPECT_EQ(system.count, 1);
    EXPECT_EQ(user.count, 1);
}

// The settings routines read into, and list, the settings they are handed,
// not the run's youngest: a part made over an object of its own sees only
// that object change.
TEST_F(SettingsObjectsLoadTest, TheRoutinesWorkOnTheSettingsTheyAreHanded)
{
    const QString file = writeDriveFile(
        "Appdata/tavo.ini", "[Letters]\r\nbrief=B\r\n[Templates]\r\nFactuur=f.dotx\r\n"
                            "[TerminalServer]\r\nTSServerPath=\\\\ts\\a\r\n[User]\r\nMenuOptions=ABC\r\n"
                            "[PublishOptions]\r\nActions=AB\r\nDoc=Cd\r\nDrawings=eF\r\n"
                            "[clouds]\r\nLocal=k:;K:;\\#STREAM#\\#PRNR#;10;X\r\n");
    // The order of these two matters: the later one is what ProgramSettings() returns. A routine
    // that went there instead of to its argument would fill `youngest` and fail the comparisons
    // below.
    TProgramSettings handed;
    TProgramSettings youngest;
    ASSERT_EQ(&ProgramSettings(), &youngest);

    initTavoOverride(file, handed);
    PublishOptionsIniRead(file, handed);
    CloudsIniRead(file, handed);
    // Gives the reset something to clear; the last case of the table expects it empty.
    handed.Publication.PublicationPreLocation = "K:\\Voor";
    SettingsGlobalsReset(handed);

    struct Case
    {
        const char* what;
        std::function<QString(const TProgramSettings&)> value;
        const char* read;
    } cases[] = {
        {"letter", [](const TProgramSettings& s) { return s.Documents.LetterPrefixBrief; }, "B"},
        {"template", [](const TProgramSettings& s) { return s.Documents.TemplateFactuur; }, "f.dotx"},
        {"server path", [](const TProgramSettings& s) { return s.Legacy.TSServerPath; }, "\\\\ts\\a"},
        {"menu options", [](const TProgramSettings& s) { return s.Legacy.MenuOptionsDefault; }, "ABC"},
        {"publish options",
         [](const TProgramSettings& s) {
             // The three options are joined, AB + Cd + eF, so one comparison also shows that
             // letter case survives the read.
             return s.Publication.PublishOptionsActions + s.Publication.PublishOptionsDoc +
                    s.Publication.PublishOptionsDrawings;
         },
         "ABCdeF"},
        {"cloud", [](const TProgramSettings& s) { return s.MyClouds.Mycloud[0].naam; }, "Local"},
        {"reset location", [](const TProgramSettings& s) { return s.Publication.PublicationPreLocation; },
         ""},
    };
    // Made after the reads, as a sample of the start values that `youngest` must still have. From
    // here on ProgramSettings() returns this object.
    const TProgramSettings start;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value(handed), c.read);
        EXPECT_EQ(c.value(youngest), c.value(start));
    }
    // Now `youngest` has a value of its own to lose, so a reset that also reached it would show,
    // whatever its start value is.
    youngest.Publication.PublicationPreLocation = "K:\\Blijft";
    SettingsGlobalsReset(handed);
    EXPECT_EQ(youngest.Publication.PublicationPreLocation, "K:\\Blijft");

    QStringList lines;
    AllInOneSettingsTell(lines, handed);
    // The listing has labels of its own: Actions and Doc in the file appear as Action and Docs.
    EXPECT_TRUE(lines.contains("Action=AB"));
    EXPECT_TRUE(lines.contains("Docs=Cd"));
    EXPECT_TRUE(lines.contains("Drawings=eF"));
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString& l) {
        return l.contains("naam=Local;");
    })) << lines.join("\n").toStdString();
}

} // namespace
