/*
 * Holds the rules behind the drawing list: filter expressions built from typed text, change
 * letters, defaults for new drawings, and the copying of a drawing's latest change into the
 * drawing row. AddChangeToDrawings inserts a change per bookmarked drawing and calls
 * Tekupdatewijz, which settles a pending change, moves to the last one and lets CurrentWijzToTek
 * write it to the drawing. These steps depend on the current row of the shared tables, so their
 * order matters. Database failures come back as false with the dataset's message.
 */
#include "drawingregister/drawingrules.h"

#include "drawingregister/datamodlodradac.h"
#include "drawingregister/drawingfiles.h"

#include "foundation/datasetroutines.h"
#include "foundation/strings.h"
#include "legacylib/datasetroutines.h"
#include "legacylib/projectfolders.h"

#include <QDate>

namespace tavo {

namespace {

// A literal of the filter engine: the value between the quote characters,
// a quote inside doubled.
QString quoted(QString value, QChar quote)
{
    // With a single quote as delimiter, a'b becomes 'a''b', so a quote in typed text cannot end
    // the literal early.
    value.replace(quote, QString(2, quote));
    return quote + value + quote;
}

// "((Field='a') or (Field='b'))" for the comma-separated values.
QString orList(const QString& field, const QString& values)
{
    QStringList parts;
    for (const QString& v : values.split(QLatin1Char(',')))
        parts << QStringLiteral("(%1=%2)").arg(field, quoted(v, QLatin1Char('\'')));
    return QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString text(const Dataset& ds, const char* field)
{
    return ds.FieldByName(QString::fromLatin1(field))->AsString();
}

bool editing(const Dataset& ds)
{
    return ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert;
}

} // namespace

QString NextWijz(const QString& LastWijz)
{
    if (LastWijz.isEmpty())
        return QStringLiteral("A");
    if (LastWijz == QLatin1String("!"))
        return LastWijz;
    // Only the first character counts: "A" gives "B", and "C1" gives "D".
    return QString(QChar(LastWijz.at(0).unicode() + 1));
}

QString BulkWijzLetter(const QStringList& ACurrentLetters)
{
    // The dot means that no letter has been seen yet. Letters A, A give "B"; A, B give "!", which
    // sticks for the rest of the list and which NextWijz returns unchanged. Drawings without a
    // letter share the empty text and get "A".
    QString common = QStringLiteral(".");
    for (const QString& letter : ACurrentLetters) {
        if (common == QLatin1String("."))
            common = letter;
        else if (letter != common)
            common = QStringLiteral("!");
    }
    return NextWijz(common);
}

QString AutFilterText(const QString& AAutBox)
{
    const QString word = FirstWord(AAutBox.trimmed());
    // A list ending in a comma gives no condition at all, where orList would add a comparison with
    // an empty value.
    if (word.isEmpty() || word.endsWith(QLatin1Char(',')))
        return QString();
    return orList(QStringLiteral("Aut"), word);
}

QString FaseFilterText(const QString& AFaseBox)
{
    QStringList parts;
    // Empty parts are skipped here, so "1,2," filters on 1 and 2, unlike the author and number
    // boxes, where a trailing comma switches the condition off.
    for (const QString& v : FirstWord(AFaseBox.trimmed()).split(QLatin1Char(','), Qt::SkipEmptyParts))
        parts << QStringLiteral("(fase=%1)").arg(quoted(v, QLatin1Char('"')));
    if (parts.isEmpty())
        return QString();
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString TnrFilterText(const QString& ATnrBox)
{
    // The text is used untrimmed and whole, so blanks in it become part of the compared number.
    if (ATnrBox.isEmpty() || ATnrBox.startsWith(QLatin1Char('<')) || ATnrBox.endsWith(QLatin1Char(',')))
        return QString();
    return orList(QStringLiteral("Tnr"), ATnrBox);
}

QString DrawingFilterText(const QString& AAutBox, const QString& AFaseBox, const QString& ATnrBox,
                          const std::function<void(const QString&)>& log)
{
    const auto note = [&log](const QString& line) {
        if (log)
            log(line);
    };
    QString filter = AutFilterText(AAutBox);
    note(QStringLiteral("Filter na Aut:") + filter);
    const QString fase = FaseFilterText(AFaseBox);
    if (!fase.isEmpty())
        filter += (filter.isEmpty() ? QString() : QStringLiteral(" AND ")) + fase;
    note(QStringLiteral("Filter Na Fase:") + filter);
    const QString tnr = TnrFilterText(ATnrBox);
    // Each condition brings its own parentheses, so this "and" stands between two of them without
    // blanks. The logged lines show the filter accumulated so far, not the separate part.
    if (!tnr.isEmpty())
        filter += (filter.isEmpty() ? QString() : QStringLiteral("and")) + tnr;
    note(QStringLiteral("Filter na Tnr :") + filter);
    return filter;
}

void FileNameToDrawing(const QString& AFileName, QString& ATnr, QString& AOnderw)
{
    QString name = AFileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = ExtractFileNameNoExt(name);
    ATnr = FirstWord(name);
    AOnderw = name;
    const int at = ATnr.isEmpty() ? -1 : name.indexOf(ATnr, 0, Qt::CaseInsensitive);
    // Only the first occurrence goes, and the blank after it stays: "12 Plan.pdf" gives number
    // "12" and description " Plan".
    if (at >= 0)
        AOnderw.remove(at, ATnr.size());
}

void NewDrawingFromTemplate(Dataset& ATek, const QString& ATemplateRow)
{
    if (ATemplateRow.isEmpty())
        return;
    // Read before the template row is written over the record, which may carry another project's
    // number.
    const QVariant prnr = ATek.FieldByName(QStringLiteral("prnr"))->Value();
    legacy::TabTextToDatasetRecord(ATemplateRow, ATek);
    if (!prnr.isNull())
        ATek.FieldByName(QStringLiteral("prnr"))
            ->SetValue(prnr); // the new row belongs to the current project
    Field* tnr = ATek.FieldByName(QStringLiteral("tnr"));
    const QString next = legacy::NextNumber(tnr->AsString());
    tnr->SetAsString(next.isEmpty() ? QStringLiteral("nextTnr") : next);
    // These describe the change and files of the drawing that served as template; the new one
    // starts without them. Nothing is posted here, so the row stays pending for the caller.
    for (const char* field : {"tekwak", "tekakt", "docid", "pdate"})
        ATek.FieldByName(QString::fromLatin1(field))->Clear();
}

bool CurrentWijzToTek(Dataset& AWijz, Dataset& ATek, QString* error)
{
    if (AWijz.IsEmpty() || ATek.IsEmpty())
        return true;
    const QVariant wijz = AWijz.FieldByName(QStringLiteral("wijz"))->Value();
    const QVariant wijzdat = AWijz.FieldByName(QStringLiteral("wijzdat"))->Value();
    const QVariant status = AWijz.FieldByName(QStringLiteral("S"))->Value();
    const QString docid = text(AWijz, "docid");
    if (!editing(ATek) && !ATek.Edit()) {
        if (error)
            *error = ATek.LastError();
        return false;
    }
    ATek.FieldByName(QStringLiteral("tekwak"))->SetValue(wijz);
    ATek.FieldByName(QStringLiteral("tekakt"))->SetValue(wijzdat);
    ATek.FieldByName(QStringLiteral("s"))->SetValue(status);
    // Read before the id is overwritten, as the comparison below needs the old one. `pdate` is
    // cleared only when the id really changes; posting the same change again keeps it.
    const QString tekDocid = text(ATek, "docid");
    // A change without an id never takes away the id of the drawing's files.
    if (!docid.isEmpty()) {
        if (docid != tekDocid)
            ATek.FieldByName(QStringLiteral("pdate"))->Clear();
        ATek.FieldByName(QStringLiteral("docid"))->SetAsString(docid);
    }
    if (ATek.Post())
        return true;
    if (error)
        *error = ATek.LastError();
    // The message is taken first, then the edit is dropped. If the drawing was already being
    // edited on entry, those other unsaved values are lost too.
    ATek.Cancel();
    return false;
}

bool Tekupdatewijz(TDataModLodraDAC& ADM, QString* error)
{
    Dataset& wijz = ADM.TableWijz;
    if (!wijz.Active())
        return true;
    // A pending change must be settled before the move to the last row. One that lacks a key field
    // is discarded without an error; a complete one is posted, and if that fails the drawing is
    // not touched.
    if (editing(wijz)) {
        bool keyNull = false;
        for (const char* key : {"prnr", "aut", "tnr", "wijz"})
            keyNull = keyNull || wijz.FieldByName(QString::fromLatin1(key))->IsNull();
        if (keyNull) {
            wijz.Cancel();
        } else if (!wijz.Post()) {
            if (error)
                *error = wijz.LastError();
            return false;
        }
    }
    // The last row in the table's order counts as the current change, so the rule depends on how
    // TableWijz is sorted.
    wijz.Last();
    return CurrentWijzToTek(wijz, ADM.TableTek, error);
}

bool AddChangeToDrawings(TDataModLodraDAC& ADM, const QList<QByteArray>& ADrawings, const QString& ALetter,
                         const QDate& ADate, const QString& AInitials, QString* error)
{
    for (const QByteArray& bookmark : ADrawings) {
        // A bookmark that no longer leads to a row is skipped without an error, so true does not
        // mean that every drawing got the change.
        if (!ADM.TableTek.BookmarkValid(bookmark) || !ADM.TableTek.GotoBookmark(bookmark))
            continue;
        Dataset& wijz = ADM.TableWijz;
        if (!wijz.Insert()) {
            if (error)
                *error = wijz.LastError();
            return false;
        }
        // The fields prnr, aut and tnr are not filled here; the position of TableTek has to
        // determine which drawing the new change belongs to.
        wijz.FieldByName(QStringLiteral("wijz"))->SetAsString(ALetter);
        wijz.FieldByName(QStringLiteral("wijzdat"))->SetValue(ADate);
        wijz.FieldByName(QStringLiteral("wijzinit"))->SetAsString(AInitials);
        if (!wijz.Post()) {
            if (error)
                *error = wijz.LastError();
            wijz.Cancel();
            return false;
        }
        // Updates this drawing before TableTek moves on. A failure ends the loop, and changes
        // posted for earlier drawings remain.
        if (!Tekupdatewijz(ADM, error))
            return false;
    }
    return true;
}

QString SelectionCaption(TDataModLodraDAC& ADM)
{
    QString caption = QStringLiteral("Tavoversie");
    // A table without a current row contributes nothing, so the caption can shrink to its first
    // word.
    const auto current = [](const Dataset& ds) { return ds.Active() && ds.CurrentIndex() >= 0; };
    if (current(ADM.TablePrnr))
        caption += QStringLiteral(": ") + text(ADM.TablePrnr, "prnr") + QLatin1Char(' ') +
                   text(ADM.TablePrnr, "promschr");
    if (current(ADM.TableTek))
        caption += QStringLiteral(", BLAD :") + text(ADM.TableTek, "tnr") + QLatin1Char(' ') +
                   text(ADM.TableTek, "onderw");
    if (current(ADM.TableWijz))
        caption += QStringLiteral(" ,WIJZIGING :") + text(ADM.TableWijz, "wijz") + QStringLiteral(" dd:") +
                   text(ADM.TableWijz, "wijzdat");
    return caption;
}

QString AuthorCodeRefusal(const QString& ALine)
{
    const QString code = FirstWord(ALine);
    // Four characters is the minimum: "abc x" is refused with code "abc". The clean-name test
    // follows because the code also serves as a folder name. An empty result means the line is
    // accepted.
    if (code.size() <= 3)
        return ALine + QStringLiteral(": lengte ID<4 (") + code + QLatin1Char(')');
    if (!IsCleanName(code))
        return ALine + QStringLiteral(": ongeldige auteurscode (") + code + QLatin1Char(')');
    return {};
}

} // namespace tavo
