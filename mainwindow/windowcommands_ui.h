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

class QAction;
class QMenu;
class QSplitter;
class QWidget;

namespace tavo {

class Dataset;
class TAboutBox;
class TBrowserPage;
class TCurrentProject;
class TDatamoduleTavo;
class TFormLeftIndex;
class TPaths;
class TProgramSettings;

// What the commands read of the main window.
class WindowCommandWindow
{
public:
    virtual ~WindowCommandWindow() = default;
    // The caption of the current stream ("Ingekomen", "Contacten", ...).
    virtual QString StreamLabel() const = 0;
    // The files of the grid's picked records, as listed below the grid.
    virtual QStringList GridSelectedFiles() const = 0;
};

struct TWindowCommandParts
{
    // The start-up's auxiliary forms.
    TAuxiliaryForms forms;
    // The grid's dataset and the database information (null without a
    // database module).
    TDatamoduleTavo* datamodule = nullptr;
    // Its address box's address is the web site's QR code.
    TBrowserPage& browser;
    // The run's settings and the current project the folders are read of.
    const TProgramSettings& settings;
    const TCurrentProject& project;
    const WindowCommandWindow& window;
};

class TWindowCommands : public QObject
{
    Q_OBJECT
public:
    // `window` parents the commands' own windows; `leftPanel` is the index
    // panel that the left index window takes over, `splitter` the place it
    // returns to (at position 0).
    TWindowCommands(QWidget* window, QWidget* leftPanel, QSplitter* splitter, TWindowCommandParts parts);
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
    static QString MenuAccesFileName(const TPaths& paths, const QString& prnr);
    // The lines of "folders.txt" of the templates folder with every "%1"
    // (any case) replaced by the project number; empty when unreadable.
    static QStringList ExtraFolderLines(const TPaths& paths, const QString& prnr);

    // Creates the folders that do not exist yet; the ones that could not be
    // made are returned.
    static QStringList CreateFolders(const QStringList& folders);

signals:
    // A line for the status line.
    void userInfo(const QString& text);
    // The theme picked: the search box is to filter the grid on it.
    void searchTextRequested(const QString& text);

private:
    // The folders of the current project; the grid's dataset (null without
    // a database module).
    TPaths paths() const;
    Dataset* gridDataset() const;

    QWidget* m_window;
    QPointer<QWidget> m_leftPanel;
    QPointer<QSplitter> m_splitter;
    TWindowCommandParts m_parts;
    QPointer<TAboutBox> m_about;
    // The left index window when the start-up made none.
    QPointer<TFormLeftIndex> m_ownLeftIndex;
};

} // namespace tavo
