#pragma once

#include "safe/protected_input.h"

namespace QEXPGUI {

/// What a caller says about the credential that it wants.
struct PasswordRequest {
    std::span<char> password;   ///< The caller's buffer. It may hold a text already.
    std::string_view imageName; ///< What the password is for.
    std::string_view altInfo;
    std::string_view caption;
    bool bAltSymm = false; ///< Offer the switch to the key-based system.
    const char* pEncAlgRegKey = nullptr;
    const char* pEncAlgRegNam = nullptr;
};

/// The frame of the forms that ask for a password. Every close but `Accept` counts as a cancel.
class PasswordForm : public Form {
public:
    // Either makes the launcher open a new form.
    bool m_bReinitWithScrambler = false;
    bool m_bLoopAgain = false;

protected:
    PasswordForm(TLSOwner* pLSOwner, const char* className, const PasswordRequest& request, bool showsProgress = false);

    /// Sets the header's title, the window's caption and the prompt.
    void Introduce(std::string_view title, std::string_view defaultCaption);
    /// Makes Enter in the boxes press OK, and the scrambler's check box reopen the form.
    void Connect(ProtectedInput& input);
    /// Closes the form with success.
    void Accept();

    void OnShown() override;

    const PasswordRequest m_request;
    // The derived form puts them into its layout.
    QPushButton* const btnOk = NewButton("btnOk", XLS_BTN_OK, "dialog-ok");
    QPushButton* const btnCancel = NewButton("btnCancel", XLS_BTN_CANCEL, "dialog-cancel");

private:
    void OnTopMostTick();

    const bool m_showsProgress;
    DWORD m_dwTopMostTimerCnt = 3;
    Timer tmrTopMost{1s, [this] { OnTopMostTick(); }};
};

} // namespace QEXPGUI
