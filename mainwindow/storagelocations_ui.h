#pragma once

// The user's storage locations ("clouds") on the main window: the
// storage-location button and its menu with one action per location, the
// choice of the location in use and the roots of the current project that
// follow from it, and which locations hold the current project's stream.

#include <QObject>
#include <QString>

#include <array>

class QAction;
class QMenu;
class QToolButton;

namespace tavo {

class Tcloud;
class TCurrentProject;
class TProgramSettings;
class TRecordFileList;

// What the storage locations read of the window.
class StorageLocationWindow
{
public:
    virtual ~StorageLocationWindow() = default;
    // The caption of the current stream ("Ingekomen", ...).
    virtual QString StreamLabel() const = 0;
};

class TStorageLocations : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCount = 10;
    // Each location's button image is this plus its index.
    static constexpr int kButtonImageBase = 140;

    // `settings`: the run's records; a location's roots are written into the
    // system settings. `recordFiles` is listed again from a new location.
    TStorageLocations(QWidget* window, QToolButton* button, TCurrentProject& project,
                      TProgramSettings& settings, TRecordFileList& recordFiles,
                      const StorageLocationWindow& streams);

    // ActionDoc0Local ... ActionDoc9Archief, in location order.
    std::array<QAction*, kCount> ActionDoc{};
    QMenu* PopupMenuServer = nullptr;
    // "Kies Opslaglocatie": the menu at the button.
    QAction* ActionCloudPopup = nullptr;

    // Makes location `index` the one in use; a negative index only says so.
    // The record's files are listed from it, unless `listFiles` says they
    // have just been.
    void ThisUserSetCloud(int index, bool listFiles = true);
    // As ThisUserSetCloud, but the location in use, set for the current
    // project a moment ago, is only told again in the status line: its roots
    // and the record's files listed from it stay as they are.
    void ThisUserKeepCloud(int index);
    // The roots of ThisSystem for the current project on one location.
    void ThisSystemReadcloudRoots(const Tcloud& cloud);
    // Enables the locations that hold the current project's stream (on the
    // incoming, outgoing and drawings streams only).
    void CloudsSetEnabled();
    void ActionCloudPopupExecute();
    // Caption with the project and the reachable drives, then the menu at `globalPos`.
    void BtnCloudMouseUp(const QPoint& globalPos);
    // The image index an action or the button shows (the program's image list).
    static int ImageIndex(const QObject* object);

signals:
    void userInfo(const QString& text);
    // A press on the button: the window's caption names the project and
    // the reachable drives.
    void captionRequested(const QString& caption);

private:
    void setImage(QObject* object, int image);
    // The location in use and its text-stream root, in the status line.
    void tellCloud();

    QWidget* m_window;
    QToolButton* m_button;
    TCurrentProject& m_project;
    TProgramSettings& m_settings;
    TRecordFileList& m_recordFiles;
    const StorageLocationWindow& m_streams;
};

} // namespace tavo
