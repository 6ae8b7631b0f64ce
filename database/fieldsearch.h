#pragma once

// The field search: which columns of a dataset a text search covers, and the
// filters built over them. TFieldSearch holds the check list (one item per
// field, showing the field's display name) and the field list without any
// widget; the dialog TFormDBTextSearch (fieldsearch_ui.h) shows it.
//
// Every search term becomes a quoted literal of a client-side filter
// (platform/filterexpr.h); nothing here reaches the database.

#include "platform/dataset.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tavo {

class TCustomIniFile;

// One field of the dataset as the field list shows it.
struct TDBFieldListItem
{
    QString Fieldname;
    QString Fielddisplaylabel;
    tavo::FieldType FieldType = tavo::FieldType::Unknown;
    QString FieldValueStr; // the field's text when the list was filled
    QString FieldStrings;  // empty
    bool Checked = false;
};

// One item of the check list. An item keeps the field it stands for when it
// is moved up or down.
struct TFieldCheckItem
{
    QString Text; // the field's display name
    int FieldIndex = -1;
    bool Checked = false;
    bool Selected = false;
};

// How the two terms of a search text are joined.
enum class TSearchJoin { None, And, Or };

// A search text cut into its terms: at the first blank into two terms joined
// by AND; otherwise at the first comma into two terms joined by OR;
// otherwise one term. Quotes are removed first. The second term is the rest
// after the separator (at most 255 characters), further blanks and commas
// included.
struct TSearchTerms
{
    QString first;
    QString second;
    TSearchJoin join = TSearchJoin::None;
};
TSearchTerms SplitSearchText(const QString& text);

// The filter of one term over the given fields: for each field, joined by
// " or ", " (field like '%term%')" for a text field and " (field= n)" for an
// integer field when the term is an integer. Quotes in the term are doubled.
QString TermFilter(Dataset& dataset, const std::vector<int>& fieldIndexes, const QString& term);

// Whether the current row of the dataset holds the term in one of the fields
// as the term filter reads it, with every character of the term taken
// literally ("%" and "_" too), ignoring letter case.
bool RowMatchesTerm(const Dataset& dataset, const std::vector<int>& fieldIndexes, const QString& term);

// True when the term holds a character a LIKE pattern reads as a wildcard.
bool TermHasWildcards(const QString& term);

class TFieldSearch
{
public:
    // The check list and the field list.
    std::vector<TFieldCheckItem> CheckListBoxFilter;
    std::vector<TDBFieldListItem> ListViewDBFields;
    // The term being searched (Edit1 of the dialog).
    QString Edit1;
    // The trace lines (the hidden memo).
    QStringList Memo1;
    // The filter last built by DatasetSearchMultipleWords.
    QString Filterresult;
    // The filter last built by the OK button.
    QString LastFilter;
    // The dialog's caption ("Zoek"; "Last filter:" after a record filter).
    QString Caption = QStringLiteral("Zoek");

    // The dataset last used to fill or to filter; nullptr when none or gone.
    Dataset* DataSet() const { return m_dataset.data(); }

    // With an open dataset: remembers it, fills the check list and the field
    // list. With none or a closed one: the message
    // "TFormDBTextSearch.InitChklistbox(Adataset):Adataset", lists unchanged.
    void InitChklistbox(Dataset* Adataset);
    // The display name of every field; text fields checked.
    void DataSetFields2Chklistbox(const Dataset& Adataset);
    void ListViewFieldsFill(const Dataset& Adataset);

    // The lower-case LIKE filter of the term over the checked fields.
    void createfilter(Dataset& Adataset, QString& result, const QString& ASearchstr);
    // The OK button: the filter of Edit1 over the remembered dataset becomes
    // the last filter.
    void BitBtn1Click();

    // The field indexes of the checked items, in field order.
    std::vector<int> CheckedFieldIndexes() const;
    bool FieldChecked(int fieldIndex) const;
    // The term filter over the checked fields.
    QString CheckedColumnsLikeFilter(Dataset& dataset, const QString& term) const;
    // The search filter of a text (one or two terms) over the checked fields.
    QString SearchFilter(Dataset& dataset, const QString& searchText);

    // The search filter of the text over the checked fields set on the
    // dataset, case-insensitive, on when not empty. A filter the dataset
    // refuses: the error messages and the filter off. True when the dataset
    // is filtered afterwards.
    bool DatasetSearchMultipleWords(Dataset& dataset, const QString& AsearchWord);

    // Per field index: whether its column title is drawn bold (checked).
    std::vector<bool> BoldColumns(int fieldCount) const;

    // Checks exactly the items whose field name is one of the names of the
    // set (separated by commas, semicolons or blanks; letter case ignored).
    void CheckBoxCheckOn(const QString& AFieldnamesSet);
    void CheckBoxCheckAll(bool newcheck);
    // "Check Selectie": every selected item gets the check state.
    void CheckSelected(bool newcheck);
    // Checks only the item of one field.
    void CheckOnlyField(int fieldIndex);
    // Every item checked or not: only the display names, all unchecked.
    void FillWithDisplayNames(const Dataset& dataset);
    // The texts of the checked items.
    void Filterfieldslist(QStringList& Astrings) const;
    // The field names of the checked items joined by ",".
    QString CheckedFieldNames() const;

    // Moves the single selected item one place (up -1, down +1); nothing at
    // the ends or without a selection.
    void ChecklistBoxItemMove(int Astep);
    void Select(int item, bool selected = true);
    // The selection follows the checks (shown).
    void SelectChecked();

    // Record filter: with a search text, the record passes when the first
    // word of the text is in one of the checked fields of the record; with
    // an empty text every record passes. A trace line goes to Memo1.
    void FilterRecordOnStr(Dataset& DataSet, bool& Accept, const QString& ASearchstr);
    void FilterRecord(Dataset& DataSet, bool& Accept) { FilterRecordOnStr(DataSet, Accept, Edit1); }

    // The checked field names under the key in [TextSearch] of the ini file,
    // and back (an absent key leaves the checks as they are).
    void SaveCheckedFields(TCustomIniFile& ini, const QString& key) const;
    bool ReadCheckedFields(TCustomIniFile& ini, const QString& key);

    // A LIKE pattern reads "%" and "_" in a term as wildcards. When a term
    // holds one, a record check on the dataset passes only the rows that
    // hold the terms literally (in the checked fields, joined as the terms
    // are); it runs after the dataset's own record check, if any. The check
    // belongs to the search whose filter text is `filter`: under any other
    // filter the dataset gets later, it passes every row. Any check
    // installed before is removed first; without wildcards none is installed.
    void InstallLiteralCheck(Dataset& dataset, const TSearchTerms& terms, const QString& filter);
    void RemoveLiteralCheck();
    bool LiteralCheckInstalled() const { return !m_checkedOn.isNull(); }

private:
    QPointer<Dataset> m_dataset;
    QPointer<Dataset> m_checkedOn;
    std::function<bool(Dataset&)> m_previousCheck;
};

inline constexpr const char* kTextSearchSection = "TextSearch";

} // namespace tavo
