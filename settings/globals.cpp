#include "settings/globals.h"

#include "foundation/dates.h"

namespace tavo {

TColourValue TThemeColours::StatusColour(QChar letter) const
{
    const int index = QString::fromLatin1(kStatusColourLetters).indexOf(letter.toUpper());
    return index < 0 ? StatusColours[kStatusColourCount - 1] : StatusColours[index];
}

TSettingsGlobals& Globals()
{
    static TSettingsGlobals globals;
    return globals;
}

void SettingsGlobalsReset()
{
    TSettingsGlobals& g = Globals();
    g.NewsgroupExtLegacy.clear();
    g.PublicationPreLocation.clear();
    g.PublicationPostLocation.clear();
    ProgramSettings().ThisCompany.Edit()->CompanyCCToNewsGroup = QStringLiteral("0");
    ProgramSettings().ThisSystem.Edit()->Publishforward = QStringLiteral("1");
    g.SaveWithDescription = true;
}

void ResetCounterAndStopwatch()
{
    Globals().FoundFilesTotal = 0;
    StopwatchStart();
}

void UserChangeNotify() {}

} // namespace tavo
