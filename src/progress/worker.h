#pragma once

#include "look/owner_windows.h"
#include "platform/window.h"
#include "progress/records.h"

#include <deque>
#include <set>
#include <thread>

namespace QEXPGUI {

class GUIDlgProgress;

/// The folder of a file, shortened to 64 characters when it exists and is longer.
std::string FormatFileStr(std::string_view file);

/// The work behind a TfrmDlgProgress. Reports of the creating thread are shown before the call returns; those of any
/// other thread are throttled and posted, and never wait for a window.
class TfrmDlgProgressInt : public std::enable_shared_from_this<TfrmDlgProgressInt> {
public:
    struct GaugeRequest {
        TLSUpdateData* record;
        bool open;
        DWORD operation;
        const char* extraText;
        bool* pbAbort;
        bool showDetails = false;
        bool fastMode = false;
    };

    static std::shared_ptr<TfrmDlgProgressInt> Create(TLSOwner* owner);

    // Any thread

    TLSOwner* GetLSOwner() const { return m_pLSOwner; }
    bool IsCreatingThread() const { return std::this_thread::get_id() == m_creatingThread; }
    bool IsAbort();
    bool IsCancel();
    bool IsVisible() const;
    bool InitGauge(const GaugeRequest& request);
    bool LSUpdate(const TLSUpdateData& record);
    bool OnLSGaugeInt(const TLSUpdateData& record);
    void OnLSInfoInt(std::string_view info, bool error);
    bool ShowLSCryptError(const TLSUpdateData& record);
    bool ShowLSSigInfo(const TLSUpdateData& record);
    bool LSShowSigInfo(bool* pbAbort);
    /// Runs one of the operations below where it belongs. False when there is no display.
    bool WithWindow(const std::function<bool()>& operation);

    // The widget thread

    bool OpenOrClose(const GaugeRequest& request);
    void LSUpdateInt(const TLSUpdateData& record);
    bool DoInitProgress(DWORD option);
    bool BringCryptWindowToTop();
    bool StartAVI();
    bool StopAVI();

private:
    explicit TfrmDlgProgressInt(TLSOwner* owner);
    ~TfrmDlgProgressInt();

    bool Open(const GaugeRequest& request);
    bool Describe(const GaugeRequest& request, TLSUpdateData& record);
    void Close(TLSUpdateData* record);
    void LSFormClose();
    void ShowWindow();
    void Report(const TLSUpdateData& record);
    bool PassesThrottle(const TLSUpdateData& record);
    void HoldWhilePaused();
    const char* Lasting(const char* text);
    void ShowErrors();

    void Restart(const TLSUpdateData& record);
    void ShowDateiname(const TLSUpdateData& record);
    void ShowDateiNr(std::uint64_t number, std::uint64_t count);
    void ShowCurOp(const TLSUpdateData& record);
    void ShowTimeLeft(std::uint64_t done, std::uint64_t total);

    const OwnerRef m_pLSOwner;
    const std::thread::id m_creatingThread = std::this_thread::get_id();
    const bool m_bClassInit;
    const bool m_bQuiet;

    std::atomic<HWND> m_hGaugeWnd = nullptr; ///< Null while the gauge is closed.
    std::atomic<bool> m_bOwnWindowShown = false;
    std::atomic<bool> m_bCancelBarred = false;
    std::atomic<int> m_throttle;
    std::atomic<int> m_errorsToShow = 0;

    std::mutex m_mutex; ///< Guards the next three.
    std::set<std::string, std::less<>> m_texts;
    std::deque<std::string> m_errors;
    std::vector<TSigInfo> m_signatures;

    TLSProgressPara m_para;
    bool m_bAnimationAvailable = false;
    Animation m_animation = Animation::None;
    bool m_bShowingError = false;
    std::unique_ptr<GUIDlgProgress> m_window;
    std::optional<OwnerWindows> m_borrowed;
};

} // namespace QEXPGUI
