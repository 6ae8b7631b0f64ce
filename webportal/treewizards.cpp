/*
 * Builds a project's web menu and a set of register items, and rewrites the links of a filled
 * tree. Both builders walk a fixed table, add an item per row and hand the rows flagged for themes
 * to VTFillThemes, where the tree's kind decides the form of the links. Rewriting is a separate
 * step that derives a link from the parent's, so it needs the tree to be filled first.
 */
#include "webportal/treewizards.h"

namespace tavo {

// Only the column class is filled in; the marks between # signs stay in the block.
QString WizardButtonBlock(const QString& columnClass)
{
    QString block = QStringLiteral(
        "<div class=\"col-md-x\"><a href=\"#ITEMLINK#\" class=\"menubtn\"><H3><img title=\"#ITEMTITLE#\" "
        "src=\"/images/#ITEMID#.png\"  height=\"32\" alt=\"#ALTTEXT#\">#ITEMTITLE#</H3></a></div>");
    block.replace(QStringLiteral("col-md-x"), columnClass);
    return block;
}

// webRoot and prnr are joined without a separator, so webRoot must bring its own slash.
// #ITEMTITLE# and #ALTTEXT# stay in the text.
QString WizardHomeBlock(const QString& webRoot, const QString& prnr)
{
    QString block = QStringLiteral(
        "<div class=\"col-md-3\"><a href=\"home\" class=\"thumbnail\"><H3><img title=\"#ITEMTITLE#\" "
        "src=\"#GETROOTHTTP##PRNR#/projectlogo.jpg\" width=\"300\" alt=\"#ALTTEXT#\"></H3></a></div>");
    block.replace(QStringLiteral("#GETROOTHTTP#"), webRoot);
    block.replace(QStringLiteral("#PRNR#"), prnr);
    return block;
}

int VTFillThemes(TLinkTree& tree, TVTNode* parent, const QString& stream, const QStringList& entries,
                 const QString& date)
{
    if (!parent)
        return 0;
    const bool collection = tree.kind() == TLinkTree::Kind::Collection;
    int added = 0;
    for (const QString& entry : entries) {
        // Trimmed first, as a leading space would give an empty first word. For stream Acties the
        // entry "Bouw Noord" links to "?Acties:bouw" in a collection and to "bouw" elsewhere; the
        // title keeps the entry as it came.
        const QString key = entry.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
        if (key.isEmpty())
            continue;
        const QString link = collection ? QLatin1Char('?') + stream + QLatin1Char(':') + key : key;
        tree.addChild(parent, TNodeData(entry, QString(), link, date));
        ++added;
    }
    if (added > 0)
        tree.setExpanded(parent, true);
    return added;
}

void VTNavWebmenuBuild(TLinkTree& tree, const QString& projectText, const QString& webRoot,
                       const QString& prnr, const ThemeSource& themes, const QString& date)
{
    // The project link and the home block both need the slash: "site" and "123" give "site/123".
    // An empty root stays empty, so that the link is then the bare number.
    QString root = webRoot;
    if (!root.isEmpty() && !root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    tree.clear();
    TVTNode* project = tree.addChild(nullptr, TNodeData(projectText, QString(), root + prnr, date));
    struct Row
    {
        const char* title;
        const char* link;
        bool checked;
        const char* column; // "" for the home block
        bool themes;
    };
    static const Row rows[] = {
        {"Home", "home", true, "", false},
        {"Sitemap", "sitemap.html", true, "", false},
        {"Contacten", "contacten", false, "col-md-9", false},
        {"Acties", "acties", false, "col-md-9", true},
        {"Ingekomen", "ingekomen", true, "col-md-12", true},
        {"Uitgegaan", "uitgegaan", true, "col-md-12", true},
        {"Tekeningen", "tekeningen", true, "col-md-12", true},
    };
    for (const Row& row : rows) {
        const QString column = QString::fromLatin1(row.column);
        const QString description =
            column.isEmpty() ? WizardHomeBlock(root, prnr) : WizardButtonBlock(column);
        TVTNode* item = tree.addChild(project, TNodeData(QString::fromLatin1(row.title), description,
                                                         QString::fromLatin1(row.link), date));
        // An empty ThemeSource leaves the item without themes; calling it would throw.
        if (row.themes && themes)
            VTFillThemes(tree, item, QString::fromLatin1(row.title), themes(QString::fromLatin1(row.title)),
                         date);
        if (row.checked)
            tree.setCheckState(item, checkstate::Checked);
    }
    tree.setExpanded(project, true);
}

void VTnewsWizardBuild(TLinkTree& tree, TVTNode* reference, const ThemeSource& themes, const QString& date)
{
    static const struct
    {
        const char* title;
        const char* link;
        bool checked;
        bool themes;
    } rows[] = {
        {"Contacten", "contacten", false, false}, {"Acties", "acties", false, true},
        {"Ingekomen", "ingekomen", true, true},   {"Uitgegaan", "uitgegaan", true, true},
        {"Tekeningen", "tekeningen", true, true},
    };
    // Counting up keeps the items in table order ahead of the existing children; a fixed 0 would
    // reverse them.
    int position = 0;
    for (const auto& row : rows) {
        TVTNode* item = tree.addChild(
            reference,
            TNodeData(QString::fromLatin1(row.title), QString(), QString::fromLatin1(row.link), date),
            position++);
        if (row.themes && themes)
            VTFillThemes(tree, item, QString::fromLatin1(row.title), themes(QString::fromLatin1(row.title)),
                         date);
        if (row.checked)
            tree.setCheckState(item, checkstate::Checked);
    }
    if (reference)
        tree.setExpanded(reference, true);
}

QStringList VTUpdateMenuLinks(TLinkTree& tree)
{
    QStringList lines;
    const TVTNode* first = tree.firstNode();
    if (!first)
        return lines;
    const QString root = first->data.fields[kFieldLink];
    // Tree order handles a parent before its children, so the parent link read below is already
    // the new one: under "site/123" the item Ingekomen gets "site/123/ingekomen", and its theme
    // "Bouw Noord" gets "site/123/ingekomen/bouw".
    for (TVTNode* n = TLinkTree::nextNode(first); n; n = TLinkTree::nextNode(n)) {
        const bool topLevel = n->parent == tree.root();
        const QString parentLink = topLevel ? QStringLiteral("<empty>") : n->parent->data.fields[kFieldLink];
        const QString link = n->data.fields[kFieldLink];
        // A root with a dot in it puts a dot in the links built from it, so the second test lets a
        // later run rebuild those too. The empty check is needed because contains() is true for an
        // empty string, which would also rewrite a file link such as sitemap.html.
        if (!link.contains(QLatin1Char('.')) || (!root.isEmpty() && link.contains(root))) {
            const QString word =
                n->data.fields[kFieldTitle].trimmed().section(QLatin1Char(' '), 0, 0).toLower();
            // A top-level item has no parent link to put in front.
            tree.setField(n, kFieldLink, topLevel ? word : parentLink + QLatin1Char('/') + word);
        }
        // The link is read from the node again, so the line shows it after any change.
        lines << parentLink + QStringLiteral("=?") + n->data.fields[kFieldLink];
    }
    return lines;
}

} // namespace tavo
