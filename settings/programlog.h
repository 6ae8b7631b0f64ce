#pragma once

// The program's own diagnostics and notices: log lines into the user log
// file, expert log lines, a trace sink, and timed information boxes.
//
// Every library calls these through the hooks of platform/hooks.h
// (tavo::LogLine, tavo::LogLineExpert, tavo::TraceLine,
// tavo::ShowTimedMessage, tavo::ExpertMode); InstallSettingsHooks puts the
// routines below into those hooks at start.

#include "platform/hooks.h"

#include <QString>

namespace tavo {

namespace programlog {

// Appends the text to the default user log file (only when that file
// exists). Never fails.
void LogLine(const QString& AText);

// LogLine, only in expert mode.
void LogLineExpert(const QString& AText);

// Accepts diagnostic texts (lists, query texts) and does nothing with them.
void TraceLine(const QString& AText);

// Shows the text unchanged in an information box that closes itself after
// 1500 ms, or stays until closed in expert mode; returns when it is closed.
void ShowTimedMessage(const QString& AText);

} // namespace programlog

// Shows the text in an information box at screen position 100, 100 that
// stays until closed.
void ShowMessageAtTopLeft(const QString& AText);

// Who shows the timed box: the widget library installs its own box
// (InstallTimedMessageBoxes); without it the text goes to the
// user-interaction layer. nullptr restores that default.
using TimedMessagePresenter = void (*)(const QString& text, int timeoutMs);
void SetTimedMessagePresenter(TimedMessagePresenter timed);

// Installs the routines above into the logging and message hooks that the
// lower libraries call, and lets those hooks see the run's ExpertMode.
void InstallSettingsHooks();

} // namespace tavo
