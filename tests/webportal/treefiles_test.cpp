/*
 * Checks link trees in three stored forms: the binary node stream, the tree XML and tab-indented
 * text. Round-trip tests build a tree, save it, load it into a second tree and compare bytes or
 * DumpTree lines, while fixed byte strings pin the format itself, so that a matching mistake in
 * writer and reader still shows. Tests that use K: paths need a live Sandbox, since those files
 * turn up under its tavodrive folder. Damaged streams go through loadError, damaged XML through
 * the reader's return value, and the random trees and damage come from fixed seeds, so a failure
 * repeats.
 */
#include "webportal/treefiles.h"
#include "webportal/treexmlbinding.h"

#include "foundation/files.h"
#include "platform/hooks.h"
#include "support/sandbox.h"
#include "treefixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using namespace tavo;
using tavotest::DumpTree;
using tavotest::FillRandomTree;

namespace {

// Turns a hex dump into bytes. Blanks only group the digits for the reader, so "4520 5600" gives
// the four bytes 45 20 56 00.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers compare
// with known content or first assert that the save succeeded.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the message of the stream error, or an empty string when the bytes load. Exceptions of
// another type are not caught and fail the calling test.
QString loadError(const QByteArray& bytes)
{
    TLinkTree tree;
    try {
        VTLoadFromStream(tree, bytes);
    } catch (const ETreeStreamError& e) {
        // The tree starts empty, so nodes found here would mean that the reader had put part of a
        // refused stream into the caller's tree.
        EXPECT_TRUE(tree.isEmpty());
        return e.message();
    }
    return {};
}

} // namespace

// Pins the layout byte by byte. Lengths leave out the chunk's own 8-byte header: the node chunk's
// 52 is 8 + 19 for the base chunk plus 8 + 17 for the user chunk.
TEST(TreeStream, OneNodeGivesTheDocumentedBytes)
{
    TLinkTree tree;
    TVTNode* node = tree.addChild(nullptr, TNodeData(QStringLiteral("A"), {}, {}, {}));
    node->checkState = checkstate::Checked;
    const QByteArray bytes = VTSaveToStream(tree);
    // Both sides are compared as spaced hex, so a failure prints readable bytes.
    EXPECT_EQ(bytes.toHex(' '),
              (hex("4520 5600 5400 0300 2000 4620")                  // magic: 0x2045 "VT" 3 " " 0x2046
               + hex("01000000")                                     // one top node
               + hex("01000000 34000000")                            // node chunk, 52 bytes follow
               + hex("02000000 13000000")                            // base chunk, 19 bytes
               + hex("00000000 12000000 01000000 32 02 01 00000000") // no children, height 18,
                                                                     // initialised, aligned at 50 %,
                                                                     // checked, tri-state
               + hex("04000000 11000000")                            // user chunk, 17 bytes
               + hex("01000000 41 00000000 00000000 00000000"))
                  .toHex(' '));
}

TEST(TreeStream, EmptyFieldsStillWriteTheUserChunkAndLongFieldsTheirLength)
{
    // Four empty fields are four 32-bit zero lengths, which makes 16 zero bytes; an empty field is
    // never left out, because the fields are told apart by position alone.
    EXPECT_EQ(VTnewsSaveNode(TNodeData()), QByteArray(16, '\0'));
    const QString title(300, u'x');
    const QByteArray data = VTnewsSaveNode(TNodeData(title, {}, {}, {}));
    // 300 is 0x012C, stored low byte first as 2c 01 00 00. A length over 255 shows that all the
    // bytes of the count are in use.
    EXPECT_EQ(data.left(4), hex("2c010000"));
    // The title takes 4 + 300 bytes and the three empty fields 4 each, 316 in total.
    EXPECT_EQ(data.size(), 4 + 300 + 12);
}

TEST(TreeStream, FieldsAreWindows1252AndLostCharactersAreLogged)
{
    QStringList log;
    TavoHooks hooks;
    // The lambda refers to the local list, so this hook must not stay installed once the test has
    // ended.
    hooks.logLine = [&log](const QString& line) { log << line; };
    InstallHooks(hooks);

    TLinkTree tree;
    tree.addChild(nullptr,
                  TNodeData(QString::fromUtf8("Caf\u00e9 \u20ac5"), QString::fromUtf8("\u03a9 ohm"), {}, {}));
    const QByteArray bytes = VTSaveToStream(tree);
    // In Windows-1252 the euro sign is byte 80. The literal is split before the 5 because a hex
    // escape takes every hex digit that follows and would read \x805.
    EXPECT_TRUE(bytes.contains(QByteArray("Caf\xE9 \x80"
                                          "5")));
    // The omega has no place in Windows-1252 and becomes a question mark, so this loss is
    // permanent in the file.
    EXPECT_TRUE(bytes.contains(QByteArray("? ohm")));
    // One line for two fields: the title with é and the euro sign fits the code page and must not
    // be reported.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains(QString::fromUtf8("\u03a9 ohm")));

    TLinkTree back;
    VTLoadFromStream(back, bytes);
    EXPECT_EQ(back.firstNode()->data.fields[0], QString::fromUtf8("Caf\u00e9 \u20ac5"));
    ResetHooks();
}

TEST(TreeStream, SavedAndLoadedKeepsFieldsNestingCheckStatesAndFlags)
{
    TLinkTree tree;
    FillRandomTree(tree, 300);
    // Selected is set by hand because the random tree only sets Expanded. Bit 1 is set with it to
    // show that the writer masks the states and does not store them whole.
    tree.firstNode()->states |= nodestate::Selected | (1u << 1); // a transient flag is not stored
    const QByteArray bytes = VTSaveToStream(tree);

    TLinkTree back;
    VTLoadFromStream(back, bytes);
    // The dump holds level, fields and check state but no state flags, which is why those are
    // compared separately below.
    EXPECT_EQ(DumpTree(back, true), DumpTree(tree, true));
    EXPECT_EQ(back.firstNode()->states & nodestate::Selected, nodestate::Selected);
    EXPECT_EQ(back.firstNode()->states & (1u << 1), 0u);
    // Saving what was read gives the same bytes.
    EXPECT_EQ(VTSaveToStream(back), bytes);
}

// Guards against a loader or writer that replaces values it reads with its own defaults, which
// would change a file that the user only opened and saved.
TEST(TreeStream, AFileReadAndSavedUnchangedGivesIdenticalBytes)
{
    tavotest::Sandbox sandbox;
    // A file as another make of tree writes it: other heights, alignment and
    // flags (expanded, has children) than this program would choose.
    TLinkTree source;
    FillRandomTree(source, 50, 11);
    int i = 0;
    // The values follow the node's place in tree order: node 0 gets height 16 and alignment 50,
    // node 8 gets height 17 and alignment 0. Heights run from 16 to 22.
    for (TVTNode* n = source.firstNode(); n; n = TLinkTree::nextNode(n), ++i) {
        n->height = static_cast<quint16>(16 + i % 7);
        n->alignment = static_cast<quint8>(i % 3 == 0 ? 50 : 0);
        if (!n->children.empty())
            n->states |= nodestate::HasChildren;
    }
    const QString file = sandbox.writeFile("Tavodrive/p/project.dat", VTSaveToStream(source));
    const QByteArray original = readFile(file);

    TLinkTree tree;
    // Asserted, since a failed load followed by a save would compare a file of an empty tree.
    ASSERT_TRUE(VTLoadFromFile(tree, file));
    ASSERT_TRUE(VTSaveToFile(tree, file));
    EXPECT_EQ(readFile(file), original);
}

TEST(TreeStream, ThreeSavesOverAnExistingFileLeaveNumberedBackups)
{
    tavotest::Sandbox sandbox;
    TLinkTree tree;
    FillRandomTree(tree, 5);
    const QString file = QStringLiteral("K:\\Projecten\\1234\\project.dat");
    ASSERT_TRUE(VTSaveToFile(tree, file)); // the first save makes the file
    const QString dir = sandbox.tavodrive() + "/Projecten/1234/";
    QStringList versions;
    for (int i = 1; i <= 3; ++i) {
        // The title changes before each save, so no two versions are equal and a backup holding
        // the wrong one is noticed.
        tree.setField(tree.firstNode(), 0, QStringLiteral("versie %1").arg(i));
        // Read before the save, so versions[0] is the file of the very first save and "versie 3"
        // is in none of them. Hex lets binary content sit in a string list.
        versions << QString::fromLatin1(readFile(dir + "project.dat").toHex());
        ASSERT_TRUE(VTSaveToFile(tree, file));
    }
    QDir folder(dir);
    folder.setFilter(QDir::Files | QDir::Hidden);
    // Four saves give three backups: the first found no file to keep. The exact list also shows
    // that no temporary file stays behind.
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"project.dat", "~project001.dat", "~project002.dat", "~project003.dat"}));
    // Each backup holds the file as it was before that save.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(QString::fromLatin1(readFile(dir + QStringLiteral("~project00%1.dat").arg(i)).toHex()),
                  versions[i - 1]);
}

// A plain file stands where the path needs a folder, so the target's folder cannot be made. The
// save must report this by its return value and text and leave that file as it was.
TEST(TreeStream, AFileThatCannotBeWrittenGivesTheReason)
{
    tavotest::Sandbox sandbox;
    TLinkTree tree;
    FillRandomTree(tree, 3);
    sandbox.writeFile("Tavodrive/p/notafolder", "x");
    QString error;
    EXPECT_FALSE(VTSaveToFile(tree, "K:\\p\\notafolder\\project.dat", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(sandbox.tavodrive() + "/p/notafolder"), QByteArray("x"));
}

// Each case changes one spot in a valid one-node stream, so the message can only come from that
// spot. The magic takes bytes 0 to 11, the top count 12 to 15, and the first chunk's type starts
// at 16.
TEST(TreeStream, DamagedStreamsRaiseTheThreeMessages)
{
    TLinkTree tree;
    tree.addChild(nullptr, TNodeData(QStringLiteral("x"), {}, {}, {}));
    const QByteArray good = VTSaveToStream(tree);
    const QString notEnough = QString::fromLatin1(kTreeStreamNotEnoughData);
    const QString unknown = QString::fromLatin1(kTreeStreamUnknownVersion);
    const QString wrong = QString::fromLatin1(kTreeStreamWrongFormat);

    QByteArray version4 = good;
    // Byte 6 is the low byte of the magic's fourth character, the version. It has a message of its
    // own, whereas another letter in the magic gives the wrong-format one.
    version4[6] = 4;
    QByteArray otherBlank = good;
    otherBlank[8] = 'x'; // character 4 of the magic is not compared
    QByteArray badMagic = good;
    badMagic[2] = 'W';
    QByteArray hugeCount = good;
    // This is 2147483647 top nodes in a stream that holds one. The count must not be trusted for
    // reserving memory or looping past the end.
    hugeCount.replace(12, 4, hex("ffffff7f"));
    QByteArray negativeLength = good;
    // The last 12 bytes are the lengths of the three empty fields, so this hits the description,
    // the second field. All bits set reads as -1 when signed.
    negativeLength.replace(good.size() - 12, 4, hex("ffffffff"));
    QByteArray longLength = good;
    // Little-endian 0x10000000, a positive length of 268435456 bytes, far beyond the 17 bytes of
    // the user chunk.
    longLength.replace(good.size() - 12, 4, hex("00000010"));
    QByteArray badChunk = good;
    badChunk[16] = 9;

    const struct
    {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"empty", {}, notEnough},
        {"11 bytes", good.left(11), notEnough},
        {"version 4", version4, unknown},
        {"wrong magic", badMagic, wrong},
        {"top count past the end", hugeCount, notEnough},
        {"negative field length", negativeLength, notEnough},
        {"field past its chunk", longLength, notEnough},
        {"node chunk of another type", badChunk, wrong},
        {"other blank in the magic", otherBlank, QString()},
    };
    // An expected empty message means that the bytes must load, which is so for the last case
    // only.
    for (const auto& c : cases)
        EXPECT_EQ(loadError(c.bytes), c.message) << c.what;
    // Every truncation of a real file is refused with a message.
    TLinkTree big;
    FillRandomTree(big, 40);
    const QByteArray bytes = VTSaveToStream(big);
    // Runs from 0 bytes to one short of the whole, so the cut falls at every place inside headers,
    // lengths and texts. The assertion stops at the first cut that is accepted.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        ASSERT_FALSE(loadError(bytes.left(n)).isEmpty()) << n;
}

// A missing file is an ordinary false and no exception, and the tree the caller already has must
// stay as it was.
TEST(TreeStream, MissingFileLoadsNothing)
{
    tavotest::Sandbox sandbox;
    TLinkTree tree;
    tree.addChild(nullptr, TNodeData(QStringLiteral("keep"), {}, {}, {}));
    EXPECT_FALSE(VTLoadFromFile(tree, QStringLiteral("K:\\nergens\\project.dat")));
    EXPECT_EQ(tree.firstNode()->data.fields[0], "keep");
}

// ---- tree XML ----

TEST(TreeXml, TwoTopNodesTheFirstWithAChildGiveTwentyIndentedLines)
{
    TLinkTree tree;
    TVTNode* a = tree.addChild(nullptr, TNodeData("a", "", "", ""));
    tree.addChild(a, TNodeData("a1", "", "", ""));
    tree.addChild(nullptr, TNodeData("b & <c>", "", "", ""));
    QStringList lines;
    // The child's node element follows the four fields of its parent inside the same element, so
    // nesting shows as two more blanks of indent.
    ASSERT_TRUE(VTSaveAsXmlList(tree, lines));
    EXPECT_EQ(lines, QStringList({"<tree>",
                                  "  <node>",
                                  "    <Titel>a</Titel>",
                                  "    <Omschrijving></Omschrijving>",
                                  "    <Link></Link>",
                                  "    <Datum></Datum>",
                                  "    <node>",
                                  "      <Titel>a1</Titel>",
                                  "      <Omschrijving></Omschrijving>",
                                  "      <Link></Link>",
                                  "      <Datum></Datum>",
                                  "    </node>",
                                  "  </node>",
                                  "  <node>",
                                  "    <Titel>b%20%26%20%3Cc%3E</Titel>",
                                  "    <Omschrijving></Omschrijving>",
                                  "    <Link></Link>",
                                  "    <Datum></Datum>",
                                  "  </node>",
                                  "</tree>"}));
    // The bytes differ from the joined lines in two ways: a UTF-8 mark comes first, and each line
    // ends in CR LF, the last one too.
    const QByteArray file = TreeXmlBytes(lines);
    EXPECT_TRUE(file.startsWith("\xEF\xBB\xBF<tree>\r\n  <node>\r\n"));
    EXPECT_TRUE(file.endsWith("</tree>\r\n"));
}

TEST(TreeXml, DecoderTakesPlusAsBlankAndAnyPercentEncoding)
{
    EXPECT_EQ(UrlDecodeText("a+b%20c"), "a b c");
    // C3 A9 is é in UTF-8, while a lone E9 in the next check is an unfinished UTF-8 sequence and
    // so falls back to the single-byte code page.
    EXPECT_EQ(UrlDecodeText("caf%C3%A9"), QString::fromUtf8("caf\u00e9"));
    EXPECT_EQ(UrlDecodeText("caf%E9"), QString::fromUtf8("caf\u00e9")); // not UTF-8: Windows-1252
    // A percent sign without two hex digits after it stays as text.
    EXPECT_EQ(UrlDecodeText("100%"), "100%");
    // The encoder must escape a real plus, because the decoder would turn a bare one into a blank
    // and "a+b" would come back as "a b".
    EXPECT_EQ(UrlDecodeText(UrlEncodeText("a+b & <c> \u20ac")), QString::fromUtf8("a+b & <c> \u20ac"));
}

TEST(TreeXml, ThousandNodesRoundTripDatXmlDat)
{
    tavotest::Sandbox sandbox;
    TLinkTree tree;
    FillRandomTree(tree, 1000, 3);
    // Makes sure the random tree is wide as well as deep before the round trip is relied on.
    ASSERT_GT(tree.root()->children.size(), 100u);
    // Dumped without check states, since the XML carries only the four fields and the states would
    // not survive the middle step.
    const QStringList expected = DumpTree(tree);
    ASSERT_TRUE(VTSaveToFile(tree, "K:\\p\\project.dat"));

    TLinkTree fromDat;
    ASSERT_TRUE(VTLoadFromFile(fromDat, "K:\\p\\project.dat"));
    QString error;
    ASSERT_TRUE(VTtavoSaveAsXmlfile(fromDat, "K:\\p\\project.xml", &error)) << error.toStdString();
    const QByteArray xml = readFile(sandbox.tavodrive() + "/p/project.xml");
    EXPECT_FALSE(xml.contains("&amp;")) << "values are URL-encoded, not entity-escaped";

    TLinkTree fromXml;
    ASSERT_TRUE(VTLoadFromXmlFile(fromXml, "K:\\p\\project.xml", &error)) << error.toStdString();
    ASSERT_TRUE(VTSaveToFile(fromXml, "K:\\p\\again.dat"));
    TLinkTree again;
    ASSERT_TRUE(VTLoadFromFile(again, "K:\\p\\again.dat"));
    EXPECT_EQ(DumpTree(again), expected);
    // The first node always goes to the top, as there is no earlier one to hang it under, so its
    // title is known: number 0 with markup characters and quotes.
    EXPECT_EQ(again.firstNode()->data.fields[0], "Verslag 0 & <b>co</b> \"x\" > y");
}

TEST(TreeXml, ReaderTakesEitherCaptionsAndRefusesWhatIsNoTree)
{
    // The English and Dutch captions occur in one document, and the unknown element holds a child
    // of its own, so it has to be skipped as a whole.
    TLinkTree tree;
    QList<TTreeXmlValues> extra;
    QString error;
    ASSERT_TRUE(VTLoadFromXml(tree,
                              "<tree><node><title>t</title><link>l%2Fx</link><geolat>52.1</geolat>"
                              "<node><Titel>kind</Titel><unknown><x/></unknown></node></node></tree>",
                              &error, &extra))
        << error.toStdString();
    EXPECT_EQ(DumpTree(tree), QStringList({"0|t||l/x|", "1|kind|||"}));
    // One entry for each node, including those without extra values; the first belongs to the
    // outer node, which has the geolat.
    ASSERT_EQ(extra.size(), 2);
    EXPECT_EQ(extra[0].geolat, "52.1");

    // A node is added so that the tree differs from what was loaded, and a failed read that clears
    // or refills it shows up in the dump.
    tree.addChild(nullptr, TNodeData("blijft", "", "", ""));
    const QStringList before = DumpTree(tree);
    // In turn: no content, another root element, a Titel that is not closed, and a document type
    // with an entity of its own.
    for (const char* bad :
         {"", "<notatree/>", "<tree><node><Titel>x</node></tree>",
          "<!DOCTYPE tree [<!ENTITY e \"x\">]><tree><node><Titel>&e;</Titel></node></tree>"}) {
        error.clear();
        EXPECT_FALSE(VTLoadFromXml(tree, bad, &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
        EXPECT_EQ(DumpTree(tree), before) << bad;
    }
}

// ---- robustness ----

// Random damage to real files: flipped, inserted and removed bytes and cuts.
// The readers must refuse or read each input, never crash or hang (run under
// the sanitizer build too).
TEST(TreeReadersFuzz, HundredThousandDamagedInputsEach)
{
    TLinkTree source;
    FillRandomTree(source, 12, 5);
    const QByteArray dat = VTSaveToStream(source);
    QStringList lines;
    VTSaveAsXmlList(source, lines);
    const QByteArray xml = TreeXmlBytes(lines);

    // One generator serves all three loops below, so changing the number of rounds or draws in one
    // changes the inputs of the later ones.
    QRandomGenerator rng(2024);
    // Takes its bytes by value, so each round starts again from the undamaged file. It makes one
    // to four edits at random places.
    auto damage = [&rng](QByteArray bytes) {
        const int edits = 1 + static_cast<int>(rng.bounded(4));
        // A cut or removal can empty the array, and then there is no valid position left to edit.
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const auto at = static_cast<qsizetype>(rng.bounded(static_cast<quint32>(bytes.size())));
            switch (rng.bounded(5)) {
            case 0:
                bytes[at] = static_cast<char>(rng.bounded(256));
                break;
            case 1:
                bytes.insert(at, static_cast<char>(rng.bounded(256)));
                break;
            case 2:
                bytes.remove(at, 1 + rng.bounded(8));
                break;
            case 3:
                bytes.truncate(at);
                break;
            // The two patterns read as 2147483647 and -16 when taken as little-endian signed
            // numbers. The length 4 is given explicitly, and a place in the last three bytes is
            // passed over.
            default: // a size or length field made huge or negative
                if (at + 4 <= bytes.size())
                    bytes.replace(at, 4,
                                  rng.bounded(2) ? QByteArray("\xff\xff\xff\x7f", 4)
                                                 : QByteArray("\xf0\xff\xff\xff", 4));
            }
        }
        return bytes;
    };

    int datRead = 0, datRefused = 0, xmlRead = 0, xmlRefused = 0;
    for (int i = 0; i < 100000; ++i) {
        TLinkTree tree;
        // Only the stream error counts as a refusal. Any other exception leaves the loop and fails
        // the test.
        try {
            VTLoadFromStream(tree, damage(dat));
            ++datRead;
        } catch (const ETreeStreamError&) {
            ++datRefused;
        }
    }
    // The conditional picks one of the two counters itself, not a copy, so the increment outside
    // the brackets counts the outcome.
    for (int i = 0; i < 100000; ++i) {
        TLinkTree tree;
        (VTLoadFromXml(tree, damage(xml)) ? xmlRead : xmlRefused)++;
    }
    // The data binding's parser on the same kind of damage.
    int bound = 0;
    for (int i = 0; i < 30000; ++i) {
        if (const auto parsed = ParseTreeXml(damage(xml)))
            bound += parsed->Count() >= 0;
    }
    // The lower bounds prove that the damage does its work: inputs that were nearly all accepted,
    // or a binding that refused everything, would make the run meaningless.
    EXPECT_GT(bound, 0);
    EXPECT_GT(datRefused, 1000);
    EXPECT_GT(xmlRefused, 1000);
    EXPECT_EQ(datRead + datRefused, 100000);
    EXPECT_EQ(xmlRead + xmlRefused, 100000);
}

TEST(TreeReadersFuzz, DeepNestingIsRefusedNotRecursedInto)
{
    // The first document only opens its nodes and is broken anyway. The closed one is well-formed,
    // so its refusal cannot come from missing end tags.
    QByteArray xml = "<tree>";
    for (int i = 0; i < 5000; ++i)
        xml += "<node>";
    TLinkTree tree;
    QString error;
    EXPECT_FALSE(VTLoadFromXml(tree, xml, &error));
    QByteArray closed = "<tree>";
    for (int i = 0; i < 5000; ++i)
        closed += "<node>";
    for (int i = 0; i < 5000; ++i)
        closed += "</node>";
    closed += "</tree>";
    EXPECT_FALSE(VTLoadFromXml(tree, closed, &error));
    EXPECT_FALSE(ParseTreeXml(closed, &error));

    // A chain of 5000 nested node chunks.
    auto le = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const QByteArray dat = hex("4520 5600 5400 0300 2000 4620 01000000");
    QByteArray nested;
    // Built from the inside out: the first round makes the deepest node without children, and each
    // later one wraps the previous chunk inside its base chunk. A level adds 35 bytes, two headers
    // of 8 and 19 of base data, so the lengths are 35, 70, 105 and so on, all of them correct.
    for (int i = 0; i < 5000; ++i) {
        const QByteArray base =
            le(nested.isEmpty() ? 0 : 1) + hex("12000000 01000000 00 00 01 00000000") + nested;
        const QByteArray body = le(2) + le(static_cast<quint32>(base.size())) + base;
        nested = le(1) + le(static_cast<quint32>(body.size())) + body;
    }
    // The lengths are right and no data is missing, so the depth has to be reported as a wrong
    // format and not as too little data.
    EXPECT_EQ(loadError(dat + nested), QString::fromLatin1(kTreeStreamWrongFormat));
}

// ---- tab-indented text ----

TEST(TabText, DepthFromLeadingTabsUnderTheGivenNode)
{
    // Depth counts from the given node: no tab is level 1 here. Three tabs after a one-tab line go
    // just one level below it, to level 3, and the empty line is not counted, so six lines add
    // five nodes.
    TLinkTree tree;
    TVTNode* base = tree.addChild(nullptr, TNodeData("thema's", "", "", ""));
    const int added = VTAddFromTabText(
        tree, base, {"Ontwerp", "\tSchets", "\t\t\tDetail (te diep)", "", "\tDefinitief\r", "Uitvoering"});
    EXPECT_EQ(added, 5);
    EXPECT_EQ(DumpTree(tree), QStringList({"0|thema's|||", "1|Ontwerp|||", "2|Schets|||",
                                           "3|Detail (te diep)|||", "2|Definitief|||", "1|Uitvoering|||"}));
    // Writing starts from the top of the whole tree, so the lines gain one tab and the jump of two
    // levels is gone.
    EXPECT_EQ(VTToTabText(tree), QStringList({"thema's", "\tOntwerp", "\t\tSchets", "\t\t\tDetail (te diep)",
                                              "\t\tDefinitief", "\tUitvoering"}));
}

TEST(TabText, FileInWindows1252OrUtf8WithMark)
{
    tavotest::Sandbox sandbox;
    sandbox.writeFile("Tavodrive/structure.tre", "Caf\xE9\r\n\tTerras\r\n");
    // The literal is split after the mark because the C of "Caf" is a hex digit and would be taken
    // into the escape.
    sandbox.writeFile("Tavodrive/utf8.txt", "\xEF\xBB\xBF"
                                            "Caf\xC3\xA9\n");
    TLinkTree tree;
    QString error;
    ASSERT_TRUE(VTAddFromTabTextFile(tree, nullptr, "K:\\structure.tre", &error));
    ASSERT_TRUE(VTAddFromTabTextFile(tree, nullptr, "K:\\utf8.txt", &error));
    // A null node means the top level, and the second file's item comes after the first file's, so
    // nothing already in the tree is replaced.
    EXPECT_EQ(DumpTree(tree), QStringList({"0|Caf\u00e9|||", "1|Terras|||", "0|Caf\u00e9|||"}));
    EXPECT_FALSE(VTAddFromTabTextFile(tree, nullptr, "K:\\nergens.txt", &error));
    EXPECT_FALSE(error.isEmpty());
}
