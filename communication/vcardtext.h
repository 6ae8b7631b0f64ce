#pragma once

// The vCard 2.1 text of a contact row, which the QR window encodes so that a
// phone can scan the contact and which the main program saves as a vCard
// file.
//
// Values are written as vCard 2.1 reads them: a ";" inside a structured
// value (name, organisation, address) is escaped as "\;" (and the
// backslashes of a component ending in "\" are doubled); a value with a line
// break makes its property QUOTED-PRINTABLE, so the break cannot end the
// line; every other character, "," and "\" too, stays as it is. A property
// whose values hold characters outside ASCII carries ";CHARSET=UTF-8". REV
// is the row's date-time in UTC.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tavo {

class TTavoContact;

namespace vcard {

// The surname without its initials: the text after the last separator
// ("." when the name holds one, else a blank; a separator in the first
// position does not count), leading blanks removed; the whole name with
// leading blanks removed when no separator counts.
QString LastNameWithoutPrefix(const QString& name);

// One component of a structured vCard 2.1 value: ";" -> "\;"; a value that
// ends in "\" or holds "\\" has every backslash doubled, so that it cannot
// escape the separator after it; the rest unchanged.
QString EscapeValue(const QString& value);

// The words of `naam2` that neither the surname `lastName` (its tail) nor
// the words of `givenName` hold, joined by blanks: N's additional names.
QString AdditionalNames(const QString& naam2, const QString& givenName, const QString& lastName);

// The property line: name, ";CHARSET=UTF-8" when a value is not plain
// ASCII, ":" and the value text (structured values already built from
// escaped components). A value text with a line break (CR LF, LF or CR) is
// written QUOTED-PRINTABLE (";ENCODING=QUOTED-PRINTABLE"), each break as
// "=0D=0A".
QString PropertyLine(const QString& name, const QString& valueText);

} // namespace vcard

// The lines of the vCard of the contact, BEGIN:VCARD to END:VCARD, every
// line also when its value is empty. `revision` is the row's local
// date-time (an invalid one gives an empty REV value).
QStringList VcardLines(const TTavoContact& contact, const QDateTime& revision);

// VcardLines joined by CR LF, with a closing CR LF.
QString VcardText(const TTavoContact& contact, const QDateTime& revision);

} // namespace tavo
