/*
 * Reads document numbers, GUIDs and dates out of file names and builds new names and folder paths
 * from them. FileExtractDocnr does the splitting for the document number functions, and the GUID
 * functions convert between bare, braced and 32-digit hex text. The record functions work on the
 * current row of a dataset; ThisRecordGuidStr finds its dataset through the shared pointer
 * DocDataset, which DatasetRecordGuid sets before calling it. The folder searches narrow a root
 * level by level and give an empty string when a level is not found.
 */
#include "settings/documentfiles.h"

#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/filehash.h"
#include "foundation/files.h"
#include "foundation/guid.h"
#include "foundation/pathtemplates.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/projectfolders.h"
#include "settings/settingsobjects.h"
#include "settings/tavorows.h"
#include "settings/tavouser.h"

#include <QDir>

namespace tavo {

// Not owned here: the dataset last set must still exist whenever ThisRecordGuidStr is called.
Dataset* TTavoDocFile::DocDataset = nullptr;

namespace {

// QChar::isDigit would also accept the digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// An empty text passes, which lets NextDocumentNumber start counting from nothing.
bool allDigits(const QString& text)
{
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

// The folder part of a path with its trailing delimiter; "" without one.
QString folderPart(const QString& AFilename)
{
    return AFilename.left(AFilename.size() - FileNamePart(AFilename).size());
}

QString withBackslash(const QString& folder)
{
    return WithTrailingDelimiter(folder);
}

bool isGuidText(const QString& braced)
{
    try {
        TGuidEx::FromString(braced);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

} // namespace

// ---- file names and document numbers ----

void TTavoDocFile::FileExtractDocnr(const QString& Filename, QString& Aprnr, QString& Achar, QString& Anr,
                                    QString& Adescr)
{
    // The outputs are emptied before Filename is read, so none of them may be the same string as
    // Filename.
    Aprnr.clear();
    Achar.clear();
    Anr.clear();
    Adescr.clear();
    const QString name = ExtractFileNameNoExt(Filename);
    const qsizetype n = name.size();
    qsizetype i = 0;
    // "1010.02T0005_Plan" splits into "1010.02", "T", "0005" and "Plan": dots and underscores
    // count as part of the leading number.
    while (i < n && (isAsciiDigit(name[i]) || name[i] == u'.' || name[i] == u'_'))
        ++i;
    Aprnr = name.left(i);
    if (i >= n)
        return;
    // Whatever character ends the leading run is taken, letter or not. "1010 Plan" gives a blank
    // here and then an empty Anr, which is how the callers recognise a name without a document
    // number.
    Achar = name[i];
    ++i;
    const qsizetype numberStart = i;
    while (i < n && isAsciiDigit(name[i]))
        ++i;
    Anr = name.mid(numberStart, i - numberStart);
    while (i < n && (name[i] == u' ' || name[i] == u'_'))
        ++i;
    Adescr = name.mid(i);
}

TDocnrParts TTavoDocFile::FileExtractDocnr(const QString& Filename)
{
    TDocnrParts parts;
    FileExtractDocnr(Filename, parts.Aprnr, parts.Achar, parts.Anr, parts.Adescr);
    return parts;
}

QString DocnrFromFilename(const QString& AFilename)
{
    const TDocnrParts parts = TTavoDocFile::FileExtractDocnr(AFilename);
    if (parts.Aprnr.isEmpty() || parts.Achar.isEmpty() || parts.Anr.isEmpty())
        return {};
    return parts.Aprnr + parts.Achar + parts.Anr;
}

bool FilenameHasDocnr(const QString& AFilename)
{
    return !DocnrFromFilename(AFilename).isEmpty();
}

QString DocCharFromDocnr(const QString& AFilename, QChar ADefault)
{
    const TDocnrParts parts = TTavoDocFile::FileExtractDocnr(AFilename);
    // The default also covers a plain name: "Plan" yields "P" as its character, but has no number
    // on either side of it.
    if (parts.Aprnr.isEmpty() || parts.Achar.isEmpty() || parts.Anr.isEmpty())
        return QString(ADefault);
    return parts.Achar;
}

// Drops the description and keeps folder and extension: the name part "1010T0005_Plan" becomes
// "1010T0005". A name without a complete document number comes back unchanged.
QString FilenameToDocnrName(const QString& AFilename)
{
    const QString docnr = DocnrFromFilename(AFilename);
    if (docnr.isEmpty())
        return AFilename;
    return folderPart(AFilename) + docnr + FileExtPart(AFilename);
}

QString FilenameTailAfterSeparator(const QString& AFilename)
{
    const QString name = FileNamePart(AFilename);
    const qsizetype at = name.indexOf(QLatin1String("__"), 0, Qt::CaseInsensitive);
    // Cuts at the first double underscore, so "x__a__b" gives "a__b".
    return at < 0 ? name : name.mid(at + 2);
}

QString NextDocumentNumber(const QString& ALast, int width)
{
    if (width < 1)
        throw EDocumentNumberError(
            QStringLiteral("Geen breedte voor documentnummers ingesteld (%1)").arg(width));
    if (!allDigits(ALast))
        throw EDocumentNumberError(QStringLiteral("'%1' is geen geldig documentnummer").arg(ALast));
    // With width 4, "0009" is stripped to "9", counted up to 10 and padded to "0010"; an empty
    // text counts as 0 and gives "0001".
    QString digits = ALast;
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    // Digits that do not fit in 64 bits clear ok. That case and a result wider than the width,
    // such as "9999" at width 4, both end in the exception.
    bool ok = true;
    const qulonglong last = digits.isEmpty() ? 0 : digits.toULongLong(&ok);
    const QString next = ok ? QString::number(last + 1).rightJustified(width, u'0') : QString();
    if (!ok || next.size() > width)
        throw EDocumentNumberError(
            QStringLiteral("Het documentnummer na %1 past niet in %2 cijfers: er is geen nummer gegeven")
                .arg(ALast)
                .arg(width));
    return next;
}

QString NextDocumentNumber(const QString& ALast, const TTavoSystem& ASystem)
{
    return NextDocumentNumber(ALast, ASystem.Def_nrbr);
}

QString DisplayDocumentNumber(const QString& ANumber, const TTavoSystem& ASystem)
{
    const int width = ASystem.Def_nrbrDisplayWidth;
    // A width of 0 or less shows the whole number. Otherwise the last digits remain, so at width 3
    // both "1234" and "2234" show as "234": fit for display, not for looking up a document.
    return width > 0 ? ANumber.right(width) : ANumber;
}

// ---- GUIDs ----

QString GuidStrBare(const QString& AText)
{
    QString text = AText;
    text.remove(u'{');
    text.remove(u'}');
    return text;
}

QString GuidStrBraced(const QString& AText)
{
    // Empty stays empty, so that "no GUID" does not turn into "{}".
    if (AText.isEmpty())
        return AText;
    QString text = AText;
    if (!text.contains(u'{'))
        text.prepend(u'{');
    if (!text.contains(u'}'))
        text.append(u'}');
    return text;
}

QString CreateGuidStr()
{
    const QUuid guid = TGuidEx::NewGuid();
    // The caller gets the word "FOUT" in place of a GUID; CreateGuidStrBare passes it on
    // unchanged, as it has no braces to remove.
    if (guid.isNull())
        return QStringLiteral("FOUT");
    return TGuidEx::GuidToString(guid);
}

QString CreateGuidStrBare()
{
    return GuidStrBare(CreateGuidStr());
}

QString HexToGuidText(const QString& AHex)
{
    // The length is all that is tested, so the caller must see to it that the characters are hex
    // digits. They are grouped 8-4-4-4-12 and set in lower case.
    if (AHex.size() != 32)
        return {};
    const QString hex = AHex.toLower();
    return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-' +
           hex.mid(20, 12);
}

QString HexToGuidStrBraced(const QString& AHex)
{
    const QString text = HexToGuidText(AHex);
    return text.isEmpty() ? text : u'{' + text + u'}';
}

// The GUID is derived from the file's contents, so equal contents give the same GUID whatever the
// file is called. A missing file gives "".
QString FileMd5Guid(const QString& AFilename)
{
    if (!LocalFileExists(AFilename))
        return {};
    return HexToGuidStrBraced(FileMD5Hex(AFilename));
}

bool FilenameIsGuidName(const QString& AFilename)
{
    const QString name = FileNamePart(AFilename);
    // A bare GUID has 32 digits and 4 hyphens, so the first dot must be at index 36. A braced
    // name, or one without an extension, does not qualify.
    if (name.indexOf(u'.') != 36)
        return false;
    return isGuidText(u'{' + FileNameNoExtPart(name) + u'}');
}

QString GuidFromFilename(const QString& AName)
{
    // Folders are split off at "/" here; a path with backslashes stays whole and then fails the
    // length test. Unlike FilenameIsGuidName, this accepts a name with or without braces and
    // extension.
    QString name = AName.mid(AName.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    const QString braced = GuidStrBraced(name);
    if (braced.size() != 38 || !isGuidText(braced))
        return {};
    return braced;
}

QString TTavoDocFile::ThisRecordGuidStr(const QString& GuidfieldName)
{
    Dataset* ds = DocDataset;
    if (!ds || !ds->Active() || ds->RecNo() < 1)
        return {};
    Field* field = ds->FieldByName(GuidfieldName);
    const QString current = field->AsString();
    // A GUID already in the record is kept, so its published copy can still be found under that
    // name. Text of another length is replaced.
    if (!current.isEmpty() && GuidStrBare(current).size() == 36)
        return current;
    // A dataset already being edited or inserted into skips Edit. The Post below then also saves
    // the caller's pending changes, and the Cancel drops them.
    if (ds->State() == DatasetState::Browse && !ds->Edit())
        return {};
    field->SetAsString(CreateGuidStr());
    if (!ds->Post()) {
        // A GUID that is not stored would name a published copy nobody can
        // find again; report none.
        ds->Cancel();
        return {};
    }
    return field->AsString();
}

QString DatasetRecordGuid(Dataset& ADataset, const QString& AGuidField)
{
    TTavoDocFile::DocDataset = &ADataset;
    return GuidStrBare(TTavoDocFile::ThisRecordGuidStr(AGuidField));
}

// Asking for the name can write to the dataset: a record without a GUID is given one and posted.
QString GuidFilenameForRecord(const QString& AFilename, Dataset& ADataset, const QString& AGuidField)
{
    return folderPart(AFilename) + DatasetRecordGuid(ADataset, AGuidField) + FileExtPart(AFilename).toLower();
}

// ---- publication state ----

bool TTavoDocPub::PublishNeeded(const Dataset& ADataSet)
{
    if (!ADataSet.Active() || ADataSet.RecNo() < 1)
        return false;
    const Field* field = ADataSet.FieldByName(QStringLiteral("pdate"));
    // An empty date means not yet published, whereas a filled field that cannot be read as a date
    // counts as published and is left alone.
    if (field->IsNull() || field->AsString().isEmpty())
        return true;
    const QDateTime moment = field->AsDateTime();
    if (!moment.isValid())
        return false;
    // Before 1900-01-02: the value of a date that was never set or failed.
    return TDateTime::fromQDateTime(moment) < TDateTime(3.0);
}

bool TTavoDocPub::SetPubDate(Dataset& ADataSet, const QDateTime& ADateTime)
{
    const Field* current = ADataSet.FindField(QStringLiteral("pdate"));
    LogLine(QStringLiteral("SetPubDateDoc Pdate := ") + (current ? current->AsString() : QString()) +
            QLatin1Char('<'));
    // A record that already has a real date reports success without a write, so the first
    // publication date stands. A dataset that is inactive or has no current row ends here as well.
    if (!PublishNeeded(ADataSet))
        return true;
    if (ADataSet.State() == DatasetState::Browse && !ADataSet.Edit())
        return false;
    Field* field = ADataSet.FieldByName(QStringLiteral("pdate"));
    const QDate date = ADateTime.date();
    // A text column gets the ISO form: the short date format of the run
    // changes, and a stored date must read the same on every workstation.
    if (field->IsText())
        field->SetValue(date.toString(Qt::ISODate));
    else
        field->SetValue(date);
    if (!ADataSet.Post()) {
        ADataSet.Cancel();
        return false;
    }
    return true;
}

// ---- dates ----

bool IsDateDocName(const QString& AName)
{
    // Eight digits need a ninth character that is no digit, as in "20240131.pdf"; this keeps
    // longer digit runs out. Whether the digits form an existing date is not tested.
    if (AName.size() < 9)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (!isAsciiDigit(AName[i]))
            return false;
    }
    return !isAsciiDigit(AName[8]);
}

bool FilenameStartsWithDate(const QString& AFilename)
{
    return IsDateDocName(FileNamePart(AFilename));
}

QString DmyToYmdStr(const QString& AText)
{
    // "31012024" becomes "2024" + "01" + "31".
    return AText.mid(4, 4) + AText.mid(2, 2) + AText.mid(0, 2);
}

QString DateStrFromName(const QString& AName)
{
    // "31012024" and "20240131" both give "20240131". A year outside 1990 to 2049 gives "".
    for (int year = 1990; year <= 2049; ++year) {
        const QString y = QString::number(year);
        if (AName.mid(4, 4) == y)
            return DmyToYmdStr(AName.left(8));
        if (AName.startsWith(y))
            return AName.left(8);
    }
    return {};
}

QString DateStrFromFilename(const QString& AFilename)
{
    // DateStrFromName looks at nothing but the four characters of the year, so the eight digits
    // are checked here first.
    if (!FilenameStartsWithDate(AFilename))
        return {};
    return DateStrFromName(FileNamePart(AFilename));
}

QString DocCharFromFilename(const QString& AFilename, QChar ADefault)
{
    const QString name = FileNamePart(AFilename);
    // Handles "20240131_T_Plan.pdf". The document number splitter would take "20240131_" as the
    // project number and find no digits after the "T", so it would return the default. The size
    // test guards the read of index 10.
    if (FilenameStartsWithDate(AFilename) && name.size() >= 11 && name[8] == u'_' && name[10] == u'_')
        return QString(name[9]);
    return DocCharFromDocnr(AFilename, ADefault);
}

bool MatchesDateMask(const QString& AText, qsizetype APos, const QString& AMask)
{
    // Ensures the loop cannot read past the end. Text after the matched part is allowed. In the
    // mask "N" stands for a digit, "." for a blank, hyphen or dot, and other characters for
    // themselves.
    if (APos < 0 || AText.size() - APos < AMask.size())
        return false;
    for (qsizetype i = 0; i < AMask.size(); ++i) {
        const QChar c = AText[APos + i];
        if (AMask[i] == u'N') {
            if (!isAsciiDigit(c))
                return false;
        } else if (AMask[i] == u'.') {
            if (c != u' ' && c != u'-' && c != u'.')
                return false;
        } else if (c != AMask[i]) {
            return false;
        }
    }
    return true;
}

bool FindDateInText(const QString& AText, TDateTime& ADate)
{
    qsizetype p = -1;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        // The masks are tried at the first digit alone: in "Plan 3 van 12-05-2024" the "3" is
        // taken and no date is found.
        if (isAsciiDigit(AText[i])) {
            p = i;
            break;
        }
    }
    if (p < 0 || p >= AText.size() - 1)
        return false;
    // The current moment serves as the mark for "nothing found yet": each mask is tried while
    // ADate still equals it, and a text that fits none leaves ADate at this moment with the result
    // false.
    const TDateTime now = TDateTime::now();
    ADate = now;
    if (ADate == now && MatchesDateMask(AText, p, QStringLiteral("NNNNNNNN")))
        ADate = YmdStrToDate(AText.mid(p, 8));
    // Must come before the mask with the two-digit year, which would also fit the first eight
    // characters of "12-05-2024".
    if (ADate == now && MatchesDateMask(AText, p, QStringLiteral("NN.NN.NNNN")))
        ADate = DmyStrToDate(AText.mid(p, 10));
    if (ADate == now && MatchesDateMask(AText, p, QStringLiteral("NNNN.NN.NN")))
        ADate = YmdStrToDate(AText.mid(p, 4) + AText.mid(p + 5, 2) + AText.mid(p + 8, 2));
    // "24-01-31" is turned round to "31-01-24" for the day-first parser. A text that is a date
    // both ways is therefore read year first: "10-05-12" is 12 May 2010.
    if (ADate == now && MatchesDateMask(AText, p, QStringLiteral("NN.NN.NN"))) {
        const QChar sep1 = AText[p + 2];
        const QChar sep2 = AText[p + 5];
        // First as year-month-day with a two-digit year; the parser gives
        // 1900-01-01 for a text that is no date, then day-month-year.
        ADate = DmyShortStrToDate(AText.mid(p + 6, 2) + sep1 + AText.mid(p + 3, 2) + sep2 + AText.mid(p, 2));
        if (ADate == Date1900())
            ADate = DmyShortStrToDate(AText.mid(p, 8));
    }
    return ADate != now;
}

// ---- folders ----

void ListSubdirectories(const QString& AFolder, QStringList& AStrings)
{
    AStrings.clear();
    const QDir dir(LocalPath(AFolder));
    AStrings = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString SubdirIfExists(const QString& AFolder, const QString& ASub)
{
    const QString folder = withBackslash(AFolder);
    // A missing subfolder gives the folder itself, not "", and either result ends in a backslash.
    if (!ASub.isEmpty() && LocalDirectoryExists(folder + ASub))
        return folder + ASub + u'\\';
    return folder;
}

QString GetDrawingsDir(const QString& ARoot, const QString& Aprnr)
{
    if (ARoot.isEmpty())
        return {};
    return FindSubdirByPrefix(withBackslash(ARoot) + QStringLiteral("Tekeningen"), Aprnr);
}

QString SubdirUnlessContained(const QString& ARoot, const QString& ASub)
{
    // The text may occur anywhere in the root, in any case. An empty ASub is contained in every
    // string, so a blank level leaves the root as it is, and MatchingDirSearch passes over it.
    if (ARoot.contains(ASub, Qt::CaseInsensitive))
        return ARoot;
    // Without a root there is nothing to search under; the drive root is no
    // stand-in for it.
    if (ARoot.isEmpty())
        return {};
    QString sub = ASub;
    // ASub may come with backslashes around it; folder names hold none, so they must go before the
    // prefix search.
    sub.remove(u'\\');
    return FindSubdirByPrefix(ARoot, sub);
}

QString MatchingDirSearch(const QString& ARoot, const QString& Aprnr, const QString& ADraw,
                          const QString& AAuth, QString* lastFound)
{
    QString last;
    QString result = SubdirUnlessContained(ARoot, Aprnr);
    for (const QString& level : {ADraw, AAuth}) {
        if (result.isEmpty())
            break;
        // Keeps the folder one step above the level being tried. When a level is missing, this is
        // the deepest folder that was found; when the project itself is missing, it stays empty.
        last = result;
        result = SubdirUnlessContained(result, level);
    }
    if (lastFound)
        *lastFound = last;
    return result;
}

QString FindMatchingDir(const QString& ARoot, const QString& Aprnr, const QString& ADraw,
                        const QString& AFase, const QString& AAuth)
{
    QString last;
    const QString result = MatchingDirSearch(ARoot, Aprnr, ADraw, AAuth, &last);
    // Outside expert mode the empty result is the sole sign that the search failed.
    if (result.isEmpty() && ExpertMode()) {
        const QString cr = QStringLiteral("\r\n");
        ShowTimedMessage(QStringLiteral("Gezocht:") + ARoot + u'\\' + Aprnr + u'\\' + ADraw + u'\\' + AFase +
                         u'\\' + AAuth + cr + QStringLiteral("Directory bestaat niet:") + cr +
                         QStringLiteral("Root:") + ARoot + cr + QStringLiteral("PRNR:") + Aprnr + cr +
                         QStringLiteral("Draw:") + ADraw + cr + QStringLiteral("Fase:") + AFase + cr +
                         QStringLiteral("Auth:") + AAuth + cr + QStringLiteral("Last matching dir:") + last);
    }
    return result;
}

QString FindFirstFolderNamed(const QString& AFolder, const QString& AName)
{
    // Searches by the first word: "1002 Kantoor" is looked for as "1002".
    const qsizetype blank = AName.indexOf(u' ');
    const QString name = blank < 0 ? AName : AName.left(blank);
    if (AFolder.isEmpty() || name.isEmpty())
        return {};
    QStringList found;
    FindFoldersNamed(AFolder, name, found);
    return found.isEmpty() ? QString() : found.first();
}

QString ProjectSubpathTarget(const QString& AFilename, const QString& AOld, const QString& ANew,
                             const QString& ASub)
{
    // With "1001" to "1002", "K:\Tekst\1001 Huis\1001T0005.pdf" gives the head "K:\Tekst\". The
    // new project's folder is sought under it, and the file name becomes "1002T0005.pdf". If the
    // old text is not in the path the head stays empty, and so does the result.
    const qsizetype at = AFilename.indexOf(AOld, 0, Qt::CaseInsensitive);
    const QString head = at < 0 ? QString() : AFilename.left(at);
    QString folder = FindFirstFolderNamed(head, ANew);
    // Project folders are named by number and name ("1002 Kantoor").
    if (folder.isEmpty() && !head.isEmpty() && !ANew.isEmpty()) {
        QStringList found;
        FindFoldersNamed(head, FirstWord(ANew) + QStringLiteral(" *"), found);
        if (!found.isEmpty())
            folder = found.first();
    }
    // Without the new project's folder the file has no place to go; an
    // empty folder would put it in the root of the drive.
    if (folder.isEmpty())
        return {};
    if (!ASub.isEmpty()) {
        const QString sub = FindFirstFolderNamed(folder, ASub);
        // A missing subfolder is no failure: the file then goes in the project folder itself.
        if (!sub.isEmpty())
            folder = sub;
    }
    QString name = FileNamePart(AFilename);
    if (!AOld.isEmpty())
        name.replace(AOld, ANew, Qt::CaseInsensitive);
    return withBackslash(folder) + name;
}

// ---- import folder ----

QString GetMyTavoPort(TTavoUser& AUser)
{
    QString path = AUser.MyTavoPort;
    EnvironmentVariablesExpand(path);
    // The expanded path is returned, while the setting keeps its variables, such as
    // "%userprofile%".
    if (!path.isEmpty() && LocalDirectoryExists(path))
        return path;
    QString documents = QStringLiteral("%userprofile%\\Documents");
    EnvironmentVariablesExpand(documents);
    QString chosen = documents;
    if (!SelectTavoportFolder(chosen))
        chosen = documents;
    // After a cancel the documents folder is stored too, so the question does not return as long
    // as that folder exists.
    AUser.MyTavoPort = chosen;
    return chosen;
}

QString AskMyTavoPort(TUserSettings& AUser, QString (*ask)(TTavoUser&))
{
    // The question works on a copy, and the settings are opened for editing only if the folder
    // differs, so an unchanged answer causes no edit.
    TTavoUser user = AUser.Get();
    const QString before = user.MyTavoPort;
    const QString folder = ask(user);
    if (user.MyTavoPort != before)
        AUser.Edit()->MyTavoPort = user.MyTavoPort;
    return folder;
}

QString GetMyTavoPort(TUserSettings& AUser)
{
    // The parameter type of ask selects the TTavoUser overload here, not this function itself.
    return AskMyTavoPort(AUser, GetMyTavoPort);
}

bool SelectTavoportFolder(QString& APath)
{
    const QString folder = CurrentUserInteraction().SelectFolder(QStringLiteral("Selecteer Tavoport"), APath);
    // On a cancel APath keeps the caller's value.
    if (folder.isEmpty())
        return false;
    APath = folder;
    ShowMessage(APath);
    return true;
}

} // namespace tavo
