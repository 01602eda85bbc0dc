#include "suite/settings/logon.h"
#include "host/ask_password.h"
#include "host/launchers.h"
#include "logon/account_chooser.h"
#include "logon/card_key_dialog.h"
#include "logon/credential_chooser.h"
#include "logon/logon_data_dialog.h"
#include "logon/logon_window.h"
#include "suite/texts/common.h"

using namespace QEXPGUI;

namespace {

/// The caller's array of accounts, which always names the present list.
struct CallersAccounts {
    using Accounts = AccountChoice::Accounts;

    Accounts Get() const { return ppList && *ppList && pdwCount ? Accounts(*ppList, *ppList + *pdwCount) : Accounts(); }

    /// Lets a callback work on a copy, for which it is told the count that the list will have.
    template <class Callback>
    std::optional<Accounts> Change(int growth, Callback callback) const
    {
        Accounts accounts = Get();
        DWORD count = static_cast<DWORD>(accounts.size()) + growth;
        const std::size_t room = std::max<std::size_t>(accounts.size(), count);
        accounts.resize(room + 1);
        TLSPostLogon* copy = accounts.data();
        bool abort = false;
        if (!ppList || !pdwCount || !callback(&copy, &count, &abort) || abort || count > room)
            return std::nullopt;

        accounts.resize(count);
        auto* replacement = new TLSPostLogon[count + 1];
        std::ranges::copy(accounts, replacement);
        delete[] std::exchange(*ppList, replacement);
        *pdwCount = count;
        return accounts;
    }

    TLSPostLogon** ppList;
    DWORD* pdwCount;
};

/// A cancel is the user's answer, not a dialog that failed to open. True, for the launcher's flag.
bool RecordCancel(TLSOwner* owner)
{
    FailCancelled(owner);
    return true;
}

} // namespace

bool QEXPGUI::STA_DoInputZEZLogon(TLSOwner* pLSOwner, HWND, DWORD dwOption, bool* pbAbort, void* pvParam)
{
    const auto note = [](const char* line) { TLSLog::WriteSimpleLogFile("GUIDlgCredLogon.log", line); };
    return Launch(
        {__func__, XLS_TXT_THE_LOGON_WINDOW, XLS_ERR_LOGON_WINDOW_NOT_STARTED}, pLSOwner, [&](TLSOwner* owner) {
            note("QEXPGUI::GUIDlgCredLogon ^pGUIDlgCredLogon (START)");
            const Finally noteExit([&] { note("QEXPGUI::GUIDlgCredLogon (EXIT)"); });
            GUIDlgCredLogon form(owner, dwOption, pbAbort,
                                 dwOption == LS_OPT_LIST_ACCOUNTS ? static_cast<const char*>(pvParam) : nullptr);
            note("QEXPGUI::GUIDlgCredLogon (ShowDialog)");
            EqualsNoCase(Read(owner, kLogonCallOption), kLogonCallOption.fallback) ? form.ShowDialog()
                                                                                   : form.ShowAndWait();
            return form.m_bRetVal;
        });
}

bool QEXPGUI::STA_DoInputLogonAccounts(TLSOwner* pLSOwner, HWND, const char* pKeyFile, const char* pAccountID,
                                       TLSPostLogon** ppLSPostLogon, DWORD* pdwLSPostLogon, int* piSelIndex,
                                       DWORD* pdwTimeOut, bool* pbAbort, TOnNewAccount pOnNewAccount,
                                       TOnRmvAccount pOnRmvAccount, TIsCardInsert pIsCardInsert, bool bAllowESCKey,
                                       void* pUserData)
{
    const CallersAccounts list{ppLSPostLogon, pdwLSPostLogon};
    AccountChoice choice{TextOf(pKeyFile), std::string(TextOf(pAccountID)), list.Get(), piSelIndex ? *piSelIndex : 0};
    choice.timeOut = pdwTimeOut ? *pdwTimeOut : choice.timeOut;
    choice.allowCancel = bAllowESCKey;
    if (pIsCardInsert)
        choice.isCardInsert = [&] { return !pUserData || pIsCardInsert(pUserData); };
    if (pOnNewAccount && pUserData)
        choice.onNewAccount = [&](bool cardInserted) {
            return list.Change(+1, [&](TLSPostLogon** accounts, DWORD* count, bool* abort) {
                Wiped<TLSGinaAccount> account;
                return pOnNewAccount(pKeyFile, pAccountID, accounts, count, abort, &account, cardInserted, pUserData);
            });
        };
    if (pOnRmvAccount && pUserData)
        choice.onRmvAccount = [&](int accountNo) {
            return list.Change(-1, [&](TLSPostLogon** accounts, DWORD* count, bool* abort) {
                return pOnRmvAccount(pKeyFile, accountNo, accounts, count, abort, pUserData);
            });
        };

    bool cancelled = false;
    const bool chosen = Launch({__func__, XLS_TXT_THE_ACCOUNT_CHOOSER, XLS_ERR_ACCOUNT_CHOOSER_NOT_STARTED,
                                Launcher::WhenSilent::Succeeds, &cancelled},
                               pLSOwner, [&](TLSOwner* owner) {
                                   const bool answered = STA_DoInputLogonAccountsNET(owner, choice);
                                   cancelled = !answered && choice.aborted && RecordCancel(owner);
                                   return answered;
                               });
    if (chosen)
        SetIfGiven(piSelIndex, choice.accountNo);
    SetIfGiven(pdwTimeOut, choice.timeOut);
    SetIfGiven(pbAbort, choice.aborted);
    return chosen;
}

bool QEXPGUI::STA_DoInputCredProvider(TLSOwner* pLSOwner, HWND, char* pPassword, DWORD dwPasswordSize,
                                      DWORD* pdwCredType, bool bNew, bool* pbAbort, const char* pImageName,
                                      const char* pAltInfo, const char* pCaption, bool, const char* pEncAlgRegKey,
                                      const char* pEncAlgRegNam)
{
    GUIDlgCredProvider::Answer answer;
    if (pdwCredType && (*pdwCredType == kCredentialToken || *pdwCredType == kCredentialCertificate))
        answer.kind = static_cast<CredentialType>(*pdwCredType);
    const bool chosen = AskPassword<GUIDlgCredProvider>(
        __func__, XLS_TXT_THE_CREDENTIAL_CHOOSER, XLS_ERR_CREDENTIAL_CHOOSER_NOT_STARTED, pLSOwner, pbAbort,
        {BufferOf(pPassword, dwPasswordSize), TextOf(pImageName), TextOf(pAltInfo), TextOf(pCaption), false,
         pEncAlgRegKey, pEncAlgRegNam},
        bNew, answer);
    if (chosen || answer.algorithmsListed)
        SetIfGiven(pdwCredType, answer.kind);
    // Even for a certificate: callers tell that choice from a cancel by the result and the kind.
    if (chosen && !*pPassword)
        SetIfGiven(pbAbort, true);
    return chosen;
}

bool QEXPGUI::STA_DoInputSmartCard(TLSOwner* pLSOwner, HWND, char* pPassword, DWORD dwPasswordSize, bool bNew,
                                   bool* pbAbort, const char* pImageName)
{
    if (!pPassword || dwPasswordSize == 0)
        return Fail(ResolveOwner(pLSOwner), XLS_ERR_NO_PASSWORD_BUFFER);
    return AskForm<GUIDlgDoSmartCard>({__func__, XLS_ERR_CARD_DIALOG_NOT_STARTED}, pLSOwner,
                                      BufferOf(pPassword, dwPasswordSize), bNew, pbAbort, TextOf(pImageName));
}

bool QEXPGUI::STA_DoInputLogon(TLSOwner* pLSOwner, HWND, char* pUserName, DWORD dwUserNameSize, char* pPassword,
                               DWORD dwPasswordSize, char* pDomain, DWORD dwDomainSize, char* pTokenAlias,
                               DWORD dwTokenAlias, char* pGroupeName, DWORD dwGroupeName, bool* pbAbort,
                               bool bLockFields, bool bUserVisible, bool bPassVisible, bool bDomainVisible,
                               bool bTokenAliasVisible, const char* pAltInfo, const char* pCaption, bool* pbAddNewUser)
{
    const GUIDlgLogon::Request request{.user = {pUserName, dwUserNameSize, bUserVisible},
                                       .password = {pPassword, dwPasswordSize, bPassVisible},
                                       .domain = {pDomain, dwDomainSize, bDomainVisible},
                                       .tokenAlias = {pTokenAlias, dwTokenAlias, bTokenAliasVisible},
                                       .group = {pGroupeName, pGroupeName ? dwGroupeName : 0},
                                       .bLockFields = bLockFields,
                                       .pAltInfo = pAltInfo,
                                       .pCaption = pCaption,
                                       .pbAbort = pbAbort,
                                       .pbAddNewUser = pbAddNewUser};
    bool cancelled = false;
    return Launch({"STA_DoInputLogon", XLS_TXT_THE_LOGON_DATA_WINDOW,
                   "Could not execute GUI::Logon (Logon-Credentials)!", Launcher::WhenSilent::Succeeds, &cancelled},
                  pLSOwner, [&](TLSOwner* owner) {
                      GUIDlgLogon form(owner, request);
                      form.ShowDialog();
                      // Nothing but a cancel leaves the form without OK.
                      cancelled = !form.m_bRetVal && RecordCancel(owner);
                      return form.m_bRetVal;
                  });
}

bool LSDoInputLogon(TLSOwner* pLSOwner, HWND, char* pUserName, DWORD dwUserNameSize, char* pPassword,
                    DWORD dwPasswordSize, char* pDomain, DWORD dwDomainSize, char* pTokenAlias, DWORD dwTokenAlias,
                    char* pGroupeName, DWORD dwGroupeName, bool* pbAbort, bool bLockFields, bool bUserVisible,
                    bool bPassVisible, bool bDomainVisible, bool bTokenAliasVisible, const char* pAltInfo,
                    const char* pCaption, bool* pbAddNewUser)
{
    return Export({__func__, Format(": pCaption = '%s'", TextOf(pCaption))},
                  "Could not execute GUI::Logon (Logon-Credential)!", STA_DoInputLogon, pLSOwner, pUserName,
                  dwUserNameSize, pPassword, dwPasswordSize, pDomain, dwDomainSize, pTokenAlias, dwTokenAlias,
                  pGroupeName, dwGroupeName, pbAbort, bLockFields, bUserVisible, bPassVisible, bDomainVisible,
                  bTokenAliasVisible, pAltInfo, pCaption, pbAddNewUser);
}

bool LSDoInputZEZLogon(TLSOwner* pLSOwner, HWND, DWORD dwOption, bool* pbAbort, void* pvParam)
{
    return Export({__func__, Format(": dwOption = %d", dwOption)}, XLS_ERR_LOGON_WINDOW_NOT_STARTED,
                  STA_DoInputZEZLogon, pLSOwner, dwOption, pbAbort, pvParam);
}

bool LSDoInputLogonAccounts(TLSOwner* pLSOwner, HWND, const char* pKeyFile, const char* pAccountID,
                            TLSPostLogon** ppLSPostLogon, DWORD* pdwLSPostLogon, int* piSelIndex, DWORD* pdwTimeOut,
                            bool* pbAbort, TOnNewAccount pOnNewAccount, TOnRmvAccount pOnRmvAccount,
                            TIsCardInsert pIsCardInsert, bool bAllowESCKey, void* pUserData)
{
    return Export(__func__, XLS_ERR_ACCOUNT_CHOOSER_NOT_STARTED, STA_DoInputLogonAccounts, pLSOwner, pKeyFile,
                  pAccountID, ppLSPostLogon, pdwLSPostLogon, piSelIndex, pdwTimeOut, pbAbort, pOnNewAccount,
                  pOnRmvAccount, pIsCardInsert, bAllowESCKey, pUserData);
}

bool LSDoInputCredProvider(TLSOwner* pLSOwner, HWND, char* pPassword, DWORD dwPasswordSize, DWORD* pdwCredType,
                           bool bNew, bool* pbAbort, const char* pImageName, const char* pAltInfo, const char* pCaption,
                           bool bAltSymm, const char* pEncAlgRegKey, const char* pEncAlgRegNam)
{
    return Export(__func__, XLS_ERR_CREDENTIAL_CHOOSER_NOT_STARTED, STA_DoInputCredProvider, pLSOwner, pPassword,
                  dwPasswordSize, pdwCredType, bNew, pbAbort, pImageName, pAltInfo, pCaption, bAltSymm, pEncAlgRegKey,
                  pEncAlgRegNam);
}

bool LSDoInputSmartCard(TLSOwner* pLSOwner, HWND, char* pPassword, DWORD dwPasswordSize, bool bNew, bool* pbAbort,
                        const char* pImageName)
{
    return Export(__func__, XLS_ERR_CARD_DIALOG_NOT_STARTED, STA_DoInputSmartCard, pLSOwner, pPassword, dwPasswordSize,
                  bNew, pbAbort, pImageName);
}
