// The storage locations on the main window: which locations hold the current
// project's stream, choosing one from the button's menu, and what a stream
// without documents or a negative choice leaves alone.

#include "mainwindow/formpindexfixture.h"
#include "mainwindow/storagelocations_ui.h"

#include "settings/globals.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

using namespace tavo;
using tavotest::FormPIndexTest;
using tavotest::kProject1;

namespace {

class StorageLocationTest : public FormPIndexTest
{
protected:
    void SetUp() override
    {
        FormPIndexTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Location 1 holds the project's incoming folder, location 2 does not exist.
        ASSERT_TRUE(QDir().mkpath(sandbox.root() + "/dropbox/Ingekomen/" + kProject1));
        writeDrive("Appdata/Users/testuser/TAVO/tavo.ini",
                   "[User]\r\nMyname=Test\r\nMyEmail=test@velkaro.nl\r\n"
                   "[Activity]\r\nMyLastProject=" +
                       kProject1.toUtf8() +
                       "\r\nMyLastTabStr=Ingekomen\r\n"
                       "[clouds]\r\nLocal=k:;K:;\\#STREAM#\\#PRNR#;10;X;0\r\n"
                       "Dropbox=" +
                       (sandbox.root() + "/dropbox").toUtf8() +
                       ";L:;\\#STREAM#\\#PRNR#;14;X;0\r\n"
                       "Google=" +
                       (sandbox.root() + "/google").toUtf8() + ";M:;\\#STREAM#\\#PRNR#;13;X;0\r\n");
    }
};

TEST_F(StorageLocationTest, TheMenuOffersTheLocationsThatHoldTheStreamAndChoosesOne)
{
    auto form = openWindow();
    TStorageLocations& locations = form->StorageLocations();
    auto* button = form->findChild<QToolButton*>("BtnCloud");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->menu(), locations.PopupMenuServer);
    EXPECT_EQ(locations.PopupMenuServer->actions().size(), 10);

    // Opening the project told which locations hold its incoming folder.
    const struct
    {
        int index;
        bool enabled;
        int image;
    } expected[] = {{0, true, 10}, {1, true, 11}, {2, false, 2}, {9, false, 9}};
    for (const auto& e : expected) {
        EXPECT_EQ(locations.ActionDoc[e.index]->isEnabled(), e.enabled) << e.index;
        EXPECT_EQ(TStorageLocations::ImageIndex(locations.ActionDoc[e.index]), e.image) << e.index;
    }
    locations.CloudsSetEnabled(); // as the menu does when it opens
    EXPECT_EQ(form->StatusText(), "Actuele bestandslocatie: K:\\Ingekomen\\" + kProject1);

    // Choosing Dropbox from the menu: the current project tells the move.
    QList<int> moves;
    QObject::connect(&form->CurrentProject(), &TCurrentProject::storageChanged,
                     [&moves](int index) { moves << index; });
    locations.ActionDoc[1]->trigger();
    EXPECT_EQ(ProgramSettings().MyClouds.CurrentCloudIndex, 1);
    EXPECT_EQ(form->CurrentProject().Storage(), 1);
    EXPECT_EQ(moves, QList<int>{1});
    EXPECT_EQ(TStorageLocations::ImageIndex(button), 141);
    EXPECT_EQ(TStorageLocations::ImageIndex(locations.ActionCloudPopup), 141);
    EXPECT_TRUE(locations.ActionDoc[1]->isChecked());
    EXPECT_TRUE(form->StatusText().startsWith("Cloud(1):(")) << form->StatusText().toStdString();
    EXPECT_TRUE(form->StatusText().endsWith(",idxTAVODRIVE=1")) << form->StatusText().toStdString();
    EXPECT_TRUE(ProgramSettings().ThisSystem.Get().IngekomenRoot.endsWith("Ingekomen\\" + kProject1))
        << ProgramSettings().ThisSystem.Get().IngekomenRoot.toStdString();
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().IndexRoot, "L:\\Index");

    // A negative choice says so and keeps the location.
    form->Panels().ThisUserSetCloud(-1);
    EXPECT_TRUE(form->StatusText().startsWith("No cloud:-1")) << form->StatusText().toStdString();
    EXPECT_EQ(ProgramSettings().MyClouds.CurrentCloudIndex, 1);
    EXPECT_EQ(moves, QList<int>{1});

    // On a stream without document folders nothing changes.
    form->findChild<QAction*>("ActionTaak")->trigger();
    QApplication::processEvents();
    locations.ActionDoc[2]->setEnabled(true);
    form->Status().Userinfo("voor");
    locations.CloudsSetEnabled();
    EXPECT_TRUE(locations.ActionDoc[2]->isEnabled());
    EXPECT_EQ(form->StatusText(), "voor");
}

TEST_F(StorageLocationTest, KeepingTheLocationInUseOnlyTellsItAnotherOneIsSet)
{
    auto form = openWindow();
    TStorageLocations& locations = form->StorageLocations();
    ASSERT_EQ(ProgramSettings().MyClouds.CurrentCloudIndex, 0);
    // The location in use: its roots are not read again, the status line
    // tells it as setting it does.
    ProgramSettings().ThisSystem.Edit()->IngekomenRoot = "kept";
    form->Status().Userinfo("voor");
    form->Panels().ThisUserKeepCloud(0);
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().IngekomenRoot, "kept");
    EXPECT_TRUE(form->StatusText().startsWith("Cloud(0):(")) << form->StatusText().toStdString();
    EXPECT_TRUE(form->StatusText().endsWith(",idxTAVODRIVE=0")) << form->StatusText().toStdString();

    // Another location is set.
    form->Panels().ThisUserKeepCloud(1);
    EXPECT_EQ(ProgramSettings().MyClouds.CurrentCloudIndex, 1);
    EXPECT_TRUE(locations.ActionDoc[1]->isChecked());
    EXPECT_FALSE(locations.ActionDoc[0]->isChecked());
    EXPECT_TRUE(ProgramSettings().ThisSystem.Get().IngekomenRoot.endsWith("Ingekomen\\" + kProject1))
        << ProgramSettings().ThisSystem.Get().IngekomenRoot.toStdString();
    EXPECT_TRUE(form->StatusText().endsWith(",idxTAVODRIVE=1")) << form->StatusText().toStdString();

    // A choice out of range says so, as setting it does.
    form->Panels().ThisUserKeepCloud(-1);
    EXPECT_TRUE(form->StatusText().startsWith("No cloud:-1")) << form->StatusText().toStdString();
    EXPECT_EQ(ProgramSettings().MyClouds.CurrentCloudIndex, 1);
}

} // namespace
