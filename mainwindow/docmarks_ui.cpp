// The document list's web address of a file and its picture put into the
// collection.

#include "mainwindow/documentlist_ui.h"
#include "mainwindow/documentnames.h"
#include "mainwindow/formpindex_ui.h"

#include "database/datamoduletavo.h"
#include "database/documentnumbers.h"
#include "foundation/files.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/imageitem.h"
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

const QStringList kImageExtensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("gif"), QStringLiteral("bmp")};

} // namespace

void TFormPIndex::createDocumentMarkCommands()
{
    if (!m_documentList)
        return;
    QMenu* collection = m_documentList->PopupMenuDocs()->addMenu(QStringLiteral("Collectie"));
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

    QAction* copyLink = m_documentList->PopupMenuDocs()->addAction(QStringLiteral("Copy Weblink"));
    copyLink->setObjectName(QStringLiteral("ActionWebDocCopyLink"));
    copyLink->setToolTip(QStringLiteral("Kopieer de link naar dir webdocument"));
    connect(copyLink, &QAction::triggered, this, [this] {
        const QString link = ListViewOpenGetWebfilename();
        if (link.isEmpty()) {
            m_status.Userinfo(QStringLiteral("No link available..."));
            return;
        }
        QGuiApplication::clipboard()->setText(link);
        m_status.Userinfo(QStringLiteral("Copied link to:") + link);
    });
}

QString TFormPIndex::ListViewOpenGetWebfilename()
{
    QTreeWidget* list = m_documentList ? m_documentList->ListView() : nullptr;
    int index = m_documentList ? m_documentList->SelectedIndex() : -1;
    if (index < 0)
        index = list && list->topLevelItemCount() > 0 ? list->topLevelItemCount() - 1 : 0;
    m_status.Userinfo(QStringLiteral("Aindex=%1").arg(index));
    const QStringList files = m_documentList ? m_documentList->Files() : QStringList();
    const QString file = files.value(index);
    QString result;
    if (file.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Selecteer eerst een bestand svp"));
    } else if (m_datamodule) {
        // The link gives a row without a valid GUID a new one.
        result = CurrentWebDocLink(Paths(), file, m_datamodule->QueryTavo);
        const Field* docid = m_datamodule->QueryTavo.FindField(QStringLiteral("docid"));
        if (docid && !docid->AsString().isEmpty())
            m_status.Userinfo(QStringLiteral("Copied link to:") + result);
        else
            result = file;
    } else {
        result = file;
    }
    m_status.Userinfo(QStringLiteral("Linked to:") + result);
    return result;
}

QString TFormPIndex::ListViewFindImageFileName() const
{
    const QStringList files = m_documentList ? m_documentList->Files() : QStringList();
    // The newest picture: the list is sorted newest last.
    for (auto it = files.crbegin(); it != files.crend(); ++it)
        if (kImageExtensions.contains(QFileInfo(*it).suffix().toLower()))
            return *it;
    return {};
}

bool TFormPIndex::ListViewOpenImageToVtNews()
{
    TLinkTree& tree = m_portal.Document(PortalTree::Collection).tree;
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
    if (m_documentList)
        m_documentList->SelectIndex(m_documentList->Files().indexOf(picture));
    image.ImageSrc = ListViewOpenGetWebfilename();
    image.Link = QStringLiteral("#ITEMLINK#");
    image.Title = QStringLiteral("#ITEMTITLE#");
    image.ItemText = QStringLiteral("#ITEMTEXT#");
    image.Width = QStringLiteral("300");
    QString description = node->data.fields[1];
    TTavoImageBS::TemplateReplace(description, image.AsHtml());
    tree.setField(node, 1, description);
    m_portal.SetChanged(PortalTree::Collection);
    m_status.Userinfo(description);
    return true;
}

QString TFormPIndex::PublishThisCenteredImageLinkHtml()
{
    if (!m_datamodule || !m_documentList)
        return {};
    Dataset& ds = m_datamodule->QueryTavo;
    const QStringList files = m_documentList->Files();
    const QString selected = files.value(m_documentList->SelectedIndex());
    QString picture =
        kImageExtensions.contains(QFileInfo(selected).suffix().toLower()) ? selected : QString();
    if (picture.isEmpty())
        picture = ListViewFindImageFileName();
    if (picture.isEmpty()) {
        ShowMessage(QStringLiteral("No imagefile found"));
        return {};
    }
    const QString link = CurrentWebDocLink(Paths(), selected, ds);
    const QString title = ds.FieldText(QStringLiteral("betr"));
    const QString image = CurrentWebDocLink(Paths(), picture, ds);
    const QString target = m_documentNames->GetCurrentDocFilename(QStringLiteral("LinkImage.html"));
    if (target.isEmpty()) {
        ShowMessage(QStringLiteral("Fout in documentnaam: svp melden!"));
        return {};
    }
    QStringList page;
    PublishThisCenteredImage(image, title, link, page);
    if (!SaveLinesToFile(target, page)) {
        ShowMessage(QStringLiteral("Niet opgeslagen: ") + target);
        return {};
    }
    m_status.Userinfo(QStringLiteral("Saved Html as:") + target);
    ShowMessage(QStringLiteral("Image:%1\nTitle:%2\nLink:%3\nTarget:_blank").arg(image, title, link));
    return target;
}

} // namespace tavo
