/*
 * Saves a link tree to files in a sandbox and reads it back. SaveAs and Open take the format from
 * the extension. After success and failure alike, the remembered file name and the changed flag
 * are checked with the tree.
 */
#include "webportal/linktreedocument.h"

#include "support/sandbox.h"
#include "treefixture.h"
#include "webportal/treefiles.h"

using namespace tavo;
using tavotest::DumpTree;

TEST(LinkTreeDocument, OpenAndSaveByExtensionKeepNameAndFlag)
{
    tavotest::Sandbox sandbox;
    TLinkTreeDocument doc(TLinkTree::Kind::Collection);
    tavotest::FillRandomTree(doc.tree, 20);
    const QStringList expected = DumpTree(doc.tree);
    doc.HasChanged = true;
    QString error;

    // An unknown extension is refused, and the document must still count as changed and unnamed.
    EXPECT_FALSE(doc.SaveAs("K:\\p\\project.txt", &error));
    EXPECT_EQ(error, "Unknown format could not be saved\r\nK:\\p\\project.txt");
    EXPECT_TRUE(doc.HasChanged);
    EXPECT_TRUE(doc.FileName.isEmpty());

    // The extension is recognised in upper case too.
    ASSERT_TRUE(doc.SaveAs("K:\\p\\Project.XML", &error)) << error.toStdString();
    ASSERT_TRUE(doc.SaveAs("K:\\p\\project.dat", &error)) << error.toStdString();
    EXPECT_EQ(doc.FileName, "K:\\p\\project.dat");
    EXPECT_FALSE(doc.HasChanged);

    TLinkTreeDocument other(TLinkTree::Kind::Collection);
    EXPECT_FALSE(other.LoadFromFileOK("K:\\p\\missing.dat", &error));
    ASSERT_TRUE(other.Open("K:\\p\\Project.XML", &error)) << error.toStdString();
    EXPECT_EQ(DumpTree(other.tree), expected);
    // This tree is already filled from the XML file; opening must replace its nodes, not add to
    // them.
    ASSERT_TRUE(other.Open("K:\\p\\project.dat", &error)) << error.toStdString();
    EXPECT_EQ(DumpTree(other.tree), expected);
    EXPECT_EQ(other.FileName, "K:\\p\\project.dat");
}

TEST(LinkTreeDocument, ADamagedFileGivesTheMessageAndLeavesTheFileAlone)
{
    tavotest::Sandbox sandbox;
    // Two bytes are too few for a tree stream, so reading stops with the message for missing data.
    sandbox.writeFile("Tavodrive/p/menuacces.dat", "EV");
    TLinkTreeDocument doc(TLinkTree::Kind::WebIndex);
    doc.FileName = "K:\\p\\old.dat";
    QString error;
    EXPECT_FALSE(doc.LoadFromFileOK("K:\\p\\menuacces.dat", &error));
    EXPECT_TRUE(error.startsWith(QString::fromLatin1(kTreeStreamNotEnoughData))) << error.toStdString();
    EXPECT_EQ(doc.FileName, "K:\\p\\old.dat");
}
