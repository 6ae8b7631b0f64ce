// The drawing job in `tavoversie`, started through its own start-up on the
// demo that scripts/run makes (the registers of tavo-dbsetup --demo, its
// drawing files and settings files): a drawing taken in from the Tavoport
// folder, its versions made with "+ Versie" from files in the drop list and
// the drawing list exported. Checked in the rows of MariaDB, in the history
// and publication files on the Tavodrive and by outside readers of the
// exports (python's csv module for the text, its HTML parser for the page).

#include "drawingregister/datamodlodradac.h"
#include "drawingregister/formtavoversie_ui.h"
#include "drawingregister/lodratext_ui.h"
#include "drawingregister/tavoversiestartup_ui.h"

#include "foundation/dbgrid_ui.h"
#include "foundation/recordeditor_ui.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/settingsobjects.h"

#include "mainwindow/networksettings.h"
#include "support/demodrawings.h"
#include "support/demoregisters.h"
#include "support/droppedfiles.h"
#include "support/recordeditoranswers.h"
#include "support/sandbox.h"
#include "support/screenshot.h"
#include "support/testservers.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace tavo;

namespace {

const QString kProject = QStringLiteral("1001 Woonhuis De Linde");

using tavotest::Md5;
using EditorAnswers = tavotest::RecordEditorAnswers;

class DrawingJobTest : public tavotest::DemoRegistersTest
{
protected:
    void SetUp() override
    {
        DemoRegistersTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The settings files as scripts/run writes them: the office's
        // network file with the drawing register's [MySQL] section, the
        // register's all-users file and the user's own.
        const tavotest::DbServer s = tavotest::DbServer::fromEnvironment();
        sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini",
                          tavotest::NetworkSettingsIniOfAllPrograms(QString::number(s.port), databaseName()));
        sandbox.writeFile(
            "programdata/Velkaro/tavo/tavoversie.ini",
            "[Company]\r\nCompanyName=Demobureau Tavo\r\nCompanyDataPath=K:\\Appdata\\netwtavo.ini\r\n");
        sandbox.writeFile(
            "Tavodrive/Appdata/Users/testuser/tavo/tavoversie.ini",
            "[User]\r\nUsername=testuser\r\nMyname=Demo Gebruiker\r\nMyinitials=PK\r\nAuthor=PK\r\n"
            "[Activity]\r\nMyLastProject=1001 Woonhuis De Linde\r\n"
            "[Location]\r\nImportPath=K:\\Appdata\\Users\\testuser\\Tavoport\r\n");
        for (const char* root : {"Publ", "Historie"})
            for (const char* p : {"1001 Woonhuis De Linde", "1002 Kantoor Havenstraat"})
                ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/" + root + "/" + p));
        tavotest::WriteDemoDrawingFiles(sandbox, db(), QStringLiteral(TAVO_SOURCE_DIR),
                                        sandbox.tavodrive() + "/Appdata/Users/testuser/Tavoport");
    }
    void TearDown() override
    {
        startup.reset();
        ResetHooks();
        DemoRegistersTest::TearDown();
    }

    // The drop list's item of the file, selected alone.
    static QTreeWidgetItem* selectInDropList(QTreeWidget* list, const QString& fileName)
    {
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            // The item's file, as a path of the Tavodrive or of this machine.
            const QString file = item->data(0, Qt::UserRole + 1).toString().replace('\\', '/');
            if (QFileInfo(file).fileName() == fileName) {
                item->setSelected(true);
                return item;
            }
        }
        ADD_FAILURE() << "not in the drop list: " << fileName.toStdString();
        return nullptr;
    }

    // Runs a python script on a file; its output lines.
    static QStringList python(const char* script, const QString& file)
    {
        QProcess p;
        p.start("/usr/bin/python3", {"-c", QString::fromUtf8(script), file});
        EXPECT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    QString publFolder() const { return sandbox.tavodrive() + "/Publ/" + kProject + "/tekeningen/RV"; }
    QString histFolder() const { return sandbox.tavodrive() + "/Historie/" + kProject + "/tekeningen/RV"; }

    QTemporaryDir instances;
    ScriptedUserInteraction answers;
    ScopedUserInteraction scoped{&answers};
    std::unique_ptr<TTavoVersieStartup> startup;
};

} // namespace

// Project 1001 of the demo: drawing A104 taken in from the Tavoport folder
// with "+ Regel", its first version made with "+ Versie" from the same file,
// a second from a plot dropped on the window. Each version has its row and
// its own byte-identical file in the history folder, the publication copy is
// the latest version's file, and the exported list gives an outside reader
// every drawing of the list with its values, the page linking each
// drawing's publication copy.
TEST_F(DrawingJobTest, AddADrawingANewVersionWithItsPdfAndExportTheList)
{
    // The author's drawings of the project, as "tavoversie 1001 RV" shows them.
    startup =
        std::make_unique<TTavoVersieStartup>(ProgramSettings(), QStringList{"1001", "RV"}, instances.path());
    ASSERT_EQ(startup->Run(), TVersieStartOutcome::MessageLoop)
        << answers.MessageTexts().join('|').toStdString();
    TFormTavoVersie* window = startup->MainWindow();
    ASSERT_NE(window, nullptr);
    window->resize(1280, 800);
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    Dataset& tek = startup->DataModule()->TableTek;
    ASSERT_EQ(tek.FieldByName("aut")->AsString(), "RV");
    answers.Clear();
    const QString drawing = " FROM teknrs WHERE prnr = '1001' AND aut = 'RV' AND tnr = 'A104'";
    ASSERT_EQ(one("SELECT COUNT(*)" + drawing), "0");
    const int drawingsBefore = one("SELECT COUNT(*) FROM teknrs").toInt();

    // ---- the new drawing from the Tavoport folder: "Tavoport", "+ Regel" ----
    window->findChild<QPushButton*>("ButtonTavoPort")->click();
    auto* list = window->findChild<QTreeWidget*>("ListViewDrop");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2) << answers.MessageTexts().join('|').toStdString();
    QTreeWidgetItem* fromTavoport = selectInDropList(list, "A104 Doorsnede A-A.pdf");
    ASSERT_NE(fromTavoport, nullptr);
    const QString tavoportFile =
        sandbox.tavodrive() + "/Appdata/Users/testuser/Tavoport/A104 Doorsnede A-A.pdf";
    {
        // The file's name proposed as the subject, the number taken off it.
        EditorAnswers editors(window, {[](TFormDBEdit* e) {
                                  for (int r = 0; r < e->StringGridDB->rowCount(); ++r)
                                      if (e->StringGridDB->item(r, 1) &&
                                          e->StringGridDB->item(r, 1)->text() == "A104 Doorsnede A-A")
                                          e->StringGridDB->item(r, 1)->setText("Doorsnede A-A");
                                  e->BitBtn1->click();
                              }});
        window->findChild<QPushButton*>("Button9")->click();
        EXPECT_EQ(editors.Left(), 0) << "no record editor for the new drawing";
    }
    EXPECT_EQ(one("SELECT CONCAT_WS('|', fase, onderw)" + drawing), "05|Doorsnede A-A")
        << answers.MessageTexts().join('|').toStdString();
    EXPECT_EQ(one("SELECT COUNT(*) FROM teknrs").toInt(), drawingsBefore + 1);
    ASSERT_EQ(tek.FieldByName("tnr")->AsString(), "A104");

    // ---- its first version with the same file selected: "+ Versie" ----
    selectInDropList(list, "A104 Doorsnede A-A.pdf");
    {
        EditorAnswers editors(window, {[](TFormDBEdit* e) { e->BitBtn1->click(); }});
        window->findChild<QPushButton*>("ButtonAddVersion")->click();
        EXPECT_EQ(editors.Left(), 0) << "no record editor for the version";
    }
    EXPECT_EQ(fromTavoport->checkState(0), Qt::Checked) << "the file taken in is ticked";

    // ---- a plot dropped on the window, selected, "+ Versie" ----
    const QString plot = tavotest::WritePdf(sandbox.root() + "/Downloads/A104 Doorsnede A-A rev B.pdf",
                                            "A104 Doorsnede A-A, versie B", QPageSize::A3);
    ASSERT_TRUE(tavotest::DropFiles(window, {plot}));
    ASSERT_EQ(list->topLevelItemCount(), 3);
    selectInDropList(list, "A104 Doorsnede A-A rev B.pdf");
    answers.AnswerMessage(mrOk); // the publication file of version A is replaced
    {
        EditorAnswers editors(window, {[](TFormDBEdit* e) { e->BitBtn1->click(); }});
        window->findChild<QPushButton*>("ButtonAddVersion")->click();
        EXPECT_EQ(editors.Left(), 0) << "no record editor for the version";
    }
    EXPECT_TRUE(answers.Problems().isEmpty()) << answers.Problems().join('\n').toStdString();
    tavotest::saveScreenshot(*window, "job-tavoversie-versions");

    // The rows: two versions, each with a document id of its own, the
    // drawing on the latest.
    const QStringList versions =
        firstColumn("SELECT CONCAT_WS('|', wijz, IFNULL(docid, '')) FROM tekwijz "
                    "WHERE prnr = '1001' AND aut = 'RV' AND tnr = 'A104' ORDER BY wijz");
    ASSERT_EQ(versions.size(), 2) << versions.join(' ').toStdString();
    QStringList archived;
    for (int i = 0; i < 2; ++i) {
        const QStringList v = versions[i].split('|');
        ASSERT_EQ(v.size(), 2) << versions[i].toStdString();
        EXPECT_EQ(v[0], QString("AB").mid(i, 1));
        ASSERT_TRUE(v[1].startsWith('{') && v[1].endsWith('}')) << versions[i].toStdString();
        archived << v[1].mid(1, v[1].size() - 2) + ".pdf";
    }
    EXPECT_NE(archived[0], archived[1]);
    EXPECT_EQ(one("SELECT CONCAT_WS('|', tekwak, docid)" + drawing), "B|" + versions[1].section('|', 1, 1));
    // The files: each version's own in the history folder, byte for byte;
    // the latest one's as the publication copy.
    EXPECT_EQ(Md5(histFolder() + "/" + archived[0]), Md5(tavoportFile));
    EXPECT_EQ(Md5(histFolder() + "/" + archived[1]), Md5(plot));
    EXPECT_EQ(Md5(publFolder() + "/A104.pdf"), Md5(plot));
    EXPECT_EQ(QDir(publFolder()).entryList({"A104.*"}, QDir::Files), QStringList{"A104.pdf"});
    // The dropped and the Tavoport file stay where they were.
    EXPECT_TRUE(QFile::exists(plot));
    EXPECT_TRUE(QFile::exists(tavoportFile));

    // ---- the list as text: "Publiceren > Export Tekst", "Save As" ----
    auto* exportText = window->findChild<QAction*>("ExpText");
    ASSERT_NE(exportText, nullptr);
    EXPECT_TRUE(window->findChild<QMenu*>("MenuPubliceren")->actions().contains(exportText));
    exportText->trigger();
    TFormText* textWindow = window->FormText();
    ASSERT_NE(textWindow, nullptr);
    ASSERT_TRUE(textWindow->isVisible());
    tavotest::saveScreenshot(*textWindow, "job-tavoversie-export-text");
    const QString textFile = sandbox.root() + "/export/tekeningen.txt";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(textFile).path()));
    answers.AnswerSaveFile(textFile);
    QAction* saveAs = nullptr;
    for (QAction* a : textWindow->menuBar()->actions().first()->menu()->actions())
        if (a->text() == "Save &As ...")
            saveAs = a;
    ASSERT_NE(saveAs, nullptr);
    saveAs->trigger();
    ASSERT_TRUE(QFile::exists(textFile)) << answers.MessageTexts().join('|').toStdString();
    // Read as tab-separated values: the heading, then a row per drawing of
    // the list, from its phase on.
    const QStringList read = python(R"PY(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    for row in csv.reader(f, delimiter='\t'):
        print('|'.join(row))
)PY",
                                    textFile);
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read.first(), "Nr|Onderwerp|Schaal|Formaat|Datum|Wijz|Wijz.datum");
    EXPECT_EQ(read.size() - 1, tek.RecordCount());
    QStringList rows = read.mid(1);
    QStringList expected = firstColumn("SELECT tnr FROM teknrs WHERE prnr = '1001' AND aut = 'RV'");
    QStringList readNumbers;
    for (const QString& r : rows)
        readNumbers << r.section('|', 1, 1);
    readNumbers.sort();
    expected.sort();
    EXPECT_EQ(readNumbers, expected);
    QString a104;
    for (const QString& r : rows)
        if (r.section('|', 1, 1) == "A104")
            a104 = r;
    EXPECT_TRUE(a104.startsWith("05|A104|")) << a104.toStdString();
    EXPECT_TRUE(a104.contains("|Doorsnede A-A|")) << a104.toStdString();
    EXPECT_TRUE(a104.split('|').contains("B")) << "the current version: " << a104.toStdString();

    // ---- the list as a page: "Html Alle" into the project's drawing folder ----
    const QString page = sandbox.tavodrive() + "/Publ/" + kProject + "/tekeningen.html";
    answers.AnswerSaveFile(page);
    window->findChild<QAction*>("ActionHtml")->trigger();
    ASSERT_TRUE(QFile::exists(page)) << answers.MessageTexts().join('|').toStdString();
    // Every link of the page as an outside HTML reader finds it, with the
    // text of its table row's first cell.
    const QStringList links = python(R"PY(
import html.parser, sys
class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.links, self.cell = [], 0
    def handle_starttag(self, tag, attrs):
        if tag == 'tr':
            self.cell = 0
        if tag == 'td':
            self.cell += 1
        if tag == 'a' and self.cell == 1:
            self.links.append(dict(attrs)['href'])
p = Links()
p.feed(open(sys.argv[1], encoding='utf-8').read())
print('\n'.join(p.links))
)PY",
                                     page);
    ASSERT_EQ(links.size(), tek.RecordCount()) << links.join(' ').toStdString();
    bool a104Linked = false;
    for (const QString& link : links) {
        SCOPED_TRACE(link.toStdString());
        const QString target = QFileInfo(page).path() + "/" + QString(link).replace('\\', '/');
        EXPECT_TRUE(QFile::exists(target)) << "the link leads nowhere";
        if (link.endsWith("/A104.pdf")) {
            a104Linked = true;
            EXPECT_EQ(Md5(target), Md5(plot));
        }
    }
    EXPECT_TRUE(a104Linked) << links.join(' ').toStdString();
}
