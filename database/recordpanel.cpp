/*
 * Turns stream names, file names, field values and grid clicks into the values the record panel
 * and main grid work with, and moves a record's files as one group. The functions don't call each
 * other and keep no state between calls; TitleSortList hands its direction back through the
 * caller's marker. Input that can't be used gives an empty result instead of an error, except in
 * the file move, which reports the file it stopped at.
 */
#include "database/recordpanel.h"

#include "database/streamtests.h"
#include "foundation/datetime.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavo {

int RecordPanelRowCount(const QString& stream, int fieldCount)
{
    int rows = fieldCount;
    if (TabIsAdres(stream))
        rows -= 4;
    else if (TabIsActions(stream) || TabIsDrawings(stream))
        rows -= 1;
    else if (TabIsDocuments(stream))
        rows -= kListingHiddenFields;
    // A document register of 13 fields gives 11 rows; a contact query of 3 fields would give -1
    // and is held at 0.
    return qMax(0, rows);
}

QString RecordPanelCellText(const Field& field)
{
    return field.IsNull() ? QString() : field.AsString();
}

TFilenameValues FilenameValues(const QString& fileName, bool incoming)
{
    TFilenameValues v;
    const QString base = QFileInfo(QString(fileName).replace(u'\\', u'/')).completeBaseName();
    // Mail items are split on semicolons and skip the date search below: "20240105;a@b;Offer.msg"
    // gives date "20240105", contact "a@b" and subject "Offer".
    if (fileName.contains(u'@')) {
        v.mailItem = true;
        QString rest = base;
        v.date = CutField(rest, QStringLiteral(";"));
        v.contact = CutField(rest, QStringLiteral(";"));
        v.subject = rest;
        return v;
    }
    QString name = base;
    static const QRegularExpression triple(QStringLiteral("___"), QRegularExpression::CaseInsensitiveOption);
    // One pass is not enough for longer runs: four underscores become three, and only the next
    // pass brings them down to the two that the split below looks for.
    while (name.contains(QLatin1String("___")))
        name.replace(triple, QStringLiteral("__"));
    QString subject = TextAfter(QStringLiteral("__"), name, name);

    QString dateText = subject;
    if (FilenameStartsWithDate(subject)) {
        v.date = DateStrFromFilename(subject);
        dateText = v.date;
    }
    // Either branch sets the date anew in yyyyMMdd form. 1 January 1900 counts as no date found,
    // and the file's date or the current one is then used.
    TDateTime found;
    if (FindDateInText(dateText, found) && found.date() != QDate(1900, 1, 1))
        v.date = found.date().toString(QStringLiteral("yyyyMMdd"));
    else
        v.date = FileDateOrNow(subject).date().toString(QStringLiteral("yyyyMMdd"));

    // The letter is taken while the date still stands in front of the subject, so this has to come
    // before the removal below.
    if (incoming)
        v.lt = DocCharFromFilename(subject, u'i');
    // Only a date spelled exactly as yyyyMMdd is cut off: "20240105 offer" keeps " offer", while a
    // leading date in another spelling stays in the subject.
    if (!v.date.isEmpty() && subject.startsWith(v.date))
        subject.remove(0, v.date.size());
    if (subject.contains(u';'))
        CutField(subject, QStringLiteral(";"));
    v.subject = subject;
    return v;
}

std::optional<quint32> StatusColour(const QString& s, const TThemeColours& colours)
{
    if (s.size() != 1 || !QString::fromLatin1(kStatusColourLetters).contains(s, Qt::CaseInsensitive))
        return std::nullopt;
    return colours.StatusColour(s[0]);
}

QString TitleSortList(const QString& current, const QString& fieldName, bool ctrl, SortMarker& marker)
{
    QString list;
    if (ctrl) {
        list = current;
        if (!list.isEmpty())
            list += u';';
    }
    // The colon closes the field name and the letter after it is the direction. With ctrl, a click
    // on prnr turns "prnr:A;datum:D" into "prnr:D;datum:D", the column keeping its place in the
    // order. Without ctrl the list is empty here, so the marker decides: starting from None, two
    // plain clicks give "prnr:A" and then "prnr:D".
    const QString key = fieldName + u':';
    if (list.contains(key, Qt::CaseInsensitive)) {
        if (list.contains(key + u'D', Qt::CaseInsensitive))
            list.replace(key + u'D', key + u'A', Qt::CaseInsensitive);
        else
            list.replace(key + u'A', key + u'D', Qt::CaseInsensitive);
    } else {
        switch (marker) {
        case SortMarker::None:
            list += key + u'A';
            marker = SortMarker::Down;
            break;
        case SortMarker::Down:
            list += key + u'D';
            break;
        case SortMarker::Up:
            list += key + u'A';
            break;
        }
    }
    while (list.contains(QLatin1String(";;")))
        list.replace(QLatin1String(";;"), QLatin1String(";"));
    // Flipping a column under ctrl adds nothing after the separator appended at the start, so it
    // is taken off again here.
    if (list.endsWith(u';'))
        list.chop(1);
    return list;
}

QUrl WebAddressUrl(const QString& value)
{
    QString text = value.trimmed();
    if (text.isEmpty())
        return {};
    // "name:" before anything else is a scheme, unless what follows is a
    // port number ("www.example.nl:8080").
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(.?)"));
    const QRegularExpressionMatch m = scheme.match(text);
    // A value such as "mailto:x" counts as having a scheme, so it gets no https prefix and is
    // turned down by the scheme test below.
    const bool hasScheme = text.contains(QLatin1String("://")) ||
                           (m.hasMatch() && !(m.captured(2).size() == 1 && m.captured(2)[0].isDigit()));
    if (!hasScheme)
        text.prepend(QLatin1String("https://"));
    const QUrl url(text, QUrl::StrictMode);
    const QString s = url.scheme().toLower();
    if (!url.isValid() || (s != QLatin1String("http") && s != QLatin1String("https")) || url.host().isEmpty())
        return {};
    return url;
}

QString ContactSubfolderName(const QString& contact)
{
    const QString name = contact.trimmed();
    // With separators and colons refused, "." and ".." are the only names left that would not
    // point to a folder inside the project.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(u':') ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

TFileMoveResult MoveFilesOrRollBack(const QList<QPair<QString, QString>>& moves,
                                    const std::function<void(const QString&)>& trace)
{
    TFileMoveResult result;
    QList<QPair<QString, QString>> done; // local paths
    for (const auto& move : moves) {
        if (trace)
            trace(QStringLiteral("Move:") + move.first + QStringLiteral("->") + move.second);
        const QString from = LocalPath(move.first);
        const QString to = LocalPath(move.second);
        // An empty target counts as a failed move, just like a target that already exists, and
        // triggers the roll-back.
        const bool moved = !move.second.isEmpty() && !QFileInfo::exists(to) && QFile::rename(from, to);
        if (!moved) {
            result.ok = false;
            result.failedFile = move.first;
            if (trace)
                trace(QStringLiteral("Failed moving:") + move.first);
            // Reverse order matters when moves share a name. After b->c and a->b, b must go back
            // to a first; otherwise c could not return to b, which would still be taken.
            for (auto it = done.crbegin(); it != done.crend(); ++it)
                if (!QFile::rename(it->second, it->first) && trace)
                    trace(QStringLiteral("Failed moving back:") + it->second);
            result.moved = 0;
            return result;
        }
        done << qMakePair(from, to);
        ++result.moved;
    }
    return result;
}

} // namespace tavo
