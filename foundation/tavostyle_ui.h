#pragma once

// The programs' widget style: a style of the factory that makes the standard
// icons of the tool bars' and menu bar's extension buttons once, when one is
// first drawn, and shares them. The factory's style builds that icon anew for
// every tool bar and decodes its three picture files each time, though the
// buttons only show when a bar runs out of room. Everything else is the
// wrapped style's.

#include <QString>

class QIcon;
class QStyle;

namespace tavo {

// The factory's style of the key wrapped as above; nullptr for an unknown key.
QStyle* CreateTavoStyle(const QString& key);

// True when the style is one CreateTavoStyle made for the key (any case).
bool IsTavoStyle(const QStyle* style, const QString& key);

// The name of the factory style a style is or wraps ("fusion"), empty for a
// style of no name.
QString StyleName(const QStyle* style);

// The icon theme's icon of the name, looked up when it is first drawn,
// measured or asked about (its sizes, name or whether it is null) and from
// then on that icon. For the commands of menus and panes that do not show at
// the start: a look-up walks the theme's folders for every size.
QIcon DeferredThemeIcon(const QString& name);

} // namespace tavo
