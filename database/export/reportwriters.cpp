// The writers of the report exports (database/reportexport.h): the module
// "tavoexport.so". It takes nothing from the program: only Qt Core,
// libxlsxwriter and libzip, so that a run that never exports never loads
// them.

#include "database/reportexport.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace tavo {

namespace {

// ---- the texts of the pages as a table ----

struct Table
{
    // Left edges in millimetres, ascending and shared by all pages; cell c of a row belongs to
    // columnLefts[c], and columnWidths has the same length.
    QList<double> columnLefts;
    // The widest memo that fell in each column, in millimetres. The spreadsheet widths and the
    // last column of the DOCX grid come from it.
    QList<double> columnWidths;
    // Each row has one cell per column, "" where nothing was printed, so a writer can index a row
    // over the full width.
    QList<QStringList> rows;
    // Index in `rows` of the first row of each page. A page without text has an entry too, equal
    // to the start of the next page or to the row count, which is how documentXml tells an empty
    // page.
    QList<int> pageStarts;
};

// Positions closer than this are one row or one column.
constexpr double kGridMm = 1.0;

// Works in two passes, since a row can only be made at full width once the column edges of the
// whole report are known. Lines and memos without text take no part. With no text at all there are
// no columns and no rows, but still a start for each page.
Table tableOf(const TPreparedReport& report)
{
    Table t;
    QList<double> lefts;
    for (const TPreparedPage& page : report.pages)
        for (const TPreparedItem& item : page.items)
            if (item.kind == TReportObjectKind::Memo && !item.text.isEmpty())
                lefts << item.rect.left();
    std::sort(lefts.begin(), lefts.end());
    // The distance is measured from the start of the last column, not from the previous edge:
    // 10.0, 10.6 and 11.1 give columns at 10.0 and 11.1. Measured from its neighbour, 11.1 would
    // have melted into the first column.
    for (double left : std::as_const(lefts))
        if (t.columnLefts.isEmpty() || left - t.columnLefts.last() >= kGridMm)
            t.columnLefts << left;
    // Takes the last column that starts no further right than the edge plus half a millimetre.
    // With columns at 10.0 and 11.1, an edge at 10.4 is looked up as 10.9 and falls in column 0;
    // one at 10.7 is looked up as 11.2 and falls in column 1.
    auto column = [&t](double left) {
        const auto it = std::upper_bound(t.columnLefts.cbegin(), t.columnLefts.cend(), left + kGridMm / 2);
        return std::max<qsizetype>(0, it - t.columnLefts.cbegin() - 1);
    };
    t.columnWidths = QList<double>(t.columnLefts.size(), 0);
    for (const TPreparedPage& page : report.pages) {
        t.pageStarts << static_cast<int>(t.rows.size());
        QList<const TPreparedItem*> items;
        for (const TPreparedItem& item : page.items)
            if (item.kind == TReportObjectKind::Memo && !item.text.isEmpty())
                items << &item;
        // Rows are cut from top to bottom, so the items are ordered by height first. The sort is
        // stable: memos with the same top keep their order on the page, which decides the order of
        // the texts when two share a cell.
        std::stable_sort(items.begin(), items.end(), [](const TPreparedItem* a, const TPreparedItem* b) {
            return a->rect.top() < b->rect.top();
        });
        // Far above the page, so the first memo opens a row and t.rows.last() below has something
        // to return.
        double rowTop = -1e9;
        for (const TPreparedItem* item : std::as_const(items)) {
            // Heights are compared with the first memo of the row, so small steps cannot drag a
            // row down the page: tops 20.0, 20.5 and 21.0 give two rows, the second starting at
            // 21.0.
            if (item->rect.top() - rowTop >= kGridMm) {
                rowTop = item->rect.top();
                t.rows << QStringList(t.columnLefts.size());
            }
            const qsizetype c = column(item->rect.left());
            QString& cell = t.rows.last()[c];
            // A second memo in the same cell is added behind a space; a plain assignment would
            // lose the first.
            cell = cell.isEmpty() ? item->text : cell + QLatin1Char(' ') + item->text;
            t.columnWidths[c] = std::max(t.columnWidths[c], item->rect.width());
        }
    }
    return t;
}

// A cell that is a plain number ("12", "-3.5", "7,25") is written as one; a
// number with leading zeros ("0012") or in another form stays text.
bool plainNumber(const QString& text, double& value)
{
    // At most 15 digits before the separator, because a double keeps 15 significant digits: a
    // 16-digit number could change its last figures and stays text. "+5" and "1.234,50" do not
    // match either.
    static const QRegularExpression number(QStringLiteral(R"re(^-?(0|[1-9]\d{0,14})([.,]\d{1,10})?$)re"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok;
}

// Sets the reason when the caller asked for one. It returns false so that a writer can end with a
// single return.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a write that fails
// leaves an existing file of that name as it was. A short write counts as a failure.
bool saveBytes(const QString& fileName, const QByteArray& bytes, QString* error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(error,
                    QStringLiteral("%1 kon niet geschreven worden: %2").arg(fileName, file.errorString()));
    return true;
}

// ---- CSV ----

QByteArray csvOf(const Table& t)
{
    // The separator of the Dutch spreadsheet programs; UTF-8 with its mark
    // so that they read the accents right.
    QString out = QChar(0xFEFF);
    for (const QStringList& row : t.rows) {
        QStringList cells;
        for (const QString& cell : row) {
            // Only a cell with the separator, a quote or a line break needs quotes around it, and
            // the quotes inside are then doubled: a;"b" is written as "a;""b""".
            if (cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('"')) ||
                cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')))
                cells << QLatin1Char('"') +
                             QString(cell).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                             QLatin1Char('"');
            else
                cells << cell;
        }
        out += cells.join(QLatin1Char(';')) + QLatin1String("\r\n");
    }
    return out.toUtf8();
}

// ---- HTML with the texts placed as on paper ----

QString css(double mm)
{
    // QString::number writes a decimal point whatever the locale, as CSS requires: 12.5 gives
    // "12.50mm".
    return QString::number(mm, 'f', 2) + QLatin1String("mm");
}

QString colourCss(unsigned argb)
{
    // The alpha byte is masked off and the rest padded to six hex digits: 0xFF0000FF gives
    // "#0000ff".
    return QStringLiteral("#%1").arg(argb & 0xffffff, 6, 16, QLatin1Char('0'));
}

// Works from the report itself instead of the table, as each item keeps its own place: a page is a
// box of the paper's size, and its items are boxes placed absolutely within it.
QByteArray htmlOf(const TPreparedReport& report, const QString& title)
{
    QString out =
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"nl\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
            "<style>\nbody{background:#e8e8e8;margin:0;padding:8mm 0}\n"
            ".page{position:relative;overflow:hidden;margin:0 auto 8mm;background:#fff;"
            "box-shadow:0 0 2mm #999}\n"
            ".page div{position:absolute;overflow:hidden;white-space:pre-wrap;"
            "box-sizing:border-box;line-height:1.15}\n</style>\n</head>\n<body>\n")
            .arg(title.toHtmlEscaped());
    for (const TPreparedPage& page : report.pages) {
        out += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                   .arg(css(page.paper.width()), css(page.paper.height()));
        for (const TPreparedItem& item : page.items) {
            QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4")
                                .arg(css(item.rect.left()), css(item.rect.top()), css(item.rect.width()),
                                     css(item.rect.height()));
            // A line is the top border of an empty box, at least 0.1 mm thick so that a width of 0
            // still shows. It takes its colour from the item's font, as frames do.
            if (item.kind == TReportObjectKind::Line) {
                out += QStringLiteral("<div style=\"%1;border-top:%2 solid %3\"></div>\n")
                           .arg(style, css(std::max(0.1, item.frameWidth)), colourCss(item.font.color));
                continue;
            }
            // The family stands between apostrophes inside a double-quoted attribute, so
            // apostrophes are dropped and the rest is escaped; either kind of quote in a name
            // would break the style.
            style += QStringLiteral(";font-family:'%1';font-size:%2pt;color:%3")
                         .arg(QString(item.font.family).remove(QLatin1Char('\'')).toHtmlEscaped())
                         .arg(item.font.size)
                         .arg(colourCss(item.font.color));
            if (item.font.bold)
                style += QLatin1String(";font-weight:bold");
            if (item.font.italic)
                style += QLatin1String(";font-style:italic");
            if (item.font.underline)
                style += QLatin1String(";text-decoration:underline");
            if (item.align & Qt::AlignRight)
                style += QLatin1String(";text-align:right");
            else if (item.align & Qt::AlignHCenter)
                style += QLatin1String(";text-align:center");
            // A fill of 0 means no background, so black has to come with its alpha byte set to be
            // painted.
            if (item.fill)
                style += QLatin1String(";background:") + colourCss(item.fill);
            if (item.frame)
                style += QStringLiteral(";border:%1 solid %2")
                             .arg(css(item.frameWidth), colourCss(item.font.color));
            // Both places are filled in one call, so a "%1" or "%2" in the style or the printed
            // text stays as it is; a second, chained call would search what the first had put in.
            out += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(style, item.text.toHtmlEscaped());
        }
        out += QLatin1String("</div>\n");
    }
    out += QLatin1String("</body>\n</html>\n");
    return out.toUtf8();
}

// ---- XLSX (libxlsxwriter) ----

bool writeXlsx(const Table& t, const QString& fileName, QString* error)
{
    const QByteArray local = QFile::encodeName(fileName);
    lxw_workbook* book = workbook_new(local.constData());
    if (!book)
        return fail(error, QStringLiteral("%1 kon niet aangemaakt worden").arg(fileName));
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Rapport");
    // The limits of an XLSX worksheet. workbook_close frees the book but also writes it out, hence
    // the removal of the file after it.
    if (t.rows.size() > 1048576 || t.columnLefts.size() > 16384) {
        workbook_close(book);
        QFile::remove(fileName);
        return fail(error, QStringLiteral("Rapport te groot voor een werkblad"));
    }
    // A 57 mm column gets 57 / 1.9 = 30 characters; one of 5 mm would get 2.6 and is raised to 4.
    for (qsizetype c = 0; c < t.columnWidths.size(); ++c)
        // A character of the default font is about 1.9 millimetres wide.
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             std::clamp(t.columnWidths[c] / 1.9, 4.0, 120.0), nullptr);
    for (qsizetype r = 0; r < t.rows.size(); ++r)
        for (qsizetype c = 0; c < t.rows[r].size(); ++c) {
            const QString& cell = t.rows[r][c];
            if (cell.isEmpty())
                continue;
            double value = 0;
            // Numbers go in as numbers, so that the spreadsheet can calculate with them; "0012"
            // goes in as text and keeps its zeros.
            if (plainNumber(cell, value))
                worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), value,
                                       nullptr);
            else
                worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                       cell.toUtf8().constData(), nullptr);
        }
    // The file is written here, so a disk error shows in this result. The book is freed whether or
    // not that works and must not be used again.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR)
        return fail(error, QStringLiteral("%1 kon niet geschreven worden: %2")
                               .arg(fileName, QString::fromUtf8(lxw_strerror(result))));
    return true;
}

// ---- XLS: a BIFF8 workbook in a compound file ----

class Bytes
{
public:
    // Numbers are stored lowest byte first, as both file formats require, whatever the machine's
    // own order: u16(0x1234) adds 34 12. Bits that do not fit are dropped silently, so callers
    // keep their values in range.
    void u8(unsigned v) { m_data.append(static_cast<char>(v & 0xff)); }
    void u16(unsigned v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(quint32 v)
    {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    void f64(double v)
    {
        // The bit pattern is copied, not converted, and goes out low half first like the other
        // numbers.
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        u32(static_cast<quint32>(bits & 0xffffffffu));
        u32(static_cast<quint32>(bits >> 32));
    }
    // Writes the bare units, without length or terminator. A character outside the basic plane
    // takes two units, just as it counts for two in QString::size().
    void utf16(const QString& s)
    {
        for (QChar ch : s)
            u16(ch.unicode());
    }
    void bytes(const QByteArray& b) { m_data.append(b); }
    // Fills with zeros up to a total size, not by an amount; `size` must not lie below the present
    // size.
    void pad(qsizetype size) { m_data.append(QByteArray(size - m_data.size(), '\0')); }
    qsizetype size() const { return m_data.size(); }
    const QByteArray& data() const { return m_data; }
    // Overwrites four bytes that are already there, for a value known only later; `at` + 4 must
    // lie within the data.
    void set32(qsizetype at, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            m_data[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    }

private:
    QByteArray m_data;
};

// A BIFF record is its type, the length of its body and the body. A body may hold 8224 bytes at
// most; of the records built here only the shared strings can pass that, and they are split
// beforehand.
void record(Bytes& out, unsigned type, const Bytes& body)
{
    out.u16(type);
    out.u16(static_cast<unsigned>(body.size()));
    out.bytes(body.data());
}

// The workbook-wide records and the sheet each open with this record and close with an empty
// 0x000A record; `kind` tells which of the two begins.
Bytes bof(unsigned kind)
{
    Bytes b;
    b.u16(0x0600);
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
    return b;
}

// The shared strings in records of at most 8224 bytes: a string that does
// not fit goes on in a CONTINUE record, which repeats its option byte.
void sharedStrings(Bytes& out, const QStringList& strings, quint32 total)
{
    constexpr qsizetype kMax = 8224;
    QList<Bytes> parts(1);
    parts[0].u32(total);
    parts[0].u32(static_cast<quint32>(strings.size()));
    for (const QString& s : strings) {
        // The length (2 bytes), the option byte and the first character (2 bytes) must stay in one
        // record, so a new one starts when fewer than 5 bytes are left.
        if (parts.last().size() + 5 > kMax)
            parts.append(Bytes());
        parts.last().u16(static_cast<unsigned>(s.size()));
        parts.last().u8(0x01); // UTF-16
        qsizetype done = 0;
        while (done < s.size()) {
            // Example: the first record has its 8 bytes of counts and 3 of the string's head, so
            // (8224 - 11) / 2 = 4106 characters fit. Of a 5000-character string the other 894 go
            // into the next record, behind a repeated option byte. The one byte left over gives
            // room 0 and stays unused, for a character may not be split.
            const qsizetype room = (kMax - parts.last().size()) / 2;
            if (room <= 0) {
                parts.append(Bytes());
                parts.last().u8(0x01);
                continue;
            }
            const qsizetype n = std::min(room, s.size() - done);
            parts.last().utf16(s.mid(done, n));
            done += n;
        }
    }
    for (qsizetype i = 0; i < parts.size(); ++i)
        record(out, i == 0 ? 0x00FC : 0x003C, parts[i]);
}

// Builds the stream in a fixed order: workbook-wide records, sheet entry, shared strings, sheet.
// The row and column numbers are written in 16 bits, so the size must have been checked before, as
// writeXls does.
QByteArray biffWorkbook(const Table& t)
{
    // Cell texts up to the 32767 characters a cell holds.
    QStringList strings;
    QHash<QString, quint32> index;
    quint32 uses = 0;
    for (const QStringList& row : t.rows)
        for (const QString& cell : row) {
            double v = 0;
            if (cell.isEmpty() || plainNumber(cell, v))
                continue;
            // Cut before the lookup, so texts that agree in their first 32767 characters share an
            // entry. `uses` counts text cells and `strings` the distinct texts: cells A, B, A give
            // 3 and 2.
            const QString s = cell.left(32767);
            ++uses;
            if (!index.contains(s)) {
                index.insert(s, static_cast<quint32>(strings.size()));
                strings << s;
            }
        }

    Bytes out;
    record(out, 0x0809, bof(0x0005));
    Bytes codepage;
    codepage.u16(1200);
    record(out, 0x0042, codepage);
    Bytes window;
    for (unsigned v : {0u, 0u, 0x4000u, 0x2000u, 0x38u, 0u, 0u, 1u, 0x258u})
        window.u16(v);
    record(out, 0x003D, window);
    for (int i = 0; i < 5; ++i) { // font 4 is never used, as readers expect
        Bytes font;
        for (unsigned v : {200u, 0u, 0x7FFFu, 400u, 0u})
            font.u16(v);
        font.u8(0);
        font.u8(0);
        font.u8(0);
        font.u8(0);
        // The length of the font name below; the two must change together.
        font.u8(5);
        font.u8(0);
        font.bytes("Arial");
        record(out, 0x0031, font);
    }
    // Cells and columns refer to a format by its position. The cells' one is index 15, so exactly
    // fifteen have to come before it.
    for (int i = 0; i < 16; ++i) { // fifteen style formats, then the cells' one
        const bool style = i < 15;
        Bytes xf;
        xf.u16(0);
        xf.u16(0);
        xf.u16(style ? 0xFFF5 : 0x0001);
        xf.u8(0x20);
        xf.u8(0);
        xf.u8(0);
        xf.u8(style ? 0xF4 : 0);
        xf.u32(0);
        xf.u32(0);
        xf.u16(0x20C0);
        record(out, 0x00E0, xf);
    }
    Bytes normal;
    normal.u16(0x8000);
    normal.u8(0);
    normal.u8(0xFF);
    record(out, 0x0293, normal);
    // record() puts 4 bytes of type and length before the body, so the sheet's offset, the first
    // field of the body, lands at the present size plus 4.
    const qsizetype sheetOffsetAt = out.size() + 4;
    Bytes sheetEntry;
    sheetEntry.u32(0);
    sheetEntry.u8(0);
    sheetEntry.u8(0);
    sheetEntry.u8(7);
    sheetEntry.u8(0);
    sheetEntry.bytes("Rapport");
    record(out, 0x0085, sheetEntry);
    sharedStrings(out, strings, uses);
    record(out, 0x000A, Bytes());

    // The sheet begins here, counted from the start of the stream, so the 0 in its entry can now
    // be replaced. This must run before the next record is added.
    out.set32(sheetOffsetAt, static_cast<quint32>(out.size()));
    record(out, 0x0809, bof(0x0010));
    Bytes dimensions;
    dimensions.u32(0);
    // The ends are one past the last row and column: ten rows are given as 0 and 10.
    dimensions.u32(static_cast<quint32>(t.rows.size()));
    dimensions.u16(0);
    dimensions.u16(static_cast<unsigned>(t.columnLefts.size()));
    dimensions.u16(0);
    record(out, 0x0200, dimensions);
    for (qsizetype c = 0; c < t.columnWidths.size(); ++c) {
        Bytes colinfo; // width in 1/256 of a character
        colinfo.u16(static_cast<unsigned>(c));
        colinfo.u16(static_cast<unsigned>(c));
        // A 19 mm column is 10 characters, so 2560; the upper bound gives 120 * 256 = 30720, which
        // still fits in 16 bits.
        colinfo.u16(static_cast<unsigned>(std::clamp(t.columnWidths[c] / 1.9, 4.0, 120.0) * 256));
        colinfo.u16(15);
        colinfo.u16(0);
        colinfo.u16(0);
        record(out, 0x007D, colinfo);
    }
    for (qsizetype r = 0; r < t.rows.size(); ++r)
        for (qsizetype c = 0; c < t.rows[r].size(); ++c) {
            const QString& cell = t.rows[r][c];
            if (cell.isEmpty())
                continue;
            Bytes b;
            b.u16(static_cast<unsigned>(r));
            b.u16(static_cast<unsigned>(c));
            b.u16(15);
            double v = 0;
            if (plainNumber(cell, v)) {
                b.f64(v);
                record(out, 0x0203, b);
            } else {
                // Must use the same cut as when the index was filled: a longer text would not be
                // found, and value() would then give 0, the first string.
                b.u32(index.value(cell.left(32767)));
                record(out, 0x00FD, b);
            }
        }
    Bytes window2;
    for (unsigned v : {0x06B6u, 0u, 0u, 64u, 0u, 0u})
        window2.u16(v);
    window2.u32(0);
    record(out, 0x023E, window2);
    record(out, 0x000A, Bytes());
    return out.data();
}

// The compound file around one stream "Workbook": the stream's sectors,
// one directory sector and the allocation table behind them.
QByteArray compoundFile(QByteArray stream)
{
    constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD, kNone = 0xFFFFFFFF;
    // At 4096 bytes and more a stream lives in ordinary sectors.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    // The directory gets the length before the padding to whole sectors: a stream of 5000 bytes is
    // listed as 5000 and takes 10 sectors.
    const qsizetype streamSize = stream.size();
    stream.append(QByteArray((512 - stream.size() % 512) % 512, '\0'));
    const quint32 streamSectors = static_cast<quint32>(stream.size() / 512);
    // Each table sector holds 128 entries and the table must also cover the directory and itself,
    // so adding a sector raises the need as well. For 254 stream sectors, 2 give 256 entries where
    // 257 are needed, so it takes 3.
    quint32 fatSectors = 1;
    while (fatSectors * 128 < streamSectors + 1 + fatSectors)
        ++fatSectors;
    // The header has room for 109 table sectors, enough for a stream of about 7 MB. The empty
    // result tells writeXls that the report does not fit.
    if (fatSectors > 109)
        return QByteArray();
    const quint32 dirSector = streamSectors;

    // The header must come to exactly 512 bytes: 76 bytes of fields and 109 sector numbers of 4
    // bytes. Sectors are counted from behind it, so the stream starts at sector 0.
    Bytes out;
    out.bytes(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    out.pad(24);
    out.u16(0x003E);
    out.u16(0x0003);
    out.u16(0xFFFE);
    out.u16(9);
    out.u16(6);
    out.pad(out.size() + 6);
    out.u32(0);
    out.u32(fatSectors);
    out.u32(dirSector);
    out.u32(0);
    out.u32(4096);
    out.u32(kEnd);
    out.u32(0);
    out.u32(kEnd);
    out.u32(0);
    for (quint32 i = 0; i < 109; ++i)
        out.u32(i < fatSectors ? dirSector + 1 + i : kFree);
    out.bytes(stream);

    // An entry is 128 bytes, so the four below fill one sector. The name has a fixed field of 64
    // bytes, and its length is in bytes with the closing zero: "Workbook" gives (8 + 1) * 2 = 18.
    auto entry = [&out](const QString& name, unsigned type, quint32 child, quint32 start, quint32 size) {
        const qsizetype at = out.size();
        out.utf16(name);
        out.pad(at + 64);
        out.u16(name.isEmpty() ? 0 : static_cast<unsigned>((name.size() + 1) * 2));
        out.u8(type);
        out.u8(name.isEmpty() ? 0 : 1);
        out.u32(kNone);
        out.u32(kNone);
        out.u32(child);
        out.pad(at + 116);
        out.u32(start);
        out.u32(size);
        out.u32(0);
    };
    // The root names its child by position, 1, so the workbook's entry has to come second. The two
    // nameless entries fill up the sector.
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(QStringLiteral("Workbook"), 2, kNone, 0, static_cast<quint32>(streamSize));
    entry(QString(), 0, kNone, 0, 0);
    entry(QString(), 0, kNone, 0, 0);

    // Each entry gives the sector that follows in the chain. With 8 stream sectors, entries 0 to 6
    // hold 1 to 7, entry 7 ends the stream, entry 8 ends the directory, entry 9 marks the table
    // itself and the rest are free.
    for (quint32 s = 0; s < fatSectors * 128; ++s) {
        if (s + 1 < streamSectors)
            out.u32(s + 1);
        else if (s + 1 == streamSectors || s == dirSector)
            out.u32(kEnd);
        else if (s > dirSector && s <= dirSector + fatSectors)
            out.u32(kFatSector);
        else
            out.u32(kFree);
    }
    return out.data();
}

bool writeXls(const Table& t, const QString& fileName, QString* error)
{
    // Checked before anything is built, because larger row and column numbers would wrap around in
    // the 16-bit fields.
    if (t.rows.size() > 65536 || t.columnLefts.size() > 256)
        return fail(error,
                    QStringLiteral("Rapport te groot voor Excel 97-2003 (65536 regels, 256 kolommen)"));
    const QByteArray file = compoundFile(biffWorkbook(t));
    if (file.isEmpty())
        return fail(error, QStringLiteral("Rapport te groot voor Excel 97-2003"));
    return saveBytes(fileName, file, error);
}

// ---- DOCX (libzip): a table per page ----

QString xmlText(const QString& text)
{
    QString out = text.toHtmlEscaped();
    // Characters XML 1.0 does not allow are left out.
    out.removeIf([](QChar ch) { return ch.unicode() < 0x20 && ch != u'\t' && ch != u'\n' && ch != u'\r'; });
    return out;
}

QByteArray documentXml(const Table& t)
{
    QString body;
    // 1440 / 25.4 is 56.7, rounded up.
    const int twipsPerMm = 57; // 1440 per inch
    QString grid;
    for (qsizetype c = 0; c < t.columnLefts.size(); ++c) {
        // A column reaches to the start of the next: starts at 10 and 35 mm give 25 * 57 = 1425.
        // The last has no neighbour and takes its widest text, at least 20 mm.
        const double width = c + 1 < t.columnLefts.size() ? t.columnLefts[c + 1] - t.columnLefts[c]
                                                          : std::max(20.0, t.columnWidths[c]);
        grid += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(std::max(1, qRound(width * twipsPerMm)));
    }
    for (qsizetype p = 0; p < t.pageStarts.size(); ++p) {
        const int from = t.pageStarts[p];
        const int to = p + 1 < t.pageStarts.size() ? t.pageStarts[p + 1] : static_cast<int>(t.rows.size());
        if (p > 0)
            body += QLatin1String("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>");
        // Tested after the page break is added, so a page without text stays a blank page.
        if (from >= to || t.columnLefts.isEmpty())
            continue;
        body +=
            QLatin1String("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLayout w:type=\"fixed\"/>"
                          "</w:tblPr><w:tblGrid>") +
            grid + QLatin1String("</w:tblGrid>");
        for (int r = from; r < to; ++r) {
            body += QLatin1String("<w:tr>");
            for (const QString& cell : t.rows[r]) {
                body += QLatin1String("<w:tc><w:p>");
                // Each line gets its own run, and the later ones begin with a w:br, since a bare
                // line feed in w:t does not break the line. An empty cell splits into one empty
                // line and so keeps the paragraph a w:tc must have.
                const QStringList lines = cell.split(QLatin1Char('\n'));
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    body += QLatin1String("<w:r>");
                    if (i > 0)
                        body += QLatin1String("<w:br/>");
                    body += QLatin1String("<w:t xml:space=\"preserve\">") + xmlText(lines[i]) +
                            QLatin1String("</w:t></w:r>");
                }
                body += QLatin1String("</w:p></w:tc>");
            }
            body += QLatin1String("</w:tr>");
        }
        body += QLatin1String("</w:tbl><w:p/>");
    }
    // The body is joined with + and not put in with arg(), as a cell text may itself hold
    // something like "%1".
    return (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                "<w:body>") +
            body +
            QStringLiteral(
                "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"567\" w:right=\"567\" "
                "w:bottom=\"567\" w:left=\"567\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/></w:sectPr>"
                "</w:body></w:document>"))
        .toUtf8();
}

bool writeDocx(const Table& t, const QString& fileName, QString* error)
{
    // These arrays must stay alive until zip_close: libzip is given pointers into them, not
    // copies, and reads them when the archive is closed.
    const std::map<const char*, QByteArray> parts{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/word/document.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
         "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"word/document.xml\"/></Relationships>"},
        {"word/document.xml", documentXml(t)},
    };
    // Written beside the target and renamed, so a failed run leaves no half file.
    const QString temp = fileName + QStringLiteral(".part");
    // Clears away what an interrupted run may have left under this name.
    QFile::remove(temp);
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return fail(error, QStringLiteral("%1 kon niet aangemaakt worden").arg(fileName));
    bool ok = true;
    for (const auto& [name, bytes] : parts) {
        zip_source_t* source =
            zip_source_buffer(zip, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        // After a successful add the archive owns the source; after a failed one it is still ours
        // and must be freed here.
        if (!source || zip_file_add(zip, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            ok = false;
            break;
        }
    }
    if (!ok) {
        zip_discard(zip);
        QFile::remove(temp);
        return fail(error, QStringLiteral("%1 kon niet geschreven worden").arg(fileName));
    }
    // The archive is written at this point. A failed zip_close leaves it open, so it still has to
    // be discarded.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        QFile::remove(temp);
        return fail(error, QStringLiteral("%1 kon niet geschreven worden").arg(fileName));
    }
    // QFile::rename does not overwrite, so the old file has to go first.
    QFile::remove(fileName);
    if (!QFile::rename(temp, fileName)) {
        QFile::remove(temp);
        return fail(error, QStringLiteral("%1 kon niet geschreven worden").arg(fileName));
    }
    return true;
}

} // namespace

} // namespace tavo

// Exported under its plain C name, so that it can be looked up by that name at run time. HTML
// takes the report with its positions and alone uses the title; the other formats work on the
// table of tableOf. A format without a case here is refused and writes nothing.
extern "C" Q_DECL_EXPORT bool tavoExportPreparedReport(const tavo::TPreparedReport& report, int format,
                                                       const QString& fileName, const QString& title,
                                                       QString* error)
{
    using tavo::TReportExportFormat;
    switch (static_cast<TReportExportFormat>(format)) {
    case TReportExportFormat::Xlsx:
        return tavo::writeXlsx(tavo::tableOf(report), fileName, error);
    case TReportExportFormat::Xls:
        return tavo::writeXls(tavo::tableOf(report), fileName, error);
    case TReportExportFormat::Docx:
        return tavo::writeDocx(tavo::tableOf(report), fileName, error);
    case TReportExportFormat::Csv:
        return tavo::saveBytes(fileName, tavo::csvOf(tavo::tableOf(report)), error);
    case TReportExportFormat::Html:
        return tavo::saveBytes(fileName, tavo::htmlOf(report, title), error);
    default:
        return tavo::fail(error, QStringLiteral("Dit formaat schrijft de module niet"));
    }
}
