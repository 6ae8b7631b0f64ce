#pragma once

// The report side of the running program as tests use it: a report of the
// menu "Rapporten" by its caption, the chart's bars as "label=v1,v2" and
// the commands of the print preview's "Exporteren".

#include "database/chart_ui.h"
#include "mainwindow/formpindex_ui.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QToolButton>

namespace tavotest {

// The report whose caption starts with `caption`, the menu opened as a user
// opens it (it lists the templates folder's reports then); null when none.
inline QAction* ReportMenuAction(tavo::TFormPIndex& form, const QString& caption)
{
    QMenu* menu = form.menuBar()->findChild<QMenu*>("MenuRapporten");
    if (!menu)
        return nullptr;
    emit menu->aboutToShow();
    QAction* report = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().startsWith(caption))
            report = a;
    return report;
}

// Each bar set of the chart: its label, "=", its values joined by ",".
inline QStringList ChartBarSets(tavo::TChartPanel& chart)
{
    QStringList drawn;
    for (QAbstractSeries* s : chart.Chart1->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(s))
            for (QBarSet* set : bars->barSets()) {
                QStringList values;
                for (int i = 0; i < set->count(); ++i)
                    values << QString::number(set->at(i));
                drawn << set->label() + "=" + values.join(',');
            }
    return drawn;
}

// The command of the preview's "Exporteren" menu by its object name; null
// when the preview has no such command.
inline QAction* PreviewExportAction(QPrintPreviewDialog& preview, const QString& name)
{
    auto* button = preview.findChild<QToolButton*>("ButtonExport");
    if (!button || !button->menu())
        return nullptr;
    for (QAction* a : button->menu()->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

} // namespace tavotest
