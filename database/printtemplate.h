#pragma once

// Print report templates: the subset of the report-template XML (".fr3")
// the office's templates use, read into pages of bands with text, line and
// frame objects; and the layout of one template over the rows of a dataset
// into prepared pages. Positions inside the template are in screen pixels
// (96 per inch), paper sizes and margins in millimetres; prepared pages hold
// millimetres only. Drawing the prepared pages is PaintPreparedPages
// (printreport_ui.h).
//
// Text objects carry expressions in square brackets: a report variable
// ([Titel]), a field of the data ([frxDBDataset1."prnr"] or the same in
// angle brackets), [Page#], [TotalPages#], [Line#], [Date] and [Time]. An
// object class the reader does not know is kept as its text and logged
// once per class.

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace tavo {

class Dataset;

struct TReportFont
{
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    unsigned color = 0xff000000; // ARGB
};

enum class TReportObjectKind { Memo, Line, Shape, Unknown };

struct TReportObject
{
    TReportObjectKind kind = TReportObjectKind::Memo;
    QString className;
    QString name;
    QRectF rect; // millimetres, relative to the band
    QString text;
    TReportFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool frame = false;       // a frame around the object (any side)
    double frameWidth = 0.26; // millimetres
    unsigned fill = 0;        // ARGB; 0: none
    // How a text object grows with its text in a band that may stretch:
    // not at all, to the height of its text, or to the band's grown height.
    enum class Stretch { None, ActualHeight, MaxHeight };
    Stretch stretch = Stretch::None;
};

enum class TReportBandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    MasterData,
    GroupFooter,
    ReportSummary,
    PageFooter,
    Unknown
};

struct TReportBand
{
    TReportBandKind kind = TReportBandKind::Unknown;
    QString className;
    QString name;
    QString condition;      // a group header's expression
    double top = 0;         // millimetres in the designer (the order of bands)
    double height = 0;      // millimetres
    bool stretched = false; // grows with the text objects that grow
    QList<TReportObject> objects;
};

struct TReportPageTemplate
{
    QSizeF paper{210, 297}; // millimetres
    double left = 10, top = 10, right = 10, bottom = 10;
    QList<TReportBand> bands;
};

struct TReportTemplate
{
    QList<TReportPageTemplate> pages;
    // The variables the template declares, with their stored values
    // (categories, whose names start with a blank, left out).
    QHash<QString, QString> variables;
    // Object and band classes the reader did not know.
    QStringList unknownClasses;

    bool HasVariable(const QString& name) const;
};

// The height in millimetres that `text` takes in `font` when wrapped at
// `width` millimetres. The windows' library sets one from the real font
// metrics; without it an estimate from the character count is used.
using TReportTextHeight = double (*)(const QString& text, const TReportFont& font, double width);
void SetReportTextHeight(TReportTextHeight measure);
double ReportTextHeight(const QString& text, const TReportFont& font, double width);

// Reads a template from its XML text. False with the reason for text that
// is not a report template (not XML, truncated, no report element); never
// throws.
bool ReadReportTemplate(const QByteArray& xml, TReportTemplate& report, QString* error = nullptr);
bool LoadReportTemplate(const QString& fileName, TReportTemplate& report, QString* error = nullptr);
// The template as the XML text the reader takes: pages, bands and their
// objects with position, size, text, font, alignment, frame, fill and
// stretching, and the variables with their stored values. What the reader
// left out (data pages, dialogs, scripts) is not there.
QByteArray WriteReportTemplate(const TReportTemplate& report);
// The class name a band of that kind is stored as.
QString ReportBandClassName(TReportBandKind kind);

// One thing drawn on a prepared page.
struct TPreparedItem
{
    TReportObjectKind kind = TReportObjectKind::Memo;
    QRectF rect; // millimetres from the paper's top left corner
    QString text;
    TReportFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool frame = false;
    double frameWidth = 0.26;
    unsigned fill = 0;
};

struct TPreparedPage
{
    QSizeF paper{210, 297};
    QList<TPreparedItem> items;
};

// The prepared pages of one or more template runs.
struct TPreparedReport
{
    QList<TPreparedPage> pages;
    int PageCount() const { return static_cast<int>(pages.size()); }
    // All texts of a page, one per line (for tests and the search).
    QString PageText(int page) const;
};

// Lays the template out over every row of the dataset (or once without
// data) and adds the pages to `report`. The variables are plain values. The
// dataset's position and controls are restored afterwards. Returns the
// number of pages added.
int PrepareReport(const TReportTemplate& layout, Dataset* dataset, const QHash<QString, QString>& variables,
                  TPreparedReport& report);

// The text of an expression-bearing text for the current row (no page
// numbers): used by the layout, exposed for tests.
QString ExpandReportText(const QString& text, Dataset* dataset, const QHash<QString, QString>& variables,
                         int line);

} // namespace tavo
