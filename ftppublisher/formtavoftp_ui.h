#pragma once

// The publisher window "Publiceren": the FTP account and connection of the
// programs, the server location of the current project, the status outputs
// of a publishing run, and the project folders on the server with their two
// local caches (WebPrnrs.txt in the index root, webdirslist.txt in the
// project's publication folder).
//
// One window per program. Every server command blocks the user interface
// thread; during transfers the client's progress callback keeps the window
// painted.

#include "ftppublisher/cachewebdocs.h"
#include "ftppublisher/ftpclient.h"
#include "ftppublisher/uploadlist.h"

#include <QDateTime>
#include <QMainWindow>
#include <QTreeWidgetItem>

class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace tavo {

class TLogMemoLines;
class TPacedStatus;
class TPaths;
class TProgramSettings;

// One entry of the server document view ListViewDocs.
class TDoclistitem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    QString Filename;
    QDateTime Modified; // UTC
    qint64 Size = 0;
    QString ItemType; // "dir" or "file"
    QString Unique;
    QString PermissionDisplay;
};

class TFormTavoFTP : public QMainWindow
{
    Q_OBJECT

public:
    // `settings`: the run's settings records (the account, the web and FTP
    // roots); they outlive the form.
    explicit TFormTavoFTP(TProgramSettings& settings, QWidget* parent = nullptr);
    ~TFormTavoFTP() override;

    // ---- account and connection ----
    void readFtpSettings();
    void SetFtpSettings(const QString& AFtpHost, const QString& AFtpUser, const QString& AftpPassword,
                        const QString& AFtpDir);
    void PublishToFTP(const QString& AHost, const QString& AUsername, const QString& APassword,
                      const QString& AServerdir);
    bool Tryconnect();
    bool Tryconnect(const QString& Adir);
    bool SSLcheck();

    // ---- status outputs ----
    void userinfo(const QString& Astr);
    void StatusLog(const QString& text);
    void ProcedureLog(const QString& text);
    void LogDebug(const QString& Amsg);
    void ShowNotification(const QString& Amsg, const QString& status);
    void progressbarinit(int Amin, int Amax);
    void progressbarupdate();
    void FtpTellHost();
    void FtpDirColorUpdate();
    void Uploadinit();

    // ---- project folders on the server ----
    QString FtpDirPrnr(const QString& path) const;
    void FtpPrnrSet(const QString& Aprnr);
    void FTPPrnrSetDefault(const QString& Aprnr);
    bool FTPPrnrInit(const QString& Aprnr);
    bool FTPPrnrCreate(const QString& Aprnr);
    void tryMakedir(const QString& Adir);
    void ListboxPrnrsRead();
    bool ListboxPrnrsContains(const QString& Aprnr);
    bool ListBoxPrnrsLocalRead(const QString& Aprnr);
    bool ListboxPrnrsLocalWrite();
    QString ListboxPrnrsLocalFilename() const;
    bool ListBoxSubDirsread(const QString& Aprnr, bool NeedFtprefresh);
    bool ListBoxSubDirsLocalread(const QString& Aprnr);
    void ListBoxSubDirsLocalwrite();
    void ListBoxSubDirsRefill(const QString& Aprnr, bool refresh);
    QString ListboxSubdirsLocalFilename(const QString& Aprnr) const;
    bool ListboxSubDirsContains(const QString& Adir) const;
    void FTPGetData();
    void FTPGetDataSubdirs(QListWidget* ADirlist, bool Recursive, bool followdocs);
    void FTPGetDocs();
    bool FtpForceDirs(const QString& Adir, QStringList& ADirChecklist);
    void makeADirPath(const QString& Adir);
    bool CreateADir(const QString& Adir);
    void PublishDirlist(const QString& start, const QStringList& AnewDirlist);
    void FTPReset();
    bool UploadFile(const QString& Alocalfilename, const QString& Awebdir, const QString& Uploadname);

    // ---- upload list (shown in ListViewFilenames) ----
    // Shows `list.view` in ListViewFilenames again.
    void ListViewFilenamesRefresh();
    // The check box of row i was ticked or unticked by hand.
    void ListViewFilenamesItemChecked(int i, bool checked);
    // The selection rule on the current project's server-date cache.
    int ListViewFilenamesSelectNewer();
    // The server-date cache's rows in the "Laatste update" grid.
    void ValueListEditorDocsShow();
    // "Load from Publ": the grid from the project's cache file; "Save to
    // Publ": the grid's rows (as edited) into it. Both only when the file
    // exists.
    bool ValueListEditorReadClick();
    bool ValuelistWriteClick();
    void CalculateFilesizes();
    void UploadlistClear();

    // ---- upload run ----
    // True for a file whose name carries a document number or that lies in a
    // "TEKENINGEN" folder: it is stored in the project's documents folder.
    static bool IsDocumentFile(const QString& path);
    // One upload run over the ticked rows. False when a server command
    // failed: the run stops at that item, the list stays as it is, the
    // caches are not written and LastUploadError tells why.
    bool UploadFilelist(bool Certainlyupload);
    bool Publishupdate();
    bool ButtonOnlyNewClick() { return Publishupdate(); }
    bool ButtonAllClick();
    bool PublishAuto();
    bool uploadlock();
    // "Remote publiceren": saves the list for the publishing program and
    // starts it with the project number. True when it was started.
    bool ActionRemoteSaveExecute();
    // "Remote laden".
    void ActionRemotePublishExecute();
    // The publishing program next to the running program ("" when this is
    // not the installed main program "tavo" or there is none).
    static QString PublishingProgramPath();
    // Starts the program with the project number as its one argument, not
    // waited for. ShellExecuteOk or an SE_ERR_ code.
    static int StartPublishingProgram(const QString& program, const QString& Aprnr);
    QString LastUploadError;
    // Ticked rows the last upload run did not send (a file gone, a target
    // refused).
    int NotUploaded = 0;

    // ---- server document view (ListViewDocs on the "Server" page) ----
    // The project's documents folder with each entry's date asked apart.
    void ListviewDocsRefill(const QString& Adir);
    // The current folder from its listing's own dates.
    void FillLV();
    TDoclistitem* ListViewDocsAddItem(const FtpEntry& entry);
    static void DoclistitemAssign(const FtpEntry& entry, TDoclistitem* item);
    static void DoclistitemShow(TDoclistitem* item);
    void ActionListServerfilesShow();
    void ListserverDocs();
    void ListserverFiles(const QString& Adir);
    void ListViewinfo();
    // Name without extension (case-sensitive), then date, older first.
    static int ListViewDocsSortFirstNameDate(const TDoclistitem* Item1, const TDoclistitem* Item2);
    // By name regardless of case (column 0) or by date (any other column).
    int ListViewDocsSort(const TDoclistitem* Item1, const TDoclistitem* Item2) const;
    void ListviewDocsSortFND();
    // Deletes the selected entries in the current server folder; the
    // number deleted.
    int deleteSelected();
    void FtpDisplay();
    void FTPGetRootDirs(const QString& AFtpRoot);
    // Runs one entry of the test combo box by its text.
    void ComboBoxSpeedTestRun(const QString& entry);
    void ListViewDocsColumnClick(int column);
    void ButtonBtnFtpDirUpClick();
    void btnActionLoopClick();
    void BtnTestClick();
    int DocsSortColumn = 0;
    QLabel* LabelFTPdir = nullptr;
    QPushButton* BtnRefreshDocs = nullptr;
    QPushButton* ButtonClearServerfiles = nullptr;
    QPushButton* ButtonBtnFtpDirUp = nullptr;
    QCheckBox* CheckBoxDetails = nullptr;
    QPushButton* BtnWisSelectie = nullptr;
    QPushButton* BtnTestFtpDir = nullptr;
    QPushButton* btnFillListView = nullptr; // "Show Files"
    QComboBox* ComboBoxSpeedTest = nullptr;
    QAction* ActionListServerDocs = nullptr; // "Toon server docs"

    // ---- handlers ----
    void ListBoxPrnrsDblClick();
    void PrnrRefreshClick();
    void ListBoxSubDirsDblClick();
    void EditFTPdirDblClick();
    void ActionLBcopyToClipboardExecute();
    void Memo1DblClick();

    // ---- fields ----
    qint32 TotalKBytesToUpload = 0;
    qint32 SelectedKBytesToUpload = 0;
    qint32 TotalKBytesUploaded = 0;
    QString FtpHost;
    QString FtpUser;
    QString FtpPassword; // stored (encoded) form; never shown
    QString FtpServerDir;
    bool NeedFtpRefresh = false;
    // Explicit FTPS and the CA file to verify the server against ("" : the
    // system's trusted roots): keys FtpTls and FtpCaFile of section [FTP].
    bool FtpUseTls = true;
    QString FtpCaFile;

    FtpClient IdFTP1;
    TUploadList list;
    TWebDocsCache cache;

    // ---- components ----
    QWidget* PanelTop = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EditFTPdir = nullptr;
    QPushButton* btnActionLoop = nullptr;
    QComboBox* ComboBoxTestUpload = nullptr;
    QPushButton* BtnTest = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTreeWidget* ListViewFilenames = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QListWidget* ListBoxPrnrs = nullptr;
    QListWidget* ListBoxSubDirs = nullptr;
    QTreeWidget* ListViewDocs = nullptr; // the server documents of the project
    QTableWidget* ValueListEditorDocs = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QWidget* PanelBottom = nullptr;
    QLabel* LabelFTP = nullptr;
    QFrame* ConnectLed = nullptr;
    QPushButton* ButtonAll = nullptr;
    QPushButton* ButtonOnlyNew = nullptr;
    QCheckBox* CheckBoxCloseWhenReady = nullptr;
    QPushButton* BtnRemotePublish = nullptr;
    QPushButton* BtnRemoteLoad = nullptr;
    QMenu* MenuFiles = nullptr;
    QAction* ActionCalculateFilesizes = nullptr;
    QAction* ActionFilesExport = nullptr;
    QAction* ActionClearList = nullptr;
    QAction* ActionFilesImport = nullptr;
    QAction* ActionConvertToDT = nullptr;
    QAction* ActionShowServerDirs = nullptr; // "Toon server mappen"

    // Last desktop notification (title, body), also when no tray is there.
    QString LastNotificationTitle;
    QString LastNotificationBody;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TProgramSettings& m_settings;
    void buildComponents();
    void buildServerDocsPanel(QWidget* page, QBoxLayout* layout);
    void sortDocs(const std::function<int(const TDoclistitem*, const TDoclistitem*)>& compare);
    bool uploadFailed(const QString& text);
    bool m_fillingList = false;
    QString m_acceptedFtpDir; // the location when the user began typing in it
    void IdFTP1Connected();
    void IdFTP1Disconnected();
    void IdFTP1AfterClientLogin();
    void setLed(bool connected);
    void logWindow(const QString& text);
    void memoPlain(const QString& text);
    TPaths paths() const;         // over the window's settings
    QString ftpRoot() const;      // FtpRoot as stored
    QString ftpRootSlash() const; // with "/"
    QString location() const;
    TLogMemoLines* m_memoLines = nullptr; // Memo1's run lines
    TPacedStatus* m_paced = nullptr;      // ProgressBar1 and the status line during a run
    // The file list's columns fitted to their texts, or when the window is
    // restored from minimised.
    void fitFileColumns();
    bool m_fitColumnsWhenRestored = false;
};

// The program's one publisher window (nullptr before it is made).
TFormTavoFTP* FormTavoFTP();

} // namespace tavo
