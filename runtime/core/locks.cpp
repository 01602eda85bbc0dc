#include "suite/locks.h"

#include "suite/machine.h"
#include <fcntl.h>

#include <thread>

namespace suite {
namespace {

// The files are never removed: two processes could then lock different files of the same name.
FileDescriptor OpenLockFile(std::string_view name)
{
    std::string fileName = std::string(name) + ".lock";
    std::ranges::replace(fileName, '/', '_');
    return FileDescriptor(open((SuiteFolder("locks") / fileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
}

} // namespace

// Locks of the open file description belong to their holder, not to its process, and can be tested without taking them.

GlobalLock TLSSystem::SetGlobalSemaLock(std::string_view name, Milliseconds wait)
{
    FileDescriptor file = OpenLockFile(name);
    const auto deadline = Clock::Now() + wait;
    for (flock lock{.l_type = F_WRLCK}; fcntl(file.Get(), F_OFD_SETLK, &lock) != 0; std::this_thread::sleep_for(2ms))
        if (!file || Clock::Now() >= deadline)
            return {};
    return GlobalLock(std::move(file));
}

bool TLSSystem::IsGlobalSemaLock(std::string_view name)
{
    flock lock{.l_type = F_WRLCK};
    return fcntl(OpenLockFile(name).Get(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

} // namespace suite
