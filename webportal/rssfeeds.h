#pragma once

// RSS 2.0 feeds of the registers: the items a document or drawing row gives
// (one per published file, linked to the file's copy under the record's
// document id), and whole feeds of a selection of rows or of all rows for one
// addressee. The feed document itself is written by rsswriter.h.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

class Dataset;
class TTavoCompany;
class TTavoUser;

// The extensions of which a document record's first file gives its one item,
// in order of preference.
inline constexpr const char* kRssPreferredExtensions = ".html;.mp4;.pdf;.jpeg;.jpg;.png";

// Who makes a feed: the item author (the user's name), the channel's
// description (the user's last project) and the items' comment address
// ("mailto:" + project number + the company's project news address + the
// login name in brackets).
struct TRssMaker
{
    QString author;
    QString projectText;
    QString comments;
};
TRssMaker RssMakerOf(const TTavoUser& user, const TTavoCompany& company, const QString& prnr);

// What a feed row needs besides the dataset's current row.
struct TRssRowContext
{
    TRssMaker maker;
    QString tab;        // the stream label
    QString feedFolder; // the channel link (project address), no trailing "/"
    // The full paths of the current row's files.
    std::function<QStringList()> recordFiles;
};

// The feed head: XML declaration, rss element, channel with the self link
// link + "/" + first name + ".xml". The URL and web master are not written.
void DoRssStart(QStringList& lines, const QString& fileFirstName, const QString& title, const QString& link,
                const QString& url, const QString& description, const QString& language,
                const QString& webMaster);
void DoRssFinish(QStringList& lines);

// The items of the current row: drawings on "Tekeningen", documents on
// "Uitgegaan" and "Ingekomen", none elsewhere. The number of items added.
int DoRssRow(QStringList& lines, Dataset& query, const TRssRowContext& context);
int Document2RSS(QStringList& lines, Dataset& query, const TRssRowContext& context);
int Tekening2RSS(QStringList& lines, Dataset& query, const TRssRowContext& context);

// The files of a document record that give items: the first with the most
// preferred extension, else every file.
QStringList DocumentFeedFiles(const QStringList& files);

// A year-month-day date text in the RFC 822 form; the current moment when it
// cannot be read.
QString DateToRFC822(const QString& dateText);

// A whole feed of the selected rows (bookmarks) into the lines.
void DBGridSelectedToRSSMemo(const QString& title, Dataset& query, const QList<QByteArray>& selection,
                             const TRssRowContext& context, QStringList& lines);

// The filter that passes the rows whose field equals the value exactly (the
// value quoted as data, so an apostrophe in it filters right).
QString FieldEqualsFilter(const QString& field, const QString& value);
// A text as a quoted literal of the filter engine.
QString FilterQuoted(const QString& value);

// The feed of every row of the current row's addressee ("aan") on a
// documents stream, filtered with the client-side filter engine; written to
// the folder as the addressee's name (double blanks single, blanks as "_")
// + ".xml". The file; "" on another stream or a row without addressee.
QString SortedRSS2Files(Dataset& query, const TRssRowContext& context, const QString& folder,
                        QString* error = nullptr);

} // namespace tavo
