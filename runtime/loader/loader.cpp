#include "suite/loader.h"

#include "qexpgui/wrapper.h"
#include "suite/machine.h"
#include "suite/texts/common.h"
#include "suite/texts/common_dialogs.h"

#include <dlfcn.h>

namespace suite::TKorvexDyn {
namespace {

constexpr DWORD kWaitClose = 3;

// The wait window watches these for as long as it lives, which may be beyond the call that opened it.
DWORD g_dwWaitHandle = kWaitClose;
bool g_bWaitReady = false;

std::unique_ptr<TfrmDlgWrapper> NewWrapper(TLSOwner* owner)
{
    auto* entry = reinterpret_cast<decltype(LSDoGetWrapper)*>(FindEntry(owner, "LSDoGetWrapper"));
    return std::unique_ptr<TfrmDlgWrapper>(
        static_cast<TfrmDlgWrapper*>(entry ? entry(owner, nullptr, nullptr) : nullptr));
}

bool CallWaitDialog(TLSOwner* owner, const char* pCaption)
{
    const auto wrapper = NewWrapper(owner);
    return wrapper && wrapper->DoWaitDlg(owner, nullptr, pCaption, &g_dwWaitHandle, &g_bWaitReady);
}

} // namespace

void* FindEntry(TLSOwner* owner, const char* name)
{
    if (void* entry = dlsym(RTLD_DEFAULT, name))
        return entry;
    // A caller that loaded the dialog library privately has kept its entries out of the global scope.
    if (void* library = dlopen("libQEXPGUI.so", RTLD_LAZY | RTLD_NOLOAD))
        if (void* entry = dlsym(library, name))
            return entry;
    Fail(owner, Format(XLS_ERR_NO_LIBRARY_ENTRY, name));
    return nullptr;
}

bool DYN_LSAskSelectDir(TLSOwner* owner, char (&folder)[kPathSize], bool* pbAbort)
{
    auto* entry = reinterpret_cast<decltype(LSAskSelectDir)*>(FindEntry(owner, "LSAskSelectDir"));
    return entry && entry(owner, folder, pbAbort, nullptr);
}

bool DYN_IsAdminUser()
{
    return Machine::Current().administrator;
}

bool DYN_DoShowDonate(TLSOwner* owner, const char* pCaption, bool bShowSure)
{
    const auto wrapper = NewWrapper(owner);
    return wrapper && wrapper->DoInputDonate(owner, nullptr, pCaption, bShowSure);
}

bool DYN_DoWaitOpen(TLSOwner* owner, const char* pCaption)
{
    if (owner->bSilent)
        return true;
    std::atomic_ref(g_dwWaitHandle).store(kWaitKeepShowing);
    if (CallWaitDialog(owner, pCaption ? pCaption : XLS_INFO_PLEASE_WAIT))
        return true;
    std::atomic_ref(g_dwWaitHandle).store(kWaitClose);
    return false;
}

void DYN_DoWaitClose(TLSOwner* owner)
{
    if (std::atomic_ref(g_dwWaitHandle).exchange(kWaitClose) == kWaitKeepShowing)
        CallWaitDialog(owner, nullptr);
}

} // namespace suite::TKorvexDyn
