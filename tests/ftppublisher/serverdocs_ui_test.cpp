/*
 * Tests the form's list of documents on the server: its order, its contents, deleting from it and
 * what it reports when a folder is missing. The sorting test feeds entries straight into the view
 * and needs no server. The others connect through openConnected, fill the project's docs folder
 * with put, let the form read it, and compare the view, label, status bar and memo with what the
 * server holds.
 */
#include "ftppublisher/formtavoftp_ui.h"

#include "settings/globals.h"

#include "publishertest.h"
#include "support/screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

QStringList names(const QTreeWidget* view)
{
    QStringList result;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        result << view->topLevelItem(i)->text(0);
    return result;
}

// Gives the first top-level item with that name, or nullptr. The cast relies on the view holding
// nothing but TDoclistitem objects.
TDoclistitem* itemNamed(QTreeWidget* view, const QString& name)
{
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(0) == name)
            return static_cast<TDoclistitem*>(view->topLevelItem(i));
    return nullptr;
}

class ServerDocsTest : public tavotest::PublisherTest
{
protected:
    ServerDocsTest() : PublisherTest("sdv") {}

    // Takes the form from creation to a connected state with project 1010 chosen. The CA file and
    // account have to be set before Tryconnect. The two MakeDir calls go from parent to child, and
    // the 1010 folder is left to the test. A failed ASSERT here ends only this helper, not the
    // test that called it.
    void openConnected()
    {
        const auto server = tavotest::FtpServer::fromEnvironment();
        form = std::make_unique<TFormTavoFTP>(tavo::ProgramSettings());
        form->FtpCaFile = server.caFile;
        form->SetFtpSettings(QStringLiteral("%1:%2").arg(server.host).arg(server.port), server.user,
                             ProgramSettings().ThisUser.Get().MyFtpPassword, "/");
        ASSERT_TRUE(form->Tryconnect()) << form->Memo1->toPlainText().toStdString();
        ASSERT_TRUE(form->IdFTP1.MakeDir(m_base));
        ASSERT_TRUE(form->IdFTP1.MakeDir(m_base + "/httpdocs"));
        form->FtpPrnrSet("1010");
    }

    void put(const QString& serverPath, const QByteArray& content)
    {
        // The local file takes the last part of the server path, so ".../docs/plan.pdf" is written
        // as "up/plan.pdf" in the sandbox first. Tests upload into docs() without making it, so
        // they count on this call to create the folders on the way.
        const QString file = sandbox.writeFile("up/" + serverPath.section('/', -1), content);
        ASSERT_TRUE(form->IdFTP1.Upload(file, serverPath, true)) << form->IdFTP1.LastError().toStdString();
    }

    // Must match the FtpRoot from SetUp plus the project number given to FtpPrnrSet, since the
    // tests compare it with the path the form works out.
    QString docs() const { return m_base + "/httpdocs/1010/docs"; }
};

} // namespace

TEST_F(ServerDocsTest, DefaultOrderIsNameWithoutExtensionThenOlderFirstAndHeadersResort)
{
    form = std::make_unique<TFormTavoFTP>(tavo::ProgramSettings());
    const QDateTime day = QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC);
    struct Row
    {
        const char* name;
        int hours;
    } rows[] = {{"a.pdf", 5}, {"b.txt", 1}, {"a.docx", 2}, {"B.pdf", 3}, {"a", 4}};
    // The rows go in out of order on purpose, each with its own hour, so that every expected order
    // below differs from the order of adding. Row "a.docx" gets 9:00 plus 2 hours, hence the 11:00
    // checked below.
    for (const Row& r : rows) {
        FtpEntry e;
        e.name = r.name;
        e.size = 10;
        e.modified = day.addSecs(3600 * r.hours);
        form->ListViewDocsAddItem(e);
    }
    // Three rows share the name "a" once the extension is dropped, so their hours 2, 4 and 5
    // decide: a.docx, a, a.pdf.
    form->ListviewDocsSortFND();
    // upper case before lower case; equal names by date, the older first
    EXPECT_EQ(names(form->ListViewDocs), (QStringList{"B.pdf", "a.docx", "a", "a.pdf", "b.txt"}));
    EXPECT_EQ(itemNamed(form->ListViewDocs, "a.docx")->text(1), "2024-03-01T11:00:00.000Z");
    EXPECT_EQ(itemNamed(form->ListViewDocs, "a.docx")->text(3), "file");
    EXPECT_EQ(itemNamed(form->ListViewDocs, "a.docx")->text(4), "unique");

    // the header of the names: regardless of case; any other: by date
    form->ListViewDocs->header()->sectionClicked(0);
    EXPECT_EQ(form->DocsSortColumn, 0);
    EXPECT_EQ(names(form->ListViewDocs), (QStringList{"a", "a.docx", "a.pdf", "B.pdf", "b.txt"}));
    EXPECT_EQ(form->statusBar()->currentMessage(), "Sorted on Column 0");
    // By date the hours run 1 to 5, which gives b.txt, a.docx, B.pdf, a, a.pdf, whatever the names
    // are.
    form->ListViewDocs->header()->sectionClicked(2);
    EXPECT_EQ(names(form->ListViewDocs), (QStringList{"b.txt", "a.docx", "B.pdf", "a", "a.pdf"}));
}

TEST_F(ServerDocsTest, DocumentsFolderIsListedWithExactDatesAndFolderTypes)
{
    TAVO_REQUIRE_FTP();
    openConnected();
    put(docs() + "/plan.pdf", "pdf-inhoud");
    put(docs() + "/brief.docx", "docx");
    ASSERT_TRUE(form->IdFTP1.MakeDir(docs() + "/oud"));
    // Two minutes of room on either side allow for a server clock that differs from the local one.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-120);

    form->ListviewDocsRefill(QString());
    EXPECT_EQ(form->IdFTP1.CurrentDir(), docs());
    EXPECT_EQ(names(form->ListViewDocs), (QStringList{"brief.docx", "oud", "plan.pdf"}));
    TDoclistitem* plan = itemNamed(form->ListViewDocs, "plan.pdf");
    ASSERT_TRUE(plan);
    // "pdf-inhoud" is 10 bytes long.
    EXPECT_EQ(plan->Size, 10);
    EXPECT_EQ(plan->ItemType, "file");
    EXPECT_GE(plan->Modified, before);
    EXPECT_LE(plan->Modified, QDateTime::currentDateTimeUtc().addSecs(120));
    EXPECT_TRUE(plan->text(1).endsWith(".000Z")) << plan->text(1).toStdString();
    EXPECT_EQ(itemNamed(form->ListViewDocs, "oud")->ItemType, "dir");
    EXPECT_TRUE(form->Memo1->toPlainText().contains("inlezen " + docs() + ": 3 items ["));
    EXPECT_TRUE(form->statusBar()->currentMessage().endsWith(":inlezen(3 items)"));

    // the listing's own dates, counts in the label; never "." or ".."
    form->ListViewDocs->clear();
    form->ListserverDocs();
    EXPECT_EQ(names(form->ListViewDocs), (QStringList{"brief.docx", "oud", "plan.pdf"}));
    EXPECT_FALSE(itemNamed(form->ListViewDocs, "plan.pdf")->PermissionDisplay.isEmpty());
    EXPECT_EQ(form->LabelFTPdir->text(), "FTPdirectory:" + docs() + " (0/3)");
    EXPECT_EQ(form->statusBar()->currentMessage(), "Found 3 files on " + docs());
    EXPECT_TRUE(form->Memo1->toPlainText().contains("IdFTP1.List sucesfull"));

    // one folder up shows the project folder
    form->ButtonBtnFtpDirUp->click();
    // The project folder holds nothing but docs, as the uploads went no higher.
    EXPECT_EQ(names(form->ListViewDocs), (QStringList{"docs"}));

    // Set before the form is shown, because the speed test box is expected to be visible further
    // down, and isVisible is true only within a shown window.
    ProgramSettings().Switches.ExpertMode = true;
    form->resize(1100, 560);
    form->show();
    form->PageControl1->setCurrentIndex(1);
    // Returns from the project folder to docs, so that index 2 below is plan.pdf, the last of
    // three names.
    form->ListserverDocs();
    form->ListViewDocs->topLevelItem(2)->setSelected(true);
    // Renews the label, whose counts are selected items against all items: (0/3) becomes (1/3).
    form->ListViewinfo();
    EXPECT_EQ(form->LabelFTPdir->text(), "FTPdirectory:" + docs() + " (1/3)");
    EXPECT_TRUE(form->ComboBoxSpeedTest->isVisible());
    // the listing shows in its typewriter font, its headers too
    EXPECT_EQ(form->ListViewDocs->font().family(), "Courier New");
    EXPECT_EQ(form->ListViewDocs->header()->font().family(), "Courier New");
    tavotest::saveScreenshot(*form, "publisher_server_documents");
}

TEST_F(ServerDocsTest, WithdrawingKeepsExactlyTheEntryThatCouldNotBeDeleted)
{
    TAVO_REQUIRE_FTP();
    openConnected();
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"})
        put(docs() + "/" + name, name);
    form->ListserverDocs();
    ASSERT_EQ(form->ListViewDocs->topLevelItemCount(), 4);
    // d.pdf stays unselected to show that the deletion leaves other entries alone.
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf"})
        itemNamed(form->ListViewDocs, name)->setSelected(true);
    // gone from the server behind the view's back: its deletion fails
    ASSERT_TRUE(form->IdFTP1.DeleteFile(docs() + "/b.pdf"));

    // Of three selected files only a.pdf and c.pdf can still be deleted. The view keeps b.pdf
    // because its deletion failed, though the server no longer has it, so view and server differ
    // here.
    EXPECT_EQ(form->deleteSelected(), 2);
    EXPECT_EQ(names(form->ListViewDocs), (QStringList{"b.pdf", "d.pdf"}));
    EXPECT_TRUE(form->Memo1->toPlainText().contains("b.pdf wissen:mislukt"));
    QStringList left;
    ASSERT_TRUE(form->IdFTP1.NameList(docs(), left));
    EXPECT_EQ(left, QStringList{"d.pdf"});
}

TEST_F(ServerDocsTest, MissingFoldersAreReportedAndAnyFolderIsMadeWhenAsked)
{
    TAVO_REQUIRE_FTP();
    openConnected();
    // The project folder exists but its docs folder doesn't, so reading the list has to fail: the
    // view stays empty and the failure is told in both a message and the memo.
    ASSERT_TRUE(form->IdFTP1.MakeDir(m_base + "/httpdocs/1010"));
    form->ListserverDocs();
    EXPECT_EQ(form->ListViewDocs->topLevelItemCount(), 0);
    EXPECT_TRUE(ui.MessageTexts().contains("Serverdocumenten (" + docs() + ") konden niet gelezen worden."))
        << ui.MessageTexts().join('\n').toStdString();
    EXPECT_TRUE(form->Memo1->toPlainText().contains(docs() + " could not be read"));

    // the test tools: the project folders of the root, by the size rule
    ASSERT_TRUE(form->IdFTP1.MakeDir(m_base + "/httpdocs/2020"));
    // A loose file beside the two project folders, which must not turn up among the project
    // numbers.
    put(m_base + "/httpdocs/los.txt", "x");
    form->FTPGetRootDirs(m_base + "/httpdocs");
    QStringList roots;
    for (int i = 0; i < form->ListBoxPrnrs->count(); ++i)
        roots << form->ListBoxPrnrs->item(i)->text();
    // Sorted so that the check doesn't depend on the order in which the server lists its folders.
    roots.sort();
    EXPECT_EQ(roots, (QStringList{"1010", "2020"}));
    // The command is passed as text, and the status bar repeats it without the semicolon's meaning
    // changing: the text up to the bracket is compared, as what follows may vary per run.
    form->ComboBoxSpeedTestRun("ListviewDocsSortFND;");
    EXPECT_TRUE(form->statusBar()->currentMessage().startsWith("Finished ListviewDocsSortFND; ["));
}
