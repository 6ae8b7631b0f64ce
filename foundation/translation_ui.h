#pragma once

class QWidget;

namespace tavo {

// Called by every form once it is built, so that its texts could be
// translated. The forms show their own Dutch texts: it changes nothing and
// reads or writes no file.
void TranslateForm(QWidget* form);

} // namespace tavo
