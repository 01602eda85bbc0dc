#pragma once

#include "suite/files.h"

#include <thread>

namespace suite {

namespace NotifyEvent {
inline constexpr DWORD kRefreshSettings = 0x04 | 0x20;
inline constexpr DWORD kSafeEntrySaved = 0x200;
inline constexpr DWORD kSettingsSaved = 0x1C7C;
} // namespace NotifyEvent

/// Listens for the events of all the suite's processes while it lives. The callback runs on the listener's thread.
class NotifyListener {
public:
    explicit NotifyListener(std::function<void(DWORD events)> callback);
    NotifyListener(const NotifyListener&) = delete;
    NotifyListener& operator=(const NotifyListener&) = delete;
    ~NotifyListener();

private:
    fs::path m_path;
    FileDescriptor m_pipe;
    std::jthread m_thread;
};

std::unique_ptr<NotifyListener> DoStartLSNotifyThread(std::function<void(DWORD events)> callback);

/// Raises events for every listener; those of this process hear them only with `includeSender`.
void DoSetLSNotifyEvent(DWORD events, bool includeSender);

} // namespace suite
