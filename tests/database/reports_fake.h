#pragma once

// The window the reports sit in, for tests: the chart tab's grid the test
// hands (none at first), nothing selected in the record's files, no mail.

#include "database/reports_ui.h"

#include <QTableWidget>

namespace tavotest {

class FakeReportsWindow : public tavo::ReportsWindow
{
public:
    QString SelectedFile() const override { return {}; }
    QTableWidget* CrossTableGrid() override { return crossGrid; }
    bool MailReport(const QString&, const QString&, QString* error) override
    {
        *error = QStringLiteral("Mailen is hier niet beschikbaar");
        return false;
    }

    QTableWidget* crossGrid = nullptr;
};

} // namespace tavotest
