/*
 * Keeps a fixed row of cloud folders, each with a name, path, drive letter and folder formula, and
 * works out which of them holds a project's folder. Reading runs from the ini section through
 * CloudSectionLines and CloudRows to Tcloud::FromString, which parses a row, tries to put its path
 * behind the drive letter and sets the reachable state. After that, findbestDrivePrnrStream is the
 * lookup that the option letters, SetBestCloud and GetCloudStreamPath rest on. CurrentCloudIndex
 * is the shared choice; SetBestCloud moves it. Writing goes back through ToInivar, whose field
 * order has to match the parser's.
 */
#include "settings/clouds.h"

#include "settings/globals.h"
#include "settings/projectfolders.h"
#include "settings/settingsfiles.h"

#include "foundation/lists.h"
#include "foundation/strings.h"
#include "platform/hooks.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace tavo {

namespace {

// Joins and splits the fields of a row. There is no escaping, so a name, path or formula must not
// contain it.
const QString kSeparator = QStringLiteral(";");

QString initialOptions()
{
    return QString::fromLatin1(kCloudOptionsInitial);
}

// Plain A to Z only, unlike QChar::isLetter, which accepts accented letters that cannot be drive
// letters.
bool isLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// A path that names its place on its own: a drive path, a UNC path or a
// local absolute path. A relative path would depend on the working folder.
bool isRootedPath(const QString& path)
{
    if (path.size() >= 2 && isLetter(path.at(0)) && path.at(1) == QLatin1Char(':'))
        return true;
    return !path.isEmpty() && IsPathDelimiter(path.at(0));
}

// Puts the cloud's path behind its drive letter for the rest of this run, as
// "subst" (or "net use" for a share) does on Windows. Only when the letter has
// no folder of its own, the path does not go through that same letter, and
// the path is an existing folder. The folder is handed to the local-path layer
// through the drive variable it reads first (TAVO_DRIVE_<letter>), in this
// process only: the user's drive map is not changed.
bool putPathBehindDrive(const Tcloud& cloud)
{
    const QString drive = cloud.drive.trimmed();
    // A bare "T" is refused; the colon is required.
    if (drive.size() < 2 || !isLetter(drive.at(0)) || drive.at(1) != QLatin1Char(':'))
        return false;
    // Accepts "T:" and "T:\" but not "T:\map", because a folder can stand behind a whole drive
    // only.
    if (drive.size() > 2 && !(drive.size() == 3 && IsPathDelimiter(drive.at(2))))
        return false;
    const QChar letter = drive.at(0).toUpper();
    if (DriveIsMapped(letter))
        return false;
    const QString path = cloud.path.trimmed();
    if (!isRootedPath(path))
        return false;
    // A path such as "T:\data" behind drive T would lead back to itself.
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).toUpper() == letter)
        return false;
    const QString local = LocalPath(path);
    if (!QFileInfo(local).isDir())
        return false;
    // Stored as an absolute path, so a later change of the working folder does not move the drive.
    SetDriveFolderForRun(letter, QFileInfo(local).absoluteFilePath());
    LogLine(QStringLiteral("Cloud %1: %2 op %3").arg(cloud.naam, path, QString(letter) + QLatin1Char(':')));
    return true;
}

// The last part of a path: its file-name part, or, when the path ends in a
// delimiter, the last part before that delimiter.
QString lastPathPart(QString path)
{
    // Walks back from the end to a delimiter or a colon. "T:\a\Tekst" gives "Tekst" at once;
    // "T:\a\Tekst\" first gives "", then "Tekst" once the trailing delimiter is removed.
    auto afterLast = [](const QString& p) {
        qsizetype i = p.size();
        while (i > 0 && !IsPathDelimiter(p.at(i - 1)) && p.at(i - 1) != QLatin1Char(':'))
            --i;
        return p.mid(i);
    };
    QString name = afterLast(path);
    if (name.isEmpty() && !path.isEmpty() && IsPathDelimiter(path.back())) {
        path.chop(1);
        name = afterLast(path);
    }
    return name;
}

// Name, path, drive, formula and image index of a cloud, for messages.
QString fiveValues(const Tcloud& c)
{
    return QStringList{c.naam, c.path, c.drive, c.PrnrStream, QString::number(c.imageindex)}.join(kSeparator);
}

// Stands in for a real font measurement when ToStringGrid gets none: "Local", with 5 characters,
// counts as 35.
int roughTextWidth(const QString& text)
{
    return static_cast<int>(text.size()) * 7;
}

} // namespace

// ---- Tcloud ----

void Tcloud::Init()
{
    naam.clear();
    path.clear();
    drive.clear();
    PrnrStream.clear();
    bestdrive.clear();
    // -1 means no image, the same value GetImageIndex gives for an unknown name.
    imageindex = -1;
    enabled = false;
    OptionStr = initialOptions();
}

// CutField shortens `text` by one field per call, so the order of these calls is the row format:
// name, path, drive, formula, image, enabled. `row` keeps the whole text for the error message. A
// trailing option field is not read.
void Tcloud::chunkfromstr(const QString& AStr)
{
    const QString row = AStr;
    Init();
    try {
        QString text = AStr;
        naam = CutField(text, kSeparator);
        path = CutField(text, kSeparator);
        drive = CutField(text, kSeparator);
        PrnrStream = CutField(text, kSeparator);
        const QString imageField = CutField(text, kSeparator);
        bool ok = false;
        const int image = imageField.trimmed().toInt(&ok);
        // A bad image number is reported, but the rest of the row is still read.
        if (ok) {
            imageindex = image;
        } else {
            imageindex = -1;
            ShowMessage(QStringLiteral("Error:in chunking (%1 to imageindex):%2").arg(imageField, row));
        }
        // The name decides the image: this replaces the number just read, which therefore matters
        // only for the message above.
        imageindex = GetImageIndex();
        // Any text switches the cloud on; ToInivar writes "X" for it.
        enabled = !CutField(text, kSeparator).isEmpty();
    } catch (const std::exception&) {
        ShowMessage(QStringLiteral("Error:in chunking:") + fiveValues(*this));
    }
}

// The order counts. MapIfExists may make the drive reachable, and only then can update test it and
// pick bestdrive. OptionStr is reset before update, which merges its own letter into it. Both
// steps set `enabled` anew, so the flag stored in the row does not outlast this call.
bool Tcloud::FromString(const QString& AStr)
{
    try {
        chunkfromstr(AStr);
        GetImageIndex();
        MapIfExists();
        OptionStr = initialOptions();
        update();
        return true;
    } catch (const std::exception&) {
        ShowMessage(QStringLiteral("Error:in een cloudconfiguratie:\r\n") + fiveValues(*this));
        return false;
    }
}

bool Tcloud::DriveExists() const
{
    // Without the test for an empty drive, the path looked up would be a lone "\", which is not
    // the cloud's drive.
    return !drive.trimmed().isEmpty() && LocalDirectoryExists(drive + QLatin1Char('\\'));
}

// Sets bestdrive, the letter A or a, and `enabled` from one test, so the three agree. A cloud
// named exactly "Local" counts as reachable even when its drive is not; any other unreachable
// cloud falls back to its path.
void Tcloud::update()
{
    if (DriveExists() || naam == QLatin1String("Local")) {
        bestdrive = drive;
        MergeOptionLetters(OptionStr, QStringLiteral("A"));
        enabled = true;
    } else {
        MergeOptionLetters(OptionStr, QStringLiteral("a"));
        bestdrive = path;
        enabled = false;
    }
}

bool Tcloud::MapIfExists()
{
    // The mapping is tried only when the drive is not there yet, and the drive is tested again
    // afterwards, so a successful mapping alone does not switch the cloud on.
    enabled = DriveExists() || (putPathBehindDrive(*this) && DriveExists());
    return enabled;
}

int Tcloud::GetImageIndex()
{
    struct Word
    {
        const char* text;
        int image;
    };
    // The first word found anywhere in the name wins, in any letter case, so the order matters:
    // "Dropbox" also contains "Box" and gets 14 only because "dropbox" stands before it.
    static const Word words[] = {
        {"Local", 10}, {"Lokaal", 10}, {"onedriveb", 11},  {"onedrivep", 12}, {"google", 13}, {"dropbox", 14},
        {"stack", 15}, {"teams", 16},  {"sharepoint", 16}, {"Box", 17},       {"Other", 18},  {"Archive", 19},
    };
    imageindex = -1;
    for (const Word& w : words) {
        if (naam.contains(QLatin1String(w.text), Qt::CaseInsensitive)) {
            imageindex = w.image;
            break;
        }
    }
    return imageindex;
}

// Nothing is put between the two parts, so the formula has to begin with its own delimiter if the
// drive has none.
QString Tcloud::DrivePrnrStreamFormule() const
{
    return drive + PrnrStream;
}

QString Tcloud::findbestDrivePrnrStream(const QString& Aprnr, const QString& Astream) const
{
    if (TraceLineWanted())
        TraceLine(
            QStringLiteral("---DRIVE Cloud %1:findbestDrivePrnrStream(%2,%3)").arg(naam, Aprnr, Astream));
    // A cloud that is unnamed, has no drive or is switched off never yields a folder; callers read
    // "" as "not here".
    if (naam.isEmpty() || drive.isEmpty() || !enabled)
        return {};
    return FindbestDirFormula(DrivePrnrStreamFormule(), Aprnr, Astream, QString(), QString());
}

bool Tcloud::StreamExists(const QString& Aprnr, const QString& Astream) const
{
    if (naam.isEmpty())
        return false;
    const QString folder = findbestDrivePrnrStream(Aprnr, Astream);
    // The folder found is looked up on disk as well, so a path that does not exist does not count
    // as present.
    return !folder.isEmpty() && LocalDirectoryExists(folder);
}

QString Tcloud::StreamsEvaluate(const QString& Aprnr)
{
    // With this text in bestdrive no folder is looked up: all letters become capitals, and the
    // result is "" although OptionStr has been set.
    if (PosText(QStringLiteral("NOOITk:"), bestdrive) > 0) {
        OptionStr = initialOptions().toUpper();
        return {};
    }
    // Starts afresh, so letters found for an earlier project do not remain.
    OptionStr = initialOptions();
    if (!naam.isEmpty()) {
        // Merges the small letter first and the capital only when the folder exists, so a missing
        // folder is recorded too. A project with "Publ" but no "tekeningen" in it merges P and d.
        auto mark = [&](bool there, QChar letter) {
            MergeOptionLetters(OptionStr, QString(letter));
            if (there)
                MergeOptionLetters(OptionStr, QString(letter.toUpper()));
        };
        auto check = [&](const char* stream, QChar letter) {
            mark(StreamExists(Aprnr, QLatin1String(stream)), letter);
        };
        check("Index", u'x');
        check("Tekst", u't');
        check("Ingekomen", u'i');
        // The Publ folder is looked up once: for its own letter and for the
        // published drawings (without it there are none to look for).
        const QString publ = findbestDrivePrnrStream(Aprnr, QStringLiteral("Publ"));
        mark(!publ.isEmpty() && LocalDirectoryExists(publ), u'p');
        const bool drawings = !publ.isEmpty() && LocalDirectoryExists(publ + QStringLiteral("/tekeningen"));
        MergeOptionLetters(OptionStr, drawings ? QStringLiteral("D") : QStringLiteral("d"));
        check("Historie", u'h');
        check("Foto", u'f');
    }
    LogLine(QStringLiteral("Cloud:(%1), prnr(%2):%3").arg(naam, Aprnr, OptionStr));
    return OptionStr;
}

QString Tcloud::info() const
{
    return OptionStr + QStringLiteral(":Cloud:naam=") + naam + QStringLiteral(";path=") + path +
           QStringLiteral(";drive=") + drive + QStringLiteral(";PrnrStream=") + PrnrStream +
           QStringLiteral(";Imageindex=") + QString::number(imageindex) + QStringLiteral(";Cloudswitch=") +
           OptionStr;
}

void Tcloud::Tell(QStringList& Astrings) const
{
    Astrings.append(info());
}

// The name is left out because it becomes the ini key. CloudRows later turns the "=" after it into
// ";", and the line then has the field order chunkfromstr expects.
QString Tcloud::ToInivar() const
{
    return QStringList{
        path,     drive, PrnrStream, QString::number(imageindex), enabled ? QStringLiteral("X") : QString(),
        OptionStr}
        .join(kSeparator);
}

QString Tcloud::ToInivalue() const
{
    return naam + QLatin1Char('=') + ToInivar();
}

// Arow is a grid row with the title rows counted in, whereas FromStringgridRow takes the cloud's
// index and adds the title rows itself.
void Tcloud::ToStringgridRow(StringGridData& AStringgrid, int Arow) const
{
    // Grows the grid when needed and never shrinks it.
    if (Arow >= AStringgrid.rowCount())
        AStringgrid.setRowCount(Arow + 1);
    StringGridRowFromText(AStringgrid, Arow, naam + kSeparator + ToInivar());
    AStringgrid.setCell(AStringgrid.colCount() - 1, Arow, OptionStr);
}

void Tcloud::FromStringgridRow(const StringGridData& AStringgrid, int cloudindex)
{
    const int row = cloudindex + AStringgrid.fixedRows();
    naam = AStringgrid.cell(0, row);
    path = AStringgrid.cell(1, row);
    drive = AStringgrid.cell(2, row);
    PrnrStream = AStringgrid.cell(3, row);
    const QString image = AStringgrid.cell(4, row).trimmed();
    if (image.isEmpty()) {
        // An empty cell is a normal "no image"; only text that is not a number is an error.
        imageindex = -1;
    } else {
        bool ok = false;
        const int value = image.toInt(&ok);
        if (!ok) {
            // One bad number clears the whole cloud instead of leaving it half filled. The message
            // takes the name from the grid because Init has just emptied naam.
            Init();
            ShowTimedMessage(QStringLiteral("Error in reading cloud row %1 (%2)")
                                 .arg(cloudindex)
                                 .arg(AStringgrid.cell(0, row)));
            return;
        }
        imageindex = value;
    }
    enabled = !AStringgrid.cell(5, row).isEmpty();
    // Left empty here; update fills it from the drive or the path.
    bestdrive.clear();
    // The cell only decides whether OptionStr goes back to its initial letters; its text is not
    // copied.
    if (AStringgrid.cell(6, row).isEmpty())
        OptionStr = initialOptions();
}

// ---- TMyclouds ----

void TMyclouds::Init()
{
    for (Tcloud& cloud : Mycloud)
        cloud.Init();
}

void TMyclouds::IniRead(const QString& AInifilename)
{
    LogLine(QStringLiteral("==> TmyClouds.IniRead(%1)").arg(AInifilename));
    IndexedCloudCount = 0;
    // When there is no file, the clouds keep the values they had.
    if (!settingsFileExists(AInifilename))
        return;
    try {
        auto ini = openSettingsIni(AInifilename);
        IniReadVars(ini.get());
    } catch (const IniFileError& e) {
        showSettingsMessage(e.message());
    }
}

void TMyclouds::IniReadVars(TCustomIniFile* Amemini)
{
    // CloudSectionLines also sets Inifilename, to the file read or to a fixed text when the
    // section is absent. A null ini changes nothing.
    if (Amemini)
        ReadfromStrings(CloudSectionLines(Amemini, Inifilename));
}

void TMyclouds::ReadfromStrings(const QStringList& Astringlist)
{
    // CloudRows returns at most kCloudCount rows, which keeps the index n inside Mycloud. With
    // fewer rows, the remaining clouds stay as they were.
    const QStringList rows = CloudRows(Astringlist);
    for (qsizetype n = 0; n < rows.size(); ++n) {
        try {
            // Parsing works on a copy, so a row that fails leaves the cloud in its place
            // unchanged.
            Tcloud parsed = Mycloud[n];
            if (parsed.FromString(rows.at(n)))
                Mycloud[n] = parsed;
        } catch (const std::exception&) {
            ShowMessage(QStringLiteral("Error:in splitsen cloudconfiguratie:\r\n") + fiveValues(Mycloud[n]));
            break;
        }
    }
}

bool TMyclouds::IniWrite(const QString& Afilename, QString* error) const
{
    LogLine(QStringLiteral(">>> Tmyclouds.IniWrite(%1)").arg(Afilename));
    QList<std::pair<QString, QString>> entries;
    // A cloud without a name has no ini key and is left out.
    for (const Tcloud& cloud : Mycloud)
        if (!cloud.naam.isEmpty())
            entries.append({cloud.naam, cloud.ToInivar()});
    return WriteCloudSection(Afilename, entries, error);
}

void TMyclouds::Tell(QStringList& Astrings) const
{
    for (const Tcloud& cloud : Mycloud)
        cloud.Tell(Astrings);
}

void TMyclouds::ToStringGrid(StringGridData& AStringgrid, const TextWidthFunction& cellWidth) const
{
    // Titles are written only when the grid has a fixed row for them; otherwise row 0 belongs to
    // the first cloud.
    if (AStringgrid.fixedRows() > 0) {
        const QStringList titles = QString::fromLatin1(kCloudsGridTitle).split(QLatin1Char(';'));
        if (AStringgrid.colCount() < titles.size())
            AStringgrid.setColCount(static_cast<int>(titles.size()));
        for (qsizetype c = 0; c < titles.size(); ++c)
            AStringgrid.setCell(static_cast<int>(c), 0, titles.at(c));
    }
    if (AStringgrid.rowCount() < kCloudCount + AStringgrid.fixedRows())
        AStringgrid.setRowCount(kCloudCount + AStringgrid.fixedRows());
    // The title rows shift the clouds down: with one fixed row, cloud 0 goes to row 1.
    for (int n = 0; n < kCloudCount; ++n)
        Mycloud[n].ToStringgridRow(AStringgrid, n + AStringgrid.fixedRows());
    const TextWidthFunction width = cellWidth ? cellWidth : TextWidthFunction(roughTextWidth);
    StringGridAutoSizeColumns(AStringgrid, width, width);
}

void TMyclouds::FromStringGrid(const StringGridData& AStringgrid)
{
    // Stops at whichever ends first, the grid or the clouds. A grid of 4 rows with 1 fixed row
    // fills clouds 0 to 2 and leaves the others alone.
    for (int n = 0; n < AStringgrid.rowCount() - AStringgrid.fixedRows() && n < kCloudCount; ++n)
        Mycloud[n].FromStringgridRow(AStringgrid, n);
}

void TMyclouds::CloudsStreamsEvaluate(const QString& Aprnr)
{
    const QString prnr = FirstWord(Aprnr);
    // A cloud whose drive is missing goes back to the initial letters; one that is reachable but
    // switched off keeps the letters it had.
    for (Tcloud& cloud : Mycloud) {
        if (cloud.DriveExists()) {
            if (cloud.naam == QLatin1String("Local"))
                cloud.enabled = true;
            if (cloud.enabled)
                cloud.StreamsEvaluate(prnr);
        } else {
            cloud.OptionStr = initialOptions();
        }
    }
}

// The current cloud is kept as long as it yields a folder, even if an earlier one would too.
// Otherwise the first cloud in order that yields one becomes current; when none does, the index
// stays as it was. Other streams than the three named here never cause a switch.
void TMyclouds::SetBestCloud(const QString& Aprnr, const QString& Astream)
{
    TraceLine(QStringLiteral("---SetBestCloud(%1,%2)").arg(Aprnr, Astream));
    const bool lookedFor = Astream == QLatin1String("Ingekomen") || Astream == QLatin1String("Tekst") ||
                           Astream == QLatin1String("Tekeningen");
    if (!Aprnr.isEmpty() && lookedFor && CurrentCloud().findbestDrivePrnrStream(Aprnr, Astream).isEmpty()) {
        for (int n = 0; n < kCloudCount; ++n) {
            if (!Mycloud[n].findbestDrivePrnrStream(Aprnr, Astream).isEmpty()) {
                CurrentCloudIndex = n;
                break;
            }
        }
    }
    TraceLine(QStringLiteral("===SetBestCloud(%1,%2)idxTavodrive:=%3")
                  .arg(Aprnr, Astream, QString::number(CurrentCloudIndex)));
}

// Leaves CurrentCloudIndex alone, unlike SetBestCloud, and also requires the folder to exist on
// disk; -1 when no cloud has it.
int TMyclouds::FileserversGetFirstindex(const QString& Aprnr, const QString& Astream) const
{
    for (int n = 0; n < kCloudCount; ++n) {
        const QString folder = Mycloud[n].findbestDrivePrnrStream(Aprnr, Astream);
        if (!folder.isEmpty() && LocalDirectoryExists(folder))
            return n;
    }
    return -1;
}

int TMyclouds::FindDriveindex(const QString& ADrive) const
{
    QString drive = ADrive;
    // Brings the input to letter and colon: "T:\data" becomes "T:" and so does "T".
    if (drive.size() > 2)
        drive = drive.left(2);
    else if (drive.size() < 2)
        drive += QLatin1Char(':');
    // IndexedCloudCount is the highest index tried, itself included, and is capped so that it
    // stays inside the array. The search runs downwards, so of two clouds on one drive the higher
    // index wins. The result is offset by 10: cloud 2 gives 12.
    for (int n = std::min(IndexedCloudCount, kCloudCount - 1); n >= 0; --n)
        if (Mycloud[n].drive.startsWith(drive, Qt::CaseInsensitive))
            return 10 + n;
    return -1;
}

QString TMyclouds::TavodrivesAvail() const
{
    QStringList available;
    QStringList missing;
    for (const Tcloud& cloud : Mycloud) {
        if (cloud.naam.isEmpty())
            continue;
        (cloud.DriveExists() ? available : missing).append(cloud.drive);
    }
    QString result = QStringLiteral("Beschikbaar:%1, Tavodrive=%2")
                         .arg(available.join(QLatin1Char(',')), CurrentCloud().drive);
    if (!missing.isEmpty())
        result += QStringLiteral(" (Niet beschikbaar %1)").arg(missing.join(QLatin1Char(',')));
    return result;
}

bool TMyclouds::MapDrive()
{
    return false;
}

// An index out of range gives a shared empty cloud instead of an error. Its empty name makes
// findbestDrivePrnrStream return "", so callers need no check of their own.
const Tcloud& TMyclouds::CurrentCloud() const
{
    static const Tcloud none;
    if (CurrentCloudIndex < 0 || CurrentCloudIndex >= kCloudCount)
        return none;
    return Mycloud[CurrentCloudIndex];
}

// ---- free routines ----

QStringList CloudSectionLines(TCustomIniFile* Amemini, QString& AInifilename)
{
    const QString section = QString::fromLatin1(kCloudsSection);
    // Without the section there is still one default row, so the reader always has a cloud to
    // parse; AInifilename then holds a fixed text instead of a file name.
    if (Amemini->SectionExists(section)) {
        AInifilename = Amemini->FileName();
        return Amemini->ReadSectionValues(section);
    }
    AInifilename = QString::fromLatin1(kCloudsNoFilename);
    return {QString::fromLatin1(kCloudDefaultRow)};
}

QStringList CloudRows(const QStringList& Alines)
{
    QStringList rows = Alines.mid(0, kCloudCount);
    for (QString& line : rows) {
        // Only the first "=" separates name and value: "Local=a;b" becomes "Local;a;b", while a
        // later "=" inside a path is kept. A line without one passes unchanged.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0)
            line[eq] = QLatin1Char(';');
    }
    return rows;
}

bool WriteCloudSection(const QString& Afilename, const QList<std::pair<QString, QString>>& Aentries,
                       QString* error)
{
    const QString section = QString::fromLatin1(kCloudsSection);
    try {
        auto ini = openSettingsIni(Afilename);
        // The lines are positional: a renamed or removed cloud must not leave
        // its old line behind, or every cloud after it moves one place.
        ini->EraseSection(section);
        // The order of the entries is the order in the file, and so each cloud's place when it is
        // read again.
        for (const auto& [name, value] : Aentries)
            ini->WriteString(section, name, value);
        saveSettingsIni(*ini);
        return true;
    } catch (const IniFileError& e) {
        LogLine(e.message());
        if (error)
            *error = e.message();
        return false;
    }
}

// A root that already contains the project number is returned as it is. Otherwise ACurrentStream
// picks the cloud, which may change AClouds.CurrentCloudIndex for later callers too, while the
// last part of ARoot names the folder looked up in it. The result is "" when that cloud has no
// such folder.
QString GetCloudStreamPath(TMyclouds& AClouds, const QString& ACurrentStream, const QString& ARoot,
                           const QString& Aprnr)
{
    if (PathHoldsPrnr(ARoot, Aprnr, Qt::CaseInsensitive))
        return ARoot;
    AClouds.SetBestCloud(Aprnr, ACurrentStream);
    return AClouds.CurrentCloud().findbestDrivePrnrStream(Aprnr, lastPathPart(ARoot));
}

} // namespace tavo
