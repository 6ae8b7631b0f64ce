#include "mainwindow/startupvalues.h"

namespace tavo {

TDateTime& LastDeactivated()
{
    static TDateTime value;
    return value;
}

bool& TimerlogEnabled()
{
    static bool value = false;
    return value;
}

} // namespace tavo
