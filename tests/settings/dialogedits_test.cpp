#include "settingstest.h"

#include "settings/allsettings.h"
#include "settings/loadsettings.h"
#include "settings/settingsobjects.h"

#include "support/meanwhileanswers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavo;
using namespace tavotest;

namespace {

class DialogEditsTest : public SettingsTest
{
};

// A settings routine that shows a message keeps no edit of the user's
// settings open while the box waits: a change made meanwhile is told when it
// is made, once, and kept; what the routine itself changed was told before
// the box.
TEST_F(DialogEditsTest, AChangeMadeWhileAMessageWaitsIsToldOnceAndKept)
{
    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> run;
        QString message;
        int toldBeforeTheBox;
    };
    const Case cases[] = {
        {"profile of a user not registered", [] {}, [] { UserProfileProvision(ProgramSettings()); },
         "Gebruiker (testuser) is nog niet geregistreerd voor deze applicatie", 1},
        {"server settings file missing",
         [] { ProgramSettings().ThisUser.Edit()->ServerIniTavo = "K:\\Appdata\\Users\\niemand\\tavo.ini"; },
         [] { ThisUsersIniOpen(ProgramSettings().ThisUser); },
         "ThisUsersIniOpen: file niet gedefinieerd, uploadinitialisatie mislukt"
         "K:\\Appdata\\Users\\niemand\\tavo.ini",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgramSettings();
        c.prepare();
        TUserSettings& user = ProgramSettings().ThisUser;
        int told = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&user, &TSettingsObject::changed, [&] { ++told; });
        int toldAtTheBox = -1;
        MeanwhileAnswers answers;
        answers
            .Meanwhile([&] {
                toldAtTheBox = told;
                user.Edit()->MyInitials = "PK";
            })
            .AnswerMessage(mrOk);
        {
            ScopedUserInteraction scoped(&answers);
            c.run();
        }
        QObject::disconnect(counting);
        EXPECT_EQ(answers.MessageTexts(), QStringList{c.message});
        EXPECT_EQ(toldAtTheBox, c.toldBeforeTheBox);
        EXPECT_EQ(told, c.toldBeforeTheBox + 1);
        EXPECT_EQ(user.Get().MyInitials, "PK");
    }
}

} // namespace
