#include "settings/projectfolders.h"

#include "settings/globals.h"

#include "foundation/pathtemplates.h"
#include "foundation/strings.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"

#include <QDir>

#include <QRegularExpression>
#include <algorithm>

namespace tavo {

namespace {

const QString kPrnrPlaceholder = QStringLiteral("#PRNR#");

// Folders from settings get a "\\" at their end, an empty one too.
QString withDelimiter(const QString& path)
{
    return WithTrailingDelimiter(path, u'\\', EmptyFolder::GetsDelimiter);
}

QString withoutDelimiter(const QString& path)
{
    return WithoutTrailingDelimiter(path, TrailingDelimiters::LastOne);
}

} // namespace

QString NormalizePrnr(const QString& Aprnr)
{
    QString result;
    result.reserve(Aprnr.size());
    for (const QChar c : Aprnr) {
        if (IsDigitChar(c) || c == QLatin1Char('-') || c == QLatin1Char('_'))
            result += c;
        else if (c == QLatin1Char('.'))
            result += QLatin1Char('_');
    }
    return result;
}

bool IsNormalPrnr(const QString& Aprnr)
{
    return NormalizePrnr(Aprnr) == Aprnr;
}

QString PrnrOfProjectText(const QString& AProjectText)
{
    return NormalizePrnr(FirstWord(AProjectText));
}

bool PathHoldsPrnr(const QString& Apath, const QString& Aprnr, Qt::CaseSensitivity cs)
{
    if (Aprnr.isEmpty())
        return false;
    static const QRegularExpression delimiters(QStringLiteral("[\\\\/]"));
    const QString withBlank = Aprnr + QLatin1Char(' ');
    const QStringList parts = Apath.split(delimiters, Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (part.compare(Aprnr, cs) == 0 || part.startsWith(withBlank, cs))
            return true;
    return false;
}

QString ExpandRootPath(const QString& ATemplate)
{
    return withDelimiter(ExpandVariables(ATemplate));
}

QString FindSubdirByPrefix(const QString& Aroot, const QString& Aname)
{
    const QString root = withDelimiter(Aroot);
    // In name order ignoring case, hidden (dot) folders skipped: the folder
    // of that very name (in any case), else the first folder whose name is
    // the name and a blank and more, else the first folder of that name in
    // another case. One listing of the folder serves all three, as this runs
    // for every stream and project on every change.
    const QStringList names = LocalSubfolderNames(LocalPath(root));
    // A plain name that no folder has in any case is no folder below the
    // root; any other name is looked up as a path.
    const bool plain = !Aname.isEmpty() && !Aname.contains(QLatin1Char('\\')) &&
                       !Aname.contains(QLatin1Char('/')) && !Aname.endsWith(QLatin1Char('.')) &&
                       !Aname.endsWith(QLatin1Char(' '));
    const auto sameName = [&Aname](const QString& name) {
        return name.compare(Aname, Qt::CaseInsensitive) == 0;
    };
    if ((!plain || std::any_of(names.cbegin(), names.cend(), sameName)) && LocalDirectoryExists(root + Aname))
        return root + Aname;
    const QString withBlank = Aname + QLatin1Char(' ');
    QString other;
    for (const QString& name : names) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (name.startsWith(withBlank, Qt::CaseInsensitive))
            return root + name;
        if (other.isEmpty() && sameName(name))
            other = name;
    }
    return other.isEmpty() ? QString() : root + other;
}

QString GetProjectDirectory(const QString& ARootFormula, const QString& Aprnr)
{
    // Without a number the root itself would pass for the project's folder.
    if (Aprnr.isEmpty())
        return {};

    QString candidate;
    if (PathHoldsPrnr(ARootFormula, Aprnr)) {
        candidate = ARootFormula;
    } else {
        QString before = ExpandRootPath(ARootFormula);
        QString rest;
        if (ARootFormula.contains(kPrnrPlaceholder)) {
            QString key = kPrnrPlaceholder;
            SplitAtText(before, key, rest);
        }
        candidate = FindSubdirByPrefix(before, Aprnr);
        if (!candidate.isEmpty())
            candidate += rest;
    }
    if (!candidate.isEmpty() && LocalDirectoryExists(candidate))
        return candidate;

    if (ExpertMode())
        ShowMessage(QStringLiteral("ProjectDirectory (%1) niet gevonden!\r\n(Apath=%2<- serverpath was %3)")
                        .arg(Aprnr, candidate, ARootFormula));
    return {};
}

QString GetProjectDirFromFormula(const QString& AFormula, const QString& Aprnr, const QString& ASubdir)
{
    const qsizetype at = AFormula.indexOf(kPrnrPlaceholder);
    if (at < 0)
        return FindSubdirByPrefix(AFormula, Aprnr);
    const QString project = GetProjectDirectory(AFormula.left(at), Aprnr);
    if (project.isEmpty())
        return {};
    return ASubdir.isEmpty() ? project : FindSubdirByPrefix(project, ASubdir);
}

QString FindbestDirFormula(const QString& AFormula, const QString& Aprnr, const QString& Astream,
                           const QString& AAuthor, const QString& APhase, UnknownPlaceholder unknown)
{
    static const QString marker = QStringLiteral("\\#");
    QString result;
    if (!Aprnr.isEmpty() && !Astream.isEmpty()) {
        QString path = AFormula;
        // Every round replaces one placeholder; a formula that keeps one (a
        // "#" before a placeholder cuts head and tail at different signs)
        // stops after as many rounds as it has placeholders.
        int rounds = static_cast<int>(AFormula.count(marker)) + 1;
        bool found = true;
        QString value;
        while (path.contains(marker) && rounds-- > 0) {
            path = withDelimiter(path);
            const QString head = TextBefore(marker, path, QString()) + QLatin1Char('\\');
            const QString tail = QLatin1Char('\\') + TextAfter(QStringLiteral("#\\"), path, QString());
            const QString placeholder = TextBetween(path, head, tail).remove(QLatin1Char('\\'));
            if (unknown == UnknownPlaceholder::Empty)
                value.clear();
            if (placeholder == QLatin1String("#PRNR#"))
                value = Aprnr;
            else if (placeholder == QLatin1String("#STREAM#"))
                value = Astream;
            else if (placeholder == QLatin1String("#FASE#"))
                value = APhase;
            else if (placeholder == QLatin1String("#AUT#"))
                value = AAuthor;
            const QString folder = FindSubdirByPrefix(head, value);
            if (folder.isEmpty()) {
                found = false; // nothing below a missing folder can be found
                break;
            }
            path = folder + tail;
        }
        if (found && !path.contains(marker))
            result = withoutDelimiter(path);
    }
    if (TraceLineWanted())
        TraceLine(QStringLiteral("FindbestDirFormula(%1,%2,%3,%4,%5 => %6)")
                      .arg(AFormula, Aprnr, Astream, APhase, AAuthor, result));
    return result;
}

bool IsProjectDirName(const QString& AName, int width)
{
    const QString word = FirstWord(AName);
    if (word.isEmpty() || word.size() != width)
        return false;
    for (const QChar c : word)
        if (!IsDigitChar(c))
            return false;
    return true;
}

void KeepProjectDirNames(QStringList& AList, int width)
{
    for (qsizetype i = AList.size() - 1; i >= 0; --i)
        if (!IsProjectDirName(AList.at(i), width))
            AList.removeAt(i);
}

} // namespace tavo
