/*
 * Turns the text of the search box, a column value or a hand-edited expression into the filter of
 * the dataset behind the grid. Typing only restarts a timer; when it fires, the field search
 * builds a filter over the checked columns, and DatasetFilterSetGo sets it. A literal check
 * belonging to the filter is installed in the field search beforehand and removed when the filter
 * is reset or edited by hand. Code that sets the search text itself stops the timer afterwards if
 * no second search should follow. The filter switch and text hint are kept here and announced by
 * signals.
 */
#include "database/textsearch.h"

#include "database/streamgrid.h"
#include "database/streamquery.h"
#include "database/streams.h"
#include "database/streamservices.h"
#include "foundation/datasetroutines.h"
#include "foundation/dates.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/inifile.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"

#include <QFileInfo>

namespace tavo {

QString CollectionFilterLink(const QString& stream, const QString& text)
{
    // Stream "Projecten" with the text "brug" gives "?Projecten:brug".
    return QStringLiteral("?") + stream + QLatin1Char(':') + text;
}

QString TavolinkSearchText(const QString& link)
{
    // Without a "/" lastIndexOf gives -1, so mid starts at 0 and keeps the whole text. Only the
    // last extension goes: "x/plan.v2.pdf" becomes "plan.v2".
    QString name = link.mid(link.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

TTextSearch::TTextSearch(TStreamQuery& query, const StreamWindowParts& services, StreamGrid& grid,
                         TFieldSearch& fieldSearch, TextSearchWindow& window, QObject* parent)
    : QObject(parent), m_query(query), m_services(services), m_grid(grid), m_fieldSearch(fieldSearch),
      m_window(window)
{
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TimerZoek"));
    m_timer->setInterval(kTextSearchDelayMs);
    // One search per pause in typing: the timer stays quiet after firing until the next change
    // starts it again.
    m_timer->setSingleShot(true);
    // A command that set a filter of its own after the last keystroke (an
    // overview, a selection) is not undone by the late search.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (this->query().Filter() == m_filterAtTyping)
            TimerZoekTimer();
    });
}

TTextSearch::~TTextSearch()
{
    // The field search is held by reference and has to outlive this object, since the check is
    // taken out of it here.
    m_fieldSearch.RemoveLiteralCheck();
}

Dataset& TTextSearch::query() const
{
    return m_query.QueryTavo();
}

QString TTextSearch::settingsFile() const
{
    return m_services.settings.ThisUser.Get().UserIniFilename;
}

void TTextSearch::showFilterSwitch(bool checked)
{
    // Records and announces the state only; turning the dataset's filter on or off is left to the
    // caller.
    m_filterSwitch = checked;
    emit filterSwitchShown(checked);
}

void TTextSearch::setTextHint(const QString& hint)
{
    m_textHint = hint;
    emit textHintChanged(hint);
}

void TTextSearch::filterInfo()
{
    if (m_services.settings.Switches.ExpertMode)
        m_services.status.Userinfo(DatasetFilterInfo(query()));
}

void TTextSearch::SetColumnFonts()
{
    m_grid.SetBoldColumns(m_fieldSearch.BoldColumns(query().FieldCount()));
}

// ---- typing ----

void TTextSearch::ComboboxTextSearchChange()
{
    m_timer->stop();
    // Taken anew at each change, so the timeout compares against the filter in force at the last
    // one. If another command has replaced it by then, the pending search is dropped.
    m_filterAtTyping = query().Filter();
    m_timer->start();
}

void TTextSearch::ComboboxTextSearchKeyDown()
{
    m_lastInputTime = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

void TTextSearch::TimerZoekTimer()
{
    m_timer->stop();
    // A filter change posts the record being edited: a new record waiting
    // in the panel (a document before "Create", an import before "Confirm")
    // would be posted half made. The search runs when the user asks again.
    const DatasetState state = query().State();
    if (state == DatasetState::Insert || state == DatasetState::Edit)
        return;
    StopwatchStartNamed(QStringLiteral("TimerZoekTimer"));
    const QString text = m_services.window.TextSearchText();
    // The box is corrected and the timer restarted, yet the search below already runs with the
    // corrected text. If it sets a different filter, the restarted timer finds the filter changed
    // since it was noted and does nothing.
    if (text.startsWith(QLatin1Char(' '))) {
        ShowTimedMessage(QStringLiteral("DBMS can not handle <space> here\r\n<space> deleted"));
        qsizetype blanks = 0;
        while (blanks < text.size() && text.at(blanks) == QLatin1Char(' '))
            ++blanks;
        m_services.window.SetTextSearchText(text.mid(blanks));
        ComboboxTextSearchChange();
    }
    ComboboxTextSearchGo();
    m_services.status.Userinfo(
        m_timeSuffix.Append(m_services.status.UserinfoText(), QStringLiteral(" (%1)").arg(StopwatchSecs())));
}

// ---- searching ----

void TTextSearch::ComboboxTextSearchGo()
{
    Dataset& ds = query();
    // Filtering is off while the new filter is built and its literal check installed, so the old
    // filter does not run together with the new check. DatasetFilterSetGo turns it on again. An
    // inactive dataset gets an empty filter.
    ds.SetFiltered(false);
    const QString text = m_services.window.TextSearchText();
    const QString filter = ds.Active() ? m_fieldSearch.SearchFilter(ds, text) : QString();
    m_fieldSearch.InstallLiteralCheck(ds, SplitSearchText(text), filter);
    m_services.status.MemoLogAdd(filter);
    DatasetFilterSetGo(ds, filter);
    showFilterSwitch(true);
    filterInfo();
}

bool TTextSearch::DatasetFilterSetGo(Dataset& ADataset, const QString& Afilter)
{
    ADataset.SetFiltered(false);
    ADataset.SetFilterOptions(ADataset.GetFilterOptions() | foCaseInsensitive);
    // The second call is reached only if the expression was accepted. An empty filter switches
    // filtering off and returns false without a message, so false alone does not mean an error.
    if (!ADataset.SetFilter(Afilter) || !ADataset.SetFiltered(!Afilter.isEmpty())) {
        ShowMessage(ADataset.FilterError());
        m_services.status.Userinfo(DatasetFilterInfo(ADataset));
        m_services.status.MemoLogAdd(Afilter);
        ShowMessage(
            QStringLiteral("Filter Error \r\nFilter: %1\r\nTempstr: %2").arg(ADataset.Filter(), Afilter));
        ADataset.SetFiltered(false);
        return false;
    }
    return ADataset.Filtered();
}

void TTextSearch::FilterColumn(int AcolumnIndex, const QString& Avalue, bool userinput)
{
    Dataset& ds = query();
    StopwatchStartNamed(QStringLiteral("FilterColumn(%1)=%2").arg(AcolumnIndex).arg(Avalue));
    m_grid.ClearSortMark();
    const bool preview = m_window.PreviewShown();
    m_window.SetPreviewShown(false);

    // Filtering again on the value already in the search box takes the filter off, so the same
    // command works as a toggle. An empty value also reruns the stream's query.
    if (Avalue.isEmpty() || Avalue == m_services.window.TextSearchText()) {
        FilterReset();
        if (Avalue.isEmpty())
            m_query.research(m_services.window.StreamLabel());
        return;
    }

    m_services.files.SetRecordFilesVisible(false);
    m_services.status.Userinfo(QStringLiteral("Filter kolom op:") + Avalue + QLatin1Char('<'));
    // The grid column stands for the field it shows.
    int fieldIndex = -1;
    if (AcolumnIndex >= 0 && AcolumnIndex < m_grid.ColumnCount()) {
        if (const Field* f = ds.FindField(m_grid.ColumnFieldName(AcolumnIndex)))
            fieldIndex = f->Index();
    }
    if (!userinput && fieldIndex >= 0)
        m_services.window.FillTextSearchBox(ds, fieldIndex);

    m_services.window.SetTextSearchText(Avalue);
    m_timer->stop(); // the filter is set here, not by the typing timer
    m_fieldSearch.FillWithDisplayNames(ds);
    if (fieldIndex >= 0)
        m_fieldSearch.CheckOnlyField(fieldIndex);
    // Edit1 carries the value into the dialog and the user's edit back out. Without the dialog it
    // comes back unchanged.
    m_fieldSearch.Edit1 = Avalue;

    if (userinput && !m_window.ShowFieldSearchDialog()) {
        m_services.files.SetRecordFilesVisible(true);
        m_window.SetPreviewShown(preview);
        return;
    }
    const QString term = StripQuotes(m_fieldSearch.Edit1);
    // Differs when the user edited the value or StripQuotes removed quotes. The box then takes the
    // term really searched for, and the timer is stopped again because the text was set once more.
    if (term != Avalue) {
        m_services.window.SetTextSearchText(term);
        m_timer->stop();
    }

    QString filter;
    // An emptied term looks for records with an empty "thema", whichever column was chosen.
    // Datasets without that field get an empty filter and show their rows unfiltered.
    if (!term.isEmpty())
        filter = m_fieldSearch.CheckedColumnsLikeFilter(ds, term);
    else if (ds.FindField(QStringLiteral("thema")))
        filter = QStringLiteral("thema=''");
    m_services.status.MemoLogAdd(QStringLiteral("Filter= ") + filter);
    // The value goes in as one term and is not split as typed text is, so "Jansen, Piet" is not
    // taken as two terms joined by OR.
    TSearchTerms terms;
    terms.first = term;
    m_fieldSearch.InstallLiteralCheck(ds, terms, filter);
    DatasetFilterSetGo(ds, filter);
    // Follows the dataset's real state, so a refused or empty filter shows the switch off, whereas
    // ComboboxTextSearchGo shows it on regardless.
    showFilterSwitch(ds.Filtered());
    m_services.files.SetRecordFilesVisible(true);
    m_window.SetPreviewShown(preview);
    filterInfo();
    m_services.status.MemoLogAdd(DatasetFilterInfo(ds));
    SetColumnFonts();
    setTextHint(QString::fromLatin1(kColumnFilterTextHint));
}

void TTextSearch::ActionFilterColumnExecute()
{
    Dataset& ds = query();
    const int column = m_grid.SelectedColumn();
    if (!ds.Active() || ds.IsEmpty() || column < 0 || column >= m_grid.ColumnCount())
        return;
    const Field* f = ds.FindField(m_grid.ColumnFieldName(column));
    if (!f)
        return;
    // Passing true opens the dialog with the record's value filled in, unless that value is empty
    // or already in the search box, in which case FilterColumn resets the filter.
    FilterColumn(column, f->AsString(), true);
}

void TTextSearch::FilterReset()
{
    showFilterSwitch(false);
    // Only switches filtering off; the filter expression stays in the dataset, where the filter
    // switch and the filter editor can still pick it up.
    query().SetFiltered(false);
    m_fieldSearch.RemoveLiteralCheck();
    m_services.window.SetTextSearchText(QString());
    m_timer->stop(); // clearing the box is no new search
    SetColumnFonts();
    setTextHint(QString::fromLatin1(kTextSearchTextHint));
}

bool TTextSearch::ActionFilterEditExecute()
{
    Dataset& ds = query();
    QString filter = ds.Filter();
    if (!InputQuery(QStringLiteral("Edit Filter"), QStringLiteral("Filter:"), filter))
        return false;
    // The check was made for the terms of an earlier search and does not belong to a hand-written
    // expression. It is removed after the input is confirmed, so cancelling leaves the current
    // filter as it was.
    m_fieldSearch.RemoveLiteralCheck();
    try {
        DatasetSetFilter(ds, filter);
    } catch (const DatasetError&) {
        ShowTimedMessage(QStringLiteral("Filter failed:\r\n") + filter);
        return false;
    }
    return true;
}

void TTextSearch::ActionFilterSwitchExecute(bool checked)
{
    showFilterSwitch(checked);
    if (checked)
        ComboboxTextSearchChange();
    // The stored expression works at once, while the timer started above builds a new filter from
    // the search box shortly after. An empty expression is never switched on.
    query().SetFiltered(checked && !query().Filter().isEmpty());
}

void TTextSearch::ComboboxTextSearchDblClick()
{
    const QString text = m_services.window.TextSearchText();
    if (text != m_fieldSearch.Edit1)
        m_fieldSearch.Edit1 = text;
    const bool ok = m_window.ShowFieldSearchDialog();
    // Done before the result is looked at, so the column titles match the check list after a
    // cancel too.
    SetColumnFonts();
    if (!ok)
        return;
    StoreCheckedColumns();
    if (m_fieldSearch.Edit1 != m_services.window.TextSearchText())
        m_services.window.SetTextSearchText(m_fieldSearch.Edit1);
    // Setting the box may have started the timer; the search runs directly below and should not
    // run twice.
    m_timer->stop();
    ComboboxTextSearchGo();
}

// ---- find next ----

void TTextSearch::Zoekverder()
{
    Dataset& ds = query();
    const int column = m_grid.SelectedColumn();
    if (!ds.Active() || column < 0 || column >= m_grid.ColumnCount())
        return;
    const Field* f = ds.FindField(m_grid.ColumnFieldName(column));
    if (!f)
        return;
    const QString search = m_services.window.TextSearchText();
    const QString upper = search.toUpper();
    // Keeps the grid from following each record the loop passes; it is updated once at the end.
    ds.DisableControls();
    while (!ds.Eof()) {
        const QString value = f->AsString();
        // Searching for "brug" stops at "Brugge" and also at "Brug", since the second comparison
        // is case-sensitive, but passes over "brug" itself. Without a hit the loop ends at the end
        // of the dataset.
        if (value.toUpper().contains(upper) && value != search)
            break;
        ds.Next();
    }
    ds.EnableControls();
    m_grid.SetSelectedColumn(column);
}

void TTextSearch::ActionVerderExecute()
{
    Dataset& ds = query();
    if (!ds.Active())
        return;
    // Zoekverder tests the current record first, so without this step it would find the same hit
    // again. At the end of the dataset the search starts over from the first record.
    if (ds.Eof())
        ds.First();
    else
        ds.Next();
    Zoekverder();
}

// ---- links ----

void TTextSearch::PasteToTextSearch(const QString& clipboardText)
{
    if (clipboardText.isEmpty())
        return;
    m_services.window.SetTextSearchText(TavolinkSearchText(clipboardText));
    // Goes through the timer like typed text, so the search follows after the usual delay.
    ComboboxTextSearchChange();
}

void TTextSearch::ActionVTFilterImportExecute()
{
    if (!m_window.CollectionHasFocusedNode()) {
        ShowTimedMessage(QStringLiteral("Selecteer een item in de collectie"));
        return;
    }
    const QString text = m_services.window.TextSearchText();
    m_window.CollectionInsertAfterFocused(text, CollectionFilterLink(m_services.window.StreamLabel(), text));
}

void TTextSearch::ActionVTFilterReplaceExecute()
{
    if (!m_window.CollectionHasFocusedNode())
        return;
    const Dataset& ds = query();
    // An active filter expression is preferred to the search text, so a column filter or
    // hand-edited filter ends up in the link as well. ActionVTFilterImportExecute always takes the
    // search text.
    const QString text =
        ds.Filtered() && !ds.Filter().isEmpty() ? ds.Filter() : m_services.window.TextSearchText();
    m_window.CollectionReplaceFocusedLink(CollectionFilterLink(m_services.window.StreamLabel(), text));
}

// ---- the field search dialog's part in a fetch ----

void TTextSearch::FieldSearchDialogFill(Dataset& dataset)
{
    if (!dataset.Active())
        return;
    // The list has to be filled before the stored columns can be checked in it, and the titles are
    // set last because they show the result.
    m_fieldSearch.InitChklistbox(&dataset);
    RestoreCheckedColumns();
    SetColumnFonts();
    m_fieldSearch.Memo1.clear();
}

void TTextSearch::StoreCheckedColumns()
{
    const QString file = settingsFile();
    const QString stream = m_services.window.StreamLabel();
    // An empty check list is not written, so the columns stored earlier for this stream are kept.
    if (file.isEmpty() || stream.isEmpty() || m_fieldSearch.CheckListBoxFilter.empty())
        return;
    TIniFile ini(file);
    m_fieldSearch.SaveCheckedFields(ini, stream);
}

bool TTextSearch::RestoreCheckedColumns()
{
    const QString file = settingsFile();
    const QString stream = m_services.window.StreamLabel();
    // With no settings file yet, nothing is read and the check list stays as InitChklistbox left
    // it.
    if (file.isEmpty() || stream.isEmpty() || !QFileInfo::exists(file))
        return false;
    TIniFile ini(file);
    return m_fieldSearch.ReadCheckedFields(ini, stream);
}

void ConnectTextSearch(TTextSearch& search, TStreamQuery& query, TStreams& streams)
{
    // The dataset is asked for when the signal arrives, not when connecting. Naming the search as
    // context object ends the connection when it is destroyed, so the captured reference is not
    // used after that.
    QObject::connect(&query, &TStreamQuery::columnsSet, &search,
                     [&search, &query] { search.FieldSearchDialogFill(query.QueryTavo()); });
    QObject::connect(&streams, &TStreams::textSearchChangeRequested, &search,
                     &TTextSearch::ComboboxTextSearchChange);
}

} // namespace tavo
