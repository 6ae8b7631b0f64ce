#pragma once

// A publishing run's report in a test: every status line, log line and
// message is written down; questions are answered by `answer` (OK unless a
// test sets it) and written down too.

#include "webportal/publishrun.h"

#include <QStringList>

#include <functional>

namespace tavotest {

class RecordingRunReport : public tavo::PublishRunReport
{
public:
    void Status(const QString& text) override { status << text; }
    void Log(const QString& text) override { log << text; }
    void Message(const QString& text) override { messages << text; }
    bool Confirm(const QString& question) override
    {
        questions << question;
        return answer;
    }

    QStringList status;
    QStringList log;
    QStringList messages;
    QStringList questions;
    bool answer = true;
};

} // namespace tavotest
