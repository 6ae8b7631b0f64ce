#pragma once

// Rich text (RTF) to HTML lines: a small RTF reader of our own that keeps
// what the conversion needs (text, paragraph alignment and bullets, and per
// character the font name, size, bold, italic, underline, strike-out, colour
// and link flag), and the converter TJvRichEditToHtmlZT that turns such a
// document into HTML lines: one paragraph element per paragraph with an
// inline text-align style, list items for bulleted paragraphs, and <b>, <i>,
// <strike> and <u> runs. Colours, fonts and sizes are not written. Text is
// data: every character goes through JvStrToHtml.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tavo {

// A VCL colour value: 0x00BBGGRR, or a system colour such as clWindowText.
using TColor = quint32;
inline constexpr TColor clWindowText = 0x80000008;

enum FontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using FontStyles = unsigned;

enum class FontPitch { Default, Fixed, Variable };

// The character format of one position of a rich-text document.
struct RtfCharFormat
{
    QString fontName;
    int halfPoints = 24; // size in half points (\fs)
    FontStyles style = 0;
    int charset = 1; // DEFAULT_CHARSET
    FontPitch pitch = FontPitch::Default;
    TColor color = clWindowText; // the automatic colour unless the text has one
    bool link = false;           // text of a hyperlink field
    bool hidden = false;
    bool operator==(const RtfCharFormat&) const = default;
};

// Alignment of a paragraph: 0 left, 1 right, 2 centre, 3 justified.
// Numbering: 0 none, 1 bulleted, 2 numbered.
struct RtfParagraphFormat
{
    int alignment = 0;
    int numbering = 0;
    bool operator==(const RtfParagraphFormat&) const = default;
};

// A rich-text document as a rich edit holds it: the text with "\r" after each
// paragraph and "\v" for a line break inside one (tabs as "\t"), and per
// character its format and the format of its paragraph.
struct RichTextDocument
{
    QString text;
    QList<RtfCharFormat> charFormats;      // one per character of text
    QList<RtfParagraphFormat> paraFormats; // one per character of text
    RtfCharFormat defaultFormat;           // the font of the document (\deff, 12 pt, plain)

    // Appends text in one format (the way plain text is loaded).
    void Append(const QString& text, const RtfCharFormat& format = {}, const RtfParagraphFormat& para = {});
};

// Reads RTF. Bytes above 127 and \'hh escapes are read in the code page of
// the current font's character set, else the document's (\ansicpg, by
// default Windows-1252); \uN escapes give Unicode characters. Destinations
// that are no visible text (style sheet, info, pictures, objects, headers,
// footers, footnotes, list texts, field instructions, every "\*" group the
// reader does not know) are skipped. Text that does not start with "{\rtf"
// is read as plain text, lines becoming paragraphs. Unbalanced braces give
// false with a message in `error`; the document then holds all text read.
bool ReadRtf(const QByteArray& rtf, RichTextDocument& document, QString* error = nullptr);
// The same for a text: characters beyond Latin-1 are taken as they are.
bool ReadRtf(const QString& rtf, RichTextDocument& document, QString* error = nullptr);

// A character as HTML: "&", "<", ">" and the double quote as entities, every
// character beyond ASCII as a numeric character reference, so the lines
// read the same in any file encoding. Characters an HTML page cannot hold are
// not written: control characters are dropped (a vertical tab or form feed
// becomes a blank), non-characters become U+FFFD.
QString JvStrToHtml(const QString& text);

// The character format of one position as the converter compares it.
class TFontInfo
{
public:
    explicit TFontInfo(int pixelsPerInch = 96) : m_pixelsPerInch(pixelsPerInch) {}

    // From the format of a position, or from another font info. A document
    // of the standard rich edit (`withLink` false) reports no links.
    void Assign(const RtfCharFormat& source, bool withLink = true);
    void Assign(const TFontInfo& source);

    QString Name;
    int Height = 0; // device units, negative for the character height
    FontPitch Pitch = FontPitch::Default;
    FontStyles Style = 0;
    int Charset = 1;
    TColor Color = clWindowText;
    bool Link = false;

    int PixelsPerInch() const { return m_pixelsPerInch; }
    // Points: -(Height x 72 / pixels per inch), to the nearest integer.
    int Size() const;
    void SetSize(int points);

    // Colour, style, name, size and link flag (not pitch, not character set).
    bool operator==(const TFontInfo& other) const;
    bool operator!=(const TFontInfo& other) const { return !(*this == other); }

private:
    int m_pixelsPerInch;
};

// Which rich edit the document came from: the standard one writes "<br>"
// after the text of each later paragraph and no header; the JVCL one writes
// the header and "<br>" before the text.
enum class RichEditKind { Standard, Jvcl };

// Paragraph type: low byte alignment, high byte numbering.
quint16 ParagraphType(const RtfParagraphFormat& format);

class TJvRichEditToHtmlZT : public QObject
{
    Q_OBJECT
public:
    explicit TJvRichEditToHtmlZT(QObject* owner = nullptr);
    ~TJvRichEditToHtmlZT() override;

    // The output is replaced by the HTML lines of the document.
    void ConvertToHtmlStrings(const RichTextDocument& document, QStringList& output,
                              RichEditKind kind = RichEditKind::Standard);
    // Converts and saves the lines (CR LF after each) to a file, atomically:
    // Windows-1252 when every character fits, else UTF-8 with byte-order
    // mark. False with a message in `error` when the file cannot be written.
    bool ConvertToHtml(const RichTextDocument& document, const QString& fileName,
                       RichEditKind kind = RichEditKind::Standard, QString* error = nullptr);

    // Header lines (default one empty line), footer lines (default two empty
    // lines); "<#TITLE>" in the header becomes the title, HTML-escaped.
    QStringList Header() const { return FHeader; }
    void SetHeader(const QStringList& lines) { FHeader = lines; }
    QStringList Footer() const { return FFooter; }
    void SetFooter(const QStringList& lines) { FFooter = lines; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& title) { FTitle = title; }

    // What a stored form keeps of the component: "Header" and "Footer" (as
    // string lists) only when they differ from the defaults, and for an
    // empty one the extra empty "Header.Strings" / "Footer.Strings", so that
    // loading does not bring the default lines back.
    QVariantMap DefineProperties() const;
    // Restores the lists from such stored properties.
    void LoadProperties(const QVariantMap& stored);

    // The open tags of a format; FEndSection becomes their closing tags.
    QString OpenTags(const TFontInfo& font);
    // "<p style=...>" or "<li style=...>"; FEndPara becomes "</p>" or "</li>".
    QString ParagraphStart(quint16 type);

    static QStringList DefaultHeader() { return {QString()}; }
    static QStringList DefaultFooter() { return {QString(), QString()}; }

private:
    QString FEndSection;
    QString FEndPara;
    QString FTitle;
    QStringList FHeader;
    QStringList FFooter;
};

} // namespace tavo
