/*
 * Turns the rows of a drawing dataset into text lines, an HTML page or a list of PDF paths, and
 * builds the names and placeholders used for exported documents. The row exports share walk(),
 * which moves the dataset's own cursor. DrawingRowsToText puts the cursor back; MakeDrawingHtml
 * and DrawingPdfFiles leave it where the walk ended. Those two look for files through the finder
 * passed in, by default FirstPublishedFile.
 */
#include "drawingregister/drawingexports.h"

#include "drawingregister/drawingfiles.h"

#include "foundation/datasetroutines.h"
#include "foundation/html.h"
#include "foundation/htmlpages.h"
#include "legacylib/html.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "settings/documentfiles.h"

#include <QDir>
#include <QRegularExpression>

namespace tavo {

namespace {

// An empty folder would become a lone "\", so FirstPublishedFile tests for an empty folder before
// it calls this.
QString withDelimiter(const QString& folder)
{
    return folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))
               ? folder
               : folder + QLatin1Char('\\');
}

// Walks the rows (all, or the valid bookmarks in order) and calls `each`.
void walk(Dataset& ATek, const QList<QByteArray>* ASelected, const std::function<void()>& each)
{
    if (!ATek.Active())
        return;
    // A null list means every row, while an empty list means no row at all. Bookmarks that no
    // longer point to a row are passed over silently.
    if (ASelected) {
        for (const QByteArray& b : *ASelected)
            if (ATek.BookmarkValid(b) && ATek.GotoBookmark(b))
                each();
        return;
    }
    for (ATek.First(); !ATek.Eof(); ATek.Next())
        each();
}

QString field(const Dataset& ds, const char* name)
{
    const Field* f = ds.FindField(QString::fromLatin1(name));
    return f ? f->AsString() : QString();
}

} // namespace

QString FirstPublishedFile(const QString& AFolder, const QString& ATnr, const QString& AExt)
{
    // A number with a wildcard or separator is no file name of a drawing.
    if (AFolder.isEmpty() || !IsCleanName(ATnr))
        return {};
    // Folder "k:\publ", number "12" and ".pdf" search for "k:\publ\12.pdf" and then below that
    // folder. The search ends at the first hit, and value(0) gives "" when there was none.
    return FindFileInTree(withDelimiter(AFolder) + ATnr + AExt, {}, {}, true).value(0);
}

QString QueryRowToTabText(const Dataset& ATek)
{
    QStringList values;
    // Fields are taken by position, so the column order of the query decides what the line holds.
    // With five fields it has the last three and two tabs; with two or fewer it is empty.
    for (int i = 2; i < ATek.FieldCount(); ++i)
        values << ATek.Fields(i)->AsString();
    return values.join(QLatin1Char('\t'));
}

QStringList DrawingRowsToText(Dataset& ATek, const QList<QByteArray>* ASelected)
{
    QStringList lines;
    if (!ATek.Active())
        return lines;
    const QByteArray here = ATek.GetBookmark();
    // With controls disabled a linked master, such as TableTek in the data module, does not reopen
    // its details for each row walked.
    ATek.DisableControls();
    walk(ATek, ASelected, [&] { lines << QueryRowToTabText(ATek); });
    // The old row is restored while the controls are still off, so whatever follows the master
    // catches up once, with the row the user was on.
    if (!here.isEmpty() && ATek.BookmarkValid(here))
        ATek.GotoBookmark(here);
    ATek.EnableControls();
    return lines;
}

QString DotsToUnderscores(QString AText)
{
    return AText.replace(QLatin1Char('.'), QLatin1Char('_'));
}

QStringList MakeDrawingHtml(Dataset& ATek, const QString& AHtmlDir, const QList<QByteArray>* ASelected,
                            const TDrawingHtmlHead& AHead, const TPublishedFileFinder& AFind)
{
    QStringList html;
    HtmlPageBegin(AHead.Description + QStringLiteral(": ") + AHead.Prnr + QLatin1Char(' ') + AHead.Promschr +
                      QStringLiteral(" dd. ") + AHead.Date,
                  QStringLiteral("/css/contacts.css"), html);
    HtmlTableBegin(html, QString());
    HtmlTrBegin(html);
    // Eight headings, matched by position with the cells written per row below: number, subject,
    // five plain fields and the files. A column added here needs its cell there.
    for (const char* title : {"Nr", "Onderwerp", "Schaal", "Formaat", "Datum", "Wijz", "Wijz.datum", "Files"})
        html << HtmlTd(HtmlBold(QString::fromLatin1(title)));
    HtmlTrEnd(html);
    const QString dir = AHtmlDir;
    // The folder is replaced before the slashes are turned, because it must match the path as the
    // finder returned it. With "k:\publ\" as the folder, "k:\publ\a\12.pdf" becomes "./a/12.pdf".
    // An empty folder is skipped, since empty text would match at every position.
    const auto relative = [&dir](QString path) {
        if (!dir.isEmpty())
            path.replace(dir, QStringLiteral("./"));
        return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    };
    walk(ATek, ASelected, [&] {
        const QString tnr = field(ATek, "tnr");
        HtmlTrBegin(html);
        // Looked up once per row and used again in the loop over the kinds, which saves a second
        // search of the tree.
        const QString pdf = AFind(dir, tnr, QStringLiteral(".pdf"));
        if (!pdf.isEmpty())
            html << legacy::HtmlTdRight(HtmlLink(HtmlEscape(tnr), relative(pdf)));
        else
            html << legacy::HtmlTdField(ATek, QStringLiteral("tnr"));
        html << legacy::HtmlTdFieldLeft(ATek, QStringLiteral("onderw"));
        for (const char* name : {"schaal", "formaat", "tekdat", "tekwak", "tekakt"})
            html << legacy::HtmlTdField(ATek, QString::fromLatin1(name));
        legacy::HtmlTdOpen(html);
        bool eps = false;
        // The order here is the order of the icons in the cell. Icon names are appended to
        // AHead.Icons as they are, so that folder has to end in its separator.
        const QList<QPair<const char*, const char*>> kinds = {{".pdf", "PDF.png"}, {".dwg", "DWG.png"},
                                                              {".dwf", "DWF.png"}, {".png", "PNG.png"},
                                                              {".jpg", "JPG.png"}, {".eps", "EPS.png"}};
        for (const auto& kind : kinds) {
            const QString ext = QString::fromLatin1(kind.first);
            const QString file = ext == QLatin1String(".pdf") ? pdf : AFind(dir, tnr, ext);
            if (file.isEmpty())
                continue;
            eps = eps || ext == QLatin1String(".eps");
            const QString url = relative(file);
            html << HtmlLink(HtmlImg(AHead.Icons + QString::fromLatin1(kind.second), url), url);
        }
        // A row without files gets the blank too, so the cell is never empty. Only a found .eps
        // leaves it out.
        if (!eps)
            html << QStringLiteral("&nbsp;");
        legacy::HtmlTdClose(html);
        HtmlTrEnd(html);
    });
    HtmlTableEnd(html);
    HtmlAddUpdatedFooter(html);
    HtmlPageEnd(html);
    return html;
}

QStringList DrawingPdfFiles(Dataset& ATek, const QString& AFolder, const QList<QByteArray>* ASelected,
                            QStringList* AMissing, const TPublishedFileFinder& AFind)
{
    QStringList files;
    // Dots are replaced in the whole path, not just its last part: "k:\publ\12.3" is searched as
    // "k:\publ\12_3\".
    const QString folder = withDelimiter(DotsToUnderscores(AFolder));
    walk(ATek, ASelected, [&] {
        const QString tnr = field(ATek, "tnr");
        const QString pdf = AFind(folder, tnr, QStringLiteral(".pdf"));
        // Both lists follow the row order, and AMissing is added to without being cleared first.
        if (!pdf.isEmpty())
            files << pdf;
        else if (AMissing)
            *AMissing << folder + tnr + QStringLiteral(".pdf in ") + folder;
    });
    return files;
}

QString PdfListClipboardText(const QStringList& AFiles)
{
    // A single path goes out without quotes even when it contains blanks. An empty list falls
    // through to the join and gives empty text.
    if (AFiles.size() == 1)
        return AFiles.first();
    QStringList quoted;
    for (const QString& f : AFiles)
        quoted << QLatin1Char('"') + f + QLatin1Char('"');
    return quoted.join(QLatin1Char(' '));
}

QString ExportPdfName(const Dataset& ATek, const QString& ATemplate)
{
    // The tokens are filled first so that characters coming from field values are replaced as
    // well: "12.3/A" ends as "12 3_A". An extension has to be added to the result afterwards,
    // since ".pdf" in the template would turn into " pdf".
    QString name = ReplaceFieldTokens(ATek, ATemplate);
    for (QChar c : {QLatin1Char('.'), QLatin1Char(':')})
        name.replace(c, QLatin1Char(' '));
    for (QChar c : {QLatin1Char('/'), QLatin1Char('\\')})
        name.replace(c, QLatin1Char('_'));
    return name;
}

QString ReplDocKey(const QString& Aaut, const QString& Atnr)
{
    // Author "EN" and number "45" give "#en-45#". The closing "#" keeps the key of drawing 4 from
    // matching inside that of drawing 45.
    return QLatin1Char('#') + Aaut.toLower() + QLatin1Char('-') + Atnr + QLatin1Char('#');
}

QString ReplDocValue(const QString& Adocid)
{
    return GuidStrBare(Adocid) + QStringLiteral(".pdf");
}

QString FillLocationTemplate(QString AText, const QList<QPair<QString, QString>>& ARows,
                             const QString& ADocLoc, const QString& AParam)
{
    // The rows are applied one after the other to the same text, so a later key is also found in
    // what an earlier row put in. Empty keys are skipped because they would match everywhere, and
    // a placeholder without a row stays in the text.
    for (const auto& row : ARows)
        if (!row.first.isEmpty())
            AText.replace(row.first, ADocLoc + row.second + AParam, Qt::CaseInsensitive);
    return AText;
}

} // namespace tavo
