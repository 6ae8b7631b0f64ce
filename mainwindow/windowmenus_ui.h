#pragma once

// The main window's popup menus and their rules before showing: the screen
// menu at a click on the menu bar (bars and layouts, "Browsermenu" only with
// the browser in front), the web index's menu (publish once the index has
// items, prepare while it is empty), the grid's menu (its first items shown
// whatever the user level), the collection's "meer..." menu with the choice
// of linking local or published documents.

#include "database/portalservices.h"

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;

namespace tavo {

class TBrowserPage;
class TProgramSettings;
class TUserSettings;
class TTreePanels;
class TWindowStatus;

struct TWindowMenuParts
{
    QMainWindow* window = nullptr;
    TBrowserPage* browser = nullptr;
    TTreePanels* portal = nullptr;
    QMenu* gridPopup = nullptr; // PopupMenuDBGrid
    QMenu* viewMenu = nullptr;  // "B&eeld"
    TWindowStatus* status = nullptr;
    const TUserSettings* user = nullptr;        // the user's page file
    const TProgramSettings* settings = nullptr; // expert mode
};

class TWindowMenus : public QObject
{
    Q_OBJECT
public:
    // How many of the grid menu's first items show whatever the user level.
    static constexpr int kGridPopupAlwaysShown = 14;

    TWindowMenus(const TWindowMenuParts& parts, QObject* parent);

    // Builds the menus and connects their rules; after the portal's and the
    // grid's menus are filled.
    void CreateActions();

    // ---- the rules before showing ----
    void PopupMenuScreenPopup();
    void PopupMenuVTnavPopup();
    void PopupMenuDBGridPopup();
    // "Link Lokaal document" / "Link gepubliceerd document".
    void LinkLocalDocumentClick();
    // "News Grouped ImageList": the collection from its first selected item
    // as a list-group page, in Memo1, saved as the user's temporary page and
    // shown in the browser. The page's file, "" when none was made.
    QString NewsGroupImageListClick();
    // Expert mode enables the collection's "meer..." menu.
    void SetExpert(bool on);

    QMenu* PopupMenuScreen = nullptr;
    QAction* ActionShowWebmenu = nullptr; // "Browsermenu"
    QAction* FormPublicatie = nullptr;    // "Publiceren" of the web index's menu (ActionVTnavPublish)
    QMenu* Voorbereiding1 = nullptr;      // "Voorbereiding (1)"
    QMenu* Verouderd = nullptr;           // "Verouderd": the older publishing roads
    QMenu* Extra = nullptr;               // "Extra": requests, exports and the expert's tools
    QAction* Omschrijving3 = nullptr;     // "Omschrijving (3)": the web index's description column
    QMenu* VTreeMore = nullptr;           // the collection's "meer..."
    QAction* LinkLocalDocument = nullptr;
    QAction* NewsGroupImageList = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* named(const char* name) const;
    // The tree's popup menu.
    QMenu* treePopup(PortalTree tree) const;
    void buildScreenMenu();
    void buildWebIndexMenu();
    void buildCollectionMore();
    // Puts the web index's commands, which several parts of the window
    // offer, into the menu's groups; once, when it first opens.
    void arrangeWebIndexMenu();

    TWindowMenuParts m_parts;
    // While the menus are built: the window's commands they take, found in
    // one walk.
    QHash<QString, QAction*> m_found;
    QMenu* m_webIndexPopup = nullptr;
    bool m_webIndexArranged = false;
};

} // namespace tavo
