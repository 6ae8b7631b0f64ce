#include "mainwindow/drawingregisterstart.h"

#include "foundation/shell.h"
#include "foundation/strings.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"

#include <QProcess>

namespace tavo {

QString DrawingRegisterProgram(const TPaths& paths)
{
    return SuiteProgramFile(paths.GetDrawingRegisterExe(), QStringLiteral("tavoversie"));
}

QStringList DrawingRegisterArguments(const QString& APrnr, const QString& AAut, const QString& ATnr)
{
    return {APrnr, FirstWord(AAut), FirstWord(ATnr)};
}

bool DrawingRegisterPrnrOk(const QString& APrnr)
{
    // Digits first: a number that starts with "-" or "_" would be read by
    // the register as one of its own options.
    return !APrnr.isEmpty() && APrnr.front().isDigit() && IsNormalPrnr(APrnr);
}

bool StartDrawingRegister(const TPaths& paths, const QString& APrnr, const QString& AAut, const QString& ATnr,
                          QString* error)
{
    if (!DrawingRegisterPrnrOk(APrnr)) {
        if (error)
            *error = QStringLiteral("Geen geldig projectnummer: <%1>").arg(APrnr);
        return false;
    }
    const QString program = DrawingRegisterProgram(paths);
    // An argument list: a project or drawing number never becomes a command.
    if (!program.isEmpty() && QProcess::startDetached(program, DrawingRegisterArguments(APrnr, AAut, ATnr)))
        return true;
    if (error)
        *error = QStringLiteral("2 The specified file was not found");
    return false;
}

} // namespace tavo
