/*
 * Reads report templates from XML, writes them back, and lays them out over a dataset's rows into
 * prepared pages of positioned texts. ReadReportTemplate turns pixels and BGR colours into
 * millimetres and ARGB, and WriteReportTemplate does the reverse, so the two must change together.
 * PrepareReport runs one Layout per template page; it places bands from the top down, expands the
 * bracketed expressions for the current row and starts new pages as they fill. Page numbers stay
 * in the texts as marks until the whole run is laid out, because the total is not known before.
 * Text heights come from a measuring function that may be set from outside, or else from an
 * estimate.
 */
#include "database/printtemplate.h"

#include "foundation/datasetroutines.h"
#include "foundation/formatsettings.h"
#include "platform/dataset.h"
#include "platform/hooks.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

// Templates store positions in pixels of 96 per inch and the layout works in millimetres: 96
// pixels become 25.4 mm.
constexpr double kMmPerPixel = 25.4 / 96.0;
// Limits that keep a damaged or hostile file from running away.
constexpr int kMaxDepth = 64;
// Counted over the whole template, for each element inside a page: bands, objects, and nested
// elements that are skipped.
constexpr int kMaxObjects = 20000;
// Paper sizes in millimetres, applied to both width and height.
constexpr double kMinPaper = 10, kMaxPaper = 5000;

// Placeholders for the page numbers, filled in once a run's pages are known.
const QChar kPageMark(0xE000);
// Bands are measured and placed with the marks still in their texts; PrepareReport replaces them
// afterwards.
const QChar kTotalPagesMark(0xE001);

double number(const QXmlStreamAttributes& a, const char* name, double fallback)
{
    const QStringView v = a.value(QLatin1String(name));
    if (v.isEmpty())
        return fallback;
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok && std::isfinite(d) ? d : fallback;
}

// A missing attribute gives an empty text, so callers cannot tell it from an empty one.
QString text(const QXmlStreamAttributes& a, const char* name)
{
    return a.value(QLatin1String(name)).toString();
}

// A colour as the templates store it: a decimal BGR number; negative
// numbers (system colours) and clNone have no colour of their own.
bool colour(const QXmlStreamAttributes& a, const char* name, unsigned& argb)
{
    // On false `argb` is left as it was, so callers may use it only after true.
    bool ok = false;
    const qlonglong v = a.value(QLatin1String(name)).toString().toLongLong(&ok);
    if (!ok || v < 0 || v > 0xffffff)
        return false;
    const unsigned bgr = static_cast<unsigned>(v);
    // Red and blue change places and the colour becomes opaque: 255 (0x0000ff) is red and gives
    // 0xffff0000. Because of the opaque byte even black is not zero, which leaves zero free to
    // mean "no fill".
    argb = 0xff000000u | ((bgr & 0xff) << 16) | (bgr & 0xff00) | ((bgr >> 16) & 0xff);
    return true;
}

// Several classes share a kind: TfrxHeader is repeated on each page like a column header, and
// TfrxFooter is placed once after the rows like the summary.
TReportBandKind bandKind(const QString& cls)
{
    static const QHash<QString, TReportBandKind> kinds{
        {QStringLiteral("TfrxReportTitle"), TReportBandKind::ReportTitle},
        {QStringLiteral("TfrxPageHeader"), TReportBandKind::PageHeader},
        {QStringLiteral("TfrxColumnHeader"), TReportBandKind::ColumnHeader},
        {QStringLiteral("TfrxHeader"), TReportBandKind::ColumnHeader},
        {QStringLiteral("TfrxGroupHeader"), TReportBandKind::GroupHeader},
        {QStringLiteral("TfrxMasterData"), TReportBandKind::MasterData},
        {QStringLiteral("TfrxGroupFooter"), TReportBandKind::GroupFooter},
        {QStringLiteral("TfrxFooter"), TReportBandKind::ReportSummary},
        {QStringLiteral("TfrxReportSummary"), TReportBandKind::ReportSummary},
        {QStringLiteral("TfrxPageFooter"), TReportBandKind::PageFooter},
    };
    return kinds.value(cls, TReportBandKind::Unknown);
}

// Wider than bandKind: other data bands, child bands, overlays and column footers are also read as
// bands, with kind Unknown. The layout places bands by their known kinds, so these stay in the
// template and are written back but do not appear on the pages.
bool isBandClass(const QString& cls)
{
    return bandKind(cls) != TReportBandKind::Unknown || cls.endsWith(QLatin1String("Data")) ||
           cls == QLatin1String("TfrxChild") || cls == QLatin1String("TfrxOverlay") ||
           cls == QLatin1String("TfrxColumnFooter");
}

// Unknown classes are written to the log once per program run.
void logUnknownOnce(const QString& cls)
{
    // The lock covers both the test and the insert, so two threads reading templates at once
    // cannot both log the same class.
    static QMutex mutex;
    static QSet<QString> logged;
    QMutexLocker lock(&mutex);
    if (logged.contains(cls))
        return;
    logged.insert(cls);
    LogLine(QStringLiteral("Rapportsjabloon: onbekend object %1, als tekst getekend").arg(cls));
}

// Reads one object's attributes into millimetres, points and ARGB. Unreadable values fall back to
// defaults, so one bad attribute does not fail the template. WriteReportTemplate must keep to the
// same units and names.
TReportObject readObject(const QXmlStreamAttributes& a, const QString& cls)
{
    TReportObject o;
    o.className = cls;
    o.name = text(a, "Name");
    if (cls == QLatin1String("TfrxMemoView") || cls == QLatin1String("TfrxSysMemoView"))
        o.kind = TReportObjectKind::Memo;
    else if (cls == QLatin1String("TfrxLineView"))
        o.kind = TReportObjectKind::Line;
    else if (cls == QLatin1String("TfrxShapeView"))
        o.kind = TReportObjectKind::Shape;
    else
        o.kind = TReportObjectKind::Unknown;
    o.rect = QRectF(number(a, "Left", 0), number(a, "Top", 0), number(a, "Width", 0), number(a, "Height", 0));
    // The rectangle is relative to its band, not to the page; Layout::put adds the band's place
    // later.
    o.rect = QRectF(o.rect.topLeft() * kMmPerPixel, o.rect.size() * kMmPerPixel);
    o.text = text(a, "Text");
    // An object of an unknown class without text shows its name, so that its place on the page
    // stays visible.
    if (o.kind == TReportObjectKind::Unknown && o.text.isEmpty())
        o.text = o.name;
    // From here on the expression is ordinary text, and the writer saves it as the Text attribute.
    if (cls == QLatin1String("TfrxSysMemoView") && o.text.isEmpty())
        o.text = text(a, "Expression");

    const QString family = text(a, "Font.Name");
    if (!family.isEmpty())
        o.font.family = family;
    // The font height is in pixels, negative for the character height.
    const double height = number(a, "Font.Height", -13);
    // Pixels to points, without regard to the sign: the default -13 gives 13 * 72 / 96 = 9.75
    // points. The clamp keeps a zero height from giving a font without size.
    o.font.size = std::clamp(std::abs(height) * 72.0 / 96.0, 1.0, 400.0);
    // A sum of bits: 1 bold, 2 italic, 4 underline, so 3 is bold and italic.
    const int style = static_cast<int>(number(a, "Font.Style", 0));
    o.font.bold = style & 1;
    o.font.italic = style & 2;
    o.font.underline = style & 4;
    unsigned c = 0;
    if (colour(a, "Font.Color", c))
        o.font.color = c;
    // Fill.BackColor counts when Color is missing or holds no colour of its own. If neither has
    // one, the fill keeps its default.
    if (colour(a, "Color", c) || colour(a, "Fill.BackColor", c))
        o.fill = c;

    const QString h = text(a, "HAlign");
    Qt::Alignment align = h == QLatin1String("haRight")    ? Qt::AlignRight
                          : h == QLatin1String("haCenter") ? Qt::AlignHCenter
                          : h == QLatin1String("haBlock")  ? Qt::AlignJustify
                                                           : Qt::AlignLeft;
    const QString v = text(a, "VAlign");
    align |= v == QLatin1String("vaBottom")   ? Qt::AlignBottom
             : v == QLatin1String("vaCenter") ? Qt::AlignVCenter
                                              : Qt::AlignTop;
    o.align = align;
    const QString frame = text(a, "Frame.Typ");
    // One flag for the whole frame: a value that names some sides reads the same as one that names
    // all of them.
    o.frame = !frame.isEmpty() && frame != QLatin1String("0") && frame != QLatin1String("[]");
    // The width is limited in pixels before it is converted; the default of 1 pixel is about 0.26
    // mm.
    o.frameWidth = std::clamp(number(a, "Frame.Width", 1), 0.0, 20.0) * kMmPerPixel;
    // The outline is what shows of a shape, so it is framed whatever Frame.Typ says.
    if (o.kind == TReportObjectKind::Shape)
        o.frame = true;
    const QString stretch = text(a, "StretchMode");
    o.stretch = stretch == QLatin1String("smActualHeight") ? TReportObject::Stretch::ActualHeight
                : stretch == QLatin1String("smMaxHeight")  ? TReportObject::Stretch::MaxHeight
                                                           : TReportObject::Stretch::None;
    return o;
}

TReportTextHeight g_textHeight = nullptr;

} // namespace

// Replaces the estimate in ReportTextHeight for every later call; nullptr brings the estimate
// back. A change between two runs can change where their pages break.
void SetReportTextHeight(TReportTextHeight measure)
{
    g_textHeight = measure;
}

// Height in millimetres of the text wrapped to `width` millimetres; Layout::grow uses it to
// stretch bands.
double ReportTextHeight(const QString& text, const TReportFont& font, double width)
{
    if (g_textHeight)
        return g_textHeight(text, font, width);
    // Without font metrics: half the font size per character, the line
    // 1.2 times the font size.
    const double mmPerPoint = 25.4 / 72.0;
    // Example: at 10 points a character is 1.76 mm wide, so 50 mm holds 28 of them. A paragraph of
    // 60 characters takes 3 lines, and 3 * 10 * 1.2 points is 12.7 mm.
    const double charWidth = std::max(0.1, font.size * 0.5 * mmPerPoint);
    // At least one character per line, since a width of zero would otherwise divide by zero below.
    const int perLine = std::max(1, static_cast<int>(width / charWidth));
    qsizetype lines = 0;
    // The division rounds up, and an empty paragraph still takes one line, so blank lines and an
    // empty text have height too.
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
        lines += std::max<qsizetype>(1, (paragraph.size() + perLine - 1) / perLine);
    return static_cast<double>(lines) * font.size * 1.2 * mmPerPoint;
}

// Goes through the keys one by one because a lookup by key would be case-sensitive, while evaluate
// matches variable names without regard to case.
bool TReportTemplate::HasVariable(const QString& name) const
{
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Reads the XML in one pass, keeping track of the open page and band by their depth. On failure
// `report` is left empty, not half filled, and `error` may be null. A template without pages is
// accepted, and unknown classes are listed in unknownClasses instead of failing the read.
bool ReadReportTemplate(const QByteArray& xml, TReportTemplate& report, QString* error)
{
    report = TReportTemplate();
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        report = TReportTemplate();
        return false;
    };
    QXmlStreamReader r(xml);
    bool root = false;
    int depth = 0;
    int objects = 0;
    // Both point into lists that can move when they grow. That holds because a page is added only
    // while no page is open, and a band only while no band is open.
    TReportPageTemplate* page = nullptr;
    TReportBand* band = nullptr;
    int pageDepth = -1, bandDepth = -1;
    bool inVariables = false;
    QSet<QString> unknown;

    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        // A DTD can declare entities that expand into far more text than the file holds, which the
        // limits on depth and objects would not notice.
        if (token == QXmlStreamReader::DTD)
            return fail(QStringLiteral("Een DTD in een rapportsjabloon wordt niet gelezen"));
        if (token == QXmlStreamReader::EndElement) {
            // Compared before the depth goes down, because pageDepth and bandDepth were stored
            // after it went up. The report is at depth 1, a page at 2, its bands at 3 and their
            // objects at 4.
            if (depth == pageDepth) {
                page = nullptr;
                pageDepth = -1;
            }
            if (depth == bandDepth) {
                band = nullptr;
                bandDepth = -1;
            }
            if (r.name() == QLatin1String("Variables"))
                inVariables = false;
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Counts each start element, also those skipped further on, so that it stays in step with
        // the end elements.
        ++depth;
        if (depth > kMaxDepth)
            return fail(QStringLiteral("Rapportsjabloon te diep genest"));
        const QString cls = r.name().toString();
        const QXmlStreamAttributes a = r.attributes();
        // The first element decides whether this is a template at all.
        if (!root) {
            if (cls != QLatin1String("TfrxReport"))
                return fail(QStringLiteral("Geen rapportsjabloon (%1)").arg(cls));
            root = true;
            continue;
        }
        if (cls == QLatin1String("Variables")) {
            inVariables = true;
            continue;
        }
        if (inVariables && cls == QLatin1String("item")) {
            const QString name = text(a, "Name");
            // A name that starts with a space is a heading in the variable list, not a variable;
            // the writer puts one there itself.
            if (!name.isEmpty() && !name.startsWith(QLatin1Char(' ')))
                report.variables.insert(name, text(a, "Value"));
            continue;
        }
        if (cls == QLatin1String("TfrxReportPage") && !page) {
            report.pages.append(TReportPageTemplate());
            page = &report.pages.last();
            pageDepth = depth;
            // Without sizes the page is A4 in millimetres.
            double w = std::clamp(number(a, "PaperWidth", 210), kMinPaper, kMaxPaper);
            double h = std::clamp(number(a, "PaperHeight", 297), kMinPaper, kMaxPaper);
            // Turned only when the sizes are still upright, so a file that already stores 297 by
            // 210 stays landscape. Must come before the margins, which are limited by the turned
            // sizes.
            if (text(a, "Orientation") == QLatin1String("poLandscape") && w < h)
                std::swap(w, h);
            page->paper = QSizeF(w, h);
            // Each margin takes at most a third of the paper, so at least a third is left between
            // two opposite margins; on 210 mm the limit is 70 mm.
            page->left = std::clamp(number(a, "LeftMargin", 10), 0.0, w / 3);
            page->right = std::clamp(number(a, "RightMargin", 10), 0.0, w / 3);
            page->top = std::clamp(number(a, "TopMargin", 10), 0.0, h / 3);
            page->bottom = std::clamp(number(a, "BottomMargin", 10), 0.0, h / 3);
            continue;
        }
        if (!page)
            continue; // the data page, the dialogs and the script are not drawn
        // Counted before the element is examined, so skipped elements count towards the limit too.
        if (++objects > kMaxObjects)
            return fail(QStringLiteral("Rapportsjabloon met te veel objecten"));
        // Bands do not nest: a band class directly inside an open band is read as an object of
        // that band by the code below.
        if (!band && isBandClass(cls)) {
            TReportBand b;
            b.kind = bandKind(cls);
            b.className = cls;
            b.name = text(a, "Name");
            b.condition = text(a, "Condition");
            b.stretched = text(a, "Stretched").compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
            b.top = number(a, "Top", 0) * kMmPerPixel;
            // A negative height becomes zero, which keeps the layout moving down the page.
            b.height = std::clamp(number(a, "Height", 0) * kMmPerPixel, 0.0, page->paper.height());
            if (b.kind == TReportBandKind::Unknown) {
                unknown.insert(cls);
                logUnknownOnce(cls);
            }
            page->bands.append(b);
            band = &page->bands.last();
            bandDepth = depth;
            continue;
        }
        // Only the direct children of a band are its objects; anything deeper is passed over.
        if (band && depth == bandDepth + 1) {
            TReportObject o = readObject(a, cls);
            if (o.kind == TReportObjectKind::Unknown) {
                unknown.insert(cls);
                logUnknownOnce(cls);
            }
            band->objects.append(o);
        }
    }
    // The loop also ends on a syntax error or a file cut short, so what was read until then is
    // dropped here.
    if (r.hasError())
        return fail(QStringLiteral("Rapportsjabloon onleesbaar: %1 (regel %2)")
                        .arg(r.errorString())
                        .arg(r.lineNumber()));
    if (!root)
        return fail(QStringLiteral("Geen rapportsjabloon"));
    // The layout places bands of one kind in list order, and group headers take their level from
    // it, so the position in the design must decide and not the order in the file. Bands with the
    // same top keep their file order.
    for (TReportPageTemplate& p : report.pages)
        std::stable_sort(p.bands.begin(), p.bands.end(),
                         [](const TReportBand& x, const TReportBand& y) { return x.top < y.top; });
    report.unknownClasses = QStringList(unknown.cbegin(), unknown.cend());
    // A set has no fixed order; sorting gives the same list for the same template each time.
    report.unknownClasses.sort();
    return true;
}

// A file that cannot be opened also leaves `report` empty, so after false the caller no longer
// holds the template it had before.
bool LoadReportTemplate(const QString& fileName, TReportTemplate& report, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        report = TReportTemplate();
        return false;
    }
    return ReadReportTemplate(file.readAll(), report, error);
}

// The reverse of bandKind, with one class per kind. The writer uses it for bands that carry no
// class name of their own. Unknown becomes TfrxChild, which isBandClass accepts, so such a band is
// still read back as a band.
QString ReportBandClassName(TReportBandKind kind)
{
    switch (kind) {
    case TReportBandKind::ReportTitle:
        return QStringLiteral("TfrxReportTitle");
    case TReportBandKind::PageHeader:
        return QStringLiteral("TfrxPageHeader");
    case TReportBandKind::ColumnHeader:
        return QStringLiteral("TfrxColumnHeader");
    case TReportBandKind::GroupHeader:
        return QStringLiteral("TfrxGroupHeader");
    case TReportBandKind::MasterData:
        return QStringLiteral("TfrxMasterData");
    case TReportBandKind::GroupFooter:
        return QStringLiteral("TfrxGroupFooter");
    case TReportBandKind::ReportSummary:
        return QStringLiteral("TfrxReportSummary");
    case TReportBandKind::PageFooter:
        return QStringLiteral("TfrxPageFooter");
    case TReportBandKind::Unknown:
        break;
    }
    return QStringLiteral("TfrxChild");
}

namespace {

// Millimetres back to pixels, the reverse of the reader: 25.4 becomes "96". Eight digits keep
// positions steady when a template is read and saved again.
QString pixels(double mm)
{
    return QString::number(mm / kMmPerPixel, 'g', 8);
}

// The reverse of `colour`, with the opacity dropped: 0xffff0000 becomes "255".
QString bgr(unsigned argb)
{
    return QString::number(((argb & 0xff) << 16) | (argb & 0xff00) | ((argb >> 16) & 0xff));
}

} // namespace

// Writes what the template structure holds in the form ReadReportTemplate reads. Attributes and
// elements that the reader passes over are therefore not kept when a template is loaded and saved.
QByteArray WriteReportTemplate(const TReportTemplate& report)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("TfrxReport"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("6.0"));
    if (!report.variables.isEmpty()) {
        w.writeStartElement(QStringLiteral("Variables"));
        // The heading above the variables; the reader skips it because its name starts with a
        // space.
        w.writeStartElement(QStringLiteral("item"));
        w.writeAttribute(QStringLiteral("Name"), QStringLiteral(" Heading"));
        w.writeEndElement();
        QStringList names = report.variables.keys();
        // A fixed order makes the same variables give the same file.
        names.sort(Qt::CaseInsensitive);
        for (const QString& name : std::as_const(names)) {
            w.writeStartElement(QStringLiteral("item"));
            w.writeAttribute(QStringLiteral("Name"), name);
            w.writeAttribute(QStringLiteral("Value"), report.variables.value(name));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    int number = 0;
    for (const TReportPageTemplate& page : report.pages) {
        w.writeStartElement(QStringLiteral("TfrxReportPage"));
        // Pages are numbered anew from 1 in list order, whatever they were called in the file.
        w.writeAttribute(QStringLiteral("Name"), QStringLiteral("Page%1").arg(++number));
        // No orientation is written: the reader has already turned the sizes, so width and height
        // say it by themselves.
        w.writeAttribute(QStringLiteral("PaperWidth"), QString::number(page.paper.width()));
        w.writeAttribute(QStringLiteral("PaperHeight"), QString::number(page.paper.height()));
        w.writeAttribute(QStringLiteral("LeftMargin"), QString::number(page.left));
        w.writeAttribute(QStringLiteral("RightMargin"), QString::number(page.right));
        w.writeAttribute(QStringLiteral("TopMargin"), QString::number(page.top));
        w.writeAttribute(QStringLiteral("BottomMargin"), QString::number(page.bottom));
        // The reader takes no width for bands, so it is worked out as the space between the side
        // margins: 210 - 10 - 10 = 190 mm.
        const double width = page.paper.width() - page.left - page.right;
        for (const TReportBand& band : page.bands) {
            // The class name from the file comes first, so a TfrxHeader is not turned into the
            // TfrxColumnHeader that its kind would give.
            w.writeStartElement(band.className.isEmpty() ? ReportBandClassName(band.kind) : band.className);
            w.writeAttribute(QStringLiteral("Name"), band.name);
            w.writeAttribute(QStringLiteral("Top"), pixels(band.top));
            w.writeAttribute(QStringLiteral("Height"), pixels(band.height));
            w.writeAttribute(QStringLiteral("Width"), pixels(width));
            if (band.kind == TReportBandKind::MasterData)
                w.writeAttribute(QStringLiteral("DataSet"), QStringLiteral("frxDBDataset1"));
            if (band.kind == TReportBandKind::GroupHeader)
                w.writeAttribute(QStringLiteral("Condition"), band.condition);
            if (band.stretched)
                w.writeAttribute(QStringLiteral("Stretched"), QStringLiteral("True"));
            for (const TReportObject& o : band.objects) {
                const QString cls = !o.className.isEmpty()               ? o.className
                                    : o.kind == TReportObjectKind::Line  ? QStringLiteral("TfrxLineView")
                                    : o.kind == TReportObjectKind::Shape ? QStringLiteral("TfrxShapeView")
                                                                         : QStringLiteral("TfrxMemoView");
                w.writeStartElement(cls);
                w.writeAttribute(QStringLiteral("Name"), o.name);
                w.writeAttribute(QStringLiteral("Left"), pixels(o.rect.left()));
                w.writeAttribute(QStringLiteral("Top"), pixels(o.rect.top()));
                w.writeAttribute(QStringLiteral("Width"), pixels(o.rect.width()));
                w.writeAttribute(QStringLiteral("Height"), pixels(o.rect.height()));
                if (o.kind == TReportObjectKind::Memo || o.kind == TReportObjectKind::Unknown) {
                    w.writeAttribute(QStringLiteral("Font.Name"), o.font.family);
                    // Points back to whole pixels, negative for the character height: 9.75 points
                    // becomes -13. Because of the rounding 10 points also becomes -13.
                    w.writeAttribute(QStringLiteral("Font.Height"),
                                     QString::number(-qRound(o.font.size * 96.0 / 72.0)));
                    // The same bits as readObject takes apart.
                    w.writeAttribute(QStringLiteral("Font.Style"),
                                     QString::number((o.font.bold ? 1 : 0) | (o.font.italic ? 2 : 0) |
                                                     (o.font.underline ? 4 : 0)));
                    w.writeAttribute(QStringLiteral("Font.Color"), bgr(o.font.color));
                    const Qt::Alignment h = o.align & Qt::AlignHorizontal_Mask;
                    // Left, like top below, is what the reader assumes when the attribute is
                    // missing, so it is not written.
                    if (h & Qt::AlignRight)
                        w.writeAttribute(QStringLiteral("HAlign"), QStringLiteral("haRight"));
                    else if (h & Qt::AlignHCenter)
                        w.writeAttribute(QStringLiteral("HAlign"), QStringLiteral("haCenter"));
                    else if (h & Qt::AlignJustify)
                        w.writeAttribute(QStringLiteral("HAlign"), QStringLiteral("haBlock"));
                    if (o.align & Qt::AlignBottom)
                        w.writeAttribute(QStringLiteral("VAlign"), QStringLiteral("vaBottom"));
                    else if (o.align & Qt::AlignVCenter)
                        w.writeAttribute(QStringLiteral("VAlign"), QStringLiteral("vaCenter"));
                    if (o.stretch == TReportObject::Stretch::ActualHeight)
                        w.writeAttribute(QStringLiteral("StretchMode"), QStringLiteral("smActualHeight"));
                    else if (o.stretch == TReportObject::Stretch::MaxHeight)
                        w.writeAttribute(QStringLiteral("StretchMode"), QStringLiteral("smMaxHeight"));
                }
                if (o.frame && o.kind != TReportObjectKind::Shape) {
                    // A value that readObject takes as framed.
                    w.writeAttribute(QStringLiteral("Frame.Typ"), QStringLiteral("15"));
                    w.writeAttribute(QStringLiteral("Frame.Width"),
                                     QString::number(o.frameWidth / kMmPerPixel, 'g', 6));
                }
                // Zero means no fill; a colour that was read has its opaque byte set, so black is
                // written as well.
                if (o.fill)
                    w.writeAttribute(QStringLiteral("Color"), bgr(o.fill));
                if (!o.text.isEmpty())
                    w.writeAttribute(QStringLiteral("Text"), o.text);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// The texts in the order in which they were placed, one below the other; lines and empty texts are
// left out. A page number out of range gives an empty text.
QString TPreparedReport::PageText(int page) const
{
    QStringList texts;
    if (page >= 0 && page < pages.size())
        for (const TPreparedItem& item : pages.at(page).items)
            if (!item.text.isEmpty())
                texts << item.text;
    return texts.join(QLatin1Char('\n'));
}

namespace {

// The key of the running total an aggregate names: "sum:<field>" for
// SUM(<ds."field">, band), "count" for COUNT(band); empty for other text.
QString aggregateKey(const QString& expression)
{
    // The whole expression must be the aggregate: SUM(<ds."Hours">, Band1) gives "sum:hours",
    // while SUM(<ds."Hours">) / 2 matches neither pattern and gives no key. The name is put in
    // lower case so that different spellings share one total.
    static const QRegularExpression sum(
        QStringLiteral(R"re(^SUM\s*\(\s*<?\s*\w+\.(?:"([^"]*)"|(\w+))\s*>?\s*(?:,[^)]*)?\)$)re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression count(QStringLiteral(R"re(^COUNT\s*\([^)]*\)$)re"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString e = expression.trimmed();
    const QRegularExpressionMatch m = sum.match(e);
    if (m.hasMatch())
        return QStringLiteral("sum:") + (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toLower();
    if (count.match(e).hasMatch())
        return QStringLiteral("count");
    return QString();
}

// The value of one expression, without its outer brackets. The order of the tests decides: totals,
// then built-in names, fields, variables and quoted text, so a variable called "Date" does not
// hide the date.
QString evaluate(const QString& expression, Dataset* dataset, const QHash<QString, QString>& variables,
                 int line, const QHash<QString, double>* totals = nullptr)
{
    QString e = expression.trimmed();
    // Without totals an aggregate falls through to the end and is shown as it stands. A total that
    // was not built up, as in a report without rows, is 0.
    if (totals) {
        const QString key = aggregateKey(e);
        if (!key.isEmpty())
            return FloatToStr(totals->value(key, 0));
    }
    // <ds."name"> means the same as ds."name".
    if (e.size() >= 2 && e.startsWith(QLatin1Char('<')) && e.endsWith(QLatin1Char('>')))
        e = e.mid(1, e.size() - 2).trimmed();
    // The page is not known yet while the text is expanded, since its band may still move to the
    // next page.
    if (e.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0 ||
        e.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0)
        return QString(kPageMark);
    if (e.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0 ||
        e.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0)
        return QString(kTotalPagesMark);
    if (e.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0 ||
        e.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0)
        return QString::number(line);
    if (e.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
        return DateToStr(TDateTime::today());
    if (e.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0)
        return FormatDateTime(QStringLiteral("hh:nn"), TDateTime::now());
    static const QRegularExpression field(QStringLiteral(R"re(^\w+\.(?:"([^"]*)"|(\w+))$)re"));
    const QRegularExpressionMatch m = field.match(e);
    if (m.hasMatch()) {
        const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        // With no dataset, no rows or no such field the text becomes empty; the expression itself
        // is not shown.
        Field* f = dataset && dataset->Active() && !dataset->IsEmpty() ? dataset->FindField(name) : nullptr;
        return f ? f->AsString() : QString();
    }
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        if (it.key().compare(e, Qt::CaseInsensitive) == 0)
            return it.value();
    // Two characters at least, so that a single quote is not taken as both opening and closing. A
    // doubled quote inside stands for one: 'it''s' gives it's.
    if (e.size() >= 2 && e.startsWith(QLatin1Char('\'')) && e.endsWith(QLatin1Char('\'')))
        return e.mid(1, e.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    // Anything else (functions, arithmetic) is shown as it stands.
    return QLatin1Char('[') + expression + QLatin1Char(']');
}

} // namespace

namespace {

// Copies the text and replaces each outer bracketed part by its value.
QString expand(const QString& text, Dataset* dataset, const QHash<QString, QString>& variables, int line,
               const QHash<QString, double>* totals)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar ch = text.at(i);
        if (ch != QLatin1Char('[')) {
            out += ch;
            ++i;
            continue;
        }
        // The matching bracket, nested brackets included.
        int level = 0;
        // In "x [a[b]c] y" the level goes 1, 2, 1, 0, so evaluate gets "a[b]c" as one expression.
        qsizetype j = i;
        for (; j < text.size(); ++j) {
            if (text.at(j) == QLatin1Char('['))
                ++level;
            else if (text.at(j) == QLatin1Char(']') && --level == 0)
                break;
        }
        if (j >= text.size()) { // no closing bracket: the rest as it is
            out += text.mid(i);
            break;
        }
        // The value is added to the output and not scanned again, so brackets inside a field's
        // data stay as they are.
        out += evaluate(text.mid(i + 1, j - i - 1), dataset, variables, line, totals);
        i = j + 1;
    }
    return out;
}

} // namespace

// Has no totals to offer, so SUM and COUNT stay in the text with their brackets.
QString ExpandReportText(const QString& text, Dataset* dataset, const QHash<QString, QString>& variables,
                         int line)
{
    return expand(text, dataset, variables, line, nullptr);
}

namespace {

// Lays one template page over the rows, working on the last page of m_report with m_y as the
// current height. It keeps references to the template page, the variables and the report, which
// must outlive it. The row number and totals are not reset, so an object serves for one run.
class Layout
{
public:
    Layout(const TReportPageTemplate& page, Dataset* dataset, const QHash<QString, QString>& variables,
           TPreparedReport& report)
        : m_page(page), m_dataset(dataset), m_variables(variables), m_report(report)
    {
        // The fields the footers and the summary add up.
        static const QRegularExpression brackets(QStringLiteral(R"re(\[([^\[\]]*)\])re"));
        // Must be done before the first page starts: usableBottom needs the footer height, and the
        // totals need their fields from the first row on.
        for (const TReportBand& b : page.bands) {
            if (b.kind == TReportBandKind::PageFooter)
                m_footerHeight += b.height;
            for (const TReportObject& o : b.objects)
                for (const QRegularExpressionMatch& m : brackets.globalMatch(o.text)) {
                    const QString key = aggregateKey(m.captured(1));
                    // Each field is listed once, however many bands name it; otherwise its values
                    // would be added several times per row.
                    if (key.startsWith(QLatin1String("sum:")) && !m_sumFields.contains(key.mid(4)))
                        m_sumFields << key.mid(4);
                }
        }
    }

    void run()
    {
        // Started before the rows are looked at, so a report without rows still has a page with
        // its headers, summary and footer.
        newPage(true);
        // The rows are printed through the first master band; further ones are not placed.
        const TReportBand* master = first(TReportBandKind::MasterData);
        if (master && m_dataset && m_dataset->Active()) {
            QByteArray mark;
            DatasetBookmarkDisable(*m_dataset, mark);
            // Restoring from a destructor covers every way out of the block, exceptions included.
            // It happens at the end of this block, before the summary is placed.
            struct Restore
            {
                Dataset& ds;
                QByteArray& mark;
                ~Restore() { DatasetBookmarkRestore(ds, mark); }
            } restore{*m_dataset, mark};
            // The last value of each group header's condition, by the header's place among the
            // headers.
            QStringList groupValues;
            bool firstRow = true;
            for (m_dataset->First(); !m_dataset->Eof(); m_dataset->Next()) {
                ++m_line;
                // A group header whose condition changes opens a new group;
                // the group before it is closed by its footer.
                int changed = -1;
                int g = 0;
                for (const TReportBand& b : m_page.bands) {
                    if (b.kind != TReportBandKind::GroupHeader)
                        continue;
                    // The loop goes on after a change is found, because all the values have to be
                    // those of this row when the next one is compared.
                    const QString value = evaluate(b.condition, m_dataset, m_variables, m_line);
                    if (g >= groupValues.size())
                        groupValues.append(QString());
                    if ((firstRow || groupValues.at(g) != value) && changed < 0)
                        changed = g;
                    groupValues[g] = value;
                    ++g;
                }
                // The first row opens groups but has none to close. A change is noticed when the
                // dataset already stands on the new group's row, hence the step back.
                if (changed >= 0 && !firstRow) {
                    // The footer shows the group it closes: its last row.
                    m_dataset->Prior();
                    placeAll(TReportBandKind::GroupFooter);
                    // Back to the new group's first row before its headers and totals read from
                    // it.
                    m_dataset->Next();
                }
                if (changed >= 0) {
                    // After the footers, which still need the old totals, and before this row is
                    // added. With rows A 10, A 5 and B 7 the first footer shows 15, the second 7,
                    // and the summary 22. A change in one header closes and opens all groups, so
                    // they share one set of totals.
                    m_groupTotals.clear();
                    placeAll(TReportBandKind::GroupHeader);
                }
                addTotals();
                place(*master);
                firstRow = false;
            }
            // The last group has no next row to close it. The loop ended past the last row, so the
            // dataset goes back to it for the footer; without rows there was no group to close.
            if (!firstRow) {
                m_dataset->Last();
                placeAll(TReportBandKind::GroupFooter);
            }
        }
        placeAll(TReportBandKind::ReportSummary);
        // Each page started by newPage needs its finishPage, or it would lack its footers.
        finishPage();
    }

    int pagesAdded() const { return m_pagesAdded; }

private:
    const TReportBand* first(TReportBandKind kind) const
    {
        for (const TReportBand& b : m_page.bands)
            if (b.kind == kind)
                return &b;
        return nullptr;
    }

    // In template order, which the reader sorted from top to bottom.
    void placeAll(TReportBandKind kind)
    {
        for (const TReportBand& b : m_page.bands)
            if (b.kind == kind)
                place(b);
    }

    // The lowest point for bands, with room kept for the page footers: on A4 with a 10 mm margin
    // and 15 mm of footers it is 297 - 10 - 15 = 272.
    double usableBottom() const { return m_page.paper.height() - m_page.bottom - m_footerHeight; }

    // Puts the band at the current height, on a new page when it does not
    // fit (a band taller than the page goes on a page of its own).
    void place(const TReportBand& band, bool pageBand = false)
    {
        // The texts are expanded before the page can change, since their height decides whether it
        // must. The items are relative to the band, so they fit on either page.
        QList<TPreparedItem> items = expanded(band);
        const double height = grow(band, items);
        // With the limit at 272, a band of 10 mm at 265 goes to a new page. The small margins
        // absorb rounding in the added heights. A band directly below the headers stays, as a new
        // page would give it no more room and leave this one empty. Page bands are exempt because
        // newPage places them itself and would otherwise call itself again.
        if (!pageBand && m_y + height > usableBottom() + 1e-6 && m_y > m_contentTop + 1e-6) {
            finishPage();
            newPage(false);
        }
        put(items, m_y);
        m_y += height;
    }

    // The band's objects with their texts for the current row, relative to
    // the band.
    QList<TPreparedItem> expanded(const TReportBand& band) const
    {
        // Group footers show the group's totals; the summary shows those of the whole run, and a
        // page footer those reached so far. Other bands get none, so an aggregate in them stays as
        // text.
        const QHash<QString, double>* totals =
            band.kind == TReportBandKind::GroupFooter ? &m_groupTotals
            : band.kind == TReportBandKind::ReportSummary || band.kind == TReportBandKind::PageFooter
                ? &m_reportTotals
                : nullptr;
        QList<TPreparedItem> items;
        items.reserve(band.objects.size());
        for (const TReportObject& o : band.objects) {
            TPreparedItem item;
            // The pages know no unknown kind; such an object goes on as text.
            item.kind = o.kind == TReportObjectKind::Unknown ? TReportObjectKind::Memo : o.kind;
            item.rect = o.rect;
            item.text = expand(o.text, m_dataset, m_variables, m_line, totals);
            item.font = o.font;
            item.align = o.align;
            item.frame = o.frame;
            item.frameWidth = o.frameWidth;
            item.fill = o.fill;
            items.append(item);
        }
        return items;
    }

    // A band that may stretch grows with its text objects that grow; the
    // objects that take the band's height follow. Returns the band's height.
    double grow(const TReportBand& band, QList<TPreparedItem>& items) const
    {
        // Without stretching the band keeps its height, however long its texts are.
        if (!band.stretched)
            return band.height;
        double height = band.height;
        for (qsizetype i = 0; i < items.size(); ++i) {
            // Items and objects share an index because `expanded` adds one item for each object,
            // in the same order.
            const TReportObject& o = band.objects.at(i);
            if (o.stretch == TReportObject::Stretch::None || o.kind != TReportObjectKind::Memo)
                continue;
            TPreparedItem& item = items[i];
            const double needed = ReportTextHeight(item.text, item.font, item.rect.width());
            if (needed > item.rect.height())
                item.rect.setHeight(needed);
            // The bottom counts from the top of the band: a text starting at 1 mm that needs 12 mm
            // makes a band of 5 mm grow to 13 mm. A band does not shrink below its design height.
            height = std::max(height, item.rect.bottom());
        }
        // No taller than the space between the margins, so that growing text cannot push the band
        // beyond a whole page.
        height = std::min(height, m_page.paper.height() - m_page.top - m_page.bottom);
        // A second pass, because the final height is known only after all growing texts are
        // measured. The top stays in place and the bottom moves.
        for (qsizetype i = 0; i < items.size(); ++i)
            if (band.objects.at(i).stretch == TReportObject::Stretch::MaxHeight)
                items[i].rect.setBottom(height);
        return height;
    }

    // Adds the current row to both sets of totals, so it must run once per row. The count goes up
    // for each row, whether its fields are filled or not.
    void addTotals()
    {
        for (QHash<QString, double>* totals : {&m_groupTotals, &m_reportTotals})
            (*totals)[QStringLiteral("count")] += 1;
        for (const QString& name : std::as_const(m_sumFields)) {
            Field* f = m_dataset->FindField(name);
            // An unknown or empty field adds nothing, and its total stays as it was.
            if (!f || f->IsNull())
                continue;
            bool ok = false;
            double v = f->Value().toDouble(&ok);
            // A value that does not convert directly is tried as text in the number format of the
            // settings.
            if (!ok && !FormatSettings().tryStrToFloat(f->AsString(), v))
                continue; // text that is no number adds nothing
            for (QHash<QString, double>* totals : {&m_groupTotals, &m_reportTotals})
                (*totals)[QStringLiteral("sum:") + name] += v;
        }
    }

    // Moves the items onto the last page, after which the list is used up. With a left margin of
    // 10 mm, an item at (5, 1) in a band at height 50 lands at (15, 51). There must be a page
    // already.
    void put(QList<TPreparedItem>& items, double y)
    {
        TPreparedPage& page = m_report.pages.last();
        for (TPreparedItem& item : items) {
            item.rect.translate(m_page.left, y);
            page.items.append(std::move(item));
        }
    }

    // Starts a page and fills its top: page headers, the title on the first page of the run, then
    // column headers.
    void newPage(bool firstPage)
    {
        TPreparedPage page;
        page.paper = m_page.paper;
        m_report.pages.append(page);
        ++m_pagesAdded;
        m_y = m_page.top;
        for (const TReportBand& b : m_page.bands)
            if (b.kind == TReportBandKind::PageHeader)
                place(b, true);
        if (firstPage)
            for (const TReportBand& b : m_page.bands)
                if (b.kind == TReportBandKind::ReportTitle)
                    place(b, true);
        for (const TReportBand& b : m_page.bands)
            if (b.kind == TReportBandKind::ColumnHeader)
                place(b, true);
        // Set last, as it marks where rows may start; `place` compares with it to see whether the
        // page holds anything but headers.
        m_contentTop = m_y;
    }

    // Footers are placed from usableBottom down with their design heights. They do not stretch, so
    // together they take exactly the space kept free in m_footerHeight.
    void finishPage()
    {
        double y = usableBottom();
        for (const TReportBand& b : m_page.bands)
            if (b.kind == TReportBandKind::PageFooter) {
                QList<TPreparedItem> items = expanded(b);
                put(items, y);
                y += b.height;
            }
    }

    const TReportPageTemplate& m_page;
    Dataset* m_dataset;
    const QHash<QString, QString>& m_variables;
    TPreparedReport& m_report;
    double m_footerHeight = 0;
    // Millimetres from the top edge of the paper, like m_contentTop.
    double m_y = 0;
    double m_contentTop = 0;
    // The number that Line# shows: 1 for the first row, counting on across groups and pages.
    int m_line = 0;
    int m_pagesAdded = 0;
    QStringList m_sumFields;
    QHash<QString, double> m_groupTotals;
    QHash<QString, double> m_reportTotals;
};

} // namespace

// Adds its pages behind those already in `report` and returns how many. Each template page goes
// through the rows again with its own line numbers and totals. `dataset` may be null; then the
// bands that do not depend on rows are still placed.
int PrepareReport(const TReportTemplate& layout, Dataset* dataset, const QHash<QString, QString>& variables,
                  TPreparedReport& report)
{
    const int start = report.PageCount();
    for (const TReportPageTemplate& page : layout.pages) {
        Layout l(page, dataset, variables, report);
        l.run();
    }
    const int added = report.PageCount() - start;
    // Numbering is per run and spans all its template pages: when 2 pages are added to 3 existing
    // ones, they read 1 of 2 and 2 of 2, and the earlier 3 are not touched.
    const QString total = QString::number(added);
    for (int p = start; p < report.PageCount(); ++p) {
        const QString number = QString::number(p - start + 1);
        for (TPreparedItem& item : report.pages[p].items) {
            item.text.replace(kPageMark, number);
            item.text.replace(kTotalPagesMark, total);
        }
    }
    return added;
}

} // namespace tavo
