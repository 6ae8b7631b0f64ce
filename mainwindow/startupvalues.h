#pragma once

// Program-wide values of the main program's run, set at start-up.

#include "foundation/datetime.h"

#include <QString>

namespace tavo {

// When the main window was last deactivated (decides the re-activation
// refresh); the start-up sets it to the start moment.
TDateTime& LastDeactivated();

// Whether the expert log of research steps is written; on from the start,
// switched by the timer-log action.
bool& TimerlogEnabled();

// The address of the HTML-editor page, set when the editor is opened.
QString& HtmlEditorAddress();

} // namespace tavo
