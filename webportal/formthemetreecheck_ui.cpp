/*
 * Shows a checkable theme list above a checkable tree, and the two do not update each other. The
 * list is filled by SetThemes and leaves the dialog as clipboard text. The tree is read from a
 * file by LoadTree into a temporary link tree, copied into view items by addNodes and rearranged
 * by the drag handlers of the tree class. Pictures are a separate step after loading: setimages
 * derives an index from the caption, and setImage stores it along with the icon. These indexes are
 * positions in kThemeIcons, so that array and kThemes must be kept in step.
 */
#include "webportal/formthemetreecheck_ui.h"

#include "foundation/lists_ui.h"
#include "foundation/pathtemplates.h"
#include "platform/userinteraction.h"
#include "webportal/linkroutines.h"
#include "webportal/linktree.h"
#include "webportal/treefiles.h"

#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

// An icon cannot be turned back into its index, so the number is stored on the item under a role
// of its own, where NodeImageIndex reads it.
constexpr int kImageRole = Qt::UserRole + 1;

// The pictures of the themes, by image index.
const char* const kThemeIcons[] = {
    "login",            // 0 a web user
    "Tavocontact",      // 1 Contacten
    "to-do-taak",       // 2 Acties
    "to-do-in",         // 3 Ingekomen
    "to-do-uit",        // 4 Uitgegaan
    "plan",             // 5 Tekeningen
    "Globe-arrow-down", // 6 Nieuws ophalen
    "Column-Chart",     // 7 Kostenverloop
    "Calendar",         // 8 Activiteiten
    "Budget-Euro",      // 9 Budgetten
    "Agreement",        // 10 Opdrachten
    "Bill",             // 11 Declaraties
    "Calendar-week",    // 12 Planning
    "Tavofoto",         // 13 Foto
    "Tavoureninput",    // 14 Urenregistratie
    "Globe",            // 15 Website
    "RSS",              // 16 Nieuws
    "House",            // 17
    "Houses",           // 18 Projecten
};

// Copies a sibling chain and, by recursion, everything below it, in the same order. A null
// `parent` creates top-level items; a null `first`, as for a leaf or an empty tree, adds nothing
// and ends the recursion.
void addNodes(QTreeWidgetItem* parent, QTreeWidget* view, const TVTNode* first)
{
    for (const TVTNode* n = first; n; n = n->nextSibling()) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view);
        item->setText(0, n->data.fields[kFieldTitle]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled |
                       Qt::ItemIsDropEnabled);
        item->setCheckState(0, Qt::Unchecked);
        // No picture yet; the index stays -1 until setImage runs for this item.
        item->setData(0, kImageRole, -1);
        addNodes(item, view, n->firstChild());
    }
}

} // namespace

// ---- the tree ----

TThemeCheckTree::TThemeCheckTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setAutoScroll(true); // scrolls while the mouse is near an edge
    setIndentation(19);
}

// Walks from the target up to its root and refuses if it meets the dragged node, since a node
// moved below itself would be cut off from the tree. With A > B > C, dropping A on C visits C, B,
// A and is refused, while dropping C on A visits just A and is allowed. A null target, which is
// what itemAt gives over empty space, is refused too.
bool TThemeCheckTree::CanDrop(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target)
{
    if (!dragged || !target)
        return false;
    for (const QTreeWidgetItem* n = target; n; n = n->parent())
        if (n == dragged)
            return false;
    return true;
}

// Both nodes must belong to this tree. The check comes first because taking the node out already
// changes the tree. A node that is already a child of the target moves to the front: with children
// x, y, z, dropping z gives z, x, y.
bool TThemeCheckTree::MoveToFirstChild(QTreeWidgetItem* dragged, QTreeWidgetItem* target)
{
    if (!CanDrop(dragged, target))
        return false;
    QTreeWidgetItem* from = dragged->parent();
    // Taking detaches the item with its whole subtree and hands over ownership without deleting
    // it; insertChild below then gives it to the target. A top-level node has no parent item and
    // must be taken from the widget itself.
    QTreeWidgetItem* taken =
        from ? from->takeChild(from->indexOfChild(dragged)) : takeTopLevelItem(indexOfTopLevelItem(dragged));
    target->insertChild(0, taken);
    target->setExpanded(true);
    clearSelection();
    setCurrentItem(target);
    target->setSelected(true);
    return true;
}

void TThemeCheckTree::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class must run first, because it also sets its own accept or ignore state, which
    // the verdict below has to overrule.
    QTreeWidget::dragMoveEvent(event); // the edge scrolling
    // The same test as in MoveToFirstChild, so the mouse pointer promises a drop exactly where
    // dropEvent will carry it out. The dragged node is the current item, also when several are
    // selected.
    const bool ok = event->source() == this && CanDrop(currentItem(), itemAt(event->position().toPoint()));
    if (ok)
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base handler is not called: it would place the node between others according to the drop
// indicator, whereas here it becomes the first child of the node under the mouse.
void TThemeCheckTree::dropEvent(QDropEvent* event)
{
    if (event->source() == this && MoveToFirstChild(currentItem(), itemAt(event->position().toPoint()))) {
        event->setDropAction(Qt::IgnoreAction); // moved here; the view must not move it again
        event->accept();
        return;
    }
    event->ignore();
}

// ---- the dialog ----

TFormThemeTreeCheck::TFormThemeTreeCheck(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormThemeTreeCheck"));
    setWindowTitle(QStringLiteral("Thema's"));
    resize(238, kDesignHeight);

    TDataModuleImg::InstallIconTheme();
    const TSVGIconImageCollection collection;
    // Adds the pictures in array order, so a name's position becomes its image index. Inserting a
    // name halfway shifts all later pictures away from the numbers in kThemes; append new ones at
    // the end.
    for (const char* name : kThemeIcons)
        TopSmallImages.AddFromCollection(collection, collection.IndexOf(QString::fromLatin1(name)));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    CheckListBoxThemes = new QListWidget(this);
    CheckListBoxThemes->setObjectName(QStringLiteral("CheckListBoxThemes"));
    // Qt builds the context menu from the actions added to the list, so CopySelectedThemes needs
    // no menu object.
    CheckListBoxThemes->setContextMenuPolicy(Qt::ActionsContextMenu);
    CopySelectedThemes = new QAction(QStringLiteral("Kopieer geselecteerde thema's"), this);
    CopySelectedThemes->setObjectName(QStringLiteral("CopySelectedThemes"));
    connect(CopySelectedThemes, &QAction::triggered, this, &TFormThemeTreeCheck::CopySelectedThemesClick);
    CheckListBoxThemes->addAction(CopySelectedThemes);
    layout->addWidget(CheckListBoxThemes);

    ChkBoxAll = new QCheckBox(QStringLiteral("Alle Thema's"), this);
    ChkBoxAll->setObjectName(QStringLiteral("ChkBoxAll"));
    // clicked, unlike toggled, is not emitted when code sets the box, so only a user's click
    // changes the whole list.
    connect(ChkBoxAll, &QCheckBox::clicked, this, &TFormThemeTreeCheck::ChkBoxAllClick);
    layout->addWidget(ChkBoxAll);

    JvCheckTreeView1 = new TThemeCheckTree(this);
    JvCheckTreeView1->setObjectName(QStringLiteral("JvCheckTreeView1"));
    layout->addWidget(JvCheckTreeView1, 2);

    auto* row = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Button1"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("structure.tre uit de tijdelijke map laden"));
    connect(Button1, &QPushButton::clicked, this, &TFormThemeTreeCheck::Button1Click);
    FileOpen1 = new QAction(QStringLiteral("&Open..."), this);
    FileOpen1->setObjectName(QStringLiteral("FileOpen1"));
    FileOpen1->setToolTip(QStringLiteral("Open bestaand"));
    FileOpen1->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    // A shortcut works only for an action attached to a widget; adding it to the dialog makes
    // Ctrl+O active here.
    addAction(FileOpen1);
    connect(FileOpen1, &QAction::triggered, this, [this] {
        FileDialogRequest request;
        request.caption = QStringLiteral("Open Tree");
        request.filter = QStringLiteral("textfile|*.txt|Treefile|*.tre|Anyfile|*.*");
        request.defaultExt = QStringLiteral("txt");
        const QString file = CurrentUserInteraction().OpenFileName(request);
        // An empty name means the user cancelled, and the present tree stays.
        if (!file.isEmpty())
            FileOpen1Accept(file);
    });
    BtnOpen = new QPushButton(FileOpen1->text(), this);
    BtnOpen->setObjectName(QStringLiteral("BtnOpen"));
    BtnOpen->setToolTip(FileOpen1->toolTip());
    connect(BtnOpen, &QPushButton::clicked, FileOpen1, &QAction::trigger);
    BtnTest = new QPushButton(QStringLiteral("BtnTest"), this);
    BtnTest->setObjectName(QStringLiteral("BtnTest"));
    BtnTest->setToolTip(QStringLiteral("Alle afbeeldingen op volgorde tonen"));
    connect(BtnTest, &QPushButton::clicked, this, &TFormThemeTreeCheck::BtnTestClick);
    row->addWidget(Button1);
    row->addWidget(BtnOpen);
    row->addWidget(BtnTest);
    layout->addLayout(row);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(Edit1);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Annuleren"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
}

namespace {
// Ties captions to positions in kThemeIcons. Image 0 is missing because it is chosen by a leading
// dot, and 17 because no caption uses it, which is why "Projecten" jumps to 18. The order here is
// also the order of the check list.
const struct
{
    const char* caption;
    int index;
} kThemes[] = {{"Contacten", 1},  {"Acties", 2},           {"Ingekomen", 3},     {"Uitgegaan", 4},
               {"Tekeningen", 5}, {"Nieuws ophalen", 6},   {"Kostenverloop", 7}, {"Activiteiten", 8},
               {"Budgetten", 9},  {"Opdrachten", 10},      {"Declaraties", 11},  {"Planning", 12},
               {"Foto", 13},      {"Urenregistratie", 14}, {"Website", 15},      {"Nieuws", 16},
               {"Projecten", 18}};
} // namespace

// The comparison is case-sensitive and covers the full caption: "Foto" gives 13, "foto" gives -1
// and ".x" gives 0.
int TFormThemeTreeCheck::ThemeImageIndex(const QString& caption)
{
    for (const auto& t : kThemes)
        if (caption == QLatin1String(t.caption))
            return t.index;
    return caption.startsWith(u'.') ? 0 : -1;
}

QStringList TFormThemeTreeCheck::StandardThemes()
{
    QStringList themes;
    for (const auto& t : kThemes)
        themes << QString::fromLatin1(t.caption);
    return themes;
}

// Reads the stored number, not the icon; a null item or one without the role counts as having no
// picture.
int TFormThemeTreeCheck::NodeImageIndex(const QTreeWidgetItem* item)
{
    const QVariant v = item ? item->data(0, kImageRole) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

// Sets number and icon together so that they cannot disagree. All picture changes after loading
// should go through here.
void TFormThemeTreeCheck::setImage(QTreeWidgetItem* item, int index)
{
    item->setData(0, kImageRole, index);
    item->setIcon(0, TopSmallImages.Icon(index)); // null (no picture) outside the list
}

void TFormThemeTreeCheck::SetThemes(const QStringList& themes)
{
    CheckListBoxThemes->clear();
    for (const QString& theme : themes) {
        // Constructing the item with the list as parent appends it and makes the list its owner,
        // so clear() deletes it later.
        auto* item = new QListWidgetItem(theme, CheckListBoxThemes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The box is drawn only once a check state has been set; the flag alone does not show it.
        item->setCheckState(Qt::Unchecked);
    }
}

// With "Acties" and "Foto" checked the result is tab, Acties, CR, tab, Foto, without a closing CR.
// With nothing checked it is empty.
QString TFormThemeTreeCheck::SelectedThemes() const
{
    QStringList checked;
    for (int i = 0; i < CheckListBoxThemes->count(); ++i) {
        const QListWidgetItem* item = CheckListBoxThemes->item(i);
        if (item->checkState() == Qt::Checked)
            checked << u'\t' + item->text();
    }
    return checked.join(u'\r');
}

void TFormThemeTreeCheck::CopySelectedThemesClick()
{
    CopyTextToClipboard(SelectedThemes().toLower());
}

void TFormThemeTreeCheck::ChkBoxAllClick()
{
    if (ChkBoxAll->isChecked())
        CheckListCheckAll(CheckListBoxThemes);
    else
        CheckListUncheckAll(CheckListBoxThemes);
}

// Call it after SetThemes, because the height follows from the number of themes: the 17 standard
// ones give 17 * 13 + 122 = 343. An empty list keeps the size set in the constructor.
void TFormThemeTreeCheck::FormShow()
{
    raise();
    activateWindow();
    if (CheckListBoxThemes->count() > 0)
        resize(width(), CheckListBoxThemes->count() * kItemHeight + 122);
}

// Reads into a local tree and clears the view only after success, so a bad file does not cost the
// user the tree on screen. The items hold copies of the titles, so the local tree may go when the
// method returns. New items have image -1.
bool TFormThemeTreeCheck::LoadTree(const QString& file)
{
    TLinkTree tree;
    QString error;
    if (!VTAddFromTabTextFile(tree, nullptr, file, &error)) {
        ShowMessage(QStringLiteral("Boom kan niet worden geladen: %1\n%2").arg(file, error));
        return false;
    }
    JvCheckTreeView1->clear();
    addNodes(nullptr, JvCheckTreeView1, tree.firstNode());
    return true;
}

void TFormThemeTreeCheck::Button1Click()
{
    // The name is appended directly, so GetTempDir() has to end in a path separator.
    LoadTree(GetTempDir() + QStringLiteral("structure.tre"));
}

void TFormThemeTreeCheck::FileOpen1Accept(const QString& file)
{
    if (!LoadTree(file))
        return;
    // Must follow the load, which replaced all items and with them their pictures.
    setimages();
    JvCheckTreeView1->viewport()->update();
}

// The iterator visits the whole tree depth first, each parent before its children, including nodes
// in collapsed branches.
void TFormThemeTreeCheck::setimages()
{
    for (QTreeWidgetItemIterator it(JvCheckTreeView1); *it; ++it)
        setImage(*it, ThemeImageIndex((*it)->text(0)));
}

void TFormThemeTreeCheck::BtnTestClick()
{
    int i = 0;
    // `i` counts nodes in the iterator's depth-first order, across all levels. With 19 images the
    // nodes 0 to 17 get their own number and those from 18 on get image 0.
    for (QTreeWidgetItemIterator it(JvCheckTreeView1); *it; ++it, ++i)
        setImage(*it, i < TopSmallImages.Count() - 1 ? i : 0);
}

// The themes are set before FormShow, which needs their count for the height. The result of exec
// is not used and the form is destroyed on return, so OK and Cancel have the same effect for the
// caller.
void ShowThemeTreeCheck(QWidget* parent)
{
    TFormThemeTreeCheck form(parent);
    form.SetThemes(TFormThemeTreeCheck::StandardThemes());
    form.FormShow();
    form.exec();
}

} // namespace tavo
