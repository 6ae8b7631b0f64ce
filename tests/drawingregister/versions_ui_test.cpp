// Versions of a drawing and their files, through the running register: new
// versions with their history and publication copies, deletes that take only
// the ticked files, a new number and a new author, the record editor and the
// author list.

#include "tavoversietest.h"

#include "communication/formqr_ui.h"
#include "database/gridpage_ui.h"
#include "drawingregister/drawingversions.h"
#include "drawingregister/formtavoversie_ui.h"
#include "drawingregister/lodradialogs_ui.h"
#include "drawingregister/tavoversiestartup_ui.h"

#include "foundation/dbgrid_ui.h"
#include "foundation/recordeditor_ui.h"
#include "platform/localpath.h"
#include "settings/settingsobjects.h"
#include "support/demodrawings.h"
#include "support/recordeditoranswers.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace tavo;
using tavotest::TavoversieTest;

namespace {

// Reads the row the dataset stands on and not the database, so the result depends on the last
// Locate or row change. Tests that want the stored value use firstColumn.
QString current(const Dataset& ds, const char* field)
{
    return ds.FieldByName(QString::fromLatin1(field))->AsString();
}

// An unreadable file gives a marker instead of an empty array. That keeps a missing file apart
// from an empty one and makes a failed comparison readable.
QByteArray contents(const QString& localFile)
{
    QFile f(localFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Sorted by name, so the result can be compared with a literal list. Subfolders are left out, and
// a folder that does not exist gives an empty list too: emptiness alone does not prove the folder
// is there.
QStringList namesIn(const QString& localFolder)
{
    return QDir(localFolder).entryList(QDir::Files, QDir::Name);
}

// Fixture around one drawing, Z01 of author PK in project 1001, that begins without versions.
// SetUp makes the row, the author's two folders and three scans; start() runs the program on that
// drawing, and the helpers below queue the answers to modal dialogs before a test sets them off.
class VersionsTest : public TavoversieTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT or a skip in the base only returns from the base's SetUp, so its outcome
        // has to be checked here before the database is used.
        TavoversieTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // No version letter and no document id are given, so the first version has to begin the
        // series. The date is the one that version is expected to take over.
        exec("INSERT INTO teknrs (prnr, aut, fase, tnr, onderw, tekdat) VALUES "
             "('1001', 'PK', '05', 'Z01', 'Doorsnede', '2021-03-12')");
        publ = sandbox.tavodrive() + "/publ/1001/tekeningen/PK";
        hist = sandbox.tavodrive() + "/historie/1001/tekeningen/PK";
        // Both folders must exist beforehand: an import that misses the history folder stops with
        // a question, as the test of the missing author folder shows.
        QDir().mkpath(publ);
        QDir().mkpath(hist);
        // The content carries the version number: scans.at(0) holds "%PDF versie 1", scans.at(2)
        // holds "%PDF versie 3". Comparing contents therefore tells which import a file came from,
        // whatever its name is.
        for (int i = 1; i <= 3; ++i)
            scans << sandbox.writeFile(QStringLiteral("import/scan%1.pdf").arg(i),
                                       "%PDF versie " + QByteArray::number(i));
    }

    // The program started on drawing Z01 of author PK.
    TFormTavoVersie* start()
    {
        startup = std::make_unique<TTavoVersieStartup>(ProgramSettings(), QStringList{"1001", "PK", "Z01"},
                                                       instances.path());
        if (startup->Run() != TVersieStartOutcome::MessageLoop)
            return nullptr;
        // Drops what was recorded while starting, so that the message counts in a test begin at
        // zero. Answers a test needs must be queued after this call.
        answers.Clear();
        dm = startup->DataModule();
        return startup->MainWindow();
    }

    // The next modal dialog of this kind is answered by `act` once it shows.
    template <typename Dialog> void whenShown(TFormTavoVersie* window, std::function<void(Dialog*)> act)
    {
        // A zero timer runs once an event loop turns, which here is the loop of the modal dialog
        // opened next; so this must be called before the action that opens it. The function is
        // captured by value because whenShown has returned by then. Requiring the window as parent
        // and the dialog to be visible passes over other dialogs of the same type.
        QTimer::singleShot(0, window, [window, act] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<Dialog*>(w);
                if (d && d->isVisible() && d->parent() == window) {
                    act(d);
                    return;
                }
            }
            // Reached when the event loop turned without a matching dialog. The failure is
            // recorded, and the test goes on.
            ADD_FAILURE() << "no dialog showed";
        });
    }

    // The optional look runs before the accepting click, so it can check the proposed values and
    // also change them; what it types is what gets stored.
    void acceptEditor(TFormTavoVersie* window, const std::function<void(TFormDBEdit*)>& look = {})
    {
        whenShown<TFormDBEdit>(window, [look](TFormDBEdit* editor) {
            if (look)
                look(editor);
            editor->BitBtn1->click();
        });
    }

    // A new version with the file, accepted in the record editor; OK to
    // replacing the current files when that is asked.
    void addVersion(TFormTavoVersie* window, const QString& file, bool replaceAsked = false)
    {
        // Everything is queued before click(), because the click returns only after the file
        // choice, the question and the record editor have been dealt with. Passing replaceAsked
        // when nothing is asked would leave an answer over for a later question.
        answers.AnswerOpenFile(file);
        if (replaceAsked)
            answers.AnswerMessage(mrOk);
        acceptEditor(window);
        window->findChild<QPushButton*>("ButtonAddVersion")->click();
    }

    // PK's folders in project 1001: publ holds the current files, named after the drawing, and
    // hist the archived files, named after the document id of their version.
    QString publ, hist;
    QStringList scans;
    // A member of the derived fixture, so it is destroyed before the sandbox and the instances
    // folder of the base class, on which the running program depends.
    std::unique_ptr<TTavoVersieStartup> startup;
    // Belongs to the startup object and is not deleted here. It is null until start() has
    // succeeded, also in a test that makes the startup object itself.
    TDataModLodraDAC* dm = nullptr;
};

TEST_F(VersionsTest, ThreeVersionsKeepTheirFilesInHistoryAndTheLatestInPublication)
{
    ScopedUserInteraction scoped(&answers);
    TFormTavoVersie* window = start();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(current(dm->TableTek, "tnr"), "Z01");

    addVersion(window, scans.at(0));
    EXPECT_EQ(current(dm->TableWijz, "wijz"), "A") << "a drawing without a letter starts at A";
    EXPECT_EQ(dm->TableWijz.FieldByName("wijzdat")->AsDate(), QDate(2021, 3, 12)) << "the drawing's date";
    // The publication file is the archived version's: replacing it asks first.
    addVersion(window, scans.at(1), true);
    addVersion(window, scans.at(2), true);
    EXPECT_TRUE(answers.Problems().isEmpty()) << answers.Problems().join("\n").toStdString();

    // Letter and document id come back as one text per version, such as "A|{...}". Ordering by
    // letter makes the row index match the index in scans.
    const QStringList rows =
        firstColumn("SELECT CONCAT(wijz, '|', docid) FROM tekwijz WHERE tnr='Z01' ORDER BY wijz");
    ASSERT_EQ(rows.size(), 3);
    QStringList archived;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.at(i).left(2), QString("ABC").mid(i, 1) + "|");
        // mid(2) takes off "A|" and leaves the id in braces; the next step cuts the braces off
        // too, since the archived file is named without them.
        const QString id = rows.at(i).mid(2);
        ASSERT_TRUE(id.startsWith('{') && id.endsWith('}')) << id.toStdString();
        const QString file = id.mid(1, id.size() - 2) + ".pdf";
        archived << file;
        EXPECT_EQ(contents(hist + "/" + file), "%PDF versie " + QByteArray::number(i + 1));
    }
    // The names were gathered in version order, while namesIn sorts by name. The ids do not follow
    // the letters, so without this sort the comparison would fail by chance.
    archived.sort();
    EXPECT_EQ(namesIn(hist), archived);
    EXPECT_EQ(namesIn(publ), QStringList{"Z01.pdf"});
    EXPECT_EQ(contents(publ + "/Z01.pdf"), "%PDF versie 3");
    // The drawing's own row repeats the letter and the document id of its latest version: "C"
    // directly followed by the id in braces.
    EXPECT_EQ(firstColumn("SELECT CONCAT(tekwak, docid) FROM teknrs WHERE tnr='Z01'"),
              QStringList{"C" + rows.at(2).mid(2)});
    // The window lists the latest version's file and shows it as the PDF.
    auto* list = window->findChild<QListWidget*>("ListBoxOpen");
    ASSERT_EQ(list->count(), 1);
    // In "C|{...}" the id begins at position 3, after the letter, the bar and the brace; 36 is the
    // length of a GUID written without braces.
    EXPECT_TRUE(list->item(0)->text().endsWith(rows.at(2).mid(3, 36) + ".pdf"))
        << list->item(0)->text().toStdString();
    QApplication::processEvents();
    tavotest::saveScreenshot(*window, "tavoversie-versions");

    // the current change's letter is green; a double click on the first
    // change puts its archived PDF in the preview field
    auto* changes = window->findChild<TDBGrid*>("DBGridWijz");
    const int wijzColumn = DBGridColumnIndexByFieldName(changes, "wijz");
    ASSERT_GE(wijzColumn, 0);
    ASSERT_NE(changes->CellLook(), nullptr);
    // The rows stand in letter order, so row 2 is version C, the current one, and row 0 is A. A
    // valid background means the cell has a colour of its own.
    EXPECT_TRUE(changes->CellLook()->CellBackground(2, wijzColumn).isValid());
    EXPECT_FALSE(changes->CellLook()->CellBackground(0, wijzColumn).isValid());
    const QModelIndex first = changes->model()->index(0, wijzColumn);
    // Emitting the signal by hand does not move the grid as a real double click would, so the row
    // is made current first. The check on TableWijz confirms that the dataset followed.
    changes->setCurrentIndex(first);
    emit changes->doubleClicked(first);
    EXPECT_EQ(current(dm->TableWijz, "wijz"), "A");
    EXPECT_TRUE(
        window->findChild<QLineEdit*>("EditPDFFilename")->text().endsWith(rows.at(0).mid(3, 36) + ".pdf"))
        << window->findChild<QLineEdit*>("EditPDFFilename")->text().toStdString();
}

TEST_F(VersionsTest, ADeleteTakesOnlyTheTickedFilesAndKeepsTheRowWhileOthersRemain)
{
    ScopedUserInteraction scoped(&answers);
    TFormTavoVersie* window = start();
    ASSERT_NE(window, nullptr);
    addVersion(window, scans.at(0));
    const QString id = firstColumn("SELECT docid FROM tekwijz WHERE tnr='Z01'").value(0);
    const QString archive = hist + "/" + id.mid(1, id.size() - 2) + ".pdf";
    ASSERT_TRUE(QFile::exists(archive));
    ASSERT_TRUE(QFile::exists(publ + "/Z01.pdf"));

    // The archived file ticked, the publication file not.
    whenShown<TFormDlgListbox>(window, [](TFormDlgListbox* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Bestanden verwijderen");
        ASSERT_EQ(dialog->CheckListBox1->count(), 2);
        // Both files are offered ticked, so simply accepting the dialog deletes them both. Item 1
        // is the publication file, as the checks after the delete show.
        EXPECT_EQ(dialog->Ticked(), (QList<bool>{true, true}));
        dialog->CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
        dialog->accept();
    });
    // Delete() answers whether the row went, not whether files were removed: here it returns false
    // although the archived file is gone. A caller cannot read false as "nothing happened".
    EXPECT_FALSE(dm->TableWijz.Delete());
    EXPECT_FALSE(QFile::exists(archive)) << "the ticked file went";
    EXPECT_TRUE(QFile::exists(publ + "/Z01.pdf")) << "the unticked file stays";
    EXPECT_EQ(firstColumn("SELECT wijz FROM tekwijz WHERE tnr='Z01'"), QStringList{"A"})
        << "and so does the row";

    // Cancel deletes nothing; all ticked deletes the row and its files.
    whenShown<TFormDlgListbox>(window, [](TFormDlgListbox* dialog) { dialog->reject(); });
    // With the archived file already gone, the publication file still holds the row in place, and
    // a cancelled dialog leaves both alone. The next round, with nothing unticked, is the one that
    // returns true.
    EXPECT_FALSE(dm->TableWijz.Delete());
    EXPECT_TRUE(QFile::exists(publ + "/Z01.pdf"));
    whenShown<TFormDlgListbox>(window, [](TFormDlgListbox* dialog) { dialog->accept(); });
    EXPECT_TRUE(dm->TableWijz.Delete());
    EXPECT_FALSE(QFile::exists(publ + "/Z01.pdf"));
    EXPECT_TRUE(firstColumn("SELECT wijz FROM tekwijz WHERE tnr='Z01'").isEmpty());
    // ISNULL gives 1 for NULL and 0 for an empty string, so "11" means that both the letter and
    // the document id of the drawing are NULL again, as they were before the first version.
    EXPECT_EQ(firstColumn("SELECT CONCAT(ISNULL(tekwak), ISNULL(docid)) FROM teknrs WHERE tnr='Z01'"),
              QStringList{"11"});
}

TEST_F(VersionsTest, AnAuthorChangeMovesTheFilesWhenTheUserAgrees)
{
    ScopedUserInteraction scoped(&answers);
    TFormTavoVersie* window = start();
    ASSERT_NE(window, nullptr);
    addVersion(window, scans.at(0));
    const QString id = firstColumn("SELECT docid FROM tekwijz WHERE tnr='Z01'").value(0);
    const QString bare = id.mid(1, id.size() - 2) + ".pdf";
    // The two folders are named differently on purpose: one is the bare code ARCH, the other the
    // code followed by a description. The move has to find both from the code alone.
    const QString newPubl = sandbox.tavodrive() + "/publ/1001/tekeningen/ARCH Architect";
    const QString newHist = sandbox.tavodrive() + "/historie/1001/tekeningen/ARCH";
    QDir().mkpath(newPubl);
    QDir().mkpath(newHist);

    answers.Clear();
    EXPECT_FALSE(window->Versions().ChangeAuthor("../ARCH")) << "a typed code never becomes a path";
    EXPECT_EQ(firstColumn("SELECT aut FROM teknrs WHERE tnr='Z01'"), QStringList{"PK"});
    // Makes sure the change below works on Z01, as ChangeAuthor is given only the new code and no
    // drawing.
    ASSERT_TRUE(dm->TableTek.Locate("tnr", "Z01"));
    answers.AnswerMessage(mrYes);
    EXPECT_TRUE(window->Versions().ChangeAuthor("ARCH"));
    // The messages were not cleared after the refused "../ARCH", so the question about moving the
    // files is the last of at least two. It has to name the publication file as well as the
    // archived one.
    ASSERT_GE(answers.MessageTexts().size(), 2);
    const QString question = answers.MessageTexts().last();
    EXPECT_TRUE(question.contains("Z01.pdf") && question.contains(bare)) << question.toStdString();
    // The join leaves the author out on purpose. A version left behind under the old author would
    // then show up as ARCHPK; joined on the author as well, it would drop out of the result
    // unseen.
    EXPECT_EQ(firstColumn("SELECT CONCAT(t.aut, w.aut) FROM teknrs t JOIN tekwijz w USING (prnr, tnr)"
                          " WHERE t.tnr='Z01'"),
              QStringList{"ARCHARCH"});
    EXPECT_EQ(namesIn(newPubl), QStringList{"Z01.pdf"});
    EXPECT_EQ(namesIn(newHist), QStringList{bare});
    EXPECT_TRUE(namesIn(publ).isEmpty());
    EXPECT_TRUE(namesIn(hist).isEmpty());
    EXPECT_EQ(current(dm->TableTek, "aut") + current(dm->TableTek, "tnr"), "ARCHZ01");

    // Answered No: the files stay, and the user is told which.
    answers.Clear();
    // Two answers in order: No to moving the files, then OK to the notice that lists the ones
    // staying behind. The author in the database changes all the same, so the result is still
    // true.
    answers.AnswerMessage(mrNo).AnswerMessage(mrOk);
    EXPECT_TRUE(window->Versions().ChangeAuthor("PK"));
    EXPECT_TRUE(answers.MessageTexts().last().startsWith("De bestanden blijven in de map van auteur ARCH:"));
    EXPECT_EQ(namesIn(newPubl), QStringList{"Z01.pdf"});
}

TEST_F(VersionsTest, ANewNumberRenamesTheFilesOrNothingAtAll)
{
    ScopedUserInteraction scoped(&answers);
    TFormTavoVersie* window = start();
    ASSERT_NE(window, nullptr);
    addVersion(window, scans.at(0));
    // Z01 now has two published files, a PDF and a DWG, and both must follow a new number. Z02.dwg
    // stands in the way of one of them only, as Z02.pdf would still be free.
    sandbox.writeFile("Tavodrive/publ/1001/tekeningen/PK/Z01.dwg", "dwg");
    sandbox.writeFile("Tavodrive/publ/1001/tekeningen/PK/Z02.dwg", "taken");
    answers.Clear();
    EXPECT_FALSE(window->Versions().WijzigTnr("..\\Z03"));
    EXPECT_FALSE(window->Versions().WijzigTnr("Z02")) << "Z02.dwg exists";
    EXPECT_TRUE(answers.MessageTexts().last().contains("Z02.dwg al bestaat"))
        << answers.MessageTexts().last().toStdString();
    // One taken name stops the whole change: Z01.pdf could have been renamed but was not, and the
    // tekwijz row keeps its number too. Files and rows go together or stay together.
    EXPECT_EQ(namesIn(publ), (QStringList{"Z01.dwg", "Z01.pdf", "Z02.dwg"}));
    EXPECT_EQ(firstColumn("SELECT tnr FROM tekwijz WHERE tnr LIKE 'Z%'"), QStringList{"Z01"});

    EXPECT_TRUE(window->Versions().WijzigTnr("Z03"));
    EXPECT_EQ(namesIn(publ), (QStringList{"Z02.dwg", "Z03.dwg", "Z03.pdf"}));
    EXPECT_EQ(firstColumn("SELECT tnr FROM tekwijz WHERE aut='PK' AND prnr='1001' AND tnr LIKE 'Z%'"),
              QStringList{"Z03"});
    EXPECT_EQ(firstColumn("SELECT tnr FROM teknrs WHERE tnr LIKE 'Z%'"), QStringList{"Z03"});
    EXPECT_EQ(current(dm->TableTek, "tnr"), "Z03");
    // The number filter follows, so the drawing stays in view; the status line says so.
    EXPECT_EQ(window->findChild<QLineEdit*>("EditTnr")->text(), "Z03");
    EXPECT_EQ(window->findChild<QStatusBar*>()->currentMessage(), "Bladnummer Z01 is nu Z03");
}

TEST_F(VersionsTest, TheRecordEditorKeepsTheKeyOfADrawingWithChangesReadOnly)
{
    ScopedUserInteraction scoped(&answers);
    TFormTavoVersie* window = start();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(dm->TableTek.Locate("tnr", "Z01"));
    auto* grid = window->findChild<TDBGrid*>("DBGridTek");
    // Without changes the key may still be corrected.
    acceptEditor(window, [](TFormDBEdit* editor) {
        // Rows of the editor follow the fields of the record: 1 is aut, 2 is fase, 3 is tnr and 6
        // is onderw. Column 0 holds the title and column 1 the value.
        EXPECT_TRUE(editor->Editor().RowEditable(3)) << "tnr";
        editor->StringGridDB->item(6, 1)->setText("Doorsnede A-A");
    });
    window->ActionDBEditTekExecute(grid);
    EXPECT_EQ(firstColumn("SELECT onderw FROM teknrs WHERE tnr='Z01'"), QStringList{"Doorsnede A-A"});

    // The program was started on Z01 and its number filter still holds that number; A102 can be
    // located only after the filter is emptied.
    window->findChild<QLineEdit*>("EditTnr")->clear();
    ASSERT_TRUE(dm->TableTek.Locate("tnr", "A102")); // has changes
    acceptEditor(window, [](TFormDBEdit* editor) {
        // A102 has versions that refer to it by author and number, so those two are locked here.
        // The phase is no part of that tie and stays open.
        EXPECT_FALSE(editor->Editor().RowEditable(1)) << "aut";
        EXPECT_FALSE(editor->Editor().RowEditable(3)) << "tnr";
        EXPECT_TRUE(editor->Editor().RowEditable(2)) << "fase";
        tavotest::saveScreenshot(*editor, "tavoversie-record-editor");
    });
    window->ActionDBEditTekExecute(grid);
}

TEST_F(VersionsTest, TheRecordEditorTakesTheHeightAndStartRowOfEachGrid)
{
    ScopedUserInteraction scoped(&answers);
    TFormTavoVersie* window = start();
    ASSERT_NE(window, nullptr);
    window->findChild<QLineEdit*>("EditTnr")->clear();
    ASSERT_TRUE(dm->TableTek.Locate("tnr", "A102")); // has changes
    QApplication::processEvents();
    ASSERT_FALSE(dm->TableWijz.IsEmpty());
    auto* tek = window->findChild<TDBGrid*>("DBGridTek");
    auto* wijz = window->findChild<TDBGrid*>("DBGridWijz");

    struct Seen
    {
        // The starting values are ones the expectations below reject, so a look that never reached
        // an editor fails the test instead of passing unnoticed.
        int height = -1;
        int row = -1;
        bool keyRowsSelectable = true;
        QString lastRow; // the title of the last field shown
    };
    // Looks at the editor, leaves it on `moveTo` (when given) and cancels.
    const auto look = [&](TDBGrid* grid, int keyRows, int moveTo) {
        Seen seen;
        // Catching seen by reference works because ActionDBEditTekExecute returns only after the
        // editor has closed, so the variable is still alive when the timer fires.
        whenShown<TFormDBEdit>(window, [&seen, keyRows, moveTo](TFormDBEdit* editor) {
            seen.height = editor->height();
            seen.row = editor->StringGridDB->currentRow();
            // Set to false only once there is an editor to look at; the loop then raises it again
            // if one of the first keyRows rows can be selected.
            seen.keyRowsSelectable = false;
            const int rows = editor->StringGridDB->rowCount();
            seen.lastRow = rows > 0 ? editor->StringGridDB->item(rows - 1, 0)->text() : QString();
            for (int r = 0; r < keyRows; ++r)
                if (editor->StringGridDB->item(r, 1)->flags() & Qt::ItemIsSelectable)
                    seen.keyRowsSelectable = true;
            if (moveTo >= 0)
                editor->StringGridDB->setCurrentCell(moveTo, 1);
            // The editor is cancelled, so no data changes between the looks. The row it was left
            // on is remembered all the same, as the second look at a drawing shows.
            editor->BitBtn2->click();
        });
        window->ActionDBEditTekExecute(grid);
        return seen;
    };

    // A drawing opens below its two key rows, then keeps the user's row.
    Seen seen = look(tek, 2, 5);
    EXPECT_EQ(seen.height, 330);
    EXPECT_EQ(seen.row, 2);
    EXPECT_FALSE(seen.keyRowsSelectable);
    EXPECT_EQ(seen.lastRow, "tekakt") << "the document id and its date are not shown";
    // The first look opened on row 2, right below key rows 0 and 1, and left the editor on row 5.
    // This one therefore opens on 5; the 6 it moves to is not checked any more.
    EXPECT_EQ(look(tek, 2, 6).row, 5);

    // A change opens on row 3 whatever row the editor was on.
    seen = look(wijz, 3, 7);
    EXPECT_EQ(seen.height, 250);
    EXPECT_EQ(seen.row, 3);
    EXPECT_FALSE(seen.keyRowsSelectable);
    EXPECT_EQ(seen.lastRow, "S");
    EXPECT_EQ(look(wijz, 3, -1).row, 3);

    // Other uses of the editor keep sizing it to the record's rows.
    TFormDBEdit* editor = window->FormDBEdit();
    // The fixed height and start row belong to one call from a grid and must not stay behind in
    // the shared editor. Shown directly, it takes its height from the row count, and the first key
    // row can be selected again.
    EXPECT_TRUE(editor->Layout().IsDefault());
    editor->Showrecord(&dm->TableWijz, 1, QString::fromLatin1(kWijzOptions));
    EXPECT_EQ(editor->height(), RecordEditorFormHeight(editor->Editor().RowCount()));
    EXPECT_TRUE(editor->StringGridDB->item(0, 1)->flags() & Qt::ItemIsSelectable);
}

TEST_F(VersionsTest, ANumberTypedOverInTheGridTakesTheChangesAndFilesAlong)
{
    ScopedUserInteraction scoped(&answers);
    TFormTavoVersie* window = start();
    ASSERT_NE(window, nullptr);
    addVersion(window, scans.at(0));
    answers.Clear();
    Dataset& tek = dm->TableTek;
    ASSERT_EQ(current(tek, "tnr"), "Z01");

    // the number and the subject typed over, the phase picked with its name
    tek.Edit();
    // Edit() records the stored number and the number of versions before anything is typed. Once
    // the field holds Z07, the snapshot is what still knows the Z01 under which the versions and
    // files are filed.
    EXPECT_EQ(window->Versions().Snapshot().changes, 1);
    EXPECT_EQ(window->Versions().Snapshot().tnr, "Z01");
    tek.FieldByName("tnr")->SetValue("Z07");
    tek.FieldByName("onderw")->SetValue("Plattegrond nieuw");
    // The value is given as a pick list shows it, the code with its name behind it. Just "03" is
    // stored, as the query below shows.
    tek.FieldByName("fase")->SetValue("03 Structuurontwerp (SO) ");
    tek.Post();
    // Runs pending events before the tables are read, so that any work Post has put off is done by
    // then.
    QApplication::processEvents();
    EXPECT_EQ(firstColumn("SELECT CONCAT(tnr, '|', onderw, '|', fase) FROM teknrs WHERE tnr LIKE 'Z0%'"),
              QStringList{"Z07|Plattegrond nieuw|03"});
    EXPECT_EQ(firstColumn("SELECT tnr FROM tekwijz WHERE prnr='1001' AND aut='PK' AND tnr LIKE 'Z0%'"),
              QStringList{"Z07"})
        << "the change went along";
    EXPECT_EQ(namesIn(publ), QStringList{"Z07.pdf"});
    EXPECT_EQ(current(tek, "tnr"), "Z07");

    // a number that would become a path is refused and the edit kept
    tek.Edit();
    tek.FieldByName("tnr")->SetValue("..\\Z08");
    tek.Post();
    // The refused Post leaves the dataset in Edit with the typed value still there, so the user
    // can correct it. It has to be cancelled before the next Edit can start from the stored row.
    EXPECT_EQ(tek.State(), DatasetState::Edit);
    EXPECT_TRUE(answers.MessageTexts().last().startsWith("Ongeldig tekeningnummer"));
    tek.Cancel();
    // The pattern begins with % so that a number stored with "..\" in front of it would be found
    // as well; 'Z0%' would miss it.
    EXPECT_EQ(firstColumn("SELECT tnr FROM tekwijz WHERE prnr='1001' AND aut='PK' AND tnr LIKE '%Z0%'"),
              QStringList{"Z07"});

    // another project is refused: the row stays in this one
    tek.Edit();
    tek.FieldByName("prnr")->SetValue("1002");
    tek.Post();
    QApplication::processEvents();
    // Unlike the bad number, this one is not held in the editor: the project is put back to 1001
    // and the user is told. The query finds the row by its number, so a moved row would show as
    // 1002.
    EXPECT_EQ(firstColumn("SELECT prnr FROM teknrs WHERE tnr='Z07'"), QStringList{"1001"});
    EXPECT_TRUE(answers.MessageTexts().join('\n').contains("blijft 1001"))
        << answers.MessageTexts().join('\n').toStdString();

    // a drawing without changes simply takes the new number
    exec("INSERT INTO teknrs (prnr, aut, fase, tnr) VALUES ('1001', 'PK', '03', 'Z20')");
    // The filter still hides other numbers, and the row was inserted by SQL behind the dataset's
    // back. Both the clearing and the refresh are needed before Z20 can be located.
    window->findChild<QLineEdit*>("EditTnr")->clear();
    dm->RefreshPrnrDetails(true);
    ASSERT_TRUE(dm->TableTek.Locate("tnr", "Z20"));
    tek.Edit();
    EXPECT_EQ(window->Versions().Snapshot().changes, 0);
    tek.FieldByName("tnr")->SetValue("Z21");
    tek.Post();
    QApplication::processEvents();
    // Asking for both numbers also catches a copy: if the drawing had been stored as Z21 while Z20
    // stayed, two rows would come back.
    EXPECT_EQ(firstColumn("SELECT tnr FROM teknrs WHERE tnr IN ('Z20', 'Z21')"), QStringList{"Z21"});
}

TEST_F(VersionsTest, TheGridsAnswerClicksTheDeleteKeyLeavingAndTheLocationPanel)
{
    ScopedUserInteraction scoped(&answers);
    TFormTavoVersie* window = start();
    // The number of location rows beforehand, to show later that choosing a folder changes an
    // existing row and does not add one.
    const QStringList locations = firstColumn("SELECT COUNT(*) FROM tekloc WHERE prnr='1001'");
    ASSERT_NE(window, nullptr);
    addVersion(window, scans.at(0));
    auto* tekGrid = window->findChild<TDBGrid*>("DBGridTek");
    auto* status = window->findChild<QStatusBar*>("StatusBar1");
    auto* files = window->findChild<QListWidget*>("ListBoxOpen");

    // a click lists the drawing's published files and previews its PDF
    files->clear();
    emit tekGrid->clicked(tekGrid->currentIndex());
    EXPECT_EQ(status->currentMessage(),
              "Item toevoegen: Drop een bestand uit de importlijst / + Item / <Shift+Ins>");
    ASSERT_EQ(files->count(), 1);
    EXPECT_TRUE(files->item(0)->text().endsWith("Z01.pdf"));
    EXPECT_TRUE(window->findChild<QLineEdit*>("EditPDFFilename")->text().endsWith("Z01.pdf"));

    // a found file is opened with its program, which the status names
    files->addItem("K:\\nergens\\weg.pdf");
    window->ExecuteListbox(files->count() - 1);
    EXPECT_TRUE(status->currentMessage().startsWith("Start:")) << status->currentMessage().toStdString();
    window->ExecuteListbox(-1); // nothing
    files->takeItem(files->count() - 1);

    // the drawing grid's popup offers the published file and the work files
    QStringList popup;
    // The first four entries are compared in order; actions that come after them may change
    // without touching this test.
    for (QAction* a : tekGrid->actions())
        popup << a->text();
    EXPECT_EQ(popup.mid(0, 4),
              (QStringList{"PDF bekijken", "Filter Auteur en Fase", "&Wijzigingsdatum", "In bewerking"}));
    auto* working = window->findChild<QMenu*>("MenuInBewerking");
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working->actions().size(), 2);

    // expert mode: the QR code of the published copy of the selected file
    window->Setexpert(true);
    auto* qr = window->findChild<QAction*>("QRCode");
    ASSERT_NE(qr, nullptr);
    EXPECT_TRUE(window->findChild<QMenu*>("MenuHistoryExpert")->menuAction()->isVisible());
    window->DBGridWijzCellClick();
    ASSERT_GE(files->count(), 1);
    // The last entry is picked because the version's archived file has to be the selected one; the
    // expected address below ends in the version's document id and not in Z01.pdf.
    files->setCurrentRow(files->count() - 1);
    const QString id = firstColumn("SELECT docid FROM tekwijz WHERE tnr='Z01'").value(0);
    whenShown<TFormQR>(window, [&](TFormQR* form) {
        EXPECT_TRUE(form->MemoData->toPlainText().endsWith("1001/docs/" + id.mid(1, id.size() - 2) + ".pdf"))
            << form->MemoData->toPlainText().toStdString();
        EXPECT_TRUE(form->EditTitle->text().startsWith("Z01 "));
        tavotest::saveScreenshot(*form, "tavoversie-version-qr");
        form->accept();
    });
    // Returns after the QR form has been accepted, so the status line and the window title can be
    // checked straight away.
    qr->trigger();
    EXPECT_TRUE(status->currentMessage().startsWith("Linked to:")) << status->currentMessage().toStdString();
    EXPECT_TRUE(window->windowTitle().startsWith("Globalcounter:")) << window->windowTitle().toStdString();
    window->Setexpert(false);

    // a double click in the record panel edits the drawing on that field
    int shownOn = -1;
    // The inner timer puts the look off to a later round of the event loop, after the editor has
    // opened. If no editor shows, shownOn stays -1 and the comparison with 6 fails.
    QTimer::singleShot(0, window, [&] {
        QTimer::singleShot(0, window, [&] {
            auto* editor = window->findChild<TFormDBEdit*>();
            ASSERT_TRUE(editor && editor->isVisible());
            shownOn = editor->StringGridDB->currentRow();
            editor->BitBtn2->click();
        });
    });
    // The panel and the editor number the fields alike, so a double click on row 6 has to open the
    // editor on its own row 6.
    emit window->findChild<QTableWidget*>("StringGridDB")->cellDoubleClicked(6, 1);
    EXPECT_EQ(shownOn, 6);

    // leaving the change grid posts what was typed there
    Dataset& wijz = dm->TableWijz;
    ASSERT_TRUE(wijz.Edit());
    wijz.FieldByName("wijzinit")->SetAsString("QQ");
    // The handler is called directly instead of moving the focus, so the test does not depend on
    // which window is active. The edit has to be posted and not dropped: the state goes back to
    // Browse and the value is in the table.
    window->DBGridWijzExit();
    EXPECT_EQ(wijz.State(), DatasetState::Browse);
    EXPECT_EQ(firstColumn("SELECT wijzinit FROM tekwijz WHERE tnr='Z01'"), QStringList{"QQ"});

    // Ctrl+Del in the change grid deletes the change through its guards
    auto* del = window->findChild<QShortcut*>("DeleteWijziging");
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->key(), QKeySequence("Ctrl+Del"));
    whenShown<TFormDlgListbox>(window, [](TFormDlgListbox* dialog) { dialog->accept(); });
    // The signal is emitted by hand because a real key press would need the grid to have the
    // focus. The files are offered first, as with a direct Delete(), and accepting them all ticked
    // lets the row go.
    emit del->activated();
    EXPECT_TRUE(firstColumn("SELECT wijz FROM tekwijz WHERE tnr='Z01'").isEmpty());

    // a click on the location panel: the chosen folder becomes the location
    auto* panel = window->findChild<QLabel*>("PanelLoc");
    answers.AnswerFolder("K:\\Archief\\1001");
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(panel, &click);
    EXPECT_EQ(panel->text(), "K:\\Archief\\1001");
    // Backslashes are escaped twice: four in the source make two in the statement, which MySQL
    // reads as one. The text searched for is therefore K:\Archief\1001.
    const char* chosen = "SELECT COUNT(*) FROM tekloc WHERE prnr='1001' AND locatie='K:\\\\Archief\\\\1001'";
    EXPECT_EQ(firstColumn(chosen), QStringList{"1"}) << "the current location row took it";
    EXPECT_EQ(firstColumn("SELECT COUNT(*) FROM tekloc WHERE prnr='1001'"), locations);
    // An empty folder name stands for a cancelled choice and must not be stored as an empty
    // location.
    answers.AnswerFolder("");
    QApplication::sendEvent(panel, &click);
    EXPECT_EQ(firstColumn(chosen), QStringList{"1"}) << "Cancel changes nothing";
    // a location the table refuses (longer than its column) is reported and
    // the panel keeps the stored one
    answers.Clear();
    // The path is 303 characters long, three for "K:\" and 300 more. The refusal must also leave
    // the panel's text alone, or the panel would show a location that is not in the table.
    answers.AnswerFolder("K:\\" + QString(300, 'x')).AnswerMessage(mrOk);
    QApplication::sendEvent(panel, &click);
    EXPECT_EQ(panel->text(), "K:\\Archief\\1001");
    EXPECT_EQ(firstColumn(chosen), QStringList{"1"});
    ASSERT_FALSE(answers.MessageTexts().isEmpty());
    EXPECT_TRUE(answers.MessageTexts().last().startsWith("Locatie niet opgeslagen"))
        << answers.MessageTexts().join('|').toStdString();
}

TEST_F(VersionsTest, ANewRowFromTheNavigatorIsFilledInTheRecordEditor)
{
    ScopedUserInteraction scoped(&answers);
    TFormTavoVersie* window = start();
    ASSERT_NE(window, nullptr);
    QToolButton* insert = window->findChild<TDBNavigator*>("DBNavigatorTek")->Button(nbInsert);
    ASSERT_NE(insert, nullptr);
    // the template row is Z01: the editor proposes Z02 with the number editable
    acceptEditor(window, [](TFormDBEdit* editor) {
        EXPECT_EQ(editor->windowTitle(), "Edit item");
        EXPECT_TRUE(editor->Editor().RowEditable(3)) << "tnr";
        EXPECT_EQ(editor->StringGridDB->item(3, 1)->text(), "Z02");
        editor->StringGridDB->item(6, 1)->setText("Gevel noord");
    });
    // The click returns after the editor was accepted and the row posted, hence the Browse state
    // right after it. What was typed into row 6 is stored under the proposed number.
    insert->click();
    EXPECT_EQ(dm->TableTek.State(), DatasetState::Browse);
    EXPECT_EQ(firstColumn("SELECT onderw FROM teknrs WHERE prnr='1001' AND aut='PK' AND tnr='Z02'"),
              QStringList{"Gevel noord"});

    // Cancel drops the new row
    whenShown<TFormDBEdit>(window, [](TFormDBEdit* editor) { editor->reject(); });
    // The new row now starts from Z02, so the dropped one would have been Z03; the count below
    // looks for that number. The dataset must not be left in its insert state.
    insert->click();
    EXPECT_EQ(dm->TableTek.State(), DatasetState::Browse);
    EXPECT_EQ(firstColumn("SELECT COUNT(*) FROM teknrs WHERE prnr='1001' AND tnr='Z03'"), QStringList{"0"});
}

TEST_F(VersionsTest, TheAuthorListJoinsTableAndFoldersAndANewAuthorGetsFoldersAndAHeader)
{
    ScopedUserInteraction scoped(&answers);
    // The two sources overlap in part: ARCH is in the table and has a folder, CONS is in the table
    // only, and INST will have a folder only.
    exec("INSERT INTO teknrs (prnr, aut, tnr) VALUES ('1002', 'ARCH', '1'), ('1002', 'CONS', '1')");
    QDir().mkpath(sandbox.tavodrive() + "/publ/1002/tekeningen/ARCH Architect");
    QDir().mkpath(sandbox.tavodrive() + "/publ/1002/tekeningen/INST");
    // Started here and not through start(), which would open project 1001. The folders and rows
    // above have to exist before this point to be part of the list.
    startup = std::make_unique<TTavoVersieStartup>(ProgramSettings(), QStringList{"1002"}, instances.path());
    ASSERT_EQ(startup->Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup->MainWindow();
    window->GetAutList();
    auto* box = window->findChild<QComboBox*>("CmbBoxAut");
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // ARCH appears once, with the longer text of its folder name. The empty first entry stands for
    // no author, and the others follow in alphabetical order.
    EXPECT_EQ(items, (QStringList{"", "ARCH Architect", "CONS", "INST", "JV"}));

    // The text is split at the first space: STAB becomes the author code and the name of both
    // folders, and the rest is stored in capitals as the subject of a header row.
    window->CreateAuthor("1002", "STAB Stabiliteit bv", "");
    EXPECT_TRUE(QDir(sandbox.tavodrive() + "/publ/1002/tekeningen/STAB").exists());
    EXPECT_TRUE(QDir(sandbox.tavodrive() + "/historie/1002/tekeningen/STAB").exists());
    // tnr, p and s together give the three dashes before the subject. CONCAT returns NULL as soon
    // as one part is NULL, so this also proves that all four fields are filled.
    EXPECT_EQ(firstColumn("SELECT CONCAT(tnr, p, s, onderw) FROM teknrs WHERE aut='STAB'"),
              QStringList{"---STABILITEIT BV"});
    window->CreateAuthor("1002", "../X Kwaad", "");
    // The refused author is looked for by the subject its header row would have had, as the code
    // it might have been stored under is not known.
    EXPECT_TRUE(firstColumn("SELECT aut FROM teknrs WHERE onderw='KWAAD'").isEmpty());
}

} // namespace

namespace {

// Answers the record editors as they show, one act per editor, in order.
using EditorAnswers = tavotest::RecordEditorAnswers;

} // namespace

// The drop list's files dragged onto the grids: on the drawings a drawing
// per file, confirmed one by one (Cancel stops the series); on the changes
// a new version with the file.
TEST_F(VersionsTest, DropListFilesDraggedOntoTheGrids)
{
    ScopedUserInteraction scoped(&answers);
    TFormTavoVersie* window = start();
    ASSERT_NE(window, nullptr);
    auto* tek = window->findChild<TDBGrid*>("DBGridTek");
    auto* wijz = window->findChild<TDBGrid*>("DBGridWijz");
    EXPECT_TRUE(tek->viewport()->acceptDrops());
    EXPECT_TRUE(wijz->viewport()->acceptDrops());
    QStringList named;
    for (const char* name :
         {"K301 Plattegrond begane grond.pdf", "K302 Plattegrond verdieping.pdf", "K303 Kap.pdf"})
        named << sandbox.writeFile(QStringLiteral("import/") + name, "%PDF");
    window->ListViewDropAddFiles(named);
    auto* list = window->findChild<QTreeWidget*>("ListViewDrop");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i)
        list->topLevelItem(i)->setSelected(true);
    {
        // Two answers for three files: the first editor is accepted and the second cancelled. The
        // series must stop there, so K303 gets no editor and no drawing.
        EditorAnswers editors(window, {[](TFormDBEdit* e) {
                                           EXPECT_EQ(e->windowTitle(), "Nieuw item");
                                           e->BitBtn1->click();
                                       },
                                       [](TFormDBEdit* e) { e->BitBtn2->click(); }});
        window->DropListDropped(tek);
        EXPECT_EQ(editors.Left(), 0);
    }
    // The first word of the file name becomes the number, K301, and the whole name without its
    // extension the subject. Author PK and phase 05 are those of Z01, the drawing the program was
    // started on.
    EXPECT_EQ(
        firstColumn("SELECT CONCAT(aut, '|', fase, '|', tnr, '|', onderw) FROM teknrs WHERE tnr LIKE 'K30%'"),
        QStringList{"PK|05|K301|K301 Plattegrond begane grond"});

    // the third file as the first version of Z01
    ASSERT_TRUE(dm->TableTek.Locate("tnr", "Z01"));
    list->clearSelection();
    list->topLevelItem(2)->setSelected(true);
    {
        EditorAnswers editors(window, {[](TFormDBEdit* e) { e->BitBtn1->click(); }});
        window->DropListDropped(wijz);
        EXPECT_EQ(editors.Left(), 0);
    }
    EXPECT_EQ(firstColumn("SELECT wijz FROM tekwijz WHERE tnr='Z01'"), QStringList{"A"});
    EXPECT_EQ(namesIn(publ), QStringList{"Z01.pdf"});

    // the popup's "+ Versie": the next version from the selected file, then
    // the next file of the list
    list->clearSelection();
    list->topLevelItem(1)->setSelected(true);
    answers.AnswerMessage(mrOk); // the current files may be replaced
    {
        EditorAnswers editors(window, {[](TFormDBEdit* e) { e->BitBtn1->click(); }});
        window->findChild<QAction*>("ActionDropAddVersion")->trigger();
        EXPECT_EQ(editors.Left(), 0);
    }
    EXPECT_EQ(firstColumn("SELECT wijz FROM tekwijz WHERE tnr='Z01' ORDER BY wijz"), (QStringList{"A", "B"}));
    // The selection has moved from the imported file to the one below it, so that triggering the
    // action again takes the next file.
    EXPECT_TRUE(list->topLevelItem(2)->isSelected());
    EXPECT_FALSE(list->topLevelItem(1)->isSelected());

    // "Preview Label": each drawing moved to puts its published PDF in the field
    auto* label = window->findChild<QAction*>("ActionPreviewLabel");
    ASSERT_TRUE(label && label->isEnabled());
    auto* field = window->findChild<QLineEdit*>("EditPDFFilename");
    label->trigger();
    EXPECT_TRUE(field->text().endsWith("Z01.pdf")) << field->text().toStdString();
    window->findChild<QLineEdit*>("EditTnr")->clear(); // every drawing listed
    ASSERT_TRUE(dm->TableTek.Locate("tnr", "K301"));
    // The field is emptied while on K301, so the text found after going back to Z01 must come from
    // the move itself and cannot be left over.
    field->clear();
    ASSERT_TRUE(dm->TableTek.Locate("tnr", "Z01"));
    EXPECT_TRUE(field->text().endsWith("Z01.pdf")) << field->text().toStdString();
    // The same action switches the preview off again. The same three steps follow, and this time
    // the emptied field has to stay empty.
    label->trigger();
    ASSERT_TRUE(dm->TableTek.Locate("tnr", "K301"));
    field->clear();
    ASSERT_TRUE(dm->TableTek.Locate("tnr", "Z01"));
    EXPECT_TRUE(field->text().isEmpty()) << "off: the field stays";
}

TEST_F(VersionsTest, AMissingAuthorFolderIsOfferedAndTheNextImportUsesIt)
{
    ScopedUserInteraction scoped(&answers);
    TFormTavoVersie* window = start();
    ASSERT_NE(window, nullptr);
    addVersion(window, scans.at(0));
    // Takes the archived file of the first version along with the folder, while the publication
    // file stays. That matters for the count of archived files at the end.
    ASSERT_TRUE(QDir(hist).removeRecursively());
    answers.Clear();

    // Declined: nothing made, nothing imported.
    answers.AnswerMessage(mrCancel);
    EXPECT_FALSE(window->Versions().ImportFile(scans.at(1)));
    EXPECT_FALSE(QDir(hist).exists());
    ASSERT_EQ(answers.MessageTexts().size(), 1);
    EXPECT_TRUE(answers.MessageTexts().at(0).startsWith("Map bestaat niet:"))
        << answers.MessageTexts().at(0).toStdString();
    EXPECT_TRUE(answers.MessageTexts().at(0).contains("PK")) << answers.MessageTexts().at(0).toStdString();
    const QString status = window->findChild<QStatusBar*>("StatusBar1")->currentMessage();
    EXPECT_TRUE(status.startsWith("Map niet gevonden:")) << status.toStdString();
    // The tail names what was looked for: project 1001 with its drawings subfolder, phase 05 and
    // author PK, the values of the current drawing.
    EXPECT_TRUE(status.endsWith(",1001+\\tekeningen\\,05,PK")) << status.toStdString();

    // Accepted: the folder is made, this import still stops.
    answers.Clear();
    answers.AnswerMessage(mrOk);
    // False although the folder has been made: agreeing creates the folder and nothing else, and
    // the caller has to start the import again.
    EXPECT_FALSE(window->Versions().ImportFile(scans.at(1)));
    EXPECT_TRUE(QDir(hist).exists());
    EXPECT_TRUE(QDir(hist).isEmpty());

    // The next import finds it (replacing the publication file is asked).
    answers.Clear();
    answers.AnswerMessage(mrYes);
    EXPECT_TRUE(window->Versions().ImportFile(scans.at(1)));
    // The earlier archived file went with the removed folder, so the one file here is from this
    // import. Its second scan also replaced the published Z01.pdf.
    EXPECT_EQ(namesIn(hist).size(), 1);
    EXPECT_EQ(contents(publ + "/Z01.pdf"), "%PDF versie 2") << answers.MessageTexts().join("|").toStdString();
}

namespace {

// The demo as scripts/run leaves it: the demo drawings with the files that
// scripts/demo-drawings writes for them (each drawing's current file, each
// version's archived file) and the new drawings in the user's Tavoport.
class DemoDrawingFiles : public TavoversieTest
{
protected:
    void SetUp() override
    {
        TavoversieTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two roots times two projects make four folders. Each name has the project name behind
        // the number, so the program has to find a project's folder by its number.
        for (const char* root : {"Publ", "Historie"})
            for (const char* p : {"1001 Woonhuis De Linde", "1002 Kantoor Havenstraat"})
                ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/" + root + "/" + p));
        publ = sandbox.tavodrive() + "/Publ/1001 Woonhuis De Linde/tekeningen/RV";
        hist = sandbox.tavodrive() + "/Historie/1001 Woonhuis De Linde/tekeningen/RV";
        tavoport = sandbox.tavodrive() + "/Appdata/Users/testuser/Tavoport";
        // the user's file of the drawing register, as the demo has it
        sandbox.writeFile("Tavodrive/Appdata/Users/testuser/tavo/tavoversie.ini",
                          "[User]\r\nUsername=testuser\r\nMyinitials=PK\r\nAuthor=PK\r\n"
                          "[Location]\r\nImportPath=K:\\Appdata\\Users\\testuser\\Tavoport\r\n");
        // Comes last, because it needs the demo rows in the database and the project folders made
        // above.
        tavotest::WriteDemoDrawingFiles(sandbox, db(), QStringLiteral(TAVO_SOURCE_DIR), tavoport);
    }

    // Takes the command line from the test and, unlike start() of VersionsTest, does not clear the
    // answers; a test that counts messages has to clear them itself.
    TFormTavoVersie* start(const QStringList& args)
    {
        startup = std::make_unique<TTavoVersieStartup>(ProgramSettings(), args, instances.path());
        if (startup->Run() != TVersieStartOutcome::MessageLoop)
            return nullptr;
        dm = startup->DataModule();
        return startup->MainWindow();
    }

    QString publ, hist, tavoport;
    std::unique_ptr<TTavoVersieStartup> startup;
    // Owned by the startup object, and null until start() has returned a window.
    TDataModLodraDAC* dm = nullptr;
};

} // namespace

// Every demo drawing has its current file and every version its archived
// file; "Tavoport" lists the new drawings, and "+ Versie" with one of them
// selected makes it the drawing's new version, in history and publication.
TEST_F(DemoDrawingFiles, ANewVersionTakesTheSelectedTavoportFile)
{
    for (const QString& row : firstColumn("SELECT CONCAT(t.prnr, '|', t.aut, '|', t.tnr) FROM teknrs t")) {
        const QStringList key = row.split('|');
        const QString project = key.at(0) == "1001" ? "1001 Woonhuis De Linde" : "1002 Kantoor Havenstraat";
        EXPECT_TRUE(QFile::exists(sandbox.tavodrive() + "/Publ/" + project + "/tekeningen/" + key.at(1) +
                                  "/" + key.at(2) + ".pdf"))
            << row.toStdString();
    }
    for (const QString& row : firstColumn("SELECT CONCAT(prnr, '|', aut, '|', docid) FROM tekwijz")) {
        const QStringList key = row.split('|');
        const QString project = key.at(0) == "1001" ? "1001 Woonhuis De Linde" : "1002 Kantoor Havenstraat";
        // Takes off the first and last character, the braces: {1001-RV-A101A} is archived as
        // 1001-RV-A101A.pdf.
        const QString bare = key.at(2).mid(1, key.at(2).size() - 2);
        EXPECT_TRUE(QFile::exists(sandbox.tavodrive() + "/Historie/" + project + "/tekeningen/" + key.at(1) +
                                  "/" + bare + ".pdf"))
            << row.toStdString();
    }

    ScopedUserInteraction scoped(&answers);
    TFormTavoVersie* window = start({"1001", "RV", "A101"});
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(current(dm->TableTek, "tnr"), "A101");
    answers.Clear();

    window->findChild<QPushButton*>("ButtonTavoPort")->click();
    EXPECT_TRUE(answers.MessageTexts().isEmpty()) << answers.MessageTexts().join("|").toStdString();
    auto* drop = window->findChild<QTreeWidget*>("ListViewDrop");
    ASSERT_EQ(drop->topLevelItemCount(), 2);
    QTreeWidgetItem* item = drop->topLevelItem(0);
    const QString file = item->data(0, Qt::UserRole + 1).toString(); // the item's file
    ASSERT_TRUE(file.endsWith("A104 Doorsnede A-A.pdf")) << file.toStdString();
    drop->clearSelection();
    item->setSelected(true);
    // Read before the import, as the yardstick for both copies afterwards. The list keeps a path
    // on the drive, which LocalPath turns into one that can be opened here; the check on "%PDF"
    // rules out the "<missing>" marker.
    const QByteArray newFile = contents(LocalPath(file));
    ASSERT_TRUE(newFile.startsWith("%PDF")) << file.toStdString();

    // Replacing the current file of version A is asked and agreed to.
    answers.AnswerMessage(mrOk);
    {
        EditorAnswers editors(window, {[](TFormDBEdit* e) { e->BitBtn1->click(); }});
        window->findChild<QPushButton*>("ButtonAddVersion")->click();
        EXPECT_EQ(editors.Left(), 0);
    }
    // Without IFNULL, a version that has no document id would turn the whole text into NULL and
    // hide its letter.
    const QStringList rows = firstColumn("SELECT CONCAT(wijz, '|', IFNULL(docid, '')) FROM tekwijz "
                                         "WHERE prnr='1001' AND aut='RV' AND tnr='A101' ORDER BY wijz");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), "A|{1001-RV-A101A}");
    ASSERT_TRUE(rows.at(1).startsWith("B|{")) << rows.at(1).toStdString();
    // "B|{" takes three characters and the closing brace one, so the bare id starts at 3 and is
    // four shorter than the text.
    const QString bare = rows.at(1).mid(3, rows.at(1).size() - 4);
    EXPECT_EQ(contents(hist + "/" + bare + ".pdf"), newFile);
    EXPECT_NE(contents(hist + "/1001-RV-A101A.pdf"), newFile) << "version A keeps its own file";
    EXPECT_EQ(contents(publ + "/A101.pdf"), newFile);
    EXPECT_EQ(
        firstColumn("SELECT CONCAT(tekwak, docid) FROM teknrs WHERE prnr='1001' AND aut='RV' AND tnr='A101'"),
        QStringList{"B" + rows.at(1).mid(2)});
    // The tick marks a file that went in; the next test checks that it stays off when the import
    // stops halfway.
    EXPECT_EQ(item->checkState(0), Qt::Checked);
    EXPECT_TRUE(answers.Problems().isEmpty()) << answers.Problems().join("\n").toStdString();
}

// A version whose file could not go in (its history folder was missing and
// not made) leaves the file unticked in the drop list, to be imported later.
TEST_F(DemoDrawingFiles, AFileThatDidNotGoInStaysUnticked)
{
    ASSERT_TRUE(QDir(hist).removeRecursively());
    ScopedUserInteraction scoped(&answers);
    TFormTavoVersie* window = start({"1001", "RV", "A101"});
    ASSERT_NE(window, nullptr);
    window->ListViewDropAddFiles({tavoport + "/A104 Doorsnede A-A.pdf"});
    auto* drop = window->findChild<QTreeWidget*>("ListViewDrop");
    ASSERT_EQ(drop->topLevelItemCount(), 1);
    drop->topLevelItem(0)->setSelected(true);
    answers.Clear();
    // The order matters: replacing the current file is asked first, and the missing history folder
    // comes up after that. Agreeing to the first does not make up for declining the second.
    answers.AnswerMessage(mrOk);     // the current file may be replaced
    answers.AnswerMessage(mrCancel); // the missing history folder is not made
    {
        EditorAnswers editors(window, {[](TFormDBEdit* e) { e->BitBtn1->click(); }});
        window->findChild<QPushButton*>("ButtonAddVersion")->click();
        EXPECT_EQ(editors.Left(), 0);
    }
    EXPECT_TRUE(answers.MessageTexts().join("|").contains("Map bestaat niet:"))
        << answers.MessageTexts().join("|").toStdString();
    // The editor was accepted, but that alone must not tick the file: the tick depends on the file
    // having gone in.
    EXPECT_NE(drop->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_FALSE(QDir(hist).exists());
}

// "+" on the drawings proposes the number after the current one; one that
// the author already has is named in the record editor, which stays open
// for another number.
TEST_F(DemoDrawingFiles, ATakenNumberIsNamedAndTheNewDrawingStaysInTheEditor)
{
    ScopedUserInteraction scoped(&answers);
    TFormTavoVersie* window = start({"1001", "RV", "A101"});
    ASSERT_NE(window, nullptr);
    auto* navigator = window->findChild<TDBNavigator*>("DBNavigatorTek");
    ASSERT_NE(navigator, nullptr);
    answers.Clear();
    QString proposed;
    QStringList shown;
    {
        EditorAnswers editors(window, {[&](TFormDBEdit* e) {
                                  // Read while the new row is still open in the dataset, as the
                                  // number will be different by the time the editor closes.
                                  proposed = current(dm->TableTek, "tnr");
                                  e->BitBtn1->click();
                                  // The messages are copied right after the first attempt, so that
                                  // anything said during the second one cannot blur the check on a
                                  // single message.
                                  shown = answers.MessageTexts();
                                  EXPECT_TRUE(e->isVisible()) << "the editor stays open";
                                  // The number's row is found by its value and not by a fixed
                                  // index. Replacing A102 by the free A103 lets the second click
                                  // store the row and close the editor.
                                  for (int r = 0; r < e->StringGridDB->rowCount(); ++r)
                                      if (e->StringGridDB->item(r, 1) &&
                                          e->StringGridDB->item(r, 1)->text() == "A102")
                                          e->StringGridDB->item(r, 1)->setText("A103");
                                  e->BitBtn1->click();
                              }});
        navigator->Button(nbInsert)->click();
        EXPECT_EQ(editors.Left(), 0);
    }
    EXPECT_EQ(proposed, "A102");
    ASSERT_EQ(shown.size(), 1) << shown.join("|").toStdString();
    EXPECT_TRUE(shown.at(0).contains("Tekeningnummer A102 bestaat al bij project 1001, auteur RV"))
        << shown.at(0).toStdString();
    // The user must get the program's own sentence with number, project and author, and not the
    // database's text about a duplicate key.
    EXPECT_FALSE(shown.at(0).contains("Duplicate")) << shown.at(0).toStdString();
    // Nobody typed a subject, so the one stored under A103 was already filled in when the editor
    // opened. The next check shows that the existing A102 was not overwritten by the refused
    // attempt.
    EXPECT_EQ(firstColumn("SELECT onderw FROM teknrs WHERE prnr='1001' AND aut='RV' AND tnr='A103'"),
              QStringList{"Funderingsplan"});
    EXPECT_EQ(firstColumn("SELECT onderw FROM teknrs WHERE prnr='1001' AND aut='RV' AND tnr='A102'"),
              QStringList{"Balklagen verdieping"});
}
