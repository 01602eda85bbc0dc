#include "runtime/network/transfer.h"

using namespace suite;

namespace runtime {
namespace {

constexpr long kConnectSeconds = 20;
constexpr long kStalledSeconds = 60;

/// What libcurl's callbacks work with. No exception may pass through libcurl.
struct Callbacks {
    TLSOwner* owner;
    const Transfer::Receiver& receive;
    const ByteProgress& progress;
    bool failed = false; ///< And the reason is recorded.

    bool Attempt(const std::function<bool()>& step)
    {
        try {
            failed = failed || !step();
        } catch (const std::exception& error) {
            failed = !Fail(owner, error.what());
        }
        return !failed;
    }

    static std::size_t OnData(char* bytes, std::size_t, std::size_t count, void* context)
    {
        auto& self = *static_cast<Callbacks*>(context);
        return self.Attempt([&] { return !self.receive || self.receive({bytes, count}); }) ? count : 0;
    }

    static int OnProgress(void* context, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t)
    {
        auto& self = *static_cast<Callbacks*>(context);
        return !self.Attempt([&] { return !self.progress || self.progress(done, total) || FailCancelled(self.owner); });
    }
};

} // namespace

Curl::Curl() : SharedLibrary("libcurl.so.4")
{
    if (Error().empty())
        curl_global_init(CURL_GLOBAL_DEFAULT);
}

Transfer::Transfer(TLSOwner* owner) : m_owner(owner) {}

Transfer::~Transfer()
{
    if (m_handle)
        m_curl->curl_easy_cleanup(m_handle);
}

bool Transfer::Start(const std::string& address, const char* protocols)
{
    if (m_curl = Load<Curl>(m_owner); !m_curl)
        return false;
    if (!m_handle && !(m_handle = m_curl->curl_easy_init()))
        return FailSystem(m_owner, "libcurl", ENOMEM);
    m_curl->curl_easy_reset(m_handle);
    m_optionRefused = false;
    Set(CURLOPT_URL, address.c_str());
    Set(CURLOPT_PROTOCOLS_STR, protocols);
    Set(CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    Set(CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    return true;
}

bool Transfer::Perform(std::string_view subject, const Receiver& receive, const ByteProgress& progress)
{
    Callbacks callbacks{m_owner, receive, progress};
    Set(CURLOPT_WRITEFUNCTION, &Callbacks::OnData);
    Set(CURLOPT_WRITEDATA, &callbacks);
    Set(CURLOPT_XFERINFOFUNCTION, &Callbacks::OnProgress);
    Set(CURLOPT_XFERINFODATA, &callbacks);
    Set(CURLOPT_NOPROGRESS, 0L);
    const CURLcode result = m_optionRefused ? CURLE_UNKNOWN_OPTION : m_curl->curl_easy_perform(m_handle);
    Set(CURLOPT_NOPROGRESS, 1L); // Closing the connection would report once more, to callbacks that are gone.
    if (callbacks.failed)
        return false;
    return result == CURLE_OK || Fail(m_owner, Format("%s: %s", subject, m_curl->curl_easy_strerror(result)));
}

long Transfer::Status() const
{
    long status = 0;
    m_curl->curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

} // namespace runtime
