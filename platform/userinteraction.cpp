/*
 * Routes every request through one static pointer to a UserInteraction and supplies two
 * implementations that put nothing on screen. The free functions fill a MessageRequest or pass
 * their arguments on, then call whatever CurrentUserInteraction() yields at that moment. The
 * headless implementation declines input and pickers; the scripted one records each prompt and
 * compares it with the head of its answer queue, so answers must be queued before the asking code
 * runs. For messages, both fall back on SafeAnswer().
 */
#include "platform/userinteraction.h"

#include <QDebug>

namespace tavo {

namespace {

// Returns the pointer by reference, so the same function serves to read it and to assign it.
UserInteraction*& installedInteraction()
{
    static UserInteraction* current = nullptr;
    return current;
}

// Wording for the Problems() entries. The switch has no default, so a compiler can warn when a new
// Kind lacks a name.
const char* kindName(ScriptedUserInteraction::Kind kind)
{
    switch (kind) {
    case ScriptedUserInteraction::Kind::Message:
        return "message";
    case ScriptedUserInteraction::Kind::Timed:
        return "timed message";
    case ScriptedUserInteraction::Kind::Input:
        return "input box";
    case ScriptedUserInteraction::Kind::OpenFile:
        return "open-file picker";
    case ScriptedUserInteraction::Kind::OpenFiles:
        return "open-files picker";
    case ScriptedUserInteraction::Kind::SaveFile:
        return "save-file picker";
    case ScriptedUserInteraction::Kind::Folder:
        return "folder picker";
    }
    return "?";
}

} // namespace

// Takes a single flag: a combination such as mbYesNo (0x3) matches no case and gives mrNone. The
// two numberings are unrelated (mbOK is 4, mrOk is 1), so a cast cannot replace the switch.
int ModalResultOfButton(MsgDlgBtn button)
{
    switch (button) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    case mbHelp:
        return mrHelp;
    case mbClose:
        return mrClose;
    }
    return mrNone;
}

int SafeAnswer(MsgDlgButtons buttons)
{
    // The order of this list is the order of preference. For mbYesNo (0x3) Cancel is absent and No
    // is present, so the answer is mrNo.
    for (MsgDlgBtn b : {mbCancel, mbNo, mbNoToAll, mbAbort, mbClose, mbOK})
        if (buttons & b)
            return ModalResultOfButton(b);
    // Reached when none of the preferred buttons is there; the lowest bit wins. mbRetry | mbIgnore
    // (0x60) stops at 0x20 and gives mrRetry. mbClose must stay the highest flag for this bound to
    // cover them all.
    for (unsigned bit = 1; bit <= mbClose; bit <<= 1)
        if (buttons & bit)
            return ModalResultOfButton(static_cast<MsgDlgBtn>(bit));
    // No known button at all, for example a mask of 0.
    return mrCancel;
}

UserInteraction& CurrentUserInteraction()
{
    static HeadlessUserInteraction headless;
    UserInteraction* ui = installedInteraction();
    return ui ? *ui : headless;
}

// Ownership stays with the caller: the object must outlive its installation. Handing back the
// previous pointer lets nested installations be undone in reverse order.
UserInteraction* SetUserInteraction(UserInteraction* ui)
{
    UserInteraction* previous = installedInteraction();
    installedInteraction() = ui;
    return previous;
}

// The result is dropped, yet this still goes through Message(), so a script needs an
// AnswerMessage() for it.
void ShowMessage(const QString& text)
{
    MessageRequest r;
    r.text = text;
    r.type = MsgDlgType::mtCustom;
    r.buttons = mbOK;
    CurrentUserInteraction().Message(r);
}

int MessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons, int defaultResult)
{
    MessageRequest r;
    r.text = text;
    r.type = type;
    r.buttons = buttons;
    r.defaultResult = defaultResult;
    return CurrentUserInteraction().Message(r);
}

int MessageBoxCaption(const QString& text, const QString& caption, MsgDlgType type, MsgDlgButtons buttons)
{
    MessageRequest r;
    r.text = text;
    r.caption = caption;
    r.type = type;
    r.buttons = buttons;
    return CurrentUserInteraction().Message(r);
}

// A cancel and an OK on the unchanged text look the same to the caller; use InputQuery() where the
// difference matters.
QString InputBox(const QString& caption, const QString& prompt, const QString& fallback)
{
    QString value = fallback;
    if (!CurrentUserInteraction().InputQuery(caption, prompt, value, false))
        return fallback;
    return value;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    return CurrentUserInteraction().InputQuery(caption, prompt, value, false);
}

// ---------------------------------------------------------------- headless

int HeadlessUserInteraction::Message(const MessageRequest& request)
{
    qInfo().noquote() << "[message]" << request.caption << request.text;
    // The request's defaultResult plays no part: mbYesNo with mrYes as default still gives mrNo.
    return SafeAnswer(request.buttons);
}

void HeadlessUserInteraction::TimedMessage(const QString& text, int)
{
    qInfo().noquote() << "[message]" << text;
}

// Leaves the value parameter alone, which is how InputBox() ends up with its fallback.
bool HeadlessUserInteraction::InputQuery(const QString& caption, const QString& prompt, QString&, bool)
{
    qInfo().noquote() << "[input]" << caption << prompt;
    return false;
}

QString HeadlessUserInteraction::OpenFileName(const FileDialogRequest&)
{
    return {};
}

QStringList HeadlessUserInteraction::OpenFileNames(const FileDialogRequest&)
{
    return {};
}

QString HeadlessUserInteraction::SaveFileName(const FileDialogRequest&)
{
    return {};
}

QString HeadlessUserInteraction::SelectFolder(const QString&, const QString&)
{
    return {};
}

// ---------------------------------------------------------------- scripted

ScriptedUserInteraction& ScriptedUserInteraction::AnswerMessage(int modalResult)
{
    // The result is not checked against the buttons the prompt will offer. Returning *this allows
    // answers to be chained in prompt order.
    m_answers << Answer{Kind::Message, modalResult, true, {}};
    return *this;
}

ScriptedUserInteraction& ScriptedUserInteraction::AnswerInput(const QString& value)
{
    m_answers << Answer{Kind::Input, mrOk, true, {value}};
    return *this;
}

ScriptedUserInteraction& ScriptedUserInteraction::CancelInput()
{
    // The false flag is what InputQuery() tests; it never reads the mrCancel.
    m_answers << Answer{Kind::Input, mrCancel, false, {}};
    return *this;
}

ScriptedUserInteraction& ScriptedUserInteraction::AnswerOpenFile(const QString& path)
{
    // The picker returns the first text, so an empty path reaches the caller as a cancel.
    m_answers << Answer{Kind::OpenFile, mrOk, !path.isEmpty(), {path}};
    return *this;
}

ScriptedUserInteraction& ScriptedUserInteraction::AnswerOpenFiles(const QStringList& paths)
{
    m_answers << Answer{Kind::OpenFiles, mrOk, !paths.isEmpty(), paths};
    return *this;
}

ScriptedUserInteraction& ScriptedUserInteraction::AnswerSaveFile(const QString& path)
{
    m_answers << Answer{Kind::SaveFile, mrOk, !path.isEmpty(), {path}};
    return *this;
}

ScriptedUserInteraction& ScriptedUserInteraction::AnswerFolder(const QString& folder)
{
    m_answers << Answer{Kind::Folder, mrOk, !folder.isEmpty(), {folder}};
    return *this;
}

QStringList ScriptedUserInteraction::MessageTexts() const
{
    QStringList out;
    for (const Prompt& p : m_prompts)
        if (p.kind == Kind::Message || p.kind == Kind::Timed)
            out << p.text;
    return out;
}

void ScriptedUserInteraction::Clear()
{
    // Unused answers go too, so a following script starts from an empty queue.
    m_answers.clear();
    m_prompts.clear();
    m_problems.clear();
}

// Records the prompt whether or not it is answered, and looks only at the head of the queue. If an
// Input answer is next and a message comes, the problem is noted and the Input answer stays queued
// for a later input prompt. On false, `answer` is untouched.
bool ScriptedUserInteraction::take(Kind kind, Answer& answer, const Prompt& prompt)
{
    m_prompts << prompt;
    if (!m_answers.isEmpty() && m_answers.first().kind == kind) {
        answer = m_answers.takeFirst();
        return true;
    }
    // Both texts go in with one arg() call, so a "%1" inside the prompt text is not itself
    // replaced.
    m_problems << QStringLiteral("unanswered %1: %2").arg(QLatin1String(kindName(kind)), prompt.text);
    return false;
}

int ScriptedUserInteraction::Message(const MessageRequest& request)
{
    // Prompt is filled by position here and in the methods below; a field added in the middle of
    // the struct shifts them all.
    Prompt p{Kind::Message, request.text, request.caption, request.type, request.buttons, 0, {}, {}};
    Answer a{};
    if (!take(Kind::Message, a, p))
        return SafeAnswer(request.buttons);
    return a.result;
}

void ScriptedUserInteraction::TimedMessage(const QString& text, int milliseconds)
{
    // Closes itself: needs no answer.
    m_prompts << Prompt{Kind::Timed, text, {}, MsgDlgType::mtInformation, mbOK, milliseconds, {}, {}};
}

bool ScriptedUserInteraction::InputQuery(const QString& caption, const QString& prompt, QString& value, bool)
{
    // The proposed value is copied into the record before the answer overwrites it.
    Prompt p{Kind::Input, prompt, caption, MsgDlgType::mtCustom, mbOKCancel, 0, value, {}};
    Answer a{};
    // A missing answer and a scripted cancel both end here, but only the first leaves an entry in
    // Problems().
    if (!take(Kind::Input, a, p) || !a.ok)
        return false;
    value = a.texts.value(0);
    return true;
}

QString ScriptedUserInteraction::OpenFileName(const FileDialogRequest& request)
{
    // The dialog's caption is recorded as the text, and the start folder as the value. The
    // proposed file name is not recorded.
    Prompt p{Kind::OpenFile,     request.caption, {}, MsgDlgType::mtCustom, 0, 0,
             request.initialDir, request.filter};
    Answer a{};
    return take(Kind::OpenFile, a, p) ? a.texts.value(0) : QString();
}

QStringList ScriptedUserInteraction::OpenFileNames(const FileDialogRequest& request)
{
    Prompt p{Kind::OpenFiles,    request.caption, {}, MsgDlgType::mtCustom, 0, 0,
             request.initialDir, request.filter};
    Answer a{};
    // The whole list is returned; an empty one reads as a cancel.
    return take(Kind::OpenFiles, a, p) ? a.texts : QStringList();
}

QString ScriptedUserInteraction::SaveFileName(const FileDialogRequest& request)
{
    Prompt p{Kind::SaveFile,     request.caption, {}, MsgDlgType::mtCustom, 0, 0,
             request.initialDir, request.filter};
    Answer a{};
    return take(Kind::SaveFile, a, p) ? a.texts.value(0) : QString();
}

QString ScriptedUserInteraction::SelectFolder(const QString& title, const QString& startFolder)
{
    Prompt p{Kind::Folder, title, {}, MsgDlgType::mtCustom, 0, 0, startFolder, {}};
    Answer a{};
    return take(Kind::Folder, a, p) ? a.texts.value(0) : QString();
}

} // namespace tavo
