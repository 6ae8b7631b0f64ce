/*
 * Checks how document names, numbers and panel values follow from a stream label, a record panel,
 * a grid record and the number registers in a database. WindowState answers the questions
 * TDocumentNames asks of the window, so a test sets a label, a panel row or a register's last
 * number and then asks for a name. A full name is the folder, project number, letter, number, two
 * underscores, subject and extension. A refusal comes back as an empty string or false, often with
 * a text in ui, which is why loops that compare messages clear ui on each pass.
 */
#include "mainwindow/documentnames.h"

#include "database/documentnumbers.h"
#include "database/registertest.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/currentproject.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "support/freshsettings.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

using namespace tavo;

namespace {

// Compared as a whole string, so a change to the wording of this message in the program has to be
// made here too.
const QString kErrorText = QStringLiteral("RaiseErrorFout in documentnaam: svp melden!");

// The main window as the names see it: a stream label, a record panel, a
// grid dataset and project folders in a sandbox Tavodrive.
class WindowState : public TDocumentNameServices
{
public:
    QString tab = QStringLiteral("Ingekomen");
    QSqlDatabase database;
    // The project the window works on.
    TUserSettings user;
    TMyclouds clouds;
    // Built from user and clouds, so it has to stay declared after both: members are initialised
    // in order of declaration.
    TCurrentProject project{user, clouds};
    // Five-digit project numbers, four-digit document numbers.
    TSystemSettings system;
    // Makes 12345 the current project, the number that ForceDocumentData falls back to. A width of
    // 4 pads 42 to 0042 and puts the end of a register at 9999.
    WindowState()
    {
        user.Edit()->MyLastProject = QStringLiteral("12345");
        auto edit = system.Edit();
        edit->Def_prnrbr = 5;
        edit->Def_nrbr = 4;
    }
    // Keyed by project number. A number without an entry yields an empty string, which is how a
    // test gets a project without a folder.
    QMap<QString, QString> folders;
    QMap<QString, QString> publFolders;
    // Rows that were not set read as empty. SetPanelValue writes into this same map, so a test can
    // read back what ForceDocumentData changed.
    QMap<int, QString> panel;
    // Not owned: it points at a Dataset local to a test, and stays null in tests that need no grid
    // record.
    Dataset* grid = nullptr;
    int shown = 0;

    QString Tabname() const override { return tab; }
    QSqlDatabase Database() const override { return database; }
    QString ProjectSubdir(const QString& Aprnr) override { return folders.value(Aprnr); }
    QString ProjectPublSubdir(const QString& Aprnr) override { return publFolders.value(Aprnr); }
    QString PanelValue(int row) const override { return panel.value(row); }
    void SetPanelValue(int row, const QString& value) override { panel[row] = value; }
    Dataset* GridDataset() const override { return grid; }
    void Showrecord() override { ++shown; }
};

class DocumentNames : public tavotest::RegisterTest
{
protected:
    // The base part comes first because db() is used right after it.
    void SetUp() override
    {
        RegisterTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // tested here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        state.database = db();
        folder = makeFolder("Tekst/12345 Kantoor");
        state.folders["12345"] = folder;
        state.publFolders["12345"] = makeFolder("Publ/12345 Kantoor");
    }

    void TearDown() override
    {
        // QSqlDatabase handles share one connection, and Qt expects no handle to be left when a
        // connection is removed. This copy is therefore dropped before the base class cleans up.
        state.database = QSqlDatabase();
        RegisterTest::TearDown();
    }

    // Returns the path with a closing slash, since the expected names are made by appending
    // directly to it.
    QString makeFolder(const QString& relative)
    {
        const QString path = sandbox.tavodrive() + "/" + relative;
        EXPECT_TRUE(QDir().mkpath(path));
        return path + "/";
    }

    // Leaves the register with exactly one row, or with none when nummer is empty, so that row is
    // also the highest number. The table name is pasted into the SQL because a placeholder can
    // only bind a value.
    void setLast(const QString& table, const QString& nummer)
    {
        exec("DELETE FROM " + table);
        if (nummer.isEmpty())
            return;
        QSqlQuery q(db());
        q.prepare("INSERT INTO " + table + " (nummer, lt, prnr) VALUES (?, 'i', '12345')");
        q.addBindValue(nummer);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    tavotest::Sandbox sandbox;
    WindowState state;
    // Takes parts of state, so state has to be declared above it.
    TDocumentNames names{state, state.project, state.system};
    QString folder;
};

// ---- the name of a new document ----

TEST_F(DocumentNames, NewNameFromPanelSubjectAndExtension)
{
    setLast("i_nrs", "0041");
    struct Row
    {
        const char* betr;
        const char* ext;
        const char* name; // in the project folder
    };
    // Characters that cannot stand in a file name become underscores, dots included, and leading
    // dots and underscores go: "../../Appdata/tavo.ini" ends as "Appdata_tavo.ini". If the subject
    // then ends in the extension with an underscore for its dot, the dot is restored: "a/b:c.docx"
    // becomes "a_b_c_docx" and then "a_b_c.docx". That match is case-sensitive, so "Offerte.pdf"
    // with ".PDF" keeps "_pdf" and gets ".PDF" after it.
    const Row rows[] = {
        {"Offerte dak.pdf", ".pdf", "12345i0042__Offerte dak.pdf"},
        {"a/b:c.docx", ".docx", "12345i0042__a_b_c.docx"},
        {"_.intro", ".pdf", "12345i0042__intro.pdf"},
        {"Offerte", ".PDF", "12345i0042__Offerte.PDF"},
        {"Offerte.pdf", ".PDF", "12345i0042__Offerte_pdf.PDF"},
        {"", ".pdf", "12345i0042__.pdf"},
        {"Brief *?|\"<>% van 3 mei", ".odt", "12345i0042__Brief _______ van 3 mei.odt"},
        {"../../Appdata/tavo.ini", ".ini", "12345i0042__Appdata_tavo.ini"},
        {"..\\..\\x", "", "12345i0042__x"},
    };
    for (const Row& r : rows) {
        // The subject is read from the panel; the text passed as last argument appears in none of
        // the expected names.
        state.panel[kPanelRowBetr] = QString::fromUtf8(r.betr);
        const QString name =
            names.GetNewDocFilenameExt("12345", "i", QString::fromUtf8(r.ext), "niet gebruikt");
        EXPECT_EQ(name, folder + QString::fromUtf8(r.name)) << r.betr;
        // The name is a file of the project folder and can be written there.
        EXPECT_EQ(QFileInfo(name).absolutePath() + "/", folder) << r.betr;
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << r.betr;
    }
    state.panel[kPanelRowBetr] = "Offerte dak.pdf";
    // Without an extension argument there is no ending to restore, so the subject's own dot stays
    // an underscore.
    EXPECT_EQ(names.GetNewDocFilename("12345", "i", "x"), folder + "12345i0042__Offerte dak_pdf");
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
}

TEST_F(DocumentNames, RegisterAndLetterFollowTheStream)
{
    // Different last numbers in the two registers show which one was read: 0042 can only come from
    // i_nrs and 0108 only from w_nrs.
    setLast("i_nrs", "0041");
    setLast("w_nrs", "0107");
    state.panel[kPanelRowBetr] = "Brief";
    struct Row
    {
        const char* tab;
        const char* next; // "" = refused
        const char* last;
    };
    // The label picks the register, while the letter x is passed in and kept as it is. Labels are
    // matched with case, so "ingekomen" is refused like a stream without documents.
    const Row rows[] = {
        {"Ingekomen", "12345x0042__Brief.pdf", "12345x0041__Brief.pdf"},
        {"Uitgegaan", "12345x0108__Brief.pdf", "12345x0107__Brief.pdf"},
        {"Correspondentie", "12345x0108__Brief.pdf", "12345x0107__Brief.pdf"},
        {"Acties", "", ""},
        {"Tekeningen", "", ""},
        {"ingekomen", "", ""},
    };
    for (const Row& r : rows) {
        ui.Clear();
        state.tab = QString::fromUtf8(r.tab);
        const bool refused = QString::fromUtf8(r.next).isEmpty();
        const QString next = refused ? QString() : folder + QString::fromUtf8(r.next);
        const QString last = refused ? QString() : folder + QString::fromUtf8(r.last);
        EXPECT_EQ(names.GetNewDocFilenameExt("12345", "x", ".pdf", ""), next) << r.tab;
        // This call takes no extension, so the test adds one, except on a refusal, where the
        // result must stay empty.
        EXPECT_EQ(names.GetThisDocFilename("12345", "x", "") + (refused ? "" : ".pdf"), last) << r.tab;
        EXPECT_EQ(names.GetThisDocFilenameExt("x", "", ".pdf"), last) << r.tab;
        EXPECT_EQ(names.GetCurrentDocFilename("s"), "") << r.tab; // no grid record
        // Four calls were made, and each reports a refused stream once. On an accepted stream the
        // missing grid record gives an empty name without any message.
        EXPECT_EQ(ui.MessageTexts(), refused ? QStringList(4, kErrorText) : QStringList{}) << r.tab;
    }
}

TEST_F(DocumentNames, NumbersAtTheEdgesOfTheRegister)
{
    state.panel[kPanelRowBetr] = "Brief";
    state.panel[kPanelRowPrnr] = "12345";
    struct Row
    {
        const char* last; // highest number in i_nrs, "" = empty register
        const char* next; // "" = no number: an error, nothing numbered
    };
    // With four digits 9998 still leads to 9999, but 9999 would need 10000 and 12345 is already
    // too long. An empty register starts at 0001.
    const Row rows[] = {
        {"", "0001"}, {"0041", "0042"}, {"0099", "0100"}, {"9998", "9999"}, {"9999", ""}, {"12345", ""},
    };
    for (const Row& r : rows) {
        ui.Clear();
        setLast("i_nrs", QString::fromUtf8(r.last));
        const QString next = QString::fromUtf8(r.next);
        const QString expected = next.isEmpty() ? QString() : folder + "12345i" + next + "__Brief.doc";
        EXPECT_EQ(names.GetNewDocFilenameExt("12345", "i", ".doc", ""), expected) << r.last;

        // A marker that has to survive a refusal: ForceDocumentData may only overwrite the number
        // row when it has a number to give.
        state.panel[kPanelRowNummer] = "vorig";
        // Expects the same number as the name above, because asking for a name does not take the
        // number; only a new row in the register moves it on.
        EXPECT_EQ(names.ForceDocumentData(), !next.isEmpty()) << r.last;
        EXPECT_EQ(state.panel[kPanelRowNummer], next.isEmpty() ? QString("vorig") : next) << r.last;
        // A refused number is reported, both times.
        const QString refusal =
            QString("Het documentnummer na %1 past niet in 4 cijfers: er is geen nummer gegeven").arg(r.last);
        EXPECT_EQ(ui.MessageTexts(), next.isEmpty() ? QStringList(2, refusal) : QStringList{}) << r.last;
    }
}

// Without the register no number is given (0001 would name a document that
// exists): no name, and the user is told; an empty register on a live
// connection still starts at 0001.
TEST_F(DocumentNames, WithoutConnectionNoNumberIsGiven)
{
    setLast("i_nrs", "0041");
    state.panel[kPanelRowBetr] = "Brief";
    // A second handle to the same connection, so closing it also cuts off the handle held by
    // state, and open() further down brings both back.
    QSqlDatabase closed = db();
    closed.close();
    EXPECT_EQ(names.LastDocumentNumberStr("teknrs", "i_nrs"), "");
    EXPECT_EQ(names.GetNewDocFilenameExt("12345", "i", ".doc", ""), "");
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(ui.MessageTexts().first().startsWith("Geen verbinding met de database"))
        << ui.MessageTexts().first().toStdString();

    ASSERT_TRUE(closed.open());
    setLast("i_nrs", "");
    EXPECT_EQ(names.GetNewDocFilenameExt("12345", "i", ".doc", ""), folder + "12345i0001__Brief.doc");
}

TEST_F(DocumentNames, ThisDocumentIsTheOneJustRegistered)
{
    state.panel[kPanelRowBetr] = "Verslag";
    // An empty register has no document to name.
    EXPECT_EQ(names.GetThisDocFilename("12345", "i", ""), "");
    EXPECT_EQ(names.LastDocumentNumberStr("teknrs", "i_nrs"), "");

    QString nummer, error;
    // The row inserted here makes 0001 the last number, so from now on "this" document is 0001 and
    // the "new" one is 0002.
    ASSERT_TRUE(InsertDocumentWithNextNumber(db(), "i_nrs", {{"prnr", "12345"}, {"lt", "i"}}, &nummer, &error,
                                             state.system.Get()))
        << error.toStdString();
    EXPECT_EQ(nummer, "0001");
    EXPECT_EQ(names.LastDocumentNumberStr("teknrs", "i_nrs"), "0001");
    EXPECT_EQ(names.GetThisDocFilenameExt("i", "", ".docx"), folder + "12345i0001__Verslag.docx");
    EXPECT_EQ(names.GetNewDocFilenameExt("12345", "i", ".docx", ""), folder + "12345i0002__Verslag.docx");
    // "teknrs" is accepted as first argument above but throws as second, the place of the register
    // to read.
    EXPECT_THROW(names.LastDocumentNumberStr("teknrs", "teknrs"), EDocumentNumberError);
}

TEST_F(DocumentNames, NoProjectFolderNoName)
{
    setLast("i_nrs", "0041");
    EXPECT_EQ(names.GetNewDocFilenameExt("99999", "i", ".pdf", ""), "");
    // GetThisDocFilenameExt takes no project number but uses the current project, so that has to
    // change to reach the project without a folder.
    state.project.SetProject("99999");
    EXPECT_EQ(names.GetThisDocFilenameExt("i", "", ".pdf"), "");
}

// ---- the panel of a new document ----

TEST_F(DocumentNames, ForceDocumentDataMakesThePanelConsistent)
{
    setLast("i_nrs", "0041");
    setLast("w_nrs", "0107");
    struct Row
    {
        const char* tab;
        const char* prnr; // panel row before
        const char* lt;
        const char* expectPrnr;
        const char* expectLt;
        const char* expectNummer;
        bool message;
    };
    // The first word of the project row counts and must be exactly five digits: "12345 Kantoor
    // Delft" gives 12345, while "123", "12.45" and "123456" are replaced by the current project
    // with a message. 67890 is kept although it is not the current project. An empty letter
    // becomes i or o after the stream, but a given one stays, and the number follows the stream
    // and not the letter: "o" under Ingekomen still gets 0042.
    const Row rows[] = {
        {"Ingekomen", "12345 Kantoor Delft", "", "12345", "i", "0042", false},
        {"Uitgegaan", "  12345", "", "12345", "o", "0108", false},
        {"Correspondentie", "67890", "x", "67890", "x", "0108", false},
        {"Correspondentie", "123", "x", "12345", "x", "0108", true},
        {"Ingekomen", "", "", "12345", "i", "0042", true},
        {"Ingekomen", "12.45", "o", "12345", "o", "0042", true},
        {"Uitgegaan", "123456", "", "12345", "o", "0108", true},
    };
    for (const Row& r : rows) {
        ui.Clear();
        state.tab = QString::fromUtf8(r.tab);
        // Clears what the previous row left, since a letter still in the panel would be kept
        // instead of filled in.
        state.panel.clear();
        state.panel[kPanelRowPrnr] = QString::fromUtf8(r.prnr);
        state.panel[kPanelRowLt] = QString::fromUtf8(r.lt);
        // True for the corrected rows as well: replacing the project number is reported but does
        // not count as a failure.
        EXPECT_TRUE(names.ForceDocumentData()) << r.prnr;
        EXPECT_EQ(state.panel[kPanelRowPrnr], QString::fromUtf8(r.expectPrnr)) << r.prnr;
        EXPECT_EQ(state.panel[kPanelRowLt], QString::fromUtf8(r.expectLt)) << r.prnr;
        EXPECT_EQ(state.panel[kPanelRowNummer], QString::fromUtf8(r.expectNummer)) << r.prnr;
        const QStringList expected =
            r.message ? QStringList{QString("Geen Projectnr \"%1\" opgegeven, nu op 12345 gezet")
                                        .arg(QString::fromUtf8(r.prnr).simplified().section(' ', 0, 0))}
                      : QStringList{};
        EXPECT_EQ(ui.MessageTexts(), expected) << r.prnr;
    }
}

// ---- names of the grid's current record ----

TEST_F(DocumentNames, CurrentAndPublicationNamesOfTheGridRecord)
{
    exec("INSERT INTO i_nrs (nummer, lt, prnr) VALUES ('0007', 'i', '12345')");
    Dataset ds(db());
    state.grid = &ds;
    // An open dataset without rows has no current record, and both names must then be empty.
    ASSERT_TRUE(ds.Open("SELECT * FROM i_nrs WHERE nummer = 'none'")) << ds.LastError().toStdString();
    EXPECT_EQ(names.GetCurrentDocFilename("foto.jpg"), "");
    EXPECT_EQ(names.GetPublDocFilename("", "pano.html"), "");
    ASSERT_TRUE(ds.Open("SELECT * FROM i_nrs")) << ds.LastError().toStdString();

    QStringList log;
    TavoHooks hooks;
    hooks.logLine = [&log](const QString& line) { log << line; };
    InstallHooks(hooks);

    // The subject is kept as given (dots and all), but cannot leave the folder.
    EXPECT_EQ(names.GetCurrentDocFilename("foto 1.JPG"), folder + "12345i0007__foto 1.JPG");
    EXPECT_EQ(names.GetCurrentDocFilename("../../x.jpg"), folder + "12345i0007__.._.._x.jpg");
    // Looks for a whole log entry, so the logged path must stop at the document key, before the
    // underscores and the subject.
    EXPECT_TRUE(log.contains("GetCurrentDocFilename=" + folder + "12345i0007"));

    const QString publ = state.publFolders["12345"];
    // Only the part after the last slash or backslash is used, so all three give the same name.
    // The first argument leaves no trace in it.
    const QString names2[] = {"panoramaframe.html", "C:\\temp\\panoramaframe.html",
                              "/tmp/panoramaframe.html"};
    for (const QString& n : names2)
        EXPECT_EQ(names.GetPublDocFilename("genegeerd", n), publ + "12345i0007__panoramaframe.html")
            << n.toStdString();

    // Off a document stream only the publication name is given.
    ui.Clear();
    state.tab = "Acties";
    EXPECT_EQ(names.GetCurrentDocFilename("LinkImage.html"), "");
    EXPECT_EQ(ui.MessageTexts(), QStringList{kErrorText});
    EXPECT_EQ(names.GetPublDocFilename("", "x.html"), publ + "12345i0007__x.html");
}

TEST_F(DocumentNames, NewDocumentIsFillsTheAppendedRecord)
{
    Dataset ds(db());
    // No grid is set yet, so there is no record to fill and the call returns false.
    EXPECT_FALSE(names.NewDocumentIs("12345", "0003", "Dak", "Offerte", "2026-12-17", "Bouwbedrijf", "PK",
                                     "A", "1", "i"));
    state.grid = &ds;
    ASSERT_TRUE(ds.Open("SELECT * FROM i_nrs")) << ds.LastError().toStdString();
    // NewDocumentIs fills a record that is already being appended. The caller has to append before
    // it and post after it.
    ASSERT_TRUE(ds.Append());
    EXPECT_TRUE(names.NewDocumentIs("12345", "0003", "Dak", "Offerte", "2026-12-17", "Bouwbedrijf", "PK", "A",
                                    "1", "i"));
    // One in total, so the refused call above did not show a record.
    EXPECT_EQ(state.shown, 1);
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT prnr, nummer, lt, p, s, aut, aan, datum, betr, thema FROM i_nrs"));
    ASSERT_TRUE(q.next());
    // In the column order of the query, which differs from the argument order: "A" and "1" are
    // passed in that order but land in s and p.
    const QStringList expected{"12345", "0003",        "i",          "1",       "A",
                               "PK",    "Bouwbedrijf", "2026-12-17", "Offerte", "Dak"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(q.value(i).toString(), expected[i]) << i;
}

// ---- small routines ----

TEST(DocumentNameRoutines, ExtensionGuard)
{
    struct Row
    {
        const char* name;
        const char* ext;
        const char* result;
    };
    // An ending is only rewritten if it equals the extension in the same case. With an empty
    // extension nothing changes, even for a name that ends in "_pdf".
    const Row rows[] = {
        {"x__a_b_c_docx", ".docx", "x__a_b_c.docx"},
        {"x__Offerte", ".PDF", "x__Offerte.PDF"},
        {"x__Offerte_pdf", ".PDF", "x__Offerte_pdf.PDF"},
        {"x__", ".pdf", "x__.pdf"},
        {"x__pdf", "", "x__pdf"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AppendExtensionGuarded(r.name, r.ext), QString::fromUtf8(r.result)) << r.name << r.ext;
    EXPECT_EQ(DocumentKey("12345", "i", "0042"), "12345i0042");
    // Each part is cleaned by itself: slashes become underscores but dots stay, so "../1" gives
    // ".._1" and "/" gives "_".
    EXPECT_EQ(DocumentKey("../1", "/", "0042"), ".._1_0042");
}

TEST(DocumentNameRoutines, ExpertMessageFolderPickAndFolderList)
{
    tavotest::Sandbox sandbox;
    ScriptedUserInteraction ui;
    ScopedUserInteraction scoped(&ui);
    for (const bool expert : {false, true}) {
        ui.Clear();
        QStringList log;
        TavoHooks hooks;
        hooks.logLine = [&log](const QString& line) { log << line; };
        hooks.expertMode = [expert] { return expert; };
        InstallHooks(hooks);
        LogExpertMessage("Query: SELECT 1");
        EXPECT_EQ(log, QStringList{"Query: SELECT 1"});
        // The log gets the line in both modes; the user sees it only in expert mode.
        EXPECT_EQ(ui.MessageTexts(), expert ? QStringList{"Query: SELECT 1"} : QStringList{});
    }
    // The installed hook refers to a log list that ended with its loop pass, so it has to go
    // before anything else logs.
    ResetHooks();

    // Answers are used up in the order given, and the empty one must come back as an empty path.
    ui.AnswerFolder(sandbox.tavodrive()).AnswerFolder("");
    EXPECT_EQ(SelectFolderDialog("Kies map"), sandbox.tavodrive());
    EXPECT_EQ(SelectFolderDialog("Kies map"), "");
    ASSERT_FALSE(ui.Prompts().isEmpty());
    EXPECT_EQ(ui.Prompts().last().text, "Kies map");

    tavotest::FreshProgramSettings();
    ProgramSettings().ThisUser.Edit()->MyLastProject = "12345 Kantoor";
    TCurrentProject project(ProgramSettings().ThisUser, ProgramSettings().MyClouds);
    const auto lookup = [](const QString& key, QString& value) {
        if (key.compare("foto", Qt::CaseInsensitive) != 0)
            return false;
        // The expected folder ends before the percent sign, so the text after it must be cut off.
        value = "K:\\Foto\\12345 Kantoor%hier niet";
        return true;
    };
    EXPECT_EQ(ProjectFolderFromDirsList(project, "Bestaat niet", lookup),
              "<> niet gevonden in Drive:Nodrive");
    // An empty lookup function must be handled like a key that is not found, not called.
    EXPECT_EQ(ProjectFolderFromDirsList(project, "Foto", {}), "<> niet gevonden in Drive:Nodrive");
    EXPECT_EQ(ProjectFolderFromDirsList(project, "Foto", lookup), "K:\\Foto\\12345 Kantoor");
}

} // namespace
