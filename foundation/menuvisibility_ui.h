#pragma once

// Menu commands shown by user level. A command's tag is a set of user-level
// bits (an int property "Tag" on the QAction); tag 0 means every level.

class QAction;
class QWidget;

namespace tavo {

// The name of the QAction property that holds the tag.
inline constexpr const char* kMenuTagProperty = "Tag";

void SetMenuTag(QAction* action, int tag);
int MenuTag(const QAction* action); // 0 when none is set

// Every QAction that belongs to the form (its own, those of its menus, menu
// bars and tool bars; not those of other windows parented to it) is made
// visible when its tag is 0, else exactly when level AND tag is not 0.
// `unused` is kept for callers.
void SetMenuVisibilityByTag(QWidget* form, int unused, int level);

} // namespace tavo
