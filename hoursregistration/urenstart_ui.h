#pragma once

// The start of the hours registration once it is the only running instance
// and the Tavodrive is there: the splash with each step, the user's
// settings, the connection, the week window and the windows it opens later,
// the initials dialog when no initials are known, and the splash's end.

#include <QStringList>

#include <memory>

namespace tavo {

class TAboutBox;
class TDataModuleUrenDAC;
class TFormUrenInput;
class TProgramSettings;

struct TUrenInputStart
{
    std::unique_ptr<TAboutBox> splash;
    std::unique_ptr<TFormUrenInput> window;
    // The user said no to the initials dialog: the program ends.
    bool cancelled = false;

    TUrenInputStart();
    ~TUrenInputStart();
};

// Runs the start up to the message loop. The splash stays a second after
// the window shows, then says "Run..." and goes. The window is handed
// `settings`, the run's settings records.
void StartUrenInput(TDataModuleUrenDAC& module, TProgramSettings& settings, TUrenInputStart& start);

} // namespace tavo
