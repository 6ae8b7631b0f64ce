#pragma once

// The texts of the main window's status bar, without widgets: the filter
// description of the status line, the four counters of open work, which
// panel a click hits, and the heartbeat of the expert page.

#include <QList>
#include <QString>

namespace tavo {

class Dataset;

// The status bar's panels: 0 the status line, 1 to 4 the counters.
enum TStatusPanel : int {
    kPanelStatusLine = 0,
    kPanelVragen = 1,
    kPanelActies = 2,
    kPanelIngekomen = 3,
    kPanelUitgegaan = 4,
    kStatusPanelCount = 5,
};

// The status line while the window is not the active one.
inline constexpr const char* kActivateForCounters = "Activeer dit window voor actuele actie info";

// "CasIns+"/"CasIns-" (case-insensitive filtering on/off) followed by
// "NoPart+"/"NoPart-" (partial comparison off/on).
QString FilterOptionsText(const Dataset& dataset);

// The status line FilterInfo shows for the dataset; "" when it leaves the
// status line alone (outside expert mode on an unfiltered dataset).
// `streamQueryFiltered` tells whether the stream query is filtered,
// `textSearch` is the text of the text-search box.
QString FilterInfoText(const Dataset& dataset, bool expertMode, bool streamQueryFiltered,
                       const QString& textSearch);

// The counter panels' texts: "Van %d", "Voor %d", "In %d", "Uit %d".
struct TCounterTexts
{
    QString Van;
    QString Voor;
    QString In;
    QString Uit;
};
TCounterTexts CounterTexts(int vragen, int acties, int uitgegaan, int ingekomen);

// The panel under x, panels measured from the left by their widths; a point
// right of the last panel counts as the last panel. -1 without panels or in
// simple mode.
int StatusPanelAt(const QList<int>& widths, int x, bool simpleMode = false);

// The heartbeat label's next caption: "O" becomes "X", anything else "O";
// the label is red while it shows "X".
QString NextPulsCaption(const QString& caption);

// Copies `source` (the program folder's "menuacces.txt") to `target` unless
// `target` exists (an existing file is never overwritten); true when the
// file was copied.
bool CopyDefaultPasswordsFile(const QString& source, const QString& target);

} // namespace tavo
