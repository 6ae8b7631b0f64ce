/*
 * Exercises the prompt functions and hooks first without a screen, then through real Qt dialogs.
 * The first tests install an answerer, or none, and check what the free functions return and what
 * the script recorded. The Qt tests call a blocking dialog directly, so whatever answers it must
 * be scheduled beforehand and runs from the dialog's own event loop. The answerer and the hooks
 * are shared by the whole process, which is why tests set or reset them before relying on them.
 */
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "platform/userinteraction_ui.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

TEST(UserInteraction, HeadlessDefaultGivesTheSafeAnswerWithoutWaiting)
{
    SetUserInteraction(nullptr);
    // The answer depends on the buttons offered: Cancel when it is there, else No, and OK when
    // that is the only button.
    EXPECT_EQ(MessageDlg("Doorgaan?", MsgDlgType::mtConfirmation, mbYesNoCancel), mrCancel);
    EXPECT_EQ(MessageDlg("Doorgaan?", MsgDlgType::mtConfirmation, mbYesNo), mrNo);
    EXPECT_EQ(MessageDlg("Klaar", MsgDlgType::mtInformation, mbOK), mrOk);
    EXPECT_EQ(InputBox("Titel", "Naam", "standaard"), "standaard");
    // A null QString compares equal to an empty one, so either result passes.
    EXPECT_EQ(CurrentUserInteraction().SelectFolder("Map", ""), QString());
}

TEST(UserInteraction, ScriptedAnswererAnswersInOrderAndRecordsEveryPrompt)
{
    ScriptedUserInteraction script;
    // Declared after the script, so it is destroyed first and the script outlives its
    // installation.
    ScopedUserInteraction scope(&script);
    script.AnswerMessage(mrYes).AnswerInput("Jansen").CancelInput().AnswerFolder("/tmp/x");

    EXPECT_EQ(MessageDlg("Opslaan?", MsgDlgType::mtConfirmation, mbYesNo), mrYes);
    EXPECT_EQ(InputBox("Naam", "Geef de naam", "?"), "Jansen");
    QString value = "oud";
    // A cancelled input returns false and must leave the caller's text untouched.
    EXPECT_FALSE(InputQuery("Naam", "Nog een", value));
    EXPECT_EQ(value, "oud");
    EXPECT_EQ(CurrentUserInteraction().SelectFolder("Kies", "K:\\"), "/tmp/x");
    ShowTimedMessage("Even geduld");

    // Four answers serve five prompts, because the timed message takes none. ASSERT stops the test
    // here before at() could index past the end.
    ASSERT_EQ(script.Prompts().size(), 5);
    EXPECT_EQ(script.Prompts().at(0).buttons, mbYesNo);
    EXPECT_EQ(script.Prompts().at(3).value, "K:\\");
    EXPECT_EQ(script.Prompts().at(4).milliseconds, kTimedMessageMilliseconds);
    EXPECT_EQ(script.MessageTexts(), QStringList({"Opslaan?", "Even geduld"}));
    EXPECT_TRUE(script.Problems().isEmpty());
    EXPECT_EQ(script.PendingAnswers(), 0);
}

TEST(UserInteraction, UnexpectedPromptGetsTheSafeAnswerAndIsReported)
{
    ScriptedUserInteraction script;
    ScopedUserInteraction scope(&script);
    script.AnswerFolder("/x");
    EXPECT_EQ(MessageDlg("Verwijderen?", MsgDlgType::mtWarning, mbYesNo), mrNo);
    ASSERT_EQ(script.Problems().size(), 1);
    EXPECT_TRUE(script.Problems().first().contains("Verwijderen?"));
    // A prompt of another kind does not use up a queued answer.
    EXPECT_EQ(script.PendingAnswers(), 1); // the folder answer is still waiting
}

TEST(Hooks, DefaultsAreHarmlessAndInstalledHooksAreCalled)
{
    ResetHooks();
    EXPECT_FALSE(ExpertMode());
    LogLine("niets");
    TraceLine("niets");

    QStringList log;
    bool expert = false;
    TavoHooks hooks;
    hooks.logLine = [&](const QString& t) { log << t; };
    // Captured by reference, so setting expert to true below takes effect without installing the
    // hooks again.
    hooks.expertMode = [&] { return expert; };
    InstallHooks(hooks);
    LogLine("een");
    LogLineExpert("verborgen");
    expert = true;
    LogLineExpert("twee");
    EXPECT_EQ(log, QStringList({"een", "twee"}));

    ScriptedUserInteraction script;
    ScopedUserInteraction scope(&script);
    ShowTimedMessage("blijft staan");
    EXPECT_EQ(script.Prompts().at(0).milliseconds, 0); // expert mode: stays open
    // The installed lambdas refer to log and expert, so they must be gone before those locals are.
    ResetHooks();
}

// The Qt dialogs, driven on the offscreen platform by a timer that answers
// the box that is open.
void answerActiveDialogLater(const std::function<void(QWidget*)>& answer)
{
    // The answer is copied because the caller's temporary no longer exists when the timer fires.
    QTimer::singleShot(50, [answer] {
        QWidget* w = QApplication::activeModalWidget();
        // A failed ASSERT leaves only this lambda; the dialog then stays open until the second
        // timer.
        ASSERT_NE(w, nullptr);
        answer(w);
    });
    // Should the answer miss, the dialog still closes: no test waits forever.
    QTimer::singleShot(5000, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
}

TEST(QtUserInteraction, MessageShowsDutchButtonsAndReturnsTheOneClicked)
{
    QtUserInteraction qt;
    QStringList captions;
    answerActiveDialogLater([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        box->grab().save(QStringLiteral("/tmp/tavo_messagebox.png"));
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "&Nee")
                b->click();
    });
    MessageRequest r;
    r.text = "Wijzigingen opslaan?";
    r.type = MsgDlgType::mtConfirmation;
    r.buttons = mbYesNoCancel;
    EXPECT_EQ(qt.Message(r), mrNo);
    // Button order differs by platform style, so the captions are compared sorted; '&' sorts
    // before 'A'.
    captions.sort();
    EXPECT_EQ(captions, QStringList({"&Ja", "&Nee", "Annuleren"}));
}

TEST(QtUserInteraction, TimedMessageClosesItself)
{
    QtUserInteraction qt;
    qt.TimedMessage("Bestand opgeslagen", 100); // returns once the timer closed it
    SUCCEED();
}

TEST(QtUserInteraction, InputBoxReturnsTheTypedText)
{
    QtUserInteraction qt;
    answerActiveDialogLater([](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->setTextValue("Pietersen");
        dialog->grab().save(QStringLiteral("/tmp/tavo_inputbox.png"));
        dialog->accept();
    });
    QString value = "Jansen";
    EXPECT_TRUE(qt.InputQuery("Naam", "Achternaam", value, false));
    EXPECT_EQ(value, "Pietersen");
}

TEST(QtUserInteraction, FilterInTheStoredFormBecomesQtForm)
{
    // Labels and patterns alternate between bars. A label that already shows its pattern does not
    // get it twice, and *.* becomes *.
    EXPECT_EQ(QtFileFilter("Tekst (*.txt)|*.txt|Alle bestanden|*.*"), "Tekst (*.txt);;Alle bestanden (*)");
    EXPECT_EQ(QtFileFilter("Ini|*.ini;*.inf"), "Ini (*.ini *.inf)");
    // Without a bar the text is passed through unchanged.
    EXPECT_EQ(QtFileFilter("Images (*.png)"), "Images (*.png)");
}

} // namespace
