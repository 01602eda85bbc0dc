#pragma once

#include "qexpgui/types.h"
#include "qexpgui/user_config.h"

#include <atomic>
#include <mutex>
#include <optional>

struct TLSFTPAccess;

struct TLSErrorRecord {
    static constexpr DWORD kFailed = 1000;
    static constexpr DWORD kCancelled = 1002;

    DWORD dwCode = kFailed;
    int iSystemError = 0;
    std::string sText;    ///< What went wrong.
    std::string sContext; ///< What was being done.

    /// Context and text, each on a line of its own.
    std::string Describe() const { return sContext + (sContext.empty() || sText.empty() ? "" : "\n") + sText; }
};

/// Keeps the last failure. Any thread may use it.
class TLSErrHandler {
public:
    std::optional<TLSErrorRecord> Get() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_error;
    }

    void Set(std::optional<TLSErrorRecord> error)
    {
        const std::scoped_lock lock(m_mutex);
        m_error = std::move(error);
    }

private:
    mutable std::mutex m_mutex;
    std::optional<TLSErrorRecord> m_error;
};

/// How the suite's libraries report to whichever progress object is installed.
struct TLSProgressCallbacks {
    void (*pOnLSInfo)(const char* pInfo, bool bError, void* pvContext) = nullptr;
    bool (*pOnLSGauge)(void* pvContext, void* pvLSUpdateData, bool* pbRetry) = nullptr; ///< True means abort.
    void* pvContext = nullptr;

    bool operator==(const TLSProgressCallbacks&) const = default;
};

/// The context of a call. It starts with one reference, which is its creator's: an owner on the stack simply
/// never gives that one back.
struct TLSOwner {
    static constexpr DWORD kStateSafeOpen = 8;
    static constexpr DWORD kStateShutdown = 16;
    static constexpr DWORD kStateLogOff = 32;

    DWORD AddRef() { return ++m_references; }

    DWORD Release()
    {
        const DWORD left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    TLSErrHandler errHandler;
    TLSUserConfig userConfig;
    std::atomic<bool> bUserConfigLoaded = false;

    std::string sMainKey;       ///< Replaces the suite's main registry key.
    bool bUseVendorKey = false; ///< Use the key that all of the vendor's products share.

    std::atomic<HWND> hOwnerWnd = nullptr;    ///< The parent of the dialogs.
    std::atomic<HWND> hGaugeWnd = nullptr;    ///< Receives progress messages.
    std::atomic<HWND> hAltGaugeWnd = nullptr; ///< A window that draws progress itself.
    TLSProgressCallbacks callbacks;

    std::atomic<bool> bAppRuns = true; ///< Waiting loops end when this or the next is cleared.
    std::atomic<bool> bSessionRuns = true;
    std::atomic<bool> bGlobalAbort = false; ///< Set by every cancel, polled by long operations.
    std::atomic<bool> bSilent = false;      ///< No dialog and no question is shown.
    std::atomic<bool> bQuietProgress = false;
    std::atomic<bool> bSystemUser = false;    ///< The gauge shows no buttons.
    std::atomic<bool> bSystemContext = false; ///< The progress window is never shown.
    std::atomic<bool> bPortable = false;
    std::atomic<bool> bElevatedCall = false; ///< This process already is the elevated restart.
    std::atomic<bool> bFromExplorer = false;
    std::atomic<bool> bShredderOpen = false;
    std::atomic<bool> bRebootNeeded = false;
    std::atomic<bool> bGaugeOpened = false;
    std::atomic<bool> bMessageToClipboard = false;
    std::atomic<bool> bInfoAllowed = true;

    std::string sUnattendedJob; ///< While it names one, nobody is there to insert a card: it is looked for only once.
    TLSFTPAccess* pFTPAccess = nullptr; ///< Of the data drive that is being searched.
    std::atomic<const char*> pStateName = nullptr;
    std::atomic<DWORD> dwState = 0;

private:
    std::atomic<DWORD> m_references = 1;
};

/// The process's own owner, for the request "GETOWNERHANDLEINT"; null for any other. It lives as long as the process.
extern "C" QEXP_EXPORT TLSOwner* GetLSOwnerHandle(const char* pRequest = "GETOWNERHANDLEINT");
