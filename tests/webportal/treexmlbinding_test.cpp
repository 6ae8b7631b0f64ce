/*
 * Reads and edits project tree files through typed wrappers around the XML. One test reads back
 * what the tree writer saved, one builds a document through the setters and compares the exact
 * text, and one feeds input that must be refused with a message.
 */
#include "webportal/treexmlbinding.h"

#include "support/sandbox.h"
#include "treefixture.h"
#include "webportal/treefiles.h"

using namespace tavo;

TEST(TreeXmlBinding, ReadsTheWritersFileByIndexWithMissingElementsEmpty)
{
    tavotest::Sandbox sandbox;
    TLinkTree tree;
    TVTNode* a = tree.addChild(nullptr, TNodeData("a & b", "d", "l", "x"));
    tree.addChild(a, TNodeData("a1", "", "", ""));
    tree.addChild(nullptr, TNodeData("b", "", "", ""));
    ASSERT_TRUE(VTtavoSaveAsXmlfile(tree, "K:\\p\\project.xml"));

    QString error;
    const auto xml = LoadTreeXml("K:\\p\\project.xml", &error);
    ASSERT_TRUE(xml) << error.toStdString();
    ASSERT_EQ(xml->Count(), 2);
    // Titles come out of the file still URL-encoded, so the caller decodes them.
    EXPECT_EQ(UrlDecodeText(xml->Items(0).Titel()), "a & b");
    EXPECT_EQ(xml->Items(0).Link(), "l");
    EXPECT_EQ(xml->Items(0).State(), "");
    EXPECT_EQ(xml->Items(0).Geolat(), "");
    ASSERT_EQ(xml->Items(0).Node().Count(), 1);
    EXPECT_EQ(xml->Items(0).Node().Items(0).Titel(), "a1");
    // The count is 2, so index 2 is just past the end and gives a null node.
    EXPECT_TRUE(xml->Items(2).isNull());
}

TEST(TreeXmlBinding, AddInsertAndWriteValuesAsElements)
{
    TXMLTreeType xml;
    TXMLNodeType last = xml.Add();
    last.SetTitel("laatst");
    TXMLNodeType first = xml.Insert(0);
    first.SetTitel("eerst");
    first.Node().Add().SetTitel("kind");
    first.SetGeolat("52.1"); // values stay before the child nodes
    // Setting a title again replaces the element; the expected text has one Titel per node.
    first.SetTitel("eerste");
    ASSERT_EQ(xml.Count(), 2);
    EXPECT_EQ(xml.Items(0).Titel(), "eerste");
    EXPECT_EQ(xml.Items(1).Titel(), "laatst");
    EXPECT_EQ(xml.Xml(),
              "<tree>\n  <node>\n    <Titel>eerste</Titel>\n    <geolat>52.1</geolat>\n    <node>\n"
              "      <Titel>kind</Titel>\n    </node>\n  </node>\n  <node>\n    <Titel>laatst</Titel>\n"
              "  </node>\n</tree>\n");
}

TEST(TreeXmlBinding, RefusesWhatIsNoTreeFile)
{
    QString error;
    // In order: empty input, a wrong root, a tag left open, and a document type that declares an
    // entity.
    for (const char* bad :
         {"", "<boom/>", "<tree><node></tree>",
          "<!DOCTYPE tree [<!ENTITY a \"aaaa\">]><tree><node><Titel>&a;</Titel></node></tree>"}) {
        error.clear();
        EXPECT_FALSE(ParseTreeXml(bad, &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
    EXPECT_FALSE(LoadTreeXml("/nergens/project.xml", &error));
}
