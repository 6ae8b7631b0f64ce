#include "database/chart_ui.h"
#include "database/charttab_ui.h"
#include "database/sqlreport.h"
#include "foundation/formatsettings.h"
#include "foundation/stringgrid_ui.h"
#include "platform/dataset.h"
#include "platform/userinteraction.h"

#include "schemadatabasetest.h"
#include "support/sandbox.h"
#include "support/screenshot.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPercentBarSeries>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QValueAxis>

using namespace tavo;

namespace {

// The window as the chart asks it: a dataset, value fields and a stream of
// the test's choosing, no report state, macros left as they are.
class FakeChartWindow : public ChartPanelWindow
{
public:
    Dataset* GridDataset() const override { return dataset; }
    QStringList ValueFieldNames() const override { return valueFields; }
    QString StreamLabel() const override { return stream; }
    QString ExpandMacros(const QString& text) const override { return text; }
    const TSqlReports* Reports() const override { return nullptr; }
    void Userinfo(const QString& text) override { told << text; }

    Dataset* dataset = nullptr;
    QStringList valueFields;
    QString stream;
    QStringList told;
};

// Turnover per project (rows) and year (columns), with a sum row that the
// chart leaves out.
StringGridData turnover()
{
    StringGridData g(4, 5, 1, 1);
    const QStringList rows[] = {
        {"prnr", "2023", "2024", "202"}, {"1010", "100", "50", ""},    {"2020", "30", "120,5", "7"},
        {"3030", "", "80", "1"},         {"Som", "130", "250,5", "8"},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            g.setCell(c, r, rows[r].at(c));
    return g;
}

class ChartPanelTest : public tavotest::SandboxTest
{
protected:
    void SetUp() override
    {
        ResetFormatSettings();
        table = std::make_unique<QTableWidget>();
        StringGridData g = turnover();
        g.setRowCount(4); // the table as it was built, without the sum row
        StringGridToTable(g, *table);
        panel = std::make_unique<TChartPanel>(table.get(), &window);
        panel->resize(900, 520);
        panel->CrossTableShown();              // remembers 4 rows
        StringGridToTable(turnover(), *table); // then the sum row is added
        panel->RebuildBars();
    }

    QAbstractBarSeries* series() const
    {
        const auto all = panel->Chart1->series();
        return all.size() == 1 ? qobject_cast<QAbstractBarSeries*>(all.first()) : nullptr;
    }
    QList<double> values(int set) const
    {
        QList<double> v;
        QBarSet* s = series()->barSets().at(set);
        for (int i = 0; i < s->count(); ++i)
            v << s->at(i);
        return v;
    }

    FakeChartWindow window;
    std::unique_ptr<QTableWidget> table;
    std::unique_ptr<TChartPanel> panel;
};

TEST_F(ChartPanelTest, BarsComeFromTheGridColumnsOfTheBuiltRows)
{
    ASSERT_NE(series(), nullptr);
    EXPECT_EQ(panel->ListBoxXY->count(), 3);
    ASSERT_EQ(series()->barSets().size(), 3);
    EXPECT_EQ(series()->barSets().at(0)->label(), "2023");
    // The sum row is not drawn; empty cells are 0; the program's decimal comma.
    EXPECT_EQ(values(0), (QList<double>{100, 30, 0}));
    EXPECT_EQ(values(1), (QList<double>{50, 120.5, 80}));
    // Starts stacked, labels hidden.
    EXPECT_NE(qobject_cast<QStackedBarSeries*>(series()), nullptr);
    EXPECT_FALSE(series()->isLabelsVisible());
    EXPECT_DOUBLE_EQ(series()->barWidth(), 0.9);

    // A selection of rows draws those rows only.
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table->clearSelection();
    table->setRangeSelected(QTableWidgetSelectionRange(2, 0, 4, 3), true);
    panel->RebuildBars();
    EXPECT_EQ(values(0), (QList<double>{30, 0, 130}));
    table->clearSelection();

    // Stacking and labels by the first character of the combos.
    const struct
    {
        int stacked;
        int labels;
        const char* kind;
        bool marks;
    } cases[] = {{0, 0, "QBarSeries", false},
                 {1, 1, "QBarSeries", true},
                 {2, 5, "QStackedBarSeries", true},
                 {3, 8, "QPercentBarSeries", true}};
    for (const auto& c : cases) {
        panel->ComboBoxStacked->setCurrentIndex(c.stacked);
        panel->ComboBoxLabels->setCurrentIndex(c.labels);
        ASSERT_NE(series(), nullptr);
        EXPECT_STREQ(series()->metaObject()->className(), c.kind) << c.stacked;
        EXPECT_EQ(series()->isLabelsVisible(), c.marks) << c.labels;
    }
    panel->ComboBoxLabels->setEditable(true);
    panel->ComboBoxLabels->setEditText("x. text");
    panel->RebuildBars();
    EXPECT_FALSE(series()->isLabelsVisible());
    panel->ComboBoxLabels->setEditText("9");
    panel->RebuildBars();
    EXPECT_TRUE(series()->isLabelsVisible());
}

// A vertical table (rows of records with a sum row below) whose grid has no
// dataset naming its columns still draws its number columns over the copied
// rows only: the sum row is no bar.
TEST_F(ChartPanelTest, AVerticalTableWithoutNamedFieldsLeavesItsSumRowOut)
{
    StringGridToTable(turnover(), *table); // three projects and the sum row
    panel->DBChartConnect(false);
    ASSERT_NE(series(), nullptr);
    EXPECT_EQ(panel->ListBoxXY->count(), 3);
    EXPECT_EQ(values(0), (QList<double>{100, 30, 0}));
}

TEST_F(ChartPanelTest, SelectYItemsByContainedNamesAndUnknownItemsStayEmpty)
{
    panel->ChartSelectYitems("2023,2024");
    // "202" is contained in the list too.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(panel->ListBoxXY->item(i)->isSelected()) << i;
    panel->ChartSelectYitems("2024");
    EXPECT_FALSE(panel->ListBoxXY->item(0)->isSelected());
    EXPECT_EQ(values(0), QList<double>{});
    EXPECT_EQ(values(1), (QList<double>{50, 120.5, 80}));

    panel->ListBoxXY->addItem("2030");
    panel->SelectAllAndRebuild();
    EXPECT_EQ(series()->barSets().size(), 4);
    EXPECT_EQ(values(3), QList<double>{});

    // Nothing selected in a list of several: asked to choose.
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    panel->ListBoxXY->clearSelection();
    panel->maakgrafiek();
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Maak een selectie uit de lijst"});
}

TEST_F(ChartPanelTest, CellThatIsNoNumberIsReportedAndCumulateRunsDownTheColumns)
{
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    table->item(1, 1)->setText("veel");
    EXPECT_FALSE(panel->RebuildBars());
    EXPECT_EQ(ui.MessageTexts(), QStringList{"'veel' is geen geldige waarde"});
    EXPECT_TRUE(panel->Chart1->series().isEmpty());
    EXPECT_EQ(panel->Chart1->title(), "Geen data gekozen");

    StringGridData g = turnover();
    StringGridCumulate(g);
    QStringList col1, col3;
    for (int r = 1; r < 5; ++r) {
        col1 << g.cell(1, r);
        col3 << g.cell(3, r);
    }
    EXPECT_EQ(col1, (QStringList{"100", "130", "130", "260"}));
    EXPECT_EQ(col3, (QStringList{"", "7", "8", "16"})); // a zero total is empty
    EXPECT_EQ(g.cell(2, 2), "170,5");

    // "Vertikaal cumuleren" of the chart's menu: the grid only, bars kept.
    table->item(1, 1)->setText("100");
    ASSERT_TRUE(panel->RebuildBars());
    const QList<double> before = values(0);
    QAction* cumulate = panel->PopupMenuChart->findChild<QAction*>("ActionCumulatief");
    ASSERT_NE(cumulate, nullptr);
    EXPECT_EQ(cumulate->text(), "Vertikaal cumuleren");
    cumulate->trigger();
    EXPECT_EQ(table->item(2, 1)->text(), "130");
    EXPECT_EQ(values(0), before);
}

// The chart written as a picture: its size and the colours of a bar, of the
// background and of the legend's marker.
TEST_F(ChartPanelTest, SavedChartPictureHasTheChartSizeAndTheBarColours)
{
    panel->ComboBoxStacked->setCurrentIndex(1); // side by side
    panel->resize(1100, 560);
    panel->show();
    panel->Chart1->setAnimationOptions(QChart::NoAnimation);
    QApplication::processEvents();
    const QSize size = panel->ChartView->size();
    ASSERT_GE(size.width(), 640);
    ASSERT_GE(size.height(), 400);
    tavotest::saveScreenshot(*panel, "chart-panel");

    QBarSet* set2024 = series()->barSets().at(1);
    set2024->setColor(QColor(200, 30, 40));
    QApplication::processEvents();
    const QString png = sandbox.root() + "/grafiek.png";
    ASSERT_TRUE(panel->SaveImage(png));
    QImage image(png);
    ASSERT_EQ(image.size(), size);
    // The middle of the 2024 bar of project 2020 (value 120.5): the middle
    // one of three side by side.
    const QPointF inChart = panel->Chart1->mapToPosition(QPointF(1.0, 60), series());
    const QPoint at = panel->ChartView->mapFromScene(panel->Chart1->mapToScene(inChart));
    ASSERT_TRUE(image.rect().contains(at));
    EXPECT_EQ(image.pixelColor(at), QColor(200, 30, 40)) << at.x() << "," << at.y();
    // Below the axis and in a corner: the chart's white background.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    // The set beside it (the left one of three), another colour.
    const QPointF other = panel->Chart1->mapToPosition(QPointF(-0.3, 40), series());
    const QPoint at2 = panel->ChartView->mapFromScene(panel->Chart1->mapToScene(other));
    EXPECT_NE(image.pixelColor(at2), QColor(200, 30, 40));
    EXPECT_NE(image.pixelColor(at2), QColor(Qt::white));

    // JPEG: the same size, the bar's colour within the compression's reach.
    const QString folder = sandbox.root() + "/grafieken";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString jpg = panel->ChartSaveToJpg(folder, "omzet ../../buiten");
    ASSERT_FALSE(jpg.isEmpty());
    EXPECT_EQ(QFileInfo(jpg).absolutePath(), folder); // one clean name inside the folder
    QImage jpeg(jpg);
    ASSERT_EQ(jpeg.size(), size);
    const QColor c = jpeg.pixelColor(at);
    EXPECT_NEAR(c.red(), 200, 24);
    EXPECT_NEAR(c.green(), 30, 24);
    EXPECT_NEAR(c.blue(), 40, 24);
}

// The bar under the mouse and a fixed scale that stays when the values grow.
TEST_F(ChartPanelTest, HoverShowsTheBarAndAFixedScaleStays)
{
    QBarSet* set2024 = series()->barSets().at(1);
    emit set2024->hovered(true, 1);
    EXPECT_EQ(panel->LabelSeries->text(), "2020 [2024] =120,50");
    EXPECT_EQ(panel->Shape1->palette().color(QPalette::Window), set2024->color());

    auto yRange = [this] {
        auto* y = qobject_cast<QValueAxis*>(panel->Chart1->axes(Qt::Vertical).first());
        return std::make_pair(y->min(), y->max());
    };
    const auto before = yRange();
    panel->CheckBoxFixChartScale->setChecked(true);
    table->item(2, 2)->setText("900");
    panel->RebuildBars();
    EXPECT_EQ(yRange(), before);
    panel->CheckBoxFixChartScale->setChecked(false);
    EXPECT_GE(yRange().second, 900);
}

// A table of records: its text columns are not offered as values.
TEST_F(ChartPanelTest, TextColumnsOfATableAreNoValueItems)
{
    StringGridData g(4, 3, 1, 1);
    const QStringList rows[] = {{"nummer", "aan", "uren", "betr"},
                                {"000001", "Gemeente", "2,5", "Vergunning"},
                                {"000002", "Kadaster", "", "Perceel"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            g.setCell(c, r, rows[r].at(c));
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    StringGridToTable(g, *table);
    panel->CrossTableShown();
    ASSERT_EQ(panel->ListBoxXY->count(), 1);
    EXPECT_EQ(panel->ListBoxXY->item(0)->text(), "uren");
    EXPECT_EQ(values(0), (QList<double>{2.5, 0}));
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
}

TEST_F(ChartPanelTest, ChartNameWithoutFirstNameIsMadeFromStreamAndFields)
{
    window.stream = "Database";
    panel->ChkListboxXasReFill("prnr jaar");
    const QString folder = sandbox.root();
    const QString file = panel->ChartSaveToJpg(folder, QString());
    EXPECT_EQ(QFileInfo(file).fileName(), "tavo-database_prnr-jaar_.jpg");
    EXPECT_EQ(panel->Chart1->toolTip(), "tavo-database_prnr-jaar_");

    // A folder that cannot be written: the message with the file name.
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    EXPECT_TRUE(panel->ChartSaveToJpg(sandbox.root() + "/bestaat/niet", "x").isEmpty());
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(ui.MessageTexts().first().startsWith("Filename ("))
        << ui.MessageTexts().first().toStdString();
    EXPECT_TRUE(ui.MessageTexts().first().endsWith("x.jpg) Kon niet opgeslagen worden"));
}

// A report's field order for the X axis: blank-separated, a quoted name
// whole; an empty list leaves the axis fields as they are.
// The panel as the window gets it from the chart module: the window's
// commands reach it, and what it saved is told to the window.
TEST_F(ChartPanelTest, TheModulesPanelTakesTheWindowsCommandsAndTellsWhatItSaved)
{
    QWidget tab;
    ChartPanelCommands* chart = CreateChartPanel(table.get(), &tab, window);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->Widget()->parent(), &tab);
    chart->CrossTableShown(4, 0);
    auto* made = qobject_cast<TChartPanel*>(chart->Widget());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ListBoxXY->count(), 3);
    TReportCommandLine save;
    save.command = ReportCommand::ChartSaveAs;
    save.argument = "omzet";
    chart->RunCommand(save, sandbox.root());
    const QString file = QDir(sandbox.root()).filePath("omzet.jpg");
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(window.told, QStringList{"Grafiek opgeslagen: " + file});
    chart->Disconnect();
    EXPECT_TRUE(made->Chart1->series().isEmpty());
    EXPECT_EQ(made->Chart1->title(), "Geen data gekozen");
}

TEST_F(ChartPanelTest, FieldOrderOfAReportKeepsQuotedNamesWhole)
{
    TReportCommandLine order;
    order.command = ReportCommand::ChartFieldNamesOrder;
    order.argument = " prnr  \"Project naam\" jaar ";
    panel->RunCommand(order, QString());
    QStringList names;
    for (int i = 0; i < panel->ChkListBoxXas->count(); ++i)
        names << panel->ChkListBoxXas->item(i)->text();
    EXPECT_EQ(names, (QStringList{"prnr", "Project naam", "jaar"}));
    order.argument = "  ";
    panel->RunCommand(order, QString());
    EXPECT_EQ(panel->ChkListBoxXas->count(), 3);
}

TEST_F(ChartPanelTest, CsvSavedAndOpenedGivesTheSameGrid)
{
    table->item(1, 0)->setText("1010, \"De Linde\"");
    const StringGridData before = StringGridFromTable(*table);
    const QString csv = sandbox.root() + "/kruistabel.csv";
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    ui.AnswerSaveFile(csv);
    panel->CsvSaveClick();
    ASSERT_TRUE(QFileInfo::exists(csv));

    QTableWidget other;
    TChartPanel second(&other);
    ui.AnswerOpenFile(csv);
    second.CsvOpenClick();
    const StringGridData after = StringGridFromTable(other);
    ASSERT_EQ(after.rowCount(), before.rowCount());
    ASSERT_EQ(after.colCount(), before.colCount());
    for (int r = 0; r < before.rowCount(); ++r)
        for (int c = 0; c < before.colCount(); ++c)
            EXPECT_EQ(after.cell(c, r), before.cell(c, r)) << c << "," << r;
    // The opened grid is drawn at once.
    EXPECT_EQ(second.ListBoxXY->count(), 3);
    ASSERT_EQ(second.Chart1->series().size(), 1);
    EXPECT_EQ(ui.Prompts().at(0).text, "Save CSVbestand");
    EXPECT_EQ(ui.Prompts().at(1).text, "Open CSVbestand");

    // A file that is not there: a message, the grid unchanged.
    ui.AnswerOpenFile(sandbox.root() + "/weg.csv");
    second.CsvOpenClick();
    EXPECT_EQ(StringGridFromTable(other).rowCount(), before.rowCount());
    EXPECT_EQ(ui.Prompts().last().kind, ScriptedUserInteraction::Kind::Message);
}

// The chart over a query: X fields and values from the result, the cross
// table built, one bar set per column.
class ChartDb : public tavotest::SchemaDatabaseTest
{
};

TEST_F(ChartDb, RefreshBuildsTheCrossTableOfTheResultAndItsBars)
{
    ResetFormatSettings();
    exec("CREATE TABLE omzet (prnr VARCHAR(10), jaar VARCHAR(4), bedrag DECIMAL(10,2))");
    exec("INSERT INTO omzet VALUES ('1010','2023',100),('1010','2024',50),('2020','2023',30),"
         "('2020','2024',120.5),('1010','2024',25)");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("select prnr, jaar, bedrag from omzet"));
    QTableWidget table;
    FakeChartWindow window;
    window.dataset = &ds;
    window.valueFields = {"bedrag"};
    TChartPanel panel(&table, &window);
    TReportCommandLine build;
    build.command = ReportCommand::ChartBuild;
    panel.RunCommand(build, QString());
    EXPECT_EQ(panel.ChkListBoxXas->count(), 2);
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_EQ(table.rowCount(), 3);
    ASSERT_EQ(panel.Chart1->series().size(), 1);
    auto* s = qobject_cast<QAbstractBarSeries*>(panel.Chart1->series().first());
    ASSERT_EQ(s->barSets().size(), 2);
    EXPECT_EQ(s->barSets().at(1)->label(), "2024");
    EXPECT_DOUBLE_EQ(s->barSets().at(1)->at(0), 75);
    EXPECT_DOUBLE_EQ(s->barSets().at(1)->at(1), 120.5);
    EXPECT_TRUE(panel.Chart1->title().contains("jaar/prnr"));

    TReportCommandLine stacked;
    stacked.command = ReportCommand::ChartStacked;
    stacked.stacked = 3;
    panel.RunCommand(stacked, QString());
    EXPECT_NE(qobject_cast<QPercentBarSeries*>(panel.Chart1->series().first()), nullptr);
}

} // namespace
