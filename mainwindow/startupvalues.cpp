/*
 * Each value is a function-local static, made on the first call and changed through the returned
 * reference.
 */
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

QString& HtmlEditorAddress()
{
    static QString value;
    return value;
}

} // namespace tavo
