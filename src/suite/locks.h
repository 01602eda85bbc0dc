#pragma once

#include "suite/clock.h"
#include "suite/files.h"

namespace suite {

/// A named lock that all of the suite's processes see. It is free again when this object goes or its process dies.
class [[nodiscard]] GlobalLock {
public:
    GlobalLock() = default;
    explicit GlobalLock(FileDescriptor file) : m_file(std::move(file)) {}

    explicit operator bool() const { return static_cast<bool>(m_file); }
    void RmvGlobalSemaLock() { m_file = {}; }

private:
    FileDescriptor m_file;
};

namespace TLSSystem {
/// An empty lock when the name stays taken for `wait`, be it by this very process.
GlobalLock SetGlobalSemaLock(std::string_view name, Milliseconds wait = 0ms);
bool IsGlobalSemaLock(std::string_view name);
} // namespace TLSSystem

} // namespace suite
