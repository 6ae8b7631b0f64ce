/*
 * Carries a contact between a dataset row and its fields and renders it as table cells, a news
 * item or a lookup address. One table of column names and field pointers drives clearing, reading,
 * writing and listing, so these stay in step. The table row methods load the contact from the
 * dataset first, while the news item and lookup methods work from the fields already held. Values
 * are escaped at the point where they are put into HTML, and web sites pass through one function
 * that decides which may become a link in the address cell.
 */
#include "settings/tavocontact.h"

#include "foundation/html.h"
#include "foundation/strings.h"
#include "platform/dataset.h"

#include <QRegularExpression>
#include <QUrl>

#include <utility>

namespace tavo {

// Shared by all contacts: this text and the subject below go into the mail links that AsTableRow
// builds.
QString ContactMailCc;
QString ContactMailSubject;
// While this is empty, AsZerlovHtml gives an empty result.
QString AddressLookupBaseUrl;

namespace {

// The function-local static is constructed at the first call, so the callback can be set or asked
// for during start-up whatever the order in which other statics are initialised.
ContactColumnCheckedFn& columnChecked()
{
    static ContactColumnCheckedFn checked;
    return checked;
}

bool isColumnChecked(const Dataset& ADataset, const char* AFieldname)
{
    // Without an installed callback each column counts as unchecked, so table rows then leave out
    // the first name, the skype links and the mail link.
    const ContactColumnCheckedFn& checked = columnChecked();
    return checked && checked(ADataset, QLatin1String(AFieldname));
}

// The text columns in the order they are read, written and listed, with the
// field each belongs to. Tell lists all but memo.
struct TextColumn
{
    const char* column;
    // A pointer to member names the field without tying it to one contact; this->*c.field then
    // reaches it in whichever object the loop runs for.
    QString TTavoContact::*field;
};

// A line added here is at once cleared, read, written and told. DBRead and DBWrite look up every
// name, so the dataset has to supply all these columns. The integer idx is no text and is handled
// apart from the table.
constexpr TextColumn kTextColumns[] = {
    {"tavoid", &TTavoContact::tavoid},     {"x", &TTavoContact::x},
    {"voorspan", &TTavoContact::voorspan}, {"naam1", &TTavoContact::naam1},
    {"naam2", &TTavoContact::naam2},       {"voornaam", &TTavoContact::voornaam},
    {"init", &TTavoContact::Init},         {"department", &TTavoContact::department},
    {"jobtitle", &TTavoContact::jobtitle}, {"pcbezoek", &TTavoContact::pcbezoek},
    {"hnr", &TTavoContact::hnr},           {"straat", &TTavoContact::straat},
    {"plaats", &TTavoContact::plaats},     {"postbus", &TTavoContact::postbus},
    {"postcode", &TTavoContact::postcode}, {"postplaats", &TTavoContact::postplaats},
    {"land", &TTavoContact::land},         {"tel", &TTavoContact::tel},
    {"fax", &TTavoContact::fax},           {"mobiel", &TTavoContact::mobiel},
    {"thuis", &TTavoContact::thuis},       {"email", &TTavoContact::email},
    {"www", &TTavoContact::www},           {"options", &TTavoContact::options},
    {"geo", &TTavoContact::geo},           {"r", &TTavoContact::r},
    {"aanhef", &TTavoContact::aanhef},     {"projekt", &TTavoContact::projekt},
    {"memo", &TTavoContact::memo},         {"skype", &TTavoContact::skype},
    {"ftp", &TTavoContact::ftp},
};

// The HTML around the placeholders is kept as it is; just the inserted values are escaped. A
// caller's own template may also use #LAND#, which this one leaves out.
const QString kDescriptionTemplate = QStringLiteral(
    "#CONTACT#<br>#POSTBUS#<br>#POSTCODE# #POSTPLAATS#<br><small>#STRAAT# #PCBEZOEK# #PLAATS#</small><br>"
    "#TELNUMMER# #FAXNUMMER#<br>#MOBNUMMER# #THUISNUMMER#");

// naam2, with the first name in brackets when there is one.
QString personName(const TTavoContact& contact)
{
    if (contact.voornaam.isEmpty())
        return contact.naam2;
    // For example, naam2 "Jansen" and voornaam "Piet" give "Jansen (Piet)". The text is still
    // plain, and the caller escapes it.
    return contact.naam2 + QStringLiteral(" (") + contact.voornaam + QLatin1Char(')');
}

// One phone line of the news item: the number reduced to its dialling
// characters (stored back), as a tel: link, or "<label>:- " when none is left.
QString phoneLine(QString& number, const char* label)
{
    // The parameter is a reference to the contact's own field, so building a news item alters the
    // contact. Label and number go into the markup without HtmlEscape, which relies on PhoneChars
    // leaving dialling characters only.
    number = PhoneChars(number);
    if (number.isEmpty())
        return QLatin1String(label) + QStringLiteral(":- ");
    return QLatin1String(label) + QStringLiteral(": <a href=\"tel:") + number + QStringLiteral("\">") +
           number + QStringLiteral("</a>");
}

QString urlPart(const QString& text)
{
    // Percent encoding also covers "/" (as %2F), so a value stays within its own path segment. The
    // result is plain ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

void SetContactColumnChecked(ContactColumnCheckedFn checked)
{
    // Replaces the callback for all contacts; handing over an empty one makes every column count
    // as unchecked again.
    columnChecked() = std::move(checked);
}

void TTavoContact::initx()
{
    // Clears the text fields only; idx keeps its number.
    for (const TextColumn& c : kTextColumns)
        (this->*c.field).clear();
}

// Overwrites idx and all text fields from the dataset's current row, so nothing of a previously
// loaded contact remains.
void TTavoContact::DBRead(const Dataset& ADataset)
{
    idx = ADataset.FieldByName(QStringLiteral("idx"))->AsInteger();
    for (const TextColumn& c : kTextColumns)
        this->*c.field = ADataset.FieldByName(QLatin1String(c.column))->AsString();
}

void TTavoContact::DBWrite(Dataset& ADataset) const
{
    // The key is the server's own when it numbers the rows itself.
    Field* key = ADataset.FieldByName(QStringLiteral("idx"));
    // When the key is read-only, idx is not written and the text columns still are.
    if (!key->ReadOnly())
        key->SetAsInteger(idx);
    for (const TextColumn& c : kTextColumns)
        ADataset.FieldByName(QLatin1String(c.column))->SetAsString(this->*c.field);
}

void TTavoContact::Tell(QStringList& Astrings) const
{
    for (const TextColumn& c : kTextColumns) {
        if (c.field == &TTavoContact::memo)
            continue;
        // Pads the name to twelve places so that the values line up: "tel" gets nine blanks before
        // ":= ". The longest names in the table have ten letters, so each fits.
        Astrings.append(QString::fromLatin1(c.column).leftJustified(12, QLatin1Char(' ')) +
                        QStringLiteral(":= ") + this->*c.field);
    }
}

QString TTavoContact::asTableItem() const
{
    return {};
}

QString ContactWebsiteUrl(const QString& www, const QString& prefix)
{
    const QString site = www.trimmed();
    if (site.isEmpty())
        return {};
    // A scheme is letters, digits, "+", "-" and "." before the first ":";
    // "host:8080" is a host with a port, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"));
    const QRegularExpressionMatch m = scheme.match(site);
    if (!m.hasMatch())
        return site.startsWith(QLatin1String("//")) ? QStringLiteral("https:") + site : prefix + site;
    // Lower case is used for the comparison only, since schemes are case-insensitive; the address
    // returned keeps its own spelling.
    const QString name = m.captured(1).toLower();
    return name == QLatin1String("http") || name == QLatin1String("https") ? site : QString();
}

// Builds the opening of the address cell up to and including the postbus line; AsTableRow adds the
// postcode, town and visiting address after it.
QString TTavoContact::AddressCellHtml(bool AFirstName, bool ANewWindow) const
{
    // The name links to the web site; a site without a scheme is taken as
    // http, so the link can never carry another scheme.
    QString name = HtmlEscape(naam1);
    const QString site = ContactWebsiteUrl(www, QStringLiteral("http://"));
    // The name was escaped before this step, so the link tags wrapped round it here remain markup.
    // Without a usable site the name stays as plain bold text.
    if (!site.isEmpty())
        name = QStringLiteral("<a href=\"") + HtmlEscape(site) +
               (ANewWindow ? QStringLiteral("\" target=\"_blank\">") : QStringLiteral("\">")) + name +
               QStringLiteral("</a>");
    QString person = HtmlEscape(naam2);
    if (AFirstName && !voornaam.isEmpty())
        person += QStringLiteral(" (") + HtmlEscape(voornaam) + QLatin1Char(')');
    return HtmlEscape(voorspan) + QStringLiteral(" <b>") + name + QStringLiteral("</b><br>") + person +
           QStringLiteral("<br>") + HtmlEscape(postbus) + QStringLiteral("<br>");
}

// Works from its arguments alone and reads no field of a contact. Telephone and mobile become
// links, while the fax number is shown as text.
QString TTavoContact::PhoneLinesHtml(const QString& ATel, const QString& AFax, const QString& AMobiel)
{
    return QStringLiteral("<br>Tel: ") + HtmlTelLink(ATel) + QStringLiteral("<br>Fax: ") + HtmlEscape(AFax) +
           QStringLiteral("<br>Mob:") + HtmlTelLink(AMobiel) + QStringLiteral("<br>");
}

QString TTavoContact::AsTableRow(const Dataset& ADataset)
{
    // Must come first, because the address cell and the skype and mail parts below use the fields
    // it fills. Afterwards the contact holds this row, so a loop over a dataset can reuse one
    // object.
    DBRead(ADataset);

    const QString first = AddressCellHtml(isColumnChecked(ADataset, "voornaam"), true) +
                          HtmlEscape(postcode) + QStringLiteral("  ") + HtmlEscape(postplaats) +
                          QStringLiteral("<br> <small>Bezoekadres: ") + HtmlEscape(straat) +
                          QStringLiteral("</small>");

    QString second = PhoneLinesHtml(ADataset.FieldByName(QStringLiteral("Tel"))->AsString(),
                                    ADataset.FieldByName(QStringLiteral("Fax"))->AsString(),
                                    ADataset.FieldByName(QStringLiteral("Mobiel"))->AsString());
    if (isColumnChecked(ADataset, "skype"))
        second +=
            HtmlSipLink(skype, false) + QLatin1Char(' ') + HtmlSipLink(skype, true) + QStringLiteral("<br>");
    if (isColumnChecked(ADataset, "email")) {
        const QString address = HtmlEscape(email);
        second += QStringLiteral("<a href=\"mailto:") + address + HtmlEscape(ContactMailCc) +
                  QLatin1Char('?') + HtmlEscape(ContactMailSubject) + QStringLiteral("&Body=\">") + address +
                  QStringLiteral("</a><br>");
    }

    // Gives two cells without a surrounding row; AsHtml adds the row, while a caller of this
    // method can put further cells beside them.
    return HtmlTdClass(first, QStringLiteral("text-left")) + HtmlTdClass(second, QStringLiteral("text-left"));
}

QString TTavoContact::AsHtml(const Dataset& ADataset)
{
    return HtmlTr(AsTableRow(ADataset));
}

QString TTavoContact::AsVTnewsItemTitle() const
{
    // Avoids a leading blank when there is no prefix: "De" and "Bron" give "De Bron", an empty
    // voorspan just "Bron".
    if (voorspan.isEmpty())
        return naam1;
    return voorspan + QLatin1Char(' ') + naam1;
}

QString TTavoContact::AsVTnewsItemLink() const
{
    return www;
}

QString TTavoContact::AsVTnewsItemDescriptionBS()
{
    // Not const, like the overload it calls, because the phone fields are reduced and stored back
    // on the way.
    return AsVTnewsItemDescriptionBS(kDescriptionTemplate);
}

QString TTavoContact::AsVTnewsItemDescriptionBS(const QString& ATemplate)
{
    // Works on a copy, so the template can be reused for the next contact. Each replacement covers
    // every occurrence of its placeholder, and one that the template lacks is simply passed over.
    QString text = ATemplate;
    text.replace(QLatin1String("#CONTACT#"), HtmlEscape(personName(*this)));
    const std::pair<const char*, const QString*> address[] = {
        {"#POSTBUS#", &postbus}, {"#POSTCODE#", &postcode}, {"#POSTPLAATS#", &postplaats},
        {"#STRAAT#", &straat},   {"#PCBEZOEK#", &pcbezoek}, {"#PLAATS#", &plaats},
    };
    for (const auto& [placeholder, value] : address)
        text.replace(QLatin1String(placeholder), HtmlEscape(*value));
    // The lines are built first (each stores its reduced number back), so
    // a number can never be mistaken for a placeholder.
    const QString telLine = phoneLine(tel, "Tel");
    const QString faxLine = phoneLine(fax, "Fax");
    const QString mobLine = phoneLine(mobiel, "Mob");
    const QString thuisLine = phoneLine(thuis, "Thuis");
    text.replace(QLatin1String("#TELNUMMER#"), telLine);
    text.replace(QLatin1String("#FAXNUMMER#"), faxLine);
    text.replace(QLatin1String("#MOBNUMMER#"), mobLine);
    text.replace(QLatin1String("#THUISNUMMER#"), thuisLine);
    text.replace(QLatin1String("#LAND#"), HtmlEscape(land));
    return text;
}

QString TTavoContact::AsZerlovHtml(const Dataset& /*ADataset*/) const
{
    if (AddressLookupBaseUrl.isEmpty())
        return {};
    // Upper case without blanks for the postcode, lower case with hyphens for the street. Plaats
    // "Oud Dorp", postcode "1234 ab" and straat "Lange Weg" give
    // "/adres/oud%20dorp/1234AB/lange-weg.html" behind the base.
    QString postcodePart = UpperStr(postcode);
    postcodePart.remove(QLatin1Char(' '));
    const QString streetPart = LowerStr(straat).replace(QLatin1Char(' '), QLatin1Char('-'));
    // All three values go into one arg call, which fills the markers in a single pass. With
    // chained calls an encoded "%2F" in the first value would be taken for the marker %2. The base
    // is joined on outside the call, so percent signs in it are left alone too.
    return AddressLookupBaseUrl +
           QStringLiteral("/adres/%1/%2/%3.html")
               .arg(urlPart(LowerStr(plaats)), urlPart(postcodePart), urlPart(streetPart));
}

} // namespace tavo
