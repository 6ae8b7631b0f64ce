/*
 * Fills in the window's popup menus and adjusts them each time they are about to open.
 * CreateActions looks up the window's commands by object name, builds the screen menu, extends the
 * web index's and the collection's menus, and connects the aboutToShow handlers that set
 * visibility, checks and enabling. Commands are shared QAction objects: putting one in a further
 * menu makes no copy, so its text, visibility and enabled state change wherever it is offered. The
 * web index's menu gets a provisional layout at build time and its final grouping at its first
 * opening, when names are looked up again. Most collaborators may be null, and the part that needs
 * one is then skipped.
 */
#include "mainwindow/windowmenus_ui.h"

#include "mainwindow/browserpage_ui.h"
#include "mainwindow/windowstatus_ui.h"

#include "foundation/files.h"
#include "foundation/menuvisibility_ui.h"
#include "foundation/objectnames.h"
#include "platform/hooks.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "webportal/linkroutines.h"
#include "webportal/linktreedocument.h"
#include "webportal/navlists.h"
#include "webportal/treepanels_ui.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QTreeView>

namespace tavo {

namespace {

// The window's commands the screen menu and the web index's menu take when
// they are built.
const char* const kScreenViews[] = {"ActionShowIndex", "ActionShowToolbarTop"};
// Kept apart from the two lists because it goes after "Browsermenu", which is created here and not
// looked up; the lists' own order is the order in the menu.
const char kScreenBars[] = "ActionOnderhoudMenuBars";
const char* const kScreenLayouts[] = {"ActionDisplayLayoutStandard",   "ActionDisplayLayoutBare",
                                      "ActionDisplayLayoutFullScreen", "ActionDisplayLayoutKnowledge",
                                      "ActionDisplayLayoutRecording",  "ActionDisplayDarkmode"};
const char kWebIndexPublish[] = "ActionVTnavPublish";
const char* const kWebIndexPreparation[] = {"ActionWebmenuWizzard", "ActionVTnavLoadDefault", "VTnavFileOpen",
                                            "ActionVTnavLoadMenuaccesTxt"};

} // namespace

// Only the pointers in parts are copied, so the objects they point to must outlive their use here.
// The menu members stay null until CreateActions has run.
TWindowMenus::TWindowMenus(const TWindowMenuParts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
}

// Looks in three places: the entries gathered by CreateActions, then the window's children, then
// the actions offered in the window's menus. An entry stored as null skips the second step, since
// that search has already failed, but still gets the third. Returns null when the name is found
// nowhere, so callers have to test the result.
QAction* TWindowMenus::named(const char* name) const
{
    if (!m_parts.window)
        return nullptr;
    const QString wanted = QString::fromLatin1(name);
    const auto found = m_found.constFind(wanted);
    if (QAction* action =
            found != m_found.cend() ? found.value() : m_parts.window->findChild<QAction*>(wanted))
        return action;
    // Commands kept by an object of their own are found where they are offered.
    for (const QMenu* menu : m_parts.window->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->objectName() == wanted)
                return action;
    return nullptr;
}

QMenu* TWindowMenus::treePopup(PortalTree tree) const
{
    // With a portal its answer is final, even a null one; the search by object name serves only a
    // window without a portal.
    if (m_parts.portal)
        return m_parts.portal->Popup(tree);
    return m_parts.window ? m_parts.window->findChild<QMenu*>(tree == PortalTree::Collection
                                                                  ? QStringLiteral("PopupMenuVT")
                                                                  : QStringLiteral("PopupMenuVTnav"))
                          : nullptr;
}

void TWindowMenus::CreateActions()
{
    if (m_parts.window) {
        QStringList names;
        for (const char* name : kScreenViews)
            names << QString::fromLatin1(name);
        names << QString::fromLatin1(kScreenBars);
        for (const char* name : kScreenLayouts)
            names << QString::fromLatin1(name);
        names << QString::fromLatin1(kWebIndexPublish);
        for (const char* name : kWebIndexPreparation)
            names << QString::fromLatin1(name);
        // The result is read by position, so found[i] has to belong to names[i]. The meta-object
        // argument restricts the search to actions, which the static_cast below relies on.
        const QList<QObject*> found = FindChildrenNamed(m_parts.window, names, QAction::staticMetaObject);
        for (qsizetype i = 0; i < names.size(); ++i)
            m_found.insert(names[i], static_cast<QAction*>(found[i]));
    }
    // The builders have to run before m_found is cleared, because named() reads it. Entries kept
    // longer could dangle once an action is deleted.
    buildScreenMenu();
    buildWebIndexMenu();
    buildCollectionMore();
    // Later look-ups see the window as it is then.
    m_found.clear();
    if (m_parts.gridPopup)
        connect(m_parts.gridPopup, &QMenu::aboutToShow, this, [this] { PopupMenuDBGridPopup(); });
}

// ---- the screen menu ----

void TWindowMenus::buildScreenMenu()
{
    ActionShowWebmenu = new QAction(QStringLiteral("Browsermenu"), m_parts.window);
    ActionShowWebmenu->setObjectName(QStringLiteral("ActionShowWebmenu"));
    ActionShowWebmenu->setToolTip(QStringLiteral("De werkbalk van de browser tonen of verbergen"));
    ActionShowWebmenu->setCheckable(true);
    ActionShowWebmenu->setChecked(true);
    // triggered fires on a user's choice but not on setChecked, so PopupMenuScreenPopup can bring
    // the check mark up to date without showing or hiding the bar or writing a status line.
    connect(ActionShowWebmenu, &QAction::triggered, this, [this](bool on) {
        if (QToolBar* bar = m_parts.browser ? m_parts.browser->NavigationBar() : nullptr)
            bar->setVisible(on);
        if (m_parts.status)
            m_parts.status->Userinfo(on ? QStringLiteral("Browsermenu getoond")
                                        : QStringLiteral("Browsermenu verborgen"));
    });
    if (m_parts.viewMenu)
        m_parts.viewMenu->addAction(ActionShowWebmenu);

    PopupMenuScreen = new QMenu(m_parts.window);
    PopupMenuScreen->setObjectName(QStringLiteral("PopupMenuScreen"));
    for (const char* name : kScreenViews)
        if (QAction* a = named(name))
            PopupMenuScreen->addAction(a);
    PopupMenuScreen->addAction(ActionShowWebmenu);
    if (QAction* bars = named(kScreenBars))
        PopupMenuScreen->addAction(bars);
    PopupMenuScreen->addSeparator();
    for (const char* name : kScreenLayouts)
        if (QAction* a = named(name))
            PopupMenuScreen->addAction(a);
    connect(PopupMenuScreen, &QMenu::aboutToShow, this, [this] { PopupMenuScreenPopup(); });
    // A click on the menu bar beside its menus opens the screen menu.
    if (m_parts.window)
        m_parts.window->menuBar()->installEventFilter(this);
}

// Handles only a mouse release on the menu bar itself. actionAt takes coordinates local to the
// bar, which position() gives because the bar is the receiver, while popup needs the global ones.
// Returning true consumes the release; a release on a menu title goes on to normal handling.
bool TWindowMenus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && m_parts.window &&
        watched == m_parts.window->menuBar()) {
        auto* bar = m_parts.window->menuBar();
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!bar->actionAt(mouse->position().toPoint())) {
            PopupMenuScreen->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TWindowMenus::PopupMenuScreenPopup()
{
    // Without a browser, or with its page not in front, the command disappears from the menu but
    // keeps its check state.
    ActionShowWebmenu->setVisible(m_parts.browser && m_parts.browser->IsVisible());
    // A browser page not made yet is not made for this: its bar is not
    // hidden until the command hides it, which makes the page.
    if (m_parts.browser && m_parts.browser->IsMade())
        if (QToolBar* bar = m_parts.browser->NavigationBar())
            ActionShowWebmenu->setChecked(!bar->isHidden());
}

// ---- the web index's menu ----

void TWindowMenus::buildWebIndexMenu()
{
    // A null popup ends the build here, leaving FormPublicatie and Voorbereiding1 null; the later
    // methods test for that.
    m_webIndexPopup = treePopup(PortalTree::WebIndex);
    if (!m_webIndexPopup)
        return;
    // Publishing the project's portal ("Publiceren"), once the index has items.
    FormPublicatie = named(kWebIndexPublish);
    // Preparing an empty index: the wizard, the default and template menus
    // and the project's web menu, gathered under one item (each stays in
    // its own place of the menu too).
    Voorbereiding1 = new QMenu(QStringLiteral("Voorbereiding (1)"), m_webIndexPopup);
    Voorbereiding1->setObjectName(QStringLiteral("Voorbereiding1"));
    Voorbereiding1->menuAction()->setObjectName(QStringLiteral("Voorbereiding1Item"));
    for (const char* name : kWebIndexPreparation) {
        QAction* a = named(name);
        if (a)
            Voorbereiding1->addAction(a);
    }
    // The list is taken before anything is inserted, so first is the old top item. Both inserts go
    // before it, which gives Voorbereiding1, separator, old first item. In an empty menu first is
    // null and Qt appends instead.
    const QList<QAction*> items = m_webIndexPopup->actions();
    QAction* first = items.isEmpty() ? nullptr : items.first();
    m_webIndexPopup->insertMenu(first, Voorbereiding1);
    m_webIndexPopup->insertSeparator(first);
    connect(m_webIndexPopup, &QMenu::aboutToShow, this, [this] { PopupMenuVTnavPopup(); });
}

// Empties the popup and refills it group by group. The list before remembers what it held and
// placed what a group has taken; the last loop uses both so that no command is lost.
void TWindowMenus::arrangeWebIndexMenu()
{
    if (!m_webIndexPopup || m_webIndexArranged)
        return;
    m_webIndexArranged = true;
    QMenu* popup = m_webIndexPopup;
    const QList<QAction*> before = popup->actions();
    QList<QAction*> placed;
    // A name that is not found is skipped without a gap. Adding an action to a menu that already
    // holds it moves it to the end, so the order of the calls is the order shown.
    auto put = [&](QMenu* into, const char* name) {
        if (QAction* a = named(name)) {
            into->addAction(a);
            placed << a;
        }
    };
    // Reuses a submenu already made under this name, with its items and its own caption; the
    // caption given here counts only for a new one. Removing a submenu's action from the popup
    // does not delete the submenu, so it can still be found as the popup's child.
    auto submenu = [popup](QMenu* into, const QString& caption, const char* name) {
        QMenu* menu = popup->findChild<QMenu*>(QString::fromLatin1(name));
        if (!menu) {
            menu = new QMenu(caption, popup);
            menu->setObjectName(QString::fromLatin1(name));
        }
        menu->setToolTipsVisible(true);
        if (into)
            into->addMenu(menu);
        return menu;
    };
    // The menu is laid out anew: its own separators go, the commands move.
    for (QAction* a : before) {
        // removeAction only takes the item out of this menu and does not delete it. Separators the
        // popup owns are deleted with deleteLater because the last loop still calls isSeparator on
        // them through before.
        popup->removeAction(a);
        if (a->isSeparator() && a->parent() == popup)
            a->deleteLater();
    }

    // (1) preparing an empty index
    if (Voorbereiding1) {
        for (QAction* a : Voorbereiding1->actions())
            Voorbereiding1->removeAction(a);
        for (const char* name :
             {"ActionWebmenuWizzard", "ActionVTnavLoadDefault", "DefaultWebmenu1", "VTnavFileOpen",
              "VTnavFileSave", "WebmenuReload", "ActionVTnavLoadMenuaccesTxt"})
            put(Voorbereiding1, name);
        popup->addMenu(Voorbereiding1);
        // The submenu's own action was put in the popup by buildWebIndexMenu and so is in before;
        // unless it is noted here, the last loop would move it to the end.
        placed << Voorbereiding1->menuAction();
    }
    popup->addSeparator();
    put(popup, "ActionVTnavPublish");
    put(popup, "ActionPublRemote");

    // the older roads of publishing: the pages one by one, and the locks
    Verouderd = submenu(popup, QStringLiteral("Verouderd"), "MenuVTnavVerouderd");
    placed << Verouderd->menuAction();
    // Looked up but never created: without this submenu Verouderd simply starts with the updates
    // group.
    QMenu* publish = popup->findChild<QMenu*>(QStringLiteral("MenuVTnavPublish"));
    if (publish) {
        Verouderd->addMenu(publish);
        placed << publish->menuAction();
    }
    QMenu* updates = submenu(Verouderd, QStringLiteral("Updates en aanpassing (3)"), "MenuVTnavUpdates");
    for (const char* name : {"ActionAutoWebmenu", "ActionVTnavInsert", "ActionVTnavInsertChildLast",
                             "ActionVTnavSitemap", "VTnav2Indexleft", "ActionVTNavToBS4"})
        put(updates, name);
    QMenu* security = submenu(Verouderd, QStringLiteral("Beveiliging"), "MenuVTnavBeveiliging");
    for (const char* name : {"ActionWebmenuAddAccess", "ActionVTwebmenuLock"})
        put(security, name);

    // requests, exports and the expert's tools
    Extra = submenu(popup, QStringLiteral("Extra"), "MenuVTnavExtra");
    placed << Extra->menuAction();
    for (const char* name :
         {"ActionVTnavRequestAccess", "ActionVTnavPublishAsTheme", "ActionVTnav2MenuAccesTxt"})
        put(Extra, name);
    if (!Omschrijving3) {
        Omschrijving3 = new QAction(QStringLiteral("Omschrijving (3)"), this);
        Omschrijving3->setObjectName(QStringLiteral("ActionVTnavDescription"));
        Omschrijving3->setToolTip(QStringLiteral("Toon de omschrijving van de items"));
        Omschrijving3->setCheckable(true);
        // toggled also fires when the check is set from code, so the column follows either way.
        // Column 1 is shown while the action is checked.
        connect(Omschrijving3, &QAction::toggled, this, [this](bool on) {
            if (QTreeView* view = m_parts.portal ? m_parts.portal->View(PortalTree::WebIndex) : nullptr)
                view->setColumnHidden(1, !on);
        });
    }
    Extra->addAction(Omschrijving3);
    if (QMenu* more = popup->findChild<QMenu*>(QStringLiteral("MenuVTnavExpert"))) {
        // VTnav2Indexleft is also in the updates group; the same action appears in both submenus.
        for (const char* name : {"VTnav2Indexleft", "ActionVTnavCreate", "WebnavigatorLinksRelativeren",
                                 "ActionVTnavAbsolute", "ActionVTnavToBSmenu", "ActionVTnav2Html"})
            put(more, name);
        Extra->addMenu(more);
        placed << more->menuAction();
    }

    popup->addSeparator();
    // Renames the shared action, so the new caption shows in its other menus too.
    if (QAction* filter = named("ActionVTnavShowFilter"))
        filter->setText(QStringLiteral("Collectie Filter"));
    for (const char* name : {"ActionVTnavShowFilter", "ActionWebmenuPublishWizzard"})
        put(popup, name);
    popup->addSeparator();
    for (const char* name : {"VTnavSearch", "VTnavSearchReplace", "ActionVTnavDeletenodes", "VTwebmenuMoveUp",
                             "VTwebmenuMoveDown", "VTNavSelectAll", "ActionVTNavEdit", "ActionSetSelect"})
        put(popup, name);
    // What the groups do not name keeps its place after them (reloading a
    // filled index among it: the preparing group is hidden then).
    popup->addSeparator();
    // For example, if before holds Voorbereiding1, a separator, a command X that no group names,
    // and WebmenuReload, then X and WebmenuReload are appended: the first is already placed, the
    // separator is skipped, and WebmenuReload is let through by name although Voorbereiding1 has
    // it.
    for (QAction* a : before)
        if (!a->isSeparator() && (!placed.contains(a) || a->objectName() == QLatin1String("WebmenuReload")))
            popup->addAction(a);
}

void TWindowMenus::PopupMenuVTnavPopup()
{
    arrangeWebIndexMenu();
    // Without a portal the index counts as empty: publishing is hidden, and the preparing group is
    // shown with its wizard enabled.
    const bool hasNodes = m_parts.portal && !m_parts.portal->WebIndex().tree.isEmpty();
    if (FormPublicatie)
        FormPublicatie->setVisible(hasNodes);
    if (Voorbereiding1)
        Voorbereiding1->menuAction()->setVisible(!hasNodes);
    if (QAction* wizard = named("ActionWebmenuWizzard"))
        wizard->setEnabled(!hasNodes);
}

// ---- the grid's menu ----

void TWindowMenus::PopupMenuDBGridPopup()
{
    // The first items show whatever the user level; items that belong to
    // one stream only keep the state their stream gave them.
    const QList<QAction*> items = m_parts.gridPopup->actions();
    // Covers indices 0 to 13, separators included in the count: of 20 items the last 6 are left
    // alone, and a menu of 5 stops at 5. Items with tag 0 are passed over, and nothing is hidden
    // here.
    for (int i = 0; i < items.size() && i < kGridPopupAlwaysShown; ++i)
        if (MenuTag(items[i]) != 0)
            items[i]->setVisible(true);
}

// ---- the collection's "meer..." ----

void TWindowMenus::buildCollectionMore()
{
    QMenu* popup = treePopup(PortalTree::Collection);
    if (!popup)
        return;
    VTreeMore = popup->addMenu(QStringLiteral("meer..."));
    VTreeMore->setObjectName(QStringLiteral("VTreeMore"));
    VTreeMore->menuAction()->setObjectName(QStringLiteral("VTreeMoreItem"));
    // Without settings the submenu starts disabled; SetExpert can change that later.
    VTreeMore->menuAction()->setEnabled(m_parts.settings && m_parts.settings->Switches.ExpertMode);
    LinkLocalDocument = VTreeMore->addAction(QStringLiteral("Link Lokaal document"));
    LinkLocalDocument->setObjectName(QStringLiteral("LinkLocalDocument"));
    LinkLocalDocument->setToolTip(QStringLiteral("Lokale of gepubliceerde documenten linken"));
    LinkLocalDocument->setCheckable(true);
    // On a click Qt flips the check and emits toggled first, then triggered, so the portal has
    // switched before the caption changes. A check set from code reaches the portal but leaves the
    // caption as it is.
    connect(LinkLocalDocument, &QAction::triggered, this, [this] { LinkLocalDocumentClick(); });
    if (m_parts.portal)
        connect(LinkLocalDocument, &QAction::toggled, this,
                [portal = m_parts.portal](bool published) { portal->SetLinkPublishedDocuments(published); });
    NewsGroupImageList = VTreeMore->addAction(QStringLiteral("News Grouped ImageList"));
    NewsGroupImageList->setObjectName(QStringLiteral("NewsGroupImageList"));
    NewsGroupImageList->setToolTip(
        QStringLiteral("De collectie vanaf het gekozen item als lijstpagina in de browser"));
    connect(NewsGroupImageList, &QAction::triggered, this, [this] { NewsGroupImageListClick(); });
}

// Needs the portal, browser, user and settings; only the status window is optional. An empty page
// returns before the memo, the file or the browser is touched.
QString TWindowMenus::NewsGroupImageListClick()
{
    if (!m_parts.portal || !m_parts.browser || !m_parts.user || !m_parts.settings)
        return {};
    // A reference to the portal's own tree, so the focus set next stays there after the page is
    // made.
    TLinkTree& tree = m_parts.portal->Collection().tree;
    VTFocusFirstSelected(tree);
    const QString page = VTListGroupPage(tree);
    if (page.isEmpty())
        return {};
    const QStringList lines = page.split(QStringLiteral("\r\n"));
    if (m_parts.status)
        m_parts.status->SetMemo1(lines);
    const QString file = m_parts.user->Get().tempHTML(TPaths(*m_parts.settings));
    // When saving fails the memo already holds the new lines, but the browser keeps its old page
    // and the result is empty.
    if (!SaveLinesToFile(file, lines)) {
        ShowTimedMessage(QStringLiteral("Kan niet opslaan: ") + file);
        return {};
    }
    m_parts.browser->SetUrlBox(file);
    m_parts.browser->WebBrowserMainBrowseLocalPage(file);
    m_parts.browser->ShowPage();
    return file;
}

void TWindowMenus::LinkLocalDocumentClick()
{
    // The caption names what the collection links now.
    const bool published = LinkLocalDocument->isChecked();
    LinkLocalDocument->setText(published ? QStringLiteral("Link gepubliceerd document")
                                         : QStringLiteral("Link Lokaal document"));
    if (m_parts.status)
        m_parts.status->Userinfo(LinkLocalDocument->text());
}

// Before CreateActions, or without a collection popup, there is no submenu and the call does
// nothing.
void TWindowMenus::SetExpert(bool on)
{
    if (VTreeMore)
        VTreeMore->menuAction()->setEnabled(on);
}

} // namespace tavo
