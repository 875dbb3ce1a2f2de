// The libcurl functions the desktop transport calls, from libcurl opened on the first request
// (engine/core/SharedLibrary.h): a run that fetches nothing never loads it nor the protocol and
// security libraries it pulls in. Opened once, kept for the process; any thread.
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine::transport {

struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    // Why libcurl cannot be used (not installed, a function missing); empty when it can.
    std::string error;
};

// Opens the library on the first call.
const CurlLibrary& Curl();

}  // namespace engine::transport
