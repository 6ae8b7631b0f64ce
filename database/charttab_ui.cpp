/*
 * Makes the chart panel through a function looked up by name in a separately loaded module, so
 * this code needs no link to it.
 */
#include "database/charttab_ui.h"

#include "foundation/programmodule.h"

namespace tavo {

ChartPanelCommands* CreateChartPanel(QTableWidget* grid, QWidget* parent, ChartPanelWindow& window,
                                     QString* error)
{
    auto create = reinterpret_cast<CreateChartPanelFn>(
        ResolveProgramModuleSymbol(QString::fromLatin1(kChartModule), kCreateChartPanelSymbol, error));
    return create ? create(grid, parent, window) : nullptr;
}

} // namespace tavo
