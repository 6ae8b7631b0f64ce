/*
 * Turns contact data into search filters, project lists, lines of text, web addresses and HTML
 * pages, and starts the separate contact manager program. The text and address functions simply
 * compute a result from their arguments; the host names for them come from TContactServiceHosts,
 * read once from the network settings and passed along. Searching takes up to three steps: build
 * the filter, ask whether the text holds wildcard characters, and if so check the rows found one
 * by one. Building the contacts table moves the dataset's cursor and puts it back, and sets two
 * mail variables that live outside the function.
 */
#include "communication/contactpanel.h"

#include "database/mainwindowservices.h"
#include "foundation/html.h"
#include "foundation/htmlpages.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/settingsfiles.h"
#include "settings/tavocontact.h"

#include <QFileInfo>
#include <QUrl>

namespace tavo {

namespace {

// A value as one part of a web address: every character that could end the
// part or start another ("&", "=", "#", "?", "/") is percent-encoded.
QString urlPart(const QString& text)
{
    // The second argument exempts the plus sign, which stays as it is: "a+b c" becomes "a+b%20c".
    // Values in which a plus must survive as a plus are encoded directly instead, as in
    // ContactPhoneLookupUrl.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "+"));
}

// Blanks become "+" (as the look-up services read them), the rest encoded.
QString urlWords(const QString& text)
{
    // Skipping empty parts makes a run of blanks count as one and drops those at the ends: " Den
    // Haag " gives "Den+Haag". A plus inside a word becomes "%2B", so it cannot be taken for a
    // blank.
    QStringList words;
    for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words << QString::fromLatin1(QUrl::toPercentEncoding(w));
    return words.join(QLatin1Char('+'));
}

QStringList projektEntries(const QString& projekt)
{
    // Empty entries are kept, so ",12,13" gives three: an empty one, 12 and 13. The callers rely
    // on comparing whole entries.
    return projekt.split(QLatin1Char(','));
}

} // namespace

// ---- search ----

QStringList ContactSearchFields()
{
    // One list for both the filter and the row check, so ContactRowHoldsText looks in the same
    // columns that ContactSearchFilter searched.
    return {QStringLiteral("voorspan"), QStringLiteral("naam1"), QStringLiteral("naam2"),
            QStringLiteral("voornaam"), QStringLiteral("email")};
}

QString ContactSearchFilter(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString quoted = text;
    // A quote inside an SQL text is written twice; a single one would end the literal early and
    // break the filter.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    QStringList parts;
    // Both values are filled in by one arg() call, so a "%1" typed by the user is not taken for a
    // placeholder. Field naam1 and text jan give (naam1 like '%jan%').
    for (const QString& field : ContactSearchFields())
        parts << QStringLiteral("(%1 like '%%2%')").arg(field, quoted);
    QString filter = parts.join(QStringLiteral(" or "));
    // A text that itself begins or ends with a per-cent sign meets the added one: "50%" first
    // gives '%50%%' and then '%50%'. Two wildcards in a row match the same as one.
    filter.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return filter;
}

bool ContactSearchNeedsLiteralCheck(const QString& text)
{
    // Both characters are wildcards to "like", so the filter finds too much: "a_b" also matches
    // "axb". When this is true, ContactRowHoldsText can sift the rows found.
    return text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_'));
}

// Looks at the row the dataset stands on and takes the text literally, without regard to case. One
// matching field is enough.
bool ContactRowHoldsText(const Dataset& dataset, const QString& text)
{
    for (const QString& field : ContactSearchFields())
        if (dataset.FieldText(field).contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

// ---- project links ----

bool ProjektHoldsNumber(const QString& projekt, const QString& prnr)
{
    // Compares whole entries, so 123 is not found in "1234,55". An empty number is refused first,
    // since it would match the empty entry before a leading comma.
    return !prnr.isEmpty() && projektEntries(projekt).contains(prnr);
}

QString ProjektWithNumber(const QString& projekt, const QString& prnr)
{
    if (prnr.isEmpty() || projekt.contains(prnr))
        return projekt;
    // Adds a comma unless there is one already: "12" and "12," both become "12,13". An empty list
    // becomes ",13"; ProjektWithoutNumber keeps that leading comma.
    return projekt + (projekt.endsWith(QLatin1Char(',')) ? QString() : QStringLiteral(",")) + prnr;
}

QString ProjektWithoutNumber(const QString& projekt, const QString& prnr)
{
    if (prnr.isEmpty())
        return projekt;
    // Remembered because the rebuilding below drops empty entries, and with them the comma at the
    // front. ",12,13" without 12 becomes ",13", while ",12" without 12 becomes an empty text and
    // not a lone comma. Doubled and trailing commas disappear too, even if the number was not in
    // the list.
    const bool leadingComma = projekt.startsWith(QLatin1Char(','));
    QStringList kept;
    for (const QString& entry : projektEntries(projekt))
        if (!entry.isEmpty() && entry != prnr)
            kept << entry;
    const QString joined = kept.join(QLatin1Char(','));
    return leadingComma && !joined.isEmpty() ? QLatin1Char(',') + joined : joined;
}

// ---- texts of a contact ----

QString ContactStatusText(const TTavoContact& c)
{
    // With voorspan "van", naam1 "Dam", naam2 "Bouw" and voornaam "Jan" the text starts "van Dam,
    // Bouw (Jan):  Telefoon: ". Both telephone labels appear even without a number; the e-mail
    // part only with an address.
    QString s = c.voorspan.isEmpty() ? c.naam1 : c.voorspan + QLatin1Char(' ') + c.naam1;
    if (!s.isEmpty())
        s += QStringLiteral(", ");
    s += c.naam2;
    if (!c.voornaam.isEmpty())
        s += QStringLiteral(" (") + c.voornaam + QLatin1Char(')');
    s += QStringLiteral(":  Telefoon: ") + c.tel + QStringLiteral(", Mobiel: ") + c.mobiel;
    if (!c.email.isEmpty())
        s += QStringLiteral(", E-mail: ") + c.email;
    return s;
}

QStringList ContactLabelLines(const TTavoContact& c)
{
    QStringList lines;
    if (!(c.voorspan + c.naam1).isEmpty())
        lines << c.voorspan + QLatin1Char(' ') + c.naam1;
    if (!c.naam2.isEmpty())
        lines << c.naam2;
    // These three lines are there even when their fields are empty, so a label has three to six
    // lines. The address line is the postbus; ContactLetterLines uses the street.
    lines << c.postbus << QString() << c.postcode + QStringLiteral("  ") + c.plaats;
    if (!c.land.isEmpty())
        lines << c.land;
    return lines;
}

QStringList ContactLetterLines(const TTavoContact& c)
{
    QStringList lines;
    if (!(c.voorspan + c.naam1).isEmpty())
        lines << c.voorspan + c.naam1;
    if (!c.naam2.isEmpty())
        lines << c.naam2;
    // These four lines always appear, the blank one setting the salutation apart from the address,
    // so a letter head has four to six lines.
    lines << c.straat << c.postcode + c.plaats << QString() << c.aanhef;
    return lines;
}

// ---- the contact manager ----

QString ContactManagerProgram(const TPaths& paths)
{
    return SuiteProgramFile(paths.GetContactManagerExe(), QStringLiteral("tavocontact"));
}

QStringList ContactManagerArguments(const QString& currentPrnr, const QString& projekt, int idx,
                                    bool onlyCurrentProject)
{
    // Number 12345, project list ",12345" and idx 7 give the arguments 12345 and 7 when only the
    // current project is wanted. In the other cases the first argument is "%", the wildcard for
    // all projects.
    const bool own = onlyCurrentProject && !currentPrnr.isEmpty() && projekt.contains(currentPrnr);
    // Program arguments are a list: the per-cent sign needs no quotes here.
    return {own ? currentPrnr : QStringLiteral("%"), QString::number(idx)};
}

void OpenContactManager(const Dataset& contacts, const TPaths& paths, bool onlyCurrentProject,
                        MainWindowServices& status)
{
    const QString currentPrnr = paths.GetCurrentPrnr();
    // Either column may be missing from the dataset; the call then goes on with an empty project
    // list or with idx 0.
    const Field* projekt = contacts.FindField(QStringLiteral("projekt"));
    const Field* idx = contacts.FindField(QStringLiteral("idx"));
    const QStringList arguments =
        ContactManagerArguments(currentPrnr, projekt ? projekt->AsString() : QString(),
                                idx ? idx->AsInteger() : 0, onlyCurrentProject);
    // The lambda holds `status` by reference, which is fine because StartContactManager calls it
    // before returning and does not keep it.
    StartContactManager(ContactManagerProgram(paths), arguments,
                        [&status](const QString& text) { status.Userinfo(text); });
}

void StartContactManager(const QString& program, const QStringList& arguments,
                         const std::function<void(const QString&)>& userinfo)
{
    // The callback may be empty. It is told before the start, so the line appears even if the
    // program then fails; joining with blanks is for display only.
    if (userinfo)
        userinfo(QStringLiteral("Tavocontact: ") + arguments.join(QLatin1Char(' ')));
    if (const int code = ShellStartProgram(program, arguments); code != ShellExecuteOk)
        ShowTimedMessage(ShellExecuteErrorText(code));
}

// ---- outside services ----

TContactServiceHosts TContactServiceHosts::FromNetworkSettings()
{
    // Begins with the built-in host names, which are returned unchanged when there is no settings
    // file.
    TContactServiceHosts hosts;
    const QString file = GetNetwTavoIni();
    if (!QFileInfo::exists(LocalPath(file)))
        return hosts;
    try {
        const auto ini = openSettingsIni(file);
        // The present value is passed as the default, so a key that is missing from the file keeps
        // the built-in host. Values are assigned one at a time: if reading fails halfway, those
        // already read stay.
        const auto read = [&ini](const char* key, QString& value) {
            value = ini->ReadString(QStringLiteral("Webservices"), QString::fromLatin1(key), value);
        };
        read("RoutePlanner", hosts.routePlanner);
        read("TradeRegister", hosts.tradeRegister);
        read("SearchEngine", hosts.searchEngine);
        read("Teams", hosts.teams);
        read("LogoFolder", hosts.logoFolder);
        read("CompanySearch", hosts.companySearch);
        read("PhoneLookup", hosts.phoneLookup);
        read("AddressLookup", hosts.addressLookup);
    } catch (const IniFileError&) {
        // An unreadable file leaves the defaults.
    }
    return hosts;
}

QString ContactRouteUrl(const TContactServiceHosts& hosts, const QString& myLocation, const TTavoContact& c)
{
    QString street = c.straat;
    while (street.endsWith(QLatin1Char(' ')))
        street.chop(1);
    // The host is put in front as it stands and the path brings its own slash. Street "Lange Weg
    // 5" and place "Delft" give "daddr=Lange+Weg+5+Delft"; the plus between the two is added here.
    return hosts.routePlanner + QStringLiteral("/maps?f=d&source=s_d&saddr=") + urlWords(myLocation) +
           QStringLiteral("&daddr=") + urlWords(street) + QLatin1Char('+') + urlWords(c.plaats);
}

QString ContactLocationUrl(const TContactServiceHosts& hosts, const TTavoContact& c)
{
    return hosts.routePlanner + QStringLiteral("/maps?f=q&hl=nl&geocode=&q=") + urlWords(c.straat) +
           QLatin1Char('+') + urlWords(c.plaats);
}

QString ContactTradeRegisterUrl(const TContactServiceHosts& hosts, const TTavoContact& c)
{
    const QStringList words = c.naam1.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Only the first two words of the name are searched for, so "Bakkerij De Ster BV" asks for
    // "Bakkerij De". mid() copes with names of one word or none.
    const QString name = words.mid(0, 2).join(QLatin1Char(' '));
    return hosts.tradeRegister + QStringLiteral("/TST-BIN/ZS/ZSWWW01@?TYPE=HNPL&TAAL=NL++&AANT=0&MZKN=") +
           urlPart(name) + QStringLiteral("&WPLT=") + urlPart(c.plaats) + QStringLiteral("&HIST=N");
}

QString ContactSearchEngineUrl(const TContactServiceHosts& hosts, const TTavoContact& c)
{
    // Name and place are joined before encoding, so a missing one leaves no stray plus. The "%3D"
    // near the end is already encoded and must not go through the encoder again.
    return hosts.searchEngine + QStringLiteral("/search?source=ig&hl=nl&rlz=1G1GGLQ_NLNL337&q=") +
           urlWords(c.naam1 + QLatin1Char(' ') + c.plaats) + QStringLiteral("&meta=lr%3D&aq=0&oq=");
}

QString ContactTeamsUrl(const TContactServiceHosts& hosts, const QStringList& emails)
{
    // Empty addresses are dropped, and if none is left the result is empty instead of a link
    // without users. A comma inside an address is encoded, so it cannot be mistaken for the
    // separator.
    QStringList encoded;
    for (const QString& e : emails)
        if (!e.isEmpty())
            encoded << urlPart(e);
    if (encoded.isEmpty())
        return {};
    return hosts.teams + QStringLiteral("/l/chat/0/0?users=") + encoded.join(QLatin1Char(','));
}

// ---- pages ----

QStringList ContactsTableHtml(Dataset& dataset, const QList<QByteArray>& rows,
                              const QString& mailSubjectExtra)
{
    QStringList html;
    HtmlTableBegin(html, QStringLiteral("table table-bordered"));
    // Taken before the loop moves the cursor, so that the user's row can be restored afterwards.
    const QByteArray current = dataset.GetBookmark();
    QList<QByteArray> all = rows;
    // No rows given means the whole dataset, not an empty table.
    if (all.isEmpty())
        for (int i = 0; i < dataset.RecordCount(); ++i)
            all << dataset.BookmarkAt(i);
    // Keeps attached controls from following the cursor through all the rows. It needs its
    // EnableControls below; an early return added in between would leave them switched off.
    dataset.DisableControls();
    for (const QByteArray& row : all) {
        // A bookmark that can no longer be reached is left out of the table.
        if (!dataset.GotoBookmark(row))
            continue;
        // Both variables live outside this function and are set afresh for each row, so nothing
        // left in them by one row reaches the next. Their earlier contents are not restored.
        ContactMailCc.clear();
        ContactMailSubject = mailSubjectExtra;
        html << QStringLiteral("  <tr>") << TTavoContact().AsTableRow(dataset) << QStringLiteral("  </tr>");
    }
    // The row is restored before the controls are switched on again. The bookmark is empty if
    // there was no current row.
    if (!current.isEmpty())
        dataset.GotoBookmark(current);
    dataset.EnableControls();
    html << QStringLiteral("  </table>");
    return html;
}

QStringList ContactsPageHtml(const QString& title, const QStringList& table)
{
    QStringList html;
    HtmlHead5Bootstrap(title, QStringLiteral("/css/tavocontacts.css"), html);
    HtmlContainerOpen(html);
    HtmlAddUpdatedFooter(html);
    html << table;
    HtmlAddUpdatedFooter(html);
    html << QStringLiteral("</div>");
    HtmlPageEnd(html);
    return html;
}

QStringList ContactLogoPageHtml(const TContactServiceHosts& hosts, const QList<TContactLogo>& contacts,
                                QStringList* invalidEmail)
{
    QStringList html;
    HtmlPageBegin(QStringLiteral("Contactinfo"), QStringLiteral("/css/tavobase.css"), html);
    html << QStringLiteral("<div style=\"text-align: center; text-decoration: underline;\">");
    int n = 0;
    for (const TContactLogo& c : contacts) {
        QString address = c.email;
        // Only the copy loses its blanks; an address without an at sign is reported in its
        // original form.
        address.remove(QLatin1Char(' '));
        QString folder;
        const qsizetype at = address.indexOf(QLatin1Char('@'));
        if (at >= 0) {
            QString domain = address.mid(at + 1), user = address.left(at);
            // The logo folder is named after domain and user with dots as underscores: user "a.b"
            // at domain "firma.co.nl" gives "firma_co_nl/a_b/". Without an at sign the folder
            // stays empty and the image address points to the logo directly under "companies".
            domain.replace(QLatin1Char('.'), QLatin1Char('_'));
            user.replace(QLatin1Char('.'), QLatin1Char('_'));
            folder = urlPart(domain) + QLatin1Char('/') + urlPart(user) + QLatin1Char('/');
        } else if (invalidEmail) {
            *invalidEmail << c.email;
        }
        QString site = ContactWebsiteUrl(c.www, QStringLiteral("//"));
        // The leading "//" makes the browser use the scheme of the page itself. The values are
        // escaped because they stand inside quoted attributes, where a quote in a name would end
        // the attribute.
        const QString image =
            QStringLiteral("<img src=\"") + HtmlEscape(QStringLiteral("//") + hosts.logoFolder) +
            QStringLiteral("/companies/") + HtmlEscape(folder) + QStringLiteral("logo.jpg\" alt=\"") +
            HtmlEscape(c.naam2) + QStringLiteral("\" title=\"") + HtmlEscape(c.naam2) +
            QStringLiteral("\" style=\"border: 0px solid ; width: 100px;\">");
        html << (site.isEmpty()
                     ? image
                     : QStringLiteral("<a href=\"") + HtmlEscape(site) +
                           QStringLiteral("\" target=\"_blank\">") + image + QStringLiteral("</a>"));
        // Counts first and then tests, so the break comes after the 5th, 10th and so on.
        if (++n % 5 == 0)
            html << QStringLiteral("<br>");
    }
    html << QStringLiteral("</div>");
    HtmlPageEnd(html);
    return html;
}

QString ContactAddressLookupUrl(const TContactServiceHosts& hosts, const TTavoContact& c)
{
    QString postcode = c.postcode.toUpper();
    // The blank goes and the letters become capitals: "1234 ab" is looked up as "1234AB".
    postcode.remove(QLatin1Char(' '));
    QString street = c.straat.toLower();
    // Blanks become hyphens before the encoding, which would otherwise turn them into "%20".
    // Street "Lange Weg 5" in "Den Haag" ends as "/adres/den%20haag/1234AB/lange-weg-5.html".
    street.replace(QLatin1Char(' '), QLatin1Char('-'));
    const auto part = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    return hosts.addressLookup + QStringLiteral("/adres/") + part(c.plaats.toLower()) + QLatin1Char('/') +
           part(postcode) + QLatin1Char('/') + part(street) + QStringLiteral(".html");
}

QString ContactPhoneLookupUrl(const TContactServiceHosts& hosts, const QString& number)
{
    return hosts.phoneLookup + QStringLiteral("/?color=white&lastname=&str=&hnr=&pc=&pl=&phone=") +
           QString::fromLatin1(QUrl::toPercentEncoding(number)) +
           QStringLiteral("&maxrows=10&sort=1&search=Zoeken");
}

QString SkypeCallIds(const QStringList& names)
{
    // A name may hold several ids separated by commas or semicolons; the replacement works on a
    // copy since the list is constant. "a, live:b;;c" becomes "a;live:b;c": blanks and empty
    // pieces go, and the colon is exempt from encoding because it belongs to the id.
    QStringList ids;
    for (const QString& name : names)
        for (const QString& id :
             QString(name).replace(QLatin1Char(','), QLatin1Char(';')).split(QLatin1Char(';')))
            if (!id.trimmed().isEmpty())
                ids << QString::fromLatin1(QUrl::toPercentEncoding(id.trimmed(), ":"));
    return ids.join(QLatin1Char(';'));
}

} // namespace tavo
