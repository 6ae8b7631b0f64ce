#pragma once

// The calendar window of the drawing register ("Kalender"): a row per
// drawing with an "X" on the day it is dated and the letters of its changes
// on their days, under headers of dates, months, days and week numbers.

#include "drawingregister/weekcalendar.h"

#include <QDialog>
#include <QTableWidget>

class QPushButton;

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
    // The headers of the day columns.
    void CalFill();
    // Rows and columns as narrow as the texts of the data rows allow (of
    // the header rows with `AHeadersOnly`, as the window's "smalst" does).
    void uitlijnen(bool AHeadersOnly = false);
    QString Cell(int ACol, int ARow) const;
    void SetCell(int ACol, int ARow, const QString& AText);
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

    TVekVcalendar* VekVcalendarW = nullptr;
    QPushButton* ButtonWeeks = nullptr;

private:
    void move(int ADays);
    QDate m_earliest;
};

} // namespace tavo
