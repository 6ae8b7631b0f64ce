#pragma once

// The contact panel's rules without a window: the search filter, linking a
// contact to a project and unlinking it, the status line of a contact, the
// hand-over to the contact manager, the addresses of the outside look-up
// services, the address label and letter lines and the contacts and logo
// pages.
//
// Contact fields come from users and from imported vCards: in a filter they
// are quoted data, in an address they are percent-encoded, in a page they
// are escaped.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

class Dataset;
class MainWindowServices;
class TPaths;
class TTavoContact;

// ---- search ----

// The five fields the search as you type looks in.
QStringList ContactSearchFields();
// The filter of the search text: one LIKE '%text%' per search field, joined
// by "or"; "" for an empty text. The text is a quoted literal (a quote is
// doubled) and every "%%" of the result counts as one "%".
QString ContactSearchFilter(const QString& text);
// Whether the text needs the literal check next to the filter: "%" and "_"
// are wildcards of LIKE, while the user means the characters.
bool ContactSearchNeedsLiteralCheck(const QString& text);
// Whether one of the search fields of the current row holds the text as it
// is, ignoring letter case.
bool ContactRowHoldsText(const Dataset& dataset, const QString& text);

// ---- project links ----

// Linking: the number is added when `projekt` does not hold it yet (as a
// substring, as the listing tests membership), after a "," unless the text
// already ends with one; an empty text thus becomes "," + number.
QString ProjektWithNumber(const QString& projekt, const QString& prnr);
// Unlinking: every comma-separated entry that is exactly the number goes,
// other entries ("1234-01" when unlinking "1234") stay as they are, in
// their order, one "," between them; a leading "," is kept.
QString ProjektWithoutNumber(const QString& projekt, const QString& prnr);
// Whether the number is one of the entries.
bool ProjektHoldsNumber(const QString& projekt, const QString& prnr);

// ---- texts of a contact ----

// "voorspan naam1, naam2 (voornaam):  Telefoon: tel, Mobiel: mobiel, E-mail: email".
QString ContactStatusText(const TTavoContact& c);
// The address label lines (the first line starts with a blank when there is
// no prefix).
QStringList ContactLabelLines(const TTavoContact& c);
// The letter address lines, ending with the salutation.
QStringList ContactLetterLines(const TTavoContact& c);

// ---- the contact manager ----

// The program file of the contact manager: the settings' name when that file
// is there, else "tavocontact" in the same folder; "" when neither exists.
QString ContactManagerProgram(const TPaths& paths);
// Its arguments: the project number and the contact's idx when the contact
// belongs to the current project and only that project is searched; else
// "%" (all contacts with a project) and the idx.
QStringList ContactManagerArguments(const QString& currentPrnr, const QString& projekt, int idx,
                                    bool onlyCurrentProject);
// Starts the contact manager with an argument list, never a command line
// with contact values in it. The arguments go to `userinfo` (when set) as
// "Tavocontact: ..."; a program that does not start is said in a message.
void StartContactManager(const QString& program, const QStringList& arguments,
                         const std::function<void(const QString&)>& userinfo);
// The contact manager started on the dataset's current contact (its
// `projekt` and `idx`) with an argument list, never a command line with
// contact values in it. The arguments go to the status line; a program that
// does not start is said in a message.
void OpenContactManager(const Dataset& contacts, const TPaths& paths, bool onlyCurrentProject,
                        MainWindowServices& status);

// ---- outside services ----

// The hosts (scheme and host, no trailing "/") of the look-up services, read
// from section [Webservices] of the network settings file; the keys are
// "RoutePlanner", "TradeRegister", "SearchEngine", "Teams" and "LogoFolder".
struct TContactServiceHosts
{
    QString routePlanner = QStringLiteral("https://www.google.com");
    QString tradeRegister = QStringLiteral("https://www.kvk.nl");
    QString searchEngine = QStringLiteral("https://www.google.com");
    QString teams = QStringLiteral("https://teams.microsoft.com");
    QString logoFolder = QStringLiteral("www.velkaro.nl");
    QString companySearch = QStringLiteral("https://www.google.com/search?q=");
    QString phoneLookup = QStringLiteral("https://www.detelefoongids.nl");
    QString addressLookup = QStringLiteral("https://drimble.nl");

    static TContactServiceHosts FromNetworkSettings();
};

QString ContactRouteUrl(const TContactServiceHosts& hosts, const QString& myLocation, const TTavoContact& c);
QString ContactLocationUrl(const TContactServiceHosts& hosts, const TTavoContact& c);
// The first word of naam1 and, when more follows, the next; then the place.
QString ContactTradeRegisterUrl(const TContactServiceHosts& hosts, const TTavoContact& c);
QString ContactSearchEngineUrl(const TContactServiceHosts& hosts, const TTavoContact& c);
// "" for an empty list of addresses.
QString ContactTeamsUrl(const TContactServiceHosts& hosts, const QStringList& emails);
// The property data page of the contact's address:
// <host>/adres/<plaats lower>/<POSTCODE without blanks>/<straat lower, "-" for blanks>.html,
// every part percent-encoded.
QString ContactAddressLookupUrl(const TContactServiceHosts& hosts, const TTavoContact& c);
// The phone look-up page of a number.
QString ContactPhoneLookupUrl(const TContactServiceHosts& hosts, const QString& number);
// The skype names of the contacts for one call: "," and ";" both separate,
// empty names are dropped, joined by ";".
QString SkypeCallIds(const QStringList& names);

// ---- pages ----

// The contacts table of the given rows (bookmarks of the dataset; all rows
// when the list is empty) through TTavoContact::AsHtml; the current row is
// restored.
QStringList ContactsTableHtml(Dataset& dataset, const QList<QByteArray>& rows,
                              const QString& mailSubjectExtra);
// A whole page: head with the title and the contacts style sheet, container,
// footer line, the table, footer line.
QStringList ContactsPageHtml(const QString& title, const QStringList& table);

struct TContactLogo
{
    QString email;
    QString www;
    QString naam2;
};
// The logo page: one image link per contact, a "<br>" after every fifth.
// `invalidEmail` gets the addresses without "@".
QStringList ContactLogoPageHtml(const TContactServiceHosts& hosts, const QList<TContactLogo>& contacts,
                                QStringList* invalidEmail = nullptr);

} // namespace tavo
