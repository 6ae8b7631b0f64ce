#pragma once

// What the database features use of the project web portal: the collection
// tree (VTnews), the web-index tree (VTnav), the HTML listing of the grid and
// the theme filter. The main window implements it with the portal's own
// classes; tests plug in a fake.

#include <QString>
#include <QStringList>

namespace tavo {

// The two link trees of the portal.
enum class PortalTree { Collection, WebIndex };

class PortalServices
{
public:
    virtual ~PortalServices() = default;

    // ---- the link trees ----
    // Prepares the collection open dialog for the current project.
    virtual void VTnewsFileOpen2BeforeExecute() = 0;
    // Loads the collection (after asking to save unsaved changes).
    virtual void VTnewsAutoload(const QString& AFilename) = 0;
    // Loads the web index when the file exists.
    virtual void VTnavAutoload(const QString& AFilename) = 0;
    // The collection tree has unsaved changes.
    virtual bool CollectionChanged() const = 0;
    // Empties the web-index tree.
    virtual void VTnavClear() = 0;
    // Merges the users of locked web-index items into the project's web-user list.
    virtual void VTHtpasswdSave() = 0;
    // True when the tree is empty or unchanged, or the user answered Yes
    // (saved) or No; false when the question was closed otherwise.
    virtual bool CheckVTnewsSavedAct() = 0;
    virtual bool CheckVTnavSavedAct() = 0;
    // Inserts the selected grid rows (or the browser page) into the collection.
    virtual void ActionVTnewsInsertDBGridSelectedExecute() = 0;
    // Replaces the search text by the replace text, ignoring case, in the
    // checked fields of the selected items of the tree.
    virtual void VTSearchAndReplace(PortalTree tree, const QString& ASearch, const QString& AReplace) = 0;
    // The file names of the open collection and web index.
    virtual QString CollectionFileName() const = 0;
    virtual QString WebIndexFileName() const = 0;

    // ---- the grid and its listing ----
    // Filters the main grid on a theme (an empty theme switches the filter off).
    virtual void DBFilterSetToTheme(const QString& ATheme) = 0;
    // After each stream query: the HTML listing set up for the stream.
    virtual void FormDBHtmlSetListboxToTab() = 0;

    // ---- portal pages ----
    // The overview pages of the user's, the current and all projects in the
    // main browser; false when the page is not there.
    virtual bool VisualIndexProjectsThisUser() = 0;
    virtual bool VisualIndexProjectsCurrent() = 0;
    virtual bool VisualIndexProjectsAll() = 0;
    // The breadcrumb table of a web-menu node, given by its path of texts.
    virtual QString BreadcrumbHtml(const QStringList& nodePath) = 0;
    // Creates and uploads the access files of the locked web-menu items.
    virtual void ActionVTwebmenuLockExecute() = 0;
};

} // namespace tavo
