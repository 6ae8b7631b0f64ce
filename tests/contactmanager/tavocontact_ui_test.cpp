// The contact manager started through its real start-up chain on a
// sandboxed Tavodrive and the test database.

#include "communication/contactpanel_ui.h"
#include "communication/formqr_ui.h"
#include "communication/vcardreader.h"
#include "contactmanager/contactexports.h"
#include "contactmanager/datamodulecontact.h"
#include "contactmanager/formadr_ui.h"
#include "contactmanager/formftp_ui.h"
#include "contactmanager/formvcard_ui.h"
#include "contactmanager/frame1_ui.h"
#include "contactmanager/tavocontactstartup_ui.h"

#include "database/schemadatabasetest.h"
#include "foundation/datasetdialogs_ui.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/tavostyle_ui.h"
#include "foundation/vekcombobox_ui.h"
#include "mainwindow/networksettings.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/loadsettings.h"
#include "settings/settingsobjects.h"
#include "settings/webtemplates.h"
#include "support/filewrites.h"
#include "support/privatedb.h"
#include "support/sandbox.h"
#include "support/screenshot.h"
#include "support/statementlog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace tavo;

namespace {

class TavocontactTest : public tavotest::SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const tavotest::DbServer s = tavotest::DbServer::fromEnvironment();
        sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini",
                          tavotest::NetworkSettingsIni(QString::number(s.port), databaseName()));
        sandbox.writeFile("Tavodrive/Appdata/Users/testuser/TAVO/tavo.ini",
                          "[User]\r\nUsername=testuser\r\nMyinitials=PK\r\n");
        exec("INSERT INTO projstat (prnr, promschr, s) VALUES ('1001', 'Woonhuis De Linde', 'A'), "
             "('1002', 'Kantoor Havenstraat', 'A')");
        exec("INSERT INTO adres (idx, naam1, naam2, projekt, fax, email) VALUES "
             "(5, 'Aannemer Linde', 'Jan', '1001', '015-1', 'jan@linde.nl'), "
             "(17, 'Havenbedrijf', 'Mira', '1002', '', ''), "
             "(18, 'Constructeur', 'Joost', '1001,1002', '', ''), "
             "(19, 'Jansen', 'Kees', '1001', '', ''), "
             "(20, 'jansen', 'Klaas', '1001', '', ''), "
             "(21, 'Zonder Project', 'Zoe', NULL, '', ''), "
             "(22, 'Gemeente', NULL, '1002', '', '')");
    }

    QString field(const char* name) { return startup->DataModule()->QueryMain.FieldByName(name)->AsString(); }

    void start(const QStringList& args)
    {
        startup = std::make_unique<TTavoContactStartup>(ProgramSettings(), args, instances.path());
        ASSERT_EQ(startup->Run(), TContactStartOutcome::MessageLoop);
        window = startup->MainWindow();
    }

    tavotest::Sandbox sandbox;
    QTemporaryDir instances;
    ScriptedUserInteraction answers;
    ScopedUserInteraction scoped{&answers};
    std::unique_ptr<TTavoContactStartup> startup;
    TFormAdr* window = nullptr;
};

TEST_F(TavocontactTest, TheMainProgramsArgumentsShowTheContact)
{
    // The main program's hand-over: the project and the contact's idx.
    start({"1002", "18"});
    EXPECT_TRUE(window->isVisible());
    // The company without a contact person is listed too.
    EXPECT_EQ(startup->DataModule()->QueryMain.RecordCount(), 3);
    EXPECT_EQ(field("naam1"), "Constructeur");
    EXPECT_EQ(window->findChild<QLineEdit*>("DBEdit_naam1")->text(), "Constructeur");
    EXPECT_EQ(window->StatusText(), "Gezocht op :1002;18;");
    QApplication::processEvents();
    tavotest::saveScreenshot(*window, "tavocontact-main");
}

TEST_F(TavocontactTest, CommandLineCases)
{
    struct Case
    {
        QStringList args;
        int rows;
        const char* current;
    };
    const Case cases[] = {
        {{"%", "17"}, 6, "Havenbedrijf"}, // every contact with a project text
        {{"1001", "Jansen"}, 4, "Jansen"},         {{"1001", "jansen", "Klaas"}, 4, "jansen"},
        {{"1001", "Nobody"}, 4, "Aannemer Linde"}, // no match: the first row
        {{"1001"}, 4, "Aannemer Linde"},           // the drawing register's start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        start(c.args);
        EXPECT_EQ(startup->DataModule()->QueryMain.RecordCount(), c.rows);
        EXPECT_EQ(field("naam1"), c.current);
        startup.reset();
    }
}

// On a server of the test's own, whose statement log the test reads.
using TavocontactOnItsOwnServer = tavotest::OnPrivateDbServer<TavocontactTest>;

// The first search is asked of the server while the window is built, on a
// link of its own, and the window's first search takes its rows: the server
// runs it once, and the grid holds what it finds.
TEST_F(TavocontactOnItsOwnServer, TheFirstSearchIsAskedOnceWhileTheWindowIsBuilt)
{
    struct Case
    {
        QStringList args;
        const char* search; // how the search's statement starts
        int rows;
        const char* current;
    };
    const Case cases[] = {
        {{"1001"}, "SELECT * FROM adres  WHERE LOWER(projekt) LIKE  '%1001%'", 4, "Aannemer Linde"},
        // All contacts, by name: the first rows from the table's name index.
        {{}, "SELECT * FROM adres FORCE INDEX FOR ORDER BY", 7, "Aannemer Linde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        tavotest::ServerStatementLog log(server.server(), databaseName());
        ASSERT_EQ(log.start(), QString());
        start(c.args);
        EXPECT_EQ(startup->DataModule()->QueryMain.RecordCount(), c.rows);
        EXPECT_EQ(field("naam1"), c.current);
        const auto searches = log.statementsBySession(c.search);
        ASSERT_EQ(searches.size(), 1) << log.statements("").join('\n').toStdString();
        const auto projects = log.statementsBySession("select prnr,promschr from projstat");
        ASSERT_FALSE(projects.isEmpty());
        EXPECT_NE(projects[0].first, searches[0].first) << "read on the window's link";
        startup.reset();
    }
}

TEST_F(TavocontactTest, EditingNeedsEditModeAndProjectsAreWholeEntries)
{
    start({"1001", "5"});
    Dataset& q = startup->DataModule()->QueryMain;
    // Outside edit mode a typed value is refused with the message.
    answers.Clear();
    auto* tel = window->findChild<QLineEdit*>("DBEdit_tel");
    tel->setText("070");
    emit tel->textEdited("070");
    EXPECT_EQ(q.State(), DatasetState::Browse);
    EXPECT_TRUE(answers.MessageTexts().contains("Zet adressendatabase eerst in edit mode. (F2)"));

    window->SetEditMode(true);
    emit tel->textEdited("070");
    window->ActionPostExecute();
    EXPECT_EQ(firstColumn("SELECT tel FROM adres WHERE idx = 5"), QStringList{"070"});
    EXPECT_EQ(firstColumn("SELECT datum IS NOT NULL FROM adres WHERE idx = 5"), QStringList{"1"});

    // "Projekt -" on the selected row removes the whole entry only.
    exec("UPDATE adres SET projekt = '1001-01,1001,1002' WHERE idx = 5");
    window->ReSearch();
    ASSERT_TRUE(q.Locate("idx", 5));
    window->Grid()->SetCurrentRowSelected(true);
    answers.AnswerInput("1001");
    window->ActionProjektVerwijderenExecute();
    EXPECT_EQ(firstColumn("SELECT projekt FROM adres WHERE idx = 5"), QStringList{"1001-01,1002"});
}

TEST_F(TavocontactTest, MergeFromTheFrameKeepsProjectsAndFax)
{
    start({"1001", "5"});
    window->SetEditMode(true);
    TTavoContact vcard; // as a vCard import gives it: no projects, no fax
    vcard.naam1 = "Aannemer Linde";
    vcard.naam2 = "Jan de Vries";
    vcard.tel = "030-123";
    window->ShowInFrame(vcard);
    EXPECT_TRUE(window->Frame11->isVisible());
    EXPECT_EQ(window->Frame11->MarkedFields(), QStringList({"naam2", "tel"}));
    window->Frame11->ButtonFrameToContact->click();
    window->ActionPostExecute();
    EXPECT_EQ(firstColumn("SELECT CONCAT(naam2, '|', tel, '|', projekt, '|', fax) FROM adres WHERE idx = 5"),
              QStringList{"Jan de Vries|030-123|1001|015-1"});
    QApplication::processEvents();
    tavotest::saveScreenshot(*window, "tavocontact-compare");
}

TEST_F(TavocontactTest, TheFrameMarksDifferencesInMoneyGreen)
{
    start({"1001", "5"});
    exec("UPDATE adres SET plaats = 'Delft  ' WHERE idx = 5");
    window->ReSearch();
    Dataset& q = startup->DataModule()->QueryMain;
    ASSERT_TRUE(q.Locate("idx", 5));
    TFrame1* frame = window->Frame11;
    const auto marked = [frame](const char* edit) {
        return frame->Edit(edit)->palette().color(QPalette::Base) == clMoneyGreen;
    };
    // ">" copies the row trimmed: a value with trailing blanks differs.
    frame->show();
    frame->BtnContactToFrame->click();
    EXPECT_EQ(frame->Edit("editNAAM")->text(), "Aannemer Linde");
    EXPECT_EQ(frame->Edit("editPLAATS")->text(), "Delft");
    EXPECT_EQ(frame->MarkedFields(), QStringList{"plaats"});
    EXPECT_TRUE(marked("editPLAATS"));
    EXPECT_FALSE(marked("editNAAM"));

    // Letter case counts; an emptied edit is never marked; "<>" compares.
    frame->Edit("editNAAM")->setText("aannemer linde");
    frame->Edit("editFAX")->clear();
    frame->Edit("EditPROJEKT")->setText("1001,1002");
    frame->ButtonCompare->click();
    EXPECT_EQ(frame->MarkedFields(), QStringList({"naam1", "plaats", "projekt"}));
    EXPECT_TRUE(marked("editNAAM"));
    EXPECT_FALSE(marked("editFAX"));
    EXPECT_TRUE(marked("EditPROJEKT"));

    // The merge into the row, saved by the user: empty edits keep the row's.
    window->SetEditMode(true);
    frame->ButtonFrameToContact->click();
    EXPECT_EQ(q.State(), DatasetState::Edit);
    window->ActionPostExecute();
    EXPECT_EQ(
        firstColumn("SELECT CONCAT(naam1, '|', plaats, '|', projekt, '|', fax) FROM adres WHERE idx = 5"),
        QStringList{"aannemer linde|Delft|1001,1002|015-1"});
    EXPECT_TRUE(frame->MarkedFields().isEmpty());

    // The open command lists a file list item per vCard file and imports
    // the first; a click on another item imports that one.
    const auto card = [this](const QString& name, const QString& mail) {
        return sandbox.writeFile(name + ".vcf", QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Haven;") +
                                                    name.toUtf8() + "\r\nEMAIL;INTERNET:" + mail.toUtf8() +
                                                    "\r\nEND:VCARD\r\n");
    };
    exec("UPDATE adres SET email = 'mira@haven.nl' WHERE idx = 17");
    exec("UPDATE adres SET email = 'joost@c.nl' WHERE idx = 18");
    const QString mira = card("Mira", "mira@haven.nl");
    answers.AnswerOpenFiles(QStringList{mira, card("Joost", "joost@c.nl")});
    window->FileOpenVcardExecute();
    EXPECT_EQ(field("idx"), "17");
    QTreeWidget* drop = frame->ListViewDrop;
    ASSERT_EQ(drop->topLevelItemCount(), 2);
    auto* item = static_cast<TFilelistitem*>(drop->topLevelItem(0));
    EXPECT_EQ(item->text(0), "Mira.vcf");
    EXPECT_EQ(item->Filename, QFileInfo(mira).absoluteFilePath());
    EXPECT_EQ(item->Size, QFileInfo(mira).size());
    EXPECT_EQ(item->text(1), QFileInfo(mira).lastModified().toString("yyyyMMdd HH:mm:ss"));
    EXPECT_EQ(drop->headerItem()->text(1), "Datum");
    QApplication::processEvents();
    const QRect cell = drop->visualItemRect(drop->topLevelItem(1));
    QTest::mouseClick(drop->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(field("idx"), "18");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->Edit("editVoornaam")->text(), "Joost");
    QApplication::processEvents();
    tavotest::saveScreenshot(*window, "tavocontact-frame");
}

TEST_F(TavocontactTest, AVcardFileIsComparedWithTheContactOfItsAddress)
{
    start({"1001"});
    const QString known = sandbox.writeFile("jan.VCF", "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Linde;Jan\r\n"
                                                       "ORG:Aannemer Linde\r\nTEL;WORK:015-9\r\n"
                                                       "EMAIL;INTERNET:jan@linde.nl\r\nEND:VCARD\r\n");
    ASSERT_TRUE(window->FileOpenVcardAdd(known)); // the extension in capitals counts
    EXPECT_FALSE(window->FileOpenVcardAdd(sandbox.writeFile("notes.txt", "x")));
    EXPECT_TRUE(window->StatusText().contains("is geen VCF-bestand (.txt;.vcf)"));
    ASSERT_TRUE(window->VcardFileImport(known));
    Dataset& q = startup->DataModule()->QueryMain;
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(field("idx"), "5");
    EXPECT_TRUE(window->Frame11->isVisible());
    EXPECT_EQ(window->Frame11->MarkedFields(), QStringList({"naam2", "tel", "voornaam"}));

    // An address the database lacks starts a new contact in the project.
    const QString unknown = sandbox.writeFile("nieuw.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nieuw;Nel\r\n"
                                                           "EMAIL:nel@nieuw.nl\r\nEND:VCARD\r\n");
    ASSERT_TRUE(window->VcardFileImport(unknown));
    EXPECT_EQ(q.State(), DatasetState::Insert);
    window->FrameToContact();
    window->ActionPostExecute();
    EXPECT_EQ(firstColumn("SELECT CONCAT(naam2, '|', projekt) FROM adres WHERE email = 'nel@nieuw.nl'"),
              QStringList{"Nel Nieuw|1001"});

    // Without an e-mail address the import stops with the message.
    answers.Clear();
    EXPECT_FALSE(
        window->VcardFileImport(sandbox.writeFile("leeg.vcf", "BEGIN:VCARD\r\nN:X;Y\r\nEND:VCARD\r\n")));
    ASSERT_FALSE(answers.MessageTexts().isEmpty());
    EXPECT_TRUE(answers.MessageTexts().first().startsWith("Er ging iets fout met het importeren van "));
}

TEST_F(TavocontactTest, TheVcardMemoCollectsSavesAndExportsContacts)
{
    start({"1001"});
    window->VcardFilename = sandbox.root() + "/adressen.vcf";
    Dataset& q = startup->DataModule()->QueryMain;
    ASSERT_EQ(q.RecordCount(), 4);

    // "Vcard" appends the current contact; "Vcardlijst legen" would empty it.
    window->ActionVcardExecute();
    window->ActionVcardExecute();
    EXPECT_EQ(window->MemoVcard->toPlainText().count("BEGIN:VCARD"), 2);

    // "VCards export" without a selection selects every row and asks to repeat.
    answers.Clear();
    window->ActionVCardsExportExecute();
    EXPECT_EQ(window->StatusText(), "Er was niets geselecteerd, nu 4Records, herhaal de actie.");
    EXPECT_EQ(window->Grid()->SelectedCount(), 4);
    EXPECT_FALSE(QFile::exists(window->VcardFilename));

    // With the selection: the memo holds the selected rows, saved and offered to the mail program.
    window->Grid()->ClearSelectedRows();
    for (int idx : {5, 18}) {
        ASSERT_TRUE(q.Locate("idx", idx));
        window->Grid()->SetCurrentRowSelected(true);
    }
    answers.AnswerMessage(mrNo);
    window->ActionVCardsExportExecute();
    const QStringList texts = answers.MessageTexts();
    ASSERT_EQ(texts.size(), 2) << texts.join('|').toStdString();
    EXPECT_EQ(texts.at(0), "Vcard opgeslagen als: " + window->VcardFilename);
    EXPECT_EQ(texts.at(1), "(" + window->VcardFilename + ") 2 Adres(sen) importeren in uw mailprogramma ?");
    QFile file(window->VcardFilename);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<TVcardContact> cards = ReadVcards(file.readAll());
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards.at(0).company, "Aannemer Linde");
    EXPECT_EQ(cards.at(1).company, "Constructeur");

    // "QRCode": the contact's vCard as a code, titled with its names.
    ASSERT_TRUE(q.Locate("idx", 18));
    QString title, data;
    QTimer::singleShot(0, [&] {
        if (auto* qr = qobject_cast<TFormQR*>(QApplication::activeModalWidget())) {
            title = qr->EditTitle->text();
            data = qr->MemoData->toPlainText();
            tavotest::saveScreenshot(*qr, "tavocontact-qrcode");
            qr->reject();
        }
    });
    window->ActionQRCodeExecute();
    EXPECT_EQ(title, "Constructeur Joost");
    EXPECT_TRUE(data.startsWith("BEGIN:VCARD")) << data.toStdString();
    EXPECT_EQ(window->MemoVcard->toPlainText().count("BEGIN:VCARD"), 1);
    // An import writes the card's fields into the memo.
    const QString card = sandbox.writeFile("jan.vcf", "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Linde;Jan\r\n"
                                                      "EMAIL;INTERNET:jan@linde.nl\r\nEND:VCARD\r\n");
    ASSERT_TRUE(window->VcardFileImport(card));
    EXPECT_TRUE(window->MemoVcard->toPlainText().contains(":= jan@linde.nl"))
        << window->MemoVcard->toPlainText().toStdString();
    EXPECT_FALSE(window->MemoVcard->toPlainText().contains("BEGIN:VCARD"));
    window->ActionCancelExecute();
}

TEST_F(TavocontactTest, TheVcardWindowListsAddsSavesAndSearches)
{
    start({"1001"});
    window->Action1Execute();
    TFormVcard* form = window->FormVcard();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());

    // "Preset" with a photo, then "Toevoegen".
    form->Preset();
    EXPECT_EQ(form->EditBirthday->text(), "1969-04-18");
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString png = sandbox.root() + "/foto.png";
    ASSERT_TRUE(picture.save(png));
    ASSERT_TRUE(form->LoadPhoto(png));
    form->EditEmailWork->setText("jan@linde.nl");
    form->AddFromEdits();
    ASSERT_EQ(form->vContacts.size(), 1);
    EXPECT_EQ(form->lbContacts->item(0)->text(), "FirstName LastName");
    const QStringList details = form->MemoDetails->toPlainText().split('\n');
    EXPECT_EQ(details.value(0), "VC Version: 3.0");
    EXPECT_TRUE(details.contains("Email0: jan@linde.nl - 1 - True")) << details.join('|').toStdString();
    EXPECT_TRUE(details.contains("Phone1: 999999999 - True"));
    EXPECT_TRUE(details.contains("Adr1: Homestreet, Homecity - 0 - False"));
    EXPECT_TRUE(details.contains("Label0: Workstreet, 1234 Workcity"));

    // Saved, one file per contact and all together, and read back in a new window.
    const QString folder = sandbox.root() + "/export";
    QDir().mkpath(folder);
    EXPECT_EQ(form->ExportSelected(folder), folder + "/FirstName LastName.vcf");
    const QString all = form->ExportAll(folder);
    EXPECT_EQ(all, folder + "/contacts.vcf");
    TFormVcard other;
    ASSERT_TRUE(other.ImportFile(all));
    ASSERT_EQ(other.vContacts.size(), 1);
    EXPECT_EQ(other.vContacts.first().role, "Role");
    EXPECT_FALSE(other.vContacts.first().photo.isEmpty());
    EXPECT_NE(other.ImagePhoto->pixmap().isNull(), true);
    // A full name from outside never leaves the folder.
    EXPECT_EQ(TFormVcard::SafeFileName("../../etc/passwd"), "etcpasswd");
    EXPECT_EQ(TFormVcard::SafeFileName("..\\"), "contact");

    // A double click on the left edit searches the main window on its text.
    form->lbContacts->setCurrentRow(0);
    EXPECT_EQ(form->EditCompare->text(), "home@example.com");
    form->EditCompare->setText("jan@linde.nl");
    QTest::mouseDClick(form->EditCompare, Qt::LeftButton);
    EXPECT_EQ(startup->DataModule()->QueryMain.RecordCount(), 1);
    EXPECT_EQ(field("idx"), "5");
    answers.Clear();
    other.CompareEditDoubleClick();
    EXPECT_EQ(answers.MessageTexts(), QStringList{"FCompareContactCallback not assigned"});

    // A file that is not a vCard is reported and adds nothing.
    answers.Clear();
    EXPECT_FALSE(other.ImportFile(sandbox.writeFile("leeg.vcf", "geen kaart")));
    EXPECT_EQ(other.vContacts.size(), 1);
    EXPECT_EQ(answers.MessageTexts().size(), 1);
    QApplication::processEvents();
    tavotest::saveScreenshot(*form, "tavocontact-vcardwindow");
}

TEST_F(TavocontactTest, ListedContactsPrintThroughATemplateOrTheBuiltInList)
{
    exec("UPDATE adres SET tel = '015-123', plaats = 'Delft' WHERE idx = 5");
    start({"1001"});
    TDataModuleContact& dm = *startup->DataModule();
    ProgramSettings().ThisSystem.Edit()->TemplatesRoot = sandbox.root() + "/templates";

    // No template file: the built-in address list, one block per contact.
    answers.AnswerInput("Linde & co's").AnswerInput("Bouwteam");
    window->ActionPrintExecute();
    EXPECT_EQ(dm.ReportTitle, "Linde & co's");
    ASSERT_EQ(dm.frxReport1.PageCount(), 1);
    const QString page = dm.frxReport1.PageText(0);
    for (const char* text :
         {"Adressenlijst", "Linde & co's Bouwteam", "Aannemer Linde", "Tel: 015-123", "Pag. 1/1"})
        EXPECT_TRUE(page.contains(text)) << text << "\n" << page.toStdString();
    auto* preview = window->findChild<QPrintPreviewDialog*>("ReportPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->windowTitle().startsWith("Rapport: Linde & co's"));
    QApplication::processEvents();
    tavotest::saveScreenshot(*preview, "tavocontact-print");
    preview->close();

    // A template file "Adressen.fr3" of the templates folder replaces it; a
    // quote in the title stays text. Clicking twice gives the same pages.
    sandbox.writeFile("templates/Adressen.fr3", R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.0">
  <Variables><item Name="Titel" Value="'T'"/><item Name="Onderwerp" Value="'O'"/></Variables>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297">
    <TfrxPageHeader Name="PageHeader1" Height="40" Top="0" Width="700">
      <TfrxMemoView Name="Kop" Left="0" Top="0" Width="600" Height="20" Text="Lijst [Titel] / [Onderwerp]"/>
    </TfrxPageHeader>
    <TfrxMasterData Name="MasterData1" Height="20" Top="60" Width="700" DataSet="frxDBDataset1">
      <TfrxMemoView Name="Naam" Left="0" Top="0" Width="600" Height="18" Text="Rij [frxDBDataset1.&#34;naam1&#34;]"/>
    </TfrxMasterData>
  </TfrxReportPage>
</TfrxReport>
)");
    window->findChild<QLineEdit*>("EditRptOmschrijving")->setText("1001 - Adressenlijst");
    window->findChild<QLineEdit*>("EditRptDatum")->setText("18-12-2026");
    window->ListBox1Click("Adressen");
    const int pages = dm.frxReport1.PageCount();
    window->ListBox1Click("Adressen");
    EXPECT_EQ(dm.frxReport1.PageCount(), pages);
    EXPECT_TRUE(dm.ReportTemplateFile.endsWith("Adressen.fr3"));
    const QString text = dm.frxReport1.PageText(0);
    EXPECT_TRUE(text.contains("Lijst 1001 - Adressenlijst / 18-12-2026")) << text.toStdString();
    EXPECT_TRUE(text.contains("Rij Aannemer Linde"));
    // Without restart the pages follow the ones before.
    ASSERT_TRUE(dm.TavoReportPrepare(&dm.QueryMain, "Adressen", false));
    EXPECT_EQ(dm.frxReport1.PageCount(), 2 * pages);
    // An unknown template keeps the current one; a variable the template lacks is ignored.
    dm.TavoReportSetTemplate("Bestaatniet");
    EXPECT_TRUE(dm.ReportTemplateFile.endsWith("Adressen.fr3"));
    dm.TavoReportSetTitle("nergens");
    EXPECT_FALSE(dm.ReportVariables().contains("Title"));

    // A template that cannot be read: "Report niet gevonden", nothing prepared.
    sandbox.writeFile("templates/Kapot.fr3", "<TfrxReport");
    answers.Clear();
    dm.frxReport1 = TPreparedReport();
    window->ListBox1Click("Kapot");
    ASSERT_EQ(answers.MessageTexts().size(), 1);
    EXPECT_TRUE(answers.MessageTexts().first().startsWith("Report niet gevonden"));
    EXPECT_EQ(dm.frxReport1.PageCount(), 0);
}

TEST_F(TavocontactTest, SelectionAsTextAndMemoLinesIntoRows)
{
    exec("UPDATE adres SET voorspan = 'Fa.', postcode = '2611 AA', postplaats = 'Delft' WHERE idx = 5");
    start({"1001"});
    Dataset& q = startup->DataModule()->QueryMain;

    // The picker ticks naam1 (with voorspan), naam2 and the letters' other
    // fields; the selection follows the title line.
    ASSERT_TRUE(q.Locate("idx", 5));
    window->Grid()->SetCurrentRowSelected(true);
    QApplication::processEvents();
    ASSERT_EQ(window->Grid()->SelectedCount(), 1);
    QStringList picked;
    QTimer poll; // closes the picker once it is shown
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            tavotest::saveScreenshot(*picker, "tavocontact-exportpicker");
            picker->accept();
        }
    });
    poll.start(10);
    window->ActionExportExecute();
    picked = window->ExportPickerFields();
    EXPECT_EQ(window->Grid()->SelectedCount(), 1);
    ASSERT_FALSE(picked.isEmpty());
    const QStringList lines = window->Memotekst->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 2) << window->Memotekst->toPlainText().toStdString();
    EXPECT_EQ(lines.at(0).split('\t').size(), picked.size());
    EXPECT_TRUE(lines.at(1).contains("Fa. Aannemer Linde\t")) << lines.at(1).toStdString();
    EXPECT_EQ(ContactExportLine(q, {"x", "postplaats", "naam2"}, false), " \t2611 AA Delft\tJan");

    // "Import Memo" needs edit mode; a line becomes a new row at the end,
    // its parts in the columns from naam1 on, extra parts dropped.
    window->SetEditMode(true);
    const int naam1Column = [&] {
        for (int c = 0; c < window->Grid()->ColumnCount(); ++c)
            if (window->Grid()->ColumnField(c) && window->Grid()->ColumnField(c)->FieldName() == "naam1")
                return c;
        return -1;
    }();
    ASSERT_GE(naam1Column, 0);
    q.Last();
    window->Grid()->SetSelectedIndex(naam1Column);
    window->Memotekst->setPlainText("Nieuw Bouw\tPien");
    window->ActionCopyMemoToDBgridPos2Execute();
    EXPECT_EQ(firstColumn("SELECT CONCAT(naam1, '|', naam2) FROM adres WHERE naam1 = 'Nieuw Bouw'"),
              QStringList{"Nieuw Bouw|Pien"});
    EXPECT_EQ(q.State(), DatasetState::Browse);
}

TEST_F(TavocontactTest, TypeAndRatingPickersWriteTheirFieldsInEditMode)
{
    const tavotest::DbServer server = tavotest::DbServer::fromEnvironment();
    sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini",
                      tavotest::NetworkSettingsIni(QString::number(server.port), databaseName()) +
                          "\r\n[ContactOptions]\r\nA=Aannemer\r\nB=Architect\r\nC=Constructeur\r\n");
    exec("UPDATE adres SET options = 'C', r = '3' WHERE idx = 18");
    start({"1001"});
    Dataset& q = startup->DataModule()->QueryMain;
    ASSERT_TRUE(q.Locate("idx", 18));
    ASSERT_EQ(window->CheckListBoxDBOptions->count(), 3);
    EXPECT_EQ(window->CheckListBoxDBOptions->item(1)->text(), "Architect (B)");

    // The type list opens on the row's letters; leaving it writes the ticked ones.
    window->SetEditMode(true);
    window->ShowOptionsPicker();
    EXPECT_TRUE(window->CheckListBoxDBOptions->isVisible());
    EXPECT_EQ(window->CheckListBoxDBOptions->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(window->CheckListBoxDBOptions->item(0)->checkState(), Qt::Unchecked);
    window->CheckListBoxDBOptions->item(0)->setCheckState(Qt::Checked);
    QApplication::processEvents();
    tavotest::saveScreenshot(*window, "tavocontact-optionspicker");
    window->OptionsPickerDone();
    EXPECT_FALSE(window->CheckListBoxDBOptions->isVisible());
    EXPECT_EQ(window->StatusText(), "Waarde moet nog overgenomen worden");
    EXPECT_EQ(window->findChild<QLineEdit*>("DBEdit_options")->text(), "AC");

    // The rating box opens on the row's stars; "niet beoordeeld" empties it.
    window->ShowRatingPicker();
    EXPECT_EQ(window->ComboBoxRating->currentIndex(), 3);
    window->ComboBoxRating->hidePopup();
    window->ComboBoxRatingCloseUp(5);
    EXPECT_EQ(window->StatusText(), "Index=5");
    window->ActionPostExecute();
    EXPECT_EQ(firstColumn("SELECT CONCAT(options, '|', r) FROM adres WHERE idx = 18"), QStringList{"AC|5"});
    window->ShowRatingPicker();
    window->ComboBoxRating->hidePopup();
    window->ComboBoxRatingCloseUp(0);
    window->ActionPostExecute();
    EXPECT_EQ(firstColumn("SELECT COALESCE(r, '') FROM adres WHERE idx = 18"), QStringList{""});

    // The projects popup from the tree file: its top node with nested items.
    EXPECT_FALSE(window->BuildProjectPopup()); // no file beside the program
    window->ProjectPopupFile = sandbox.writeFile("adr_project.txt", "Projecten\r\n\t1001 Woonhuis\r\n\t1002 "
                                                                    "Kantoor\r\n\t\t1002-01 Fase &1\r\n");
    ASSERT_TRUE(window->BuildProjectPopup());
    ASSERT_EQ(window->PopupMenuPrnr->actions().size(), 1);
    QMenu* top = window->PopupMenuPrnr->actions().first()->menu();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->title(), "Projecten");
    ASSERT_EQ(top->actions().size(), 2);
    QMenu* nested = top->actions().at(1)->menu();
    ASSERT_NE(nested, nullptr);
    window->PopupMenuPrnrClick(nested->actions().first());
    EXPECT_EQ(window->StatusText(), "1002-01 Fase 1");
    window->PopupMenuPrnrClick(
        top->actions().first()); // a first word of 4 to 6 characters goes to the pick box
    EXPECT_EQ(window->VekComboboxListCompany->currentText(), "1001");

    // Outside edit mode the rating box stays closed.
    window->SetEditMode(false);
    window->ShowRatingPicker();
    EXPECT_FALSE(window->ComboBoxRating->isVisible());
}

TEST_F(TavocontactTest, ExpertModeStylesConnectionTestAndHelp)
{
    start({"1001"});
    Dataset& q = startup->DataModule()->QueryMain;
    auto* tabs = window->findChild<QTabWidget*>("PageControl1");
    auto tabShown = [tabs](const char* caption) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                return tabs->isTabVisible(i);
        return false;
    };
    // Off at start: no expert bar, no Export or Expert tab.
    EXPECT_FALSE(window->Expert());
    EXPECT_FALSE(tabShown("Export"));
    EXPECT_FALSE(tabShown("Expert"));
    EXPECT_FALSE(window->findChild<QToolBar*>("ActionToolBarExpert")->isVisibleTo(window));
    window->findChild<QAction*>("ActionExpert")->trigger();
    EXPECT_TRUE(window->Expert());
    EXPECT_TRUE(tabShown("Export"));
    EXPECT_TRUE(tabShown("Expert"));
    EXPECT_TRUE(window->findChild<QToolBar*>("ActionToolBarExpert")->isVisibleTo(window));
    auto* styles = window->findChild<QComboBox*>("ComboBoxStyles");
    EXPECT_GT(styles->count(), 0);
    EXPECT_EQ(styles->currentText().toLower(), StyleName(QApplication::style()).toLower());

    // The connection test: close the table, activate again at the same row.
    ASSERT_TRUE(q.Locate("idx", 19));
    const int row = q.RecNo();
    window->CmbboxConnectiontestCloseUp(2);
    EXPECT_FALSE(q.Active());
    window->CmbboxConnectiontestCloseUp(0);
    ASSERT_TRUE(q.Active());
    EXPECT_EQ(q.RecNo(), row);
    window->CmbboxConnectiontestCloseUp(1);
    EXPECT_FALSE(startup->DataModule()->Connected());
    window->CmbboxConnectiontestCloseUp(0);
    EXPECT_TRUE(startup->DataModule()->Connected());
    EXPECT_TRUE(q.Active());
    // The pick boxes: the listed companies and contacts, or the index file's companies.
    window->FillPickBoxes();
    EXPECT_EQ(window->VekComboboxListCompany->AllItems(),
              QStringList({"Aannemer Linde", "Constructeur", "Jansen"}));
    EXPECT_TRUE(window->VekComboboxListContact->AllItems().contains("Klaas"));
    sandbox.writeFile("Tavodrive/index/index.txt", "Bouwbedrijf Noord\r\nInstallateur Zuid\r\n");
    window->FillPickBoxes();
    EXPECT_EQ(window->VekComboboxListCompany->AllItems(),
              QStringList({"Bouwbedrijf Noord", "Installateur Zuid"}));
    answers.Clear();
    window->CmbboxConnectiontestCloseUp(-1);
    EXPECT_EQ(answers.MessageTexts(), QStringList{"None selected"});
    tabs->setCurrentIndex(tabs->indexOf(window->findChild<QComboBox*>("ComboBoxStyles")->parentWidget()));
    QApplication::processEvents();
    tavotest::saveScreenshot(*window, "tavocontact-expert");

    // The dark style and back.
    window->ActionStyleSetExecute(false);
    EXPECT_EQ(window->findChild<QAction*>("ActionStyleSet")->text(), "Lichte modus");
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100);
    window->ActionStyleSetExecute(true);
    EXPECT_EQ(window->findChild<QAction*>("ActionStyleSet")->text(), "Donkere modus");
    EXPECT_EQ(window->StatusText(), "Stijl: licht");

    // Help: without the help server's address the manual is off; the about box shows and closes.
    EXPECT_FALSE(window->findChild<QAction*>("ActionHelp")->isEnabled());
    ProgramSettings().Addresses.HelpBaseUrl = "https://help.example/";
    EXPECT_EQ(window->ManualUrl(), "https://help.example/0000/manual/tavocontact.html");
    window->ActionAboutExecute();
    auto* about = window->findChild<QDialog*>("AboutBox");
    if (!about)
        for (QDialog* d : window->findChildren<QDialog*>())
            if (QString(d->metaObject()->className()).endsWith("TAboutBox"))
                about = d;
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    QTest::qWait(1200);
    EXPECT_FALSE(about->isVisible());
}

TEST_F(TavocontactTest, TextExportsOfTheShownContacts)
{
    exec("UPDATE adres SET naam1 = 'O''Brien', straat = 'Markt 1', postbus = 'Markt 1' WHERE idx = 5");
    start({"1001"});
    window->AddShownAddresses();
    const QString text = window->Memotekst->toPlainText();
    EXPECT_TRUE(text.startsWith("Constructeur\nJoost\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nO'Brien\nJan\nMarkt 1\n  \nTel:\nFax:015-1")) << text.toStdString();
    window->ExportCsv(); // naam1, naam2, tel and email are checked at start
    const QStringList csv = window->MemoExport->toPlainText().split('\n');
    ASSERT_EQ(csv.size(), 5);
    EXPECT_EQ(csv.at(0), "naam1;naam2;tel;email");
    EXPECT_TRUE(csv.contains("'O''Brien';'Jan';'';'jan@linde.nl'")) << csv.join('|').toStdString();
    // "Omlaag" moves the chosen field with its tick: the phone after the mail.
    auto* fields = window->findChild<QListWidget*>("CheckListBoxKolSel");
    const auto row = [fields](const QString& name) {
        return fields->row(fields->findItems(name, Qt::MatchExactly).value(0));
    };
    fields->setCurrentRow(row("tel"));
    while (row("tel") < row("email"))
        window->findChild<QPushButton*>("SpeedButtonDown")->click();
    EXPECT_EQ(fields->item(row("tel"))->checkState(), Qt::Checked);
    window->ExportCsv();
    EXPECT_EQ(window->MemoExport->toPlainText().split('\n').value(0), "naam1;naam2;email;tel");
    QApplication::processEvents();
    tavotest::saveScreenshot(*window, "tavocontact-text");
}

TEST_F(TavocontactTest, TheWindowComesBackWhereItWasClosed)
{
    start({});
    const QString placement = LocalPath(GetVekUserAppIni());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(placement).absolutePath()));
    QFile(placement).open(QIODevice::WriteOnly);
    window->setGeometry(40, 50, 900, 600);
    ASSERT_TRUE(window->close());
    QFile saved(placement);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Width=900"));
    startup.reset();
    start({});
    EXPECT_EQ(window->size(), QSize(900, 600));
}

// All the window saves is saved by its close; taking it apart afterwards
// writes nothing (the programs may end without it).
TEST_F(TavocontactTest, ClosingSavesThePlacementAndTheWindowsEndWritesNothing)
{
    start({});
    const QString placement = LocalPath(GetVekUserAppIni());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(placement).absolutePath()));
    QFile(placement).open(QIODevice::WriteOnly);
    tavotest::FileWrites writes;
    writes.watch(QFileInfo(placement).absolutePath());
    window->setGeometry(30, 40, 700, 500);
    ASSERT_TRUE(window->close());
    EXPECT_TRUE(writes.take().contains(QFileInfo(placement).fileName()));
    QFile saved(placement);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Width=700"));
    startup.reset();
    EXPECT_EQ(writes.take(), QStringList());
}

// A placement saved on a larger screen comes back inside this one, its
// frame too.
TEST_F(TavocontactTest, APlacementLargerThanTheScreenComesBackInsideIt)
{
    start({});
    const QString placement = LocalPath(GetVekUserAppIni());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(placement).absolutePath()));
    QFile(placement).open(QIODevice::WriteOnly);
    const QRect area = window->screen()->availableGeometry();
    window->setGeometry(-200, -100, area.width() + 1500, area.height() + 900);
    ASSERT_TRUE(window->close());
    QFile saved(placement);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Width=" + QByteArray::number(area.width() + 1500)));
    startup.reset();
    start({});
    EXPECT_TRUE(area.contains(window->frameGeometry())) << window->frameGeometry().width();
}

TEST_F(TavocontactTest, ASuspendPostsThePendingEditAndTheResumeComesBackToTheRow)
{
    start({"1001", "19"});
    Dataset& q = startup->DataModule()->QueryMain;
    window->SetEditMode(true);
    auto* tel = window->findChild<QLineEdit*>("DBEdit_tel");
    tel->setText("071");
    emit tel->textEdited("071");
    ASSERT_EQ(q.State(), DatasetState::Edit);
    window->PowerBroadcast(4); // suspend
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(firstColumn("SELECT tel FROM adres WHERE idx = 19"), QStringList{"071"});
    window->PowerBroadcast(7); // resume
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(field("idx"), "19");
    EXPECT_EQ(window->StatusText(), "Database reconnected.");
}

TEST_F(TavocontactTest, TheSplashNamesTheProgramAndALostConnectionComesBackOnActivation)
{
    start({"1001", "19"});
    ASSERT_FALSE(startup->SplashLines().isEmpty());
    EXPECT_TRUE(startup->SplashLines().first().startsWith(QCoreApplication::applicationFilePath() + " - ("))
        << startup->SplashLines().first().toStdString();
    EXPECT_TRUE(startup->SplashLines().first().endsWith(") -  "))
        << startup->SplashLines().first().toStdString();

    // Leaving and coming back to the window keeps rows, row and a pending edit.
    Dataset& q = startup->DataModule()->QueryMain;
    window->SetEditMode(true);
    auto* tel = window->findChild<QLineEdit*>("DBEdit_tel");
    tel->setText("072");
    emit tel->textEdited("072");
    window->FormDeactivate();
    window->FormActivate();
    EXPECT_EQ(q.State(), DatasetState::Edit);
    EXPECT_EQ(tel->text(), "072");
    window->ActionPostExecute();

    // A connection lost while away is restored at activation, at the same row.
    window->FormDeactivate();
    q.Close();
    startup->DataModule()->Connection1.MyConnection1.Close();
    window->FormActivate();
    EXPECT_TRUE(startup->DataModule()->Connected());
    ASSERT_TRUE(q.Active());
    EXPECT_EQ(field("idx"), "19");

    // A server that does not answer: the question, Cancel gives up.
    window->ActionDisconnectExecute();
    sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini", tavotest::NetworkSettingsIni("1", databaseName()));
    answers.Clear();
    answers.AnswerMessage(mrCancel);
    window->DatabaseOpen();
    EXPECT_TRUE(answers.MessageTexts().contains("Databaseverbinding verbroken\r\nHerstellen ?"))
        << answers.MessageTexts().join("|").toStdString();
    EXPECT_FALSE(q.Active());
}

TEST_F(TavocontactTest, HtmlPageWithTheTickedColumnsSavedAndHandedToThePublisher)
{
    start({"1001"});
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/TAVO/tavocontact.ini",
                      "[FTP]\r\nFTPsite=ftp.example\r\nFTPuser=web\r\nFTPdir=/httpdocs/\r\n");
    // The column picker: accepted as proposed, or cancelled.
    bool cancelPicker = true;
    auto* timer = new QTimer(window);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&cancelPicker] {
        if (auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (cancelPicker)
                picker->reject();
            else
                picker->accept();
        }
    });
    timer->start();
    answers.AnswerInput("Adressen De Linde");
    EXPECT_TRUE(window->ActionSaveHtmlExecute().isEmpty());
    EXPECT_TRUE(window->findChild<QPlainTextEdit*>("MemoHtml")->toPlainText().isEmpty());

    cancelPicker = false;
    const QString saved = sandbox.root() + "/pagina.htm";
    window->ActionShowInBrowser->setChecked(false);
    answers.Clear();
    answers.AnswerInput("Adressen De Linde").AnswerSaveFile(saved).AnswerInput("/httpdocs/1001");
    QAction* publish = window->findChild<QAction*>("ActionSaveAndUpload");
    ASSERT_NE(publish, nullptr);
    publish->trigger();
    timer->stop();
    QFile page(saved);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains("Adressen De Linde"));
    EXPECT_TRUE(html.contains("Aannemer Linde"));
    EXPECT_TRUE(html.contains("mailto:jan@linde.nl")); // e-mail is among the ticked columns
    ASSERT_NE(window->FormFTP(), nullptr);
    EXPECT_EQ(window->FormFTP()->EditFTPdir->text(), "/httpdocs/1001");
    ASSERT_EQ(window->FormFTP()->ListBoxFilenames->count(), 1);
    EXPECT_TRUE(window->FormFTP()->ListBoxFilenames->item(0)->text().endsWith("pagina.htm"));
    EXPECT_EQ(answers.PendingAnswers(), 0);
}

TEST_F(TavocontactTest, CaptionsFromTheLanguageFileAndLookUpsOnADoubleClick)
{
    sandbox.writeFile("programdata/Velkaro/Tavo/Language.ini",
                      "[Contacten]\r\nnaam1=Organisatie\r\nnaam2=Persoon\r\ntel=Telefoon\r\n");
    exec("UPDATE adres SET tel = '015 - 212 (34)' WHERE idx = 5");
    start({"1001", "5"});
    Dataset& q = startup->DataModule()->QueryMain;
    EXPECT_EQ(q.FieldByName("tel")->DisplayName(), "Telefoon");
    EXPECT_EQ(window->findChild<QLabel*>("LabelNaam1")->text(), "Organisatie");
    EXPECT_EQ(window->findChild<QLabel*>("LabelNaam2")->text(), "Persoon");

    // The desktop takes the look-up page and the mail; the test keeps the last.
    struct Recording : AddressDesktop
    {
        QString opened;
        void OpenPhoneLookup(const QString& url) override { opened = url; }
        void OpenMail(const QString& mailtoUrl) override { opened = mailtoUrl; }
    } desktop;
    window->SetDesktop(&desktop);
    const QString& opened = desktop.opened;
    QTest::mouseDClick(window->findChild<QLineEdit*>("DBEdit_tel"), Qt::LeftButton);
    EXPECT_TRUE(opened.endsWith(
        "/?color=white&lastname=&str=&hnr=&pc=&pl=&phone=015-21234&maxrows=10&sort=1&search=Zoeken"))
        << opened.toStdString();
    EXPECT_EQ(window->windowTitle(), "015-21234");
    ProgramSettings().ThisCompany.Edit()->CompanyProjectNewsMail = "@nieuws.example";
    QTest::mouseDClick(window->findChild<QLineEdit*>("DBEdit_email"), Qt::LeftButton);
    EXPECT_EQ(opened,
              MailtoUrl("jan@linde.nl", "1001, onderwerp", QString(), QString(), "1001@nieuws.example"));
    window->SetDesktop(nullptr);

    // A project box whose list the start could not fill is filled on entering it.
    auto* projects = window->findChild<TVekComboboxList*>("VekComboboxListProjects");
    ASSERT_NE(projects, nullptr);
    projects->SetAllItems({});
    projects->clear();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(projects->lineEdit(), &in);
    EXPECT_EQ(projects->count(), 2);
    EXPECT_EQ(projects->itemText(0), "1001 Woonhuis De Linde");
    EXPECT_EQ(projects->currentText(), "1001");
}

TEST(TavocontactStart, WithoutTheTavodriveNothingIsCreated)
{
    tavotest::Sandbox sandbox;
    QTemporaryDir instances;
    ScriptedUserInteraction answers;
    ScopedUserInteraction scoped(&answers);
    QDir(sandbox.tavodrive()).removeRecursively();
    TTavoContactStartup startup(ProgramSettings(), {}, instances.path());
    EXPECT_EQ(startup.Run(), TContactStartOutcome::TavodriveMissing);
    EXPECT_EQ(startup.MainWindow(), nullptr);
}

} // namespace

namespace {

// A contact row written with bound values, so backslashes stay as typed.
void insertContact(QSqlDatabase db, int idx, const QVariantMap& values)
{
    QStringList names{"idx", "projekt"}, marks{"?", "?"};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << it.key();
        marks << "?";
    }
    QSqlQuery q(db);
    ASSERT_TRUE(q.prepare("INSERT INTO adres (" + names.join(',') + ") VALUES (" + marks.join(',') + ")"));
    q.addBindValue(idx);
    q.addBindValue("1001");
    for (const QVariant& v : values)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

} // namespace

// The contact manager's own all-users settings file is tavocontact.ini in
// the office's tavo folder: present (as the demo ships it), the start asks
// nothing; missing, the messages name that file.
TEST_F(TavocontactTest, TheSettingsFilesOfTheStartAreNamedRight)
{
    start({"1001"});
    const QString messages = answers.MessageTexts().join("|");
    EXPECT_TRUE(messages.contains("TavoCompany.IniRead:")) << messages.toStdString();
    EXPECT_TRUE(messages.contains(sandbox.programData() + "/Velkaro/tavo/tavocontact.ini"))
        << messages.toStdString();
    EXPECT_FALSE(messages.contains("\\.ini")) << "no file without a name: " << messages.toStdString();
    startup.reset();

    answers.Clear();
    sandbox.writeFile(
        "programdata/Velkaro/tavo/tavocontact.ini",
        "[Company]\r\nCompanyName=Demobureau Tavo\r\nCompanyDataPath=K:\\Appdata\\netwtavo.ini\r\n");
    start({"1001"});
    EXPECT_FALSE(answers.MessageTexts().join("|").contains("bestaat niet"))
        << answers.MessageTexts().join("|").toStdString();
}

// On the "tekst" tab a double click on a contact appends its address block
// to the text (its mark stays); a change of tab starts the text with the
// current contact's address block.
TEST_F(TavocontactTest, TheTextTabCollectsAddressBlocks)
{
    exec(
        "UPDATE adres SET straat='Lindelaan 4', postcode='2611 AB', plaats='Delft', tel='015-1' WHERE idx=5");
    start({"1001"});
    auto* tabs = window->findChild<QTabWidget*>("PageControl1");
    auto* grid = window->findChild<TDBGrid*>("DBGrid1");
    ASSERT_TRUE(tabs && grid);
    Dataset& q = startup->DataModule()->QueryMain;
    ASSERT_TRUE(q.Locate("idx", 5));
    int textTab = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == "tekst")
            textTab = i;
    ASSERT_GE(textTab, 0);
    tabs->setCurrentIndex(textTab);
    const QString block = "Aannemer Linde\nJan\nLindelaan 4\n\n2611 AB  Delft\nTel:015-1\nFax:015-1";
    EXPECT_EQ(window->Memotekst->toPlainText(), block);

    answers.Clear();
    const QModelIndex cell =
        grid->model()->index(grid->currentIndex().row() < 0 ? 0 : grid->currentIndex().row(), 1);
    grid->setCurrentIndex(cell);
    ASSERT_TRUE(q.Locate("idx", 5));
    emit grid->doubleClicked(grid->currentIndex());
    EXPECT_EQ(window->Memotekst->toPlainText(), block + "\n\n" + block);
    EXPECT_TRUE(answers.MessageTexts().isEmpty()) << answers.MessageTexts().join("|").toStdString();
    EXPECT_EQ(firstColumn("SELECT IFNULL(x, '') FROM adres WHERE idx=5"), QStringList{""});

    // a change of tab starts again from the current contact
    tabs->setCurrentIndex(0);
    EXPECT_EQ(window->Memotekst->toPlainText(), block);
}

// The selection's vCards, saved with "VCard opslaan", read back whole by an
// outside vCard 2.1 reader (python3-vobject) and by our own reader: every
// word of the name in N, and address values ending in a backslash.
TEST_F(TavocontactTest, TheSelectionsVcardsKeepEveryNameAndAddressField)
{
    insertContact(db(), 40,
                  {{"naam1", "Bérg Architecten"},
                   {"naam2", "José Maria van der Bérg"},
                   {"voornaam", "José"},
                   {"straat", "Kade 1\\"},
                   {"plaats", "Delft\\"},
                   {"pcbezoek", "2611 AB"},
                   {"land", "Nederland\\"}});
    insertContact(
        db(), 41,
        {{"naam1", "Gemeente Delft"}, {"voornaam", "Kees"}, {"straat", "Markt 87"}, {"plaats", "Delft"}});
    start({"1001"});
    window->VcardFilename = sandbox.root() + "/adressen.vcf";
    Dataset& q = startup->DataModule()->QueryMain;
    window->Grid()->ClearSelectedRows();
    for (int idx : {40, 41}) {
        ASSERT_TRUE(q.Locate("idx", idx));
        window->Grid()->SetCurrentRowSelected(true);
    }
    window->findChild<QPushButton*>("BtnActionVcardSelection")->click();
    window->findChild<QPushButton*>("BtnActionVCardSave")->click();
    ASSERT_TRUE(QFile::exists(window->VcardFilename));

    const char* script = R"PY(
import sys, vobject
for card in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):
    n, a = card.n.value, card.adr.value
    print('|'.join([n.family, n.given, n.additional, card.fn.value, a.street, a.city, a.code, a.country]))
)PY";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, window->VcardFilename});
    ASSERT_TRUE(python.waitForFinished(20000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList read = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
    const QStringList expected = {
        QString::fromUtf8("Bérg|José|Maria van der|José Bérg|Kade 1\\|Delft\\|2611 AB|Nederland\\"),
        "Gemeente Delft|Kees|| Gemeente Delft|Markt 87|Delft||",
    };
    EXPECT_EQ(read, expected);

    QFile file(window->VcardFilename);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<TVcardContact> cards = ReadVcards(file.readAll());
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards.at(0).middleName, "Maria van der");
    ASSERT_FALSE(cards.at(0).addresses.isEmpty());
    EXPECT_EQ(cards.at(0).addresses.at(0).street, "Kade 1\\");
    EXPECT_EQ(cards.at(0).addresses.at(0).city, "Delft\\");
    EXPECT_EQ(cards.at(0).addresses.at(0).country, "Nederland\\");
    EXPECT_EQ(cards.at(1).firstName, "Kees");
}

// "VCard opslaan" with an empty memo keeps the file saved before and says
// that nothing was selected.
TEST_F(TavocontactTest, SavingAnEmptyVcardListKeepsTheSavedFile)
{
    start({"1001"});
    window->VcardFilename =
        sandbox.writeFile("adressen.vcf", "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Linde;Jan\r\nEND:VCARD\r\n");
    window->findChild<QPushButton*>("BtnActionVcardsClear")->click();
    answers.Clear();
    window->findChild<QPushButton*>("BtnActionVCardSave")->click();
    QFile file(window->VcardFilename);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Linde;Jan\r\nEND:VCARD\r\n");
    EXPECT_EQ(answers.MessageTexts(), QStringList{"Er was niets geselecteerd"});
}

// "Maak Html" on the listed contacts, read back by an outside HTML parser:
// the header row, every part of the post and visit address, and the phone
// and mail only where their column is ticked in the column picker.
TEST_F(TavocontactTest, TheContactsPageShowsThePostAndVisitAddress)
{
    exec("UPDATE adres SET postbus = 'Postbus 12', postcode = '2600 AA', postplaats = 'Delft', "
         "straat = 'Kerkstraat 3', pcbezoek = '2611 BB', plaats = 'Den Hoorn', tel = '015-1234' "
         "WHERE idx = 5");
    start({"1001", "5"});
    const char* reader = R"PY(
import html.parser, sys
class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.cell = [], None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr':
            self.rows.append([])
        elif tag == 'td':
            self.cell = ['']
        elif tag == 'br' and self.cell is not None:
            self.cell.append('')
    def handle_endtag(self, tag):
        if tag == 'td':
            self.rows[-1].append('/'.join(' '.join(part.split()) for part in self.cell))
            self.cell = None
    def handle_data(self, data):
        if self.cell is not None:
            self.cell[-1] += data
page = Page()
page.feed(open(sys.argv[1], encoding='utf-8').read())
for row in page.rows:
    print('|'.join(row))
)PY";
    struct Case
    {
        QStringList untick; // columns the user unticks in the picker
        const char* contacts;
    };
    const Case cases[] = {
        {{}, "/Tel: 015-1234/Fax: 015-1/Mob:/jan@linde.nl"},
        {{"tel", "email"}, "/Tel:/Fax: 015-1/Mob:/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.untick.join(',').toStdString());
        auto* timer = new QTimer(window);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [&c, timer] {
            auto* picker = qobject_cast<TFormDBHtml*>(QApplication::activeModalWidget());
            if (!picker)
                return;
            timer->stop();
            for (int i = 0; i < picker->CheckListBoxHtml->count(); ++i)
                if (c.untick.contains(picker->CheckListBoxHtml->item(i)->text()))
                    picker->CheckListBoxHtml->item(i)->setCheckState(Qt::Unchecked);
            picker->accept();
        });
        timer->start();
        answers.AnswerInput("Adressenlijst 1001");
        const QString file = window->ActionMaakHtmlExecute(false);
        delete timer;
        ASSERT_FALSE(file.isEmpty()) << answers.MessageTexts().join('|').toStdString();
        QProcess python;
        python.start("/usr/bin/python3", {"-c", reader, file});
        ASSERT_TRUE(python.waitForFinished(20000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        const QStringList rows = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first(), "Voorspan Bedrijf/t.a.v./Postadres/Bezoekadres|Tel/Fax/Mobiel/Email");
        EXPECT_TRUE(rows.contains(QString("Aannemer Linde/Jan/Postbus 12/2600 AA Delft/"
                                          "Kerkstraat 3, 2611 BB Den Hoorn|") +
                                  c.contacts))
            << rows.join('\n').toStdString();
    }
}

// A double-click on a name box of the search panel: a filled box is emptied,
// an empty one takes the current contact's name; either way the list follows.
TEST_F(TavocontactTest, ADoubleClickOnANameBoxTakesOrClearsTheName)
{
    start({"1001", "18"});
    Dataset& q = startup->DataModule()->QueryMain;
    window->show();
    QApplication::processEvents();
    struct Case
    {
        const char* box;
        const char* before;
        const char* after;
        int rows;
    };
    const Case cases[] = {
        {"Editznaam1", "", "Constructeur", 1},
        {"Editznaam1", "Constructeur", "", 4},
        {"Editznaam2", "", "Joost", 1},
        {"Editznaam2", "Joost", "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " '" + c.before + "'");
        auto* box = window->findChild<QLineEdit*>(c.box);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->text(), c.before);
        ASSERT_TRUE(q.Locate("idx", 18));
        QTest::mouseDClick(box, Qt::LeftButton);
        EXPECT_EQ(box->text(), c.after);
        EXPECT_EQ(q.RecordCount(), c.rows);
    }
}

// A double-click on a grid row on the Contact tab names the column clicked
// and toggles the row's mark, saved at once; outside edit mode the user is
// told and the date of the last save stays.
TEST_F(TavocontactTest, ADoubleClickOnARowTogglesItsMark)
{
    start({"1001", "5"});
    window->show();
    QApplication::processEvents();
    TDBGrid* grid = window->Grid();
    Dataset& q = startup->DataModule()->QueryMain;
    int naam1 = -1;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->ColumnField(i) && grid->ColumnField(i)->FieldName() == "naam1")
            naam1 = i;
    ASSERT_GE(naam1, 0);
    ASSERT_TRUE(q.Locate("idx", 5));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(q.RecNo() - 1, naam1)).center());
    for (const char* mark : {"X", ""}) {
        SCOPED_TRACE(mark);
        ASSERT_TRUE(q.Locate("idx", 5));
        answers.Clear();
        const QRect cell = grid->visualRect(grid->model()->index(q.RecNo() - 1, naam1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(window->StatusText(), "naam1");
        EXPECT_EQ(
            firstColumn("SELECT CONCAT(IFNULL(x, ''), '|', IFNULL(datum, 'none')) FROM adres WHERE idx = 5"),
            QStringList{QString(mark) + "|none"});
        EXPECT_EQ(answers.MessageTexts(), QStringList{"Zet adressendatabase eerst in edit mode. (F2)"});
    }
}

// A new user of an office with defaults for the contact manager: the first
// activation makes the user's roaming file from them, the close keeps the
// window's placement there and the next start comes back to it; the main
// program's hand-over of its grid's rectangle lands in the same file, so the
// next start from the main program opens over the grid.
TEST_F(TavocontactTest, TheFirstStartKeepsThePlacementAndTheHandOverFollows)
{
    sandbox.writeFile("Tavodrive/Apps/tavocontact.ini", "[FTP]\r\nFTPdir=/httpdocs/\r\n");
    start({});
    const QString placement = LocalPath(GetVekUserAppIni());
    ASSERT_FALSE(QFileInfo::exists(placement));
    ASSERT_TRUE(ResolveUserIni("tavo", "tavocontact").isEmpty());
    window->show();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(QFileInfo::exists(placement));
    window->setGeometry(40, 50, 900, 600);
    ASSERT_TRUE(window->close());
    startup.reset();
    start({});
    EXPECT_EQ(window->size(), QSize(900, 600));
    startup.reset();

    ASSERT_EQ(LocalPath(ResolveUserIni("tavo", "tavocontact")), placement);
    TContactPanel::WriteHandOver(ResolveUserIni("tavo", "tavocontact"), QRect(120, 140, 800, 500));
    start({"1001", "5"});
    EXPECT_EQ(window->geometry(), QRect(120, 140, 800, 500));
}

// The office's defaults for the contact manager (K:\Apps\tavocontact.ini)
// become a new user's file at the first activation; a user's own file stays.
TEST_F(TavocontactTest, ANewUserStartsWithTheOfficesDefaults)
{
    sandbox.writeFile("Tavodrive/Apps/tavocontact.ini", "[FTP]\r\nFTPsite=ftp.kantoor.example\r\n");
    for (const char* expected : {"ftp.kantoor.example", "ftp.eigen.example"}) {
        SCOPED_TRACE(expected);
        start({});
        const QString placement = LocalPath(GetVekUserAppIni());
        window->FormActivate();
        QFile file(placement);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains(QByteArray("FTPsite=") + expected));
        file.close();
        startup.reset();
        QFile own(placement);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("[FTP]\r\nFTPsite=ftp.eigen.example\r\n");
    }
}
