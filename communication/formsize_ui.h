#pragma once

// TFormSize: remembers where the user left a window. It restores the
// window's position, size and maximised state at its first show and stores
// them when it closes, in an ini file, in the per-user registry stand-in (an
// ini file in the user's configuration folder) or in a database table; per
// form and optionally per user and computer. Sizes are stored in 96-dpi
// units so a window keeps its size across monitors of another density, and
// the window is kept on the desktop. Optionally the window snaps to the
// screen edges (Magnet), is dragged by its whole client area (DragAlways) and
// follows the main window's monitor (FollowMainForm).

#include "communication/formsize.h"
#include "platform/dataset.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <stdexcept>

class QWidget;

namespace tavo {

class TFormSize;

class EFormSizeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The table fields of the database location; an empty name leaves that
// value out.
struct TDataBinding
{
    QString FieldPosX;
    QString FieldPosY;
    QString FieldSizeWidth;
    QString FieldSizeHeight;
    QString FieldFormName;
    QString FieldUser;
    QString FieldMachine;
    QString FieldWindowState;

    void Assign(const TDataBinding& other) { *this = other; }
};

// Follows the database location's dataset: when it becomes active the
// component loads its values.
class TFormSizeDataLink : public QObject
{
    Q_OBJECT
public:
    explicit TFormSizeDataLink(QObject* parent = nullptr) : QObject(parent) {}
    Dataset* DataSet() const { return m_dataset; }
    void SetDataSet(Dataset* dataset);

signals:
    // The dataset became active or inactive (also when one already active
    // is set).
    void activeChanged();

private:
    void ActiveChanged();

    QPointer<Dataset> m_dataset;
    QMetaObject::Connection m_connection;
    bool m_wasActive = false;
};

class TFormSize : public QObject
{
    Q_OBJECT
public:
    // The owner must be a window and may hold one component only; otherwise
    // EFormSizeError. The key defaults to the owner's object name.
    explicit TFormSize(QWidget* owner);
    ~TFormSize() override;

    TDataBinding DataBinding;
    bool DragAlways = false;
    bool FollowMainForm = false;
    TPersistLocation Location = plIniFile;
    bool Magnet = false;
    int MagnetDistance = 32;
    bool SavePosition = true;
    bool SaveSize = true;
    bool SaveUser = false;
    bool SaveMachine = false;
    QString SaveName = QStringLiteral(".\\FORM.INI");
    QString SaveKey;
    // The main window whose monitor FollowMainForm keeps; unset: the
    // application's first other top-level main window.
    QPointer<QWidget> MainForm;

    Dataset* DataSource() const { return m_link->DataSet(); }
    void SetDataSource(Dataset* dataset) { m_link->SetDataSet(dataset); }

    static constexpr quint32 VersionNumber = 0x01050000;
    virtual quint32 GetVersionNumber() const { return VersionNumber; }
    QString Version() const;

    // Load or store now, position and size both included.
    void LoadFormSettings();
    void SaveFormSettings();

    // The ini section (registry key) of the values.
    QString SectionName() const;
    static QString WindowsUserName();
    static QString MachineName();
    // The file behind the registry location.
    static QString RegistryFile();

    QWidget* Owner() const { return m_owner; }
    bool Loaded() const { return m_loaded; }

signals:
    // A load or store that failed, with the reason; the window goes on.
    void failed(const QString& message);
    // The placement was restored on the window; stored.
    void placementLoaded();
    void placementSaved();

protected:
    virtual void DoError(const QString& message);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadPlacement();
    void SavePlacement();
    void InstallHook();
    void RemoveHook();
    QWidget* mainForm() const;
    TFormSizeOptions options() const;
    double pixelsPerInchAt(const QPoint& point) const;

    QPointer<QWidget> m_owner;
    TFormSizeDataLink* m_link = nullptr;
    bool m_loaded = false;
    bool m_hooked = false;
    bool m_snapping = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

} // namespace tavo
