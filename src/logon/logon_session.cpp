#include "logon/logon_session.h"

#include "platform/widget_thread.h"
#include "suite/logon.h"
#include "suite/machine.h"
#include "suite/scope.h"

namespace QEXPGUI {

LogonSession::LogonSession(TLSOwner* pLSOwner, LogonView& window, DWORD dwOption)
    : owner(pLSOwner), view(window), option(dwOption), log(LS_SECURE_INIT_BYFILE(owner, "LOGON.LOG")),
      csvLog(LS_SECURE_INIT_BYFILE(owner, "LOGON.csv"))
{
}

std::string LogonSession::CredentialKey() const
{
    return TLSSystem::IsVistaBased() ? RegKey(owner, "CREDENTIALS") : kWinLogonKey;
}

bool LogonSession::MayCreateUsers() const
{
    return !systemUser && !Unlocking() && TKorvexReg::GetRegAccess(Hive::Machine) && TKeyMgmt::IsLogonSyncServer(owner);
}

bool LogonSession::Pause(Milliseconds duration) const
{
    PumpUntil([this, end = Clock::Now() + duration] { return Interrupted() || Clock::Now() >= end; });
    return !Interrupted();
}

void LogonSession::InBackground(const std::function<void()>& work) const
{
    const ScopedValue busy(m_busy, true);
    RunInBackground(work);
}

void LogonSession::Log(std::string_view event, bool ok) const
{
    LS_SECURE_LOG(log, "%s | STATUS: %d", event, ok);
}

void LogonSession::LogCsv(std::string_view event, bool ok) const
{
    LS_SECURE_LOG(csvLog, "\"%s\",\"%s\"", Join(Split(event, '"'), "\"\""), ok ? "OK" : "FAILED");
}

void LogonSession::SetFlag(std::string_view name, bool value) const
{
    for (const char* section : {"FLAGS", ""})
        TKorvexReg::ZEZSetRegOpt(owner, ResultHive(), section, name, value);
}

} // namespace QEXPGUI
