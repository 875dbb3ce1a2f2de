#include "engine/net/detail/CurlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace engine::transport {

namespace {

CurlLibrary Open() {
    static SharedLibrary file(CURL_LIBRARY_FILE);
    CurlLibrary curl;
    file.Bind(curl.globalInit, "curl_global_init");
    file.Bind(curl.easyInit, "curl_easy_init");
    file.Bind(curl.easySetopt, "curl_easy_setopt");
    file.Bind(curl.easyGetinfo, "curl_easy_getinfo");
    file.Bind(curl.easyStrerror, "curl_easy_strerror");
    file.Bind(curl.easyCleanup, "curl_easy_cleanup");
    file.Bind(curl.multiInit, "curl_multi_init");
    file.Bind(curl.multiAddHandle, "curl_multi_add_handle");
    file.Bind(curl.multiRemoveHandle, "curl_multi_remove_handle");
    file.Bind(curl.multiPerform, "curl_multi_perform");
    file.Bind(curl.multiInfoRead, "curl_multi_info_read");
    file.Bind(curl.multiCleanup, "curl_multi_cleanup");
    if (!file.ok()) curl.error = "no HTTP client (" + file.error() + ")";
    return curl;
}

}  // namespace

const CurlLibrary& Curl() {
    static const CurlLibrary curl = Open();
    return curl;
}

}  // namespace engine::transport
