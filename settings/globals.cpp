#include "settings/globals.h"

namespace tavo {

TSettingsGlobals& Globals()
{
    static TSettingsGlobals globals;
    return globals;
}

} // namespace tavo
