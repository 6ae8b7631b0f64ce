#pragma once

// The programs outside the project that read what ours write (LibreOffice,
// pdftotext, ...), run as an office's desktop runs them, each with a home of
// the sandbox so that runs beside each other share no profile.

#include "support/sandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace tavotest {

struct OutsideRun
{
    int code = -1;
    QByteArray out, err;
};

// Runs the program to its end, in the environment given; its exit code
// (-1 when it crashed or did not end in time) and its output.
inline OutsideRun RunToEnd(const QString& program, const QStringList& arguments, int timeoutMs,
                           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    OutsideRun r;
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = "no answer in time";
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Runs an installed program to its end; a missing one fails the test
// (scripts/setup installs them all).
inline OutsideRun RunOutsideProgram(const Sandbox& sandbox, const QString& program,
                                    const QStringList& arguments, int timeoutMs = 180000)
{
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is not installed (scripts/setup installs it)";
        return {};
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", sandbox.root() + "/office-home");
    return RunToEnd(found, arguments, timeoutMs, env);
}

// The file converted by headless LibreOffice ("pdf", "csv", "txt:Text"),
// written into `folder`; the converted file's path, "" when it failed.
inline QString OfficeConvert(const Sandbox& sandbox, const QString& file, const QString& format,
                             const QString& folder)
{
    const OutsideRun r =
        RunOutsideProgram(sandbox, "soffice",
                          {"-env:UserInstallation=file://" + sandbox.root() + "/office-profile", "--headless",
                           "--convert-to", format, "--outdir", folder, file});
    const QString converted =
        folder + "/" + QFileInfo(file).completeBaseName() + "." + format.section(':', 0, 0);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(converted).isFile()) << converted.toStdString() << ": " << r.err.toStdString();
    return QFileInfo(converted).isFile() ? converted : QString();
}

// The text of a PDF as pdftotext reads it (its layout kept).
inline QString PdfText(const Sandbox& sandbox, const QString& pdf)
{
    const OutsideRun r = RunOutsideProgram(sandbox, "pdftotext", {"-layout", pdf, "-"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return QString::fromUtf8(r.out);
}

} // namespace tavotest
