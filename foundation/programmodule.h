#pragma once

// Program modules: parts of the programs built as loadable modules of their
// own ("tavowebengine.so", "tavocharts.so", in the build's or the
// installation's lib folder), loaded the first time they are needed, so that
// a run that never uses them never loads their libraries.
//
// A module is found, in order: in the folder TAVO_MODULE_DIR names, beside
// the program, in the program's "../lib/tavo" folder, in the build's lib
// folder. Code of a module that is also linked into the program itself (as
// in the tests) registers its symbols, and those are used without loading
// anything.

#include <QString>

namespace tavo {

// The address of `symbol` in the module `fileName` ("tavocharts.so"); null
// when the module cannot be loaded or lacks the symbol, with the reason in
// `error`. A module stays loaded for the rest of the run; a failed attempt is
// not repeated.
void* ResolveProgramModuleSymbol(const QString& fileName, const char* symbol, QString* error = nullptr);

// Why the symbol could not be had; "" when it was, or was not asked for yet.
QString ProgramModuleError(const QString& fileName, const char* symbol);

// Makes `address` the module's symbol in this process (for code linked into
// the program itself). Returns true, for use in a static initialiser.
bool RegisterProgramModuleSymbol(const char* fileName, const char* symbol, void* address);

} // namespace tavo
