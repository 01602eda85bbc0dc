#include "suite/notify.h"

#include "suite/machine.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Every listener reads a FIFO named "<process>-<number>"; raising an event writes its word to each of them.

namespace suite {
namespace {

std::string OwnPrefix()
{
    return Format("%d-", getpid());
}

void Send(const FileDescriptor& pipe, DWORD events)
{
    pipe.WriteAll({reinterpret_cast<const char*>(&events), sizeof events});
}

} // namespace

NotifyListener::NotifyListener(std::function<void(DWORD)> callback)
{
    static std::atomic<int> count = 0;
    const std::string name = Format("%s%d", OwnPrefix(), ++count);
    m_path = SuiteFolder("listeners") / name;

    // It gets its name only once it is open: a FIFO that nobody reads counts as a dead process's, and is removed.
    const fs::path unopened = SuiteFolder("tmp") / (name + ".listener");
    mkfifo(unopened.c_str(), 0600);
    m_pipe = FileDescriptor(open(unopened.c_str(), O_RDWR | O_CLOEXEC));
    if (!m_pipe || rename(unopened.c_str(), m_path.c_str()) != 0)
        return;

    m_thread = std::jthread([this, callback = std::move(callback)](const std::stop_token& stop) {
        DWORD events = 0;
        while (m_pipe.Read({reinterpret_cast<char*>(&events), sizeof events}) && !stop.stop_requested())
            callback(events);
    });
}

NotifyListener::~NotifyListener()
{
    unlink(m_path.c_str());
    if (m_thread.request_stop())
        Send(m_pipe, 0);
}

std::unique_ptr<NotifyListener> DoStartLSNotifyThread(std::function<void(DWORD)> callback)
{
    return std::make_unique<NotifyListener>(std::move(callback));
}

void DoSetLSNotifyEvent(DWORD events, bool includeSender)
{
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(SuiteFolder("listeners"), ignored)) {
        const char* path = entry.path().c_str();
        if (!includeSender && entry.path().filename().native().starts_with(OwnPrefix()))
            continue;
        if (FileDescriptor(open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC))) {
            // Opened for reading too, so that a listener that goes just now raises no SIGPIPE here.
            Send(FileDescriptor(open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC)), events);
        } else if (errno == ENXIO) {
            unlink(path);
        }
    }
}

} // namespace suite
