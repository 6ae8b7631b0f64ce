#include "settings/checklist_ui.h"

#include "support/sandbox.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavo;

using tavotest::saveScreenshot;

namespace {

TEST(FormChecklist, DesignState)
{
    TFormChecklist form;
    EXPECT_EQ(form.windowTitle(), "Check");
    EXPECT_EQ(form.size(), QSize(478, 299));
    EXPECT_EQ(form.Title(), "TITLE");
    EXPECT_EQ(form.Items(), QStringList{"Show lines"});
    EXPECT_EQ(form.BitBtn1->text(), "OK");
}

// The caller's title and items; the ticks read back after OK, nothing taken
// after Cancel. A button is clicked from the event loop of the modal run,
// and a watchdog ends the run should the click not come.
TEST(FormChecklist, ModalRunReportsTheTicksAfterOk)
{
    const QStringList folders{"K:\\Appdata\\temp", "K:\\Appdata\\oud", "K:\\Appdata\\backup"};
    for (const bool ok : {true, false}) {
        TFormChecklist form;
        form.SetTitle("Mappen verwijderen");
        form.SetItems(folders);
        form.SetChecked(0, true);
        form.SetChecked(2, true);
        form.SetChecked(7, true); // outside the list: ignored
        QTimer::singleShot(0, &form, [&form, ok] {
            saveScreenshot(form, "checklist");
            (ok ? form.BitBtn1 : form.BitBtn2)->click();
        });
        QTimer::singleShot(8000, &form, [&form] { form.done(-1); });
        EXPECT_EQ(form.Execute(), ok);
        EXPECT_EQ(form.Title(), "Mappen verwijderen");
        EXPECT_EQ(form.CheckedItems(), (QStringList{folders[0], folders[2]}));
        EXPECT_FALSE(form.IsChecked(1));
        EXPECT_FALSE(form.IsChecked(-1));
    }
}

TEST(FormChecklist, ItemsCanBeTickedAllAtOnce)
{
    TFormChecklist form;
    form.SetItems({"a", "b", "c"}, true);
    EXPECT_EQ(form.CheckedItems(), (QStringList{"a", "b", "c"}));
    form.SetItems({});
    EXPECT_TRUE(form.CheckedItems().isEmpty());
    EXPECT_EQ(form.CheckListBox1->count(), 0);
}

} // namespace
