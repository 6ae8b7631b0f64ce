#pragma once

// Links between the two link trees, the browser page and the documents of
// the main window: the document behind a collection item's link shown in
// the grid, the browser's page added to a tree or put into an item, a grid
// record or the page dropped on a tree's item editor, the selected
// document's web link put into an item, and the browser's page filed as a
// forwarding document.

#include "database/portalservices.h"

#include <QObject>

class QAction;
class QMimeData;

namespace tavo {

class TFormPIndex;

class TTreeLinks : public QObject
{
    Q_OBJECT
public:
    explicit TTreeLinks(TFormPIndex& form);

    // The stream, project and record of a linked document in the grid and
    // its file selected; false when the link names no document.
    bool FindLinkedDoc(const QString& link);
    // "Toon Stamboom": the local source of a published document's link (its
    // project, its "Uitgegaan" record by document id, the file of the link's
    // extension selected); false when none was found.
    bool VTnewsSearchLocalDocumentByLink(const QString& link);
    // "GetLinkedDoc": FindLinkedDoc of the focused collection item's link.
    bool ActionVTGetLinkedDocExecute();
    // The browser's page as a checked item after the focused one.
    bool VTtreeInsertBrowserpage(PortalTree tree);
    // The focused item's link becomes the browser's address.
    bool VTReplaceLinkFromBrowser(PortalTree tree);
    // The address box's popup: the tree of the active pane.
    void UrlAddLinkToTree();
    void UrlReplaceLink();
    // "Website in Tavo importeren": the forwarding page's file, filed as a
    // document of the current project and stream ("" when not made).
    QString ActionAddDoorlinkHtmlExecute();
    // "Update link in collectie".
    bool ActionWebDocLinkToCollectionExecute();
    // Rows 0-3 of the tree's item editor from the current record or the
    // browser's page; false when neither gives an item.
    bool getlinkOfDragdrop(PortalTree tree);
    // A grid record dropped on an item editor: a last child of the focused
    // item of the active pane's tree.
    bool StringGridVTDragDrop();
    // Only records dragged from the database grid are taken.
    static bool AcceptsItemEditorDrop(const QMimeData* data);

    QAction* ActionVTGetLinkedDoc = nullptr;
    QAction* ShowNodesToRoot = nullptr;
    QAction* ActionAddDoorlinkHtml = nullptr;
    QAction* ActionWebDocLinkToCollection = nullptr;
    QAction* UrlAddLinkToTreeAction = nullptr;
    QAction* UrlReplaceLinkAction = nullptr;
    // Shows or hides the column headers of both trees; its icon follows.
    QAction* ActionVTHeaders = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void status(const QString& text);
    QString browserTitle() const;
    TFormPIndex& m_form;
};

} // namespace tavo
