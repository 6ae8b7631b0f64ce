#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace tavo {

// Every message box, question, timed message, input box and file or folder
// picker of the programs goes through this interface. The programs install
// the Qt dialogs (QtUserInteraction, platform_ui); tests install a
// ScriptedUserInteraction that answers from a script and records what was
// asked. When nothing is installed the headless default answers every
// question with its safe choice (Cancel, else No, else OK) without waiting,
// so no code path can hang on a dialog nobody sees.

enum class MsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of a message (combine with |).
enum MsgDlgBtn : unsigned {
    mbYes = 0x1,
    mbNo = 0x2,
    mbOK = 0x4,
    mbCancel = 0x8,
    mbAbort = 0x10,
    mbRetry = 0x20,
    mbIgnore = 0x40,
    mbAll = 0x80,
    mbNoToAll = 0x100,
    mbYesToAll = 0x200,
    mbHelp = 0x400,
    mbClose = 0x800,
};
using MsgDlgButtons = unsigned;
inline constexpr MsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr MsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr MsgDlgButtons mbOKCancel = mbOK | mbCancel;

// The answer: the button chosen (the usual dialog result numbers).
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

// The result a button gives, and the safe choice among buttons.
int ModalResultOfButton(MsgDlgBtn button);
int SafeAnswer(MsgDlgButtons buttons);

struct MessageRequest
{
    QString text;
    QString caption; // "" : the program's title
    MsgDlgType type = MsgDlgType::mtInformation;
    MsgDlgButtons buttons = mbOK;
    int defaultResult = mrNone;       // the focused button, mrNone: the first
    QPoint position = QPoint(-1, -1); // screen position, (-1,-1): centred
};

struct FileDialogRequest
{
    QString caption;
    QString initialDir; // local path or Windows form
    QString fileName;   // proposed name
    QString filter;     // "Tekst (*.txt)|*.txt|Alle bestanden|*.*" or Qt's ";;" form
    QString defaultExt; // appended to a saved name that has none ("txt")
};

class UserInteraction
{
public:
    virtual ~UserInteraction() = default;

    // A message box; returns the ModalResult of the button chosen.
    virtual int Message(const MessageRequest& request) = 0;
    // An information box that closes itself after `milliseconds` (0: stays
    // until the user closes it); returns when it is closed.
    virtual void TimedMessage(const QString& text, int milliseconds) = 0;
    // An input box; false when cancelled (`value` then unchanged).
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) = 0;
    // Pickers; "" (or an empty list) when cancelled.
    virtual QString OpenFileName(const FileDialogRequest& request) = 0;
    virtual QStringList OpenFileNames(const FileDialogRequest& request) = 0;
    virtual QString SaveFileName(const FileDialogRequest& request) = 0;
    virtual QString SelectFolder(const QString& title, const QString& startFolder) = 0;
};

// The interface in use (the headless default when none is installed).
UserInteraction& CurrentUserInteraction();
// Installs one (nullptr: back to the headless default); returns the previous.
UserInteraction* SetUserInteraction(UserInteraction* ui);

// Installs an interface for the lifetime of a scope.
class ScopedUserInteraction
{
public:
    explicit ScopedUserInteraction(UserInteraction* ui) : m_previous(SetUserInteraction(ui)) {}
    ~ScopedUserInteraction() { SetUserInteraction(m_previous); }
    ScopedUserInteraction(const ScopedUserInteraction&) = delete;
    ScopedUserInteraction& operator=(const ScopedUserInteraction&) = delete;

private:
    UserInteraction* m_previous;
};

// Shorthands.
void ShowMessage(const QString& text);
int MessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons, int defaultResult = mrNone);
int MessageBoxCaption(const QString& text, const QString& caption, MsgDlgType type, MsgDlgButtons buttons);
QString InputBox(const QString& caption, const QString& prompt, const QString& fallback);
bool InputQuery(const QString& caption, const QString& prompt, QString& value);

// The headless answerer: logs each message on standard error and gives the
// safe answers. The default when nothing is installed.
class HeadlessUserInteraction : public UserInteraction
{
public:
    int Message(const MessageRequest& request) override;
    void TimedMessage(const QString& text, int milliseconds) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) override;
    QString OpenFileName(const FileDialogRequest& request) override;
    QStringList OpenFileNames(const FileDialogRequest& request) override;
    QString SaveFileName(const FileDialogRequest& request) override;
    QString SelectFolder(const QString& title, const QString& startFolder) override;
};

// The scripted answerer for tests: answers are queued in the order the
// prompts will come; every prompt is recorded. A prompt with no matching
// answer next in the queue gets the safe answer and is noted in Problems(),
// so a test can assert that the code asked exactly what was expected.
class ScriptedUserInteraction : public UserInteraction
{
public:
    enum class Kind { Message, Timed, Input, OpenFile, OpenFiles, SaveFile, Folder };

    struct Prompt
    {
        Kind kind;
        QString text;    // message text, input prompt, dialog title
        QString caption; // message caption, input caption
        MsgDlgType type = MsgDlgType::mtInformation;
        MsgDlgButtons buttons = 0;
        int milliseconds = 0;
        QString value; // the input box's proposed value, the start folder
        QString filter;
    };

    ScriptedUserInteraction() = default;

    // Queue answers.
    ScriptedUserInteraction& AnswerMessage(int modalResult);
    ScriptedUserInteraction& AnswerInput(const QString& value); // OK with this text
    ScriptedUserInteraction& CancelInput();
    ScriptedUserInteraction& AnswerOpenFile(const QString& path); // "" = cancel
    ScriptedUserInteraction& AnswerOpenFiles(const QStringList& paths);
    ScriptedUserInteraction& AnswerSaveFile(const QString& path);
    ScriptedUserInteraction& AnswerFolder(const QString& folder); // "" = cancel

    const QList<Prompt>& Prompts() const { return m_prompts; }
    QStringList MessageTexts() const; // texts of message and timed prompts, in order
    const QStringList& Problems() const { return m_problems; }
    int PendingAnswers() const { return static_cast<int>(m_answers.size()); }
    void Clear();

    int Message(const MessageRequest& request) override;
    void TimedMessage(const QString& text, int milliseconds) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) override;
    QString OpenFileName(const FileDialogRequest& request) override;
    QStringList OpenFileNames(const FileDialogRequest& request) override;
    QString SaveFileName(const FileDialogRequest& request) override;
    QString SelectFolder(const QString& title, const QString& startFolder) override;

private:
    struct Answer
    {
        Kind kind;
        int result = mrNone;
        bool ok = true;
        QStringList texts;
    };
    bool take(Kind kind, Answer& answer, const Prompt& prompt);

    QList<Answer> m_answers;
    QList<Prompt> m_prompts;
    QStringList m_problems;
};

} // namespace tavo
