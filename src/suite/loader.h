#pragma once

#include "qexpgui/exports.h"
#include "suite/owner.h"

/// How one dialog, or the suite itself, opens another: through the dialog library's exports, found at run time.
namespace suite::TKorvexDyn {

/// Null, with an error recorded, when the dialog library or the entry is missing.
void* FindEntry(TLSOwner* owner, const char* name);

template <class Signature>
struct Entry;

/// Called like its export, but without the window argument, which the exports do not use.
template <class Result, class Window, class... Parameters>
struct Entry<Result(TLSOwner*, Window, Parameters...)> {
    const char* name;

    Result operator()(TLSOwner* owner, Parameters... parameters) const
    {
        using Function = Result(TLSOwner*, Window, Parameters...);
        if (auto* function = reinterpret_cast<Function*>(FindEntry(owner, name)))
            return function(owner, nullptr, parameters...);
        if constexpr (std::is_same_v<Result, tag_TLSEvent>)
            return tag_TLSEvent::Cancel;
        else
            return false;
    }
};

#define QEXP_ENTRY(name, function)                                                                                     \
    inline constexpr Entry<decltype(function)> name                                                                    \
    {                                                                                                                  \
#function                                                                                                      \
    }
QEXP_ENTRY(DYN_DoAskFileSaveAs, LSDoAskFileSaveAs);
QEXP_ENTRY(DYN_DoInputAddDrive, LSDoInputAddDrive);
QEXP_ENTRY(DYN_DoInputCheckCertificate, LSDoInputCheckCertificate);
QEXP_ENTRY(DYN_DoInputCreateCertificate, LSDoInputCreateCertificate);
QEXP_ENTRY(DYN_DoInputCredProvider, LSDoInputCredProvider);
QEXP_ENTRY(DYN_DoInputCryptProp, LSDoInputCryptProp);
QEXP_ENTRY(DYN_DoInputDlgCRLInfo, LSDoInputDlgCRLInfo);
QEXP_ENTRY(DYN_DoInputDlgCertificateMgr, LSDoInputDlgCertificateMgr);
QEXP_ENTRY(DYN_DoInputDlgListView, LSDoInputDlgListView);
QEXP_ENTRY(DYN_DoInputErrorMsg, LSDoInputErrorMsg);
QEXP_ENTRY(DYN_DoInputGinaLogon, LSDoInputZEZLogon);
QEXP_ENTRY(DYN_DoInputImportSave, LSDoInputImportSave);
QEXP_ENTRY(DYN_DoInputKeyGenerator, LSDoInputKeyGenerator);
QEXP_ENTRY(DYN_DoInputLogon, LSDoInputLogon);
QEXP_ENTRY(DYN_DoInputPassword, LSDoInputPassword);
QEXP_ENTRY(DYN_DoInputPasswordChange, LSDoInputPasswordChange);
QEXP_ENTRY(DYN_DoInputSmartCard, LSDoInputSmartCard);
QEXP_ENTRY(DYN_DoInputYesNoAll, LSDoInputYesNoAll);
QEXP_ENTRY(DYN_DoSaveFileAs, LSDoFileSaveAs);
QEXP_ENTRY(DYN_DoShowAbout, LSDoShowAbout);
QEXP_ENTRY(DYN_DoShowSigInfo, LSDoShowSigInfo);
QEXP_ENTRY(DYN_LSAskSelectFiles, LSAskSelectFiles);
#undef QEXP_ENTRY

bool DYN_LSAskSelectDir(TLSOwner* owner, char (&folder)[kPathSize], bool* pbAbort);
bool DYN_IsAdminUser();
bool DYN_DoShowDonate(TLSOwner* owner, const char* pCaption, bool bShowSure);

/// Shows "please wait", or this caption, until `DYN_DoWaitClose` or for five seconds.
bool DYN_DoWaitOpen(TLSOwner* owner, const char* pCaption = nullptr);
/// Returns when that window has gone. Does nothing when this process has opened none.
void DYN_DoWaitClose(TLSOwner* owner);

} // namespace suite::TKorvexDyn
