#pragma once

#include "platform/userinteraction.h"

#include <functional>
#include <utility>

namespace tavotest {

// The scripted answerer that also does something while its next message box
// or folder picker is open, as another part of the program may do while a
// dialog waits (a settings change, a timer's work).
class MeanwhileAnswers : public tavo::ScriptedUserInteraction
{
public:
    MeanwhileAnswers& Meanwhile(std::function<void()> act)
    {
        m_act = std::move(act);
        return *this;
    }

    int Message(const tavo::MessageRequest& request) override
    {
        runAct();
        return ScriptedUserInteraction::Message(request);
    }
    QString SelectFolder(const QString& title, const QString& startFolder) override
    {
        runAct();
        return ScriptedUserInteraction::SelectFolder(title, startFolder);
    }

private:
    void runAct()
    {
        if (auto act = std::exchange(m_act, {}))
            act();
    }

    std::function<void()> m_act;
};

} // namespace tavotest
