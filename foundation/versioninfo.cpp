/*
 * Reads the version data that programs carry as a byte marker, and writes markers in the same
 * layout. For a file, ReadFileVersionInfo settles the type first and searches only programs;
 * findMarker scans the bytes, parseMarkerBody splits the text into key and value pairs, and these
 * fill the caller's record. For the running program the bytes come from a registered pointer
 * instead, so registration has to come before RunningProgramVersion, which otherwise gives a null
 * string. That pointer is the only state kept between calls.
 */
#include "foundation/versioninfo.h"

#include "platform/localpath.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace tavo {

namespace {

// Counted in bytes between the start and the end byte; a longer body is passed over as no marker.
constexpr qsizetype maxMarkerSize = 4096;
constexpr qsizetype maxFileTypeLength = 80;

// The start of a marker, put together at run time so that this reader does not
// carry the byte string it looks for and mistake itself for a marked program.
QByteArray markerBegin()
{
    QByteArray begin(1, '\x01');
    begin += "TAVOVERSION";
    begin += "INFO";
    begin += '\x02';
    return begin;
}

bool isProgram(const QMimeType& type)
{
    // inherits() also accepts types derived from these, so a more specific program type still
    // counts.
    for (const char* name : {"application/x-executable", "application/x-pie-executable",
                             "application/x-sharedlib", "application/x-ms-dos-executable"}) {
        if (type.inherits(QString::fromLatin1(name)))
            return true;
    }
    return false;
}

struct Marker
{
    // A list keeps order and duplicates: for a repeated key RunningProgramVersion takes the first
    // value, ReadFileVersionInfo the last.
    QList<QPair<QString, QString>> fields;
};

// Parses the text between the start and the end of a marker; false when it is
// not a well-formed list of key=value lines.
bool parseMarkerBody(const QByteArray& body, Marker& marker)
{
    const QList<QByteArray> lines = body.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.isEmpty()) {
            if (i == lines.size() - 1)
                continue; // the line break after the last pair
            return false;
        }
        const qsizetype eq = line.indexOf('=');
        // Rejects a line without "=" (-1) and one with an empty key (0). Only the first "="
        // divides, so "A=b=c" gives key "A" and value "b=c"; an empty value is allowed.
        if (eq <= 0)
            return false;
        marker.fields.append({QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1))});
    }
    // An empty body splits into one empty last line, which is skipped, and so fails here.
    return !marker.fields.isEmpty();
}

// The first well-formed marker in the file's bytes.
bool findMarker(const QByteArray& bytes, Marker& marker)
{
    const QByteArray begin = markerBegin();
    qsizetype from = 0;
    while ((from = bytes.indexOf(begin, from)) >= 0) {
        const qsizetype bodyStart = from + begin.size();
        const qsizetype end = bytes.indexOf('\x03', bodyStart);
        if (end >= 0 && end - bodyStart <= maxMarkerSize) {
            const QByteArray body = bytes.mid(bodyStart, end - bodyStart);
            // Fresh for each try, since a failed parse may leave earlier pairs behind.
            Marker candidate;
            if (!body.contains('\x01') && !body.contains('\x02') && !body.contains('\0') &&
                parseMarkerBody(body, candidate)) {
                marker = candidate;
                return true;
            }
        }
        // Goes on just after this start, not after the end byte: a rejected body may itself hold
        // the start of a real marker.
        from = bodyStart;
    }
    return false;
}

quint32 numberValue(const QString& text, quint32 fallback)
{
    bool ok = false;
    // Base 0 follows the C prefixes: "0x20" gives 32, but "010" is octal and gives 8.
    const quint32 value = text.trimmed().toUInt(&ok, 0); // decimal or 0x...
    return ok ? value : fallback;
}

const char*& runningMarker()
{
    static const char* marker = nullptr;
    return marker;
}

} // namespace

// Only the pointer is kept, so the text must be zero-terminated and outlive every later query. The
// result lets the macro call this while initialising a static.
bool RegisterRunningVersionMarker(const char* marker)
{
    runningMarker() = marker;
    return true;
}

QString RunningProgramVersion()
{
    const char* text = runningMarker();
    Marker marker;
    if (!text || !findMarker(QByteArray(text), marker))
        return QString();
    for (const auto& [key, value] : marker.fields)
        if (key.compare(u"FileVersion", Qt::CaseInsensitive) == 0)
            return value;
    return QString();
}

QString FileFunctionText(const TFixedFileInfo& fixed)
{
    static const char* const drivers[] = {"Unknown Driver",  "Printer Driver",       "Keyboard Driver",
                                          "Language Driver", "Display Driver",       "Mouse Driver",
                                          "Network Driver",  "System Driver",        "InstallableDriver",
                                          "Sound Driver",    "Communications Driver"};
    static const char* const fonts[] = {"Unknown Font", "Raster Font", "Vector Font", "Truetype Font"};
    switch (fixed.FileType) {
    case 0:
        return QStringLiteral("Unknown");
    case 1:
        return QStringLiteral("Application");
    case 2:
        return QStringLiteral("DLL");
    case 3:
        return fixed.FileSubtype < std::size(drivers) ? QString::fromLatin1(drivers[fixed.FileSubtype])
                                                      : QString();
    case 4:
        return fixed.FileSubtype < std::size(fonts) ? QString::fromLatin1(fonts[fixed.FileSubtype])
                                                    : QString();
    case 5:
        // Only the number is put in capitals: subtype 42 ends the text as "0000002A".
        return QStringLiteral("Virtual Defice Identifier = ") +
               QStringLiteral("%1").arg(fixed.FileSubtype, 8, 16, QLatin1Char('0')).toUpper();
    case 7:
        return QStringLiteral("Static-link Library");
    default:
        return {};
    }
}

bool HasFileFlag(const TFixedFileInfo& fixed, quint32 flag)
{
    // A flag counts only when the mask declares it valid: mask 0x01 with flags 0x03 reports debug
    // but not prerelease.
    return (fixed.FileFlagsMask & flag) != 0 && (fixed.FileFlags & flag) != 0;
}

// Nothing is escaped, so a line break or a \x01 to \x03 byte in a pair makes a marker that does
// not read back as given. An empty list gives one that findMarker rejects.
QByteArray VersionMarkerBytes(const QList<QPair<QString, QString>>& fields)
{
    QByteArray bytes = markerBegin();
    for (const auto& [key, value] : fields)
        bytes += key.toUtf8() + '=' + value.toUtf8() + '\n';
    bytes += '\x03';
    return bytes;
}

void ReadFileVersionInfo(const QString& file, TFileVersionInfo& info)
{
    // Cleared first, so that no early return leaves values of a previously read file.
    info = TFileVersionInfo();
    const QString local = LocalPath(file);
    const QFileInfo fileInfo(local);
    if (!fileInfo.exists())
        return;

    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileInfo);
    info.FileType = type.comment().left(maxFileTypeLength);
    if (fileInfo.isDir() || !isProgram(type))
        return;

    QFile f(local);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // Mapping keeps a large program out of memory; fall back to reading it.
    QByteArray bytes;
    // The raw array does not copy the mapping, so it is valid only while f lives. The marker's
    // fields are copies. An empty file cannot be mapped and is read instead.
    if (uchar* mapped = f.map(0, f.size()))
        bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), f.size());
    else
        bytes = f.readAll();

    Marker marker;
    if (!findMarker(bytes, marker))
        return;

    TFixedFileInfo fixed;
    fixed.FileType = 1; // a program unless the marker says otherwise
    // All six VS_FF_ bits together, so a marker that gives FileFlags without a mask still has its
    // flags counted.
    fixed.FileFlagsMask = 0x3F;
    // Keys and fields differ where a name is taken: "SpecialBuild" fills SpecialBuildStr, as
    // info.SpecialBuild is the flag.
    const QList<QPair<const char*, QString*>> strings = {
        {"CompanyName", &info.CompanyName},           {"FileDescription", &info.FileDescription},
        {"FileVersion", &info.Fileversion},           {"InternalName", &info.InternalName},
        {"LegalCopyRight", &info.LegalCopyRight},     {"LegalTradeMarks", &info.LegalTradeMarks},
        {"OriginalFileName", &info.OriginalFileName}, {"ProductName", &info.ProductName},
        {"ProductVersion", &info.ProductVersion},     {"Comments", &info.Comments},
        {"SpecialBuild", &info.SpecialBuildStr},      {"PrivateBuild", &info.PrivateBuildStr},
    };
    for (const auto& [key, value] : marker.fields) {
        for (const auto& [name, field] : strings) {
            if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                *field = value;
        }
        // Goes to the fixed part; info.FileType keeps the desktop's type name.
        if (key.compare(u"FileType", Qt::CaseInsensitive) == 0)
            fixed.FileType = numberValue(value, fixed.FileType);
        else if (key.compare(u"FileSubtype", Qt::CaseInsensitive) == 0)
            fixed.FileSubtype = numberValue(value, fixed.FileSubtype);
        else if (key.compare(u"FileFlags", Qt::CaseInsensitive) == 0)
            fixed.FileFlags = numberValue(value, fixed.FileFlags);
        else if (key.compare(u"FileFlagsMask", Qt::CaseInsensitive) == 0)
            fixed.FileFlagsMask = numberValue(value, fixed.FileFlagsMask);
    }
    // Worked out after the loop, because the mask or subtype may follow the keys it belongs with.
    info.FileFunction = FileFunctionText(fixed);
    info.DebugBuild = HasFileFlag(fixed, VS_FF_DEBUG);
    info.PreRelease = HasFileFlag(fixed, VS_FF_PRERELEASE);
    info.SpecialBuild = HasFileFlag(fixed, VS_FF_SPECIALBUILD);
    info.PrivateBuild = HasFileFlag(fixed, VS_FF_PRIVATEBUILD);
    info.Patched = HasFileFlag(fixed, VS_FF_PATCHED);
    info.InfoInferred = HasFileFlag(fixed, VS_FF_INFOINFERRED);
}

} // namespace tavo
