/*
 * Binds the libcurl functions at run time into one table, which the wrappers in the header call
 * through api(). The first use opens the library and resolves the whole list; that single result,
 * kept in a static inside loaded(), serves api() and Available() for the rest of the run. Loading
 * does not call curl_global_init, which stays a step for the caller.
 */
#include "platform/libcurl.h"

#include "platform/libraryload.h"

namespace tavo::libcurl {

namespace {

// Keeps the C variadic signature of curl_easy_setopt, so it fits the same pointer type; the
// option's value is ignored.
CURLcode missingSetopt(CURL*, CURLoption, ...)
{
    return CURLE_FAILED_INIT;
}

CURLcode missingGetinfo(CURL*, CURLINFO, ...)
{
    // The caller's output variable is not written, so it holds a result only when the code is
    // CURLE_OK.
    return CURLE_FAILED_INIT;
}

// The stand-ins of a library that could not be loaded.
Api missingLibrary()
{
    Api a{};
    a.global_init = [](long) { return CURLE_FAILED_INIT; };
    a.easy_init = []() -> CURL* { return nullptr; };
    a.easy_setopt = &missingSetopt;
    a.easy_getinfo = &missingGetinfo;
    a.easy_perform = [](CURL*) { return CURLE_FAILED_INIT; };
    a.easy_reset = [](CURL*) {};
    a.easy_cleanup = [](CURL*) {};
    a.easy_strerror = [](CURLcode) { return "libcurl could not be loaded"; };
    a.multi_init = []() -> CURLM* { return nullptr; };
    a.multi_add_handle = [](CURLM*, CURL*) { return CURLM_BAD_HANDLE; };
    a.multi_remove_handle = [](CURLM*, CURL*) { return CURLM_BAD_HANDLE; };
    // The running count is not written; a loop that watches it has to check the returned code too.
    a.multi_perform = [](CURLM*, int*) { return CURLM_BAD_HANDLE; };
    // Returns at once without waiting for the timeout, so a loop that ignores the code would spin.
    a.multi_poll = [](CURLM*, curl_waitfd[], unsigned int, int, int*) { return CURLM_BAD_HANDLE; };
    a.multi_fdset = [](CURLM*, fd_set*, fd_set*, fd_set*, int*) { return CURLM_BAD_HANDLE; };
    a.multi_timeout = [](CURLM*, long*) { return CURLM_BAD_HANDLE; };
    // Null is also libcurl's answer for an empty message queue, so draining loops simply end.
    a.multi_info_read = [](CURLM*, int*) -> CURLMsg* { return nullptr; };
    a.multi_cleanup = [](CURLM*) { return CURLM_BAD_HANDLE; };
    // Null means failure, as in libcurl, and the list passed in is not freed: it still belongs to
    // the caller.
    a.slist_append = [](curl_slist*, const char*) -> curl_slist* { return nullptr; };
    a.slist_free_all = [](curl_slist*) {};
    a.version_info = [](CURLversion) -> curl_version_info_data* { return nullptr; };
    return a;
}

const TLoadedLibrary<Api>& loaded()
{
    // All or nothing: an older libcurl without curl_multi_poll, for example, leaves every field on
    // its fallback, even those resolved before it.
    static const TLoadedLibrary<Api> library =
        LoadLibraryApi("libcurl.so.4", missingLibrary(), [](const auto& resolve, Api& a) {
            return resolve("curl_global_init", a.global_init) && resolve("curl_easy_init", a.easy_init) &&
                   resolve("curl_easy_setopt", a.easy_setopt) &&
                   resolve("curl_easy_getinfo", a.easy_getinfo) &&
                   resolve("curl_easy_perform", a.easy_perform) && resolve("curl_easy_reset", a.easy_reset) &&
                   resolve("curl_easy_cleanup", a.easy_cleanup) &&
                   resolve("curl_easy_strerror", a.easy_strerror) &&
                   resolve("curl_multi_init", a.multi_init) &&
                   resolve("curl_multi_add_handle", a.multi_add_handle) &&
                   resolve("curl_multi_remove_handle", a.multi_remove_handle) &&
                   resolve("curl_multi_perform", a.multi_perform) &&
                   resolve("curl_multi_poll", a.multi_poll) && resolve("curl_multi_fdset", a.multi_fdset) &&
                   resolve("curl_multi_timeout", a.multi_timeout) &&
                   resolve("curl_multi_info_read", a.multi_info_read) &&
                   resolve("curl_multi_cleanup", a.multi_cleanup) &&
                   resolve("curl_slist_append", a.slist_append) &&
                   resolve("curl_slist_free_all", a.slist_free_all) &&
                   resolve("curl_version_info", a.version_info);
        });
    return library;
}

} // namespace

// The reference points into the static of loaded(), so it stays valid after the call.
const Api& api()
{
    return loaded().api;
}

bool Available()
{
    return loaded().available;
}

} // namespace tavo::libcurl
