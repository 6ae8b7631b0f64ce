/*
 * Writes a dataset out in two ways: its field layout as lines in an INI section, and its records
 * as an XML data packet, which can also be read back. The record exports copy fields and rows into
 * a DataPacket first; DataPacketXml() and ReadDataPacket() turn that into XML and back through one
 * type table and one set of value formats, so writer and reader must change together. NULL travels
 * as a missing attribute. The packet functions report failure by return value and error text,
 * while the record exports throw when the file cannot be written.
 */
#include "foundation/datasetexport.h"

#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tavo {

namespace {

// Switches a dataset's controls off for a scope, also when an exception passes.
class ControlsOff
{
public:
    explicit ControlsOff(Dataset& ds) : m_ds(ds) { m_ds.DisableControls(); }
    ~ControlsOff() { m_ds.EnableControls(); }
    // A copy would switch the controls on a second time in its destructor.
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    Dataset& m_ds;
};

// The file-name part of a path text in Windows or local form.
QString fileNamePart(const QString& path)
{
    // lastIndexOf() gives -1 when a separator is missing, so a bare name comes back whole;
    // "K:\data\art.dbf" and "K:art.dbf" both give "art.dbf".
    const qsizetype cut = std::max({path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')),
                                    path.lastIndexOf(QLatin1Char(':'))});
    return path.mid(cut + 1);
}

bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// ---- the XML type names ----

struct XmlType
{
    FieldType type;
    const char* fieldType;
    const char* subType; // nullptr: none
};

// Several types share one XML name and differ in the sub type: i4 alone is Integer, i4 with
// Autoinc is AutoInc. xmlTypeOf() falls back on the second entry by its index, so the first two
// entries must keep their places.
const XmlType kXmlTypes[] = {
    {FieldType::String, "string", nullptr},     {FieldType::WideString, "string.uni", nullptr},
    {FieldType::Memo, "bin.hex", "Text"},       {FieldType::WideMemo, "bin.hex", "WideText"},
    {FieldType::Blob, "bin.hex", "Binary"},     {FieldType::Smallint, "i2", nullptr},
    {FieldType::Integer, "i4", nullptr},        {FieldType::AutoInc, "i4", "Autoinc"},
    {FieldType::Largeint, "i8", nullptr},       {FieldType::Float, "r8", nullptr},
    {FieldType::BCD, "fixed", nullptr},         {FieldType::Boolean, "boolean", nullptr},
    {FieldType::Date, "date", nullptr},         {FieldType::Time, "time", nullptr},
    {FieldType::DateTime, "dateTime", nullptr},
};

const XmlType& xmlTypeOf(FieldType type)
{
    for (const XmlType& t : kXmlTypes)
        if (t.type == type)
            return t;
    // Index 1 is string.uni: an Unknown field is read back as WideString, with size 0, since
    // DataPacketXml() writes WIDTH by the field's own type.
    return kXmlTypes[1]; // anything else travels as text
}

bool xmlNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool xmlNameChar(QChar c)
{
    return xmlNameStart(c) || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// An XML attribute name for a field name, unique within the packet.
QString attributeName(const QString& name, QSet<QString>& used)
{
    // A character that cannot stand in a name becomes an underscore, and one is put in front when
    // the first cannot start a name: "2nd price" gives "_2nd_price", an empty name gives "_".
    QString attr;
    for (const QChar c : name)
        attr += xmlNameChar(c) ? c : QLatin1Char('_');
    if (attr.isEmpty() || !xmlNameStart(attr.at(0)))
        attr.prepend(QLatin1Char('_'));
    // Names are compared in lower case, so "A B" takes "A_B" and a later "a_b" becomes "a_b_2".
    // One attribute name twice in a ROW would not be well-formed XML.
    QString unique = attr;
    for (int n = 2; used.contains(unique.toLower()); ++n)
        unique = attr + QLatin1Char('_') + QString::number(n);
    used.insert(unique.toLower());
    return unique;
}

bool xmlCharAllowed(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

// The text with the characters XML cannot carry replaced.
QString xmlSafe(const QString& text)
{
    // Looked at as whole code points, so a surrogate pair counts as one character. The first pass
    // lets ordinary text, null text included, return unchanged.
    bool clean = true;
    for (const char32_t c : text.toUcs4())
        clean = clean && xmlCharAllowed(c);
    if (clean)
        return text;
    QString out;
    for (const char32_t c : text.toUcs4()) {
        // Vertical tab and form feed become a line feed, other forbidden characters U+FFFD: a,
        // 0x0B, b, 0x01 comes out as a, line feed, b, U+FFFD.
        if (xmlCharAllowed(c))
            out += QString::fromUcs4(&c, 1);
        else if (c == 0x0B || c == 0x0C)
            out += QLatin1Char('\n');
        else
            out += QChar(0xFFFD);
    }
    return out;
}

// The milliseconds follow the seconds without a separator: 14:05 and 9.25 seconds is
// "14:05:09250". valueText() and valueFromText() share these formats, so a change here makes files
// written before it unreadable.
const QString kTimeFormat = QStringLiteral("HH:mm:sszzz");
const QString kDateFormat = QStringLiteral("yyyyMMdd");
const QString kDateTimeFormat = QStringLiteral("yyyyMMdd'T'HH:mm:sszzz");

// The attribute text of a value; a null QString for NULL.
QString valueText(FieldType type, const QVariant& v)
{
    // Null and empty differ here: DataPacketXml() leaves out the attribute for a null QString but
    // writes one for an empty text. An invalid date or time below also returns null and so goes
    // out as NULL.
    if (isNullValue(v))
        return QString();
    switch (type) {
    case FieldType::Blob:
        // Base64, although the XML type name is bin.hex; valueFromText() decodes the same way.
        // Memo fields share that type name but go out as plain text by the default case.
        return QString::fromLatin1(v.toByteArray().toBase64());
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Largeint:
        return QString::number(v.toLongLong());
    case FieldType::Float:
        // The shortest text that reads back as the same double: 0.1 stays "0.1" rather than a long
        // row of digits.
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::BCD:
        // The server hands exact decimals over as text; keep every digit.
        if (v.metaType().id() == QMetaType::QString)
            return v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Date: {
        const QDate d = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        return d.isValid() ? d.toString(kDateFormat) : QString();
    }
    case FieldType::Time: {
        const QTime t = v.toTime();
        return t.isValid() ? t.toString(kTimeFormat) : QString();
    }
    case FieldType::DateTime: {
        const QDateTime dt = v.metaType().id() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        return dt.isValid() ? dt.toString(kDateTimeFormat) : QString();
    }
    default:
        return xmlSafe(v.toString());
    }
}

QVariant valueFromText(FieldType type, const QString& text, bool* ok)
{
    *ok = true;
    switch (type) {
    case FieldType::Blob: {
        // Aborting on a bad character makes damaged data fail; the default decoding would skip it
        // and give other bytes.
        auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        *ok = bool(r);
        return QVariant(*r);
    }
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::AutoInc: {
        const int n = text.toInt(ok);
        return QVariant(n);
    }
    case FieldType::Largeint: {
        const qlonglong n = text.toLongLong(ok);
        return QVariant(n);
    }
    case FieldType::Float:
    case FieldType::BCD: {
        const double d = text.toDouble(ok);
        return QVariant(d);
    }
    case FieldType::Boolean:
        if (text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        *ok = text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0;
        return QVariant(false);
    case FieldType::Date: {
        const QDate d = QDate::fromString(text, kDateFormat);
        *ok = d.isValid();
        return QVariant(d);
    }
    case FieldType::Time: {
        const QTime t = QTime::fromString(text, kTimeFormat);
        *ok = t.isValid();
        return QVariant(t);
    }
    case FieldType::DateTime: {
        const QDateTime dt = QDateTime::fromString(text, kDateTimeFormat);
        *ok = dt.isValid();
        return QVariant(dt);
    }
    default:
        return QVariant(text);
    }
}

FieldType fieldTypeOf(const QString& fieldType, const QString& subType)
{
    // An exact pair wins first: i4 with Autoinc gives AutoInc, i4 without sub type gives Integer.
    // i4 with another sub type falls through to the plain entry and gives Integer as well.
    for (const XmlType& t : kXmlTypes) {
        if (fieldType != QLatin1String(t.fieldType))
            continue;
        if (t.subType ? subType.compare(QLatin1String(t.subType), Qt::CaseInsensitive) == 0
                      : subType.isEmpty())
            return t.type;
    }
    // A sub type we do not write: the plain form of the type.
    for (const XmlType& t : kXmlTypes)
        if (fieldType == QLatin1String(t.fieldType) && !t.subType)
            return t.type;
    // bin.hex has no entry without sub type, so a missing or unfamiliar one ends here and its
    // values are decoded as Base64.
    if (fieldType == QLatin1String("bin.hex"))
        return FieldType::Blob;
    // valueFromText() takes the values of an unfamiliar type as plain text, so the packet can
    // still be read.
    return FieldType::Unknown;
}

bool writeFile(const QByteArray& bytes, const QString& fileName, QString* error)
{
    const QString local = LocalPath(fileName);
    QString reason;
    if (!SaveLocalFile(local, bytes, &reason)) {
        if (error)
            *error = QStringLiteral("Kan het bestand \"%1\" niet schrijven: %2").arg(fileName, reason);
        return false;
    }
    return true;
}

// Turns the error text into an exception for the two record exports; unwinding runs
// ~ControlsOff(), so their controls come back on.
void saveOrRaise(const DataPacket& packet, const QString& fileName)
{
    QString error;
    if (!SaveDataPacket(packet, fileName, &error))
        throw EDataSetExportError(error);
}

bool isStringField(FieldType type)
{
    return type == FieldType::String || type == FieldType::WideString;
}

} // namespace

// ---- The field layout -------------------------------------------------------

QString FieldClassName(FieldType type)
{
    // The names serve as keys for FieldClassTypeName(), so a change here has to be made there too.
    // Unknown leaves the switch and gives TField, which has no entry there.
    switch (type) {
    case FieldType::String:
        return QStringLiteral("TStringField");
    case FieldType::WideString:
        return QStringLiteral("TWideStringField");
    case FieldType::Memo:
        return QStringLiteral("TMemoField");
    case FieldType::WideMemo:
        return QStringLiteral("TWideMemoField");
    case FieldType::Smallint:
        return QStringLiteral("TSmallintField");
    case FieldType::Integer:
        return QStringLiteral("TIntegerField");
    case FieldType::AutoInc:
        return QStringLiteral("TFDAutoIncField");
    case FieldType::Largeint:
        return QStringLiteral("TLargeintField");
    case FieldType::Float:
        return QStringLiteral("TFloatField");
    case FieldType::BCD:
        return QStringLiteral("TBCDField");
    case FieldType::Boolean:
        return QStringLiteral("TBooleanField");
    case FieldType::Date:
        return QStringLiteral("TDateField");
    case FieldType::Time:
        return QStringLiteral("TTimeField");
    case FieldType::DateTime:
        return QStringLiteral("TDateTimeField");
    case FieldType::Blob:
        return QStringLiteral("TBlobField");
    case FieldType::Unknown:
        break;
    }
    return QStringLiteral("TField");
}

QString FieldClassTypeName(const QString& fieldClassName)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("TStringField"), QStringLiteral("CHAR")},
        {QStringLiteral("TIntegerField"), QStringLiteral("INTEGER")},
        {QStringLiteral("TLargeintField"), QStringLiteral("INTEGER")},
        {QStringLiteral("TWordField"), QStringLiteral("INTEGER")},
        {QStringLiteral("TLongWordField"), QStringLiteral("INTEGER")},
        {QStringLiteral("TAutoIncField"), QStringLiteral("AUTOINC")},
        {QStringLiteral("TFDAutoIncField"), QStringLiteral("AUTOINC")},
        {QStringLiteral("TSmallintField"), QStringLiteral("SMALLINT")},
        {QStringLiteral("TFloatField"), QStringLiteral("FLOAT")},
        {QStringLiteral("TSingleField"), QStringLiteral("FLOAT")},
        {QStringLiteral("TDateTimeField"), QStringLiteral("TIMESTAMP")},
        {QStringLiteral("TDateField"), QStringLiteral("DATE")},
        {QStringLiteral("TTimeField"), QStringLiteral("TIME")},
        {QStringLiteral("TBooleanField"), QStringLiteral("BOOLEAN")},
        {QStringLiteral("TCurrencyField"), QStringLiteral("MONEY")},
        {QStringLiteral("TBCDField"), QStringLiteral("MONEY")},
        {QStringLiteral("TGraphicField"), QStringLiteral("GRAPHIC")},
        {QStringLiteral("TBlobField"), QStringLiteral("BINARY")},
    };
    return names.value(fieldClassName);
}

QString FieldLayoutLine(const Field& field, int index, const QString& indexList)
{
    // Commas on both ends make whole names match: in ",id,nota," a search for ",no," finds
    // nothing. Blanks around a name in the list would keep it from matching.
    const QString list = (QLatin1Char(',') + indexList + QLatin1Char(',')).toLower();
    const QString name = field.FieldName().toLower();
    const bool notNull = field.Required() || list.contains(QLatin1Char(',') + name + QLatin1Char(','));
    QString typeName;
    QString size;
    const FieldType type = field.DataType();
    if (type == FieldType::String || type == FieldType::WideString || type == FieldType::Memo) {
        typeName = QStringLiteral("CHAR");
        size = QString::number(field.Size());
    } else {
        const QString cls = FieldClassName(type);
        typeName = FieldClassTypeName(cls);
        if (typeName.isEmpty())
            throw EDataSetExportError(
                QStringLiteral("Unsupported field type #%1: %2").arg(QString::number(index + 1), cls));
    }
    // Five parts: name, 0 for not null or 1 for nullable, type, size, display name. A required
    // String field Code of size 10 shown as Artikelcode gives "code;0;CHAR;10;artikelcode"; a
    // required Integer field Id shown as Nr gives "id;0;INTEGER;;nr".
    return name + QLatin1Char(';') + (notNull ? QLatin1Char('0') : QLatin1Char('1')) + QLatin1Char(';') +
           typeName + QLatin1Char(';') + size + QLatin1Char(';') + field.DisplayName().toLower();
}

void DataSetToIni(Dataset& table, const QString& iniFileName, const QString& tableFileName, QStringList* memo)
{
    if (memo)
        memo->append(QStringLiteral("DataSetToIni ") + tableFileName);
    TIniFile ini(iniFileName);
    const QString section = fileNamePart(tableFileName);
    if (!table.Active() && !table.Open())
        throw EDataSetExportError(table.LastError());
    // Index is read from the section that is about to be filled; it has to be there beforehand for
    // its fields to count as not null.
    const QString indexList = ini.ReadString(section, QStringLiteral("Index"), QString());
    auto write = [&](const QString& key, const QString& value) {
        if (!ini.WriteString(section, key, value))
            throw EDataSetExportError(ini.LastError());
    };
    // Three fields give Fields=3 and Field0 to Field2. Keys of an earlier, wider layout are not
    // removed here, so the count tells which ones belong to the table.
    write(QStringLiteral("Fields"), QString::number(table.FieldCount()));
    for (int i = 0; i < table.FieldCount(); ++i)
        write(QStringLiteral("Field") + QString::number(i), FieldLayoutLine(*table.Fields(i), i, indexList));
}

// ---- Data packets -----------------------------------------------------------

QByteArray DataPacketXml(const DataPacket& packet)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    QSet<QString> used;
    // Runs parallel to packet.fields; the ROW attributes below look their names up here by field
    // position.
    QStringList attrs;
    for (const DataPacketField& f : packet.fields) {
        const QString attr = attributeName(f.name, used);
        attrs.append(attr);
        const XmlType& t = xmlTypeOf(f.type);
        w.writeStartElement(QStringLiteral("FIELD"));
        // Present only when the name had to be changed; the reader then takes fieldname as the
        // field's name and attrname for finding the values.
        if (attr != f.name)
            w.writeAttribute(QStringLiteral("fieldname"), xmlSafe(f.name));
        w.writeAttribute(QStringLiteral("attrname"), attr);
        w.writeAttribute(QStringLiteral("fieldtype"), QLatin1String(t.fieldType));
        if (f.required)
            w.writeAttribute(QStringLiteral("required"), QStringLiteral("true"));
        if (f.readOnly)
            w.writeAttribute(QStringLiteral("readonly"), QStringLiteral("true"));
        if (t.subType)
            w.writeAttribute(QStringLiteral("SUBTYPE"), QLatin1String(t.subType));
        if (isStringField(f.type))
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.size));
        w.writeEndElement();
    }
    w.writeEndElement(); // FIELDS
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeEndElement(); // METADATA
    w.writeStartElement(QStringLiteral("ROWDATA"));
    for (const QVariantList& row : packet.rows) {
        w.writeStartElement(QStringLiteral("ROW"));
        // A row shorter than the field list leaves its last fields out, which reads back as NULL;
        // surplus values are dropped.
        for (qsizetype i = 0; i < packet.fields.size() && i < row.size(); ++i) {
            const QString text = valueText(packet.fields.at(i).type, row.at(i));
            if (!text.isNull())
                w.writeAttribute(attrs.at(i), text);
        }
        w.writeEndElement();
    }
    w.writeEndElement(); // ROWDATA
    w.writeEndElement(); // DATAPACKET
    w.writeEndDocument();
    return out;
}

bool ReadDataPacket(const QByteArray& xml, DataPacket& packet, QString* error)
{
    packet = DataPacket();
    QStringList attrs;
    QXmlStreamReader r(xml);
    bool sawPacket = false;
    // The field list comes first and whole: a row read before it would have
    // no values, a field after the rows would leave the rows short.
    enum class Part { BeforeFields, InFields, AfterFields } part = Part::BeforeFields;
    // Also empties the packet, so a caller never sees the records read before the error.
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        packet = DataPacket();
        return false;
    };
    while (!r.atEnd()) {
        r.readNext();
        // Only the end of METADATA completes the field list; from here on rows are accepted.
        if (r.isEndElement() && r.name() == QLatin1String("METADATA") && part == Part::InFields)
            part = Part::AfterFields;
        if (!r.isStartElement())
            continue;
        const auto name = r.name();
        const QXmlStreamAttributes a = r.attributes();
        if (name == QLatin1String("METADATA")) {
            if (part != Part::BeforeFields)
                return fail(
                    QStringLiteral("Ongeldig XML-datapakket (regel %1): een tweede veldenlijst (METADATA)")
                        .arg(r.lineNumber()));
            part = Part::InFields;
        } else if (name == QLatin1String("FIELD") && part != Part::InFields) {
            return fail(
                QStringLiteral("Ongeldig XML-datapakket (regel %1): veld (FIELD) buiten de veldenlijst "
                               "(METADATA)")
                    .arg(r.lineNumber()));
        } else if (name == QLatin1String("ROW") && part != Part::AfterFields) {
            return fail(
                QStringLiteral("Ongeldig XML-datapakket (regel %1): record (ROW) voor het einde van de "
                               "veldenlijst (METADATA)")
                    .arg(r.lineNumber()));
        }
        if (name == QLatin1String("DATAPACKET")) {
            sawPacket = true;
        } else if (name == QLatin1String("FIELD")) {
            DataPacketField f;
            const QString attr = a.value(QLatin1String("attrname")).toString();
            f.name = a.hasAttribute(QLatin1String("fieldname"))
                         ? a.value(QLatin1String("fieldname")).toString()
                         : attr;
            f.type = fieldTypeOf(a.value(QLatin1String("fieldtype")).toString(),
                                 a.value(QLatin1String("SUBTYPE")).toString());
            f.size = a.value(QLatin1String("WIDTH")).toInt();
            f.required = a.value(QLatin1String("required")) == QLatin1String("true");
            f.readOnly = a.value(QLatin1String("readonly")) == QLatin1String("true");
            attrs.append(attr);
            packet.fields.append(f);
        } else if (name == QLatin1String("ROW")) {
            QVariantList row;
            for (qsizetype i = 0; i < packet.fields.size(); ++i) {
                // A missing attribute is NULL, the counterpart of the null text in valueText();
                // the empty QVariant keeps the later values in their columns.
                if (!a.hasAttribute(attrs.at(i))) {
                    row.append(QVariant());
                    continue;
                }
                bool ok = false;
                const QString text = a.value(attrs.at(i)).toString();
                const QVariant v = valueFromText(packet.fields.at(i).type, text, &ok);
                // The row is not yet in packet.rows, so its number is the size plus 1: the first
                // record is 1.
                if (!ok)
                    return fail(
                        QStringLiteral("Ongeldige waarde \"%1\" voor veld %2 in record %3")
                            .arg(text, packet.fields.at(i).name, QString::number(packet.rows.size() + 1)));
                row.append(v);
            }
            packet.rows.append(row);
        }
    }
    // atEnd() is also true after a parse error, so the loop ends quietly and a cut-off file is
    // caught here.
    if (r.hasError())
        return fail(QStringLiteral("Ongeldig XML-datapakket (regel %1): %2")
                        .arg(QString::number(r.lineNumber()), r.errorString()));
    if (!sawPacket)
        return fail(QStringLiteral("Geen XML-datapakket"));
    return true;
}

bool SaveDataPacket(const DataPacket& packet, const QString& fileName, QString* error)
{
    return writeFile(DataPacketXml(packet), fileName, error);
}

bool LoadDataPacket(const QString& fileName, DataPacket& packet, QString* error)
{
    QFile in(LocalPath(fileName));
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Kan het bestand \"%1\" niet lezen: %2").arg(fileName, in.errorString());
        packet = DataPacket();
        return false;
    }
    return ReadDataPacket(in.readAll(), packet, error);
}

QList<DataPacketField> DataPacketFields(const Dataset& dataset, const QList<int>& fieldIndexes)
{
    QList<DataPacketField> fields;
    // The fields come in the order of fieldIndexes, and rows must be filled in that same order. An
    // index must name a field of the dataset, since the pointer is used at once.
    for (const int i : fieldIndexes) {
        const Field* f = dataset.Fields(i);
        DataPacketField d;
        d.name = f->FieldName();
        d.type = f->DataType();
        d.size = f->Size();
        d.required = f->Required();
        d.readOnly = f->DataType() == FieldType::AutoInc;
        fields.append(d);
    }
    return fields;
}

bool DataSetToXML(Dataset& query, const QString& fileName, QChar fillChar, QStringList* memo)
{
    if (memo)
        memo->append(QStringLiteral("DataSetToXML ") + fileName);
    // Stands before the opening, so the controls come back on after the early return and after an
    // exception too.
    ControlsOff off(query);
    if (!query.Active() && !query.Open()) {
        // Failing to open shows a message and returns false, whereas a failed write throws from
        // saveOrRaise().
        ShowMessage(QStringLiteral("CDS Open: ") + query.LastError());
        return false;
    }
    QList<int> all;
    for (int i = 0; i < query.FieldCount(); ++i)
        all.append(i);
    DataPacket packet;
    packet.fields = DataPacketFields(query, all);
    // A blank as fill character also means that trailing blanks are data and stay.
    const bool keepTrailing = fillChar == QLatin1Char(' ');
    // QStringLiteral("") is empty but not null, so without a fill character a NULL text still gets
    // an empty attribute.
    const QString fill = fillChar.isNull() ? QStringLiteral("") : QString(fillChar);
    for (int r = 0; r < query.RecordCount(); ++r) {
        QVariantList row;
        for (int i = 0; i < query.FieldCount(); ++i) {
            QVariant v = query.ValueAt(r, i);
            if (isStringField(packet.fields.at(i).type)) {
                QString s = isNullValue(v) ? QString() : v.toString();
                if (!keepTrailing) {
                    qsizetype n = s.size();
                    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
                        --n;
                    s.truncate(n);
                }
                // With "-" as fill, "AB  " becomes "AB", and NULL or three blanks become "-". With
                // a blank, "AB  " stays and NULL becomes one blank. Values of other types pass
                // unchanged, NULL included.
                if (isNullValue(v) || s.isEmpty() || s == QLatin1String(" "))
                    s = fill;
                v = QVariant(s);
            }
            row.append(v);
        }
        packet.rows.append(row);
    }
    saveOrRaise(packet, fileName);
    return true;
}

void DataSetRecordsToXML(Dataset& dataset, const QList<int>& fieldIndexes, const QList<QByteArray>& bookmarks,
                         const QString& fileName)
{
    ControlsOff off(dataset);
    DataPacket packet;
    packet.fields = DataPacketFields(dataset, fieldIndexes);
    // Counts the records written, not the bookmarks: when the second of three bookmarks has no
    // row, the other two get 1 and 2.
    int autoIncValue = 0;
    for (const QByteArray& bookmark : bookmarks) {
        const int r = dataset.RowOfBookmark(bookmark);
        if (r < 0)
            continue;
        ++autoIncValue;
        QVariantList row;
        for (qsizetype k = 0; k < fieldIndexes.size(); ++k) {
            const FieldType type = packet.fields.at(k).type;
            QVariant v =
                type == FieldType::AutoInc ? QVariant(autoIncValue) : dataset.ValueAt(r, fieldIndexes.at(k));
            // NULL becomes one blank for text fields only; an empty text stays empty, unlike in
            // DataSetToXML() with a blank as fill.
            if (isStringField(type) && isNullValue(v))
                v = QVariant(QStringLiteral(" "));
            row.append(v);
        }
        packet.rows.append(row);
    }
    // When no bookmark has a row, the file still gets its field list, with no records.
    saveOrRaise(packet, fileName);
}

} // namespace tavo
