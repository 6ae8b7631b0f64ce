// The project folders through the main window: the folder a document of the
// current record goes to (with the correspondent's subfolder), the folder
// panel's Alt-click preview and its commands.

#include "mainwindow/folderpanel_ui.h"
#include "mainwindow/formpindexfixture.h"
#include "support/webclick.h"

#include "database/recordpanel_ui.h"
#include "mainwindow/documentnames.h"
#include "settings/globals.h"

#include <QAction>
#include <QComboBox>
#include <QListView>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>
#include <QToolButton>

using namespace tavo;
using tavotest::FormPIndexTest;
using tavotest::kProject1;
using tavotest::saveScreenshot;

namespace {

using FolderTest = FormPIndexTest;

TEST_F(FolderTest, ADocumentGoesToTheCorrespondentsSubfolderWhenThereIsOne)
{
    ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/Ingekomen/" + kProject1 + "/Gemeente"));
    auto form = openWindow();
    Dataset& ds = module->QueryTavo;
    const QString project = "K:\\Ingekomen\\" + kProject1 + "\\";
    const struct
    {
        int row;
        QString folder;
    } rows[] = {
        {1, project + "Gemeente\\"}, // aan = Gemeente, a folder of that name exists
        {2, project},                // aan = Constructeur, none
    };
    for (const auto& r : rows) {
        ds.SetRecNo(r.row);
        QApplication::processEvents();
        const QString subdir = form->ProjectSubdir("1001");
        EXPECT_EQ(QDir(LocalPath(subdir)).canonicalPath(), QDir(LocalPath(r.folder)).canonicalPath())
            << r.row << " " << subdir.toStdString();
        // The document names take the same route.
        const QString name = form->DocumentNames()->GetCurrentDocFilename("Brief");
        EXPECT_EQ(QDir(LocalPath(QFileInfo(LocalPath(name)).path())).canonicalPath(),
                  QDir(LocalPath(r.folder)).canonicalPath())
            << r.row << " " << name.toStdString();
    }
    // The publication copy: the project's publication folder.
    EXPECT_TRUE(form->ProjectStreamSubdir("K:\\Publ", "1001").contains("Publ\\" + kProject1))
        << form->ProjectStreamSubdir("K:\\Publ", "1001").toStdString();
}

// The folder pane is made when first shown; it then shows what it was asked
// while hidden: the user's folder source, the folder that source gives for
// the project chosen meanwhile, and the folders shown before in its list.
TEST_F(FolderTest, TheFolderPaneMadeWhenFirstShownShowsWhatItWasAskedWhileHidden)
{
    auto form = openWindow();
    EXPECT_EQ(form->findChild<TFolderPanel*>(), nullptr) << "made at start";
    // The window's first activation empties the source box, as every return
    // does; the user's settings then choose the source again (the first item).
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(tavotest::waitUntil([&] { return QApplication::activeWindow() == form.get(); }));
    QApplication::processEvents();
    form->ProgramStateInit();
    form->ThisUserIniReadAndProces(ProgramSettings().ThisUser.Get().UserIniFilename);
    form->ProjectSelectedOK(tavotest::kProject2);
    form->findChild<QAction*>("ActionShowFolders")->trigger();
    auto* panel = form->findChild<TFolderPanel*>("FolderPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // Laid out as it shows: the list takes the pane's height.
    EXPECT_GT(panel->RzShellListFolders->height(), 4 * panel->CmbBoxFolderSource->height());
    EXPECT_EQ(panel->CmbBoxFolderSource->currentText(), "Projectmappen");
    const auto canonical = [](const QString& path) { return QDir(LocalPath(path)).canonicalPath(); };
    const QString index = sandbox.tavodrive() + "/Index/";
    EXPECT_EQ(canonical(panel->SelectedFolder()), canonical(index + tavotest::kProject2))
        << panel->SelectedFolder().toStdString();
    EXPECT_EQ(canonical(panel->ListFolder()), canonical(index + tavotest::kProject2));
    QStringList asked;
    for (int i = 0; i < panel->RzShellComboFolders->count(); ++i)
        asked << canonical(panel->RzShellComboFolders->itemText(i));
    EXPECT_EQ(asked, (QStringList{canonical(index + kProject1), canonical(index + tavotest::kProject2)}));
    EXPECT_NE(panel->findChild<QToolButton*>("BtnShowGallery"), nullptr);
    saveScreenshot(*form, "folder-pane-first-shown");
    closeWindow(form);
}

TEST_F(FolderTest, AltClickOnTheFolderListPreviewsAPage)
{
    const QString index = sandbox.tavodrive() + "/Index/" + kProject1;
    sandbox.writeFile("Tavodrive/Index/" + kProject1 + "/overzicht.html", "<p>Overzicht van het project</p>");
    auto form = openWindow();
    form->findChild<QAction*>("ActionShowFolders")->trigger();
    EXPECT_EQ(form->findChild<QToolBox*>("AdvNavBar1")->currentIndex(), 3);
    auto* panel = form->Folders();
    panel->CmbBoxFolderSource->setCurrentIndex(0); // Projectmappen: the project's index folder
    QListView* list = panel->RzShellListFolders;
    QModelIndex entry;
    for (int i = 0; i < 100 && !entry.isValid(); ++i) {
        QTest::qWait(20); // the folder model reads the folder in the background
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row)
            if (list->model()->index(row, 0, root).data().toString() == "overzicht.html")
                entry = list->model()->index(row, 0, root);
    }
    ASSERT_TRUE(entry.isValid()) << panel->ListFolder().toStdString();
    const QPoint at = list->visualRect(entry).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(form->findChild<QTabWidget*>("PageControlMain")->currentIndex(), 0)
        << "a plain click previews nothing";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::AltModifier, at);
    QApplication::processEvents();
    EXPECT_EQ(form->findChild<QTabWidget*>("PageControlMain")->currentIndex(), 1);
    // the browser page is told to show the file (its address box holds it)
    EXPECT_TRUE(form->BrowserPage().UrlBox()->currentText().endsWith("overzicht.html"))
        << form->BrowserPage().UrlBox()->currentText().toStdString();
    EXPECT_TRUE(form->StatusText().endsWith("overzicht.html")) << form->StatusText().toStdString();
    // The page in the browser, once the engine has loaded it.
    TWebBrowser* browser = form->BrowserPage().View();
    QString text;
    EXPECT_TRUE(tavotest::waitUntil([&] {
        browser->ExecuteJavaScript("document.body ? document.body.innerText : ''",
                                   [&](const QVariant& r) { text = r.toString(); });
        QTest::qWait(50);
        return text.contains("Overzicht van het project");
    })) << browser->URL().toStdString();
    EXPECT_EQ(QDir(index).canonicalPath(), QDir(panel->ListFolder()).canonicalPath());
}

// Files dragged from another program over the folder list name the drag in
// the caption; dropped, they are copied into the shown folder, and a file of
// the same name there is kept as it was, which the user is told.
TEST_F(FolderTest, FilesDroppedOnTheFolderListAreCopiedWithoutReplacing)
{
    const QString index = sandbox.tavodrive() + "/Index/" + kProject1;
    sandbox.writeFile("Tavodrive/Index/" + kProject1 + "/bestaand.txt", "oud");
    const QString fresh = sandbox.writeFile("elders/nieuw.txt", "nieuw");
    const QString same = sandbox.writeFile("elders/bestaand.txt", "vervanger");
    auto form = openWindow();
    form->findChild<QAction*>("ActionShowFolders")->trigger();
    auto* panel = form->findChild<TFolderPanel*>("FolderPanel");
    panel->CmbBoxFolderSource->setCurrentIndex(0);
    QListView* list = panel->RzShellListFolders;
    ASSERT_TRUE(tavotest::waitUntil([&] { return list->model()->rowCount(list->rootIndex()) > 0; }));

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(fresh), QUrl::fromLocalFile(same)});
    const QPoint below(5, list->viewport()->height() - 5); // no entry there: the shown folder
    QDragEnterEvent enter(below, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    EXPECT_EQ(form->windowTitle(), "SenderRzShellListFolders,Source:");
    EXPECT_EQ(form->StatusText(), "Dragging");
    QDragMoveEvent move(below, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    ASSERT_TRUE(move.isAccepted());
    ui.Clear();
    QDropEvent drop(below, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    EXPECT_EQ(readFile(index + "/nieuw.txt"), "nieuw");
    EXPECT_EQ(readFile(index + "/bestaand.txt"), "oud");
    EXPECT_TRUE(QFile::exists(fresh)) << "a copy leaves the original";
    ASSERT_EQ(ui.MessageTexts().size(), 1) << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(ui.MessageTexts().first().startsWith("Niet gekopieerd, bestaat al in "));
    EXPECT_TRUE(ui.MessageTexts().first().endsWith(": bestaand.txt"))
        << ui.MessageTexts().first().toStdString();

    // Dropped again, a file already copied is named too; nothing new is copied.
    ui.Clear();
    QDragEnterEvent enterAgain(below, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enterAgain);
    QDragMoveEvent moveAgain(below, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &moveAgain);
    QDropEvent again(below, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &again);
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(ui.MessageTexts().first().endsWith(": nieuw.txt, bestaand.txt"))
        << ui.MessageTexts().first().toStdString();
}

TEST_F(FolderTest, CreateMyProjectsAsksAndCreatesOrSaysItExists)
{
    auto form = openWindow();
    const QString mine = sandbox.root() + "/Mijn Projecten/2024";
    ProgramSettings().ThisUser.Edit()->MyProjects = mine;
    ui.Clear();
    ui.AnswerMessage(mrYes);
    form->findChild<QAction*>("ActionMyProjectsFolderCreate")->trigger();
    EXPECT_TRUE(QFileInfo(mine).isDir());
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_EQ(ui.MessageTexts().first(), "Map \"" + mine + "\" aanmaken ?");

    ui.Clear();
    form->findChild<QAction*>("ActionMyProjectsFolderCreate")->trigger();
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Map \"" + mine + "\" bestaat al"});
}

} // namespace
