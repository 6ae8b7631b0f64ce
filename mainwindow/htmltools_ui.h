#pragma once

// Small commands of the main window around its browser: the online help
// pages, web search, the favourites "intranet" and "Mijn Projecten", the
// page's HTML into Memo1, and personalising a text or HTML document for the
// current contact.

#include <QObject>
#include <QString>

class QAction;
class QWidget;

namespace tavo {

class Dataset;
class TBrowserPage;
class TUserSettings;
class TFormBrowser;

// What the commands read of the window around them.
class HtmlToolsWindow
{
public:
    // The file selected in the record's file list ("" when none).
    virtual QString RecordFileSelected() const = 0;
    // The browser window of its own (made when first asked for).
    virtual TFormBrowser* BrowserWindow() = 0;
    // The contacts of the contacts pane, on the selected contact; null
    // without them.
    virtual Dataset* ContactsQuery() const = 0;

protected:
    ~HtmlToolsWindow() = default;
};

class THtmlTools : public QObject
{
    Q_OBJECT
public:
    // `user`: the user's Tavoport, where personalised pages are saved.
    THtmlTools(TBrowserPage& browser, TUserSettings& user, HtmlToolsWindow& parts, QWidget* window);

    QAction* ActionWWWhelp = nullptr;
    QAction* ActionHelpOnline = nullptr;
    QAction* ActionHelpOnFocused = nullptr;
    QAction* ActionWWWhelpPubliceren = nullptr;
    QAction* ActionWBSearch = nullptr;
    QAction* ActionWBIntranet = nullptr;
    QAction* ActionMypage = nullptr;
    QAction* ActionHtmlShowInnerHtml = nullptr;
    QAction* ActionHtmlWebbrowserEdit = nullptr; // "Edit html"
    QAction* ActionPersonalize = nullptr;
    QAction* ActionHtmlTableExtract = nullptr; // "Html TabelExtract"
    QAction* ActionHtmlEdit = nullptr;         // "Html Edit"

    // "Help Nu": the help index in the user's own browser.
    int HelpHtml(const QString& address);
    // Returns the file written, "" when stopped or cancelled.
    QString ActionPersonalizeExecute();
    // The first table of the browser page into Memo1 and onto the clipboard
    // (as HTML, and as text with tabs between the cells for a spreadsheet).
    void ActionHtmlTableExtractExecute();
    // Opens the HTML-editor page in the browser window; once loaded, its
    // body goes into Memo1 and the editor's contents are shown.
    void ActionHtmlEditExecute();

signals:
    // Brings Memo1 (the expert page) to the front.
    void memoShowRequested();
    // A file for the import list, to be filed as a document.
    void importFileAdded(const QString& fileName);
    // A text for the status line.
    void userInfo(const QString& text);

private:
    void editorLoaded(TFormBrowser* form);

    TBrowserPage& m_browser;
    TUserSettings& m_user;
    HtmlToolsWindow& m_parts;
    QWidget* m_window;
    bool m_editorPending = false;
};

// "<table ...>...</table>" of the first table in the HTML ("" when none).
QString FirstHtmlTable(const QString& html);
// The table's rows as lines, its cells separated by tabs, as plain text.
QString HtmlTableAsText(const QString& table);

// The proposed name of a personalised copy: the part of the document's name
// after its first "__" (the whole name without one), with "-" and the last
// word of `contactName` (made safe for a file name) before its extension.
QString PersonalizedFileName(const QString& documentFile, const QString& contactName);

} // namespace tavo
