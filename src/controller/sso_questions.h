#pragma once

#include "suite/sso.h"

namespace QEXPGUI {

/// The dialogs that collect a new single sign-on account. A cancel is recorded with `FailCancelled`.
class SSOQuestions {
public:
    SSOQuestions(TLSOwner* owner, fs::path keyFile) : m_owner(owner), m_keyFile(std::move(keyFile)) {}

    /// Reads the applications that can be chosen. Fails when there is none.
    bool LoadApplications();
    /// Asks until the name is one that the key file does not have.
    std::optional<std::string> NewUserName() const;
    /// Asks for an application that the user lacks and for its credentials, and adds that account.
    bool AddApplicationTo(const std::string& user, bool bShowGauge) const;

private:
    const TLSSingleSignOnINI* ChooseApplication() const;
    /// Only the user name that somebody else has for it. That user's password is nobody else's business.
    std::string UsualUserName(const TLSSingleSignOnINI& application) const;
    bool AskLogonData(TLSSingleSignOnAccount& account, bool withUser, bool withPassword, const std::string& info) const;

    TLSOwner* m_owner;
    fs::path m_keyFile;
    std::vector<TLSSingleSignOnINI> m_applications;
};

} // namespace QEXPGUI
