#pragma once

// A desktop of one test's own for programs run as processes: a private X
// server (Xvfb) of 1280x800, the program's windows found by its process id,
// keys typed into them (xdotool), a window closed as the desktop's close
// button closes it (the WM_DELETE_WINDOW message) and the program killed or
// stopped by signal.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace tavotest {

class XDesktop
{
public:
    XDesktop()
    {
        // Xvfb writes the number of the display it took to the file.
        m_server.start("bash",
                       {"-c", "exec Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -ac 3>\"$1\"",
                        "xvfb", m_state.filePath("display")});
        QDeadlineTimer ready(20000);
        while (!ready.hasExpired() && m_display.isEmpty() && m_server.state() != QProcess::NotRunning) {
            QThread::msleep(50);
            QFile f(m_state.filePath("display"));
            if (f.open(QIODevice::ReadOnly) && f.readAll().endsWith('\n')) {
                f.seek(0);
                m_display = ":" + QString::fromLatin1(f.readAll()).trimmed();
            }
        }
        EXPECT_FALSE(m_display.isEmpty())
            << "Xvfb did not start: " << m_server.readAllStandardError().toStdString();
    }
    ~XDesktop()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(2000);
    }
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool ready() const { return !m_display.isEmpty(); }
    QString display() const { return m_display; }

    // The environment of a program on this desktop: the test's own (its
    // sandbox) with this display and Qt's X platform.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("WAYLAND_DISPLAY");
        return env;
    }

    // A tool of the desktop run to its end; its output.
    QString run(const QString& program, const QStringList& arguments, int timeoutMs = 30000) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, arguments);
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished(2000);
            ADD_FAILURE() << program.toStdString() << " did not end: " << arguments.join(' ').toStdString();
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // The visible windows of a process whose title holds `title`, waited
    // for; the first one's id, 0 when none showed.
    quint64 waitForWindow(qint64 pid, const QString& title, int timeoutMs = 60000) const
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            const QString ids =
                run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid), "--name", title});
            if (!ids.isEmpty())
                return ids.split('\n').first().toULongLong();
            QThread::msleep(200);
        }
        return 0;
    }

    // The window as the desktop sees it.
    QRect geometry(quint64 window) const
    {
        const QString out = run("xdotool", {"getwindowgeometry", "--shell", QString::number(window)});
        const auto value = [&](const char* name) {
            const QRegularExpression re(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)),
                                        QRegularExpression::MultilineOption);
            return re.match(out).captured(1).toInt();
        };
        return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
    }

    // Moved and sized as the user drags its frame.
    void place(quint64 window, const QRect& where) const
    {
        run("xdotool", {"windowmove", "--sync", QString::number(window), QString::number(where.x()),
                        QString::number(where.y())});
        run("xdotool", {"windowsize", "--sync", QString::number(window), QString::number(where.width()),
                        QString::number(where.height())});
    }

    // Keys typed into the window (xdotool key names, e.g. "ctrl+n").
    void keys(quint64 window, const QStringList& keys) const
    {
        run("xdotool", {"windowfocus", "--sync", QString::number(window)});
        run("xdotool", QStringList{"key", "--delay", "60"} + keys);
    }
    void type(quint64 window, const QString& text) const
    {
        run("xdotool", {"windowfocus", "--sync", QString::number(window)});
        run("xdotool", {"type", "--delay", "40", text});
    }

    // The close button of the window's frame: the desktop asks the program
    // to close the window (WM_DELETE_WINDOW), as a window manager does.
    void close(quint64 window) const
    {
        const char* script = R"PY(
import ctypes, sys
x = ctypes.cdll.LoadLibrary('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                ('format', ctypes.c_int), ('data', ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [('xclient', ClientMessage), ('pad', ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit('no display')
window = int(sys.argv[1])
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = window
e.xclient.message_type = x.XInternAtom(d, b'WM_PROTOCOLS', 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(d, b'WM_DELETE_WINDOW', 0)
e.xclient.data[1] = 0  # CurrentTime
x.XSendEvent(d, window, 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
)PY";
        run("python3", {"-c", QString::fromLatin1(script), QString::number(window)});
    }

private:
    QTemporaryDir m_state;
    QProcess m_server;
    QString m_display;
};

} // namespace tavotest
