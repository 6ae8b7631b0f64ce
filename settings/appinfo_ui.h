#pragma once

// The version window: which version runs, which is published, and the update
// of a program file the user installed.

#include "settings/appupdate.h"

#include <QDialog>

class QAction;
class QLabel;
class QTableWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace tavo {

class TUserSettings;

// How the version window starts the updated program: by default the program
// file with the same arguments, then every window closed so the main window
// saves its work as on any close. A test hands one of its own.
class ProgramRestart
{
public:
    virtual ~ProgramRestart() = default;
    virtual void Restart(const QString& program);
};

class TFormAppInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAppInfo(QWidget* parent = nullptr);

    // Fills the version listing and the caption.
    void FormShow();
    QString GetThisversion() const;
    // The status bar text.
    void userinfo(const QString& text);
    // "Zijn er updates": the published version in the status bar; without
    // the update server, the version in the Tavodrive's apps folder.
    void BitBtnHasUpdateClick();
    // Compares and updates when the published version is newer, or when the
    // user asks again after "Forceer Update".
    void TryUpdate();
    bool forceUpdate(const QString& newVersion);
    // "Do Update".
    void ButtonUpdateElevationRequiredClick();
    // "Check updates": the same check, reported in the memo; after an
    // update the user may restart the program at once.
    void BtnFNCCheckUpdatesClick();
    // The downloads of "Check updates", reported in the memo and the bar:
    // a line for each new file, the bar following its bytes, and a line with
    // the server's status when it is in.
    void OnFileProgress(const QString& url, qint64 position, qint64 size);
    void OnFileDownloaded(const QString& url, long statusCode);
    // What starts the updated program and closes this one (null: the
    // default restart).
    void SetRestart(ProgramRestart* restart) { m_restart = restart; }

    // The program file the window updates (the running one by default).
    TSelfUpdate Updater;

    QTabWidget* PageControl1 = nullptr;
    QTableWidget* ListBox1 = nullptr;
    QPushButton* BitBtnHasUpdate = nullptr;
    QPushButton* ButtonUpdateElevationRequired = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* BtnCheckUpdates = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The file whose progress was reported last, its size, and the bytes
    // per step of the bar (a bar counts in int).
    QString FLastFile;
    qint64 FLastSize = -1;
    qint64 FBarUnit = 1;
    ProgramRestart* m_restart = nullptr;
};

// The window of the main window (one, made on first use).
TFormAppInfo* FormAppInfoOf(QWidget* mainWindow);
// Adds the help commands to a menu of the main window: the manual's page
// (closed, with a tooltip, while no address is set; the group's page for the
// user's name or mail address at the time of the click) and the version window.
void AddHelpCommands(QMenu* menu, QWidget* mainWindow, const TUserSettings& user);

} // namespace tavo
