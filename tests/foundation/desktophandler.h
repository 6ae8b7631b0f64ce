#pragma once

#include "support/sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QThread>

namespace tavotest {

// A desktop handler of the sandbox: a program that records the arguments it
// gets (one per line would hide line breaks, so they are written separated by
// NUL bytes), made the desktop's default for the given MIME types through a
// .desktop file under XDG_DATA_HOME and a mimeapps.list under XDG_CONFIG_HOME.
// xdg-open then runs it in its generic mode, which needs a display name (never
// contacted) and no desktop session.
class DesktopHandler
{
public:
    DesktopHandler(const Sandbox& sandbox, const QStringList& mimeTypes)
        : m_program(sandbox.root() + "/handler/recorder"), m_record(sandbox.root() + "/handler/record")
    {
        QDir().mkpath(sandbox.root() + "/handler");
        writeScript(m_program, "#!/bin/sh\n"
                               "out=\"$(dirname \"$0\")/record\"\n"
                               ": > \"$out.tmp\"\n"
                               "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$out.tmp\"; done\n"
                               "mv \"$out.tmp\" \"$out\"\n");
        const QString desktop = "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + m_program +
                                " %f\nMimeType=" + mimeTypes.join(';') + ";\nNoDisplay=true\n";
        QDir().mkpath(sandbox.dataHome() + "/applications");
        write(sandbox.dataHome() + "/applications/tavo-recorder.desktop", desktop.toUtf8());
        QString defaults = "[Default Applications]\n";
        for (const QString& type : mimeTypes)
            defaults += type + "=tavo-recorder.desktop\n";
        write(sandbox.configHome() + "/mimeapps.list", defaults.toUtf8());

        qputenv("DISPLAY", ":97");
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
              "MATE_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY", "BROWSER"})
            qunsetenv(name);
    }

    QString program() const { return m_program; }

    // The arguments of the next run; empty after the wait when none came.
    QStringList waitForArguments(int timeoutMs = 15000)
    {
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            QFile f(m_record);
            if (f.open(QIODevice::ReadOnly)) {
                QByteArray bytes = f.readAll();
                f.close();
                f.remove();
                QStringList args;
                for (const QByteArray& a : bytes.split('\0'))
                    args.append(QString::fromLocal8Bit(a));
                args.removeLast(); // after the last NUL
                return args;
            }
            QCoreApplication::processEvents();
            QThread::msleep(50);
        }
        return {};
    }

    bool recorded() const { return QFile::exists(m_record); }

    static void writeScript(const QString& path, const QByteArray& text)
    {
        write(path, text);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }

private:
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write " + path.toStdString());
        f.write(bytes);
    }

    QString m_program;
    QString m_record;
};

// File names that a command built as one text would break on.
inline QStringList awkwardFileNames()
{
    return {QStringLiteral("met spaties.txt"),
            QStringLiteral("quote's \"dubbel\".txt"),
            QStringLiteral("a;touch pwned-semicolon.txt"),
            QStringLiteral("$(touch pwned-subst).txt"),
            QStringLiteral("`touch pwned-backtick`.txt"),
            QStringLiteral("-leading minus.txt"),
            QStringLiteral("--help"),
            QStringLiteral("alles -x ;'$(touch pwned-all)' \"&|<>.txt")};
}

} // namespace tavotest
