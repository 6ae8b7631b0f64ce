#pragma once

// The commands of the main grid's menu "Records wijzigen...": one field
// changed in every selected record at once (status letter, action holder,
// contact, theme, the current column, a placeholder date cleared, two fields
// swapped), and the project number of documents changed together with
// moving their files to the other project.

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

#include "settings/pathgetters.h"

namespace tavo {

class Dataset;
class GridDialogs;
class RecordFileServices;
class StatusServices;
class StreamRecordPanel;
class StreamServices;
class TDBGrid;
class TDatasetCallbacks;

// What the commands work with beyond the grid: the window's stream label,
// status line, record files and dialogs, the record panel, the main query's
// handlers (posting does not copy the record panel into the rows changed)
// and the paths of the project worked on (its project folders).
struct TFieldChangeParts
{
    StreamServices& streams;
    StatusServices& status;
    RecordFileServices& files;
    StreamRecordPanel& recordPanel;
    GridDialogs& dialogs;
    TDatasetCallbacks& callbacks;
    TPaths paths;
};

class TFieldChanges : public QObject
{
    Q_OBJECT
public:
    // The pick lists of the owner, theme and contact commands are the
    // record panel's boxes.
    TFieldChanges(TDBGrid* grid, const TFieldChangeParts& parts, QObject* parent = nullptr);

    // The menu "Records wijzigen..." with every command; the commands a
    // stream does not serve are hidden when the menu opens.
    QMenu* CreateMenu(QWidget* parent);
    // Shows the commands of the current stream.
    void UpdateForStream();

    // ---- the commands ----
    // `s` of every selected record := letter ("" for none).
    void SetStatusSelected(const QString& letter);
    void EditFieldOwnerClick();
    void DBGridFieldChangeToClick();
    void DBGridFieldChangeThemeClick();
    void DBGridFieldChangePrnrClick();
    void EditFieldCurrent();
    void ActionClearNullDateExecute();
    void DBGridSelectedSwapfields(const QString& fieldname1, const QString& fieldname2);

private:
    Dataset* dataset() const;
    QString stream() const;
    void userinfo(const QString& text) const;
    QString currentText(const QString& field) const;
    bool pick(const QString& caption, const QString& prompt, const QString& def, const QStringList& items,
              QString& value) const;
    void setSelected(const QString& field, const QString& value);
    // The action of a command and the streams it serves.
    QAction* command(QMenu* menu, const QString& name, const QString& caption,
                     const std::function<bool(const QString&)>& serves, const std::function<void()>& run);

    QPointer<TDBGrid> m_grid;
    TFieldChangeParts m_parts;
    StreamServices& m_streams;
    StatusServices& m_status;
    RecordFileServices& m_files;
    StreamRecordPanel& m_recordPanel;
    QList<QPair<QAction*, std::function<bool(const QString&)>>> m_commands;
};

} // namespace tavo
