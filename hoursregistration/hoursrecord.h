#pragma once

// One hours entry (one `urenopgv` row) held in memory beside the dataset it
// belongs to: default values of a new entry, copying between the dataset's
// current row and the fields, the booked period in hours, and the three cost
// amounts at fixed rates.

#include "foundation/datetime.h"

#include <QString>

namespace tavo {

class Dataset;

// Euro per hour (internal, external) and per kilometre.
constexpr double RateInternHour = 50.0;
constexpr double RateExternHour = 60.0;
constexpr double RateKm = 0.19;

// Defaults of a new entry; the week window sets them from its boxes.
struct TUrenDefaults
{
    QString DefaultPrnr;
    QString DefaultKcode;
    QString DefaultPers;
    QString DefaultOmschr = QStringLiteral("<omschrijving>");
};
TUrenDefaults& UrenDefaults();

// Rounds to `digits` (negative: decimals) with halves away from zero.
double SimpleRoundTo(double value, int digits);

class TTAVOinput
{
public:
    explicit TTAVOinput(Dataset* ADataSet = nullptr);

    QString tavoID;
    TDateTime StartDt;
    TDateTime EndDT;
    QString Prnr;
    QString Kcode;
    QString Pers;
    QString Omschr;
    double Uren = 0;
    double kilometers = 0;
    double Onkost = 0;
    double intern = 0;
    double extern_ = 0;
    double KostTot = 0;

    Dataset* DataSet() const { return m_dataset; }
    void SetDataSet(Dataset* ADataSet) { m_dataset = ADataSet; }

    // A new entry: one hour from now, the program's defaults, no amounts.
    bool SetDefaults(const QString& NewID);
    static bool IsEmptyGuid(const QString& Aguid);
    // With an empty identifier: defaults under a fresh GUID, false. Otherwise
    // the values of the current row.
    bool DBRead(const QString& NewID);
    bool DataSetToValues();
    // Writes the fields into the current row (no edit is started, no post).
    bool ValuesToDataSet();
    // Starts an append (the current row is another entry) or an edit (it is
    // this entry) unless an edit is already under way, then writes the
    // fields. The caller posts.
    bool DBWrite();

    // The period in hours, counted in quarter hours rounded to two decimals.
    double Getperiode() const;
    // Moves the end so that the period is `uren` hours.
    void Setperiode(double uren);
    // Hours from the period, then internal, external and total cost.
    bool Recalculate();
    // One line for the log.
    QString Asstring() const;

private:
    Dataset* m_dataset = nullptr;
};

} // namespace tavo
