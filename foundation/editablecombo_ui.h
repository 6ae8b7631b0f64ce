#pragma once

// An editable combo box made without what it needs only once it is used.
//
// QComboBox::setEditable(true) makes the box's list at once (a list view with
// its viewport, two scroll bars and two scrollers, which Qt lays out and
// polishes with the window even though nobody has opened the list), and its
// line edit makes a completer over the box's items. A window with several
// edit boxes pays for all of them at its start. MakeEditable gives the box
// the same line edit (palette, focus) and leaves the list to Qt, which makes
// it, with the delegate and scroll bars an editable box has, when it is first
// opened or asked for (view()). The completer, the one Qt would have made, is
// made when the box first takes the focus or a key.

class QComboBox;

namespace tavo {

enum class TCompletion { Inline, None };

void MakeEditable(QComboBox* combo, TCompletion completion = TCompletion::Inline);

} // namespace tavo
