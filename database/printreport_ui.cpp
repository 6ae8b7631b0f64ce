/*
 * Turns the rows of the grid's dataset into report pages and paints, shows, exports or mails them.
 * A run resolves a template file, loads it, fills in the variables and prepares pages, which join
 * those already in m_prepared; the preview and the exports read that same store. Pages therefore
 * pile up over runs until a reset or a clearing run empties it. The current template, the title
 * and the subject are shared state too, and choosing a template can change all three, so it has to
 * come before the run.
 */
#include "database/printreport_ui.h"

#include "database/projectvars.h"
#include "database/reportdesigner_ui.h"
#include "database/reports_ui.h"
#include "database/sqlreport.h"
#include "database/streams.h"
#include "database/streamservices.h"
#include "foundation/datasetroutines.h"
#include "foundation/files.h"
#include "foundation/formatsettings.h"
#include "foundation/programmodule.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/pathgetters.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavo {

namespace {

// The size is in points, so the painted height follows the resolution of the device;
// measureTextHeight replaces it by a pixel size.
QFont itemFont(const TReportFont& f)
{
    QFont font(f.family);
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

// The wrapped text's height from the font's metrics, measured at ten times
// the printer's point grid so that rounding to whole pixels costs nothing.
double measureTextHeight(const QString& text, const TReportFont& f, double width)
{
    // 720 pixels to the inch is 10 pixels to the point: a 10 pt font is measured at 100 pixels,
    // and 100 / 28.35 gives back its 3.53 mm. The font size and this scale must change together.
    constexpr double pxPerMm = 720 / 25.4;
    QFont font = itemFont(f);
    font.setPixelSize(std::max(1, qRound(f.size * 10)));
    const QFontMetricsF metrics(font);
    // The box is practically endless in height, so the width alone decides where the text wraps.
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, width * pxPerMm, 1e7), Qt::AlignLeft | Qt::TextWordWrap, text);
    return bounds.height() / pxPerMm;
}

// Runs while the program's static objects are set up and hands the measuring function to the
// report code, which itself then needs no fonts. The constant exists for this side effect.
[[maybe_unused]] const bool kTextHeightSet = [] {
    SetReportTextHeight(&measureTextHeight);
    return true;
}();

// Items are stored in millimetres from the corner of the paper, and pxPerMm brings them to the
// device. Within an item the order matters: the fill goes first, or it would cover the frame and
// the text. Items later in the list are painted over earlier ones.
void paintPage(QPainter& painter, const TPreparedPage& page, double pxPerMm)
{
    auto px = [pxPerMm](const QRectF& mm) {
        return QRectF(mm.x() * pxPerMm, mm.y() * pxPerMm, mm.width() * pxPerMm, mm.height() * pxPerMm);
    };
    for (const TPreparedItem& item : page.items) {
        const QRectF r = px(item.rect);
        // A fill of 0 is fully transparent black in RGBA and serves as "no fill".
        if (item.fill)
            painter.fillRect(r, QColor::fromRgba(item.fill));
        // The font colour also colours the frame and the line; an item has no separate colour for
        // them here.
        QPen pen(QColor::fromRgba(item.font.color));
        // A thin frame keeps at least one pixel: 0.1 mm is 1.18 pixels at 300 dpi, but 0.59 at 150
        // dpi, which becomes 1.
        pen.setWidthF(std::max(1.0, item.frameWidth * pxPerMm));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (item.kind == TReportObjectKind::Line) {
            // A line runs between opposite corners of its rectangle, so a height of 0 gives a
            // horizontal line and a width of 0 a vertical one. Fill is painted before this, frame
            // and text are skipped.
            painter.drawLine(r.topLeft(), r.bottomRight());
            continue;
        }
        if (item.frame)
            painter.drawRect(r);
        if (!item.text.isEmpty()) {
            painter.setFont(itemFont(item.font));
            painter.drawText(r, static_cast<int>(item.align) | Qt::TextWordWrap, item.text);
        }
    }
}

// The stream labels that double as template names: the label plus ".fr3" is the file in the
// templates folder. The database stream is left out because it keeps a chosen template, which the
// callers handle in a branch of its own.
const QStringList& streamsWithTemplates()
{
    static const QStringList streams{
        QString::fromLatin1(kStreamProjecten),  QString::fromLatin1(kStreamContacten),
        QString::fromLatin1(kStreamActies),     QString::fromLatin1(kStreamIngekomen),
        QString::fromLatin1(kStreamUitgegaan),  QString::fromLatin1(kStreamCorrespondentie),
        QString::fromLatin1(kStreamTekeningen),
    };
    return streams;
}

// Takes the outer quotes off a quoted literal and halves the doubled ones inside: 'foto''s'
// becomes foto's. A text without both quotes, a single quote mark included, comes back unchanged,
// blanks and all.
QString unquoted(const QString& value)
{
    const QString v = value.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
        return v.mid(1, v.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    return value;
}

} // namespace

// Paints the pages from..to, counted from 0 and both included. A negative or too large `to` means
// the last page, and `from` is then clamped to it: with 5 pages, from 7 and to -1 paint just page
// index 4. The clamp needs at least one page, hence the test on an empty report first.
bool PaintPreparedPages(const TPreparedReport& report, QPagedPaintDevice& device, int from, int to)
{
    if (report.pages.isEmpty())
        return false;
    if (to < 0 || to >= report.PageCount())
        to = report.PageCount() - 1;
    from = std::clamp(from, 0, to);
    // The margins are zero because item positions already count from the paper's edge. Margins and
    // the first paper size must be set before the painter begins, since it takes its page layout
    // from the device then.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    device.setPageSize(QPageSize(report.pages.at(from).paper, QPageSize::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // At 300 dpi this is 11.81 pixels to the millimetre. The horizontal resolution serves for both
    // directions.
    const double pxPerMm = device.logicalDpiX() / 25.4;
    for (int p = from; p <= to; ++p) {
        if (p > from) {
            // A printer takes no new paper while it prints: only a page of
            // another size asks for it.
            const QPageSize size(report.pages.at(p).paper, QPageSize::Millimeter);
            // A new size has to be set before newPage, as it applies to the page that is started
            // next.
            if (!device.pageLayout().pageSize().isEquivalentTo(size))
                device.setPageSize(size);
            device.newPage();
        }
        paintPage(painter, report.pages.at(p), pxPerMm);
    }
    return painter.end();
}

// `error` may be null. A file that cannot be opened shows up when painting begins, so that failure
// is reported through the result of PaintPreparedPages.
bool ExportPreparedPdf(const TPreparedReport& report, const QString& fileName, QString* error)
{
    if (report.pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("Rapport bevat geen pagina's");
        return false;
    }
    QPdfWriter writer(fileName);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Tavo"));
    if (!PaintPreparedPages(report, writer)) {
        if (error)
            *error = QStringLiteral("%1 kon niet geschreven worden").arg(fileName);
        return false;
    }
    return true;
}

// Writes one image file per page, because JPEG holds a single picture. Page 1 gets the given name
// and the others a number: lijst.jpg, lijst_2.jpg, lijst_3.jpg. When a page fails the export stops
// there, and the files written before it stay on disk.
bool ExportPreparedJpeg(const TPreparedReport& report, const QString& fileName, QString* error)
{
    if (report.pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("Rapport bevat geen pagina's");
        return false;
    }
    constexpr double kDpi = 150;
    const QFileInfo info(fileName);
    for (int p = 0; p < report.PageCount(); ++p) {
        const TPreparedPage& page = report.pages.at(p);
        // Millimetres to pixels at 150 dpi: a sheet of 210 x 297 mm becomes 1240 x 1754.
        const QSize size(qRound(page.paper.width() / 25.4 * kDpi), qRound(page.paper.height() / 25.4 * kDpi));
        QImage image(size, QImage::Format_RGB32);
        // A new QImage has undefined contents, so the white paper must be painted first.
        image.fill(Qt::white);
        // Fonts sized in points take their scale from the image's own resolution. Without these
        // two lines the text would not match the boxes, which are scaled by kDpi.
        image.setDotsPerMeterX(qRound(kDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kDpi / 0.0254));
        {
            // The block ends the painter before the image is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            paintPage(painter, page, kDpi / 25.4);
        }
        const QString file =
            p == 0
                ? fileName
                : info.dir().filePath(
                      QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(p + 1).arg(info.suffix()));
        if (!image.save(file, "JPEG", 90)) {
            if (error)
                *error = QStringLiteral("%1 kon niet geschreven worden").arg(file);
            return false;
        }
    }
    return true;
}

// ---- the report state of the window ----

TPrintReports::TPrintReports(const StreamWindowParts& services, TSqlReports& reports,
                             PrintReportWindow& window, QObject* parent)
    : QObject(parent), m_services(services), m_reports(reports), m_window(window)
{
    auto action = [this](const char* name, const QString& caption, const QString& hint) {
        return NewReportAction(this, name, caption, hint);
    };
    ActionReportPreview = action("ActionReportPreview", QStringLiteral("Preview"),
                                 QStringLiteral("Preview Raport|Export Database informatie als PDF"));
    ActionReportAppend = action("ActionReportAppend", QStringLiteral("Rapport aanvullen"),
                                QStringLiteral("De rijen van het grid aan het rapport toevoegen"));
    ActionReportShow = action("ActionReportShow", QStringLiteral("Rapport tonen"),
                              QStringLiteral("Het rapport tonen, afdrukken of exporteren"));
    ActionReportReset = action("ActionReportReset", QStringLiteral("Rapport legen"),
                               QStringLiteral("Start met een nieuw Rapport"));
    ActionReportPdf = action("ActionReportPdf", QStringLiteral("Rapport als PDF opslaan..."),
                             QStringLiteral("Het rapport als PDF-bestand opslaan"));

    // The title and subject set here are defaults: ReportSetTemplate may set them again, with the
    // current project in the subject. The run adds its pages to those already held, so pressing
    // Preview twice shows the rows twice unless the report was emptied in between.
    connect(ActionReportPreview, &QAction::triggered, this, [this] {
        const QString stream = m_services.window.StreamLabel();
        if (streamsWithTemplates().contains(stream)) {
            m_reports.ReportTitle = stream;
            m_reports.ReportSubject = QStringLiteral("Datum: ") + DateToStr(TDateTime::today());
            ReportSetTemplate(stream);
        } else if (stream == QLatin1String(kStreamDatabase)) {
            status(QStringLiteral("Start Rapport(%1)...").arg(m_currentTemplate));
        }
        status(QStringLiteral("Toegevoegd rapport:%1, totaal: %2 pagina's")
                   .arg(m_currentTemplate)
                   .arg(PageCount()));
        ReportPreview(m_currentTemplate, false);
    });
    // The empty name lets the stream decide: its own template, or on the database stream the one
    // chosen earlier. The resolved path is then passed on, and as an existing file it is taken as
    // it stands.
    connect(ActionReportAppend, &QAction::triggered, this, [this] {
        ReportSetTemplate(QString());
        ReportAppend(m_currentTemplate, false);
    });
    connect(ActionReportShow, &QAction::triggered, this, [this] { ReportShow(); });
    connect(ActionReportReset, &QAction::triggered, this, [this] { ReportReset(true); });
    connect(ActionReportPdf, &QAction::triggered, this, [this] { ReportSavePdf(); });
    ActionReportDesigner = action("ActionReportDesigner", QStringLiteral("Report Designer"),
                                  QStringLiteral("Het rapportsjabloon van deze lijst ontwerpen"));
    connect(ActionReportDesigner, &QAction::triggered, this, [this] { ReportDesigner(); });
    ActionReportSimple = action("ActionReportSimple", QStringLiteral("Report Simple"),
                                QStringLiteral("Het hoofdsjabloon TavoMain01 over de rijen van het grid"));
    ActionReportCrossTab = action("ActionReportCrossTab", QStringLiteral("ReportCrossTab"),
                                  QStringLiteral("Urenrapport per project, kostencode en medewerker"));
    connect(ActionReportSimple, &QAction::triggered, this, [this] { ReportQueryTavo(); });
    for (const TReportExportFilter& filter : ReportExportFilters()) {
        QAction* a = action(filter.actionName, filter.caption,
                            filter.format == TReportExportFormat::Mail
                                ? QStringLiteral("Het rapport als PDF aan een nieuwe mail hangen")
                                : QStringLiteral("Het rapport opslaan als ") + filter.extension.toUpper());
        // Copied into the lambda by value, so the action holds no reference to the filter table.
        const TReportExportFormat format = filter.format;
        connect(a, &QAction::triggered, this, [this, format] { ReportExport(format); });
        m_exportActions << a;
    }
    connect(ActionReportCrossTab, &QAction::triggered, this, [this] { ReportQueryTavoCrossTab(); });
}

// The file is tested here because ReportSetTemplate keeps or picks another template when a name
// does not exist, and the run would then use the wrong one. The true lets a successful run replace
// the earlier pages.
void TPrintReports::ReportQueryTavo()
{
    const QString file = JoinPath(templatesRoot(), QStringLiteral("TavoMain01.fr3"));
    if (!QFileInfo(LocalPath(file)).isFile()) {
        ShowTimedMessage(QStringLiteral("Sjabloon: %1 niet gevonden").arg(file));
        return;
    }
    ReportPreview(file, true);
}

// Unlike ReportQueryTavo, this run adds its pages to the ones already held.
void TPrintReports::ReportQueryTavoCrossTab()
{
    const QString file = JoinPath(templatesRoot(), QStringLiteral("tavouren-prnr-kcode-pers uren.fr3"));
    status(QStringLiteral("Reporting:") + file);
    if (!QFileInfo(LocalPath(file)).isFile()) {
        ShowTimedMessage(QStringLiteral("Sjabloon: %1 niet gevonden").arg(file));
        return;
    }
    ReportPreview(file, false);
}

QList<QAction*> TPrintReports::Actions() const
{
    return {ActionReportPreview, ActionReportAppend, ActionReportShow,
            ActionReportPdf,     ActionReportReset,  ActionReportDesigner};
}

// The current template wins as long as its file exists; after that comes the stream's own name,
// and TavoMain01 for streams without a template. The path returned need not exist yet, and
// ReportDesigner allows for that.
QString TPrintReports::DesignerTemplate() const
{
    if (!m_currentTemplate.isEmpty() && QFileInfo(LocalPath(m_currentTemplate)).isFile())
        return m_currentTemplate;
    const QString stream = m_services.window.StreamLabel();
    const QString name = streamsWithTemplates().contains(stream) || stream == QLatin1String(kStreamDatabase)
                             ? stream
                             : QStringLiteral("TavoMain01");
    return JoinPath(templatesRoot(), name + QStringLiteral(".fr3"));
}

void TPrintReports::ReportDesigner()
{
    const QString file = DesignerTemplate();
    // Without a grid dataset the designer opens with an empty field list.
    QStringList fields;
    if (Dataset* ds = m_window.GridDataset())
        fields = ds->FieldNames();
    TFormReportDesigner designer(LocalPath(file), fields, m_window.DialogParent());
    designer.exec();
    // Tested after the dialog closes: a template that did not exist becomes the current one only
    // if there is now a file for it.
    if (QFileInfo(LocalPath(file)).isFile()) {
        m_currentTemplate = file;
        status(QStringLiteral("Rapport:%1, bevat: %2 pagina's").arg(m_currentTemplate).arg(PageCount()));
    }
}

void TPrintReports::status(const QString& text)
{
    m_services.status.Userinfo(text);
}

QString TPrintReports::templatesRoot() const
{
    return TPaths(m_services.settings, m_services.project).GetRootTemplates();
}

// An existing file given by name wins on whatever stream and leaves title and subject alone.
// Otherwise the stream decides: the database stream looks the name up in the templates folder,
// while a stream with its own template ignores the name and also sets the title and subject. When
// nothing is found, the previous template stays current, so a caller that needs one exact file
// must test for it beforehand.
void TPrintReports::ReportSetTemplate(const QString& name)
{
    const QString stream = m_services.window.StreamLabel();
    // The extension is added here: "uren" becomes uren.fr3 in the templates folder, so a name is
    // given without it.
    auto inTemplates = [this](const QString& file) { return JoinPath(templatesRoot(), file + ".fr3"); };
    auto exists = [](const QString& file) { return QFileInfo(LocalPath(file)).isFile(); };
    if (!name.trimmed().isEmpty() && exists(name)) {
        m_currentTemplate = name;
    } else if (stream == QLatin1String(kStreamDatabase)) {
        // Without a name the template chosen before stays; the first time
        // the stream's own template is taken.
        QString file;
        if (!name.trimmed().isEmpty())
            file = inTemplates(name);
        else if (m_currentTemplate.isEmpty())
            file = inTemplates(stream);
        if (!file.isEmpty()) {
            if (exists(file))
                m_currentTemplate = file;
            else
                ShowTimedMessage(QStringLiteral("Sjabloon: %1 niet gevonden").arg(file));
        }
    } else if (streamsWithTemplates().contains(stream)) {
        m_reports.ReportTitle = stream;
        const TTavoProject& project = ThisProject();
        const QString line = QStringLiteral("%1 %2").arg(project.prnr, project.PrDescr);
        const QString today = DateToStr(TDateTime::today());
        // The subject on the projects stream carries the date alone; on the others it starts with
        // the current project's number and description.
        m_reports.ReportSubject = stream == QLatin1String(kStreamProjecten)
                                      ? QStringLiteral("Datum: %1").arg(today)
                                      : QStringLiteral("%1, Datum: %2").arg(line, today);
        const QString file = inTemplates(stream);
        if (exists(file))
            m_currentTemplate = file;
        else
            ShowTimedMessage(QStringLiteral("Sjabloon: %1 niet gevonden").arg(file));
    }
    status(QStringLiteral("Rapport:%1, bevat: %2 pagina's").arg(m_currentTemplate).arg(PageCount()));
}

// The value is kept even when the loaded template lacks the variable; the status line just
// mentions it. Values stay for later runs and other templates, until the same name is set again.
void TPrintReports::SetReportVariable(const QString& name, const QString& value)
{
    if (!m_template.HasVariable(name))
        status(QStringLiteral("Reportvariabele(%1) niet gevonden (%2)").arg(name, value));
    // The value is used as plain text, so quotes in it need no care.
    m_extraVariables.insert(name, value);
}

void TPrintReports::SetReportTitleSubject(const QString& title, const QString& subject)
{
    SetReportVariable(QStringLiteral("Titel"), title);
    SetReportVariable(QStringLiteral("Onderwerp"), subject);
}

// Starts from the template's own values, which are quoted literals, and lets the ones set by the
// program replace them whatever their case: a template's "titel" gives way to "Titel", leaving a
// single entry.
QHash<QString, QString> TPrintReports::variableValues() const
{
    QHash<QString, QString> values;
    for (auto it = m_template.variables.cbegin(); it != m_template.variables.cend(); ++it)
        values.insert(it.key(), unquoted(it.value()));
    for (auto it = m_extraVariables.cbegin(); it != m_extraVariables.cend(); ++it) {
        // One entry per name whatever its case.
        for (auto v = values.begin(); v != values.end();)
            v = v.key().compare(it.key(), Qt::CaseInsensitive) == 0 ? values.erase(v) : std::next(v);
        values.insert(it.key(), it.value());
    }
    return values;
}

// Returns true on each path, also when no page was made, so the page count is what tells whether
// the run added anything. Problems are reported on the spot, by message or status line, and leave
// the earlier pages as they were.
bool TPrintReports::ReportAppend(const QString& templateFile, bool clearLastReport)
{
    ReportSetTemplate(templateFile);
    // Built before the run, so it gives the number of pages already there.
    const QString summary =
        QStringLiteral("Rapport %1 pagina's, aanvullen met:").arg(PageCount()) +
        (clearLastReport ? QStringLiteral(", Aanvullen: uit") : QStringLiteral(", Aanvullen: aan"));
    Dataset* ds = m_window.GridDataset();
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen data beschikbaar, rapport pagina niet gemaakt"));
        return true;
    }
    if (m_currentTemplate.isEmpty() || !QFileInfo(LocalPath(m_currentTemplate)).isFile()) {
        status(QStringLiteral("Templated (%1) niet gevonden.").arg(m_currentTemplate));
        return true;
    }
    status(clearLastReport ? QStringLiteral("Rapport %1").arg(m_currentTemplate) : summary);
    QString error;
    // The template is read again for each run, so a change saved in the designer counts from the
    // next run on.
    if (!LoadReportTemplate(LocalPath(m_currentTemplate), m_template, &error)) {
        const QString text = m_currentTemplate + QStringLiteral(" Failed");
        LogLine(text + QStringLiteral(": ") + error);
        MessageDlg(text + QStringLiteral("\r\n") + error, MsgDlgType::mtWarning, mbOK);
        return true;
    }
    status(QStringLiteral("Executing report:%1").arg(m_currentTemplate));
    try {
        // Must follow the load, since the test for a known variable looks in m_template, and come
        // before variableValues, which collects what is set here.
        SetReportTitleSubject(m_reports.ReportTitle, m_reports.ReportSubject);
        // The pages are prepared in a local report and moved over at the end. An exception during
        // the run thus leaves m_prepared complete, and a clearing run drops the old pages only
        // once the new ones exist.
        TPreparedReport run;
        PrepareReport(m_template, ds, variableValues(), run);
        if (clearLastReport)
            m_prepared.pages.clear();
        m_prepared.pages.append(run.pages);
        status(QStringLiteral("Rapport aangevuld met %1 tot %2 pagina's,:")
                   .arg(m_currentTemplate)
                   .arg(PageCount()));
    } catch (const std::exception&) {
        ShowTimedMessage(QStringLiteral("SKIPPED: %1 ,could not be processed in report(%2)\r\nIn the field ?")
                             .arg(m_reports.ReportTitle, m_currentTemplate));
    }
    return true;
}

// The preview opens even when the run added nothing, and then shows the pages from earlier runs;
// with none at all ReportShow gives its message.
void TPrintReports::ReportPreview(const QString& templateFile, bool clearLastReport)
{
    ReportSetTemplate(templateFile);
    ReportAppend(m_currentTemplate, clearLastReport);
    ReportShow();
}

// Runs one report per distinct value of a field and adds them all to the held pages. The argument
// splits at the first blank: "kcode mijn uren" means field kcode and template "mijn uren". A field
// name can therefore hold no blank, a template name can.
void TPrintReports::ReportForeach(const QString& argument)
{
    const QString arg = argument.trimmed();
    const qsizetype blank = arg.indexOf(QLatin1Char(' '));
    const QString field = blank < 0 ? arg : arg.left(blank);
    const QString templateFile = blank < 0 ? QString() : arg.mid(blank + 1).trimmed();
    Dataset* ds = m_window.GridDataset();
    if (!ds || !ds->Active() || field.isEmpty() || !ds->FindField(field)) {
        status(QStringLiteral("ReportForeach: veld %1 niet gevonden").arg(field));
        return;
    }
    // The values are gathered before the first filter is set, because a filtered dataset would
    // show just part of them.
    QStringList values;
    DatasetDistinctValues(*ds, field, false, values);
    LogLine(ds->SQL());
    // Keeps the grid from following the dataset through the filters and record moves of the loop.
    ds->DisableControls();
    struct Finally
    {
        Dataset& ds;
        // Runs on every way out, exceptions included. It leaves the dataset unfiltered with an
        // empty filter text, and the loop lifts all holds on the controls, not just the one taken
        // above.
        ~Finally()
        {
            ds.SetFiltered(false);
            ds.SetFilter(QString());
            while (ds.ControlsDisabled())
                ds.EnableControls();
        }
    } finally{*ds};
    // Every value gets its run, the first one included. The filter is the
    // dataset's own (client-side), so the value is never SQL.
    for (const QString& value : std::as_const(values)) {
        ds->SetFiltered(false);
        // For field prnr and value 1001 this gives (prnr='1001').
        const QString filter = QStringLiteral("(%1='%2')").arg(field, StripQuotes(value));
        try {
            if (DatasetSetFilter(*ds, filter))
                status(QStringLiteral("Processing : %1...").arg(filter));
        } catch (const std::exception& e) {
            status(QString::fromUtf8(e.what()));
            // A value whose filter is refused is skipped, as its run would otherwise cover the
            // wrong rows; the other values still get theirs.
            continue;
        }
        status(QStringLiteral("Aanmaken rapport(%1)...").arg(value));
        // The filter may leave the dataset on another record, and the title below is to come from
        // the first row of this value.
        ds->First();
        // Without a Project field the title stays as it was. ReportAppend may set it again when
        // the template is resolved by stream rather than by an existing file.
        if (Field* project = ds->FindField(QStringLiteral("Project")); project && !ds->Eof())
            m_reports.ReportTitle = StripQuotes(project->AsString());
        status(QStringLiteral("Report: %1, %2").arg(m_reports.ReportTitle, m_reports.ReportSubject));
        ReportAppend(templateFile, false);
    }
}

// Empties the pages but keeps the template, title, subject and variables. An empty report returns
// before the question.
void TPrintReports::ReportReset(bool ask)
{
    const QString text = QStringLiteral("Rapport bevat %1 pagina's").arg(PageCount());
    status(text);
    if (PageCount() == 0)
        return;
    if (ask && MessageDlg(text + QStringLiteral("\r") + QStringLiteral("wissen ?"),
                          MsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    m_prepared.pages.clear();
}

void TPrintReports::ReportShow()
{
    if (PageCount() == 0) {
        ShowTimedMessage(QStringLiteral("Rapport bevat 0 pagina's"));
        return;
    }
    // The preview comes from its own module: a run that shows no preview
    // never loads the print support.
    QString error;
    // The cast is unchecked: ShowReportPreviewFn must have the very signature of
    // tavoShowReportPreview in the print module, so the two have to be changed together.
    auto show = reinterpret_cast<ShowReportPreviewFn>(
        ResolveProgramModuleSymbol(QString::fromLatin1(kPrintModule), kShowReportPreviewSymbol, &error));
    if (!show) {
        ShowMessage(QStringLiteral("Rapport tonen niet beschikbaar: ") + error);
        return;
    }
    // The preview paints from its own copy of the pages and does not block, so a reset or a
    // further run leaves an open preview unchanged.
    show(*this, m_window.DialogParent());
}

// For pages prepared outside TPrintReports. Returns null when there are no pages or the module
// cannot be loaded. The dialog deletes itself on closing, so a caller must not use the pointer
// after that.
QDialog* ShowPreparedReportPreview(const TPreparedReport& pages, const QString& title, QWidget* parent)
{
    if (pages.PageCount() == 0) {
        ShowTimedMessage(QStringLiteral("Rapport bevat 0 pagina's"));
        return nullptr;
    }
    QString error;
    auto show = reinterpret_cast<ShowPreparedPreviewFn>(
        ResolveProgramModuleSymbol(QString::fromLatin1(kPrintModule), kShowPreparedPreviewSymbol, &error));
    if (!show) {
        ShowMessage(QStringLiteral("Rapport tonen niet beschikbaar: ") + error);
        return nullptr;
    }
    return show(pages, title, parent);
}

bool TPrintReports::ReportSavePdf(const QString& fileName)
{
    return ReportExport(TReportExportFormat::Pdf, fileName);
}

// Exports the held pages without running the report again. An empty file name asks the user for
// one, and cancelling returns false without a message. The mail format ignores the name and writes
// a PDF to a temporary folder.
bool TPrintReports::ReportExport(TReportExportFormat format, const QString& fileName)
{
    if (PageCount() == 0) {
        ShowTimedMessage(QStringLiteral("Rapport bevat 0 pagina's"));
        return false;
    }
    const TReportExportFilter* filter = FindReportExportFilter(format);
    if (!filter)
        return false;
    if (format == TReportExportFormat::Mail) {
        // The mail program reads the file after we return: it stays.
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tavo-rapport-XXXXXX"));
        folder.setAutoRemove(false);
        const QString title =
            m_reports.ReportTitle.isEmpty() ? QStringLiteral("Rapport") : m_reports.ReportTitle;
        QString safe = title;
        // Replaces each character that file names cannot hold: "A/B: uren" becomes "A_B_ uren".
        // The title itself stays whole for the mail's subject.
        safe.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f])")), QStringLiteral("_"));
        const QString pdf = folder.filePath(safe + QStringLiteral(".pdf"));
        QString error;
        // The order counts: the folder must exist before the PDF is written, and the PDF before it
        // is mailed. The first failure ends the chain.
        if (!folder.isValid() || !ExportPreparedPdf(m_prepared, pdf, &error) ||
            !m_window.MailReport(pdf, title + QStringLiteral(" ") + m_reports.ReportSubject, &error)) {
            // An invalid folder stops the chain before anything fills in `error`, hence the text
            // for an empty one.
            MessageDlg(error.isEmpty() ? QStringLiteral("Geen tijdelijke map voor het rapport") : error,
                       MsgDlgType::mtWarning, mbOK);
            return false;
        }
        status(QStringLiteral("Rapport gemaild: %1 (%2 pagina's)").arg(pdf).arg(PageCount()));
        return true;
    }
    QString file = fileName;
    if (file.isEmpty()) {
        FileDialogRequest request;
        request.caption = QStringLiteral("Rapport opslaan als ") + filter->extension.toUpper();
        request.initialDir = GetUserAppdataDir();
        request.fileName = QStringLiteral("%1.%2").arg(m_reports.ReportTitle, filter->extension);
        request.filter = filter->dialogFilter;
        request.defaultExt = filter->extension;
        file = CurrentUserInteraction().SaveFileName(request);
        if (file.isEmpty())
            return false;
    }
    QString error;
    // The local path is for writing; the status line below shows the path as it was given or
    // chosen.
    const QString local = LocalPath(file);
    // PDF and JPEG are painted by the functions above; the remaining formats go to
    // ExportPreparedReport, which also gets the title.
    const bool ok = format == TReportExportFormat::Pdf ? ExportPreparedPdf(m_prepared, local, &error)
                    : format == TReportExportFormat::Jpeg
                        ? ExportPreparedJpeg(m_prepared, local, &error)
                        : ExportPreparedReport(m_prepared, format, local, m_reports.ReportTitle, &error);
    if (!ok) {
        MessageDlg(error, MsgDlgType::mtWarning, mbOK);
        return false;
    }
    status(QStringLiteral("Rapport opgeslagen: %1 (%2 pagina's)").arg(file).arg(PageCount()));
    return true;
}

// Runs one report command with its argument. Commands that are not about reports are ignored.
void TPrintReports::RunCommand(const TReportCommandLine& command)
{
    const QString arg = command.argument.trimmed();
    switch (command.command) {
    case ReportCommand::ReportReset:
        // No question here, so a series of commands runs on without waiting for an answer.
        ReportReset(false);
        break;
    case ReportCommand::ReportSetTemplate:
        ReportSetTemplate(arg);
        break;
    case ReportCommand::ReportForeach:
        ReportForeach(arg);
        break;
    case ReportCommand::ReportAppend:
        // With no argument the current path is passed instead of an empty name, because an empty
        // name would switch a stream with its own template back to that one.
        ReportAppend(arg.isEmpty() ? m_currentTemplate : arg, false);
        break;
    case ReportCommand::ReportPreview:
        ReportPreview(arg.isEmpty() ? m_currentTemplate : arg, false);
        break;
    case ReportCommand::ReportShow:
        ReportShow();
        break;
    default:
        break;
    }
}

} // namespace tavo
