#pragma once

// The drawing list handed over in four forms: tab-separated text, an HTML
// page with links to the drawings' published files, a list of PDF paths for
// the clipboard and copies of the drawings' PDF files under names made from
// a template. Each works on the drawing list (all rows, or the bookmarks of
// the selected ones, in selection order).
//
// The page is published: every data value is escaped where it enters it and
// links are written only for files that were found.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

class Dataset;

// Finds a file of the drawing below a folder: folder, drawing number,
// extension (".pdf") -> the path, "" when there is none.
using TPublishedFileFinder = std::function<QString(const QString&, const QString&, const QString&)>;

// The first file named <tnr><ext> in the folder or below it (files before
// sub-folders), "" when none.
QString FirstPublishedFile(const QString& AFolder, const QString& ATnr, const QString& AExt);

inline constexpr const char* kDrawingTextHeading = "Nr\tOnderwerp\tSchaal\tFormaat\tDatum\tWijz\tWijz.datum";

// The current row's text values from the third field (fase) on, by tabs.
QString QueryRowToTabText(const Dataset& ATek);

// The rows as text lines: every row from the first (`ASelected` null), or
// the valid bookmarks in order. The list returns to the row it was on.
QStringList DrawingRowsToText(Dataset& ATek, const QList<QByteArray>* ASelected);

// Every "." replaced by "_".
QString DotsToUnderscores(QString AText);

struct TDrawingHtmlHead
{
    QString Description = QStringLiteral("Tekeningenlijst");
    QString Prnr, Promschr;
    QString Date;  // "dd MMMM yyyy"
    QString Icons; // the icons folder of the links
};

// The page: head, the heading row, a row per drawing with its number (a link
// to its PDF when one was found), its fields and the icons of its files
// (.pdf .dwg .dwf .png .jpg .eps), the footer. Paths under `AHtmlDir` are
// written relative ("./...").
QStringList MakeDrawingHtml(Dataset& ATek, const QString& AHtmlDir, const QList<QByteArray>* ASelected,
                            const TDrawingHtmlHead& AHead,
                            const TPublishedFileFinder& AFind = FirstPublishedFile);

// The PDF files of the drawings below the folder; the numbers without a PDF
// go to `AMissing` as the Part's lines (folder + tnr + ".pdf in " + folder).
QStringList DrawingPdfFiles(Dataset& ATek, const QString& AFolder, const QList<QByteArray>* ASelected,
                            QStringList* AMissing, const TPublishedFileFinder& AFind = FirstPublishedFile);
// The clipboard text of the files: a single path as it is, several each in
// double quotes, separated by a blank.
QString PdfListClipboardText(const QStringList& AFiles);

// The target name of a drawing's PDF: the template's field tokens filled,
// "." and ":" become blanks, "/" and "\" become "_".
QString ExportPdfName(const Dataset& ATek, const QString& ATemplate);

// The location template: the placeholder of a drawing ("#" + author in
// lower case + "-" + number + "#") and its value (the bare document id +
// ".pdf").
QString ReplDocKey(const QString& Aaut, const QString& Atnr);
QString ReplDocValue(const QString& Adocid);
// Every key replaced, ignoring case, by ADocLoc + value + AParam.
QString FillLocationTemplate(QString AText, const QList<QPair<QString, QString>>& ARows,
                             const QString& ADocLoc, const QString& AParam);

} // namespace tavo
