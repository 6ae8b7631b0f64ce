/*
 * Finds the colour for a status letter and puts a few settings and the stopwatch back to their
 * starting state.
 */
#include "settings/globals.h"

#include "foundation/dates.h"

namespace tavo {

TColourValue TThemeColours::StatusColour(QChar letter) const
{
    // A letter's position in kStatusColourLetters is the index of its colour. Lower case counts as
    // upper case, and an unlisted letter gets the last colour.
    const int index = QString::fromLatin1(kStatusColourLetters).indexOf(letter.toUpper());
    return index < 0 ? StatusColours[kStatusColourCount - 1] : StatusColours[index];
}

void SettingsGlobalsReset(TProgramSettings& settings)
{
    settings.Legacy.NewsgroupExtLegacy.clear();
    settings.Publication.PublicationPreLocation.clear();
    settings.Publication.PublicationPostLocation.clear();
    settings.ThisCompany.Edit()->CompanyCCToNewsGroup = QStringLiteral("0");
    settings.ThisSystem.Edit()->Publishforward = QStringLiteral("1");
    settings.Documents.SaveWithDescription = true;
}

void ResetCounterAndStopwatch()
{
    StopwatchStart();
}

void UserChangeNotify() {}

} // namespace tavo
