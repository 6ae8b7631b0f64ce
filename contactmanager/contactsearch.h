#pragma once

// The contact manager's rules without a window: the search of the contact
// table, the key argument of the command line, the project links of the
// project commands and the compare and merge of the contact frame.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace tavo {

class TTavoContact;

// What the search panel holds.
struct TContactSearchInput
{
    QString naam1;            // name box 1 (company)
    QString naam2;            // name box 2 (contact)
    QString project;          // the project box text; its first word counts
    bool onlyProject = true;  // CheckBoxProject
    bool markedOnly = false;  // CheckBoxX
    bool autoWildcard = true; // "Automatische Wildcard"
    QString databaseDriver;   // "ODBC" and "MSSQL" use LCase, the others LOWER
};

// "SELECT * FROM adres [WHERE ...] ORDER BY naam1,naam2" with every value
// bound (`params`, named naam1, naam2, x and projekt), lower-cased.
// A NULL name counts as the empty text (LOWER dialect), so a company
// without a contact person is listed; a name of wildcards alone (the
// automatic wildcard on an empty box) is then no condition at all.
QString ContactSearchSql(const TContactSearchInput& input, QVariantMap* params);

// The key argument: an integer (decimal, or hexadecimal after "$" or "0x")
// selects by idx; anything else is a naam1 value.
std::optional<int> ContactKeyAsIdx(const QString& key);

// "Project +": the answer with a leading "," (unless it has one) appended,
// every ",," then made ",".
QString ProjektAddAnswer(const QString& projekt, const QString& answer);
// "Projekt -": the answer as a whole entry (",answer,") removed, once per
// occurrence left to right; the result without its outer commas. An empty
// answer changes nothing.
QString ProjektRemoveAnswer(const QString& projekt, const QString& answer);

// ---- the contact frame ----

// The fields the frame shows, in its order: name as the table has it.
QStringList ContactFrameFields();
// The frame's edit showing a field ("naam1" -> "editNAAM"); empty for a
// field the frame does not show.
QString ContactFrameEditName(const QString& field);
// The contact tab's lines: a label and the fields edited on its line, in
// the order shown (the contact tab and the frame share the layout).
struct TContactTabLine
{
    QString label;
    QStringList fields;
};
QList<TContactTabLine> ContactTabLines();
QString ContactFieldValue(const TTavoContact& contact, const QString& field);
void SetContactFieldValue(TTavoContact& contact, const QString& field, const QString& value);
// The frame's copy: every field with trailing blanks removed.
TTavoContact ContactTrim(const TTavoContact& contact);
// The fields whose frame value is not empty and differs (case-sensitive)
// from the row's.
QStringList ContactDifferences(const TTavoContact& frame, const TTavoContact& row);
// The merge: the row with every non-empty frame value written over it; an
// empty frame value keeps the row's, and the row's project links are never
// replaced by an empty text.
TTavoContact ContactMerge(const TTavoContact& frame, const TTavoContact& row);

} // namespace tavo
