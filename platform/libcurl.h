#pragma once

// libcurl, loaded when a transfer first needs it: the library and the thirty
// it pulls in (TLS, Kerberos, LDAP, SSH, ...) would otherwise be loaded and
// relocated at every start of every program. Each function is the libcurl
// function of the same name without its "curl_" prefix. When the library
// cannot be loaded, the functions fail as libcurl does on a handle it could
// not make: easy_init and multi_init give null, the rest a failure code,
// version_info null and easy_strerror a text that says so.

#include <curl/curl.h>

namespace tavo::libcurl {

struct Api
{
    CURLcode (*global_init)(long);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    CURLcode (*easy_perform)(CURL*);
    void (*easy_reset)(CURL*);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
    CURLMcode (*multi_fdset)(CURLM*, fd_set*, fd_set*, fd_set*, int*);
    CURLMcode (*multi_timeout)(CURLM*, long*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_cleanup)(CURLM*);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
    curl_version_info_data* (*version_info)(CURLversion);
};

// The loaded library's functions (the failing stand-ins when it is missing).
const Api& api();
// Whether the library could be loaded.
bool Available();

inline CURLcode global_init(long flags)
{
    return api().global_init(flags);
}
inline CURL* easy_init()
{
    return api().easy_init();
}
template <class T> CURLcode easy_setopt(CURL* handle, CURLoption option, T value)
{
    return api().easy_setopt(handle, option, value);
}
template <class T> CURLcode easy_getinfo(CURL* handle, CURLINFO info, T value)
{
    return api().easy_getinfo(handle, info, value);
}
inline CURLcode easy_perform(CURL* handle)
{
    return api().easy_perform(handle);
}
inline void easy_reset(CURL* handle)
{
    api().easy_reset(handle);
}
inline void easy_cleanup(CURL* handle)
{
    api().easy_cleanup(handle);
}
inline const char* easy_strerror(CURLcode code)
{
    return api().easy_strerror(code);
}
inline CURLM* multi_init()
{
    return api().multi_init();
}
inline CURLMcode multi_add_handle(CURLM* multi, CURL* handle)
{
    return api().multi_add_handle(multi, handle);
}
inline CURLMcode multi_remove_handle(CURLM* multi, CURL* handle)
{
    return api().multi_remove_handle(multi, handle);
}
inline CURLMcode multi_perform(CURLM* multi, int* running)
{
    return api().multi_perform(multi, running);
}
inline CURLMcode multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready)
{
    return api().multi_poll(multi, extra, count, timeoutMs, ready);
}
inline CURLMcode multi_fdset(CURLM* multi, fd_set* read, fd_set* write, fd_set* except, int* maxFd)
{
    return api().multi_fdset(multi, read, write, except, maxFd);
}
inline CURLMcode multi_timeout(CURLM* multi, long* timeoutMs)
{
    return api().multi_timeout(multi, timeoutMs);
}
inline CURLMsg* multi_info_read(CURLM* multi, int* left)
{
    return api().multi_info_read(multi, left);
}
inline CURLMcode multi_cleanup(CURLM* multi)
{
    return api().multi_cleanup(multi);
}
inline curl_slist* slist_append(curl_slist* list, const char* text)
{
    return api().slist_append(list, text);
}
inline void slist_free_all(curl_slist* list)
{
    api().slist_free_all(list);
}
inline curl_version_info_data* version_info(CURLversion age)
{
    return api().version_info(age);
}

} // namespace tavo::libcurl
