// Another process of the suite, for the tests of what processes share.

#include "suite/background.h"
#include "suite/locks.h"
#include "suite/notify.h"
#include "suite/registry.h"

#include <csignal>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

using namespace suite;

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string& action = arguments.at(0);
    const std::string& name = arguments.at(1);
    TLSOwner owner;

    if (action == "write") {
        for (int number = 0; number < 200; ++number)
            if (!TKorvexReg::ZEZSetRegVal(&owner, Hive::User, name, std::to_string(number), name) ||
                !TKorvexReg::ZEZAddItem(&owner, Hive::User, "LIST", {name, name}))
                return 1;
    } else if (action == "die-holding") {
        const GlobalLock lock = TLSSystem::SetGlobalSemaLock(name);
        return lock ? std::raise(SIGKILL) : 1;
    } else if (action == "background") { // Runs as a background program does, until it is asked to close.
        const GlobalLock running = TLSSystem::SetGlobalSemaLock(name);
        // Ends with the test's home too, which it must not make anew by looking for messages there.
        const fs::path home = std::getenv("QEXP_HOME");
        for (int tick = 0; running && tick < 600 && fs::exists(home); ++tick) {
            if (TLSTools::DoGetWMMessageViaSemaphore(name) == ProgramMessage::Close)
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return running ? 0 : 1;
    } else if (action == "raise") {
        DoSetLSNotifyEvent(static_cast<DWORD>(std::stoul(name)), false);
    } else if (action == "listen") { // Until one of these events comes, and says when it listens by a file.
        const auto wanted = static_cast<DWORD>(std::stoul(name));
        std::promise<void> heard;
        std::once_flag once;
        const NotifyListener listener([&](DWORD events) {
            if (events & wanted)
                std::call_once(once, [&] { heard.set_value(); });
        });
        std::ofstream{arguments.at(2)};
        return heard.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready ? 0 : 1;
    }
    return 0;
}
