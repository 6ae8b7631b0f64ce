#pragma once

// Runs the program `tavo` itself as a process, on the offscreen platform.

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace tavotest {

// The program of this build (TAVO_PROGRAM names another).
inline QString tavoProgramFile()
{
    const QString fromEnv = qEnvironmentVariable("TAVO_PROGRAM");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../mainwindow/tavo");
}

// Runs tavo with the extra "NAME=value" environment; it must end by itself.
// Returns its standard error; `exitCode` is -1 when it crashed.
inline QString runTavo(const QStringList& extraEnvironment, int& exitCode)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QString& pair : extraEnvironment)
        env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(tavoProgramFile(), {});
    EXPECT_TRUE(process.waitForStarted(10000));
    const bool ended = process.waitForFinished(60000);
    EXPECT_TRUE(ended) << "tavo did not end by itself";
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardError());
}

} // namespace tavotest
