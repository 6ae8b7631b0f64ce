#pragma once

// An editable combo box made without its drop-down list.
//
// QComboBox::setEditable(true) makes the box's list at once: a list view with
// its viewport, two scroll bars and two scrollers, which Qt lays out and
// polishes with the window even though nobody has opened the list. A window
// with several edit boxes pays for all of them at its start. MakeEditable
// gives the box the same line edit (palette, completion, focus) and leaves
// the list to Qt, which makes it, with the delegate and scroll bars an
// editable box has, when it is first opened or asked for (view()).

class QComboBox;

namespace tavo {

void MakeEditable(QComboBox* combo);

} // namespace tavo
