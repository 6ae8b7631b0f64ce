#include "mainwindow/portalmenu_ui.h"

#include "communication/contactpanel_ui.h"
#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "database/projectselection_ui.h"
#include "database/reports_ui.h"
#include "database/streams.h"
#include "foundation/datasetdialogs_ui.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/vekcombobox_ui.h"
#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "mainwindow/documentnames.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/importlist_ui.h"
#include "mainwindow/publishactions_ui.h"
#include "mainwindow/textsearchbar_ui.h"
#include "mainwindow/treelinks_ui.h"
#include "mainwindow/webindexserver_ui.h"
#include "platform/hooks.h"
#include "settings/pathgetters.h"
#include "webportal/linktreedocument.h"
#include "webportal/portalpublisher_ui.h"
#include "webportal/portalpublishing_ui.h"
#include "webportal/themepages.h"
#include "webportal/treepanels_ui.h"
#include "webportal/webaccess_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBox>

#include <memory>

namespace tavo {

TFormTavoFTP* PortalPublisher(TFormPIndex& form)
{
    return form.AuxiliaryForms().Get<TFormTavoFTP>();
}

TPortalMenu InstallPortalMenu(TFormPIndex& form)
{
    // The publisher, owned by the window: what goes to the server and how.
    auto* publisher = new TPortalPublisher(form.AuxiliaryFormsOfTheWindow(), &form);
    publisher->setObjectName(QStringLiteral("PortalPublisher"));
    QObject::connect(publisher, &TPortalPublisher::userInfo, &form,
                     [&form](const QString& text) { form.Status().Userinfo(text); });
    TPortalPublishingServices services;
    services.publisher = publisher;
    services.portal = &form.Portal();
    TDatamoduleTavo* datamodule = form.Datamodule();
    TGridPage* grid = form.ReportsWidgets().gridPage;
    services.query = [datamodule]() -> Dataset* { return datamodule ? &datamodule->QueryTavo : nullptr; };
    services.tab = [&form] { return form.Streams() ? form.Streams()->Tabname() : QString(); };
    services.selection = [grid] {
        return grid && grid->DBGrid1 ? grid->DBGrid1->SelectedRows() : QList<QByteArray>();
    };
    // The current row's files, as the document list shows them.
    services.recordFiles = [&form] {
        return form.RecordFileList().ActionSearchDoc() > 0 ? form.RecordFileList().RecordFiles()
                                                           : QStringList();
    };
    services.labelZoek = [&form] { return form.Panels().LabelZoek(); };
    services.status = [&form](const QString& text) { form.Status().Userinfo(text); };
    services.log = [&form](const QString& text) { form.Status().MemoLogLine(text); };
    services.showPage = [&form](const QString& file) {
        if (file.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)) {
            form.BrowserPage().WebBrowserMainBrowseLocalPage(file);
        }
    };
    services.selectRows = [grid, datamodule](const QList<int>& rows) {
        if (!grid || !grid->DBGrid1 || !datamodule)
            return;
        Dataset& query = datamodule->QueryTavo;
        grid->DBGrid1->ClearSelectedRows();
        const QByteArray here = query.GetBookmark();
        for (int row : rows) {
            query.SetRecNo(row + 1);
            grid->DBGrid1->SetCurrentRowSelected(true);
        }
        if (!here.isEmpty())
            query.GotoBookmark(here);
    };
    services.setStream = [&form](const QString& stream) {
        return form.Streams() && form.Streams()->SetTab(stream);
    };
    // The publishing actions are made after the publishing they use.
    auto publishActions = std::make_shared<QPointer<TPublishActions>>();
    services.publishContacts = [publishActions] {
        if (TPublishActions* actions = *publishActions)
            actions->ActionPublishContactsExecute();
    };
    services.grid = [grid]() -> TDBGrid* { return grid ? grid->DBGrid1 : nullptr; };
    services.columnPicker = [&form]() -> TFormDBHtml* { return form.AuxiliaryForms().Get<TFormDBHtml>(); };
    services.madeColumnPicker = [&form] { return form.AuxiliaryForms().Made<TFormDBHtml>(); };
    services.publDocFilename = [&form](const QString& name) {
        return form.DocumentNames()->GetPublDocFilename(QString(), name);
    };
    services.addToImportList = [&form](const QString& file) {
        if (TImportList* imports = form.Panels().ImportList())
            imports->ListViewDropAdd1File(file);
    };
    services.selectFavorite = [&form](const QString& firstWord) {
        QComboBox* box = form.BrowserPage().Favorites();
        if (!box)
            return;
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).section(u' ', 0, 0).compare(firstWord, Qt::CaseInsensitive) == 0) {
                box->setCurrentIndex(i);
                return;
            }
    };
    services.selectedImportFile = [&form] {
        TImportList* imports = form.Panels().ImportList();
        const QStringList files = imports ? imports->SelectedFiles() : QStringList();
        return files.value(0);
    };
    services.searchFor = [&form](const QString& text) { form.Panels().SetTextSearchText(text); };
    services.searchText = [&form] { return form.Panels().TextSearchText(); };
    services.setProjectItemFilter = [&form](const QString& set) {
        TVekComboboxList* box =
            form.ProjectSelection() ? form.ProjectSelection()->ComboBoxListPrnr() : nullptr;
        if (box) {
            box->SetItemFilterSet(set);
            box->Refill(false);
        }
    };
    services.showProjects = [&form] { form.TabProjectShowAll(); };
    services.browse = [&form](const QString& url) { form.BrowserPage().WebBrowserMainBrowseUrl(url); };
    services.placeColumnPicker = [&form](TFormDBHtml* picker) {
        // Over the record panel: its grid's font, the panel's size.
        if (QWidget* grid = form.Panels().RecordGrid()) {
            picker->CheckListBoxHtml->setFont(grid->font());
            picker->AlignOn = grid;
        }
        if (QWidget* panel = form.Panels().RecordArea(); panel && panel->isVisible()) {
            const int width = panel->width() > 200 ? panel->width() : picker->width();
            picker->resize(width, std::max(panel->height(), picker->minimumSizeHint().height()));
        }
    };
    services.onlyThisProject = [&form] { return form.Streams() && form.Streams()->IsOnlyThisPrnr(); };
    services.setWorkMemo = [&form](const QString& text) {
        if (QPlainTextEdit* memo = form.Panels().Memo1())
            memo->setPlainText(text);
    };
    services.showGridPage = [&form] { form.Panels().ShowGridPage(); };
    services.showFilterOn = [&form] {
        if (TTextSearchBar* bar = form.TextSearchBar())
            bar->ShowFilterSwitch(true);
    };
    services.showWebIndex = [&form] {
        if (QToolBox* bar = form.ReportsWidgets().navBar)
            if (QWidget* page = form.Panels().NavPane(TFormPIndex::kNavWebIndex))
                bar->setCurrentWidget(page);
    };
    services.recordFileMade = [&form](const QString& file) {
        form.RecordFileList().TreeviewFilesAddFile(file);
        form.RecordFileList().ShowRecordFiles(true);
    };
    services.contactsSelected = [&form] {
        TContactPanel* contacts = form.Panels().Contacts();
        return contacts && contacts->ContactsSelected();
    };
    services.mailSelectedContacts = [&form] {
        if (TContactPanel* contacts = form.Panels().Contacts())
            contacts->Stuurmail();
    };
    services.parent = &form;

    TWebAccessServices accessServices;
    accessServices.webIndexChanged = [&form] { form.Portal().SetChanged(PortalTree::WebIndex); };
    accessServices.webIndexMayBeDiscarded = [&form] { return form.Portal().CheckVTnavSavedAct(); };
    accessServices.loadDefaultWebIndex = [&form] { form.Portal().DefaultWebmenu1Click(); };
    accessServices.browse = [&form](const QString& url) {
        form.BrowserPage().ShowPage();
        form.BrowserPage().WebBrowserMainBrowseUrl(url);
    };
    auto* access = new TWebAccess(services, std::move(accessServices), &form);
    access->setObjectName(QStringLiteral("PortalWebAccess"));
    auto* publishing = new TPortalPublishing(std::move(services), &form);
    publishing->setObjectName(QStringLiteral("PortalPublishing"));
    form.Portal().SetPublishing(publishing);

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
                popup->insertActions(save,
                                     {access->ActionVTnavLoadMenuaccesTxt, access->ActionWebmenuAddAccess,
                                      publishing->ActionVTwebmenuLock, publishing->ActionVTnavPublishAsTheme,
                                      publishing->ActionVTnav2Indexleft, publishing->ActionVTnavToBSmenu,
                                      publishing->ActionVTnavCreate});
                popup->insertSeparator(save);
                // The default web menu beside the template's open command.
                QAction* open = form.Portal().Command(QStringLiteral("VTnavFileOpen"));
                popup->insertAction(open && open->associatedObjects().contains(popup) ? open : save,
                                    access->ActionVTnavLoadDefault);
            }
    // "Publiceren" of the web index publishes the project.
    if (QAction* publish = form.Panels().WebIndexPublishAction()) {
        publish->setToolTip(QStringLiteral("Open FormPubl"));
        QObject::connect(publish, &QAction::triggered, publishing->ActionUpload, &QAction::trigger);
        if (QAction* save = form.Portal().Command(QStringLiteral("VTnavFileSave")))
            for (QObject* holder : save->associatedObjects())
                if (auto* popup = qobject_cast<QMenu*>(holder))
                    popup->insertAction(save, publish);
    }
    *publishActions = new TPublishActions(form, *publishing, *access, menu);
    auto* links = new TTreeLinks(form);
    new TWebIndexServer(form, *publishing, *links, menu);
    // Before the reports, which come just before "Help".
    QAction* before = nullptr;
    if (TReportsUi* reports = form.Reports(); reports && reports->Menu())
        before = reports->Menu()->menuAction();
    for (QAction* a : bar->actions())
        if (!before && a->text() == QLatin1String("&Help"))
            before = a;
    bar->insertMenu(before, menu);

    // The column picker follows each stream query.
    form.Portal().SetListboxToTab = [publishing] { publishing->FormDBHtmlSetListboxToTab(); };
    // The grid filter on a theme, asked for by the stream switching.
    form.Portal().FilterGridOnTheme = [&form, datamodule](const QString& theme) {
        if (!datamodule || !form.Streams())
            return;
        Dataset& query = datamodule->QueryTavo;
        const int count = DBFilterSetToTheme(query, form.Streams()->Tabname(), theme);
        form.Status().Userinfo(QStringLiteral("Filter=\"%1\" : %2 items").arg(query.Filter()).arg(count));
    };
    return {publishing, access};
}

} // namespace tavo
