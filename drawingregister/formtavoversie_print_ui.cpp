// The main window of the drawing register: printing the drawing list, and
// the expert panel above the grids.

#include "drawingregister/formtavoversie_ui.h"

#include "drawingregister/drawingreport_ui.h"
#include "drawingregister/lodradialogs_ui.h"

#include "communication/formbrowser_ui.h"
#include "database/printreport_ui.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavo {

// The print dialog is built on the first call and the same object is returned afterwards. Code
// that needs it goes through this method, since m_formPrint stays null until then.
TFormPrint* TFormTavoVersie::FormPrint()
{
    if (!m_formPrint)
        m_formPrint = new TFormPrint(this);
    return m_formPrint;
}

void TFormTavoVersie::showDrawingReport(const QString& ATemplateFile, const QString& ATitle,
                                        const QString& ASubject)
{
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active() || tek.IsEmpty()) {
        TimedMessage(QStringLiteral("Geen tekeningen om af te drukken"));
        return;
    }
    QString reason;
    const TReportTemplate layout = DrawingReportTemplate(ATemplateFile, &reason);
    // A reason does not stop the printing. It is told in the status bar, and the pages are
    // prepared with whatever layout DrawingReportTemplate returned.
    if (!reason.isEmpty())
        StatusText(reason);
    const TPreparedReport pages = PrepareDrawingReport(layout, tek, ATitle, ASubject);
    m_reportPreview = ShowPreparedReportPreview(pages, ATitle, this);
}

void TFormTavoVersie::ActionPrintExecute()
{
    TFormPrint* heading = FormPrint();
    if (heading->exec() != QDialog::Accepted)
        return;
    // A closed project table gives two empty strings, so the title is only the description and its
    // colon once trimmed. With description "Lijst", prnr "1234" and name "Brug" it becomes "Lijst:
    // 1234 Brug".
    const QString prnr = m_dm->TablePrnr.Active() ? m_dm->TablePrnr.FieldText("prnr") : QString();
    const QString name = m_dm->TablePrnr.Active() ? m_dm->TablePrnr.FieldText("promschr") : QString();
    const QString title = heading->Description() + QStringLiteral(": ") + prnr + QLatin1Char(' ') + name;
    // The office's own layout wins over the built-in one.
    showDrawingReport(QString::fromLatin1(kDrawingReportTemplate), title.trimmed(),
                      QStringLiteral("dd. ") + heading->DateText());
}

// Prints the same list without the heading dialog, using a fixed title and subject, so it also
// works with no project table open.
void TFormTavoVersie::ActionFrxReportExecute()
{
    showDrawingReport(QString::fromLatin1(kDrawingReportTemplate), QStringLiteral("Tekeningenlijst"),
                      QStringLiteral("TEST Company"));
}

void TFormTavoVersie::buildExpertPanel(QVBoxLayout* AInto)
{
    PanelTop = new QWidget;
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    auto* row = new QHBoxLayout(PanelTop);
    row->setContentsMargins(0, 0, 0, 0);
    // The one name serves as both caption and object name, so changing a caption here also changes
    // the name by which the widget is found.
    const auto button = [this, row](const char* name, void (TFormTavoVersie::*slot)()) {
        auto* b = new QPushButton(QString::fromLatin1(name));
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
    };
    button("Button2", &TFormTavoVersie::ActionShowLogExecute);
    button("Button3", &TFormTavoVersie::CopyChangeColumnWidths);
    button("Button7", &TFormTavoVersie::Button7Click);
    button("ButtonFR", &TFormTavoVersie::ActionFrxReportExecute);
    row->addStretch(1);
    PanelTop->hide(); // expert mode only
    AInto->addWidget(PanelTop);
}

void TFormTavoVersie::Button7Click()
{
    const QString file = EditPDFFilename->text();
    // The browser is switched on before m_browser is tested, so one that the call creates is used
    // at once. If there is still none, or no file is chosen, only the status text changes.
    if (!m_browserOn)
        ActionShowBrowserExecute(true);
    if (m_browser && !file.isEmpty()) {
        m_browser->show();
        // The fragment is added to the finished URL text. Inside the path given to fromLocalFile,
        // its # would count as part of the file name.
        m_browser->BrowseUrl(QUrl::fromLocalFile(LocalPath(file)).toString() +
                             QStringLiteral("#page=1&zoom=200,1500,1500"));
    }
    StatusText(QStringLiteral("Preview in Browser"));
}

} // namespace tavo
