// File-name decomposition: the parts of a path, the roles the four indexes
// give them, the theme of the rest, files outside the tree, and the dialog
// on a sample file.

#include "mainwindow/decompose.h"
#include "mainwindow/formdecompose_ui.h"

#include "settings/globals.h"
#include "support/sandbox.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

const QString kSample = QStringLiteral("K:\\Archief\\12345 Kantoor\\RV\\2019-05 Tekeningen\\Offerte dak.pdf");

TEST(Decompose, PartsAndBoxes)
{
    TFileDecomposer d;
    d.DecomposeFilename(kSample);
    EXPECT_EQ(d.Parts(),
              (QStringList{"K:", "Archief", "12345 Kantoor", "RV", "2019-05 Tekeningen", "Offerte dak"}));
    EXPECT_EQ(d.IgnoredPathItems().first(), "K:");
    EXPECT_EQ(d.IgnoredPathItems().last(), "K:\\Archief\\12345 Kantoor\\RV\\2019-05 Tekeningen");
    d.ix = {1, 2, 3, -1};
    EXPECT_EQ(d.RoleItems(), (QStringList{"", "12345 Kantoor", "RV", "2019-05 Tekeningen"}));
    EXPECT_EQ(d.RoleIndexOfItem(2), 3);
    // An unset date index is 0 after the first recalculation.
    d.Calculate();
    EXPECT_EQ(d.ix.date, 0);
    EXPECT_EQ(d.Thema(), "2019-05 Tekeningen");

    // A server's part keeps its "\\"; a local path splits at "/".
    d.DecomposeFilename("\\\\server\\share\\1001 X\\brief.docx");
    EXPECT_EQ(d.Parts(), (QStringList{"\\\\server", "share", "1001 X", "brief"}));
    d.DecomposeFilename("/home/jan/archief/1001 X/brief.docx");
    EXPECT_EQ(d.Parts(), (QStringList{"", "home", "jan", "archief", "1001 X", "brief"}));
    // Without an ignored path everything but the file name is ignored.
    d.ix = {0, 2, -1, -1};
    d.Calculate();
    EXPECT_EQ(d.ix.ignore, 5);
    EXPECT_TRUE(d.Thema().isEmpty());
}

// What the import gets of a file, per set of indexes.
TEST(Decompose, ValuesForTheRecord)
{
    const QString tree = "K:\\Archief";
    const struct
    {
        const char* name;
        QString file;
        TDecomposeIndexes ix;
        bool write;
        const char *prnr, *aan, *datum, *thema, *betr;
    } cases[] = {
        {"roles", kSample, {1, 2, 3, -1}, true, "12345", "RV", "", "2019-05 Tekeningen", "Offerte dak"},
        {"date", kSample, {1, 2, 3, 4}, true, "12345", "RV", "2019-05 Tekeningen", "", "Offerte dak"},
        {"no roles", kSample, {1, -1, -1, 4}, false, "", "", "", "", ""},
        // Outside the tree: its own folder at the tree's depth, then the
        // author, then the project; no date, no subject.
        {"outside",
         "K:\\Elders\\RV\\12345 Kantoor\\x\\Offerte.pdf",
         {1, 3, 2, 4},
         true,
         "12345",
         "RV",
         "",
         "x",
         ""},
        {"outside, no project number",
         "K:\\Elders\\RV\\Kantoor\\Offerte.pdf",
         {1, 2, 3, -1},
         true,
         "",
         "RV",
         "",
         "",
         ""},
        {"outside, deeper than its path", "D:\\Offerte.pdf", {3, 4, 5, -1}, false, "", "", "", "", ""},
        {"not a number",
         "K:\\Archief\\Kantoor 12345\\RV\\x\\Offerte.pdf",
         {1, 2, 3, -1},
         false,
         "",
         "",
         "",
         "",
         ""},
        {"no project part",
         "K:\\Archief\\RV\\x\\Offerte.pdf",
         {1, -1, 2, -1},
         true,
         "1001",
         "RV",
         "",
         "x",
         "Offerte"},
        {"dot dot author",
         "K:\\Archief\\12345 K\\..\\Offerte.pdf",
         {1, 2, 3, -1},
         true,
         "12345",
         "",
         "",
         "",
         "Offerte"},
        {"local tree",
         "/srv/archief/12345 K/RV/Offerte.pdf",
         {2, 3, 4, -1},
         true,
         "12345",
         "RV",
         "",
         "",
         "Offerte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString t = QString(c.name) == "local tree" ? QString("/srv/archief") : tree;
        const TDecomposedValues v = FileDecompose(c.file, c.ix, t, "1001");
        EXPECT_EQ(v.write, c.write);
        if (!c.write)
            continue;
        EXPECT_EQ(v.prnr, c.prnr);
        EXPECT_EQ(v.aan, c.aan);
        EXPECT_EQ(v.datum, c.datum);
        EXPECT_EQ(v.thema, c.thema);
        EXPECT_EQ(v.betr, c.betr);
    }
}

// The dialog on the sample: the boxes show the roles, choosing the author
// box's item moves the author index; the ignored path is the tree.
TEST(Decompose, DialogShowsAndChangesTheRoles)
{
    tavotest::Sandbox sandbox;
    TUserSettings user;
    TFormDecompose dialog(user);
    dialog.Decomposer().ix = {1, 2, 3, -1};
    dialog.DecomposeFilename(kSample);
    EXPECT_EQ(dialog.findChild<QComboBox*>("ComboBoxPrnr")->currentText(), "12345 Kantoor");
    EXPECT_EQ(dialog.findChild<QComboBox*>("ComboBoxAut")->currentText(), "RV");
    EXPECT_EQ(dialog.findChild<QComboBox*>("ComboBoxDate")->currentText(), "");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("EditThema")->text(), "2019-05 Tekeningen");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("EditOnderwerp")->text(), "Offerte dak");
    EXPECT_EQ(dialog.Tree(), "K:\\Archief");
    auto* date = dialog.findChild<QComboBox*>("ComboBoxDate");
    date->setCurrentIndex(3);
    emit date->activated(3);
    EXPECT_EQ(dialog.Decomposer().ix.date, 4);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("EditThema")->text(), "");
    auto* parts = dialog.findChild<QListWidget*>("ListBoxPath");
    ASSERT_EQ(parts->count(), 6);
    EXPECT_EQ(parts->item(4)->checkState(), Qt::Unchecked);
    dialog.show();
    if (const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        dialog.grab().save(folder + "/decompose-dialog.png");
    }
}

} // namespace
