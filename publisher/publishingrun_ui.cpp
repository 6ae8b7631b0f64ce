#include "publisher/publishingrun_ui.h"

#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"

#include "foundation/files.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

namespace {

const QString kDefaultProject = QStringLiteral("1010");

// While the settings are read, their notices (file names, section names,
// "not registered") are detail for the log, not boxes for a user who only
// asked for a project to be published: each becomes a log line and gets the
// safe answer.
class LogOnlyInteraction : public UserInteraction
{
public:
    explicit LogOnlyInteraction(std::function<void(const QString&)> log) : m_log(std::move(log)) {}

    int Message(const MessageRequest& request) override
    {
        log(request.text);
        return SafeAnswer(request.buttons);
    }
    void TimedMessage(const QString& text, int) override { log(text); }
    bool InputQuery(const QString&, const QString&, QString&, bool) override { return false; }
    QString OpenFileName(const FileDialogRequest&) override { return {}; }
    QStringList OpenFileNames(const FileDialogRequest&) override { return {}; }
    QString SaveFileName(const FileDialogRequest&) override { return {}; }
    QString SelectFolder(const QString&, const QString&) override { return {}; }

private:
    // one log line per notice, whatever breaks it holds
    void log(QString text) const
    {
        static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
        m_log(QStringLiteral("Instellingen: ") + text.replace(breaks, QStringLiteral(" | ")).trimmed());
    }

    std::function<void(const QString&)> m_log;
};

// Without a desktop the program's one question (a server folder to create)
// goes to the terminal it was started from: asked on standard error,
// answered on standard input with "j" (ja) or "n". With no terminal or pipe
// on standard input (a scheduled run), or no answer in time, the answer is
// the safe one. The question and its answer go to the log as well. Every
// other message goes to the answerer that was in place.
class TerminalQuestions : public UserInteraction
{
public:
    TerminalQuestions(UserInteraction& next, std::function<void(const QString&)> log)
        : m_next(next), m_log(std::move(log))
    {
    }

    int Message(const MessageRequest& request) override
    {
        if ((request.buttons & mbYes) == 0 || (request.buttons & mbNo) == 0)
            return m_next.Message(request);
        std::fprintf(stderr, "%s [j/n] ", request.text.toLocal8Bit().constData());
        std::fflush(stderr);
        const bool yes = readYes();
        std::fprintf(stderr, "%s\n", yes ? "ja" : "nee");
        std::fflush(stderr);
        m_log(QStringLiteral("Vraag: %1 %2")
                  .arg(request.text, yes ? QStringLiteral("Ja") : QStringLiteral("Nee")));
        return yes ? mrYes : mrNo;
    }
    void TimedMessage(const QString& text, int milliseconds) override
    {
        m_next.TimedMessage(text, milliseconds);
    }
    bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) override
    {
        return m_next.InputQuery(caption, prompt, value, password);
    }
    QString OpenFileName(const FileDialogRequest& request) override { return m_next.OpenFileName(request); }
    QStringList OpenFileNames(const FileDialogRequest& request) override
    {
        return m_next.OpenFileNames(request);
    }
    QString SaveFileName(const FileDialogRequest& request) override { return m_next.SaveFileName(request); }
    QString SelectFolder(const QString& title, const QString& start) override
    {
        return m_next.SelectFolder(title, start);
    }

private:
    static bool readYes()
    {
        struct stat st
        {
        };
        if (fstat(STDIN_FILENO, &st) != 0)
            return false;
        if (!isatty(STDIN_FILENO) && !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode))
            return false;
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (poll(&in, 1, kAnswerWaitMs) <= 0)
            return false;
        char line[64] = {0};
        const ssize_t n = read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0)
            return false;
        const QString answer = QString::fromLocal8Bit(line, n).trimmed().toLower();
        return answer == QLatin1String("j") || answer == QLatin1String("ja") ||
               answer == QLatin1String("y") || answer == QLatin1String("yes");
    }

    static constexpr int kAnswerWaitMs = 120000;
    UserInteraction& m_next;
    std::function<void(const QString&)> m_log;
};

} // namespace

QString PublishingProjectArgument(const QStringList& arguments)
{
    return arguments.isEmpty() ? kDefaultProject : arguments.first();
}

bool IsProjectNumberText(const QString& text)
{
    const QString word = FirstWord(text);
    const bool digit = std::any_of(word.cbegin(), word.cend(), [](QChar c) { return IsDigitChar(c); });
    return digit && NormalizePrnr(word).size() == word.size();
}

bool HasNoDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name))
            return false;
    return true;
}

TPublishingRun::TPublishingRun(TProgramSettings& settings, const QStringList& arguments, Display display)
    : m_arguments(arguments), m_display(display), m_settings(settings),
      m_project(settings.ThisUser, settings.MyClouds)
{
}

TPublishingRun::~TPublishingRun()
{
    delete m_form;
    delete m_info;
}

void TPublishingRun::info(const QString& text)
{
    m_info->MessageAdd(text);
}

int TPublishingRun::Run()
{
    // the log window first: it is the program's main window and stays hidden
    m_info = new TFormInfo();
    m_info->hide();
    if (m_display == Display::Headless) {
        m_info->SetEcho([](const QString& line) {
            std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
            std::fflush(stderr);
        });
    }
    FormCreate();
    const TTavoUser& user = m_settings.ThisUser.Get();
    if (!LocalFileExists(user.RoamingIniTavo) && !LocalFileExists(user.ServerIniTavo))
        return fail(NoSettings,
                    QStringLiteral("Tavopubl: gebruiker %1 heeft nog geen Tavo-instellingen op deze "
                                   "computer; start Tavo eenmaal en publiceer opnieuw")
                        .arg(ExpandVariables(QStringLiteral("%username%"))));
    if (!IsProjectNumberText(m_project.ProjectText()))
        return fail(NotAProjectNumber,
                    QStringLiteral("Tavopubl: \"%1\" is geen projectnummer; er is niets gepubliceerd")
                        .arg(m_project.ProjectText()));
    // Without a server the connection can only fail; the log says first
    // where the server is set.
    const bool noServer = m_form->FtpHost.trimmed().isEmpty();
    if (noServer)
        info(QStringLiteral("Geen FTP-server ingesteld: vul in Tavo bij Extra > Onderhoud, tabblad "
                            "\"Instellingen\", groep \"FTP - settings\" de FTP site in"));
    else
        // Every run that gets this far logs in: the server's part of the
        // login passes while the list is read and checked.
        m_form->IdFTP1.ConnectAhead();
    // the one question of the job, where no window can ask it
    std::unique_ptr<TerminalQuestions> terminal;
    std::optional<ScopedUserInteraction> asking;
    if (dynamic_cast<HeadlessUserInteraction*>(&CurrentUserInteraction())) {
        terminal = std::make_unique<TerminalQuestions>(CurrentUserInteraction(),
                                                       [this](const QString& text) { info(text); });
        asking.emplace(terminal.get());
    }
    const bool published = StartShow();
    asking.reset();
    if (!published)
        return fail(noServer ? NoFtpServer : PublishingFailed, m_failure);
    SaveLog();
    m_info->close();
    m_form->close();
    // an upload run that went through has opened the page already
    const QString page = m_settings.ThisSystem.Get().HttpWWWroot;
    if (!m_pageOpened && !page.isEmpty())
        ShellOpen(page + m_project.Prnr());
    return Published;
}

int TPublishingRun::fail(int code, const QString& line)
{
    info(line);
    SaveLog();
    // headless, the log line went to standard error already
    if (m_display != Display::Headless) {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    // a desktop user sees it in a box too; the headless answerer would only
    // print the same line once more
    UserInteraction& ui = CurrentUserInteraction();
    if (!dynamic_cast<HeadlessUserInteraction*>(&ui)) {
        MessageRequest request;
        request.text = line;
        request.type = MsgDlgType::mtError;
        ui.Message(request);
    }
    m_info->close();
    m_form->close();
    return code;
}

void TPublishingRun::FormCreate()
{
    // a fresh user record: the publisher window loads the settings anew
    m_settings.ThisUser.Edit()->Init();
    ApplicationNameDir = QStringLiteral("tavo");
    ApplicationNameIni = QStringLiteral("tavo");
    {
        LogOnlyInteraction logOnly([this](const QString& text) { info(text); });
        ScopedUserInteraction quiet(&logOnly);
        m_form = new TFormTavoFTP(m_settings);
    }
    m_form->move(1, 1);
    if (m_display == Display::Windows)
        m_form->setWindowState(Qt::WindowMinimized);
    m_project.SetStorage(0);

    if (m_arguments.isEmpty()) {
        m_project.SetProject(kDefaultProject);
    } else {
        m_project.SetProject(m_arguments.first());
        info(QStringLiteral("paramcount1=") + m_arguments.first());
    }
    m_info->setWindowTitle(m_project.ProjectText());
    info(QStringLiteral("Thisuser.mylastproject=") + m_project.ProjectText());
    info(QStringLiteral("FormCreate Getrootsearch=") + TPaths(m_settings, m_project).GetRootSearch());
}

bool TPublishingRun::StartShow()
{
    m_form->StatusLog(QStringLiteral("Startshow"));
    return PublishAutoremote();
}

bool TPublishingRun::PublishAutoremote()
{
    m_form->StatusLog(QStringLiteral("PublishAutoremote"));
    QString root = m_form->EditFTPdir->text();
    m_form->list.UploadListLoad(TPaths(m_settings, m_project), root);
    m_form->EditFTPdir->setText(root);
    // without a list the run still checks the project's own server folder
    if (root.isEmpty())
        m_form->FtpPrnrSet(m_project.Prnr());
    const int selected = m_form->ListViewFilenamesSelectNewer();
    // The window shows itself (minimised, as made) when the run starts and
    // works out the sizes then, once.
    const int all = m_form->list.Count();
    QString& summary = PublisherRunState().Loguploadstr;
    summary = QString::asprintf("Uploading %-2d/%-2d files", selected, all);
    m_form->StatusLog(QStringLiteral("Loguploadstr=") + summary);
    m_form->StatusLog(QStringLiteral("Astr=") + m_settings.ThisSystem.Get().HttpWWWroot + m_project.Prnr());
    m_form->ShowNotification(summary, QStringLiteral("Start"));
    if (!m_arguments.isEmpty())
        m_project.SetProject(m_arguments.first());
    m_form->StatusLog(QStringLiteral("Tavopubl:") + m_project.Prnr());

    const bool ok = m_form->PublishAuto();
    if (!ok) {
        // a server command failed: the caller reports it
        const QString reason = m_form->LastUploadError.isEmpty()
                                   ? QStringLiteral("geen verbinding met de server")
                                   : m_form->LastUploadError;
        m_failure = QStringLiteral("Tavopubl:%1: publiceren mislukt: %2").arg(m_project.Prnr(), reason);
        return false;
    }
    m_pageOpened = all > 0 && !m_settings.ThisSystem.Get().HttpWWWroot.isEmpty();
    // a handed-over file that is gone, or one the run could not send
    const QStringList& missing = m_form->list.MissingOnLoad;
    for (const QString& file : missing)
        info(QStringLiteral("Niet gevonden, niet gepubliceerd: ") + file);
    const int notSent = m_form->NotUploaded + static_cast<int>(missing.size());
    if (notSent > 0) {
        m_failure = QStringLiteral("Tavopubl:%1: publiceren onvolledig: %2 van de %3 gekozen bestanden niet "
                                   "gepubliceerd")
                        .arg(m_project.Prnr())
                        .arg(notSent)
                        .arg(selected + static_cast<int>(missing.size()));
        return false;
    }
    m_form->ShowNotification(QStringLiteral("Tavopubl:") + m_project.Prnr() + QStringLiteral(": ") + summary,
                             QStringLiteral("Finished"));
    summary = PublisherRunState().Loguploadstr;
    m_form->StatusLog(QStringLiteral("TFormTavoFTP.PublishAutoremote GetcurrentPrnr=") + m_project.Prnr() +
                      QStringLiteral(": ") + summary);
    return true;
}

QString TPublishingRun::logFilePath() const
{
    // Without the project's publication folder (no settings, no such
    // project) the log goes to the user's local program folder, where the
    // line on standard error says it is.
    const QString folder = TPaths(m_settings, m_project).GetrootPubl();
    if (!folder.isEmpty())
        return WithTrailingDelimiter(folder, u'\\', EmptyFolder::GetsDelimiter) +
               QStringLiteral("publlog.txt");
    return WithTrailingDelimiter(GetVekUserAppDataPathLocal(), u'\\', EmptyFolder::GetsDelimiter) +
           QStringLiteral("tavopubl\\publlog.txt");
}

void TPublishingRun::SaveLog()
{
    const QString path = logFilePath();
    // The log of this run, made anew at every run: a crash right after it
    // costs this run's log only, so the end of the run does not wait for the disk.
    if (SaveLinesToFile(path, m_info->Memo1->toPlainText().split('\n'), SaveDurability::Unsynced)) {
        m_logFile = LocalPath(path);
        return;
    }
    m_logFile.clear();
    std::fprintf(stderr, "%s\n",
                 QStringLiteral("Tavopubl: schrijven van %1 mislukt").arg(path).toLocal8Bit().constData());
}

} // namespace tavo
