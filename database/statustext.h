#pragma once

// What the status line tells the user: problems in the user's words with
// the technical detail in the program log, and texts that get a suffix
// (a count, a time) without growing each time.

#include <QString>

namespace tavo {

// Logs the user's text with the technical detail (the SQL, the server's
// message) and returns the user's text alone, for the status line.
QString UserProblem(const QString& userText, const QString& detail);

// The status filter of a fetch in words: "Statusfilter: alleen A, B" or
// "Statusfilter: zonder X, Y, Z"; "" for no letters.
QString StatusFilterText(const QString& letters, bool showOnly);

// The count of an opened register as the status line shows it: "12 items".
QString ItemsStatusText(int count);

// A status text with a suffix appended. Appending again to the text it
// produced last replaces that suffix, so that a repeated step (a search, a
// fetch) does not make the status line longer each time.
class TStatusSuffix
{
public:
    QString Append(const QString& current, const QString& suffix);

private:
    QString m_base;
    QString m_produced;
};

} // namespace tavo
