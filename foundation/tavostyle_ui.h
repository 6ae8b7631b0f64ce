#pragma once

// The programs' widget style: a style of the factory that makes the standard
// icons of the tool bars' and menu bar's extension buttons once, when one is
// first drawn, and shares them. The factory's style builds that icon anew for
// every tool bar and decodes its three picture files each time, though the
// buttons only show when a bar runs out of room. Everything else is the
// wrapped style's.

#include <QString>

class QStyle;

namespace tavo {

// The factory's style of the key wrapped as above; nullptr for an unknown key.
QStyle* CreateTavoStyle(const QString& key);

// True when the style is one CreateTavoStyle made for the key (any case).
bool IsTavoStyle(const QStyle* style, const QString& key);

// The name of the factory style a style is or wraps ("fusion"), empty for a
// style of no name.
QString StyleName(const QStyle* style);

} // namespace tavo
