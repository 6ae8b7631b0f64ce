#include "mainwindow/drawingregisterstart.h"

#include "foundation/shell.h"
#include "foundation/strings.h"
#include "platform/localpath.h"
#include "settings/pathgetters.h"

#include <QFileInfo>
#include <QProcess>

namespace tavo {

QString DrawingRegisterProgram()
{
    const QString configured = LocalPath(GetDrawingRegisterExe());
    if (QFileInfo(configured).isFile())
        return configured;
    const QString plain = QFileInfo(configured).absolutePath() + QStringLiteral("/tavoversie");
    return QFileInfo(plain).isExecutable() ? plain : QString();
}

QStringList DrawingRegisterArguments(const QString& APrnr, const QString& AAut, const QString& ATnr)
{
    return {APrnr, FirstWord(AAut), FirstWord(ATnr)};
}

bool StartDrawingRegister(const QString& APrnr, const QString& AAut, const QString& ATnr, QString* error)
{
    const QString program = DrawingRegisterProgram();
    // An argument list: a project or drawing number never becomes a command.
    if (!program.isEmpty() && QProcess::startDetached(program, DrawingRegisterArguments(APrnr, AAut, ATnr)))
        return true;
    if (error)
        *error = ShellExecuteErrorText(2);
    return false;
}

} // namespace tavo
