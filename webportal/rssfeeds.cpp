/*
 * Turns register rows into the items of an RSS feed, and whole feeds into lists of text lines. A
 * feed is built in a fixed order: DoRssStart empties the list and writes the head, DoRssRow adds
 * the items of the dataset's current row, DoRssFinish closes the elements. DoRssRow picks the
 * document or the drawing form by the stream label in the context. Row data comes from the cursor
 * position, so the dataset must stand on the right record before an item routine is called.
 * SortedRSS2Files puts a filter and a file around this same path.
 */
#include "webportal/rssfeeds.h"

#include "foundation/files.h"
#include "foundation/html.h"
#include "foundation/pathtemplates.h"
#include "platform/dataset.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/tavorows.h"
#include "webportal/rsswriter.h"

#include <QDate>
#include <QDateTime>

namespace tavo {

namespace {

// Lower case lets "Plan.PDF" match ".pdf" in the preferred list, which is compared letter for
// letter, and gives the links one spelling.
QString lowerExtension(const QString& file)
{
    return FileExtPart(file).toLower();
}

// Only the extension of the file enters the address; its own name gives way to the record's id.
// With feed folder "F" and file "Plan.PDF" the link is "F/docs/", the id, then ".pdf".
QString docLink(const TRssRowContext& context, Dataset& query, const QString& guidField, const QString& file)
{
    return context.feedFolder + QStringLiteral("/docs/") + DatasetRecordGuid(query, guidField) +
           lowerExtension(file);
}

// Gives the name as the dataset spells it. A dataset with neither field still gives "docid", so
// the result does not prove that the field exists.
QString guidFieldOf(const Dataset& query)
{
    for (const QString& name : {QStringLiteral("DocID"), QStringLiteral("docid")})
        if (const Field* f = query.FindField(name))
            return f->FieldName();
    return QStringLiteral("docid");
}

} // namespace

TRssMaker RssMakerOf(const TTavoUser& user, const TTavoCompany& company, const QString& prnr)
{
    // The values fill TRssMaker by position and must keep the order of its fields: author,
    // projectText, comments.
    return {user.Author, user.MyLastProject,
            QStringLiteral("mailto:") + prnr + company.CompanyProjectNewsMail + QStringLiteral("(") +
                GetWindowsUserName() + QStringLiteral(")")};
}

void DoRssStart(QStringList& lines, const QString& fileFirstName, const QString& title, const QString& link,
                const QString& url, const QString& description, const QString& language,
                const QString& webMaster)
{
    RssDocumentStart(lines);
    RssOpen(lines);
    RssChannelStart(lines, fileFirstName, title, link, url, description, language, webMaster);
}

void DoRssFinish(QStringList& lines)
{
    RssChannelEnd(lines);
    RssClose(lines);
}

QStringList DocumentFeedFiles(const QStringList& files)
{
    const QStringList preferred = QString::fromLatin1(kRssPreferredExtensions).split(u';');
    // Extensions form the outer loop, so preference beats the order of the files: "a.png" and
    // "b.pdf" give "b.pdf" alone. Without a match, as for "a.dwg" and "b.dwg", both stay.
    for (const QString& ext : preferred)
        for (const QString& file : files)
            if (lowerExtension(file) == ext)
                return {file};
    return files;
}

QString DateToRFC822(const QString& dateText)
{
    const QString text = dateText.trimmed();
    for (const QString& format :
         {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyyMMdd"), QStringLiteral("yyyy.MM.dd")}) {
        // Cutting the text to the format's length drops a time behind the date: "2024-03-05 10:30"
        // is read as "2024-03-05".
        const QDate date = QDate::fromString(text.left(format.size()), format);
        if (date.isValid())
            return DateTimeToRFC822(QDateTime(date, QTime(0, 0)));
    }
    return RssNowRFC822();
}

int Document2RSS(QStringList& lines, Dataset& query, const TRssRowContext& context)
{
    const QString betr = query.FieldText(QStringLiteral("betr"));
    const QString datum = query.FieldText(QStringLiteral("datum"));
    const QString base =
        query.FieldText(QStringLiteral("aan")) + u' ' + betr + QStringLiteral(" d.d.") + datum;
    LogLine(QStringLiteral("Document2RSS:") + datum);
    // A date that cannot be read is written as the date of an unset date.
    QDate date;
    if (const Field* f = query.FindField(QStringLiteral("datum")))
        date = f->AsDate();
    if (!date.isValid())
        date = QDate(1900, 1, 1);
    const QString pubDate = DateTimeToRFC822(QDateTime(date, QTime(0, 0)));
    LogLine(QStringLiteral("Document2RSS,ADatetime:") + date.toString(Qt::ISODate));
    LogLine(QStringLiteral("Document2RSS,IdDateTimeStamp1.AsRFC822:") + pubDate);
    // An unset recordFiles gives no items; calling an empty std::function would throw.
    const QStringList files = context.recordFiles ? DocumentFeedFiles(context.recordFiles()) : QStringList();
    const QString guidField = guidFieldOf(query);
    for (const QString& file : files) {
        const QString link = docLink(context, query, guidField, file);
        // The subject is register text: in the description's HTML it is text.
        RssAddItem(lines, base + QStringLiteral(" (") + lowerExtension(file) + u')', link,
                   QStringLiteral("Betreft ") + HtmlEscape(betr), context.maker.author, pubDate,
                   context.maker.comments);
    }
    return int(files.size());
}

int Tekening2RSS(QStringList& lines, Dataset& query, const TRssRowContext& context)
{
    const QString base = query.FieldText(QStringLiteral("tnr")) + u' ' +
                         query.FieldText(QStringLiteral("onderw")) + u' ' +
                         query.FieldText(QStringLiteral("schaal")) + QStringLiteral(" wijziging :") +
                         query.FieldText(QStringLiteral("tekwak")) + QStringLiteral(" d.d.") +
                         query.FieldText(QStringLiteral("tekakt"));
    QDateTime moment;
    if (const Field* f = query.FindField(QStringLiteral("tekakt")); f && !f->IsNull())
        moment = f->AsDateTime();
    // A drawing without a usable date takes the current moment, so its item is dated anew at every
    // run; a document in that case gets 1900.
    const QString pubDate = moment.isValid() ? DateTimeToRFC822(moment) : RssNowRFC822();
    const QStringList files = context.recordFiles ? context.recordFiles() : QStringList();
    const QString guidField = guidFieldOf(query);
    for (const QString& file : files) {
        const QString link = docLink(context, query, guidField, file);
        // The same text serves twice: plain as the title, which RssAddElement escapes, and escaped
        // here for the description, which is written as HTML. Escaping the title here too would
        // show entities to the reader.
        RssAddItem(lines, base + u'(' + lowerExtension(file) + u')', link, HtmlEscape(base),
                   context.maker.author, pubDate, context.maker.comments);
    }
    return int(files.size());
}

int DoRssRow(QStringList& lines, Dataset& query, const TRssRowContext& context)
{
    if (context.tab == QLatin1String("Tekeningen"))
        return Tekening2RSS(lines, query, context);
    if (context.tab == QLatin1String("Uitgegaan") || context.tab == QLatin1String("Ingekomen"))
        return Document2RSS(lines, query, context);
    return 0;
}

void DBGridSelectedToRSSMemo(const QString& title, Dataset& query, const QList<QByteArray>& selection,
                             const TRssRowContext& context, QStringList& lines)
{
    DoRssStart(lines, QStringLiteral("rss"), title, context.feedFolder, context.feedFolder,
               context.maker.projectText, QStringLiteral("nl-nl"), QStringLiteral("Awebmaster"));
    // Keep this paired with EnableControls below: no return may come between them. A bookmark that
    // cannot be reached is skipped and adds no items.
    query.DisableControls();
    int files = 0;
    for (const QByteArray& bookmark : selection)
        if (query.GotoBookmark(bookmark))
            files += DoRssRow(lines, query, context);
    query.EnableControls();
    LogLine(QString::number(files) + QStringLiteral(" files for upload"));
    DoRssFinish(lines);
}

QString FilterQuoted(const QString& value)
{
    QString quoted = value;
    // Doubling the apostrophe keeps it from ending the literal early: d'Or becomes 'd''Or'.
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

QString FieldEqualsFilter(const QString& field, const QString& value)
{
    return u'[' + field + QStringLiteral("] = ") + FilterQuoted(value);
}

// An empty result with error untouched means there was nothing to write; a failed save also gives
// an empty result but fills error, if given. The filter set here is still on at return.
QString SortedRSS2Files(Dataset& query, const TRssRowContext& context, const QString& folder, QString* error)
{
    if (context.tab != QLatin1String("Uitgegaan") && context.tab != QLatin1String("Ingekomen"))
        return {};
    // Trimmed only for the test on emptiness: the filter compares exactly, so it needs the value
    // as the field gives it.
    const QString aan = query.FieldText(QStringLiteral("aan"));
    if (aan.trimmed().isEmpty())
        return {};
    query.SetFiltered(false);
    // Equal, not partial: "Jan*" must not take in every name beginning so.
    query.SetFilterOptions(foNoPartialCompare);
    query.SetFilter(FieldEqualsFilter(QStringLiteral("aan"), aan));
    query.SetFiltered(true);
    // The bookmarks are gathered first because the feed routine moves the cursor from one to the
    // next.
    QList<QByteArray> all;
    for (int row = 0; row < query.RecordCount(); ++row)
        all << query.BookmarkAt(row);
    QString title = aan.simplified();
    QStringList lines;
    DBGridSelectedToRSSMemo(title, query, all, context, lines);
    // The replacement changes title itself, so it has to come after the feed is built: "A  B" is
    // "A B" in the feed and "A_B" in the file name.
    const QString file = JoinPath(folder, CleanFileName(title.replace(u' ', u'_')) + QStringLiteral(".xml"));
    if (!SaveLinesToFile(file, lines)) {
        if (error)
            *error = QStringLiteral("Niet opgeslagen: ") + file;
        return {};
    }
    return file;
}

} // namespace tavo
