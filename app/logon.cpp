#include "command.h"

#include "suite/secret.h"

namespace qexp {
namespace {

Outcome LogonData(CommandLine& line)
{
    line.ExpectEnd();
    Wiped<TLSGinaAccount> account;
    char alias[65] = {}, group[256] = {};
    bool abort = false, created = false;
    const bool ok =
        LSDoInputLogon(nullptr, nullptr, account.szUserName, sizeof account.szUserName, account.szPassword,
                       sizeof account.szPassword, account.szDomain, sizeof account.szDomain, alias, sizeof alias, group,
                       sizeof group, &abort, false, true, true, true, true, nullptr, nullptr, &created);
    return OutcomeOf(ok, abort);
}

const Commands kCommands{
    {"logon-data", "", "Ask for logon data, or create a user", LogonData},
};

} // namespace
} // namespace qexp
