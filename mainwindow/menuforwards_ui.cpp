// The main window's menu commands that hand on to a stream, the project
// overview or the expert's listings, and the hints of the import list's
// menu.

#include "mainwindow/formpindex_ui.h"
#include "mainwindow/importlist_ui.h"
#include "mainwindow/userlevels.h"

#include "communication/contactpanel_ui.h"
#include "database/datamoduletavo.h"
#include "database/gridcommands_ui.h"
#include "database/gridpage_ui.h"
#include "database/projectselection_ui.h"
#include "database/streamquery.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "webportal/overviewpages.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace tavo {

// Adds commands to the view menu and the contacts popup and hands each on to the part that does
// the work, such as the project selection, the stream search or the browser. createMenuForwards
// must run once those parts are set, because it makes a command only when its part exists. That is
// why the handlers use m_selection and m_streamQuery without a test, while m_gridCommands, which
// is no condition there, is tested at each use. The expert's handlers show the query and the field
// names as text. The import menu's hints are worked out anew each time that menu is about to open.
void TFormPIndex::createMenuForwards()
{
    // The commands differ only in their texts and their handler, so the handler comes in as a
    // member pointer. It is captured by value, since the connection outlives this call.
    auto add = [this](QMenu* menu, const char* name, const QString& caption, const QString& hint,
                      void (TFormPIndex::*run)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
        return action;
    };
    if (m_selection) {
        add(m_menuView, "ActionShowAllProjects", QStringLiteral("Toon alle projecten"),
            QStringLiteral("Alle projecten, zonder statusfilter"),
            &TFormPIndex::ActionShowAllProjectsExecute);
        add(m_menuView, "ToonAlleProjecten", QStringLiteral("Alle Projecten"),
            QStringLiteral("Projectbeheer zonder statusfilter"), &TFormPIndex::ToonAlleProjectenClick);
        add(m_menuView, "ActionProjectIndexShowCurrentl", QStringLiteral("Projecten"),
            QStringLiteral("Visueel overzicht van de actuele projecten"),
            &TFormPIndex::ActionProjectIndexShowCurrentlExecute);
    }
    if (m_streamQuery && ContactPanel)
        add(GridPage->PopupMenuContacts, "ActionContactsShowCorrespondentie",
            QStringLiteral("Correspondentie"), QStringLiteral("De correspondentie met dit contact"),
            &TFormPIndex::ActionContactsShowCorrespondentieExecute);
    if (m_importList)
        connect(m_importList->PopupMenuDragDrop(), &QMenu::aboutToShow, this,
                [this] { PopupMenuDragDropPopup(); });
}

void TFormPIndex::ActionShowAllProjectsExecute()
{
    TabProjectShowAll();
    m_selection->ApplyStatusFilter(QString());
}

// The administration opens only when the grid commands exist; the status filter is lifted either
// way.
void TFormPIndex::ToonAlleProjectenClick()
{
    if (m_gridCommands)
        m_gridCommands->ActionProjectAdminExecute();
    m_selection->ApplyStatusFilter(QString());
}

void TFormPIndex::ActionContactsShowCorrespondentieExecute()
{
    // FindField is asked only on an open query, and naam stays null when the query is closed or
    // has no naam1 column. The search text set below is then an empty string.
    const Field* naam = m_datamodule->QueryLeft.Active()
                            ? m_datamodule->QueryLeft.FindField(QStringLiteral("naam1"))
                            : nullptr;
    const QString contact = naam ? naam->AsString() : QString();
    m_streamQuery->research(QStringLiteral("Correspondentie"));
    for (const char* stream : {"ActionUit", "ActionIngekomen"})
        m_panels.SetStreamActionChecked(QString::fromLatin1(stream), true);
    m_panels.SetTextSearchText(contact);
}

void TFormPIndex::ActionProjectIndexShowCurrentlExecute()
{
    const QString root = WithTrailingDelimiter(Paths().GetRootIndex());
    QString page;
    // Current is tried before All, and page.isEmpty() keeps the first file found. With both files
    // present the current projects' page wins; the page of all projects is used only when the
    // other is not there.
    for (TProjectsOverview kind : {TProjectsOverview::Current, TProjectsOverview::All}) {
        const QString file = root + ProjectsOverviewFileName(kind, m_settings.ThisUser.Get().Username);
        if (page.isEmpty() && LocalFileExists(file))
            page = file;
    }
    // With neither page on disk the project administration takes the place of the visual overview.
    // The tip at the end is given in both cases.
    if (page.isEmpty()) {
        if (m_gridCommands)
            m_gridCommands->ActionProjectAdminExecute();
    } else {
        m_browser.WebBrowserMainBrowseLocalPage(page);
        m_browser.ShowPage();
    }
    // The browser may still be hidden when no page was shown, and a hidden view gets no focus.
    if (m_browser.IsVisible())
        m_browser.Focus();
    m_status.Userinfo(QStringLiteral("Tip: Maak een visuele Projectoverzichten met Popup: ") +
                      QStringLiteral("\"Projectoverzicht updaten\""));
}

void TFormPIndex::ActionExpertTellSqlExecute()
{
    if (!m_datamodule)
        return;
    const Dataset& ds = m_datamodule->QueryTavo;
    // The text is escaped before it goes into the HTML page, so a condition such as "a < b" shows
    // as typed and is not read as a tag. The pre element keeps the line breaks of the SQL.
    const QString text = TellSqlAndFilter(ds.SQL(), ds.Filtered(), ds.Filter());
    m_browser.WebBrowserMainshowText(QStringLiteral("<pre>") + text.toHtmlEscaped() +
                                     QStringLiteral("</pre>"));
    m_browser.ShowPage();
}

void TFormPIndex::TestFieldnamesClick()
{
    QStringList fields;
    // Hidden columns are left out and the others keep the grid's column order. The line is
    // appended, so the lists of earlier runs stay in Memo1.
    for (int c = 0; c < GridPage->ColumnCount(); ++c)
        if (GridPage->ColumnVisible(c))
            fields << GridPage->ColumnFieldName(c);
    Memo1->appendPlainText(TestFieldnamesLine(m_panels.StreamLabel(), fields));
}

void TFormPIndex::ExportXmlClick()
{
    if (m_gridCommands)
        m_gridCommands->ActionExportXmlExecute();
}

void TFormPIndex::PopupMenuDragDropPopup()
{
    QTreeWidget* list = m_importList->ListViewDrop();
    // A null list and an empty one both count as nothing selected, so the decomposition is then
    // disabled and its hint asks for a file.
    const bool selected = list && list->topLevelItemCount() > 0 && !list->selectedItems().isEmpty();
    if (QAction* decompose = m_importList->ActionFileDecompose()) {
        decompose->setEnabled(selected);
        decompose->setToolTip(selected ? QStringLiteral("Bestandsontleding aanpassen")
                                       : QStringLiteral("Selecteer een bestand om te ontleden"));
        decompose->setStatusTip(selected ? QStringLiteral("Methode van bestandsontleding is gedefiniëerd")
                                         : QStringLiteral("Eerst de bestandsontleding definiëren: "));
    }
    // The bulk import ("ImportAll") is offered once a decomposition names
    // what the paths hold.
    QAction* importAll = m_importList->ActionImportBulkSelectie();
    // This does not depend on the selection: the bulk import can be visible while the
    // decomposition command above is disabled.
    const bool defined = m_importList->DecompositionDefined();
    importAll->setVisible(defined);
    importAll->setToolTip(defined ? QStringLiteral("Definieer de bestandsonleding instelling")
                                  : QStringLiteral("Bestandsontleding instellen"));
    // The automatic import's box says what it needs; it stays usable, as a
    // box disabled from a menu could not be switched back on from itself.
    if (QCheckBox* autoImport = m_importList->AutoImportBox())
        autoImport->setToolTip(
            selected ? QStringLiteral("Autoimport: Aanvinken om alle bestanden automatisch te importeren")
                     : QStringLiteral("Autoimport: Eerst de bestandsontleding definiëren"));
}

} // namespace tavo
