#pragma once

// The key filter of the number edits (hours, kilometres, expenses) on a
// line edit: typed characters go through NumericKeyFilter.

class QLineEdit;

namespace tavo {

void InstallNumericKeyFilter(QLineEdit* edit);

} // namespace tavo
