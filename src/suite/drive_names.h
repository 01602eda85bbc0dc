#pragma once

#include "suite/sealed.h"
#include "suite/xml.h"

// A data drive stores its files and folders under internal names. Each folder has an information file: XML that is
// sealed with the drive's key and holds the plain names.

namespace suite {

inline constexpr std::string_view kInformationFiles[] = {"~LSINF01.DAT", "_LSINF01.DAT"};
inline constexpr char kInformationBackup[] = ".bak";
inline constexpr char kOpenTag[] = "<open>";
inline constexpr char kClosedTag[] = "<closed>";

/// A drive's session key as callers pass it in a text: in hexadecimal. Empty for any other text or an unknown method.
std::optional<SessionKey> DriveKeyOf(TLSOwner* owner, std::string_view key, DWORD method);

/// One folder's information file. Its plain content never reaches the disk.
class DriveNames {
public:
    /// Knows no name.
    DriveNames() = default;
    /// Empty when the key is wrong or the file damaged.
    static std::optional<DriveNames> DeCryptData(TLSOwner* owner, const SessionKey& key, std::string_view sealed);

    /// The internal name itself when there is no other.
    std::string PlainName(std::string_view internalName) const;
    /// The closed tag, or the user who has the file open, or the open tag when nobody is named.
    std::string Status(std::string_view internalName) const;

private:
    std::optional<std::string> Value(std::string_view prefix, std::string_view internalName) const;

    std::unique_ptr<TXmlAPI> m_document;
};

} // namespace suite
