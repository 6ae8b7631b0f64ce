/*
 * Carries links between the collection and web index trees, the browser page, the record grid and
 * files on disk. The constructor builds the actions and hangs them in the trees' popups, the
 * address box and the browser's tools; their handlers then work on the active tree or the
 * collection, with the form's services fetched at the time of the call. Changes to a tree go
 * through its item editor: rows are set first, then either stored in the focused item or turned
 * into a new node. A refusal is returned as false or an empty string, often with a status text or
 * timed message.
 */
#include "mainwindow/treelinks_ui.h"

#include "database/datamoduletavo.h"
#include "database/documentnumbers.h"
#include "database/maingrid_ui.h"
#include "database/reports_ui.h"
#include "database/streams.h"
#include "database/streamtests.h"
#include "database/textsearch.h"
#include "foundation/files.h"
#include "foundation/htmlpages.h"
#include "foundation/strings.h"
#include "mainwindow/browserpage_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/importlist_ui.h"
#include "mainwindow/recordfilelist_ui.h"
#include "mainwindow/windowpanels_ui.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "settings/imagemodule_ui.h"
#include "settings/pathgetters.h"
#include "webportal/linkeddocs.h"
#include "webportal/linktreedocument.h"
#include "webportal/nodedata.h"
#include "webportal/rssfeeds.h"
#include "webportal/rsswriter.h"
#include "webportal/treepanels_ui.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>
#include <QUrl>

namespace tavo {

namespace {

// A null query reads as an empty field, so texts joined from several fields need no check for
// each.
QString fieldOf(Dataset* query, const char* name)
{
    return query ? query->FieldText(QString::fromLatin1(name)) : QString();
}

bool isHttp(const QString& address)
{
    const QString scheme = QUrl(address.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

// The form is the QObject parent and deletes this object, so m_form can be a plain reference and
// the lambdas below may capture this.
TTreeLinks::TTreeLinks(TFormPIndex& form) : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("TreeLinks"));
    auto make = [this](const QString& text, const char* name, const QString& tip) {
        return NewReportAction(this, name, text, tip);
    };
    ActionVTGetLinkedDoc = make(QStringLiteral("GetLinkedDoc"), "ActionVTGetLinkedDoc",
                                QStringLiteral("Het document van de link tonen"));
    connect(ActionVTGetLinkedDoc, &QAction::triggered, this, [this] { ActionVTGetLinkedDocExecute(); });
    ActionAddDoorlinkHtml = make(QStringLiteral("Website in Tavo importeren"), "ActionAddDoorlinkHtml",
                                 QStringLiteral("De Tavobrowserpagina als document in Tavo opnemen"));
    connect(ActionAddDoorlinkHtml, &QAction::triggered, this, [this] { ActionAddDoorlinkHtmlExecute(); });
    ActionWebDocLinkToCollection =
        make(QStringLiteral("Update link in collectie"), "ActionWebDocLinkToCollection",
             QStringLiteral("Update de link naar dit web-document"));
    connect(ActionWebDocLinkToCollection, &QAction::triggered, this,
            [this] { ActionWebDocLinkToCollectionExecute(); });
    ShowNodesToRoot =
        make(QStringLiteral("Toon Stamboom"), "ShowNodesToRoot",
             QStringLiteral("Het lokale bronbestand van het gepubliceerde document van de link"));
    // Works on the collection tree only and does nothing without a focused node. The argument
    // refers to the node's own field, so the callee has to copy it before anything reloads the
    // tree.
    connect(ShowNodesToRoot, &QAction::triggered, this, [this] {
        TLinkTree& tree = m_form.Portal().Collection().tree;
        if (TVTNode* node = tree.focusedNode())
            VTnewsSearchLocalDocumentByLink(node->data.fields[kFieldLink]);
    });
    UrlAddLinkToTreeAction = make(QStringLiteral("Weblink toevoegen aan collectie"), "UrlAddLinkToTree",
                                  QStringLiteral("De pagina als item na het gekozen item"));
    connect(UrlAddLinkToTreeAction, &QAction::triggered, this, [this] { UrlAddLinkToTree(); });
    UrlReplaceLinkAction = make(QStringLiteral("Weblink vervangen in collectie"), "UrlReplaceLink",
                                QStringLiteral("De link van het gekozen item wordt het adres van de pagina"));
    connect(UrlReplaceLinkAction, &QAction::triggered, this, [this] { UrlReplaceLink(); });

    ActionVTHeaders = make(QStringLiteral("ActionVTHeaders"), "ActionVTHeaders",
                           QStringLiteral("De kolomkoppen van de collectie en de webindex tonen"));
    ActionVTHeaders->setCheckable(true);
    // Set before toggled is connected, so this first state does not run the handler.
    ActionVTHeaders->setChecked(true);
    const QIcon shownIcon = ThemeIconOr(QStringLiteral("view-reveal-symbolic"),
                                        QStyle::SP_FileDialogDetailedView, m_form.style());
    const QIcon hiddenIcon =
        ThemeIconOr(QStringLiteral("view-conceal-symbolic"), QStyle::SP_FileDialogListView, m_form.style());
    // The icons are captured by value because the handler outlives the constructor. The views are
    // looked up at each toggle, and a tree that has no view at that moment is skipped.
    auto headers = [this, shownIcon, hiddenIcon](bool shown) {
        ActionVTHeaders->setIcon(shown ? shownIcon : hiddenIcon);
        for (PortalTree tree : {PortalTree::Collection, PortalTree::WebIndex})
            if (QTreeView* view = m_form.Portal().View(tree))
                view->setHeaderHidden(!shown);
    };
    connect(ActionVTHeaders, &QAction::toggled, this, headers);
    // A tree view shows its headers from the start (and one made later
    // too): only the icon to set.
    ActionVTHeaders->setIcon(shownIcon);

    TTreePanels& panels = m_form.Portal();
    if (QMenu* popup = panels.Popup(PortalTree::Collection)) {
        popup->addAction(ActionVTHeaders);
        popup->addSeparator();
        popup->addAction(ActionVTGetLinkedDoc);
        popup->addAction(ActionWebDocLinkToCollection);
        popup->addAction(ShowNodesToRoot);
    }
    // These are the same action objects as in the collection's popup, so check mark and icon agree
    // in both menus. The two document lookups are not offered here: their handlers read the
    // collection tree only.
    if (QMenu* popup = panels.Popup(PortalTree::WebIndex)) {
        popup->addAction(ActionWebDocLinkToCollection);
        popup->addAction(ActionVTHeaders);
    }
    // The address box's popup, once the browser page is made.
    m_form.BrowserPage().WhenMade([this] {
        QComboBox* urls = m_form.BrowserPage().UrlBox();
        if (!urls)
            return;
        // Adding an action to a widget only attaches it; the box's context menu policy decides
        // whether the attached actions appear as its popup.
        urls->addAction(UrlAddLinkToTreeAction);
        urls->addAction(UrlReplaceLinkAction);
        // "Import in Tavo" > "als Link": the page filed as a forwarding document.
        auto* import = new QMenu(QStringLiteral("Import in Tavo"), urls);
        import->setObjectName(QStringLiteral("PopupImportInTavo"));
        QAction* asLink = import->addAction(QStringLiteral("als Link"));
        asLink->setObjectName(QStringLiteral("ImportAsLink"));
        asLink->setToolTip(ActionAddDoorlinkHtml->toolTip());
        // Forwards to the tool action instead of calling the handler, so both entries share one
        // path; trigger() does nothing while that action is disabled.
        connect(asLink, &QAction::triggered, ActionAddDoorlinkHtml, &QAction::trigger);
        urls->addAction(import->menuAction());
    });
    m_form.BrowserPage().AddToolActions({ActionAddDoorlinkHtml});
    // Records dragged from the grid are taken by the item editors too, once
    // they are made.
    connect(&panels, &TTreePanels::itemEditorMade, this, [this](QTableWidget* grid) {
        grid->setAcceptDrops(true);
        grid->viewport()->setAcceptDrops(true);
        // An item view receives its drag events on the viewport, so the filter has to sit there
        // and not on the grid itself.
        grid->viewport()->installEventFilter(this);
    });
}

void TTreeLinks::status(const QString& text)
{
    m_form.Status().Userinfo(text);
}

// Can be empty; callers that need a text put their own words in its place.
QString TTreeLinks::browserTitle() const
{
    return m_form.BrowserPage().LastPageTitle;
}

// Takes over the three drag events of the item editors completely. Returning true keeps the
// table's own drop handling from running as well, for refused drags too; other events go on to the
// base class.
bool TTreeLinks::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        // Drag enter and drag move events derive from QDropEvent, so this one cast holds for the
        // three types tested above.
        auto* drop = static_cast<QDropEvent*>(event);
        if (!AcceptsItemEditorDrop(drop->mimeData())) {
            drop->ignore();
            return true;
        }
        // Enter and move must be accepted too, otherwise Qt does not deliver the drop. Only the
        // drop itself makes an item.
        drop->acceptProposedAction();
        if (type == QEvent::Drop)
            StringGridVTDragDrop();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The drag's source name must match exactly. A drag without this MIME type yields empty data and
// fails the same comparison, as does a null pointer.
bool TTreeLinks::AcceptsItemEditorDrop(const QMimeData* data)
{
    return data && QString::fromUtf8(data->data(QString::fromLatin1(kDragSourceMimeType))) ==
                       QLatin1String("DBGrid1");
}

// ---- the document behind a link ----

bool TTreeLinks::FindLinkedDoc(const QString& link)
{
    // The order below matters: stream tab and project limit are set before the search runs, and
    // the record and its files are read only after it. An empty link leaves before the grid is
    // touched.
    if (link.trimmed().isEmpty())
        return false;
    status(QStringLiteral("Linked to:") + link);
    TStreams* streams = m_form.Streams();
    // Done before the key is known, so a link without a document key returns false with the tab
    // already switched.
    if (streams)
        streams->SetTab(FindStream(link));
    const QString key = UrlFindFile(link);
    if (key.isEmpty()) {
        status(QStringLiteral("geen documentlink..") + link);
        return false;
    }
    // A published document of another project: the grid may not stay
    // limited to this one.
    const qsizetype docs = link.indexOf(QLatin1String("/docs/"));
    const QString project = docs >= 0 ? link.left(docs).section(u'/', -1) : QString();
    if (project != m_form.CurrentProject().Prnr() && streams && streams->IsOnlyThisPrnr())
        streams->ActionOnlyThisPrnr();
    if (QComboBox* box = m_form.Panels().TextSearchBox()) {
        // Setting the text would otherwise emit the box's change signals; the search is started
        // explicitly, once, below.
        const QSignalBlocker quiet(box);
        box->setEditText(key);
    }
    if (TTextSearch* search = m_form.TextSearch())
        search->ComboboxTextSearchGo();
    TDatamoduleTavo* datamodule = m_form.Datamodule();
    if (!datamodule || !datamodule->QueryTavo.Active() || datamodule->QueryTavo.RecordCount() == 0)
        return false;
    // With several hits the first record counts. The grid's click handling runs before the file
    // list is read, so that the list can follow the new record.
    datamodule->QueryTavo.First();
    if (TMainGrid* grid = m_form.MainGrid())
        grid->DBGrid1CellClickAct();
    // The file of the link's kind among the record's files.
    TRecordFileList& files = m_form.RecordFileList();
    const QString ext = UrlFileExt(link).toLower();
    if (!ext.isEmpty() && files.RecordFiles().isEmpty())
        files.ActionSearchDoc();
    const QStringList list = files.RecordFiles();
    // Both sides are compared in lower case and the first match wins. Without a match the
    // selection stays as it was and the result is still true: it reports the record, not the file.
    for (int i = 0; i < list.size(); ++i)
        if (!ext.isEmpty() && list.at(i).toLower().endsWith(ext)) {
            files.SelectRecordFile(i);
            break;
        }
    return true;
}

bool TTreeLinks::ActionVTGetLinkedDocExecute()
{
    TTreePanels& panels = m_form.Portal();
    if (!panels.Document(PortalTree::Collection).tree.focusedNode())
        return false;
    // Read from the item editor's link row, not from the node as ShowNodesToRoot does; the focus
    // test above only makes sure that an item is chosen.
    const QString link = panels.GridRow(PortalTree::Collection, kFieldLink);
    status(QStringLiteral("Link:") + link);
    return FindLinkedDoc(link);
}

// ---- the browser's page into a tree ----

bool TTreeLinks::VTtreeInsertBrowserpage(PortalTree tree)
{
    if (!m_form.BrowserPage().IsVisible())
        return false;
    QString title = browserTitle();
    if (title.isEmpty())
        title = QStringLiteral("zonder titel");
    // The address box's text is preferred, so an address typed but not yet opened is the one
    // added. The page's own address serves only when there is no box.
    const QString link = m_form.BrowserPage().UrlBox() ? m_form.BrowserPage().UrlBox()->currentText()
                                                       : m_form.BrowserPage().Url();
    TTreePanels& panels = m_form.Portal();
    TVTNode* focused = panels.Document(tree).tree.focusedNode();
    // Tested before the rows are set, so a refused insert leaves the item editor's contents alone.
    if (!focused) {
        status(QStringLiteral("Error geen item geselecteerd"));
        return false;
    }
    // All four rows are set, two of them to empty, because insertFromGrid builds the node from the
    // editor; text left there from another item would end up in the new one.
    panels.SetGridRow(tree, 0, title);
    panels.SetGridRow(tree, 1, QString());
    panels.SetGridRow(tree, 2, link);
    panels.SetGridRow(tree, 3, QString());
    TVTNode* node = panels.insertFromGrid(tree, focused, TAttachMode::InsertAfter, true);
    // Passing both strings to one arg() call replaces them in a single pass, so a "%2" inside a
    // page title is not taken for a place marker.
    status(QStringLiteral("Toegevoegde link:%1 (%2)").arg(title, link));
    return node != nullptr;
}

bool TTreeLinks::VTReplaceLinkFromBrowser(PortalTree tree)
{
    const QString address = m_form.BrowserPage().Url();
    if (address.trimmed().isEmpty()) {
        ShowTimedMessage(QStringLiteral("Niet vervangen: Lege link"));
        return false;
    }
    TTreePanels& panels = m_form.Portal();
    const TVTNode* focused = panels.Document(tree).tree.focusedNode();
    if (!focused) {
        status(QStringLiteral("Error geen item geselecteerd"));
        return false;
    }
    // The editor is first refilled from the node, which drops unsaved edits in its other rows.
    // Only then is the link row changed and the editor left, so the link is the one field that
    // differs when the item is stored.
    for (int row = 0; row < 4; ++row)
        panels.SetGridRow(tree, row, focused->data.fields[row]);
    panels.SetGridRow(tree, kFieldLink, address);
    panels.StringGridLeave(tree);
    return true;
}

void TTreeLinks::UrlAddLinkToTree()
{
    // ActiveTree is optional: without an active tree there is nowhere to insert and the user is
    // asked to choose the collection. The result is ignored, as a missing focus is reported by the
    // called method.
    if (const auto tree = m_form.Portal().ActiveTree())
        VTtreeInsertBrowserpage(*tree);
    else
        ShowTimedMessage(QStringLiteral("Kies Collectie.."));
}

void TTreeLinks::UrlReplaceLink()
{
    if (const auto tree = m_form.Portal().ActiveTree())
        VTReplaceLinkFromBrowser(*tree);
    else
        ShowTimedMessage(QStringLiteral("Kies Collectie item .."));
}

// ---- the browser's page as a document ----

QString TTreeLinks::ActionAddDoorlinkHtmlExecute()
{
    // The result is the file's path once the page is written; an empty string means that the
    // address was refused or the writing failed.
    const QString address = m_form.BrowserPage().Url().trimmed();
    // Only a web page is filed as a forwarding document; a local or script
    // address is no page of the web.
    if (!isHttp(address)) {
        ShowTimedMessage(QStringLiteral("Alleen http- en https-adressen: ") + address);
        return {};
    }
    const QString pageTitle = browserTitle();
    const QString title =
        pageTitle.isEmpty() ? QStringLiteral("Link") : QStringLiteral("Link to ") + pageTitle;
    // Only the file name is cleaned; the page keeps the full title. Cleaning may leave nothing,
    // and the fallback prevents a file called just ".html".
    QString name = CleanFileName(title).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("link");
    QString folder = m_form.Paths().GetMyTempDir();
    // A single character, such as a lone slash, counts as not set too. The name is appended
    // directly, so the folder must end in a separator; QDir::tempPath() has none and gets one
    // here.
    if (folder.size() <= 1) // no temporary folder set: the system's
        folder = QDir::tempPath() + u'/';
    const QString file = folder + name + QStringLiteral(".html");
    QStringList html;
    HtmlRedirectPage(title, QStringLiteral("css\\basis.css"), address, html);
    if (QPlainTextEdit* memo = m_form.Panels().Memo1())
        memo->setPlainText(html.join(u'\n'));
    QSaveFile out(LocalPath(file));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves an earlier page of the same name intact. The tests run in order and stop at the first
    // one that fails.
    if (!out.open(QIODevice::WriteOnly) || out.write(html.join(u'\n').toUtf8()) < 0 || !out.commit()) {
        ShowTimedMessage(QStringLiteral("%1 kan niet worden geschreven").arg(file));
        return {};
    }
    m_form.Panels().ShowGridPage();
    TImportList* imports = m_form.Panels().ImportList();
    // The page is already on disk, so its path is returned even though nothing is imported. A
    // filled result therefore proves the file, not the import.
    if (!imports)
        return file;
    // The file has to be in the import list before CopyIngekomen handles that list.
    imports->ListViewDropAdd1File(LocalPath(file));
    imports->CopyIngekomen();
    return file;
}

// ---- a document's web link into an item ----

bool TTreeLinks::ActionWebDocLinkToCollectionExecute()
{
    TTreePanels& panels = m_form.Portal();
    const auto tree = panels.ActiveTree();
    if (!tree) {
        ShowTimedMessage(QStringLiteral("Kies Collectie- of Indexitem in het linker paneel..."));
        return false;
    }
    const bool news = *tree == PortalTree::Collection;
    const auto* view = panels.View(*tree);
    // A tree keeps its focused node while its view is hidden, so visibility is tested separately;
    // an item the user cannot see is not changed.
    if (!view || !view->isVisible() || !panels.Document(*tree).tree.focusedNode()) {
        ShowTimedMessage(news ? QStringLiteral("Geen collectieitem geselecteerd")
                              : QStringLiteral("Geen indexitem geselecteerd"));
        return false;
    }
    TRecordFileList& files = m_form.RecordFileList();
    const QStringList list = files.RecordFiles();
    const int selected = files.RecordFileSelected();
    TDatamoduleTavo* datamodule = m_form.Datamodule();
    QString link;
    // The index must fit the list as it is now; with no selection or an outdated one the link
    // stays empty and the message below follows.
    if (datamodule && selected >= 0 && selected < list.size())
        link = CurrentWebDocLink(m_form.Paths(), list.at(selected), datamodule->QueryTavo);
    if (link.isEmpty()) {
        status(QStringLiteral("Geen link beschikbaar..."));
        return false;
    }
    // Only the link row is replaced. Unlike VTReplaceLinkFromBrowser, the other rows are not
    // refilled from the node first, so leaving the editor works with what they hold.
    panels.SetGridRow(*tree, kFieldLink, link);
    panels.StringGridLeave(*tree);
    status(
        (news ? QStringLiteral("Updated collectielink naar:") : QStringLiteral("Updateded indexlink naar:")) +
        link);
    return true;
}

// ---- drops on the item editors ----

bool TTreeLinks::getlinkOfDragdrop(PortalTree tree)
{
    TTreePanels& panels = m_form.Portal();
    const QString stream = m_form.Streams() ? m_form.Streams()->Tabname() : QString();
    TDatamoduleTavo* datamodule = m_form.Datamodule();
    // An inactive query is treated like a missing one, which leaves the browser page as the only
    // source.
    Dataset* query = datamodule && datamodule->QueryTavo.Active() ? &datamodule->QueryTavo : nullptr;
    if (query && (TabIsIngekomen(stream) || TabIsUItgegaan(stream))) {
        TRecordFileList& files = m_form.RecordFileList();
        // Searched every time, not just when the list is empty as in FindLinkedDoc, so the first
        // file belongs to the current record and not to one shown earlier.
        files.ActionSearchDoc();
        const QStringList list = files.RecordFiles();
        panels.SetGridRow(tree, 0, fieldOf(query, "betr"));
        // Stream "Uitgegaan", aan "gemeente", prnr "1234", lt "A" and nummer "56" give
        // "Uitgegaan:gemeente:1234A56".
        panels.SetGridRow(tree, 1,
                          stream + u':' + fieldOf(query, "aan") + u':' + fieldOf(query, "prnr") +
                              fieldOf(query, "lt") + fieldOf(query, "nummer"));
        // A record without files still gives an item, with an empty link.
        panels.SetGridRow(tree, 2, list.isEmpty() ? QString() : list.first());
        panels.SetGridRow(tree, 3, DateToRFC822(fieldOf(query, "datum")));
        return true;
    }
    // Reached only when no record of the two document streams applies, so a record goes before a
    // visible page. Both sources write the date row in RFC 822 form.
    if (m_form.BrowserPage().IsVisible()) {
        panels.SetGridRow(tree, 0, browserTitle());
        panels.SetGridRow(tree, 1, QStringLiteral("Uit het web"));
        panels.SetGridRow(tree, 2, m_form.BrowserPage().Url());
        panels.SetGridRow(tree, 3, RssNowRFC822());
        return true;
    }
    return false;
}

// The target is the active tree and its focused node; the position of the drop plays no part.
// Focus is tested before getlinkOfDragdrop because that call overwrites the editor rows from which
// insertFromGrid then makes the child.
bool TTreeLinks::StringGridVTDragDrop()
{
    TTreePanels& panels = m_form.Portal();
    const auto tree = panels.ActiveTree();
    if (!tree)
        return false;
    TVTNode* focused = panels.Document(*tree).tree.focusedNode();
    if (!focused) {
        ShowTimedMessage(QStringLiteral("selecteer eerst een node"));
        return false;
    }
    if (!getlinkOfDragdrop(*tree))
        return false;
    return panels.insertFromGrid(*tree, focused, TAttachMode::AddChildLast, false) != nullptr;
}

} // namespace tavo
