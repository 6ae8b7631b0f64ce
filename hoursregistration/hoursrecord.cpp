/*
 * Keeps one hours entry in memory and moves it to and from a dataset's current row, matching
 * columns by name through one table. An entry starts from the shared defaults, is filled from the
 * row or by its user, gets its amounts from Recalculate and goes back through DBWrite. Times are
 * counted in days, so hours are differences times 24. The amounts do not follow by themselves:
 * after a change of times, kilometres or expenses, Recalculate must run before writing.
 */
#include "hoursregistration/hoursrecord.h"

#include "foundation/formatsettings.h"
#include "foundation/guid.h"
#include "platform/dataset.h"
#include "platform/userinteraction.h"

#include <cmath>

namespace tavo {

// One object for the whole program, made on the first call; defaults changed through the reference
// count for entries set up afterwards.
TUrenDefaults& UrenDefaults()
{
    static TUrenDefaults defaults;
    return defaults;
}

double SimpleRoundTo(double value, int digits)
{
    // For two decimals the factor is 0.01: 1.335 becomes 133.5, plus a half and floored 134, then
    // 1.34. The sign is put back last, so -1.335 gives -1.34.
    const double factor = std::pow(10.0, digits);
    // the small nudge keeps 1.335 (stored as 1.33499..) rounding up, as the
    // decimal text the user sees would
    const double scaled = std::fabs(value) / factor;
    const double rounded = std::floor(scaled + 0.5 + 1e-9) * factor;
    return value < 0 ? -rounded : rounded;
}

TTAVOinput::TTAVOinput(Dataset* ADataSet) : m_dataset(ADataSet)
{
    SetDefaults(QString());
}

bool TTAVOinput::SetDefaults(const QString& NewID)
{
    const TUrenDefaults& d = UrenDefaults();
    tavoID = NewID;
    StartDt = TDateTime::now();
    EndDT = StartDt + 1.0 / 24.0;
    Prnr = d.DefaultPrnr;
    Kcode = d.DefaultKcode;
    Pers = d.DefaultPers;
    Omschr = d.DefaultOmschr;
    Uren = (EndDT - StartDt) * 24.0;
    kilometers = Onkost = intern = extern_ = KostTot = 0;
    return true;
}

bool TTAVOinput::IsEmptyGuid(const QString& Aguid)
{
    return Aguid.isEmpty() || Aguid == TGuidEx::EmptyGuidstr();
}

// The identifier only tells a new entry from an existing one; no row is looked up, so the dataset
// must already stand on it. False covers both a missing dataset, which leaves the values alone,
// and a new entry, which sets them.
bool TTAVOinput::DBRead(const QString& NewID)
{
    if (!m_dataset) {
        ShowMessage(QStringLiteral("Dataset TAVOinput not assigned"));
        return false;
    }
    if (IsEmptyGuid(NewID)) {
        // a new entry never goes without its own key
        SetDefaults(TGuidEx::NewGuidStr());
        return false;
    }
    return DataSetToValues();
}

namespace {

struct Column
{
    const char* name;
    enum Kind { Text, Date, Number } kind;
};
// The order is a contract: the pointer arrays in DataSetToValues and the list in ValuesToDataSet
// go by these positions. The numbers start at 7, so "km" at 8 reaches numbers[1], kilometers.
constexpr Column kColumns[] = {
    {"tavoid", Column::Text},   {"startdt", Column::Date},  {"einddt", Column::Date},
    {"prnr", Column::Text},     {"kcode", Column::Text},    {"pers", Column::Text},
    {"omschr", Column::Text},   {"uren", Column::Number},   {"km", Column::Number},
    {"onkost", Column::Number}, {"intern", Column::Number}, {"extern", Column::Number},
    {"kosttot", Column::Number}};

} // namespace

bool TTAVOinput::DataSetToValues()
{
    if (!m_dataset)
        return false;
    QString* texts[] = {&tavoID, nullptr, nullptr, &Prnr, &Kcode, &Pers, &Omschr};
    TDateTime* dates[] = {nullptr, &StartDt, &EndDT};
    double* numbers[] = {&Uren, &kilometers, &Onkost, &intern, &extern_, &KostTot};
    int i = 0;
    for (const Column& c : kColumns) {
        Field* f = m_dataset->FindField(QString::fromLatin1(c.name));
        if (f) {
            if (c.kind == Column::Text)
                *texts[i] = f->AsString();
            else if (c.kind == Column::Date)
                *dates[i] = f->IsNull() ? TDateTime() : TDateTime::fromQDateTime(f->AsDateTime());
            else
                *numbers[i - 7] = f->AsFloat();
        }
        // Counted for a missing column too, or the later ones would land in the wrong members.
        ++i;
    }
    return true;
}

bool TTAVOinput::ValuesToDataSet()
{
    if (!m_dataset)
        return false;
    const QVariant values[] = {tavoID,
                               StartDt.toQDateTime(),
                               EndDT.toQDateTime(),
                               Prnr,
                               Kcode,
                               Pers,
                               Omschr,
                               Uren,
                               kilometers,
                               Onkost,
                               intern,
                               extern_,
                               KostTot};
    try {
        int i = 0;
        for (const Column& c : kColumns) {
            if (Field* f = m_dataset->FindField(QString::fromLatin1(c.name)))
                f->SetValue(values[i]);
            ++i;
        }
    } catch (const DatasetError& e) {
        ShowMessage(e.Message());
        return false;
    }
    return true;
}

bool TTAVOinput::DBWrite()
{
    if (!m_dataset)
        return false;
    const DatasetState state = m_dataset->State();
    if (state != DatasetState::Edit && state != DatasetState::Insert) {
        Field* id = m_dataset->FindField(QStringLiteral("tavoid"));
        const QString current = (id && !m_dataset->IsEmpty()) ? id->AsString() : QString();
        // An empty dataset has no row to edit, so it gets an append even when the entry's key is
        // empty as well.
        if (current != tavoID || m_dataset->IsEmpty()) {
            if (!m_dataset->Append())
                return false;
        } else if (!m_dataset->Edit()) {
            return false;
        }
    }
    ValuesToDataSet();
    return true;
}

double TTAVOinput::Getperiode() const
{
    // An hour and twenty minutes is 5.3333 quarters, rounded to 5.33, which gives 1.3325 hours.
    return SimpleRoundTo((EndDT - StartDt) * 4.0 * 24.0, -2) / 4.0;
}

void TTAVOinput::Setperiode(double uren)
{
    EndDT = StartDt + uren / 24.0;
}

bool TTAVOinput::Recalculate()
{
    // Comes first, as each amount uses it. Two hours, 10 km and 5 of expenses give 106.90 internal
    // and total, and 120 external.
    Uren = Getperiode();
    intern = Uren * RateInternHour + kilometers * RateKm + Onkost;
    extern_ = Uren * RateExternHour;
    KostTot = Onkost + (Uren * RateInternHour + kilometers * RateKm);
    return true;
}

QString TTAVOinput::Asstring() const
{
    const TFormatSettings& fs = FormatSettings();
    return QStringList{tavoID,
                       fs.formatDateTime(QStringLiteral("yyyymmdd hh:nn"), StartDt),
                       Prnr,
                       Kcode,
                       Omschr,
                       fs.floatToStr(Uren),
                       fs.floatToStr(kilometers),
                       fs.floatToStr(Onkost)}
        .join(u';');
}

} // namespace tavo
