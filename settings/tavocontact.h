#pragma once

// One row of the contacts table (adres) as a record, copied in and out of a
// dataset by column name, and its renderings: the two-cell HTML row of the
// contact listing, the portal's news item (title, link, address block) and
// the link to the outside address look-up service.
//
// Contact fields come from users and from imported vCards, so every field
// that enters HTML is escaped there; the web site link always carries an
// http(s) scheme.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace tavo {

class Dataset;

// Texts the contact panel of the main window sets before it asks for HTML
// rows; only AsTableRow reads them. ContactMailCc follows the address in the
// mail link ("?cc=" + project number + the company's project news address,
// or empty), ContactMailSubject follows the "?" ("&subject=" + project
// number + "%20Onderwerp", or empty).
extern QString ContactMailCc;
extern QString ContactMailSubject;

// Base address (scheme and host, no trailing "/") of the outside address
// look-up service; a deployment setting, empty until the office configures
// one.
extern QString AddressLookupBaseUrl;

// Whether a column of the dataset is ticked in the publish column picker
// (the HTML record view). The program that owns the picker installs it;
// without one no column counts as ticked, so the listing leaves out the
// first name, the internet telephony links and the mail link.
using ContactColumnCheckedFn = std::function<bool(const Dataset& ADataset, const QString& AFieldname)>;
void SetContactColumnChecked(ContactColumnCheckedFn checked);

// The web site a contact's `www` leads to: http and https addresses as they
// are, an address without a scheme with `prefix` in front; "" for an empty
// value and for any other scheme (javascript:, data:, file: ...), so that a
// contact's text can never become a script link.
QString ContactWebsiteUrl(const QString& www, const QString& prefix = QStringLiteral("https://"));

class TTavoContact
{
public:
    qint32 idx = 0;
    QString tavoid;
    QString voorspan;
    QString x;
    QString naam1;
    QString naam2;
    QString voornaam;
    QString Init;
    QString department;
    QString jobtitle;
    QString pcbezoek;
    QString hnr;
    QString straat;
    QString plaats;
    QString postbus;
    QString postcode;
    QString postplaats;
    QString land;
    QString tel;
    QString fax;
    QString mobiel;
    QString thuis;
    QString email;
    QString www;
    QString options;
    QString geo;
    QString r;
    QString aanhef;
    QString projekt; // project numbers joined by ","
    QString datum;   // not read or written by DBRead/DBWrite
    QString memo;
    QString memoxxx; // not read or written by DBRead/DBWrite
    QString skype;
    QString ftp;

    // Clears every text except datum and memoxxx; idx stays.
    void initx();

    // idx (as integer) and the text columns from / to the current row, by
    // column name; a column the dataset lacks raises its DatasetError. The
    // caller opens the row for editing and posts it. An idx the server
    // numbers itself (a read-only field) is left as it is.
    void DBRead(const Dataset& ADataset);
    void DBWrite(Dataset& ADataset) const;

    // One line per field ("tavoid      := 1234"): the name left-aligned in
    // twelve characters, ":= ", the value. idx, datum, memo and memoxxx are
    // left out.
    void Tell(QStringList& Astrings) const;

    QString asTableItem() const;
    // Reads the current row into the record, then gives its two cells of
    // the contact listing (name and address, phone and mail).
    QString AsTableRow(const Dataset& ADataset);
    // AsTableRow as one table row "<tr>...</tr>".
    QString AsHtml(const Dataset& ADataset);

    // What the contact tables' first cell starts with: the prefix, the name
    // in bold (a link to the web site, in a new window when asked), the
    // person with the first name when asked, the post box, each on its own
    // line; every value escaped.
    QString AddressCellHtml(bool AFirstName, bool ANewWindow) const;
    // "<br>Tel: ...<br>Fax: ...<br>Mob:...<br>": the two phone numbers as
    // dialling links.
    static QString PhoneLinesHtml(const QString& ATel, const QString& AFax, const QString& AMobiel);

    // The contact as a news item of the portal. Title and link are plain
    // texts; the description is HTML. The description also reduces the four
    // phone fields of the record to their dialling characters.
    QString AsVTnewsItemTitle() const;
    QString AsVTnewsItemLink() const;
    QString AsVTnewsItemDescriptionBS();
    // The same address block from a caller's template with the same
    // placeholders (and "#LAND#").
    QString AsVTnewsItemDescriptionBS(const QString& ATemplate);

    // The look-up address of the visiting address: AddressLookupBaseUrl +
    // "/adres/<plaats>/<POSTCODE>/<straat>.html" (place and street in lower
    // case, blanks in the street as "-", the postcode upper case without
    // blanks; each part percent-encoded). Empty while no service is
    // configured. Uses the record as read before; the dataset is not read.
    QString AsZerlovHtml(const Dataset& ADataset) const;
};

} // namespace tavo
