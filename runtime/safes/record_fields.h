#pragma once

#include "suite/safes.h"

#include <functional>

namespace runtime {

/// A record as "name\0value\0" for each field that differs from its default. The records are mostly empty space, so
/// this is what a safe keeps in memory and in its sealed part.
class PackedRecord {
public:
    PackedRecord() = default;
    explicit PackedRecord(std::string_view bytes) : m_bytes(bytes) {}

    /// Leaves out the record's account.
    static PackedRecord Of(const suite::TLSSingleSignOnINI& application);
    static PackedRecord Of(const suite::TQEXLogonSAFE& entry);

    // Unknown names are skipped. False when a value does not fit its field.
    bool Unpack(suite::TLSSingleSignOnINI& application) const;
    bool Unpack(suite::TLSSingleSignOnStatus& status) const;
    bool Unpack(suite::TQEXLogonSAFE& entry) const;

    void Add(std::string_view name, std::string_view value);
    /// Both texts are terminated.
    void ForEach(const std::function<void(std::string_view name, std::string_view value)>& visit) const;
    std::string_view Get(std::string_view name) const;

    std::string_view Bytes() const { return m_bytes.View(); }
    /// The length of the record that `bytes` starts with, up to the empty name that ends it; npos without one.
    static std::size_t LengthOf(std::string_view bytes);

    bool operator==(const PackedRecord&) const = default;

private:
    suite::Secret m_bytes;
};

// The fields by which a packed record is filed.
inline constexpr char kNameField[] = "Name";
inline constexpr char kUserField[] = "User";
inline constexpr char kApplicationIDField[] = "ID";
inline constexpr char kDisplayNameField[] = "DisplayName";
inline constexpr char kCaptionField[] = "Caption";

} // namespace runtime
