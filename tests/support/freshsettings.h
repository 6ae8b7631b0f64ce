#pragma once

#include "settings/settingsobjects.h"

#include <optional>

namespace tavotest {

// The settings records as at a program's start: a new TProgramSettings, which
// the run's code then reads, in place of the one made by the last call.
inline tavo::TProgramSettings& FreshProgramSettings()
{
    static std::optional<tavo::TProgramSettings> settings;
    settings.reset();
    return settings.emplace();
}

} // namespace tavotest
