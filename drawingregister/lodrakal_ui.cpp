#include "drawingregister/lodrakal_ui.h"

#include "drawingregister/datamodlodradac.h"

#include "foundation/strings.h"
#include "platform/dataset.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

const QString kDateFormat = QStringLiteral("d-M-yyyy");

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0'));
}

QString field(const Dataset& ds, const char* name)
{
    const Field* f = ds.FindField(QString::fromLatin1(name));
    return f && ds.CurrentIndex() >= 0 ? f->AsString() : QString();
}

QDate dateField(const Dataset& ds, const char* name)
{
    const Field* f = ds.FindField(QString::fromLatin1(name));
    return f && ds.CurrentIndex() >= 0 && !f->IsNull() ? f->AsDate() : QDate();
}

} // namespace

TVekVcalendar::TVekVcalendar(QWidget* parent) : QTableWidget(12, 52, parent)
{
    setObjectName(QStringLiteral("VekVcalendarW"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setDefaultSectionSize(20);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    Axis.Calstart = PreviousSunday(QDate::currentDate());
    CalFill();
}

QString TVekVcalendar::Cell(int ACol, int ARow) const
{
    const QTableWidgetItem* i = item(ARow, ACol);
    return i ? i->text() : QString();
}

void TVekVcalendar::SetCell(int ACol, int ARow, const QString& AText)
{
    QTableWidgetItem* i = item(ARow, ACol);
    if (!i) {
        i = new QTableWidgetItem;
        setItem(ARow, ACol, i);
    }
    i->setText(AText);
    const bool header = ARow < FixedRows;
    const bool data = !header && ACol >= Axis.FixedCols;
    i->setTextAlignment(data ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignCenter));
    if (data)
        i->setBackground(!AText.isEmpty() && AText != QLatin1String("0") ? QBrush(Qt::yellow) : QBrush());
}

void TVekVcalendar::SetDate(const QDate& AValue)
{
    Axis.Calstart = AValue;
    CalFill();
}

void TVekVcalendar::SetCalStep(int AStep)
{
    Axis.CalStep = AStep;
    CalFill();
}

void TVekVcalendar::CalFill()
{
    Axis.ColCount = columnCount();
    const QLocale dutch(QLocale::Dutch);
    SetCell(0, 0, twoDigits(Axis.Calstart.year()) + QLatin1Char('/') + twoDigits(Axis.Calstart.month()));
    for (int col = Axis.FixedCols; col < columnCount(); ++col) {
        const QDate d = Axis.getColdate(col);
        const QList<QPair<int, QString>> kinds = {{RowDate, d.toString(kDateFormat)},
                                                  {RowYear, twoDigits(d.year())},
                                                  {RowMonth, dutch.monthName(d.month(), QLocale::ShortFormat)},
                                                  {RowDay, twoDigits(d.day())},
                                                  {RowDayOfWeek, dutch.dayName(d.dayOfWeek(), QLocale::ShortFormat)},
                                                  {RowWeek, QString::number(CalendarWeekNumber(d))}};
        for (const auto& kind : kinds)
            if (kind.first >= 0 && kind.first < rowCount())
                SetCell(col, kind.first, kind.second);
        // Odd months in silver, so the months stand apart.
        const bool odd = d.month() % 2 == 1;
        for (int row = 0; row < FixedRows && row < rowCount(); ++row)
            if (QTableWidgetItem* i = item(row, col))
                i->setBackground(odd ? QBrush(QColor(192, 192, 192)) : QBrush());
    }
    viewport()->update();
}

void TVekVcalendar::uitlijnen(bool AHeadersOnly)
{
    const QFontMetrics fm(font());
    int height = 0, width = 0;
    const int firstRow = AHeadersOnly ? 0 : std::max(0, FixedRows - 1);
    const int lastRow = AHeadersOnly ? FixedRows - 1 : rowCount() - 1;
    for (int col = Axis.FixedCols; col < columnCount(); ++col)
        for (int row = firstRow; row <= lastRow && row < rowCount(); ++row)
            if (!Cell(col, row).isEmpty()) {
                height = std::max(height, fm.height());
                width = std::max(width, fm.horizontalAdvance(Cell(col, row)));
            }
    verticalHeader()->setDefaultSectionSize(height > 0 ? height + 4 : 16);
    horizontalHeader()->setDefaultSectionSize(width > 0 ? width + 12 : 24);
    // The title columns as wide as their widest text.
    const int titles = AHeadersOnly ? Axis.FixedCols : 2;
    for (int col = 0; col < titles && col < columnCount(); ++col) {
        int widest = 0;
        for (int row = 0; row < rowCount(); ++row)
            widest = std::max(widest, fm.horizontalAdvance(Cell(col, row)));
        setColumnWidth(col, widest + 12);
    }
}

TFormKal::TFormKal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormKal"));
    setWindowTitle(QStringLiteral("Kalender"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    VekVcalendarW = new TVekVcalendar;
    VekVcalendarW->Axis.FixedCols = 1;
    // A column per step, so that a column holds the marks of its whole week
    // and a year of drawings fits in the grid.
    VekVcalendarW->Axis.CalRange = 1;
    VekVcalendarW->SetDate(PreviousSunday(QDate::currentDate()));
    const auto button = [this, bar](const QString& caption, const QString& name, const std::function<void()>& act) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, act);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("<<"), QStringLiteral("ButtonYearBack"), [this] { move(-364); });
    button(QStringLiteral("<"), QStringLiteral("ButtonBack"), [this] { move(-VekVcalendarW->Axis.CalStep); });
    button(QStringLiteral(">"), QStringLiteral("ButtonForward"), [this] { move(VekVcalendarW->Axis.CalStep); });
    button(QStringLiteral(">>"), QStringLiteral("ButtonYearForward"), [this] { move(364); });
    ButtonWeeks = button(QStringLiteral("4 weken"), QStringLiteral("ButtonWeeks"), [this] {
        const bool four = VekVcalendarW->Axis.CalStep == 7;
        VekVcalendarW->SetCalStep(four ? 28 : 7);
        ButtonWeeks->setText(four ? QStringLiteral("1 week") : QStringLiteral("4 weken"));
    });
    button(QStringLiteral("smalst"), QStringLiteral("ButtonNarrow"), [this] { VekVcalendarW->uitlijnen(true); });
    bar->addStretch(1);
    layout->addLayout(bar);
    layout->addWidget(VekVcalendarW, 1);
    resize(1000, 560);
}

void TFormKal::move(int ADays)
{
    VekVcalendarW->SetDate(VekVcalendarW->Getdate().addDays(ADays));
}

void TFormKal::FillCalendarFromDrawings(TDataModLodraDAC& ADM)
{
    TVekVcalendar* grid = VekVcalendarW;
    const int fixedRows = grid->FixedRows;
    const int fixedCols = 3; // number, subject, date
    for (int row = fixedRows; row < grid->rowCount(); ++row)
        for (int col = 0; col < grid->columnCount(); ++col)
            grid->SetCell(col, row, QString());
    // The title columns hold the drawing; the days start after them.
    grid->Axis.FixedCols = fixedCols;
    grid->CalFill();
    grid->SetCell(0, 0, field(ADM.TablePrnr, "prnr"));
    grid->SetCell(1, 0, field(ADM.TablePrnr, "promschr"));
    grid->SetCell(2, 0, QDate::currentDate().toString(kDateFormat));
    QDate earliest(9999, 12, 31), latest(1900, 2, 2);
    Dataset& tek = ADM.TableTek;
    Dataset& wijz = ADM.TableWijz;
    grid->setRowCount(fixedRows);
    if (!tek.Active())
        return;
    const QByteArray here = tek.GetBookmark();
    const auto mark = [grid](const QDate& date, int row, const QString& letter) {
        const int col = grid->Axis.getCol(date);
        if (col >= 0)
            grid->SetCell(col, row, grid->Cell(col, row) + letter);
    };
    for (tek.First(); !tek.Eof(); tek.Next()) {
        const int row = grid->rowCount();
        grid->setRowCount(row + 1);
        const QDate drawn = dateField(tek, "tekdat");
        grid->SetCell(0, row, field(tek, "tnr"));
        grid->SetCell(1, row, field(tek, "onderw"));
        grid->SetCell(2, row, (drawn.isValid() ? drawn : QDate::currentDate()).toString(kDateFormat));
        if (drawn.isValid()) {
            earliest = std::min(earliest, drawn);
            latest = std::max(latest, drawn);
            mark(drawn, row, QStringLiteral("X"));
        }
        if (wijz.Active()) {
            for (wijz.First(); !wijz.Eof(); wijz.Next()) {
                const QDate changed = dateField(wijz, "wijzdat");
                if (!changed.isValid())
                    continue;
                latest = std::max(latest, changed);
                mark(changed, row, field(wijz, "wijz"));
            }
        }
        grid->SetCell(1, 1, QStringLiteral("van:"));
        grid->SetCell(2, 1, earliest.toString(kDateFormat));
        grid->SetCell(1, 2, QStringLiteral("tot:"));
        grid->SetCell(2, 2, latest.toString(kDateFormat));
    }
    m_earliest = earliest.year() == 9999 ? QDate() : earliest;
    if (!here.isEmpty() && tek.BookmarkValid(here))
        tek.GotoBookmark(here);
}

} // namespace tavo
