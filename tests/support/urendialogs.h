#pragma once

// The week window's management windows driven by a test instead of their
// modal loops: each runs the test's body while it is shown (without one,
// the window's own modal showing).

#include "hoursregistration/formureninput_ui.h"

#include <functional>

namespace tavotest {

class ScriptedUrenDialogs : public tavo::UrenInputDialogs
{
public:
    std::function<void(tavo::TFormKcodes&)> kcodes;
    std::function<void(tavo::TFormDataselect&)> dataselect;

    void ShowKcodes(tavo::TFormKcodes& k) override
    {
        if (kcodes)
            kcodes(k);
        else
            UrenInputDialogs::ShowKcodes(k);
    }
    void ShowDataselect(tavo::TFormDataselect& d) override
    {
        if (dataselect)
            dataselect(d);
        else
            UrenInputDialogs::ShowDataselect(d);
    }
};

} // namespace tavotest
