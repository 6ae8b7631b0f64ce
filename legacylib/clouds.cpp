/*
 * Keeps a fixed set of storage locations and works out, per project number, which stream folders
 * exist in each. Settings come in from ini lines or grid rows and go back out in the same field
 * order. Tcloud::update then chooses bestdrive, which must happen before paths are built from it.
 * StreamsEvaluate fills the path formula for each entry of kStreams, looks for the folder and
 * keeps the outcome as bits in cloudswitch. The free routines at the end resolve project paths
 * through the current cloud.
 */
#include "legacylib/clouds.h"

#include "settings/pathgetters.h"
#include "settings/projectfolders.h"
#include "settings/settingsfiles.h"

#include "foundation/lists.h"
#include "foundation/strings.h"
#include "platform/hooks.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"

#include <exception>

namespace legacy {

namespace {

// The streams in bit order, with their letters.
struct StreamOfBit
{
    const char* stream;
    StreamBit bit;
    char letter;
};

// The order also fixes the place of each letter in CloudSwitchToStr. The names are passed on as
// the stream part of the path formula.
const StreamOfBit kStreams[] = {
    {"Index", StreamIndex, 'X'},
    {"Tekst", StreamTekst, 'T'},
    {"Ingekomen", StreamIngekomen, 'I'},
    {"Publ", StreamPubl, 'P'},
    {"Publ\\Tekeningen", StreamPublTekeningen, 'D'},
    {"Historie", StreamHistorie, 'H'},
    {"Foto", StreamFoto, 'F'},
};

bool folderThere(const QString& folder)
{
    return !folder.isEmpty() && tavo::LocalDirectoryExists(folder);
}

// The last part of a path, or of the path without its trailing delimiter.
QString lastPart(QString path)
{
    while (tavo::EndsWithPathDelimiter(path))
        path.chop(1);
    // Either kind of slash may end the last folder. Without any delimiter both searches give -1,
    // and the whole text is returned.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

} // namespace

// ---- Tbyteswitch ----

bool Tbyteswitch::IsOn(quint8 Aswitch) const
{
    // A mask of several bits counts as on only when all of them are set: with Switch 5, mask 4 is
    // on but mask 6 is not.
    return (Switch & Aswitch) == Aswitch;
}

void Tbyteswitch::SwichOffAll()
{
    Switch = 0;
}

void Tbyteswitch::SwitchOnAll()
{
    Switch = 255;
}

QString Tbyteswitch::Tell() const
{
    return tavo::BitsToMaskLetters(Switch, QString());
}

void ByteSwitchSetOn(Tbyteswitch& Aswitch, quint8 Abit)
{
    Aswitch.Switch |= Abit;
}

// ---- Tcloud ----

void Tcloud::Init()
{
    tavo::Tcloud::Init();
    cloudswitch.SwichOffAll();
}

void Tcloud::update()
{
    // The drive is preferred and the path is the fallback. The choice is made once and kept, so
    // update has to run again after either field changes.
    bestdrive = DriveExists() ? drive : path;
    if (naam == QLatin1String("Local"))
        enabled = true;
}

QString Tcloud::DrivePrnrStreamFormule() const
{
    // A plain joining of the two parts; no delimiter is put between them here.
    return bestdrive + PrnrStream;
}

QString Tcloud::findbestDrivePrnrStream(const QString& Aprnr, const QString& Astream) const
{
    // An empty name marks an unused slot. The empty result makes folderThere answer no.
    if (naam.isEmpty())
        return {};
    return FindbestDirFormula(DrivePrnrStreamFormule(), Aprnr, Astream, QString(), QString());
}

quint8 Tcloud::StreamsEvaluate(const QString& Aprnr)
{
    // A location on k: gets all streams without a look at the disk.
    if (bestdrive.contains(QLatin1String("k:"), Qt::CaseInsensitive)) {
        cloudswitch.Switch = StreamsAll;
        return StreamsAll;
    }
    // Starting from zero drops the bit of a folder that has disappeared since the last evaluation.
    cloudswitch.SwichOffAll();
    if (!naam.isEmpty())
        for (const StreamOfBit& s : kStreams)
            if (folderThere(findbestDrivePrnrStream(Aprnr, QLatin1String(s.stream))))
                ByteSwitchSetOn(cloudswitch, s.bit);
    return static_cast<quint8>(cloudswitch.Switch);
}

QString Tcloud::CloudSwitchToStr() const
{
    QString letters;
    for (const StreamOfBit& s : kStreams) {
        const QChar letter = QLatin1Char(s.letter);
        // A capital means the folder was found. With only Index and Publ on, the result is
        // "XtiPdhf".
        letters += cloudswitch.IsOn(s.bit) ? letter : letter.toLower();
    }
    return letters;
}

QString Tcloud::info() const
{
    return QStringLiteral("Cloud:naam=%1;path=%2;drive=%3;PrnrStream=%4;Imageindex=%5;Cloudswitch=%6")
        .arg(naam, path, drive, PrnrStream)
        .arg(imageindex)
        .arg(CloudSwitchToStr());
}

void Tcloud::Tell(QStringList& Astrings) const
{
    Astrings << info();
}

QString Tcloud::ToInivar() const
{
    // Behind the name, these fields fill grid columns 1 to 6, which FromStringgridRow reads back
    // by number. A change of order must be made in both places.
    return QStringLiteral("%1;%2;%3;%4;%5;%6")
        .arg(path, drive, PrnrStream)
        .arg(imageindex)
        .arg(enabled ? QStringLiteral("X") : QString())
        .arg(cloudswitch.Switch);
}

QString Tcloud::ToInivalue() const
{
    return naam + QLatin1Char('=') + ToInivar();
}

void Tcloud::ToStringgridRow(tavo::StringGridData& Astringgrid, int Arow, const QString& Aprnr) const
{
    if (Arow >= Astringgrid.rowCount())
        Astringgrid.setRowCount(Arow + 1);
    tavo::StringGridRowFromText(Astringgrid, Arow, naam + QLatin1Char(';') + ToInivar());
    const QString tekst = findbestDrivePrnrStream(Aprnr, QStringLiteral("Tekst"));
    // The last column shows the Tekst folder for this project and is not a setting; it has to lie
    // beyond column 6, which is read back as a number.
    Astringgrid.setCell(Astringgrid.colCount() - 1, Arow, tekst);
    tavo::LogLine(QStringLiteral("ToStringgridRow row=%1 :%2<").arg(Arow).arg(tekst));
}

void Tcloud::FromStringgridRow(const tavo::StringGridData& Astringgrid, int cloudindex)
{
    const int row = Astringgrid.fixedRows() + cloudindex;
    // An empty number is the default; any other text must be a number.
    auto number = [&](int column, qint32 fallback, bool& ok) {
        const QString text = Astringgrid.cell(column, row).trimmed();
        return text.isEmpty() ? fallback : text.toInt(&ok);
    };
    bool imageOk = true, switchOk = true;
    const qint32 image = number(4, -1, imageOk);
    const qint32 streams = number(6, 0, switchOk);
    // Both numbers are checked before any field is assigned, so a bad row ends as a cleared cloud
    // and not as a mixture of old and new values.
    if (!imageOk || !switchOk) {
        Init();
        tavo::ShowTimedMessage(QStringLiteral("Error in reading cloud row %1 (%2)")
                                   .arg(cloudindex)
                                   .arg(Astringgrid.cell(0, row)));
        return;
    }
    naam = Astringgrid.cell(0, row);
    path = Astringgrid.cell(1, row);
    drive = Astringgrid.cell(2, row);
    PrnrStream = Astringgrid.cell(3, row);
    imageindex = image;
    enabled = !Astringgrid.cell(5, row).isEmpty();
    // The cached choice belonged to the former drive and path; update must be called to fill it
    // again.
    bestdrive.clear();
    cloudswitch.Switch = streams;
}

// Fills Acloud in place, so after a failure it may be half changed. ReadfromStrings therefore
// passes a copy.
bool CloudFromIniLine(Tcloud& Acloud, const QString& Aline)
{
    try {
        Acloud.chunkfromstr(Aline);
        Acloud.GetImageIndex();
        Acloud.MapIfExists();
        // Stream bits depend on the project number, so they start empty here and are set by
        // CloudsStreamsEvaluate.
        Acloud.cloudswitch.SwichOffAll();
        Acloud.update();
        return true;
    } catch (const std::exception&) {
        tavo::ShowMessage(QStringLiteral("Error:in splitsen cloudconfiguratie:\r\n%1;%2;%3;%4;%5")
                              .arg(Acloud.naam, Acloud.path, Acloud.drive, Acloud.PrnrStream)
                              .arg(Acloud.imageindex));
        return false;
    }
}

// ---- TMyclouds ----

void TMyclouds::Init()
{
    for (Tcloud& cloud : Mycloud)
        cloud.Init();
}

void TMyclouds::IniRead(const QString& AInifilename)
{
    tavo::LogLine(QStringLiteral("==> TmyClouds.IniRead(%1)").arg(AInifilename));
    if (!tavo::settingsFileExists(AInifilename))
        return;
    // The opened ini object is a temporary that lives until IniReadVars returns, so its pointer
    // must not be kept.
    tavo::guardedSettingsRead([&] { IniReadVars(tavo::openSettingsIni(AInifilename).get()); });
}

void TMyclouds::IniReadVars(tavo::TCustomIniFile* Amemini)
{
    if (Amemini)
        ReadfromStrings(tavo::CloudSectionLines(Amemini, Inifilename));
}

void TMyclouds::ReadfromStrings(const QStringList& Astringlist)
{
    const QStringList rows = tavo::CloudRows(Astringlist);
    for (qsizetype n = 0; n < rows.size(); ++n) {
        Tcloud parsed = Mycloud[n];
        // The first bad row ends the reading: clouds before it keep their new values, and this one
        // and those after it stay as they were.
        if (!CloudFromIniLine(parsed, rows.at(n)))
            break;
        Mycloud[n] = parsed;
    }
}

bool TMyclouds::IniWrite(const QString& Afilename, QString* error) const
{
    tavo::LogLine(QStringLiteral(">>> Tmyclouds.IniWrite(%1)").arg(Afilename));
    QList<std::pair<QString, QString>> entries;
    for (const Tcloud& cloud : Mycloud)
        if (!cloud.naam.isEmpty())
            entries.append({cloud.naam, cloud.ToInivar()});
    return tavo::WriteCloudSection(Afilename, entries, error);
}

void TMyclouds::Tell(QStringList& Astrings) const
{
    for (const Tcloud& cloud : Mycloud)
        cloud.Tell(Astrings);
}

bool TMyclouds::MapDrive()
{
    return false;
}

void TMyclouds::CloudsStreamsEvaluate(const QString& Aprnr)
{
    // Only the first word counts as the number, so text behind it does not end up in the folder
    // paths.
    const QString prnr = tavo::FirstWord(Aprnr);
    for (Tcloud& cloud : Mycloud) {
        if (cloud.naam == QLatin1String("Local"))
            cloud.enabled = true;
        if (!cloud.enabled)
            cloud.cloudswitch.SwichOffAll();
        else if (!cloud.drive.contains(QLatin1String("K:"), Qt::CaseInsensitive))
            cloud.StreamsEvaluate(prnr);
        else if (tavo::LocalDirectoryExists(QStringLiteral("k:\\index")))
            cloud.cloudswitch.Switch = StreamsAll;
    }
}

void TMyclouds::ToStringGrid(tavo::StringGridData& Astringgrid, const QString& Aprnr,
                             const tavo::TextWidthFunction& cellWidth) const
{
    if (Astringgrid.fixedRows() > 0)
        tavo::StringGridRowFromText(Astringgrid, 0, QString::fromLatin1(kCloudsGridTitle));
    for (int n = 0; n < kCloudCount; ++n)
        Mycloud[n].ToStringgridRow(Astringgrid, Astringgrid.fixedRows() + n, Aprnr);
    // Without a measuring function a character counts as 7 wide, so ten characters take 70.
    const tavo::TextWidthFunction width =
        cellWidth ? cellWidth : [](const QString& text) { return static_cast<int>(text.size()) * 7; };
    tavo::StringGridAutoSizeColumns(Astringgrid, width, width);
}

void TMyclouds::FromStringGrid(const tavo::StringGridData& Astringgrid)
{
    // Bounded by the grid and by the array: extra rows are ignored, and clouds without a row keep
    // their values.
    for (int n = 0; n < Astringgrid.rowCount() - Astringgrid.fixedRows() && n < kCloudCount; ++n)
        Mycloud[n].FromStringgridRow(Astringgrid, n);
}

// The order of the array is the order of preference; -1 means that no cloud has the folder.
int TMyclouds::FileserversGetFirstindex(const QString& APrnr, const QString& AStream) const
{
    for (int n = 0; n < kCloudCount; ++n)
        if (folderThere(Mycloud[n].findbestDrivePrnrStream(APrnr, AStream)))
            return n;
    return -1;
}

const Tcloud& TMyclouds::CurrentCloud() const
{
    // An index out of range gives this empty cloud, so callers can use the reference without a
    // check of their own. It is static because the reference outlives the call.
    static const Tcloud none;
    if (CurrentCloudIndex < 0 || CurrentCloudIndex >= kCloudCount)
        return none;
    return Mycloud[CurrentCloudIndex];
}

// ---- free routines ----

QString FindbestDirFormula(const QString& AFormula, const QString& Aprnr, const QString& Astream,
                           const QString& AAut, const QString& AFase)
{
    // The message appears in expert mode only and does not stop the call; the formula is still
    // evaluated with the empty values.
    if ((Aprnr.isEmpty() || Astream.isEmpty()) && tavo::ExpertMode())
        tavo::ShowMessage(QStringLiteral("Onvoldoende parameters in FindbestDirFormula\r\n(%1=\r\n"
                                         "(\"Prnr:%2;Stream=%3;Fase=%4;Aut=%5;\")")
                              .arg(AFormula, Aprnr, Astream, AFase, AAut));
    return tavo::FindbestDirFormula(AFormula, Aprnr, Astream, AAut, AFase,
                                    tavo::UnknownPlaceholder::Previous);
}

QString CloudPathForProject(const TMyclouds& AClouds, const QString& APath, const QString& APrnr)
{
    // The number as a whole folder name: a path of project 12345 is no
    // folder of project 1234.
    if (tavo::PathHoldsPrnr(APath, APrnr, Qt::CaseInsensitive))
        return APath;
    // The last folder of the given path serves as the stream name: a path ending in "Tekst\" asks
    // the current cloud for the Tekst folder of APrnr.
    return AClouds.CurrentCloud().findbestDrivePrnrStream(APrnr, lastPart(APath));
}

QString GetrootPubl(const TMyclouds& AClouds, const QString& APrnr)
{
    return AClouds.CurrentCloud().findbestDrivePrnrStream(APrnr, QStringLiteral("Publ"));
}

} // namespace legacy
