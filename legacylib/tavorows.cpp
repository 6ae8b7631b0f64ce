#include "legacylib/tavorows.h"

namespace legacy {

QString TTavoDoc::formule(const QString& AStr) const
{
    return expandPlaceholders(AStr, false);
}

} // namespace legacy
