/*
 * Runs the two link-tree panes, the collection and the web index: views, item editors, commands,
 * drag and drop, imports and exports. A Side holds the state of one pane, and the document's tree
 * is the master copy; view and editor are built late and copy from it. Focusing a node fills the
 * editor through FocusChanged, and StringGridLeave writes the editor back to the focused node.
 * While a Side's syncing flag is set, these copies neither mark the tree changed nor answer each
 * other. BuildPanes comes before any command, and Attach brings in the database and browser parts.
 */
#include "webportal/treepanels_ui.h"

#include "communication/auxdialogs_ui.h"
#include "communication/formqr_ui.h"
#include "database/browserservices.h"
#include "database/documentnumbers.h"
#include "database/recordfileservices.h"
#include "database/statusservices.h"
#include "database/streams.h"
#include "database/templatefill.h"
#include "foundation/datasetroutines.h"
#include "foundation/dates.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/html.h"
#include "foundation/lazypage_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/stringgrid.h"
#include "foundation/strings.h"
#include "foundation/tavostyle_ui.h"
#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "platform/codepage.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/currentproject.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/imagemodule_ui.h"
#include "settings/pathgetters.h"
#include "settings/settingsobjects.h"
#include "settings/tavocontact.h"
#include "settings/tavorows.h"
#include "settings/webtemplates.h"
#include "webportal/formrssedit_ui.h"
#include "webportal/formvtsearchandreplace_ui.h"
#include "webportal/htmlexports.h"
#include "webportal/linkeddocs.h"
#include "webportal/linkroutines.h"
#include "webportal/linktreedocument.h"
#include "webportal/linktreeservices.h"
#include "webportal/pdfjoin.h"
#include "webportal/portalpublishing_ui.h"
#include "webportal/rsswriter.h"
#include "webportal/treefiles.h"
#include "webportal/treeimports.h"
#include "webportal/treetable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDateTimeEdit>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTime>
#include <QToolBar>
#include <QToolBox>
#include <QUrl>
#include <QVBoxLayout>

#include <tuple>

namespace tavo {

namespace {

// The first rows are the node's own fields in field order; rows 4 and 5 hold latitude and
// longitude. StringGridLeave writes back just the node's fields, so the last two rows live in the
// editor alone.
constexpr int kGridRows = 6;

QString nowRfc822()
{
    return RssNowRFC822();
}

// The object name of the widget a drag came from, or an empty string for a drag from another
// program. These names are the whole protocol between StartGridDrag, startDrag, AcceptsDrag and
// Drop, so renaming a view breaks dragging.
QString dragSourceName(const QMimeData* data)
{
    return data ? QString::fromUtf8(data->data(QString::fromLatin1(kDragSourceMimeType))) : QString();
}

// The three streams of letters and documents, which share the fields "aan", "betr" and "datum".
// Drawings aren't among them: they have other field names, so callers test that stream separately.
bool isDocumentStream(const QString& stream)
{
    return stream == QLatin1String(kStreamIngekomen) || stream == QLatin1String(kStreamUitgegaan) ||
           stream == QLatin1String(kStreamCorrespondentie);
}

QString fieldText(Dataset* ds, const QString& name)
{
    return ds ? ds->FieldText(name) : QString();
}

// Without a dataset the result is empty, but a field that is missing, null or no valid moment
// gives the present time, so an item made from a record has a date in any case.
QString fieldRfc822(Dataset* ds, const QString& name)
{
    if (!ds)
        return {};
    Field* f = ds->FindField(name);
    if (!f || f->IsNull())
        return nowRfc822();
    const QDateTime moment = f->AsDateTime();
    return moment.isValid() ? DateTimeToRFC822(moment) : nowRfc822();
}

// The picture of a node by the kind of its link, in column 0.
class TLinkTreeDelegate : public QStyledItemDelegate
{
public:
    // Only a reference to the tree is kept, so the tree has to outlive the delegate. It belongs to
    // the document, while the delegate goes with its view.
    TLinkTreeDelegate(const TLinkTree& tree, QObject* parent) : QStyledItemDelegate(parent), m_tree(tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills the option from the model first; called later, it would overwrite
        // the icon set below.
        QStyledItemDelegate::initStyleOption(option, index);
        TDataModuleImg* images = DataModuleImg();
        const TVTNode* node = TLinkTree::nodeOf(index);
        if (!images || !node || index.column() != 0)
            return;
        // The same link can be of a different kind in each tree, so the tree's own kind picks the
        // function; the result is the index of the picture.
        const int kind = m_tree.kind() == TLinkTree::Kind::WebIndex ? VTnavLinkKind(m_tree, node, 0)
                                                                    : VTLinkKind(m_tree, node, 0);
        const QIcon icon = images->VirtualImageListNav.Icon(kind);
        if (icon.isNull())
            return;
        // Without this feature flag the style neither draws the icon nor leaves room for it, even
        // when the icon is set.
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = icon;
        option->decorationSize = QSize(16, 16);
    }

private:
    const TLinkTree& m_tree;
};

// The trees' colours follow the desktop's: the selection in its highlight
// colour, a selection the tree no longer has the focus for in the colour of
// a button face, disabled text grey.
void VTSetColors(QTreeView* view)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Inactive, QPalette::Button));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Inactive, QPalette::WindowText));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    view->setPalette(palette);
}

// The tool bar's pictures.
QIcon commandIcon(const QString& name)
{
    // The keys are the object names of the tool bar commands, since callers pass objectName(). A
    // command missing here looks up an empty theme name. The table is built once, at the first
    // call.
    static const QHash<QString, QString> themeNames = {
        {QStringLiteral("ActionVTInsert"), QStringLiteral("list-add")},
        {QStringLiteral("ActionVTnavInsert"), QStringLiteral("list-add")},
        {QStringLiteral("ActionVTedit"), QStringLiteral("document-properties")},
        {QStringLiteral("ActionVTNavEdit"), QStringLiteral("document-properties")},
        {QStringLiteral("ActionVTDeletenodes"), QStringLiteral("edit-delete")},
        {QStringLiteral("ActionVTnavDeletenodes"), QStringLiteral("edit-delete")},
        {QStringLiteral("ActionVTFind"), QStringLiteral("edit-find")},
        {QStringLiteral("VTnavSearch"), QStringLiteral("edit-find")},
        {QStringLiteral("ActionVTnewsShowFilter"), QStringLiteral("system-search")},
        {QStringLiteral("ActionVTnavShowFilter"), QStringLiteral("system-search")},
        {QStringLiteral("ActionNewCollection"), QStringLiteral("document-new")},
        {QStringLiteral("VTnewsFileSave"), QStringLiteral("document-save")},
        {QStringLiteral("VTnavFileSave"), QStringLiteral("document-save")},
    };
    return DeferredThemeIcon(themeNames.value(name));
}

// A command on a tool bar; nullptr puts a separator.
void putOnToolBar(QToolBar* bar, QAction* action)
{
    if (action)
        bar->addAction(action);
    else
        bar->addSeparator();
}

} // namespace

// ---- the view ----

TLinkTreeView::TLinkTreeView(TTreePanels& panels, QWidget* parent) : QTreeView(parent), m_panels(panels)
{
    // Dragging is set up for both directions, but the events themselves are handled by the
    // overrides below, not by the model.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Makes the view send customContextMenuRequested, which buildView connects to the popup.
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets Qt measure one row and use its height for all, which keeps large trees quick. It holds
    // only as long as no row is made higher than the others.
    setUniformRowHeights(true);
}

// The upper quarter of a row means before it, the lower quarter after it, the middle as its last
// child. For a row 20 high with its top at 100 the quarter is 5: up to 104 is before, 105 to 113
// is child, from 114 on is after, as bottom() is 119. Empty space below the rows gives Nowhere and
// a null node.
TAttachMode TLinkTreeView::DropModeAt(const QPoint& pos, TVTNode*& node) const
{
    const QModelIndex index = indexAt(pos);
    node = TLinkTree::nodeOf(index);
    if (!node)
        return TAttachMode::Nowhere;
    const QRect rect = visualRect(index);
    // At least 1, so a very low row still has an edge zone above and below.
    const int quarter = qMax(1, rect.height() / 4);
    if (pos.y() < rect.top() + quarter)
        return TAttachMode::InsertBefore;
    if (pos.y() >= rect.bottom() - quarter)
        return TAttachMode::InsertAfter;
    return TAttachMode::AddChildLast;
}

// Sends just this view's name; the nodes are taken from the tree's selection when Drop runs. The
// base class isn't called because after a move it would remove the selected rows itself, while
// Drop has already moved the nodes.
void TLinkTreeView::startDrag(Qt::DropActions)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDragSourceMimeType), objectName().toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
}

void TLinkTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    // The same test runs on entering, on moving and in Drop, so what the cursor promises and what
    // a drop does can't differ.
    if (m_panels.AcceptsDrag(m_panels.treeOf(this), event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TLinkTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_panels.AcceptsDrag(m_panels.treeOf(this), event->mimeData())) {
        event->ignore();
        return;
    }
    // The node under the mouse becomes the focused one, so its fields fill
    // the item editor.
    TVTNode* node = nullptr;
    DropModeAt(event->position().toPoint(), node);
    // Changed only when the mouse reaches another node. Otherwise each small move would set the
    // current item again and refill the editor.
    if (node && TLinkTree::nodeOf(currentIndex()) != node)
        setCurrentIndex(
            model()->index(node->row, 0, model()->parent(static_cast<TLinkTree*>(model())->indexOf(node))));
    event->acceptProposedAction();
}

void TLinkTreeView::dropEvent(QDropEvent* event)
{
    // Node and place are worked out again at the point of release; nothing is carried over from
    // the last move event.
    TVTNode* node = nullptr;
    const TAttachMode mode = DropModeAt(event->position().toPoint(), node);
    if (m_panels.Drop(m_panels.treeOf(this), event->mimeData(), node, mode, event->modifiers()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TLinkTreeView::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first: it makes the pressed item current, and through currentChanged
    // that becomes the tree's focused node, which Click reads next.
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_panels.Click(m_panels.treeOf(this), event->modifiers());
}

void TLinkTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // No in-place editor on a double click: the item's link is followed.
    if (event->button() == Qt::LeftButton) {
        // The base class is left out for the left button, so Qt doesn't open an editor or fold the
        // branch. Other buttons keep the normal behaviour.
        m_panels.DoubleClick(m_panels.treeOf(this), event->modifiers());
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

// ---- the panels ----

struct TTreePanels::Side
{
    // The signal handlers capture this value instead of a reference to the Side and look the Side
    // up again through side().
    PortalTree which;
    TLinkTreeDocument* doc = nullptr;
    // The tree view, made when its pane is first shown or the view is first
    // asked for (View); until then the tree itself holds the expanded,
    // selected and focused items, and these wait for the view.
    TLinkTreeView* view = nullptr;
    QString viewToolTip;
    QList<QAction*> viewActions; // the commands whose keys work in the view
    QList<bool> columnHidden;    // by column
    // The item editor, made when first asked for (it is never shown by
    // itself); until then its rows are kept here.
    QTableWidget* grid = nullptr;
    // Used by GridRow and SetGridRow as long as grid is null; buildEditor moves the texts into the
    // grid and empties the list. From then on the grid is the one place that holds them.
    QStringList rows = QStringList(kGridRows);
    // Null until BuildPanes has run. Several methods take a null page to mean that there is no
    // window, and then touch the tree alone.
    QWidget* page = nullptr;
    QToolBar* toolBar = nullptr;    // made with the view
    QList<QAction*> toolBarActions; // its items; nullptr for a separator
    QMenu* popup = nullptr;
    // By object name. Command() and the export code find their actions here, so a name used in a
    // lookup has to match the one given when the command was built.
    QHash<QString, QAction*> actions;
    // Set while the program itself fills or copies the tree. The handlers from buildPane and
    // buildView then return at once, so a load doesn't count as an edit and syncView doesn't write
    // back what it is just reading.
    bool syncing = false;
    QPoint popupAt; // where the popup was last opened
};

// Makes both Sides without any widget, so a tree can be loaded and asked about before its pane
// exists. The settings and project are kept by reference and have to outlive this object.
TTreePanels::TTreePanels(TProgramSettings& settings, const TCurrentProject& project, TreeWindowParts& window,
                         TAuxiliaryForms forms)
    : m_settings(settings), m_project(project), m_thisUser(settings.ThisUser), m_window(window),
      m_forms(std::move(forms)), m_news(std::make_unique<Side>()), m_nav(std::make_unique<Side>())
{
    m_news->which = PortalTree::Collection;
    m_news->doc = &Collection();
    m_nav->which = PortalTree::WebIndex;
    m_nav->doc = &WebIndex();
    // What the link commands report goes to the publishing log window while
    // the program has one.
    const auto toLogWindow = [](const QString& line) {
        // Looked up at each message, because the log window can come and go while the trees stay
        // connected.
        if (TFormInfo* info = FormInfo())
            info->MessageAdd(line);
        else
            LogLine(line);
    };
    connect(&Collection().tree, &TLinkTree::remark, this, toLogWindow);
    connect(&WebIndex().tree, &TLinkTree::remark, this, toLogWindow);
    // The placeholders and portal links of both trees follow this window's
    // settings and project.
    Collection().tree.setNodeContext(m_settings, &m_project);
    WebIndex().tree.setNodeContext(m_settings, &m_project);
}

TPaths TTreePanels::paths() const
{
    return TPaths(m_settings, m_project);
}

QString TTreePanels::projectPasswordFile() const
{
    return ProjectHtpasswdFile(paths());
}

TTreePanels::~TTreePanels()
{
    // Attach makes the event filter without a parent, so it is freed here. The filter holds a
    // reference to this object and must not outlive it; Qt takes a destroyed filter off the grid
    // by itself.
    delete m_gridWatch;
}

TTreePanels::Side& TTreePanels::side(PortalTree tree) const
{
    return tree == PortalTree::Collection ? *m_news : *m_nav;
}

PortalTree TTreePanels::treeOf(const TLinkTreeView* view) const
{
    // Any view that isn't the web index's counts as the collection's, a null pointer included as
    // long as the web index has a view.
    return view == m_nav->view ? PortalTree::WebIndex : PortalTree::Collection;
}

TLinkTreeView* TTreePanels::View(PortalTree tree) const
{
    const Side& s = side(tree);
    // A lazy page is told to build itself now, which is expected to end in BuildView and to fill
    // s.view; the reference s sees the new value. Without a lazy page the result can still be
    // null, so callers that may run early have to allow for that.
    if (!s.view)
        if (auto* lazy = qobject_cast<TLazyPage*>(s.page))
            lazy->Ensure();
    return s.view;
}

QMenu* TTreePanels::Popup(PortalTree tree) const
{
    return side(tree).popup;
}

void TTreePanels::setViewToolTip(Side& s, const QString& text)
{
    // Kept as well as set, because a tree can be loaded or changed before its view exists;
    // buildView applies the last text.
    s.viewToolTip = text;
    if (s.view)
        s.view->setToolTip(text);
}

void TTreePanels::addViewAction(Side& s, QAction* action)
{
    // The list is the memory for a view that is still to come: buildView adds all of these at
    // once, later ones are added directly.
    s.viewActions << action;
    if (s.view)
        s.view->addAction(action);
}

void TTreePanels::AddToolBarAction(PortalTree tree, QAction* action)
{
    addToolBarAction(side(tree), action);
}

void TTreePanels::addToolBarAction(Side& s, QAction* action)
{
    // Works like addViewAction: remembered for a bar made later, and put on the bar at once if it
    // is there. A null action is remembered too and stands for a separator.
    s.toolBarActions << action;
    if (s.toolBar)
        putOnToolBar(s.toolBar, action);
}

void TTreePanels::expandNode(Side& s, TVTNode* node)
{
    // With a view the expanding goes through it, and its expanded signal writes the state to the
    // tree. Without one the tree is set directly, and syncView opens the branch once the view is
    // made.
    if (s.view)
        s.view->expand(s.doc->tree.indexOf(node));
    else if (s.page)
        s.doc->tree.setExpanded(node, true);
}

QTableWidget* TTreePanels::Grid(PortalTree tree)
{
    Side& s = side(tree);
    // Asking for the grid is what builds it. Code that just needs the texts should use GridRow and
    // SetGridRow, which work without one.
    if (!s.grid && s.page)
        buildEditor(s);
    return s.grid;
}

TLinkTreeDocument& TTreePanels::Document(PortalTree tree) const
{
    return *side(tree).doc;
}

QAction* TTreePanels::Command(const QString& name) const
{
    // The collection's commands are searched first, then the web index's. An unknown name gives
    // nullptr, which callers test for.
    if (QAction* a = m_news->actions.value(name))
        return a;
    return m_nav->actions.value(name);
}

QString TTreePanels::GridRow(PortalTree tree, int row) const
{
    const Side& s = side(tree);
    // Before the grid exists the text comes from the kept rows. A row out of range, or a cell that
    // was never filled, reads as empty.
    if (!s.grid)
        return row >= 0 && row < s.rows.size() ? s.rows[row] : QString();
    const QTableWidgetItem* item = s.grid->item(row, 1);
    return item ? item->text() : QString();
}

void TTreePanels::SetGridRow(PortalTree tree, int row, const QString& text)
{
    Side& s = side(tree);
    // The counterpart of GridRow: it writes to the kept rows or to the grid, whichever is in use.
    // A row out of range is ignored without a word.
    if (!s.grid) {
        if (row >= 0 && row < s.rows.size())
            s.rows[row] = text;
        return;
    }
    QTableWidget* grid = s.grid;
    if (row < 0 || row >= grid->rowCount())
        return;
    if (QTableWidgetItem* item = grid->item(row, 1))
        item->setText(text);
    else
        grid->setItem(row, 1, new QTableWidgetItem(text));
}

void TTreePanels::setNavPanel(int index)
{
    if (m_navBar)
        m_navBar->setCurrentIndex(index);
}

std::optional<PortalTree> TTreePanels::ActiveTree() const
{
    // Any other panel, or no navigation bar at all, gives no tree. Commands shared by both trees
    // then do nothing or report that no item is selected.
    const int panel = m_navBar ? m_navBar->currentIndex() : -1;
    if (panel == kCollectionPanel)
        return PortalTree::Collection;
    if (panel == kWebIndexPanel)
        return PortalTree::WebIndex;
    return std::nullopt;
}

void TTreePanels::status(const QString& text)
{
    // Before Attach there is no status line to write to, so the text goes out as a signal for
    // whoever listens.
    if (m_parts)
        m_parts->status.Userinfo(text);
    else
        emit statusMessage(text);
}

bool TTreePanels::WebIndexChanged() const
{
    return m_nav->doc->HasChanged;
}

void TTreePanels::SetChanged(PortalTree tree)
{
    Side& s = side(tree);
    // The flag is what checkSaved looks at before a tree is replaced; the tooltip shows the same
    // state to the user. Called again on a tree that is already changed, it has no further effect.
    s.doc->HasChanged = true;
    setViewToolTip(s, s.doc->FileName + QStringLiteral("(gewijzigd)"));
}

// ---- building ----

void TTreePanels::BuildPanes(QToolBox* navBar, QWidget* collectionPage, QWidget* webIndexPage,
                             QWidget* window)
{
    // The order matters: the commands need the page and popup that buildPane makes, and the
    // exports come after the collection's commands because they read the layout switches made
    // there. The views come last and take over what was gathered.
    m_navBar = navBar;
    m_dialogParent = window;
    buildPane(*m_news, collectionPage);
    buildPane(*m_nav, webIndexPage);
    buildCollectionCommands(*m_news);
    buildCollectionExports(*m_news);
    buildWebIndexCommands(*m_nav);
    // A pane made when first shown gets its view then.
    for (Side* s : {m_news.get(), m_nav.get()})
        if (!qobject_cast<TLazyPage*>(s->page))
            buildView(*s);
}

void TTreePanels::BuildView(PortalTree tree)
{
    // The entry for a pane that is built when first shown; a second call does nothing, as
    // buildView returns when there is a view.
    buildView(side(tree));
}

void TTreePanels::buildPane(Side& s, QWidget* page)
{
    const bool news = s.which == PortalTree::Collection;
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    if (!layout)
        layout = new QVBoxLayout(page);
    // Deletes the layout's items, not the widgets they place: those remain children of the page.
    while (layout->count() > 0)
        delete layout->takeAt(0);
    s.viewToolTip = news ? QString() : QStringLiteral("In Database dubbelklik voor Filter");
    // All columns start hidden except the title, which has no switch in the menu.
    s.columnHidden = QList<bool>(kNodeFieldCount, true);
    s.columnHidden[0] = false;

    s.page = page;
    const PortalTree which = s.which;

    // Every change of the tree marks it changed; loads and saves clear it.
    QObject::connect(&s.doc->tree, &TLinkTree::treeChanged, page, [this, which] {
        // Code that sets syncing has to call SetChanged itself when its result should count as an
        // edit, as the menu wizard does.
        if (!side(which).syncing)
            SetChanged(which);
    });
    // An in-place edit also reaches the item editor of the same tree.
    QObject::connect(&s.doc->tree, &QAbstractItemModel::dataChanged, page,
                     [this, which](const QModelIndex& topLeft, const QModelIndex&, const QList<int>& roles) {
                         Side& sd = side(which);
                         if (sd.syncing || !roles.contains(Qt::EditRole))
                             return;
                         // The editor holds the focused item alone, so an edit of another row must
                         // not be copied into it. Changes without the edit role, such as a check
                         // mark, are passed over above.
                         TVTNode* node = TLinkTree::nodeOf(topLeft);
                         if (node && node == sd.doc->tree.focusedNode())
                             nodeToGrid(which, node);
                     });
    // Made here and not with the view, since the commands are added to it before a view needs to
    // exist. buildView later makes it a child of the view.
    s.popup = new QMenu(page);
    s.popup->setObjectName(news ? QStringLiteral("PopupMenuVT") : QStringLiteral("PopupMenuVTnav"));
    s.popup->setToolTipsVisible(true);
}

void TTreePanels::buildView(Side& s)
{
    // Does nothing a second time or before buildPane, so it can be called from the lazy page as
    // well as from BuildPanes.
    if (s.view || !s.page)
        return;
    const bool news = s.which == PortalTree::Collection;
    s.toolBar = new QToolBar(s.page);
    s.toolBar->setObjectName(news ? QStringLiteral("ActionToolBarVT") : QStringLiteral("ActionToolBarVTnav"));
    s.toolBar->setIconSize(QSize(16, 16));
    s.toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Replays the items gathered by addToolBarAction in the order they were added.
    for (QAction* action : std::as_const(s.toolBarActions))
        putOnToolBar(s.toolBar, action);
    s.view = new TLinkTreeView(*this, s.page);
    s.view->setObjectName(news ? QStringLiteral("VTnews") : QStringLiteral("VTnav"));
    // The model goes in before the header is touched: the sections sized and hidden below exist
    // only once the model has given its columns. The selection model used further down is made by
    // this call too.
    s.view->setModel(&s.doc->tree);
    VTSetColors(s.view);
    s.view->setItemDelegate(new TLinkTreeDelegate(s.doc->tree, s.view));
    s.view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    s.view->header()->setStretchLastSection(false);
    s.view->header()->setSectionsMovable(true);
    s.view->header()->resizeSection(0, 200);
    s.view->header()->resizeSection(1, 96);
    s.view->header()->resizeSection(3, 93);
    // Applies the column switches that were used while there was no view.
    for (int c = 0; c < kNodeFieldCount; ++c)
        if (s.columnHidden.value(c))
            s.view->setColumnHidden(c, true);
    s.view->setToolTip(s.viewToolTip);
    s.view->setStatusTip(news ? QString()
                              : QStringLiteral("Gebruik de wizzard voor automatische Websiteindex"));
    if (news)
        s.view->setSortingEnabled(false);
    // Gives the view the commands' shortcuts. Their context is the widget with its children, so
    // Ctrl+V or F2 reaches the command of the tree that has the keyboard, although both trees use
    // the same keys.
    s.view->addActions(s.viewActions);
    // The popups and commands made for the view so far belong to it.
    const QObjectList children = s.page->children();
    // Walks a copy of the list, because setParent takes each child out of the page's own list
    // during the loop.
    for (QObject* child : children) {
        // The window flags are passed on, since setParent without them would turn the popup into a
        // plain child widget that no longer opens as a menu.
        if (auto* menu = qobject_cast<QMenu*>(child))
            menu->setParent(s.view, menu->windowFlags());
        else if (qobject_cast<QAction*>(child))
            child->setParent(s.view);
    }
    // The tool bar and the view above an item editor made before them.
    if (auto* layout = qobject_cast<QBoxLayout*>(s.page->layout())) {
        // Put at fixed places, as an item editor that was asked for earlier is already in the
        // layout. The stretch of 1 gives the view the height that is left.
        layout->insertWidget(0, s.toolBar);
        layout->insertWidget(1, s.view, 1);
    }

    const PortalTree which = s.which;
    // The view's selection and current item are the tree's.
    QObject::connect(s.view->selectionModel(), &QItemSelectionModel::selectionChanged, s.view, [this, which] {
        // Runs on each change of the view's selection and copies it to the whole tree, node by
        // node, so both agree even when nodes lost their mark. While syncView is setting the
        // selection the tree is the source and nothing may be copied back.
        Side& sd = side(which);
        if (sd.syncing)
            return;
        TLinkTree& tree = sd.doc->tree;
        for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n))
            tree.setSelected(n, sd.view->selectionModel()->isSelected(tree.indexOf(n)));
    });
    QObject::connect(s.view->selectionModel(), &QItemSelectionModel::currentChanged, s.view,
                     [this, which](const QModelIndex& current) {
                         Side& sd = side(which);
                         if (sd.syncing)
                             return;
                         TVTNode* node = TLinkTree::nodeOf(current);
                         // The tree is told before FocusChanged runs, because everything called
                         // from there, such as nodeToGrid and StringGridLeave, works with the
                         // tree's focused node.
                         sd.doc->tree.setFocusedNode(node);
                         FocusChanged(which, node);
                     });
    QObject::connect(s.view, &QTreeView::expanded, s.view, [this, which](const QModelIndex& index) {
        // Keeps the state in the tree, from where syncView reads it when the view is filled again.
        side(which).doc->tree.setExpanded(TLinkTree::nodeOf(index), true);
    });
    QObject::connect(s.view, &QTreeView::collapsed, s.view, [this, which](const QModelIndex& index) {
        side(which).doc->tree.setExpanded(TLinkTree::nodeOf(index), false);
    });
    QObject::connect(s.view, &QWidget::customContextMenuRequested, s.view, [this, which](const QPoint& at) {
        Side& sd = side(which);
        // Remembered because the layout switches close the menu and open it again at the same
        // spot.
        sd.popupAt = sd.view->viewport()->mapToGlobal(at);
        sd.popup->popup(sd.popupAt);
    });
    // What the tree holds so far, shown as the view would have shown it.
    syncView(which);
    // After syncView, so that the branches above the focused node are open and its row has a place
    // to scroll to.
    if (TVTNode* focused = s.doc->tree.focusedNode())
        s.view->scrollTo(s.doc->tree.indexOf(focused));
}

void TTreePanels::clearEditor(PortalTree tree)
{
    // Empties all six rows, the two geographic ones as well, in the grid or in the kept rows.
    for (int r = 0; r < kGridRows; ++r)
        SetGridRow(tree, r, QString());
}

// The item editor: hidden under the tree, always holding the focused item's
// fields; made when first asked for, with the rows written so far.
void TTreePanels::buildEditor(Side& s)
{
    // The grid becomes s.grid only when it has been filled from the kept rows; up to that moment
    // GridRow and SetGridRow still use the list. The caller sees to it that there is a page and no
    // grid yet.
    const bool news = s.which == PortalTree::Collection;
    auto* panel = new QWidget(s.page);
    panel->setObjectName(news ? QStringLiteral("Panel11") : QStringLiteral("PanelVTnavEditor"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QTableWidget(kGridRows, 2, panel);
    grid->setObjectName(news ? QStringLiteral("StringGridVT") : QStringLiteral("StringGridVTnav"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // The order is that of the node's fields, followed by the two geographic rows; the code uses
    // the row number as field number.
    static const char* const labels[kGridRows] = {"title",   "description", "link",
                                                  "pubDate", "geolat",      "geolng"};
    for (int r = 0; r < kGridRows; ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(QString::fromLatin1(labels[r])));
        grid->setItem(r, 1, new QTableWidgetItem(s.rows[r]));
    }
    panelLayout->addWidget(grid);
    auto* ok = new QPushButton(QStringLiteral("OK"), panel);
    ok->setObjectName(news ? QStringLiteral("ButtonVTOK") : QStringLiteral("ButtonVTnavOK"));
    const PortalTree which = s.which;
    // Writes the rows back to the focused item, just as StringGridLeave does for each other route.
    QObject::connect(ok, &QPushButton::clicked, s.page, [this, which] { StringGridLeave(which); });
    panelLayout->addWidget(ok);
    panel->hide();
    if (auto* layout = qobject_cast<QBoxLayout*>(s.page->layout()))
        layout->addWidget(panel);
    if (news)
        QObject::connect(grid, &QTableWidget::cellDoubleClicked, s.page, [this] { StringGridVTDblClick(); });
    addEditorCommands(grid);
    s.grid = grid;
    // Emptied so the texts aren't held twice. Nothing reads the list any more now that s.grid is
    // set.
    s.rows.clear();
    emit itemEditorMade(grid);
}

TFormRSSEdit& TTreePanels::RSSEdit()
{
    // One dialog serves both trees and is made at its first use. Whoever shows it fills it first,
    // since it still holds the values of the last item.
    if (!m_rssEdit)
        m_rssEdit = new TFormRSSEdit(m_settings.Addresses, m_dialogParent);
    return *m_rssEdit;
}

TFormRSSEdit* TTreePanels::RSSEditForm()
{
    // Without a dialog parent, before BuildPanes, no form is made and the result is null.
    return m_dialogParent ? &RSSEdit() : nullptr;
}

// Makes a command and registers it in three places: on the view for its shortcut, in the popup,
// and by name for Command(). The calls are therefore also the order of the popup menu. The
// connection uses the page as context and ends with it.
QAction* TTreePanels::addCommand(Side& s, const QString& name, const QString& caption, const QString& hint,
                                 const QKeySequence& key, const std::function<void()>& run)
{
    auto* action = new QAction(caption, s.page);
    action->setObjectName(name);
    // A hint can hold two texts, "short|long": the first becomes the tooltip, the last the status
    // text. Without a bar both calls return the same text, so "Zoek in Collectie" serves as both.
    if (!hint.isEmpty()) {
        action->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
        action->setStatusTip(hint.section(QLatin1Char('|'), -1));
    }
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // Limits the key to the widgets that have the action, which lets the collection and the
        // web index use the same keys side by side.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    QObject::connect(action, &QAction::triggered, s.page, run);
    addViewAction(s, action);
    s.popup->addAction(action);
    s.actions.insert(name, action);
    return action;
}

void TTreePanels::buildCollectionCommands(Side& s)
{
    // The value captured by the commands that both trees share, such as MoveUp and VTFind; the
    // others are bound to a method that knows its tree or asks ActiveTree.
    const PortalTree t = PortalTree::Collection;
    QAction* insert = addCommand(s, QStringLiteral("ActionVTInsert"), QStringLiteral("&Invoegen Item "),
                                 QStringLiteral("Invoegen item op gelijk niveau"),
                                 QKeySequence(Qt::CTRL | Qt::Key_N), [this] { ActionVTInsertExecute(); });
    addCommand(s, QStringLiteral("ActionVTInsertChildLast"), QStringLiteral("Invoegen subitem"),
               QStringLiteral("Invoegen van SubItem"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N),
               [this] { ActionVTInsertChildLastExecute(); });
    addCommand(s, QStringLiteral("ActionVTnewsInsertDBGridSelected"), QStringLiteral("Invoegen selectie"),
               QStringLiteral("Selecteerd Webpagina, indien gepubliceerd: het gepubliceerde document"),
               QKeySequence(Qt::SHIFT | Qt::Key_Insert),
               [this] { ActionVTnewsInsertDBGridSelectedExecute(); });
    QAction* edit = addCommand(s, QStringLiteral("ActionVTedit"), QStringLiteral("Wijzig item"),
                               QStringLiteral("Inhoud Treenode aanpassen"), QKeySequence(Qt::Key_F2),
                               [this] { ActionVTeditExecute(); });
    QAction* del =
        addCommand(s, QStringLiteral("ActionVTDeletenodes"), QStringLiteral("&Wissen Item"),
                   QStringLiteral("Wis geselecteerde takken"), QKeySequence(Qt::SHIFT | Qt::Key_Delete),
                   [this] { ActionVTDeletenodesExecute(); });
    addCommand(s, QStringLiteral("VTreeItemMoveUp"), QStringLiteral("Verplaats item omhoog"),
               QStringLiteral("Item omhoog verplaatsen|Move Node up"), QKeySequence(Qt::CTRL | Qt::Key_U),
               [this, t] { MoveUp(t); });
    addCommand(s, QStringLiteral("VTreeItemMoveDown"), QStringLiteral("Verplaats item omlaag"),
               QStringLiteral("Item omlaag verplaatsen"), QKeySequence(Qt::CTRL | Qt::Key_D),
               [this, t] { MoveDown(t); });
    addCommand(s, QStringLiteral("ActionVTTitleStatus"), QStringLiteral("Titel aanpassen"),
               QStringLiteral("Vervang tekst van-tot"), {}, [this] { ActionVTTitleStatusExecute(); });
    addCommand(s, QStringLiteral("ActionVTtavoItemTextSet"), QStringLiteral("Itemtekst legen"), QString(), {},
               [this] { ActionVTtavoItemTextSetExecute(); });
    s.popup->addSeparator();
    addCommand(s, QStringLiteral("ActionVTClipboardCopy"), QStringLiteral("Kopieer Items"),
               QStringLiteral("Kopieer geselecteerde items naar Clipboard"),
               QKeySequence(Qt::CTRL | Qt::Key_C), [this] { ActionVTClipboardCopyExecute(); });
    addCommand(s, QStringLiteral("ActionVTCutToClipboard"), QStringLiteral("Knip Items"), QString(), {},
               [this] { ActionVTCutToClipboardExecute(); });
    addCommand(s, QStringLiteral("ActionVTPasteFromClipboard"), QStringLiteral("Plak Items"), QString(),
               QKeySequence(Qt::CTRL | Qt::Key_V), [this] { ActionVTPasteFromClipboardExecute(); });
    s.popup->addSeparator();
    QAction* find = addCommand(s, QStringLiteral("ActionVTFind"), QStringLiteral("Zoek"),
                               QStringLiteral("Zoek in Collectie"), QKeySequence(Qt::CTRL | Qt::Key_F),
                               [this, t] { VTFind(t); });
    addCommand(s, QStringLiteral("VTnewsSelectChecked"), QStringLiteral("Selecteer Checked"),
               QStringLiteral("Select Checked|Selecteer alle aangevinkte items"),
               QKeySequence(Qt::CTRL | Qt::Key_A), [this, t] { VTSelectCheckedClick(t); });
    addCommand(s, QStringLiteral("ActionVTMark"), QStringLiteral("Markeer items"),
               QStringLiteral("Markeer geselecteerde nodes"), QKeySequence(Qt::CTRL | Qt::Key_M),
               [this] { ActionVTMarkExecute(); });
    addCommand(s, QStringLiteral("ActionVTMarkLinkedDocs"), QStringLiteral("Toon Tavodocumenten"),
               QStringLiteral("Markeer en toon gelinkte Tavodocs"), {},
               [this] { ActionVTMarkLinkedDocsExecute(); });
    QAction* filter =
        addCommand(s, QStringLiteral("ActionVTnewsShowFilter"), QStringLiteral("Collectie Filter"),
                   QStringLiteral("Filter op Itemlink"), {}, [this, t] { VTnewsShowFilter(t); });
    QAction* openNew =
        addCommand(s, QStringLiteral("ActionVTOpenInNewWindow"), QStringLiteral("Open In New Window"),
                   QStringLiteral("Open de link van het item in het programma dat erbij hoort"), {},
                   [this] { ActionVTOpenInNewWindowExecute(); });
    QAction* openExt =
        addCommand(s, QStringLiteral("ActionWebbrowserOpenExt"), QStringLiteral("Open in nieuwe browser"),
                   QStringLiteral("Open de link van het item in de browser van het bureaublad"), {},
                   [this] { ActionWebbrowserOpenExtExecute(); });
    // Without a focused item they have nothing to open.
    const auto followFocus = [this, openNew, openExt] {
        // Run once now and again each time the popup opens, because the focused item may have
        // changed in between.
        const bool focused = m_news->doc->tree.focusedNode() != nullptr;
        openNew->setEnabled(focused);
        openExt->setEnabled(focused);
    };
    followFocus();
    QObject::connect(s.popup, &QMenu::aboutToShow, s.page, followFocus);
    // "Display" > "Kolommen...": the columns' visible option.
    QMenu* display = s.popup->addMenu(QStringLiteral("Display"));
    display->setToolTip(QStringLiteral("Display instellingen"));
    QMenu* columns = display->addMenu(QStringLiteral("Kolommen..."));
    columns->setToolTip(QStringLiteral("Toon kolommen"));
    static const char* const columnActions[][3] = {
        {"ActionVTDescription", "Omschrijving", "Toon omschrijving"},
        {"ActionVTShowLink", "Link", "Toon Link"},
        {"ActionVTShowDate", "Datum", "Toon datum"}};
    // The row number plus one is the column, since column 0, the title, can't be hidden. The
    // actions start unchecked, as the columns start hidden. They listen to toggled, so a check set
    // by the program shows or hides the column as well.
    for (int c = 0; c < 3; ++c) {
        auto* a = new QAction(QString::fromLatin1(columnActions[c][1]), s.page);
        a->setObjectName(QString::fromLatin1(columnActions[c][0]));
        a->setToolTip(QString::fromLatin1(columnActions[c][2]));
        a->setCheckable(true);
        const int column = c + 1;
        QObject::connect(a, &QAction::toggled, s.page, [this, column](bool on) { ShowColumn(column, on); });
        columns->addAction(a);
        s.actions.insert(a->objectName(), a);
    }
    auto* all = new QAction(QStringLiteral("Alle  kolommen"), s.page);
    all->setObjectName(QStringLiteral("ActionVTColumnsOff"));
    all->setToolTip(QStringLiteral("Toon alle kolommen"));
    QObject::connect(all, &QAction::triggered, s.page, [this] { ActionVTColumnsOffExecute(); });
    columns->addAction(all);
    s.actions.insert(all->objectName(), all);
    // The layout switches of the HTML exports.
    static const char* const layoutSwitches[][4] = {
        {"VTExportAsList", "Als lijst", "0", "Export als lijst|Export als rechte lijst zonder inspringing"},
        {"VTExportHeaders", "Headers getrapt", "1", "Getrapte Headerlayout|Getrapte Header Layout"},
        {"VTreeExportWithDescription", "Omschrijving", "1", ""}};
    // Each row holds name, caption, starting state and hint. The states start as indented, with
    // stepped headers and with descriptions; VTlayoutImageIndexSet and ActionVTree2HtmlExecute
    // read them by name.
    for (const auto& sw : layoutSwitches) {
        auto* a = new QAction(QString::fromLatin1(sw[1]), s.page);
        a->setObjectName(QString::fromLatin1(sw[0]));
        const QString hint = QString::fromLatin1(sw[3]);
        if (!hint.isEmpty()) {
            a->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
            a->setStatusTip(hint.section(QLatin1Char('|'), -1));
        }
        a->setCheckable(true);
        a->setChecked(sw[2][0] == '1');
        // Toggling one shows the picture and opens the menu again, so that
        // several can be switched in one go.
        QObject::connect(a, &QAction::triggered, s.page, [this] {
            // Connected to triggered, not toggled: ActionVTlayoutExecute sets these checks from
            // code, and that must not open the menu.
            VTlayoutImageIndexSet();
            // The point is null while the popup has not yet been opened on the tree; there is no
            // menu to open again then.
            if (!m_news->popupAt.isNull())
                m_news->popup->popup(m_news->popupAt);
        });
        display->addAction(a);
        s.actions.insert(a->objectName(), a);
    }
    QMenu* links = s.popup->addMenu(QStringLiteral("Webmenu..."));
    links->setToolTipsVisible(true);
    for (const auto& [name, caption, hint, relative] :
         {std::tuple{"VTnewsLinksRelativeren", "Links relativeren", "Maak links relatief tov parents", true},
          std::tuple{"VTnewsLinksAbsoluteren", "Links Absoluteren", "Maak geselecteerde links absoluut",
                     false}}) {
        auto* a = new QAction(QString::fromUtf8(caption), s.page);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromUtf8(hint));
        // A plain copy for the lambda, as names from a structured binding can't be captured in
        // every C++ standard.
        const bool rel = relative;
        QObject::connect(a, &QAction::triggered, s.page,
                         [this, rel] { LinksRelativeOrAbsolute(PortalTree::Collection, rel); });
        links->addAction(a);
        s.actions.insert(a->objectName(), a);
    }
    auto* menuLinks = new QAction(QStringLiteral("Update MenuLinks"), s.page);
    menuLinks->setObjectName(QStringLiteral("ActionVTUpdateMenuLinks"));
    menuLinks->setToolTip(QStringLiteral("Weblinks aanpassen op basis van deze collectiestructuur"));
    QObject::connect(menuLinks, &QAction::triggered, s.page, [this] { ActionVTUpdateMenuLinksExecute(); });
    links->addAction(menuLinks);
    s.actions.insert(menuLinks->objectName(), menuLinks);
    s.popup->addSeparator();
    QAction* newCollection =
        addCommand(s, QStringLiteral("ActionNewCollection"), QStringLiteral("Nieuwe Collectie"),
                   QStringLiteral("Sluit huidige Collectie en begin een nieuwe"), {},
                   [this] { ActionNewCollectionExecute(); });
    QAction* save = addCommand(s, QStringLiteral("VTnewsFileSave"), QStringLiteral("Collectie opslaan"),
                               QStringLiteral("Sla de collectie op"), QKeySequence(Qt::CTRL | Qt::Key_S),
                               [this, t] { SaveTree(t); });
    buildCollectionFileCommands(s);
    // This list gives the order on the tool bar. The icon comes from the table in commandIcon by
    // object name.
    for (QAction* a : {insert, edit, del, find, filter, newCollection, save}) {
        a->setIcon(commandIcon(a->objectName()));
        addToolBarAction(s, a);
    }
}

void TTreePanels::buildWebIndexCommands(Side& s)
{
    // Builds the web index's own set. Several commands share a method with the collection's, which
    // then asks ActiveTree or activeControl which tree is meant.
    const PortalTree t = PortalTree::WebIndex;
    QAction* insert = addCommand(s, QStringLiteral("ActionVTnavInsert"), QStringLiteral("Invoegen webindex"),
                                 QStringLiteral("Invoegen thema|Geselecteerd thema toevoegen"), {},
                                 [this] { ActionVTnavInsertExecute(); });
    addCommand(s, QStringLiteral("ActionVTnavInsertChildLast"), QStringLiteral("Invoegen subitem"),
               QStringLiteral("Invoegen van SubItem"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N),
               [this] { ActionVTInsertChildLastExecute(); });
    QAction* edit = addCommand(s, QStringLiteral("ActionVTNavEdit"), QStringLiteral("Wijzig Item"),
                               QStringLiteral("Wijzig Item|wijzig naam of link"), QKeySequence(Qt::Key_F2),
                               [this] { ActionVTNavEditExecute(); });
    // The same method as the collection's delete command: the open pane decides which tree loses
    // its selected nodes, not the menu the command came from.
    QAction* del =
        addCommand(s, QStringLiteral("ActionVTnavDeletenodes"), QStringLiteral("&Wissen Items  (1)"),
                   QStringLiteral("Wis geselecteerde takken"), QKeySequence(Qt::SHIFT | Qt::Key_Delete),
                   [this] { ActionVTDeletenodesExecute(); });
    addCommand(s, QStringLiteral("VTwebmenuMoveUp"), QStringLiteral("Verplaats item onhoog  (1)"), QString(),
               QKeySequence(Qt::CTRL | Qt::Key_U), [this, t] { MoveUp(t); });
    addCommand(s, QStringLiteral("VTwebmenuMoveDown"), QStringLiteral("Verplaats item omlaag  (1)"),
               QString(), QKeySequence(Qt::CTRL | Qt::Key_D), [this, t] { MoveDown(t); });
    addCommand(s, QStringLiteral("ActionVTnavPaste"), QStringLiteral("Plak Items"), QString(),
               QKeySequence(Qt::CTRL | Qt::Key_V), [this] { ActionVTPasteFromClipboardExecute(); });
    s.popup->addSeparator();
    QAction* find = addCommand(s, QStringLiteral("VTnavSearch"), QStringLiteral("Zoek"),
                               QStringLiteral("Zoeken in Index"), QKeySequence(Qt::CTRL | Qt::Key_F),
                               [this, t] { VTFind(t); });
    addCommand(s, QStringLiteral("VTnavSearchReplace"), QStringLiteral("Zoek en vervang"), QString(),
               QKeySequence(Qt::CTRL | Qt::Key_H),
               [this, t] { VTSearchAndReplace(t, QString(), QString()); });
    addCommand(s, QStringLiteral("VTNavSelectAll"), QStringLiteral("Selecteer Checked"),
               QStringLiteral("Selecteer Checked|Selecteer gevinkte items"),
               QKeySequence(Qt::CTRL | Qt::Key_A), [this, t] { VTSelectCheckedClick(t); });
    QAction* filter =
        addCommand(s, QStringLiteral("ActionVTnavShowFilter"), QStringLiteral("Filter"),
                   QStringLiteral("Filter op Itemlink (Dblclick)"), {}, [this, t] { VTnewsShowFilter(t); });
    s.popup->addSeparator();
    addCommand(s, QStringLiteral("WebnavigatorLinksRelativeren"),
               QStringLiteral("Webnavigator Links relativeren"),
               QStringLiteral("Maak verwijzingen relatief tov parents"), {},
               [this] { LinksRelativeOrAbsolute(PortalTree::WebIndex, true); });
    addCommand(s, QStringLiteral("ActionVTnavAbsolute"), QStringLiteral("Webnavigator Links absoluteren"),
               QStringLiteral("Maak verwijzingen van geselecteerde Items absoluut"), {},
               [this] { LinksRelativeOrAbsolute(PortalTree::WebIndex, false); });
    addCommand(s, QStringLiteral("ActionWebmenuWizzard"), QStringLiteral("Wizzard Webmenu"),
               QStringLiteral("Webmenu maken uit de thema's van het project"), {},
               [this] { VTNavWebmenuwizzard(); });
    addCommand(
        s, QStringLiteral("ActionAutoWebmenu"), QStringLiteral("Auto Webmenu"),
        QStringLiteral("Genereer Webmenu op basis van gebruikte thema's|Op basis van gebruikte thema's de "
                       "portaalindex maken"),
        {}, [this] { ActionAutoWebmenuExecute(); });
    addCommand(s, QStringLiteral("ActionVTnav2Html"), QStringLiteral("Index Selectie -> Html"),
               QStringLiteral("Menu bekijken in browser| Als html in browser"), {},
               [this] { ActionVTnav2HtmlExecute(); });
    addCommand(s, QStringLiteral("WebmenuReload"), QStringLiteral("Herlees Webmenu"),
               QStringLiteral("Opgeslagen webmenu opnieuwinlezen"), {}, [this] { WebmenuReloadClick(); });
    addCommand(s, QStringLiteral("DefaultWebmenu1"), QStringLiteral("Standaard webmenu"),
               QStringLiteral("Begin met het standaard webmenu"), {}, [this] { DefaultWebmenu1Click(); });
    buildWebIndexFileCommands(s);
    QAction* save = addCommand(s, QStringLiteral("VTnavFileSave"), QStringLiteral("Webmenu opslaan"),
                               QStringLiteral("Sla het webmenu op"), QKeySequence(Qt::CTRL | Qt::Key_S),
                               [this] { VTnavFileSaveExecute(); });
    // Tool bar order of the web index; here the file's save command goes through a dialog and not
    // straight to SaveTree.
    for (QAction* a : {insert, edit, del, find, filter, save}) {
        a->setIcon(commandIcon(a->objectName()));
        addToolBarAction(s, a);
    }
}

void TTreePanels::Attach(const StreamWindowParts& parts, TStreams* streams, TDBGrid* grid, Dataset* query)
{
    // Before this call the trees work without records: m_parts is empty, the pointers are null,
    // and the methods that use them test for that. A null grid ends the set-up here, as there is
    // nothing to drag from.
    m_parts.emplace(parts);
    m_streams = streams;
    m_grid = grid;
    m_query = query;
    if (!grid)
        return;
    // Records are dragged from the grid onto the trees.
    class GridWatch : public QObject
    {
    public:
        // Watches the grid's viewport and starts a drag itself. It lives inside Attach because
        // nothing else needs it.
        GridWatch(TTreePanels& panels, QObject* parent) : QObject(parent), m_panels(panels) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress) {
                auto* e = static_cast<QMouseEvent*>(event);
                // Each press sets this anew, so a press of another button ends a left press that
                // was pending.
                m_pressed = e->button() == Qt::LeftButton;
                m_start = e->position().toPoint();
            } else if (event->type() == QEvent::MouseButtonRelease) {
                m_pressed = false;
            } else if (event->type() == QEvent::MouseMove && m_pressed) {
                auto* e = static_cast<QMouseEvent*>(event);
                // The move has to be longer than twice the desktop's drag distance; a shorter one
                // stays a click. With a distance of 10, a move of 12 across and 9 down makes 21
                // and starts the drag, while 10 and 10 makes exactly 20 and doesn't.
                if ((e->position().toPoint() - m_start).manhattanLength() >
                    2 * QApplication::startDragDistance()) {
                    // Reset before the drag starts, because exec() runs its own event loop and the
                    // release of the button may not come back to this filter.
                    m_pressed = false;
                    m_panels.StartGridDrag();
                    // Eats this move, so the grid doesn't stretch its selection. All other events
                    // go on to the grid through the false below.
                    return true;
                }
            }
            return false;
        }

    private:
        TTreePanels& m_panels;
        bool m_pressed = false;
        QPoint m_start;
    };
    // Without a parent on purpose: the destructor deletes it, whichever of the grid and this
    // object goes first.
    m_gridWatch = new GridWatch(*this, nullptr);
    grid->viewport()->installEventFilter(m_gridWatch);
}

void TTreePanels::StartGridDrag()
{
    // The records themselves aren't in the drag data: on a drop in one of the trees
    // VTDBGridInsertSelected reads them from the grid's selection. The file addresses are there
    // for other programs that accept files.
    if (!m_grid)
        return;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDragSourceMimeType), QByteArrayLiteral("DBGrid1"));
    QList<QUrl> urls;
    for (const QString& file : m_window.GridDragFiles())
        urls << QUrl::fromLocalFile(LocalPath(file));
    // Left out when empty, so a receiver that tests for addresses isn't misled.
    if (!urls.isEmpty())
        data->setUrls(urls);
    auto* drag = new QDrag(m_grid);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

void TTreePanels::buildCollectionExports(Side& s)
{
    // Builds three submenus and the rest of the tool bar. It runs after buildCollectionCommands,
    // whose popup it extends and whose layout switches it reads at the end.
    const PortalTree t = PortalTree::Collection;
    // "Import...": the wizard, feeds, pasted text and the tree XML file.
    QMenu* imports = s.popup->addMenu(QStringLiteral("Import..."));
    imports->setObjectName(QStringLiteral("MenuVTImport"));
    imports->setToolTipsVisible(true);
    // Unlike addCommand this puts the action neither on the view nor in the popup itself, just in
    // the given submenu and the name table. A null menu is allowed for actions that are placed
    // elsewhere, on the tool bar or in another window's menu.
    auto add = [&](QMenu* menu, const QString& name, const QString& caption, const QString& hint,
                   const std::function<void()>& run) {
        auto* a = new QAction(caption, s.page);
        a->setObjectName(name);
        a->setToolTip(hint);
        QObject::connect(a, &QAction::triggered, s.page, run);
        if (menu)
            menu->addAction(a);
        s.actions.insert(name, a);
        return a;
    };
    QAction* wizard = add(imports, QStringLiteral("ActionVTnewsWizard"), QStringLiteral("Virtuele mappen"),
                          QStringLiteral("Importeer  virtuele thema mappenstructuur"),
                          [this] { ActionVTnewsWizardExecute(); });
    add(imports, QStringLiteral("ActionVTrssGet"), QStringLiteral("Nieuws ophalen"),
        QStringLiteral("Gelinkte RSS ophalen"), [this] { ActionVTrssGetExecute(); });
    add(imports, QStringLiteral("ActionVTGettRSS"), QStringLiteral("RSS nieuws ophalen"),
        QStringLiteral("RSS van dit item ophalen"), [this] { ActionVTGettRSSExecute(); });
    add(imports, QStringLiteral("ActionTreePasteFromClipboard"), QStringLiteral("Plakken Tekst"),
        QStringLiteral("Klembord plakken in collectie"), [this] { ActionTreePasteFromClipboardExecute(); });
    add(imports, QStringLiteral("ActionVTreeImportXML"), QStringLiteral("Import XML"),
        QStringLiteral("Import XML in collectie"), [this] { ActionVTreeImportXMLExecute(); });

    // "Export en Instelling...": the channels "Do Checked" runs.
    QMenu* exports = s.popup->addMenu(QStringLiteral("Export en Instelling..."));
    exports->setObjectName(QStringLiteral("MenuVTExport"));
    exports->setToolTipsVisible(true);
    // One row of the channel table: the name under which it is registered, the two texts shown and
    // what it runs.
    struct Channel
    {
        const char* name;
        const char* caption;
        const char* hint;
        std::function<void()> run;
    };
    const Channel channels[] = {
        {"ActionVTnewsExport2Html", "Export Collectieselectie", "Export Html",
         [this] { ActionVTree2HtmlExecute(); }},
        {"ActionVTnewsExportHtmlPure", "Export als pure Html", "Export pure Html",
         [this] { ActionVTnewsExportHtmlPureExecute(); }},
        {"ActionVTnewsExportAsTreeview", "Export als Treeview", "Export Treeview",
         [this] { ActionVTnewsExportAsTreeviewExecute(); }},
        {"ActionVTnewsExportTxt", "Export als TXT", "Export naar Plakboek",
         [this] { ActionVTnewsExportTxtExecute(); }},
        {"ActionVTnewsExportXml", "Export als XML", "Export XML", [this] { ActionVTnewsExportXmlExecute(); }},
        {"ActionVTnewsExportRss", "Export als RSS", "Export naar RSS",
         [this] { ActionVTnewsExportRssExecute(); }},
        {"ActionVTnewsExportThumbnailGalery", "Export Thumbnail Gallerij", "Export thumbnail gallerij",
         [this] { ActionVTnewsExportThumbnailGaleryExecute(); }},
        {"ActionVTnewsExportMediaGallery", "Export Media Gallerij", "Export MediaGallerij",
         [this] { ActionVTnewsExportMediaGalleryExecute(false); }},
        {"ActionVTnewsExportBimGallery", "Export Bim Gallerij", "Export naar BIMgallerij",
         [this] { ActionVTnewsExportBimGalleryExecute(); }},
        {"ActionVTnewsExportImageGallery", "Export Image Gallerij", "Export ImageGallerij",
         [this] { ActionVTnewsExportMediaGalleryExecute(true); }},
        {"ActionVTnewsExportHtmlComposit", "Export Htm-Composiet naar TAVO", "Export Html",
         [this] { ActionVTnewsExportHtmlCompositExecute(); }},
        {"ActionVTnewsExportBootstrap", "Export Bootstrapmenu", "Export Bootstrap",
         [this] { ActionVTnewsExportHtmlPureExecute(); }},
        {"ActionVTnewsExportToTavo", "Export naar TAVO", "Export naar TAVO",
         [this] { ActionVTnewsExportToTavoExecute(); }},
        {"ActionVTnewsExportDatabase", "Save naar Database", "Export naar Database",
         [this] { ActionVTnewsExportDatabaseExecute(); }},
    };
    // Run from its menu, a channel becomes the chosen one, except the feed,
    // the BIM gallery, the composite, the Tavoport file and the database.
    static const QStringList notChosen = {
        QStringLiteral("ActionVTnewsExportRss"), QStringLiteral("ActionVTnewsExportBimGallery"),
        QStringLiteral("ActionVTnewsExportHtmlComposit"), QStringLiteral("ActionVTnewsExportToTavo"),
        QStringLiteral("ActionVTnewsExportDatabase")};
    for (const Channel& c : channels) {
        const QString name = QString::fromLatin1(c.name);
        // Copied out of the table, which is a local array and gone by the time the action is used.
        const std::function<void()> run = c.run;
        QAction* a =
            add(exports, name, QString::fromUtf8(c.caption), QString::fromUtf8(c.hint), [this, name, run] {
                // Qt has already flipped the check mark when triggered arrives. A click on the
                // unchecked RSS channel comes in as checked and is flipped back to unchecked, so
                // the click runs it without choosing it.
                QAction* self = m_news->actions.value(name);
                if (m_runningChecked || notChosen.contains(name)) {
                    // Keep the check marks as they were before the click.
                    self->setChecked(m_runningChecked || !self->isChecked());
                } else {
                    // First all marks off, then this one on: at most one channel stays chosen
                    // after a click on it.
                    VTnewsExportUncheckAll();
                    self->setChecked(true);
                }
                run();
            });
        a->setCheckable(true);
        // The order is also the order in which VTnewsExportRunChecked looks for the checked
        // channel.
        m_exportChannels << name;
    }
    // The page of the selection is the chosen channel at start; F5 in the
    // collection shows it in the browser.
    QAction* page = m_news->actions.value(QStringLiteral("ActionVTnewsExport2Html"));
    page->setChecked(true);
    page->setStatusTip(QStringLiteral("Toon collectie in Tavobrowser"));
    page->setShortcut(QKeySequence(Qt::Key_F5));
    page->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Needed for F5: the actions made by the helper above aren't on the view, and a shortcut works
    // only in a widget that has the action.
    addViewAction(s, page);
    m_news->actions.value(QStringLiteral("ActionVTnewsExportHtmlPure"))
        ->setStatusTip(QStringLiteral("HTML zonder  toevoegingen"));
    m_news->actions.value(QStringLiteral("ActionVTnewsExportImageGallery"))
        ->setStatusTip(QStringLiteral("Export jpg Gallerij"));
    exports->addSeparator();
    // Not a channel itself: it triggers whichever channel is checked. The name is looked up by
    // VTnewsExportRunChecked, which shows the channel's hint on it.
    QAction* doChecked =
        add(exports, QStringLiteral("ActionVTnewsDoChecked"), QStringLiteral("Do Checked"),
            QStringLiteral("Selectie naar Export instelling"), [this] { ActionVTnewsDoCheckedExecute(); });
    QAction* pdf = add(exports, QStringLiteral("ActionVTPDFConcat"), QStringLiteral("PDF verzamelen"),
                       QStringLiteral("Geselecteerde PDF-items samenvoegen in 1 PDF"),
                       [this] { ActionVTPDFConcatExecute(); });
    // Runs the same export as the XML channel, but as a plain command that leaves the chosen
    // channel alone.
    add(exports, QStringLiteral("VTreeExportToXML1"), QStringLiteral("Export als XML"),
        QStringLiteral("exporteren als XML"), [this] { ActionVTnewsExportXmlExecute(); });

    // "meer...": the other exports of the collection.
    QMenu* more = s.popup->addMenu(QStringLiteral("meer..."));
    more->setObjectName(QStringLiteral("MenuVTMore"));
    more->setToolTipsVisible(true);
    QAction* map = add(more, QStringLiteral("ActionVTtree2Map"), QStringLiteral("Maak Kaart"),
                       QStringLiteral("Kaart van documenten"), [this] { ActionVTtree2MapExecute(); });
    QAction* qr =
        add(more, QStringLiteral("ActionVTQRlink"), QStringLiteral("QRcode van deze link"),
            QStringLiteral("Maak een QRcode voor de link naardeze verwijzing|QRcode voor collectieitem"),
            [this] { ActionVTQRlinkExecute(); });
    add(more, QStringLiteral("ActionVTreeFillVars"), QStringLiteral("Vul variabelen in"),
        QStringLiteral("Invullen van variabelen"), [this] { ActionVTreeFillVarsExecute(); });
    add(more, QStringLiteral("ActionVTAddThumbnail"), QStringLiteral("bijbehorende Image toevoegen"),
        QStringLiteral("Thumbnail-sjabloon voor de omschrijving van de geselecteerde items"), [this] {
            // Marked as changed only when at least one item got the template.
            if (VTSelectedToThumbnailItems(m_news->doc->tree) > 0)
                SetChanged(PortalTree::Collection);
        });
    add(imports, QStringLiteral("ActionVTTavoLoadFromTxtFile"), QStringLiteral("Import tekstbestand"),
        QStringLiteral("Tab-ingesprongen tekst als items onder het gekozen item"),
        [this] { ActionVTTavoLoadFromTxtFileExecute(); });
    add(imports, QStringLiteral("ActionVTnewsDatabaseImport"), QStringLiteral("Import uit database"),
        QStringLiteral("De opgeslagen collectie uit de database"),
        [this] { ActionVTnewsDatabaseImportExecute(); });
    add(imports, QStringLiteral("ActionVTDownloadLinkedFiles"), QStringLiteral("Download Linked Files"),
        QStringLiteral("Downloaden van gelinkte files"), [this] { ActionVTDownloadLinkedFilesExecute(); });
    // "(Import RSS)" belongs to the document grid's popup menu; the window
    // puts it there.
    add(nullptr, QStringLiteral("ActionVTnewsImportRSS"), QStringLiteral("(Import RSS)"),
        QStringLiteral("Importeer een RSSfeed als collectie"), [this] { TryImportRSS(); });

    // The tool bar: layout, "Do Checked" and the two Tavoport exports.
    QAction* layoutAction =
        add(nullptr, QStringLiteral("ActionVTlayout"), QStringLiteral("Layout"),
            QStringLiteral("Instelling Collectie Export"), [this] { ActionVTlayoutExecute(); });
    // The menu hangs on the tool button and also opens at the mouse when the button itself is
    // clicked.
    auto* toTavoMenu = new QMenu(s.page);
    toTavoMenu->setObjectName(QStringLiteral("PopupActionBarVTtoTavo"));
    add(toTavoMenu, QStringLiteral("ActionVTnews2TavoAsHtml"),
        QStringLiteral("Selectie naar Tavoport (.html)"),
        QStringLiteral("De pagina van de selectie naar de importlijst"),
        [this] { ActionVTnews2TavoAsHtmlExecute(); });
    add(toTavoMenu, QStringLiteral("ActionVTnews2tavoAsDatfile"),
        QStringLiteral("Collectie naar Tavoport (.dat)"),
        QStringLiteral("Het collectiebestand naar de importlijst"),
        [this] { ActionVTnewsExportToTavoExecute(); });
    QAction* toTavo =
        add(nullptr, QStringLiteral("ActionVTtoTavoAsHtml"), QStringLiteral("Collectie naar TAVO"),
            QStringLiteral("Collectie naar TAVO"), [this, toTavoMenu] {
                status(QStringLiteral("Collectie naar TAVO: als pagina (.html) of als collectie (.dat)"));
                toTavoMenu->popup(QCursor::pos());
            });
    toTavo->setMenu(toTavoMenu);

    doChecked->setIcon(DeferredThemeIcon(QStringLiteral("document-send")));
    wizard->setIcon(DeferredThemeIcon(QStringLiteral("folder-new")));
    pdf->setIcon(DeferredThemeIcon(QStringLiteral("x-office-document")));
    toTavo->setIcon(DeferredThemeIcon(QStringLiteral("go-next")));
    layoutAction->setIcon(DeferredThemeIcon(QStringLiteral("view-list-symbolic")));
    map->setIcon(DeferredThemeIcon(QStringLiteral("applications-internet")));
    qr->setIcon(DeferredThemeIcon(QStringLiteral("insert-image")));
    // These follow the buttons that buildCollectionCommands put on the bar.
    for (QAction* a : {layoutAction, doChecked, toTavo, wizard})
        addToolBarAction(s, a);
    // Called at the end, since it needs the three switches and the layout action to exist; it
    // gives that action its first index.
    VTlayoutImageIndexSet();
    Q_UNUSED(t);
}

// ---- the item editor ----

void TTreePanels::nodeToGrid(PortalTree tree, const TVTNode* node)
{
    // Copies the node's own fields and leaves rows 4 and 5 as they were. A null node changes
    // nothing, so the editor keeps the last item's texts.
    if (!node)
        return;
    for (int r = 0; r < kNodeFieldCount; ++r)
        SetGridRow(tree, r, node->data.fields[static_cast<size_t>(r)]);
}

void TTreePanels::StringGridLeave(PortalTree tree)
{
    Side& s = side(tree);
    // The way back from editor to tree, always to the node that has the focus now. Callers that
    // mean another node have to focus it first; without a focused node the texts go nowhere.
    TVTNode* node = s.doc->tree.focusedNode();
    if (!node)
        return;
    for (int r = 0; r < kNodeFieldCount; ++r) {
        const QString value = GridRow(tree, r);
        // Only fields that differ are set, so an untouched field causes no change signal. The tree
        // is marked as changed below in either case.
        if (node->data.fields[static_cast<size_t>(r)] != value)
            s.doc->tree.setField(node, r, value);
    }
    SetChanged(tree);
}

bool TTreePanels::Tekstnaarcollectieitem1Click()
{
    const PortalTree t = PortalTree::Collection;
    if (!m_news->doc->tree.focusedNode()) {
        ShowTimedMessage(QStringLiteral("Geen collectie-item geselecteerd"));
        return false;
    }
    const int selected = m_parts ? m_parts->files.RecordFileSelected() : -1;
    const QStringList files = m_parts ? m_parts->files.RecordFiles() : QStringList();
    // Also catches the case without m_parts, where selected is -1; the use of m_parts further down
    // relies on that.
    if (selected < 0 || selected >= files.size()) {
        ShowTimedMessage(QStringLiteral("Selecteer een tekstbestand (*.txt)"));
        return false;
    }
    const QString file = files.at(selected);
    if (QFileInfo(file).suffix().toLower() != QLatin1String("txt")) {
        ShowTimedMessage(QStringLiteral("Alleen tekstbestanden (*.txt) zijn geschikt"));
        return false;
    }
    QFile in(LocalPath(file));
    if (!in.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("Kan niet lezen: ") + file + QStringLiteral("\r\n") + in.errorString());
        return false;
    }
    // A text of this desktop (UTF-8) or of the office's Windows machines.
    const QByteArray bytes = in.readAll();
    const QString text = DecodeUtf8OrTextFileBytes(bytes);
    // Shown in the memo without carriage returns, one entry per line; the description below gets
    // the text as it was decoded.
    m_parts->status.SetMemo1(QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n')));
    // The text takes the normal route through the editor row, so the editor and the item show the
    // same afterwards.
    SetGridRow(t, kFieldDescription, text);
    StringGridLeave(t);
    ShowTimedMessage(QStringLiteral("Tekst overgenomen uit: %1").arg(file));
    return true;
}

// The single way in which editor values become a new node. The focus isn't moved, so a loop that
// adds several children can keep using the same reference. Null when the tree refused the node.
TVTNode* TTreePanels::insertFromGrid(PortalTree tree, TVTNode* reference, TAttachMode mode, bool checked)
{
    Side& s = side(tree);
    // A new item takes the editor's values at this moment, dated now.
    SetGridRow(tree, kFieldDate, nowRfc822());
    // The first four rows are the node's fields; the geographic rows aren't stored with it.
    TNodeData data(GridRow(tree, 0), GridRow(tree, 1), GridRow(tree, 2), GridRow(tree, 3));
    TVTNode* node = VTInsertNode(s.doc->tree, reference, mode, data);
    if (!node)
        return nullptr;
    if (checked)
        s.doc->tree.setCheckState(node, checkstate::Checked);
    // A new child would be invisible under a closed parent. With the other modes the new node
    // stands beside the reference, so nothing has to be opened.
    if (reference && (mode == TAttachMode::AddChildFirst || mode == TAttachMode::AddChildLast))
        expandNode(s, reference);
    SetChanged(tree);
    return node;
}

void TTreePanels::focusNode(PortalTree tree, TVTNode* node)
{
    Side& s = side(tree);
    // Remembered before it is replaced: without a view there is no signal to tell whether the
    // focus really moved.
    TVTNode* before = s.doc->tree.focusedNode();
    s.doc->tree.setFocusedNode(node);
    if (!s.view) {
        // Without a window just the tree's focus is set, and neither selection nor editor follows.
        if (!s.page)
            return;
        // What the view does: the item becomes the only selected one, and a
        // change of the current item reaches the editor.
        if (node) {
            TLinkTree& t = s.doc->tree;
            for (TVTNode* n = t.firstNode(); n; n = TLinkTree::nextNode(n))
                t.setSelected(n, n == node);
            if (node != before)
                FocusChanged(tree, node);
        }
        return;
    }
    if (node) {
        // Moving the view's current item fires currentChanged when it differs, and that handler
        // runs FocusChanged and so fills the editor.
        s.view->setCurrentIndex(s.doc->tree.indexOf(node));
        s.view->scrollTo(s.doc->tree.indexOf(node));
    }
}

void TTreePanels::syncView(PortalTree tree)
{
    // Copies expansion, selection and focus from tree to view. The view handlers are held off by
    // the flag meanwhile, so the editor isn't refilled either; a caller that wants that calls
    // nodeToGrid, as VTFind does.
    Side& s = side(tree);
    if (!s.view)
        return;
    s.syncing = true;
    TLinkTree& t = s.doc->tree;
    QItemSelection selection;
    for (TVTNode* n = t.firstNode(); n; n = TLinkTree::nextNode(n)) {
        // Opens branches but closes none: a branch that is open in the view stays open.
        if (n->expanded())
            s.view->expand(t.indexOf(n));
        // From the first to the last column, as the view selects whole rows and hidden columns
        // belong to the row.
        if (n->selected())
            selection.select(t.indexOf(n, 0), t.indexOf(n, kNodeFieldCount - 1));
    }
    s.view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current item without touching the selection that was set one step
    // earlier.
    if (TVTNode* f = t.focusedNode())
        s.view->selectionModel()->setCurrentIndex(t.indexOf(f), QItemSelectionModel::NoUpdate);
    s.syncing = false;
}

void TTreePanels::gridToDialog(PortalTree tree)
{
    // An item without a date shows the present moment. Rows 4 and 5 have no place in the dialog
    // and stay in the editor.
    TFormRSSEdit& form = RSSEdit();
    form.setWindowTitle(GridRow(tree, 0));
    form.EditTitle->setText(GridRow(tree, 0));
    form.EditLink->setText(GridRow(tree, 2));
    const QString date = GridRow(tree, 3);
    form.DateTimePickerRSS->setDateTime(date.trimmed().isEmpty() ? QDateTime::currentDateTime()
                                                                 : InternetStrToDateTime(date).toQDateTime());
    form.MemoDescription->clear();
    if (!GridRow(tree, 1).isEmpty())
        form.MemoDescription->setPlainText(GridRow(tree, 1));
}

void TTreePanels::dialogToGrid(PortalTree tree)
{
    // Called after the dialog was accepted, so Cancel leaves the editor rows alone. The date goes
    // back in the text form the trees store.
    TFormRSSEdit& form = RSSEdit();
    SetGridRow(tree, 0, form.EditTitle->text());
    SetGridRow(tree, 2, form.EditLink->text());
    SetGridRow(tree, 1, form.MemoDescription->toPlainText());
    SetGridRow(tree, 3, DateTimeToRFC822(form.DateTimePickerRSS->dateTime()));
}

bool TTreePanels::editThroughDialog(PortalTree tree, const QString& caption, bool fromGrid)
{
    // The parent is missing as long as there are no panes; the answer is then the same as after
    // Cancel.
    if (!m_dialogParent)
        return false;
    if (fromGrid)
        gridToDialog(tree);
    TFormRSSEdit& form = RSSEdit();
    // A null caption keeps the title that gridToDialog took from the item; an empty but non-null
    // one would clear it.
    if (!caption.isNull())
        form.setWindowTitle(caption);
    // exec() makes the dialog modal, and a window that is already visible doesn't take on a new
    // modality until it has been hidden.
    if (form.isVisible())
        form.hide();
    return form.exec() == QDialog::Accepted;
}

void TTreePanels::StringGridVTDblClick()
{
    // Over the grid, as wide as the grid, beside the trees.
    if (m_dialogParent && m_grid && m_grid->isVisible()) {
        // Moves the dialog over the record grid, leaving the tree in sight; the height stays as it
        // was.
        const QPoint at = m_grid->mapToGlobal(QPoint(0, 0));
        RSSEdit().setGeometry(at.x(), at.y(), m_grid->width(), RSSEdit().height());
    }
    // Marked before the dialog shows, so Cancel leaves the flag set.
    SetChanged(PortalTree::Collection);
    if (editThroughDialog(PortalTree::Collection, QString(), true)) {
        dialogToGrid(PortalTree::Collection);
        StringGridLeave(PortalTree::Collection);
    }
}

void TTreePanels::ActionVTeditExecute()
{
    // Comparing with the optional covers the case of no open tree pane as well: it equals neither
    // value and ends in the message.
    const std::optional<PortalTree> tree = ActiveTree();
    if (tree == PortalTree::Collection)
        StringGridVTDblClick();
    else if (tree == PortalTree::WebIndex)
        ActionVTNavEditExecute();
    else
        status(QStringLiteral("Geen item geselecteerd"));
}

void TTreePanels::ActionVTNavEditExecute()
{
    // The home item stands for the portal's home page, edited in its own
    // editor; the item itself stays as it is.
    const TVTNode* node = m_nav->doc->tree.focusedNode();
    // Looks at the first word alone and ignores case, so "Home" and "home pagina" both lead to the
    // home page editor, while "Homepage" is an ordinary item.
    if (node && node->data.fields[kFieldTitle].trimmed().section(QLatin1Char(' '), 0, 0).toLower() ==
                    QLatin1String("home")) {
        emit homepageEditRequested();
        return;
    }
    if (editThroughDialog(PortalTree::WebIndex, QString(), true)) {
        dialogToGrid(PortalTree::WebIndex);
        StringGridLeave(PortalTree::WebIndex);
    }
}

// ---- events ----

void TTreePanels::FocusChanged(PortalTree tree, TVTNode* node)
{
    // Runs for each change of the focused node, from the view's signal or from focusNode. It fills
    // the editor first and then, if the browser page is in sight, shows a preview.
    if (!node) {
        status(QStringLiteral("Focuschanged to None"));
        return;
    }
    if (tree == PortalTree::WebIndex)
        LogLine(QStringLiteral("Focuschanged (%1) from %2 level(%3)")
                    .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                         node->data.fields[kFieldTitle])
                    .arg(node->level()));
    // Comes before the test for the browser, because the editor has to follow the focus in any
    // case.
    nodeToGrid(tree, node);
    if (!m_parts || !m_parts->browser.BrowserIsVisible())
        return;
    // A preview in the browser page; nothing is ever started from a focus
    // change (a program link runs only on a double click, after a question).
    const QString title = node->data.fields[kFieldTitle];
    const QString link = node->data.fields[kFieldLink];
    const QString ext = QFileInfo(link).suffix().toLower();
    // The first test that fits decides: a feed or web title, a program, an item of the web index,
    // a description with its own template, and last any titled item with a heading for its level.
    // An item without title and template leaves this empty and the browser keeps its page.
    QString html;
    if ((title.size() >= 5 && ext == QLatin1String("xml")) ||
        (title.size() >= 5 && title.startsWith(QLatin1String("http"), Qt::CaseInsensitive)))
        html = title.toHtmlEscaped() + QStringLiteral(" is een nieuws-file: dubbelklik om te openen");
    else if (title.size() >= 5 && ext == QLatin1String("exe"))
        html = title.toHtmlEscaped() + QStringLiteral(": dubbelklik om de map te tonen");
    else if (tree == PortalTree::WebIndex && !title.isEmpty())
        html = QStringLiteral("<H2>") + title.toHtmlEscaped() + QStringLiteral("</H2>") +
               node->data.fields[kFieldDescription];
    else if (node->data.fields[kFieldDescription].contains(QLatin1String("#ITEMTITLE#")))
        html = node->data.AsHtmlExport(Document(tree).tree.nodeContext());
    else if (!title.isEmpty())
        html = HtmlHeading(title.toHtmlEscaped(), node->level()) +
               node->data.AsHtmlExport(Document(tree).tree.nodeContext());
    if (html.isEmpty())
        return;
    // One fixed name, so each preview overwrites the one before and no files pile up.
    const QString file = QDir::tempPath() + QStringLiteral("/tavo-treeitem-preview.html");
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        out.write(html.toUtf8());
        // Closed before the browser is sent to it, so the whole page is on disk when it is read.
        out.close();
        m_parts->browser.WebBrowserMainBrowseLocalPage(file);
    }
}

void TTreePanels::Click(PortalTree tree, Qt::KeyboardModifiers keys)
{
    Side& s = side(tree);
    if (tree == PortalTree::Collection) {
        // Ctrl with Shift is tested before Alt, so holding all three inserts the records and
        // doesn't start an export.
        if ((keys & Qt::ShiftModifier) && (keys & Qt::ControlModifier))
            ActionVTnewsInsertDBGridSelectedExecute();
        else if ((keys & Qt::AltModifier) && s.doc->tree.focusedNode()) {
            if (m_parts)
                m_parts->browser.SetTabbrowser();
            // The export works on selected items, so the item's path up to the top is selected
            // first and shown; then the chosen channel runs.
            VTSelectPathToRoot(s.doc->tree, s.doc->tree.focusedNode());
            syncView(tree);
            ActionVTnewsDoCheckedExecute();
        }
        // The expert sees the check state of the item as stored.
        if (m_settings.Switches.ExpertMode)
            if (const TVTNode* node = s.doc->tree.focusedNode())
                status(QStringLiteral("State=%1").arg(node->checkState));
        return;
    }
    if (keys & Qt::AltModifier && m_parts)
        m_parts->browser.SetTabbrowser();
    // The menu is local and runs with exec(), so it is finished before it is destroyed. Its two
    // actions are the normal commands of the web index, found by name.
    if (s.doc->tree.isEmpty()) {
        // An empty web index offers a start.
        QMenu menu;
        menu.setObjectName(QStringLiteral("PopupMenuNavInit"));
        menu.addAction(s.actions.value(QStringLiteral("ActionWebmenuWizzard")));
        menu.addAction(s.actions.value(QStringLiteral("DefaultWebmenu1")));
        menu.exec(QCursor::pos());
        return;
    }
    TVTNode* node = s.doc->tree.focusedNode();
    if (!node) {
        ShowTimedMessage(QStringLiteral("Geen item geselecteerd"));
        return;
    }
    // The item's full link is opened only in a browser page that is already in sight; the Alt key
    // above is what brings it forward.
    if (m_parts && m_parts->browser.BrowserIsVisible()) {
        m_parts->browser.SetUrlBox(VTFullLink(s.doc->tree, node, QStringLiteral("/")));
        m_parts->browser.WebBrowserGoToUrl();
    }
}

void TTreePanels::ActionVTOpenInNewWindowExecute()
{
    const TVTNode* node = m_news->doc->tree.focusedNode();
    if (!node)
        return;
    // The link is taken as stored, without the tree's placeholders being worked out, and an empty
    // one is reported.
    const QString link = node->data.fields[kFieldLink].trimmed();
    if (link.isEmpty()) {
        status(QStringLiteral("geen locatie bekend voor dit item"));
        return;
    }
    status(QStringLiteral("Locatie <") + link + QStringLiteral(">wordt gezocht..."));
    if (!ShellOpen(link))
        status(QStringLiteral("Locatie <") + link + QStringLiteral("> kon niet geopend worden"));
}

void TTreePanels::ActionWebbrowserOpenExtExecute()
{
    const TVTNode* node = m_news->doc->tree.focusedNode();
    if (!node)
        return;
    // Differs from the command above in staying silent when the item has no link.
    const QString link = node->data.fields[kFieldLink].trimmed();
    if (!link.isEmpty() && !ShellOpen(link))
        status(QStringLiteral("Locatie <") + link + QStringLiteral("> kon niet geopend worden"));
}

void TTreePanels::DoubleClick(PortalTree tree, Qt::KeyboardModifiers keys)
{
    // The focused node stands for the item under the mouse, as the first press of the double click
    // has made it current.
    Side& s = side(tree);
    TVTNode* node = s.doc->tree.focusedNode();
    if (tree == PortalTree::WebIndex) {
        // In the database a double click filters, in the browser it browses.
        VTnewsShowFilter(tree);
        return;
    }
    if (node && (keys & Qt::ControlModifier) && (keys & Qt::ShiftModifier)) {
        ActionVTMarkLinkedDocsExecute();
        return;
    }
    if (!node)
        return;
    // The worked-out address, not the raw field, decides what happens. An empty one ends here
    // without a message.
    const QString link = VTNodeUrl(s.doc->tree, node);
    if (link.isEmpty())
        return;
    openLinkOnDoubleClick(link);
}

void TTreePanels::openLinkOnDoubleClick(const QString& link)
{
    // The order of the tests decides: a collection file first, then web addresses, then links that
    // are no path and act as a filter, and last files on disk. Each branch returns, so a link is
    // treated in one way only.
    if (link.contains(QLatin1String(".dat"), Qt::CaseInsensitive)) {
        VTnewsAutoload(link);
        return;
    }
    if (link.contains(QLatin1String("http://"), Qt::CaseInsensitive) ||
        link.contains(QLatin1String("https://"), Qt::CaseInsensitive) ||
        link.contains(QLatin1String("bimvision://"), Qt::CaseInsensitive) ||
        link.contains(QLatin1String(".html"), Qt::CaseInsensitive)) {
        if (m_parts) {
            m_parts->browser.SetUrlBox(link);
            m_parts->browser.WebBrowserGoToUrl();
            m_parts->browser.SetTabbrowser();
        }
        return;
    }
    if (!link.toLower().startsWith(QLatin1String("file:///")) &&
        (link.size() < 2 || link.at(1) != QLatin1Char(':'))) {
        if (m_parts)
            m_parts->window.ShowGridPage();
        if (m_grid)
            m_grid->ClearSelectedRows();
        VTnewsShowFilter(PortalTree::Collection);
        return;
    }
    QString path = link;
    if (path.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
        path.remove(0, 8);
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString local = LocalPath(path);
    if (!QFileInfo::exists(local)) {
        ShowMessage(QStringLiteral("Niet gevonden:") + path);
        return;
    }
    const QString ext = QFileInfo(local).suffix().toLower();
    // Tested before the programs, since a report has its own question and is run by the program
    // itself through the signal.
    if (ext == QLatin1String("sql")) {
        // A report from a link runs only when the user says so.
        if (MessageDlg(QStringLiteral("SQL uitvoeren: ") + path + QStringLiteral(" ?"),
                       MsgDlgType::mtConfirmation, mbYesNo) != mrYes)
            return;
        ShowTimedMessage(QStringLiteral("TAVO opent:") + path);
        if (m_streams)
            m_streams->SetTab(QString::fromLatin1(kStreamDatabase));
        emit reportRequested(path);
        return;
    }
    // The suffix list covers files whose rights say nothing; isExecutable adds those marked
    // executable without such a suffix.
    if (ext == QLatin1String("exe") || ext == QLatin1String("bat") || ext == QLatin1String("cmd") ||
        ext == QLatin1String("sh") || QFileInfo(local).isExecutable()) {
        // A program is never started from a link: its folder is shown.
        if (MessageDlg(QStringLiteral("Programma: ") + path + QStringLiteral("\r\nMap tonen?"),
                       MsgDlgType::mtConfirmation, mbYesNo) == mrYes)
            emit folderShowRequested(QFileInfo(local).absolutePath());
        return;
    }
    // What is left is an ordinary file; the window that receives the signal chooses how to open
    // it.
    ShowTimedMessage(QStringLiteral("TAVO opent:") + path);
    emit fileOpenRequested(local);
}

// ---- saving and loading ----

bool TTreePanels::checkSaved(PortalTree tree)
{
    // The gate before a tree is replaced: true means go on. An empty tree or one without edits
    // passes without a question.
    Side& s = side(tree);
    if (s.doc->tree.isEmpty() || !s.doc->HasChanged)
        return true;
    // Brings the pane in question forward, so the user sees which tree the question is about.
    setNavPanel(tree == PortalTree::Collection ? kCollectionPanel : kWebIndexPanel);
    const QString question =
        (tree == PortalTree::Collection ? QStringLiteral("Collectie:") : QStringLiteral("Webindex:")) +
        QLatin1Char('"') + s.doc->FileName + QLatin1Char('"') + QStringLiteral(" opslaan ?");
    const int answer = MessageDlg(question, MsgDlgType::mtCustom, mbYesNo);
    // A failed or cancelled save counts as false, so the caller doesn't throw away edits that were
    // not stored.
    if (answer == mrYes)
        return SaveTree(tree);
    if (answer == mrNo) {
        // The edits are dropped knowingly; what comes next may replace them.
        s.doc->HasChanged = false;
        setViewToolTip(s, s.doc->FileName);
        return true;
    }
    // The dialog was closed without an answer: the edits stay and the caller stops.
    return false;
}

bool TTreePanels::CheckVTnewsSavedAct()
{
    return checkSaved(PortalTree::Collection);
}

bool TTreePanels::CheckVTnavSavedAct()
{
    return checkSaved(PortalTree::WebIndex);
}

bool TTreePanels::SaveTree(PortalTree tree)
{
    Side& s = side(tree);
    // The name is looked for in three steps: the document's own, then the default in the project's
    // folder, and a dialog when there is no project folder.
    QString file = s.doc->FileName;
    if (file.isEmpty())
        file = projectTextFolderFile(tree == PortalTree::Collection ? QStringLiteral("project.dat")
                                                                    : QStringLiteral("menuacces.dat"));
    if (file.isEmpty()) {
        FileDialogRequest request;
        request.caption = tree == PortalTree::Collection ? QStringLiteral("Collectie opslaan")
                                                         : QStringLiteral("Webmenu opslaan");
        request.filter = QStringLiteral("Tavo Tree (*.dat)|*.dat|XML (*.xml)|*.xml");
        request.defaultExt = QStringLiteral("dat");
        file = CurrentUserInteraction().SaveFileName(request);
        // Cancel in the dialog gives false, which makes checkSaved stop whatever was to follow.
        if (file.isEmpty())
            return false;
    }
    QString error;
    // The document picks how to write; on failure the reason comes back in error and the tooltip
    // keeps its mark.
    if (!s.doc->SaveAs(file, &error)) {
        ShowMessage(QStringLiteral("NIET OPGESLAGEN: ") + file + QStringLiteral("\r\n") + error);
        return false;
    }
    setViewToolTip(s, s.doc->FileName);
    status(QStringLiteral("Opgeslagen: ") + file);
    return true;
}

QString TTreePanels::projectTextFolderFile(const QString& name) const
{
    // Adds the separator when the folder lacks it: "D:\P" and "project.dat" give
    // "D:\P\project.dat". Without a folder the result is empty, never a bare name, so callers test
    // for that before using it.
    QString folder = paths().GetRootSearch();
    if (folder.isEmpty())
        return {};
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('\\');
    return folder + name;
}

void TTreePanels::loadedIntoView(PortalTree tree)
{
    Side& s = side(tree);
    // Nothing to show without a page; the tree keeps its state and buildView shows it later.
    if (!s.page)
        return;
    setViewToolTip(s, s.doc->FileName);
    syncView(tree);
    // Gives a freshly loaded tree a focused item, so the editor is filled and commands that work
    // on the focused item have one. A focus that the tree already has is kept.
    if (s.doc->tree.firstNode() && !s.doc->tree.focusedNode())
        focusNode(tree, s.doc->tree.firstNode());
}

void TTreePanels::VTnewsAutoload(const QString& AFilename)
{
    // Asks about unsaved edits first, unlike the web index's counterpart below.
    if (!CheckVTnewsSavedAct())
        return;
    loadTree(PortalTree::Collection, AFilename);
}

void TTreePanels::VTnavAutoload(const QString& AFilename)
{
    // Replaces the tree without a question; callers run CheckVTnavSavedAct before it when there
    // may be edits.
    loadTree(PortalTree::WebIndex, AFilename);
}

// A project without the file starts with an empty tree of its own; a damaged
// file leaves the tree empty too, and a save backs the file up first.
void TTreePanels::loadTree(PortalTree tree, const QString& file)
{
    Side& s = side(tree);
    // Holds off the change marks while the nodes come in. It is cleared again before
    // loadedIntoView, which needs the view's handlers to fill the editor.
    s.syncing = true;
    QString error;
    if (!QFileInfo::exists(LocalPath(file))) {
        s.doc->tree.clear();
    } else if (!s.doc->Open(file, &error)) {
        LogLine(error);
        status(error);
    }
    // Set even when the file doesn't exist, so the first save of the new tree creates it under
    // this name.
    s.doc->FileName = file;
    s.doc->HasChanged = false;
    s.syncing = false;
    loadedIntoView(tree);
}

void TTreePanels::VTnavClear()
{
    // Empties the tree without asking and without marking it as changed; the file name stays as it
    // was.
    Side& s = *m_nav;
    s.syncing = true;
    s.doc->tree.clear();
    s.doc->HasChanged = false;
    s.syncing = false;
}

void TTreePanels::WebmenuReloadClick()
{
    const QString file = projectTextFolderFile(QStringLiteral("menuacces.dat"));
    // loadTree would take a missing file for an empty menu, so a reload without a file is refused
    // here and the shown menu stays.
    if (file.isEmpty() || !QFileInfo::exists(LocalPath(file))) {
        ShowMessage(QStringLiteral("Webmenu (%1) niet gevonden").arg(file));
        return;
    }
    if (CheckVTnavSavedAct())
        VTnavAutoload(file);
}

void TTreePanels::DefaultWebmenu1Click()
{
    status(QStringLiteral("Create default webmenu.."));
    const QString file = projectTextFolderFile(QStringLiteral("menuacces.dat"));
    if (file.isEmpty() || !CheckVTnavSavedAct())
        return;
    // An existing menu goes before the standard one: the file is simply loaded, and the items
    // below are for a project that has none.
    if (QFileInfo::exists(LocalPath(file))) {
        VTnavAutoload(file);
        return;
    }
    // A project without a web menu starts with the portal's usual items.
    VTnavClear();
    TLinkTree& tree = m_nav->doc->tree;
    const QString prnr = paths().GetCurrentPrnr();
    // The project number is the single top item, as title and as link; the usual pages become its
    // children, one level down.
    TVTNode* project = tree.addChild(nullptr, TNodeData(prnr, QString(), prnr, nowRfc822()));
    for (const char* item :
         {"Home", "Sitemap", "Contacten", "Acties", "Ingekomen", "Uitgegaan", "Tekeningen"}) {
        const QString title = QString::fromLatin1(item);
        // The links are the lower-case titles, with "Sitemap" as the exception: "Acties" gives
        // "acties", "Sitemap" gives "sitemap.html". VTnewsShowFilter compares these lower-case
        // names to find the stream.
        const QString link =
            title == QLatin1String("Sitemap") ? QStringLiteral("sitemap.html") : title.toLower();
        tree.addChild(project, TNodeData(title, QString(), link, nowRfc822()));
    }
    tree.setExpanded(project, true);
    m_nav->doc->FileName = file;
    // The new menu exists in memory only, so it counts as an edit and the user is asked to save it
    // later.
    SetChanged(PortalTree::WebIndex);
    loadedIntoView(PortalTree::WebIndex);
}

// ---- editing ----

void TTreePanels::ActionVTInsertExecute()
{
    Side& s = *m_news;
    TFormRSSEdit& form = RSSEdit();
    // The dialog starts blank with just a caption naming the present item. The later call passes
    // false for fromGrid, as filling from the editor would bring back the old item's texts.
    form.Fill(QStringLiteral("Nieuw item na:") + GridRow(PortalTree::Collection, 0), QString(), QString(),
              QString(), QString());
    form.DateTimePickerRSS->setDateTime(QDateTime::currentDateTime());
    if (!editThroughDialog(PortalTree::Collection,
                           QStringLiteral("Nieuw item na:") + GridRow(PortalTree::Collection, 0), false))
        return;
    dialogToGrid(PortalTree::Collection);
    // Taken after the dialog has closed, and used as the place: the new item comes right behind
    // it.
    TVTNode* focused = s.doc->tree.focusedNode();
    TVTNode* node = insertFromGrid(PortalTree::Collection, focused, TAttachMode::InsertAfter, false);
    if (focused)
        expandNode(s, focused);
    focusNode(PortalTree::Collection, node);
}

void TTreePanels::ActionVTInsertChildLastExecute()
{
    const std::optional<PortalTree> tree = ActiveTree();
    if (!tree)
        return;
    Side& s = side(*tree);
    // A subitem needs an item to hang under, so an empty tree is left alone.
    if (s.doc->tree.isEmpty())
        return;
    // All six rows are emptied first, or the new item would take over the texts of the item that
    // is focused now.
    for (int r = 0; r < kGridRows; ++r)
        SetGridRow(*tree, r, QString());
    SetGridRow(*tree, 0, QStringLiteral("New"));
    TVTNode* focused = s.doc->tree.focusedNode();
    TVTNode* node = insertFromGrid(*tree, focused, TAttachMode::AddChildLast, false);
    // The new node gets the focus before the dialog opens, because the dialog's result is written
    // to the focused node. The node exists by then, so Cancel leaves an item called "New".
    focusNode(*tree, node);
    if (*tree == PortalTree::Collection)
        StringGridVTDblClick();
    else
        ActionVTNavEditExecute();
    SetChanged(*tree);
}

void TTreePanels::ActionVTnavInsertExecute()
{
    // With the browser in sight the page shown becomes the new item, title and address, and no
    // dialog is opened.
    if (m_parts && m_parts->browser.BrowserIsVisible()) {
        SetGridRow(PortalTree::WebIndex, 0, m_window.BrowserTitle());
        SetGridRow(PortalTree::WebIndex, 1, QString());
        SetGridRow(PortalTree::WebIndex, 2, m_parts->browser.WebBrowserGetUrl());
        insertFromGrid(PortalTree::WebIndex, m_nav->doc->tree.focusedNode(), TAttachMode::AddChildFirst,
                       false);
        return;
    }
    const QString stream = m_streams ? m_streams->Tabname() : QString();
    QList<QPair<QString, QString>> items; // title, link
    if (stream == QLatin1String(kStreamContacten)) {
        // The selected records, or the current one when nothing is selected.
        QList<QByteArray> rows = m_grid ? m_grid->SelectedRows() : QList<QByteArray>();
        if (rows.isEmpty() && m_query)
            rows << m_query->GetBookmark();
        // Goes through the records from last to first, because each item is added as first child:
        // records A, B and C are added as C, B, A and end up in the order A, B, C.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            if (!m_query || !m_query->GotoBookmark(*it))
                continue;
            const QString email = fieldText(m_query, QStringLiteral("email")).trimmed();
            if (email.isEmpty()) {
                ShowMessage(QStringLiteral("Geen e-mail adres bij dit contact"));
                break;
            }
            // The dot in front marks a user of a locked menu; ActionVTnav2HtmlExecute keeps titles
            // that begin with a dot out of the page.
            const QString title = QLatin1Char('.') + email.toLower();
            items << qMakePair(title, title.section(QLatin1Char(' '), 0, 0));
        }
    } else if (isDocumentStream(stream) || stream == QLatin1String(kStreamActies)) {
        const QString theme = fieldText(m_query, QStringLiteral("thema"));
        items << qMakePair(theme, theme.toLower());
    } else if (stream == QLatin1String(kStreamTekeningen)) {
        const QString title = fieldText(m_query, QStringLiteral("aut")) + QLatin1Char(' ') +
                              fieldText(m_query, QStringLiteral("onderw"));
        items << qMakePair(title, title.toLower());
    } else {
        // Other streams offer one blank item, so the dialog still opens and can be filled by hand.
        items << qMakePair(QString(), QString());
    }
    for (const auto& item : items) {
        TFormRSSEdit& form = RSSEdit();
        const QString caption = QStringLiteral("Nieuw item na:") + GridRow(PortalTree::WebIndex, 0);
        form.Fill(caption, item.first, QString(), item.second, QString());
        form.DateTimePickerRSS->setDateTime(QDateTime::currentDateTime());
        // Cancel skips this one item; the dialog for the next still comes.
        if (!editThroughDialog(PortalTree::WebIndex, caption, false))
            continue;
        dialogToGrid(PortalTree::WebIndex);
        insertFromGrid(PortalTree::WebIndex, m_nav->doc->tree.focusedNode(), TAttachMode::AddChildFirst,
                       false);
    }
}

void TTreePanels::ActionVTDeletenodesExecute()
{
    const std::optional<PortalTree> tree = ActiveTree();
    Side* s = tree ? &side(*tree) : nullptr;
    // Covers both cases with one message: no tree pane open, and a tree in which nothing was
    // selected. Below this test s is set, so *tree holds a value.
    if (!s || VTDeleteSelected(s->doc->tree) == 0) {
        status(QStringLiteral("Geen item geselecteerd"));
        return;
    }
    SetChanged(*tree);
    View(*tree)->setFocus();
}

void TTreePanels::ActionVTdeleteChildrenExecute()
{
    const std::optional<PortalTree> tree = ActiveTree();
    if (!tree)
        return;
    Side& s = side(*tree);
    TVTNode* node = s.doc->tree.focusedNode();
    if (!node)
        return;
    // Asks for the first child again each time, since the one just deleted is no longer valid as a
    // starting point.
    while (TVTNode* child = node->firstChild())
        s.doc->tree.deleteNode(child);
    SetChanged(*tree);
}

void TTreePanels::MoveUp(PortalTree tree)
{
    Side& s = side(tree);
    // The node is remembered and focused again after the move, so the same command can be
    // repeated; syncView then restores selection and open branches in the view.
    TVTNode* node = s.doc->tree.focusedNode();
    VTMoveUp(s.doc->tree);
    s.doc->tree.setFocusedNode(node);
    syncView(tree);
}

void TTreePanels::MoveDown(PortalTree tree)
{
    Side& s = side(tree);
    TVTNode* node = s.doc->tree.focusedNode();
    // Works as MoveUp does, with the same care for the focus.
    VTMoveDown(s.doc->tree);
    s.doc->tree.setFocusedNode(node);
    syncView(tree);
}

void TTreePanels::ActionVTTitleStatusExecute()
{
    Side& s = *m_news;
    TVTNode* focused = s.doc->tree.focusedNode();
    // This local text hides the method status() within this function. It starts as the status
    // found in the focused title, or as "test" without a focused item.
    QString status = focused ? VTTitleStatus(focused->data.fields[kFieldTitle]) : QStringLiteral("test");
    CurrentUserInteraction().InputQuery(QStringLiteral("Status:"), QStringLiteral("Nieuwe Status:"), status,
                                        false);
    for (TVTNode* n : VTSelectedNodes(s.doc->tree)) {
        const QString title = VTTitleWithStatus(n->data.fields[kFieldTitle], status);
        // Titles that already have the status are left alone, so they cause no change signal.
        if (title != n->data.fields[kFieldTitle])
            s.doc->tree.setField(n, kFieldTitle, title);
    }
}

void TTreePanels::ActionVTtavoItemTextSetExecute()
{
    Side& s = *m_news;
    // The list of selected nodes is made before the first change. Items without a description are
    // skipped, so a tree with nothing to empty isn't marked as changed.
    for (TVTNode* n : VTSelectedNodes(s.doc->tree))
        if (!n->data.fields[kFieldDescription].isEmpty())
            s.doc->tree.setField(n, kFieldDescription, QString());
}

std::optional<PortalTree> TTreePanels::activeControl() const
{
    // The view with the keyboard wins over the open pane, which decides when the command came from
    // a menu or a tool bar button.
    if (m_news->view && m_news->view->hasFocus())
        return PortalTree::Collection;
    if (m_nav->view && m_nav->view->hasFocus())
        return PortalTree::WebIndex;
    // From a menu or tool bar: the tree of the active pane.
    return ActiveTree();
}

void TTreePanels::ActionVTClipboardCopyExecute()
{
    // Only the collection's items are copied; the message comes either way.
    if (activeControl() == PortalTree::Collection) {
        Side& s = *m_news;
        // Two forms go along: the tree stream, which the paste command reads, and plain text for
        // other programs. The clipboard takes over the object.
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(kTreeDataMimeType), VTSelectedAsStream(s.doc->tree));
        data->setText(VTSelectedAsText(s.doc->tree));
        QGuiApplication::clipboard()->setMimeData(data);
    }
    status(QStringLiteral("Copied nodes to CLipboard"));
}

void TTreePanels::ActionVTCutToClipboardExecute()
{
    const std::optional<PortalTree> active = activeControl();
    if (!active)
        return;
    ActionVTClipboardCopyExecute();
    if (VTDeleteSelected(side(*active).doc->tree) > 0)
        SetChanged(*active);
}

void TTreePanels::ActionVTPasteFromClipboardExecute()
{
    const std::optional<PortalTree> tree = activeControl();
    if (!tree)
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Accepts the trees' own format alone. Plain text has its own command,
    // ActionTreePasteFromClipboardExecute.
    if (!data || !data->hasFormat(QString::fromLatin1(kTreeDataMimeType)))
        return;
    Side& s = side(*tree);
    TVTNode* focused = s.doc->tree.focusedNode();
    // The items become the last children of the focused node. Bytes that give no node count as 0
    // and leave the tree unmarked.
    if (VTPasteStream(s.doc->tree, data->data(QString::fromLatin1(kTreeDataMimeType)), focused,
                      TAttachMode::AddChildLast) > 0) {
        SetChanged(*tree);
        status(QStringLiteral("Native tree data pasted."));
    }
}

void TTreePanels::ActionNewCollectionExecute()
{
    setNavPanel(kCollectionPanel);
    if (!CheckVTnewsSavedAct())
        return;
    Side& s = *m_news;
    // Clearing must not count as an edit of the old collection. The flag goes off before the first
    // item is added, so that item does mark the new one as changed.
    s.syncing = true;
    s.doc->tree.clear();
    s.doc->FileName = QStringLiteral("Collectie.dat");
    s.syncing = false;
    // The first item is named after the last project used; the dialog below lets the user change
    // that at once.
    SetGridRow(PortalTree::Collection, 0, m_thisUser.Get().MyLastProject);
    SetGridRow(PortalTree::Collection, 1, QString());
    SetGridRow(PortalTree::Collection, 2, QString());
    TVTNode* node = insertFromGrid(PortalTree::Collection, nullptr, TAttachMode::InsertAfter, false);
    focusNode(PortalTree::Collection, node);
    StringGridVTDblClick();
    // Saved into the project's text folder unless the user picks another.
    const QString folderFile = projectTextFolderFile(QStringLiteral("Collectie.dat"));
    // Set after the dialog. Without a project folder the bare name "Collectie.dat" stays.
    if (!folderFile.isEmpty())
        s.doc->FileName = folderFile;
    setViewToolTip(s, s.doc->FileName + QStringLiteral("(gewijzigd)"));
}

// ---- drag and drop ----

bool TTreePanels::AcceptsDrag(PortalTree, const QMimeData* data)
{
    // Both trees take the same sources, so the tree isn't looked at. The method also runs during
    // the move of a drag and reports in the status line each time.
    const QString source = dragSourceName(data);
    if (source == QLatin1String("DBGrid1")) {
        status(QStringLiteral("Collection accepts DBGrid TDBGrid"));
        return true;
    }
    if (source == QLatin1String("VTnews") || source == QLatin1String("VTnav")) {
        status(QStringLiteral("Collection accepts TreeItem:TVirtualStringTree"));
        return true;
    }
    // A drag from outside has no source name and is accepted when it carries exactly one address.
    if (source == QLatin1String("ListViewOpen") || (data && data->hasUrls() && data->urls().size() == 1)) {
        status(QStringLiteral("Collection accepts ListView:TListView"));
        return true;
    }
    status(data ? QStringLiteral("Collection accepts div:") + source
                : QStringLiteral("Collection cannot accept NIL source"));
    return false;
}

bool TTreePanels::Drop(PortalTree tree, const QMimeData* data, TVTNode* target, TAttachMode mode,
                       Qt::KeyboardModifiers keys)
{
    if (!AcceptsDrag(tree, data))
        return false;
    Side& s = side(tree);
    const QString source = dragSourceName(data);
    // Records and files act on the item under the mouse, so that one gets the focus first. For
    // nodes dragged within the tree the focus stays, as they are placed relative to the target
    // directly.
    if (target && (source == QLatin1String("DBGrid1") || source == QLatin1String("ListViewOpen") ||
                   (source.isEmpty() && data->hasUrls())))
        focusNode(tree, target);
    // The drag carries the name of the view it started in, which is how a drag within one tree is
    // told from one between the two.
    const bool sameTree = source == View(tree)->objectName();
    if (!sameTree)
        LogLine(QStringLiteral("List box data accepted as string."));
    if (sameTree) {
        const TDropEffect effect =
            VTDropEffect(true, keys & Qt::ControlModifier, keys & Qt::AltModifier, keys & Qt::ShiftModifier);
        if (mode == TAttachMode::Nowhere)
            return false;
        const QList<TVTNode*> nodes = VTSelectedNodes(s.doc->tree, true);
        // The first node goes to the target in the given mode; each next one goes after the one
        // just placed, which keeps the order: A and B dropped before X give A, B, X. As last
        // children they keep the target as place, since each is added at the end anyway.
        TVTNode* place = target;
        TAttachMode placeMode = mode;
        for (TVTNode* n : nodes) {
            TVTNode* moved = n;
            // A copy gives a new node to go on from, a move keeps the same one. When a move fails,
            // moved is null and the next node tries the same place.
            if (effect == TDropEffect::Copy)
                moved = VTCopyNodeTo(s.doc->tree, n, place, placeMode);
            else if (!VTMoveNodeTo(s.doc->tree, n, place, placeMode))
                moved = nullptr;
            if (moved && placeMode != TAttachMode::AddChildLast) {
                place = moved;
                placeMode = TAttachMode::InsertAfter;
            }
        }
        SetChanged(tree);
        syncView(tree);
        return true;
    }
    if (source == QLatin1String("DBGrid1")) {
        // The records dropped become items after (Ctrl: under) the item
        // under the mouse, in the collection whichever tree took the drop.
        if (target && tree == PortalTree::Collection)
            focusNode(tree, target);
        // Always fills the collection; on a drop in the web index the records go by the
        // collection's own focused item.
        VTDBGridInsertSelected(keys & Qt::ControlModifier);
        SetChanged(tree);
        return true;
    }
    QString file;
    // The file chosen in the record's file list; its position is checked against the list, which
    // may have become shorter.
    if (source == QLatin1String("ListViewOpen") && m_parts) {
        const int selected = m_parts->files.RecordFileSelected();
        const QStringList files = m_parts->files.RecordFiles();
        if (selected >= 0 && selected < files.size())
            file = files.at(selected);
    } else if (data->hasUrls()) {
        // A local address becomes a path with the system's separators, any other is kept as
        // address text.
        const QUrl url = data->urls().constFirst();
        file = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    }
    // Replaces the link of the item under the mouse. The editor was filled with that item's fields
    // when it got the focus above, so writing it back changes the link alone.
    if (!file.isEmpty() && target) {
        SetGridRow(tree, kFieldLink, file);
        StringGridLeave(tree);
        status(QStringLiteral("Dropped ") + file);
        View(tree)->setFocus();
        return true;
    }
    // Items from the other tree move or copy nothing.
    SetChanged(tree);
    return true;
}

// ---- records into the collection ----

bool TTreePanels::GetDataFromTavo()
{
    // Fills the collection's editor rows from the page in the browser or from the current record
    // and inserts nothing itself; the callers do that with insertFromGrid. It returns true on
    // every path.
    const PortalTree t = PortalTree::Collection;
    const QString stream = m_streams ? m_streams->Tabname() : QString();
    // In the news stream the editor already holds what is wanted and stays untouched.
    if (stream == QLatin1String(kStreamNieuws))
        return true;
    SetGridRow(t, 0, QStringLiteral("GetDatafromTavo"));
    // A browser page in sight goes before the record: title and address of the page fill the rows.
    if (m_parts && m_parts->browser.BrowserIsVisible()) {
        const QString title = m_window.BrowserTitle();
        SetGridRow(t, 0, title);
        SetGridRow(t, 1, title);
        SetGridRow(t, 2, m_parts->browser.WebBrowserGetUrl());
        SetGridRow(t, 3, nowRfc822());
        return true;
    }
    if (!m_query || !m_query->Active())
        return true;
    // The stream's name is the title for a stream that has no branch below.
    SetGridRow(t, 0, stream);
    if (stream == QLatin1String(kStreamContacten)) {
        TTavoContact contact;
        contact.DBRead(*m_query);
        SetGridRow(t, 0, contact.AsVTnewsItemTitle());
        SetGridRow(t, 1, contact.AsVTnewsItemDescriptionBS());
        SetGridRow(t, 2, contact.AsVTnewsItemLink());
    } else if (stream == QLatin1String(kStreamActies)) {
        SetGridRow(t, 0, fieldText(m_query, QStringLiteral("betr")));
        SetGridRow(t, 1, fieldText(m_query, QStringLiteral("memo")));
        SetGridRow(t, 2, QString());
        SetGridRow(t, 3, fieldRfc822(m_query, QStringLiteral("tijd")));
    } else if (isDocumentStream(stream) || stream == QLatin1String(kStreamTekeningen)) {
        // Brings the record's files into the list first; the choice on the next line is made from
        // that list.
        if (m_parts)
            m_parts->files.ActionSearchDoc();
        // Picks a file by type from this list of suffixes and is empty when the record has none of
        // them.
        QString file = ListviewOpenGetpriorityFilename(QStringLiteral(".html;.mp4;.pdf;.jpeg;.jpg;.png"));
        const bool alt = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
        if (isDocumentStream(stream)) {
            const QString aan = fieldText(m_query, QStringLiteral("aan"));
            const QString betr = fieldText(m_query, QStringLiteral("betr"));
            SetGridRow(t, 0, aan + QLatin1Char(':') + betr);
            // A published document is linked by its address on the web instead of its path.
            // Holding Alt keeps the path, and m_linkPublished asks for the web address even when
            // the record isn't marked "PX".
            if (!alt && !file.isEmpty() &&
                (fieldText(m_query, QStringLiteral("p")).contains(QLatin1String("PX"), Qt::CaseInsensitive) ||
                 m_linkPublished))
                file = CurrentWebDocLink(paths(), file, *m_query);
            const QString ext = QLatin1Char('.') + QFileInfo(file).suffix().toLower();
            if (!file.isEmpty() && QStringLiteral(";.jpg;.png;.gif;.ico;.bmp").contains(ext)) {
                // For a picture the description becomes a small block of HTML. Picture,
                // alternative text and width are filled in here; the tokens for link, title and
                // text stay in and are for the export.
                QString thumb = QStringLiteral(
                    "<div class=\"col-xl-1 col-lg-2 col-md-3 col-sm-4 col-xs-6\"><div  "
                    "class=\"thumbnail\"><a "
                    "href=\"#ITEMLINK#\"><p>#ITEMTITLE#</p><img src=\"#IMAGE.JPG#\" alt=\"#ALTTEXT#\" "
                    "style=\"width:#WIDTH#px\"></a>#ITEMTEXT#</div></div>");
                thumb.replace(QStringLiteral("#IMAGE.JPG#"), file);
                thumb.replace(QStringLiteral("#ALTTEXT#"), betr);
                thumb.replace(QStringLiteral("#WIDTH#"), QStringLiteral("300"));
                SetGridRow(t, 1, thumb);
            } else {
                SetGridRow(t, 1, aan + QLatin1Char(':') + betr);
            }
            SetGridRow(t, 3, fieldRfc822(m_query, QStringLiteral("datum")));
        } else {
            // The field names between # signs are replaced by the values of the current drawing
            // record.
            SetGridRow(t, 0,
                       ReplaceFieldTokens(*m_query,
                                          QStringLiteral("#TNR#: #ONDERW# [versie:#TEKWAK# dd: #TEKAKT#]")));
            SetGridRow(t, 1,
                       ReplaceFieldTokens(
                           *m_query,
                           QStringLiteral("#TNR# wijziging:#TEKWAK#: #ONDERW# #SCHAAL# #FORMAAT# Fase:#")));
            SetGridRow(t, 3, fieldRfc822(m_query, QStringLiteral("tekakt")));
        }
        // Empty when no suitable file was found; the item is then made without a link.
        SetGridRow(t, 2, file);
    } else if (stream == QLatin1String(kStreamProjecten)) {
        TTavoProject project;
        project.DBRead(*m_query);
        SetGridRow(t, 0, project.AsVTnewsItemTitle());
        SetGridRow(t, 1, project.AsVTnewsItemDescriptionBS(paths()));
        SetGridRow(t, 2, project.AsVTnewsItemLink(paths()));
        SetGridRow(t, 3, nowRfc822());
    }
    return true;
}

// Also selects the chosen file in the list, so the user sees which one was taken. Empty when there
// is no window or no file with one of the suffixes.
QString TTreePanels::ListviewOpenGetpriorityFilename(const QString& extensions)
{
    if (!m_parts)
        return {};
    const QStringList files = m_parts->files.RecordFiles();
    const int index = VTPriorityFileIndex(files, extensions);
    if (index < 0)
        return {};
    m_parts->files.SelectRecordFile(index);
    return files.at(index);
}

void TTreePanels::ActionVTnewsInsertDBGridSelectedExecute()
{
    if (m_streams && !m_streams->TabIsBrowser())
        VTDBGridInsertSelected(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
    if (m_parts && m_parts->browser.BrowserIsVisible()) {
        // This second part inserts the page in the browser as a checked item after the focused
        // one. It is tested apart from the records above, which are skipped when the stream's tab
        // is the browser.
        GetDataFromTavo();
        insertFromGrid(PortalTree::Collection, m_news->doc->tree.focusedNode(), TAttachMode::InsertAfter,
                       true);
    }
}

void TTreePanels::VTDBGridInsertSelected(bool childMode)
{
    Side& s = *m_news;
    if (!m_query || !m_query->Active())
        return;
    TVTNode* focused = s.doc->tree.focusedNode();
    // In a tree with items the place has to be clear, so an item must be focused. In an empty tree
    // the first record may go to the top.
    if (!focused && !s.doc->tree.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Selecteer eerst een item"));
        return;
    }
    LogLine(QStringLiteral("Test VTDBGridInsertSelected"));
    QList<QByteArray> rows = m_grid ? m_grid->SelectedRows() : QList<QByteArray>();
    if (rows.isEmpty())
        rows << m_query->GetBookmark();
    // The loop moves the dataset from record to record; the user's own record is put back at the
    // end.
    const QByteArray back = m_query->GetBookmark();
    TVTNode* place = focused;
    for (const QByteArray& row : rows) {
        // A record that has gone in the meantime is skipped and the rest still come in.
        if (!m_query->GotoBookmark(row))
            continue;
        GetDataFromTavo();
        TVTNode* node =
            insertFromGrid(PortalTree::Collection, place,
                           childMode ? TAttachMode::AddChildLast : TAttachMode::InsertAfter, true);
        // As siblings the place moves along: after X, records 1 and 2 give X, 1, 2. In child mode
        // the place stays, and adding each as last child gives the same order.
        if (!childMode && node) {
            place = node;
            focusNode(PortalTree::Collection, node);
        }
    }
    m_query->GotoBookmark(back);
    // Opens the item at the end, so the new children can be seen.
    if (childMode && focused)
        expandNode(s, focused);
}

// ---- search, filter and marking ----

void TTreePanels::VTFind(PortalTree tree)
{
    Side& s = side(tree);
    // An empty tree has nothing to search: no question, only a word why.
    if (s.doc->tree.isEmpty()) {
        status(QStringLiteral("Geen items om in te zoeken"));
        return;
    }
    QString text;
    // Cancel ends the search without touching the tree.
    if (!CurrentUserInteraction().InputQuery(QStringLiteral("Zoek tekst"), QStringLiteral("Zoektekst"), text,
                                             false))
        return;
    QStringList lines;
    // Counts the items found and gives a line for each to show in the memo; the marks it leaves in
    // the tree reach the view through syncView below.
    const int found = VTFindText(s.doc->tree, text, &lines);
    if (m_parts)
        for (const QString& line : lines)
            m_parts->status.Memo1Add(line);
    if (found == 0) {
        // Said in a message, not only in the status line: a search that
        // finds nothing otherwise looks like one that did nothing.
        const QString said = QStringLiteral("Niet gevonden:") + text + QLatin1Char('<');
        status(said);
        ShowMessage(said);
    }
    syncView(tree);
    // Needed because syncView holds off the handler that would otherwise fill the editor with the
    // found item.
    if (TVTNode* f = s.doc->tree.focusedNode())
        nodeToGrid(tree, f);
}

void TTreePanels::VTSelectCheckedClick(PortalTree tree)
{
    Side& s = side(tree);
    TVTNode* last = nullptr;
    for (TVTNode* n = s.doc->tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
        // Sets the mark on every node, so unchecked items lose a selection they had.
        s.doc->tree.setSelected(n, n->checked());
        last = n;
    }
    if (last)
        s.doc->tree.setFocusedNode(last);
    syncView(tree);
}

void TTreePanels::ActionVTMarkExecute()
{
    VTToggleSelectedChecks(m_news->doc->tree);
}

void TTreePanels::ActionVTMarkLinkedDocsExecute()
{
    Side& s = *m_news;
    QStringList guids;
    for (TVTNode* n = s.doc->tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
        // The document id is read from the file name in the item's link. Items without one lose
        // their selection, and an id that occurs twice goes into the list once.
        const QString guid = GuidFromFilename(VTNodeUrl(s.doc->tree, n));
        s.doc->tree.setSelected(n, !guid.isEmpty());
        if (!guid.isEmpty() && !guids.contains(guid))
            guids << guid;
    }
    syncView(PortalTree::Collection);
    QStringList quoted;
    for (const QString& g : guids)
        quoted << QLatin1Char('"') + g + QLatin1Char('"');
    LogLine(quoted.join(QLatin1Char(',')));
    if (guids.isEmpty() || !m_query || !m_streams)
        return;
    const QString stream = m_streams->Tabname();
    // The table that belongs to the open stream. For other streams it stays empty: the items are
    // marked in the tree, but the record grid isn't changed.
    QString table;
    if (stream == QLatin1String(kStreamIngekomen))
        table = QStringLiteral("i_nrs");
    else if (stream == QLatin1String(kStreamUitgegaan))
        table = QStringLiteral("w_nrs");
    else if (stream == QLatin1String(kStreamTekeningen))
        table = QStringLiteral("teknrs");
    if (table.isEmpty())
        return;
    // The document ids go in as bound values, never as SQL text.
    QStringList marks;
    QVariantMap values;
    // Makes one named parameter per id: two ids give "docid IN (:g0,:g1)" with the values under g0
    // and g1.
    for (int i = 0; i < guids.size(); ++i) {
        marks << QStringLiteral(":g%1").arg(i);
        values.insert(QStringLiteral("g%1").arg(i), guids.at(i));
    }
    // The dataset is closed before it opens with another query; afterwards the grid shows just the
    // linked documents.
    m_query->Close();
    m_query->Open(
        QStringLiteral("SELECT * FROM %1 WHERE docid IN (%2)").arg(table, marks.join(QLatin1Char(','))),
        values);
}

void TTreePanels::VTnewsShowFilter(PortalTree tree)
{
    Side& s = side(tree);
    TVTNode* node = s.doc->tree.focusedNode();
    // Goes through the cases in a fixed order: browser in sight, path on disk, web index item,
    // saved view, and last a search for the document. The first that applies ends the method.
    if (!node) {
        status(QStringLiteral("Geen item geselecteerd"));
        return;
    }
    // The web index works out the address from the item's place in the menu; the collection uses
    // the link as it was typed.
    const QString link =
        tree == PortalTree::WebIndex ? VTNodeUrl(s.doc->tree, node) : node->data.fields[kFieldLink];
    if (link.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Item zonder link"));
        return;
    }
    // A report is shown in the browser page, so that is brought forward before the visibility test
    // below. Parsing as an address first keeps a query behind the name out of the suffix.
    if (QFileInfo(QUrl(link).path()).suffix().compare(QLatin1String("sql"), Qt::CaseInsensitive) == 0 &&
        m_parts)
        m_parts->browser.SetTabbrowser();
    const QString relative = VTRelativeLink(s.doc->tree, node).toLower();
    if (m_parts && m_parts->browser.BrowserIsVisible()) {
        m_parts->browser.SetUrlBox(link);
        m_parts->browser.WebBrowserGoToUrl();
        return;
    }
    const bool web = link.contains(QLatin1String("http:"), Qt::CaseInsensitive) ||
                     link.contains(QLatin1String("https:"), Qt::CaseInsensitive);
    // Recognises "C:\docs" and network paths that begin with two backslashes. Web addresses are
    // ruled out first, since they may hold such characters too.
    if (!web && (link.contains(QLatin1String(":\\")) || link.contains(QLatin1String("\\\\")))) {
        emit linkedDocRequested(link);
        return;
    }
    if (!m_streams)
        return;
    if (tree == PortalTree::WebIndex) {
        // At level 1 the item names a stream to switch to, with "home" and "contacten" treated
        // apart. From level 2 on it is a theme within a stream. The top item, at level 0, does
        // nothing.
        if (node->level() == 1) {
            if (m_parts)
                m_parts->window.SetTextSearchText(QString());
            if (relative == QLatin1String("home")) {
                emit homepageEditRequested();
            } else if (relative == QLatin1String("contacten")) {
                // Skipped when the contacts are already open.
                if (m_streams->Tabname() != QLatin1String(kStreamContacten))
                    m_streams->ActionAdres();
            } else
                m_streams->SetTab(relative);
        } else if (node->level() >= 2) {
            // The stream follows from the item's place in the menu; if that gives none, outgoing
            // documents are used. The theme is the first word of the relative link.
            const QString stream = VTNodeStreamTab(s.doc->tree, node);
            m_streams->DoTabAndSetFilterTheme(stream.isEmpty() ? QString::fromLatin1(kStreamUitgegaan)
                                                               : stream,
                                              relative.section(QLatin1Char(' '), 0, 0));
        }
        return;
    }
    if (link.startsWith(QLatin1Char('?'))) {
        VTnewsFilterLink(link);
        return;
    }
    // Switches to the stream that fits the link and searches there for the document's id, which is
    // empty when the file name has none.
    m_streams->SetTab(FindStream(VTNodeLinkOrPath(s.doc->tree, node)));
    if (m_parts)
        m_parts->window.SetTextSearchText(GuidFromFilename(VTNodeUrl(s.doc->tree, node)));
}

bool TTreePanels::VTnewsFilterLink(const QString& link)
{
    // Handles links of the form "?...", a stored view of a stream. False means that nothing was
    // shown or that the filter was not accepted.
    if (!link.startsWith(QLatin1Char('?')) || !m_streams)
        return false;
    const TSavedView view = VTParseSavedView(link);
    // The tab comes first, because the filter further down applies to the records that this tab
    // opens.
    if (!m_streams->SetTab(view.stream))
        return false;
    if (view.kind == TSavedView::SwitchOnly)
        return true;
    if (view.kind == TSavedView::Search) {
        if (m_parts)
            m_parts->window.SetTextSearchText(view.text);
        return true;
    }
    // Clears the search text, as it would otherwise narrow the filtered records further.
    if (m_parts)
        m_parts->window.SetTextSearchText(QString());
    if (!m_query)
        return false;
    // The expression runs in the dataset's own filter engine, where every
    // value is data: it never becomes part of an SQL text.
    if (!m_query->SetFilter(view.text) || !m_query->SetFiltered(true)) {
        // Both the filter and its text are taken away again, so a refused expression leaves all
        // records in sight.
        m_query->SetFiltered(false);
        m_query->SetFilter(QString());
        ShowTimedMessage(QStringLiteral("Ongeldig filter:") + view.text);
        return false;
    }
    status(QStringLiteral("Filter:") + m_query->Filter());
    return true;
}

void TTreePanels::DBFilterSetToTheme(const QString& ATheme)
{
    if (!m_query)
        return;
    // An empty theme takes the filter off and shows all records again.
    if (ATheme.isEmpty()) {
        m_query->SetFiltered(false);
        return;
    }
    // The theme is quoted as data for the filter engine.
    QString quoted = ATheme;
    // Quotes are doubled: the theme foto's gives thema = 'foto''s'. The filter is switched on only
    // when the expression was accepted.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (m_query->SetFilter(QStringLiteral("thema = '") + quoted + QLatin1Char('\'')))
        m_query->SetFiltered(true);
}

void TTreePanels::VTSearchAndReplace(PortalTree tree, const QString& ASearch, const QString& AReplace)
{
    // Written with tavo:: because within the class the name stands for this method, which would
    // call itself.
    if (tavo::VTSearchAndReplace(side(tree).doc->tree, ASearch, AReplace))
        SetChanged(tree);
}

void TTreePanels::ShowColumn(int column, bool visible)
{
    // The state is kept for a view that is yet to be made, and set on the view at once when there
    // is one. Only the collection has column switches.
    if (column >= 0 && column < m_news->columnHidden.size())
        m_news->columnHidden[column] = !visible;
    if (m_news->view)
        m_news->view->setColumnHidden(column, !visible);
}

void TTreePanels::ActionVTColumnsOffExecute()
{
    // The description column decides for all: if it is shown, all extra columns are hidden,
    // otherwise all are shown.
    const bool was = m_news->actions.value(QStringLiteral("ActionVTDescription"))->isChecked();
    for (const char* name : {"ActionVTDescription", "ActionVTShowLink", "ActionVTShowDate"})
        m_news->actions.value(QString::fromLatin1(name))->setChecked(!was);
    // Set directly as well, because setChecked sends no signal for a switch that already has that
    // state.
    for (int c = 1; c < kNodeFieldCount; ++c)
        ShowColumn(c, !was);
}

// ---- wizards ----

void TTreePanels::VTNavWebmenuwizzard()
{
    // Refused while there are unsaved edits, since the menu built below takes the place of the
    // present one.
    if (!CheckVTnavSavedAct()) {
        ShowTimedMessage(
            QStringLiteral("Genereren van deze index kan pas nadat de huidig leeg is of opgeslagen"));
        return;
    }
    if (m_parts)
        m_parts->window.ShowGridPage();
    // Asking for the themes can switch the stream, so the present one is noted and set back
    // afterwards. The same is done in ActionVTnewsWizardExecute and ActionAutoWebmenuExecute.
    const QString label = m_streams ? m_streams->Tabname() : QString();
    Side& s = *m_nav;
    s.syncing = true;
    VTNavWebmenuBuild(
        s.doc->tree, m_thisUser.Get().MyLastProject, paths().GetHttpWWWRoot(), paths().GetCurrentPrnr(),
        [this](const QString& stream) { return themeEntries(stream); }, nowRfc822());
    if (s.doc->tree.firstNode())
        s.doc->tree.setTitleHeader(QStringLiteral("Webmenu"));
    s.syncing = false;
    // Back on the stream the user was in.
    if (m_streams && !label.isEmpty() && m_streams->Tabname() != label)
        m_streams->SetTab(label);
    // The build ran with the change marks held off, so the new menu is marked here by hand.
    SetChanged(PortalTree::WebIndex);
    loadedIntoView(PortalTree::WebIndex);
    setNavPanel(kWebIndexPanel);
}

void TTreePanels::ActionVTnewsWizardExecute()
{
    Side& s = *m_news;
    const QString label = m_streams ? m_streams->Tabname() : QString();
    // The wizard gets the themes through a callback, so it needs to know nothing of streams or
    // datasets.
    VTnewsWizardBuild(
        s.doc->tree, s.doc->tree.focusedNode(),
        [this](const QString& stream) { return themeEntries(stream); }, nowRfc822());
    if (s.doc->tree.firstNode())
        s.doc->tree.setTitleHeader(QStringLiteral("Virtuele Mappen"));
    if (m_streams && !label.isEmpty() && m_streams->Tabname() != label)
        m_streams->SetTab(label);
    SetChanged(PortalTree::Collection);
    syncView(PortalTree::Collection);
}

// ---- imports ----

bool TTreePanels::Xml2VTnews(const QString& file)
{
    Side& s = *m_news;
    // Reads a feed file into the collection under the focused item. True means that the file was a
    // readable feed, also when it held no items.
    const QString local = LocalPath(file);
    if (!QFileInfo::exists(local)) {
        ShowTimedMessage(QStringLiteral("Kan Lokaal newsfile (%1) niet vinden?!").arg(file));
        return false;
    }
    QFile in(local);
    if (!in.open(QIODevice::ReadOnly)) {
        ShowTimedMessage(QStringLiteral("Kan Lokaal newsfile (%1) niet vinden?!").arg(file));
        return false;
    }
    QList<TNodeData> items;
    QString error;
    // A feed is at most a few megabytes; more is no feed.
    if (!ReadRssItems(in.read(32 * 1024 * 1024), items, &error)) {
        ShowTimedMessage(error);
        LogLine(QStringLiteral("Xml2VTnews: ") + file + QStringLiteral(": ") + error);
        return false;
    }
    // The wait cursor is an application-wide stack, so each call needs its restore at the end; a
    // return added in between would leave the cursor waiting.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const TNodeData& item : items)
        if (m_parts)
            m_parts->status.Memo1Add(QStringLiteral("Xml2VTnews:") + item.fields[kFieldTitle]);
    // A caller that means another node focuses it first, as fetchNews does. Without a focused node
    // the items go to the top.
    TVTNode* parent = s.doc->tree.focusedNode();
    if (AddFeedItems(s.doc->tree, parent, items, nowRfc822()) > 0) {
        SetChanged(PortalTree::Collection);
        if (parent)
            expandNode(s, parent);
    }
    QApplication::restoreOverrideCursor();
    return true;
}

bool TTreePanels::RefreshNodeNews(TVTNode* node)
{
    if (!node) {
        ShowTimedMessage(QStringLiteral("Geen node geselecteerd in RefreshNodeNews"));
        return false;
    }
    // Refreshing replaces the item's children, while VTtavoRSSdownload below adds the news to
    // those already there.
    return fetchNews(node, true);
}

bool TTreePanels::VTtavoRSSdownload()
{
    TVTNode* node = m_news->doc->tree.focusedNode();
    return node && fetchNews(node, false);
}

bool TTreePanels::fetchNews(TVTNode* node, bool replace)
{
    const QString link = node->data.fields[kFieldLink].trimmed();
    status(QStringLiteral("Loading <") + link + QStringLiteral(">.."));
    QString file = link;
    // A link with "://" is downloaded, any other is taken for a path on disk and read in place.
    const bool web = link.contains(QLatin1String("://"));
    if (web) {
        // Feeds are fetched over http and https only.
        if (!FeedAddressAllowed(link)) {
            ShowMessage(QStringLiteral("Niet gevonden:") + link);
            return false;
        }
        file = GetTempDir() + QStringLiteral("temp.xml");
        // The old temporary file goes before the download, so a failed one can't leave an earlier
        // feed to be read as the new one.
        QFile::remove(LocalPath(file));
        if (QFileInfo::exists(LocalPath(file)))
            ShowTimedMessage(file + QStringLiteral("Fout: Tijdelijk bestand (") + file +
                             QStringLiteral(") niet gewist"));
        QString error;
        if (!DownloadToFile(link, LocalPath(file), &error)) {
            ShowMessage(QStringLiteral("Niet gevonden:") + link);
            return false;
        }
    } else if (!QFileInfo::exists(LocalPath(file))) {
        ShowMessage(QStringLiteral("Niet gevonden:") + link);
        return false;
    }
    Side& s = *m_news;
    // Xml2VTnews hangs the items under the focused node, so this node is focused first.
    focusNode(PortalTree::Collection, node);
    // The feed is read twice: once as a test, with the result thrown away, and again by
    // Xml2VTnews. In between the old children can be removed, knowing that there is something to
    // replace them.
    QList<TNodeData> probe;
    bool ok = false;
    {
        QFile in(LocalPath(file));
        QString error;
        if (in.open(QIODevice::ReadOnly) && ReadRssItems(in.read(32 * 1024 * 1024), probe, &error)) {
            // The old news goes only when the new news can be read.
            while (replace && node->firstChild())
                s.doc->tree.deleteNode(node->firstChild());
            ok = Xml2VTnews(file);
        } else {
            ShowTimedMessage(error.isEmpty() ? QStringLiteral("Niet gevonden:") + link : error);
        }
    }
    // Only the downloaded copy is removed; a feed on disk belongs to the user.
    if (web)
        QFile::remove(LocalPath(file));
    return ok;
}

void TTreePanels::ActionVTGettRSSExecute()
{
    VTtavoRSSdownload();
}

void TTreePanels::ActionVTrssGetExecute()
{
    // Goes from the focused item through its following siblings and refreshes those that link to
    // an XML file. The path part of the address handles "feed.xml?id=1"; the plain test on the
    // ending handles paths that don't parse as an address. Refreshing changes the children of an
    // item, so the walk along the siblings isn't disturbed.
    for (TVTNode* n = m_news->doc->tree.focusedNode(); n; n = n->nextSibling())
        if (QFileInfo(QUrl(n->data.fields[kFieldLink]).path()).suffix().toLower() == QLatin1String("xml") ||
            n->data.fields[kFieldLink].toLower().endsWith(QLatin1String(".xml")))
            RefreshNodeNews(n);
}

void TTreePanels::ActionTreePasteFromClipboardExecute()
{
    Side& s = *m_news;
    const QString text = QGuiApplication::clipboard()->text();
    if (m_parts)
        m_parts->status.SetMemo1(QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n')));
    // Noted once for all lines, so each becomes a last child of the same item and the order of the
    // text is kept.
    TVTNode* parent = s.doc->tree.focusedNode();
    for (const TNodeData& item : PastedLineItems(text)) {
        // Three rows are enough: insertFromGrid sets the date itself.
        for (int r = 0; r < 3; ++r)
            SetGridRow(PortalTree::Collection, r, item.fields[static_cast<size_t>(r)]);
        insertFromGrid(PortalTree::Collection, parent, TAttachMode::AddChildLast, false);
    }
}

void TTreePanels::ActionVTreeImportXMLExecute()
{
    // Goes to the overload below, which reads the project's own XML file into the collection.
    VTtavoOpenXMLFile(projectTextFolderFile(QStringLiteral("project.xml")));
}

bool TTreePanels::VTtavoOpenXMLFile(const QString& file)
{
    // Unlike an open through openTreeFile, an import counts as an edit: the collection keeps its
    // name and has to be saved.
    if (!VTtavoOpenXMLFile(PortalTree::Collection, file))
        return false;
    SetChanged(PortalTree::Collection);
    return true;
}

// ---- exports ----

bool TTreePanels::ActionVTnewsExportXmlExecute()
{
    const QString file = projectTextFolderFile(QStringLiteral("project.xml"));
    QString error;
    // Written in one step: a failed export leaves the old file as it was.
    if (file.isEmpty() || !VTtavoSaveAsXmlfile(m_news->doc->tree, file, &error)) {
        ShowTimedMessage(QStringLiteral("NIET OPGESLAGEN:") + file);
        return false;
    }
    ShowTimedMessage(QStringLiteral("Collectie opgeslagen als:") + file);
    return true;
}

void TTreePanels::ActionVTnewsExportTxtExecute()
{
    // The same lines go to the memo and, joined by CR LF, to the clipboard.
    const QStringList lines = VTSelectedToText(m_news->doc->tree);
    if (m_parts)
        m_parts->status.SetMemo1(lines);
    QGuiApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
    ShowTimedMessage(QStringLiteral("Export staat nu in clipboard om te plakken"));
}

void TTreePanels::ActionVTnewsDoCheckedExecute()
{
    VTnewsExportRunChecked();
}

void TTreePanels::VTnewsExportUncheckAll()
{
    for (const QString& name : m_exportChannels)
        m_news->actions.value(name)->setChecked(false);
}

void TTreePanels::VTnewsExportRunChecked()
{
    // Runs the first channel that is both checked and enabled, then stops. The message below comes
    // when there is none.
    for (const QString& name : m_exportChannels) {
        QAction* channel = m_news->actions.value(name);
        if (channel && channel->isChecked() && channel->isEnabled()) {
            if (QAction* doChecked = m_news->actions.value(QStringLiteral("ActionVTnewsDoChecked")))
                doChecked->setToolTip(channel->toolTip());
            // Tells the channel's handler that this isn't a click of the user, so it leaves the
            // choice alone. trigger() flips the check mark just as a click does, which is why it
            // is set again afterwards.
            m_runningChecked = true;
            channel->trigger();
            m_runningChecked = false;
            channel->setChecked(true);
            return;
        }
    }
    ShowTimedMessage(QStringLiteral("Geen exportkanaal gekozen in Export Instellingen"));
}

void TTreePanels::ActionVTPDFConcatExecute()
{
    // The folder is asked for only when the user has one in the settings; without it there is
    // nowhere to put the result.
    QString port = m_thisUser.Get().MyTavoPort.isEmpty() ? QString() : GetMyTavoPort(m_thisUser);
    if (port.isEmpty()) {
        status(QStringLiteral("Geen Tavoport-map"));
        return;
    }
    if (!port.endsWith(QLatin1Char('/')) && !port.endsWith(QLatin1Char('\\')))
        port += QLatin1Char('\\');
    const QString output = LocalPath(port + QStringLiteral("pdfcombinatie.pdf"));
    // Each selected item gives its description and its worked-out address; what can be joined is
    // left to JoinPdfFiles, whose lines report on it.
    QList<TPdfJoinItem> items;
    for (const TVTNode* n : VTSelectedNodes(m_news->doc->tree))
        items << TPdfJoinItem{n->data.fields[kFieldDescription], VTNodeUrl(m_news->doc->tree, n)};
    const TPdfJoinResult result = JoinPdfFiles(items, output);
    if (m_parts)
        m_parts->status.SetMemo1(result.lines);
    if (!result.ok) {
        ShowTimedMessage(result.error);
        return;
    }
    status(QStringLiteral("%1 files gecombineerd in %2").arg(result.added).arg(output));
    // Puts the result on the import list of the window that listens.
    emit importFileAdded(output);
}

// The common end of the HTML exports: the lines go to the memo and to one temporary page, which is
// then opened in the browser. That page is overwritten by each export.
void TTreePanels::showHtml(const QStringList& lines)
{
    const QString file = m_thisUser.Get().tempHTML(paths()).isEmpty()
                             ? QDir::tempPath() + QStringLiteral("/tavo-collectie.html")
                             : LocalPath(m_thisUser.Get().tempHTML(paths()));
    if (m_parts)
        m_parts->status.SetMemo1(lines);
    // The user's own temporary folder may not exist yet.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowTimedMessage(QStringLiteral("NIET OPGESLAGEN:") + file);
        return;
    }
    out.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    out.close();
    if (m_parts)
        m_parts->browser.WebBrowserMainBrowseLocalPage(file);
}

void TTreePanels::ActionVTree2HtmlExecute()
{
    Side& s = *m_news;
    // The page is made from selected items, so the items above the focused one are selected too
    // and the page shows where it belongs.
    if (TVTNode* focused = s.doc->tree.focusedNode())
        VTSelectAncestors(s.doc->tree, focused);
    syncView(PortalTree::Collection);
    // An action that doesn't exist counts as switched off.
    auto checked = [&](const char* name) {
        QAction* a = s.actions.value(QString::fromLatin1(name));
        return a && a->isChecked();
    };
    int count = 0;
    const QStringList lines =
        VTtavo2HtmlMemo(s.doc->tree, checked("VTExportAsList"), checked("VTreeExportWithDescription"),
                        checked("VTExportHeaders"), &count);
    showHtml(lines);
    status(QStringLiteral("%1 Items processed").arg(count));
}

void TTreePanels::ActionVTnewsExportHtmlPureExecute()
{
    Side& s = *m_news;
    // The first selected item gets the focus and is where the page starts.
    TVTNode* first = VTFocusFirstSelected(s.doc->tree);
    showHtml(QStringList{VTHtmlItems(s.doc->tree, first)});
}

void TTreePanels::ActionVTnewsExportRssExecute()
{
    const std::optional<PortalTree> tree = ActiveTree();
    if (!tree)
        return;
    Side& s = side(*tree);
    FileDialogRequest request;
    request.caption = QStringLiteral("Export als RSS");
    request.initialDir = m_thisUser.Get().MyTavoPort.isEmpty() ? QString() : GetMyTavoPort(m_thisUser);
    request.fileName = QStringLiteral("rss.xml");
    request.filter = QStringLiteral("xml|*.xml|html|*.html;*.htm");
    const QString file = CurrentUserInteraction().SaveFileName(request);
    if (file.isEmpty())
        return;
    TRssExportChannel channel;
    // The name without its last suffix: "nieuws.week.xml" gives "nieuws.week". It also appears in
    // the question below.
    channel.fileTitle = QFileInfo(file).completeBaseName();
    channel.projectText = m_thisUser.Get().MyLastProject;
    channel.siteLink = paths().GetHttpWWWRoot() + paths().GetCurrentPrnr();
    channel.author = m_thisUser.Get().Author;
    int count = 0;
    const QStringList lines = VTnews2RSSExport(s.doc->tree, s.doc->tree.focusedNode(), channel, &count);
    if (m_parts)
        m_parts->status.SetMemo1(lines);
    // Written in one step: a failed export leaves nothing half-written.
    QSaveFile out(LocalPath(file));
    if (!out.open(QIODevice::WriteOnly) || out.write(lines.join(QStringLiteral("\r\n")).toUtf8()) < 0 ||
        !out.commit()) {
        ShowTimedMessage(QStringLiteral("NIET OPGESLAGEN:") + file);
        return;
    }
    status(QStringLiteral("%1 Items processed").arg(count));
    if (MessageDlg(file + QStringLiteral("(") + channel.fileTitle +
                       QStringLiteral(") geschreven. Ook publiceren ?"),
                   MsgDlgType::mtConfirmation, mbNo | mbOK) != mrOk)
        return;
    // On the upload list under its bare name, then the list is published.
    auto* ftp = m_forms.Get<TFormTavoFTP>();
    if (!ftp) {
        ShowTimedMessage(QStringLiteral("Publiceren is niet beschikbaar"));
        return;
    }
    // The upload list takes the local file with the name it gets on the server, which is the file
    // name without folders.
    ftp->list.UploadlistAdd(LocalPath(file), QFileInfo(LocalPath(file)).fileName());
    // With the publishing part connected the whole upload list is published at once; otherwise the
    // upload window opens and the user starts it.
    if (m_publishing && m_publishing->ActionPublishUpload)
        m_publishing->ActionPublishUpload->trigger();
    else
        ftp->show();
}

void TTreePanels::ActionVTnewsExportThumbnailGaleryExecute()
{
    QString templateText;
    // webTemplate has already told the user when the template is missing, so the method can just
    // stop. The other galleries do the same.
    if (!webTemplate(QStringLiteral("#tavogallery.html"), templateText))
        return;
    const QString page = VTThumbnailGallery(m_news->doc->tree, templateText);
    showHtml(QStringList{page});
}

void TTreePanels::LinksRelativeOrAbsolute(PortalTree tree, bool relative)
{
    TLinkTree& t = side(tree).doc->tree;
    // Both conversions work on the selection, so an empty one is reported instead of silently
    // doing nothing.
    if (VTSelectedNodes(t).isEmpty()) {
        status(QStringLiteral("Geen item geselecteerd"));
        return;
    }
    if (relative)
        VTLinksRelative(t);
    else
        VTLinksAbsolute(t);
}

void TTreePanels::ActionVTnewsExportMediaGalleryExecute(bool imagesOnly)
{
    QString templateText;
    if (!webTemplate(QStringLiteral("#TAVOmediagallery.html"), templateText))
        return;
    Side& s = *m_news;
    if (imagesOnly) {
        // The checked leaves only.
        VTSelectChecked(s.doc->tree);
        VTSelectParents(s.doc->tree, false);
        syncView(PortalTree::Collection);
    }
    showHtml(QStringList{VTTavoGalleryBlueImp(s.doc->tree, templateText)});
}

void TTreePanels::ActionVTUpdateMenuLinksExecute()
{
    if (!m_news->doc->tree.focusedNode()) {
        status(QStringLiteral("Geen item geselecteerd"));
        return;
    }
    // Returns a report of the links for the memo.
    const QStringList lines = VTUpdateMenuLinks(m_news->doc->tree);
    if (m_parts)
        m_parts->status.SetMemo1(lines);
}

// ---- more exports ----

bool TTreePanels::webTemplate(const QString& name, QString& text) const
{
    // The text is set only on success; a caller that gets false must not use it.
    const QString file = paths().GetRootTemplatesWww() + name;
    QFile in(LocalPath(file));
    if (!in.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("TAVO is niet geconfigureerd voor %1").arg(file));
        return false;
    }
    text = QString::fromUtf8(in.readAll());
    return true;
}

QString TTreePanels::tavoportFile(const QString& name) const
{
    // Empty when the user has no such folder. Called with an empty name it gives the folder
    // itself, which the export commands use to tell a missing folder from a failed write.
    if (m_thisUser.Get().MyTavoPort.isEmpty())
        return {};
    QString port = GetMyTavoPort(m_thisUser);
    if (port.isEmpty())
        return {};
    if (!port.endsWith(QLatin1Char('/')) && !port.endsWith(QLatin1Char('\\')))
        port += QLatin1Char('\\');
    return port + name;
}

bool TTreePanels::saveUtf8(const QString& file, const QStringList& lines)
{
    // Written in one step: a failed export leaves nothing under the name.
    const QString local = LocalPath(file);
    // The folder is made when needed, as QSaveFile doesn't do that.
    QDir().mkpath(QFileInfo(local).absolutePath());
    QSaveFile out(local);
    return out.open(QIODevice::WriteOnly) && out.write(lines.join(QStringLiteral("\r\n")).toUtf8()) >= 0 &&
           out.commit();
}

bool TTreePanels::switchToStream(const QString& stream)
{
    if (!m_streams)
        return false;
    // Already being on the stream counts as success, and the tab isn't opened anew.
    return m_streams->Tabname() == stream || m_streams->SetTab(stream);
}

QStringList TTreePanels::themeEntries(const QString& stream)
{
    // Themes is a function that the window may or may not have set. Just the drawings need the
    // extra step below, and only with an open dataset.
    QStringList entries = Themes ? Themes(stream) : QStringList();
    if (stream != QLatin1String(kStreamTekeningen) || !m_query || !m_query->Active())
        return entries;
    // A drawing's author code is shown with the drawing's subject.
    const QString prnr = paths().GetCurrentPrnr();
    // Locate moves to another record for each entry; the bookmark brings the user's own back.
    const QByteArray here = m_query->GetBookmark();
    for (QString& entry : entries) {
        if (entry.section(QLatin1Char(' '), 0, 0).isEmpty())
            continue;
        // An entry "A" whose drawing has the subject "Fundering" becomes "A Fundering". When
        // nothing is found the bare code stays.
        if (m_query->FindField(QStringLiteral("aut")) && m_query->FindField(QStringLiteral("onderw")) &&
            m_query->Locate(QStringLiteral("prnr;aut"), QVariantList{prnr, entry}, loCaseInsensitive))
            entry += QLatin1Char(' ') + m_query->FieldText(QStringLiteral("onderw"));
    }
    if (!here.isEmpty())
        m_query->GotoBookmark(here);
    return entries;
}

void TTreePanels::ActionVTnewsExportAsTreeviewExecute()
{
    // The focused node is the starting point and may be null here.
    const QStringList lines = VTTreeviewLines(m_news->doc->tree.focusedNode());
    if (m_parts)
        m_parts->status.SetMemo1(lines);
    QString myTemp = paths().GetMyTempDir();
    if (myTemp.isEmpty())
        myTemp = GetTempDir();
    const QString file = myTemp + QStringLiteral("Atreeview.tre");
    // The single bar is meant: both files are written even when the first fails, which "||" would
    // prevent.
    if (!saveUtf8(GetTempDir() + QStringLiteral("Atree.tre"), lines) | !saveUtf8(file, lines)) {
        ShowTimedMessage(QStringLiteral("NIET OPGESLAGEN:") + file);
        return;
    }
    auto* pick = m_forms.Get<TFormThemePick>();
    // Owns the form only when the program had none; it then goes when the method ends, after
    // exec() has returned.
    std::unique_ptr<TFormThemePick> own;
    if (!pick) {
        own = std::make_unique<TFormThemePick>(m_dialogParent);
        pick = own.get();
    }
    pick->LoadMenuAccess(LocalPath(file));
    pick->exec();
}

void TTreePanels::ActionVTnewsExportBimGalleryExecute()
{
    QString templateText;
    if (!webTemplate(QStringLiteral("#tavogallery.html"), templateText))
        return;
    const TLinkTree& tree = m_news->doc->tree;
    // The link of the first top item is the gallery's root, and is empty for an empty tree.
    const QString root = tree.firstNode() ? tree.firstNode()->data.fields[kFieldLink] : QString();
    showHtml(QStringList{VTBimGallery(tree, templateText, root)});
}

bool TTreePanels::ActionVTnewsExportHtmlCompositExecute()
{
    TLinkTree& tree = m_news->doc->tree;
    TVTNode* focused = tree.focusedNode();
    // The page is made of the children, with the item itself giving the file name, so both are
    // needed.
    if (!focused || !focused->firstChild()) {
        ShowTimedMessage(QStringLiteral("You need to select an item with childnodes"));
        return false;
    }
    QString folder = paths().GetMyTempDir();
    if (folder.isEmpty())
        folder = GetTempDir();
    // The title is cleaned first, since it may hold characters that a file name can't.
    const QString file = folder + CleanFileName(focused->data.fields[kFieldTitle]) + QStringLiteral(".html");
    const QStringList lines = VTHtmlComposite(tree, focused->firstChild());
    VTFocusFirstSelected(tree);
    if (m_parts)
        m_parts->status.SetMemo1(lines);
    if (!saveUtf8(file, lines)) {
        ShowTimedMessage(QStringLiteral("NIET OPGESLAGEN:") + file);
        return false;
    }
    status(QStringLiteral("Saved tree to:") + file);
    emit importFileAdded(LocalPath(file));
    return true;
}

bool TTreePanels::ActionVTnewsExportToTavoExecute()
{
    // The result goes on the import list of outgoing documents, so the program has to be on that
    // stream before anything is written.
    if (!switchToStream(QLatin1String(kStreamUitgegaan)))
        return false;
    // The writer itself stays silent; the command says when it failed.
    if (Vnews2tavoAsDat())
        return true;
    ShowTimedMessage(tavoportFile(QString()).isEmpty() ? QStringLiteral("Geen Tavoport-map")
                                                       : QStringLiteral("NIET OPGESLAGEN in Tavoport"));
    return false;
}

bool TTreePanels::Vnews2tavoAsDat()
{
    TLinkTree& tree = m_news->doc->tree;
    // The first selected item takes the focus; without a selection the
    // focused item names the file.
    if (TVTNode* first = VTFirstSelected(tree))
        focusNode(PortalTree::Collection, first);
    // Read after the focus may have moved to the first selected item, so the name follows the
    // selection.
    const TVTNode* focused = tree.focusedNode();
    const QString title =
        focused ? focused->data.fields[kFieldTitle] : QStringLiteral("No data in TavoVTGetData");
    // Empty without the user's folder; the command above then explains it.
    const QString file = tavoportFile(CleanFileName(title) + QStringLiteral(".dat"));
    if (file.isEmpty())
        return false;
    status(QStringLiteral("saving: ") + file);
    // Writes the whole collection, not just the item that gave the name. The document keeps its
    // own file name and its change mark, as this is a copy.
    if (!VTSaveToFile(tree, file))
        return false;
    emit importFileAdded(LocalPath(file));
    return true;
}

bool TTreePanels::ActionVTnews2TavoAsHtmlExecute()
{
    if (!m_news->doc->tree.focusedNode()) {
        ShowTimedMessage(QStringLiteral("You need to select a treeitem"));
        return false;
    }
    if (!switchToStream(QLatin1String(kStreamUitgegaan)))
        return false;
    if (VTnews2tavoAsHtml())
        return true;
    ShowTimedMessage(tavoportFile(QString()).isEmpty() ? QStringLiteral("Geen Tavoport-map")
                                                       : QStringLiteral("NIET OPGESLAGEN in Tavoport"));
    return false;
}

bool TTreePanels::VTnews2tavoAsHtml()
{
    const TLinkTree& tree = m_news->doc->tree;
    const TVTNode* focused = tree.focusedNode();
    // Without a focused item the page gets a fixed name.
    const QString name = focused ? CleanFileName(focused->data.fields[kFieldTitle]) + QStringLiteral(".html")
                                 : QStringLiteral("collectie.html");
    const QString file = tavoportFile(name);
    if (file.isEmpty())
        return false;
    // The layout is fixed here: indented, with descriptions and stepped headers, whatever the
    // switches in the menu say.
    const QStringList lines = VTtavo2HtmlMemo(tree, false, true, true);
    status(QStringLiteral("saving: ") + file);
    if (!saveUtf8(file, lines))
        return false;
    emit importFileAdded(LocalPath(file));
    return true;
}

bool TTreePanels::ActionVTnewsExportDatabaseExecute()
{
    // The false tells Qt not to open a connection that is closed, so this uses the dataset's
    // connection as it is. Without a dataset the error stays empty and the message says there is
    // no database.
    QString error;
    if (!m_query ||
        !VTSaveToDataset(m_news->doc->tree, QSqlDatabase::database(m_query->ConnectionName(), false),
                         kCollectionTreeId, &error)) {
        ShowTimedMessage(QStringLiteral("NIET OPGESLAGEN: ") +
                         (error.isEmpty() ? QStringLiteral("geen database") : error));
        return false;
    }
    status(QStringLiteral("Collectie opgeslagen in de database"));
    return true;
}

bool TTreePanels::ActionVTnewsDatabaseImportExecute()
{
    // The stored collection replaces the tree: unsaved edits are asked about.
    if (!CheckVTnewsSavedAct())
        return false;
    Side& s = *m_news;
    // Read into a tree of its own, so a failed read leaves the shown collection alone.
    TLinkTree read(TLinkTree::Kind::Collection);
    QString error;
    if (!m_query || !VTLoadFromDataset(read, QSqlDatabase::database(m_query->ConnectionName(), false),
                                       kCollectionTreeId, &error)) {
        ShowTimedMessage(QStringLiteral("Collectie niet gelezen: ") +
                         (error.isEmpty() ? QStringLiteral("geen database") : error));
        return false;
    }
    // The stored collection replaces what the tree holds.
    s.syncing = true;
    s.doc->tree.clear();
    // Goes through the top nodes and adds each at the end, which keeps their order; a node is
    // copied with what is under it.
    for (TVTNode* n = read.firstNode(); n; n = n->nextSibling())
        VTCopyNodeTo(s.doc->tree, n, nullptr, TAttachMode::AddChildLast);
    s.syncing = false;
    // The file on disk doesn't hold these items yet, so the collection counts as changed.
    SetChanged(PortalTree::Collection);
    syncView(PortalTree::Collection);
    return true;
}

void TTreePanels::ActionVTtree2MapExecute()
{
    // Does nothing unless the collection's pane is open.
    if (ActiveTree() != PortalTree::Collection)
        return;
    const QStringList lines = VTnews2Map(m_news->doc->tree);
    if (m_parts)
        m_parts->status.SetMemo1(lines);
    const QString file = GetTempDir() + QStringLiteral("map.html");
    if (!saveUtf8(file, lines)) {
        ShowTimedMessage(QStringLiteral("NIET OPGESLAGEN:") + file);
        return;
    }
    // The page is handed to the window to open, not shown in the browser page as the other exports
    // are.
    emit fileOpenRequested(LocalPath(file));
}

void TTreePanels::ActionVTQRlinkExecute()
{
    const TVTNode* focused = m_news->doc->tree.focusedNode();
    if (!focused)
        return;
    // Taken from the editor and not from the node, so a link that was typed but not yet written
    // back is used.
    const QString link = GridRow(PortalTree::Collection, kFieldLink);
    if (link.isEmpty()) {
        status(QStringLiteral("geen locatie bekend voor dit item"));
        return;
    }
    status(QStringLiteral("QRcode link to:") + link);
    auto* qr = m_forms.Get<TFormQR>();
    // Used when the program has no such form yet; it is destroyed after exec().
    std::unique_ptr<TFormQR> own;
    if (!qr) {
        own = std::make_unique<TFormQR>(m_dialogParent);
        qr = own.get();
    }
    qr->MemoData->clear();
    QString title = GridRow(PortalTree::Collection, kFieldTitle);
    const QString stream = m_streams ? m_streams->Tabname() : QString();
    // With a current record the title comes from that record: project number and subject for
    // documents, drawing number and subject for drawings. Other streams keep the item's title.
    if (m_query && m_query->Active() && !m_query->IsEmpty()) {
        if (isDocumentStream(stream))
            title = paths().GetCurrentPrnr() + QLatin1Char('-') + fieldText(m_query, QStringLiteral("betr"));
        else if (stream == QLatin1String(kStreamTekeningen))
            title = fieldText(m_query, QStringLiteral("tnr")) + QLatin1Char('-') +
                    fieldText(m_query, QStringLiteral("onderw"));
    }
    qr->EditTitle->setText(title);
    qr->MemoData->appendPlainText(link);
    qr->BtnGenerateClick();
    qr->exec();
}

void TTreePanels::ActionVTDownloadLinkedFilesExecute()
{
    QString folder =
        CurrentUserInteraction().SelectFolder(QStringLiteral("Opslaan op directory"), QDir::tempPath());
    // An empty answer from the dialog means the temporary folder, the user's own first.
    if (folder.isEmpty())
        folder = paths().GetMyTempDir().isEmpty() ? GetTempDir() : paths().GetMyTempDir();
    const TLinkDownloadResult result = VTDownloadNodeLinkAll(m_news->doc->tree, LocalPath(folder));
    // Links that aren't http or https come back in this list and are logged one by one; the
    // summary counts for the status line.
    for (const QString& link : result.refused)
        LogLine(link + QStringLiteral(": alleen http en https worden opgehaald"));
    status(result.Summary());
    emit folderShowRequested(LocalPath(folder));
}

void TTreePanels::VTlayoutImageIndexSet()
{
    // Reads a switch by name; one that doesn't exist counts as off.
    auto on = [&](const char* name) {
        QAction* a = m_news->actions.value(QString::fromLatin1(name));
        return a && a->isChecked();
    };
    TVTExportLayout layout;
    layout.asList = on("VTExportAsList");
    layout.headers = on("VTExportHeaders");
    layout.description = on("VTreeExportWithDescription");
    const int index = VTlayoutImageIndex(layout);
    if (QAction* a = m_news->actions.value(QStringLiteral("ActionVTlayout"))) {
        // The index is kept in the action itself, where ActionVTlayoutExecute reads it as the
        // present layout.
        a->setData(index);
        a->setStatusTip(QStringLiteral("VTlayout.ImageIndex:%1").arg(index));
    }
    // Before Attach this would go out as a signal during building, so it is left out then.
    if (m_parts)
        status(QStringLiteral("VTlayout.ImageIndex:%1").arg(index));
}

void TTreePanels::ActionVTlayoutExecute()
{
    QAction* action = m_news->actions.value(QStringLiteral("ActionVTlayout"));
    // Goes from the present layout to the next and sets the three switches to match. Setting them
    // from code doesn't run their handlers, so the index is worked out again at the end.
    const TVTExportLayout next = VTlayoutNext(action ? action->data().toInt() : 0);
    m_news->actions.value(QStringLiteral("VTExportAsList"))->setChecked(next.asList);
    m_news->actions.value(QStringLiteral("VTExportHeaders"))->setChecked(next.headers);
    m_news->actions.value(QStringLiteral("VTreeExportWithDescription"))->setChecked(next.description);
    VTlayoutImageIndexSet();
}

void TTreePanels::ActionAutoWebmenuExecute()
{
    // Noted because collecting the themes can switch the stream.
    const QString label = m_streams ? m_streams->Tabname() : QString();
    QStringList lines{QStringLiteral("Home"), QStringLiteral("Contacten"), QStringLiteral("Acties")};
    for (const char* stream : {kStreamIngekomen, kStreamUitgegaan, kStreamTekeningen}) {
        lines << QString::fromLatin1(stream);
        // Themes get a tab in front, which puts them one level below their stream when the text is
        // read as a tab-indented menu. Blank entries are left out, as they would become empty
        // items.
        for (const QString& entry : themeEntries(QString::fromLatin1(stream)))
            if (!entry.trimmed().isEmpty())
                lines << QLatin1Char('\t') + entry;
    }
    lines << QStringLiteral("Planning") << QStringLiteral("Foto");
    if (m_streams && !label.isEmpty() && m_streams->Tabname() != label)
        m_streams->SetTab(label);
    if (m_parts)
        m_parts->status.SetMemo1(lines);
    QGuiApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
    status(QStringLiteral("Het nieuw gemaakte Webmenu staat in uw clipboard om te plakken"));
}

void TTreePanels::SetPublishing(TPortalPublishing* publishing)
{
    m_publishing = publishing;
}

void TTreePanels::SetWorkMemo(QPlainTextEdit* memo)
{
    m_workMemo = memo;
}

void TTreePanels::ActionVTreeFillVarsExecute()
{
    const TLinkTree& tree = m_news->doc->tree;
    const QStringList vars = VTree2Varlist(tree, tree.focusedNode());
    // Without a work memo the text is empty, and so is the page that is shown.
    const QString text = ReplaceListVars(m_workMemo ? m_workMemo->toPlainText() : QString(), vars);
    showHtml(text.split(QLatin1Char('\n')));
}

void TTreePanels::ActionVTnav2HtmlExecute()
{
    Side& s = *m_nav;
    TLinkTree& tree = s.doc->tree;
    if (!tree.firstNode())
        return;
    // Opens every branch and takes the selection off titles that begin with a dot; the page is
    // made from what is left selected.
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
        tree.setExpanded(n, true);
        // The users of a locked menu stay out of the page.
        if (n->data.fields[kFieldTitle].startsWith(QLatin1Char('.')))
            tree.setSelected(n, false);
    }
    syncView(PortalTree::WebIndex);
    QStringList lines = VTtavo2HtmlMemo(tree, false, true, true);
    // Fills the project's own placeholders in the finished lines, after the tree's part is done.
    ProjectTemplateReplaceStrings(ProjectTemplateTexts(m_settings), lines);
    showHtml(lines);
}

void TTreePanels::TryImportRSS()
{
    Dataset* ds = m_grid ? m_grid->DataSet() : nullptr;
    if (!ds || !ds->Active()) {
        ShowTimedMessage(QStringLiteral("Geen gegevens om aan toe te voegen"));
        return;
    }
    // The record's values stand as comma-separated text in the description row of the collection's
    // editor.
    const QStringList values = CommaTextToList(GridRow(PortalTree::Collection, kFieldDescription));
    if (!ds->Append()) {
        ShowMessage(QStringLiteral("Niet ingelezen: ") + ds->LastError());
        return;
    }
    // The values fill the record only when there is one for every field of
    // the grid; fields the record keeps to itself (its id) are passed over.
    // The record waits in insert state for the user to post or cancel. A
    // value its field cannot take drops the new record.
    try {
        if (values.size() == m_grid->FieldCount() && values.size() <= ds->FieldCount())
            for (int n = 0; n < values.size(); ++n)
                if (!ds->Fields(n)->ReadOnly() && ds->Fields(n)->DataType() != FieldType::AutoInc)
                    ds->Fields(n)->SetAsString(values[n]);
    } catch (const DatasetError& e) {
        // Takes the half-filled record away again, so the dataset doesn't stay in insert state.
        ds->Cancel();
        ShowMessage(QStringLiteral("Niet ingelezen: ") + QString::fromUtf8(e.what()));
    }
}

void TTreePanels::ActionVTTavoLoadFromTxtFileExecute(const QString& given)
{
    // A caller can name the file and skip the dialog; the menu command passes nothing and asks.
    QString file = given;
    if (file.isEmpty()) {
        FileDialogRequest request;
        request.caption = QStringLiteral("Import tekstbestand");
        request.initialDir = paths().GetRootSearch();
        request.filter = QStringLiteral("Tekst (*.txt)|*.txt|Alle bestanden|*.*");
        file = CurrentUserInteraction().OpenFileName(request);
    }
    if (file.isEmpty())
        return;
    Side& s = *m_news;
    // The entries come below the focused item; those with more tabs go below the entry above them.
    TVTNode* parent = s.doc->tree.focusedNode();
    QString error;
    if (!VTTavoLoadFromTxtFile(file, s.doc->tree, TAttachMode::AddChildLast, parent, nowRfc822(), &error)) {
        ShowTimedMessage(error);
        return;
    }
    SetChanged(PortalTree::Collection);
    syncView(PortalTree::Collection);
}

} // namespace tavo
