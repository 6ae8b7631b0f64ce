#pragma once

// The data locations ("clouds") of the older programs. A cloud is the newer
// one with another status: a set of stream bits (Tbyteswitch) instead of
// letters, stored as a number in the settings line. The older rules:
// - the best root is the drive when its folder is there, else the path (also
//   for the cloud named "Local"); an update never disables a cloud;
// - a stream is sought on any named cloud, from its best root;
// - a root on k: counts as having every stream;
// - an unknown placeholder in a formula takes the value before it;
// - the cloud in use is always the first; there is no best-cloud choice.

#include "foundation/stringgrid.h"
#include "settings/clouds.h"

#include <QString>
#include <QStringList>

#include <array>

namespace legacy {

using tavo::kCloudCount;

// Eight switches in one number (bits 0 to 7).
struct Tbyteswitch
{
    qint32 Switch = 0;

    // True when every bit of Aswitch is on.
    bool IsOn(quint8 Aswitch) const;
    void SwichOffAll();
    void SwitchOnAll();
    // The bits as letters (BitsToMaskLetters).
    QString Tell() const;
};

void ByteSwitchSetOn(Tbyteswitch& Aswitch, quint8 Abit);

// The stream bits of a cloud's status.
enum StreamBit : quint8 {
    StreamIndex = 1,
    StreamTekst = 2,
    StreamIngekomen = 4,
    StreamPubl = 8,
    StreamPublTekeningen = 16,
    StreamHistorie = 32,
    StreamFoto = 64,
    StreamsAll = 127,
};

class Tcloud : public tavo::Tcloud
{
public:
    Tbyteswitch cloudswitch;

    void Init();
    void update();
    // The best root + the formula.
    QString DrivePrnrStreamFormule() const;
    // The project's stream folder on this cloud ("" for an unnamed cloud).
    QString findbestDrivePrnrStream(const QString& Aprnr, const QString& Astream) const;
    // Recomputes and returns the stream bits for the project.
    quint8 StreamsEvaluate(const QString& Aprnr);
    // "XTIPDHF", a letter per stream bit, upper case when on.
    QString CloudSwitchToStr() const;
    QString info() const;
    void Tell(QStringList& Astrings) const;
    // "path;drive;formula;imageindex;X-when-enabled;status number".
    QString ToInivar() const;
    QString ToInivalue() const;
    // The settings line in the row; the last column the Tekst folder of
    // project Aprnr on this cloud.
    void ToStringgridRow(tavo::StringGridData& Astringgrid, int Arow, const QString& Aprnr) const;
    void FromStringgridRow(const tavo::StringGridData& Astringgrid, int cloudindex);
};

// Fills the cloud from a settings row and brings it up to date; false, with
// a message, when the row cannot be taken.
bool CloudFromIniLine(Tcloud& Acloud, const QString& Aline);

class TMyclouds
{
public:
    QString Inifilename;
    std::array<Tcloud, kCloudCount> Mycloud;
    qint32 CurrentCloudIndex = 0;

    void Init();
    void IniRead(const QString& AInifilename);
    void IniReadVars(tavo::TCustomIniFile* Amemini);
    // Row n replaces cloud n when it parses; a row that does not stops the
    // reading.
    void ReadfromStrings(const QStringList& Astringlist);
    bool IniWrite(const QString& Afilename, QString* error = nullptr) const;
    void Tell(QStringList& Astrings) const;
    bool MapDrive();
    void CloudsStreamsEvaluate(const QString& Aprnr);
    // Every cloud a row, the last column the Tekst folder of project Aprnr.
    void ToStringGrid(tavo::StringGridData& Astringgrid, const QString& Aprnr,
                      const tavo::TextWidthFunction& cellWidth = {}) const;
    void FromStringGrid(const tavo::StringGridData& Astringgrid);
    // The first cloud (0..9) on which the project's stream folder exists;
    // -1 when none.
    int FileserversGetFirstindex(const QString& APrnr, const QString& AStream) const;
    const Tcloud& CurrentCloud() const;
};

inline constexpr const char* kCloudsGridTitle =
    "Naam;TAVO datalocatie;Drive;\\PRNR\\STREAM;ImageIndex;Actief;Status";

// The formula resolved folder by folder (the newer routine, with an unknown
// placeholder taking the value before it). Without a project number or
// stream "" and, in expert mode, a message with the arguments.
QString FindbestDirFormula(const QString& AFormula, const QString& Aprnr, const QString& Astream,
                           const QString& AAut, const QString& AFase);

// The path itself when a folder of it is the project's (named by the number,
// alone or followed by a blank); else the
// stream named by its last part on the cloud in use.
QString CloudPathForProject(const TMyclouds& AClouds, const QString& APath, const QString& APrnr);
// The publication folder of project APrnr on the cloud in use.
QString GetrootPubl(const TMyclouds& AClouds, const QString& APrnr);

} // namespace legacy
