#pragma once

// The main window's support and refresh commands ("Hulp op afstand",
// "Forum", "Video demo's", "Update Grid", "Mijn Dropbox", the visual project
// choice, the document's QR code, the picture gallery) and the test tools of
// its expert page and expert menu. The window owns one and hands it the
// parts it acts on.

#include "communication/mail.h"
#include "foundation/auxiliaryforms_ui.h"
#include <QElapsedTimer>

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QPlainTextEdit;
class QTableWidget;
class QTimer;
class QDate;
class QWidget;

namespace tavo {

class TBrowserPage;
class TDatamoduleTavo;
class TDatasetCallbacks;
class TProgramSettings;
class TDocumentList;
class TRecordFileList;
class TStreams;
class TWindowPanels;
class TWindowStatus;

// What the tools read of the main window.
class ToolCommandWindow
{
public:
    virtual ~ToolCommandWindow() = default;
    // The connection's state for the feedback mail (HTML lines).
    virtual QString ConnectionStatusHtml() const = 0;
};

// How the tools' mails leave: by default opened in the desktop's mail
// program (SendTavoMail). A test hands one of its own that keeps them.
class ToolMailer
{
public:
    virtual ~ToolMailer() = default;
    // False, with the reason in *error, when the mail could not be opened.
    virtual bool Send(const TMailRequest& mail, QString* error);
};

struct TToolCommandParts
{
    TDatamoduleTavo* datamodule = nullptr;
    TProgramSettings* settings = nullptr; // the run's settings records
    TWindowStatus* status = nullptr;
    TBrowserPage* browser = nullptr;
    TRecordFileList* recordFiles = nullptr;
    TWindowPanels* panels = nullptr;
    TDocumentList* documentList = nullptr;
    TStreams* streams = nullptr;
    QPlainTextEdit* memo = nullptr;               // Memo1
    QPlainTextEdit* memoLog = nullptr;            // MemoLog
    class TVekComboboxList* projectBox = nullptr; // ComboBoxListPrnr
    QAction* onlyThisPrnr = nullptr;              // "Alleen dit project"
    // An auxiliary form of the start-up by class name (null when none).
    TAuxiliaryForms auxiliaryForms;
    // The dataset handlers, whose main query's filter-field list is emptied
    // before every stream query (null without a database module).
    const TDatasetCallbacks* callbacks = nullptr;
    // The window's connection state for the feedback mail.
    const ToolCommandWindow* window = nullptr;
};

class TToolCommands : public QObject
{
    Q_OBJECT
public:
    explicit TToolCommands(QObject* parent);

    // The parts are handed over once the window has made them; the test
    // tools row may be built before (it acts on them only when used).
    void SetParts(const TToolCommandParts& parts) { m_parts = parts; }

    // The commands into the window's menus: support pages into `help`,
    // "Update Grid" and "Afbeeldingen" into `view` (F5 on `window`), the test
    // commands into `expert`; "Mijn Dropbox" on its action; the project
    // choice button into `projectPanel`; "QRcode" into the record list's popup.
    void CreateActions(QWidget* window, QMenu* help, QMenu* view, QMenu* expert, QAction* myDropBox,
                       QWidget* projectPanel, QMenu* docsPopup);
    // The expert page's row of test tools, with the variables table below.
    QWidget* BuildTestTools(QWidget* page);

    // The pictures (and films) of a folder, oldest first, as a gallery page
    // in the browser; the page also in Memo1.
    void ListViewPicturesShow(const QString& folder);
    // "Update Grid" (F5): the record's files and the stream read again.
    void ActionRefreshDBGridExecute();
    // "QRcode" of the record's file list: the document's web link as a code.
    void ActionQRdocExecute();
    // The project-choice button: the user's, the current or all projects'
    // overview page in the browser; without one, the project administration.
    void Button2Click();
    void ActionMyDropBoxExecute();

    // "Mail feedback": a new mail to the maker's support address (setting
    // TAVO_SUPPORT_MAIL) with the connection's state, in the desktop's mail
    // program. The mail as made.
    TMailRequest ActionSendFeedbackExecute();
    // "OutlookMailtest": a test mail to the test recipients (setting
    // TAVO_TEST_MAIL_TO, else the user's own address) with the login file.
    TMailRequest BtnTOutlookMailClick();
    // "Selecteer folder" (test button "Test"): the folder dialog, titled
    // with the user's profile folder; the choice goes to the status line.
    void BrowseForFolder1Execute();
    // How a mail leaves (null: the desktop's mail program).
    void SetMailer(ToolMailer* mailer) { m_mailer = mailer; }

    void BtnShowVarsClick();
    void BtnWindowsVarsClick();
    void CmbBoxSelectIniToLoadChoose(const QString& entry);
    // "Init Periodes": the period table for the years asked, each period once.
    void BtnInitPeriodesClick();
    // "Tell AllInOne": the connection closed, described in Memo1 and made
    // again with the same settings; the result told.
    void BtnAllInOneTellClick();
    void ActionTestSpeedExecute();
    // "TestDeleteFiles": the record list's files to the trash, after asking.
    void TestDeleteFilesClick();
    // "ExportImagelists": the icons of the image lists and the overview of
    // the window's actions into the developer folder, the page in Memo1 and
    // opened by the desktop.
    void BtmImagelistExportClick();
    // "Fastes Projectlistread" of the test box: the ways of reading the
    // project list timed in MemoLog, each writing the shared project list
    // "k:\index\index.txt", which the project box then loads.
    void ProjectListReadTiming();
    // The main browser's cache folder and store name on the status line.
    void TellCacheFileLocation();
    // The testers of the expert page: both registers in one grid; the query
    // parameters of an example address in Memo1.
    void TestQueryUnion();
    void TestUrlToStrings();
    // "vrij" and "WriteVersion" into the expert menu.
    void AddConnectionCommands(QMenu* expert);
    // "vrij": the connection given free (the program's place kept) or taken again.
    void BtnVrijClick();
    // "WriteVersion": the program's version data written; the result told.
    void ActionExpertWriteVersionExecute();
    // "TellFields": the main query's filter fields into Memo1.
    void BtnTellFieldsClick();
    // "BtnCountDown": counts down CountDownSeconds, one status line a
    // second, without holding the window; ends with "Klaar Aftellen".
    void BtnCountDownClick();
    int CountDownSeconds = 60;
    // The test date picker changed: its day number and date in the status line.
    void DateTimePicker1Change(const QDate& date);

signals:
    // The folder panel is to show `folder`.
    void folderShowRequested(const QString& folder);
    // The project administration (the project choice's last resort).
    void projectAdministrationRequested();
    // The program's place is to be saved before the connection closes, and
    // restored (the connection made again) after.
    void programStateSaveRequested();
    void programStateRestoreRequested();

private:
    void sendMail(const TMailRequest& mail);

    TToolCommandParts m_parts;
    ToolMailer* m_mailer = nullptr;
    QTableWidget* StringGrid2 = nullptr; // the expert page's variables table
    QTimer* m_countDown = nullptr;
    QElapsedTimer m_countDownClock;
};

} // namespace tavo
