#pragma once

// Starting the drawing register on the current record's drawing.

#include <QString>
#include <QStringList>

namespace tavo {

class TPaths;

// The program file of the drawing register: the settings' name when that
// file is there, else "tavoversie" in the same folder (the name on Linux);
// "" when neither exists.
QString DrawingRegisterProgram(const TPaths& paths);

// The register's arguments: project number, the first word of the author,
// the first word of the drawing number.
QStringList DrawingRegisterArguments(const QString& APrnr, const QString& AAut, const QString& ATnr);

// A project number the register may be started with: digits first, then
// only digits, "-" and "_".
bool DrawingRegisterPrnrOk(const QString& APrnr);

// Starts the register without waiting for it. False with the reason in `error`
// for a project number that is none or a register that cannot be started.
bool StartDrawingRegister(const TPaths& paths, const QString& APrnr, const QString& AAut, const QString& ATnr,
                          QString* error);

} // namespace tavo
