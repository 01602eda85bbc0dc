#include "suite/settings/common_dialogs.h"
#include "common_dialogs/about_dialogs.h"
#include "common_dialogs/file_choice_dialogs.h"
#include "common_dialogs/list_dialog.h"
#include "common_dialogs/message_dialogs.h"
#include "common_dialogs/wait_window.h"
#include "host/launch.h"
#include "host/launchers.h"
#include "qexpgui/wrapper.h"
#include "suite/loader.h"
#include "suite/logon.h"
#include "suite/machine.h"
#include "suite/programs.h"
#include "suite/texts/common.h"

namespace QEXPGUI {
namespace {

constexpr Launcher kAbout{"STA_DoInputAbout", XLS_TXT_THE_ABOUT_WINDOW, "Could not execute GUI::About!"};
constexpr Launcher kDonate{"STA_DoInputDonate", XLS_TXT_THE_DONATE_WINDOW, "Could not execute GUI::Donate!"};
constexpr Launcher kErrorMsg{"STA_DoInputErrorMsg", XLS_TXT_THE_MESSAGE_WINDOW, "Could not execute GUI::ErrorMessage!"};
constexpr Launcher kYesNoAll{"STA_DoInputYesNoAll", XLS_TXT_THE_QUESTION_WINDOW, "Could not execute GUI::YesNoAll!"};
constexpr Launcher kOpenOrSave{"STA_DoInputOpenOrSave", XLS_TXT_THE_OPEN_OR_SAVE_WINDOW,
                               "Could not execute GUI::OpenOrSave!"};
constexpr Launcher kWait{"STA_DoWait", XLS_TXT_THE_WAIT_WINDOW, "Could not execute GUI::WaitFrm!"};
constexpr Launcher kImportSave{"STA_DoInputImportSave", XLS_TXT_THE_IMPORT_OR_SAVE_WINDOW,
                               "Could not execute GUI::ImportSave!", Launcher::WhenSilent::Shows};
constexpr Launcher kListView{"STA_DoInputDlgListView", XLS_TXT_THE_LIST_WINDOW, "Could not execute GUI::ListView!",
                             Launcher::WhenSilent::Shows};

constexpr DWORD kListTimeOut = 20;
constexpr DWORD kRememberingListTimeOut = 10;

/// For a call whose arguments rule a window out.
bool Refuse(TLSOwner* owner, const Launcher& launcher, std::string_view reason)
{
    Fail(owner, reason);
    return AddDefError(owner, NotOpened(launcher));
}

bool HasTexts(TLSOwner* owner, const Launcher& launcher, const char* first, const char* second)
{
    return (!TextOf(first).empty() && !TextOf(second).empty()) || Refuse(owner, launcher, "A text is missing.");
}

/// The suite's service has no desktop of its own while a user is logged on.
bool IsServiceBehindUser(TLSOwner* owner)
{
    if (!TLSTools::IsSystemUser() || !TLSTools::IsUserLoggedOn(owner))
        return false;
    const std::string service = Read(owner, kServiceExecutable);
    std::error_code error;
    return !service.empty() && ContainsNoCase(fs::read_symlink("/proc/self/exe", error).filename().native(), service);
}

/// Puts the remembered selection into the caller's buffer, where there is one that fits.
bool RecallSelection(const RememberedAnswer& remembered, char* pSelected)
{
    const auto selection = pSelected ? remembered.Selection() : std::nullopt;
    return selection && CopyWhole({pSelected, kPathSize}, *selection);
}

DWORD ListTimeOut(const RememberedAnswer& remembered, const DWORD* pdwTimeOut)
{
    if (!pdwTimeOut)
        return kListTimeOut;
    return remembered.TimeOut().value_or(remembered.IsNamed() && *pdwTimeOut == 0 ? kRememberingListTimeOut
                                                                                  : *pdwTimeOut);
}

} // namespace

bool STA_DoInputAbout(TLSOwner* pLSOwner, HWND, const char* pCaption)
{
    return RunForm<GUIAboutKorvex>(kAbout, pLSOwner, pCaption);
}

bool STA_DoInputDonate(TLSOwner* pLSOwner, HWND, const char* pCaption, bool bShowSure)
{
    TLSOwner* owner = ResolveOwner(pLSOwner);
    if (owner->bSilent || (!bShowSure && !Read(owner, kShowDonateAgain)))
        return true;
    if (!owner->bElevatedCall && TLSSystem::IsVistaBased() && TKorvexDyn::DYN_IsAdminUser() &&
        TKorvexReg::DoCallAsAdmin(owner, {}, {"/DONATEDLGASADMIN"}))
        return true;
    return RunForm<GUIDonate>(kDonate, owner, pCaption, bShowSure);
}

bool STA_DoInputErrorMsg(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption, const char* pCaptionJA,
                         const char* pCaptionNein, const char* pCaptionSchliessen, const char* pMessage, void* pvPara)
{
    TLSOwner* owner = ResolveOwner(pLSOwner);
    const RememberedAnswer remembered(owner, pvPara);
    const MessageKind kind = remembered.Kind();
    if (kind == MessageKind::YesNoAll || kind == MessageKind::YesNoAllWithCancel) {
        bool abort = false;
        remembered.SetResult(STA_DoInputYesNoAll(owner, hWndOwner, pCaption, pMessage,
                                                 kind == MessageKind::YesNoAllWithCancel ? &abort : nullptr, pvPara));
        return true;
    }
    if (remembered.Recall())
        return true;
    if (!HasTexts(owner, kErrorMsg, pCaption, pMessage))
        return false;
    if (!GUIErrorMsg::Shows(kind) || IsServiceBehindUser(owner))
        return true;
    return RunForm<GUIErrorMsg>(
        kErrorMsg, owner,
        GUIErrorMsg::Request{pCaption, pMessage, TextOf(pCaptionJA), TextOf(pCaptionNein), TextOf(pCaptionSchliessen)},
        remembered);
}

tag_TLSEvent STA_DoInputYesNoAll(TLSOwner* pLSOwner, HWND, const char* pCaption, const char* pMsgStr, bool* pbAbort,
                                 void* pvPara)
{
    TLSOwner* owner = ResolveOwner(pLSOwner);
    tag_TLSEvent answer = owner->bSilent ? tag_TLSEvent::YesToAll : tag_TLSEvent::Cancel;
    if (!HasTexts(owner, kYesNoAll, pCaption, pMsgStr))
        return answer;
    const RememberedAnswer remembered(owner, pvPara);
    if (const auto recalled = remembered.Recall())
        return *recalled;

    Launch(kYesNoAll, owner, [&](TLSOwner*) {
        GUIYesNoAll form(owner, pCaption, pMsgStr, pbAbort, remembered);
        form.ShowDialog();
        answer = form.AskYesNoAll();
        return true;
    });
    return answer;
}

tag_TLSEvent STA_DoInputImportSave(TLSOwner* pLSOwner, HWND, DWORD dwOption, const char* pImportText,
                                   const char* pSaveText)
{
    tag_TLSEvent answer = tag_TLSEvent::Cancel;
    if (!HasTexts(ResolveOwner(pLSOwner), kImportSave, pImportText, pSaveText))
        return answer;
    Launch(kImportSave, pLSOwner, [&](TLSOwner* owner) {
        GUIImportSave form(owner, dwOption, pImportText, pSaveText);
        form.ShowDialog();
        answer = form.m_LSEvent;
        return true;
    });
    return answer;
}

bool STA_DoInputDlgListView(TLSOwner* pLSOwner, HWND, tag_TLSLngFil* pLSInList, DWORD dwInList, char* pSelected,
                            bool* pbAbort, DWORD* pdwTimeOut, const char* pDefault, const char* pAltInfo,
                            bool* pbCancel, void* pvPara, const char* pOkCaption, const char* pCancelCaption,
                            const char* pListViewCaption)
{
    const RememberedAnswer remembered(ResolveOwner(pLSOwner), pvPara);
    SetIfGiven(pbAbort, false);
    if (!remembered.AskAgain()) {
        RecallSelection(remembered, pSelected);
        return true;
    }
    std::string preselected(TextOf(pDefault));
    if (remembered.IsNamed() && preselected.empty() && pSelected && !*pSelected &&
        RecallSelection(remembered, pSelected))
        preselected = pSelected;

    return Launch(kListView, pLSOwner, [&](TLSOwner* owner) {
        GUIDlgListview form(owner, {{pLSInList, pLSInList ? dwInList : 0},
                                    preselected,
                                    ListTimeOut(remembered, pdwTimeOut),
                                    remembered.IsNamed(),
                                    pbCancel,
                                    pAltInfo,
                                    pOkCaption,
                                    pCancelCaption,
                                    pListViewCaption});
        form.ShowDialog();
        SetIfGiven(pbAbort, !form.Selection());
        if (!form.Selection())
            return true;
        if (pSelected)
            CopyText({pSelected, kPathSize}, *form.Selection());
        SetIfGiven(pdwTimeOut, form.SecondsLeft());
        remembered.KeepSelection(*form.Selection(), pdwTimeOut);
        remembered.SetAskAgain(form.AskAgain());
        return true;
    });
}

bool STA_DoInputOpenOrSave(TLSOwner* pLSOwner, HWND, const char* pFile, char* pSaveTo, bool* pbSave, bool* pbAbort)
{
    return RunForm<GUIDlgOpenOrSave>(kOpenOrSave, pLSOwner, pFile, pSaveTo, pbSave, pbAbort);
}

// Not through `Launch`: that would wait for the widget thread, which may be the very thing that is busy.
bool STA_DoWait(TLSOwner* pLSOwner, HWND, const char* pCaption, DWORD* pdwHandle, bool* pbReady)
{
    TLSOwner* owner = ResolveOwner(pLSOwner);
    return Traced(owner, kWait.name, [&] {
        if (!pdwHandle || !pbReady)
            return Refuse(owner, kWait, "The control value or the ready flag is missing.");
        const bool told = std::atomic_ref(*pdwHandle) != kWaitKeepShowing;
        if (owner->bSilent && !told)
            return true;
        if (!EnsureApplication(owner))
            return Refuse(owner, kWait, ErrorText(owner));
        if (!told)
            return WaitFrm::Open(owner, TextOf(pCaption), pdwHandle, pbReady) || AddDefError(owner, NotOpened(kWait));
        WaitFrm::CloseIfTold(pdwHandle);
        std::atomic_ref(*pbReady).store(true);
        return true;
    });
}

} // namespace QEXPGUI

using namespace QEXPGUI;

bool LSDoShowAbout(TLSOwner* pLSOwner, HWND, const char* pCaption)
{
    return Export({__func__, Format(": pCaption = '%s'", TextOf(pCaption))}, kAbout.fatalText, STA_DoInputAbout,
                  pLSOwner, pCaption);
}

bool LSDoInputErrorMsg(TLSOwner* pLSOwner, HWND, const char* pCaption, const char* pCaptionJA, const char* pCaptionNein,
                       const char* pCaptionSchliessen, const char* pMessage, void* pvPara)
{
    return Export(__func__, kErrorMsg.fatalText, STA_DoInputErrorMsg, pLSOwner, pCaption, pCaptionJA, pCaptionNein,
                  pCaptionSchliessen, pMessage, pvPara);
}

tag_TLSEvent LSDoInputYesNoAll(TLSOwner* pLSOwner, HWND, const char* pCaption, const char* pMsgStr, bool* pbAbort,
                               void* pvPara)
{
    return Export(__func__, kYesNoAll.fatalText, STA_DoInputYesNoAll, pLSOwner, pCaption, pMsgStr, pbAbort, pvPara);
}

tag_TLSEvent LSDoInputImportSave(TLSOwner* pLSOwner, HWND, DWORD dwOption, const char* pImportText,
                                 const char* pSaveText)
{
    return Export(__func__, kImportSave.fatalText, STA_DoInputImportSave, pLSOwner, dwOption, pImportText, pSaveText);
}

bool LSDoInputDlgListView(TLSOwner* pLSOwner, HWND, tag_TLSLngFil* pLSInList, DWORD dwInList, char* pSelected,
                          bool* pbAbort, DWORD* pdwTimeOut, const char* pDefault, const char* pAltInfo, bool* pbCancel,
                          void* pvPara, const char* pOkCaption, const char* pCancelCaption,
                          const char* pListViewCaption)
{
    return Export(__func__, kListView.fatalText, STA_DoInputDlgListView, pLSOwner, pLSInList, dwInList, pSelected,
                  pbAbort, pdwTimeOut, pDefault, pAltInfo, pbCancel, pvPara, pOkCaption, pCancelCaption,
                  pListViewCaption);
}

bool LSDoInputOpenOrSave(TLSOwner* pLSOwner, HWND, const char* pFile, char* pSaveTo, bool* pbSave, bool* pbAbort)
{
    return Export(__func__, kOpenOrSave.fatalText, STA_DoInputOpenOrSave, pLSOwner, pFile, pSaveTo, pbSave, pbAbort);
}
