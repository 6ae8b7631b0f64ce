#pragma once

// The text search of the database tab: the search box ComboboxTextSearch
// narrows the rows of QueryTavo while the user types (500 ms after the last
// change), over the columns checked in the field search. Two terms with a
// comma between them are joined with OR ("OF"), two terms with a blank
// between them with AND ("EN"). Besides that: column filters, a hand-edited
// filter, the filter switch, "find next" over a column, and the filter as a
// link of the collection.
//
// Every filter is a client-side dataset filter (platform/filterexpr.h); the
// search text only ever becomes quoted literals of it.

#include "database/fieldsearch.h"
#include "database/streamservices.h"

#include "database/statustext.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

namespace tavo {

class Dataset;
class StreamGrid;
class TStreamQuery;
class TStreams;

inline constexpr const char* kTextSearchHint = "OF=Zoekterm1,Zoekterm2 EN=zoekterm1 Zoekterm2";
inline constexpr const char* kTextSearchTextHint = "<Zoekterm>";
inline constexpr const char* kColumnFilterTextHint = "<Kies uit Dropdown>";
inline constexpr int kTextSearchDelayMs = 500;
inline constexpr int kTextSearchDropDownCount = 20;

// "?" + stream + ":" + filter or search text: a collection node with this
// link runs the stream again with that search.
QString CollectionFilterLink(const QString& stream, const QString& text);
// The search text of a pasted link: the part after the last "/" without its
// file extension.
QString TavolinkSearchText(const QString& link);

// What the search asks of the window: the field search dialog, the preview
// and the collection tree.
class TextSearchWindow
{
public:
    virtual ~TextSearchWindow() = default;
    // The field search dialog shown modally over the search box; true on OK.
    virtual bool ShowFieldSearchDialog() = 0;
    // The preview action: its state and setting it.
    virtual bool PreviewShown() const = 0;
    virtual void SetPreviewShown(bool shown) = 0;
    // The collection tree: whether it is visible with a focused node, a node
    // inserted after the focused one (and focused), the focused node's link
    // replaced.
    virtual bool CollectionHasFocusedNode() const = 0;
    virtual void CollectionInsertAfterFocused(const QString& title, const QString& link) = 0;
    virtual void CollectionReplaceFocusedLink(const QString& link) = 0;
};

class TTextSearch : public QObject
{
    Q_OBJECT
public:
    TTextSearch(TStreamQuery& query, const StreamWindowParts& services, StreamGrid& grid,
                TFieldSearch& fieldSearch, TextSearchWindow& window, QObject* parent = nullptr);
    ~TTextSearch() override;

    // The grid's columns, current cell and sort mark are the grid's; the
    // filter switch and the search box's hint follow filterSwitchShown and
    // textHintChanged.

    TFieldSearch& FieldSearch() const { return m_fieldSearch; }
    QTimer* TimerZoek() const { return m_timer; }
    bool FilterSwitchChecked() const { return m_filterSwitch; }
    QString TextHint() const { return m_textHint; }

    // ---- typing ----
    // Every change of the search text restarts the timer.
    void ComboboxTextSearchChange();
    // A key down in the search box: the time of the last key.
    void ComboboxTextSearchKeyDown();
    // Seconds since the epoch of the last key down in the search box.
    double LastInputTime() const { return m_lastInputTime; }
    // The timer fired: a leading blank removed, the search run, the time
    // in the status line.
    void TimerZoekTimer();

    // ---- searching ----
    // The search text turned into a filter over the checked columns and set
    // on QueryTavo; the filter switch ends checked.
    void ComboboxTextSearchGo();
    // The filter set on the dataset, case-insensitive, on when not empty;
    // true when the dataset is filtered afterwards. A filter the dataset
    // refuses is reported and switched off.
    bool DatasetFilterSetGo(Dataset& ADataset, const QString& Afilter);
    // Filters on one column's value; asks the user first when `userinput`.
    void FilterColumn(int AcolumnIndex, const QString& Avalue, bool userinput);
    // "Filter Kolom": the selected column on the current record's value.
    void ActionFilterColumnExecute();
    void FilterReset();
    // "FilterEdit": the filter edited by hand; false when cancelled or failed.
    bool ActionFilterEditExecute();
    // The filter switch set by the user.
    void ActionFilterSwitchExecute(bool checked);
    // Double click on the search box: the search text edited in the dialog.
    void ComboboxTextSearchDblClick();

    // ---- find next ----
    // From the current record on, the first record whose value in the
    // column holds the search text (ignoring case) and is not equal to it.
    void Zoekverder();
    // "Verder": from the next record (the first when at the end).
    void ActionVerderExecute();

    // ---- links ----
    // "Plak Tavolink en zoek": the link's name becomes the search text.
    void PasteToTextSearch(const QString& clipboardText);
    // "Filter naar collectie" and "Filter vervangen in collectie".
    void ActionVTFilterImportExecute();
    void ActionVTFilterReplaceExecute();

    // ---- the field search dialog's part in a fetch ----
    // Its check list filled from the dataset (the stored columns of the
    // stream checked), the column titles set, its memo emptied.
    void FieldSearchDialogFill(Dataset& dataset);
    // The checked columns kept for the current stream in the user's
    // settings file, and read back.
    void StoreCheckedColumns();
    bool RestoreCheckedColumns();
    // The column titles set from the checked columns.
    void SetColumnFonts();

signals:
    // The filter switch ActionFilterSwitch to be shown checked or not.
    void filterSwitchShown(bool checked);
    // The search box's text hint.
    void textHintChanged(const QString& hint);

private:
    TStatusSuffix m_timeSuffix;
    Dataset& query() const;
    QString settingsFile() const;
    void showFilterSwitch(bool checked);
    void setTextHint(const QString& hint);
    void filterInfo();

    TStreamQuery& m_query;
    StreamWindowParts m_services;
    StreamGrid& m_grid;
    TFieldSearch& m_fieldSearch;
    TextSearchWindow& m_window;
    QTimer* m_timer = nullptr;
    QString m_filterAtTyping; // the grid's filter at the last keystroke
    bool m_filterSwitch = false;
    QString m_textHint = QString::fromLatin1(kTextSearchTextHint);
    double m_lastInputTime = 0;
};

// Plugs the text search into the stream query (the field search part of a
// fetch) and the stream switching (rerunning the search).
void ConnectTextSearch(TTextSearch& search, TStreamQuery& query, TStreams& streams);

} // namespace tavo
