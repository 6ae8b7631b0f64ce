#include "database/printreport_ui.h"

#include "database/projectvars.h"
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
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace tavo {

namespace {

QFont itemFont(const TReportFont& f)
{
    QFont font(f.family);
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

void paintPage(QPainter& painter, const TPreparedPage& page, double pxPerMm)
{
    auto px = [pxPerMm](const QRectF& mm) {
        return QRectF(mm.x() * pxPerMm, mm.y() * pxPerMm, mm.width() * pxPerMm, mm.height() * pxPerMm);
    };
    for (const TPreparedItem& item : page.items) {
        const QRectF r = px(item.rect);
        if (item.fill)
            painter.fillRect(r, QColor::fromRgba(item.fill));
        QPen pen(QColor::fromRgba(item.font.color));
        pen.setWidthF(std::max(1.0, item.frameWidth * pxPerMm));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (item.kind == TReportObjectKind::Line) {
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

QString unquoted(const QString& value)
{
    const QString v = value.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
        return v.mid(1, v.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    return value;
}

} // namespace

bool PaintPreparedPages(const TPreparedReport& report, QPagedPaintDevice& device, int from, int to)
{
    if (report.pages.isEmpty())
        return false;
    if (to < 0 || to >= report.PageCount())
        to = report.PageCount() - 1;
    from = std::clamp(from, 0, to);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    device.setPageSize(QPageSize(report.pages.at(from).paper, QPageSize::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double pxPerMm = device.logicalDpiX() / 25.4;
    for (int p = from; p <= to; ++p) {
        if (p > from) {
            // A printer takes no new paper while it prints: only a page of
            // another size asks for it.
            const QPageSize size(report.pages.at(p).paper, QPageSize::Millimeter);
            if (!device.pageLayout().pageSize().isEquivalentTo(size))
                device.setPageSize(size);
            device.newPage();
        }
        paintPage(painter, report.pages.at(p), pxPerMm);
    }
    return painter.end();
}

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

// ---- the report state of the window ----

TPrintReports::TPrintReports(const StreamWindowParts& services, TSqlReports& reports, QObject* parent)
    : QObject(parent), m_services(services), m_reports(reports)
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
    connect(ActionReportAppend, &QAction::triggered, this, [this] {
        ReportSetTemplate(QString());
        ReportAppend(m_currentTemplate, false);
    });
    connect(ActionReportShow, &QAction::triggered, this, [this] { ReportShow(); });
    connect(ActionReportReset, &QAction::triggered, this, [this] { ReportReset(true); });
    connect(ActionReportPdf, &QAction::triggered, this, [this] { ReportSavePdf(); });
    ActionReportSimple = action("ActionReportSimple", QStringLiteral("Report Simple"),
                                QStringLiteral("Het hoofdsjabloon TavoMain01 over de rijen van het grid"));
    ActionReportCrossTab = action("ActionReportCrossTab", QStringLiteral("ReportCrossTab"),
                                  QStringLiteral("Urenrapport per project, kostencode en medewerker"));
    connect(ActionReportSimple, &QAction::triggered, this, [this] { ReportQueryTavo(); });
    connect(ActionReportCrossTab, &QAction::triggered, this, [this] { ReportQueryTavoCrossTab(); });
}

void TPrintReports::ReportQueryTavo()
{
    const QString file = JoinPath(templatesRoot(), QStringLiteral("TavoMain01.fr3"));
    if (!QFileInfo(LocalPath(file)).isFile()) {
        ShowTimedMessage(QStringLiteral("Sjabloon: %1 niet gevonden").arg(file));
        return;
    }
    ReportPreview(file, true);
}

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
    return {ActionReportPreview, ActionReportAppend, ActionReportShow, ActionReportPdf, ActionReportReset};
}

void TPrintReports::status(const QString& text)
{
    m_services.status.Userinfo(text);
}

QString TPrintReports::templatesRoot() const
{
    return GetRootTemplates();
}

void TPrintReports::ReportSetTemplate(const QString& name)
{
    const QString stream = m_services.window.StreamLabel();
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

bool TPrintReports::ReportAppend(const QString& templateFile, bool clearLastReport)
{
    ReportSetTemplate(templateFile);
    const QString summary =
        QStringLiteral("Rapport %1 pagina's, aanvullen met:").arg(PageCount()) +
        (clearLastReport ? QStringLiteral(", Aanvullen: uit") : QStringLiteral(", Aanvullen: aan"));
    Dataset* ds = GridDataset ? GridDataset() : nullptr;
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
    if (!LoadReportTemplate(LocalPath(m_currentTemplate), m_template, &error)) {
        const QString text = m_currentTemplate + QStringLiteral(" Failed");
        LogLine(text + QStringLiteral(": ") + error);
        MessageDlg(text + QStringLiteral("\r\n") + error, MsgDlgType::mtWarning, mbOK);
        return true;
    }
    status(QStringLiteral("Executing report:%1").arg(m_currentTemplate));
    try {
        SetReportTitleSubject(m_reports.ReportTitle, m_reports.ReportSubject);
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

void TPrintReports::ReportPreview(const QString& templateFile, bool clearLastReport)
{
    ReportSetTemplate(templateFile);
    ReportAppend(m_currentTemplate, clearLastReport);
    ReportShow();
}

void TPrintReports::ReportForeach(const QString& argument)
{
    const QString arg = argument.trimmed();
    const qsizetype blank = arg.indexOf(QLatin1Char(' '));
    const QString field = blank < 0 ? arg : arg.left(blank);
    const QString templateFile = blank < 0 ? QString() : arg.mid(blank + 1).trimmed();
    Dataset* ds = GridDataset ? GridDataset() : nullptr;
    if (!ds || !ds->Active() || field.isEmpty() || !ds->FindField(field)) {
        status(QStringLiteral("ReportForeach: veld %1 niet gevonden").arg(field));
        return;
    }
    QStringList values;
    DatasetDistinctValues(*ds, field, false, values);
    LogLine(ds->SQL());
    ds->DisableControls();
    struct Finally
    {
        Dataset& ds;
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
        const QString filter = QStringLiteral("(%1='%2')").arg(field, StripQuotes(value));
        try {
            if (DatasetSetFilter(*ds, filter))
                status(QStringLiteral("Processing : %1...").arg(filter));
        } catch (const std::exception& e) {
            status(QString::fromUtf8(e.what()));
            continue;
        }
        status(QStringLiteral("Aanmaken rapport(%1)...").arg(value));
        ds->First();
        if (Field* project = ds->FindField(QStringLiteral("Project")); project && !ds->Eof())
            m_reports.ReportTitle = StripQuotes(project->AsString());
        status(QStringLiteral("Report: %1, %2").arg(m_reports.ReportTitle, m_reports.ReportSubject));
        ReportAppend(templateFile, false);
    }
}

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
    auto show = reinterpret_cast<ShowReportPreviewFn>(
        ResolveProgramModuleSymbol(QString::fromLatin1(kPrintModule), kShowReportPreviewSymbol, &error));
    if (!show) {
        ShowMessage(QStringLiteral("Rapport tonen niet beschikbaar: ") + error);
        return;
    }
    show(*this, DialogParent ? DialogParent() : nullptr);
}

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
    if (PageCount() == 0) {
        ShowTimedMessage(QStringLiteral("Rapport bevat 0 pagina's"));
        return false;
    }
    QString file = fileName;
    if (file.isEmpty()) {
        FileDialogRequest request;
        request.caption = QStringLiteral("Rapport opslaan als PDF");
        request.initialDir = GetUserAppdataDir();
        request.fileName = QStringLiteral("%1.pdf").arg(m_reports.ReportTitle);
        request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
        request.defaultExt = QStringLiteral("pdf");
        file = CurrentUserInteraction().SaveFileName(request);
        if (file.isEmpty())
            return false;
    }
    QString error;
    if (!ExportPreparedPdf(m_prepared, LocalPath(file), &error)) {
        MessageDlg(error, MsgDlgType::mtWarning, mbOK);
        return false;
    }
    status(QStringLiteral("Rapport opgeslagen: %1 (%2 pagina's)").arg(file).arg(PageCount()));
    return true;
}

void TPrintReports::RunCommand(const TReportCommandLine& command)
{
    const QString arg = command.argument.trimmed();
    switch (command.command) {
    case ReportCommand::ReportReset:
        ReportReset(false);
        break;
    case ReportCommand::ReportSetTemplate:
        ReportSetTemplate(arg);
        break;
    case ReportCommand::ReportForeach:
        ReportForeach(arg);
        break;
    case ReportCommand::ReportAppend:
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
