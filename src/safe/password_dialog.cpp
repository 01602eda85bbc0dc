/*
 * Asks for an existing password and, when the form closes after OK, copies it into the caller's
 * buffer.
 */
#include "safe/password_dialog.h"
#include "suite/texts/common.h"

namespace QEXPGUI {

GUIDlgPassword::GUIDlgPassword(TLSOwner* pLSOwner, const PasswordRequest& request)
    : PasswordForm(pLSOwner, "GUIDlgPassword", request)
{
    Introduce(XLS_TXT_PASSWORT, XLS_TXT_BZN_PASSWORD);
    SetContent(m_input.Layout(), Row({Stretch, btnOk, btnCancel}));
    btnOk->setDefault(true);
    SetStartSize(64);
    WishColour(pnlText, palette().color(QPalette::Base));
    Connect(m_input);
    m_input.Focus();
}

void GUIDlgPassword::OnClosed()
{
    if (m_bRetVal && !m_input.CopyTo(m_request.password))
        m_bRetVal = Fail(m_pLSOwner, XLS_ERR_PASSWORD_TOO_LONG);
    // Has to follow the copy, which still reads the boxes; it runs after a cancel as well.
    m_input.Wipe();
}

} // namespace QEXPGUI
