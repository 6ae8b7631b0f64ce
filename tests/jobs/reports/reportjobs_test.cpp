// The demo's SQL report in `tavo` as a user runs it (menu "Rapporten"), its
// cross table and chart on the "Grafiek" tab, then "Preview" of its rows
// exported from the preview to PDF and to a spreadsheet. Each is checked
// where it is read: the cross table against the same report grouped on
// MariaDB (a kind under its label whatever its case, so that no document
// drops out of the sums), the chart against the table, the PDF through
// pdftotext and the XLSX through LibreOffice Calc.

#include "mainwindow/demoprogram.h"

#include "database/printreport_ui.h"
#include "foundation/formatsettings.h"
#include "mainwindow/reportwindow.h"
#include "support/outsidereaders.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QDateEdit>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>

#include <cmath>

using namespace tavo;

namespace {

const QString kReportFile = QStringLiteral("Ingekomen per project.sql");

class ReportJobTest : public tavotest::DemoProgramTest
{
protected:
    void SetUp() override
    {
        DemoProgramTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        writeDemoPrintTemplatesOfRunScript();
        // A kind another user typed as a capital, in the other project than
        // the "f" the table meets first: counted under the label "f".
        exec("INSERT INTO i_nrs (nummer, lt, prnr, p, s, aut, own, aan, datum, betr) VALUES "
             "('000007', 'F', '1002', 'X', '4', 'JV', 'JV', 'Kadaster', CURDATE(), 'Factuur kadastraal "
             "bericht')");
    }

    // A report's statement as the office wrote it, its end date filled.
    QString reportStatement(const QString& reportFile, const QDate& end)
    {
        QFile file(sandbox.tavodrive() + "/Templates/" + reportFile);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QString sql = QString::fromUtf8(file.readAll());
        sql = sql.mid(sql.indexOf("*/") + 2).trimmed();
        return sql.replace("#DATEEND#", end.toString(Qt::ISODate));
    }

    QString one(const QString& query) { return firstColumn(query).value(0, QStringLiteral("<none>")); }

    // The table's cells against the report's rows grouped on the server
    // (the column field folded to its label), its sums rounded to two
    // decimals, halves to even, as the office's tables always summed.
    void checkCrossTable(QTableWidget* grid, const QString& sql, const QString& rowField,
                         const QString& colField, const QString& valueField)
    {
        QStringList top, left;
        for (int c = 0; c < grid->columnCount(); ++c)
            top << cell(grid, 0, c);
        for (int r = 0; r < grid->rowCount(); ++r)
            left << cell(grid, r, 0);
        std::map<std::pair<QString, QString>, double> grouped;
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(
            QStringLiteral("SELECT r.%1, LOWER(r.%2), SUM(r.%3) FROM (%4) r GROUP BY r.%1, LOWER(r.%2)")
                .arg(rowField, colField, valueField, sql)))
            << q.lastError().text().toStdString();
        while (q.next())
            grouped[{q.value(0).toString(), q.value(1).toString()}] = q.value(2).toDouble();
        ASSERT_FALSE(grouped.empty());
        const int columns = top.size() - 1, rows = left.size() - 1; // without the sums
        static const QRegularExpression twoDecimals("^-?[0-9.]*(,[0-9]{1,2})?$");
        std::vector<double> columnSums(columns + 1, 0.0);
        for (int r = 1; r < rows; ++r) {
            SCOPED_TRACE(left[r].toStdString());
            double rowSum = 0;
            for (int c = 1; c < columns; ++c) {
                const auto found = grouped.find({left[r], top[c].toLower()});
                const QString shown = cell(grid, r, c);
                if (found == grouped.end()) {
                    EXPECT_TRUE(shown.isEmpty() || number(shown) == 0)
                        << top[c].toStdString() << shown.toStdString();
                    continue;
                }
                EXPECT_NEAR(number(shown), found->second, 1e-9) << top[c].toStdString();
                rowSum += found->second;
                columnSums[c] += found->second;
            }
            // "Som": rounded to two decimals.
            EXPECT_TRUE(twoDecimals.match(cell(grid, r, columns)).hasMatch())
                << cell(grid, r, columns).toStdString();
            EXPECT_EQ(number(cell(grid, r, columns)), std::nearbyint(rowSum * 100) / 100);
            columnSums[columns] += rowSum;
        }
        for (int c = 1; c <= columns; ++c) {
            EXPECT_TRUE(twoDecimals.match(cell(grid, rows, c)).hasMatch())
                << cell(grid, rows, c).toStdString();
            EXPECT_EQ(number(cell(grid, rows, c)), std::nearbyint(columnSums[c] * 100) / 100)
                << top[c].toStdString();
        }
    }

    static QString cell(QTableWidget* grid, int row, int column)
    {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }

    // A number of the program's number format.
    static double number(const QString& text)
    {
        QString t = text;
        t.replace(FormatSettings().thousandSeparator, QString())
            .replace(FormatSettings().decimalSeparator, '.');
        bool ok = false;
        const double v = t.toDouble(&ok);
        EXPECT_TRUE(ok || text.isEmpty()) << text.toStdString();
        return v;
    }
};

} // namespace

TEST_F(ReportJobTest, ASqlReportItsCrossTableAndChartThenPrintedToPdfAndSpreadsheet)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();

    // ---- a report of amounts: the costs of the week's hours ----
    QAction* costs = tavotest::ReportMenuAction(*form, "Kosten per project en kostensoort");
    ASSERT_NE(costs, nullptr);
    costs->trigger();
    QApplication::processEvents();
    ASSERT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Database")
        << ui.MessageTexts().join('|').toStdString();
    // The chart tab's grid, made with the first table.
    auto* grid = form->findChild<QTableWidget*>("StringGridCrt");
    ASSERT_NE(grid, nullptr);
    QStringList costCodes;
    for (int c = 0; c < grid->columnCount(); ++c)
        costCodes << cell(grid, 0, c);
    EXPECT_EQ(costCodes, (QStringList{"prnr", "20", "21", "30", "40", "90", "Som"}));
    checkCrossTable(grid, reportStatement(QStringLiteral("Kosten per project en kostensoort.sql"), QDate()),
                    "prnr", "kcode", "kosten");

    // ---- the report of the incoming documents ----
    QAction* report = tavotest::ReportMenuAction(*form, "Ingekomen per project");
    ASSERT_NE(report, nullptr);
    auto* end = form->findChild<QDateEdit*>("DateTimePickerDTend");
    ASSERT_NE(end, nullptr);
    const QString sql = reportStatement(kReportFile, end->date());
    report->trigger();
    QApplication::processEvents();
    ASSERT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Database")
        << ui.MessageTexts().join('|').toStdString();

    // ---- the cross table against MariaDB ----
    QStringList top, left;
    for (int c = 0; c < grid->columnCount(); ++c)
        top << cell(grid, 0, c);
    for (int r = 0; r < grid->rowCount(); ++r)
        left << cell(grid, r, 0);
    // Projects down, kinds across (the first spelling met of each), the sums.
    EXPECT_EQ(top, (QStringList{"prnr", "b", "e", "f", "Som"}));
    EXPECT_EQ(left, (QStringList{"prnr", "1001", "1002", "Som"}));
    if (HasFailure())
        return;
    checkCrossTable(grid, sql, "prnr", "lt", "aantal");
    const int columns = top.size() - 1, rows = left.size() - 1; // without the sums
    // Every document of the period is in the total.
    EXPECT_EQ(number(cell(grid, rows, columns)),
              one("SELECT COUNT(*) FROM i_nrs WHERE datum <= '" + end->date().toString(Qt::ISODate) + "'")
                  .toDouble());

    // ---- the chart: a bar set per kind, a category per project ----
    auto* pages = form->findChild<QTabWidget*>("PageControlMain");
    pages->setCurrentWidget(form->findChild<QWidget*>("TabSheetCrosstable"));
    QApplication::processEvents();
    auto* chart = form->findChild<TChartPanel*>("ChartPanel");
    ASSERT_NE(chart, nullptr);
    QStringList tabled;
    for (int c = 1; c < columns; ++c) {
        QStringList values;
        for (int r = 1; r < rows; ++r)
            values << QString::number(number(cell(grid, r, c)));
        tabled << top[c] + "=" + values.join(',');
    }
    EXPECT_EQ(tavotest::ChartBarSets(*chart), tabled);
    const auto x = chart->Chart1->axes(Qt::Horizontal);
    ASSERT_EQ(x.size(), 1);
    auto* axis = qobject_cast<QBarCategoryAxis*>(x.first());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categories(), left.mid(1, rows - 1));
    tavotest::saveScreenshot(*form, "job-report-chart");

    // ---- the report's rows printed: "Preview", then its "Exporteren" ----
    QStringList rowsOnServer;
    {
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        while (q.next())
            rowsOnServer
                << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}.join(',');
    }
    ASSERT_GE(rowsOnServer.size(), 5);
    pages->setCurrentIndex(0);
    QAction* preview = form->findChild<QAction*>("ActionReportPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->text(), "Preview");
    preview->trigger();
    QApplication::processEvents();
    auto* dialog = form->findChild<QPrintPreviewDialog*>("ReportPreview");
    ASSERT_NE(dialog, nullptr) << ui.MessageTexts().join('|').toStdString();
    tavotest::saveScreenshot(*dialog, "job-report-preview");
    const QString out = sandbox.root() + "/export";
    ASSERT_TRUE(QDir().mkpath(out));
    auto exportAs = [&](const char* action, const QString& file) {
        QAction* chosen = tavotest::PreviewExportAction(*dialog, action);
        ASSERT_NE(chosen, nullptr) << action;
        ui.AnswerSaveFile(file);
        chosen->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(QFileInfo(file).isFile()) << action << " " << ui.MessageTexts().join('|').toStdString();
    };

    // The PDF: a line per row of the report, under the column titles.
    exportAs("ActionExportPdf", out + "/rapport.pdf");
    if (HasFatalFailure())
        return;
    const QString text = tavotest::PdfText(sandbox, out + "/rapport.pdf");
    QStringList printed;
    for (const QString& line : text.split('\n')) {
        const QStringList words = line.simplified().split(' ');
        if (words.size() == 3 && QRegularExpression("^\\d+$").match(words[0]).hasMatch())
            printed << words.join(',');
    }
    EXPECT_EQ(printed, rowsOnServer) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("prnr\\s+lt\\s+aantal"))) << text.toStdString();

    // The spreadsheet, as LibreOffice Calc reads it: the same rows.
    exportAs("ActionExportXlsx", out + "/rapport.xlsx");
    if (HasFatalFailure())
        return;
    const QString csv = tavotest::OfficeConvert(sandbox, out + "/rapport.xlsx", "csv", out + "/csv");
    ASSERT_FALSE(csv.isEmpty());
    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
    QStringList sheetRows;
    bool titles = false;
    for (QString line : QString::fromUtf8(csvFile.readAll()).split('\n')) {
        line = line.trimmed();
        QStringList fields;
        for (const QString& f : line.split(','))
            if (!f.trimmed().isEmpty())
                fields << f.trimmed().remove('"');
        if (fields == QStringList{"prnr", "lt", "aantal"})
            titles = true;
        else if (fields.size() == 3 && QRegularExpression("^\\d+$").match(fields[0]).hasMatch())
            sheetRows << fields.join(',');
    }
    EXPECT_TRUE(titles) << csvFile.fileName().toStdString();
    EXPECT_EQ(sheetRows, rowsOnServer);
    dialog->close();
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
    form->close();
}
