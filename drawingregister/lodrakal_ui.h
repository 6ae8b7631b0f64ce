#pragma once

// The calendar window of the drawing register ("Kalender"): a row per
// drawing with an "X" on the day it is dated and the letters of its changes
// on their days, under headers of dates, months, days and week numbers.

#include "drawingregister/weekcalendar.h"

#include <QDialog>
#include <QMarginsF>
#include <QTableWidget>

#include <memory>

class QPainter;
class QPrinter;
class QPushButton;
class QSpinBox;

namespace tavo {

class TDataModLodraDAC;

// The week grid: `FixedRows` header rows over the days of the axis.
class TVekVcalendar : public QTableWidget
{
    Q_OBJECT
public:
    explicit TVekVcalendar(QWidget* parent = nullptr);

    TCalendarAxis Axis;
    int FixedRows = 5;
    // Header rows; -1 leaves a kind out. The later kind wins a shared row.
    int RowDate = 1, RowYear = 2, RowMonth = 3, RowDay = 4, RowDayOfWeek = 0, RowWeek = 0;

    void SetDate(const QDate& AValue);
    QDate Getdate() const { return Axis.Calstart; }
    void SetCalStep(int AStep);
    // One part of the start date replaced, the others kept (a date that
    // does not exist changes nothing).
    int Calstartday() const { return Axis.Calstart.day(); }
    int Calstartmonth() const { return Axis.Calstart.month(); }
    int Calstartyear() const { return Axis.Calstart.year(); }
    void SetCalstartday(int ADay);
    void SetCalstartmonth(int AMonth);
    void SetCalstartyear(int AYear);
    // The headers of the day columns.
    void CalFill();
    // Rows and columns as narrow as the texts of the data rows allow (of
    // the header rows with `AHeadersOnly`, as the window's "smalst" does).
    void uitlijnen(bool AHeadersOnly = false);
    QString Cell(int ACol, int ARow) const;
    void SetCell(int ACol, int ARow, const QString& AText);
    // Empties the cells of a block (bounds inclusive) and repaints.
    void CalClean(int Acol1, int Acol2, int Arow1, int Arow2);

    // ---- numbers in cells ----
    // A cell's number is its text read with the program's number format
    // ("" counts as 0; other text raises EConvertError); a result of 0 is
    // written as "".
    double CellNumber(int ACol, int ARow) const;
    void CalAdd(int ACol, int ARow, double Avalue);
    // Every day column's sum into its last header row, their total into
    // the last header row of the last title column ("Som:" to its left).
    void CalSum();
    // The same for the selected block only, with the sums of its rows in
    // the last title column.
    void CalSelSum();
    // Rows with a text in column 1 head a group: each gets the sums of the
    // rows below it up to the next head.
    void CalSubtot();
    // The date moved back to the start weekday of the calendar.
    QDate roundToWeekStart(const QDate& ADate) const;
    // Whole weeks between two dates, at least 1.
    int weekcount(const QDate& startD, const QDate& eindD) const;
    // Adds `weeksom` to each week of the row from start up to (not
    // including) the end's week; true when any week lay in the grid.
    bool Caldeel(int ARow, const QDate& startD, const QDate& eindD, double weeksom);
    // Spreads `bedrag` evenly over those weeks (whole numbers, at least 1
    // per week for a non-zero amount).
    bool Calverdeel(int ARow, const QDate& startD, const QDate& eindD, double bedrag);

    // ---- printing a selected block with its headers ----
    // A block of cells, all bounds inclusive.
    struct Block
    {
        int Left = 0, Right = -1, Top = 0, Bottom = -1;
    };
    // The selected cells' bounding block below and right of the headers;
    // the whole data block when nothing is selected.
    Block Selection() const;
    // Sum of the column widths, row heights of a range (0 when last < first).
    int Getwidth(int AColFirst, int AColLast) const;
    int Getheight(int ARowFirst, int ARowLast) const;
    // The widest text and the highest text of a block (0 when empty).
    int getMaxWidth(const Block& ABlock) const;
    int getMaxHeight(const Block& ABlock) const;
    // The scale that fits the headers and the selection in the room.
    double GetScale(double AMaxWidth, double AMaxHeight) const;
    // One cell framed at the offset (grid pixels), scaled.
    void PrintCell(QPointF AOffset, int ACol, int ARow, QPainter& ACanvas, double AscaleFact) const;
    // A block column by column from the offset; the offset after it.
    void printRange(const Block& ABlock, QPointF AOffset, QPainter& ACanvas, double AscaleFact) const;
    // The header corner, the selection, its header rows and title columns.
    void PrintSelOnScale(QPointF ABorderPoint, QPainter& ACanvas, double AscaleFact) const;
    // The selection fitted on a page of the printer within the margins
    // (millimetres: left, top, right, bottom). False when printing failed.
    bool PrintSelToFit(QPrinter& APrinter, const QMarginsF& ABorder) const;

signals:
    // The start date or the step changed (the headers are refilled).
    void OnChange();
};

// "Printerinstelling": the margins of the calendar's print-to-fit around a
// picture of the sheet, and the printer it prints on.
class TFormPrin : public QDialog
{
    Q_OBJECT
public:
    explicit TFormPrin(QWidget* parent = nullptr);
    ~TFormPrin() override;
    // Left, top, right, bottom in millimetres.
    QMarginsF Margins() const;
    // The printer chosen with "Setup" (the system's default until then).
    QPrinter& Printer() const { return *m_printer; }
    // Whether a printer was chosen or the system has one.
    bool HasPrinter() const;
    void BtnPrinterSetupClick();

    QSpinBox* EditTop = nullptr;
    QSpinBox* EditLeft = nullptr;
    QSpinBox* EditRight = nullptr;
    QSpinBox* EditBottom = nullptr;

private:
    std::unique_ptr<QPrinter> m_printer;
    bool m_chosen = false;
};

class TFormKal : public QDialog
{
    Q_OBJECT
public:
    explicit TFormKal(QWidget* parent = nullptr);

    // The drawings of the list, their dates and their changes' dates.
    void FillCalendarFromDrawings(TDataModLodraDAC& ADM);
    // The earliest drawing date of the last fill (invalid when none).
    QDate Earliest() const { return m_earliest; }
    // The latest drawing or change date of the last fill (invalid when none).
    QDate Latest() const { return m_latest; }

    // "PrtFit": the selection printed to fit within the margins of the
    // printer settings; without a printer it goes to a chosen PDF file.
    bool PrtFitClick();
    TFormPrin* FormPrin() const { return m_prin; }

    TVekVcalendar* VekVcalendarW = nullptr;
    QPushButton* ButtonWeeks = nullptr;

private:
    void move(int ADays);
    QDate m_earliest;
    QDate m_latest;
    TFormPrin* m_prin = nullptr;
};

} // namespace tavo
