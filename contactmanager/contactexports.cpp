/*
 * Turns dataset rows or one loaded contact into plain lines of text. The four table exports differ
 * in titles, separator and a callback that gives the values of the current row: table() writes the
 * title line and leaves the walk to forEachRow(), which moves the dataset's own cursor under the
 * callback. ContactExportLine() reads the row the cursor is on and does not move it. A field the
 * dataset lacks reads as empty text, so its column stays in place.
 */
#include "contactmanager/contactexports.h"

#include "platform/dataset.h"
#include "settings/tavocontact.h"

#include <functional>

namespace tavo {

namespace {

// Every row from the first, the position restored afterwards.
void forEachRow(Dataset& dataset, const std::function<void()>& row)
{
    // A closed dataset is opened here and left open. If opening fails no row is visited, and the
    // caller's table is the title line alone.
    if (!dataset.Active() && !dataset.Open())
        return;
    const QByteArray here = dataset.GetBookmark();
    dataset.DisableControls();
    for (dataset.First(); !dataset.Eof(); dataset.Next())
        row();
    // Going back comes before EnableControls(), so the controls come back on at the old position.
    // With an empty bookmark the cursor stays at the end, where the loop left it.
    if (!here.isEmpty())
        dataset.GotoBookmark(here);
    dataset.EnableControls();
}

QString text(const Dataset& dataset, const QString& field)
{
    const Field* f = dataset.FindField(field);
    return f ? f->AsString() : QString();
}

bool isText(const Dataset& dataset, const QString& field)
{
    // The declared type decides, not the value. A missing field is no text, so the CSV table
    // writes nothing for it, while an empty text field gives two quotes.
    const Field* f = dataset.FindField(field);
    return f && (f->DataType() == FieldType::String || f->DataType() == FieldType::WideString ||
                 f->DataType() == FieldType::Memo || f->DataType() == FieldType::WideMemo);
}

QStringList table(Dataset& dataset, const QStringList& titles, const QString& separator,
                  const std::function<QStringList()>& values)
{
    QStringList lines{titles.join(separator)};
    forEachRow(dataset, [&] { lines << values().join(separator); });
    return lines;
}

QStringList addressBookValues(const Dataset& d)
{
    const auto t = [&d](const char* f) { return text(d, QString::fromLatin1(f)); };
    // These twelve values stand in the order of the titles in both address books, so a change here
    // needs the same change in the two title lists.
    return {t("voorspan"), t("naam1"),    t("naam2"),  t("naam1") + QLatin1Char(' ') + t("naam2"),
            t("straat"),   t("postcode"), t("plaats"), t("postbus"),
            t("tel"),      t("fax"),      t("mobiel"), t("email")};
}

} // namespace

QStringList ContactAddressBlock(const TTavoContact& c)
{
    QStringList lines;
    lines << (c.voorspan.isEmpty() ? c.naam1 : c.voorspan + QLatin1Char(' ') + c.naam1) << c.naam2
          << c.straat;
    // Compared as exact text: an empty postbus beside a filled street also differs and gives an
    // empty line.
    if (c.postbus != c.straat)
        lines << c.postbus;
    lines << c.postcode + QStringLiteral("  ") + c.plaats << QStringLiteral("Tel:") + c.tel
          << QStringLiteral("Fax:") + c.fax;
    return lines;
}

QString ContactCsvText(const QString& value)
{
    QString v = value;
    // Doubling comes before the outer quotes are added, or these would be doubled too: 't Hof
    // becomes '''t Hof'.
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QStringList DatasetTabExport(Dataset& dataset, const QStringList& fields)
{
    // Capturing by reference works because table() runs the callback before it returns and does
    // not keep it.
    return table(dataset, fields, QStringLiteral("\t"), [&] {
        QStringList values;
        for (const QString& f : fields)
            values << text(dataset, f);
        return values;
    });
}

QStringList DatasetCsvExport(Dataset& dataset, const QStringList& fields)
{
    return table(dataset, fields, QStringLiteral(";"), [&] {
        QStringList values;
        for (const QString& f : fields)
            values << (isText(dataset, f) ? ContactCsvText(text(dataset, f)) : text(dataset, f));
        return values;
    });
}

QStringList ContactAddressBookDutch(Dataset& dataset)
{
    return table(dataset,
                 {QStringLiteral("Middelste naam"), QStringLiteral("achternaam"), QStringLiteral("bijnaam"),
                  QStringLiteral("Naam"), QStringLiteral("Adres thuis"), QStringLiteral("Postcode werk"),
                  QStringLiteral("Plaats werk"), QStringLiteral("Adres werk"),
                  QStringLiteral("Telefoon werk"), QStringLiteral("Fax werk"),
                  QStringLiteral("Mobiele telefoon"), QStringLiteral("E-mailadres")},
                 QStringLiteral(";"), [&] { return addressBookValues(dataset); });
}

QStringList ContactAddressBookEnglish(Dataset& dataset)
{
    return table(dataset,
                 {QStringLiteral("Middle Name"), QStringLiteral("Last Name"), QStringLiteral("Nick name"),
                  QStringLiteral("Name"), QStringLiteral("Home Adress"), QStringLiteral("Home Postcode"),
                  QStringLiteral("business City"), QStringLiteral("business street"),
                  QStringLiteral("business Phone"), QStringLiteral("business Fax"),
                  QStringLiteral("Mobile Phone"), QStringLiteral("E-mailadress")},
                 QStringLiteral("\t"), [&] { return addressBookValues(dataset); });
}

QString ContactLocationLine(const TTavoContact& c)
{
    QString projects = c.projekt;
    projects.replace(QLatin1Char(' '), QLatin1Char(','));
    // One replace pass does not rescan its own result, hence the loop: "12 , 15" becomes
    // "12,,,15", then "12,,15", then "12,15".
    while (projects.contains(QStringLiteral(",,")))
        projects.replace(QStringLiteral(",,"), QStringLiteral(","));
    QString place = c.straat + QLatin1Char('+') + c.plaats;
    place.replace(QLatin1Char(' '), QLatin1Char('+'));
    while (place.contains(QStringLiteral("++")))
        place.replace(QStringLiteral("++"), QStringLiteral("+"));
    // Both halves have lost their blanks by now, so the one added here marks where the projects
    // end.
    return projects + QLatin1Char(' ') + place;
}

QString ContactExportLine(const Dataset& dataset, const QStringList& items, bool title)
{
    const auto value = [&dataset, title](const QString& name) {
        const Field* f = dataset.FindField(name);
        if (!f)
            return QString();
        return title ? f->DisplayName() : f->AsString();
    };
    const auto pair = [&value](const char* first, const char* second) {
        const QString a = value(QLatin1String(first));
        const QString b = value(QLatin1String(second));
        return a.isEmpty() ? b : a + QLatin1Char(' ') + b;
    };
    QStringList parts;
    // Each item adds exactly one part, so a title line and a value line made from the same items
    // have matching columns. Naming both fields of a pair gives the pair twice.
    for (const QString& item : items) {
        const QString name = item.toLower();
        if (name == QLatin1String("voorspan") || name == QLatin1String("naam1"))
            parts << pair("voorspan", "naam1");
        else if (name == QLatin1String("postcode") || name == QLatin1String("postplaats"))
            parts << pair("postcode", "postplaats");
        else if (name == QLatin1String("x") && value(item).isEmpty())
            parts << QStringLiteral(" ");
        else
            parts << value(item);
    }
    return parts.join(QLatin1Char('\t'));
}

} // namespace tavo
