#include "controller/sso_questions.h"

#include "controller/optional_gauge.h"
#include "suite/loader.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/tags.h"
#include "suite/texts/sso.h"

namespace QEXPGUI {
namespace {

auto IsFor(const TLSSingleSignOnINI& application)
{
    return [&](const TLSSingleSignOnStatus& status) {
        return FieldText(status.szApplicationID) == FieldText(application.szApplicationID);
    };
}

} // namespace

bool SSOQuestions::LoadApplications()
{
    auto all = TKeyMgmt::ZEZLoadSingleSignOnConfig(m_owner, TKorvexReg::GetSSOConfigFile(m_owner));
    if (all)
        std::ranges::remove_copy_if(*all, std::back_inserter(m_applications), &TLSSingleSignOnINI::dwHidden);
    return !m_applications.empty() || AddDefError(m_owner, XLS_ERR_NO_SSO_APPLICATIONS);
}

bool SSOQuestions::AskLogonData(TLSSingleSignOnAccount& account, bool withUser, bool withPassword,
                                const std::string& info) const
{
    const std::string caption = Format("%s (%s)", XLS_TXT_BZN_LOGON, kSingleSignOnTag);
    bool abort = false;
    const bool ok =
        TKorvexDyn::DYN_DoInputLogon(m_owner, account.szUserName, sizeof account.szUserName, account.szPassword,
                                     sizeof account.szPassword, nullptr, 0, nullptr, 0, nullptr, 0, &abort, false,
                                     withUser, withPassword, false, false, info.c_str(), caption.c_str(), nullptr);
    return abort || m_owner->bSilent ? FailCancelled(m_owner) : ok;
}

std::optional<std::string> SSOQuestions::NewUserName() const
{
    TLSSingleSignOnAccount answer;
    CopyText(answer.szUserName, TLSTools::GetUsrNam());
    while (AskLogonData(answer, true, false, XLS_TXT_SSO_INPUT_USER)) {
        if (TKeyMgmt::SSOAccountExists(m_owner, m_keyFile, answer.szUserName))
            TLSError::StdHinweisMsg(m_owner, Format(XLS_INFO_ACCOUNT_EXIST, answer.szUserName));
        else if (*answer.szUserName)
            return answer.szUserName;
    }
    return std::nullopt;
}

const TLSSingleSignOnINI* SSOQuestions::ChooseApplication() const
{
    std::vector<tag_TLSLngFil> names(m_applications.size());
    for (std::size_t index = 0; index < names.size(); ++index)
        CopyText(names[index].szText, m_applications[index].szDisplayName);
    tag_TLSLngFil chosen;
    bool abort = false;
    const bool ok = TKorvexDyn::DYN_DoInputDlgListView(
        m_owner, names.data(), static_cast<DWORD>(names.size()), chosen.szText, &abort, nullptr, nullptr,
        XLS_TXT_SSO_INPUT_APPLICATION, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (abort)
        FailCancelled(m_owner);
    if (abort || !ok)
        return nullptr;
    const auto found = std::ranges::find_if(m_applications, [&](const auto& application) {
        return EqualsNoCase(application.szDisplayName, chosen.szText);
    });
    return found == m_applications.end() ? &m_applications.front() : &*found;
}

std::string SSOQuestions::UsualUserName(const TLSSingleSignOnINI& application) const
{
    if (const auto all = TKeyMgmt::GetAllCardNumbersFromSingleSignOnKeyFile(m_owner, m_keyFile))
        if (const auto other = std::ranges::find_if(*all, IsFor(application)); other != all->end())
            if (const auto account = TKeyMgmt::ZEZGetLogonSingleSignOn(m_owner, m_keyFile, *other))
                return account->szUserName;
    return {};
}

bool SSOQuestions::AddApplicationTo(const std::string& user, bool bShowGauge) const
{
    const auto own = TKeyMgmt::GetAllApplicationsFromSingleSignOnKeyFile(m_owner, m_keyFile, user);
    const TLSSingleSignOnINI* application = nullptr;
    while (own && (application = ChooseApplication()) && std::ranges::any_of(*own, IsFor(*application)))
        TLSError::StdHinweisMsg(m_owner, Format(XLS_ERR_APPLICATION_EXISTS, application->szDisplayName));
    if (!application)
        return false;

    Wiped<TLSSingleSignOnAccount> account;
    CopyText(account.szUserName, UsualUserName(*application));
    if ((application->dwSendUser || application->dwSendPassword) &&
        !AskLogonData(account, application->dwSendUser, application->dwSendPassword,
                      Format("%s (%s)", XLS_TXT_SSO_INPUT_CRED, application->szDisplayName)))
        return false;
    const auto gauge = OpenGauge(m_owner, kGaugeSave, XLS_INFO_INIT, bShowGauge);
    return TKeyMgmt::ZEZAddSingleSignOnApplication(m_owner, m_keyFile, user, *application, account);
}

} // namespace QEXPGUI
