/*
 * Opens the password safe, or asks the instance already running to show itself.
 */
#include "command.h"

#include "suite/background.h"
#include "suite/locks.h"

namespace qexp {
namespace {

Outcome Safe(CommandLine& line)
{
    line.ExpectEnd();
    // Held until the dialog returns. If the lock is not obtained although nobody holds it, the
    // safe opens all the same.
    const GlobalLock onlyInstance = TLSSystem::SetGlobalSemaLock(kSafeProgram);
    if (!onlyInstance && TLSSystem::IsGlobalSemaLock(kSafeProgram))
        return OutcomeOf(TLSTools::DoPutWMMessageViaSemaphore(GetLSOwnerHandle(), kSafeProgram, ProgramMessage::Show));

    return OutcomeOf(LSDoInputSafe(nullptr, nullptr, nullptr, nullptr, 0));
}

const Commands kCommands{
    {"safe", "", "Open the password safe, or raise its window", Safe},
    {"/EXECUTESAFE", "", "The same as safe", Safe},
};

} // namespace
} // namespace qexp
