#include "database/charttab_ui.h"

#include "foundation/programmodule.h"

namespace tavo {

QWidget* CreateChartPanel(QTableWidget* grid, QWidget* parent, const TChartPanelSetup& setup,
                          TChartPanelCommands& commands, QString* error)
{
    auto create = reinterpret_cast<CreateChartPanelFn>(
        ResolveProgramModuleSymbol(QString::fromLatin1(kChartModule), kCreateChartPanelSymbol, error));
    return create ? create(grid, parent, setup, commands) : nullptr;
}

} // namespace tavo
