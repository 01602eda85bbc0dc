#pragma once

#include "suite/files.h"
#include "suite/shared_library.h"

#include <curl/curl.h>

#undef curl_easy_setopt // The header's type-checking macros would hide the functions of these names.
#undef curl_easy_getinfo

namespace runtime {

struct Curl : suite::SharedLibrary {
    Curl();

    QEXP_IMPORT(curl_global_init);
    QEXP_IMPORT(curl_easy_init);
    QEXP_IMPORT(curl_easy_cleanup);
    QEXP_IMPORT(curl_easy_reset);
    QEXP_IMPORT(curl_easy_setopt);
    QEXP_IMPORT(curl_easy_getinfo);
    QEXP_IMPORT(curl_easy_perform);
    QEXP_IMPORT(curl_easy_strerror);
};

/// A libcurl handle. It keeps its connection from one request to the next.
class Transfer {
public:
    using Receiver = std::function<bool(std::string_view bytes)>;

    explicit Transfer(TLSOwner* owner);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    /// Begins a request. `protocols` ("http,https") are all that the address and its redirections may use.
    bool Start(const std::string& address, const char* protocols);

    template <class Value>
    void Set(CURLoption option, Value value)
    {
        // An option that libcurl ignores may be the one that keeps the transfer safe.
        m_optionRefused |= m_curl->curl_easy_setopt(m_handle, option, value) != CURLE_OK;
    }

    /// Failures are recorded under `subject`, since an address may hold a password.
    bool Perform(std::string_view subject, const Receiver& receive, const suite::ByteProgress& progress);
    long Status() const;

private:
    TLSOwner* m_owner;
    const Curl* m_curl = nullptr;
    CURL* m_handle = nullptr;
    bool m_optionRefused = false;
};

} // namespace runtime
