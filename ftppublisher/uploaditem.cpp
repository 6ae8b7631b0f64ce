/*
 * Converts one upload entry between three forms: the item's own fields, a row of text cells in the
 * upload list, and one ini value of five fields separated by ";". Times are held as TDateTime in
 * UTC and written as ISO text, so the list and the ini file share the same writer and reader.
 * Reading a row is lenient and fills in defaults, while reading the ini value also reports whether
 * it was complete. A separate check tells whether a path stays below its base folder.
 */
#include "ftppublisher/uploaditem.h"

#include "platform/inifile.h"
#include "platform/localpath.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavo {

namespace {

// Day 0 of the TDateTime count: 1 January 1900 is day 2.
const QDate kEpoch(1899, 12, 30);

TDateTime fromUtcParts(const QDate& date, const QTime& time)
{
    // Before day 0 the time of day counts away from zero, so it is subtracted: 29 December 1899
    // 06:00 is day -1 with fraction 0.25 and becomes -1.25, not -0.75.
    const double days = static_cast<double>(kEpoch.daysTo(date));
    const double frac = time.msecsSinceStartOfDay() / MSecsPerDay;
    return TDateTime(days >= 0 ? days + frac : days - frac);
}

QDateTime asUtcQDateTime(TDateTime utc)
{
    return QDateTime(utc.date(), utc.time(), Qt::UTC);
}

// A field of the record value: quoted when it would not cut as one field.
QString quoteField(const QString& field)
{
    // A quote further inside needs no quoting, because cutField looks for an opening quote only at
    // the start: a"b is written as it is, while a;"b becomes "a;""b".
    if (field.contains(u';') || field.startsWith(u'"') || field.startsWith(u' ') || field.endsWith(u' ')) {
        QString inner = field;
        inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return u'"' + inner + u'"';
    }
    return field;
}

// Cuts the next field off the record value as CutField does (leading blanks
// skipped, a ";" inside double quotes does not cut), with a doubled quote
// inside quotes standing for one quote.
QString cutField(QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    qsizetype from = start;
    if (from < text.size() && text[from] == u'"') {
        qsizetype i = from + 1;
        while (i < text.size()) {
            if (text[i] == u'"') {
                // Both quotes of a pair are stepped over, so the second is not taken for the
                // closing one.
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    i += 2;
                    continue;
                }
                break;
            }
            ++i;
        }
        // The search for ";" starts here, past any inside the quotes. For an unclosed field it
        // starts at the end of the text and finds none, so the whole rest becomes one field.
        from = i; // the closing quote, or the end of an unclosed field
    }
    const qsizetype s = text.indexOf(u';', from);
    // The last field empties the text, which ends the loop in IniRead. The field keeps its quotes
    // until unquoteField removes them.
    if (s < 0) {
        const QString field = text.mid(start);
        text.clear();
        return field;
    }
    const QString field = text.mid(start, s - start);
    text = text.mid(s + 1);
    return field;
}

QString unquoteField(const QString& field)
{
    // The length check keeps a lone quote, which both starts and ends the field, from counting as
    // a quoted one.
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"')) {
        QString inner = field.mid(1, field.size() - 2);
        inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return inner;
    }
    return field;
}

// An empty or unreadable time cell reads as 1 January 1900; the converted
// view's "yyyymmdd hh:nn:ss" is read as well.
TDateTime cellTime(const QString& cell)
{
    TDateTime utc;
    if (TryIsoStrToUtc(cell, utc))
        return utc;
    const QDateTime converted = QDateTime::fromString(cell.trimmed(), QStringLiteral("yyyyMMdd HH:mm:ss"));
    if (converted.isValid())
        return fromUtcParts(converted.date(), converted.time());
    return UploadEmptyDate();
}

} // namespace

QString DateTimeToIsoUtcStr(TDateTime utc)
{
    const TDateTimeParts p = DecodeDateTime(utc);
    // Four digit places cannot hold a sign or a fifth digit, so such years take the slower
    // formatting.
    if (p.year < 0 || p.year > 9999)
        return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", p.year, p.month, p.day, p.hour,
                                 p.minute, p.second, p.msec);
    // written digit by digit: a list and its cache hold thousands of these
    const struct
    {
        int value;
        int digits;
        char16_t after;
    } fields[] = {{p.year, 4, u'-'},   {p.month, 2, u'-'},  {p.day, 2, u'T'}, {p.hour, 2, u':'},
                  {p.minute, 2, u':'}, {p.second, 2, u'.'}, {p.msec, 3, u'Z'}};
    // 17 digits and 7 separators fill exactly 24 characters; a change to the field table must
    // change this length too.
    QString text(24, Qt::Uninitialized);
    QChar* out = text.data();
    for (const auto& field : fields) {
        int value = field.value;
        // Filled from the right, so leading zeros come by themselves: 7 milliseconds give "007".
        for (int i = field.digits - 1; i >= 0; --i) {
            out[i] = QChar(u'0' + value % 10);
            value /= 10;
        }
        out += field.digits;
        *out++ = QChar(field.after);
    }
    return text;
}

namespace {

// The form this program writes ("2024-03-01T09:15:00.250Z"), read without
// the general pattern: a list and its cache hold thousands of these.
bool tryWrittenIsoStrToUtc(const QString& text, TDateTime& utc)
{
    // The length is checked first because the fixed positions below, up to 23, are read without
    // further checks. A refusal here is not final: TryIsoStrToUtc then tries its pattern.
    if (text.size() != 24)
        return false;
    const QChar* c = text.constData();
    const auto number = [c](int from, int digits, int& value) {
        value = 0;
        for (int i = from; i < from + digits; ++i) {
            const char16_t d = c[i].unicode();
            if (d < u'0' || d > u'9')
                return false;
            value = value * 10 + (d - u'0');
        }
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    if (c[4] != u'-' || c[7] != u'-' || c[10] != u'T' || c[13] != u':' || c[16] != u':' || c[19] != u'.' ||
        c[23] != u'Z' || !number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) ||
        !number(11, 2, hour) || !number(14, 2, minute) || !number(17, 2, second) || !number(20, 3, msec))
        return false;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return false;
    utc = fromUtcParts(date, time);
    return true;
}

} // namespace

bool TryIsoStrToUtc(const QString& text, TDateTime& utc)
{
    if (tryWrittenIsoStrToUtc(text, utc))
        return true;
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)"
                       R"((Z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const QRegularExpressionMatch m = iso.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Padded and cut to milliseconds: "5" gives 500, "123456" gives 123 and a missing fraction 0.
    const QString fraction = (m.captured(7) + QStringLiteral("000")).left(3);
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), fraction.toInt());
    if (!date.isValid() || !time.isValid())
        return false;
    QDateTime moment(date, time, Qt::UTC);
    const QString zone = m.captured(8);
    if (!zone.isEmpty() && zone != QStringLiteral("Z")) {
        // Local time is ahead of UTC for a "+" zone, so the offset is taken off: 01:15+02:30 has
        // the digits "0230", 150 minutes, and becomes 22:45 of the day before. That is why date
        // and time are moved together.
        const int sign = zone.startsWith(u'-') ? -1 : 1;
        const QString digits = zone.mid(1).remove(u':');
        const int minutes = digits.left(2).toInt() * 60 + digits.mid(2).toInt();
        moment = moment.addSecs(-sign * minutes * 60);
    }
    utc = fromUtcParts(moment.date(), moment.time());
    return true;
}

TDateTime LocalToUtc(TDateTime local)
{
    const QDateTime utc = QDateTime(local.date(), local.time()).toUTC();
    return fromUtcParts(utc.date(), utc.time());
}

TDateTime UtcToLocal(TDateTime utc)
{
    return TDateTime::fromQDateTime(asUtcQDateTime(utc));
}

TDateTime NowUtc()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return fromUtcParts(now.date(), now.time());
}

TDateTime UploadEmptyDate()
{
    return EncodeDate(1900, 1, 1);
}

bool IsContainedRelativePath(const QString& path)
{
    // A leading slash or a colon in second place ("C:x") would leave the base folder without any
    // "..", so these are refused before the split.
    if (path.trimmed().isEmpty())
        return false;
    if (path.startsWith(u'/') || path.startsWith(u'\\') || (path.size() >= 2 && path.at(1) == u':'))
        return false;
    // "$" separates the folders of a server name ("home$kaart.html").
    static const QRegularExpression separators(QStringLiteral("[/\\\\$]"));
    const QStringList parts = path.split(separators);
    for (const QString& part : parts) {
        // Whole parts are compared, so "a..b" passes while "home$..$x" does not.
        if (part.trimmed() == QStringLiteral(".."))
            return false;
    }
    return true;
}

// ---- TUploadlistitem ----

void TUploadlistitem::init()
{
    Filename.clear();
    Uploadname.clear();
    Size = 0;
    FileDT = TDateTime();
    PublDT = TDateTime();
}

void TUploadlistitem::FromListview(const TUploadListView& Alistview, int i)
{
    init();
    // An index outside the list leaves the item in its cleared state.
    if (i < 0 || i >= Alistview.rows.size())
        return;
    const TUploadRow& row = Alistview.rows.at(i);
    Filename = row.source;
    Uploadname = row.target;
    bool ok = false;
    Size = row.size.trimmed().toLongLong(&ok);
    if (!ok)
        Size = 0;
    FileDT = cellTime(row.localTime);
    PublDT = cellTime(row.serverTime);
}

bool TUploadlistitem::AddToListview(TUploadListView& Alistview) const
{
    // False means that the list is unchanged: an entry whose local file is gone gets no row.
    if (Filename.isEmpty() || !LocalFileExists(Filename))
        return false;
    TUploadRow row;
    row.source = Filename;
    row.target = Uploadname;
    row.size = QString::number(Size);
    row.localTime = DateTimeToIsoUtcStr(FileDT);
    row.serverTime = DateTimeToIsoUtcStr(PublDT);
    Alistview.rows.append(row);
    return true;
}

// False does not mean an empty item: what could be read of a damaged value stays in the fields,
// and the rest keeps its cleared value.
bool TUploadlistitem::IniRead(TCustomIniFile& Ainifile, int ItemNo)
{
    init();
    const QString key = QStringLiteral("Item") + QString::number(ItemNo);
    if (!Ainifile.ValueExists(kUploadFilesSection, key))
        return false;
    QString rest = Ainifile.ReadString(kUploadFilesSection, key, QString());
    QStringList fields;
    while (!rest.isEmpty() && fields.size() < 5)
        fields << cutField(rest);
    // Text left over after five fields makes the value incomplete, as too few fields do.
    bool complete = fields.size() == 5 && rest.isEmpty();
    Filename = unquoteField(fields.value(0));
    Uploadname = unquoteField(fields.value(1));
    bool ok = false;
    const qint64 size = fields.value(2).trimmed().toLongLong(&ok);
    if (ok && size >= 0)
        Size = size;
    else
        complete = false;
    // The call stands before "&&" so that the time is read even when an earlier field has already
    // failed.
    complete = TryIsoStrToUtc(fields.value(3), FileDT) && complete;
    complete = TryIsoStrToUtc(fields.value(4), PublDT) && complete;
    return complete;
}

QString TUploadlistitem::IniValue() const
{
    // One arg() call with all five texts replaces the places in a single pass; chained calls would
    // also replace a "%2" that is part of a file name.
    return QStringLiteral("%1;%2;%3;%4;%5")
        .arg(quoteField(Filename), quoteField(Uploadname), QString::number(Size), DateTimeToIsoUtcStr(FileDT),
             DateTimeToIsoUtcStr(PublDT));
}

void TUploadlistitem::IniWrite(TCustomIniFile& Ainifile, int ItemNo) const
{
    Ainifile.WriteString(kUploadFilesSection, QStringLiteral("Item") + QString::number(ItemNo), IniValue());
}

} // namespace tavo
