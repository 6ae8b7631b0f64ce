/*
 * Cuts a file's path into parts and reads the project number, correspondent, date, theme and
 * subject from the parts the indexes point at. DecomposeFilename must run first, because it fills
 * the parts the other methods read; Calculate then corrects the indexes and builds the theme,
 * which stays empty until then. FileDecompose runs both for one file and takes a separate route
 * for a file outside the chosen tree, where the positions follow from the folder depth.
 */
#include "mainwindow/decompose.h"

#include "settings/projectfolders.h"
#include "settings/tavorows.h"

namespace tavo {

namespace {

QString withoutExtension(const QString& file)
{
    const QString ext = FileExtPart(file);
    return ext.isEmpty() ? file : file.left(file.size() - ext.size());
}

// The correspondent later names a folder: "." and ".." are no name.
QString plainFolderName(const QString& text)
{
    // Trimming comes before the comparison, so ".." with spaces around it is refused as well.
    const QString name = text.trimmed();
    return name == QLatin1String(".") || name == QLatin1String("..") ? QString() : name;
}

} // namespace

QString TFileDecomposer::FirstWordOf(const QString& text)
{
    return text.trimmed().section(u' ', 0, 0);
}

// For "\\srv\share\a\x.doc" the two leading separators are set aside, the rest gives srv, share, a
// and x, and part 0 then becomes "\\srv". Left in place, they would put two empty parts in front
// and shift the indexes. Even an empty name yields one part.
void TFileDecomposer::DecomposeFilename(const QString& file)
{
    m_file = file;
    m_parts.clear();
    QString rest = withoutExtension(file);
    QString head;
    if (rest.startsWith(QLatin1String("\\\\")) || rest.startsWith(QLatin1String("//"))) {
        head = rest.left(2);
        rest = rest.mid(2);
    }
    QString part;
    for (const QChar c : rest) {
        if (c == u'\\' || c == u'/') {
            m_parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    m_parts << part;
    if (!head.isEmpty())
        m_parts[0] = head + m_parts[0];
    m_thema.clear();
}

QStringList TFileDecomposer::IgnoredPathItems() const
{
    QStringList items;
    QString prefix;
    for (int k = 0; k + 1 < m_parts.size(); ++k) {
        prefix = k == 0 ? m_parts.at(0) : prefix + u'\\' + m_parts.at(k);
        items << prefix;
    }
    return items;
}

QStringList TFileDecomposer::RoleItems() const
{
    QStringList items{QString()};
    for (int k = ix.ignore + 1; k >= 1 && k < m_parts.size() - 1; ++k)
        items << m_parts.at(k);
    return items;
}

// Inverse of RoleIndexOfItem: with ignore 2 and six parts, index 4 is item 2, while index 5, the
// file name, gives 0.
int TFileDecomposer::RoleItemOfIndex(int index) const
{
    return index > ix.ignore && index < m_parts.size() - 1 ? index - ix.ignore : 0;
}

QString TFileDecomposer::Role(int index) const
{
    if (index <= ix.ignore || index >= m_parts.size() - 1)
        return {};
    return m_parts.at(index);
}

void TFileDecomposer::Calculate()
{
    const int n = int(m_parts.size());
    // An ignore of n-1 points at the file name, so Role gives "" for the roles and the theme loop
    // has nothing to visit.
    if (ix.ignore <= 0)
        ix.ignore = n - 1;
    for (int* index : {&ix.prnr, &ix.aut, &ix.date})
        if (*index < 1 || *index > n - 1)
            *index = 0;
    QStringList theme;
    for (int k = ix.ignore + 1; k < n - 1; ++k)
        if (k != ix.prnr && k != ix.aut && k != ix.date)
            theme << m_parts.at(k);
    m_thema = theme.join(u' ');
}

QString TFileDecomposer::IgnoredPath() const
{
    if (ix.ignore < 0 || ix.ignore >= m_parts.size() - 1)
        return {};
    return IgnoredPathItems().value(ix.ignore);
}

bool TFileDecomposer::InTree(const QString& ignored) const
{
    if (ignored.isEmpty())
        return false;
    QString file = m_file;
    file.replace(u'/', u'\\');
    QString prefix = ignored;
    prefix.replace(u'/', u'\\');
    return file.startsWith(prefix, Qt::CaseInsensitive);
}

namespace {

// A file outside the tree, on a decomposer holding its parts and the
// indexes chosen on the sample.
TDecomposedValues outsideTreeValues(TFileDecomposer& d)
{
    TDecomposedValues values;
    const int n = int(d.Parts().size());
    // The file's own folder at the depth of the chosen tree; a shorter path
    // has only its own folder.
    d.ix.ignore = d.ix.ignore > 0 && d.ix.ignore <= n - 2 ? d.ix.ignore : n - 2;
    // For D:\a\b\c\d\e with ignore 1, b is the correspondent, c holds the project number and d is
    // the theme. Ignore 5 would be cut to n-2 = 4, leaving no part for a role.
    d.ix.aut = d.ix.ignore + 1;
    d.ix.prnr = d.ix.ignore + 2;
    d.ix.date = -1;
    d.Calculate();
    if (IsNormalPrnr(d.Prnr()))
        values.prnr = d.Prnr();
    values.aan = plainFolderName(d.Aut());
    values.thema = d.Thema();
    values.write = !values.prnr.isEmpty() || !values.aan.isEmpty() || !values.thema.isEmpty();
    return values;
}

} // namespace

TDecomposedValues FileDecompose(const QString& file, TDecomposeIndexes ix, const QString& tree,
                                const QString& currentPrnr)
{
    TDecomposedValues values;
    if (ix.prnr < 0 && ix.aut < 0)
        return values;
    TFileDecomposer d;
    d.ix = ix;
    d.DecomposeFilename(file);
    if (!d.InTree(tree))
        return outsideTreeValues(d);
    d.Calculate();
    // The current number replaces an empty part only. A part with text that is no normal number
    // stays in prnr, but write remains false.
    values.prnr = d.Prnr().isEmpty() ? currentPrnr : d.Prnr();
    if (values.prnr.isEmpty() || !IsNormalPrnr(values.prnr))
        return values;
    values.write = true;
    values.aan = plainFolderName(d.Aut());
    values.datum = d.Date();
    values.thema = d.Thema();
    values.betr = d.Subject();
    return values;
}

} // namespace tavo
