#pragma once

#include "legacylib/tavoglobals.h"
#include "legacylib/utillog.h"

#include "settings/settingstest.h"

namespace tavotest {

// The settings sandbox with the older programs' state emptied and their log
// sink installed; trace lines are collected in `trace`.
class LegacyTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        legacy::Globals() = legacy::TLegacyGlobals{};
        legacy::InstallLegacyHooks();
        legacy::SetTraceSink([this](const QString& line) { trace << line; });
    }
    void TearDown() override
    {
        legacy::SetTraceSink({});
        SettingsTest::TearDown();
    }

    QStringList trace;
};

} // namespace tavotest
