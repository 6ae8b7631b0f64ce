// The office's jobs in `tavo`, each done as a user does it on the demo that
// scripts/run gives a newcomer (its real start-up chain, its buttons, keys and
// drops), and checked where the office looks: the rows in MariaDB, the
// files on the Tavodrive and the user's settings file.

#include "mainwindow/demoprogram.h"
#include "mainwindow/importlist_ui.h"
#include "mainwindow/tavoprocess.h"
#include "support/droppedfiles.h"

#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "database/recordpanel.h"
#include "database/recordpanel_ui.h"
#include "foundation/dbgrid_ui.h"
#include "platform/dataset.h"

#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <csignal>
#include <sys/types.h>

using namespace tavo;

namespace {

const QString kProject = QStringLiteral("1001 Woonhuis De Linde");

class TavoJobTest : public tavotest::DemoProgramTest
{
protected:
    QString one(const QString& sql) { return firstColumn(sql).value(0, QStringLiteral("<none>")); }
    QStringList column(const QString& sql)
    {
        QStringList values;
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        while (q.next())
            values << q.value(0).toString();
        return values;
    }

    // A real PDF of one page with the text, as a scanner or a mail gives it.
    QString writePdf(const QString& relative, const QString& text)
    {
        return tavotest::WritePdf(sandbox.root() + "/" + relative, text);
    }

    static QByteArray md5(const QString& path) { return tavotest::Md5(path); }

    // Dropped from the desktop: the drag enters, then drops.
    static void drop(QTreeWidget* list, const QStringList& files)
    {
        ASSERT_TRUE(tavotest::DropFiles(list->viewport(), files));
    }

    // The names of the files waiting on the deletion list.
    static QStringList trashNames(TFormPIndex& form)
    {
        QStringList names;
        auto* trash = form.findChild<QTreeWidget*>("ListViewTrash");
        EXPECT_NE(trash, nullptr);
        for (int i = 0; trash && i < trash->topLevelItemCount(); ++i)
            names << QFileInfo(trash->topLevelItem(i)->text(0)).fileName();
        return names;
    }
};

} // namespace

// Open the demo project, go through each stream, search the incoming
// register and change a document's subject in the record panel: each stream
// shows the project's rows of its register, the search leaves the matching
// ones, and the changed subject is in the row, the other fields as they were
// and no row more or less.
TEST_F(TavoJobTest, BrowseEachStreamSearchAndEditAFieldInTheRecordPanel)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    Dataset& ds = form->Datamodule()->QueryTavo;
    auto* label = form->findChild<QLabel*>("LabelMenu");

    const struct
    {
        const char* action;
        const char* label;
        const char* count; // the project's rows of the stream's register
    } streams[] = {
        {"ActionUit", "Uitgegaan", "SELECT COUNT(*) FROM w_nrs WHERE prnr = '1001'"},
        {"ActionTaak", "Acties", "SELECT COUNT(*) FROM takenmemo WHERE prnr = '1001'"},
        {"ActionTekeningen", "Tekeningen", "SELECT COUNT(*) FROM teknrs WHERE prnr = '1001'"},
        {"ActionIngekomen", "Ingekomen", "SELECT COUNT(*) FROM i_nrs WHERE prnr = '1001'"},
    };
    for (const auto& s : streams) {
        SCOPED_TRACE(s.label);
        form->findChild<QAction*>(s.action)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(label->text(), s.label);
        ASSERT_TRUE(ds.Active());
        EXPECT_GT(ds.RecordCount(), 0);
        EXPECT_EQ(QString::number(ds.RecordCount()), one(s.count));
    }
    ASSERT_EQ(label->text(), "Ingekomen");
    const int all = ds.RecordCount();
    const QString rowsBefore = one("SELECT COUNT(*) FROM i_nrs");

    // The search typed into the search box filters the grid while typing.
    auto* search = form->findChild<QComboBox*>("ComboboxTextSearch");
    ASSERT_NE(search, nullptr);
    search->setFocus();
    QTest::keyClicks(search->lineEdit(), "fundering");
    QTRY_VERIFY_WITH_TIMEOUT(ds.Filtered(), 5000);
    const QStringList matching =
        column("SELECT nummer FROM i_nrs WHERE prnr = '1001' AND betr LIKE '%fundering%' ORDER BY nummer");
    ASSERT_FALSE(matching.isEmpty());
    EXPECT_EQ(QString::number(ds.RecordCount()), QString::number(matching.size()));
    ds.First();
    EXPECT_TRUE(ds.FieldByName("betr")->AsString().contains("fundering", Qt::CaseInsensitive))
        << ds.FieldByName("betr")->AsString().toStdString();
    tavotest::saveScreenshot(*form, "job-tavo-search");

    // The found document's subject changed in the record panel and posted
    // with the navigator's button.
    const QString nummer = ds.FieldByName("nummer")->AsString();
    const QString where = QStringLiteral(" FROM i_nrs WHERE nummer = '%1' AND prnr = '1001'").arg(nummer);
    const QString othersBefore = one("SELECT CONCAT_WS('|', lt, aan, datum, thema, s, docid)" + where);
    TRecordPanel* panel = form->RecordPanelWidget();
    QTableWidget* grid = panel->Grid();
    grid->setFocus();
    grid->setCurrentCell(kRowBetr, 1);
    panel->StringGridDBDblClick();
    ASSERT_EQ(ds.State(), DatasetState::Edit);
    grid->editItem(grid->item(kRowBetr, 1));
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Berekening fundering, herzien na sondering"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the user's next click comes after the window has handled the key
    auto* post = form->findChild<TGridPage*>("GridPage")->DBNavigator1->Button(nbPost);
    ASSERT_NE(post, nullptr);
    // Clicked with the mouse: the focus leaves the panel for the button.
    QTest::mouseClick(post, Qt::LeftButton);
    EXPECT_EQ(ds.State(), DatasetState::Browse) << form->StatusText().toStdString();
    EXPECT_EQ(one("SELECT betr" + where), "Berekening fundering, herzien na sondering")
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(one("SELECT CONCAT_WS('|', lt, aan, datum, thema, s, docid)" + where), othersBefore);
    EXPECT_EQ(one("SELECT COUNT(*) FROM i_nrs"), rowsBefore);
    EXPECT_EQ(one("SELECT COUNT(*) FROM i_nrs WHERE betr IS NULL OR betr = ''"), "0");

    // The search cleared: every row of the stream again.
    search->lineEdit()->selectAll();
    QTest::keyClick(search->lineEdit(), Qt::Key_Delete);
    QTRY_COMPARE_WITH_TIMEOUT(ds.RecordCount(), all, 5000);
    form->close();
}

// A PDF dropped on the import list, filed with "Import" and "Confirm", then
// five dropped together and filed with "Import Bulkselectie": each is a
// numbered copy on the Tavodrive, byte for byte, with its own row, and the
// dropped files wait on the deletion list.
TEST_F(TavoJobTest, FileADroppedPdfAndABulkOfFive)
{
    const QString single = writePdf("Downloads/Offerte dakkapel.pdf", "Offerte dakkapel");
    QStringList five;
    for (int i = 1; i <= 5; ++i)
        five << writePdf(QStringLiteral("Scans/Scan bouwtekening %1.pdf").arg(i),
                         QStringLiteral("Scan bouwtekening %1").arg(i));
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");
    auto* imports = form->findChild<TImportList*>("ImportList");
    ASSERT_NE(imports, nullptr);
    QTreeWidget* list = imports->ListViewDrop();
    const QString folder = sandbox.tavodrive() + "/Ingekomen/" + kProject;
    const QStringList numbersBefore = column("SELECT nummer FROM i_nrs ORDER BY nummer");
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files, QDir::Name);

    // The new rows and files since the start, by number.
    auto newNumbers = [&] {
        QStringList now = column("SELECT nummer FROM i_nrs ORDER BY nummer");
        for (const QString& n : numbersBefore)
            now.removeOne(n);
        return now;
    };
    auto newFiles = [&] {
        QStringList now = QDir(folder).entryList(QDir::Files, QDir::Name);
        for (const QString& n : filesBefore)
            now.removeOne(n);
        return now;
    };
    // The filed copy of a source: "<project number>i<number>__<name>".
    auto checkFiled = [&](const QString& source, const QString& nummer) {
        SCOPED_TRACE(source.toStdString());
        const QString name = QStringLiteral("1001i%1__%2").arg(nummer, QFileInfo(source).fileName());
        EXPECT_TRUE(QFile::exists(folder + "/" + name)) << newFiles().join('|').toStdString();
        EXPECT_EQ(md5(folder + "/" + name), md5(source));
        EXPECT_EQ(one("SELECT CONCAT_WS('|', lt, prnr) FROM i_nrs WHERE nummer = '" + nummer + "'"),
                  "i|1001");
        EXPECT_NE(one("SELECT COALESCE(betr, '') FROM i_nrs WHERE nummer = '" + nummer + "'"), "");
        EXPECT_TRUE(QFile::exists(source)) << "the source stays until the deletion list is cleared";
    };

    // ---- one dropped PDF ----
    drop(list, {single});
    ASSERT_EQ(list->topLevelItemCount(), 1);
    imports->ImportButton()->click();
    ASSERT_EQ(imports->ImportButton()->text(), "Confirm") << ui.MessageTexts().join('|').toStdString();
    tavotest::saveScreenshot(*form, "job-tavo-file-confirm");
    imports->ImportButton()->click();
    QApplication::processEvents();
    const QStringList firstNew = newNumbers();
    ASSERT_EQ(firstNew.size(), 1) << ui.MessageTexts().join('|').toStdString();
    checkFiled(single, firstNew.first());
    EXPECT_EQ(newFiles().size(), 1) << newFiles().join('|').toStdString();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(trashNames(*form), QStringList{"Offerte dakkapel.pdf"});

    // ---- a bulk of five ----
    drop(list, five);
    ASSERT_EQ(list->topLevelItemCount(), 5);
    auto* bulk = form->findChild<QAction*>("ActionImportBulkSelectie");
    ASSERT_NE(bulk, nullptr);
    list->selectAll();
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    form->findChild<QAction*>("MenuFileDecompose")->trigger();
    ASSERT_TRUE(bulk->isEnabled());
    list->selectAll();
    bulk->trigger();
    QApplication::processEvents();
    EXPECT_EQ(list->topLevelItemCount(), 0) << ui.MessageTexts().join('|').toStdString();
    QStringList bulkNew = newNumbers();
    bulkNew.removeOne(firstNew.first());
    ASSERT_EQ(bulkNew.size(), 5) << ui.MessageTexts().join('|').toStdString();
    // Five numbers in a row after the single one, in the list's order.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bulkNew[i].toInt(), firstNew.first().toInt() + 1 + i);
        checkFiled(five[i], bulkNew[i]);
    }
    EXPECT_EQ(newFiles().size(), 6) << newFiles().join('|').toStdString();
    QStringList trash = trashNames(*form);
    trash.sort();
    EXPECT_EQ(trash,
              (QStringList{"Offerte dakkapel.pdf", "Scan bouwtekening 1.pdf", "Scan bouwtekening 2.pdf",
                           "Scan bouwtekening 3.pdf", "Scan bouwtekening 4.pdf", "Scan bouwtekening 5.pdf"}));
    // No empty row came with them.
    EXPECT_EQ(one("SELECT COUNT(*) FROM i_nrs WHERE betr IS NULL OR betr = ''"), "0");
    tavotest::saveScreenshot(*form, "job-tavo-bulk-filed");
    form->close();
}

// `tavo` itself as a process on the demo: closed normally and started again,
// then killed (kill -9) while it runs and started again. Every start shows the
// same filled grid, as a first start (a killed run leaves no instance behind
// that the next start would wait for), the user's settings file stays whole
// with the user's place in it, and the registers keep their rows.
TEST_F(TavoJobTest, RestartsAfterANormalCloseAndAfterAKill)
{
    ASSERT_TRUE(QFileInfo(tavotest::tavoProgramFile()).isExecutable()) << "tavo is not built";
    const QString runtimeDir = sandbox.root() + "/run";
    ASSERT_TRUE(QDir().mkpath(runtimeDir));
    const QString settings = sandbox.tavodrive() + "/Appdata/Users/testuser/TAVO/tavo.ini";
    const QString rows = "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM i_nrs), (SELECT COUNT(*) FROM w_nrs), "
                         "(SELECT COUNT(*) FROM adres), (SELECT COUNT(*) FROM teknrs))";
    const QString rowsBefore = one(rows);
    static const QRegularExpression shown("tavo: shown, grid rows (\\d+)");
    const QStringList env = {"TAVO_QUIT_WHEN_SHOWN=1", "XDG_RUNTIME_DIR=" + runtimeDir};

    auto settingsText = [&] {
        QFile f(settings);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    };
    // A start to its window, then ended as a user closes it: the grid's rows.
    auto startAndClose = [&](const char* what) {
        SCOPED_TRACE(what);
        int exitCode = -2;
        const QString err = tavotest::runTavo(env, exitCode);
        EXPECT_EQ(exitCode, 0) << err.toStdString();
        EXPECT_FALSE(err.contains("lopende TAVO sessie")) << err.toStdString();
        EXPECT_FALSE(err.contains("[message]")) << err.toStdString();
        const QRegularExpressionMatch m = shown.match(err);
        EXPECT_TRUE(m.hasMatch()) << err.toStdString();
        // The settings file whole, the user's place in it.
        const QString text = settingsText();
        EXPECT_TRUE(text.contains("MyLastProject=1001 Woonhuis De Linde")) << text.toStdString();
        EXPECT_TRUE(text.contains("MyLastTabStr=Ingekomen")) << text.toStdString();
        EXPECT_TRUE(text.contains("Myinitials=PK")) << text.toStdString();
        EXPECT_EQ(one(rows), rowsBefore);
        return m.captured(1);
    };

    const QString gridRows = startAndClose("first start, closed");
    EXPECT_GT(gridRows.toInt(), 0);
    EXPECT_EQ(startAndClose("after a normal close"), gridRows);
    const QString settingsAfterClose = settingsText();

    // Killed while it runs, its window shown and its instance registered.
    {
        QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
        penv.insert("QT_QPA_PLATFORM", "offscreen");
        penv.insert("XDG_RUNTIME_DIR", runtimeDir);
        QProcess running;
        running.setProcessEnvironment(penv);
        running.start(tavotest::tavoProgramFile(), {});
        ASSERT_TRUE(running.waitForStarted(10000));
        const QStringList runtimeBefore =
            QDir(runtimeDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        QDeadlineTimer registered(30000);
        while (!registered.hasExpired() &&
               QDir(runtimeDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System) ==
                   runtimeBefore)
            running.waitForFinished(100);
        EXPECT_EQ(running.state(), QProcess::Running) << running.readAllStandardError().toStdString();
        running.waitForFinished(3000); // its window up and idle
        ::kill(static_cast<pid_t>(running.processId()), SIGKILL);
        ASSERT_TRUE(running.waitForFinished(10000));
        EXPECT_EQ(running.exitStatus(), QProcess::CrashExit);
    }
    EXPECT_EQ(settingsText(), settingsAfterClose) << "the kill damaged the settings file";
    EXPECT_EQ(startAndClose("after a kill"), gridRows);
}
