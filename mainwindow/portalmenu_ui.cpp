/*
 * Builds the "Portaal" menu and joins the portal's commands to the main window. InstallPortalMenu
 * gathers the window's parts, creates the two command objects from them, connects their signals to
 * the status line, browser, file list and navigator, then fills the menu and extends the web
 * index's popup. The command objects reach those displays through signals, and connectPublishing
 * turns most of these into calls on window parts. The order matters: both command objects must
 * exist before their actions are put into menus, and the reports menu must already be there for
 * the new menu to land before it.
 */
#include "mainwindow/portalmenu_ui.h"

#include "communication/contactpanel_ui.h"
#include "database/gridpage_ui.h"
#include "database/projectselection_ui.h"
#include "database/reports_ui.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/vekcombobox_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "mainwindow/browserpage_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/importlist_ui.h"
#include "mainwindow/publishactions_ui.h"
#include "mainwindow/recordfilelist_ui.h"
#include "mainwindow/textsearchbar_ui.h"
#include "mainwindow/treelinks_ui.h"
#include "mainwindow/webindexserver_ui.h"
#include "mainwindow/windowpanels_ui.h"
#include "mainwindow/windowstatus_ui.h"
#include "settings/settingsobjects.h"
#include "webportal/portalpublisher_ui.h"
#include "webportal/portalpublishing_ui.h"
#include "webportal/treepanels_ui.h"
#include "webportal/webaccess_ui.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBox>

namespace tavo {

TFormTavoFTP* PortalPublisher(TFormPIndex& form)
{
    return form.AuxiliaryForms().Get<TFormTavoFTP>();
}

namespace {

// What the portal's commands ask of the window, onto the window's parts.
void connectPublishing(TFormPIndex& form, TPortalPublishing& publishing)
{
    // These names are references to the window's own parts, so a lambda capturing one by reference
    // reaches the part itself and not a local that ends with this function. The form is the
    // context of each connection, which ends it when the form is destroyed.
    TWindowStatus& status = form.Status();
    TBrowserPage& browser = form.BrowserPage();
    TWindowPanels& panels = form.Panels();
    TRecordFileList& files = form.RecordFileList();
    QObject::connect(&publishing, &TPortalPublishing::userInfo, &form,
                     [&status](const QString& text) { status.Userinfo(text); });
    QObject::connect(&publishing, &TPortalPublishing::logLine, &form,
                     [&status](const QString& text) { status.MemoLogLine(text); });
    QObject::connect(&publishing, &TPortalPublishing::pageToShow, &form,
                     [&browser](const QString& file) { browser.WebBrowserMainBrowseLocalPage(file); });
    QObject::connect(&publishing, &TPortalPublishing::browseRequested, &form,
                     [&browser](const QString& url) { browser.WebBrowserMainBrowseUrl(url); });
    QObject::connect(&publishing, &TPortalPublishing::favoriteRequested, &form,
                     [&browser](const QString& firstWord) { browser.SelectFavoriteByFirstWord(firstWord); });
    // The import list is asked for when the signal comes, not when connecting, so one made later
    // is still found; while there is none, the file is not added.
    QObject::connect(&publishing, &TPortalPublishing::importFileMade, &form, [&panels](const QString& file) {
        if (TImportList* imports = panels.ImportList())
            imports->ListViewDropAdd1File(file);
    });
    QObject::connect(&publishing, &TPortalPublishing::recordFileMade, &form, [&files](const QString& file) {
        files.TreeviewFilesAddFile(file);
        files.ShowRecordFiles(true);
    });
    // Without a project selection or its combo box the chosen set is dropped. The filter set is
    // stored before Refill, so that the refill comes after the new choice.
    QObject::connect(&publishing, &TPortalPublishing::projectSetChosen, &form, [&form](const QString& set) {
        TVekComboboxList* box =
            form.ProjectSelection() ? form.ProjectSelection()->ComboBoxListPrnr() : nullptr;
        if (box) {
            box->SetItemFilterSet(set);
            box->Refill(false);
        }
    });
    QObject::connect(&publishing, &TPortalPublishing::projectsTabRequested, &form,
                     [&form] { form.TabProjectShowAll(); });
    QObject::connect(&publishing, &TPortalPublishing::workMemoText, &form, [&panels](const QString& text) {
        if (QPlainTextEdit* memo = panels.Memo1())
            memo->setPlainText(text);
    });
    QObject::connect(&publishing, &TPortalPublishing::filterShownOn, &form, [&form] {
        if (TTextSearchBar* bar = form.TextSearchBar())
            bar->ShowFilterSwitch(true);
    });
    // Both the navigator and its web index pane may be absent; the pane is switched only when both
    // are found.
    QObject::connect(&publishing, &TPortalPublishing::webIndexRequested, &form, [&form, &panels] {
        if (QToolBox* bar = form.ReportsWidgets().navBar)
            if (QWidget* page = panels.NavPane(TFormPIndex::kNavWebIndex))
                bar->setCurrentWidget(page);
    });
}

} // namespace

TPortalMenu InstallPortalMenu(TFormPIndex& form)
{
    TPortalPublisher& publisher = form.Publisher();
    TWindowStatus& status = form.Status();
    QObject::connect(&publisher, &TPortalPublisher::userInfo, &form,
                     [&status](const QString& text) { status.Userinfo(text); });
    TGridPage* grid = form.ReportsWidgets().gridPage;
    // The initialisers are positional, so they must keep the order of the struct's members; the
    // panels object fills three places in a row. The members assigned by name below come after it,
    // and the grid stays null when the window has no grid page.
    TPortalPublishingParts parts{
        publisher,     form.Portal(), form.CurrentProject(), form.Settings(),
        form.Panels(), form.Panels(), form.Panels(),         form.AuxiliaryFormsOfTheWindow()};
    parts.grid = grid ? grid->DBGrid1 : nullptr;
    parts.selection = form.GridSelection();
    parts.streams = form.Streams();
    parts.parent = &form;

    // TWebAccess is made first because the parts are moved into TPortalPublishing next and must
    // not be read after that. Both get the form as parent, so the pointers returned at the end are
    // the window's to delete.
    auto* access = new TWebAccess(parts, &form);
    access->setObjectName(QStringLiteral("PortalWebAccess"));
    auto* publishing = new TPortalPublishing(std::move(parts), &form);
    publishing->setObjectName(QStringLiteral("PortalPublishing"));
    form.Portal().SetPublishing(publishing);
    connectPublishing(form, *publishing);
    QObject::connect(access, &TWebAccess::userInfo, &form,
                     [&status](const QString& text) { status.Userinfo(text); });
    TBrowserPage& browser = form.BrowserPage();
    // Unlike the browse request of the publishing commands, this one brings the browser page to
    // the front before it loads the address.
    QObject::connect(access, &TWebAccess::browseRequested, &form, [&browser](const QString& url) {
        browser.ShowPage();
        browser.WebBrowserMainBrowseUrl(url);
    });

    QMenuBar* bar = form.menuBar();
    auto* menu = new QMenu(QStringLiteral("&Portaal"), bar);
    menu->setObjectName(QStringLiteral("MenuPortal"));
    publishing->FillMenu(menu);
    access->FillMenu(menu);
    // The web index's own popup offers its rebuilding from the web menu, its
    // users and its lock.
    if (QAction* save = form.Portal().Command(QStringLiteral("VTnavFileSave")))
        for (QObject* holder : save->associatedObjects())
            if (auto* popup = qobject_cast<QMenu*>(holder)) {
                // The popup is found through the save command: each QMenu holding that action gets
                // the extra commands in front of it. If the portal has no such command, nothing is
                // added. Inserting here alters the associations of the new actions, not the list
                // of save's holders being walked.
                popup->insertActions(save,
                                     {access->ActionVTnavLoadMenuaccesTxt, access->ActionWebmenuAddAccess,
                                      publishing->ActionVTwebmenuLock, publishing->ActionVTnavPublishAsTheme,
                                      publishing->ActionVTnav2Indexleft, publishing->ActionVTnavToBSmenu,
                                      publishing->ActionVTnavCreate});
                popup->insertSeparator(save);
                // The default web menu beside the template's open command.
                QAction* open = form.Portal().Command(QStringLiteral("VTnavFileOpen"));
                // "Open" serves as the anchor only if it sits in this same popup, since
                // insertAction needs an action the menu already holds; otherwise the command goes
                // directly before save.
                popup->insertAction(open && open->associatedObjects().contains(popup) ? open : save,
                                    access->ActionVTnavLoadDefault);
            }
    // "Publiceren" of the web index publishes the project.
    if (QAction* publish = form.Panels().WebIndexPublishAction()) {
        publish->setToolTip(QStringLiteral("Open FormPubl"));
        // The button has no publishing code of its own: it triggers the upload command, so both
        // run the same handler. It is also put before save, after the insertions above, which
        // gives the order separator, publish, save when "Open" is the anchor for the default menu.
        QObject::connect(publish, &QAction::triggered, publishing->ActionUpload, &QAction::trigger);
        if (QAction* save = form.Portal().Command(QStringLiteral("VTnavFileSave")))
            for (QObject* holder : save->associatedObjects())
                if (auto* popup = qobject_cast<QMenu*>(holder))
                    popup->insertAction(save, publish);
    }
    auto* publishActions = new TPublishActions(form, *publishing, *access, menu);
    QObject::connect(publishing, &TPortalPublishing::contactPageRequested, publishActions,
                     &TPublishActions::ActionPublishContactsExecute);
    auto* links = new TTreeLinks(form);
    new TWebIndexServer(form, *publishing, *links, menu);
    // Before the reports, which come just before "Help".
    QAction* before = nullptr;
    // The place is chosen in steps: the reports menu if there is one, else the first entry whose
    // text is exactly "&Help". With neither, before stays null and insertMenu appends the menu at
    // the end of the bar.
    if (TReportsUi* reports = form.Reports(); reports && reports->Menu())
        before = reports->Menu()->menuAction();
    for (QAction* a : bar->actions())
        if (!before && a->text() == QLatin1String("&Help"))
            before = a;
    bar->insertMenu(before, menu);

    // The column picker follows each stream query.
    QObject::connect(&form.Portal(), &TTreePanels::listboxToTabRequested, publishing,
                     &TPortalPublishing::FormDBHtmlSetListboxToTab);
    return {publishing, access};
}

} // namespace tavo
