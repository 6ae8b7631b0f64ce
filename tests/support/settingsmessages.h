#pragma once

// The start-up messages about settings files that are not there, as a user
// reads them: which file each one names.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tavotest {

// The file names of the "TavoCompany.IniRead: NAME (EXPANDED) bestaat niet!"
// and "TAVOsystem.IniRead: (NAME) bestaat niet!" messages, in message order
// (both names of the first kind).
inline QStringList MissingSettingsFileNames(const QStringList& messages)
{
    static const QRegularExpression company(
        QStringLiteral("^TavoCompany\\.IniRead: (.*) \\((.*)\\) bestaat niet!$"));
    static const QRegularExpression system(
        QStringLiteral("^TAVOsystem\\.IniRead: \\((.*)\\) bestaat niet!$"));
    QStringList names;
    for (const QString& m : messages) {
        if (const auto c = company.match(m); c.hasMatch())
            names << c.captured(1) << c.captured(2);
        else if (const auto s = system.match(m); s.hasMatch())
            names << s.captured(1);
    }
    return names;
}

} // namespace tavotest
