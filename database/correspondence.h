#pragma once

// The correspondence compilation: the incoming and the outgoing register of
// documents in one list, the rows of the stream "Correspondentie".

#include <QString>

namespace tavo {

// The SQL of the compilation. With an empty condition it lists both registers
// of all projects; otherwise `AWhere` (the stream query's condition with its
// leading "WHERE ", parameter markers in place of values) limits each of the
// two SELECTs. Rows are ordered by date. The incoming register's `aan` shows
// as `van`; the outgoing one's as `aan`.
QString CorrespondentieCompilatie(const QString& AWhere);

// The rows of a UNION have no single table to write to: the compilation is
// shown read-only, edits go through the stream of the register itself.
inline constexpr bool kCorrespondentieReadOnly = true;

} // namespace tavo
