/*
 * Tests the contact panel in two layers. The first tests call plain functions that build project
 * lists, addresses, command arguments and letter lines, and need no database. The fixture then
 * fills the adres table of a test database, puts a panel on a dataset of it and stands in for the
 * main window. Tests change rows by SQL, reopen the query through the panel's check box handler,
 * make a contact current and trigger actions; the results are read from the database, the panel's
 * signals, the scripted messages or a recording desktop. The order matters, since the panel works
 * on the dataset's current row and selection.
 */
#include "communication/contactpanel.h"
#include "communication/contactpanel_ui.h"
#include "communication/formqr_ui.h"
#include "communication/formsms_ui.h"

#include "database/contactstream.h"
#include "database/projectvars.h"
#include "foundation/dbgrid_ui.h"
#include "platform/dataset.h"
#include "platform/userinteraction.h"
#include "settings/currentproject.h"
#include "settings/globals.h"
#include "settings/settingsobjects.h"
#include "settings/tavocontact.h"
#include "support/contactdesktop.h"
#include "support/freshsettings.h"
#include "support/sandbox.h"
#include "support/screenshot.h"
#include "support/testservers.h"

#include "database/schemadatabasetest.h"

#include <QSqlError>
#include <QSqlQuery>

#include "database/fieldsearch_ui.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// ---- the rules without a database ----

TEST(ContactProjectLinks, UnlinkRemovesWholeEntriesOnly)
{
    struct Case
    {
        const char* projekt;
        const char* expected;
    };
    // The list of project numbers as stored, and what must remain after 1234 is taken out. Entries
    // are compared whole, so 1234-01 and 1234_2 are different numbers.
    const Case cases[] = {
        {"1234,1234-01,5678", "1234-01,5678"},
        {"1234-01,1234_2,5678", "1234-01,1234_2,5678"}, // sub-projects never lose their base number
        {"1234,5678", "5678"},                          // the first of two
        {"5678,1234,9012", "5678,9012"},                // the middle of three
        {",1234", ""},                                  // a linked contact with the leading comma
        {",1234,5678", ",5678"},                        // the leading comma stays with the rest
        {"1234,1234", ""},                              // duplicates go together
        {"5678", "5678"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projekt);
        EXPECT_EQ(ProjektWithoutNumber(c.projekt, "1234"), QString(c.expected));
    }
    // An empty number matches nothing and leaves the list as it was.
    EXPECT_EQ(ProjektWithoutNumber("1234,5678", ""), QString("1234,5678"));
}

TEST(ContactProjectLinks, LinkAppendsAfterOneComma)
{
    // A first link starts with a comma, which the unlink cases above accept as well. A list that
    // already ends in one does not get a second.
    EXPECT_EQ(ProjektWithNumber("", "1234"), QString(",1234"));
    EXPECT_EQ(ProjektWithNumber("5678", "1234"), QString("5678,1234"));
    EXPECT_EQ(ProjektWithNumber("5678,", "1234"), QString("5678,1234"));
    // Already linked (membership is a substring, as the listing tests it).
    EXPECT_EQ(ProjektWithNumber("5678,1234", "1234"), QString("5678,1234"));
    // This test looks for a whole entry: 1234-01 alone does not make the contact belong to 1234.
    EXPECT_TRUE(ProjektHoldsNumber("1234-01,1234", "1234"));
    EXPECT_FALSE(ProjektHoldsNumber("1234-01", "1234"));
}

TEST(ContactWebsite, SchemesOtherThanHttpGiveNoAddress)
{
    EXPECT_EQ(ContactWebsiteUrl("www.jansen.nl"), QString("https://www.jansen.nl"));
    EXPECT_EQ(ContactWebsiteUrl("http://jansen.nl"), QString("http://jansen.nl"));
    EXPECT_EQ(ContactWebsiteUrl("HTTPS://jansen.nl/a?b=c"), QString("HTTPS://jansen.nl/a?b=c"));
    // A colon does not by itself mean a scheme: host and port are recognised and get https in
    // front. An address that already has http or https is kept as typed, capitals included.
    EXPECT_EQ(ContactWebsiteUrl("localhost:8080"), QString("https://localhost:8080"));
    // These would run script or open local content if they became links, so the function gives an
    // empty text and the caller has no address to use.
    for (const char* bad : {"javascript:alert(1)", "data:text/html,x", "file:///etc/passwd", "vbscript:x"})
        EXPECT_TRUE(ContactWebsiteUrl(bad).isEmpty()) << bad;
    EXPECT_TRUE(ContactWebsiteUrl("  ").isEmpty());
}

TEST(ContactHandOver, ArgumentsNameTheProjectOnlyWhenTheContactBelongsToIt)
{
    // The project number is passed when the flag is set and the contact's list holds the number.
    // In the other two cases "%" takes its place, and the contact's id follows in all three.
    EXPECT_EQ(ContactManagerArguments("1234", "5678,1234", 17, true), QStringList({"1234", "17"}));
    EXPECT_EQ(ContactManagerArguments("1234", "5678", 17, true), QStringList({"%", "17"}));
    EXPECT_EQ(ContactManagerArguments("1234", "1234", 17, false), QStringList({"%", "17"}));
}

TEST(ContactServices, AddressesEncodeTheContactsText)
{
    TContactServiceHosts hosts;
    hosts.routePlanner = "https://maps.example";
    hosts.tradeRegister = "https://kvk.example";
    hosts.teams = "https://teams.example";
    TTavoContact c;
    // The texts hold the characters that have a meaning in an address, "&" and "#", and a blank at
    // the end of the street that must not show up as a double separator.
    c.naam1 = "Bouw & Zonen BV extra";
    c.straat = "Lange Gracht 4#a ";
    c.plaats = "Den Haag";
    // In this address blanks become "+" while "#" becomes %23; left bare, "#" would cut off the
    // town as a fragment.
    EXPECT_EQ(ContactLocationUrl(hosts, c),
              QString("https://maps.example/maps?f=q&hl=nl&geocode=&q=Lange+Gracht+4%23a+Den+Haag"));
    // Two words of the name at most; "&" cannot start another key.
    EXPECT_EQ(ContactTradeRegisterUrl(hosts, c),
              QString("https://kvk.example/TST-BIN/ZS/"
                      "ZSWWW01@?TYPE=HNPL&TAAL=NL++&AANT=0&MZKN=Bouw%20%26&WPLT=Den%20Haag&HIST=N"));
    // The comma between the users stays bare because it separates them, while "&" inside an
    // address becomes %26. Without addresses there is no link at all.
    EXPECT_EQ(ContactTeamsUrl(hosts, {"a@b.nl", "x&y@c.nl"}),
              QString("https://teams.example/l/chat/0/0?users=a%40b.nl,x%26y%40c.nl"));
    EXPECT_TRUE(ContactTeamsUrl(hosts, {}).isEmpty());
}

TEST(ContactServices, PropertyDataAndSkypeCall)
{
    TContactServiceHosts hosts;
    hosts.addressLookup = "https://adres.example";
    TTavoContact c;
    c.plaats = "Den Haag";
    c.postcode = "2511 ab";
    c.straat = "Lange Voorhout 4";
    // Each part has its own form: the town in lower case with an encoded blank, the postcode in
    // capitals without its blank, the street in lower case with hyphens.
    EXPECT_EQ(ContactAddressLookupUrl(hosts, c),
              QString("https://adres.example/adres/den%20haag/2511AB/lange-voorhout-4.html"));
    // Names of several contacts and several names in one field: one call,
    // ";" between them, empty names and separators dropped.
    EXPECT_EQ(SkypeCallIds({",jan.bouw, live:piet", "", "ans;;"}), QString("jan.bouw;live:piet;ans"));
    EXPECT_EQ(SkypeCallIds({"a&b?x"}), QString("a%26b%3Fx"));
    EXPECT_TRUE(SkypeCallIds({"", " , "}).isEmpty());
}

TEST(ContactTexts, LabelAndLetterLines)
{
    TTavoContact c;
    c.naam1 = "Jansen";
    c.naam2 = "P. Jansen";
    c.postbus = "Postbus 1";
    c.postcode = "1234 AB";
    c.plaats = "Delft";
    c.straat = "Markt 1";
    c.aanhef = "Geachte heer Jansen,";
    // The label takes the post box and puts two blanks between postcode and town. The letter takes
    // the street, joins postcode and town without a blank and ends with the salutation.
    EXPECT_EQ(ContactLabelLines(c), QStringList({" Jansen", "P. Jansen", "Postbus 1", "", "1234 AB  Delft"}));
    EXPECT_EQ(ContactLetterLines(c),
              QStringList({"Jansen", "P. Jansen", "Markt 1", "1234 ABDelft", "", "Geachte heer Jansen,"}));
    c.voornaam = "Piet";
    c.tel = "015";
    // A missing mobile number leaves its caption in place with nothing behind it.
    EXPECT_EQ(ContactStatusText(c), QString("Jansen, P. Jansen (Piet):  Telefoon: 015, Mobiel: "));
}

// ---- the panel on the test database ----

class ContactPanelDbTest : public tavotest::SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        // The base class may skip the test or fail in its own set-up. There is no database to fill
        // then, so the rest must not run.
        if (IsSkipped() || HasFatalFailure())
            return;
        tavotest::FreshProgramSettings();
        // Company, person, project list and website. Eight of the nine contain the text 1234,
        // "Ander Project" only through 1234-01; "Nieuw Contact" has no project. Several names
        // differ in just a percent sign or an underscore, to catch a search that treats these as
        // wildcards.
        const char* rows[][4] = {
            {"Bouw BV", "Piet", "1234,1234-01,5678", "www.bouw.nl"},
            {"O'Brien Architecten", "Sean", "1234", ""},
            {"100% Installatie", "Ans", "1234", ""},
            {"100 Installatie", "Bas", "1234", ""},
            {"Team_Bouw", "Cor", "1234", ""},
            {"Team Bouw", "Dirk", "1234", ""},
            {"<b>Vet</b> & Co", "Eva", "1234", "javascript:alert(1)"},
            {"Ander Project", "Frits", "1234-01", ""},
            {"Nieuw Contact", "Gijs", "", ""},
        };
        for (const auto& r : rows)
            execBound("INSERT INTO adres (naam1, naam2, projekt, www) VALUES (?, ?, ?, ?)",
                      {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                       QString::fromUtf8(r[3])});
        query = std::make_unique<Dataset>(db());
        query->SetUpdateTableName("adres");
        // These variables are shared by the whole process, so they are reset in case an earlier
        // test left values in them.
        ProjectVars() = TProjectVars{};
        // The project is chosen before the panel is made and the query opened, so that the first
        // listing is already limited to 1234.
        project.SetProject(QStringLiteral("1234"));
        makePanel();
        panel->OutputFolder = sandbox.tempDir();
        // The filter asks the fixture for its panel when a row is tested, so it still works after
        // a test has replaced the panel.
        query->OnFilterRecord = [this](Dataset& d) { return panel->FilterRecord(d); };
        // This handler builds and opens the query. Tests call it again after changing rows by SQL,
        // so that the dataset reads the new values.
        panel->CheckBoxContactClick();
        ASSERT_TRUE(query->Active()) << query->LastError().toStdString();
    }

    // The main window as the panel sees it.
    struct Window : ContactPanelWindow
    {
        // A reference to the fixture, so the answers below are looked up when the panel asks. A
        // test can change the stream, documents or page after the panel has been made.
        ContactPanelDbTest& test;
        explicit Window(ContactPanelDbTest& t) : test(t) {}
        QString StreamLabel() const override { return test.stream; }
        QRect HandOverRect() const override { return QRect(); }
        bool SelectedDocumentFiles(QStringList& files) const override
        {
            // With no function set this returns false, which stands for a main window that is not
            // showing documents.
            return test.documents && test.documents(files);
        }
        QString BrowserPageHtml() override { return test.browserHtml; }
    };

    // Makes a panel on the fixture's query and project and connects its signals to the fixture's
    // texts. A test may call it again for a fresh panel, but has to set OutputFolder and its own
    // connections anew, as those belonged to the old one.
    void makePanel()
    {
        // The QR window is made at the first request and handed out again later. The fixture owns
        // it, so a test can also put its own window in qr beforehand and have the panel use that
        // one.
        TAuxiliaryForms forms([this](const QMetaObject&, bool) -> QWidget* {
            if (!qr)
                qr = std::make_unique<TFormQR>();
            return qr.get();
        });
        panel = std::make_unique<TContactPanel>(
            TContactPanelParts{*query, project, ProgramSettings().ThisUser, ProgramSettings().ThisCompany,
                               ProgramSettings(), window, forms});
        QObject::connect(panel.get(), &TContactPanel::userInfo, [this](const QString& t) { status = t; });
        QObject::connect(panel.get(), &TContactPanel::localPageRequested,
                         [this](const QString& f) { browsed = f; });
        QObject::connect(panel.get(), &TContactPanel::urlRequested,
                         [this](const QString& url) { browsedUrl = url; });
    }

    // Runs one statement with values bound by position, outside the panel's dataset. The asserts
    // return from this function, not from the test that called it.
    void execBound(const char* sql, const QVariantList& values)
    {
        QSqlQuery q(db());
        ASSERT_TRUE(q.prepare(QString::fromUtf8(sql)));
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // Names in the order and with the filter the user would see. The walk leaves the dataset past
    // its last row, so a test that needs a current contact afterwards has to go to one.
    QStringList shownNames()
    {
        QStringList names;
        for (query->First(); !query->Eof(); query->Next())
            names << query->FieldByName("naam1")->AsString();
        return names;
    }

    // Reads the column straight from the table, so a change that stayed in the dataset without
    // being saved would be noticed.
    QString storedProjekt(int idx)
    {
        QSqlQuery q(db());
        q.prepare("SELECT projekt FROM adres WHERE idx = ?");
        q.addBindValue(idx);
        EXPECT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
        return q.value(0).toString();
    }

    // Makes a contact current for the actions that follow. It is false when the contact is not in
    // the present listing, for example one of another project.
    bool gotoName(const QString& name) { return query->Locate("naam1", name); }

    // Members are destroyed from the last to the first, so the panel goes before the window,
    // project, QR form and query it works with. Keep the panel below them.
    tavotest::Sandbox sandbox;
    ScriptedUserInteraction ui;
    // Routes the program's messages to the scripted answers above for as long as the fixture
    // lives.
    ScopedUserInteraction scope{&ui};
    std::unique_ptr<Dataset> query;
    std::unique_ptr<TFormQR> qr;
    TCurrentProject project{ProgramSettings().ThisUser, ProgramSettings().MyClouds};
    Window window{*this};
    std::unique_ptr<TContactPanel> panel;
    QString status;
    QString browsed;
    QString browsedUrl;
    QString stream;                              // the stream the main grid shows
    std::function<bool(QStringList&)> documents; // the main window's selected documents
    QString browserHtml;                         // the main browser's page when it is shown
};

TEST_F(ContactPanelDbTest, ListsTheProjectsContactsOrAllOfThem)
{
    // Membership is a substring test: "1234-01" counts for 1234.
    EXPECT_EQ(query->RecordCount(), 8);
    // Clicking the box drops the limit to the project and adds "Nieuw Contact" as the ninth.
    panel->findChild<QCheckBox*>("CheckBoxContact")->click();
    EXPECT_EQ(query->RecordCount(), 9);
}

TEST_F(ContactPanelDbTest, SearchTakesQuotesPercentAndUnderscoreAsText)
{
    struct Case
    {
        const char* text;
        QStringList names;
    };
    // What is typed and which names may remain. "m_b" finds Team_Bouw but not Team Bouw, and a
    // single "%" finds one name instead of all. The last text would change the condition if it
    // were pasted into it unquoted; here it is merely a text that no contact has.
    const Case cases[] = {
        {"o'brien", {"O'Brien Architecten"}},
        {"100%", {"100% Installatie"}},
        {"%", {"100% Installatie"}},
        {"m_b", {"Team_Bouw"}},
        {"_", {"Team_Bouw"}},
        {"installatie", {"100 Installatie", "100% Installatie"}},
        {"') or (naam1 like '", {}},
    };
    QLineEdit* edit = panel->SearchEdit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Setting the text is enough to search; no key or button follows.
        edit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(shownNames(), c.names);
    }
    edit->clear();
    // An empty box switches the filter off altogether, which brings back the eight contacts of the
    // project.
    EXPECT_FALSE(query->Filtered());
    EXPECT_EQ(query->RecordCount(), 8);
}

TEST_F(ContactPanelDbTest, UnlinkKeepsSubProjectsAndLinkAddsTheNumber)
{
    ASSERT_TRUE(gotoName("Bouw BV"));
    // The id is kept before the action, so that the right row can be read from the table wherever
    // the cursor ends up.
    const int id = query->FieldByName("idx")->AsInteger();
    panel->ActionContactRemoveExecute();
    EXPECT_EQ(storedProjekt(id), QString("1234-01,5678"));
    EXPECT_EQ(status, QString("Bouw BV,Piet verwijderd..."));

    // A contact that is not linked yet is missing from the project's listing, so all contacts must
    // be shown before it can be found.
    panel->findChild<QCheckBox*>("CheckBoxContact")->click(); // all contacts
    ASSERT_TRUE(gotoName("Nieuw Contact"));
    const int fresh = query->FieldByName("idx")->AsInteger();
    panel->ActionContactAddExecute();
    // The number gets a comma in front even as the first entry, the form that the unlink test
    // above reads back to an empty list.
    EXPECT_EQ(storedProjekt(fresh), QString(",1234"));
    EXPECT_EQ(status, QString("Nieuw Contact,Gijs toegevoegd..."));
}

TEST_F(ContactPanelDbTest, ContactsPageEscapesTextAndDropsScriptLinks)
{
    panel->ActionContactsHtmlPreviewExecute();
    // The page arrives as a file name in the signal; the assert stops the test before it opens an
    // empty name.
    ASSERT_FALSE(browsed.isEmpty());
    QFile file(browsed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    // The name has to appear as text. The check after it makes sure that the raw tag is not on the
    // page as well.
    EXPECT_TRUE(page.contains("&lt;b&gt;Vet&lt;/b&gt; &amp; Co")) << page.toStdString();
    EXPECT_FALSE(page.contains("<b>Vet</b>"));
    // The contact with the script address stays on the page, but its address must not appear in
    // any spelling of capitals.
    EXPECT_FALSE(page.contains("javascript:", Qt::CaseInsensitive));
    EXPECT_TRUE(page.contains("<a href=\"http://www.bouw.nl\" target=\"_blank\">Bouw BV</a>"));
    EXPECT_TRUE(page.contains("O'Brien Architecten"));

    panel->resize(300, 420);
    panel->show();
    tavotest::saveScreenshot(*panel, "contactpanel");
}

TEST_F(ContactPanelDbTest, HandOverWritesTheWindowRectangle)
{
    const QString ini = sandbox.root() + "/tavocontact.ini";
    // The function is static and needs no panel. QRect takes left, top, width and height, so
    // Height must be 400 and not the bottom edge, which is 419.
    TContactPanel::WriteHandOver(ini, QRect(10, 20, 300, 400));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("[tavocontact]"));
    EXPECT_TRUE(text.contains("Left=10"));
    EXPECT_TRUE(text.contains("Height=400"));
}

} // namespace

// "&Sms" opens the SMS window with the contact's number (hyphens as blanks)
// and the user's account; a contact without a mobile number is told.
TEST_F(ContactPanelDbTest, SmsGoesToTheContactsMobileNumber)
{
    execBound("UPDATE adres SET mobiel = ?, voorspan = ? WHERE naam1 = ?",
              {"06-12-34 56", "Fa. ", "Bouw BV"});
    panel->CheckBoxContactClick();
    // Settings are changed through Edit(), and the SMS window takes its sender from them when it
    // opens.
    ProgramSettings().ThisUser.Edit()->MySmsUser = "kantoor";
    ProgramSettings().ThisUser.Edit()->MySmsFrom = "Bureau";
    ASSERT_TRUE(gotoName("O'Brien Architecten"));
    panel->findChild<QAction*>("ContactSmsSend")->trigger();
    // Company and person are joined without a blank in this message, hence "ArchitectenSean".
    EXPECT_TRUE(ui.MessageTexts().contains("Mobiel nummer van \"O'Brien ArchitectenSean\" onbekend"))
        << ui.MessageTexts().join("|").toStdString();
    // Without a number the window is not made at all, not just left hidden.
    EXPECT_EQ(panel->SmsWindow(), nullptr);

    ASSERT_TRUE(gotoName("Bouw BV"));
    panel->findChild<QAction*>("ContactSmsSend")->trigger();
    ASSERT_NE(panel->SmsWindow(), nullptr);
    EXPECT_EQ(panel->SmsWindow()->EditTo->text(), "06 12 34 56");
    EXPECT_EQ(panel->SmsWindow()->EditFrom->text(), "Bureau");
    panel->SmsWindow()->close();
}

// "Stuur mail": the selected contacts' addresses, the salutation first in the
// body, the project as the subject, and no internal file attached.
TEST_F(ContactPanelDbTest, MailGoesToTheSelectedContacts)
{
    execBound("UPDATE adres SET email = ?, aanhef = ? WHERE naam1 = ?",
              {"piet@bouw.example", "Beste Piet", "Bouw BV"});
    execBound("UPDATE adres SET email = ? WHERE naam1 = ?", {"sean@obrien.example", "O'Brien Architecten"});
    panel->CheckBoxContactClick();
    tavotest::RecordingContactDesktop desktop;
    // The panel keeps using this recorder, so mails and addresses are noted down instead of
    // opening a mail program.
    panel->SetDesktop(&desktop);
    // A reference to the recorder's own list, so mails sent later appear in it too.
    const QList<TMailRequest>& sent = desktop.mails;
    ASSERT_TRUE(gotoName("Bouw BV"));
    panel->findChild<QAction*>("ActionContactsSendmail")->trigger();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].to, "piet@bouw.example");
    // The salutation is followed by a line break in HTML, as the body is an HTML text.
    EXPECT_EQ(sent[0].body, "Beste Piet<br>");
    EXPECT_EQ(sent[0].subject, "1234");
    EXPECT_TRUE(sent[0].attachments.isEmpty());

    ASSERT_TRUE(gotoName("Team Bouw")); // no address: the user is told, the mail goes to the user
    // The address is set just before the second mail, which has no recipient of its own and must
    // fall back on it.
    ProgramSettings().ThisUser.Edit()->MyEmail = "ik@bureau.example";
    panel->Stuurmail();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].to, "ik@bureau.example");
    EXPECT_TRUE(ui.MessageTexts().contains("E-mail adres van \"Team BouwDirk\" onbekend"))
        << ui.MessageTexts().join("|").toStdString();
}

TEST_F(ContactPanelDbTest, MailWithTheSelectedDocumentsAttached)
{
    execBound("UPDATE adres SET email = ? WHERE naam1 = ?", {"piet@bouw.example", "Bouw BV"});
    panel->CheckBoxContactClick();
    tavotest::RecordingContactDesktop desktop;
    panel->SetDesktop(&desktop);
    const QList<TMailRequest>& sent = desktop.mails;
    QAction* action = panel->findChild<QAction*>("ActionContactsMailAttachments");
    ASSERT_NE(action, nullptr);

    // Not on the document grid: the user is told to select documents first.
    action->trigger();
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Selecteer eerst documenten om als bijlage mee te sturen"});
    EXPECT_TRUE(sent.isEmpty());

    const QString a = sandbox.writeFile("docs/brief 1.pdf", "%PDF");
    const QString b = sandbox.writeFile("docs/tekening.dwg", "DWG");
    // From here on the window reports two selected documents. The paths are captured by reference
    // and stay valid until the test ends.
    documents = [&](QStringList& files) {
        files << a << b;
        return true;
    };
    ASSERT_TRUE(gotoName("Bouw BV"));
    // Earlier messages are dropped so that the first message after this is the one about the
    // copied file names.
    ui.Clear();
    // The answer is set before the action, because the question is asked while the action runs.
    ui.AnswerMessage(mrNo); // the file list stays on the clipboard, no mail
    action->trigger();
    EXPECT_TRUE(sent.isEmpty());
    // The files are on the clipboard as file addresses, one for each document, even though the
    // mail was declined.
    EXPECT_EQ(QApplication::clipboard()->mimeData()->urls().size(), 2);
    EXPECT_TRUE(ui.MessageTexts().value(0).startsWith("Bestandsnamen zijn gekopieerd"));
    // Nothing had been selected. The action selected the current contact itself, so that there is
    // a recipient, and the second run below uses that selection.
    EXPECT_EQ(panel->Grid()->SelectedCount(), 1); // the current contact became selected

    ui.AnswerMessage(mrYes);
    browserHtml = "<h2>Verslag bouwteam</h2>"; // the page the main browser shows goes along
    action->trigger();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].to, "piet@bouw.example");
    // The attachments form one text with ";" between the paths, in the order the window gave them.
    EXPECT_EQ(sent[0].attachments, a + ";" + b);
    EXPECT_EQ(sent[0].body, "<h2>Verslag bouwteam</h2>");
}

TEST_F(ContactPanelDbTest, LetterActionSkypeAndPropertyData)
{
    int letters = 0;
    QString memo;
    QStringList action;
    // A fresh panel, so that the connections below are made on the one the actions use. They write
    // into variables of this test.
    makePanel();
    QObject::connect(panel.get(), &TContactPanel::newLetterRequested, [&] { ++letters; });
    QObject::connect(panel.get(), &TContactPanel::memoText, [&](const QString& text) { memo = text; });
    QObject::connect(panel.get(), &TContactPanel::newActionRequested,
                     [&](const QString& subject, const QString& init, const QString& text) {
                         action = {subject, init, text};
                     });
    panel->CheckBoxContactClick();
    execBound("UPDATE adres SET straat = ?, postcode = ?, plaats = ?, aanhef = ?, init = ?, skype = ? WHERE "
              "naam1 = ?",
              {"Markt 1", "2611 gv", "Delft", "Beste Piet,", "PB", "piet.bouw,live:pb", "Bouw BV"});
    execBound("UPDATE adres SET skype = ? WHERE naam1 = ?", {"sean", "O'Brien Architecten"});
    panel->CheckBoxContactClick();
    ASSERT_TRUE(gotoName("Bouw BV"));
    // The assert inside returns from the lambda, so a missing action is reported by name without a
    // null pointer being used.
    const auto trigger = [this](const char* name) {
        QAction* a = panel->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    };

    // "Nieuwe Brief": the outgoing letter, its address in the memo and on the clipboard.
    trigger("ActionNewBrief");
    EXPECT_EQ(letters, 1);
    // The same lines as ContactLetterLines gives, joined by line feeds. The postcode keeps its
    // spelling here, unlike in the property address further down.
    EXPECT_EQ(memo, "Bouw BV\nPiet\nMarkt 1\n2611 gvDelft\n\nBeste Piet,");
    EXPECT_EQ(QApplication::clipboard()->text(), memo);
    EXPECT_EQ(status, "Stuur brief:Bouw BVOpen de tekstverwerker en plak het adres");

    // "Actie nemen": subject by the person's name, the initials, the memo.
    trigger("ActionContactsNewAction");
    EXPECT_EQ(action, QStringList({"Contact:Piet", "PB", "Bouw BV Piet\rContact over:"}));

    // "Skype": one call to the names of the selected contacts.
    tavotest::RecordingContactDesktop desktop;
    panel->SetDesktop(&desktop);
    // Selecting adds to what is already selected, so after the second call both contacts are in
    // the selection and their names go into one call.
    panel->Grid()->SetCurrentRowSelected(true);
    ASSERT_TRUE(gotoName("O'Brien Architecten"));
    panel->Grid()->SetCurrentRowSelected(true);
    trigger("ActionContactsSkype");
    // The first contact has two names separated by a comma and the second has one. Together they
    // become three names with ";" between them.
    EXPECT_EQ(desktop.addresses, QStringList{"skype:piet.bouw;live:pb;sean?call&video=true"});
    EXPECT_TRUE(ui.MessageTexts().contains("Skype belt:piet.bouw;live:pb;sean"));

    // "Vastgoed": the property page of the address.
    ASSERT_TRUE(gotoName("Bouw BV"));
    trigger("ActionContactsGetDrimbleData");
    // The host comes from the settings, so only the path is compared.
    EXPECT_TRUE(browsedUrl.endsWith("/adres/delft/2611GV/markt-1.html")) << browsedUrl.toStdString();
}

TEST_F(ContactPanelDbTest, TitlesFromTheLanguageFileAndTitleClickSorts)
{
    // The section is the table and the keys are its columns; the values become the titles of the
    // grid.
    const QString ini = sandbox.writeFile("language.ini", "[adres]\r\nnaam1=Bedrijf\r\nnaam2=Persoon\r\n");
    panel->LoadGridLayoutFile(ini);
    TDBGrid* grid = panel->Grid();
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Bedrijf");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Persoon");
    // A click on the person's title sorts by person, a second click the other way.
    emit grid->horizontalHeader()->sectionClicked(1);
    // The first click sorts downwards ("D") and puts Sean on top, the second upwards ("A") with
    // Ans on top. The records are read as well, to show that the order is applied and not just
    // noted.
    EXPECT_EQ(query->IndexFieldNames(), "naam2:D");
    query->First();
    EXPECT_EQ(query->FieldByName("naam2")->AsString(), "Sean");
    emit grid->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(query->IndexFieldNames(), "naam2:A");
    query->First();
    EXPECT_EQ(query->FieldByName("naam2")->AsString(), "Ans");
}

TEST_F(ContactPanelDbTest, MainGridSelectAllAndOptionToggle)
{
    TDBGrid mainGrid;
    // The main grid shares the dataset with the panel here, so moving to a contact moves both,
    // while each grid keeps its own selection.
    mainGrid.SetDataSet(query.get());
    QMenu menu;
    panel->AddMainGridCommands(&menu, &mainGrid);
    // The two starting points of the option: a small "l" for off in "al", and no letter at all in
    // "a". The toggle must turn both into "aL" and leave the "a" alone.
    execBound("UPDATE adres SET options = ? WHERE naam1 = ?", {"al", "Bouw BV"});
    execBound("UPDATE adres SET options = ? WHERE naam1 = ?", {"a", "Team Bouw"});
    panel->CheckBoxContactClick();
    menu.findChild<QAction*>("ContactsSelectAll")->trigger();
    EXPECT_EQ(mainGrid.SelectedCount(), query->RecordCount());
    EXPECT_EQ(status, QString("%1/%1 geselecteerd").arg(query->RecordCount()));

    // All rows were selected just before, and the toggle works on the selection. Without clearing
    // it the option would be set for the other contacts too.
    mainGrid.ClearSelectedRows();
    for (const char* name : {"Bouw BV", "Team Bouw"}) {
        ASSERT_TRUE(gotoName(name));
        mainGrid.SetCurrentRowSelected(true);
    }
    menu.findChild<QAction*>("ContactOptionToggle")->trigger();
    // The values are read by a query of their own, so they show what was stored and not what the
    // dataset holds.
    QSqlQuery q(db());
    ASSERT_TRUE(
        q.exec("SELECT naam1, options FROM adres WHERE naam1 IN ('Bouw BV', 'Team Bouw') ORDER BY naam1"));
    QStringList stored;
    while (q.next())
        stored << q.value(0).toString() + "=" + q.value(1).toString();
    // The upper-case letter sets the option, whether it was off or absent.
    EXPECT_EQ(stored.join("|").toStdString(), "Bouw BV=aL|Team Bouw=aL");

    // The vCard file and the contacts page of the main grid's contacts.
    tavotest::RecordingContactDesktop desktop;
    panel->SetDesktop(&desktop);
    ASSERT_TRUE(gotoName("Team Bouw"));
    menu.findChild<QAction*>("ActionContactExportMain")->trigger();
    ASSERT_EQ(desktop.files.size(), 1);
    QFile vcf(desktop.files.first());
    ASSERT_TRUE(vcf.open(QIODevice::ReadOnly)) << desktop.files.first().toStdString();
    EXPECT_TRUE(vcf.readAll().contains("ORG:Team Bouw;"));
    menu.findChild<QAction*>("ActionContactsHtmlPreviewMain")->trigger();
    QFile page(browsed);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << browsed.toStdString();
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.contains("Team Bouw"));
    EXPECT_TRUE(html.contains("Bouw BV"));
    // Both selected contacts are on the page, while this one is in the listing but not in the
    // selection.
    EXPECT_FALSE(html.contains("Ander Project")); // only the selected rows

    // "QRCode": the vCard of the main grid's row, titled with its names, no footer.
    ASSERT_TRUE(gotoName("Team Bouw"));
    // Placed in the fixture before the action, so that the panel gets this window. The footer is
    // filled first to show that the action empties it.
    qr = std::make_unique<TFormQR>();
    qr->EditFooter->setText("Tavo");
    menu.findChild<QAction*>("ContactsMainQRcode")->trigger();
    EXPECT_TRUE(qr->MemoData->toPlainText().contains("ORG:Team Bouw;"))
        << qr->MemoData->toPlainText().toStdString();
    // Company and person, here with a blank between them.
    EXPECT_EQ(qr->EditTitle->text(), "Team Bouw Dirk");
    EXPECT_TRUE(qr->EditFooter->text().isEmpty());
    EXPECT_TRUE(qr->isVisible());
    qr->hide();
}

TEST_F(ContactPanelDbTest, DoubleClickOnTheSearchBoxSearchesTheChosenFields)
{
    execBound("UPDATE adres SET plaats = ? WHERE naam1 = ?", {"Zwolle", "Team Bouw"});
    panel->CheckBoxContactClick();
    // The field search dialog over the box: the term changed, then OK.
    QTimer timer;
    // The dialog is modal, so the double click below does not return until it is closed. The timer
    // runs inside the dialog's own event loop, looks for it every 10 ms and closes it; it has to
    // be started before the click.
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&timer] {
        if (auto* dialog = qobject_cast<TFormDBTextSearch*>(QApplication::activeModalWidget())) {
            // Stopped at once, so that the dialog is not filled and accepted a second time.
            timer.stop();
            dialog->Edit1->setText("zwolle");
            dialog->accept();
        }
    });
    timer.start();
    panel->SearchEdit()->setText("Bouw");
    QTest::mouseDClick(panel->SearchEdit(), Qt::LeftButton);
    // The place is one of the fields searched; the term typed in the dialog counts.
    EXPECT_EQ(shownNames(), QStringList{"Team Bouw"});
    // The term from the dialog is copied back, so the box shows what the list is filtered on.
    EXPECT_EQ(panel->SearchEdit()->text(), "zwolle");
}

TEST_F(ContactPanelDbTest, LogoPageOfTheContactsSelectedInTheMainGrid)
{
    // With another stream than the contacts in the main grid, the command has to refuse, whatever
    // is selected.
    stream = "Ingekomen";
    project.SetProject(QString()); // all contacts
    makePanel();
    // Set again because the new panel does not take it over from the one made in SetUp.
    panel->OutputFolder = sandbox.tempDir();
    TDBGrid mainGrid;
    mainGrid.SetDataSet(query.get());
    QMenu menu;
    panel->AddMainGridCommands(&menu, &mainGrid);
    QAction* logos = menu.findChild<QAction*>("ActionContactImageMapMain");
    ASSERT_NE(logos, nullptr);
    logos->trigger();
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Selecteer eerst contacten"});
    EXPECT_TRUE(browsed.isEmpty());

    // The panel asks the window for the stream at each use, so changing the text is enough and no
    // new panel is needed.
    stream = "Contacten";
    execBound("UPDATE adres SET email = ? WHERE naam1 = ?", {"info@bouw.nl", "Bouw BV"});
    panel->CheckBoxContactClick();
    ASSERT_TRUE(gotoName("Bouw BV"));
    mainGrid.SetCurrentRowSelected(true);
    logos->trigger();
    QFile page(browsed);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << browsed.toStdString();
    const QByteArray html = page.readAll();
    // The logo's folder comes from the e-mail address: bouw.nl becomes bouw_nl and the part before
    // the "@" is a folder below it.
    EXPECT_TRUE(html.contains("/companies/bouw_nl/info/logo.jpg")) << html.toStdString();
    // One contact is selected, so one image; the other contacts in the listing add none.
    EXPECT_EQ(html.count("<img"), 1);
}
