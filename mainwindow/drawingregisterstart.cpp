#include "mainwindow/drawingregisterstart.h"

#include "foundation/shell.h"
#include "foundation/strings.h"
#include "settings/pathgetters.h"

#include <QProcess>

namespace tavo {

QString DrawingRegisterProgram()
{
    return SuiteProgramFile(GetDrawingRegisterExe(), QStringLiteral("tavoversie"));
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
