/*
 * Looks up symbols in loadable modules and keeps each outcome, address or error text, in one
 * process-wide table. Resolving consults that table first and tries files on disk only for a key
 * it lacks, so a stored failure is answered from memory too. Registration writes to the same
 * table, which is how code linked into the program is used without a load.
 */
#include "foundation/programmodule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QStringList>

namespace tavo {

namespace {

struct ModuleSymbol
{
    void* address = nullptr;
    QString error;
};

// Per "file/symbol": what was registered or resolved, or why it failed.
QHash<QString, ModuleSymbol>& symbols()
{
    // Built on first use, so registrations from static initialisers in other source files find it
    // ready whatever their order.
    static QHash<QString, ModuleSymbol> table;
    return table;
}

QString keyOf(const QString& fileName, const char* symbol)
{
    return fileName + QLatin1Char('/') + QLatin1String(symbol);
}

QStringList candidates(const QString& fileName)
{
    QStringList files;
    const QString fromEnvironment = qEnvironmentVariable("TAVO_MODULE_DIR");
    // An empty folder would turn the name into "/tavocharts.so", a file in the root folder.
    if (!fromEnvironment.isEmpty())
        files << fromEnvironment + QLatin1Char('/') + fileName;
    const QString programDir = QCoreApplication::applicationDirPath();
    files << programDir + QLatin1Char('/') + fileName
          << programDir + QStringLiteral("/../lib/tavo/") + fileName;
#ifdef TAVO_MODULE_BUILD_DIR
    files << QStringLiteral(TAVO_MODULE_BUILD_DIR) + QLatin1Char('/') + fileName;
#endif
    return files;
}

} // namespace

bool RegisterProgramModuleSymbol(const char* fileName, const char* symbol, void* address)
{
    symbols()[keyOf(QString::fromLatin1(fileName), symbol)] = ModuleSymbol{address, QString()};
    return true;
}

QString ProgramModuleError(const QString& fileName, const char* symbol)
{
    return symbols().value(keyOf(fileName, symbol)).error;
}

void* ResolveProgramModuleSymbol(const QString& fileName, const char* symbol, QString* error)
{
    const QString key = keyOf(fileName, symbol);
    auto known = symbols().constFind(key);
    if (known == symbols().constEnd()) {
        ModuleSymbol found;
        QStringList errors;
        for (const QString& file : candidates(fileName)) {
            // Files that do not exist add no message, so the "niet gevonden" text appears only
            // when no candidate existed.
            if (!QFileInfo::exists(file))
                continue;
            QLibrary library(file);
            // Every symbol at once: one the program lacks fails the load
            // here, with its reason, rather than the run later.
            library.setLoadHints(QLibrary::PreventUnloadHint | QLibrary::ResolveAllSymbolsHint);
            if (void* address = reinterpret_cast<void*>(library.resolve(symbol))) {
                found.address = address;
                break;
            }
            errors << library.errorString();
        }
        if (!found.address)
            found.error = errors.isEmpty() ? fileName + QStringLiteral(" niet gevonden")
                                           : errors.join(QLatin1Char('\n'));
        // Loading the module may have registered the symbol itself.
        known = symbols().constFind(key);
        // A module's own registration wins over the address found here. The second lookup is also
        // needed because an insert during loading can invalidate the earlier iterator.
        if (known == symbols().constEnd())
            known = symbols().insert(key, found);
    }
    if (error)
        *error = known->error;
    return known->address;
}

} // namespace tavo
