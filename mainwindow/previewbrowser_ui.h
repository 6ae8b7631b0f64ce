#pragma once

// The preview of the side navigator's "Preview" pane: a second browser that
// shows the document selected in the record's file list, or an address,
// when a browser can show its type (HTML, PDF in the engine's PDF viewer,
// images, text); other types get a short explanation, and SQL report files
// are offered to run as reports instead.

#include "foundation/webbrowser_ui.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QAbstractItemView;
class QMenu;
class QToolBox;
class QWidget;

namespace tavo {

class TBrowserPage;
class TLazyPage;
class TWindowStatus;

class TPreviewBrowser : public QObject
{
    Q_OBJECT
public:
    TPreviewBrowser(TBrowserPage& mainBrowser, TWindowStatus& status);

    // Builds the preview into `pane`, a panel of the navigator `navBar`.
    void Build(QWidget* pane, QToolBox* navBar);
    // Takes the navigator's pane whose contents Build makes when the pane is
    // first shown or a command needs the preview; the Preview command exists
    // from now on.
    void Attach(TLazyPage* pane, QToolBox* navBar);

    // ---- what the preview asks of the rest of the window ----
    // Runs an SQL report file into the grid (the "Database" stream).
    std::function<void(const QString& fileName)> RunSqlReport;
    // The grid takes the focus back after a preview, so the user can scroll on.
    std::function<void()> FocusGrid;
    // The current record's files again (the preview turned on).
    std::function<void()> RefreshRecordFiles;

    // "Preview" (ActionPreviewShow): whether previews are on.
    QAction* ActionPreviewShow = nullptr;
    // The preview's browser and address box, made now when they are not yet.
    TWebBrowser* View() const;
    QComboBox* UrlBox() const;

    // The record's file list: its popup gets the preview commands
    // (`selectedFile` gives the file they act on), and with previews on, the
    // record's current file is previewed once the list is filled.
    void WatchFileList(QAbstractItemView* list, QMenu* popup, std::function<QString()> selectedFile);
    // "Open Doc In Browsertab": the web address of the selected document.
    std::function<QString(const QString& fileName)> WebDocLink;
    // Whether Alt held while the list fills shows the preview too (the
    // documents' streams; a drawing's files only with previews on).
    std::function<bool()> AltPreviews;
    // The keys held now (the keyboard's, unless a test sets it).
    std::function<Qt::KeyboardModifiers()> KeyboardModifiers;

    void PreviewFilename(const QString& fileName);
    void PreviewFileInBrowser(const QString& fileName);
    void Webbrowser2preview(const QString& fileName);
    void AdvWebBrowser2showblank();
    // Shows an HTML text in the preview (the hint of the first showing).
    void ShowText(const QString& html);
    // The last text ShowText showed ("" after the blank page).
    QString ShownText() const { return m_shownText; }
    void ShowPreviewOn();
    void ShowPreviewReset();
    bool PreviewIsActive() const;

private:
    static constexpr const char* kBlankHtml = "Document not displayed";
    void createAction(QWidget* pane);
    void ensureView() const;
    // Shows an HTML text in the preview, or once the preview is made.
    void loadHtml(const QString& html);
    void beforeNavigate(const QString& url, bool& cancel);
    void actionPreviewShowExecute(bool on);
    // The keys held, asked of the display once for a list filled row by row
    // in one go: asking is a round trip to the display's server.
    Qt::KeyboardModifiers heldKeys();

    TBrowserPage& m_main;
    TWindowStatus& m_status;
    QPointer<QToolBox> m_navBar;
    QPointer<QWidget> m_pane;
    QPointer<TLazyPage> m_lazyPane;
    QString m_html = QString::fromLatin1(kBlankHtml); // the text the preview shows
    QPointer<QComboBox> m_urls;
    QPointer<TWebBrowser> m_view;
    std::function<QString()> m_selectedFile;
    bool m_previewQueued = false;
    bool m_keysAsked = false;
    Qt::KeyboardModifiers m_keys;
    QString m_shownText;
};

} // namespace tavo
