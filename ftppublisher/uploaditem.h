#pragma once

// The upload list's rows as the publisher window shows them, the record of
// one row as PublRemote.ini stores it, and the ISO 8601 time texts both use.
//
// Times of the upload list are UTC moments kept as TDateTime values of the
// UTC wall clock; their texts are ISO 8601 with milliseconds and the "Z"
// marker ("2024-03-01T09:15:00.250Z").

#include "foundation/datetime.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tavo {

class TCustomIniFile;

// ---- ISO 8601 time texts ----

// "yyyy-mm-ddThh:nn:ss.zzzZ" of a UTC value.
QString DateTimeToIsoUtcStr(TDateTime utc);
// Reads an ISO 8601 date-time into UTC: a "Z" or an offset ("+01:00") is
// honoured, a text without a zone counts as UTC; fractions of a second are
// optional. False for any other text (result untouched).
bool TryIsoStrToUtc(const QString& text, TDateTime& utc);
// The UTC value of a local wall-clock value and back (time zone of the
// machine, daylight saving time of that moment).
TDateTime LocalToUtc(TDateTime local);
TDateTime UtcToLocal(TDateTime utc);
// The current moment in UTC.
TDateTime NowUtc();
// 1 January 1900 00:00, the value of an empty time cell.
TDateTime UploadEmptyDate();

// A target (server name) or a relative copy name that stays inside its
// folder: not empty, no drive, no leading "/" or "\", no ".." component
// (between "/", "\" or the "$" of server names).
bool IsContainedRelativePath(const QString& path);

// ---- the list view ----

// Column captions of the list, in order.
inline const QStringList kUploadColumns = {"Source", "Target", "Size", "UTCtimelocal", "UTCtimeserver"};

// One row: caption and the four cells as texts, the check mark (upload this
// file) and the row selection.
struct TUploadRow
{
    QString source;     // caption: full path of the local file
    QString target;     // cell 0: server name, "/" between folder levels
    QString size;       // cell 1: bytes, decimal
    QString localTime;  // cell 2: last-write time, ISO 8601 UTC
    QString serverTime; // cell 3: recorded server date, ISO 8601 UTC; empty until selected
    bool checked = false;
    bool selected = false;

    bool operator==(const TUploadRow&) const = default;
};

struct TUploadListView
{
    QStringList columns = kUploadColumns;
    QList<TUploadRow> rows;
};

// ---- the record ----

// One list item as PublRemote.ini carries it: key "Item<n>" of [UploadFiles]
// with the value Filename;Uploadname;Size;FileDT;PublDT. A name that holds
// ";", starts with a double quote or starts or ends with a blank is written
// between double quotes with inner quotes doubled, so that it cuts as one
// field; other names are written as they are.
struct TUploadlistitem
{
    QString Filename;
    QString Uploadname;
    qint64 Size = 0;
    TDateTime FileDT; // UTC
    TDateTime PublDT; // UTC

    void init();
    // From row i: cells read as texts; a size that is no number is 0, a time
    // cell that is empty or unreadable is 1 January 1900 (a cell in the
    // "yyyymmdd hh:nn:ss" form of the converted view is read too).
    void FromListview(const TUploadListView& Alistview, int i);
    // Adds a row (not ticked) when the file Filename exists; false otherwise.
    bool AddToListview(TUploadListView& Alistview) const;
    // Reads key "Item<ItemNo>". False when the key is missing or its value
    // does not hold five readable fields; the fields that were readable are
    // kept, the others are left at their init values.
    bool IniRead(TCustomIniFile& Ainifile, int ItemNo);
    void IniWrite(TCustomIniFile& Ainifile, int ItemNo) const;
    // The value IniWrite writes.
    QString IniValue() const;
};

inline constexpr const char* kUploadFilesSection = "UploadFiles";

} // namespace tavo
