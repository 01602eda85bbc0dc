#pragma once

#include "qexpgui/logon_records.h"
#include "suite/files.h"

// The logon module's state on this computer.

namespace suite {

/// Who is logged on, and with which account of which key file.
struct LoggedOnUser {
    std::string user;
    std::string domain;
    int accountNo = 0;
    fs::path keyFile;
};

namespace TKorvexReg {

/// Where logon key files and the single sign-on files lie: the domain's folder when one is set, else accounts/.
fs::path ZEZGetKorvexAccountsPath(TLSOwner* owner);
/// The folder that the computers of a domain share; empty when none is set.
fs::path ZEZGetKorvexDomainAccountsPath(TLSOwner* owner);
/// An empty path goes back to this computer's own folder. Any other must be absolute.
bool ZEZSetKorvexDomainAccountsPath(TLSOwner* owner, const fs::path& path);

bool ZEZGetLogonStatus(TLSOwner* owner);
/// Switches the logon module on. It is the control service that shows the logon window, so this fails without it.
bool ZEZSetGinaLogon(TLSOwner* owner, int speedLevel);
bool ZEZRmvGinaLogon(TLSOwner* owner);

std::optional<LoggedOnUser> ZEZGetLogonUser(TLSOwner* owner);
bool ZEZSetLogonUser(TLSOwner* owner, const LoggedOnUser& user);
/// Tells the logon service whose token to watch; for an empty name, that nobody is logged on with one.
bool DoSetLogonOptions(TLSOwner* owner, std::string_view user);
/// Pulling the card locks the station, and presenting it unlocks.
bool DoGetCardRemoveOptions(TLSOwner* owner);

bool ZEZIsUserWithAdminrightsActive();

} // namespace TKorvexReg

namespace TKeyMgmt {
/// This computer keeps the key files, rather than taking them from a server as a client does.
bool IsLogonSyncServer(TLSOwner* owner);
/// The account under which the sync service runs.
LoggedOnUser GetLogonUserSerCred(TLSOwner* owner);

/// Hands the pre-password of a logon on to the safe and single sign-on of this process; empty clears it.
/// It is only ever kept in memory.
void SetLogon2SSOMasterPW(const Secret& password);
Secret GetLogon2SSOMasterPW();
} // namespace TKeyMgmt

namespace TLSTools {
/// A session exists: this is not the system user, or someone has logged on through the suite.
bool IsUserLoggedOn(TLSOwner* owner);
/// This is a remote desktop or SSH session.
bool IsRemoteSession();
} // namespace TLSTools

} // namespace suite
