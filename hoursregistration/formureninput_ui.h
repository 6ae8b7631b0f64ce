#pragma once

// The main window of the hours registration: the week of one employee in a
// planner, the project and cost code to book on, the amounts of an entry, the
// week's totals in the status bar. Entries are stored through the hours
// record and the database module; the planner only shows them.

#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/hoursrecord.h"

#include <QElapsedTimer>
#include <QMainWindow>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace tavo {

class TWeekPlanner;
class DatasetModel;

class TFormUrenInput : public QMainWindow
{
    Q_OBJECT
public:
    // `userInitials`: the initials of the user's settings.
    TFormUrenInput(TDataModuleUrenDAC& module, const QString& userInitials, QWidget* parent = nullptr);
    ~TFormUrenInput() override;

    // Fills the lists and shows the user's (or chosen employee's) week of
    // `date`. Called once the connection is open.
    void Start(const QDate& date);

    bool ManagementMode() const { return m_management; }
    bool ReadOnly() const { return m_readOnly; }
    QString EmployeeStatusText() const { return m_employeeStatus; }
    TTAVOinput& CurrentInput() { return m_input; }
    TWeekPlanner* Planner() const { return m_planner; }

    // The employee and week shown.
    void EmployeesFill();
    void EmployeeSelect(const QString& pers);
    void ShowWeekOf(const QDate& date);
    void QueryUrenOpgvUpdate();
    void UpdateHeaders();
    void SumHoursToStatusBar();
    void SetPositions(int positions);

    // Entries.
    void ActionAddOpgvExecute();
    bool DBPlanner1ItemInsert(int position, int fromCell, int toCell);
    bool ItemChanged(const QString& id, int position, int beginCell, int endCell);
    bool ItemDelete(const QString& id);
    // "Wijzigingen verwerken": the boxes and edits into the selected entry.
    bool SpeedButtonUpdateClick();
    // The amounts dialog of an entry; on OK the entry is stored.
    bool DBPlanner1ItemDblClick(const QString& id);
    void loginfo(const QString& text);

    // The window's place in the user's roaming settings file of the program
    // (read at start, written at close; nothing while the file is missing).
    QString PlacementFile;

    // Reconnects and reloads what the window shows: at activation with the
    // connection closed, and after a lost connection.
    void Databaseopen();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void fillProjects();
    void fillKcodes();
    void rowsToItems();
    void hoursGridColumns();
    void beforePost(Dataset& ds);
    void currentEntryToEdits();
    void itemFocus(const QString& id);
    bool locateEntry(const QString& id);
    TDateTime cellMoment(int position, int cell) const;
    QString firstWord(const QString& text) const;
    void showTimed(const QString& text);

    TDataModuleUrenDAC& m_dm;
    QString m_userInitials;
    TTAVOinput m_input;
    bool m_management = false;
    bool m_readOnly = true;
    QString m_employeeStatus;
    QDate m_day; // the Monday shown
    bool m_reopening = false;
    QElapsedTimer m_lastReopen; // a failed reopen is not retried at every activation
    int m_positions = 7;

    QComboBox* m_pers = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QPlainTextEdit* m_log = nullptr;
    TWeekPlanner* m_planner = nullptr;
    QComboBox* m_prnr = nullptr;
    QComboBox* m_kcode = nullptr;
    QLineEdit* m_omschr = nullptr;
    QLineEdit* m_uren = nullptr;
    QLineEdit* m_km = nullptr;
    QLineEdit* m_onkost = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_update = nullptr;
    QString m_editingId; // the entry whose block has the focus
    QTableView* m_grid = nullptr;
    DatasetModel* m_model = nullptr;
    QLabel* m_panels[8] = {};
};

} // namespace tavo
