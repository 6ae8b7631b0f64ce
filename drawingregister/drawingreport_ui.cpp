/*
 * Chooses a layout for the printed drawing list and fills it with the rows of a dataset.
 * DrawingReportTemplate tries the given file and falls back on the layout embedded in
 * DrawingListReport; the template it returns then goes to PrepareDrawingReport together with the
 * heading texts. Layout and data meet only through names: the variables Titel and Onderwerp, and
 * the field names written in the data band.
 */
#include "drawingregister/drawingreport_ui.h"

#include "platform/dataset.h"
#include "platform/localpath.h"

#include <QByteArray>
#include <QHash>

namespace tavo {

// A4 is 210 mm wide; less the margins of 25 mm that leaves 185 mm, about 699 pixels, hence bands
// of 700. The heads in the page header and the memos in the data band share their Left and Width
// values, so a column must be moved in both. For example, Schaal starts at 362 in each, two pixels
// after the description ends at 92 + 268 = 360.
TReportTemplate DrawingListReport()
{
    // Positions in pixels of 96 per inch; A4 with margins of 15 and 10 mm.
    static const QByteArray design = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.0">
  <Variables>
    <item Name="Titel" Value="'Tekeningenlijst'"/>
    <item Name="Onderwerp" Value="''"/>
  </Variables>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="15" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TfrxPageHeader Name="PageHeader1" Height="84" Top="0" Width="700">
      <TfrxMemoView Name="Titel" Left="0" Top="0" Width="700" Height="28" Font.Height="-19" Font.Style="1" Text="[Titel]"/>
      <TfrxMemoView Name="Onderwerp" Left="0" Top="30" Width="700" Height="18" Text="[Onderwerp]"/>
      <TfrxMemoView Name="KopNr" Left="0" Top="58" Width="90" Height="18" Font.Style="1" Text="Nr"/>
      <TfrxMemoView Name="KopOnderwerp" Left="92" Top="58" Width="268" Height="18" Font.Style="1" Text="Onderwerp"/>
      <TfrxMemoView Name="KopSchaal" Left="362" Top="58" Width="52" Height="18" Font.Style="1" Text="Schaal"/>
      <TfrxMemoView Name="KopFormaat" Left="416" Top="58" Width="64" Height="18" Font.Style="1" Text="Formaat"/>
      <TfrxMemoView Name="KopDatum" Left="482" Top="58" Width="78" Height="18" Font.Style="1" Text="Datum"/>
      <TfrxMemoView Name="KopWijz" Left="562" Top="58" Width="40" Height="18" Font.Style="1" Text="Wijz"/>
      <TfrxMemoView Name="KopWijzdatum" Left="604" Top="58" Width="96" Height="18" Font.Style="1" Text="Wijz.datum"/>
      <TfrxLineView Name="Lijn" Left="0" Top="80" Width="700" Height="0"/>
    </TfrxPageHeader>
    <TfrxMasterData Name="MasterData1" Height="20" Top="100" Width="700" DataSet="frxDBDataset1">
      <TfrxMemoView Name="Nr" Left="0" Top="1" Width="90" Height="18" Text="[frxDBDataset1.&#34;tnr&#34;]"/>
      <TfrxMemoView Name="Omschrijving" Left="92" Top="1" Width="268" Height="18" Text="[frxDBDataset1.&#34;onderw&#34;]"/>
      <TfrxMemoView Name="Schaal" Left="362" Top="1" Width="52" Height="18" Text="[frxDBDataset1.&#34;schaal&#34;]"/>
      <TfrxMemoView Name="Formaat" Left="416" Top="1" Width="64" Height="18" Text="[frxDBDataset1.&#34;formaat&#34;]"/>
      <TfrxMemoView Name="Datum" Left="482" Top="1" Width="78" Height="18" Text="[frxDBDataset1.&#34;tekdat&#34;]"/>
      <TfrxMemoView Name="Wijz" Left="562" Top="1" Width="40" Height="18" Text="[frxDBDataset1.&#34;tekwak&#34;]"/>
      <TfrxMemoView Name="Wijzdatum" Left="604" Top="1" Width="96" Height="18" Text="[frxDBDataset1.&#34;tekakt&#34;]"/>
    </TfrxMasterData>
    <TfrxPageFooter Name="PageFooter1" Height="22" Top="140" Width="700">
      <TfrxMemoView Name="Pagina" Left="500" Top="2" Width="200" Height="18" Font.Height="-11" HAlign="haRight" Text="Pag. [Page#]/[TotalPages#]"/>
    </TfrxPageFooter>
  </TfrxReportPage>
</TfrxReport>
)";
    TReportTemplate report;
    // In the design, &#34; stands for the double quote around a field name, because a plain one
    // would end the XML attribute.
    ReadReportTemplate(design, report);
    return report;
}

TReportTemplate DrawingReportTemplate(const QString& AFile, QString* AReason)
{
    if (!AFile.isEmpty() && LocalFileExists(AFile)) {
        // Local to this block, so nothing of a template that failed halfway reaches the built-in
        // layout.
        TReportTemplate report;
        QString reason;
        if (LoadReportTemplate(LocalPath(AFile), report, &reason))
            return report;
        // Set only for a file that exists but does not read; a missing file or an empty name
        // leaves `AReason` as it was.
        if (AReason)
            *AReason = AFile + QStringLiteral(": ") + reason;
    }
    return DrawingListReport();
}

TPreparedReport PrepareDrawingReport(const TReportTemplate& ALayout, Dataset& ATek, const QString& ATitle,
                                     const QString& ASubject)
{
    // Works on a copy, so the same layout can be prepared again with other headings. The two
    // inserts replace the template's own values, even with an empty text; its other variables keep
    // theirs.
    QHash<QString, QString> variables = ALayout.variables;
    variables.insert(QStringLiteral("Titel"), ATitle);
    variables.insert(QStringLiteral("Onderwerp"), ASubject);
    TPreparedReport pages;
    PrepareReport(ALayout, &ATek, variables, pages);
    return pages;
}

} // namespace tavo
