/*
 * Supplies the steps that tests of the logon window share: prepare registry values, users.ini or a
 * locked station, run the window with a script, then look at the credentials or the notice it
 * leaves. Preparations have to come before LogsOn or RecoveryText, because both of these run the
 * window before they return.
 */
#pragma once

#include "logon_fixture.h"
#include "suite/logon.h"
#include "suite/machine.h"

#include <regex>

namespace tests {

/// Drives the logon window, and looks at what it leaves for the logon component.
class Logon : public TokenFixture {
protected:
    bool LogsOn(DWORD option = LS_OPT_SESSION_LOGON, const Script& script = {})
    {
        // Run comes first, so that `abort` is read as the closed window has left it.
        return Run(Window(option), script) && !abort;
    }

    std::string Credential(const char* name, Hive hive = Hive::User) { return Stored(hive, "CREDENTIALS", name); }

    // Rewrites each "state = word" in the file, so the users in it get the same state; a file
    // without such a line stays as it is.
    void SetUserState(const std::string& state)
    {
        const fs::path users = SuiteHome() / "users.ini";
        WriteFile(users, std::regex_replace(ReadFile(users), std::regex("state = \\w+"), "state = " + state));
    }

    bool HasPassword(const std::string& password)
    {
        return TLSSystem::LogonUser(&owner, "alice", "", password) == LogonError::None;
    }

    void KeepChooserOpen()
    {
        Write(&owner, kShowLogonAccounts, true);
        TKeyMgmt::SetLogonTimeOutAccount(&owner, KeyFile(), 0);
    }

    void SetDefaultAccount()
    {
        // The first pair fixes the element type; the braced ones after it convert to that.
        for (const auto& [name, value] :
             {std::pair("DEFAULT_USER", "alice"), {"DEFAULT_PASSWORD", kPassword}, {"DEFAULT_DOMAIN", "."}})
            TKorvexReg::ZEZSetRegVal(&owner, Hive::Machine, "FLAGS\\FWCRED", name, value);
    }

    void LockStationFor(const char* user, const char* domain = kAnyClient)
    {
        SetMachine("system_user = yes");
        TKorvexReg::ZEZSetLogonUser(&owner, {user, domain});
        TKorvexReg::DoSetLogonOptions(&owner, user);
    }

    std::string RecoveryText(const Script& before = [](User&) {})
    {
        std::string notice;
        EXPECT_TRUE(Run(Window(LS_OPT_SHOW_VAVURAVU), [&](User& me) {
            before(me);
            notice = me.Dismiss();
        }));
        // The text starts at the first '#'; a notice without one makes substr throw. Line breaks
        // go, so that the text can be typed back as one line.
        return std::regex_replace(notice.substr(notice.find('#')), std::regex("\n"), "");
    }

    static void TypeRecoveryText(User& me, const std::string& text)
    {
        me.Press("btnVavuraVU");
        me.Enter("edtPassword", text);
        me.Press("btnOk");
    }

    /// After a failure of the key file: no key for the card, and no second try.
    static std::string GiveUp(User& me)
    {
        const std::string error = me.Dismiss();
        me.Answer("btnNein");
        me.Answer("btnNein");
        return error;
    }
};

} // namespace tests
