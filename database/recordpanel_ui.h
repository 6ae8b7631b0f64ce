#pragma once

// The record panel StringGridDB beside the main grid: the current record of
// the main query as a two-column list (field label, value), edited in place
// while the query is in edit or insert state, with pick boxes over the
// document registers' rows that have a vocabulary (type letter, project,
// status, action holder, contact, theme) and a check list for the option
// letters of contacts and projects. What is typed reaches the record when
// the panel is left or the record is posted (the post handler takes Cells()).
//
// The stream query reaches it as its StreamRecordPanel. Other features use
// it through this small interface: Showrecord after they moved the record,
// Cell/SetCell for a row's value, StringGridDBToDataset to write the panel
// into a dataset, StringGridDBPutFilename to fill a new document from a file
// name, StringGridDBSetEditState around an import.

#include "database/recordpanel.h"
#include "database/streamrecordpanel.h"
#include "platform/dataset.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QListWidget;
class QTableWidget;

namespace tavo {

class TGridSelection;
class StatusServices;
class StreamServices;
class TProgramSettings;

class TRecordPanel : public QWidget, public StreamRecordPanel
{
    Q_OBJECT
public:
    // `settings`: the run's records it reads (the stream's editable
    // letters, the colours, the company's option lists); `window`: the
    // stream label and the text-search box; `status`: the status line and
    // the caption (experts see the stream query count there).
    TRecordPanel(const TProgramSettings& settings, StreamServices& window, StatusServices& status,
                 QWidget* parent = nullptr);

    void SetDataSet(Dataset* dataset);
    Dataset* DataSet() const { return m_dataset; }
    // The current record's values shown again whenever they change (a field
    // changed in the picked records, a post), whoever changed them; text
    // typed into the panel and not yet written to the row stays.
    void SetSelection(TGridSelection* selection);

    // ---- the rows ----
    // Rows for the current query: labels, empty values; nothing when closed.
    void StringGridDBinit();
    // The rows and the option list for the query just opened.
    void SetUpForQuery() override;
    // The grid's height: every row and its line.
    void StringGridDBHeight() override;
    // Column 1 from the current record.
    void Showrecord();
    // After a post: the selection has shown the posted values already,
    // unless text typed into the panel held them back; then they are shown
    // here, once.
    void ShowPostedRecord() override;
    int RowCount() const;
    QString Label(int row) const;
    QString Cell(int row) const;
    void SetCell(int row, const QString& value);
    QStringList Cells() const override;
    QStringList Labels() const override;
    // Whether row `row` may be edited on the current stream.
    bool RowEditable(int row) const;

    // ---- editing ----
    // Editing follows the dataset's state; off hides every pick box.
    void StringGridDBCheckState() override;
    bool Editing() const { return m_editing; }
    // A double click: the record into edit state when the navigator allows it.
    void StringGridDBDblClick();
    // The pick box or option list of the cell, when it has one.
    void StringGridDBSelectCell(int column, int row);
    // Leaving the panel: changed rows written into an appended record.
    void StringGridDBExit();
    // The value column written into the dataset's fields for every row whose
    // letter in `options` is upper-case (the dataset goes into edit first).
    void StringGridDBToDataset(Dataset& dataset, const QString& options);
    // Date, subject, contact (and type letter) from a file name.
    void StringGridDBPutFilename(const QString& fileName);
    // True: the main grid off, the contact cell selected and focused.
    void StringGridDBSetEditState(bool state);
    // A contact chosen elsewhere becomes the addressee ("aan") of the
    // incoming or outgoing record being edited; nothing otherwise.
    void SetAddressee(const QString& name);
    // A new record appended with its subject ("betr") and owner ("voor")
    // and written as on leaving the panel; false when the dataset is closed
    // or refuses the new record.
    bool AppendRecord(const QString& subject, const QString& owner);

    // ---- the boxes ----
    // The pick boxes and the option list are made when a cell first needs
    // one; until then their items are kept (BoxItems answers from them).
    // Makes them now when they are not made yet.
    void EnsureEditors();
    bool EditorsMade() const { return m_editorsMade; }
    void FillComboBoxesDB() override;
    void FillBox(const QString& boxName, Dataset& dataset, int fieldIndex) override;
    QStringList BoxItems(const QString& boxName) const override;
    void StringGridDBListboxInit();
    void HideEditors() override;
    // The status box's items (read with the user settings).
    void SetStatusItems(const QStringList& items);
    // The items of a pick box by name (the project and type lists of the
    // window's first showing).
    void SetBoxItems(const QString& boxName, const QStringList& items);

    QTableWidget* Grid() const { return m_grid; }

signals:
    // A pick box or the option list wrote into a cell.
    void cellWritten(int row);
    // The main grid to be enabled or disabled (an import being edited).
    void mainGridEnableRequested(bool enabled);
    // The status filter panel to be shown (a status X, Y or Z was chosen).
    void statusFilterRequested();
    // The contact search of the contacts panel to be set to all projects and
    // run for the contact (a mail item was dropped).
    void contactSearchRequested(const QString& contact);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* pickBox(const char* name, const QString& hint, int lines);
    void placeOver(QWidget* editor, int row);
    void showEditor(QWidget* editor, int row);
    void writeCurrent(const QString& text);
    bool datasetEditing() const;
    QString stream() const;
    int panelRows() const;
    void userinfo(const QString& text) const;
    // The row of the stream's "OPTIONS" field (its position in the dataset); -1: none.
    int optionsIndex() const;
    QString themeFolder() const;
    void ltExit();
    void optionsExit();
    QList<QWidget*> editors() const;
    void setOptionLines(const QStringList& lines);

    const TProgramSettings& m_settings;
    StreamServices& m_window;
    StatusServices& m_status;
    QPointer<Dataset> m_dataset;
    QTableWidget* m_grid = nullptr;
    QComboBox* m_prnr = nullptr;
    QComboBox* m_lt = nullptr;
    QComboBox* m_state = nullptr;
    QComboBox* m_own = nullptr;
    QComboBox* m_aan = nullptr;
    QComboBox* m_thema = nullptr;
    QListWidget* m_options = nullptr;
    // Until the editors are made: each box's items (by object name), whether
    // they came from a dataset column, and the option list's lines.
    struct PendingBox
    {
        QStringList items;
        bool fromDataset = false;
    };
    QHash<QString, PendingBox> m_pending;
    QStringList m_optionLines;
    bool m_editorsMade = false;
    bool m_editing = false;
    bool m_filling = false;
    QSet<int> m_dirty; // rows written since the record was shown
};

} // namespace tavo
