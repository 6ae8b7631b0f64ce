#pragma once

// The user level of the main program and the user's menu options, without
// widgets. A level is a power of two from 1 to 128 (0 is "below starter");
// a menu command is shown when its tag is 0 or shares a bit with the level.
// The menu options hold one letter per stream button or pane: the item of
// position p (letter 'A' + p - 1) is on when that capital letter occurs
// anywhere in the options.

#include <QString>
#include <QStringList>
#include <QVector>

namespace tavo {

inline constexpr int kUserlevelMax = 128;
// The level every run of the main program starts at (4, raised once).
inline constexpr int kUserlevelStart = 4;

// The mask of the level letters ("XXXXXXXX": eight bits, X set, x clear).
inline constexpr const char* kUserlevelMask = "XXXXXXXX";

// The caption of the first row whose limit the level does not exceed.
// "Sql:\r\n" + the SQL + "\r\n" + "Filter(on):" or "Filter(off):" + the filter.
QString TellSqlAndFilter(const QString& sql, bool filtered, const QString& filter);
// The expert's field list of a stream: "<stream>=,#FIELD#,#FIELD#...".
QString TestFieldnamesLine(const QString& stream, const QStringList& fields);

QString UserlevelCaption(int level);

// One step up: 1 from 0 or below, 128 stays 128 (and above becomes 128),
// otherwise doubled.
int UserlevelRaised(int level);
// One step down: 0 from 0 or below, otherwise halved.
int UserlevelLowered(int level);

// The level's low 8 bits as letters.
QString UserlevelLetters(int level);
// "Userlevel: (8) poweruser (met basis collecties)) (xxxx  Xxxx)".
QString UserlevelStatusText(int level);
// The hint of the level actions.
QString UserlevelHint(int level);

// What the level switches on besides the tagged menu commands.
bool UserlevelShowsGlobalToolbar(int level); // above 4
bool UserlevelShowsQueryToolbar(int level);  // above 15 (also checks the filter state)

// Whether a command with this tag is shown at this level.
bool MenuTagVisible(int tag, int level);

// The menu option letters that exist: A to U.
inline constexpr int kMenuOptionCount = 21;

// The state of each item from position 1 up to the length of the options
// (at most kMenuOptionCount): element p - 1 is true when the capital letter
// 'A' + p - 1 occurs anywhere in the options. Items past the options'
// length are not in the result: they are left as they are.
QVector<bool> MenuOptionStates(const QString& options);

// The stream actions of the letters A to O, by position.
QString MenuOptionAction(int index);
// The navigation pane of the letters P to U ("" for other positions).
QString MenuOptionPane(int index);
// Whether the letter also sets the pane's visibility (P and Q) besides its
// enabled state.
bool MenuOptionPaneVisibility(int index);

} // namespace tavo
