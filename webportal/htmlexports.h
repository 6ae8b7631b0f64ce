#pragma once

// The collection as HTML: one item's heading and description, the page of
// the selected items (as nested lists or with headings by level), and the
// joined descriptions of the checked items (templates with "#CHILDNODES#").

#include "webportal/linktree.h"

#include <QString>
#include <QStringList>

namespace tavo {

// The title as a link to the item's address (as text when the link is empty
// or a saved view "?..."), as a heading of the item's level or bold with a
// line break, then the description's HTML when asked. Empty for no node, an
// unselected node and variable items (title beginning with "#" or holding
// "#="). The title is escaped; descriptions are templates and stay HTML.
QString VTNodeHtmlItem(const TLinkTree& tree, const TVTNode* node, bool asHeading, bool withDescription);

// The joined descriptions (placeholders filled) of the node and its checked
// following siblings; a "#CHILDNODES#" takes those of the first child's row.
QString VTHtmlItems(const TLinkTree& tree, const TVTNode* node);

// The page of the selected items: HTML5 with Bootstrap, the first item's
// title as page title; with headers (or for the web index) the items by
// level, else nested lists. `count` gets the number of items walked.
QStringList VTtavo2HtmlMemo(const TLinkTree& tree, bool asList, bool withDescription, bool withHeaders,
                            int* count = nullptr);

} // namespace tavo
