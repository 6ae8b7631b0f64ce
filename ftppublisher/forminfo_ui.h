#pragma once

// The publishing log window: a small stay-on-top window with a memo that
// shows the steps of a publishing run with the time since the run's start.

#include "foundation/datetime.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace tavo {

class TLogMemoLines;

class TFormInfo : public QWidget
{
    Q_OBJECT

public:
    explicit TFormInfo(QWidget* parent = nullptr);
    ~TFormInfo() override;

    // Starts a new log: caption, single first line, start time now.
    void MessageNew(const QString& Atitle, const QString& Amsg);
    // Appends "nn:ss,zzz <text>" (time since MessageNew).
    void MessageAdd(const QString& Amsg);
    // The lines of one pass, each as MessageAdd adds it (with the time of
    // this call), in one go.
    void MessagesAdd(const QStringList& Amsgs);
    // Every line added from now on also goes to `echo` as it stands in the
    // log (a run without a display sends them to standard error).
    void SetEcho(std::function<void(const QString&)> echo) { m_echo = std::move(echo); }

    QPlainTextEdit* Memo1 = nullptr;
    QWidget* PanelBottom = nullptr;
    QPushButton* BBtnClearMemo1 = nullptr;

    TDateTime StartTime() const { return m_start; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BBtnClearMemo1Click();
    void showWhenWanted();
    QString stamp() const;

    TDateTime m_start;
    std::function<void(const QString&)> m_echo;
    TLogMemoLines* m_lines = nullptr;
};

// The program's one log window (nullptr before it is made or after it went).
TFormInfo* FormInfo();

// Process-wide state of the publisher for one program run.
struct TPublisherRunState
{
    bool InfoAutoShow = false; // the log window shows itself on new messages
    TDateTime ProcLogStart;    // start of the procedure trace
    QString Loguploadstr;      // last upload summary line
    QString UploadSummary;     // summary of a "Publiceer Alle" run
};
TPublisherRunState& PublisherRunState();

// True in the background publishing program ("tavopubl").
bool IsPublishingProgram();

} // namespace tavo
