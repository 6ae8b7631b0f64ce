/*
 * Checks how program settings are read from and written to ini files, and how a table of theme
 * colours is filled from a palette. The file tests place ini text on the sandbox drive, read it,
 * and compare the fields and the shown messages. Most of them work on the one object that
 * ProgramSettings() returns, so a value put in with Edit() before the read is the baseline that
 * tells a replaced value from a kept one. The order of baseline, read, comparison therefore
 * matters. The colour tests at the end need neither files nor the fixture.
 */
#include "settings/allsettings.h"
#include "settings/globals.h"
#include "settings/themecolors_ui.h"
#include "settingstest.h"

#include "foundation/tcrypt.h"
#include "platform/inifile.h"

#include <QDir>
#include <QPalette>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

using GlobalsTest = tavotest::SettingsTest;

// Holds no AppVersie, no display width and no MailPre, because the first test checks what the
// reader does when these are absent; adding one of them here would change what is tested. The
// bytes in MenuOptions are UTF-8. A digit or a letter from a to f typed straight after one of the
// \x escapes would be taken into that escape.
const QByteArray kLegacyIni =
    "[Setting]\r\nWitDescr=1\r\nReferenceStr=Ons kenmerk\r\n"
    "[Application]\r\nAppAdres=https://bureau.nl\r\nAppLodra=2.1\r\n"
    "[Location]\r\nProjectIndexPath=K:\\Index\r\nSearchroot=K:\\Tekst\r\n"
    "Ingekomenroot=K:\\In\r\nPublroot=K:\\Publ\r\nHistoryRoot=K:\\Historie\r\n"
    "Scansroot=K:\\Scans\r\nTemplates=K:\\Sjablonen\r\nIcons=K:\\Icons\r\n"
    "HttpWWW=https://bureau.nl/p\r\nFtpRoot=ftp://ftp.bureau.nl\r\nAppsroot=K:\\Apps\r\n"
    "[Company]\r\nprnrnumberwidth=4\r\nnumberwidth=5\r\nAutoWriteStructure=1\r\n"
    "MyCompanyWebDocsLocation=K:\\Web\r\n"
    "[Adres]\r\nMyGoogleLocation=Utrecht\r\n"
    "[Letters]\r\nbrief=B\r\nverslag=V\r\noverig=O\r\nspreadsheet=E\r\n"
    "[Templates]\r\nbrief=b.dotx\r\nverslag=v.dotx\r\ntekst=t.dotx\r\nexcel=x.xltx\r\n"
    "powerpoint=p.pptx\r\nFactuur=f.dotx\r\n"
    "[TerminalServer]\r\nTSServerPath=\\\\ts\\a\r\nTSClientPath=C:\\ts\r\n"
    "[User]\r\nMenuOptions=ABC\xe2\x82\xac\xe2\x9c\x93\r\n";

TEST_F(GlobalsTest, LegacySettingsFileIsReadOverTheGlobals)
{
    // The helper takes a path relative to the drive and returns the name to read the file by.
    const QString file = writeDriveFile("Appdata/tavo.ini", kLegacyIni);
    TProgramSettings& g = ProgramSettings();
    // Two baselines with opposite outcomes: "1.0" has to give way to the 2.1 of the file, and
    // "blijft" has to survive because no key in the file supplies it.
    ProgramSettings().ThisSystem.Edit()->AppVersie = "1.0";
    ProgramSettings().ThisSystem.Edit()->MailPre = "blijft";

    initTavoOverride(file, ProgramSettings());

    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join("\n").toStdString();
    // The value comes from WitDescr in [Setting], yet it lands in the company settings and not in
    // the system settings like its neighbour ReferenceStr.
    EXPECT_EQ(ProgramSettings().ThisCompany.Get().CompanySaveWithDescr, "1");
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().ReferenceStr, "Ons kenmerk");
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().AppAdres, "https://bureau.nl");
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().AppVersie, "2.1"); // AppVersie missing: the AppLodra value
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().IndexRoot, "K:\\Index");
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().HttpWWWroot, "https://bureau.nl/p");
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().AppsRoot, "K:\\Apps");
    // The single key Appsroot fills two fields, the system one above and this one of the user.
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyAppSroot, "K:\\Apps");
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().Def_prnrbr, 4);
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().Def_nrbr, 5);
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().Def_nrbrDisplayWidth,
              5); // missing: the number width just read
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().MyCompanyWebDocsLocation, "K:\\Web");
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().MailPre, "blijft");
    EXPECT_TRUE(g.Legacy.AutoWriteStructure);
    EXPECT_EQ(g.Legacy.TSServerPath, "\\\\ts\\a");
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyGoogleLocation, "Utrecht");
    // Joining the four prefixes checks them in one go: brief=B, verslag=V, overig=O and
    // spreadsheet=E give "BVOE", and two swapped fields would give another order.
    EXPECT_EQ(g.Documents.LetterPrefixBrief + g.Documents.LetterPrefixVerslag +
                  g.Documents.LetterPrefixOverig + g.Documents.LetterPrefixSpreadsheet,
              "BVOE");
    // The key names differ from the field names here: "tekst" fills TemplateOverig and "excel"
    // fills TemplateSpreadsheet.
    EXPECT_EQ(g.Documents.TemplateOverig, "t.dotx");
    EXPECT_EQ(g.Documents.TemplateSpreadsheet, "x.xltx");
    EXPECT_EQ(g.Documents.TemplateFactuur, "f.dotx");
    // Kept to the Windows code page: the euro sign is in it, the check mark not.
    EXPECT_EQ(g.Legacy.MenuOptionsDefault, QString("ABC") + QChar(0x20AC) + "?");
}

// The shown width of document numbers: a legacy file that names no width
// keeps the one the network settings gave; one that does sets it.
TEST_F(GlobalsTest, LegacySettingsFileSetsTheShownNumberWidthOnlyWhenItNamesWidths)
{
    // Each row gives the lines under [Company] and the width expected afterwards. The rows show
    // the precedence: without a width the 3 stays, numberwidth alone gives 5, NumberDisplaywidth=4
    // wins over numberwidth=5, and Def_nrbrDisplayWidth=2 wins over NumberDisplaywidth=4.
    struct Case
    {
        const char* company;
        int shown;
    } cases[] = {
        {"", 3},
        {"numberwidth=5\r\n", 5},
        {"numberwidth=5\r\nNumberDisplaywidth=4\r\n", 4},
        {"NumberDisplaywidth=4\r\nDef_nrbrDisplayWidth=2\r\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        TProgramSettings& g = ProgramSettings();
        // Both widths are set again in each round because the rounds share one settings object.
        // They differ on purpose: if the first row fell back to the number width instead of
        // keeping the shown width, the result would be 6 and not 3.
        ProgramSettings().ThisSystem.Edit()->Def_nrbr = 6;
        ProgramSettings().ThisSystem.Edit()->Def_nrbrDisplayWidth = 3;
        initTavoOverride(writeDriveFile("Appdata/legacy.ini", QByteArray("[Company]\r\n") + c.company),
                         ProgramSettings());
        EXPECT_EQ(ProgramSettings().ThisSystem.Get().Def_nrbrDisplayWidth, c.shown);
    }
}

TEST_F(GlobalsTest, LegacySettingsFileMissingOrUnreadableChangesNothing)
{
    // A reference to the shared object, so the checks below see whatever the calls changed in it.
    const TProgramSettings& g = ProgramSettings();
    // A file that does not exist is passed over without a message; a path that exists but cannot
    // be read, as further down, does give one.
    initTavoOverride("K:\\Appdata\\bestaatniet.ini", ProgramSettings());
    EXPECT_EQ(g.Documents.TemplateBrief, "brief.dotx");
    EXPECT_EQ(g.Legacy.MenuOptionsDefault, "ABCDEFghijklmNOP");
    EXPECT_TRUE(ui.MessageTexts().isEmpty());

    // A folder where the file should be cannot be read.
    ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/Appdata/map.ini"));
    initTavoOverride("K:\\Appdata\\map.ini", ProgramSettings());
    // The list holds exactly one message, which also shows that the missing file before it added
    // none. The path appears in the drive form in which it was passed.
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Initialisatie initTavoOverride(K:\\Appdata\\map.ini) mislukt"});
    EXPECT_EQ(g.Documents.TemplateBrief, "brief.dotx");
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().Def_prnrbr, 0);
}

TEST_F(GlobalsTest, CombinedListingNeverShowsPasswords)
{
    TProgramSettings& g = ProgramSettings();
    // Each hidden value is a different word, so that a failure tells which of the three fields was
    // listed.
    ProgramSettings().ThisSystem.Edit()->DBLink = "GeheimDb1";
    ProgramSettings().ThisUser.Edit()->MyFtpPassword = "GeheimFtp2";
    ProgramSettings().ThisUser.Edit()->MySmsPassword = "GeheimSms3";
    g.Publication.PublishOptionsDoc = "ABcdEfgHIJklm";

    QStringList lines;
    AllInOneSettingsTell(lines, ProgramSettings());

    ASSERT_GE(lines.size(), 12);
    // The listing is framed by two lines with the same title, the first ending in 28 dashes and
    // the last in 28 equals signs.
    EXPECT_EQ(lines.first(), ";AllInOneSettingsTell" + QString(28, '-'));
    EXPECT_EQ(lines.last(), ";AllInOneSettingsTell" + QString(28, '='));
    // This compares whole lines with regard to case, so the odd capitals in the section name are
    // part of what is expected.
    EXPECT_TRUE(lines.contains("[PublishOPtions]"));
    EXPECT_TRUE(lines.contains("Docs=ABcdEfgHIJklm"));
    EXPECT_TRUE(lines.contains(";Systemfilename(default)=tavosystem.ini"));
    // Joined into one text, because a search in the list itself would only match a complete line
    // and would miss a password that stands after a key name.
    const QString all = lines.join('\n');
    for (const char* secret : {"GeheimDb1", "GeheimFtp2", "GeheimSms3"}) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(all.contains(secret));
    }
}

TEST_F(GlobalsTest, UserFtpSettingsFromTheServerFile)
{
    // The result of Edit() stays in a named variable for the whole test, since the reference below
    // is taken through it. The checks read that reference after each call and so see what the call
    // wrote.
    const auto userEdit = ProgramSettings().ThisUser.Edit();
    TTavoUser& user = *userEdit;
    // The file has no key for this folder; it must come through the read unchanged.
    user.MyTempDir = "C:\\Temp";
    user.ServerIniTavo =
        writeDriveFile("Appdata/Users/testuser/TAVO/tavo.ini",
                       "[FTP]\r\nFTPsite=ftp.bureau.nl\r\nFTPuser=jan\r\nFTPpassword=00014142\r\n"
                       "FTPdir=/www\r\nProjTemplDir=/sjablonen\r\n");
    // No file name is passed: the path is the one stored in ServerIniTavo just before.
    ThisUsersIniOpen(ProgramSettings().ThisUser);
    EXPECT_EQ(user.MyFtpSite, "ftp.bureau.nl");
    EXPECT_EQ(user.MyFtpUser, "jan");
    EXPECT_EQ(user.MyFtpPassword, "00014142"); // the stored form
    EXPECT_EQ(user.MyFtpDir, "/www");
    EXPECT_EQ(user.MyFtpProjTemplDir, "/sjablonen");
    EXPECT_EQ(user.MyTempDir, "C:\\Temp");
    EXPECT_TRUE(ui.MessageTexts().isEmpty());

    user.ServerIniTavo = "K:\\Appdata\\Users\\niemand\\tavo.ini";
    ThisUsersIniOpen(ProgramSettings().ThisUser);
    // The two literals form one string, so the path follows "mislukt" without a space between
    // them.
    EXPECT_EQ(ui.MessageTexts(),
              QStringList{"ThisUsersIniOpen: file niet gedefinieerd, uploadinitialisatie mislukt"
                          "K:\\Appdata\\Users\\niemand\\tavo.ini"});
    // The failed second read leaves the values of the first one in place.
    EXPECT_EQ(user.MyFtpSite, "ftp.bureau.nl");
}

// Covers three outcomes in one read: the absent Actions keeps its default, 300 letters are cut to
// 255, and the short "xY" arrives whole with its capitals intact.
TEST_F(GlobalsTest, PublishOptionsKeepTheirValueWhenAbsentAndStayShort)
{
    const QString file = writeDriveFile(
        "Appdata/publ.ini", "[PublishOptions]\r\nDoc=" + QByteArray(300, 'A') + "\r\nDrawings=xY\r\n");
    PublishOptionsIniRead(file, ProgramSettings());
    const TProgramSettings& g = ProgramSettings();
    EXPECT_EQ(g.Publication.PublishOptionsActions, "ABCDEFGH");
    EXPECT_EQ(g.Publication.PublishOptionsDoc, QString(255, 'A'));
    EXPECT_EQ(g.Publication.PublishOptionsDrawings, "xY");
}

TEST_F(GlobalsTest, AllSettingsFromOneFile)
{
    // Read before the file exists, to get the message about missing company data; the same path is
    // read again once the file has been written.
    AllSettingsIniRead("K:\\Appdata\\AllInOne.ini", ProgramSettings());
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Bedrijfssgegevens niet gevonden:<K:\\Appdata\\AllInOne.ini>"});

    writeDriveFile("Appdata/AllInOne.ini", "[User]\r\nMyname=Jan\r\n[Company]\r\nCompanyName=Bureau\r\n"
                                           "[Location]\r\nSearchroot=K:\\Tekst\r\n");
    AllSettingsIniRead("K:\\Appdata\\AllInOne.ini", ProgramSettings());
    EXPECT_EQ(ProgramSettings().ThisUser.Get().Myname, "Jan");
    EXPECT_EQ(ProgramSettings().ThisCompany.Get().CompanyName, "Bureau");
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().SearchRoot, "K:\\Tekst");
}

TEST_F(GlobalsTest, ResetBeforeReadingAllSettings)
{
    // A separate object, so the reset here does not touch the shared settings. The values put in
    // differ from those expected after the reset (false against true, "0" against "1"); a reset
    // that skipped one of these fields would be noticed.
    TProgramSettings g;
    g.Legacy.NewsgroupExtLegacy = "x";
    g.Publication.PublicationPreLocation = "K:\\a";
    g.Documents.SaveWithDescription = false;
    g.ThisSystem.Edit()->Publishforward = "0";
    SettingsGlobalsReset(g);
    EXPECT_TRUE(g.Legacy.NewsgroupExtLegacy.isEmpty());
    EXPECT_TRUE(g.Publication.PublicationPreLocation.isEmpty());
    EXPECT_TRUE(g.Documents.SaveWithDescription);
    EXPECT_EQ(g.ThisCompany.Get().CompanyCCToNewsGroup, "0");
    EXPECT_EQ(g.ThisSystem.Get().Publishforward, "1");
}

TEST_F(GlobalsTest, ThisUserIsWrittenWithEncodedPasswords)
{
    TTavoUser user;
    user.Myname = "Jan";
    user.MyFtpPassword = "Geheim";
    // This password contains the word of the other one, so the single search for "Geheim" in the
    // written bytes covers both fields.
    user.MySmsPassword = "SmsGeheim";
    UserIniWrite(user, "K:\\Appdata\\gebruiker.ini");
    const QByteArray written = readDriveFile("Appdata/gebruiker.ini");
    EXPECT_TRUE(written.contains("Jan"));
    EXPECT_FALSE(written.contains("Geheim"));

    TTavoUser back;
    back.IniRead("K:\\Appdata\\gebruiker.ini");
    // Reading does not decode: the field holds the stored form, and decrypt() has to be applied to
    // get "Geheim" back.
    EXPECT_EQ(TCrypt::decrypt(back.MyFtpPassword), "Geheim");
}

TEST(ThemeColours, DarkAndLightTakeTheStyleColoursFromThePalette)
{
    // Each palette role gets its own numbers, so an expected colour below can be traced to the
    // role it came from: 10,20,30 is Button and 250,251,252 is HighlightedText.
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    palette.setColor(QPalette::Midlight, QColor(200, 201, 202));
    palette.setColor(QPalette::WindowText, QColor(1, 2, 3));
    palette.setColor(QPalette::HighlightedText, QColor(250, 251, 252));
    TThemeColours c;

    // With true the dark set is filled. Grid text then follows HighlightedText, while the light
    // set below takes it from WindowText (1,2,3).
    SetThemeColors(c, true, palette);
    EXPECT_EQ(c.GridFixedColour, ColourRGB(10, 20, 30));
    EXPECT_EQ(c.PanelFaceColour, ColourRGB(10, 20, 30));
    EXPECT_EQ(c.SslPanelColour, ColourRGB(85, 107, 47));
    EXPECT_EQ(c.GridTextColour, ColourRGB(250, 251, 252));
    EXPECT_EQ(c.StatusColour('1'), ColourRGB(255, 0, 0));
    EXPECT_EQ(c.StatusColour('x'), ColourRGB(47, 79, 79));
    EXPECT_EQ(c.StatusColour('Z'), ColourRGB(0, 128, 0)); // the spare colour
    EXPECT_EQ(c.InitColour, ColourRGB(192, 192, 192));

    // The same object is filled a second time, so the light set has to overwrite the dark one:
    // SslPanelColour goes from 85,107,47 to 152,251,152.
    SetThemeColors(c, false, palette);
    EXPECT_EQ(c.GridFixedColour, ColourRGB(10, 20, 30));
    EXPECT_EQ(c.SslPanelColour, ColourRGB(152, 251, 152));
    EXPECT_EQ(c.InactivePanelColour, ColourRGB(255, 248, 220));
    EXPECT_EQ(c.GridFaceColour, ColourRGB(200, 201, 202));
    EXPECT_EQ(c.GridTextColour, ColourRGB(1, 2, 3));
    EXPECT_EQ(c.StatusColour('P'), ColourRGB(189, 183, 107));
    EXPECT_EQ(ThemeColour(c.StatusColour('4')), QColor(65, 105, 225));
}

TEST(ThemeColours, InitialStatusColoursBeforeAnyDisplayMode)
{
    // SetThemeColors is not called here, so these are the colours a new object starts with. Status
    // '1' is 255,153,153 at this point, against 255,0,0 after the dark set.
    const TThemeColours c;
    EXPECT_EQ(c.StatusColour('1'), ColourRGB(255, 153, 153));
    EXPECT_EQ(c.StatusColour('d'), ColourRGB(204, 255, 204));
    EXPECT_EQ(c.StatusColour('?'), ColourRGB(153, 204, 153));
}

} // namespace
