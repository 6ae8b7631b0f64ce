#include "webportal/formvtsearchandreplace_ui.h"

#include "support/screenshot.h"
#include "treefixture.h"
#include "webportal/linktree.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace tavo;

namespace {

// Answers the next modal dialog: `act` runs on it when it shows.
void whenDialogShows(const std::function<void(TFormVTSearchAndReplace&)>& act)
{
    QTimer::singleShot(0, [act] {
        auto* form = qobject_cast<TFormVTSearchAndReplace*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        act(*form);
    });
}

} // namespace

TEST(FormVTSearchAndReplace, ReplacesInTheCheckedFieldsOfTheSelectedNodesAndKeepsTheMarks)
{
    TLinkTree tree;
    TVTNode* a = tree.addChild(nullptr, TNodeData("Oud plan", "oud", "https://OUD.example/oud.pdf", ""));
    TVTNode* b = tree.addChild(nullptr, TNodeData("oud", "oud", "oud", ""));
    tree.setSelected(a, true);

    // First call: no field checked yet, so all three are; the user keeps
    // only "Link" and changes the replace text.
    whenDialogShows([](TFormVTSearchAndReplace& form) {
        EXPECT_EQ(form.windowTitle(), "Zoek en vervang");
        EXPECT_EQ(form.EditSearch->text(), "oud");
        EXPECT_TRUE(form.FieldChecked(0) && form.FieldChecked(1) && form.FieldChecked(2));
        EXPECT_EQ(form.EditSearch->placeholderText(), "<Zoekterm>");
        tavotest::saveScreenshot(form, "formvtsearchandreplace");
        form.SetFieldChecked(0, false);
        form.SetFieldChecked(1, false);
        form.EditReplace->setText("nieuw");
        form.findChild<QPushButton*>("OK")->click();
    });
    EXPECT_TRUE(VTSearchAndReplace(tree, "oud", "x"));
    EXPECT_EQ(a->data, TNodeData("Oud plan", "oud", "https://nieuw.example/nieuw.pdf", ""));
    EXPECT_EQ(b->data, TNodeData("oud", "oud", "oud", ""));

    // The marks stay for the next call; Cancel changes nothing.
    whenDialogShows([](TFormVTSearchAndReplace& form) {
        EXPECT_FALSE(form.FieldChecked(0));
        EXPECT_TRUE(form.FieldChecked(2));
        form.findChild<QPushButton*>("Cancel")->click();
    });
    EXPECT_FALSE(VTSearchAndReplace(tree, "nieuw", "weer"));
    EXPECT_EQ(a->data.fields[2], "https://nieuw.example/nieuw.pdf");
}
