/*
 * Checks the company record: reading it from an ini file, writing it back, its defaults, its
 * listing and its test for empty fields. IniRead lays the file over the record it is called on, so
 * the tests hand readCompany a prepared start record to see what an absent key leaves alone. Older
 * key names are still read and give way to the newer ones. complete() supplies a different value
 * for each field it fills, so that a mix-up between fields shows.
 */
#include "settings/tavocompany.h"
#include "settingstest.h"

#include <gtest/gtest.h>

using namespace tavo;

namespace {

class TavoCompanyTest : public tavotest::SettingsTest
{
protected:
    // `start` is taken by value, so the caller's record stays as it was and can serve several
    // reads. The file name is passed as a template, which makes each read go through the expansion
    // of %TAVODRIVE% too.
    TTavoCompany readCompany(const QByteArray& content, TTavoCompany start = {})
    {
        writeDriveFile("Appdata/netwtavo.ini", content);
        start.IniRead("%TAVODRIVE%\\Appdata\\netwtavo.ini");
        return start;
    }

    static TTavoCompany complete()
    {
        TTavoCompany c;
        // Init() has to come first, as it empties fields that the loop fills. It also gives
        // defaults to fields outside the list, such as CompanySaveWithDescr.
        c.Init();
        int i = 0;
        // The order counts: the fields get w0 to w17 in turn, and the listing test expects
        // CompanyID to be w0 and CompanyProjectNewsMail, the thirteenth, to be w12.
        for (QString* f : {&c.CompanyID, &c.CompanyName, &c.CompanyDescription, &c.CompanyBtnLogo,
                           &c.CompanyWebsite, &c.CompanyStreetAddress, &c.CompanyStreetPostalCode,
                           &c.CompanyPostAddress, &c.CompanyPostPostalCode, &c.CompanyCity, &c.CompanyCountry,
                           &c.CompanyRole, &c.CompanyProjectNewsMail, &c.CompanyEMail, &c.CompanyTel,
                           &c.CompanyFax, &c.CompanyCell, &c.CompanyNewsgroupExt})
            *f = QStringLiteral("w%1").arg(i++);
        return c;
    }
};

} // namespace

TEST_F(TavoCompanyTest, NewKeysOverrideOldKeysAndAbsentKeysKeepTheValue)
{
    // The newer key wins whether it stands before or after the old one, so the order in the file
    // does not decide. The old key alone still counts, and with neither the value "oud" stays.
    struct
    {
        QByteArray company;
        QString id;
    } cases[] = {
        {"MyCompanyID=A\r\nCompanyID=B\r\n", "B"},
        {"CompanyID=B\r\nMyCompanyID=A\r\n", "B"},
        {"MyCompanyID=A\r\n", "A"},
        {"", "oud"},
    };
    for (const auto& c : cases) {
        TTavoCompany start;
        start.CompanyID = "oud";
        EXPECT_EQ(readCompany("[Company]\r\n" + c.company, start).CompanyID, c.id) << c.company.constData();
    }
}

TEST_F(TavoCompanyTest, OldGenerationFileFillsTheRecord)
{
    TTavoCompany start;
    // Set beforehand, so that a read which also took MyOrgFax for the mobile number would visibly
    // overwrite it.
    start.CompanyCell = "06-1";
    const TTavoCompany c =
        readCompany("[Company]\r\nMycompany=Velkaro BV\r\nMyCompanyDescription=Architecten\r\n"
                    "MyCompanyWebsite=www.v.nl\r\nMyCompanyBtnLogo=logo.png\r\nMyRole=Architect\r\n"
                    "MyOrgStreetAddress=Dorpsstraat 1\r\nMyOrgStreetPostalCode=1234 AB\r\n"
                    "MyOrgPostAddress=Postbus 9\r\nMyOrgPostPostalCod=1230 AA\r\n"
                    "MyOrgCity=Zwolle\r\nCompanyCountry=NL\r\nMyOrgTel=038-1\r\n"
                    "MyOrgFax=038-2\r\nMyOrgEMail=info@v.nl\r\n"
                    "[Location]\r\nSendCopyToNewsGroup=0\r\nNewsgroupext=@news\r\n",
                    start);
    EXPECT_EQ(c.CompanyName, "Velkaro BV");
    EXPECT_EQ(c.CompanyDescription, "Architecten");
    EXPECT_EQ(c.CompanyWebsite, "www.v.nl");
    EXPECT_EQ(c.CompanyBtnLogo, "logo.png");
    EXPECT_EQ(c.CompanyRole, "Architect");
    EXPECT_EQ(c.CompanyStreetAddress, "Dorpsstraat 1");
    EXPECT_EQ(c.CompanyStreetPostalCode, "1234 AB");
    EXPECT_EQ(c.CompanyPostAddress, "Postbus 9");
    EXPECT_EQ(c.CompanyPostPostalCode, "1230 AA"); // the old key lacks its final "e"
    EXPECT_EQ(c.CompanyCity, "Zwolle");
    EXPECT_EQ(c.CompanyCountry, "NL");
    EXPECT_EQ(c.CompanyTel, "038-1");
    EXPECT_EQ(c.CompanyFax, "038-2");
    EXPECT_EQ(c.CompanyCell, "06-1"); // the fax number is not a mobile number
    EXPECT_EQ(c.CompanyEMail, "info@v.nl");
    // This value, from the key SendCopyToNewsGroup, and the next one come from [Location]; the
    // other keys stand under [Company].
    EXPECT_EQ(c.CompanyCCToNewsGroup, "0");
    EXPECT_EQ(c.CompanyNewsgroupExt, "@news");
}

TEST_F(TavoCompanyTest, SaveWithDescrSettingsPathAndFileName)
{
    TTavoCompany start;
    start.Init();
    start.CompanySaveWithDescr = "0";
    TTavoCompany c = readCompany("[Company]\r\nCompanyName=V\r\n", start);
    EXPECT_EQ(c.CompanySaveWithDescr, "0"); // absent: unchanged
    // Without CompanyDataPath the template from Init() is kept, but expanded. The drive is "k:"
    // here and "K:" in CompanyInifilename, and both comparisons are exact.
    EXPECT_EQ(c.CompanySettings, "k:\\Appdata\\netwtavo.ini");
    EXPECT_EQ(c.CompanyInifilename, "K:\\Appdata\\netwtavo.ini");

    // `start` still holds "0" because readCompany worked on a copy, so the "1" can only come from
    // the file.
    c = readCompany("[Company]\r\nSaveWithDescr=1\r\nCompanyDataPath=K:\\Data\\netw.ini\r\n", start);
    EXPECT_EQ(c.CompanySaveWithDescr, "1");
    EXPECT_EQ(c.CompanySettings, "K:\\Data\\netw.ini");
}

TEST_F(TavoCompanyTest, MissingFileNamesTemplateAndExpansionAndChangesNothing)
{
    TTavoCompany c = complete();
    c.IniRead("%TAVODRIVE%\\Appdata\\geen.ini");
    EXPECT_EQ(
        ui.MessageTexts(),
        QStringList{
            "TavoCompany.IniRead: %TAVODRIVE%\\Appdata\\geen.ini (K:\\Appdata\\geen.ini) bestaat niet!"});
    // complete() gives the same values on each call, so a new one shows what the record held
    // before the failed read.
    EXPECT_EQ(c.CompanyID, complete().CompanyID);
    // A successful read puts the expanded path here; a failed one leaves it empty.
    EXPECT_EQ(c.CompanyInifilename, "");
}

TEST_F(TavoCompanyTest, WriteThenReadKeepsTheWrittenFields)
{
    TTavoCompany written = complete();
    // Init() set this to "1", so the "0" found in the file below cannot be the default.
    written.CompanyCCToNewsGroup = "0";
    written.IniWrite("%TAVODRIVE%\\Appdata\\company.ini");
    ASSERT_TRUE(driveFileExists("Appdata/company.ini"));

    TTavoCompany read;
    read.IniRead("K:\\Appdata\\company.ini");
    // Pointers to members let one loop compare the fields of both records. CompanyProjectNewsMail
    // is not in the list, so the test makes no claim about it.
    for (auto field :
         {&TTavoCompany::CompanyID, &TTavoCompany::CompanyName, &TTavoCompany::CompanyDescription,
          &TTavoCompany::CompanyBtnLogo, &TTavoCompany::CompanyWebsite, &TTavoCompany::CompanyStreetAddress,
          &TTavoCompany::CompanyStreetPostalCode, &TTavoCompany::CompanyPostAddress,
          &TTavoCompany::CompanyPostPostalCode, &TTavoCompany::CompanyCity, &TTavoCompany::CompanyCountry,
          &TTavoCompany::CompanyRole, &TTavoCompany::CompanyEMail, &TTavoCompany::CompanyTel,
          &TTavoCompany::CompanyFax, &TTavoCompany::CompanyCell, &TTavoCompany::CompanyNewsgroupExt})
        EXPECT_EQ(read.*field, written.*field);
    // Written under [Company], read from [Location]: the value does not come back.
    EXPECT_EQ(read.CompanyCCToNewsGroup, "");
    // The value did reach the file, so the empty field above comes from reading another section
    // and not from a failed write.
    EXPECT_TRUE(readDriveFile("Appdata/company.ini").contains("CompanyCCToNewsGroup=0"));
}

TEST_F(TavoCompanyTest, TellAndTest)
{
    TTavoCompany c = complete();
    c.FilenameIni = "c.ini";
    QStringList lines;
    c.Tell(lines);
    EXPECT_EQ(lines.size(), 22);
    EXPECT_EQ(lines.first(), ";FilenameIni=c.ini");
    EXPECT_EQ(lines[1], ";FilenameIniDefault=tavocompany.ini");
    // The two lines before this start with a semicolon, the comment sign of ini files. The fields
    // begin at index 2, which puts w12 at 2 + 12 = 14.
    EXPECT_EQ(lines[2], "CompanyID=w0");
    EXPECT_EQ(lines[14], "CompanyProjectNewsMail=w12");
    EXPECT_EQ(lines.last(), "CompanySaveWithDescription=1");

    QStringList failed;
    c.Test(failed);
    // A full record adds nothing, so the same list can be used again and then holds only what the
    // second call reports.
    EXPECT_EQ(failed, QStringList());
    c.CompanyProjectNewsMail.clear();
    c.CompanySaveWithDescr.clear();
    c.Test(failed);
    // The names reported are the labels of the listing, such as CompanySaveWithDescription for the
    // member CompanySaveWithDescr.
    EXPECT_EQ(failed, QStringList({"CompanyProjectNewsMail:  must not be empty",
                                   "CompanySaveWithDescription:  must not be empty"}));
}

TEST_F(TavoCompanyTest, InitSetsTheDefaults)
{
    TTavoCompany c = complete();
    c.FilenameIni = "keep";
    // Starting from a filled record shows that Init() really clears fields. FilenameIni is kept,
    // so a record that knows its file can be reset without losing the name.
    c.Init();
    EXPECT_EQ(c.CompanyID, "");
    EXPECT_EQ(c.CompanyCell, "");
    EXPECT_EQ(c.CompanyCCToNewsGroup, "1");
    EXPECT_EQ(c.CompanyNewsgroupExt, "");
    EXPECT_EQ(c.CompanySaveWithDescr, "1");
    // The default stays a template here; the drive is filled in when a file is read.
    EXPECT_EQ(c.CompanySettings, "%TAVODRIVE%\\Appdata\\netwtavo.ini");
    EXPECT_EQ(c.FilenameIni, "keep");
}
