// A contact's job in `tavocontact`, started through its own start-up on the
// demo registers that scripts/run makes: a contact typed in, changed, one
// imported from another program's vCard file and the selection exported.
// Checked in the rows of MariaDB and by an outside vCard 2.1 reader
// (python3-vobject) that decodes the file's quoted-printable values.

#include "contactmanager/datamodulecontact.h"
#include "contactmanager/formadr_ui.h"
#include "contactmanager/frame1_ui.h"
#include "contactmanager/tavocontactstartup_ui.h"

#include "foundation/dbgrid_ui.h"
#include "platform/dataset.h"
#include "platform/userinteraction.h"
#include "settings/settingsobjects.h"

#include "mainwindow/networksettings.h"
#include "support/demofiles.h"
#include "support/demoregisters.h"
#include "support/sandbox.h"
#include "support/screenshot.h"
#include "support/testservers.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace tavo;

namespace {

// As an address book of another program writes it: vCard 2.1, the accented
// values in UTF-8, quoted-printable.
const char kOtherProgramsCard[] = "BEGIN:VCARD\r\n"
                                  "VERSION:2.1\r\n"
                                  "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;Ren=C3=A9e;;;\r\n"
                                  "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ren=C3=A9e M=C3=BCller\r\n"
                                  "ORG:Bouwbureau Zuid;\r\n"
                                  "TITLE:Projectleider\r\n"
                                  "TEL;WORK;VOICE:010-4567890\r\n"
                                  "TEL;CELL;VOICE:06-12345678\r\n"
                                  "ADR;WORK;PREF;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Co=C3="
                                  "B6rdinatiestraat 5;Rotterdam;;3011 AA;Nederland\r\n"
                                  "EMAIL;PREF;INTERNET:renee@bouwbureauzuid.nl\r\n"
                                  "END:VCARD\r\n";

class ContactJobTest : public tavotest::DemoRegistersTest
{
protected:
    void SetUp() override
    {
        DemoRegistersTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const tavotest::DbServer s = tavotest::DbServer::fromEnvironment();
        sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini",
                          tavotest::NetworkSettingsIni(QString::number(s.port), databaseName()));
        sandbox.writeFile("Tavodrive/Appdata/Users/testuser/TAVO/tavo.ini",
                          "[User]\r\nUsername=testuser\r\nMyname=Demo Gebruiker\r\nMyinitials=PK\r\n");
        // The office's file for the program, as scripts/run writes it.
        sandbox.writeFile(
            "programdata/Velkaro/tavo/tavocontact.ini",
            "[Company]\r\nCompanyName=Demobureau Tavo\r\nCompanyDataPath=K:\\Appdata\\netwtavo.ini\r\n");
    }

    void typeInto(const char* field, const QString& text)
    {
        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("DBEdit_") + field);
        ASSERT_NE(edit, nullptr) << field;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    void key(QKeySequence sequence) { QTest::keySequence(window, sequence); }

    QTemporaryDir instances;
    ScriptedUserInteraction answers;
    ScopedUserInteraction scoped{&answers};
    std::unique_ptr<TTavoContactStartup> startup;
    TFormAdr* window = nullptr;
};

} // namespace

// Project 1001's contacts: one typed in and changed, one imported from another
// program's vCard 2.1 (quoted-printable accents), both exported as the
// selection. The rows hold what was typed and what the card held; the export
// gives an outside reader every field back, the accented names and the
// address exact.
TEST_F(ContactJobTest, AddEditImportAVcardAndExportTheSelection)
{
    startup = std::make_unique<TTavoContactStartup>(ProgramSettings(), QStringList{"1001"}, instances.path());
    ASSERT_EQ(startup->Run(), TContactStartOutcome::MessageLoop)
        << answers.MessageTexts().join('|').toStdString();
    window = startup->MainWindow();
    ASSERT_NE(window, nullptr);
    window->show();
    window->resize(1280, 800);
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    Dataset& q = startup->DataModule()->QueryMain;
    ASSERT_TRUE(q.Active());
    const int rowsBefore = one("SELECT COUNT(*) FROM adres").toInt();

    // ---- a new contact typed in: Ctrl+N, the fields, Ctrl+S ----
    key(QKeySequence("Ctrl+N"));
    ASSERT_EQ(q.State(), DatasetState::Insert) << answers.MessageTexts().join('|').toStdString();
    typeInto("naam1", QString::fromUtf8("Aannemersbedrijf Ærts & Zn."));
    typeInto("voornaam", QString::fromUtf8("Geert"));
    typeInto("email", "geert@aerts.example");
    typeInto("straat", QString::fromUtf8("Hoofdstraat 12"));
    typeInto("plaats", QString::fromUtf8("Delft"));
    typeInto("projekt", "1001");
    key(QKeySequence("Ctrl+S"));
    EXPECT_EQ(q.State(), DatasetState::Browse) << answers.MessageTexts().join('|').toStdString();
    const QString added = " FROM adres WHERE email = 'geert@aerts.example'";
    EXPECT_EQ(one("SELECT CONCAT_WS('|', naam1, voornaam, straat, plaats, projekt)" + added),
              QString::fromUtf8("Aannemersbedrijf Ærts & Zn.|Geert|Hoofdstraat 12|Delft|1001"));

    // ---- changed: a telephone number typed in, saved ----
    typeInto("tel", "015-2223344");
    key(QKeySequence("Ctrl+S"));
    EXPECT_EQ(one("SELECT tel" + added), "015-2223344") << answers.MessageTexts().join('|').toStdString();
    EXPECT_EQ(one("SELECT COUNT(*) FROM adres").toInt(), rowsBefore + 1);

    // ---- another program's vCard: into the frame, taken over with "<", saved ----
    const QString card = sandbox.writeFile("Downloads/Renée Müller.vcf", kOtherProgramsCard);
    ASSERT_TRUE(window->FileOpenVcardAdd(card));
    ASSERT_TRUE(window->VcardFileImport(card)) << answers.MessageTexts().join('|').toStdString();
    ASSERT_TRUE(window->Frame11->isVisible());
    tavotest::saveScreenshot(*window, "job-tavocontact-vcard-frame");
    window->Frame11->ButtonFrameToContact->click();
    typeInto("projekt", "1001");
    key(QKeySequence("Ctrl+S"));
    EXPECT_EQ(q.State(), DatasetState::Browse) << answers.MessageTexts().join('|').toStdString();
    const QString imported = " FROM adres WHERE email = 'renee@bouwbureauzuid.nl'";
    EXPECT_EQ(one("SELECT COUNT(*)" + imported), "1");
    // The card's fields the import takes: the person's names in naam2, the
    // organisation, title, phones and the address's street, city and
    // country (its postal code is not taken over).
    EXPECT_EQ(one("SELECT CONCAT_WS('|', naam1, naam2, voornaam, jobtitle, tel, mobiel, straat, plaats, "
                  "COALESCE(pcbezoek, ''), land)" +
                  imported),
              QString::fromUtf8("Bouwbureau Zuid|Renée Müller|Renée|Projectleider|010-4567890|06-12345678|"
                                "Coördinatiestraat 5|Rotterdam||Nederland"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM adres").toInt(), rowsBefore + 2);

    // ---- the two selected, their vCards saved ----
    window->VcardFilename = sandbox.root() + "/export/adressen.vcf";
    QDir().mkpath(sandbox.root() + "/export");
    window->Grid()->ClearSelectedRows();
    for (const char* mail : {"geert@aerts.example", "renee@bouwbureauzuid.nl"}) {
        ASSERT_TRUE(q.Locate("email", QString::fromLatin1(mail))) << mail;
        window->Grid()->SetCurrentRowSelected(true);
    }
    window->findChild<QPushButton*>("BtnActionVcardSelection")->click();
    window->findChild<QPushButton*>("BtnActionVCardSave")->click();
    ASSERT_TRUE(QFile::exists(window->VcardFilename)) << answers.MessageTexts().join('|').toStdString();

    // vobject parses vCard 2.1 but leaves its QUOTED-PRINTABLE values
    // encoded: those lines are decoded first (soft line breaks joined).
    const char* script = R"PY(
import quopri, re, sys, vobject
raw = open(sys.argv[1], 'rb').read().decode('utf-8')
lines, out = raw.replace('\r\n', '\n').split('\n'), []
i = 0
while i < len(lines):
    line = lines[i]
    name, sep, value = line.partition(':')
    if sep and re.search(r';ENCODING=QUOTED-PRINTABLE', name, re.I):
        while value.endswith('=') and i + 1 < len(lines):
            i += 1
            value = value[:-1] + lines[i]
        charset = re.search(r';CHARSET=([^;:]+)', name, re.I)
        value = quopri.decodestring(value.encode('ascii')).decode(charset.group(1) if charset else 'utf-8')
        name = re.sub(r';(ENCODING=QUOTED-PRINTABLE|CHARSET=[^;:]+)', '', name, flags=re.I)
        line = name + ':' + value.replace('\n', '\\n')
    out.append(line)
    i += 1
for card in vobject.readComponents('\r\n'.join(out)):
    n, a = card.n.value, card.adr.value
    tels = sorted(t.value for t in card.contents.get('tel', []) if t.value)
    title = card.title.value if 'title' in card.contents else ''
    print('|'.join([n.family, n.given, card.fn.value, card.org.value[0], title, ','.join(tels),
                    a.street, a.city, a.code, a.country, card.email.value]))
)PY";
    auto readOutside = [&](const QString& file) {
        QProcess python;
        python.start("/usr/bin/python3", {"-c", script, file});
        EXPECT_TRUE(python.waitForFinished(20000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        QStringList read = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
        read.sort();
        return read;
    };
    // The other program's card is one an outside reader reads with its accents.
    EXPECT_EQ(readOutside(card),
              QStringList{QString::fromUtf8("Müller|Renée|Renée Müller|Bouwbureau Zuid|Projectleider|"
                                            "010-4567890,06-12345678|Coördinatiestraat 5|Rotterdam|3011 AA|"
                                            "Nederland|renee@bouwbureauzuid.nl")});
    const QStringList read = readOutside(window->VcardFilename);
    EXPECT_EQ(read, (QStringList{
                        QString::fromUtf8("Aannemersbedrijf Ærts & Zn.|Geert| Aannemersbedrijf Ærts & Zn.|"
                                          "Aannemersbedrijf Ærts & Zn.||015-2223344|Hoofdstraat 12|Delft|||"
                                          "geert@aerts.example"),
                        QString::fromUtf8("Müller|Renée|Renée Müller|Bouwbureau Zuid|Projectleider|"
                                          "010-4567890,06-12345678|Coördinatiestraat 5|Rotterdam||Nederland|"
                                          "renee@bouwbureauzuid.nl"),
                    }));
}

// The demo's contact manager on project 1001: every column of the grid and
// the labels of the two name boxes carry the titles of the office's language
// file that scripts/run ships, none the bare field name.
TEST_F(ContactJobTest, TheDemoListsTheContactsUnderDutchColumnTitles)
{
    tavotest::WriteProgramDataTextFilesOfRunScript(sandbox, QStringLiteral(TAVO_SOURCE_DIR));
    startup = std::make_unique<TTavoContactStartup>(ProgramSettings(), QStringList{"1001"}, instances.path());
    ASSERT_EQ(startup->Run(), TContactStartOutcome::MessageLoop)
        << answers.MessageTexts().join('|').toStdString();
    window = startup->MainWindow();
    window->show();
    window->resize(1280, 800);
    QApplication::processEvents();
    TDBGrid* grid = window->Grid();
    QStringList bare;
    int shown = 0;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const tavo::Field* field = grid->ColumnField(i);
        if (!field || grid->isColumnHidden(i) || !field->Visible())
            continue;
        ++shown;
        const QString title = grid->model()->headerData(i, Qt::Horizontal).toString();
        if (title == field->FieldName())
            bare << title;
        if (field->FieldName() == "naam1")
            EXPECT_EQ(title, "Bedrijf");
    }
    EXPECT_GT(shown, 20);
    EXPECT_TRUE(bare.isEmpty()) << bare.join(", ").toStdString();
    EXPECT_EQ(window->findChild<QLabel*>("LabelNaam1")->text(), "Bedrijf");
    EXPECT_EQ(window->findChild<QLabel*>("LabelNaam2")->text(), "Contact");
    tavotest::saveScreenshot(*window, "job-tavocontact-titles");
}
