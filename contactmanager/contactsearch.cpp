/*
 * Composes the contact search, edits the comma-separated project links of a contact, and reads,
 * compares and merges contacts field by field. ContactSearchSql() gives the statement and fills
 * the values to bind to it; the two belong together. The field functions rest on kFrameFields,
 * which ties a field name to a member of TTavoContact and to an edit, so a new entry there takes
 * part in trim, compare and merge at once. A value of blanks alone counts as filled in when
 * comparing and merging, unless ContactTrim() has emptied it first.
 */
#include "contactmanager/contactsearch.h"

#include "foundation/strings.h"
#include "settings/tavocontact.h"

namespace tavo {

namespace {

// Letters A to Z lower-cased, the rest as it is (as the search compares).
QString lowerAscii(const QString& text)
{
    QString out = text;
    // The loop runs by reference and changes the copy in place. In Unicode a small letter lies 32
    // above its capital, "A" 65 and "a" 97; a letter such as "É" is outside the range and stays.
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

struct FrameField
{
    const char* name;
    // A pointer to member, so that one loop can read or write the same field of different
    // contacts. The member's name may differ from the field's: "init" stands for Init.
    QString TTavoContact::*field;
    const char* edit;
};

// The frame's edits in their order.
constexpr FrameField kFrameFields[] = {
    {"x", &TTavoContact::x, "editX"},
    {"voorspan", &TTavoContact::voorspan, "editVOORSPAN"},
    {"naam1", &TTavoContact::naam1, "editNAAM"},
    {"naam2", &TTavoContact::naam2, "editNAAM2"},
    {"straat", &TTavoContact::straat, "editSTRAAT"},
    {"postbus", &TTavoContact::postbus, "editPOSTBUS"},
    {"postcode", &TTavoContact::postcode, "editPOSTCODE"},
    {"plaats", &TTavoContact::plaats, "editPLAATS"},
    {"tel", &TTavoContact::tel, "editTEL"},
    {"fax", &TTavoContact::fax, "editFAX"},
    {"datum", &TTavoContact::datum, "editDATUM"},
    {"mobiel", &TTavoContact::mobiel, "editMobiel"},
    {"email", &TTavoContact::email, "editEMail"},
    {"voornaam", &TTavoContact::voornaam, "editVoornaam"},
    {"pcbezoek", &TTavoContact::pcbezoek, "editPCBezoek"},
    {"land", &TTavoContact::land, "editLand"},
    {"thuis", &TTavoContact::thuis, "EditThuis"},
    {"jobtitle", &TTavoContact::jobtitle, "editJobtitle"},
    {"department", &TTavoContact::department, "editDepartment"},
    {"geo", &TTavoContact::geo, "editGeo"},
    {"init", &TTavoContact::Init, "editInit"},
    {"postplaats", &TTavoContact::postplaats, "editPostPlaats"},
    {"skype", &TTavoContact::skype, "editSkype"},
    {"projekt", &TTavoContact::projekt, "EditPROJEKT"},
    {"options", &TTavoContact::options, "editOptions"},
    {"aanhef", &TTavoContact::aanhef, "editAANHEF"},
    {"www", &TTavoContact::www, "editWWW"},
};

QString TTavoContact::*memberOf(const QString& field)
{
    // Case does not matter, so "NAAM1" finds naam1. An unknown name gives a null pointer, which
    // must be tested before it is applied to a contact.
    for (const FrameField& f : kFrameFields)
        if (field.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return f.field;
    return nullptr;
}

QString trimTrailing(const QString& text)
{
    qsizetype n = text.size();
    // Just the plain blank is cut, unlike QString::trimmed(): tabs, line ends and leading blanks
    // stay. Text of blanks alone becomes empty.
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

} // namespace

QString ContactSearchSql(const TContactSearchInput& input, QVariantMap* params)
{
    // The test for an empty driver is needed because every string contains the empty one; without
    // it an unset driver would get LCase.
    const bool lcase = QStringLiteral("ODBC,MSSQL").contains(input.databaseDriver, Qt::CaseInsensitive) &&
                       !input.databaseDriver.isEmpty();
    const QString fn = lcase ? QStringLiteral("LCase") : QStringLiteral("LOWER");
    QStringList conditions;
    // Adds one condition and its value. The field name is also the parameter name, so a second
    // condition on the same field would overwrite the first one's value.
    const auto add = [&](const QString& field, const QString& value,
                         const QString& op = QStringLiteral("LIKE")) {
        if (value.isEmpty())
            return;
        // A contact without a person or company name is still a contact: an
        // empty value counts as the empty text, so "%" finds it. A name of
        // wildcards alone thus holds for every row, and the server is not
        // made to test it on each (over an office's contacts that is a
        // fifth of the search).
        const bool name = field.startsWith(QLatin1String("naam"));
        // With the automatic wildcard an empty naam2 box arrives as "%%": two signs in two
        // characters, so no condition. In the LCase dialect the condition is kept.
        if (name && !lcase && value.count(QLatin1Char('%')) == value.size())
            return;
        const QString column = lcase || !name ? field : QStringLiteral("COALESCE(%1, '')").arg(field);
        // Field and operator are literals from the calls below; what the user typed goes in as a
        // bound value. "Jan" in the first box gives LOWER(COALESCE(naam1, '')) LIKE :naam1, bound
        // to "jan%".
        conditions << QStringLiteral("%1(%2) %3 :%4").arg(fn, column, op, field);
        (*params)[field] = lowerAscii(value);
    };
    // Values of an earlier search are dropped first, so that none is left without its place in the
    // statement. `params` must not be null.
    params->clear();
    // The automatic wildcard finds naam1 by its beginning and naam2 by any part. Without it the
    // text is used as typed, and an empty box sets no condition.
    add(QStringLiteral("naam1"), input.autoWildcard ? input.naam1 + QLatin1Char('%') : input.naam1);
    add(QStringLiteral("naam2"),
        input.autoWildcard ? QLatin1Char('%') + input.naam2 + QLatin1Char('%') : input.naam2);
    if (input.markedOnly)
        add(QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("="));
    const QString prnr = FirstWord(input.project);
    // Without a project number the search runs over the contacts of all projects, even with
    // onlyProject on.
    if (input.onlyProject && !prnr.isEmpty())
        add(QStringLiteral("projekt"), QLatin1Char('%') + prnr + QLatin1Char('%'));
    QString sql = QStringLiteral("SELECT * FROM adres ");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY naam1,naam2");
}

std::optional<int> ContactKeyAsIdx(const QString& key)
{
    // toInt() clears `ok` for empty text, stray characters and numbers beyond int, so such keys
    // count as names. "$1F" and "0x1F" both give 31; "12a" gives no number.
    bool ok = false;
    int value = 0;
    if (key.startsWith(QLatin1Char('$')))
        value = key.mid(1).toInt(&ok, 16);
    else if (key.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = key.mid(2).toInt(&ok, 16);
    else
        value = key.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString ProjektAddAnswer(const QString& projekt, const QString& answer)
{
    const QString entry = answer.startsWith(QLatin1Char(',')) ? answer : QLatin1Char(',') + answer;
    QString s = projekt + entry;
    // Repeated because one pass turns ",,," into ",,". A leading comma stays: "20" added to an
    // empty projekt gives ",20", and added to "12,15" gives "12,15,20".
    while (s.contains(QStringLiteral(",,")))
        s.replace(QStringLiteral(",,"), QStringLiteral(","));
    return s;
}

QString ProjektRemoveAnswer(const QString& projekt, const QString& answer)
{
    // Going on would still strip the outer commas, so projekt is returned here as it is.
    if (answer.isEmpty())
        return projekt;
    QString wrapped = answer;
    if (!wrapped.startsWith(QLatin1Char(',')))
        wrapped.prepend(QLatin1Char(','));
    if (!wrapped.endsWith(QLatin1Char(',')))
        wrapped.append(QLatin1Char(','));
    // The outer commas let the first and last entry match like the others, and whole entries
    // alone: taking "12" from "12,15,120" leaves "15,120".
    QString s = QLatin1Char(',') + projekt + QLatin1Char(',');
    // A comma takes the entry's place, or its neighbours would run together: "5,12,7" without "12"
    // would become "57".
    s.replace(wrapped, QStringLiteral(","));
    s.replace(QStringLiteral(",,"), QStringLiteral(","));
    if (s.startsWith(QLatin1Char(',')))
        s.remove(0, 1);
    // Tested after the first comma is gone: when the last entry was removed, s was a single comma
    // and is empty by now.
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return s;
}

QStringList ContactFrameFields()
{
    QStringList names;
    for (const FrameField& f : kFrameFields)
        names << QString::fromLatin1(f.name);
    return names;
}

QString ContactFrameEditName(const QString& field)
{
    for (const FrameField& f : kFrameFields)
        if (field.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(f.edit);
    return {};
}

QList<TContactTabLine> ContactTabLines()
{
    // This grouping is kept apart from kFrameFields, so a field added to that table does not show
    // on the tab until it is named here too.
    return {
        {QStringLiteral("X"), {QStringLiteral("x")}},
        {QStringLiteral("Datum"), {QStringLiteral("datum")}},
        {QStringLiteral("voor/Bedrijf"), {QStringLiteral("voorspan"), QStringLiteral("naam1")}},
        {QStringLiteral("Contact/Vrn/Ini"),
         {QStringLiteral("naam2"), QStringLiteral("voornaam"), QStringLiteral("init")}},
        {QStringLiteral("Afdeling/Functie"), {QStringLiteral("department"), QStringLiteral("jobtitle")}},
        {QStringLiteral("Straat en huisnr"), {QStringLiteral("straat")}},
        {QStringLiteral("Postcode/Plaats"), {QStringLiteral("pcbezoek"), QStringLiteral("plaats")}},
        {QStringLiteral("Postadres"), {QStringLiteral("postbus")}},
        {QStringLiteral("PC/Plaats/Land"),
         {QStringLiteral("postcode"), QStringLiteral("postplaats"), QStringLiteral("land")}},
        {QStringLiteral("Tel/Fax"), {QStringLiteral("tel"), QStringLiteral("fax")}},
        {QStringLiteral("Mob/Thuis"), {QStringLiteral("mobiel"), QStringLiteral("thuis")}},
        {QStringLiteral("E-mail/Skype"), {QStringLiteral("email"), QStringLiteral("skype")}},
        {QStringLiteral("Aanhef"), {QStringLiteral("aanhef")}},
        {QStringLiteral("Website"), {QStringLiteral("www")}},
        {QStringLiteral("Type/Rating/Geo"),
         {QStringLiteral("options"), QStringLiteral("r"), QStringLiteral("geo")}},
        {QStringLiteral("Projecten"), {QStringLiteral("projekt")}},
    };
}

QString ContactFieldValue(const TTavoContact& contact, const QString& field)
{
    const auto member = memberOf(field);
    // An unknown field reads as empty text, the same as a field without a value.
    return member ? contact.*member : QString();
}

void SetContactFieldValue(TTavoContact& contact, const QString& field, const QString& value)
{
    // An unknown field is passed over silently and the contact stays as it was.
    if (const auto member = memberOf(field))
        contact.*member = value;
}

TTavoContact ContactTrim(const TTavoContact& contact)
{
    TTavoContact out = contact;
    for (const FrameField& f : kFrameFields)
        out.*(f.field) = trimTrailing(out.*(f.field));
    return out;
}

QStringList ContactDifferences(const TTavoContact& frame, const TTavoContact& row)
{
    QStringList fields;
    // Names exactly the fields that ContactMerge() would change, so the two conditions must stay
    // in step. An emptied field in the frame is not reported.
    for (const FrameField& f : kFrameFields)
        if (!(frame.*(f.field)).isEmpty() && frame.*(f.field) != row.*(f.field))
            fields << QString::fromLatin1(f.name);
    return fields;
}

TTavoContact ContactMerge(const TTavoContact& frame, const TTavoContact& row)
{
    // Starting from the row keeps its members that are not in kFrameFields. With plaats "Delft"
    // and an empty tel in the frame, the result has "Delft" and the row's tel; a merge therefore
    // cannot clear a field.
    TTavoContact out = row;
    for (const FrameField& f : kFrameFields)
        if (!(frame.*(f.field)).isEmpty())
            out.*(f.field) = frame.*(f.field);
    return out;
}

} // namespace tavo
