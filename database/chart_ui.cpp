/*
 * Draws a bar chart from the number columns of a table widget and keeps it in step with two lists:
 * the X fields and the value items. The table is the source of the bars: each redraw passes
 * through RebuildBars, which takes a copy of the table, pairs list items with the headings in row
 * 0 and hands both to ChartBarsFromList. Steps that change the data (a new cross table, running
 * totals, a loaded CSV) work on a copy, write it back to the table and then redraw. m_builtRows
 * carries the number of usable rows from those steps to later redraws. Titles have to be set
 * before the bars are drawn, since setting them also clears the chart.
 */
#include "database/chart_ui.h"

#include "database/charttab_ui.h"
#include "database/crosstable.h"
#include "database/sqlreport.h"
#include "database/sqlreportfile.h"
#include "foundation/datasetroutines.h"
#include "foundation/files.h"
#include "foundation/formatsettings.h"
#include "foundation/lists_ui.h"
#include "foundation/programmodule.h"
#include "foundation/stringgrid_ui.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/pathgetters.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPercentBarSeries>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

// Declared ahead of its definition because the registration constant further down takes its
// address.
extern "C" Q_DECL_EXPORT tavo::ChartPanelCommands* tavoCreateChartPanel(QTableWidget* grid, QWidget* parent,
                                                                        tavo::ChartPanelWindow& window);

namespace tavo {

// ---- free routines ----

void ChartSetTitles(QChart* chart, const QString& title, const QString& subtitle, const QString& subfoot,
                    const QString& foot)
{
    chart->setToolTip(title);
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    // The chart reads its title as rich text, so both texts are escaped: a title such as "A<B"
    // stays readable and only the break and the small print act as markup.
    QString text = title.toHtmlEscaped();
    if (!subtitle.isEmpty())
        text += QStringLiteral("<br><small>%1</small>").arg(subtitle.toHtmlEscaped());
    chart->setTitle(text);
    // The chart has no place of its own for foot texts. They travel as dynamic properties, and
    // RebuildBars reads them back into the label under the chart.
    chart->setProperty("subfoot", subfoot);
    chart->setProperty("foot", foot);
    chart->setProperty("titleText", title);
}

// A selection counts only when it spans two rows or more, so clicking a single cell does not
// shrink the chart to one bar. With 12 rows, 1 fixed row and builtRows 11, no selection gives rows
// 1 to 10, leaving out row 11; a selection of 3 to 5 gives 3, 4 and 5.
QList<int> ChartGridRows(const StringGridData& grid, int selectionTop, int selectionBottom, int builtRows)
{
    QList<int> rows;
    if (selectionTop < 0 || selectionBottom <= selectionTop) {
        // The smaller of the two counts wins, so a builtRows left from a larger table cannot point
        // past the grid.
        const int last = std::min(grid.rowCount() - 1, (builtRows > 0 ? builtRows : grid.rowCount()) - 1);
        for (int r = grid.fixedRows(); r <= last; ++r)
            rows << r;
    } else {
        for (int r = std::max(selectionTop, 0); r <= std::min(selectionBottom, grid.rowCount() - 1); ++r)
            rows << r;
    }
    return rows;
}

// The result has one value for each row asked for, in the same order. ChartBarsFromList relies on
// this to keep bars and axis labels at the same position; listNumberColumns uses the exception
// alone, as a test for a number column.
QList<double> ChartColumnValues(const StringGridData& grid, int column, const QList<int>& rows)
{
    QList<double> values;
    for (int r : rows) {
        const QString cell = grid.cell(column, r).trimmed();
        double v = 0;
        // An empty cell must stay in the list as 0: skipping it would shift the later values to
        // the wrong label.
        if (!cell.isEmpty() && !FormatSettings().tryStrToFloat(cell, v))
            throw ChartDataError(QStringLiteral("'%1' is geen geldige waarde").arg(cell).toStdString());
        values << v;
    }
    return values;
}

void ChartBarsFromList(QChart* chart, const StringGridData& grid, const QList<TChartItem>& items,
                       const QString& labelsText, const QString& stackingText, const QList<int>& rows)
{
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    // "a", "b" and an empty text all end in the plain side-by-side series; only "c" and "d" choose
    // another kind.
    const QChar stacking = stackingText.isEmpty() ? QChar() : stackingText.at(0);
    QAbstractBarSeries* series = stacking == QLatin1Char('c') ? new QStackedBarSeries
                                 : stacking == QLatin1Char('d')
                                     ? new QPercentBarSeries
                                     : static_cast<QAbstractBarSeries*>(new QBarSeries);
    const QChar label = labelsText.isEmpty() ? QChar() : labelsText.at(0);
    // An empty text gives a null character, which falls outside the range just as "0" does, so the
    // labels stay hidden.
    const bool marks = label >= QLatin1Char('1') && label <= QLatin1Char('9');
    series->setLabelsVisible(marks);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setBarWidth(0.9);
    // Values are filled first, so a cell that is no number leaves the chart
    // as it was cleared above.
    QList<QBarSet*> sets;
    try {
        for (const TChartItem& item : items) {
            // The set is made before the selection is looked at, so the number and order of the
            // sets follow the list even when items are not selected.
            auto* set = new QBarSet(item.text);
            sets << set;
            if (!item.selected)
                continue;
            // The item text is matched exactly with the headings, and the first match ends the
            // search: of two columns with the same heading the left one is drawn.
            for (int c = 0; c < grid.colCount(); ++c)
                if (grid.cell(c, 0) == item.text) {
                    for (double v : ChartColumnValues(grid, c, rows))
                        set->append(v);
                    break;
                }
        }
    } catch (...) {
        // Until the append below the sets belong to nobody, and until addSeries so does the
        // series. Both are freed here before the error goes on to the caller.
        qDeleteAll(sets);
        delete series;
        throw;
    }
    series->append(sets);
    chart->addSeries(series);
    // Every row its own place on the axis: a label met again (rows of the
    // same project) gets its number.
    QStringList categories;
    // The category axis accepts unique names only, while bars find their label by position, so a
    // dropped duplicate would move every later label. Three rows "A" become "A", "A (2)" and "A
    // (3)"; if "A (2)" already stands there as a label of its own, the count moves on.
    for (int r : rows) {
        QString label = grid.cell(0, r);
        for (int n = 2; categories.contains(label); ++n)
            label = QStringLiteral("%1 (%2)").arg(grid.cell(0, r)).arg(n);
        categories << label;
    }
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    // An axis has to belong to the chart before a series can be attached to it, hence this order
    // here and for the value axis.
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // Comes after attaching, when the axis has taken its range from the values; the range is then
    // widened to round tick values.
    y->applyNiceNumbers();
    chart->legend()->setVisible(true);
}

// Works in place: 3, empty, 4 becomes 3, 3, 7, and a second run over that gives 3, 6, 13. On a
// cell that is no number the columns before it, and the cells above it, have already been
// rewritten, so a caller that wants all or nothing must pass a copy, as Cumulate does.
void StringGridCumulate(StringGridData& grid)
{
    for (int c = grid.fixedCols(); c < grid.colCount(); ++c) {
        double sum = 0;
        for (int r = grid.fixedRows(); r < grid.rowCount(); ++r) {
            double v = 0;
            const QString cell = grid.cell(c, r).trimmed();
            if (!cell.isEmpty() && !FormatSettings().tryStrToFloat(cell, v))
                throw ChartDataError(QStringLiteral("'%1' is geen geldige waarde").arg(cell).toStdString());
            sum += v;
            // A total of 0 is written as an empty cell, which reads back as 0, so 5 and -5 give 5
            // and an empty cell without harm to a later run.
            grid.setCell(c, r, FloatToStrEmpty(sum));
        }
    }
}

// ---- the chart tab ----

TChartPanel::TChartPanel(QTableWidget* table, ChartPanelWindow* window, QWidget* parent)
    : QWidget(parent), StringGridCrt(table), m_window(window)
{
    setObjectName(QStringLiteral("ChartPanel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* side = new QVBoxLayout;
    // Builds an up and down button pair for one list. The flag tells which list it serves: a move
    // among the X fields changes the cross table itself, a move among the values changes just the
    // order of the bars.
    auto arrows = [this](QListWidget* list, const char* upName, const char* downName, bool titles) {
        auto* row = new QHBoxLayout;
        auto* up = new QToolButton(this);
        up->setObjectName(QString::fromLatin1(upName));
        up->setArrowType(Qt::UpArrow);
        up->setToolTip(QStringLiteral("Omhoog"));
        auto* down = new QToolButton(this);
        down->setObjectName(QString::fromLatin1(downName));
        down->setArrowType(Qt::DownArrow);
        down->setToolTip(QStringLiteral("Omlaag"));
        row->addWidget(up);
        row->addWidget(down);
        row->addStretch(1);
        connect(up, &QToolButton::clicked, this, [this, list, titles] {
            ListBoxMoveUp(list);
            // For the X fields this is Chartupdate(true, false), which builds the table again from
            // the first two fields; for the values it is Chartupdate(false, true), which redraws
            // from the table as it stands.
            Chartupdate(titles, !titles);
        });
        connect(down, &QToolButton::clicked, this, [this, list, titles] {
            ListBoxMoveDown(list);
            Chartupdate(titles, !titles);
        });
        return row;
    };
    side->addWidget(new QLabel(QStringLiteral("X-as"), this));
    ChkListBoxXas = new QListWidget(this);
    ChkListBoxXas->setObjectName(QStringLiteral("ChkListBoxXas"));
    ChkListBoxXas->setToolTip(QStringLiteral("Velden van de X-as: rij en kolom van de kruistabel"));
    side->addWidget(ChkListBoxXas, 1);
    side->addLayout(
        arrows(ChkListBoxXas, "SpeedButtonChkListBoxXasUp", "SpeedButtonChkListBoxXasDown", true));
    side->addWidget(new QLabel(QStringLiteral("Waarden"), this));
    ListBoxXY = new QListWidget(this);
    ListBoxXY->setObjectName(QStringLiteral("ListBoxXY"));
    ListBoxXY->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBoxXY->setToolTip(QStringLiteral("De waarden die als staven getekend worden"));
    auto* selectAll = new QAction(QStringLiteral("Selecteer alle"), ListBoxXY);
    selectAll->setObjectName(QStringLiteral("ListBoxXYSelectAll"));
    selectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    // Limits Ctrl+A to the moments when this list has the focus, so other widgets keep their own
    // use of the key.
    selectAll->setShortcutContext(Qt::WidgetShortcut);
    selectAll->setToolTip(QStringLiteral("Selecteer alle items"));
    ListBoxXY->addAction(selectAll);
    ListBoxXY->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(selectAll, &QAction::triggered, this, [this] { SelectAllAndRebuild(); });
    // Listens to clicks and not to selection changes, so code that selects items does not cause a
    // redraw for each of them.
    connect(ListBoxXY, &QListWidget::itemClicked, this, [this] { maakgrafiek(); });
    side->addWidget(ListBoxXY, 2);
    side->addLayout(arrows(ListBoxXY, "SpeedButtonValueListUp", "SpeedButtonValuelistDown", false));

    ComboBoxStacked = new QComboBox(this);
    ComboBoxStacked->setObjectName(QStringLiteral("ComboBoxStacked"));
    ComboBoxStacked->setToolTip(QStringLiteral("Type Grafiek"));
    ComboBoxStacked->addItems({QStringLiteral("a. Geen"), QStringLiteral("b. Naast elkaar"),
                               QStringLiteral("c. Gestapeld"), QStringLiteral("d. Gestapeld 100")});
    // Set before the signal is connected below: the handler would draw into Chart1, which does not
    // exist yet at this point.
    ComboBoxStacked->setCurrentIndex(2);
    ComboBoxLabels = new QComboBox(this);
    ComboBoxLabels->setObjectName(QStringLiteral("ComboBoxLabels"));
    ComboBoxLabels->setToolTip(QStringLiteral("Label In de grafiek"));
    ComboBoxLabels->addItems(
        {QStringLiteral("0. geen"), QStringLiteral("1. Waarde (1234)"), QStringLiteral("2. Percent (12%)"),
         QStringLiteral("3. Label (Cars)"), QStringLiteral("4. LabelPercent (12 %)"),
         QStringLiteral("5. LabelWaarde (1234)"), QStringLiteral("6. Legenda (afh.van LegendaTextStyle)"),
         QStringLiteral("7. PercentTotaal (12 % of 1234)"),
         QStringLiteral("8. LabelPercentTotaal (12 % of 1234)")});
    side->addWidget(ComboBoxStacked);
    side->addWidget(ComboBoxLabels);
    connect(ComboBoxStacked, &QComboBox::currentIndexChanged, this, [this] { maakgrafiek(); });
    connect(ComboBoxLabels, &QComboBox::currentIndexChanged, this, [this] { maakgrafiek(); });

    CheckBoxFixChartScale = new QCheckBox(QStringLiteral("Fixeer schaal"), this);
    CheckBoxFixChartScale->setObjectName(QStringLiteral("CheckBoxFixChartScale"));
    side->addWidget(CheckBoxFixChartScale);
    // Ticking the box stores the range shown at that moment, and fixScale puts it back after later
    // redraws. If the axis ran from 0 to 100, a new table with values up to 500 is still drawn
    // from 0 to 100. Unticking redraws, so the axis takes its range from the values again.
    connect(CheckBoxFixChartScale, &QCheckBox::toggled, this, [this](bool on) {
        const auto axes = Chart1->axes(Qt::Vertical);
        if (on && !axes.isEmpty()) {
            auto* y = qobject_cast<QValueAxis*>(axes.first());
            m_fixedMin = y ? y->min() : 0;
            m_fixedMax = y ? y->max() : 0;
        } else {
            RebuildBars();
        }
    });
    BtnCumulatief = new QPushButton(QStringLiteral("Cumuleren"), this);
    BtnCumulatief->setObjectName(QStringLiteral("BtnCumulatief"));
    BtnCumulatief->setToolTip(QStringLiteral("Vertikaal Cumuleren"));
    connect(BtnCumulatief, &QPushButton::clicked, this, [this] { Cumulate(); });
    Button3 = new QPushButton(QStringLiteral("Refresh Chart"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setToolTip(QStringLiteral("De grafiek opnieuw opbouwen"));
    connect(Button3, &QPushButton::clicked, this, [this] { Chartupdate(true, true); });
    side->addWidget(BtnCumulatief);
    side->addWidget(Button3);
    auto* sideWidget = new QWidget(this);
    sideWidget->setLayout(side);
    sideWidget->setFixedWidth(210);
    side->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sideWidget);

    auto* right = new QVBoxLayout;
    Chart1 = new QChart;
    Chart1->setTitle(QStringLiteral("Kruistabel"));
    Chart1->legend()->setAlignment(Qt::AlignRight);
    Chart1->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    // Without this the axis numbers would ignore the Dutch locale set above.
    Chart1->setLocalizeNumbers(true);
    // The view takes ownership of the chart, so Chart1 is not deleted separately.
    ChartView = new QChartView(Chart1, this);
    ChartView->setObjectName(QStringLiteral("Chart1"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setMinimumSize(360, 240);
    right->addWidget(ChartView, 1);
    auto* info = new QHBoxLayout;
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFixedSize(14, 14);
    Shape1->setFrameShape(QFrame::Box);
    // The frame paints its palette's window colour only with this on; the hover handler in
    // RebuildBars uses that colour to show which series is meant.
    Shape1->setAutoFillBackground(true);
    LabelSeries = new QLabel(this);
    LabelSeries->setObjectName(QStringLiteral("LabelSeries"));
    LabelFoot = new QLabel(this);
    LabelFoot->setObjectName(QStringLiteral("LabelFoot"));
    info->addWidget(Shape1);
    info->addWidget(LabelSeries, 1);
    info->addWidget(LabelFoot);
    right->addLayout(info);
    layout->addLayout(right, 1);

    PopupMenuChart = new QMenu(this);
    PopupMenuChart->setObjectName(QStringLiteral("PopupMenuChart"));
    QAction* copy = PopupMenuChart->addAction(QStringLiteral("Copy"), this, [this] { CopyClick(); });
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    QAction* save =
        PopupMenuChart->addAction(QStringLiteral("Afbeelding opslaan"), this, [this] { ChartSaveClick(); });
    save->setToolTip(QStringLiteral("Save grafiek"));
    PopupMenuChart->addAction(QStringLiteral("CSV openen"), this, [this] { CsvOpenClick(); });
    PopupMenuChart->addAction(QStringLiteral("CSV save"), this, [this] { CsvSaveClick(); });
    // The grid's columns as running totals, the bars left as they are.
    QAction* cumulate =
        PopupMenuChart->addAction(QStringLiteral("Vertikaal cumuleren"), this, [this] { Cumulate(false); });
    cumulate->setObjectName(QStringLiteral("ActionCumulatief"));
    ChartView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ChartView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuChart->popup(ChartView->mapToGlobal(pos)); });
}

// Gives a fresh copy on each call. Changes to it reach the screen only through StringGridToTable,
// and without a table the copy is an empty grid.
StringGridData TChartPanel::grid() const
{
    return StringGridCrt ? StringGridFromTable(*StringGridCrt) : StringGridData(0, 0, 0, 0);
}

// Keeps the order of the list, which is how the arrow buttons decide the order of the bars.
QList<TChartItem> TChartPanel::items() const
{
    QList<TChartItem> list;
    for (int i = 0; i < ListBoxXY->count(); ++i)
        list << TChartItem{ListBoxXY->item(i)->text(), ListBoxXY->item(i)->isSelected()};
    return list;
}

// Has to run after every rebuild, because ChartBarsFromList throws the old value axis away and
// makes a new one with a range of its own.
void TChartPanel::fixScale()
{
    if (!CheckBoxFixChartScale->isChecked())
        return;
    const auto axes = Chart1->axes(Qt::Vertical);
    if (auto* y = axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first()))
        y->setRange(m_fixedMin, m_fixedMax);
}

// Draws the list and the table as they are now, without changing either. The result is false when
// a drawn cell is no number; the foot label then keeps its earlier text.
bool TChartPanel::RebuildBars()
{
    const StringGridData g = grid();
    int top = -1, bottom = -1;
    if (StringGridCrt)
        for (const QModelIndex& index : StringGridCrt->selectionModel()->selectedIndexes()) {
            // Only the outer rows of the selection count: cells picked in rows 3 and 6 make the
            // chart run over 3, 4, 5 and 6. With nothing selected both stay -1, which
            // ChartGridRows takes as no selection.
            top = top < 0 ? index.row() : std::min(top, index.row());
            bottom = std::max(bottom, index.row());
        }
    try {
        ChartBarsFromList(Chart1, g, items(), ComboBoxLabels->currentText(), ComboBoxStacked->currentText(),
                          ChartGridRows(g, top, bottom, m_builtRows));
    } catch (const std::exception& e) {
        // No chart of this grid: said in the title and the status line.
        ShowTimedMessage(QString::fromUtf8(e.what()));
        Chart1->setTitle(QStringLiteral("Geen data gekozen"));
        emit userInfo(QStringLiteral("Geen grafiek mogelijk"));
        return false;
    }
    fixScale();
    // The bar under the mouse: its colour and value below the chart.
    for (QAbstractSeries* s : Chart1->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(s))
            for (QBarSet* set : bars->barSets())
                connect(set, &QBarSet::hovered, this, [this, set](bool on, int index) {
                    // Leaving a bar keeps the last value on screen. The connection ends when its
                    // set is deleted, so the captured set still exists whenever this runs.
                    if (!on)
                        return;
                    QPalette pal = Shape1->palette();
                    pal.setColor(QPalette::Window, set->color());
                    Shape1->setPalette(pal);
                    // The axis is looked up at the moment of hovering and the index checked
                    // against it, so a missing label gives an empty text instead of a read past
                    // the end.
                    const auto axes = Chart1->axes(Qt::Horizontal);
                    auto* x = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes.first());
                    const QString label = x && index < x->count() ? x->at(index) : QString();
                    LabelSeries->setText(QStringLiteral("%1 [%2] =%3")
                                             .arg(label, set->label(),
                                                  FormatFloat(QStringLiteral("#,##0.00"), set->at(index))));
                });
    // The trim removes the blank that the join leaves when one of the two texts is empty.
    LabelFoot->setText(
        QStringList{Chart1->property("subfoot").toString(), Chart1->property("foot").toString()}
            .join(QLatin1Char(' '))
            .trimmed());
    return true;
}

// Goes straight to RebuildBars and so skips the request for a selection that maakgrafiek can show.
void TChartPanel::SelectAllAndRebuild()
{
    ListBoxSelectAll(ListBoxXY, true);
    RebuildBars();
}

void TChartPanel::CrossTableShown(int builtRows, int builtCols)
{
    // A row count of 0 is replaced by the full height of the grid here; a column count of 0 is
    // passed on and read as every column.
    listNumberColumns(builtRows > 0 ? builtRows : grid().rowCount(), builtCols);
}

void TChartPanel::listNumberColumns(int builtRows, int builtCols)
{
    const StringGridData g = grid();
    // Remembered for later: RebuildBars limits its rows with the first, and Chartupdate hands both
    // back to CrossTableShown when it has no fields to work with.
    m_builtRows = builtRows;
    m_builtCols = builtCols;
    ListBoxXY->clear();
    // Only columns of numbers become bars: a table of records also holds
    // text columns (names, descriptions).
    const QList<int> rows = ChartGridRows(g, -1, -1, m_builtRows);
    const int cols = builtCols > 0 ? std::min(builtCols, g.colCount()) : g.colCount();
    // With 1 fixed column and builtCols 5 in a grid of 8, columns 1 to 4 are tried and the rest
    // never become items.
    for (int c = g.fixedCols(); c < cols; ++c) {
        try {
            // Called just for its exception: the values are dropped, and a column with a text cell
            // is left out without a message. A column of empty cells passes, since empty counts as
            // 0.
            ChartColumnValues(g, c, rows);
            ListBoxXY->addItem(g.cell(c, 0));
        } catch (const ChartDataError&) {
        }
    }
    SelectAllAndRebuild();
}

// Takes over a table that is already filled. The titles clear the chart first, then the lists are
// filled from the dataset, then value items without a column in the table are dropped, and only
// after that are the bars drawn.
void TChartPanel::DBChartConnect(bool isCrosstable)
{
    ChartSetTitles(Chart1, reports() ? reports()->ReportTitle : QStringLiteral("Kruistabel"), QString(),
                   reports() ? reports()->ReportSubject : QString(), QString());
    {
        // The stacking is set, not a reason to draw yet.
        const QSignalBlocker quiet(ComboBoxStacked);
        // Without the blocker the new index would call maakgrafiek while the lists still belong to
        // the previous table.
        ComboBoxStacked->setCurrentIndex(isCrosstable ? 2 : 1);
    }
    // The X fields and the number fields of the grid's dataset; the rows
    // drawn are the copied ones, without the sum row below them.
    ChkListboxXasFill();
    const StringGridData g = grid();
    // A vertical table of 12 rows gives 11, so with one fixed row the bars run over rows 1 to 10
    // and the sum row is left out; a cross table keeps all its rows.
    m_builtRows = isCrosstable ? g.rowCount() : g.rowCount() - 1;
    m_builtCols = 0;
    QStringList headers;
    for (int c = 0; c < g.colCount(); ++c)
        headers << g.cell(c, 0);
    // Runs from the end because taking an item moves the later ones up. A taken item no longer
    // belongs to the list and has to be deleted here.
    for (int i = ListBoxXY->count() - 1; i >= 0; --i)
        if (!headers.contains(ListBoxXY->item(i)->text()))
            delete ListBoxXY->takeItem(i);
    // No X field named a column: the number columns are drawn, over the
    // same rows (a vertical table's sum row stays out).
    if (ListBoxXY->count() == 0) {
        // This call selects and draws by itself, so returning at once avoids a second drawing.
        listNumberColumns(m_builtRows);
        return;
    }
    SelectAllAndRebuild();
}

// The totals are made in a copy and written to the table only when all columns succeeded, so a
// text cell leaves the table as it was. Each call adds up what stands there now, so calling it
// twice gives totals of totals.
void TChartPanel::Cumulate(bool rebuild)
{
    StringGridData g = grid();
    try {
        StringGridCumulate(g);
    } catch (const std::exception& e) {
        ShowTimedMessage(QString::fromUtf8(e.what()));
        return;
    }
    StringGridToTable(g, *StringGridCrt);
    if (rebuild)
        SelectAllAndRebuild();
}

// Changed titles mean a new cross table from the dataset, with new value items; changed values
// mean a redraw of the present table. The first needs an active dataset and at least two X fields,
// and turns the second on as well.
void TChartPanel::Chartupdate(bool titlesHaveChanged, bool valuesHaveChanged)
{
    Dataset* ds = gridDataset();
    if (titlesHaveChanged && ChkListBoxXas->count() == 0 && ds && ds->Active())
        ChkListboxXasFill();
    if (titlesHaveChanged && ds && ds->Active() && ChkListBoxXas->count() >= 2 && ds->FieldCount() > 0) {
        // The place in the list decides, not the check mark: the first field gives the rows, the
        // second the columns, and the last field of the dataset the values.
        const QString rowField = ChkListBoxXas->item(0)->text();
        const QString colField = ChkListBoxXas->item(1)->text();
        const QString valueField = ds->Fields(ds->FieldCount() - 1)->FieldName();
        const QString filter = ds->Filter().isEmpty() ? QString() : QStringLiteral("Filter:") + ds->Filter();
        ChartSetTitles(Chart1, reports() ? reports()->ReportTitle : QStringLiteral("Kruistabel"),
                       QStringLiteral("%1/%2 %3").arg(colField, rowField, filter).trimmed(), QString(),
                       QString());
        StringGridData g;
        try {
            // From here on a failure returns with the chart already cleared by the new titles, but
            // with the table untouched, since the cross table is built in a local grid.
            if (!CrosstableCreate(*ds, colField, rowField, g, valueField))
                return;
            CrosstableFill(*ds, colField, rowField, g, valueField);
        } catch (const CrosstableError& e) {
            ShowTimedMessage(e.message());
            return;
        }
        StringGridToTable(g, *StringGridCrt);
        m_builtRows = g.rowCount();
        m_builtCols = g.colCount();
        // With two or more X fields checked, the window's value fields become the items; otherwise
        // the headings of the new table do, from column 1 on because column 0 holds the row
        // labels.
        int checked = 0;
        for (int i = 0; i < ChkListBoxXas->count(); ++i)
            checked += ChkListBoxXas->item(i)->checkState() == Qt::Checked;
        ListBoxXY->clear();
        if (checked > 1 && m_window) {
            ListBoxXY->addItems(m_window->ValueFieldNames());
        } else {
            for (int c = 1; c < g.colCount(); ++c)
                ListBoxXY->addItem(g.cell(c, 0));
        }
        // The items just added are not selected yet, so they must be selected and drawn even if
        // the caller reported changed titles alone.
        valuesHaveChanged = true;
    } else if (titlesHaveChanged && ListBoxXY->count() == 0) {
        // No dataset fields to pick from: the grid as it stands.
        CrossTableShown(m_builtRows, m_builtCols);
        return;
    }
    if (valuesHaveChanged)
        SelectAllAndRebuild();
}

// Redraws after a choice by the user and respects the selection made. An empty list is first
// filled with the distinct values of the second X field; these give bars where row 0 of the table
// holds the same text.
void TChartPanel::maakgrafiek()
{
    if (ListBoxXY->count() == 0) {
        Dataset* ds = gridDataset();
        if (ds && ds->Active() && ChkListBoxXas->count() >= 2) {
            ListBoxXY->addItems(CrosstableDistinctValues(*ds, ChkListBoxXas->item(1)->text()));
            ListBoxSelectAll(ListBoxXY, true);
        }
    }
    // A list of one item, or an empty one, is let through without a question, as there is nothing
    // to choose between.
    if (ListBoxXY->selectedItems().isEmpty() && ListBoxXY->count() > 1) {
        MessageDlg(QStringLiteral("Maak een selectie uit de lijst"), MsgDlgType::mtInformation, mbOK);
        return;
    }
    RebuildBars();
}

// Divides the dataset's fields over the two lists: the names the window calls value fields go to
// the values, the others to the X fields. Both lists are emptied even when there is no active
// dataset, and nothing is selected or drawn, so the caller has to follow up.
void TChartPanel::ChkListboxXasFill()
{
    ChkListBoxXas->clear();
    ListBoxXY->clear();
    Dataset* ds = gridDataset();
    if (!ds || !ds->Active()) {
        ShowTimedMessage(QStringLiteral("ChkListboxXasFill failed"));
        return;
    }
    const QStringList values = m_window ? m_window->ValueFieldNames() : QStringList();
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const QString name = ds->Fields(i)->FieldName();
        if (values.contains(name)) {
            ListBoxXY->addItem(name);
        } else {
            // Naming the list as parent already adds the item to it. The check box appears once a
            // check state is set.
            auto* item = new QListWidgetItem(name, ChkListBoxXas);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
}

// Replaces the X fields by the given names, in the given order, which Chartupdate then uses for
// rows and columns. A blank text leaves the list alone, and the value items are not touched.
void TChartPanel::ChkListboxXasReFill(const QString& fieldNames)
{
    if (fieldNames.trimmed().isEmpty())
        return;
    ChkListBoxXas->clear();
    // Words as the report lines cut them: a name in double quotes may hold
    // blanks (the quotes are no part of it).
    QString rest = fieldNames;
    while (!rest.trimmed().isEmpty()) {
        // CutWord shortens the rest with each turn, which is what ends the loop. The text Project
        // "Start date" gives two items, Project and Start date; an empty pair of quotes is passed
        // over.
        const QString name = StripQuotes(CutWord(rest));
        if (name.isEmpty())
            continue;
        auto* item = new QListWidgetItem(name, ChkListBoxXas);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TChartPanel::ChartSelectYitems(const QString& nameList)
{
    if (nameList.isEmpty())
        return;
    for (int i = 0; i < ListBoxXY->count(); ++i) {
        QListWidgetItem* item = ListBoxXY->item(i);
        // The test looks for the item's text inside the whole name list, ignoring case. With
        // "Uren, Kosten" the item "uren" is selected, and so would an item "Kost" be, since it is
        // part of a longer name.
        item->setSelected(nameList.contains(item->text(), Qt::CaseInsensitive));
    }
    RebuildBars();
}

// Label "Uren", fields "Project" and "Maand" and value field "Aantal" give
// "tavo-uren_project-maand_aantal". Missing parts stay empty while the separators remain, so the
// result is never an empty name.
QString TChartPanel::chartFirstName() const
{
    Dataset* ds = gridDataset();
    const QString valueField = ds && ds->Active() && ds->FieldCount() > 0
                                   ? ds->Fields(ds->FieldCount() - 1)->FieldName()
                                   : QString();
    auto item = [this](int i) {
        return i < ChkListBoxXas->count() ? ChkListBoxXas->item(i)->text() : QString();
    };
    return QStringLiteral("tavo-%1_%2-%3_%4")
        .arg(m_window ? m_window->StreamLabel() : QString(), item(0), item(1), valueField)
        .toLower();
}

bool TChartPanel::SaveImage(const QString& fileName, int quality)
{
    // Each side is raised separately: a view of 500 by 600 gives a picture of 640 by 600.
    const QSize size = ChartView->size().expandedTo(QSize(640, 400));
    QImage image(size, QImage::Format_RGB32);
    // A new image holds undefined pixels, so it is filled before anything is drawn on it.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QSize old = ChartView->size();
        // The view is enlarged for the moment of drawing so that the chart is laid out for the
        // size of the picture, and then gets its old size back.
        if (old != size)
            ChartView->resize(size);
        ChartView->render(&painter);
        if (old != size)
            ChartView->resize(old);
    }
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // Any extension other than png, or none at all, is written as JPEG.
    const char* format = suffix == QLatin1String("png") ? "PNG" : "JPG";
    return image.save(fileName, format, quality);
}

QString TChartPanel::ChartSaveToJpg(const QString& folder, const QString& firstName)
{
    QString name = firstName.isEmpty() ? chartFirstName() : firstName;
    Chart1->setToolTip(name);
    // One clean name inside the chart folder, whatever the texts held.
    name = ReportFileFirstName(m_window ? m_window->ExpandMacros(name) : name);
    const QString file = LocalPath(JoinPath(folder, name + QStringLiteral(".jpg")));
    // The two empty checks come first, so without a name or a folder nothing is written and the
    // user gets the same warning as for a failed save.
    if (name.isEmpty() || folder.trimmed().isEmpty() || !SaveImage(file, 90)) {
        MessageDlg(QStringLiteral("Filename (%1) Kon niet opgeslagen worden").arg(file),
                   MsgDlgType::mtWarning, mbOK);
        return QString();
    }
    return file;
}

void TChartPanel::ChartSaveClick()
{
    // The name given by the report goes before the one made from the fields; both are cleaned for
    // use as a file name.
    const QString first = reports() && !reports()->ChartFileFirstName.isEmpty()
                              ? ReportFileFirstName(reports()->ChartFileFirstName)
                              : ReportFileFirstName(chartFirstName());
    FileDialogRequest request;
    request.caption = QStringLiteral("Grafiek opslaan");
    request.initialDir = GetUserAppdataDir();
    request.fileName = JoinPath(GetUserAppdataDir(), first + QStringLiteral(".jpg"));
    request.filter = QStringLiteral("JPEG (*.jpg)|*.jpg|PNG (*.png)|*.png");
    request.defaultExt = QStringLiteral("jpg");
    const QString file = CurrentUserInteraction().SaveFileName(request);
    if (file.isEmpty())
        return;
    // The extension chosen in the dialog decides the format. The quality is 50 here, against 90
    // for pictures saved by a report.
    if (!SaveImage(LocalPath(file), 50))
        ShowTimedMessage(QStringLiteral("Chart not saved"));
}

// Shared by opening and saving, so both dialogs start in the same folder with the same suggested
// name.
FileDialogRequest TChartPanel::csvRequest(const QString& caption) const
{
    FileDialogRequest request;
    request.caption = caption;
    request.initialDir = GetUserAppdataDir();
    request.fileName = ReportFileFirstName(chartFirstName()) + QStringLiteral(".csv");
    request.filter = QStringLiteral("CSV (*.csv)|*.csv");
    request.defaultExt = QStringLiteral("csv");
    return request;
}

void TChartPanel::CsvOpenClick()
{
    const QString file = CurrentUserInteraction().OpenFileName(csvRequest(QStringLiteral("Open CSVbestand")));
    if (file.isEmpty())
        return;
    // Read into a grid of its own first, so a file that cannot be read leaves the table and the
    // chart as they were.
    StringGridData g;
    try {
        StringGridLoadFromCsv(g, LocalPath(file));
    } catch (const std::exception& e) {
        MessageDlg(QString::fromUtf8(e.what()), MsgDlgType::mtWarning, mbOK);
        return;
    }
    StringGridToTable(g, *StringGridCrt);
    // Called without counts, because nothing is known of sum rows or columns in a file: all rows
    // are used, and all number columns after the fixed ones.
    CrossTableShown();
}

void TChartPanel::CsvSaveClick()
{
    const QString file = CurrentUserInteraction().SaveFileName(csvRequest(QStringLiteral("Save CSVbestand")));
    if (file.isEmpty())
        return;
    try {
        // Writes the table as it stands, so running totals made earlier are what ends up in the
        // file.
        StringGridSaveToCsv(grid(), LocalPath(file));
    } catch (const std::exception& e) {
        MessageDlg(QString::fromUtf8(e.what()), MsgDlgType::mtWarning, mbOK);
    }
}

void TChartPanel::CopyClick()
{
    // Copies the view at its size on screen, without the minimum size that SaveImage keeps.
    QApplication::clipboard()->setPixmap(ChartView->grab());
}

// The order of the commands in a report matters: the field order has to come before the build that
// uses it, and a choice of value items after it, because a build lists the items again and selects
// them all.
void TChartPanel::RunCommand(const TReportCommandLine& command, const QString& folder)
{
    switch (command.command) {
    case ReportCommand::ChartFieldNamesOrder:
        ChkListboxXasReFill(command.argument.trimmed());
        break;
    case ReportCommand::ChartStacked:
        // The clamp keeps the index within the four entries. A changed index also redraws, through
        // the signal connected in the constructor.
        ComboBoxStacked->setCurrentIndex(std::clamp(command.stacked, 0, 3));
        break;
    case ReportCommand::ChartSelectYItems:
        ChartSelectYitems(command.argument.trimmed());
        break;
    case ReportCommand::ChartBuild:
        Chartupdate(true, true);
        break;
    case ReportCommand::ChartSaveAs:
    case ReportCommand::ChartSaveToPublic:
    case ReportCommand::ChartSaveToManagement:
    case ReportCommand::ChartSaveToProject: {
        // The four save commands share this code: the caller decides the place by the folder it
        // passes. An empty result has already been reported to the user, so only a success is
        // announced.
        const QString file = ChartSaveToJpg(folder, command.argument.trimmed());
        if (!file.isEmpty())
            emit userInfo(QStringLiteral("Grafiek opgeslagen: %1").arg(file));
        break;
    }
    default:
        break;
    }
}

namespace {

// Linked into a program or a test, the panel is made in place; the module
// "tavocharts.so" registers the same maker when it is loaded.
[[maybe_unused]] const bool kMakerRegistered = RegisterProgramModuleSymbol(
    kChartModule, kCreateChartPanelSymbol, reinterpret_cast<void*>(&tavoCreateChartPanel));

} // namespace

} // namespace tavo

namespace tavo {

void TChartPanel::DBChartDisConnect()
{
    // Clears just the drawing. The lists, the table and the remembered row count stay, so a later
    // redraw can still start from them.
    Chart1->removeAllSeries();
    for (QAbstractAxis* axis : Chart1->axes())
        Chart1->removeAxis(axis);
    Chart1->setTitle(QStringLiteral("Geen data gekozen"));
}

} // namespace tavo

// The module's maker (database/charttab_ui.h).
extern "C" Q_DECL_EXPORT tavo::ChartPanelCommands* tavoCreateChartPanel(QTableWidget* grid, QWidget* parent,
                                                                        tavo::ChartPanelWindow& window)
{
    auto* chart = new tavo::TChartPanel(grid, &window, parent);
    // The window is held by reference and has to outlive the panel. With the panel as context the
    // connection ends together with it.
    QObject::connect(chart, &tavo::TChartPanel::userInfo, chart,
                     [&window](const QString& text) { window.Userinfo(text); });
    // The caller receives the command interface and reaches the widget itself through Widget();
    // the parent passed above owns the panel.
    return chart;
}
