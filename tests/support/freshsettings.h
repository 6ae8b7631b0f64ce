#pragma once

#include "settings/settingsobjects.h"

namespace tavotest {

// The settings records as at a program's start. The run's own objects are
// emptied in place rather than made anew, so that the parts a fixture made
// before (a current project over the user's record or the clouds, say) keep
// reading the records the test then fills.
inline tavo::TProgramSettings& FreshProgramSettings()
{
    tavo::TProgramSettings& settings = tavo::ProgramSettings();
    settings.ThisSystem.Set(tavo::TTavoSystem{});
    settings.ThisCompany.Set(tavo::TTavoCompany{});
    settings.ThisUser.Set(tavo::TTavoUser{});
    settings.MyClouds = tavo::TMyclouds{};
    settings.ThisPubl = tavo::TTavoPubl{};
    settings.Switches = tavo::TRunSwitches{};
    settings.Files = tavo::TRunFiles{};
    settings.Database = tavo::TDatabaseRun{};
    settings.Colours = tavo::TThemeColours{};
    settings.Documents = tavo::TDocumentSettings{};
    settings.Publication = tavo::TPublicationSettings{};
    settings.Legacy = tavo::TLegacySettings{};
    settings.Addresses = tavo::TOutsideAddresses{};
    return settings;
}

} // namespace tavotest
