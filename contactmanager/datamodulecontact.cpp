/*
 * Ties the contact query to the database link and to the window's callbacks, and prepares the
 * printed contact list. The constructor hangs forwarders on the main query's events; they look up
 * the window's callback when the event fires. A print runs through TavoReportPrepare, which picks
 * a template, loads it or reuses the loaded one, fills in title and subject, and lays the rows out
 * into frxReport1. The chosen file, the loaded template and its variables last between calls, so a
 * later print starts from what an earlier one left.
 */
#include "contactmanager/datamodulecontact.h"

#include "contactmanager/contactsearch.h"
#include "platform/localpath.h"
#include "platform/snapshotread.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"

namespace tavo {

TDataModuleContact::TDataModuleContact(TProgramSettings& settings)
    : Connection1(settings), m_settings(settings)
{
    // Both queries find the link by its name, so they share the one connection that Reconnect
    // opens.
    for (Dataset* ds : {&QueryMain, &QueryTemp})
        ds->SetConnectionName(Connection1.MyConnection1.ConnectionName());
    QueryMain.SetName(QStringLiteral("QueryMain"));
    QueryMain.SetSQL(QStringLiteral("select * from adres"));
    QueryMain.SetUpdateTableName(QStringLiteral("adres"));
    // An office's contacts run into the tens of thousands: the rows the
    // window does not show yet are read after it shows.
    QueryMain.SetFetchInChunks(true);
    QueryTemp.SetName(QStringLiteral("QueryTemp"));
    // Each event calls its callback when the window has set one.
    const auto forward = [this](DatasetCallback TDataModuleContact::*callback) {
        // The callback is captured as a member pointer and tested at each event, so a window can
        // set or clear it later without touching the query again.
        return [this, callback](Dataset& d) {
            if (this->*callback)
                (this->*callback)(d);
        };
    };
    QueryMain.AfterOpen = forward(&TDataModuleContact::FQadresAfterOpenCallback);
    QueryMain.AfterScroll = forward(&TDataModuleContact::FQadresAfterScrollCallback);
    QueryMain.BeforeInsert = forward(&TDataModuleContact::FQadresBeforeInsertCallback);
    QueryMain.AfterInsert = forward(&TDataModuleContact::FQadresAfterInsertCallback);
    QueryMain.BeforeDelete = forward(&TDataModuleContact::FQadresBeforeDeleteCallback);
    QueryMain.BeforePost = forward(&TDataModuleContact::FQadresBeforePostCallback);
    DataModuleCreate();
}

TDataModuleContact::~TDataModuleContact()
{
    // The events go before Close, so closing cannot call into a window or into members that are
    // being torn down.
    for (Dataset* ds : {&QueryMain, &QueryTemp}) {
        ds->AfterOpen = ds->AfterScroll = ds->BeforeInsert = ds->AfterInsert = nullptr;
        ds->BeforeDelete = ds->BeforePost = nullptr;
        ds->Close();
    }
}

void TDataModuleContact::DataModuleCreate()
{
    FQadresAfterOpenCallback = FQadresAfterScrollCallback = FQadresBeforeInsertCallback = nullptr;
    FQadresAfterInsertCallback = FQadresBeforeDeleteCallback = FQadresBeforePostCallback = nullptr;
    FQadresAfterRefreshCallback = nullptr;
}

bool TDataModuleContact::Reconnect()
{
    // The settings are read again only while the link is down; on a live link the method merely
    // reports true.
    if (!Connection1.Connected())
        Connection1.ConnectionRead();
    return Connection1.Connected();
}

std::unique_ptr<EarlyRead> TDataModuleContact::BeginSearch(const TContactSearchInput& input)
{
    if (!Connected())
        return nullptr;
    QVariantMap params;
    // The statement and its parameters come from the same input in one call and have to be used as
    // a pair.
    const QString sql = ContactSearchSql(input, &params);
    return QueryMain.BeginEarlyRead(sql, params, QueryMain.FetchOrder(), true);
}

void TDataModuleContact::StartupCheckDatabase()
{
    Connection1.StartupCheckDatabase();
}

QString TDataModuleContact::DBInfostr(const TDatabaseRun& database) const
{
    return database.DatabaseDriver.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("MS Access")
               : QString();
}

// ------------------------------------------------------------ print reports

void TDataModuleContact::TavoReportSetTemplate(const QString& Atemplate)
{
    // A root "T:\sjab" with the name "Adressen" gives "T:\sjab\Adressen.fr3". An empty root leaves
    // ReportTemplateFile untouched.
    QString root = TPaths(m_settings).GetRootTemplates();
    if (root.isEmpty())
        return;
    if (!root.endsWith(QLatin1Char('\\')) && !root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('\\');
    const QString file = root + Atemplate + QStringLiteral(".fr3");
    if (LocalFileExists(file))
        ReportTemplateFile = file;
}

void TDataModuleContact::TavoReportSetVarValue(const QString& AVarName, const QString& ANewValue)
{
    // The value goes into a working copy and not into m_report, so the defaults of the loaded
    // template itself stay as read.
    if (m_report.HasVariable(AVarName))
        m_reportVariables.insert(AVarName, ANewValue);
}

void TDataModuleContact::TavoReportSetTitleSubject(const QString& Atitle, const QString& ASubject)
{
    TavoReportSetVarValue(QStringLiteral("Titel"), Atitle);
    TavoReportSetVarValue(QStringLiteral("Onderwerp"), ASubject);
}

void TDataModuleContact::TavoReportSetTitle(const QString& Atitle)
{
    // The built-in design declares "Titel" and "Onderwerp" but no "Title" or "Subject", so with
    // that design this call and the next have no effect.
    TavoReportSetVarValue(QStringLiteral("Title"), Atitle);
}

void TDataModuleContact::TavoReportSetSubject(const QString& ASubject)
{
    TavoReportSetVarValue(QStringLiteral("Subject"), ASubject);
}

TReportTemplate TDataModuleContact::BuiltInReport()
{
    // Positions in pixels of 96 per inch; A4 with a left margin of 20 mm.
    static const QByteArray design = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.0">
  <Variables>
    <item Name="Titel" Value="'Titel'"/>
    <item Name="Onderwerp" Value="'Onderwerp'"/>
  </Variables>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="20" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TfrxPageHeader Name="PageHeader1" Height="64" Top="0" Width="680">
      <TfrxMemoView Name="Titel" Left="0" Top="0" Width="500" Height="28" Font.Height="-21" Font.Style="1" Text="Adressenlijst"/>
      <TfrxMemoView Name="Onderwerp" Left="0" Top="30" Width="500" Height="18" Text="[Titel] [Onderwerp]"/>
      <TfrxLineView Name="Lijn" Left="0" Top="56" Width="680" Height="0"/>
    </TfrxPageHeader>
    <TfrxMasterData Name="MasterData1" Height="100" Top="80" Width="680" DataSet="frxDBDataset1">
      <TfrxMemoView Name="Adres" Left="0" Top="4" Width="400" Height="92" Text="[frxDBDataset1.&#34;voorspan&#34;] [frxDBDataset1.&#34;naam1&#34;]&#13;&#10;[frxDBDataset1.&#34;naam2&#34;]&#13;&#10;[frxDBDataset1.&#34;postbus&#34;]&#13;&#10;[frxDBDataset1.&#34;postcode&#34;] [frxDBDataset1.&#34;postplaats&#34;] [frxDBDataset1.&#34;land&#34;]&#13;&#10;[frxDBDataset1.&#34;straat&#34;], [frxDBDataset1.&#34;pcbezoek&#34;] [frxDBDataset1.&#34;plaats&#34;]"/>
      <TfrxMemoView Name="Contact" Left="410" Top="4" Width="270" Height="92" Text="Tel: [frxDBDataset1.&#34;tel&#34;]&#13;&#10;Mob: [frxDBDataset1.&#34;mobiel&#34;]&#13;&#10;[frxDBDataset1.&#34;email&#34;]&#13;&#10;[frxDBDataset1.&#34;www&#34;]"/>
    </TfrxMasterData>
    <TfrxPageFooter Name="PageFooter1" Height="22" Top="200" Width="680">
      <TfrxMemoView Name="Datum" Left="0" Top="2" Width="300" Height="18" Font.Height="-11" Text="[Date] [Time]"/>
      <TfrxMemoView Name="Pagina" Left="480" Top="2" Width="200" Height="18" Font.Height="-11" HAlign="haRight" Text="Pag. [Page#]/[TotalPages#]"/>
    </TfrxPageFooter>
  </TfrxReportPage>
</TfrxReport>
)";
    TReportTemplate report;
    // The design goes through a template reader as text, in the same XML form as a template file,
    // so a change to it must stay well-formed XML with its quotes and line breaks written as
    // entities.
    ReadReportTemplate(design, report);
    return report;
}

bool TDataModuleContact::TavoReportPrepare(Dataset* Adataset, const QString& AfirstFilename, bool Restart,
                                           QString* error)
{
    TavoReportSetTemplate(AfirstFilename);
    // The name may date from an earlier call, so the file is tested again here; if it has gone
    // since, the built-in design is used.
    const bool fromFile = !ReportTemplateFile.isEmpty() && LocalFileExists(ReportTemplateFile);
    // An empty name stands for the built-in design in the comparison with m_loadedTemplate.
    const QString wanted = fromFile ? ReportTemplateFile : QString();
    // The flag is needed because m_loadedTemplate also starts empty: without it the first print
    // with the built-in design would count as loaded and lay out an empty template.
    if (!m_reportLoaded || wanted != m_loadedTemplate) {
        TReportTemplate report;
        QString reason;
        if (fromFile) {
            // Reading goes into a local template, so a failure leaves the previous template, its
            // name and its variables in place.
            if (!LoadReportTemplate(LocalPath(ReportTemplateFile), report, &reason)) {
                if (error)
                    *error = reason;
                return false;
            }
        } else {
            report = BuiltInReport();
        }
        m_report = report;
        m_loadedTemplate = wanted;
        m_reportLoaded = true;
        // A newly loaded template starts from its own defaults. A reused one keeps the values set
        // before.
        m_reportVariables = m_report.variables;
    }
    // Title and subject come after the load, because loading replaces the whole set of variables.
    TavoReportSetTitleSubject(ReportTitle, ReportSubject);
    if (Restart)
        frxReport1 = TPreparedReport();
    PrepareReport(m_report, Adataset, m_reportVariables, frxReport1);
    return true;
}

} // namespace tavo
