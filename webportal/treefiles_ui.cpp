// The file commands of the two link trees: opening a collection or a web
// index by the file's extension, saving the collection under another name
// and saving the web index together with its web menu and the project's
// password list; and the item editor's "today" date.

#include "webportal/treepanels_ui.h"

#include "database/streams.h"
#include "foundation/files.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/pathgetters.h"
#include "webportal/linkroutines.h"
#include "webportal/linktreedocument.h"
#include "webportal/linktreeservices.h"
#include "webportal/rsswriter.h"
#include "webportal/treefiles.h"
#include "webportal/treeimports.h"
#include "webportal/webmenus.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTableWidget>
#include <QTreeView>

namespace tavo {

namespace {

// Keeps the trailing separator and accepts either kind, because qMax takes the later of the two
// positions: "C:\docs\a.dat" gives "C:\docs\". A name without a separator gives -1 twice and so an
// empty string.
QString folderOf(const QString& file)
{
    const qsizetype cut = qMax(file.lastIndexOf(u'\\'), file.lastIndexOf(u'/'));
    return cut < 0 ? QString() : file.left(cut + 1);
}

// A file that could not be written, with the reason.
void sayNotSaved(const QString& file, const QString& error)
{
    ShowMessage(QStringLiteral("NIET OPGESLAGEN: ") + file + QStringLiteral("\r\n") + error);
}

// The suffixes offered here are the ones openTreeFile accepts; a type added to the filter also
// needs a branch there, or the picked file is refused as an unknown format.
const QString kTreeOpenFilter =
    QStringLiteral("Tavo Tree (*.dat)|*.dat|XML (*.xml)|*.xml|Tekst (*.txt)|*.txt");

} // namespace

// Called from buildCollectionCommands, so these commands land at the place in the popup where that
// method calls it. The name VTnewsFileSaveAs is looked up again after an open or a save to put the
// file in its tooltip; renaming it silently loses that.
void TTreePanels::buildCollectionFileCommands(Side& s)
{
    addCommand(
        s, QStringLiteral("VTnewsFileOpen"), QStringLiteral("&Open Collectie"),
        QStringLiteral("Open Collectie|Collectie van het project of een ander collectiebestand openen"), {},
        [this] { VTnewsFileOpenExecute(); });
    addCommand(s, QStringLiteral("VTnewsFileOpen2"), QStringLiteral("&Open Collectie..."),
               QStringLiteral("Open Collectie|Collectiebestand openen uit de projectmap"), {},
               [this] { VTnewsFileOpen2Execute(); });
    addCommand(s, QStringLiteral("VTnewsFileSaveAs"), QStringLiteral("Bewaar Collectie &Als..."),
               QStringLiteral("Save As|Collectie opslaan onder een andere naam (.dat of .xml)"), {},
               [this] { VTnewsFileSaveAsExecute(); });
}

// The item editor's popup: today's date (one command for both editors) and
// the item dialog.
void TTreePanels::addEditorCommands(QTableWidget* grid)
{
    // The action is made with the first editor that is built and is then shared with the other
    // one. It doesn't know which grid it was called from; VTPopupSetDateToNowClick decides that by
    // the open pane.
    if (!m_editorToday) {
        m_editorToday = new QAction(QStringLiteral("Datum van vandaag"), grid);
        m_editorToday->setObjectName(QStringLiteral("VTGridSetDateToNow"));
        m_editorToday->setToolTip(QStringLiteral("Zet datum van item op vandaag"));
        m_editorToday->setStatusTip(m_editorToday->toolTip());
        QObject::connect(m_editorToday, &QAction::triggered, m_editorToday,
                         [this] { VTPopupSetDateToNowClick(); });
    }
    // With this policy Qt builds the grid's context menu from the actions added to it, so the
    // order of the addAction calls is the order in the menu.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->addAction(m_editorToday);
    if (QAction* edit = Command(QStringLiteral("ActionVTedit")))
        grid->addAction(edit);
}

void TTreePanels::buildWebIndexFileCommands(Side& s)
{
    addCommand(s, QStringLiteral("VTnavFileOpen"), QStringLiteral("Open Webmenu Sjablooncollectie"),
               QStringLiteral("Open Webmenu|Webmenu openen uit de websjablonen"), {},
               [this] { VTnavFileOpenExecute(); });
}

// ---- opening ----

void TTreePanels::VTnewsFileOpen2BeforeExecute()
{
    // Handed to VTnewsFileOpen2Execute through the member, which reads it right after this call as
    // the folder the dialog starts in.
    m_newsOpenFolder = paths().GetRootSearch();
}

void TTreePanels::VTnewsFileOpenBeforeExecute()
{
    // The project's own collection first, so the dialog opens over it; a
    // project without one keeps what is shown.
    const QString file = projectTextFolderFile(QStringLiteral("project.dat"));
    // An empty name means there is no project folder. The existence test matters because loadTree
    // would empty the tree for a missing file. VTnewsAutoload still asks about unsaved edits and
    // may leave the tree as it is.
    if (!file.isEmpty() && LocalFileExists(file))
        VTnewsAutoload(file);
}

void TTreePanels::VTnewsFileOpenExecute()
{
    VTnewsFileOpenBeforeExecute();
    FileDialogRequest request;
    request.caption = QStringLiteral("Open Collectie");
    const QString current = Collection().FileName;
    // The dialog starts beside the collection now open, which may be the project's own that was
    // loaded a moment ago, and otherwise in the project's search folder.
    request.initialDir = current.isEmpty() ? paths().GetRootSearch() : folderOf(current);
    request.filter = kTreeOpenFilter;
    const QString file = CurrentUserInteraction().OpenFileName(request);
    if (!file.isEmpty())
        VTnewsFileOpenAccept(file);
}

void TTreePanels::VTnewsFileOpen2Execute()
{
    VTnewsFileOpen2BeforeExecute();
    FileDialogRequest request;
    request.caption = QStringLiteral("Open Collectie");
    request.initialDir = m_newsOpenFolder;
    request.filter = kTreeOpenFilter;
    const QString file = CurrentUserInteraction().OpenFileName(request);
    if (file.isEmpty())
        return;
    VTnewsFileOpenAccept(file);
    // Sets every alignment back after the open; the plain open command doesn't do this and keeps
    // the alignments the file brought.
    VTSetVerticalAlignment(Collection().tree, kDefaultNodeAlignment);
}

// Reads a tree XML file in front of the tree's nodes, which stay. The
// geographic values of the last item go to rows 4 and 5 of the editor.
bool TTreePanels::VTtavoOpenXMLFile(PortalTree tree, const QString& file)
{
    TLinkTreeDocument& doc = Document(tree);
    // The file is read into a tree of its own first, of the same kind as the target. A text that
    // is no tree XML therefore fails before the shown tree has been touched.
    TLinkTree read(doc.tree.kind());
    QList<TTreeXmlValues> extra;
    QString error;
    if (file.isEmpty() || !VTLoadFromXmlFile(read, file, &error, &extra)) {
        ShowTimedMessage(error.isEmpty() ? QStringLiteral("Niet gevonden:") + file : error);
        return false;
    }
    // The first node goes before the present first node, and each later one after the copy made
    // just before it, which keeps the file's order: A and B read into a tree of X and Y give A, B,
    // X, Y.
    TVTNode* place = nullptr;
    TAttachMode mode = TAttachMode::InsertBefore;
    for (TVTNode* n = read.firstNode(); n; n = n->nextSibling()) {
        place = VTCopyNodeTo(doc.tree, n, place ? place : doc.tree.firstNode(), mode);
        mode = TAttachMode::InsertAfter;
    }
    if (!extra.isEmpty()) {
        SetGridRow(tree, 4, extra.last().geolat);
        SetGridRow(tree, 5, extra.last().geolng);
    }
    syncView(tree);
    return true;
}

// A ".dat" file replaces the tree; a ".xml" or ".txt" file is read into it
// (in front, or under the focused item) and the result carries the file's
// name. All three ask first when the tree holds unsaved edits.
bool TTreePanels::openTreeFile(PortalTree tree, const QString& file)
{
    // The order of the tests is deliberate: the suffix is checked before the question about
    // unsaved edits, so an unusable file never makes the user save or drop anything. On success
    // the tree has the file's name and counts as unchanged; on a false return the name is left
    // alone.
    TLinkTreeDocument& doc = Document(tree);
    const QString suffix = TreeFileExt(file);
    if (suffix != u".dat" && suffix != u".xml" && suffix != u".txt") {
        status(QStringLiteral("Onbekend formaat: ") + file);
        return false;
    }
    const bool may = tree == PortalTree::Collection ? CheckVTnewsSavedAct() : CheckVTnavSavedAct();
    if (!may)
        return false;
    if (suffix == u".dat") {
        // loadTree treats a missing file as a new, empty tree. Testing here keeps the tree and its
        // editor as they are when the chosen file has gone.
        if (!LocalFileExists(file)) {
            ShowTimedMessage(QStringLiteral("Niet gevonden:") + file);
            return false;
        }
        clearEditor(tree);
        loadTree(tree, file);
    } else if (suffix == u".xml") {
        if (!VTtavoOpenXMLFile(tree, file))
            return false;
    } else {
        QString error;
        if (!VTTavoLoadFromTxtFile(file, doc.tree, TAttachMode::AddChildLast, doc.tree.focusedNode(),
                                   RssNowRFC822(), &error)) {
            ShowTimedMessage(error);
            return false;
        }
        syncView(tree);
    }
    // For a ".dat" file loadTree has already set both values; the other two branches need them
    // here, since their insertions can have marked the tree as changed.
    doc.FileName = file;
    doc.HasChanged = false;
    setViewToolTip(side(tree), file);
    return true;
}

bool TTreePanels::VTnewsFileOpenAccept(const QString& file)
{
    // The collection pane is brought forward whether or not the open succeeded; the return value
    // tells the two apart.
    const bool opened = openTreeFile(PortalTree::Collection, file);
    if (opened)
        if (QAction* saveAs = Command(QStringLiteral("VTnewsFileSaveAs")))
            saveAs->setToolTip(QStringLiteral("Save ") + file);
    setNavPanel(kCollectionPanel);
    return opened;
}

void TTreePanels::VTnavFileOpenExecute()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Open Webmenu Sjablooncollectie");
    request.initialDir = paths().GetRootTemplatesWww();
    request.filter = kTreeOpenFilter;
    const QString file = CurrentUserInteraction().OpenFileName(request);
    if (!file.isEmpty())
        VTnavFileOpenAccept(file);
}

bool TTreePanels::VTnavFileOpenAccept(const QString& file)
{
    const bool opened = openTreeFile(PortalTree::WebIndex, file);
    setNavPanel(kWebIndexPanel);
    VTSetVerticalAlignment(WebIndex().tree, kDefaultNodeAlignment);
    return opened;
}

// ---- saving ----

void TTreePanels::VTnewsFileSaveAsExecute()
{
    const QString current = Collection().FileName;
    FileDialogRequest request;
    request.caption = QStringLiteral("Bewaar Collectie Als");
    request.fileName = current;
    // The folder of the current file is proposed while that file still exists; a name that was
    // only set, and never saved, falls back to the project's search folder.
    request.initialDir =
        !current.isEmpty() && LocalFileExists(current) ? folderOf(current) : paths().GetRootSearch();
    request.filter = QStringLiteral("Tavo Tree (*.dat)|*.dat|XML (*.xml)|*.xml");
    request.defaultExt = QStringLiteral("dat");
    const QString file = CurrentUserInteraction().SaveFileName(request);
    if (!file.isEmpty())
        VTnewsFileSaveAsAccept(file);
}

bool TTreePanels::VTnewsFileSaveAsAccept(const QString& file)
{
    status(QStringLiteral("Save Current Tree as..."));
    status(QStringLiteral("Saving Current Tree as:") + file);
    // Refused before anything is written. The filter has no text format, but a name typed by hand
    // can still carry any suffix.
    const QString suffix = TreeFileExt(file);
    if (suffix != u".dat" && suffix != u".xml") {
        ShowTimedMessage(QStringLiteral("Unknown format could not be saved\r\n%1").arg(file));
        return false;
    }
    TLinkTreeDocument& doc = Collection();
    QString error;
    const bool saved = doc.SaveAs(file, &error);
    if (suffix == u".xml")
        status((saved ? QStringLiteral("Collectie opgeslagen als:") : QStringLiteral("NIET OPGESLAGEN:")) +
               file);
    if (!saved) {
        sayNotSaved(file, error);
        return false;
    }
    setViewToolTip(side(PortalTree::Collection), file);
    if (QAction* saveAs = Command(QStringLiteral("VTnewsFileSaveAs")))
        saveAs->setToolTip(QStringLiteral("Save ") + file);
    return true;
}

void TTreePanels::VTnavFileSaveExecute()
{
    // The web menu is the current project's: the grid follows it.
    if (m_streams && !m_streams->IsOnlyThisPrnr())
        m_streams->ActionOnlyThisPrnr();
    FileDialogRequest request;
    request.caption = QStringLiteral("Webmenu opslaan");
    request.initialDir = paths().GetRootSearch();
    request.fileName = QStringLiteral("menuacces.dat");
    request.filter = QStringLiteral("Tavo Tree (*.dat)|*.dat|Alle bestanden|*.*");
    request.defaultExt = QStringLiteral("dat");
    const QString file = CurrentUserInteraction().SaveFileName(request);
    if (!file.isEmpty())
        VTnavFileSaveAccept(file);
}

bool TTreePanels::VTnavFileSaveAccept(const QString& file)
{
    status(QStringLiteral("Save Current Webmenu as..."));
    status(QStringLiteral("Saving Current Webmenu as:") + file);
    TLinkTreeDocument& doc = WebIndex();
    // The selection is set to the checked items before the menu text is made from the tree, and
    // syncView then shows that selection in the view. This replaces what the user had selected.
    VTSelectChecked(doc.tree);
    syncView(PortalTree::WebIndex);
    const QString menuFile = projectTextFolderFile(QStringLiteral("menuacces.txt"));
    // The menu text goes to the project's folder, not to the picked file, and is written first; it
    // has already been dealt with when saving the tree below fails. The lambda counts a closed
    // question as a no.
    if (!menuFile.isEmpty()) {
        QString said;
        tavo::VTnav2MenuAccesTxt(
            doc.tree, menuFile,
            [](const QString& q) { return MessageDlg(q, MsgDlgType::mtCustom, mbYesNo) == mrYes; }, &said);
        status(said);
    }
    // With any suffix but ".dat" the work ends here: neither the tree file nor the password file
    // is written.
    if (TreeFileExt(file) != u".dat")
        return true;
    QString error;
    if (!doc.SaveAs(file, &error)) {
        sayNotSaved(file, error);
        return false;
    }
    setViewToolTip(side(PortalTree::WebIndex), file);
    if (QAction* save = Command(QStringLiteral("VTnavFileSave")))
        save->setToolTip(QStringLiteral("Save ") + file);
    const QStringList& passwords = ProjectPasswordList();
    const QString htpasswd = ProjectHtpasswdFile(paths());
    // Reached after the tree file has been saved. An empty list leaves an existing password file
    // as it was; otherwise the file gets one entry per line, each ended by a line feed, the last
    // one too.
    if (!passwords.isEmpty() && !htpasswd.isEmpty()) {
        QByteArray bytes;
        for (const QString& line : passwords)
            bytes += line.toUtf8() + '\n';
        if (!SaveBytesToFile(htpasswd, bytes, &error)) {
            sayNotSaved(htpasswd, error);
            return false;
        }
    }
    return true;
}

// ---- item editor ----

void TTreePanels::VTPopupSetDateToNowClick()
{
    // Without an open tree pane the date goes to the collection's editor. Row 3 is the date row.
    const PortalTree tree = ActiveTree().value_or(PortalTree::Collection);
    SetGridRow(tree, 3, RssNowRFC822());
    // The focused item takes it at once, as leaving the editor would.
    if (Document(tree).tree.focusedNode())
        StringGridLeave(tree);
}

} // namespace tavo
