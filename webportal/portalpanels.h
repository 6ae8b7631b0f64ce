#pragma once

// The portal's part of the main window while its panels (the collection and
// web-index trees, the overview pages) are not in the program: the two link
// trees are read into their models on project open, so the project's file
// names and a damaged file are known; every command of the missing panels
// says so in the status bar and the log.

#include "database/portalservices.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tavo {

class TLinkTreeDocument;

// What the status bar says while the panels are not in the program.
inline constexpr const char* kCollectionNotAvailable = "Collectie/WebIndex nog niet beschikbaar";

class TPortalPanels : public PortalServices
{
public:
    TPortalPanels();
    ~TPortalPanels() override;
    TPortalPanels(const TPortalPanels&) = delete;
    TPortalPanels& operator=(const TPortalPanels&) = delete;

    TLinkTreeDocument& Collection() const { return *m_collection; } // VTnews
    TLinkTreeDocument& WebIndex() const { return *m_webIndex; }     // VTnav

    // ---- PortalServices ----
    QString CollectionFileName() const override;
    bool CollectionChanged() const override;
    bool CheckVTnewsSavedAct() override { return true; } // no tree panel: nothing can change
    bool CheckVTnavSavedAct() override { return true; }
    void VTnavClear() override {}
    void VTnewsFileOpen2BeforeExecute() override {}
    void VTnewsAutoload(const QString& AFilename) override;
    void VTnavAutoload(const QString& AFilename) override;
    void VTHtpasswdSave() override;
    void ActionVTnewsInsertDBGridSelectedExecute() override;
    void VTSearchAndReplace(PortalTree tree, const QString& ASearch, const QString& AReplace) override;
    QString WebIndexFileName() const override;
    void DBFilterSetToTheme(const QString& ATheme) override;
    QString BreadcrumbHtml(const QStringList& nodePath) override;
    void ActionVTwebmenuLockExecute() override;
    bool VisualIndexProjectsThisUser() override;
    bool VisualIndexProjectsCurrent() override;
    bool VisualIndexProjectsAll() override;

protected:
    // Shows a message in the window's second status bar.
    virtual void showStatusMessage(const QString& text) = 0;
    // The project's password file ("" without a publication folder).
    virtual QString projectPasswordFile() const = 0;

private:
    void notAvailable(const QString& what);

    std::unique_ptr<TLinkTreeDocument> m_collection;
    std::unique_ptr<TLinkTreeDocument> m_webIndex;
};

} // namespace tavo
