#pragma once

// Puts the reports into the main window: the menu "Rapporten" before
// "Help", the period panel in the navigation bar's "Kalender" pane, the
// cross-table buttons on the chart tab, report links of the browser, and the
// period macros for the project selection. The reports object is a child of
// the window; nothing happens without a stream query (no database module).

namespace tavo {

class TFormPIndex;
class TReportsUi;

TReportsUi* InstallReports(TFormPIndex& form);

} // namespace tavo
