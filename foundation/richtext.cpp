/*
 * Turns RTF or plain text into a RichTextDocument, and such a document into HTML. ReadRtf sends
 * input that opens with {\rtf through an RtfReader and other input through readPlainText; both
 * give one text with a character format and a paragraph format per UTF-16 unit, and '\r' as the
 * paragraph mark. ConvertToHtmlStrings walks that text line by line, compares formats as TFontInfo
 * values and paragraph type numbers, and writes tags where they change. FEndSection and FEndPara
 * hold the closing tags still owed, so they must be written out before OpenTags or ParagraphStart
 * replaces them.
 */
#include "foundation/richtext.h"

#include "platform/codepage.h"
#include "platform/localpath.h"

#include <QHash>
#include <QStringDecoder>

#include <cmath>

namespace tavo {

// ---- The document -------------------------------------------------------------

void RichTextDocument::Append(const QString& t, const RtfCharFormat& format, const RtfParagraphFormat& para)
{
    // The three lists must grow together: position i in the text is looked up at position i in
    // both format lists. An empty text adds nothing to any of them.
    text += t;
    for (qsizetype i = 0; i < t.size(); ++i) {
        charFormats.append(format);
        paraFormats.append(para);
    }
}

// ---- The RTF reader -------------------------------------------------------------

namespace {

// The Windows code page of an RTF character set (\fcharset).
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0; // the document's code page
    }
}

// Decodes a whole run of bytes at once, since in the East Asian code pages one character may take
// two bytes. A code page of 0 or less, or one Qt has no decoder for, falls back to Windows-1252,
// so the text is kept in some form instead of being dropped.
QString decodeCodePage(const QByteArray& bytes, int codePage)
{
    if (codePage != 1252 && codePage > 0) {
        const QByteArray name = codePage == 932   ? QByteArrayLiteral("Shift_JIS")
                                : codePage == 936 ? QByteArrayLiteral("GBK")
                                : codePage == 949 ? QByteArrayLiteral("EUC-KR")
                                : codePage == 950
                                    ? QByteArrayLiteral("Big5")
                                    : QByteArrayLiteral("windows-") + QByteArray::number(codePage);
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return DecodeWindows1252(bytes);
}

// Where the text of the current group goes. Text reaches the document, FontTable, ColorTable and
// FieldInst feed the reader's own members, and Skip and Pn drop it. Pn differs from Skip in that
// its control words are still looked at, for the kind of numbering.
enum class Dest { Text, Skip, FontTable, ColorTable, FieldInst, Pn };

// One font of the font table. The default charset 1 has no code page in codePageOfCharset, so a
// font without \fcharset reads its bytes in the document's code page.
struct FontEntry
{
    QString name;
    int charset = 1;
    FontPitch pitch = FontPitch::Default;
};

// What a group inherits and gives back: '{' saves a copy and '}' restores it, so a change made
// inside a group ends with it. Anything that must outlive a group, such as the font and colour
// tables, is a member of RtfReader instead.
struct State
{
    Dest dest = Dest::Text;
    RtfCharFormat chr;
    RtfParagraphFormat para;
    int uc = 1;        // characters to skip after \uN
    int font = -1;     // current font number
    int pnTarget = -1; // index in the stack of the state a \pn group sets
};

// Control words that start a destination whose text is not shown.
bool skippedDestination(const QByteArray& word)
{
    // These are skipped with or without a leading "\*". pntext and listtext hold a ready-made copy
    // of the bullet or number, which would otherwise show up as ordinary text in the paragraph.
    static const char* const words[] = {
        "stylesheet", "info",
        "pict",       "object",
        "header",     "headerl",
        "headerr",    "headerf",
        "footer",     "footerl",
        "footerr",    "footerf",
        "footnote",   "annotation",
        "pntext",     "listtext",
        "xe",         "tc",
        "themedata",  "colorschememapping",
        "datastore",  "latentstyles",
        "rsidtbl",    "generator",
        "listtable",  "listoverridetable",
        "revtbl",     "filetbl",
        "nonshppict", "shppict",
        "atnid",      "atnauthor",
        "private",    "userprops",
        "xmlnstbl",   "mmathPr",
        "template",   "docvar",
        "bkmkstart",  "bkmkend",
        "fldinst",
    };
    for (const char* w : words)
        if (word == w)
            return true;
    return false;
}

// Reads one RTF text into one document. Bytes are gathered in m_pending and decoded by flush;
// plainChar then sends each character to the current destination, and apply changes the state. Use
// a new reader for each text: read resets the document but not the fonts, colours, group stack or
// paragraph start.
class RtfReader
{
public:
    RtfReader(const QByteArray& in, RichTextDocument& doc) : m_in(in), m_doc(doc) {}

    // Fills the document even when it returns false, which happens when the braces do not balance;
    // a caller may still use what was read. The error pointer may be null.
    bool read(QString* error)
    {
        m_doc = RichTextDocument();
        State cur;
        qsizetype i = 0;
        bool closedTooOften = false;
        while (i < m_in.size()) {
            const char c = m_in.at(i);
            if (c == '\\') {
                // Hex escapes are handled before the flush below, so neighbouring ones stay in one
                // run: in code page 932, \'82\'a0 must be decoded together to give one hiragana
                // character. An escape with invalid digits is passed over without adding a byte.
                if (i + 1 < m_in.size() && m_in.at(i + 1) == '\'') {
                    bool ok = false;
                    const int byte = m_in.mid(i + 2, 2).toInt(&ok, 16);
                    i += 4;
                    if (ok)
                        byteChar(cur, char(byte));
                    continue;
                }
                // Waiting bytes are decoded before the control word acts, so they get the format
                // and destination that were in force when they were read.
                flush(cur);
                i = controlWord(cur, i + 1);
                continue;
            }
            if (c == '{' || c == '}')
                flush(cur);
            if (c == '{') {
                m_stack.append(cur);
                // A group nested in a \pn group keeps the target, so a numbering word found deeper
                // still reaches the right paragraph. In other groups a leftover target would point
                // at an unrelated stack entry.
                cur.pnTarget = cur.dest == Dest::Pn ? cur.pnTarget : -1;
                m_destinationWord = true;
                ++i;
                continue;
            }
            if (c == '}') {
                // Closes an entry that was not ended by ';'. This must come before the state is
                // restored, because the font number is in the state that is about to be dropped.
                if (cur.dest == Dest::FontTable)
                    endFontEntry(cur);
                m_destinationWord = false;
                if (m_stack.isEmpty()) {
                    // With no saved state to return to, reading goes on in the current one and the
                    // surplus brace is reported at the end.
                    closedTooOften = true;
                } else {
                    // A paragraph format set inside a group stays with the
                    // paragraphs it ended; the group's own ends here.
                    cur = m_stack.takeLast();
                }
                ++i;
                continue;
            }
            ++i;
            // Line ends in the source are layout, not text. They leave m_destinationWord as it is,
            // so a line break between '{' and its control word does not stop that word from being
            // the first of its group.
            if (c == '\r' || c == '\n' || c == 0)
                continue;
            m_destinationWord = false;
            if (uchar(c) >= 0x80) {
                byteChar(cur, c);
                continue;
            }
            if (m_skip > 0) {
                --m_skip;
                continue;
            }
            flush(cur);
            plainChar(cur, QChar(QLatin1Char(c)));
        }
        flush(cur);
        endParagraph(cur.para);
        // Worked out after the loop, because the default font number and the font table are known
        // by then.
        m_doc.defaultFormat = defaultFormat();
        const bool unbalanced = closedTooOften || !m_stack.isEmpty();
        if (unbalanced && error)
            *error = closedTooOften
                         ? QStringLiteral("De RTF-tekst heeft een accolade '}' te veel")
                         : QStringLiteral("De RTF-tekst is onvolledig: er ontbreken %1 accolade(s) '}'")
                               .arg(m_stack.size());
        return !unbalanced;
    }

private:
    RtfCharFormat defaultFormat() const
    {
        RtfCharFormat f;
        const FontEntry e = m_fonts.value(m_defaultFont);
        f.fontName = e.name;
        f.charset = e.charset;
        f.pitch = e.pitch;
        return f;
    }

    // The code page for bytes in the current font.
    int codePage(const State& s) const
    {
        // A font number missing from the table, or a character set without a code page of its own,
        // leaves the choice to \ansicpg, or to 1252 when there was none.
        const auto font = m_fonts.constFind(s.font < 0 ? m_defaultFont : s.font);
        const int fromCharset = font == m_fonts.constEnd() ? 0 : codePageOfCharset(font->charset);
        return fromCharset ? fromCharset : m_ansiCodePage;
    }

    void byteChar(State& s, char byte)
    {
        m_destinationWord = false;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        m_pending.append(byte);
        m_pendingCodePage = codePage(s);
    }

    // Sends decoded characters through plainChar, so bytes in a font name end up in the name and
    // not in the document. The skip count is left alone here, since byteChar has already applied
    // it to each byte.
    void flush(State& s)
    {
        if (m_pending.isEmpty())
            return;
        const QString text = decodeCodePage(m_pending, m_pendingCodePage);
        m_pending.clear();
        for (const QChar ch : text)
            plainChar(s, ch);
    }

    void plainChar(State& s, QChar ch)
    {
        switch (s.dest) {
        case Dest::Text:
            // Hidden text is dropped here and never enters the document. Paragraph marks do not
            // pass this test, because paragraph calls put directly.
            if (!s.chr.hidden)
                put(s, ch);
            return;
        case Dest::FontTable:
            if (ch == QLatin1Char(';'))
                endFontEntry(s);
            else
                m_fontName += ch;
            return;
        case Dest::ColorTable:
            if (ch == QLatin1Char(';')) {
                // Red is the lowest byte: \red0\green128\blue255 gives 0xFF8000. An entry with no
                // colour words, such as the empty first one in "{\colortbl;\red255...", becomes
                // the window text colour, which also keeps the numbering of the later entries
                // right for \cf.
                m_colors.append(m_colorSet ? TColor(m_red | (m_green << 8) | (m_blue << 16)) : clWindowText);
                m_red = m_green = m_blue = 0;
                m_colorSet = false;
            }
            return;
        case Dest::FieldInst:
            m_fieldInstruction += ch;
            return;
        case Dest::Skip:
        case Dest::Pn:
            return;
        }
    }

    void put(const State& s, QChar ch)
    {
        m_doc.text += ch;
        // The font is looked up at this moment, so a document that never says \f still gets the
        // name, character set and pitch of its default font. The other properties come from the
        // current state.
        if (s.font < 0) { // no font chosen yet: the document's
            RtfCharFormat f = s.chr;
            const FontEntry e = m_fonts.value(m_defaultFont);
            f.fontName = e.name;
            f.charset = e.charset;
            f.pitch = e.pitch;
            m_doc.charFormats.append(f);
        } else {
            m_doc.charFormats.append(s.chr);
        }
        m_doc.paraFormats.append(s.para);
    }

    // The paragraph that ends here takes the paragraph format in force now.
    void endParagraph(const RtfParagraphFormat& para)
    {
        // Alignment words may come after part of the text they apply to, so the whole paragraph is
        // overwritten with the format in force at its end. The next paragraph then starts at the
        // current length of the text.
        for (qsizetype i = m_paragraphStart; i < m_doc.paraFormats.size(); ++i)
            m_doc.paraFormats[i] = para;
        m_paragraphStart = m_doc.text.size();
    }

    // Runs at ';', at '}' and at the next \f, so it may be called twice for one font. The second
    // call finds a blank name and leaves the stored one as it is.
    void endFontEntry(State& s)
    {
        if (s.font < 0 && m_fontName.trimmed().isEmpty())
            return;
        FontEntry& e = m_fonts[s.font];
        if (!m_fontName.trimmed().isEmpty())
            e.name = m_fontName.trimmed();
        m_fontName.clear();
    }

    void special(State& s, QChar ch)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        plainChar(s, ch);
    }

    // Reads a control word or symbol starting after its backslash; returns
    // the position after it.
    qsizetype controlWord(State& s, qsizetype i)
    {
        if (i >= m_in.size())
            return i;
        const char first = m_in.at(i);
        if (!std::isalpha(uchar(first))) {
            const bool firstInGroup = m_destinationWord;
            m_destinationWord = false;
            switch (first) {
            case '\\':
            case '{':
            case '}':
                special(s, QLatin1Char(first));
                break;
            case '~':
                special(s, QChar(0x00A0));
                break;
            case '_':
                special(s, QChar(0x2011));
                break;
            // A backslash before a line break means the same as \par. With "\r\n" the '\r' makes
            // the paragraph and the '\n' is then ignored by the main loop, so there is one mark
            // and not two.
            case '\r':
            case '\n':
                paragraph(s);
                break;
            case '*':
                if (firstInGroup)
                    m_starred = true;
                // After "\*" the next word must still count as the first of its group; otherwise
                // apply would not recognise it as a starred destination.
                m_destinationWord = firstInGroup;
                break;
            default: // "\-" optional hyphen, "\:" and others show nothing
                break;
            }
            return i + 1;
        }
        qsizetype j = i;
        while (j < m_in.size() && std::isalpha(uchar(m_in.at(j))))
            ++j;
        const QByteArray word = m_in.mid(i, j - i);
        bool hasParam = false;
        int param = 0;
        qsizetype k = j;
        if (k < m_in.size() && (m_in.at(k) == '-' || std::isdigit(uchar(m_in.at(k))))) {
            ++k;
            while (k < m_in.size() && std::isdigit(uchar(m_in.at(k))))
                ++k;
            bool ok = false;
            // A number that does not fit an int counts as no parameter at all, so the word acts as
            // if it stood alone.
            param = m_in.mid(j, k - j).toInt(&ok);
            hasParam = ok;
        }
        // One space after a control word ends the word and is not text; a second space is kept, so
        // "\b  x" shows one space before the x.
        if (k < m_in.size() && m_in.at(k) == ' ')
            ++k;
        const bool firstInGroup = m_destinationWord;
        const bool starred = m_starred;
        m_destinationWord = false;
        m_starred = false;
        // The raw data is jumped over, since it may contain braces and backslashes that would
        // upset the groups. A length beyond the input stops at its end.
        if (word == "bin" && hasParam && param > 0)
            return std::min(m_in.size(), k + param);
        apply(s, word, hasParam, param, firstInGroup, starred);
        return k;
    }

    // The mark is added before the paragraph is closed, so it belongs to the paragraph it ends and
    // gets the same format.
    void paragraph(State& s)
    {
        if (s.dest != Dest::Text)
            return;
        put(s, QLatin1Char('\r'));
        endParagraph(s.para);
    }

    // The order of the tests matters. Destinations come first, so that "{\*\fldinst" and "{\*\pn"
    // are read and not skipped as unknown starred groups; then each special destination takes the
    // words it knows and returns, so that a \f in the font table does not change the font of the
    // text.
    void apply(State& s, const QByteArray& w, bool hasParam, int param, bool firstInGroup, bool starred)
    {
        // A style word alone or with a non-zero number switches on, with 0 it switches off: \b and
        // \b1 start bold, \b0 ends it.
        const bool on = !hasParam || param != 0;
        // Destinations.
        if (w == "fonttbl") {
            s.dest = Dest::FontTable;
            return;
        }
        if (w == "colortbl") {
            s.dest = Dest::ColorTable;
            return;
        }
        if (w == "pn" && firstInGroup) {
            // The numbering belongs to the paragraph around the \pn group, whose state is the last
            // one on the stack. Its index is kept so the setting can be written there and survive
            // the closing brace.
            s.pnTarget = int(m_stack.size()) - 1;
            s.dest = Dest::Pn;
            return;
        }
        if (w == "fldinst") {
            s.dest = Dest::FieldInst;
            return;
        }
        if (w == "field") {
            // Forgets the instruction of an earlier field, which would otherwise decide whether
            // this one's result is a link.
            m_fieldInstruction.clear();
            return;
        }
        if (w == "fldrslt") {
            s.dest = Dest::Text;
            // The instruction group comes before the result group, so its text is complete here.
            // What is kept is the fact that the text is a link, not its target.
            s.chr.link =
                m_fieldInstruction.trimmed().startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive);
            return;
        }
        if (skippedDestination(w) || (starred && firstInGroup)) {
            s.dest = Dest::Skip;
            return;
        }
        if (s.dest == Dest::Skip)
            return;
        if (s.dest == Dest::Pn) {
            int numbering = 0;
            if (w == "pnlvlblt")
                numbering = 1;
            else if (w == "pnlvlbody" || w == "pnlvlcont" || w == "pndec" || w == "pnucltr" ||
                     w == "pnlcltr" || w == "pnucrm" || w == "pnlcrm")
                numbering = 2;
            else if (w == "pntxtb" || w == "pntxta")
                s.dest = Dest::Skip;
            // A bullet, 1, is not replaced by a numbering word that follows in the same group:
            // \pnlvlblt and then \pndec leaves 1. The other way round, the bullet wins too.
            if (numbering && (numbering == 1 || s.para.numbering != 1)) {
                s.para.numbering = numbering;
                if (s.pnTarget >= 0 && s.pnTarget < m_stack.size())
                    m_stack[s.pnTarget].para.numbering = numbering;
            }
            return;
        }
        if (s.dest == Dest::FontTable) {
            if (w == "f") {
                // Stores the previous font's name under its own number before s.font changes, for
                // tables where the ';' is missing.
                endFontEntry(s);
                s.font = param;
                // Creates the entry with its defaults, so the font is known even when no name or
                // character set follows.
                m_fonts[param];
            } else if (w == "fcharset") {
                m_fonts[s.font].charset = param;
            } else if (w == "fprq") {
                m_fonts[s.font].pitch = param == 1   ? FontPitch::Fixed
                                        : param == 2 ? FontPitch::Variable
                                                     : FontPitch::Default;
            }
            return;
        }
        if (s.dest == Dest::ColorTable) {
            if (w == "red")
                m_red = quint32(param) & 0xFF;
            else if (w == "green")
                m_green = quint32(param) & 0xFF;
            else if (w == "blue")
                m_blue = quint32(param) & 0xFF;
            // Tells an explicit black, \red0\green0\blue0, from an empty entry; both have all
            // three parts at zero.
            m_colorSet = true;
            return;
        }
        // Document.
        if (w == "ansicpg") {
            m_ansiCodePage = param;
        } else if (w == "deff") {
            m_defaultFont = param;
        } else if (w == "uc") {
            s.uc = std::max(0, param);
        } else if (w == "u" && hasParam) {
            // RTF writes the code unit as a signed 16-bit number: -3913 + 65536 = 61623, which is
            // U+F0B7. A character outside the basic plane arrives as two such words, one for each
            // surrogate.
            special(s, QChar(ushort(param < 0 ? param + 65536 : param)));
            // Set after the character is added, or special would count the character itself as
            // fallback.
            m_skip = s.uc;
        }
        // Paragraphs and special characters.
        else if (w == "par" || w == "sect" || w == "page" || w == "row") {
            paragraph(s);
        } else if (w == "line") {
            special(s, QLatin1Char('\v'));
        } else if (w == "tab" || w == "cell") {
            special(s, QLatin1Char('\t'));
        } else if (w == "pard") {
            s.para = RtfParagraphFormat();
        } else if (w == "ql") {
            s.para.alignment = 0;
        } else if (w == "qr") {
            s.para.alignment = 1;
        } else if (w == "qc") {
            s.para.alignment = 2;
        } else if (w == "qj" || w == "qd") {
            s.para.alignment = 3;
        } else if (w == "ls") {
            // List numbers above 0 are all treated as a bullet, and 0 or no number takes the
            // paragraph out of the list.
            s.para.numbering = param > 0 ? 1 : 0;
        } else if (w == "emdash") {
            special(s, QChar(0x2014));
        } else if (w == "endash") {
            special(s, QChar(0x2013));
        } else if (w == "bullet") {
            special(s, QChar(0x2022));
        } else if (w == "lquote") {
            special(s, QChar(0x2018));
        } else if (w == "rquote") {
            special(s, QChar(0x2019));
        } else if (w == "ldblquote") {
            special(s, QChar(0x201C));
        } else if (w == "rdblquote") {
            special(s, QChar(0x201D));
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            special(s, QLatin1Char(' '));
        }
        // Characters.
        else if (w == "plain") {
            // The link flag comes from the field around the text and not from its formatting, so
            // it outlives the reset; the hidden flag, style, size and colour do not.
            const bool link = s.chr.link;
            s.chr = defaultFormat();
            s.chr.link = link;
            s.font = m_defaultFont;
        } else if (w == "b") {
            setStyle(s, fsBold, on);
        } else if (w == "i") {
            setStyle(s, fsItalic, on);
        } else if (w == "strike" || w == "striked") {
            setStyle(s, fsStrikeOut, on);
        } else if (w == "ulnone") {
            setStyle(s, fsUnderline, false);
        } else if (w.startsWith("ul") && w != "ulc") {
            setStyle(s, fsUnderline, on);
        } else if (w == "v") {
            s.chr.hidden = on;
        } else if (w == "f") {
            // Name, character set and pitch are copied now, so the font table has to be read
            // before the text that uses it. An unknown number gives an empty name and the defaults
            // of FontEntry.
            s.font = param;
            const FontEntry e = m_fonts.value(param);
            s.chr.fontName = e.name;
            s.chr.charset = e.charset;
            s.chr.pitch = e.pitch;
        } else if (w == "fs") {
            s.chr.halfPoints = hasParam ? param : 24;
        } else if (w == "cf") {
            // Entry 0 and numbers outside the table mean the automatic colour.
            s.chr.color = param > 0 && param < m_colors.size() ? m_colors.at(param) : clWindowText;
        }
    }

    static void setStyle(State& s, FontStyle style, bool on)
    {
        s.chr.style = on ? (s.chr.style | style) : (s.chr.style & ~unsigned(style));
    }

    // Both are references, so the bytes and the document must stay alive for as long as the reader
    // does.
    const QByteArray& m_in;
    RichTextDocument& m_doc;
    QList<State> m_stack;
    QHash<int, FontEntry> m_fonts;
    QList<TColor> m_colors;
    QString m_fontName;
    QString m_fieldInstruction;
    QByteArray m_pending;
    int m_pendingCodePage = 1252;
    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    int m_skip = 0;
    quint32 m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    bool m_destinationWord = false; // the next token is the first of a group
    bool m_starred = false;         // "\*" opened the group
    qsizetype m_paragraphStart = 0;
};

bool looksLikeRtf(const QByteArray& bytes)
{
    return bytes.trimmed().startsWith("{\\rtf");
}

// Pairs are replaced first; replacing '\n' alone first would turn "\r\n" into two paragraph marks.
void readPlainText(const QString& text, RichTextDocument& doc)
{
    doc = RichTextDocument();
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    doc.Append(t);
}

} // namespace

// Input that is not RTF is no error: it is read as plain text, as UTF-8 when the bytes are valid
// UTF-8 and as Windows-1252 otherwise, and the result is true.
bool ReadRtf(const QByteArray& rtf, RichTextDocument& document, QString* error)
{
    if (!looksLikeRtf(rtf)) {
        readPlainText(IsValidUtf8(rtf) ? QString::fromUtf8(rtf) : DecodeWindows1252(rtf), document);
        return true;
    }
    return RtfReader(rtf, document).read(error);
}

bool ReadRtf(const QString& rtf, RichTextDocument& document, QString* error)
{
    if (!rtf.trimmed().startsWith(QLatin1String("{\\rtf"))) {
        readPlainText(rtf, document);
        return true;
    }
    QByteArray bytes;
    bytes.reserve(rtf.size());
    for (const QChar ch : rtf) {
        if (ch.unicode() < 0x80)
            bytes.append(char(ch.unicode()));
        else // as a Unicode escape with no fallback character
            bytes.append("{\\uc0\\u" + QByteArray::number(qint16(ch.unicode())) + "}");
    }
    return ReadRtf(bytes, document, error);
}

// ---- HTML -----------------------------------------------------------------

QString JvStrToHtml(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Going by code points joins surrogate pairs, so U+1F600 becomes the single reference
    // &#128512;. The result is pure ASCII, whatever the text contains.
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\t':
        case '\n':
        case '\r':
            out += QChar(ushort(c));
            break;
        case '\v':
        case '\f':
            out += QLatin1Char(' '); // a break or page break: the words stay apart
            break;
        default:
            // Control characters (NUL, ESC, DEL, the C1 range) cannot be in
            // an HTML page: they are dropped; non-characters become U+FFFD.
            if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
                break;
            if (c < 0x80)
                out += QChar(ushort(c));
            else if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE || (c >= 0xD800 && c <= 0xDFFF))
                out += QLatin1String("&#65533;");
            else
                out += QLatin1String("&#") + QString::number(uint(c)) + QLatin1Char(';');
        }
    }
    return out;
}

// ---- TFontInfo ----------------------------------------------------------------

void TFontInfo::Assign(const RtfCharFormat& source, bool withLink)
{
    Name = source.fontName;
    // Turns half-points into pixels, negative as Windows does for a character height without
    // leading. At 96 pixels per inch, 24 half-points are 12 points, and 12 * 96 / 72 gives -16.
    Height = -int(std::lround(source.halfPoints / 2.0 * m_pixelsPerInch / 72.0));
    Pitch = source.pitch;
    Style = source.style;
    Charset = source.charset;
    Color = source.color;
    Link = withLink && source.link;
}

// The resolution goes along with the height, since Size would give another number of points for
// the same height at a different resolution.
void TFontInfo::Assign(const TFontInfo& source)
{
    Name = source.Name;
    Height = source.Height;
    Pitch = source.Pitch;
    Style = source.Style;
    Charset = source.Charset;
    Color = source.Color;
    Link = source.Link;
    m_pixelsPerInch = source.m_pixelsPerInch;
}

int TFontInfo::Size() const
{
    return -int(std::lround(double(Height) * 72.0 / m_pixelsPerInch));
}

void TFontInfo::SetSize(int points)
{
    Height = -int(std::lround(double(points) * m_pixelsPerInch / 72.0));
}

// Decides where the converter starts a new run of tags. Sizes are compared in whole points, so at
// 96 pixels per inch heights -14 and -15 are equal, both 11 points. Pitch and Charset are not
// compared.
bool TFontInfo::operator==(const TFontInfo& o) const
{
    return Color == o.Color && Style == o.Style && Name == o.Name && Size() == o.Size() && Link == o.Link;
}

// ---- The converter ------------------------------------------------------------

quint16 ParagraphType(const RtfParagraphFormat& format)
{
    // Alignment is in the low byte and numbering in the high byte: a centred bullet paragraph, 2
    // and 1, gives 0x0102. ParagraphStart takes the number apart again.
    return quint16((format.alignment & 0xFF) | ((format.numbering & 0xFF) << 8));
}

TJvRichEditToHtmlZT::TJvRichEditToHtmlZT(QObject* owner)
    : QObject(owner), FHeader(DefaultHeader()), FFooter(DefaultFooter())
{
}

TJvRichEditToHtmlZT::~TJvRichEditToHtmlZT() = default;

// Returns the opening tags for the style and leaves the matching closing tags in FEndSection. The
// closing tags are put in front of each other so that they nest: bold and italic give <b><i> and
// </i></b>. Font name, size and colour produce no tags.
QString TJvRichEditToHtmlZT::OpenTags(const TFontInfo& font)
{
    struct Tag
    {
        FontStyle style;
        const char* open;
        const char* close;
    };
    static const Tag tags[] = {{fsBold, "<b>", "</b>"},
                               {fsItalic, "<i>", "</i>"},
                               {fsStrikeOut, "<strike>", "</strike>"},
                               {fsUnderline, "<u>", "</u>"}};
    QString open;
    FEndSection.clear();
    for (const Tag& t : tags) {
        if (font.Style & t.style) {
            open += QLatin1String(t.open);
            FEndSection.prepend(QLatin1String(t.close));
        }
    }
    return open;
}

// Returns the opening tag and leaves its closing tag in FEndPara. Numbering 1 makes a list item;
// other values, including 2, make an ordinary paragraph. An unknown alignment becomes left.
QString TJvRichEditToHtmlZT::ParagraphStart(quint16 type)
{
    QString style;
    switch (type & 0xFF) {
    case 1:
        style = QStringLiteral("style=\"text-align: right;\"");
        break;
    case 2:
        style = QStringLiteral("style=\"text-align: center;\"");
        break;
    case 3:
        style = QStringLiteral("style=\"text-align: justify;\"");
        break;
    default:
        style = QStringLiteral("style=\"text-align: left;\"");
        break;
    }
    if ((type >> 8) == 1) {
        FEndPara = QStringLiteral("</li>");
        return QStringLiteral("<li ") + style + QLatin1Char('>');
    }
    FEndPara = QStringLiteral("</p>");
    return QStringLiteral("<p ") + style + QLatin1Char('>');
}

// Builds the page as a list of pieces. A paragraph of type 0 with the default format is opened
// first, so the loop has something to compare with and the closing tags at the end always have a
// partner, even for an empty document.
void TJvRichEditToHtmlZT::ConvertToHtmlStrings(const RichTextDocument& document, QStringList& output,
                                               RichEditKind kind)
{
    const bool jvcl = kind == RichEditKind::Jvcl;
    output.clear();
    FEndSection.clear();
    FEndPara.clear();
    if (jvcl && !FHeader.isEmpty()) {
        // The title is escaped before it goes in, so a '<' or '&' in it cannot break the page; the
        // header itself goes in as it is.
        QString header = FHeader.join(QLatin1String("\r\n"));
        header.replace(QLatin1String("<#TITLE>"), JvStrToHtml(FTitle));
        output.append(header);
    }
    TFontInfo last;
    last.Assign(document.defaultFormat, jvcl);
    output.append(ParagraphStart(0));
    output.append(OpenTags(last));

    const QString& text = document.text;
    const qsizetype length = text.size();
    auto formatAt = [&](qsizetype pos) {
        TFontInfo f;
        if (pos < document.charFormats.size())
            f.Assign(document.charFormats.at(pos), jvcl);
        else
            f.Assign(document.defaultFormat, jvcl);
        return f;
    };
    auto typeAt = [&](qsizetype pos) {
        return pos < document.paraFormats.size() ? ParagraphType(document.paraFormats.at(pos)) : quint16(0);
    };
    auto isBreak = [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\v') || c == QLatin1Char('\r');
    };

    quint16 previousType = 0;
    bool first = true;
    qsizetype pos = 0;
    while (pos < length) {
        const quint16 type = typeAt(pos);
        QString line;
        // A new paragraph tag is needed when the type changes, and for each bullet line even when
        // it does not, because each is an item of its own. Other lines stay inside the paragraph
        // already open.
        if (type != previousType || (type >> 8) == 1) {
            line = FEndSection + FEndPara; // before ParagraphStart replaces FEndPara
            line += ParagraphStart(type);
            last = formatAt(pos);
            line += OpenTags(last);
        }
        previousType = type;
        qsizetype i = pos;
        bool blankBefore = false;
        while (i < length && !isBreak(text.at(i))) {
            const TFontInfo f = formatAt(i);
            if (f != last) {
                line += FEndSection;
                last = f;
                line += OpenTags(last);
                // Looks at the same character again, now with equal formats, so no character is
                // lost at a format change.
                continue;
            }
            const QChar c = text.at(i);
            // Browsers fold a run of spaces into one, so after the first each becomes a fixed
            // space: three spaces give " &nbsp;&nbsp;".
            if (c == QLatin1Char(' ') && blankBefore) {
                line += QLatin1String("&nbsp;");
            } else if (c.isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate()) {
                // The two halves are passed on together; one at a time, each would become a
                // replacement character.
                line += JvStrToHtml(text.mid(i, 2));
                ++i;
            } else {
                line += JvStrToHtml(QString(c));
            }
            blankBefore = c == QLatin1Char(' ');
            ++i;
        }
        if (first)
            output.append(line);
        else
            output.append(jvcl ? QLatin1String("<br>") + line : line + QLatin1String("<br>"));
        first = false;
        // Steps over the break character. A text that ends in a break therefore gets no extra
        // empty line after it.
        pos = i + 1;
    }
    output.append(FEndSection);
    output.append(FEndPara);
    output.append(QString());
    output.append(FFooter);
}

bool TJvRichEditToHtmlZT::ConvertToHtml(const RichTextDocument& document, const QString& fileName,
                                        RichEditKind kind, QString* error)
{
    QStringList lines;
    ConvertToHtmlStrings(document, lines, kind);
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    QByteArray bytes;
    // Converted text is plain ASCII, so a failure here can come only from the header or footer.
    // The file is then written as UTF-8, with a byte order mark to show it.
    if (!EncodeWindows1252(text, bytes))
        bytes = Utf8Bom() + text.toUtf8();
    QString reason;
    if (!SaveLocalFile(LocalPath(fileName), bytes, &reason)) {
        if (error)
            *error = QStringLiteral("Kan het bestand \"%1\" niet schrijven: %2").arg(fileName, reason);
        return false;
    }
    return true;
}

// Stores what differs from the defaults. An emptied list also gets a ".Strings" key, by which
// LoadProperties tells it from a list that was never changed and so has no key.
QVariantMap TJvRichEditToHtmlZT::DefineProperties() const
{
    QVariantMap stored;
    if (FHeader != DefaultHeader()) {
        stored.insert(QStringLiteral("Header"), FHeader);
        if (FHeader.isEmpty())
            stored.insert(QStringLiteral("Header.Strings"), QStringList());
    }
    if (FFooter != DefaultFooter()) {
        stored.insert(QStringLiteral("Footer"), FFooter);
        if (FFooter.isEmpty())
            stored.insert(QStringLiteral("Footer.Strings"), QStringList());
    }
    return stored;
}

void TJvRichEditToHtmlZT::LoadProperties(const QVariantMap& stored)
{
    // The ".Strings" key wins over the list itself and means empty. With neither key present the
    // default text is used, so loading an empty map resets both properties.
    FHeader = stored.contains(QStringLiteral("Header.Strings"))
                  ? QStringList()
                  : stored.value(QStringLiteral("Header"), DefaultHeader()).toStringList();
    FFooter = stored.contains(QStringLiteral("Footer.Strings"))
                  ? QStringList()
                  : stored.value(QStringLiteral("Footer"), DefaultFooter()).toStringList();
}

} // namespace tavo
