/*
 * Sends the portal's web index tree to the web server as menu pages and folders. The constructor
 * hangs the actions in the popups, the tool bar and the expert page. Apart from
 * VTNavFtpDirsToMemoClick, the click methods follow one path: get the publisher window, copy the
 * tree into a local menu model with webIndexMenu, then hand that model to the building and
 * publishing steps. The model lives for one call, so each run takes the tree as it stands at that
 * moment. The publisher window is shared state, so the project is set on it again before folders
 * or pages are sent.
 */
#include "mainwindow/webindexserver_ui.h"

#include "communication/auxdialogs_ui.h"
#include "foundation/tavostyle_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/htmltools_ui.h"
#include "mainwindow/portalmenu_ui.h"
#include "mainwindow/treelinks_ui.h"
#include "mainwindow/windowpanels_ui.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "webportal/formthemetreecheck_ui.h"
#include "webportal/linkroutines.h"
#include "webportal/linktreedocument.h"
#include "webportal/linktreeservices.h"
#include "webportal/menuframesite.h"
#include "webportal/portalpublishing_ui.h"
#include "webportal/treepanels_ui.h"
#include "webportal/webmenus.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolBox>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace tavo {

namespace {

// An empty path becomes "/" and not "", which is why ServerFoldersOf tests for more than one
// character before it replaces the root.
QString withSlash(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

// Only the text of the first column is carried over, depth first and in row order; other data of
// the model's items does not reach the tree.
void modelToTree(const QStandardItemModel& menu, QTreeWidget* tree)
{
    tree->clear();
    // A std::function is used because the lambda calls itself by name. It captures by reference,
    // which holds because it runs only inside this call.
    std::function<void(const QStandardItem*, QTreeWidgetItem*)> copy = [&](const QStandardItem* from,
                                                                           QTreeWidgetItem* to) {
        for (int r = 0; r < from->rowCount(); ++r) {
            const QStandardItem* child = from->child(r);
            // A null parent marks the top level: children of the invisible root attach to the tree
            // itself, deeper ones to the item just made for their parent.
            auto* item =
                to ? new QTreeWidgetItem(to, {child->text()}) : new QTreeWidgetItem(tree, {child->text()});
            copy(child, item);
        }
    };
    copy(menu.invisibleRootItem(), nullptr);
    tree->expandAll();
}

} // namespace

// The form becomes the QObject parent and so destroys this object. The form and publishing are
// kept as references and must outlive it; links is not stored, only captured by a connection.
// portalMenu may be null.
TWebIndexServer::TWebIndexServer(TFormPIndex& form, TPortalPublishing& publishing, TTreeLinks& links,
                                 QMenu* portalMenu)
    : QObject(&form), m_form(form), m_publishing(publishing)
{
    setObjectName(QStringLiteral("WebIndexServer"));
    auto make = [this](const QString& caption, const char* name, const QString& hint, auto run) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    ActionVTnavToTreeview =
        make(QStringLiteral("Index naar Themalijst"), "VTnavToTreeview",
             QStringLiteral("Webindex in de themalijst tonen, dan webmappen en menupagina's publiceren"),
             [this] { VTnavToTreeviewClick(); });
    ActionVTNavFtpDirsToMemo = make(QStringLiteral("VTNavFtpDirsToMemo"), "VTNavFtpDirsToMemo",
                                    QStringLiteral("De mappen van de webindex op de webserver maken"),
                                    [this] { VTNavFtpDirsToMemoClick(); });
    ActionWebmenuFill =
        make(QStringLiteral("Webmenu vullen"), "ActionWebmenuFill",
             QStringLiteral("Vul de webmappen met de webindex"), [this] { ActionWebmenuFillExecute(); });

    // The web index's popup: the second step of publishing (the portal's
    // pages) together, the server tools for experts.
    if (QAction* save = form.Portal().Command(QStringLiteral("VTnavFileSave")))
        for (QObject* holder : save->associatedObjects())
            if (auto* popup = qobject_cast<QMenu*>(holder)) {
                // Runs for each menu that holds the save action, so every such popup gets its own
                // two submenus while the actions inside them stay shared.
                popup->addSeparator();
                QMenu* publish = popup->addMenu(QStringLiteral("Publiceren (2)"));
                publish->setObjectName(QStringLiteral("MenuVTnavPublish"));
                // A QMenu does not show the tool tips of its actions by default, so the hints
                // would stay unseen without this.
                publish->setToolTipsVisible(true);
                publish->addActions({publishing.ActionUpload, publishing.ActionCreateWebNav,
                                     publishing.ActionVTNavToBS4, publishing.ActionVTnavSitemap,
                                     publishing.ActionPublishAsTheme, publishing.ActionVTnav2MenuAccesTxt});
                QMenu* more = popup->addMenu(QStringLiteral("Meer (expert)"));
                more->setObjectName(QStringLiteral("MenuVTnavExpert"));
                more->setToolTipsVisible(true);
                more->addActions({ActionVTnavToTreeview, ActionWebmenuFill, ActionVTNavFtpDirsToMemo});
                more->addActions({publishing.ActionHtmlThisPrnrMenu, publishing.ActionWebCreateMenuDirs});
            }
    if (portalMenu)
        portalMenu->addAction(ActionWebmenuFill);
    // The collection's marking: the register records its items link, beside
    // the documents it links.
    if (QAction* docs = form.Portal().Command(QStringLiteral("ActionVTMarkLinkedDocs")))
        for (QObject* holder : docs->associatedObjects())
            if (auto* popup = qobject_cast<QMenu*>(holder)) {
                const QList<QAction*> items = popup->actions();
                const qsizetype at = items.indexOf(docs);
                // The new action goes right after docs. When docs is the last entry, say index 2
                // of 3, value(3) gives null and insertAction with null appends at the end.
                popup->insertAction(items.value(at + 1), publishing.ActionVTMarkLinkedRecords);
            }

    // The web index's tool bar: besides its editing, the portal's making,
    // publishing and locking.
    {
        TTreePanels& portal = form.Portal();
        const struct
        {
            QAction* action;
            const char* icon;
        } tools[] = {{publishing.ActionCreateWebNav, "view-list-symbolic"},
                     {publishing.ActionUpload, "document-send"},
                     {publishing.ActionVTwebmenuLock, "system-lock-screen"}};
        portal.AddToolBarAction(PortalTree::WebIndex, nullptr);
        for (const auto& tool : tools)
            if (tool.action) {
                // An icon that the action already has is kept; the theme icon only fills a gap.
                if (tool.action->icon().isNull())
                    tool.action->setIcon(DeferredThemeIcon(QString::fromLatin1(tool.icon)));
                portal.AddToolBarAction(PortalTree::WebIndex, tool.action);
            }
        // The help on publishing is made with the browser's tools, after the
        // portal's commands: it joins the bar once the window stands.
        QTimer::singleShot(0, this, [this] {
            // Either the HTML tools or their help action may be absent, and then the bar simply
            // goes without it. The timer has this object as context, so nothing runs if the object
            // is gone before it fires.
            if (QAction* help = m_form.HtmlTools() ? m_form.HtmlTools()->ActionWWWhelpPubliceren : nullptr) {
                if (help->icon().isNull())
                    help->setIcon(DeferredThemeIcon(QStringLiteral("help-browser")));
                m_form.Portal().AddToolBarAction(PortalTree::WebIndex, help);
            }
        });
    }
    if (QToolBox* bar = form.ReportsWidgets().navBar)
        if (QWidget* page = form.Panels().NavPane(TFormPIndex::kNavWebIndex))
            bar->setItemToolTip(bar->indexOf(page), QStringLiteral("Index projectportaal"));

    // The web index's home item opens the portal's home-page editor; a local
    // document's link shows its record.
    connect(&form.Portal(), &TTreePanels::homepageEditRequested, &publishing,
            [&publishing] { publishing.PublishHomepageEdit(); });
    // With links as the receiver the connection ends when that object does. A link for which no
    // record is found is still reported, on the status line.
    connect(&form.Portal(), &TTreePanels::linkedDocRequested, &links, [&form, &links](const QString& link) {
        if (!links.FindLinkedDoc(link))
            form.Status().Userinfo(QStringLiteral("Lokaal document: ") + link);
    });

    // The expert page's buttons of the web index (put there when the page is made).
    form.WithExpertTools([this](QWidget* bar) {
        // The buttons are added only when the bar has a horizontal box layout. This callback can
        // run after the constructor has returned, so it captures this object and not the
        // constructor's parameters.
        if (auto* layout = qobject_cast<QHBoxLayout*>(bar->layout())) {
            // With four entries in the row, the last being the stretch, a new button goes in at
            // index 3, so the buttons stand in the order of the calls below. qMax keeps the index
            // at 0 for an empty row.
            auto button = [this, bar, layout](const char* name, const QString& caption, const QString& hint,
                                              auto run) {
                auto* b = new QPushButton(caption, bar);
                b->setObjectName(QString::fromLatin1(name));
                b->setToolTip(hint);
                connect(b, &QPushButton::clicked, this, run);
                // before the stretch that closes the row
                layout->insertWidget(qMax(0, layout->count() - 1), b);
            };
            button("BtnVTtavo2MenuTree", QStringLiteral("BtnVTtavo2MenuTree"),
                   QStringLiteral("VTnav2MenuTree"), [this] { BtnVTtavoToMenuClick(); });
            button("CreateWebmenu", QStringLiteral("CreateWebmenu"), QStringLiteral("HtmlThisPrnrMenuToFtp"),
                   [this] { BtnCreateWebmenuClick(); });
            button("BtnDlgThemeTreeTest", QStringLiteral("Themetreetest"), QStringLiteral("Themetreetest"),
                   [this] { ShowThemeTreeCheck(&m_form); });
        }
    });
}

// With web root "/Srv/www" and FTP root "/htdocs", the folder "/SRV/www/A1/" becomes
// "/srv/www/a1/" and then "/htdocs/a1/". The match ignores case because the folder is lower-cased
// and the root is not; the FTP root keeps its own spelling.
QStringList TWebIndexServer::ServerFoldersOf(const QStringList& webFolders, const QString& webRoot,
                                             const QString& ftpRoot)
{
    const QString web = withSlash(webRoot.trimmed());
    const QString ftp = withSlash(ftpRoot.trimmed());
    QStringList folders;
    for (QString folder : webFolders) {
        folder = folder.toLower();
        // An empty web root has become "/", and replacing that would hit every slash in the path.
        // The links then stay as they are, apart from the lower case.
        if (web.size() > 1)
            folder.replace(web, ftp, Qt::CaseInsensitive);
        folders << folder;
    }
    // Sorting also puts a parent before its children, "/a/" before "/a/b/", and
    // VTNavFtpDirsToMemoClick makes the folders in this order.
    folders.sort();
    folders.removeDuplicates();
    return folders;
}

bool TWebIndexServer::webIndexMenu(QStandardItemModel& menu)
{
    VTToTreeView(m_form.Portal().WebIndex().tree, menu);
    // Must come before the row count is tested, so that an index left without rows by this step
    // counts as having no menu.
    RemoveHiddenLeaves(menu);
    if (m_form.CurrentProject().Prnr().isEmpty() || menu.rowCount() == 0) {
        ShowTimedMessage(QStringLiteral("Geen webindex voor dit project"));
        return false;
    }
    return true;
}

// Returns the folders asked for, not those confirmed by the server. The list is empty when there
// is no publisher window.
QStringList TWebIndexServer::makeFolders(const QStandardItemModel& menu)
{
    TFormTavoFTP* ftp = PortalPublisher(m_form);
    if (!ftp)
        return {};
    const QString prnr = m_form.CurrentProject().Prnr();
    ftp->FtpPrnrSet(prnr);
    // An FTP root "/htdocs" and project "1234" give the base "/htdocs/1234/" under which the
    // menu's folders are named.
    const QStringList folders =
        PublishCreateTreeDirs(withSlash(m_form.Paths().GetFtpRoot()) + prnr + u'/', menu);
    ftp->PublishDirlist(ftp->EditFTPdir->text(), folders);
    m_form.Status().Userinfo(QStringLiteral("Creating Webmenu finished: %1 mappen").arg(folders.size()));
    return folders;
}

// The empty list stands for no publisher, nothing built and failed publishing alike, so a caller
// can test for success but not tell the causes apart.
QStringList TWebIndexServer::publishMenuPages(QStandardItemModel& menu)
{
    TFormTavoFTP* ftp = PortalPublisher(m_form);
    if (!ftp)
        return {};
    const QStringList files = m_publishing.ClassicMenuSiteFromTree(menu);
    if (files.isEmpty())
        return {};
    // The refresh follows the build, so it can take in the pages just made, and PublishAuto comes
    // last, once the project is set.
    ftp->ListViewFilenamesRefresh();
    ftp->FtpPrnrSet(m_form.CurrentProject().Prnr());
    if (!ftp->PublishAuto())
        return {};
    return files;
}

// The pages flag decides how far the run goes and also what comes back: published files when true,
// requested server folders when false.
QStringList TWebIndexServer::throughPicker(bool pages)
{
    TFormTavoFTP* ftp = PortalPublisher(m_form);
    QStandardItemModel menu;
    if (!ftp) {
        ShowTimedMessage(QStringLiteral("Geen publicatievenster"));
        return {};
    }
    if (!webIndexMenu(menu))
        return {};
    auto* pick = m_form.AuxiliaryForms().Get<TFormThemePick>();
    // Declared outside the if so that a picker made here lives through the dialog and is destroyed
    // on return. A picker from the auxiliary forms is only borrowed.
    std::unique_ptr<TFormThemePick> own;
    if (!pick) {
        own = std::make_unique<TFormThemePick>(&m_form);
        pick = own.get();
    }
    // Clears whatever an earlier use left in a borrowed picker before the current menu goes in.
    modelToTree(menu, pick->TreeViewSel);
    pick->LabelSelected->setText(QStringLiteral("<Kies Menu>"));
    // Nothing goes to the server unless the user agrees with the menu.
    if (pick->exec() != QDialog::Accepted)
        return {};
    // The item selected in the picker is not read: accepting sends the whole menu. The folders go
    // first, so that they are requested before the pages that follow.
    const QStringList folders = makeFolders(menu);
    if (!pages)
        return folders;
    // When this step fails, the folders requested above are not taken back; the empty result
    // speaks for the pages only.
    const QStringList files = publishMenuPages(menu);
    if (files.isEmpty())
        ShowTimedMessage(QStringLiteral("Publiceren van de menupagina's niet gelukt"));
    else if (ftp->CheckBoxCloseWhenReady->isChecked())
        ShowTimedMessage(QStringLiteral("Finished publishing"));
    return files;
}

QStringList TWebIndexServer::VTnavToTreeviewClick()
{
    return throughPicker(true);
}

QStringList TWebIndexServer::BtnVTtavoToMenuClick()
{
    return throughPicker(false);
}

// The publisher is tested before the tree is read, so a missing window gives its own message and
// not the one about a missing index.
QStringList TWebIndexServer::ActionWebmenuFillExecute()
{
    QStandardItemModel menu;
    if (!PortalPublisher(m_form)) {
        ShowTimedMessage(QStringLiteral("Geen publicatievenster"));
        return {};
    }
    if (!webIndexMenu(menu))
        return {};
    return publishMenuPages(menu);
}

QStringList TWebIndexServer::BtnCreateWebmenuClick()
{
    QStandardItemModel menu;
    TFormTavoFTP* ftp = PortalPublisher(m_form);
    if (!ftp) {
        ShowTimedMessage(QStringLiteral("Geen publicatievenster"));
        return {};
    }
    if (!webIndexMenu(menu))
        return {};
    const QStringList files = m_publishing.ClassicMenuSiteFromTree(menu);
    // Sits between building and publishing, and also appears when nothing was built, because the
    // emptiness test comes after it.
    ShowMessage(QStringLiteral("ButtonCreateWebmenuclick zou niet moeten"));
    if (files.isEmpty())
        return {};
    ftp->ListViewFilenamesRefresh();
    ftp->FtpPrnrSet(m_form.CurrentProject().Prnr());
    return ftp->PublishAuto() ? files : QStringList();
}

// Works without the menu model: the folder paths come straight from the tree nodes, so
// RemoveHiddenLeaves plays no part here.
QStringList TWebIndexServer::VTNavFtpDirsToMemoClick()
{
    TFormTavoFTP* ftp = PortalPublisher(m_form);
    const QString prnr = m_form.CurrentProject().Prnr();
    if (!ftp || prnr.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen project of publicatievenster"));
        return {};
    }
    ftp->FtpPrnrSet(prnr);
    QStringList web;
    VTAddFolders(m_form.Portal().WebIndex().tree, web);
    const QString ftpRoot = m_form.Paths().GetFtpRoot();
    const QStringList folders = ServerFoldersOf(web, m_form.Settings().ThisSystem.Get().HttpWWWroot, ftpRoot);
    // The list is shown before connecting, so the user has it, and the caller gets it back, even
    // when the server cannot be reached.
    m_form.Status().SetMemo1(folders);
    if (!ftp->Tryconnect())
        return folders;
    // Links of other sites stay in the list but get no folder here.
    const QString root = withSlash(ftpRoot.trimmed());
    int made = 0;
    for (const QString& folder : folders)
        if (folder.startsWith(root) && folder.size() > root.size() && ftp->CreateADir(folder))
            ++made;
    // The second number counts the whole list, including entries the loop passes over, so 3/5 does
    // not by itself mean two failures.
    m_form.Status().Userinfo(QStringLiteral("%1/%2 webmappen gemaakt").arg(made).arg(folders.size()));
    return folders;
}

} // namespace tavo
