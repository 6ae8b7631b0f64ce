/*
 * Loads a project's two link trees into memory and answers the remaining portal commands with one
 * fixed notice in the status bar and the log. The constructor makes both documents, so the getters
 * and autoloads use them without a null check. An autoload gives the notice after the load,
 * whether or not it went well, because a loaded tree is still not shown. Saving the password list
 * is the one command that does work of its own.
 */
#include "webportal/portalpanels.h"

#include "webportal/linktreedocument.h"
#include "webportal/linktreeservices.h"

#include "platform/hooks.h"

namespace tavo {

TPortalPanels::TPortalPanels()
    : m_collection(std::make_unique<TLinkTreeDocument>(TLinkTree::Kind::Collection)),
      m_webIndex(std::make_unique<TLinkTreeDocument>(TLinkTree::Kind::WebIndex))
{
}

TPortalPanels::~TPortalPanels() = default;

void TPortalPanels::notAvailable(const QString& what)
{
    showStatusMessage(QString::fromUtf8(kCollectionNotAvailable));
    LogLine(what + QStringLiteral(": ") + QString::fromUtf8(kCollectionNotAvailable));
}

void TPortalPanels::VTnewsAutoload(const QString& AFilename)
{
    QString error;
    // The save check goes first: a false answer skips the load, so the tree in memory stays. A
    // load that fails without an error text leaves no line of its own in the log.
    if (CheckVTnewsSavedAct() && !m_collection->LoadFromFileOK(AFilename, &error) && !error.isEmpty())
        LogLine(error);
    notAvailable(QStringLiteral("VTnewsAutoload(%1)").arg(AFilename));
}

void TPortalPanels::VTnavAutoload(const QString& AFilename)
{
    QString error;
    if (!m_webIndex->LoadFromFileOK(AFilename, &error) && !error.isEmpty())
        LogLine(error);
    notAvailable(QStringLiteral("VTnavAutoload(%1)").arg(AFilename));
}

QString TPortalPanels::CollectionFileName() const
{
    return m_collection->FileName;
}

bool TPortalPanels::CollectionChanged() const
{
    return m_collection->HasChanged;
}

QString TPortalPanels::WebIndexFileName() const
{
    return m_webIndex->FileName;
}

void TPortalPanels::ActionVTnewsInsertDBGridSelectedExecute()
{
    notAvailable(QStringLiteral("ActionVTnewsInsertDBGridSelectedExecute"));
}

void TPortalPanels::VTSearchAndReplace(PortalTree, const QString&, const QString&)
{
    notAvailable(QStringLiteral("VTSearchAndReplace"));
}

void TPortalPanels::DBFilterSetToTheme(const QString& ATheme)
{
    notAvailable(QStringLiteral("DBFilterSetToTheme(%1)").arg(ATheme));
}

QString TPortalPanels::BreadcrumbHtml(const QStringList&)
{
    notAvailable(QStringLiteral("BreadcrumbHtml"));
    return {};
}

void TPortalPanels::ActionVTwebmenuLockExecute()
{
    notAvailable(QStringLiteral("ActionVTwebmenuLockExecute"));
}

// The project's password list is read into memory (the web users' pictures
// depend on it); known password lines of the web users are not looked up
// yet, so the file itself stays as it is.
void TPortalPanels::VTHtpasswdSave()
{
    const QString file = projectPasswordFile();
    QString error;
    // The `tavo::` is needed: without it the name would mean this method, which takes no
    // arguments. An empty file name ends the command quietly, and the `{}` passes no lookup for
    // the users.
    if (!file.isEmpty() && !tavo::VTHtpasswdSave(m_webIndex->tree, file, {}, &error))
        LogLine(QStringLiteral("VTHtpasswdSave: ") + error);
}

bool TPortalPanels::VisualIndexProjectsThisUser()
{
    notAvailable(QStringLiteral("VisualIndexProjectsThisUser"));
    return false;
}

bool TPortalPanels::VisualIndexProjectsCurrent()
{
    notAvailable(QStringLiteral("VisualIndexProjectsCurrent"));
    return false;
}

bool TPortalPanels::VisualIndexProjectsAll()
{
    notAvailable(QStringLiteral("VisualIndexProjectsAll"));
    return false;
}

} // namespace tavo
