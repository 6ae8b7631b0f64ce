#pragma once

// Plain records of one row of the project table (projstat), of a document
// register (i_nrs, w_nrs) and of the drawing register (teknrs), copied in
// and out of a dataset by column name. Each record also expands the path and
// file-name formulas users write in their settings: a column name in upper
// case between two "#" ("#PRNR#", "#NUMMER#", "#ONDERW#") stands for the
// value of that column.
//
// Values that go into a formula are cleaned with CleanFileName first, so a
// field can never add a folder level or climb out of one ("\" , "/", ":" and
// "." all become "_").

#include <QString>
#include <QStringList>

namespace tavo {

class TPaths;

class Dataset;
class TTavoSystem;

// "#" + the column name in upper case + "#".
QString ColumnPlaceholder(const QString& AColumn);

class TTavoProject
{
public:
    QString prnr;
    QString Own;
    QString PrDescr;
    QString PrPlaats;
    QString PrToel;
    QString OpdrGev;
    QString ProjArch;
    QString PrOptions;
    // Project folders under the roots of the system settings, found once.
    QString Fbron;
    QString FIngekomen;
    QString Fpubl;
    QString Fhistorie;

    // Clears all fields, the cached folders included.
    void Init();
    // Clears the cached folders only, so they are looked up again.
    void updatepaths();

    // The eight data fields from / to the current row, by column name. The
    // caller opens the row for editing and posts it.
    void DBRead(const Dataset& ADataset);
    void DBWrite(Dataset& ADataset) const;

    // Replaces #PRNR#, #OWN#, #PROMSCHR#, #PRPLAATS#, #PRTOEL#, #OPDRGEV#,
    // #PROJARCH# and #OPTIONS# (case-sensitive, every occurrence) by the
    // cleaned field values; an empty value removes its placeholder.
    QString formule(const QString& AStr) const;
    QString getpath(const QString& Aformula) const;

    // The project's folder under the text, incoming, publication and history
    // roots of the system settings; looked up on first use and kept until
    // updatepaths or Init.
    QString Bron(const TTavoSystem& ASystem);
    QString Ingekomen(const TTavoSystem& ASystem);
    QString Publ(const TTavoSystem& ASystem);
    QString Historie(const TTavoSystem& ASystem);

    // The project as a news item of the portal: title, link and the Bootstrap
    // thumbnail. The thumbnail keeps #ITEMLINK# and #ITEMTITLE# for the news
    // writer; the values it fills in are HTML-escaped.
    QString AsVTnewsItemTitle() const;
    QString AsVTnewsItemLink(const TPaths& APaths) const;
    QString AsVTnewsItemDescriptionBS(const TPaths& APaths) const;
};

class TTavoDoc
{
public:
    QString nummer;
    QString lt;
    QString prnr;
    QString p;
    QString s;
    QString aut;
    QString Own;
    QString aan;
    QString datum;
    QString betr;
    QString thema;
    QString pdate;
    QString docid;

    void Clear();
    // The thirteen columns, every one as text.
    void DBRead(const Dataset& ADataset);
    void DBWrite(Dataset& ADataset) const;

    // Expands #NUMMER#, #LT#, #PRNR#, #P#, #S#, #AUT#, #OWN#, #AAN#, #DATUM#,
    // #BETR#, #THEMA#, #PDATE# and #DOCID# (the GUID without braces) with the
    // cleaned values. An empty value removes "\" + its placeholder, so the
    // folder level drops out of a path formula; a value that cleans to
    // nothing leaves its placeholder in place. Virtual so that a record of
    // the older generation keeps the placeholder of an empty value too, in
    // TargetFilename as well.
    virtual QString formule(const QString& AStr) const;
    // formule, then #FILENAMENOID# (the name after its first "__"),
    // #FILENAME#, #FILEFIRSTNAME# (name without folder and extension) and
    // #FILEEXT# (extension with its dot) from the given file name.
    QString TargetFilename(const QString& Aformula, const QString& Afilename) const;
    QString AsTableRow(const Dataset& ADataset, const QStringList& FileList) const;

protected:
    // formule; with dropEmptyLevels false an empty value leaves its
    // placeholder in place as well.
    QString expandPlaceholders(const QString& AStr, bool dropEmptyLevels) const;
};

class TTavoTek
{
public:
    QString prnr;
    QString aut;
    QString fase;
    QString tnr;
    QString p;
    QString s;
    QString onderw;
    QString schaal;
    QString formaat;
    QString tekdat;
    QString tekwak;
    QString tekakt;
    QString docid;

    void Clear();
    void DBRead(const Dataset& ADataset);
    void DBWrite(Dataset& ADataset) const;

    // Expands the placeholders of the thirteen columns with the cleaned
    // values; a value that is (or cleans to) empty leaves its placeholder.
    // The docid goes in as stored.
    QString formule(const QString& AStr) const;
    // formule, then #FILENAME#, #FILEFIRSTNAME# and #FILEEXT#.
    QString TargetFilename(const QString& Aformula, const QString& Afilename) const;
    QString AsTableRow(const Dataset& ADataset, const QStringList& FileList) const;
};

// The parts of a file name the file-name placeholders use: the name without
// its folder ("\" or "/"), that name without extension, and the extension
// with its dot ("" when none).
QString FileNamePart(const QString& AFilename);
QString FileNameNoExtPart(const QString& AFilename);
QString FileExtPart(const QString& AFilename);

} // namespace tavo
