#pragma once

#include "qexpgui/certificate_records.h"
#include "qexpgui/owner.h"

#include <memory>

enum class Animation : DWORD { None = 0, Encrypt = 1, Decrypt = 2, Work = 7 };

/// What a TLSUpdateData reports.
enum class UpdateType : DWORD {
    Error = 0,
    File = 1,
    Signature = 2,
    Start = 3,
    Nothing = 4,
    SubOperation = 5,
    Closed = 6,
    Status = 7,
};

/// One report of a long operation.
struct TLSUpdateData {
    Animation dwAnimation = Animation::None;
    std::uint64_t qwFileNumber = 0; ///< Counted from 1.
    std::uint64_t qwFileCount = 0;
    std::uint64_t qwCurrentSize = 0;
    std::uint64_t qwTotalSize = 0;
    char szTarget[kPathSize] = {};
    char szSource[kPathSize] = {};
    char szMessage[1025] = {};
    const char* pTitleText = nullptr;
    const char* pDoneText = nullptr;
    UpdateType dwUpdateType = UpdateType::Start;
    TCertInfoRec* pCertInfo = nullptr; ///< The signer, for UpdateType::Signature.
    bool bShowCurrent = false;
    bool bShowDetails = false;
    std::uint64_t qwCurrentOperation = 0;
    std::uint64_t qwOperationCount = 0;
};

/// The operations that a gauge can be opened for. The code selects its texts.
enum GaugeCode : DWORD {
    kGaugeZip = 2,
    kGaugeUnzip = 31,
    kGaugeRead = 32,
    kGaugeMove = 33,
    kGaugeReadFolder = 35,
    kGaugeCount = 100,
    kGaugeUnzipSelection = 101,
    kGaugeDelete = 104,
    kGaugeInit = 105,
    kGaugeUnzipAnimated = 107,
    kGaugeCopy = 108,
    kGaugeEncrypt = 111,
    kGaugeDecrypt = 112,
    kGaugeProgramUpdate = 114,
    kGaugeReadSafe = 300,
    kGaugeSave = 301,
    kGaugeFormatDrive = 10001,
    kGaugeInitLdap = 10002,
    kGaugeReadLdap = 10003,
    kGaugeReadCertificates = 10004,
    kGaugeOpenMail = 10005,
    kGaugeProcess = 10006,
    kGaugeSignAndEncrypt = 10007,
    kGaugeDecryptAndVerify = 10008,
    kGaugeWipeTracks = 10009,
    kGaugeChangePassword = 10010,
    kGaugeConvert = 10011,
    kGaugeCountFiles = 10012,
    kGaugeWipeFiles = 10014,
    kGaugeRemoveFiles = 10016,
    kGaugeWrongPassword = 10017,
    kGaugeWipeDrives = 10018,
    kGaugeUpdate = 10019,
    kGaugeWait = 10020,
    kGaugeConvertFiles = 10021,
};

namespace QEXPGUI {
class TfrmDlgProgressInt;
}

/// Shows the progress of a long operation, and is the owner's progress callback while it lives.
/// Create it, open and close it on one thread; report from any. The order of the virtual operations is fixed.
class QEXP_EXPORT TfrmDlgProgress {
public:
    TfrmDlgProgress(TLSOwner* pLSOwner, void* pOwner);
    TfrmDlgProgress(const TfrmDlgProgress&) = delete;
    TfrmDlgProgress& operator=(const TfrmDlgProgress&) = delete;

    virtual ~TfrmDlgProgress();
    virtual DWORD AddRef();
    virtual DWORD Release();
    virtual void OnLSInfoInt(const char* pInfo, bool bError);
    /// True means abort.
    virtual bool OnLSGaugeInt(void* pvLSUpdateData, bool* pbRetry);
    virtual bool IsAbort();
    virtual bool IsVisible();
    virtual bool IsCancel();
    virtual TLSOwner* GetLSOwner();
    virtual bool BringCryptWindowToTop();
    virtual bool StartAVI();
    virtual bool StopAVI();
    /// Opens (`bStatus`) or closes the gauge for a GaugeCode. Only with `pbAbort` can the user cancel and pause.
    virtual bool InitGauge(TLSOwner* pLSOwner, void* pOwner, TLSUpdateData* pLSUpdateData, bool bStatus,
                           DWORD dwOperation, const char* pExtraText, bool* pbAbort, bool* pbShutdown,
                           bool bShowDetails, bool bUseFastMode);
    virtual bool DoInitProgress(DWORD dwOption);
    virtual bool ShowLSCryptError(const void* pvLSUpdateData);
    virtual bool ShowLSSigInfo(const void* pvLSUpdateData);
    virtual bool LSShowSigInfo(bool* pbAbort);
    /// Reports a TLSUpdateData and waits while the user pauses. False means stop.
    virtual bool LSUpdate(const void* pvLSUpdateData, bool* pbAbort);

private:
    std::atomic<DWORD> m_ulRef = 1;
    std::shared_ptr<QEXPGUI::TfrmDlgProgressInt> m_pWorker;
    TLSProgressCallbacks m_formerCallbacks;
};

extern "C" {
QEXP_EXPORT TfrmDlgProgress* CreateFrmDlgProgressIFInstance(TLSOwner* pLSOwner, void* pOwner);
QEXP_EXPORT bool FreeFrmDlgProgressIFInstance(TfrmDlgProgress* p);
}
