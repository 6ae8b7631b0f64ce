/*
 * Checks that TCurrentProject tells a new project text, project number, stream or storage by a
 * signal of its own, followed by one changed, and stays silent when the value is the same. The
 * fixture's lambdas append each signal to told, and take() hands that list over and empties it, so
 * a comparison covers just what came since the previous one. The user settings report their own
 * edits, so the project object follows them at once; a cloud index written directly is told when
 * Update runs.
 */
#include "settings/clouds.h"
#include "settings/currentproject.h"
#include "settings/settingsobjects.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace tavo;

namespace {

// The object over a user and clouds of its own, with every signal it gives
// written down in order.
class CurrentProjectTest : public ::testing::Test
{
protected:
    CurrentProjectTest() : project(user, clouds)
    {
        QObject::connect(&project, &TCurrentProject::projectChanged,
                         [this](const QString& text) { told << "project:" + text; });
        QObject::connect(&project, &TCurrentProject::prnrChanged,
                         [this](const QString& prnr) { told << "prnr:" + prnr; });
        QObject::connect(&project, &TCurrentProject::streamChanged,
                         [this](const QString& stream) { told << "stream:" + stream; });
        QObject::connect(&project, &TCurrentProject::storageChanged,
                         [this](int index) { told << "storage:" + QString::number(index); });
        QObject::connect(&project, &TCurrentProject::changed, [this] { told << "changed"; });
    }

    QStringList take() { return std::exchange(told, {}); }

    // user and clouds stand before project because members are built in this order and project is
    // given both. told comes last, yet it exists before the constructor body connects the lambdas
    // that write to it.
    TUserSettings user;
    TMyclouds clouds;
    TCurrentProject project;
    QStringList told;
};

TEST_F(CurrentProjectTest, EachRealChangeIsToldOnceAndTheSameValueNotAtAll)
{
    struct Step
    {
        const char* what;
        std::function<void(TCurrentProject&)> run;
        QStringList told;
    };
    // The steps run in order on one object, so each expectation rests on the state the step before
    // left behind. 1010.2 Deel gives the number 1010_2: the first word, with its dot turned into
    // an underscore. Clearing the project therefore tells an empty prnr as well, since the number
    // goes from 1010_2 to nothing.
    const Step steps[] = {
        {"first project",
         [](TCurrentProject& p) { p.SetProject("1010 Omschrijving"); },
         {"project:1010 Omschrijving", "prnr:1010", "changed"}},
        {"same project", [](TCurrentProject& p) { p.SetProject("1010 Omschrijving"); }, {}},
        {"other text, same number",
         [](TCurrentProject& p) { p.SetProject("1010 Nieuwe omschrijving"); },
         {"project:1010 Nieuwe omschrijving", "changed"}},
        {"normalised to the same number",
         [](TCurrentProject& p) { p.SetProject("1010"); },
         {"project:1010", "changed"}},
        {"other number",
         [](TCurrentProject& p) { p.SetProject("1010.2 Deel"); },
         {"project:1010.2 Deel", "prnr:1010_2", "changed"}},
        {"stream", [](TCurrentProject& p) { p.SetStream("Tekst"); }, {"stream:Tekst", "changed"}},
        {"same stream", [](TCurrentProject& p) { p.SetStream("Tekst"); }, {}},
        {"storage", [](TCurrentProject& p) { p.SetStorage(3); }, {"storage:3", "changed"}},
        {"same storage", [](TCurrentProject& p) { p.SetStorage(3); }, {}},
        {"storage out of range", [](TCurrentProject& p) { p.SetStorage(kCloudCount); }, {}},
        {"negative storage", [](TCurrentProject& p) { p.SetStorage(-1); }, {}},
        {"no project", [](TCurrentProject& p) { p.SetProject(""); }, {"project:", "prnr:", "changed"}},
        {"nothing changed", [](TCurrentProject& p) { p.Update(); }, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run(project);
        EXPECT_EQ(take(), step.told);
    }
    // The refused indexes kCloudCount and -1 left storage at 3, and clearing the project left the
    // stream alone.
    EXPECT_EQ(project.Stream(), "Tekst");
    EXPECT_EQ(project.Storage(), 3);
    EXPECT_EQ(clouds.CurrentCloudIndex, 3);
}

TEST_F(CurrentProjectTest, TheNumberIsAlwaysThatOfTheUsersLastProject)
{
    project.SetProject("2020 Werk");
    EXPECT_EQ(user.Get().MyLastProject, "2020 Werk");
    EXPECT_EQ(project.Prnr(), "2020");
    take();

    // Written elsewhere: the settings dialog's edit and a settings file read
    // again (the whole record at once) are told as they happen; a change of
    // another setting is not a project change.
    user.Edit()->MyLastProject = "3030 Oud werk";
    EXPECT_EQ(project.Prnr(), "3030");
    EXPECT_EQ(project.ProjectText(), "3030 Oud werk");
    EXPECT_EQ(take(), (QStringList{"project:3030 Oud werk", "prnr:3030", "changed"}));
    TTavoUser reread = user.Get();
    reread.MyLastProject = "3030.1 Oud werk, deel";
    reread.MyInitials = "JS";
    user.Set(reread);
    EXPECT_EQ(take(), (QStringList{"project:3030.1 Oud werk, deel", "prnr:3030_1", "changed"}));
    user.Edit()->MyInitials = "PK";
    EXPECT_TRUE(take().isEmpty());

    // The clouds are no object: a cloud set elsewhere is read at once and
    // told on Update.
    clouds.CurrentCloudIndex = 2;
    EXPECT_EQ(project.Storage(), 2);
    EXPECT_TRUE(take().isEmpty());
    // Update compares with what was last told: 2 is new here and is reported, while the second
    // call finds nothing to tell.
    project.Update();
    EXPECT_EQ(take(), (QStringList{"storage:2", "changed"}));
    project.Update();
    EXPECT_TRUE(take().isEmpty());
}

// The settings are filled before the object is built, so its starting values are taken as already
// told. Otherwise Update, or setting the same project and cloud again, would count as a change.
TEST_F(CurrentProjectTest, StartsFromWhatTheSettingsHold)
{
    TUserSettings other;
    other.Edit()->MyLastProject = "4040 Begin";
    TMyclouds otherClouds;
    otherClouds.CurrentCloudIndex = 5;
    TCurrentProject started(other, otherClouds);
    int changes = 0;
    QObject::connect(&started, &TCurrentProject::changed, [&changes] { ++changes; });
    started.Update();
    started.SetProject("4040 Begin");
    started.SetStorage(5);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(started.Prnr(), "4040");
    EXPECT_EQ(started.Storage(), 5);
    EXPECT_TRUE(started.Stream().isEmpty());
}

} // namespace
