#pragma once

// The rules of the main window's browsers that need no window: the history
// of visited addresses, what the address box opens, which links are reports
// or project logos, and which files the preview shows.

#include <QString>
#include <QStringList>

namespace tavo {

// The addresses visited in the main browser, oldest first, and the current one.
struct TBrowserHistory
{
    QStringList HistoryList;
    int HistoryIndex = -1;

    // A navigation to `address` (WebbrowserHistory): trailing "/" removed; an
    // address already in the list (case ignored) becomes current; a new one
    // drops the entries after the current one and is appended as current.
    // Returns the address as recorded.
    QString Add(const QString& address);
    // After a navigation completed: an address that no entry starts with
    // (first word) is put in front; the current entry stays current.
    void AddCompleted(const QString& address);
    bool CanGoBack() const { return !HistoryList.isEmpty() && HistoryIndex > 0; }
    bool CanGoForward() const { return !HistoryList.isEmpty() && HistoryIndex < HistoryList.size() - 1; }
    // One step back or forward: the entry to open, "" when there is none.
    QString Back();
    QString Forward();
    void Clear();
};

// What the address box opens: a text with "/" or "\" as it stands, any other
// text as a search, the search address followed by the text.
QString AddressBoxTarget(const QString& text, const QString& searchEngine);

// The extension of an address's file, with its dot, in its own case; "" when
// the last part of its path has none.
QString AddressFileExt(const QString& address);

// How the main browser treats an address before opening it.
enum class BrowserLinkKind { SqlReport, ProjectLogo, Page };
BrowserLinkKind ClassifyBrowserLink(const QString& address);
// The folder holding a project logo ("1004 School" for ".../1004 School/projectlogo.jpg").
QString ProjectLogoFolder(const QString& address);
// The PDF parameter panel is for addresses ending in ".pdf" (any case).
bool AddressIsPdf(const QString& address);
// The address cut before its first "#", followed by the parameters.
QString AddressWithParameters(const QString& address, const QString& parameters);
// The page title as a script hands it back: surrounding double quotes
// removed, doubled ones inside undoubled.
QString UnquoteScriptText(const QString& text);

// ---- the preview browser ----
inline constexpr const char* kPreviewExtensions =
    ".htm,.html,.pdf,.bmp,.png,.gif,.jpg,.jpeg,.tif,.eps,.xml,.txt,.mp4,.txt,";
inline constexpr const char* kPreviewNavigationExtensions =
    ".htm,.html,.pdf,.bmp,.png,.gif,.jpg,.tif,.eps,.xml,.pbix,.txt,.mp4,.txt";
// The file (or an address beginning with "http") is shown in the preview.
bool PreviewShows(const QString& fileName);
// The preview browser opens the address (its last part's extension).
bool PreviewNavigationAllowed(const QString& address);
// The page the preview shows for a type it cannot show.
QString PreviewNotShownHtml(const QString& fileName);

} // namespace tavo
