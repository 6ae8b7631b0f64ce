#include "webportal/formrssedit_ui.h"

#include "settings/runsettings.h"
#include "support/screenshot.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

void selectAll(QPlainTextEdit* memo)
{
    QTextCursor c = memo->textCursor();
    c.select(QTextCursor::Document);
    memo->setTextCursor(c);
}

void run(TFormRSSEdit& form, const char* action)
{
    auto* a = form.PopupMenu1->findChild<QAction*>(QString::fromLatin1(action));
    if (!a) {
        // Actions of submenus are children of their menus.
        for (QMenu* m : form.PopupMenu1->findChildren<QMenu*>())
            if ((a = m->findChild<QAction*>(QString::fromLatin1(action))))
                break;
    }
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
}

} // namespace

// The popup menu's commands on the description: inserted at the caret or in
// place of the selection; the link box's direct video link; the caret on an
// unbalanced ">"; word wrap.
TEST(FormRSSEdit, PopupCommandsOnTheDescriptionAndTheLink)
{
    const TOutsideAddresses addresses;
    TFormRSSEdit form(addresses);
    form.Fill("Nieuw item na:Plan", "Plan", "", "https://www.youtube.com/watch?v=a1&list=x", "een\ntwee");
    EXPECT_EQ(form.windowTitle(), "Nieuw item na:Plan");
    EXPECT_EQ(form.EditTitle->placeholderText(), "<Titel>");

    selectAll(form.MemoDescription);
    run(form, "ActionBreak");
    EXPECT_EQ(form.MemoDescription->toPlainText(), "een<br>\ntwee<br>\n");

    form.MemoDescription->setPlainText("");
    run(form, "ActionULcreate");
    EXPECT_EQ(form.MemoDescription->toPlainText(), "<ul>\n</ul>\n");

    // Item variables go in at the caret, the selection stays.
    form.MemoDescription->setPlainText("ab");
    QTextCursor c = form.MemoDescription->textCursor();
    c.setPosition(1);
    c.setPosition(2, QTextCursor::KeepAnchor);
    form.MemoDescription->setTextCursor(c);
    run(form, "ItemTitle");
    EXPECT_EQ(form.MemoDescription->toPlainText(), "ab\"#ITEMTITLE#\"");

    form.MemoDescription->setPlainText("x");
    selectAll(form.MemoDescription);
    run(form, "ActionDivContainer");
    EXPECT_EQ(form.MemoDescription->toPlainText(), "<div class=\"container\">#CHILDNODES#</div>");
    // A row wraps the children too, replacing the selection.
    selectAll(form.MemoDescription);
    run(form, "ActionDivRow");
    EXPECT_EQ(form.MemoDescription->toPlainText(), "<div class=\"row\">#CHILDNODES#</div>");
    EXPECT_FALSE(form.PopupMenu1->findChildren<QMenu*>().isEmpty());

    run(form, "YoutubeDirectLink");
    EXPECT_EQ(form.EditLink->text(), "https://www.youtube.com/watch_popup?v=a1&autoplay=1");

    form.MemoDescription->setPlainText("<b>vet</b>");
    run(form, "MarkUnbalancedHtml");
    EXPECT_EQ(form.MemoDescription->textCursor().position(), 9);

    form.CheckBox1->setChecked(true);
    EXPECT_EQ(form.MemoDescription->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    form.MemoDescription->setPlainText("<div class=\"col-md-4\">#ITEMTEXT#</div>");
    form.show();
    tavotest::saveScreenshot(form, "formrssedit");
}
