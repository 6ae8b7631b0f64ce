#pragma once

// For the libraries loaded when first needed (libcurl.h, libcrypto.h): a
// table of the library's functions, or of stand-ins that fail when the
// library cannot be loaded or lacks one of them.

#include <dlfcn.h>

#include <type_traits>

namespace tavo {

template <class Api> struct TLoadedLibrary
{
    Api api;
    bool available = false;
};

// Loads the library `soname` (it stays loaded for the rest of the run) and
// has `resolveAll(resolve, api)` fill the table, where `resolve(name, function)`
// sets one function and says whether the library has it.
template <class Api, class ResolveAll>
TLoadedLibrary<Api> LoadLibraryApi(const char* soname, const Api& missing, ResolveAll resolveAll)
{
    TLoadedLibrary<Api> result{missing, false};
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return result;
    const auto resolve = [library](const char* name, auto& function) {
        void* symbol = dlsym(library, name);
        if (!symbol)
            return false;
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
        return true;
    };
    Api api{};
    if (!resolveAll(resolve, api))
        return result;
    result.api = api;
    result.available = true;
    return result;
}

} // namespace tavo
