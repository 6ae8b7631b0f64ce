#pragma once

// A function of the MariaDB client library that Qt's driver plugin loaded.

#include <dlfcn.h>

namespace tavo {

// The client library is loaded by Qt's driver plugin, not by us: its function
// is taken from the copy already in the process, never from a second one.
// Null while no MariaDB connection was made (the library is not loaded yet).
template <typename Function> Function MysqlClientFunction(const char* name)
{
    void* library = dlopen("libmariadb.so.3", RTLD_NOW | RTLD_NOLOAD);
    return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

} // namespace tavo
