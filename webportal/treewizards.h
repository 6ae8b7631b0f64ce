#pragma once

// The wizards that build a project's trees from its registers: the web
// index with the portal's standard menu and, under the register items, the
// themes the project's documents use; the collection's "virtual folders",
// the same themes as saved searches.

#include "webportal/linktree.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

// The theme list of a stream (the entries of the text-search box after the
// stream's query ran); the first word of an entry is the theme's key.
using ThemeSource = std::function<QStringList(const QString& stream)>;

// "<div class=\"col-md-x\">..." with the column class put in.
QString WizardButtonBlock(const QString& columnClass);
// The home block with the web root (ending in "/") and the project number.
QString WizardHomeBlock(const QString& webRoot, const QString& prnr);

// Adds the stream's themes as last children of the parent: title the entry,
// link its first word in lower case (web index) or "?" + stream + ":" + that
// word (collection); entries without a first word are passed over. The
// parent is expanded when it got children. The number added.
int VTFillThemes(TLinkTree& tree, TVTNode* parent, const QString& stream, const QStringList& entries,
                 const QString& date);

// Replaces the web index by the standard menu: the project item (title the
// project text, link web root + project number) with "Home", "Sitemap",
// "Contacten", "Acties", "Ingekomen", "Uitgegaan", "Tekeningen" below it;
// the register items get their themes.
void VTNavWebmenuBuild(TLinkTree& tree, const QString& projectText, const QString& webRoot,
                       const QString& prnr, const ThemeSource& themes, const QString& date);

// Adds "Contacten", "Acties", "Ingekomen", "Uitgegaan" and "Tekeningen" as
// first children of the reference (nullptr: at the top), the last four with
// their themes as saved searches.
void VTnewsWizardBuild(TLinkTree& tree, TVTNode* reference, const ThemeSource& themes, const QString& date);

// "Update MenuLinks": every item but the first gets, when its link names no
// file (no ".") or lies on the site of the first item's link, its parent's
// link + "/" + the first word of its title in lower case; parents go first,
// so a branch gets the path of its titles (a top-level item just the word).
// Other links stay. One line
// "<parent link>=?<link>" per item ("<empty>" for a top-level parent).
QStringList VTUpdateMenuLinks(TLinkTree& tree);

} // namespace tavo
