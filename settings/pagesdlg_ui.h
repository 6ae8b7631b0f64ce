#pragma once

// The settings dialog of the main program ("Options"): ten pages over the
// settings of the running user and of the installation, shown by a
// visibility string. It works on the settings of the run it is given; the
// main window, which owns it, saves the user's settings afterwards.
//
// Pages: 0 "Mijn Instellingen" (own settings), 1 "Instellingen" (FTP and SMS
// accounts), 2 "Profiel", 3 "WebLinks", 4 "Clouds", 5 the ini browser,
// 6 "Mappen && Links", 7 "Status", 8 "Results", 9 "Archiveren".

#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QBoxLayout;
class QComboBox;
class QListWidget;
class QTabBar;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace tavo {

class StringGridData;
class TProgramSettings;

inline constexpr const char* kAfzenderFileName = "afzender.txt";
inline constexpr const char* kUserlevelItems[] = {"0 Readonly", "1 Starter", "2 junior", "3 Senior",
                                                  "4 Expert"};

class TFtpAccountTester;
class TFtpConnectionFields;

// Where the dialog downloads a settings package from.
class TSettingsPackageSource
{
public:
    virtual ~TSettingsPackageSource() = default;
    // Downloads and reads the address's package; false with the reason in
    // *error when it fails.
    virtual bool Download(const QString& address, QString* error) = 0;
};

class TPagesDlg : public QDialog
{
    Q_OBJECT
public:
    // `settings`: the records the pages show and edit; they outlive the dialog.
    explicit TPagesDlg(TProgramSettings& settings, QWidget* parent = nullptr);
    ~TPagesDlg() override;

    // ---- the dialog as a whole ----
    void FormShow();
    // Saves afzender.txt (and the folder templates) and posts the settings;
    // runs at every closing, with OK or Cancel.
    void FormClose();
    void OKBtnClick();
    void MySettingsShow();
    void MySettingsPost();
    // Page i (1 to 9) is visible when the letter at position i is not a
    // lower-case a to z; page 0 always is.
    void PagecontrolTabsVisibilitySet(const QString& options);
    QString PagecontrolTabsVisibilityGet() const;
    void ShowStatus(const QString& text);
    QString StatusText() const;
    // A double-click on the status bar: opens the file named after ": ".
    void StatusBarDblClick();

    // ---- settings download ----
    // Downloads and installs the settings of user@company; on success the
    // combined settings listing goes into `lines`. False when it fails (or
    // when no downloader is installed).
    bool SettingsDownloadStart(const QString& address, QStringList& lines);
    void SettingsDownloadAsk();
    void ActionDownloadExtUserExecute();
    // How settings are downloaded: installed by the program that has the
    // settings download (the dialog keeps it). Without it the download
    // controls are disabled.
    void SetPackageSource(std::unique_ptr<TSettingsPackageSource> source);
    TSettingsPackageSource* PackageSource() const { return m_packageSource.get(); }

    // ---- page 0 and 1 commands ----
    // The request file: the user's settings without passwords in the
    // temporary folder, opened with the desktop's program.
    void SpeedButtonAanvraagClick();
    QString RequestFileName() const;
    void ButtonFTPTestClick();
    void ButtonSMStestClick();
    void LabelFTPpassword2DblClick();
    void EditUserMyTavoportDblClick();
    void EditUserMyDropBoxDblClick();
    // The user's afzender.txt.
    QString AfzenderFile() const;

    // ---- initial filling (once, when the main window first opens it) ----
    // Web links, clouds grid and profiles grid.
    void initialize();
    // The names the main window gives its menu options, shown in column 0
    // of the profiles grid (row 1 = option "A").
    QStringList MenuOptionNames;

    // ---- profiles ----
    void BtnProfileReadClick();
    void ButtonProfileWriteClick();
    void ChkBoxEditClick();
    // Column and row actions on the current cell of the profiles grid.
    void ActionColumnMoveLeftExecute();
    void ActionColumnMoveRightExecute();
    void ActionColInsertExecute();
    void ActionColDeleteExecute();
    void ActionColAddExecute();
    void ActionColLessExecute();
    void RowInsertExecute();
    void ActionRowDeleteExecute();
    void ActionRowAddExecute();
    void ActionRowLessExecute();
    // The menu options of the chosen profile; "" when its column holds no "X".
    QString ProfileMenuOptions() const;

    // ---- web links ----
    void BtnSaveLinksClick();
    void BtnLoadLinksClick();
    void ActionValuelistSortExecute();
    // The links as "name=address" lines.
    QStringList LinkLines() const;
    void SetLinkLines(const QStringList& lines);

    // ---- clouds ----
    void TSCloudsShow();
    void ActionCloudsReadExecute();
    void ActionCloudsWriteExecute();
    // Puts the folder of every active cloud behind its drive letter in the
    // drive map (drives.ini).
    void ActionCloudsSetDrivesExecute();
    void StringGridCloudsDblClick(int row, int column);

    // ---- ini browser ----
    // The files of the tabs "Company", "AllUsers", "ThisUser", "Application".
    QString IniTabFile(int index) const;
    void TabControl1Change(int index);
    void ReadIniSections(const QString& fileName);
    void ReadIniVars(const QString& fileName);
    void ReadIniValue(const QString& fileName, const QString& section, const QString& key);
    void ActionEditIniExecute();
    // The keys of the four files, one line each, to the results and the
    // clipboard; password values masked.
    void BtnIniToClipboardClick();
    void IniFilesTodatabase();
    void BtnAllInOneTellClick();

    // ---- project folders and archive ----
    // The templates computed from the cloud in use (also the caption).
    void FoldersAndLinksSet();
    // The index folder (named by the whole text) and the project folders
    // (named by its first word); the archive grid. Failures are reported.
    void CreateProjectDirs(const QString& project);
    // The index folder with a shortcut per folder template.
    void CreateProjectLinks(const QString& project);
    // A shortcut to the index folder in the user's favourites.
    void CreateUserProjectLink(const QString& project);
    void ActionDirsCreateExecute();
    // The folders of a project folder name ("1001 Woonhuis") made from the
    // office's folder set (read when the dialog was made). Without folder
    // templates (no storage location set up) the project's index folder is
    // made under the index root. False when a folder could not be made.
    bool CreateProjectFolders(const QString& folder);
    void ActionDirsEraseExecute();
    // The ticked folders of the project moved to the trash.
    void EraseProjectDirs(const QString& project);
    QString GetArchiefDir(const QString& prnr) const;
    void UpdateProjectArchief(const QString& prnr);
    void UpdateProjectDirs();
    void Updatemapgrootte1Click();
    // Copies the current row's (or every row's) working folder to its
    // archive folder, with progress and a way to stop.
    void Archiveer1Click();
    void ArchiveAllClick();
    // Moves the folder of the current cell to the trash: only a folder
    // column, only an existing folder under the configured roots.
    void Wissen1Click();
    // The roots under which folders may be removed.
    QStringList RemovalRoots() const;
    // The folder templates of the page, in row order.
    QList<QPair<QString, QString>> FolderTemplates() const;
    void SetFolderTemplates(const QList<QPair<QString, QString>>& templates);
    QString AppValuesFile() const;
    // The project folder report (ReportText of the run), last shown.
    QString ReportText;

    // ---- installation check and exports ----
    void installcheck(QStringList& lines);
    void BtnInstallCheckClick();
    // Expert: fetches a missing web template by name.
    void BtnWwwTemplateClick();
    void BtnSaveIniUserClick();
    void BtnSaveIniCompanyClick();
    void BtnSaveIniSystemClick();
    void BtnSaveIniAllInOneClick();

    // ---- controls (names as the other features use them) ----
    QTabWidget* PageControl1 = nullptr;
    QWidget* MySettings = nullptr;
    QWidget* Instellingen = nullptr;
    QWidget* TSProfiel = nullptr;
    QWidget* TSWebLinks = nullptr;
    QWidget* TSClouds = nullptr;
    QWidget* TabSheetIni = nullptr;
    QWidget* TSMappenEnLinks = nullptr;
    QWidget* TabSheetState = nullptr;
    QWidget* Results = nullptr;
    QWidget* TSArchiveren = nullptr;

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* BtnSaveIniUser = nullptr;
    QPushButton* BtnSaveIniCompany = nullptr;
    QPushButton* BtnSaveIniSystem = nullptr;
    QPushButton* BtnSaveIniAllInOne = nullptr;
    QPushButton* BtnInstallCheck = nullptr;
    QPushButton* BtnWwwTemplate = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    QLineEdit* EditUserUsername = nullptr;
    QLineEdit* EditUserFirstName = nullptr;
    QLineEdit* EditUserLastname = nullptr;
    QLineEdit* EditMyInitials = nullptr;
    QLineEdit* EditUserMyname = nullptr;
    QLineEdit* EditUserEMail = nullptr;
    QLineEdit* EditUserAuthor = nullptr;
    QPlainTextEdit* MemoAfzender = nullptr;
    QToolButton* SpeedButtonAanvraag = nullptr;
    QToolButton* SpeedButtonDownload = nullptr;
    QLineEdit* EditUserUserID = nullptr;
    QLineEdit* EditUserMenuOptions = nullptr;
    QLineEdit* EditUserMyProjects = nullptr;
    QLineEdit* EditUserMyLastProject = nullptr;
    QLineEdit* EditUserMyTavoport = nullptr;
    QLineEdit* EditUserMyDropBox = nullptr;
    QComboBox* ComboBoxUserlevel = nullptr;
    QComboBox* ComboBoxExtUser = nullptr;

    QLineEdit* EditFTPsite = nullptr;
    QLineEdit* EditFTPusername = nullptr;
    QLineEdit* EditFTPPassword1 = nullptr;
    QLineEdit* EditFTPpassword2 = nullptr;
    QLabel* LabelFTPpassword2 = nullptr;
    QPushButton* ButtonFTPTest = nullptr;
    // TLS, CA file and "Verbinding testen" of the FTP account.
    TFtpConnectionFields* FtpConnection = nullptr;
    QLineEdit* EditSMSuser = nullptr;
    QLineEdit* EditSMSFrom = nullptr;
    QLineEdit* EditSMSPassword1 = nullptr;
    QLineEdit* EditSmsPassword2 = nullptr;
    QPushButton* ButtonSMStest = nullptr;

    QTableWidget* StringGridOptions = nullptr;
    QComboBox* ComboBoxUserprofile = nullptr;
    QCheckBox* ChkBoxEdit = nullptr;
    QPushButton* BtnProfileRead = nullptr;
    QPushButton* ButtonProfileWrite = nullptr;

    QTableWidget* ValueListEditorLinks = nullptr;
    QPushButton* BtnSaveLinks = nullptr;
    QPushButton* BtnLoadLinks = nullptr;
    QPushButton* BtnSortLinks = nullptr;

    QTableWidget* StringGridClouds = nullptr;
    QPushButton* BtnCloudsRead = nullptr;
    QPushButton* BtnCloudsWrite = nullptr;
    QPushButton* BtnCloudsSetDrives = nullptr;

    QTabBar* TabControl1 = nullptr;
    QLabel* Labelini = nullptr;
    QPushButton* BtnEditIni = nullptr;
    QPushButton* BtnIniToClipboard = nullptr;
    QPushButton* BtnAllInOneTell = nullptr;
    QListWidget* ListBoxIniSections = nullptr;
    QListWidget* ListBoxIniVars = nullptr;
    QLineEdit* EditIniValue = nullptr;
    QPlainTextEdit* MemoIni = nullptr;

    QTableWidget* ValueListEditorDirs = nullptr;
    QLineEdit* EditPrnr = nullptr;
    QCheckBox* ChkboxCreateDirs = nullptr;
    QCheckBox* ChkBoxCreateProjLinks = nullptr;
    QCheckBox* ChkBoxCreateUserProjLink = nullptr;
    QPushButton* BtnDirsCreate = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QLineEdit* EditArchiefLoc = nullptr;
    QPushButton* BtnDirsErase = nullptr;

    QTableWidget* ValueListEditorState = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

public:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<TSettingsPackageSource> m_packageSource;
    QWidget* buildMySettingsPage();
    QWidget* buildAccountsPage();
    QWidget* buildStatePage();
    QWidget* buildProfilesPage();
    QWidget* buildWebLinksPage();
    QWidget* buildCloudsPage();
    QWidget* buildIniPage();
    QWidget* buildFoldersPage();
    QWidget* buildArchivePage();
    void loadFolderTemplates();
    bool saveFolderTemplates();
    // Copies one archive row; false when it failed or was stopped.
    bool archiveRow(int row, bool* stopped);
    void showReport();
    // Runs an edit on the profiles grid as grid data.
    void editOptions(const std::function<void(StringGridData&)>& edit);
    void fillOptionNames();
    void loadWebLinks();
    void showClouds();
    // "Regel toevoegen" and "Regel wissen" under a name/value list.
    void addValueListButtons(QTableWidget* list, QBoxLayout* row, const char* addName,
                             const char* deleteName);
    QWidget* buildResultsPage();
    QHBoxLayout* buildButtons();
    void pairPress(QPushButton* button, QLineEdit* first, QLineEdit* second, bool ftp);
    void loadAfzender();
    void saveAfzender();
    // The sender text as the showing put it in the memo: closing writes
    // afzender.txt only when the user changed it here, so a text edited
    // outside meanwhile ("Afzender" opens the file) or a file that could
    // not be read is not overwritten.
    QString m_afzenderAsShown;
    TProgramSettings& m_settings;
};

// What the main window gives the dialog when it opens it from its menu.
struct TPagesDlgHost
{
    // The names of the window's menu options, in letter order (row 1 = "A").
    QStringList MenuOptionNames;
    // The check behind "Verbinding testen" (nullptr: the button says why it
    // is not there).
    TFtpAccountTester* FtpTester = nullptr;
};

// The dialog of the main window: created once, as its child, on first use.
TPagesDlg* PagesDlgOf(QWidget* mainWindow, TProgramSettings& settings);

// The main window's "Onderhoud": prepares the dialog, shows it modally and
// takes over what the user chose (profile, menu options). Returns the
// dialog's result (OK or Cancel), on which the window reconnects, applies
// the user's menus and, when accepted, saves the user's settings.
int ActionMaintananceExecute(QWidget* mainWindow, TProgramSettings& settings, const TPagesDlgHost& host);

} // namespace tavo
