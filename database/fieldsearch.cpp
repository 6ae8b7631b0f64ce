/*
 * Turns a typed search text into a filter over the checked columns of a dataset and switches that
 * filter on. The check list and the field list are filled together from a dataset; the check list
 * can be reordered, so its items point into the field list by field index. A search splits the
 * text into terms, builds a condition per term, joins the conditions, and installs a row check
 * when a term holds a wildcard character. The same row matching also serves the record filter,
 * which works without any filter text. Both lists must be filled before checks are set by name,
 * stored or read back.
 */
#include "database/fieldsearch.h"

#include "foundation/datasetroutines.h"
#include "platform/inifile.h"
#include "platform/userinteraction.h"

#include <QRegularExpression>

namespace tavo {

namespace {

constexpr int kSecondTermMax = 255;

// Decides which fields start out checked and which are compared by substring in RowMatchesTerm.
bool isTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo || type == FieldType::WideString ||
           type == FieldType::WideMemo;
}

// Smallint and Largeint are not included, so RowMatchesTerm does not compare a numeric term with
// fields of those types.
bool isIntegerType(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::AutoInc;
}

// Types outside this set are listed with an empty value and unchecked in the field list.
bool hasValueText(FieldType type)
{
    return isTextType(type) || type == FieldType::Smallint || type == FieldType::Integer ||
           type == FieldType::AutoInc || type == FieldType::Largeint || type == FieldType::Float ||
           type == FieldType::BCD || type == FieldType::Date || type == FieldType::DateTime;
}

// Keeps an apostrophe inside the quoted literal that createfilter writes: o'neil becomes o''neil.
QString quoted(const QString& text)
{
    QString v = text;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return v;
}

} // namespace

TSearchTerms SplitSearchText(const QString& text)
{
    TSearchTerms terms;
    const QString s = StripQuotes(text);
    // The blank is looked for first and wins over a comma: "a, b" is cut at index 2 into "a," and
    // "b", joined by And. Only a text without a blank, such as "a,b", reaches the comma and
    // becomes Or.
    int at = int(s.indexOf(QLatin1Char(' ')));
    if (at >= 0) {
        terms.join = TSearchJoin::And;
    } else {
        at = int(s.indexOf(QLatin1Char(',')));
        if (at >= 0)
            terms.join = TSearchJoin::Or;
    }
    if (terms.join == TSearchJoin::None) {
        terms.first = s;
        return terms;
    }
    terms.first = s.left(at);
    terms.second = s.mid(at + 1, kSecondTermMax);
    return terms;
}

// Indexes outside the dataset are skipped, so a check list filled from a wider dataset does no
// harm here. The result stays empty when no index is usable, and callers test for that.
QString TermFilter(Dataset& dataset, const std::vector<int>& fieldIndexes, const QString& term)
{
    QString filter;
    for (int i : fieldIndexes)
        if (i >= 0 && i < dataset.FieldCount())
            AddLikeFilter(filter, dataset, dataset.Fields(i)->FieldName(), term);
    return filter;
}

bool TermHasWildcards(const QString& term)
{
    return term.contains(QLatin1Char('%')) || term.contains(QLatin1Char('_'));
}

bool RowMatchesTerm(const Dataset& dataset, const std::vector<int>& fieldIndexes, const QString& term)
{
    // Every string contains the empty string, so without this test any non-null text field would
    // match.
    if (term.isEmpty())
        return false;
    bool isNumber = false;
    // A failed conversion yields 0; isNumber keeps a term like "abc" from matching integer fields
    // that hold 0.
    const int number = term.trimmed().toInt(&isNumber);
    for (int i : fieldIndexes) {
        if (i < 0 || i >= dataset.FieldCount())
            continue;
        const Field* f = dataset.Fields(i);
        if (f->IsNull())
            continue;
        if (isTextType(f->DataType()) && f->AsString().contains(term, Qt::CaseInsensitive))
            return true;
        if (isIntegerType(f->DataType()) && isNumber && f->AsInteger() == number)
            return true;
    }
    return false;
}

// The test comes before anything is stored, so after a refused call the previously remembered
// dataset stays in use as well.
void TFieldSearch::InitChklistbox(Dataset* Adataset)
{
    if (!Adataset || !Adataset->Active()) {
        ShowMessage(QStringLiteral("TFormDBTextSearch.InitChklistbox(Adataset):Adataset"));
        return;
    }
    m_dataset = Adataset;
    DataSetFields2Chklistbox(*Adataset);
    ListViewFieldsFill(*Adataset);
}

// Rebuilds the list from nothing: earlier checks, selections and moved positions are lost. The
// loop position is stored as FieldIndex, which is what ties an item to its field after a move.
void TFieldSearch::DataSetFields2Chklistbox(const Dataset& Adataset)
{
    CheckListBoxFilter.clear();
    for (int i = 0; i < Adataset.FieldCount(); ++i) {
        const Field* f = Adataset.Fields(i);
        CheckListBoxFilter.push_back({f->DisplayName(), i, isTextType(f->DataType()), false});
    }
}

// Entry i describes field i, and this list must keep that order: CheckBoxCheckOn and
// CheckedFieldNames look names up in it by field index.
void TFieldSearch::ListViewFieldsFill(const Dataset& Adataset)
{
    ListViewDBFields.clear();
    for (int i = 0; i < Adataset.FieldCount(); ++i) {
        const Field* f = Adataset.Fields(i);
        TDBFieldListItem item;
        item.Fieldname = f->FieldName();
        item.Fielddisplaylabel = f->DisplayLabel();
        item.FieldType = f->DataType();
        const bool known = hasValueText(f->DataType());
        // A value is read only when there is a current row to read it from.
        item.FieldValueStr = known && !Adataset.IsEmpty() ? f->AsString() : QString();
        item.Checked = known;
        ListViewDBFields.push_back(item);
    }
}

// For the term Ab'c and a checked field naam the result is LOWER(naam) like '%ab''c%'; further
// fields follow after " or ". With nothing checked the result is empty. The result is cleared
// before the term is read, so the two must not be the same string.
void TFieldSearch::createfilter(Dataset& Adataset, QString& result, const QString& ASearchstr)
{
    m_dataset = &Adataset;
    result.clear();
    const QString term = quoted(ASearchstr.toLower());
    for (int i : CheckedFieldIndexes()) {
        if (i >= Adataset.FieldCount())
            continue;
        if (!result.isEmpty())
            result += QStringLiteral(" or ");
        result += QStringLiteral("LOWER(") + Adataset.Fields(i)->FieldName() + QStringLiteral(") like '%") +
                  term + QStringLiteral("%'");
    }
}

// Without a remembered dataset, or once it has been destroyed, LastFilter keeps its former text.
void TFieldSearch::BitBtn1Click()
{
    if (Dataset* ds = DataSet())
        createfilter(*ds, LastFilter, Edit1);
}

std::vector<int> TFieldSearch::CheckedFieldIndexes() const
{
    std::vector<int> out;
    for (const TFieldCheckItem& item : CheckListBoxFilter)
        if (item.Checked)
            out.push_back(item.FieldIndex);
    // Items may have been moved, so they are put back in field order; the filter text then does
    // not depend on how the list is arranged.
    std::sort(out.begin(), out.end());
    return out;
}

bool TFieldSearch::FieldChecked(int fieldIndex) const
{
    for (const TFieldCheckItem& item : CheckListBoxFilter)
        if (item.FieldIndex == fieldIndex)
            return item.Checked;
    return false;
}

QString TFieldSearch::CheckedColumnsLikeFilter(Dataset& dataset, const QString& term) const
{
    return TermFilter(dataset, CheckedFieldIndexes(), term);
}

// The terms are handled one after the other, so Edit1 ends up holding the last one used. A
// trailing separator, as in "jan,", leaves the second term empty and the text is treated as a
// single term.
QString TFieldSearch::SearchFilter(Dataset& dataset, const QString& searchText)
{
    const TSearchTerms terms = SplitSearchText(searchText);
    Memo1.clear();
    Edit1 = terms.first;
    QString filter = CheckedColumnsLikeFilter(dataset, terms.first);
    if (terms.join != TSearchJoin::None && !terms.second.isEmpty()) {
        Memo1.clear();
        Edit1 = terms.second;
        const QString second = CheckedColumnsLikeFilter(dataset, terms.second);
        // A term that gives no condition matches nothing, as a whole filter does.
        const QString a = filter.isEmpty() ? QStringLiteral("FALSE") : filter;
        // FALSE keeps the join meaningful: under Or the other term alone decides, under And no row
        // passes.
        const QString b = second.isEmpty() ? QStringLiteral("FALSE") : second;
        // When neither term gives a condition the filter stays empty, and
        // DatasetSearchMultipleWords then leaves filtering off.
        if (filter.isEmpty() && second.isEmpty())
            filter.clear();
        else
            filter = QStringLiteral("(") + a +
                     (terms.join == TSearchJoin::Or ? QStringLiteral(") OR (") : QStringLiteral(") AND (")) +
                     b + QStringLiteral(")");
    }
    return filter;
}

// Filtering is switched off first and on again only when the new text and its row check are in
// place. A false result means either a refused filter or an empty one; only the refusal shows
// messages.
bool TFieldSearch::DatasetSearchMultipleWords(Dataset& dataset, const QString& AsearchWord)
{
    m_dataset = &dataset;
    dataset.SetFiltered(false);
    const QString filter = SearchFilter(dataset, AsearchWord);
    Filterresult = filter;
    InstallLiteralCheck(dataset, SplitSearchText(AsearchWord), filter);
    dataset.SetFilterOptions(dataset.GetFilterOptions() | foCaseInsensitive);
    // A refused text short-circuits, so SetFiltered is not called to switch on a filter that was
    // not accepted.
    if (!dataset.SetFilter(filter) || !dataset.SetFiltered(!filter.isEmpty())) {
        ShowMessage(dataset.FilterError());
        ShowMessage(QStringLiteral("Filtererror,tempstr:<") + filter + QStringLiteral(">"));
        ShowMessage(QStringLiteral("Filtererror:[") + dataset.Filter() + QStringLiteral("]"));
        dataset.SetFiltered(false);
        return false;
    }
    return dataset.Filtered();
}

// Columns without an item in the check list stay false, and a negative count gives an empty
// result.
std::vector<bool> TFieldSearch::BoldColumns(int fieldCount) const
{
    std::vector<bool> bold(size_t(qMax(0, fieldCount)), false);
    for (const TFieldCheckItem& item : CheckListBoxFilter)
        if (item.FieldIndex >= 0 && item.FieldIndex < fieldCount)
            bold[size_t(item.FieldIndex)] = item.Checked;
    return bold;
}

void TFieldSearch::CheckBoxCheckOn(const QString& AFieldnamesSet)
{
    static const QRegularExpression separators(QStringLiteral("[,; ]+"));
    // A run of separators counts as one, so "Naam; PLAATS" gives the two names naam and plaats.
    QStringList names = AFieldnamesSet.toLower().split(separators, Qt::SkipEmptyParts);
    for (TFieldCheckItem& item : CheckListBoxFilter) {
        const int f = item.FieldIndex;
        const QString name =
            f >= 0 && f < int(ListViewDBFields.size()) ? ListViewDBFields[size_t(f)].Fieldname : QString();
        // Each item is assigned, not just the matches, so earlier checks do not survive. An item
        // without an entry in the field list becomes unchecked.
        item.Checked = !name.isEmpty() && names.contains(name.toLower());
    }
}

void TFieldSearch::CheckBoxCheckAll(bool newcheck)
{
    for (TFieldCheckItem& item : CheckListBoxFilter)
        item.Checked = newcheck;
}

void TFieldSearch::CheckSelected(bool newcheck)
{
    for (TFieldCheckItem& item : CheckListBoxFilter)
        if (item.Selected)
            item.Checked = newcheck;
}

void TFieldSearch::CheckOnlyField(int fieldIndex)
{
    for (TFieldCheckItem& item : CheckListBoxFilter)
        item.Checked = item.FieldIndex == fieldIndex;
}

// The checks are cleared last because filling the check list checks the text fields. The
// remembered dataset is not changed.
void TFieldSearch::FillWithDisplayNames(const Dataset& dataset)
{
    DataSetFields2Chklistbox(dataset);
    ListViewFieldsFill(dataset);
    CheckBoxCheckAll(false);
}

// Appends to the given list without clearing it, in the order of the check list, whereas
// CheckedFieldNames follows field order.
void TFieldSearch::Filterfieldslist(QStringList& Astrings) const
{
    for (const TFieldCheckItem& item : CheckListBoxFilter)
        if (item.Checked)
            Astrings << item.Text;
}

QString TFieldSearch::CheckedFieldNames() const
{
    QStringList names;
    for (int i : CheckedFieldIndexes())
        if (i >= 0 && i < int(ListViewDBFields.size()))
            names << ListViewDBFields[size_t(i)].Fieldname;
    return names.join(QLatin1Char(','));
}

void TFieldSearch::ChecklistBoxItemMove(int Astep)
{
    int selected = -1;
    for (int i = 0; i < int(CheckListBoxFilter.size()); ++i)
        if (CheckListBoxFilter[size_t(i)].Selected) {
            if (selected >= 0)
                return; // more than one: which one moves is not clear
            selected = i;
        }
    // Without a selection, a step of +1 gives -1 + 1 = 0, a valid position; the test on selected
    // below is what stops that move.
    const int target = selected + Astep;
    if (selected < 0 || (Astep != -1 && Astep != 1) || target < 0 || target >= int(CheckListBoxFilter.size()))
        return;
    // Whole items change places, so the selection travels along and repeated calls keep moving the
    // same item.
    std::swap(CheckListBoxFilter[size_t(selected)], CheckListBoxFilter[size_t(target)]);
}

void TFieldSearch::Select(int item, bool selected)
{
    if (item >= 0 && item < int(CheckListBoxFilter.size()))
        CheckListBoxFilter[size_t(item)].Selected = selected;
}

void TFieldSearch::SelectChecked()
{
    for (TFieldCheckItem& item : CheckListBoxFilter)
        item.Selected = item.Checked;
}

// Fills the lists from this dataset when the check list is still empty, so the first record is
// already tested against the text fields. Memo1 grows by a line per call until SearchFilter clears
// it.
void TFieldSearch::FilterRecordOnStr(Dataset& DataSet, bool& Accept, const QString& ASearchstr)
{
    if (CheckListBoxFilter.empty()) {
        DataSetFields2Chklistbox(DataSet);
        ListViewFieldsFill(DataSet);
    }
    Caption = QStringLiteral("Last filter:");
    const QString word = ASearchstr.trimmed().toUpper().section(QLatin1Char(' '), 0, 0);
    QStringList names;
    for (int i : CheckedFieldIndexes())
        if (i < DataSet.FieldCount())
            names << DataSet.Fields(i)->FieldName();
    Accept = word.isEmpty() || RowMatchesTerm(DataSet, CheckedFieldIndexes(), word);
    // A passing record gives a line like "0 JAN/JAN o naam plaats", numbered by the lines already
    // present. The texts go in through one arg call, so a "%4" inside the search word is not
    // itself replaced.
    Memo1 << QStringLiteral("%1 %2/%3 %4 %5")
                 .arg(Memo1.size())
                 .arg(word, word, Accept ? QStringLiteral("o") : QStringLiteral("X"),
                      names.join(QLatin1Char(' ')));
}

void TFieldSearch::SaveCheckedFields(TCustomIniFile& ini, const QString& key) const
{
    ini.WriteString(QString::fromLatin1(kTextSearchSection), key, CheckedFieldNames());
}

// Works on the items already in the check list, so the lists must be filled first. False tells the
// caller that nothing was stored and the checks were left alone.
bool TFieldSearch::ReadCheckedFields(TCustomIniFile& ini, const QString& key)
{
    const QString section = QString::fromLatin1(kTextSearchSection);
    if (!ini.ValueExists(section, key))
        return false;
    CheckBoxCheckOn(ini.ReadString(section, key, QString()));
    return true;
}

void TFieldSearch::InstallLiteralCheck(Dataset& dataset, const TSearchTerms& terms, const QString& filter)
{
    // Must come before the handler is saved below; otherwise the previous search's own check would
    // be kept as the dataset's handler and the checks would pile up.
    RemoveLiteralCheck();
    if (!TermHasWildcards(terms.first) && !TermHasWildcards(terms.second))
        return;
    m_checkedOn = &dataset;
    m_previousCheck = dataset.OnFilterRecord;
    const std::vector<int> fields = CheckedFieldIndexes();
    // Fields, terms and filter are captured by value, so changing the checks later does not alter
    // a running search. For the term a_b the LIKE filter also accepts "axb"; this check drops that
    // row because it does not contain "a_b".
    dataset.OnFilterRecord = [previous = m_previousCheck, fields, terms, filter](Dataset& ds) {
        if (previous && !previous(ds))
            return false;
        if (ds.Filter() != filter)
            return true; // a later filter, not this search's
        const bool first = RowMatchesTerm(ds, fields, terms.first);
        // Follows the same one-term rule as SearchFilter; the two must agree, or the check would
        // drop rows that the filter means to keep.
        if (terms.join == TSearchJoin::None || terms.second.isEmpty())
            return first;
        const bool second = RowMatchesTerm(ds, fields, terms.second);
        return terms.join == TSearchJoin::Or ? first || second : first && second;
    };
}

// Does nothing to the dataset when no check is installed or the dataset is already destroyed, so
// it can be called repeatedly.
void TFieldSearch::RemoveLiteralCheck()
{
    if (Dataset* ds = m_checkedOn.data())
        ds->OnFilterRecord = m_previousCheck;
    m_checkedOn = nullptr;
    m_previousCheck = nullptr;
}

} // namespace tavo
