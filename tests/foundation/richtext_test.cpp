/*
 * Follows rich text from RTF to HTML in two steps: ReadRtf turns RTF into a RichTextDocument, and
 * TJvRichEditToHtmlZT turns that document into a list of HTML lines. The reader tests look at the
 * document itself, where a character format and a paragraph format stand beside the text at each
 * position. Many converter tests run both steps through convert() and cut the fixed lines off with
 * body(), so a fault in the reader can show up there as well. Exact strings are compared, which
 * makes blank lines and tag order part of what is checked.
 */
#include "foundation/richtext.h"

#include "support/sandbox.h"

#include <QFile>

#include <functional>

using namespace tavo;

namespace {

const QString kLeft = QStringLiteral("<p style=\"text-align: left;\">");
const QString kCenter = QStringLiteral("<p style=\"text-align: center;\">");
const QString kBullet = QStringLiteral("<li style=\"text-align: left;\">");

// Runs both steps. The read is checked with EXPECT_TRUE because the ASSERT macros of GoogleTest
// return without a value and can't stand in a function that returns a list; after a failed read
// the conversion still goes on with whatever doc holds.
QStringList convert(const QByteArray& rtf, RichEditKind kind = RichEditKind::Standard)
{
    RichTextDocument doc;
    QString error;
    EXPECT_TRUE(ReadRtf(rtf, doc, &error)) << error.toStdString();
    TJvRichEditToHtmlZT converter;
    // The list starts filled, so a converter that appended instead of replacing would leave "old
    // line" in front and shift the lines that the tests compare.
    QStringList out{QStringLiteral("old line")};
    converter.ConvertToHtmlStrings(doc, out, kind);
    return out;
}

// The lines between the opening lines (paragraph start, default tags) and the
// closing lines (end of section, end of paragraph, empty line, footer).
QStringList body(const QStringList& lines)
{
    // The 5 counts one line that closes the open run, the closing tag, a blank line and the two
    // blank lines of the default footer. One paragraph gives 8 lines, so mid(2, 1) leaves its
    // text. It fits the Standard form with the default footer: the JVCL form has a header in
    // front, and a footer of one line makes the tail four lines.
    return lines.mid(2, lines.size() - 2 - 5);
}

// ---- Reading RTF ------------------------------------------------------------------

TEST(RtfReader, TextFormatsAndParagraphs)
{
    // The font table, style sheet, info and generator groups and the picture data must leave no
    // text behind, although they stand among the text that is kept.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 "
        "Symbol;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "{\\stylesheet{\\s1 Heading 1;}}{\\info{\\author Jan}}{\\*\\generator Riched20 10.0;}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs20 Caf\\'e9 \\b vet\\b0\\par\r\n"
        "\\pard\\qc\\cf1\\i mid\\line den\\i0\\cf0\\par\r\n"
        "\\pard\\qj {\\pict\\wmetafile8 0102abcd}\\u8364?\\{x\\}\\tab y\\~z\\par\r\n"
        "}\r\n";
    RichTextDocument doc;
    QString error;
    ASSERT_TRUE(ReadRtf(rtf, doc, &error)) << error.toStdString();
    // \par becomes \r, \line becomes \v and \~ a no-break space, and each takes one position.
    // Counting from 0, "vet" starts at 5, "mid" at 9, "den" after the line break at 13 and the
    // euro sign at 17; the checks below use these positions.
    EXPECT_EQ(doc.text, QStringLiteral("Café vet\rmid\vden\r€{x}\ty\u00A0z\r"));
    // The sizes are asserted because the checks below index both format lists by text position,
    // which would run out of range on a shorter list.
    ASSERT_EQ(doc.charFormats.size(), doc.text.size());
    ASSERT_EQ(doc.paraFormats.size(), doc.text.size());
    EXPECT_EQ(doc.defaultFormat.fontName, "Arial");
    EXPECT_EQ(doc.charFormats[0].fontName, "Arial");
    // \fs counts half points, so \fs20 is stored unchanged and means 10 points.
    EXPECT_EQ(doc.charFormats[0].halfPoints, 20);
    EXPECT_EQ(doc.charFormats[0].style, 0u);
    EXPECT_EQ(doc.charFormats[5].style, unsigned(fsBold));
    EXPECT_EQ(doc.charFormats[9].style, unsigned(fsItalic));
    // A VCL colour keeps red in its lowest byte, so \red255 gives 0x0000FF and not 0xFF0000.
    EXPECT_EQ(doc.charFormats[9].color, TColor(0x0000FF)) << "red as a VCL colour";
    EXPECT_EQ(doc.paraFormats[0].alignment, 0);
    EXPECT_EQ(doc.paraFormats[9].alignment, 2);
    EXPECT_EQ(doc.paraFormats[13].alignment, 2) << "a line break stays in its paragraph";
    EXPECT_EQ(doc.paraFormats[17].alignment, 3);
}

// Bytes are read in the code page of the font's character set, else the
// document's; Unicode escapes skip their fallback characters.
TEST(RtfReader, CodePagesAndUnicode)
{
    struct Case
    {
        const char* rtf;
        const char* text;
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1250 \\'8a\\'e8}", "Šč"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial CYR;}}\\f0 \\'e9\\f1 "
         "\\'e9\\'f9}",
         "éйщ"},
        {"{\\rtf1\\ansi\\uc2 \\u20320\\'c4\\'e3\\u22909?"
         "?!}",
         "你好!"},
        {"{\\rtf1\\ansi \\u-10179?\\u-8704?}", "😀"},
        {"{\\rtf1\\ansi\\ansicpg1252 raw \xe9}", "raw é"},
    };
    for (const Case& c : cases) {
        RichTextDocument doc;
        ASSERT_TRUE(ReadRtf(QByteArray(c.rtf), doc)) << c.rtf;
        EXPECT_EQ(doc.text, QString::fromUtf8(c.text)) << c.rtf;
    }
    RichTextDocument doc;
    ASSERT_TRUE(ReadRtf(QStringLiteral("{\\rtf1 Ωmega \\b x}"), doc));
    EXPECT_EQ(doc.text, QStringLiteral("Ωmega x")) << "a text with characters beyond Latin-1";
}

TEST(RtfReader, BulletsLinksAndHiddenText)
{
    // The \pntext groups hold the bullet or number as plain text for readers without list support.
    // They must not reach doc.text, since the list kind is kept in the paragraph format: 1 for
    // \pnlvlblt, 2 for \pnlvlbody, and 0 again after a bare \pard.
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                           "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
                           "\\fi-720\\li720 een\\par"
                           "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}twee\\par"
                           "\\pard zie {\\field{\\*\\fldinst{HYPERLINK \"https://x.nl\"}}{\\fldrslt{\\ul "
                           "site}}} {\\v verborgen}nu}";
    RichTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc));
    EXPECT_EQ(doc.text, QStringLiteral("een\rtwee\rzie site nu"));
    EXPECT_EQ(doc.paraFormats[0].numbering, 1);
    EXPECT_EQ(doc.paraFormats[4].numbering, 2);
    EXPECT_EQ(doc.paraFormats[9].numbering, 0);
    // Position 9 is the "z" of "zie", 13 the "s" of "site" and 17 the blank after it, so the link
    // flag is tested before, inside and after the field's result. The address in \fldinst and the
    // hidden \v text take no positions.
    EXPECT_FALSE(doc.charFormats[9].link);
    EXPECT_TRUE(doc.charFormats[13].link);
    EXPECT_EQ(doc.charFormats[13].style, unsigned(fsUnderline));
    EXPECT_FALSE(doc.charFormats[17].link);
}

TEST(RtfReader, BadInputKeepsTheTextAndSaysWhy)
{
    RichTextDocument doc;
    QString error;
    // Two groups are still open at the end, the outer one and the bold one, hence the 2 in the
    // message. A false result still comes with a filled document: the text read so far here, and
    // below also the "b" behind the surplus brace.
    EXPECT_FALSE(ReadRtf(QByteArray("{\\rtf1 begin {\\b vet"), doc, &error));
    EXPECT_EQ(doc.text, "begin vet");
    EXPECT_EQ(error, "De RTF-tekst is onvolledig: er ontbreken 2 accolade(s) '}'");
    EXPECT_FALSE(ReadRtf(QByteArray("{\\rtf1 a}}b"), doc, &error));
    EXPECT_EQ(doc.text, "ab");
    EXPECT_EQ(error, "De RTF-tekst heeft een accolade '}' te veel");
    // Not RTF at all: plain text, lines as paragraphs.
    ASSERT_TRUE(ReadRtf(QByteArray("regel 1\r\nregel <2>\n"), doc, &error));
    // "\r\n" and "\n" each become a single \r, and the line end at the close of the text counts as
    // well. Empty input, checked next, is no error but an empty document.
    EXPECT_EQ(doc.text, "regel 1\rregel <2>\r");
    ASSERT_TRUE(ReadRtf(QByteArray(), doc, &error));
    EXPECT_TRUE(doc.text.isEmpty());
}

// ---- The converter -------------------------------------------------------------------

TEST(RichTextToHtml, EmptyDocument)
{
    TJvRichEditToHtmlZT converter;
    QStringList out;
    converter.ConvertToHtmlStrings(RichTextDocument(), out);
    // Even without text the paragraph is opened and closed: opening tag, blank line, the empty
    // line that would close a run, closing tag, blank line and two footer lines. RTF with nothing
    // but a font table must give the same.
    EXPECT_EQ(out, (QStringList{kLeft, "", "", "</p>", "", "", ""}));
    EXPECT_EQ(convert("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}}"), out);
    converter.ConvertToHtmlStrings(RichTextDocument(), out, RichEditKind::Jvcl);
    EXPECT_EQ(out, (QStringList{"", kLeft, "", "", "</p>", "", "", ""})) << "the default header line first";
}

TEST(RichTextToHtml, ParagraphsAndBlanks)
{
    struct Case
    {
        const char* rtf;
        QStringList body;
        const char* endPara;
    };
    // The first blank of a row stays a blank and the others become &nbsp;. In this form the first
    // line has no <br> and each later one ends in it, also after \line. The converter opens with a
    // left-aligned paragraph in any case, so text that starts differently first closes it: "</p>"
    // and then its own tag. Neighbours of the same kind share one <p>, while each bullet gets its
    // own <li>. A \par at the very end adds no empty line.
    const Case cases[] = {
        {"{\\rtf1 a  b\\par}", {"a &nbsp;b"}, "</p>"},
        {"{\\rtf1 a   b  \\par}", {"a &nbsp;&nbsp;b &nbsp;"}, "</p>"},
        {"{\\rtf1\\pard a\\par b\\par\\pard\\qc c\\par}", {"a", "b<br>", "</p>" + kCenter + "c<br>"}, "</p>"},
        {"{\\rtf1\\pard\\qr r\\par}", {"</p><p style=\"text-align: right;\">r"}, "</p>"},
        {"{\\rtf1\\pard\\qj j\\par}", {"</p><p style=\"text-align: justify;\">j"}, "</p>"},
        {"{\\rtf1 a\\line b\\par\\par c}", {"a", "b<br>", "<br>", "c<br>"}, "</p>"},
        {"{\\rtf1{\\*\\pn\\pnlvlblt}een\\par{\\*\\pn\\pnlvlblt}twee\\par}",
         {"</p>" + kBullet + "een", "</li>" + kBullet + "twee<br>"},
         "</li>"},
        {"{\\rtf1{\\*\\pn\\pnlvlblt}een\\par\\pard twee\\par}",
         {"</p>" + kBullet + "een", "</li>" + kLeft + "twee<br>"},
         "</p>"},
    };
    for (const Case& c : cases) {
        const QStringList out = convert(c.rtf);
        EXPECT_EQ(body(out), c.body) << c.rtf << "\n" << out.join('\n').toStdString();
        // The fourth line from the end is the closing tag, which has to match the last element
        // opened: "</li>" after a bullet, "</p>" otherwise.
        EXPECT_EQ(out.value(out.size() - 4), c.endPara) << c.rtf;
        EXPECT_EQ(out.mid(0, 2), (QStringList{kLeft, ""}));
    }
}

TEST(RichTextToHtml, RunsOpenAndCloseInOrder)
{
    const QStringList out = convert(
        "{\\rtf1 normaal \\b vet \\i schuin\\b0  alleen\\i0\\ul onder\\ulnone\\strike weg\\strike0 .\\par"
        "\\b\\ul beide\\par}");
    // When the style changes, the whole set of tags is closed and the new set opened. Going from
    // bold to bold italic gives "</b><b><i>", and dropping bold again gives "</i></b><i>", so tags
    // never cross.
    EXPECT_EQ(body(out), (QStringList{"normaal <b>vet </b><b><i>schuin</i></b><i> alleen</i><u>onder</u>"
                                      "<strike>weg</strike>.",
                                      "<b><u>beide<br>"}));
    EXPECT_EQ(out.value(out.size() - 5), "</u></b>") << "the open run is closed at the end";

    TJvRichEditToHtmlZT converter;
    TFontInfo f;
    f.Style = fsBold | fsItalic | fsStrikeOut | fsUnderline;
    // The tags follow a fixed order of b, i, strike, u, whatever the order in which the styles
    // were combined.
    EXPECT_EQ(converter.OpenTags(f), "<b><i><strike><u>");
    f.Style = fsBold | fsUnderline;
    EXPECT_EQ(converter.OpenTags(f), "<b><u>");
    // The low byte holds the alignment and the high byte the numbering: 0x0102 is centred (2) with
    // a bullet (1), 0x0201 is right-aligned (1) and numbered (2).
    EXPECT_EQ(converter.ParagraphStart(0x0102), "<li style=\"text-align: center;\">");
    EXPECT_EQ(converter.ParagraphStart(0x0201), "<p style=\"text-align: right;\">")
        << "numbered is no list item";
}

// Text is data: markup in it comes out escaped, other characters as
// character references; a change of colour or size alone writes no tags.
TEST(RichTextToHtml, TextIsEscaped)
{
    const QStringList out = convert("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}<script>&\"x\" \\'e9\\u8364?"
                                    "\\cf1\\fs40 \\{groot\\}\\par}");
    EXPECT_EQ(body(out), QStringList{"&lt;script&gt;&amp;&quot;x&quot; &#233;&#8364;{groot}"});
    // The emoji takes two QChars but must come out as one reference, 128512; the apostrophe stays
    // as it is.
    EXPECT_EQ(JvStrToHtml(QStringLiteral("a<b>'😀")), "a&lt;b&gt;'&#128512;");
}

// Characters an HTML page cannot hold never reach it, whether they come from
// the RTF's escapes or from the text itself.
TEST(RichTextToHtml, ControlCharactersDoNotReachThePage)
{
    // The second case holds a NUL, so its length of 23 is passed in, as the text would otherwise
    // end there. Its literal is split after \x1b because the "e" of "end" would be read as a
    // further hex digit. U+FFFF turns into the replacement character 65533, the other control
    // characters vanish and a tab stays.
    const struct
    {
        QByteArray rtf;
        QString html;
    } cases[] = {
        {QByteArray("{\\rtf1 a\\'00b\\'1bc\\'7fd\\par}"), "abcd"},
        {QByteArray("{\\rtf1 nul\0esc\x1b"
                    "end\\par}",
                    23),
         "nulescend"},
        {QByteArray("{\\rtf1 x\\u1?y\\u127?z\\u133?\\u65535?w\\par}"), "xyz&#65533;w"},
        {QByteArray("{\\rtf1 tab\\tab blad\\par}"), "tab\tblad"},
    };
    for (const auto& c : cases) {
        const QStringList out = convert(c.rtf);
        EXPECT_EQ(body(out), QStringList{c.html}) << c.rtf.toStdString();
        for (const QString& line : out)
            for (const QChar ch : line)
                EXPECT_TRUE(ch.unicode() >= 0x20 || ch == u'\t' || ch == u'\n' || ch == u'\r')
                    << c.rtf.toStdString() << " U+" << std::hex << int(ch.unicode());
    }
    // Of the four characters between a and b only 0x0B leaves a trace: it is the line break of the
    // document text and becomes a blank here.
    const QString nul = QString("a") + QChar(0) + QChar(0x1B) + QChar(0x9B) + QChar(0x0B) + "b";
    EXPECT_EQ(JvStrToHtml(nul), "a b");
}

// The JVCL form: the header with the title (escaped) as one item, "<br>"
// before the text of each later paragraph.
TEST(RichTextToHtml, JvclHeaderTitleAndBreaks)
{
    RichTextDocument doc;
    ASSERT_TRUE(ReadRtf(QByteArray("{\\rtf1 a\\par b\\par}"), doc));
    TJvRichEditToHtmlZT converter;
    converter.SetHeader({"<html><head><title><#TITLE></title>", "</head><body>"});
    converter.SetFooter({"</body></html>"});
    converter.SetTitle(QStringLiteral("Offerte <Jansen & Zn>"));
    QStringList out;
    converter.ConvertToHtmlStrings(doc, out, RichEditKind::Jvcl);
    EXPECT_EQ(out, (QStringList{"<html><head><title>Offerte &lt;Jansen &amp; Zn&gt;</title>\r\n</head><body>",
                                kLeft, "", "a", "<br>b", "", "</p>", "", "</body></html>"}));
    // The header is still set on the converter, but the Standard form leaves it out and keeps the
    // footer. The break also moves, from before the text of the second paragraph to after it.
    converter.ConvertToHtmlStrings(doc, out, RichEditKind::Standard);
    EXPECT_EQ(out, (QStringList{kLeft, "", "a", "b<br>", "", "</p>", "", "</body></html>"})) << "no header";
}

// Link text differs from the text around it only in the JVCL form.
TEST(RichTextToHtml, FontInfoComparesWhatMatters)
{
    TFontInfo a(96);
    a.SetSize(10);
    // 10 points at 96 pixels per inch are 10 * 96 / 72 = 13.3 pixels, kept as -13. Going back, 13
    // * 72 / 96 = 9.75 has to be rounded, or the size would read as 9.
    EXPECT_EQ(a.Height, -13);
    EXPECT_EQ(a.Size(), 10);
    TFontInfo b(96);
    b.Assign(a);
    b.Charset = 238;
    b.Pitch = FontPitch::Fixed;
    EXPECT_TRUE(a == b) << "pitch and character set are not compared";
    // Each function changes one property of a fresh copy, so a property left out of the comparison
    // fails on its own.
    for (auto change : std::initializer_list<std::function<void(TFontInfo&)>>{
             [](TFontInfo& f) { f.Color = 0xFF; }, [](TFontInfo& f) { f.Style = fsItalic; },
             [](TFontInfo& f) { f.Name = "Tahoma"; }, [](TFontInfo& f) { f.SetSize(12); },
             [](TFontInfo& f) { f.Link = true; }}) {
        TFontInfo c;
        c.Assign(a);
        change(c);
        EXPECT_TRUE(a != c);
    }
    RtfCharFormat link;
    link.link = true;
    TFontInfo standard, jvcl;
    standard.Assign(link, false);
    jvcl.Assign(link, true);
    EXPECT_FALSE(standard.Link);
    EXPECT_TRUE(jvcl.Link);
}

TEST(RichTextToHtml, StoredProperties)
{
    TJvRichEditToHtmlZT converter;
    EXPECT_TRUE(converter.DefineProperties().isEmpty()) << "defaults are not stored";
    converter.SetHeader({});
    converter.SetFooter({"</body>"});
    const QVariantMap stored = converter.DefineProperties();
    // The default header is one empty line, so an empty list differs from it and has to be stored;
    // without the key, loading could not tell "no header" from "default header".
    EXPECT_TRUE(stored.contains("Header.Strings"));
    EXPECT_EQ(stored.value("Footer").toStringList(), QStringList{"</body>"});
    TJvRichEditToHtmlZT loaded;
    loaded.LoadProperties(stored);
    EXPECT_TRUE(loaded.Header().isEmpty()) << "the default line does not come back";
    EXPECT_EQ(loaded.Footer(), QStringList{"</body>"});
}

TEST(RichTextToHtml, SavesToFile)
{
    tavotest::Sandbox sandbox;
    RichTextDocument doc;
    ASSERT_TRUE(ReadRtf(QByteArray("{\\rtf1 caf\\'e9\\par}"), doc));
    TJvRichEditToHtmlZT converter;
    QString error;
    ASSERT_TRUE(converter.ConvertToHtml(doc, QStringLiteral("K:\\Brief.htm"), RichEditKind::Standard, &error))
        << error.toStdString();
    QFile f(sandbox.tavodrive() + "/Brief.htm");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Eight lines, each ended by "\r\n", the last one included. The é is a character reference, so
    // these bytes are the same in either encoding.
    EXPECT_EQ(f.readAll(),
              QByteArray("<p style=\"text-align: left;\">\r\n\r\ncaf&#233;\r\n\r\n</p>\r\n\r\n\r\n\r\n"));
    f.close();

    // Footer lines are written unescaped, which is how a character outside code page 1252 gets
    // into the file at all: the Ω is missing there, the euro sign is not.
    converter.SetFooter({QStringLiteral("Ω €")});
    ASSERT_TRUE(
        converter.ConvertToHtml(doc, QStringLiteral("K:\\Brief.htm"), RichEditKind::Standard, &error));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 with byte-order mark when 1252 cannot hold it";
    EXPECT_TRUE(bytes.endsWith("\xCE\xA9 \xE2\x82\xAC\r\n"));

    EXPECT_FALSE(
        converter.ConvertToHtml(doc, QStringLiteral("K:\\geen\\map\\x.htm"), RichEditKind::Standard, &error));
    EXPECT_TRUE(error.contains("K:\\geen\\map\\x.htm")) << error.toStdString();
}

} // namespace
