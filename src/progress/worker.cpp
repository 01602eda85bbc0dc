/*
 * Runs the gauge of an operation: opens and closes it, takes reports from several threads, and
 * turns them into the state that the progress window draws. Report handles a record directly on
 * the widget thread or sends it to a window as a message; for the worker's own window both ways
 * end in LSUpdateInt, which fills m_para. If the owner has an alternate gauge window, that one
 * gets the messages instead. Errors and signatures are queued under m_mutex: errors come up in
 * boxes one after another, signatures wait for LSShowSigInfo.
 */
#include "progress/worker.h"

#include "progress/operations.h"
#include "progress/progress_window.h"
#include "suite/files.h"
#include "suite/loader.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/settings/common.h"
#include "suite/texts/common.h"

namespace QEXPGUI {
namespace {

// The throttle counts the reports that are still to be dropped. Two values mean something else.
constexpr int kUnthrottled = -2;
constexpr int kThrottleDefault = -1;
constexpr int kDroppedBetweenReports = 100;

constexpr DWORD kBarStart = 5;
constexpr DWORD kBarFull = 100;

std::string FileNameOf(std::string_view path)
{
    return fs::path(path).filename();
}

// `whole` must not be zero; the callers test that. The product is made in floating point, where
// large byte counts cannot overflow, and cut down: 3 of 4 on a scale of 90 gives 67.
DWORD Share(std::uint64_t part, std::uint64_t whole, DWORD scale)
{
    return static_cast<DWORD>(static_cast<long double>(std::min(part, whole)) * scale / whole);
}

// The title pointers stay, so those that Describe has set survive the reset in Open and reach
// Restart.
void ResetRecord(TLSUpdateData& record, UpdateType type)
{
    record.dwUpdateType = type;
    record.qwFileNumber = record.qwFileCount = 0;
    record.szTarget[0] = record.szSource[0] = record.szMessage[0] = '\0';
}

const char* AnimationFile(DWORD option)
{
    constexpr const char* files[] = {nullptr,         "secureenc.avi", "securedec.avi", "secureenc.avi",
                                     "securedec.avi", "secureenc.avi", "securedec.avi", "anywork.avi"};
    return option < std::size(files) ? files[option] : nullptr;
}

bool IsInstalled(const char* file)
{
    return TLSFile::FileExists(TKorvexReg::ZEZGetKorvexRootPath() / file);
}

} // namespace

// Gives the folder of `file`, not the file itself. A folder of 64 or more characters that exists
// is cut to the first 3, three dots and the last 58, 64 in all; others stay whole. A bare file
// name or empty text gives an empty result, for which the window hides the line.
std::string FormatFileStr(std::string_view file)
{
    constexpr int head = 3, tail = 58;
    const fs::path folder = fs::path(file).parent_path();
    const QString text = Qs(folder.native());
    if (text.size() < 64 || !TLSFile::DirExist(folder))
        return folder;
    return Utf8(text.left(head) + "..." + text.right(tail));
}

std::shared_ptr<TfrmDlgProgressInt> TfrmDlgProgressInt::Create(TLSOwner* owner)
{
    // Its window can only go on the widget thread, which a foreign thread must not wait for.
    return {new TfrmDlgProgressInt(owner), [](TfrmDlgProgressInt* worker) {
                if (!worker->m_bClassInit || IsWidgetThread())
                    return delete worker;
                if (worker->IsCreatingThread())
                    return OnWidgetThread([worker] { delete worker; });
                LS_TRACE_LOG(Trace::Call,
                             "ERROR: DlgProgress: TfrmDlgProgress::~TfrmDlgProgress: m_ulRef = %d | FREMDTHREAD!!!", 0);
                PostToWidgetThread([worker] { delete worker; });
            }};
}

TfrmDlgProgressInt::TfrmDlgProgressInt(TLSOwner* owner)
    : m_pLSOwner(owner), m_bClassInit(EnsureApplication(owner)), m_bQuiet(owner->bQuietProgress),
      m_throttle(kThrottleDefault)
{
    owner->bGlobalAbort = false;
    WriteDefaultIfMissing(owner, kStopProgressOnError); // The suite's engines act on it, not the window.
}

TfrmDlgProgressInt::~TfrmDlgProgressInt()
{
    LSFormClose();
}

// Relies on OnWidgetThread to return after the operation has run, since `result` lives on this
// stack. Without an application the operation is skipped and the answer is false.
bool TfrmDlgProgressInt::WithWindow(const std::function<bool()>& operation)
{
    bool result = false;
    if (m_bClassInit)
        OnWidgetThread([&] { result = operation(); });
    return result;
}

// The worker's own flag holds until the next Open even if someone clears the owner's, as
// TfrmDlgProgress::DoInitProgress does.
bool TfrmDlgProgressInt::IsAbort()
{
    return Shared(m_para.bAbort) || m_pLSOwner->bGlobalAbort;
}

// While the cancel button is shown but disabled, an abort counts for IsAbort and not here, so
// InitGauge's caller is not told of it through pbAbort.
bool TfrmDlgProgressInt::IsCancel()
{
    return !m_bCancelBarred && IsAbort();
}

bool TfrmDlgProgressInt::IsVisible() const
{
    return m_bOwnWindowShown || (m_hGaugeWnd.load() && m_hGaugeWnd == LSGetAltGaugeWnd(m_pLSOwner));
}

// Opens or closes the gauge for the creating thread. A foreign thread leaves this worker's gauge
// alone: it passes the request to an alternate window and waits, or gets true with nothing done if
// there is none.
bool TfrmDlgProgressInt::InitGauge(const GaugeRequest& request)
{
    if (!m_bClassInit)
        return false;
    if (!IsCreatingThread()) {
        LS_TRACE_LOG(Trace::Call, "ERROR: DlgProgress: TfrmDlgProgressInt::InitGauge: FREMDTHREAD!");
        const HWND alternate = LSGetAltGaugeWnd(m_pLSOwner);
        return !alternate || TLSTools::LSIPCPutMessage(alternate, request.record ? *request.record : TLSUpdateData(),
                                                       request.open ? LS_DEF_PROGRESS_ONOPEN : LS_DEF_PROGRESS_ONCLOSE,
                                                       Delivery::Sent);
    }
    // Waits for the boxes of errors from other threads, which were posted and might otherwise come
    // after the gauge has closed.
    if (!request.open)
        PumpUntil([this] { return m_errorsToShow == 0; });
    return WithWindow([&] { return OpenOrClose(request); });
}

bool TfrmDlgProgressInt::OpenOrClose(const GaugeRequest& request)
{
    m_pLSOwner->bGaugeOpened = true;
    m_throttle = kThrottleDefault;
    bool result = true;
    if (request.open)
        result = Open(request);
    else
        Close(request.record);
    if (request.pbAbort && IsCancel())
        *request.pbAbort = true;
    return result;
}

bool TfrmDlgProgressInt::Open(const GaugeRequest& request)
{
    TLSUpdateData spare;
    TLSUpdateData& record = request.record ? *request.record : spare;
    if (!Describe(request, record))
        return Fail(m_pLSOwner, Format(XLS_ERR_NO_SUCH_GAUGE, request.operation));

    // Without fast mode nothing is dropped. With it, a setting of 10 drops ten counted reports
    // before the first gets through; values below -2 are raised to -2.
    m_throttle = request.fastMode ? std::max(Read(m_pLSOwner, kProgressUpdateStatus), kUnthrottled) : kUnthrottled;
    // Cleared before the first report, which an earlier abort would hold back on its way to an
    // alternate window.
    m_pLSOwner->bGlobalAbort = false;
    Shared(m_para.bAbort) = false;
    DoInitProgress(static_cast<DWORD>(Animation::Work));
    m_para.bWaitAnimationOn = request.operation == kGaugeWait;
    m_para.bCancelVisible = m_para.bPauseVisible = request.pbAbort && !m_bQuiet && !m_pLSOwner->bSystemUser;
    ResetRecord(record, UpdateType::Start);

    if (const HWND alternate = LSGetAltGaugeWnd(m_pLSOwner)) {
        m_hGaugeWnd = alternate;
        m_borrowed.emplace(m_pLSOwner, alternate, OwnerWindows::kGauge);
        Report(record);
    } else {
        if (!m_window)
            m_window = std::make_unique<GUIDlgProgress>(m_pLSOwner, *this, m_para);
        // m_para.hGaugeWnd is set for the worker's own window alone; StartAVI and LSUpdateInt take
        // it as proof that m_window exists.
        m_hGaugeWnd = m_para.hGaugeWnd = m_window->GUIDlgGetHandle();
        m_window->Begin();
        LSUpdateInt(record);
        ShowWindow();
        m_borrowed.emplace(m_pLSOwner, m_hGaugeWnd, OwnerWindows::kParent | OwnerWindows::kGauge);
    }
    TLSTools::ProcessMsg();
    return true;
}

bool TfrmDlgProgressInt::Describe(const GaugeRequest& request, TLSUpdateData& record)
{
    const auto known = LookOfOperation(request.operation);
    const GaugeLook look = known.value_or(GaugeLook{XLS_INFO_READ_ZIP_FILE, XLS_TXT_FILES_READ, Animation::Work});
    record.pTitleText = look.title;
    record.pDoneText = look.done;
    if (request.operation == kGaugeReadCertificates)
        record.pTitleText = record.pDoneText = Lasting(Format(XLS_INFO_READ_CERT_DB, request.extraText).c_str());
    record.dwAnimation = look.animation.value_or(record.dwAnimation);

    const bool wished =
        look.details == GaugeLook::Details::AsPassed ? request.showDetails : look.details == GaugeLook::Details::Yes;
    record.bShowDetails &= wished && m_pLSOwner->userConfig.bGaugeDetails && request.operation != kGaugeWait;
    return known.has_value();
}

void TfrmDlgProgressInt::ShowWindow()
{
    if (m_pLSOwner->bSystemContext || m_pLSOwner->bSilent)
        return;
    // Showing a form clears the recorded error, but here the operation may have failed already.
    const Finally keepError([this, error = m_pLSOwner->errHandler.Get()] { m_pLSOwner->errHandler.Set(error); });
    m_window->OnLSGaugeUpdateGUI(m_para);
    m_window->Show();
    m_bOwnWindowShown = true;
}

void TfrmDlgProgressInt::Close(TLSUpdateData* record)
{
    TLSUpdateData closed;
    TLSUpdateData& last = record ? *record : closed;
    ResetRecord(last, UpdateType::Closed);
    if (m_hGaugeWnd.load())
        TLSTools::LSIPCPutMessage(m_hGaugeWnd, last, LS_DEF_PROGRESS_ONGAUGE, Delivery::Sent);
    if (!IsAbort())
        LSShowSigInfo(nullptr);
    LSFormClose();
}

// The destructor calls this too, so it must bear a gauge that was not opened or is closed already.
// Clearing the handles keeps a late report from showing the window again.
void TfrmDlgProgressInt::LSFormClose()
{
    if (m_window)
        m_window->End();
    m_bOwnWindowShown = false;
    m_hGaugeWnd = m_para.hGaugeWnd = nullptr;
    m_borrowed.reset();
}

// True means go on; false means an abort or no application. A paused gauge keeps the caller in
// here until the user resumes or an abort comes.
bool TfrmDlgProgressInt::LSUpdate(const TLSUpdateData& record)
{
    if (!m_bClassInit)
        return false;
    Report(record);
    if (IsCreatingThread())
        TLSTools::ProcessMsg();
    HoldWhilePaused();
    return !IsAbort();
}

void TfrmDlgProgressInt::HoldWhilePaused()
{
    if (Shared(m_para.bPause))
        PumpUntil([this] { return !Shared(m_para.bPause) || IsAbort(); });
}

// Picks the route of a record. Signatures are stored whichever window is in use. Without an
// alternate window, errors go to the message boxes and the creating thread's other reports
// straight to LSUpdateInt, unthrottled. What remains is sent as a message: errors are spared the
// throttle and the abort test, the rest is dropped when either says so.
void TfrmDlgProgressInt::Report(const TLSUpdateData& record)
{
    const HWND alternate = LSGetAltGaugeWnd(m_pLSOwner);
    const bool error = record.dwUpdateType == UpdateType::Error;
    if (record.dwUpdateType == UpdateType::Signature) {
        ShowLSSigInfo(record);
    } else if (error && !alternate) {
        ShowLSCryptError(record);
    } else if (!alternate && IsCreatingThread()) {
        OnWidgetThread([&] { LSUpdateInt(record); });
    } else if (error || (PassesThrottle(record) && !IsAbort())) {
        TLSUpdateData posted = record;
        // A queued record arrives after this call, so it may not hold pointers to the caller's
        // memory. The certificate is not copied but left out.
        posted.pTitleText = Lasting(record.pTitleText);
        posted.pDoneText = Lasting(record.pDoneText);
        posted.pCertInfo = nullptr;
        const Delivery delivery = IsCreatingThread() ? Delivery::Sent : error ? Delivery::Queued : Delivery::Lossy;
        TLSTools::LSIPCPutMessage(alternate ? alternate : m_hGaugeWnd.load(), posted, LS_DEF_PROGRESS_ONGAUGE,
                                  delivery);
    }
}

// True lets the report through. From the default -1 the first passes and sets 100; the next 100
// count down to 0 and are dropped; the one after passes and sets 100 again. From the creating
// thread, reports other than files pass without being counted.
bool TfrmDlgProgressInt::PassesThrottle(const TLSUpdateData& record)
{
    if (IsCreatingThread() && record.dwUpdateType != UpdateType::File)
        return true;
    for (int left = m_throttle; left != kUnthrottled;)
        if (m_throttle.compare_exchange_weak(left, left > 0 ? left - 1 : kDroppedBetweenReports))
            return left <= 0;
    return true;
}

/// A copy of the text that lasts as long as this object: the caller's may be gone before a posted record arrives.
const char* TfrmDlgProgressInt::Lasting(const char* text)
{
    if (!text)
        return nullptr;
    const std::scoped_lock lock(m_mutex);
    const auto known = m_texts.find(std::string_view(text));
    // The container must not move its strings when it grows, for pointers to them are already in
    // records.
    return (known != m_texts.end() ? known : m_texts.emplace(text).first)->c_str();
}

// True means stop, the reverse of LSUpdate.
bool TfrmDlgProgressInt::OnLSGaugeInt(const TLSUpdateData& record)
{
    if (record.dwUpdateType == UpdateType::SubOperation && record.qwOperationCount > 0) {
        Report(record);
        HoldWhilePaused(); // An engine that reports only the steps of one large file is held there.
    } else if (m_bOwnWindowShown && IsWidgetThread()) { // Work of unknown length: the bar ticks.
        m_para.dwCurrentBar = m_para.dwCurrentBar == kBarFull ? 0 : kBarFull;
        m_para.bUpdatePending = true;
    }
    return IsAbort();
}

void TfrmDlgProgressInt::OnLSInfoInt(std::string_view info, bool error)
{
    if (m_bClassInit && error && !info.empty() && !m_bQuiet && !m_pLSOwner->bSystemUser && !IsAbort() &&
        m_pLSOwner->bInfoAllowed)
        TLSTools::ProcessMsg();
}

bool TfrmDlgProgressInt::ShowLSCryptError(const TLSUpdateData& record)
{
    if (!m_bClassInit || m_bQuiet)
        return m_bClassInit;
    {
        const std::scoped_lock lock(m_mutex);
        m_errors.push_back(Format(XLS_ERR_COMMON_FILE, record.pTitleText, FileNameOf(FieldText(record.szSource)),
                                  FieldText(record.szMessage)));
    }
    // Counts until the box is closed; InitGauge waits for zero before it closes the gauge.
    ++m_errorsToShow;
    if (IsCreatingThread())
        OnWidgetThread([this] { ShowErrors(); });
    else
        PostToWidgetThread([self = shared_from_this()] { self->ShowErrors(); });
    return true;
}

void TfrmDlgProgressInt::ShowErrors()
{
    if (m_bShowingError)
        return; // One box at a time: the loop below gets to the others.
    const ScopedValue showing(m_bShowingError, true);
    // The lock is held for the queue and not while a box is open, so other threads can add errors
    // meanwhile; the loop shows these too.
    for (std::unique_lock lock(m_mutex); !m_errors.empty(); lock.lock()) {
        const std::string text = std::move(m_errors.front());
        m_errors.pop_front();
        lock.unlock();
        const Finally shown([this] { --m_errorsToShow; });
        TLSError::StdErrorMsg(m_pLSOwner, false, text);
    }
}

bool TfrmDlgProgressInt::ShowLSSigInfo(const TLSUpdateData& record)
{
    if (!m_bClassInit || IsAbort())
        return false;
    if (record.pCertInfo && record.szSource[0]) {
        const std::scoped_lock lock(m_mutex);
        CopyText(m_signatures.emplace_back(TSigInfo{.signer = *record.pCertInfo}).szFile, FieldText(record.szSource));
    }
    return true;
}

bool TfrmDlgProgressInt::LSShowSigInfo(bool* pbAbort)
{
    std::unique_lock lock(m_mutex);
    // Taken out under the lock, so a signature is shown once and the dialog runs without the
    // mutex.
    std::vector<TSigInfo> signatures = std::exchange(m_signatures, {});
    lock.unlock();
    if (signatures.empty())
        return m_bClassInit;

    TLSList list;
    for (TSigInfo& signature : signatures)
        list.push_back(&signature);
    bool abort = false;
    const bool shown = TKorvexDyn::DYN_DoShowSigInfo(m_pLSOwner, &list, &abort);
    SetIfGiven(pbAbort, abort);
    return shown;
}

// The files are looked for but not played: their presence decides whether the window may show its
// busy bar. Option 0 and quiet mode leave the former findings as they are.
bool TfrmDlgProgressInt::DoInitProgress(DWORD option)
{
    if (option == 0 || m_bQuiet)
        return true;
    const char* file = AnimationFile(option);
    m_bAnimationAvailable = file && IsInstalled(file);
    m_para.bWaitAnimationAvailable = IsInstalled("Kreis.avi");
    return file != nullptr;
}

bool TfrmDlgProgressInt::BringCryptWindowToTop()
{
    TLSSystem::BringWindowToTop(m_hGaugeWnd);
    return true;
}

bool TfrmDlgProgressInt::StartAVI()
{
    m_para.bAnimationOn = m_bAnimationAvailable;
    if (m_para.hGaugeWnd)
        ShowWindow();
    return true;
}

// Hides the window but keeps the handle and the timers, so the next report or StartAVI can bring
// it back.
bool TfrmDlgProgressInt::StopAVI()
{
    m_para.bAnimationOn = false;
    m_bOwnWindowShown = false;
    if (m_window)
        m_window->hide();
    return true;
}

void TfrmDlgProgressInt::LSUpdateInt(const TLSUpdateData& record)
{
    if (record.dwUpdateType != UpdateType::SubOperation) {
        if (std::exchange(m_animation, record.dwAnimation) != record.dwAnimation)
            DoInitProgress(static_cast<DWORD>(record.dwAnimation));
        m_para.bAnimationOn = m_bAnimationAvailable &&
                              (record.dwAnimation != Animation::None || record.dwUpdateType == UpdateType::Start);
    }

    switch (record.dwUpdateType) {
    case UpdateType::Error:
        ShowLSCryptError(record);
        break;
    case UpdateType::File:
        ShowDateiname(record);
        ShowDateiNr(record.qwFileNumber, record.qwFileCount);
        break;
    case UpdateType::Start:
        Restart(record);
        break;
    case UpdateType::SubOperation:
        ShowCurOp(record);
        break;
    default:
        break;
    }
    m_para.bUpdatePending = true;
    // Every report of a running operation brings back a gauge that StopAVI has hidden, not only a file's.
    if (m_para.hGaugeWnd && !m_bOwnWindowShown && record.dwUpdateType != UpdateType::Closed)
        ShowWindow();
}

void TfrmDlgProgressInt::Restart(const TLSUpdateData& record)
{
    const std::string_view title = record.szMessage[0] ? FieldText(record.szMessage) : TextOf(record.pTitleText);
    CopyText(m_para.szTitle, title);
    m_para.szInfo[0] = m_para.szFrom[0] = m_para.szTo[0] = '\0';
    m_para.bPauseEnabled = !m_bQuiet;
    m_para.bCancelEnabled = !m_bQuiet && title != XLS_INFO_RESTORE_DATA; // Half a restore is worse than none.
    m_bCancelBarred = m_para.bCancelVisible && !m_para.bCancelEnabled;
    m_para.bTotalBarVisible = true;
    m_para.bCurrentBarVisible = false;
    m_para.dwTotalBar = kBarStart;
    m_para.dwCurrentBar = 0;
    m_para.dSpeedDivisor = 0;
    // Zeroes make TimeLeft forget the old start and rate at its next sample.
    ShowTimeLeft(0, 0);
}

void TfrmDlgProgressInt::ShowDateiname(const TLSUpdateData& record)
{
    // The divisor falls as the files run out: of 200 files, number 1 gives 1.3, number 150 gives
    // 1.25 and number 200 gives 1.
    if (record.qwFileCount > 100)
        m_para.dSpeedDivisor = std::clamp(
            2.0 - static_cast<double>(record.qwFileNumber) / static_cast<double>(record.qwFileCount), 1.0, 1.3);

    const std::string_view source = FieldText(record.szSource);
    if (source.empty() || (m_bQuiet && record.qwFileNumber <= 1))
        CopyText(m_para.szInfo, record.szMessage[0] ? FieldText(record.szMessage) : XLS_INFO_PROCESS_DATA);
    else
        CopyText(m_para.szInfo,
                 Format(XLS_INFO_STATUS_MSG, record.qwFileNumber, record.qwFileCount, FileNameOf(source)));
    CopyText(m_para.szFrom, FormatFileStr(source));
    CopyText(m_para.szTo, FormatFileStr(FieldText(record.szTarget)));
    ShowTimeLeft(record.qwCurrentSize, record.qwTotalSize);
}

void TfrmDlgProgressInt::ShowDateiNr(std::uint64_t number, std::uint64_t count)
{
    // One file shows half a bar. With more, 3 of 4 gives 5 + 67 = 72, and the last file 95; the
    // bar does not reach 100 here.
    m_para.dwTotalBar = count > 1 ? kBarStart + Share(number, count, 90) : kBarFull / 2;
}

void TfrmDlgProgressInt::ShowCurOp(const TLSUpdateData& record)
{
    m_para.bCurrentBarVisible = record.bShowCurrent;
    // A step count of zero shows a full bar, which also keeps zero from Share; otherwise the bar
    // shows at least 5.
    m_para.dwCurrentBar =
        record.qwOperationCount == 0
            ? kBarFull
            : std::max(kBarStart, Share(record.qwCurrentOperation, record.qwOperationCount, kBarFull));
    if (record.qwTotalSize > 0)
        ShowTimeLeft(record.qwCurrentSize, record.qwTotalSize);
    else
        ShowTimeLeft(record.qwCurrentOperation, record.qwOperationCount);
}

void TfrmDlgProgressInt::ShowTimeLeft(std::uint64_t done, std::uint64_t total)
{
    m_para.qwDone = done;
    m_para.qwTotal = total;
}

} // namespace QEXPGUI
