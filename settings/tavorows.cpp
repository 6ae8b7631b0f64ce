/*
 * Copies project, document and drawing rows between a dataset and records, and fills placeholders
 * such as "#PRNR#" in path formulas and in the project's news item. DBRead fills a record by
 * column name, formule puts its cleaned values into a formula, and TargetFilename adds the parts
 * of a file name after that. TTavoProject also remembers the folders it has looked up, so
 * updatepaths has to be called when its number or a root folder changes.
 */
#include "settings/tavorows.h"

#include "settings/pathgetters.h"

#include "foundation/files.h"
#include "foundation/guid.h"
#include "foundation/html.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/pathdelimiters.h"
#include "settings/globals.h"
#include "settings/projectfolders.h"

#include <utility>

namespace tavo {

namespace {

// A column read as text; the record copies every column this way.
QString readText(const Dataset& ADataset, const char* column)
{
    // A column the dataset lacks raises its DatasetError, so the pointer is used without a test. A
    // DBRead stopped in this way has already overwritten the members read before that column.
    return ADataset.FieldByName(QLatin1String(column))->AsString();
}

void writeText(Dataset& ADataset, const char* column, const QString& value)
{
    // Sets the field and nothing more: no DBWrite here opens the row for editing or posts it, so
    // both are up to the caller.
    ADataset.FieldByName(QLatin1String(column))->SetAsString(value);
}

// The file-name placeholders shared by the document and drawing targets.
QString replaceFileNamePlaceholders(QString text, const QString& Afilename, bool withNoId)
{
    // The text after the first "__" counts as the name without id: "1234__brief__2.pdf" gives
    // "brief__2.pdf". A name without "__" is used whole. When the flag is off, "#FILENAMENOID#"
    // stays in the text.
    if (withNoId) {
        const qsizetype at = Afilename.indexOf(QLatin1String("__"), 0, Qt::CaseInsensitive);
        const QString noId = at < 0 ? Afilename : Afilename.mid(at + 2);
        text.replace(QLatin1String("#FILENAMENOID#"), noId);
    }
    // Puts in the name exactly as passed, with any folder in front of it, whereas the next two
    // placeholders look only at the part after the last delimiter.
    text.replace(QLatin1String("#FILENAME#"), Afilename);
    text.replace(QLatin1String("#FILEFIRSTNAME#"), FileNameNoExtPart(Afilename));
    text.replace(QLatin1String("#FILEEXT#"), FileExtPart(Afilename));
    return text;
}

} // namespace

QString ColumnPlaceholder(const QString& AColumn)
{
    // Column names are lower case in the code and upper case in formulas: "prnr" gives "#PRNR#".
    return QLatin1Char('#') + AColumn.toUpper() + QLatin1Char('#');
}

QString FileNamePart(const QString& AFilename)
{
    // Searches from the end, so the last delimiter decides. A drive colon counts as one:
    // "C:plan.dwg" gives "plan.dwg". A path that ends in a delimiter gives an empty name, and for
    // an empty path the loop does not run.
    for (qsizetype i = AFilename.size() - 1; i >= 0; --i) {
        if (IsPathDelimiter(AFilename[i], DriveColon::IsDelimiter))
            return AFilename.mid(i + 1);
    }
    return AFilename;
}

QString FileNameNoExtPart(const QString& AFilename)
{
    const QString name = FileNamePart(AFilename);
    // The last dot splits the name, and it is searched after the folder is cut off, so a dot in a
    // folder name does no harm. "map.1\plan.v2.dwg" gives "plan.v2" here and ".dwg" in
    // FileExtPart; joined, the two always give FileNamePart again.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString FileExtPart(const QString& AFilename)
{
    const QString name = FileNamePart(AFilename);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// ---- TTavoProject ----

void TTavoProject::Init()
{
    *this = TTavoProject{};
}

// The folder getters keep their first hit and do not notice a change. Call this after DBRead or
// after any other change of prnr, or they go on returning the previous project's folders.
void TTavoProject::updatepaths()
{
    Fbron.clear();
    FIngekomen.clear();
    Fpubl.clear();
    Fhistorie.clear();
}

void TTavoProject::DBRead(const Dataset& ADataset)
{
    // Some members are named differently from their columns: promschr goes to PrDescr and options
    // to PrOptions. DBWrite and formule repeat these pairs, so the three have to change together.
    prnr = readText(ADataset, "prnr");
    Own = readText(ADataset, "own");
    PrDescr = readText(ADataset, "promschr");
    PrPlaats = readText(ADataset, "prplaats");
    PrToel = readText(ADataset, "prtoel");
    OpdrGev = readText(ADataset, "opdrgev");
    ProjArch = readText(ADataset, "projarch");
    PrOptions = readText(ADataset, "options");
}

void TTavoProject::DBWrite(Dataset& ADataset) const
{
    writeText(ADataset, "prnr", prnr);
    writeText(ADataset, "own", Own);
    writeText(ADataset, "promschr", PrDescr);
    writeText(ADataset, "prplaats", PrPlaats);
    writeText(ADataset, "prtoel", PrToel);
    writeText(ADataset, "opdrgev", OpdrGev);
    writeText(ADataset, "projarch", ProjArch);
    writeText(ADataset, "options", PrOptions);
}

// Each placeholder is replaced even when the cleaned value is empty, unlike in the document and
// drawing versions, where it then stays in the text.
QString TTavoProject::formule(const QString& AStr) const
{
    const std::pair<const char*, const QString*> columns[] = {
        {"#PRNR#", &prnr},     {"#OWN#", &Own},         {"#PROMSCHR#", &PrDescr},  {"#PRPLAATS#", &PrPlaats},
        {"#PRTOEL#", &PrToel}, {"#OPDRGEV#", &OpdrGev}, {"#PROJARCH#", &ProjArch}, {"#OPTIONS#", &PrOptions},
    };
    QString text = AStr;
    for (const auto& [placeholder, value] : columns) {
        // A description such as "..\..\Archief" must not lead the formula
        // out of the project's folder.
        text.replace(QLatin1String(placeholder), CleanFileName(*value));
    }
    return text;
}

QString TTavoProject::getpath(const QString& /*Aformula*/) const
{
    return {};
}

QString TTavoProject::Bron(const TTavoSystem& ASystem)
{
    // Looked up once and then kept, so a later call with another ASystem still returns the first
    // folder. A lookup that gave an empty path is not remembered and is tried again at the next
    // call.
    if (Fbron.isEmpty())
        Fbron = GetProjectDirectory(ASystem.SearchRoot, prnr);
    return Fbron;
}

QString TTavoProject::Ingekomen(const TTavoSystem& ASystem)
{
    if (FIngekomen.isEmpty())
        FIngekomen = GetProjectDirectory(ASystem.IngekomenRoot, prnr);
    return FIngekomen;
}

QString TTavoProject::Publ(const TTavoSystem& ASystem)
{
    if (Fpubl.isEmpty())
        Fpubl = GetProjectDirectory(ASystem.Publroot, prnr);
    return Fpubl;
}

QString TTavoProject::Historie(const TTavoSystem& ASystem)
{
    // Keeps its result in the same way as Bron, in a member of its own; each of the four folders
    // is searched only when it is first asked for.
    if (Fhistorie.isEmpty())
        Fhistorie = GetProjectDirectory(ASystem.HistoryRoot, prnr);
    return Fhistorie;
}

QString TTavoProject::AsVTnewsItemTitle() const
{
    // Plain text without escaping, unlike the description below; it must be escaped before it
    // enters HTML.
    return prnr + QLatin1Char(' ') + PrDescr;
}

QString TTavoProject::AsVTnewsItemLink(const TPaths& APaths) const
{
    // Number and root are joined directly, so the root has to end in "/". The image address in the
    // description depends on the same.
    return APaths.GetHttpWWWRoot() + prnr;
}

QString TTavoProject::AsVTnewsItemDescriptionBS(const TPaths& APaths) const
{
    QString text =
        QStringLiteral("<div class=\"col-xl-1 col-lg-2 col-md-3 col-sm-4 col-xs-6\"><div class=\"thumbnail\">"
                       "<a href=\"#ITEMLINK#\"><p>#ITEMTITLE#</p>"
                       "<img src=\"#GETHTTPWWW#projectlogos/#PRNR#.jpg\" alt=\"#ITEMTITLE#\"></a>"
                       "<p>#PRNRTOEL#</p></div></div>");
    // The values are escaped because they land in attributes and in text. "#PRNR#" cannot hit the
    // start of "#PRNRTOEL#", as the closing "#" is part of the match. "#ITEMLINK#" and
    // "#ITEMTITLE#" are not filled here and are still in the returned text.
    text.replace(QLatin1String("#GETHTTPWWW#"), HtmlEscape(APaths.GetHttpWWWRoot()));
    text.replace(QLatin1String("#PRNR#"), HtmlEscape(prnr));
    text.replace(QLatin1String("#PRDESCR#"), HtmlEscape(PrDescr));
    text.replace(QLatin1String("#PRNRTOEL#"), HtmlEscape(PrToel));
    return text;
}

// ---- TTavoDoc ----

void TTavoDoc::Clear()
{
    *this = TTavoDoc{};
}

void TTavoDoc::DBRead(const Dataset& ADataset)
{
    nummer = readText(ADataset, "nummer");
    lt = readText(ADataset, "lt");
    prnr = readText(ADataset, "prnr");
    p = readText(ADataset, "p");
    s = readText(ADataset, "s");
    aut = readText(ADataset, "aut");
    Own = readText(ADataset, "own");
    aan = readText(ADataset, "aan");
    datum = readText(ADataset, "datum");
    betr = readText(ADataset, "betr");
    thema = readText(ADataset, "thema");
    pdate = readText(ADataset, "pdate");
    docid = readText(ADataset, "docid");
}

void TTavoDoc::DBWrite(Dataset& ADataset) const
{
    // Empty members are written as well, so a record that was filled only partly blanks the
    // remaining columns of the row.
    writeText(ADataset, "nummer", nummer);
    writeText(ADataset, "lt", lt);
    writeText(ADataset, "prnr", prnr);
    writeText(ADataset, "p", p);
    writeText(ADataset, "s", s);
    writeText(ADataset, "aut", aut);
    writeText(ADataset, "own", Own);
    writeText(ADataset, "aan", aan);
    writeText(ADataset, "datum", datum);
    writeText(ADataset, "betr", betr);
    writeText(ADataset, "thema", thema);
    writeText(ADataset, "pdate", pdate);
    writeText(ADataset, "docid", docid);
}

QString TTavoDoc::formule(const QString& AStr) const
{
    return expandPlaceholders(AStr, true);
}

QString TTavoDoc::expandPlaceholders(const QString& AStr, bool dropEmptyLevels) const
{
    // Paths get the docid in the form ToBareString gives; the member itself keeps the text read
    // from the dataset, which DBWrite writes back.
    const QString bareId = TGuidEx::ToBareString(docid);
    const std::pair<const char*, const QString*> columns[] = {
        {"nummer", &nummer}, {"lt", &lt},       {"prnr", &prnr},    {"p", &p},         {"s", &s},
        {"aut", &aut},       {"own", &Own},     {"aan", &aan},      {"datum", &datum}, {"betr", &betr},
        {"thema", &thema},   {"pdate", &pdate}, {"docid", &bareId},
    };
    QString text = AStr;
    for (const auto& [column, value] : columns) {
        const QString placeholder = ColumnPlaceholder(QLatin1String(column));
        // With prnr "1234" and an empty thema, "#PRNR#\#THEMA#\#FILENAME#" becomes
        // "1234\#FILENAME#". The backslash in front is part of what is removed, so a placeholder
        // without one, such as at the start of the formula, stays.
        if (value->isEmpty()) {
            // An empty column drops its folder level from a path formula.
            if (dropEmptyLevels)
                text.remove(QLatin1Char('\\') + placeholder);
            continue;
        }
        if (!text.contains(placeholder, Qt::CaseInsensitive))
            continue;
        // The raw value decides about dropping a level. A value that is not empty but has nothing
        // left after cleaning keeps its placeholder and its level.
        const QString clean = CleanFileName(*value);
        if (!clean.isEmpty())
            text.replace(placeholder, clean);
    }
    return text;
}

QString TTavoDoc::TargetFilename(const QString& Aformula, const QString& Afilename) const
{
    // The columns go in first, so a file name that happens to contain text such as "#PRNR#" is not
    // expanded.
    return replaceFileNamePlaceholders(formule(Aformula), Afilename, true);
}

QString TTavoDoc::AsTableRow(const Dataset& /*ADataset*/, const QStringList& /*FileList*/) const
{
    return {};
}

// ---- TTavoTek ----

void TTavoTek::Clear()
{
    *this = TTavoTek{};
}

void TTavoTek::DBRead(const Dataset& ADataset)
{
    prnr = readText(ADataset, "prnr");
    aut = readText(ADataset, "aut");
    fase = readText(ADataset, "fase");
    tnr = readText(ADataset, "tnr");
    p = readText(ADataset, "p");
    s = readText(ADataset, "s");
    onderw = readText(ADataset, "onderw");
    schaal = readText(ADataset, "schaal");
    formaat = readText(ADataset, "formaat");
    tekdat = readText(ADataset, "tekdat");
    tekwak = readText(ADataset, "tekwak");
    tekakt = readText(ADataset, "tekakt");
    docid = readText(ADataset, "docid");
}

void TTavoTek::DBWrite(Dataset& ADataset) const
{
    // The column names are the same as in DBRead and in the table of formule; a new column needs a
    // line in all three.
    writeText(ADataset, "prnr", prnr);
    writeText(ADataset, "aut", aut);
    writeText(ADataset, "fase", fase);
    writeText(ADataset, "tnr", tnr);
    writeText(ADataset, "p", p);
    writeText(ADataset, "s", s);
    writeText(ADataset, "onderw", onderw);
    writeText(ADataset, "schaal", schaal);
    writeText(ADataset, "formaat", formaat);
    writeText(ADataset, "tekdat", tekdat);
    writeText(ADataset, "tekwak", tekwak);
    writeText(ADataset, "tekakt", tekakt);
    writeText(ADataset, "docid", docid);
}

QString TTavoTek::formule(const QString& AStr) const
{
    const std::pair<const char*, const QString*> columns[] = {
        {"prnr", &prnr},     {"aut", &aut},       {"fase", &fase},
        {"tnr", &tnr},       {"p", &p},           {"s", &s},
        {"onderw", &onderw}, {"schaal", &schaal}, {"formaat", &formaat},
        {"tekdat", &tekdat}, {"tekwak", &tekwak}, {"tekakt", &tekakt},
        {"docid", &docid},
    };
    QString text = AStr;
    for (const auto& [column, value] : columns) {
        // A value with nothing left after cleaning leaves its placeholder visible, and no folder
        // level is dropped as for documents: with prnr "1234" and such a fase, "#PRNR#\#FASE#"
        // gives "1234\#FASE#". The docid goes in as stored, not in its bare form.
        const QString clean = CleanFileName(*value);
        if (!clean.isEmpty())
            text.replace(ColumnPlaceholder(QLatin1String(column)), clean);
    }
    return text;
}

QString TTavoTek::TargetFilename(const QString& Aformula, const QString& Afilename) const
{
    // Drawings pass false, so "#FILENAMENOID#" has no meaning in their formulas and is left
    // standing.
    return replaceFileNamePlaceholders(formule(Aformula), Afilename, false);
}

QString TTavoTek::AsTableRow(const Dataset& /*ADataset*/, const QStringList& /*FileList*/) const
{
    return {};
}

} // namespace tavo
