#pragma once

// A reader of vCard files (versions 2.1, 3.0 and 4.0): the contacts of a
// file with their names, organisation, title, web site, e-mail addresses,
// phone numbers and addresses. It reads folded lines, QUOTED-PRINTABLE
// values (with their soft line breaks), CHARSET parameters (UTF-8, Latin-1,
// Windows-1252), grouped property names ("item1.EMAIL") and escaped
// structured values. Input comes from outside the office: every malformed
// or truncated text gives what could be read, never a crash.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tavo {

class TTavoContact;

struct TVcardTyped
{
    QString value;
    QStringList types; // upper case: WORK, HOME, CELL, FAX, VOICE, PREF, ...
};

struct TVcardAddress
{
    QString pobox, extended, street, city, region, postcode, country;
    QStringList types;
};

struct TVcardContact
{
    QString version;
    QString firstName, middleName, lastName, fullName;
    QString company, jobTitle, url, note;
    QString nickName, role, birthday, revision;
    QByteArray photo;  // the picture's bytes (embedded photos only)
    QString photoType; // JPEG, PNG, ... as the card names it
    QList<TVcardTyped> emails;
    QList<TVcardTyped> phones;
    QList<TVcardAddress> addresses;
};

// Every BEGIN:VCARD ... END:VCARD of the text (a card cut off before its
// END is still returned). Line breaks inside values come back as "\n".
QList<TVcardContact> ReadVcards(const QByteArray& data);

// The contact manager's mapping of a card onto a contact record: voornaam,
// naam2 (first, middle and last name), naam1 (organisation), jobtitle, www,
// email (the last address), thuis / tel / mobiel (home, work, cell and other
// numbers; a fax number is not a phone number), straat, plaats, land (the
// first address). False with the reason in `error` for a card without any
// e-mail address, which cannot be matched to a database contact.
bool VcardToContact(const TVcardContact& card, TTavoContact& contact, QString* error = nullptr);

// The cards as vCard 3.0 text (CR LF lines folded at 75 characters; "\\",
// ",", ";" and line breaks escaped; the photo embedded as base64), which
// ReadVcards reads back to the same values.
QByteArray WriteVcards(const QList<TVcardContact>& cards);

} // namespace tavo
