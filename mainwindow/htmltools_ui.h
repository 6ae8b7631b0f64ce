#pragma once

// Small commands of the main window around its browser: the online help
// pages, web search, the favourites "intranet" and "Mijn Projecten", the
// page's HTML into Memo1, and personalising a text or HTML document for the
// current contact.

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace tavo {

class TBrowserPage;
class TUserSettings;
class TFormBrowser;

class THtmlTools : public QObject
{
    Q_OBJECT
public:
    // `user`: the user's Tavoport, where personalised pages are saved.
    THtmlTools(TBrowserPage& browser, TUserSettings& user, QWidget* window);

    // ---- what the commands ask of the rest of the window ----
    // The file selected in the record's file list ("" when none).
    std::function<QString()> SelectedFile;
    // Loads the contact selected in the contacts grid into the contact record.
    std::function<void()> LoadCurrentContact;
    // Brings Memo1 (the expert page) to the front.
    std::function<void()> ShowMemo1;
    // Adds a file to the import list, to be filed as a document.
    std::function<void(const QString& fileName)> AddToImportList;
    // A text for the status line.
    std::function<void(const QString& text)> Userinfo;
    // The browser window of its own (made when first asked for).
    std::function<TFormBrowser*()> BrowserWindow;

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

private:
    void editorLoaded(TFormBrowser* form);

    TBrowserPage& m_browser;
    TUserSettings& m_user;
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
