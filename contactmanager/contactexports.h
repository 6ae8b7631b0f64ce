#pragma once

// The contact manager's text exports: the address block of a contact, tab
// and CSV tables of chosen fields, the two address-book layouts of a mail
// program and the location line of a map service. The tables walk every
// row of the dataset and leave its position as it was.

#include <QString>
#include <QStringList>

namespace tavo {

class Dataset;
class TTavoContact;

// Name, person, street, post box (only when it differs from the street),
// post code and place, "Tel:", "Fax:".
QStringList ContactAddressBlock(const TTavoContact& c);

// A text value of the CSV table: between single quotes, a quote inside
// doubled, so it stays one value.
QString ContactCsvText(const QString& value);

// Title line of the field names, then one line per row; TAB-separated.
QStringList DatasetTabExport(Dataset& dataset, const QStringList& fields);
// The same ";"-separated, text fields as ContactCsvText.
QStringList DatasetCsvExport(Dataset& dataset, const QStringList& fields);
// The address books: Dutch (";") and English (TAB) column titles.
QStringList ContactAddressBookDutch(Dataset& dataset);
QStringList ContactAddressBookEnglish(Dataset& dataset);
// One line of "Export Selectie als tekst" over the current row, the parts
// TAB-separated in the order of `items` (field names): "voorspan" and
// "naam1" give voorspan + " " + naam1 (the first part and the blank only when
// voorspan is not empty), "postcode" and "postplaats" likewise give postcode
// + " " + postplaats, an empty "x" one blank, any other item its field's
// text. With `title` the fields' display names stand for their values.
QString ContactExportLine(const Dataset& dataset, const QStringList& items, bool title);

// "projekt with blanks as ','" + " " + "straat+plaats with blanks as '+'".
QString ContactLocationLine(const TTavoContact& c);

} // namespace tavo
