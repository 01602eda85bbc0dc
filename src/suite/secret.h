#pragma once

#include "suite/text.h"

#include <cstring>
#include <memory>

namespace suite {

template <class T>
struct ZeroingAllocator {
    using value_type = T;

    T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }

    void deallocate(T* block, std::size_t count)
    {
        explicit_bzero(block, count * sizeof(T));
        std::allocator<T>().deallocate(block, count);
    }

    bool operator==(const ZeroingAllocator&) const = default;
};

/// A password, a key or plain data: bytes that leave no copy behind in freed memory.
/// It converts to no text type by itself, so it cannot slip into a trace or an argument list.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string_view bytes) { Append(bytes); }

    std::string_view View() const { return {CStr(), Size()}; }
    const char* CStr() const { return m_bytes.empty() ? "" : m_bytes.data(); }
    char* Data() { return m_bytes.data(); }
    std::size_t Size() const { return m_bytes.empty() ? 0 : m_bytes.size() - 1; }
    bool Empty() const { return Size() == 0; }

    /// New bytes are zero.
    void Resize(std::size_t size)
    {
        if (size < Size())
            explicit_bzero(Data() + size, Size() - size);
        m_bytes.resize(size + 1);
    }

    void Append(std::string_view bytes)
    {
        const std::size_t end = Size();
        Resize(end + bytes.size());
        bytes.copy(Data() + end, bytes.size());
    }

    void Clear() { Resize(0); }

    bool operator==(const Secret& other) const { return View() == other.View(); }

private:
    std::vector<char, ZeroingAllocator<char>> m_bytes; // With a terminator, unless empty.
};

/// A plain record that holds a secret, and zeroes itself when it goes.
template <class Record>
struct Wiped : Record {
    static_assert(std::is_trivially_copyable_v<Record>);

    Wiped() : Record() {}
    Wiped(const Record& record) : Record(record) {}
    ~Wiped() { explicit_bzero(static_cast<Record*>(this), sizeof(Record)); }
};

/// From OpenSSL's generator. Throws when that has failed.
Secret RandomBytes(std::size_t count);

/// A uniformly random number from `lowest` to `highest`, both included.
DWORD FLS_GetRandom(DWORD highest, DWORD lowest);

} // namespace suite
