#include "mainwindow/portalmenu_ui.h"

#include "communication/contactpanel_ui.h"
#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "database/projectselection_ui.h"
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
#include <QTabWidget>
#include <QToolBox>

namespace tavo {

TFormTavoFTP* PortalPublisher(TFormPIndex& form)
{
    return form.AuxiliaryForms().Get<TFormTavoFTP>();
}

namespace {

TFormTavoFTP* publisher(TFormPIndex& form)
{
    return PortalPublisher(form);
}

// Opens the publisher on the project with the rows to send selected: the
// newer files by the server dates it knows, or every row. The transfer is
// started by the user on that window.
bool showPublisher(TFormPIndex& form, bool onlyNewer)
{
    TFormTavoFTP* ftp = publisher(form);
    if (!ftp)
        return false;
    int selected = 0;
    if (onlyNewer) {
        selected = ftp->ListViewFilenamesSelectNewer();
    } else {
        for (TUploadRow& row : ftp->list.view.rows)
            row.selected = row.checked = true;
        selected = ftp->list.Count();
        ftp->ListViewFilenamesRefresh();
    }
    ShowTimedMessage(QStringLiteral("%1/%2 files publiceren").arg(selected).arg(ftp->list.Count()));
    if (selected == 0) {
        if (ftp->isVisible())
            ftp->close();
        return false;
    }
    ftp->FTPPrnrSetDefault(GetCurrentPrnr());
    ftp->show();
    ftp->raise();
    return true;
}

} // namespace

TPortalPublishing* InstallPortalMenu(TFormPIndex& form)
{
    TPortalPublishingServices services;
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
    services.labelZoek = [&form] {
        const auto* label = form.findChild<QLabel*>(QStringLiteral("LabelZoek"));
        return label ? label->text() : QString();
    };
    services.status = [&form](const QString& text) { form.Status().Userinfo(text); };
    services.log = [&form](const QString& text) { form.Status().MemoLogLine(text); };
    services.uploadList = [&form]() -> TUploadList* {
        TFormTavoFTP* ftp = publisher(form);
        return ftp ? &ftp->list : nullptr;
    };
    services.showPublisher = [&form](bool onlyNewer) { return showPublisher(form, onlyNewer); };
    services.showPage = [&form](const QString& file) {
        if (file.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)) {
            form.BrowserPage().WebBrowserMainBrowseLocalPage(file);
        }
    };
    services.webIndex = [&form]() -> TLinkTree* { return &form.Portal().WebIndex().tree; };
    services.collection = [&form]() -> TLinkTree* { return &form.Portal().Collection().tree; };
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
    services.uploadProject = [&form] {
        TFormTavoFTP* ftp = publisher(form);
        if (!ftp)
            return false;
        ftp->ListViewFilenamesRefresh();
        if (!ftp->FTPPrnrInit(GetCurrentPrnr())) {
            ftp->show();
            return false;
        }
        // The list keeps the rows of earlier publishes, ticked when they
        // went; what goes now is what is newer than the server's copy.
        for (TUploadRow& row : ftp->list.view.rows)
            row.checked = false;
        const int selected = ftp->ListViewFilenamesSelectNewer();
        form.Status().Userinfo(QStringLiteral("%1/%2 files publiceren").arg(selected).arg(ftp->list.Count()));
        ShowTimedMessage(QStringLiteral("%1/%2 files publiceren").arg(selected).arg(ftp->list.Count()));
        if (ftp->CheckBoxCloseWhenReady->isChecked())
            return ftp->Publishupdate();
        ftp->show();
        ftp->raise();
        return true;
    };
    services.makeServerFolders = [&form](const QStringList& folders) {
        TFormTavoFTP* ftp = publisher(form);
        if (!ftp || !ftp->FTPPrnrInit(GetCurrentPrnr())) {
            ShowTimedMessage(QStringLiteral("Geen verbinding met de webserver"));
            return 0;
        }
        const QString location = ftp->EditFTPdir->text();
        int made = 0;
        for (const QString& folder : folders) {
            // Each level in turn; a folder that is there already counts.
            QString path = location;
            bool ok = true;
            for (const QString& segment : folder.split(u'/', Qt::SkipEmptyParts)) {
                path += u'/' + segment;
                QList<FtpEntry> entries;
                if (!ftp->IdFTP1.List(path, entries))
                    ok = ftp->IdFTP1.MakeDir(path) && ok;
            }
            made += ok ? 1 : 0;
        }
        return made;
    };
    services.removeServerFiles = [&form](const QStringList& targets) {
        TFormTavoFTP* ftp = publisher(form);
        if (!ftp || !ftp->FTPPrnrInit(GetCurrentPrnr()))
            return 0;
        const QString location = ftp->EditFTPdir->text();
        int removed = 0;
        for (const QString& target : targets)
            removed += ftp->IdFTP1.DeleteFile(location + u'/' + target) ? 1 : 0;
        return removed;
    };
    services.publishContacts = [&form] {
        if (auto* actions = form.findChild<TPublishActions*>())
            actions->ActionPublishContactsExecute();
    };
    services.grid = [grid]() -> TDBGrid* { return grid ? grid->DBGrid1 : nullptr; };
    services.columnPicker = [&form]() -> TFormDBHtml* { return form.AuxiliaryForms().Get<TFormDBHtml>(); };
    services.madeColumnPicker = [&form] { return form.AuxiliaryForms().Made<TFormDBHtml>(); };
    services.publDocFilename = [&form](const QString& name) {
        return form.DocumentNames()->GetPublDocFilename(QString(), name);
    };
    services.addToImportList = [&form](const QString& file) {
        if (auto* imports = form.findChild<TImportList*>())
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
        auto* imports = form.findChild<TImportList*>();
        const QStringList files = imports ? imports->SelectedFiles() : QStringList();
        return files.value(0);
    };
    services.searchFor = [&form](const QString& text) {
        if (auto* box = form.findChild<QComboBox*>(QStringLiteral("ComboboxTextSearch")))
            box->setEditText(text);
    };
    services.setProjectItemFilter = [&form](const QString& set) {
        TVekComboboxList* box =
            form.ProjectSelection() ? form.ProjectSelection()->ComboBoxListPrnr() : nullptr;
        if (box) {
            box->SetItemFilterSet(set);
            box->Refill(false);
        }
    };
    services.showProjects = [&form] { form.TabProjectShowAll(); };
    services.publishToFolder = [&form](const QString& folder) {
        TFormTavoFTP* ftp = publisher(form);
        if (!ftp)
            return false;
        ftp->ListViewFilenamesRefresh();
        ftp->FTPPrnrSetDefault(folder);
        return ftp->PublishAuto();
    };
    services.progressWindow = [&form]() -> TFormInfo* { return form.AuxiliaryForms().Get<TFormInfo>(); };
    services.searchText = [&form] {
        auto* box = form.findChild<QComboBox*>(QStringLiteral("ComboboxTextSearch"));
        return box ? box->currentText() : QString();
    };
    services.browse = [&form](const QString& url) { form.BrowserPage().WebBrowserMainBrowseUrl(url); };
    services.placeColumnPicker = [&form](TFormDBHtml* picker) {
        // Over the record panel: its grid's font, the panel's size.
        if (auto* grid = form.findChild<QWidget*>(QStringLiteral("StringGridDB"))) {
            picker->CheckListBoxHtml->setFont(grid->font());
            picker->AlignOn = grid;
        }
        if (auto* panel = form.findChild<QWidget*>(QStringLiteral("PanelDBright"));
            panel && panel->isVisible()) {
            const int width = panel->width() > 200 ? panel->width() : picker->width();
            picker->resize(width, std::max(panel->height(), picker->minimumSizeHint().height()));
        }
    };
    services.onlyThisProject = [&form] { return form.Streams() && form.Streams()->IsOnlyThisPrnr(); };
    services.setWorkMemo = [&form](const QString& text) {
        if (auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
            memo->setPlainText(text);
    };
    services.showGridPage = [&form] {
        if (auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain")))
            if (auto* grid = pages->findChild<QWidget*>(QStringLiteral("TabSheetDBGrid")))
                pages->setCurrentWidget(grid);
    };
    services.showFilterOn = [&form] {
        if (TTextSearchBar* bar = form.TextSearchBar())
            bar->ShowFilterSwitch(true);
    };
    services.showWebIndex = [&form] {
        if (QToolBox* bar = form.ReportsWidgets().navBar)
            if (auto* page = bar->findChild<QWidget*>(QStringLiteral("AdvNavBarPanelVTnav")))
                bar->setCurrentWidget(page);
    };
    services.webIndexClick = [&form] {
        // An empty index has no item to follow (a click would offer a start
        // of a new one in a menu of its own).
        if (!form.Portal().WebIndex().tree.isEmpty())
            form.Portal().Click(PortalTree::WebIndex, Qt::NoModifier);
    };
    services.webIndexWizard = [&form] { form.Portal().VTnavWizzard(); };
    services.saveWebIndex = [&form]() -> QString {
        // The grid page in front, as the wizard's last step shows it.
        if (!form.Portal().SaveTree(PortalTree::WebIndex))
            return {};
        return form.Portal().WebIndex().FileName;
    };
    services.recordFileMade = [&form](const QString& file) {
        form.RecordFileList().TreeviewFilesAddFile(file);
        form.RecordFileList().ShowRecordFiles(true);
    };
    services.contactsSelected = [&form] {
        auto* contacts = form.findChild<TContactPanel*>();
        return contacts && contacts->ContactsSelected();
    };
    services.mailSelectedContacts = [&form] {
        if (auto* contacts = form.findChild<TContactPanel*>())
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
    if (QAction* publish = form.findChild<QAction*>(QStringLiteral("ActionVTnavPublish"))) {
        publish->setToolTip(QStringLiteral("Open FormPubl"));
        QObject::connect(publish, &QAction::triggered, publishing->ActionUpload, &QAction::trigger);
        if (QAction* save = form.Portal().Command(QStringLiteral("VTnavFileSave")))
            for (QObject* holder : save->associatedObjects())
                if (auto* popup = qobject_cast<QMenu*>(holder))
                    popup->insertAction(save, publish);
    }
    new TPublishActions(form, menu);
    new TTreeLinks(form);
    new TWebIndexServer(form, menu);
    // Before the reports, which come just before "Help".
    QAction* before = nullptr;
    if (auto* reports = bar->findChild<QMenu*>(QStringLiteral("MenuRapporten")))
        before = reports->menuAction();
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
    return publishing;
}

} // namespace tavo
