// The document list's web address of a file and its picture put into the
// collection.

#include "mainwindow/docmarks_ui.h"
#include "mainwindow/documentlist_ui.h"
#include "mainwindow/documentnames.h"
#include "mainwindow/windowstatus_ui.h"

#include "database/datamoduletavo.h"
#include "database/documentnumbers.h"
#include "foundation/files.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/imageitem.h"
#include "settings/pathgetters.h"
#include "webportal/linktreedocument.h"
#include "webportal/portalhtml.h"
#include "webportal/treepanels_ui.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QTreeWidget>

namespace tavo {

namespace {

// Compared with a lower-case suffix without its dot, so new entries must have that form too.
const QStringList kImageExtensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("gif"), QStringLiteral("bmp")};

} // namespace

// The references are kept, not copied, so the objects behind them must outlive this one. The
// document list must have built its menu before AddCommands is called.
TDocumentMarks::TDocumentMarks(TDocumentList& docs, TDatamoduleTavo* datamodule, TDocumentNames& names,
                               TTreePanels& portal, TWindowStatus& status, const TProgramSettings& settings,
                               const TCurrentProject& project, QObject* parent)
    : QObject(parent), m_docs(docs), m_datamodule(datamodule), m_names(names), m_portal(portal),
      m_status(status), m_settings(settings), m_project(project)
{
    setObjectName(QStringLiteral("DocumentMarks"));
}

TPaths TDocumentMarks::Paths() const
{
    return TPaths(m_settings, m_project);
}

// Meant to run once: each call adds the submenu and its entries again. The actions belong to the
// document list's menu, while the connections end with this object, as it is their context.
void TDocumentMarks::AddCommands()
{
    QMenu* collection = m_docs.PopupMenuDocs()->addMenu(QStringLiteral("Collectie"));
    collection->setObjectName(QStringLiteral("MenuDocsCollectie"));
    QAction* image = collection->addAction(QStringLiteral("Afbeelding -> Collectie"));
    image->setObjectName(QStringLiteral("ActionListviewOpenAddImage"));
    image->setToolTip(QStringLiteral("De afbeelding van het document in het gekozen collectie-item"));
    connect(image, &QAction::triggered, this, [this] { ListViewOpenImageToVtNews(); });
    QAction* text = collection->addAction(QStringLiteral("Tekst naar collectie item"));
    text->setObjectName(QStringLiteral("Tekstnaarcollectieitem1"));
    text->setToolTip(
        QStringLiteral("De tekst van het gekozen tekstbestand als omschrijving van het collectie-item"));
    connect(text, &QAction::triggered, this, [this] { m_portal.Tekstnaarcollectieitem1Click(); });

    QAction* copyLink = m_docs.PopupMenuDocs()->addAction(QStringLiteral("Copy Weblink"));
    copyLink->setObjectName(QStringLiteral("ActionWebDocCopyLink"));
    copyLink->setToolTip(QStringLiteral("Kopieer de link naar dir webdocument"));
    connect(copyLink, &QAction::triggered, this, [this] {
        const QString link = ListViewOpenGetWebfilename();
        // The link is empty when there was no file to take; the message here then replaces the
        // text the call left on the status line.
        if (link.isEmpty()) {
            m_status.Userinfo(QStringLiteral("No link available..."));
            return;
        }
        QGuiApplication::clipboard()->setText(link);
        m_status.Userinfo(QStringLiteral("Copied link to:") + link);
    });
}

QString TDocumentMarks::ListViewOpenGetWebfilename()
{
    QTreeWidget* list = m_docs.ListView();
    int index = m_docs.SelectedIndex();
    // Without a selection the last row is taken. An empty list gives 0, for which value() below
    // returns an empty name instead of failing on the range.
    if (index < 0)
        index = list && list->topLevelItemCount() > 0 ? list->topLevelItemCount() - 1 : 0;
    m_status.Userinfo(QStringLiteral("Aindex=%1").arg(index));
    const QStringList files = m_docs.Files();
    const QString file = files.value(index);
    QString result;
    if (file.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Selecteer eerst een bestand svp"));
    } else if (m_datamodule) {
        // The link gives a row without a valid GUID a new one.
        result = CurrentWebDocLink(Paths(), file, m_datamodule->QueryTavo);
        // Read after the link is made, because that call may have filled the field just now. When
        // it is still empty the link is dropped and the local path returned.
        const Field* docid = m_datamodule->QueryTavo.FindField(QStringLiteral("docid"));
        if (docid && !docid->AsString().isEmpty())
            m_status.Userinfo(QStringLiteral("Copied link to:") + result);
        else
            result = file;
    } else {
        // Without a database there is no record to take an address from, so the local path has to
        // do.
        result = file;
    }
    m_status.Userinfo(QStringLiteral("Linked to:") + result);
    return result;
}

QString TDocumentMarks::ListViewFindImageFileName() const
{
    // Held in a local because both iterators must come from the same list, and Files() builds a
    // new one at each call.
    const QStringList files = m_docs.Files();
    // The newest picture: the list is sorted newest last.
    for (auto it = files.crbegin(); it != files.crend(); ++it)
        if (kImageExtensions.contains(QFileInfo(*it).suffix().toLower()))
            return *it;
    return {};
}

bool TDocumentMarks::ListViewOpenImageToVtNews()
{
    TLinkTree& tree = m_portal.Document(PortalTree::Collection).tree;
    // The collection item is asked for first, so without one the selection in the document list
    // stays as it was.
    TVTNode* node = tree.focusedNode();
    if (!node) {
        ShowTimedMessage(QStringLiteral("Geen collectie-item geselecteerd"));
        return false;
    }
    TTavoImageBS image;
    image.Reset();
    const QString picture = ListViewFindImageFileName();
    if (picture.isEmpty()) {
        ShowMessage(QStringLiteral("No imagefile found"));
        return false;
    }
    // The picture's web address when the record has one, as for a link.
    m_docs.SelectIndex(m_docs.Files().indexOf(picture));
    // Takes the selected row, which is why the picture was selected just before; the selection
    // stays on it afterwards.
    image.ImageSrc = ListViewOpenGetWebfilename();
    // These three go into the block as literal markers, not as values of the record.
    image.Link = QStringLiteral("#ITEMLINK#");
    image.Title = QStringLiteral("#ITEMTITLE#");
    image.ItemText = QStringLiteral("#ITEMTEXT#");
    image.Width = QStringLiteral("300");
    // Field 1 is the item's description. A copy is changed and handed back through setField under
    // the same number, and the collection is then reported as changed.
    QString description = node->data.fields[1];
    TTavoImageBS::TemplateReplace(description, image.AsHtml());
    tree.setField(node, 1, description);
    m_portal.SetChanged(PortalTree::Collection);
    m_status.Userinfo(description);
    return true;
}

QString TDocumentMarks::PublishThisCenteredImageLinkHtml()
{
    if (!m_datamodule)
        return {};
    Dataset& ds = m_datamodule->QueryTavo;
    const QStringList files = m_docs.Files();
    // Without a selection the index is -1, and value() turns that into an empty name.
    const QString selected = files.value(m_docs.SelectedIndex());
    // A selected picture is used itself, and the page then links to the picture it shows. For
    // another kind of file the newest picture of the record stands in, while the link still goes
    // to the selected file.
    QString picture =
        kImageExtensions.contains(QFileInfo(selected).suffix().toLower()) ? selected : QString();
    if (picture.isEmpty())
        picture = ListViewFindImageFileName();
    if (picture.isEmpty()) {
        ShowMessage(QStringLiteral("No imagefile found"));
        return {};
    }
    // Two addresses are needed: this one for the click, the one from picture for what the page
    // shows.
    const QString link = CurrentWebDocLink(Paths(), selected, ds);
    const QString title = ds.FieldText(QStringLiteral("betr"));
    const QString image = CurrentWebDocLink(Paths(), picture, ds);
    const QString target = m_names.GetCurrentDocFilename(QStringLiteral("LinkImage.html"));
    // Tested before the page is made, so without a valid name nothing is written.
    if (target.isEmpty()) {
        ShowMessage(QStringLiteral("Fout in documentnaam: svp melden!"));
        return {};
    }
    QStringList page;
    PublishThisCenteredImage(image, title, link, page);
    // A failed save returns the empty string as well, so a returned path means that the page was
    // saved.
    if (!SaveLinesToFile(target, page)) {
        ShowMessage(QStringLiteral("Niet opgeslagen: ") + target);
        return {};
    }
    m_status.Userinfo(QStringLiteral("Saved Html as:") + target);
    ShowMessage(QStringLiteral("Image:%1\nTitle:%2\nLink:%3\nTarget:_blank").arg(image, title, link));
    return target;
}

} // namespace tavo
