#pragma once

// The main window's commands that open the program's auxiliary windows: the
// publisher and its log, the QR window, the print-and-open window, the
// record editor, the publish column picker, the theme check and pick, the
// left index window and the about box. The window hands in what the
// commands read of it; the commands find the start-up's forms through the
// locator and create their own instances where a form is made per use.

#include "foundation/auxiliaryforms_ui.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QSplitter;
class QWidget;

namespace tavo {

class Dataset;
class TAboutBox;
class TFormLeftIndex;

// What the commands need of the main window.
struct TWindowCommandServices
{
    // The start-up's auxiliary form of that class (null when not created).
    TAuxiliaryForms AuxiliaryForms;
    std::function<void(const QString& text)> Userinfo;
    // The caption of the current stream ("Ingekomen", "Contacten", ...).
    std::function<QString()> Stream;
    // The grid's dataset (null without a database module).
    std::function<Dataset*()> GridDataset;
    // The current record's files, as listed below the grid.
    std::function<QStringList()> RecordFiles;
    // Puts a text into the search box (which then filters the grid).
    std::function<void(const QString& text)> SetSearchText;
    // The database information text ("" without a connection).
    std::function<QString()> DatabaseInfo;
    // The address in the browser page's address box.
    std::function<QString()> BrowserAddress;
    // A field of the grid's current record ("" without one).
    std::function<QString(const QString& field)> RecordValue;
};

class TWindowCommands : public QObject
{
    Q_OBJECT
public:
    // `window` parents the commands' own windows; `leftPanel` is the index
    // panel that the left index window takes over, `splitter` the place it
    // returns to (at position 0).
    TWindowCommands(QWidget* window, QWidget* leftPanel, QSplitter* splitter,
                    TWindowCommandServices services);
    ~TWindowCommands() override;

    QAction* ActionFtpShow = nullptr;            // "Publiceren"
    QAction* ActionFormInfoshow = nullptr;       // "Publicatielog"
    QAction* ActionQRcode = nullptr;             // "QR-code"
    QAction* ActionPrintSelection = nullptr;     // "Print Document selectie"
    QAction* ActionEditRecord = nullptr;         // "Wijzig record" (F2)
    QAction* ActionPublishGridSetting = nullptr; // "Publicatie instelling"
    QAction* ActionCreateExtraFolders = nullptr; // "Maak extra mappen aan"
    QAction* ActionThemePick = nullptr;          // "Kies thema"
    QAction* ActionSplitIndex = nullptr;         // "Index in eigen venster" (checkable)
    QAction* ActionAboutMain = nullptr;          // "About"
    QAction* ActionLogShow = nullptr;            // "Logvenster" (the program's log)
    QAction* ActionWebSiteQRcode = nullptr;      // "QRcode" (the browser address box's menu)
    QAction* ActionTnrEdit = nullptr;            // "Wijzig Tekeningenlijst" (drawings grid menu)
    QAction* ActionTestForm = nullptr;           // "Form1" (the expert tools' test window)

    // Every command, in menu order.
    QList<QAction*> Actions() const;

    // ---- the commands ----
    void FtpShow();
    void Forminfoshow();
    void QRcode();
    void PrintSelection();
    void EditRecord();
    void PublishGridSetting();
    void CreateExtraFolders();
    // Loads the project's web menu into the theme picker and shows it; the
    // chosen theme goes into the search box.
    void ThemePick();
    // The index panel into its own window (true) or back onto the main window.
    void SplitIndex(bool own);
    bool IndexInOwnWindow() const;
    void AboutMain();
    // The log window with the last lines of the user's log file.
    void LogShow();
    // The browser page's address as a QR code; nothing without an address.
    void WebSiteQRcode();
    // Starts the drawing register on the current record's project, author
    // and drawing number.
    void TnrEdit();
    // Puts "Wijzig Tekeningenlijst" into the grid's menu, shown only on the
    // drawings stream.
    void AddTnrEditTo(QMenu* gridMenu);
    // Shows the test window that fetches a typed address.
    void TestForm();
    // The last `count` lines of a text file ("" when it cannot be read).
    static QStringList LastLines(const QString& file, int count);

    // The project's web menu file: menuacces.txt in its text folder; the
    // program's default is copied there first when the project has none.
    static QString MenuAccesFileName(const QString& prnr);
    // The lines of "folders.txt" of the templates folder with every "%1"
    // (any case) replaced by the project number; empty when unreadable.
    static QStringList ExtraFolderLines(const QString& prnr);
    // Creates the folders that do not exist yet; the ones that could not be
    // made are returned.
    static QStringList CreateFolders(const QStringList& folders);

private:
    QWidget* m_window;
    QPointer<QWidget> m_leftPanel;
    QPointer<QSplitter> m_splitter;
    TWindowCommandServices m_services;
    QPointer<TAboutBox> m_about;
    // The left index window when the start-up made none.
    QPointer<TFormLeftIndex> m_ownLeftIndex;
};

} // namespace tavo
