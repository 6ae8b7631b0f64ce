// "Publiceer contacten" in the running program on the demo project: from
// another stream it opens the contacts and asks for a choice, then the
// contacts page of the chosen contacts goes to the test FTPS server.

#include "mainwindow/demoprogram.h"

#include "database/datamoduletavo.h"
#include "database/streams.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/tcrypt.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "mainwindow/publishactions_ui.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "settings/globals.h"
#include "settings/tavouser.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

using namespace tavo;

namespace {

// Publishes the contacts page through the running program to the test server and compares what
// arrives there with the local file. SetUp picks a remote root for the run, and the test hands it
// to the program's settings, so the upload and the later download meet in the same folder. The
// test body must fill ftp from the started program before serverBytes uses it. Two publish runs
// follow: one from the menu without a choice, one called directly with two contacts selected.
class PortalContactsTest : public tavotest::DemoProgramTest
{
protected:
    void SetUp() override
    {
        TAVO_REQUIRE_FTP();
        DemoProgramTest::SetUp();
        // Eight hexadecimal digits padded with zeros, so 6699 gives /pc00001a2b; a random number
        // keeps runs that share the server out of each other's folders.
        base = QStringLiteral("/pc%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    }
    // Failures come back as marker text in angle brackets, so the comparison with the local page
    // fails and shows the reason.
    QByteArray serverBytes(const QString& path)
    {
        QTemporaryDir dir;
        if (!ftp->IdFTP1.Connected())
            ftp->IdFTP1.Connect();
        if (!ftp->IdFTP1.Download(path, dir.path() + "/copy"))
            return "<missing: " + ftp->IdFTP1.LastError().toUtf8() + ">";
        QFile f(dir.path() + "/copy");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    QString base;
    TFormTavoFTP* ftp = nullptr;
};

} // namespace

TEST_F(PortalContactsTest, ContactsPageOfTheChosenContactsIsPublished)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ftp = startup.AuxiliaryForm<TFormTavoFTP>();
    ASSERT_NE(ftp, nullptr);
    const tavotest::FtpServer server = tavotest::FtpServer::fromEnvironment();
    ProgramSettings().ThisSystem.Edit()->FtpRoot = base + "/";
    ftp->FtpCaFile = server.caFile;
    ProgramSettings().ThisUser.Edit()->MyFtpPassword =
        TCrypt::encrypt(server.password, QString(), kUserPasswordEncoding);
    ftp->SetFtpSettings(QStringLiteral("%1:%2").arg(server.host).arg(server.port), server.user,
                        TCrypt::encrypt(server.password, QString(), kUserPasswordEncoding), "/");
    ASSERT_TRUE(ftp->Tryconnect()) << ftp->IdFTP1.LastError().toStdString();
    // Parents come first, since each folder is made inside the one before it. The contacten folder
    // is not among them, so it has to come into being with the upload.
    for (const QString& dir : {base, base + "/1001", base + "/1001/docs"})
        ASSERT_TRUE(ftp->IdFTP1.MakeDir(dir)) << dir.toStdString();
    ftp->CheckBoxCloseWhenReady->setChecked(true);

    auto* server_menu = form->menuBar()->findChild<QMenu*>("MenuPortalServer");
    ASSERT_NE(server_menu, nullptr);
    QAction* action = nullptr;
    for (QAction* a : server_menu->actions())
        if (a->objectName() == "ActionPublishContacts")
            action = a;
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Publiceer contacten");

    // Each run ends reading the contacts' web keys: their list is closed.
    QStringList asked;
    auto* timer = new QTimer(form);
    timer->setInterval(20);
    // A modal dialog runs its own event loop and holds up the test's next line; the timer still
    // fires inside that loop and rejects the dialog.
    QObject::connect(timer, &QTimer::timeout, [&asked] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            asked << dialog->windowTitle();
            dialog->reject();
        }
    });
    timer->start();
    // From the letters: the contacts open and the user is asked to choose.
    ASSERT_EQ(form->Streams()->Tabname(), "Ingekomen");
    action->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form->Streams()->Tabname(), "Contacten");
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("Selecteer de te publiceren contacten"))
        << ui.MessageTexts().join('|').toStdString();

    // Two chosen contacts: exactly their rows on the page, on the server.
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Active());
    // Rows 0 and 1 are chosen, row 2 is the contact that must stay off the page.
    ASSERT_GE(ds.RecordCount(), 3);
    TDBGrid* grid = form->findChild<TDBGrid*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    grid->clearSelection();
    QStringList chosen;
    for (int row : {0, 1}) {
        ds.GotoBookmark(ds.BookmarkAt(row));
        grid->SetCurrentRowSelected(true);
        chosen << ds.FieldText("naam1");
    }
    // The current record ends on an unselected row, so a page built from the current row instead
    // of the selection would fail below.
    ds.GotoBookmark(ds.BookmarkAt(2));
    const QString other = ds.FieldText("naam1");
    // If this name equalled a chosen one, its absence from the page could not be checked.
    ASSERT_FALSE(chosen.contains(other));

    auto* actions = form->findChild<TPublishActions*>("PublishActions");
    ASSERT_NE(actions, nullptr);
    const QString file = actions->ActionPublishContactsExecute();
    ASSERT_TRUE(file.endsWith("contacten$index.html")) << file.toStdString();
    // The $ in the local name stands for a folder step on the server: contacten$index.html becomes
    // contacten/index.html.
    const QByteArray onServer = serverBytes(base + "/1001/contacten/index.html");
    QFile local(LocalPath(file));
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    EXPECT_EQ(onServer, local.readAll());
    const QString html = QString::fromUtf8(onServer);
    EXPECT_TRUE(html.contains("<title>Contactgegevens</title>")) << html.left(400).toStdString();
    for (const QString& name : chosen)
        EXPECT_TRUE(html.contains(name.toHtmlEscaped())) << name.toStdString();
    EXPECT_FALSE(html.contains(other.toHtmlEscaped())) << other.toStdString();
    ASSERT_EQ(ftp->list.Count(), 1);
    // One dialog from the menu run and one from the direct call.
    EXPECT_EQ(asked.size(), 2) << asked.join('|').toStdString();
    form->close();
}
