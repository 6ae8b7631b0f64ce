/*
 * Builds two small project trees on disk and checks which folder the stream folder functions and
 * the folder panel choose from them. The fixture registers the trees as clouds 0 and 1 in the
 * shared ProgramSettings(), with project 1010 only in the first and 3030 only in the second, so
 * the folder returned tells which cloud was asked. The tests then go from a correspondent's
 * subfolder, through a project's folder and the numbered folder sources, to the panel that puts
 * those sources in a combo box. Paths are mostly compared in canonical form, because the functions
 * may return drive-letter paths.
 */
#include "mainwindow/streamfolders.h"

#include "mainwindow/folderpanel_ui.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/clouds.h"
#include "settings/currentproject.h"
#include "settings/globals.h"
#include "settings/settingsobjects.h"
#include "support/sandbox.h"
#include "support/screenshot.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListView>

using namespace tavo;

namespace {

class StreamFoldersTest : public tavotest::SandboxTest
{
protected:
    void SetUp() override
    {
        archive = sandbox.root() + "/Archief";
        mk(sandbox.tavodrive() + "/Tekst/1010 Nieuw/Gemeente");
        mk(sandbox.tavodrive() + "/Ingekomen/1010 Nieuw");
        // The upper-case TEKST and ADVISEUR are deliberate: the tests ask for "Tekst" and
        // "adviseur", so on a case-sensitive file system only a lookup that ignores case finds
        // them.
        mk(archive + "/TEKST/3030 Oud werk/ADVISEUR");
        TProgramSettings& g = ProgramSettings();
        g.MyClouds.Init();
        ASSERT_TRUE(g.MyClouds.Mycloud[0].FromString("Local;k:;K:;\\#STREAM#\\#PRNR#;10;X"));
        // The array position is the cloud index that the tests use as cloudIndex, Storage() and
        // the argument of storageChanged.
        ASSERT_TRUE(g.MyClouds.Mycloud[1].FromString("Archive;" + archive + ";L:;\\#STREAM#\\#PRNR#;19;X"));
    }
    // A failed ASSERT returns from this helper only, so the calling test records the failure but
    // runs on.
    static void mk(const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }
    // canonicalFilePath() gives an empty string for a path that does not exist, so the expected
    // folder must be created first; otherwise two missing paths would compare as equal.
    static QString canon(const QString& path) { return QFileInfo(LocalPath(path)).canonicalFilePath(); }
    QString archive;
};

TEST_F(StreamFoldersTest, CorrespondentSubfolderIsFoundInAnyLetterCase)
{
    const QString folder = sandbox.tavodrive() + "/Tekst/1010 Nieuw";
    struct Case
    {
        QString aan;
        QString expected;
    };
    // A match returns the spelling on disk with a slash added: " GEMEENTE " gives ".../1010
    // Nieuw/Gemeente/". Anything else returns the folder unchanged, without that slash. "../1010
    // Nieuw" and "Gemeente/.." do lead to an existing directory, so checking for existence alone
    // would not refuse them.
    const Case cases[] = {
        {"Gemeente", folder + "/Gemeente/"},
        {"gemeente", folder + "/Gemeente/"},
        {" GEMEENTE ", folder + "/Gemeente/"},
        {"", folder},
        {"Onbekend", folder},
        {"..", folder},
        {".", folder},
        {"../1010 Nieuw", folder},
        {"Gemeente/..", folder},
        {"a\\b", folder},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CorrespondentSubdir(folder, c.aan), c.expected) << c.aan.toStdString();
    EXPECT_EQ(CorrespondentSubdir(QString(), "Gemeente"), QString());
}

TEST_F(StreamFoldersTest, ProjectSubdirAsksTheCurrentCloud)
{
    TStreamFolderState state;
    state.tabname = "Uitgegaan";
    state.stream = "Tekst";
    state.prnr = "3030";
    state.cloudIndex = 1;
    state.aan = "adviseur";
    // The bare number "3030" has to find the directory "3030 Oud werk".
    const QString result = ProjectSubdirOf(state, ProgramSettings(), "3030");
    EXPECT_EQ(canon(result), canon(archive + "/TEKST/3030 Oud werk/ADVISEUR"));
    EXPECT_TRUE(result.endsWith('\\') || result.endsWith('/'));

    state.aan = "niemand";
    EXPECT_EQ(canon(ProjectSubdirOf(state, ProgramSettings(), "3030")),
              canon(archive + "/TEKST/3030 Oud werk"));
}

TEST_F(StreamFoldersTest, FolderSourceHasTenItemsInOrder)
{
    const QStringList items = FolderSourceItems();
    // Must be an ASSERT, since items[6] below needs a list that long. The positions count as well:
    // callers pass them as numbers, such as 8 for the photo folder.
    ASSERT_EQ(items.size(), kFolderSourceCount);
    EXPECT_EQ(items.first(), "Projectmappen");
    EXPECT_EQ(items[6], "Mijn Tavoport");
    EXPECT_EQ(items.last(), "Werk");
}

TEST_F(StreamFoldersTest, FotoAndWerkFolderOfTheProject)
{
    mk(sandbox.tavodrive() + "/foto/1010 Nieuw");
    mk(sandbox.tavodrive() + "/WERK/1010");
    TUserSettings user;
    TCurrentProject project(user, ProgramSettings().MyClouds);
    project.SetStream("Tekst");
    project.SetProject("1010 Nieuw");
    EXPECT_EQ(canon(FolderSourceFolder(8, project, ProgramSettings())),
              canon(sandbox.tavodrive() + "/foto/1010 Nieuw"));
    project.SetProject("9999");
    EXPECT_EQ(FolderSourceFolder(9, project, ProgramSettings()), QString());
}

// "Projectmappen" asks the current project for the stream folder: a project
// found only on another cloud moves the project there, and that is told.
TEST_F(StreamFoldersTest, TheProjectFolderItemTellsAMoveToAnotherCloud)
{
    // The fixture's clouds are the run's; the project's own settings are younger.
    TMyclouds& clouds = ProgramSettings().MyClouds;
    TProgramSettings settings;
    settings.ThisSystem.Edit()->IndexRoot = "K:\\Tekst\\";
    TCurrentProject project(settings.ThisUser, clouds);
    project.SetStream("Tekst");
    project.SetProject("3030 Oud werk");
    QList<int> moves;
    // Connected after SetStream and SetProject, so the list holds only moves told during the
    // FolderSourceFolder call.
    QObject::connect(&project, &TCurrentProject::storageChanged, [&moves](int index) { moves << index; });
    EXPECT_EQ(canon(FolderSourceFolder(0, project, settings)), canon(archive + "/TEKST/3030 Oud werk"));
    EXPECT_EQ(moves, QList<int>{1});
    EXPECT_EQ(project.Storage(), 1);
}

TEST_F(StreamFoldersTest, MyProjectsFolder)
{
    const QString existing = sandbox.root() + "/Bestaat";
    mk(existing);
    {
        ScriptedUserInteraction ui;
        EXPECT_FALSE(MyProjectsFolderCreate(existing, ui));
        EXPECT_EQ(ui.MessageTexts(), QStringList{"Map \"" + existing + "\" bestaat al"});
    }
    // The parent "Nieuw" does not exist either, so answering Yes has to create both levels.
    const QString fresh = sandbox.root() + "/Nieuw/Mijn Projecten";
    {
        ScriptedUserInteraction ui;
        ui.AnswerMessage(mrNo);
        EXPECT_FALSE(MyProjectsFolderCreate(fresh, ui));
        EXPECT_FALSE(QFileInfo(fresh).exists());
        EXPECT_EQ(ui.MessageTexts(), QStringList{"Map \"" + fresh + "\" aanmaken ?"});
    }
    {
        ScriptedUserInteraction ui;
        ui.AnswerMessage(mrYes);
        EXPECT_TRUE(MyProjectsFolderCreate(fresh, ui));
        EXPECT_TRUE(QFileInfo(fresh).isDir());
    }
}

TEST_F(StreamFoldersTest, FolderPanelShowsTheChosenFolder)
{
    TCurrentProject project(ProgramSettings().ThisUser, ProgramSettings().MyClouds);
    TFolderPanel panel(project, ProgramSettings());
    panel.resize(260, 400);
    ASSERT_EQ(panel.CmbBoxFolderSource->count(), kFolderSourceCount);
    EXPECT_EQ(panel.CmbBoxFolderSource->currentIndex(), -1);
    mk(sandbox.tavodrive() + "/foto/1010 Nieuw");
    // Set after the panel was built, so the panel must look up the project when an item is chosen,
    // not at construction.
    ProgramSettings().ThisUser.Edit()->MyLastProject = "1010 Nieuw";
    panel.CmbBoxFolderSource->setCurrentIndex(8);
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyFolderindex, 8);
    EXPECT_EQ(canon(panel.SelectedFolder()), canon(sandbox.tavodrive() + "/foto/1010 Nieuw"));
    EXPECT_EQ(canon(panel.ListFolder()), canon(sandbox.tavodrive() + "/foto/1010 Nieuw"));
    // A missing folder stays the selected one, while ListFolder() turns empty and the rows the
    // view falls back to are hidden.
    panel.SelectFolder("/bestaat/niet");
    EXPECT_EQ(panel.SelectedFolder(), "/bestaat/niet");
    EXPECT_TRUE(panel.ListFolder().isEmpty());
    const QAbstractItemModel* model = panel.RzShellListFolders->model();
    // Without at least one row the loop below would pass without checking anything.
    ASSERT_GT(model->rowCount(panel.RzShellListFolders->rootIndex()), 0); // the file system's root is there
    for (int row = 0; row < model->rowCount(panel.RzShellListFolders->rootIndex()); ++row)
        EXPECT_TRUE(panel.RzShellListFolders->isRowHidden(row)) << "row " << row << " shows";
    // Choosing a real folder again shows its entries.
    panel.SelectFolder(sandbox.tavodrive() + "/foto");
    EXPECT_EQ(canon(panel.ListFolder()), canon(sandbox.tavodrive() + "/foto"));
    EXPECT_FALSE(panel.RzShellListFolders->isRowHidden(0));
    panel.SetViewStyle(2);
    EXPECT_EQ(panel.ViewStyle(), 2);
    panel.show();
    tavotest::saveScreenshot(panel, "folderpanel");
}

} // namespace
