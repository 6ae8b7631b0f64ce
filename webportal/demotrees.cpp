/*
 * Fills a demo project with a collection tree, a web index and the index's text form, and turns
 * that index into an upload list for the site. WriteDemoTrees has to run first, because
 * WriteDemoUploadList loads the menuacces.dat it saved and fails when that is absent or empty. The
 * functions share no state in memory and meet only through that file, found by the same text
 * folder and project text. Each output is skipped when it already exists, so a repeated run leaves
 * edited files alone.
 */
#include "webportal/demotrees.h"

#include "foundation/files.h"
#include "ftppublisher/uploadlist.h"
#include "platform/localpath.h"

#include "webportal/linktree.h"
#include "webportal/projectpublisher.h"
#include "webportal/rsswriter.h"
#include "webportal/treefiles.h"
#include "webportal/webmenus.h"

#include "foundation/files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace tavo {

bool WriteDemoTrees(const QString& textFolder, const QString& projectText, QString* error,
                    const QString& webRoot, const ThemeSource& themes)
{
    const QString folder = textFolder + QLatin1Char('/') + projectText;
    // mkpath makes missing parent folders too and succeeds when the folder is already there, so a
    // second run gets past this point.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Map niet gemaakt: ") + folder;
        return false;
    }
    // The part before the first space: "2401 Brug Noord" gives "2401". Without a space the whole
    // text is taken.
    const QString prnr = projectText.section(QLatin1Char(' '), 0, 0);
    // A fixed local time, so the date in the nodes does not depend on the day the demo is made.
    const QString date = DateTimeToRFC822(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));

    const QString collectionFile = folder + QStringLiteral("/project.dat");
    if (!QFileInfo::exists(collectionFile)) {
        TLinkTree tree(TLinkTree::Kind::Collection);
        TVTNode* top = tree.addChild(
            nullptr, TNodeData(projectText, QStringLiteral("Collectie van het project"), QString(), date));
        // The third field is the link's target, and its form differs per kind: a question mark
        // with register and search word, the same with a condition in brackets, a file path, or a
        // web address.
        tree.addChild(top, TNodeData(QStringLiteral("Vergunning (zoeken)"),
                                     QStringLiteral("Ingekomen over de vergunning"),
                                     QStringLiteral("?Ingekomen:vergunning"), date));
        tree.addChild(top, TNodeData(QStringLiteral("Belangrijk ingekomen (filter)"),
                                     QStringLiteral("Ingekomen met status 3"),
                                     QStringLiteral("?Ingekomen:(s='3')"), date));
        // For "2401 Brug Noord" this gives K:\Tekst\2401 Brug Noord\2401w000001.txt. The path is
        // spelled out in that form whatever textFolder is, and the document itself is not made
        // here.
        tree.addChild(top, TNodeData(QStringLiteral("Voorlopig ontwerp"),
                                     QStringLiteral("Brief aan de opdrachtgever"),
                                     QStringLiteral("K:\\Tekst\\") + projectText + QLatin1Char('\\') + prnr +
                                         QStringLiteral("w000001.txt"),
                                     date));
        tree.addChild(top,
                      TNodeData(QStringLiteral("Omgevingsloket"), QStringLiteral("Aanvragen en besluiten"),
                                QStringLiteral("https://omgevingswet.overheid.nl"), date));
        tree.setExpanded(top, true);
        if (!VTSaveToFile(tree, collectionFile, error))
            return false;
    }
    const QString menuFile = folder + QStringLiteral("/menuacces.dat");
    TLinkTree web(TLinkTree::Kind::WebIndex);
    // An existing index is read instead of rebuilt, since the text form further down is made from
    // this tree and may be absent on its own.
    const bool haveIndex = QFileInfo::exists(menuFile);
    if (haveIndex) {
        VTLoadFromFile(web, menuFile);
    } else {
        VTNavWebmenuBuild(web, projectText, webRoot, prnr, themes, date);
        TVTNode* top = web.firstNode();
        web.setCheckState(top, checkstate::Checked);
        // The menus are the children of the top node and the themes the children of a menu. The
        // web user is added before the themes are checked, so the inner loop meets that node as
        // well and passes over it by its leading dot. Themes under an unchecked menu stay as the
        // wizard left them.
        for (TVTNode* menu = top->firstChild(); menu; menu = menu->nextSibling()) {
            const QString title = menu->data.fields[kFieldTitle];
            if (title == QLatin1String("Ingekomen"))
                web.addChild(menu,
                             TNodeData(QLatin1Char('.') + QString::fromLatin1(kDemoWebUser),
                                       QStringLiteral("webuser"),
                                       QLatin1Char('.') + QString::fromLatin1(kDemoWebUser), date),
                             0);
            // The register items' themes go on the site; the wizard leaves
            // them unchecked.
            if (menu->checked())
                for (TVTNode* theme = menu->firstChild(); theme; theme = theme->nextSibling())
                    if (!theme->data.fields[kFieldTitle].startsWith(QLatin1Char('.')))
                        web.setCheckState(theme, checkstate::Checked);
            web.setExpanded(menu, true);
        }
        if (!VTSaveToFile(web, menuFile, error))
            return false;
    }
    const QString menuText = folder + QStringLiteral("/menuacces.txt");
    // The tests run from left to right, so an empty tree writes no text file and does not count as
    // an error.
    if (!QFileInfo::exists(menuText) && !web.isEmpty() &&
        !SaveLinesToFile(menuText, VTnavMenuAccesLines(web))) {
        if (error)
            *error = QStringLiteral("Niet opgeslagen: ") + menuText;
        return false;
    }
    return true;
}

bool WriteDemoUploadList(const TProgramSettings& settings, const QString& textFolder,
                         const QString& publFolder, const QString& templatesFolder,
                         const QString& projectText, const QString& serverFolder, QString* error)
{
    // the folders in the programs' own form: drive K: and backslashes
    const QString publ = JoinPath(JoinPath(publFolder, projectText), QString());
    // The name is appended without a delimiter in between, so publ has to end in one; joining it
    // with an empty part serves that purpose.
    const QString listFile = publ + QStringLiteral("PublRemote.ini");
    if (QFileInfo::exists(LocalPath(listFile)))
        return true;
    TLinkTree tree(TLinkTree::Kind::WebIndex);
    tree.setNodeContext(settings);
    const QString menuFile = JoinPath(JoinPath(textFolder, projectText), QStringLiteral("menuacces.dat"));
    if (!VTLoadFromFile(tree, menuFile) || tree.isEmpty()) {
        if (error)
            *error = QStringLiteral("Geen webindex: ") + menuFile;
        return false;
    }
    TUploadList list;
    // The run gets plain pointers to tree and list. Both are declared before it and so outlive it.
    TProjectPublishRun run;
    run.nav.tree = &tree;
    run.nav.localWebFolder = publ;
    run.nav.templatesFolder = JoinPath(templatesFolder, QString());
    run.nav.publFolder = publ;
    // "2401 Brug Noord" is split into "2401" here and "Brug Noord" on the next line; a text
    // without a space leaves the description empty.
    run.nav.prnr = projectText.section(QLatin1Char(' '), 0, 0);
    run.nav.projectDescription = projectText.section(QLatin1Char(' '), 1);
    // The run fills this list, so it has to come before the save below. A run that returns 0
    // counts as a failure, and then no list file is written.
    run.nav.upload = &list;
    // the theme pages need the registers' grid: the demo hands over the rest
    if (ProjectToUploadList(run) == 0 ||
        !list.UploadListSaveTo(listFile, QStringLiteral("tavo"), run.nav.prnr, serverFolder)) {
        if (error)
            *error = QStringLiteral("Geen uploadlijst geschreven: ") + listFile;
        return false;
    }
    return true;
}

} // namespace tavo
