// The export of the grid's selected documents (a TFormPIndex command).

#include "mainwindow/formpindex_ui.h"

#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "foundation/dbgrid_ui.h"
#include "mainwindow/docexport.h"
#include "mainwindow/fileindex.h"
#include "foundation/files.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/projectfolders.h"
#include "settings/tavorows.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace tavo {

// Turns the records selected in the grid into a list of export lines, and that list into a shell
// script that is shown in Memo1 and saved where the user chooses. The naming formula comes from
// Edit1, the records from the main query, and the files of each record from the index of the
// record files. The same list then drives the optional direct copy, so script and copy work from
// one set of lines. With recordsOnly the lines carry a target name but no file, and the run ends
// once the script is saved.
void TFormPIndex::TavoDocExport(bool recordsOnly)
{
    const QString formula = Edit1->text().trimmed();
    if (formula.isEmpty()) {
        Edit1->setText(QString::fromLatin1(kDefaultExportFormula));
        MessageDlg(QStringLiteral("gebruik formule voor ontleding naar doelnaam zoals\r\n") +
                       QString::fromLatin1(kDefaultExportFormula),
                   MsgDlgType::mtInformation, mbOK);
        return;
    }
    if (!m_datamodule || !m_datamodule->QueryTavo.Active() || m_datamodule->QueryTavo.IsEmpty())
        return;
    Dataset& ds = m_datamodule->QueryTavo;
    m_recordFiles.CheckTreeviewfilesOK(true);
    PageControlMain->setCurrentIndex(0);
    TDBGrid* grid = GridPage->DBGrid1;
    // No selection means all records: the grid is marked here so that the loop below has rows to
    // walk.
    if (grid->SelectedRows().isEmpty()) {
        DBGridMarkAll(grid, true);
        ShowTimedMessage(QStringLiteral("Geen records gekozen, automatisch alle geselecteerd"));
    }
    QList<TExportLine> lines;
    // The loop moves the query's own cursor, so the current row is remembered first and the
    // attached controls are kept from following each jump.
    const QByteArray here = ds.GetBookmark();
    ds.DisableControls();
    for (const QByteArray& row : grid->SelectedRows()) {
        if (!ds.GotoBookmark(row))
            continue;
        TTavoDoc doc;
        doc.DBRead(ds);
        if (recordsOnly) {
            TExportLine line;
            line.target = RelativeExportTarget(doc.TargetFilename(formula, CleanFileName(doc.betr)));
            lines << line;
            continue;
        }
        // One line per file found: a record with two files gives two lines, one without files
        // gives none.
        for (const QString& file :
             m_recordFiles.Index().FindInTreeviewfiles(NormalizePrnr(doc.prnr), doc.nummer.trimmed()))
            lines << ExportFileLine(doc, formula, file);
    }
    // Back to the remembered row before the controls wake up, so they come back on the record the
    // user left.
    ds.GotoBookmark(here);
    ds.EnableControls();
    const QStringList script = ExportScript(lines, recordsOnly);
    Memo1->setPlainText(script.join(u'\n'));

    FileDialogRequest request;
    request.caption = QStringLiteral("Kies de doellocatie om batchfile op te slaan");
    request.defaultExt = QStringLiteral("sh");
    request.filter = QStringLiteral("Shellscript (*.sh)|*.sh|Alle bestanden|*.*");
    // The stream label names the script: "Ingekomen" gives copy_Ingekomen.sh.
    request.fileName = QStringLiteral("copy_") + LabelMenu->text() + QStringLiteral(".sh");
    const QString chosen = CurrentUserInteraction().SaveFileName(request);
    // Cancelling writes nothing to disk, but the script stays readable in Memo1.
    if (chosen.isEmpty())
        return;
    QFile out(LocalPath(chosen));
    // The flush brings a failed buffered write, such as on a full disk, to light here, before
    // success is reported.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write((script.join(u'\n') + u'\n').toUtf8()) < 0 || !out.flush()) {
        MessageDlg(QStringLiteral("Script niet opgeslagen: ") + chosen + QStringLiteral(" (") + out.errorString() + u')',
                   MsgDlgType::mtError, mbOK);
        return;
    }
    out.close();
    // The script is never started by the program; the files themselves are
    // copied only when the user says so.
    ShowTimedMessage(QStringLiteral("Script opgeslagen: %1.\n\rStart vanuit de verkenner").arg(chosen));
    m_status.Userinfo(QStringLiteral("Script opgeslagen. Start vanuit de verkenner: <%1>").arg(chosen));
    // Lines made for records only name no source file, so there is nothing to copy.
    if (recordsOnly || lines.isEmpty())
        return;
    const QString folder = QFileInfo(LocalPath(chosen)).absolutePath();
    if (MessageDlg(QStringLiteral("Bestanden nu kopiëren naar ") + folder + u'?', MsgDlgType::mtConfirmation,
                   mbYes | mbNo) != mrYes)
        return;
    // A partly failed copy reports both the number copied and the files that were not.
    QStringList errors;
    const int copied = CopyExportFiles(lines, folder, &errors);
    m_status.Userinfo(QStringLiteral("%1 bestanden gekopieerd naar %2").arg(copied).arg(folder));
    if (!errors.isEmpty())
        MessageDlg(QStringLiteral("Niet gekopieerd:\r") + errors.join(u'\r'), MsgDlgType::mtWarning, mbOK);
}

} // namespace tavo
