/*
 * Checks which signals the portal publisher sends, and how often, when its upload list is edited
 * or handed over. The publisher gets its window through a lookup function, so the tests can give
 * it a window they own, or none. Edits go through a handle from EditUploadList, and a change is
 * told when the outermost handle ends with rows that differ from those at its start. The hand-over
 * test works against a real FTP server and needs the project folders made there first.
 */
#include "webportal/portalpublisher_ui.h"

#include "ftppublisher/formtavoftp_ui.h"
#include "ftppublisher/uploadlist.h"
#include "settings/currentproject.h"

#include "ftppublisher/publishertest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// The publisher over a publisher window of the test's own, found as the
// program's start-up finds it.
class PortalPublisherTest : public tavotest::PublisherTest
{
protected:
    PortalPublisherTest() : PublisherTest("h75p") {}

    // The base class goes first, because the window and the current project are both built from
    // ProgramSettings(). The publisher comes last, as it needs both.
    void SetUp() override
    {
        PublisherTest::SetUp();
        form = std::make_unique<TFormTavoFTP>(ProgramSettings());
        current = std::make_unique<TCurrentProject>(ProgramSettings().ThisUser, ProgramSettings().MyClouds);
        // The lookup compares the address of the meta object and returns null for any other window
        // type. It reads form at the moment of the call and passes on a plain pointer, so
        // ownership stays with the fixture.
        publisher = std::make_unique<TPortalPublisher>(TAuxiliaryForms([this](const QMetaObject& type, bool) {
                                                           return &type == &TFormTavoFTP::staticMetaObject
                                                                      ? form.get()
                                                                      : nullptr;
                                                       }),
                                                       *current);
    }

    void TearDown() override
    {
        // The publisher's lookup reaches into this fixture, so the publisher goes before the base
        // class takes down its part.
        publisher.reset();
        PublisherTest::TearDown();
    }

    // The window on the test server's account with the project folder 1010.
    void openProject()
    {
        const auto server = tavotest::FtpServer::fromEnvironment();
        form->FtpCaFile = server.caFile;
        form->SetFtpSettings(QStringLiteral("%1:%2").arg(server.host).arg(server.port), server.user,
                             ProgramSettings().ThisUser.Get().MyFtpPassword, "/");
        ASSERT_TRUE(form->Tryconnect()) << memo().toStdString();
        const QString project = m_base + "/httpdocs/1010";
        // Parents come before children, because each folder is made inside the one before it.
        for (const QString& dir : {m_base, m_base + "/httpdocs", project})
            ASSERT_TRUE(form->IdFTP1.MakeDir(dir)) << dir.toStdString();
        form->IdFTP1.Disconnect();
    }

    std::unique_ptr<TCurrentProject> current;
    std::unique_ptr<TPortalPublisher> publisher;
};

// The cases share one list and run in order, each starting from the rows the one before left
// behind. Moving or removing a case can therefore change the counts expected of those after it.
TEST_F(PortalPublisherTest, AnEditTellsTheUploadListChangedOnlyWhenItsRowsDid)
{
    // The files have to exist on disk, since adding a missing file leaves the list as it was, as
    // the third case shows.
    const QString plan = sandbox.writeFile("Tavodrive/Publ/1010 Omschrijving/plan.html", "<html/>");
    const QString logo = sandbox.writeFile("Tavodrive/Publ/1010 Omschrijving/logo.jpg", "jpg");
    const struct
    {
        const char* what;
        std::function<void(TPortalPublisher&)> edit;
        int told;
    } cases[] = {
        {"a new file", [&](TPortalPublisher& p) { p.EditUploadList()->UploadlistAdd(plan, "plan.html"); }, 1},
        {"the same file and target again",
         [&](TPortalPublisher& p) { p.EditUploadList()->UploadlistAdd(plan, "plan.html"); }, 0},
        {"a file that is not there",
         [&](TPortalPublisher& p) { p.EditUploadList()->UploadlistAdd(plan + ".weg", "weg.html"); }, 0},
        {"the same file under another target",
         [&](TPortalPublisher& p) { p.EditUploadList()->UploadlistAdd(plan, "home$plan.html"); }, 1},
        {"emptied and filled with the same rows",
         [&](TPortalPublisher& p) {
             // The named handle keeps the clear and both adds inside one edit. Only the rows at
             // its end are compared with those at its start, and they are the same, so nothing is
             // told.
             auto list = p.EditUploadList();
             list->UploadlistClear();
             list->UploadlistAdd(plan, "plan.html");
             list->UploadlistAdd(plan, "home$plan.html");
         },
         0},
        {"two files in edits inside one edit",
         [&](TPortalPublisher& p) {
             // The outer handle stays open until the lambda returns. Each inner handle ends with
             // its own statement, after changing the rows, yet the three changes are told as one.
             const auto outer = p.EditUploadList();
             p.EditUploadList()->UploadlistClear();
             p.EditUploadList()->UploadlistAdd(logo, "logo.jpg");
             p.EditUploadList()->UploadlistAdd(plan, "plan.html");
         },
         1},
        {"rows ticked and selected",
         [&](TPortalPublisher& p) {
             for (TUploadRow& row : p.EditUploadList()->view.rows)
                 row.checked = row.selected = !row.checked;
         },
         0},
        {"emptied", [&](TPortalPublisher& p) { p.EditUploadList()->UploadlistClear(); }, 1},
        {"an empty list emptied", [&](TPortalPublisher& p) { p.EditUploadList()->UploadlistClear(); }, 0},
    };
    for (const auto& c : cases) {
        // A new spy for each case starts the count at zero. It must exist before the edit runs, as
        // it records only signals sent after its creation.
        QSignalSpy told(publisher.get(), &TPortalPublisher::uploadListChanged);
        c.edit(*publisher);
        EXPECT_EQ(told.count(), c.told) << c.what;
    }

    // Without a publisher window there is no list to edit, and nothing is told.
    TPortalPublisher none{TAuxiliaryForms(), *current};
    QSignalSpy told(&none, &TPortalPublisher::uploadListChanged);
    // The handle itself tests as false here, so code that may run without a window has to check it
    // before using the list.
    EXPECT_FALSE(none.EditUploadList());
    EXPECT_EQ(none.UploadList(), nullptr);
    EXPECT_EQ(told.count(), 0);
}

TEST_F(PortalPublisherTest, EachHandOverIsToldOnceAsShownOrAsPublished)
{
    TAVO_REQUIRE_FTP();
    openProject();
    const QString page = sandbox.writeFile("Tavodrive/Publ/1010 Omschrijving/index.html", "<html/>");
    publisher->EditUploadList()->UploadlistAdd(page, "index.html");
    QSignalSpy shown(publisher.get(), &TPortalPublisher::publisherShown);
    QSignalSpy published(publisher.get(), &TPortalPublisher::published);

    // Without "Automatisch publiceren" the window waits for the user.
    form->CheckBoxCloseWhenReady->setChecked(false);
    ASSERT_TRUE(publisher->UploadProject()) << memo().toStdString();
    ASSERT_EQ(shown.count(), 1);
    // takeFirst also removes the recorded signal, so the later checks for a count of zero cover
    // only what happened after this point.
    EXPECT_EQ(shown.takeFirst().at(0).toInt(), 1);
    EXPECT_EQ(published.count(), 0);
    EXPECT_TRUE(form->isVisible());
    form->close();

    // With it the list goes at once: one publish, no window.
    form->CheckBoxCloseWhenReady->setChecked(true);
    EXPECT_TRUE(publisher->UploadProject()) << memo().toStdString();
    ASSERT_EQ(published.count(), 1);
    EXPECT_TRUE(published.takeFirst().at(0).toBool());
    EXPECT_EQ(shown.count(), 0);

    // Nothing to send: the window is not shown and nothing is told.
    publisher->EditUploadList()->UploadlistClear();
    EXPECT_FALSE(publisher->ShowPublisher(true));
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(published.count(), 0);

    // Sent into a folder of its own: one publish more.
    publisher->EditUploadList()->UploadlistAdd(page, "index.html");
    publisher->PublishToFolder(QStringLiteral("1010"));
    // The earlier publish was taken out of the spy above, so a count of one means exactly one new
    // signal.
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(shown.count(), 0);
}

} // namespace
