/*
 * Forms the file names of registered documents and prepares the record panel and grid row for a
 * new one. Names for a new or just registered document go through buildName, which tests the
 * stream, then the folder, then the number, and gives "" at the first that fails. Names for an
 * existing record take their key from the grid row through gridField instead. Once a row is
 * inserted in the register, the number that Next gave is no longer the next one, so the same
 * document must from then on be named through Last.
 */
#include "mainwindow/documentnames.h"

#include "database/documentnumbers.h"
#include "database/streamtests.h"
#include "foundation/files.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/clouds.h"
#include "settings/currentproject.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"
#include "settings/tavorows.h"

#include <QStringList>

namespace tavo {

namespace {

// A value inside a file name must not add or climb a folder level.
QString NoPathSeparators(QString AText)
{
    // Both separators are replaced on every platform, so "a/b\c" becomes "a_b_c" wherever the
    // program runs.
    AText.replace(QLatin1Char('/'), QLatin1Char('_'));
    AText.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return AText;
}

// simplified() trims the text and turns each run of white space into one space, so "  12345   Dak"
// gives "12345"; a blank text gives "".
QString FirstWord(const QString& AText)
{
    const QStringList words = AText.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.first();
}

} // namespace

QString DocumentKey(const QString& Aprnr, const QString& Alt, const QString& Anummer)
{
    return NoPathSeparators(Aprnr + Alt + Anummer);
}

QString AppendExtensionGuarded(const QString& AName, const QString& AExt)
{
    // For ".pdf" the tail is "_pdf": "12345i0042__Offerte_pdf" loses it and becomes
    // "12345i0042__Offerte.pdf". One tail is cut at the most, and a name that already ends in
    // ".pdf" is not recognised, so it would get the extension twice.
    QString tail = AExt;
    tail.replace(QLatin1Char('.'), QLatin1Char('_'));
    QString name = AName;
    if (!tail.isEmpty() && name.endsWith(tail, Qt::CaseSensitive))
        name.chop(tail.size());
    return name + AExt;
}

void LogExpertMessage(const QString& Atext)
{
    LogLine(Atext);
    if (ExpertMode())
        ShowMessage(Atext);
}

QString SelectFolderDialog(const QString& Atitle)
{
    return CurrentUserInteraction().SelectFolder(Atitle, QString());
}

QString ProjectFolderFromDirsList(TCurrentProject& project, const QString& Aname,
                                  const std::function<bool(const QString& key, QString& value)>& lookup)
{
    // A missing entry yields a text in the place of a path, so a caller cannot detect it by
    // testing for an empty result.
    QString value;
    if (!lookup || !lookup(Aname, value))
        return QStringLiteral("<%1> niet gevonden in Drive:%2").arg(QString(), QStringLiteral("Nodrive"));
    // Only the fixed part before the first "%" counts: "docs/%x/in" is cut to "docs/". A value
    // that begins with "%" reaches StreamPath as an empty string.
    const qsizetype percent = value.indexOf(QLatin1Char('%'));
    if (percent >= 0)
        value.truncate(percent);
    return project.StreamPath(value, project.Prnr());
}

TDocumentNames::TDocumentNames(TDocumentNameServices& services, const TCurrentProject& project,
                               const TSystemSettings& system)
    : m_services(services), m_project(project), m_system(system)
{
}

// Shows the message itself, so a caller only has to return its empty name.
bool TDocumentNames::checkStream() const
{
    if (TabIsDocuments(m_services.Tabname()))
        return true;
    ShowMessage(QString::fromUtf8(kDocNameError));
    return false;
}

// Turns the exception of the number routines into text, so that callers can tell a failure from an
// empty register: both return "", but only a failure fills `error`. The pointer must not be null,
// and the string must be empty beforehand because success leaves it untouched.
QString TDocumentNames::registerNumber(Numbering which, QString* error) const
{
    try {
        const QSqlDatabase db = m_services.Database();
        const QString tab = m_services.Tabname();
        return which == Numbering::Next ? GetNextDocnr(db, tab, m_system.Get()) : GetLastDocnr(db, tab);
    } catch (const EDocumentNumberError& e) {
        *error = e.message();
        return QString();
    }
}

QString TDocumentNames::buildName(const QString& prnr, const QString& lt, Numbering which)
{
    if (!checkStream())
        return QString();
    // The folder comes before the number, so a project without one costs no query on the register.
    // This case is only logged, while a failed number is also shown to the user.
    const QString folder = m_services.ProjectSubdir(prnr);
    if (folder.isEmpty()) {
        LogLine(QStringLiteral("Geen projectmap gevonden voor project ") + prnr);
        return QString();
    }
    QString error;
    const QString nummer = registerNumber(which, &error);
    // Must precede the test for an empty number, since a failure returns an empty number as well
    // and would be logged as an empty register.
    if (!error.isEmpty()) {
        ShowMessage(error);
        return QString();
    }
    if (nummer.isEmpty()) {
        // Only the last number can be missing: the register is empty.
        LogLine(QStringLiteral("Geen laatste documentnummer in ") +
                RegisterTableOfStream(m_services.Tabname()));
        return QString();
    }
    QString name = PathJoin(folder, DocumentKey(prnr, lt, nummer));
    // The "__" is added even when the panel's subject is empty, so a name made with WitDescr on
    // always has the separator after its key.
    if (WitDescr)
        name += QStringLiteral("__") + CleanFileName(m_services.PanelValue(kPanelRowBetr));
    return name;
}

QString TDocumentNames::GetNewDocFilename(const QString& prnr, const QString& lt, const QString& descr)
{
    Q_UNUSED(descr);
    return buildName(prnr, lt, Numbering::Next);
}

QString TDocumentNames::GetNewDocFilenameExt(const QString& prnr, const QString& lt, const QString& ext,
                                             const QString& descr)
{
    const QString name = GetNewDocFilename(prnr, lt, descr);
    // An empty name must stay empty; with the extension added it would pass a caller's test as a
    // file called ".pdf".
    return name.isEmpty() ? QString() : AppendExtensionGuarded(name, ext);
}

QString TDocumentNames::GetThisDocFilename(const QString& prnr, const QString& lt, const QString& descr)
{
    Q_UNUSED(descr);
    return buildName(prnr, lt, Numbering::Last);
}

QString TDocumentNames::GetThisDocFilenameExt(const QString& lt, const QString& descr, const QString& ext)
{
    const QString name = GetThisDocFilename(m_project.Prnr(), lt, descr);
    // The extension is added as it is, without the tail cut of AppendExtensionGuarded: a name
    // ending in "_pdf" becomes "_pdf.pdf".
    return name.isEmpty() ? QString() : name + ext;
}

// No dataset, a closed or empty one, an unknown column and a blank value all give "", so callers
// need one test for a record they cannot name.
QString TDocumentNames::gridField(const QString& name) const
{
    const Dataset* ds = m_services.GridDataset();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return QString();
    const Field* field = ds->FindField(name);
    return field ? field->AsString() : QString();
}

QString TDocumentNames::GetCurrentDocFilename(const QString& subject)
{
    if (!checkStream())
        return QString();
    const QString prnr = gridField(QStringLiteral("prnr"));
    const QString nummer = gridField(QStringLiteral("nummer"));
    const QString folder = m_services.ProjectSubdir(m_project.Prnr());
    // The kind letter is not among the required values: a record without one is still named, with
    // the project number and document number directly joined.
    if (prnr.isEmpty() || nummer.isEmpty() || folder.isEmpty()) {
        LogLine(QStringLiteral("GetCurrentDocFilename: geen huidig record of projectmap"));
        return QString();
    }
    QString name = PathJoin(folder, DocumentKey(prnr, gridField(QStringLiteral("lt")), nummer));
    LogLine(QStringLiteral("GetCurrentDocFilename=") + name);
    if (WitDescr)
        name += QStringLiteral("__") + NoPathSeparators(subject);
    return name;
}

QString TDocumentNames::GetPublDocFilename(const QString& folder, const QString& name)
{
    Q_UNUSED(folder);
    const QString prnr = gridField(QStringLiteral("prnr"));
    const QString nummer = gridField(QStringLiteral("nummer"));
    if (prnr.isEmpty() || nummer.isEmpty())
        return QString();
    const QString publ = m_services.ProjectPublSubdir(prnr);
    if (publ.isEmpty())
        return QString();
    // `name` may be a full path, of which only the last part is kept: "/in/plan.pdf" ends up as
    // "12345i0042__plan.pdf". WitDescr has no influence here.
    return PathJoin(publ, DocumentKey(prnr, gridField(QStringLiteral("lt")), nummer)) + QStringLiteral("__") +
           NoPathSeparators(FileNamePart(name));
}

QString TDocumentNames::LastDocumentNumberStr(const QString& ADatabasename, const QString& Atablename)
{
    // The namespace is needed: inside the class the plain name finds this method, which hides the
    // free function.
    return tavo::LastDocumentNumberStr(m_services.Database(), ADatabasename, Atablename);
}

bool TDocumentNames::ForceDocumentData()
{
    // The cell may hold more text after the number, so only its first word is tested and written
    // back.
    QString prnr = FirstWord(m_services.PanelValue(kPanelRowPrnr));
    if (prnr.isEmpty() || !IsNormalPrnr(prnr) || prnr.size() != m_system.Get().Def_prnrbr) {
        const QString current = m_project.Prnr();
        ShowTimedMessage(
            QStringLiteral("Geen Projectnr \"%1\" opgegeven, nu op %2 gezet").arg(prnr, current));
        prnr = current;
    }
    // The replacement from the current project is tested too, though not for its width. When it
    // does not pass, the cell keeps the text it had.
    if (!prnr.isEmpty() && IsNormalPrnr(prnr))
        m_services.SetPanelValue(kPanelRowPrnr, prnr);

    QString error;
    // The project number row has been written by now and stays changed when the number fails.
    const QString nummer = registerNumber(Numbering::Next, &error);
    if (!error.isEmpty()) {
        ShowMessage(error);
        return false;
    }
    m_services.SetPanelValue(kPanelRowNummer, nummer);

    // A letter already in the panel is kept; otherwise the incoming stream gets "i" and any other
    // stream "o".
    if (m_services.PanelValue(kPanelRowLt).isEmpty())
        m_services.SetPanelValue(kPanelRowLt, TabIsIngekomen(m_services.Tabname()) ? QStringLiteral("i")
                                                                                   : QStringLiteral("o"));
    return true;
}

bool TDocumentNames::NewDocumentIs(const QString& prnr, const QString& nummer, const QString& thema,
                                   const QString& betr, const QString& datum, const QString& aan,
                                   const QString& aut, const QString& s, const QString& p, const QString& lt)
{
    Dataset* ds = m_services.GridDataset();
    if (!ds || !ds->Active())
        return false;
    const std::pair<const char*, const QString*> values[] = {
        {"prnr", &prnr}, {"nummer", &nummer}, {"lt", &lt},       {"p", &p},       {"s", &s},
        {"aut", &aut},   {"aan", &aan},       {"datum", &datum}, {"betr", &betr}, {"thema", &thema},
    };
    // Fields are set one by one and nothing is rolled back. If "s" is missing, then prnr, nummer,
    // lt and p already hold their new values when false is returned, so the caller has to deal
    // with the half-filled row.
    for (const auto& [column, value] : values) {
        Field* field = ds->FindField(QString::fromLatin1(column));
        if (!field) {
            LogLine(QStringLiteral("NewDocumentIs: geen veld ") + QString::fromLatin1(column));
            return false;
        }
        // A value the field refuses is logged and reported as false, so the exception does not
        // reach the caller.
        try {
            field->SetAsString(*value);
        } catch (const DatasetError& e) {
            LogLine(QStringLiteral("NewDocumentIs: ") + e.Message());
            return false;
        }
    }
    m_services.Showrecord();
    return true;
}

} // namespace tavo
