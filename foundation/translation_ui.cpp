#include "foundation/translation_ui.h"

namespace tavo {

void TranslateForm(QWidget* /*form*/) {}

} // namespace tavo
