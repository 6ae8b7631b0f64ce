#pragma once

#include "settings/settingsobjects.h"

namespace tavotest {

// The settings records as at a program's start. The run's own objects are
// emptied in place rather than made anew, so that the parts a fixture made
// before (a current project over the user's record, say) keep reading the
// records the test then fills.
inline tavo::TProgramSettings& FreshProgramSettings()
{
    tavo::TProgramSettings& settings = tavo::ProgramSettings();
    settings.ThisSystem.Set(tavo::TTavoSystem{});
    settings.ThisCompany.Set(tavo::TTavoCompany{});
    settings.ThisUser.Set(tavo::TTavoUser{});
    return settings;
}

} // namespace tavotest
