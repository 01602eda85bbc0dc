#include "suite/loader.h"

#include "suite/machine.h"

#include <dlfcn.h>

namespace suite::TKorvexDyn {

void* FindEntry(TLSOwner* owner, const char* name)
{
    if (void* entry = dlsym(RTLD_DEFAULT, name))
        return entry;
    // A caller that loaded the dialog library privately has kept its entries out of the global scope.
    if (void* library = dlopen("libQEXPGUI.so", RTLD_LAZY | RTLD_NOLOAD))
        if (void* entry = dlsym(library, name))
            return entry;
    Fail(owner, Format("The dialog library has no entry %s.", name));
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

} // namespace suite::TKorvexDyn
