// The main window of the drawing register: what clicks, double clicks and
// focus changes in the grids and panels do, and the expert test.

#include "drawingregister/formtavoversie_ui.h"

#include "drawingregister/drawingrules.h"
#include "drawingregister/drawingversions.h"

#include "communication/formqr_ui.h"
#include "database/documentnumbers.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/lists.h"
#include "foundation/shell.h"
#include "legacylib/projectfolders.h"
#include "legacylib/vekcombobox_ui.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/documentfiles.h"
#include "settings/pathgetters.h"
#include "settings/settingsobjects.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

namespace tavo {

// Lists the files of the clicked drawing and lets the drop list follow it. A row in edit or insert
// state keeps the file lists as they were, since the search runs only in Browse state on a current
// row.
void TFormTavoVersie::DBGridTekCellClick()
{
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active())
        return;
    if (tek.CurrentIndex() >= 0 && tek.State() == DatasetState::Browse) {
        m_versions->searchTekInPubl();
        ShowListBoxOPenPdf();
    }
    // "Teknr =>Bestand": the drop list follows the drawing
    if (DropCount() > 0 && ComboBoxExFollow->currentIndex() == 1) {
        // With no file selected the match starts at the top of the list, so clicking the same
        // drawing again gives the same file instead of the next one.
        ListViewDrop->clearSelection();
        MatchListviewDropToTeknrs(QStringLiteral("tnr"));
    }
    StatusText(
        tek.IsEmpty()
            ? QStringLiteral("Kies een auteur om een nieuw item te kunnen toevoegen")
            : QStringLiteral("Item toevoegen: Drop een bestand uit de importlijst / + Item / <Shift+Ins>"));
}

// Opens the drawing's file only when the search finds exactly one; with none or several the user
// picks from the list that the search has just filled.
void TFormTavoVersie::ActionOpenPDFExecute()
{
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active() || tek.CurrentIndex() < 0)
        return;
    const QStringList files = m_versions->searchTekInPubl();
    if (files.size() != 1)
        return;
    // ExecuteListbox works by row, so the path is looked up by its exact text. Nothing opens when
    // the list does not hold it.
    for (int i = 0; i < ListBoxOpen->count(); ++i)
        if (ListBoxOpen->item(i)->text() == files.first()) {
            ExecuteListbox(i);
            return;
        }
}

void TFormTavoVersie::ExecuteListbox(int AIndex)
{
    if (AIndex < 0 || AIndex >= ListBoxOpen->count())
        return;
    const QString file = ListBoxOpen->item(AIndex)->text();
    // The suffix is the part after the last dot, without the dot: "plan.v2.pdf" gives "pdf".
    const QString extension = QFileInfo(file).suffix();
    StatusText(QStringLiteral("Start:") + GetAssociatedProgram(extension));
    ShellOpen(LocalPath(file));
}

void TFormTavoVersie::DBGridWijzExit()
{
    // Leaving the change grid posts what was typed there and brings the
    // drawing up to date with its latest change.
    if (!m_dm->TableWijz.Active() || !m_dm->TableTek.Active() || m_dm->TableTek.CurrentIndex() < 0 ||
        m_dm->TableTek.State() != DatasetState::Browse)
        return;
    LogWindowLine(QStringLiteral("startTekupdateWijz"));
    QString error;
    // A failed update is shown but does not stop the exit; the closing log line is written either
    // way.
    if (!Tekupdatewijz(*m_dm, &error))
        showFailure(error);
    LogWindowLine(QStringLiteral("FinishedTekupdateWijz"));
}

// A refused delete that leaves no error text is not reported: the guards have then already dealt
// with the user.
void TFormTavoVersie::DeleteWijzigingClick()
{
    Dataset& wijz = m_dm->TableWijz;
    if (!wijz.Active() || wijz.IsEmpty())
        return;
    // the delete guards ask about the change's files and may keep the row
    if (!wijz.Delete() && !wijz.LastError().isEmpty())
        showFailure(wijz.LastError());
}

void TFormTavoVersie::PanelLocClick()
{
    Dataset& loc = m_dm->TableLoc;
    if (!loc.Active() || loc.CurrentIndex() < 0)
        return;
    const QString folder =
        CurrentUserInteraction().SelectFolder(QStringLiteral("Selecteer Locatie"), QString());
    if (folder.isEmpty())
        return;
    if (!loc.Edit())
        return;
    // The row must be in edit state before the field is set, and it leaves that state below by
    // Post or, when that fails, by Cancel.
    loc.FieldByName(QStringLiteral("locatie"))->SetAsString(folder);
    if (!loc.Post()) {
        // The panel keeps the location that is stored; the user is told why
        // the new one was not.
        const QString error = loc.LastError();
        // The error text is read before this Cancel, so the message carries the reason of the
        // failed post.
        loc.Cancel();
        showFailure(QStringLiteral("Locatie niet opgeslagen: ") + folder +
                    (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error));
        return;
    }
    // Reached only after a successful post, so the panel does not show a folder that was not
    // stored.
    PanelLoc->setText(folder);
}

void TFormTavoVersie::QRCodeClick()
{
    QListWidgetItem* item = ListBoxOpen->currentItem();
    Dataset& wijz = m_dm->TableWijz;
    // A list item can stay current after it is deselected, so both are tested. The change also
    // needs a docid.
    if (!item || !item->isSelected() || !wijz.Active() || wijz.CurrentIndex() < 0 ||
        wijz.FieldText("docid").isEmpty())
        return;
    const QString link = CurrentWebDocLink(tavo::TPaths(m_run), item->text(), wijz);
    if (link.isEmpty())
        return;
    StatusText(QStringLiteral("Linked to:") + link);
    // The dialog is made once and reused, so title, footer and link are filled in again for each
    // call.
    if (!m_formQR)
        m_formQR = new TFormQR(m_run.ThisCompany, this);
    Dataset& tek = m_dm->TableTek;
    m_formQR->EditTitle->setText(tek.FieldText("tnr") + QLatin1Char(' ') + tek.FieldText("onderw"));
    m_formQR->EditFooter->setText(ComboBoxListPrnr->currentText());
    m_formQR->PrepareForUrl(link);
    m_formQR->resize(m_formQR->width(), 313);
    m_formQR->exec();
}

void TFormTavoVersie::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Each resize event restarts the 150 ms timer, so the columns are fitted once, after the last
    // event. Events at 0, 50 and 100 ms give one fit at about 250 ms.
    if (!m_fitTimer) {
        m_fitTimer = new QTimer(this);
        m_fitTimer->setSingleShot(true);
        m_fitTimer->setInterval(150);
        connect(m_fitTimer, &QTimer::timeout, this, [this] {
            if (m_dm && m_dm->TableTek.Active())
                ActionTekFitExecute();
        });
    }
    m_fitTimer->start();
}

// Expects a row that was already appended. A row still in Insert state after the editor was not
// posted and is dropped.
void TFormTavoVersie::NewDrawingRowEdit()
{
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active() || tek.State() != DatasetState::Insert)
        return;
    QString options = QStringLiteral("abCdEFGHIJklmno");
    MergeOptionLetters(options, QStringLiteral("D"));
    ShowRecordEditor(DBGridTek, options, QStringLiteral("Edit item"));
    // Cancel drops the new row, as <Esc> in the grid does
    if (tek.State() == DatasetState::Insert)
        tek.Cancel();
}

void TFormTavoVersie::ActionExpertTestExecute()
{
    const QString root = QStringLiteral("k:\\publ\\");
    LogWindowLine(QStringLiteral("findfirst:") + FirstMatchInDir(root, QStringLiteral("1037*")));
    // The closing '<' marks where the result ends in the log, so an empty result can be told from
    // a missing line.
    LogWindowLine(QStringLiteral("findDirPrnrFaseAuteurDir:") +
                  legacy::FindMatchingDir(root, QStringLiteral("1037"), m_settings.PublPost,
                                          QStringLiteral("05"), QStringLiteral("1A")) +
                  QLatin1Char('<'));
    ActionShowLogExecute();
}

} // namespace tavo
