#pragma once

#include "qexpgui/logon.h"
#include "suite/clock.h"
#include "suite/logon_accounts.h"
#include "suite/settings/logon.h"
#include "suite/users.h"
#include "support/fixture.h"

namespace tests {

inline constexpr char kPassword[] = "tq8vmz4 kwx7rj";
inline constexpr char kNewPassword[] = "h3jd9wq2 mzx5pb";

/// A computer with the user "alice" and one reader.
class TokenFixture : public Fixture {
protected:
    TokenFixture()
    {
        Clock::SetSpeed(10);
        AddUser("alice", kPassword);
    }

    void AddUser(const char* name, const char* password, const char* group = "users", const char* domain = "")
    {
        TLSGinaAccount account;
        CopyText(account.szUserName, name);
        CopyText(account.szPassword, password);
        CopyText(account.szDomain, domain);
        ASSERT_TRUE(TKeyMgmt::LogonAccountCreate(&owner, account, group));
    }

    fs::path TokenFile() const { return ReaderFolder("Reader") / kTokenFileName; }
    void Plug(CardType type = CardType::AnyChip) { ASSERT_TRUE(CreateToken(&owner, ReaderFolder("Reader"), type)); }
    void Pull() const { fs::rename(TokenFile(), Path("pocket")); }
    void PlugBack() const { fs::rename(Path("pocket"), TokenFile()); }

    void PlugStick()
    {
        SetMachine(Format("[drive E]\nfolder = %s\nkind = removable", Path("stick").native()));
        ASSERT_TRUE(CreateToken(&owner, Path("stick"), CardType::UsbStick));
    }

    std::string TokenPassword()
    {
        TLSSCard card(&owner);
        card.IsSCardPresent();
        return card.GetSCardPassword().value().password.CStr();
    }

    auto Window(DWORD option, const char* keyFile = nullptr)
    {
        return [=, this] {
            abort = false;
            return LSDoInputZEZLogon(&owner, nullptr, option, &abort, const_cast<char*>(keyFile));
        };
    }

    static void EnterAccount(User& me, const char* user, const char* password, const char* domain = nullptr)
    {
        me.Await("GUIDlgLogon");
        if (user)
            me.Enter("edtUsername", user);
        me.Enter("edtPassword", password);
        if (domain)
            me.Enter("edtDomain", domain);
        me.Press("btnOk");
    }

    static void EnterNewPassword(User& me, const char* password)
    {
        me.Enter("edtPassword1", password);
        me.Enter("edtPassword2", password);
        me.Press("btnOk");
    }

    /// Gives the token that is plugged in an account. The chooser is skipped from then on.
    void Enrol(const char* user = "alice", const char* password = kPassword, const char* domain = nullptr)
    {
        ASSERT_TRUE(Run(Window(LS_OPT_CREATE_ACCOUNT), [&](User& me) {
            EnterAccount(me, user, password, domain);
            me.Answer("btnNein");
        }));
        ASSERT_FALSE(abort);
        Write(&owner, kShowLogonAccounts, false);
    }

    fs::path KeyFile() { return TKeyMgmt::LogonGetKeyFiles(&owner).at(0); }
    std::size_t AccountCount() { return TKeyMgmt::LogonLoadAccountsFromKeyFile(&owner, KeyFile()).value().size(); }

    bool abort = false;
};

} // namespace tests
