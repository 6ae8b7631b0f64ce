// The contact panel of the running program on the demo data follows the
// project: its contacts are asked of the server once when the program opens
// its last project, and once at each switch, with the panel set to the
// project's own contacts (on a link of their own: at start as soon as the
// program has connected, at a switch while the register opens) or to all of
// them, after the project's owner is known.

#include "mainwindow/demoprogram.h"

#include "communication/contactpanel_ui.h"
#include "database/datamoduletavo.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/vekcombobox_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "platform/dataset.h"
#include "support/keys.h"
#include "support/privatedb.h"
#include "support/statementlog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

using namespace tavo;

namespace {

// On a server of the test's own, whose statement log the test reads.
using ProjectContactsTest = tavotest::OnPrivateDbServer<tavotest::DemoProgramTest>;

// The names in the contact grid, top to bottom, as the user reads them.
QStringList contactNames(const TContactPanel& panel)
{
    const TDBGrid* grid = panel.Grid();
    int column = -1;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->ColumnField(i) && grid->ColumnField(i)->FieldName() == QLatin1String("naam1"))
            column = i;
    QStringList names;
    if (column < 0)
        return names;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        names << grid->model()->index(row, column).data().toString();
    return names;
}

void chooseProject(TFormPIndex& form, const QString& number)
{
    QApplication::setActiveWindow(&form);
    QLineEdit* edit = form.findChild<TVekComboboxList*>("ComboBoxListPrnr")->lineEdit();
    edit->setFocus(Qt::MouseFocusReason);
    edit->clear();
    tavotest::keyClicks(edit, number);
    QApplication::processEvents();
}

// Whether a statement reads the project's row, which names its owner.
bool readsTheOwner(const QString& statement)
{
    return statement.startsWith("SELECT", Qt::CaseInsensitive) &&
           statement.contains("FROM projstat WHERE prnr", Qt::CaseInsensitive);
}

// Whether the contacts were asked for after the project's row, which names
// the project's owner (whose colleagues are among its contacts).
bool contactsReadAfterTheOwner(const tavotest::ServerStatementLog& log)
{
    const QStringList ran = log.statements("select");
    qsizetype owner = -1;
    for (qsizetype i = 0; i < ran.size(); ++i) {
        if (readsTheOwner(ran[i]))
            owner = i;
        else if (ran[i].startsWith("select * from adres", Qt::CaseInsensitive))
            return owner >= 0;
    }
    return false;
}

// Whether the contacts were asked for before the window's first showing,
// which lists the projects for the record panel's pick list: at start, as
// soon as the program has connected and knows the last project.
bool contactsAskedBeforeTheWindowShows(const tavotest::ServerStatementLog& log)
{
    bool asked = false;
    for (const QString& statement : log.statements("")) {
        if (statement.startsWith("select * from adres where", Qt::CaseInsensitive))
            asked = true;
        else if (statement.startsWith("SELECT prnr, promschr from projstat", Qt::CaseInsensitive))
            return asked;
    }
    return false;
}

// The project's own contacts are read once, on a link other than the
// window's (which reads the project's row for the project variables), so
// that the server reads them while the register opens: "" or what is wrong.
QString contactsReadOnceOnALinkOfTheirOwn(const tavotest::ServerStatementLog& log, const QString& prnr)
{
    const auto contacts = log.statementsBySession("select * from adres where");
    if (contacts.size() != 1)
        return QStringLiteral("%1 reads of the contacts").arg(contacts.size());
    if (!contacts[0].second.contains("'%" + prnr + "%'"))
        return "not the project's contacts: " + contacts[0].second;
    for (const auto& [session, statement] : log.statementsBySession("SELECT * FROM projstat WHERE prnr"))
        if (session == contacts[0].first)
            return QStringLiteral("read on the window's link");
    return QString();
}

// Project 1001 with 3,000 more documents, a register too big to read at
// once: its rows as the server counts them.
int addBigRegister(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec("SET SESSION max_recursive_iterations = 100000"));
    EXPECT_TRUE(q.exec(
        "INSERT INTO i_nrs (nummer, lt, prnr, s, aan, datum, betr) WITH RECURSIVE seq AS (SELECT 1 AS n "
        "UNION ALL SELECT n + 1 FROM seq WHERE n < 3000) SELECT LPAD(n + 500, 6, '0'), 'b', '1001', '4', "
        "'Gemeente', '2024-03-01', CONCAT('Brief ', n) FROM seq"))
        << q.lastError().text().toStdString();
    return q.exec("SELECT COUNT(*) FROM i_nrs WHERE prnr = '1001' AND (s IS NULL OR s = '' OR s NOT IN "
                  "('X', 'Y', 'Z'))") &&
                   q.next()
               ? q.value(0).toInt()
               : -1;
}

// The events of the program until `done`, for at most a minute.
void waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

TEST_F(ProjectContactsTest, AProjectsContactsAreReadOnceWhenItOpens)
{
    tavotest::ServerStatementLog log(server.server(), databaseName());
    ASSERT_EQ(log.start(), QString());

    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* panel = form->findChild<TContactPanel*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->OnlyThisProjectBox()->isChecked());

    // The last project's own contacts, by name, read once.
    EXPECT_EQ(contactNames(*panel),
              (QStringList{"Constructiebureau Stevig", "de Linde", "Installatiebedrijf Warmte"}));
    EXPECT_EQ(contactsReadOnceOnALinkOfTheirOwn(log, "1001"), QString());
    EXPECT_TRUE(contactsAskedBeforeTheWindowShows(log)) << log.statements("").join('\n').toStdString();

    // Another project: its contacts, read once.
    log.clear();
    chooseProject(*form, "1002");
    ASSERT_EQ(form->CurrentProject().Prnr(), "1002");
    EXPECT_EQ(contactNames(*panel), (QStringList{"Constructiebureau Stevig", "Havenbedrijf BV"}));
    EXPECT_EQ(contactsReadOnceOnALinkOfTheirOwn(log, "1002"), QString());
    EXPECT_TRUE(contactsReadAfterTheOwner(log));
    tavotest::saveScreenshot(*form, "project-contacts-1002");

    // All contacts: the switch back reads them once more, all of them.
    panel->OnlyThisProjectBox()->click();
    const QStringList everyone{"Constructiebureau Stevig", "de Linde", "Havenbedrijf BV",
                               "Installatiebedrijf Warmte", "Utrecht"};
    EXPECT_EQ(contactNames(*panel), everyone);
    log.clear();
    chooseProject(*form, "1001");
    ASSERT_EQ(form->CurrentProject().Prnr(), "1001");
    EXPECT_EQ(contactNames(*panel), everyone);
    const QStringList ran = log.statements("select * from adres");
    ASSERT_EQ(ran.size(), 1) << ran.join('\n').toStdString();
    EXPECT_FALSE(ran[0].contains("where", Qt::CaseInsensitive)) << ran[0].toStdString();
    EXPECT_TRUE(contactsReadAfterTheOwner(log)) << log.statements("select").join('\n').toStdString();
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
    form->close();
}

// A register too big to read at once: the last project's stream is asked of
// the server as soon as the program has connected, before the window's first
// showing, and the window's fetch takes exactly that read: its first rows
// are asked once, and the grid holds all of the project's rows.
TEST_F(ProjectContactsTest, TheLastProjectsBigRegisterIsAskedOnceBeforeTheWindowShows)
{
    const int all = addBigRegister(db());
    tavotest::ServerStatementLog log(server.server(), databaseName());
    ASSERT_EQ(log.start(), QString());

    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), all);

    // The first rows asked once, on a link of their own: begun before the
    // window's fetch, which took them (when the statement reaches the server
    // is the read's own thread's affair).
    const auto firstRows = [](const QString& statement) {
        return statement.startsWith("select * from i_nrs", Qt::CaseInsensitive) &&
               statement.endsWith("LIMIT 500");
    };
    QList<std::pair<qint64, QString>> asked;
    for (const auto& entry : log.statementsBySession("select * from i_nrs"))
        if (firstRows(entry.second))
            asked << entry;
    ASSERT_EQ(asked.size(), 1) << log.statements("").join('\n').toStdString();
    const auto window = log.statementsBySession("SELECT prnr, promschr from projstat");
    ASSERT_FALSE(window.isEmpty());
    EXPECT_NE(asked[0].first, window[0].first) << "read on the window's link";
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
    form->close();
}

// The status line of a register too big to read at once tells its count
// once the server has counted it: the window shows the first rows before
// that. A fetch that another replaced before its count came tells nothing:
// the line is the last fetch's.
TEST_F(ProjectContactsTest, TheStatusLineTellsABigRegistersCountOnceTheServerHasCountedIt)
{
    const int all = addBigRegister(db());
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Active());
    waitUntil([&] { return !ds.FetchPending(); });
    // The status line as the count is in (once all rows are, the stream's
    // boxes are filled, which may write it again).
    QString counted;
    const auto whenCounted = [&] {
        if (ds.KnownRecordCount() >= 0)
            counted = form->StatusText();
        else
            QObject::connect(
                &ds, &Dataset::recordCountKnown, form, [&] { counted = form->StatusText(); },
                Qt::SingleShotConnection);
    };
    // The register chosen again: read on the window's own way, in parts.
    form->findChild<QAction*>("ActionIngekomen")->trigger();
    const QString fetched = form->StatusText();
    whenCounted();
    const QString stream = form->findChild<QLabel*>("LabelMenu")->text();
    waitUntil([&] { return !ds.FetchPending() && !counted.isEmpty(); });
    EXPECT_EQ(ds.RecordCount(), all);
    // The fetch's line with the count, unless a newer text (the file
    // index's) came after the fetch: that one stays.
    const QString line = QStringLiteral("%1 records %2 gelezen: ").arg(all).arg(stream);
    EXPECT_TRUE(counted.startsWith(line) || (counted == fetched && !fetched.startsWith("ophalen")))
        << counted.toStdString() << " / " << fetched.toStdString();

    // The register once more, and at once another stream.
    counted.clear();
    form->findChild<QAction*>("ActionIngekomen")->trigger();
    form->findChild<QAction*>("ActionUit")->trigger();
    const QString other = form->findChild<QLabel*>("LabelMenu")->text();
    ASSERT_NE(other, stream);
    waitUntil([&] { return !ds.FetchPending(); });
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // No line of the register replaced by the other stream is written late.
    EXPECT_FALSE(form->StatusText().contains(line)) << form->StatusText().toStdString();
    EXPECT_NE(ds.RecordCount(), all);
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
    form->close();
}
