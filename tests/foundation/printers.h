#pragma once

// Readable failure messages for the date-time value in the foundation tests.

#include "foundation/datetime.h"

#include <ostream>

namespace tavo {

inline void PrintTo(const TDateTime& value, std::ostream* os)
{
    *os << value.value << " (" << value.toQDateTime().toString(Qt::ISODateWithMs).toStdString() << ")";
}

} // namespace tavo
