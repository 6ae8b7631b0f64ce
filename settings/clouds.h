#pragma once

// The data locations ("clouds") on which the office keeps its project
// folders: the file-server drive, synchronised cloud folders, shares reached
// through a drive letter. A user has at most ten; each is one line of section
// [clouds] of the user's settings file, in order:
//
//   naam=path;drive;PrnrStream;imageindex;X-when-enabled;status letters
//
// A project's stream folder ("Tekst", "Ingekomen", ...) is found on a cloud by
// resolving the cloud's drive followed by its formula ("K:" +
// "\#STREAM#\#PRNR#") folder by folder.
//
// A drive letter is a folder (see platform/localpath.h). When a cloud's drive
// letter has no folder of its own and the cloud's path is an existing folder,
// that folder is put behind the letter for this run, in memory, as "subst" or
// "net use" would on Windows. Nothing is started and nothing is written to the
// drive map.

#include "foundation/stringgrid.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>

namespace tavo {

class TCustomIniFile;

// Status letters of a cloud: lower case = absent, upper case = present.
// a: drive active; x, t, i, p, h, f: the stream folders Index, Tekst,
// Ingekomen, Publ, Historie, Foto of the project; d: "tekeningen" under Publ.
inline constexpr const char* kCloudOptionsInitial = "axtipdhf";
inline constexpr const char* kCloudDefaultFormula = "\\#STREAM#\\#PRNR#";
inline constexpr const char* kCloudsSection = "clouds";
// The row used when a settings file has no section [clouds].
inline constexpr const char* kCloudDefaultRow = "Local;k:;K:;\\#STREAM#\\#PRNR#;10;X;0;";
inline constexpr const char* kCloudsNoFilename = "No known filename";
inline constexpr const char* kCloudsGridTitle =
    "Naam;Tavo datalocatie;Drive;\\PRNR\\STREAM;ImageIndex;Actief;Status";
inline constexpr int kCloudCount = 10;

// One data location.
class Tcloud
{
public:
    QString naam;       // display name, also the key of its settings line
    QString path;       // the real location behind the drive
    QString drive;      // "K:"
    QString PrnrStream; // formula after the drive, "\#STREAM#\#PRNR#"
    qint32 imageindex = -1;
    bool enabled = false;
    QString OptionStr = QString::fromLatin1(kCloudOptionsInitial);
    QString bestdrive; // the drive when present, else the path

    void Init();
    // Fills the cloud from "naam;path;drive;formula;imageindex;enabled".
    // A bad image index is reported and the name decides the image anyway.
    void chunkfromstr(const QString& AStr);
    // Parses one row and brings the cloud up to date (drive, status). False,
    // with a message, when the row cannot be taken.
    bool FromString(const QString& AStr);
    // Enabled with status "A" when the drive is present or the cloud is named
    // exactly "Local"; else "a", disabled, and the path is the best root.
    void update();
    // True (and enabled) when the drive is present, also after the cloud's
    // path was put behind its letter for this run; false and disabled else.
    bool MapIfExists();
    // The image of the cloud in lists, from words of its name; also stored.
    int GetImageIndex();
    QString DrivePrnrStreamFormule() const;
    // The project's stream folder on this cloud; "" for a cloud without name
    // or drive, a disabled cloud, or a folder that is not there.
    QString findbestDrivePrnrStream(const QString& Aprnr, const QString& Astream) const;
    bool StreamExists(const QString& Aprnr, const QString& Astream) const;
    // Recomputes the status letters for the project and returns them.
    QString StreamsEvaluate(const QString& Aprnr);

    QString info() const;
    void Tell(QStringList& Astrings) const;
    // The settings value, and the whole line "naam=value".
    QString ToInivar() const;
    QString ToInivalue() const;

    void ToStringgridRow(StringGridData& AStringgrid, int Arow) const;
    void FromStringgridRow(const StringGridData& AStringgrid, int cloudindex);

    // True when the drive, with a trailing "\", is an existing folder.
    bool DriveExists() const;
};

// The clouds of a user, and which of them is in use.
class TMyclouds
{
public:
    QString Inifilename;
    std::array<Tcloud, kCloudCount> Mycloud;
    // The cloud in use (0..9).
    qint32 CurrentCloudIndex = 0;
    // The highest cloud index FindDriveindex searches from; set to 0 by
    // IniRead, and by the file indexing to the number of clouds it indexed.
    qint32 IndexedCloudCount = 0;

    void Init();
    // Reads section [clouds] of the file; a missing file leaves the clouds as
    // they are; a file that cannot be read is reported and changes nothing.
    void IniRead(const QString& AInifilename);
    void IniReadVars(TCustomIniFile* Amemini);
    // Line n (at most ten) replaces cloud n when it parses.
    void ReadfromStrings(const QStringList& Astringlist);
    // Writes the named clouds, in order, as section [clouds] of the file
    // (the section is rewritten, so the lines stay in cloud order). False,
    // with the reason in *error, when the file cannot be written.
    bool IniWrite(const QString& Afilename, QString* error = nullptr) const;
    void Tell(QStringList& Astrings) const;

    // The settings dialog's grid form; cellWidth measures a text in pixels
    // (a rough measure when none is given).
    void ToStringGrid(StringGridData& AStringgrid, const TextWidthFunction& cellWidth = {}) const;
    void FromStringGrid(const StringGridData& AStringgrid);

    void CloudsStreamsEvaluate(const QString& Aprnr);
    // Moves CurrentCloudIndex to the first cloud that has the project's
    // stream when the current one has not ("Ingekomen", "Tekst",
    // "Tekeningen" only).
    void SetBestCloud(const QString& Aprnr, const QString& Astream);
    int FileserversGetFirstindex(const QString& Aprnr, const QString& Astream) const;
    // 10 + the index of the cloud on the drive of the path; -1 when none.
    int FindDriveindex(const QString& ADrive) const;
    QString TavodrivesAvail() const;
    bool MapDrive();

    // The cloud in use; an index out of range gives an empty cloud.
    const Tcloud& CurrentCloud() const;
};

// The lines of section [clouds] of the file ("naam=value"), or the default
// row when it has none; the file's name, or "No known filename", goes to
// AInifilename.
QStringList CloudSectionLines(TCustomIniFile* Amemini, QString& AInifilename);
// The first ten lines as cloud rows: the first "=" becomes ";".
QStringList CloudRows(const QStringList& Alines);
// Rewrites section [clouds] of the file with the (name, value) entries, in
// order. False, with the reason in *error, when the file cannot be written.
bool WriteCloudSection(const QString& Afilename, const QList<std::pair<QString, QString>>& Aentries,
                       QString* error);

// The folder of a project stream through the clouds: the root itself when it
// already holds the project number (a whole path component, PathHoldsPrnr);
// otherwise the stream named by the root's last part ("K:\Tekst\" -> "Tekst")
// on the cloud in use, after SetBestCloud with the run's current stream.
QString GetCloudStreamPath(TMyclouds& AClouds, const QString& ACurrentStream, const QString& ARoot,
                           const QString& Aprnr);
} // namespace tavo
