// Each program run as its own process on the demo that scripts/run makes,
// on a desktop of the test's own (Xvfb): its window moved and sized as the
// user drags it (in tavocontact a contact typed in and saved first), closed
// with the frame's close button and started again; then closed once more and
// killed (kill -9) while it saves at that close, and started again. Checked
// where the user and the office look: the window where the user left it,
// the settings files whole and readable, what was saved before still there,
// the registers' rows unchanged.

#include "support/demoregisters.h"
#include "support/sandbox.h"
#include "support/testservers.h"
#include "support/xdesktop.h"

#include "hoursregistration/hourssettings.h"
#include "mainwindow/networksettings.h"

#include "foundation/tcrypt.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <sys/inotify.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// What the user saves in the program before its first close, typed on the
// desktop into the program `pid`'s main window; and the query that counts
// the saved row.
using SaveByHand = void (*)(const tavotest::XDesktop& desktop, qint64 pid, quint64 window);

struct ProgramCase
{
    const char* name;
    const char* file; // beside the test's folder in the build
    QStringList arguments;
    SaveByHand save = nullptr;
    const char* savedRow = nullptr;
};

// The number of visible windows of the process.
int visibleWindows(const tavotest::XDesktop& desktop, qint64 pid)
{
    return int(
        desktop.run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid), "--name", "."})
            .split('\n', Qt::SkipEmptyParts)
            .size());
}

// A new contact: Ctrl+N, the offer to copy the current contact's details
// declined (Escape), the company name typed, Ctrl+S.
void typeANewContact(const tavotest::XDesktop& desktop, qint64 pid, quint64 window)
{
    desktop.keys(window, {"ctrl+n"});
    QDeadlineTimer asked(20000);
    while (!asked.hasExpired() && visibleWindows(desktop, pid) < 2)
        QThread::msleep(100);
    ASSERT_GE(visibleWindows(desktop, pid), 2) << "no question about copying the current contact";
    desktop.run("xdotool", {"key", "Escape"});
    QDeadlineTimer answered(20000);
    while (!answered.hasExpired() && visibleWindows(desktop, pid) > 1)
        QThread::msleep(100);
    desktop.type(window, "Herstart Proef BV");
    desktop.keys(window, {"ctrl+s"});
}

// In the test's messages: the program's name.
void PrintTo(const ProgramCase& program, std::ostream* out)
{
    *out << program.name;
}

// Every file below a folder with its content's hash.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files[path] = f.open(QIODevice::ReadOnly)
                          ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5)
                          : QByteArray("<unreadable>");
    }
    return files;
}

// The settings file read as an outside reader does (python's configparser,
// as lenient as Windows' own reader about repeated keys); "" when it reads,
// otherwise why not. With `padding`, its section [Padding] must hold every
// one of that many keys.
QString settingsReadError(const QString& file, int padding = 0)
{
    const char* script = R"PY(
import configparser, sys
p = configparser.RawConfigParser(strict=False, interpolation=None, delimiters=('=',), comment_prefixes=(';',))
p.optionxform = str
with open(sys.argv[1], encoding='utf-8', errors='strict', newline='') as f:
    p.read_string(f.read())
want = int(sys.argv[2])
if want:
    have = len(p['Padding']) if p.has_section('Padding') else 0
    if have != want or p['Padding'].get('Key%d' % (want - 1)) != 'x' * 64:
        sys.exit('[Padding] holds %d of %d keys' % (have, want))
)PY";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", QString::fromLatin1(script), file, QString::number(padding)});
    if (!python.waitForFinished(30000))
        return QStringLiteral("python did not end");
    if (python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        return {};
    return QString::fromUtf8(python.readAllStandardError()).trimmed();
}

class RestartJobTest : public tavotest::DemoRegistersTest, public ::testing::WithParamInterface<ProgramCase>
{
protected:
    void SetUp() override
    {
        DemoRegistersTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(desktop.ready());
        // The settings files of the five programs as scripts/run writes them.
        const tavotest::DbServer s = tavotest::DbServer::fromEnvironment();
        sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini",
                          tavotest::NetworkSettingsIniOfAllPrograms(QString::number(s.port), databaseName()));
        tavotest::WriteHoursSettings(sandbox, s, databaseName());
        sandbox.writeFile(
            "Tavodrive/Appdata/Users/testuser/tavo/tavo.ini",
            "[User]\r\nUsername=testuser\r\nMyname=Demo Gebruiker\r\nMyinitials=PK\r\nAuthor=PK\r\n"
            "Userlevel=8\r\n[Activity]\r\nMyLastProject=1001 Woonhuis De Linde\r\n"
            "MyLastTabStr=Ingekomen\r\nMyProjectsSet=*\r\n");
        sandbox.writeFile(
            "Tavodrive/Appdata/Users/testuser/tavo/tavoversie.ini",
            "[User]\r\nUsername=testuser\r\nMyname=Demo Gebruiker\r\nMyinitials=PK\r\nAuthor=PK\r\n"
            "[Activity]\r\nMyLastProject=1001 Woonhuis De Linde\r\n"
            "[Location]\r\nImportPath=K:\\Appdata\\Users\\testuser\\Tavoport\r\n");
        for (const char* file : {"tavo/tavocontact.ini", "tavoureninput/tavoureninput.ini"})
            sandbox.writeFile(QStringLiteral("Tavodrive/Appdata/Users/testuser/%1").arg(file),
                              "[User]\r\nUsername=testuser\r\n");
        sandbox.writeFile("programdata/Velkaro/tavo/tavo.ini",
                          "[Company]\r\nCompanyName=Demobureau Tavo\r\n");
        for (const char* program : {"tavoversie", "tavocontact"})
            sandbox.writeFile(QStringLiteral("programdata/Velkaro/tavo/%1.ini").arg(program),
                              "[Company]\r\nCompanyName=Demobureau Tavo\r\n"
                              "CompanyDataPath=K:\\Appdata\\netwtavo.ini\r\n");
        for (const char* p : {"1001 Woonhuis De Linde", "1002 Kantoor Havenstraat"})
            for (const char* root : {"Index", "Tekst", "Ingekomen", "Werk", "Publ", "Historie", "Scans"})
                ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/" + root + "/" + p));
        ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/Appdata/Users/testuser/Tavoport"));
        ASSERT_TRUE(QDir().mkpath(runtimeDir()));
        // The user has worked on this computer before: the first start's
        // copy of the user's profile on the Tavodrive is there already.
        const QString profile = sandbox.tavodrive() + "/Appdata/Users/testuser";
        QDirIterator it(profile, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = sandbox.appData() + "/Velkaro" + from.mid(profile.size());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
            ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
        }
    }

    QString runtimeDir() const { return sandbox.root() + "/run"; }
    QString programFile() const
    {
        return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(GetParam().file);
    }
    // The registers' rows: the same through every start, close and kill.
    QString rows()
    {
        return one(
            "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM i_nrs), (SELECT COUNT(*) FROM w_nrs), "
            "(SELECT COUNT(*) FROM adres), (SELECT COUNT(*) FROM teknrs), (SELECT COUNT(*) FROM tekwijz), "
            "(SELECT COUNT(*) FROM urenopgv))");
    }

    // The program started on the desktop, its main window (the largest of
    // its windows) shown; false when it did not show, with what did in `seen`.
    bool start(QProcess& process, quint64& window)
    {
        QProcessEnvironment env = desktop.environment();
        env.insert("XDG_RUNTIME_DIR", runtimeDir());
        process.setProcessEnvironment(env);
        process.start(programFile(), GetParam().arguments);
        if (!process.waitForStarted(10000))
            return false;
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && process.state() == QProcess::Running) {
            window = 0;
            int area = 0;
            seen.clear();
            const QString ids = desktop.run("xdotool", {"search", "--onlyvisible", "--pid",
                                                        QString::number(process.processId()), "--name", "."});
            for (const QString& id : ids.split('\n', Qt::SkipEmptyParts)) {
                const QRect g = desktop.geometry(id.toULongLong());
                seen << QStringLiteral("%1 %2x%3 \"%4\"")
                            .arg(id)
                            .arg(g.width())
                            .arg(g.height())
                            .arg(desktop.run("xdotool", {"getwindowname", id}));
                if (g.width() * g.height() > area) {
                    area = g.width() * g.height();
                    window = id.toULongLong();
                }
            }
            if (area >= 600 * 400) {
                QThread::msleep(1500); // the start's last steps: its layout applied, idle
                return true;
            }
            // Waiting on the process, not only sleeping: a start that ends by
            // itself is seen at once, with its exit code and output.
            process.waitForFinished(200);
        }
        seen << QStringLiteral("state %1, exit %2, status %3")
                    .arg(process.state())
                    .arg(process.exitCode())
                    .arg(process.exitStatus());
        return false;
    }
    std::string shown() const { return seen.join("; ").toStdString(); }
    QStringList seen;

    // What the user saved before the first close is in the register, once.
    void expectSavedRowKept()
    {
        if (GetParam().savedRow) {
            EXPECT_EQ(one(GetParam().savedRow), "1");
        }
    }

    // Ended by its window's close button; its exit code (-1 when it did not end).
    int closeAndWait(QProcess& process, quint64 window)
    {
        desktop.close(window);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(5000);
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    tavotest::XDesktop desktop;
};

} // namespace

// A start, the window placed by the user and closed, then a start again:
// the window comes back where it was left and the files the close saved
// read whole. Then the close's save interrupted by kill -9 (the saved files
// made big first, so the save takes a while): each is either as it was or
// the whole new one, and the program starts again as a first start, in the
// window where it was left by one of the two closes.
TEST_P(RestartJobTest, RestartsAfterANormalCloseAndAfterAKillDuringTheSave)
{
    ASSERT_TRUE(QFileInfo(programFile()).isExecutable()) << programFile().toStdString() << " is not built";
    QString rowsBefore = rows();
    const QString watched = sandbox.root();
    const QMap<QString, QByteArray> before = filesBelow(watched);
    const QRect first(60, 40, 1100, 700), second(120, 70, 1180, 660);
    // The sizes the window took when placed (a window may keep a minimum).
    QSize leftFirst, leftSecond;

    // ---- started, placed, closed ----
    QStringList saved;
    {
        QProcess process;
        quint64 window = 0;
        ASSERT_TRUE(start(process, window)) << shown() << "\n"
                                            << process.readAllStandardError().toStdString();
        if (GetParam().save) {
            GetParam().save(desktop, process.processId(), window);
            QDeadlineTimer stored(20000);
            while (!stored.hasExpired() && one(GetParam().savedRow) != "1")
                QThread::msleep(100);
            ASSERT_EQ(one(GetParam().savedRow), "1") << "what the user saved is not in the register";
            rowsBefore = rows();
        }
        desktop.place(window, first);
        QThread::msleep(500);
        leftFirst = desktop.geometry(window).size();
        EXPECT_EQ(closeAndWait(process, window), 0) << process.readAllStandardError().toStdString();
        const QMap<QString, QByteArray> after = filesBelow(watched);
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != it.value() && it.key().endsWith(".ini", Qt::CaseInsensitive))
                saved << it.key();
    }
    ASSERT_FALSE(saved.isEmpty()) << "the close saved no settings; changed: " << [&] {
        QStringList changed;
        const QMap<QString, QByteArray> after = filesBelow(watched);
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != it.value())
                changed << it.key();
        return changed.join(' ').toStdString();
    }();
    for (const QString& file : saved)
        EXPECT_EQ(settingsReadError(file), "") << file.toStdString();
    EXPECT_EQ(rows(), rowsBefore);
    expectSavedRowKept();

    // ---- started again: where it was left; placed anew and closed ----
    {
        QProcess process;
        quint64 window = 0;
        ASSERT_TRUE(start(process, window)) << shown() << "\n"
                                            << process.readAllStandardError().toStdString();
        EXPECT_EQ(desktop.geometry(window).size(), leftFirst) << "the window is not where it was left";
        desktop.place(window, second);
        QThread::msleep(500);
        leftSecond = desktop.geometry(window).size();
        EXPECT_NE(leftSecond, leftFirst);
        EXPECT_EQ(closeAndWait(process, window), 0) << process.readAllStandardError().toStdString();
    }
    for (const QString& file : saved)
        EXPECT_EQ(settingsReadError(file), "") << file.toStdString();

    // ---- the saved files made big; the next close's save killed ----
    constexpr int kPadding = 150000; // about 11 MB per file
    QByteArray padding = "[Padding]\r\n";
    for (int i = 0; i < kPadding; ++i)
        padding += "Key" + QByteArray::number(i) + "=" + QByteArray(64, 'x') + "\r\n";
    QMap<QString, QByteArray> beforeKill;
    for (const QString& file : saved) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(padding);
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        beforeKill[file] = f.readAll();
    }
    bool killedDuringSave = false;
    {
        QProcess process;
        quint64 window = 0;
        ASSERT_TRUE(start(process, window)) << shown() << "\n"
                                            << process.readAllStandardError().toStdString();
        EXPECT_EQ(desktop.geometry(window).size(), leftSecond) << "the window is not where it was left";
        desktop.place(window, first);
        QThread::msleep(500);
        // The first write in the folders of the saved files: the save has begun.
        const int watch = inotify_init1(IN_NONBLOCK);
        QStringList folders;
        for (const QString& file : saved)
            if (!folders.contains(QFileInfo(file).path()))
                folders << QFileInfo(file).path();
        for (const QString& folder : folders)
            inotify_add_watch(watch, QFile::encodeName(folder).constData(),
                              IN_CREATE | IN_MODIFY | IN_MOVED_TO);
        desktop.close(window);
        QDeadlineTimer deadline(30000);
        alignas(inotify_event) char buffer[4096];
        while (!deadline.hasExpired() && process.state() == QProcess::Running) {
            if (::read(watch, buffer, sizeof buffer) > 0) {
                ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
                killedDuringSave = true;
                break;
            }
            QThread::usleep(200);
        }
        ::close(watch);
        if (!killedDuringSave)
            process.kill();
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_TRUE(killedDuringSave) << "the close saved nothing; exit " << process.exitCode();
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    }
    // Each saved file as it was before the kill, or the whole new one.
    for (const QString& file : saved) {
        SCOPED_TRACE(file.toStdString());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the kill left the file missing";
        if (f.readAll() != beforeKill.value(file)) {
            EXPECT_EQ(settingsReadError(file, kPadding), "") << "the kill left half a save";
        }
    }
    EXPECT_EQ(rows(), rowsBefore);
    expectSavedRowKept();

    // ---- started after the kill: a first start, in the window left by one of the closes ----
    {
        QProcess process;
        quint64 window = 0;
        ASSERT_TRUE(start(process, window)) << shown() << "\n"
                                            << process.readAllStandardError().toStdString();
        const QSize size = desktop.geometry(window).size();
        EXPECT_TRUE(size == leftFirst || size == leftSecond)
            << size.width() << "x" << size.height() << " is neither place the user left";
        EXPECT_EQ(closeAndWait(process, window), 0) << process.readAllStandardError().toStdString();
    }
    for (const QString& file : saved)
        EXPECT_EQ(settingsReadError(file, kPadding), "") << file.toStdString();
    EXPECT_EQ(rows(), rowsBefore);
    expectSavedRowKept();
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RestartJobTest,
    ::testing::Values(ProgramCase{"tavo", "../mainwindow/tavo", {}},
                      // Without arguments: started with them it opens where tavo's grid is.
                      ProgramCase{"tavocontact",
                                  "../contactmanager/tavocontact",
                                  {},
                                  &typeANewContact,
                                  "SELECT COUNT(*) FROM adres WHERE naam1 = 'Herstart Proef BV'"},
                      ProgramCase{"tavoversie", "../drawingregister/tavoversie", {"1001", "RV", "A101"}},
                      ProgramCase{"tavoureninput", "../hoursregistration/tavoureninput", {}}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });
