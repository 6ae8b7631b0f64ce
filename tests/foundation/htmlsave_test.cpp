// Saving a page, the clipboard and table cells of dataset fields.

#include "foundation/html_ui.h"
#include "foundation/htmlpages.h"
#include "platform/dataset.h"
#include "platform/userinteraction.h"
#include "support/sandbox.h"
#include "support/testservers.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// A file that cannot be opened gives a marker text instead of nothing, so a failed comparison
// tells a missing file from an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The scope takes the address of ui, so ui must be declared first. Members are destroyed in
// reverse order, which ends the scope while ui still exists.
class HtmlSaveTest : public tavotest::SandboxTest
{
protected:
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope{&ui};
};

} // namespace

TEST_F(HtmlSaveTest, SavesUtf8WithByteOrderMarkAndWindowsLineEnds)
{
    QDir().mkpath(sandbox.tavodrive() + "/web/project");
    const QStringList page{"<p>Café</p>", "", "€"};
    // Folder names in another letter case are found, as on the office share.
    ASSERT_TRUE(SaveHtmlUtf8("K:\\Web\\Project\\index.html", page));
    const QString file = sandbox.tavodrive() + "/web/project/index.html";
    // The mark of three bytes comes once, at the start. Each list element then ends in CR LF, the
    // last one too, so the empty second element shows as two line ends in a row.
    EXPECT_EQ(readAll(file), QByteArray("\xEF\xBB\xBF<p>Caf\xC3\xA9</p>\r\n\r\n\xE2\x82\xAC\r\n"));

    // Saving again replaces the whole file.
    ASSERT_TRUE(SaveHtmlUtf8("K:\\Web\\Project\\index.html", {"x"}));
    EXPECT_EQ(readAll(file), QByteArray("\xEF\xBB\xBFx\r\n"));
    EXPECT_TRUE(ui.Prompts().isEmpty());
}

TEST_F(HtmlSaveTest, FailureWarnsWithTheFileNameAndKeepsTheOldFile)
{
    // Saving does not create a missing folder, which is why the test above makes its folder first.
    // The warning names the path as the caller gave it, not the place it maps to.
    EXPECT_FALSE(SaveHtmlUtf8("K:\\bestaatniet\\index.html", {"x"}));
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_EQ(ui.Prompts().first().text, "Could not save: K:\\bestaatniet\\index.html");
    EXPECT_EQ(ui.Prompts().first().type, MsgDlgType::mtWarning);
    EXPECT_EQ(ui.Prompts().first().buttons, MsgDlgButtons(mbOK));
    EXPECT_FALSE(QFile::exists(sandbox.tavodrive() + "/bestaatniet/index.html"));

    // A folder where the file should be: nothing is lost.
    QDir().mkpath(sandbox.tavodrive() + "/web/index.html");
    EXPECT_FALSE(SaveHtmlUtf8("K:\\web\\index.html", {"x"}));
    EXPECT_TRUE(QFileInfo(sandbox.tavodrive() + "/web/index.html").isDir());
    // The count includes the prompt of the first failure, so this asks for exactly one new
    // warning.
    EXPECT_EQ(ui.Prompts().size(), 2);
}

TEST(HtmlClipboard, CopiesThePageAsPlainText)
{
    CopyHtmlToClipboard("titel", "<p>a &amp; b</p>");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "<p>a &amp; b</p>");
}

class HtmlFieldTest : public tavotest::DatabaseTest
{
};

TEST_F(HtmlFieldTest, FieldCellShowsTheValueAsTextForEveryType)
{
    TAVO_REQUIRE_DB();
    exec("CREATE TABLE t (id INT PRIMARY KEY, naam VARCHAR(40), memo TEXT, bedrag DOUBLE, leeg VARCHAR(5))");
    exec("INSERT INTO t VALUES (7, '<script>alert(1)</script>', 'a & b', 2.5, NULL)");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT id, naam, memo, bedrag, leeg FROM t")) << ds.LastError().toStdString();
    EXPECT_EQ(HtmlTdField(ds, "id"), "    <td class=left>7</td>");
    EXPECT_EQ(HtmlTdField(ds, "naam"), "    <td class=left>&lt;script&gt;alert(1)&lt;/script&gt;</td>");
    EXPECT_EQ(HtmlTdField(ds, "memo"), "    <td class=left>a &amp; b</td>");
    // The expected text is taken from the field itself, so the test does not depend on how a
    // DOUBLE is written out.
    EXPECT_EQ(HtmlTdField(ds, "bedrag"),
              "    <td class=left>" + ds.FieldByName("bedrag")->AsString() + "</td>");
    // NULL gives the filler of an empty cell, whereas an unknown field name throws.
    EXPECT_EQ(HtmlTdField(ds, "leeg"), "    <td class=left>&nbsp;</td>");
    EXPECT_THROW(HtmlTdField(ds, "bestaatniet"), DatasetError);
}
