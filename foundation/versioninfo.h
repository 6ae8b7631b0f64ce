#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

namespace tavo {

// The fixed part of a program's version information: file type and subtype,
// and the flags with the mask of those that are valid.
struct TFixedFileInfo
{
    quint32 FileFlagsMask = 0;
    quint32 FileFlags = 0;
    quint32 FileType = 0;
    quint32 FileSubtype = 0;
};

// Flag bits of TFixedFileInfo.
enum : quint32 {
    VS_FF_DEBUG = 0x01,
    VS_FF_PRERELEASE = 0x02,
    VS_FF_PATCHED = 0x04,
    VS_FF_PRIVATEBUILD = 0x08,
    VS_FF_INFOINFERRED = 0x10,
    VS_FF_SPECIALBUILD = 0x20,
};

struct TFileVersionInfo
{
    QString FileType;
    QString CompanyName;
    QString FileDescription;
    QString Fileversion;
    QString InternalName;
    QString LegalCopyRight;
    QString LegalTradeMarks;
    QString OriginalFileName;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    QString SpecialBuildStr;
    QString PrivateBuildStr;
    QString FileFunction;
    bool DebugBuild = false;
    bool PreRelease = false;
    bool SpecialBuild = false;
    bool PrivateBuild = false;
    bool Patched = false;
    bool InfoInferred = false;
};

// Fills the record from the file: FileType from the desktop's file type name,
// and for a program file that carries a version marker (foundation/versionmarker.h)
// the version strings and the fixed part. Fields stay empty for files without
// version data; never raises for them.
void ReadFileVersionInfo(const QString& file, TFileVersionInfo& info);

// The FileVersion of the running program's own marker, when the program
// declared one (foundation/versionmarker.h); a null string otherwise.
QString RunningProgramVersion();

QString FileFunctionText(const TFixedFileInfo& fixed);
bool HasFileFlag(const TFixedFileInfo& fixed, quint32 flag);

// The bytes of a version marker holding the given key=value pairs, as
// TAVO_DECLARE_VERSION_MARKER lays them out (for writing and checking files).
QByteArray VersionMarkerBytes(const QList<QPair<QString, QString>>& fields);

} // namespace tavo
