/*
 * Carries out the file commands on the grid's selected records. SelectedRowFiles walks the
 * selected rows and looks up their files in the record file list's index; the clipboard commands
 * build on it through SelectedFiles. TavoDocExport makes its own walk, because it needs the whole
 * record for the target name, then shows the script, saves it and, after a confirmation, copies
 * the files. Both walks move the cursor of the shared QueryTavo dataset, so they bookmark the
 * current record first and return to it afterwards.
 */
#include "mainwindow/docexportcommands_ui.h"

#include "mainwindow/recordfilelist_ui.h"
#include "mainwindow/windowstatus_ui.h"

#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/lists_ui.h"
#include "mainwindow/docexport.h"
#include "mainwindow/doclist.h"
#include "mainwindow/fileindex.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"
#include "settings/tavorows.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace tavo {

TDocExportCommands::TDocExportCommands(const TDocExportParts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

void TDocExportCommands::CreateActions(QMenu* expert)
{
    // Creates one menu action and ties it to its command. Using this object as the connection's
    // context ends the connection when the object is destroyed, so the captured pointer is not
    // used after that.
    auto add = [this, expert](const char* name, const QString& caption, const QString& hint,
                              std::function<void()> run) {
        QAction* a = expert->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    add("ActionTavoDocExportFilesAll", QStringLiteral("Export All Files"),
        QStringLiteral("Alle bestanden van de gekozen records via een kopieerscript"),
        [this] { TavoDocExport(false); });
    add("ActionTavoDocExportFiles", QStringLiteral("Export Files"),
        QStringLiteral("De aangevinkte bestanden van de gekozen records via een kopieerscript"),
        [this] { TavoDocExport(false, true); });
    add("ActionTavoExportRecords", QStringLiteral("Export Records"),
        QStringLiteral("Een doelnaam per gekozen record"), [this] { TavoDocExport(true); });
    QAction* paste = add("ActionCopyFileLIstToClipboard", QStringLiteral("(Plak files in Directory)"),
                         QStringLiteral("Kopieer bijbehorende bestanden om in een directory te plakken"),
                         [this] { ActionCopyFileLIstToClipboardExecute(); });
    paste->setStatusTip(QStringLiteral("Om een ZIP-bestand te maken"));
    add("ActionSelectionToClipboard", QStringLiteral("FileSelectie"),
        QStringLiteral("Kopieer Geselecteerde bestandsnamen naar Klembord"),
        [this] { ActionSelectionToClipboardExecute(); });
    // Also where the grid's records are picked.
    m_parts.gridPage->PopupMenuDBGrid->addAction(paste);
}

QList<QPair<QString, QString>> TDocExportCommands::SelectedRowFiles()
{
    // Without an open dataset that holds records the result is empty, and the commands built on it
    // then report or show zero files.
    QList<QPair<QString, QString>> files;
    if (!m_parts.datamodule || !m_parts.datamodule->QueryTavo.Active() ||
        m_parts.datamodule->QueryTavo.IsEmpty())
        return files;
    Dataset& ds = m_parts.datamodule->QueryTavo;
    m_parts.recordFiles->CheckTreeviewfilesOK(true);
    // The position is taken before the walk for two uses: it stands in for an empty selection, and
    // it is where the cursor returns. An empty selection thus means one record here, whereas
    // TavoDocExport marks all rows.
    const QByteArray here = ds.GetBookmark();
    QList<QByteArray> rows = m_parts.gridPage->DBGrid1->SelectedRows();
    if (rows.isEmpty())
        rows << here;
    ds.DisableControls();
    // A row whose bookmark can no longer be reached is skipped; reading on would take the fields
    // of whatever record the cursor happens to be on. One record may add several files, each
    // paired with the same correspondent.
    for (const QByteArray& row : rows) {
        if (!ds.GotoBookmark(row))
            continue;
        for (const QString& file : m_parts.recordFiles->Index().FindInTreeviewfiles(
                 NormalizePrnr(ds.FieldText("prnr")), ds.FieldText("nummer").trimmed()))
            files.append({file, ds.FieldText("aan")});
    }
    // Return to the old record before the controls are enabled again, so that they come back on
    // the record the user had.
    ds.GotoBookmark(here);
    ds.EnableControls();
    return files;
}

QStringList TDocExportCommands::SelectedFiles()
{
    QStringList files;
    for (const auto& [file, aan] : SelectedRowFiles())
        files << file;
    return files;
}

void TDocExportCommands::ActionCopyFileLIstToClipboardExecute()
{
    const QStringList files = SelectedFiles();
    // Outside expert mode the memo keeps its text and the names are added below it, so repeated
    // use builds up a list.
    if (ExpertMode())
        m_parts.memo->clear();
    for (const QString& file : files)
        m_parts.memo->appendPlainText(file);
    CopyFilesToClipboard(files, false);
    m_parts.status->Userinfo(QString::number(files.size()) + QStringLiteral(" items in clipboard"));
}

void TDocExportCommands::ActionSelectionToClipboardExecute()
{
    // The message is set before the files are collected, as the lookup over the selected rows is
    // the part that takes time to grow with the selection.
    m_parts.status->Userinfo(QStringLiteral("Verzamelen van bestanden..."));
    const QStringList files = SelectedFiles();
    m_parts.memo->setPlainText(files.join(u'\n'));
    CopyFilesToClipboard(files, true);
    m_parts.status->Userinfo(QStringLiteral("Bestanden zijn verzameld"));
}

// Works in stages: check the formula and dataset, collect lines, show the script, save it, then
// offer to copy. An early return keeps what was already done; cancelling the save dialog, for
// instance, leaves the script in the memo but writes and copies nothing.
void TDocExportCommands::TavoDocExport(bool recordsOnly, bool tickedOnly)
{
    const QString formula = m_parts.formula->text().trimmed();
    // An empty box is filled with the default formula and the command stops, so the user can look
    // at or change it and start the command again.
    if (formula.isEmpty()) {
        m_parts.formula->setText(QString::fromLatin1(kDefaultExportFormula));
        MessageDlg(QStringLiteral("gebruik formule voor ontleding naar doelnaam zoals\r\n") +
                       QString::fromLatin1(kDefaultExportFormula),
                   MsgDlgType::mtInformation, mbOK);
        return;
    }
    if (!m_parts.datamodule || !m_parts.datamodule->QueryTavo.Active() ||
        m_parts.datamodule->QueryTavo.IsEmpty())
        return;
    Dataset& ds = m_parts.datamodule->QueryTavo;
    m_parts.recordFiles->CheckTreeviewfilesOK(true);
    m_parts.pages->setCurrentIndex(0);
    TDBGrid* grid = m_parts.gridPage->DBGrid1;
    // The loop below asks the grid for its selected rows again, so it sees the rows marked here.
    if (grid->SelectedRows().isEmpty()) {
        DBGridMarkAll(grid, true);
        ShowTimedMessage(QStringLiteral("Geen records gekozen, automatisch alle geselecteerd"));
    }
    QList<TExportLine> lines;
    const QByteArray here = ds.GetBookmark();
    ds.DisableControls();
    for (const QByteArray& row : grid->SelectedRows()) {
        if (!ds.GotoBookmark(row))
            continue;
        TTavoDoc doc;
        doc.DBRead(ds);
        // A record line has no source file: its subject, cleaned as a file name, takes the file's
        // place in the formula. One line results per reachable row, whether or not the record has
        // files.
        if (recordsOnly) {
            TExportLine line;
            line.target = RelativeExportTarget(doc.TargetFilename(formula, CleanFileName(doc.betr)));
            lines << line;
            continue;
        }
        // The normalized number serves both the roots and the index lookup. The roots are fetched
        // inside the loop because they depend on the project number, which can differ from row to
        // row.
        const QString prnr = NormalizePrnr(doc.prnr);
        const TPaths paths = m_parts.recordFiles->Paths();
        const TDocRoots roots{paths.GetRootIngekomenOf(prnr), paths.GetRootSearchOf(prnr),
                              paths.GetrootPublOf(prnr)};
        for (const QString& file :
             m_parts.recordFiles->Index().FindInTreeviewfiles(prnr, doc.nummer.trimmed())) {
            // "Export Files": only what the record's list ticks (published).
            if (tickedOnly &&
                DocRefreshedState(
                    m_parts.streamLabel->text(), doc.p, roots, file,
                    DocAddedState(GetDocIndex(m_parts.recordFiles->Settings().MyClouds, roots, file),
                                  ShouldpublishFilename(doc.p, file, roots.publ))) != kStateChecked)
                continue;
            lines << ExportFileLine(doc, formula, file);
        }
    }
    // As in SelectedRowFiles, the cursor goes back before the controls are enabled. The rest of
    // the method works from the collected lines and no longer reads the dataset.
    ds.GotoBookmark(here);
    ds.EnableControls();
    QStringList leftOut;
    const QStringList script = ExportScript(lines, recordsOnly, &leftOut);
    m_parts.memo->setPlainText(script.join(u'\n'));
    // A name the script cannot carry is told where the script is shown and
    // in the status line, so it is not mistaken for copied.
    QString leftOutText;
    // The text is kept in leftOutText because later status messages append it again; otherwise the
    // closing message would no longer mention the names left out.
    if (!leftOut.isEmpty()) {
        leftOutText = QStringLiteral("Niet in het script opgenomen: ") + leftOut.join(QStringLiteral("; "));
        m_parts.memo->appendPlainText(QString());
        m_parts.memo->appendPlainText(QStringLiteral("Niet in het script opgenomen:"));
        for (const QString& name : std::as_const(leftOut))
            m_parts.memo->appendPlainText(name);
        m_parts.status->Userinfo(leftOutText);
    }

    FileDialogRequest request;
    request.caption = QStringLiteral("Kies de doellocatie om batchfile op te slaan");
    request.defaultExt = QStringLiteral("sh");
    request.filter = QStringLiteral("Shellscript (*.sh)|*.sh|Alle bestanden|*.*");
    request.fileName = QStringLiteral("copy_") + m_parts.streamLabel->text() + QStringLiteral(".sh");
    const QString chosen = CurrentUserInteraction().SaveFileName(request);
    if (chosen.isEmpty())
        return;
    QFile out(LocalPath(chosen));
    // The join puts breaks between lines only, so the last one gets its own. Output is buffered,
    // and flush brings out a write error, such as a full disk, before success is reported.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write((script.join(u'\n') + u'\n').toUtf8()) < 0 || !out.flush()) {
        MessageDlg(QStringLiteral("Script niet opgeslagen: ") + chosen + QStringLiteral(" (") +
                       out.errorString() + u')',
                   MsgDlgType::mtError, mbOK);
        return;
    }
    out.close();
    // The script is never started by the program; the files themselves are
    // copied only when the user says so.
    ShowTimedMessage(QStringLiteral("Script opgeslagen: %1.\n\rStart vanuit de verkenner").arg(chosen));
    m_parts.status->Userinfo(
        QStringLiteral("Script opgeslagen. Start vanuit de verkenner: <%1>").arg(chosen) +
        (leftOutText.isEmpty() ? QString() : QStringLiteral(". ") + leftOutText));
    // Record lines name no source, so there is nothing to copy after their script is saved.
    if (recordsOnly || lines.isEmpty())
        return;
    // The script's own folder is the destination, which matches starting the script from there:
    // saved as /out/copy_x.sh, a target "./2021/a.pdf" ends up as /out/2021/a.pdf either way.
    const QString folder = QFileInfo(LocalPath(chosen)).absolutePath();
    if (MessageDlg(QStringLiteral("Bestanden nu kopiëren naar ") + folder + u'?', MsgDlgType::mtConfirmation,
                   mbYes | mbNo) != mrYes)
        return;
    QStringList errors;
    // Failures do not stop the run: the count covers the files that were copied, and the others
    // are listed together in one warning.
    const int copied = CopyExportFiles(lines, folder, &errors);
    m_parts.status->Userinfo(QStringLiteral("%1 bestanden gekopieerd naar %2").arg(copied).arg(folder) +
                             (leftOutText.isEmpty() ? QString() : QStringLiteral(". ") + leftOutText));
    if (!errors.isEmpty())
        MessageDlg(QStringLiteral("Niet gekopieerd:\r") + errors.join(u'\r'), MsgDlgType::mtWarning, mbOK);
}

} // namespace tavo
