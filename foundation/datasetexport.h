#pragma once

// Exports of dataset contents into files: the field layout of a table as an
// ini section (DataSetToIni), and records as an XML data packet of the client
// dataset (DataSetToXML, and the selected records of a grid in
// datasetexport_ui.h). The data packets are read back by ReadDataPacket.
//
// The data-packet XML, UTF-8:
//   <?xml version="1.0" encoding="UTF-8" standalone="yes"?>
//   <DATAPACKET Version="2.0"><METADATA><FIELDS>
//     <FIELD attrname="prnr" fieldtype="string" WIDTH="20" required="true"/> ...
//   </FIELDS><PARAMS/></METADATA><ROWDATA>
//     <ROW prnr="12" naam="Bakker" datum="20240105"/> ...
//   </ROWDATA></DATAPACKET>
// A NULL value is a missing attribute. Values: integers in decimal, floats
// and money with "." and as many digits as the value needs, booleans "TRUE"
// and "FALSE", dates "yyyymmdd", times "hh:nn:sszzz", date-times
// "yyyymmddThh:nn:sszzz", text and memos as they are (the XML writer escapes
// them), binary data in base64. A field name that is no XML name is written
// as an attribute name of its own (attrname) with the real name in
// "fieldname".

#include "platform/dataset.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace tavo {

// Raised by the exports: a field type the layout cannot describe, a table
// that does not open, a file that cannot be written.
class EDataSetExportError : public std::runtime_error
{
public:
    explicit EDataSetExportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// ---- The field layout -------------------------------------------------------

// The class name of the field object a dataset field of this type has
// ("TStringField", "TIntegerField", "TWideMemoField", ...).
QString FieldClassName(FieldType type);

// The layout type name of a field class ("TIntegerField" -> "INTEGER"); the
// class must match exactly. "" for a class the layout has no name for.
QString FieldClassTypeName(const QString& fieldClassName);

// One "Field<i>" line: name in lower case; nullability ("0" when the name is
// an element of `indexList`, in any letter case, or the field is required,
// else "1"); type name; size (text fields only); display name in lower case.
// Raises EDataSetExportError "Unsupported field type #<i+1>: <class>" for a
// field class without a type name.
QString FieldLayoutLine(const Field& field, int index, const QString& indexList);

// Writes the layout of `table` into section <file-name part of
// tableFileName> of the ini file: "Fields" = the field count, then
// "Field0", "Field1", ... The section's "Index" key (a comma list of field
// names, written by hand) is read, never written. The ini file is written
// through at each key. The table is opened when it is not; a table that does
// not open, a field type without a name and a key that cannot be written
// raise EDataSetExportError (the keys written before stay).
// With a memo, "DataSetToIni " + tableFileName is added to it first.
void DataSetToIni(Dataset& table, const QString& iniFileName, const QString& tableFileName,
                  QStringList* memo = nullptr);

// ---- Data packets -----------------------------------------------------------

struct DataPacketField
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // characters of a text field
    bool required = false;
    bool readOnly = false;
};

struct DataPacket
{
    QList<DataPacketField> fields;
    QList<QVariantList> rows; // one value per field; an invalid QVariant is NULL
};

// The XML of a packet. Characters that XML cannot carry (control characters
// other than tab, line feed and carriage return) are replaced: vertical tab
// and form feed by a line feed, the others by U+FFFD.
QByteArray DataPacketXml(const DataPacket& packet);
// Reads a packet; false with a message in `error` when the text is no data
// packet or a value does not read as its field's type.
bool ReadDataPacket(const QByteArray& xml, DataPacket& packet, QString* error = nullptr);

// Saves a packet to a file (Windows-form path) atomically; false with a
// message when the file cannot be written.
bool SaveDataPacket(const DataPacket& packet, const QString& fileName, QString* error = nullptr);
bool LoadDataPacket(const QString& fileName, DataPacket& packet, QString* error = nullptr);

// The field definitions of the given fields of a dataset.
QList<DataPacketField> DataPacketFields(const Dataset& dataset, const QList<int>& fieldIndexes);

// Saves the records of `query` (all that pass its filter, in its order) as a
// data packet. The query's controls are off meanwhile and its current
// record does not move. Every string field whose value is NULL, empty or a
// single blank is written as the fill character, or as an empty text when
// the fill character is QChar(0). Trailing blanks of string values are kept
// when the fill character is a blank and cut off otherwise.
// With a memo, "DataSetToXML " + fileName is added to it first.
// A query that does not open is reported in a message ("CDS Open: " + the
// error) and nothing is written (false). A file that cannot be written
// raises EDataSetExportError.
bool DataSetToXML(Dataset& query, const QString& fileName, QChar fillChar, QStringList* memo = nullptr);

// Saves the records with the given bookmarks (in that order) and the given
// fields of a dataset as a data packet: values are copied, except for
// auto-increment fields, which number the records from 1; a string field
// still NULL gets a single blank. A bookmark that no longer finds its record
// is left out. The dataset's current record does not move. A file that
// cannot be written raises EDataSetExportError.
void DataSetRecordsToXML(Dataset& dataset, const QList<int>& fieldIndexes, const QList<QByteArray>& bookmarks,
                         const QString& fileName);

} // namespace tavo
