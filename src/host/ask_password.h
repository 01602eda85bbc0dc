#pragma once

#include "host/launch.h"
#include "safe/password_form.h"
#include "suite/texts/common.h"

namespace QEXPGUI {

/// The road of the launchers of a PasswordForm, which is made from the owner, the request and `arguments`.
/// It is shown even for a silent owner, and anew for as long as it asks for that.
/// A failed attempt is not repeated on a thread of its own: every call is carried over to the one widget thread, where
/// a second attempt would meet whatever made the first fail.
template <class FormType, class... Arguments>
bool AskPassword(const char* name, const char* window, const char* fatalText, TLSOwner* pLSOwner, bool* pbAbort,
                 const PasswordRequest& request, Arguments&&... arguments)
{
    bool aborted = false;
    const bool result =
        Launch({name, window, fatalText, Launcher::WhenSilent::Shows, &aborted}, pLSOwner, [&](TLSOwner* owner) {
            if (request.password.empty())
                return Fail(owner, XLS_ERR_NO_PASSWORD_BUFFER);
            for (;;) {
                FormType form(owner, request, arguments...);
                form.ShowDialog();
                if (form.m_bReinitWithScrambler || form.m_bLoopAgain)
                    continue;
                aborted = form.m_bGlobalAbort;
                return form.m_bRetVal;
            }
        });
    SetIfGiven(pbAbort, aborted);
    return result;
}

/// Empty for a null buffer.
inline std::span<char> BufferOf(char* buffer, DWORD size)
{
    return {buffer, buffer ? size : 0};
}

} // namespace QEXPGUI
