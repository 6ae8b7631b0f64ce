/*
 * Builds short texts for the status line, sending technical detail to the program log instead.
 */
#include "database/statustext.h"

#include "settings/programlog.h"

#include <QStringList>

namespace tavo {

QString UserProblem(const QString& userText, const QString& detail)
{
    LogLine(userText + QStringLiteral(": ") + detail);
    return userText;
}

QString ItemsStatusText(int count)
{
    return QString::number(count) + QStringLiteral(" items");
}

QString StatusFilterText(const QString& letters, bool showOnly)
{
    if (letters.isEmpty())
        return {};
    QStringList list;
    // Repeated letters are named once: "ABA" reads "A, B".
    for (const QChar ch : letters)
        if (!list.contains(QString(ch)))
            list << QString(ch);
    return (showOnly ? QStringLiteral("Statusfilter: alleen ") : QStringLiteral("Statusfilter: zonder ")) +
           list.join(QStringLiteral(", "));
}

QString TStatusSuffix::Append(const QString& current, const QString& suffix)
{
    // Any text other than the last result becomes the new base. "Ready" with " 3" gives "Ready 3";
    // appending " 5" to that gives "Ready 5".
    if (current != m_produced || m_produced.isEmpty())
        m_base = current;
    m_produced = m_base + suffix;
    return m_produced;
}

} // namespace tavo
