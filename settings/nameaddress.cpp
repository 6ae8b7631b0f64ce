/*
 * Builds and takes apart names, web addresses and file paths as text, and fills a grid from an ini
 * section. The address tests search the text for markers and do not parse it. The maker test
 * depends on a process-wide domain, read from the environment unless one has been set. The tree
 * cleaner walks a model recursively, and the grid filler passes its header and each ini line
 * through one routine that splits on semicolons.
 */
#include "settings/nameaddress.h"

#include "foundation/strings.h"
#include "platform/inifile.h"

#include <QAbstractItemModel>
#include <QModelIndex>

namespace tavo {

namespace {

QString& makerPortalDomainOverride()
{
    // Built at the first call and handed out by reference, so the setter writes the same string
    // the getter reads.
    static QString domain;
    return domain;
}

int roughTextWidth(const QString& text)
{
    return static_cast<int>(text.size()) * 7;
}

void cleanTexts(QAbstractItemModel& model, const QModelIndex& parent)
{
    // The count is taken once per level, so a model must not add or remove rows in response to the
    // edits below.
    const int rows = model.rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const QString text = model.data(index, Qt::DisplayRole).toString();
        const QString clean = CleanTreeNodeText(text);
        // Unchanged texts are not written back, which spares the model needless edits.
        if (clean != text)
            model.setData(index, clean, Qt::EditRole);
        if (model.hasChildren(index))
            cleanTexts(model, index);
    }
}

} // namespace

QString MakerPortalDomain()
{
    const QString& set = makerPortalDomainOverride();
    // Setting an empty domain brings the environment variable back into use.
    return set.isEmpty() ? qEnvironmentVariable(kMakerPortalDomainVariable) : set;
}

void SetMakerPortalDomain(const QString& ADomain)
{
    makerPortalDomainOverride() = ADomain;
}

QString FieldPlaceholder(const QString& AName)
{
    QString name = AName;
    // Only a to z are raised; accented letters stay as they are. "naam1" becomes "#NAAM1#".
    for (QChar& ch : name)
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - 'a' + 'A');
    return QLatin1Char('#') + name + QLatin1Char('#');
}

bool IsHttpUrl(const QString& AText)
{
    // At least one character must follow the prefix: "http" alone fails, "https" passes.
    return AText.size() >= 5 && AText.left(4).compare(QLatin1String("HTTP"), Qt::CaseInsensitive) == 0;
}

bool IsPathOrUrl(const QString& AText)
{
    return AText.contains(QLatin1String("//")) || AText.contains(QLatin1String(":\\")) ||
           AText.contains(QLatin1String("\\\\"));
}

bool IsBimvisionUrl(const QString& AText)
{
    return AText.contains(QLatin1String("bimvision://"), Qt::CaseInsensitive);
}

bool IsMakerDocsUrl(const QString& AAddress)
{
    // An empty domain would make every address with "./" the maker's.
    const QString domain = MakerPortalDomain();
    if (domain.isEmpty())
        return false;
    // The leading dot demands a subdomain before the domain, and the match is case-sensitive.
    return AAddress.contains(QLatin1Char('.') + domain + QLatin1Char('/')) &&
           AAddress.contains(QLatin1String("/docs/"));
}

QString UrlStripQueryAndFragment(const QString& AAddress)
{
    const QString beforeQuery = TextBefore(QStringLiteral("?"), AAddress, AAddress);
    return TextBefore(QStringLiteral("#"), beforeQuery, beforeQuery);
}

void UrlParamsToStrings(const QString& AAddress, QStringList& AStrings)
{
    AStrings.clear();
    const qsizetype question = AAddress.indexOf(QLatin1Char('?'));
    if (question < 0)
        return;
    QString query = AAddress.mid(question + 1);
    const qsizetype hash = query.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        query.truncate(hash);
    // Splitting an empty query would yield one empty entry instead of an empty list.
    if (query.isEmpty())
        return;
    AStrings = query.split(QLatin1Char('&'));
}

QString SpacesToUnderscoreLower(const QString& AText)
{
    QString text = AText;
    text.replace(QLatin1Char(' '), QLatin1Char('_'));
    return LowerStr(text);
}

QString UrlToFilenamePart(const QString& AText)
{
    QString text = AText;
    text.replace(QLatin1Char('/'), QLatin1Char('$'));
    return LowerStr(text);
}

void SplitDollarPath(QString& APath, QString& AFolder)
{
    // "a$b$c.pdf" gives folder "a/b" and path "c.pdf"; without a separator the folder is emptied.
    QString path = APath;
    path.replace(QLatin1Char('$'), QLatin1Char('/'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        AFolder.clear();
        APath = path;
        return;
    }
    AFolder = path.left(slash);
    APath = path.mid(slash + 1);
}

QString CleanTreeNodeText(const QString& AText)
{
    // Leading tabs are set aside so that PrintableAscii never sees them.
    qsizetype tabs = 0;
    while (tabs < AText.size() && AText.at(tabs) == u'\t')
        ++tabs;
    return AText.left(tabs) + PrintableAscii(AText.mid(tabs));
}

void TreeViewCleanTexts(QAbstractItemModel& ATree)
{
    cleanTexts(ATree, QModelIndex());
}

void GridRowFromText(StringGridData& AGrid, int ARow, const QString& AText)
{
    QString text = AText;
    int col = 0;
    while (!text.isEmpty()) {
        const QString field = CutField(text, QStringLiteral(";"));
        // The grid widens for a long row but is never narrowed here.
        if (col >= AGrid.colCount())
            AGrid.setColCount(AGrid.colCount() + 1);
        AGrid.setCell(col, ARow, field);
        ++col;
    }
    // Blanks what an earlier, longer row left behind.
    for (; col < AGrid.colCount(); ++col)
        AGrid.setCell(col, ARow, QString());
}

void CloudsSectionToGrid(StringGridData& AGrid, const QString& AFilename, const QString& ASection,
                         const TextWidthFunction& cellWidth)
{
    TIniFile ini(AFilename);
    GridRowFromText(AGrid, 0, QString::fromLatin1(kCloudsSectionGridHeader));
    QStringList lines = ini.ReadSectionValues(ASection);
    // The key becomes a cell of its own: "x=a;b" fills three.
    for (QString& line : lines)
        line.replace(QLatin1Char('='), QLatin1Char(';'));
    // Three lines under one fixed row make four rows.
    AGrid.setRowCount(static_cast<int>(lines.size()) + AGrid.fixedRows());
    for (qsizetype i = 0; i < lines.size(); ++i)
        GridRowFromText(AGrid, static_cast<int>(i) + AGrid.fixedRows(), lines.at(i));
    const TextWidthFunction width = cellWidth ? cellWidth : TextWidthFunction(roughTextWidth);
    StringGridAutoSizeColumns(AGrid, width, width);
}

} // namespace tavo
