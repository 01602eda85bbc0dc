#pragma once

#include "safe/password_form.h"

namespace QEXPGUI {

/// Asks for an existing password. Only OK touches the caller's buffer.
class GUIDlgPassword : public PasswordForm {
public:
    GUIDlgPassword(TLSOwner* pLSOwner, const PasswordRequest& request);

private:
    void OnMsgApp(const Message& message) override { m_input.OnMessage(message); }
    void OnClosed() override;

    ProtectedInput m_input{*this, {.bufferSize = m_request.password.size(), .imageName = m_request.imageName}};
};

} // namespace QEXPGUI
