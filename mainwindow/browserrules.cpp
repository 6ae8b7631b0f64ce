/*
 * Decides from the text of an address how the browsers treat it, and keeps the list behind the
 * back and forward buttons. The free functions hold no state; link classification, the PDF check
 * and the preview filters take the extension from AddressFileExt, so a change there reaches all of
 * them. In the history, Back and Forward only move the index and return an entry, and opening it
 * is left to the caller. When that address then comes in through Add, the entry is found again and
 * those after it survive.
 */
#include "mainwindow/browserrules.h"

#include "foundation/lists.h"
#include "foundation/strings.h"

#include <QFileInfo>
#include <QUrl>

namespace tavo {

namespace {

QString withoutTrailingSlashes(const QString& address)
{
    return TrimTrailingChar(address, QLatin1Char('/'));
}

// A substring test of the extension with its dot; an empty one never matches.
bool extensionIn(const QString& ext, const char* list)
{
    return !ext.isEmpty() && QString::fromLatin1(list).contains(ext, Qt::CaseInsensitive);
}

} // namespace

QString TBrowserHistory::Add(const QString& address)
{
    const QString entry = withoutTrailingSlashes(address);
    // The search comes before the cut below: with a, b, c and a current, adding b moves the index
    // to 1 and keeps c, while adding d leaves a, d.
    for (int i = 0; i < HistoryList.size(); ++i) {
        if (HistoryList.at(i).compare(entry, Qt::CaseInsensitive) == 0) {
            HistoryIndex = i;
            return entry;
        }
    }
    if (HistoryIndex >= 0 && HistoryIndex < HistoryList.size() - 1)
        HistoryList.erase(HistoryList.begin() + HistoryIndex + 1, HistoryList.end());
    HistoryList.append(entry);
    HistoryIndex = HistoryList.size() - 1;
    return entry;
}

void TBrowserHistory::AddCompleted(const QString& address)
{
    const QString entry = withoutTrailingSlashes(address);
    if (entry.isEmpty() || IndexOfFirstWord(entry, HistoryList) >= 0)
        return;
    HistoryList.prepend(entry);
    // The entry that was current stays current.
    if (HistoryIndex >= 0)
        ++HistoryIndex;
}

QString TBrowserHistory::Back()
{
    if (!CanGoBack())
        return {};
    return HistoryList.at(--HistoryIndex);
}

QString TBrowserHistory::Forward()
{
    if (!CanGoForward())
        return {};
    return HistoryList.at(++HistoryIndex);
}

void TBrowserHistory::Clear()
{
    HistoryList.clear();
    HistoryIndex = -1;
}

QString AddressBoxTarget(const QString& text, const QString& searchEngine)
{
    if (text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')))
        return text;
    return searchEngine + text;
}

QString AddressFileExt(const QString& address)
{
    // A drive letter parses as a one-letter scheme; the length test keeps "K:\Tekst\a.pdf" on the
    // path side.
    const QUrl url(address, QUrl::TolerantMode);
    // A path (or a "file:" address) as it stands, a web address without its
    // query and fragment.
    const bool web = url.isValid() && url.scheme().size() > 1 && url.scheme() != QLatin1String("file");
    QString path = web ? url.path() : address;
    if (!web) {
        const int cut = path.indexOf(QLatin1Char('#'));
        if (cut >= 0)
            path.truncate(cut);
    }
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return UrlFileExt(path);
}

BrowserLinkKind ClassifyBrowserLink(const QString& address)
{
    const QString ext = AddressFileExt(address);
    if (ext == QLatin1String(".sql") || ext == QLatin1String(".sqlx"))
        return BrowserLinkKind::SqlReport;
    const QString lower = address.toLower();
    if (lower.contains(QLatin1String("\\projectlogo.jpg")) ||
        lower.contains(QLatin1String("/projectlogo.jpg")))
        return BrowserLinkKind::ProjectLogo;
    return BrowserLinkKind::Page;
}

QString ProjectLogoFolder(const QString& address)
{
    // For "K:/1004%20School/projectlogo.jpg" the separators end up at 2 and 14, so the 11
    // characters from 3 on are "1004 School". Without a folder before the file the result is
    // empty.
    QString path = QUrl::fromPercentEncoding(address.toUtf8());
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const int file = path.lastIndexOf(QLatin1Char('\\'));
    if (file <= 0)
        return {};
    const int folder = path.lastIndexOf(QLatin1Char('\\'), file - 1);
    return path.mid(folder + 1, file - folder - 1);
}

bool AddressIsPdf(const QString& address)
{
    return AddressFileExt(address).compare(QLatin1String(".pdf"), Qt::CaseInsensitive) == 0;
}

QString AddressWithParameters(const QString& address, const QString& parameters)
{
    const int hash = address.indexOf(QLatin1Char('#'));
    return (hash >= 0 ? address.left(hash) : address) + parameters;
}

QString UnquoteScriptText(const QString& text)
{
    // A lone quote both starts and ends the text; the length test leaves it as it stands.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return text;
}

bool PreviewShows(const QString& fileName)
{
    return extensionIn(AddressFileExt(fileName).toLower(), kPreviewExtensions) ||
           fileName.startsWith(QLatin1String("http"));
}

bool PreviewNavigationAllowed(const QString& address)
{
    // Unlike in PreviewShows, beginning with "http" is not enough here.
    return extensionIn(AddressFileExt(address), kPreviewNavigationExtensions);
}

QString PreviewNotShownHtml(const QString& fileName)
{
    QString name = fileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Both values go into one arg() call, so a "%2" inside a file name is not replaced in turn.
    // Escaping keeps "<" and "&" in a name from being read as markup.
    return QStringLiteral(
               "%1<br><br>Dit documenttype (%2) kan niet in preview weergegeven worden,<br>maar kan snel "
               "geopend worden door erop te dubbelklikken.")
        .arg(QFileInfo(name).fileName().toHtmlEscaped(), AddressFileExt(fileName).toHtmlEscaped());
}

} // namespace tavo
