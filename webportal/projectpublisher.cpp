#include "webportal/projectpublisher.h"

#include "foundation/files.h"
#include "ftppublisher/uploadlist.h"
#include "platform/localpath.h"
#include "settings/programlog.h"
#include "webportal/linkroutines.h"
#include "webportal/linktree.h"

#include <QFile>
#include <QFileInfo>

namespace tavo {

namespace {

void log(const TProjectPublishRun& run, const QString& text)
{
    LogLine(text);
    if (run.log)
        run.log(text);
}

void queue(const TProjectPublishRun& run, const QString& name)
{
    const QString path = JoinPath(run.nav.localWebFolder, name);
    if (run.nav.upload && QFileInfo::exists(LocalPath(path)))
        run.nav.upload->UploadlistAdd(path, name);
}

} // namespace

void SelectForIndex(TLinkTree& tree, int index)
{
    if (index == 2)
        VTSelectChecked(tree);
    else if (index == 3)
        VTSelectAll(tree);
}

int VTnavUploadToFtp(TProjectPublishRun& run)
{
    TLinkTree& tree = *run.nav.tree;
    log(run, QStringLiteral("Uploadlist wordt gemaakt..."));
    int pages = 0;
    for (TVTNode* node = tree.firstNode(); node; node = TLinkTree::nextNode(node)) {
        const int level = node->level();
        const QString link = VTRelativeLink(tree, node);
        const QString key = link.section(u' ', 0, 0, QString::SectionSkipEmpty).toLower();
        if (key.isEmpty() || key.startsWith(u'.') || !node->selected())
            continue;
        tree.setFocusedNode(node);
        if (level == 1) {
            if (key == QLatin1String("home") || link.contains(QStringLiteral("home"), Qt::CaseInsensitive)) {
                const QString home = JoinPath(run.nav.localWebFolder, QStringLiteral("home$index.html"));
                VTnavHomeIndexCreate(run.nav, QStringLiteral("#home$index.html"), home);
                queue(run, QStringLiteral("home$index.html"));
                queue(run, QStringLiteral("projectlogo.jpg"));
            }
            continue;
        }
        if (level < 2)
            continue;
        const QString stream = VTNodeStreamTab(tree, node);
        if (stream.isEmpty() || !run.themePage)
            continue;
        // The theme is the first word of the link, without a page name.
        const QString theme = key.section(u'/', 0, 0);
        if (!run.themePage(stream, theme).isEmpty())
            ++pages;
        if (node->children.empty())
            log(run, QStringLiteral("DoAllnodes: publish %1 to %2").arg(VTLocalPageName(tree, node), link));
    }
    log(run, QStringLiteral("Uploadlist gereed."));
    log(run, QStringLiteral("End of DoAllNodes"));
    return pages;
}

int ProjectToUploadList(TProjectPublishRun& run)
{
    TLinkTree& tree = *run.nav.tree;
    if (run.itemsIndex != 0) {
        SelectForIndex(tree, run.itemsIndex);
        VTnavUploadToFtp(run);
    }
    if (run.sitemapIndex != 0) {
        SelectForIndex(tree, run.sitemapIndex);
        log(run, QStringLiteral("PublSitemapIndex=%1;").arg(run.sitemapIndex));
        const QString sitemap = WebIndexMapPage(run.nav, nullptr);
        log(run, QStringLiteral("Afilename=%1").arg(sitemap));
        if (!sitemap.isEmpty())
            queue(run, QStringLiteral("sitemap.html"));
    }
    // The home files: the home page made anew.
    const QString home = JoinPath(run.nav.localWebFolder, QStringLiteral("home$index.html"));
    QFile::remove(LocalPath(home));
    VTnavHomeIndexCreate(run.nav, QStringLiteral("#home$index.html"), home);
    queue(run, QStringLiteral("home$index.html"));
    queue(run, QStringLiteral("projectlogo.jpg"));
    queue(run, QStringLiteral("panorama.jpg"));

    if (run.mainpageIndex != 0) {
        const QString index = JoinPath(run.nav.localWebFolder, QStringLiteral("index.html"));
        if (run.mainpageIndex == 3) {
            VTNavBS4ToFtp(run.nav, run.nav.localWebFolder, index);
        } else if (run.mainpageIndex == 2) {
            VTnavHtmlFrontpageHomeCreate(run.nav, index);
            queue(run, QStringLiteral("index.html"));
            HomepageAsFrontpageCreate(run.nav, QStringLiteral("#home$index.html"));
        } else {
            VTnavIndexLeftToFTP(run.nav);
            VTnavHomeToFtp(run.nav);
        }
        VTnavCreateDummies(run.nav);
        QStringList common;
        AddHomeIndexToFilelist(run.nav, run.nav.templatesFolder, common);
        if (run.nav.upload) {
            // The site's common files keep their place below the templates
            // folder ("css/tavomain.css"); the project's own by name.
            const QString templates = LocalPath(run.nav.templatesFolder);
            for (const QString& file : common) {
                const QString local = LocalPath(file);
                QString target = local.startsWith(templates) ? local.mid(templates.size()) : QFileInfo(local).fileName();
                while (target.startsWith(u'/'))
                    target.remove(0, 1);
                run.nav.upload->UploadlistAdd(file, target.replace(u'/', u'$'));
            }
        }
    }
    if (run.lockIndex == 1 && !run.passwordList.isEmpty()) {
        const QList<TMenuLock> locks = VTnewsHtaccessCreate(tree, run.passwordList, run.lockSettings);
        WriteMenuLocks(locks, run.lockFolder, run.nav.upload);
    }
    return run.nav.upload ? run.nav.upload->Count() : 0;
}

} // namespace tavo
