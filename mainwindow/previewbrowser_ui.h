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

class QAction;
class QAbstractItemView;
class QMenu;
class QToolBox;
class QWidget;

namespace tavo {

class TBrowserPage;
class TLazyPage;
class TWindowStatus;

// What the preview reads of the window around the record's file list.
class PreviewWindowParts
{
public:
    // The file the list's preview commands act on ("" when none).
    virtual QString RecordFileSelected() const = 0;
    // "Open Doc In Browsertab": the web address of a document ("" when none).
    virtual QString WebDocLink(const QString& fileName) const = 0;
    // Whether Alt held while the list fills shows the preview too (the
    // documents' streams; a drawing's files only with previews on).
    virtual bool AltPreviews() const = 0;
    // The keys held now (asked of the display: a round trip to its server).
    virtual Qt::KeyboardModifiers HeldKeys() const = 0;

protected:
    ~PreviewWindowParts() = default;
};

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

    // "Preview" (ActionPreviewShow): whether previews are on.
    QAction* ActionPreviewShow = nullptr;
    // The preview's browser and address box, made now when they are not yet.
    TWebBrowser* View() const;
    QComboBox* UrlBox() const;

    // The record's file list: its popup gets the preview commands (on the
    // file `parts` names), and with previews on, the record's current file
    // is previewed once the list is filled.
    void WatchFileList(QAbstractItemView* list, QMenu* popup, const PreviewWindowParts& parts);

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

signals:
    // Runs an SQL report file into the grid (the "Database" stream).
    void sqlReportRequested(const QString& fileName);
    // The grid takes the focus back after a preview, so the user can scroll on.
    void gridFocusRequested();
    // The current record's files again (the preview turned on).
    void recordFilesRequested();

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
    const PreviewWindowParts* m_parts = nullptr; // from WatchFileList on
    bool m_previewQueued = false;
    bool m_keysAsked = false;
    Qt::KeyboardModifiers m_keys;
    QString m_shownText;
};

} // namespace tavo
