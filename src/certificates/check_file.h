#pragma once

#include "suite/certificates.h"

namespace QEXPGUI {

/// The record of a recipient list as the user last confirmed it: its certificates, one after another, signed with the
/// user's own signature certificate. Nothing unsigned ever reaches the disk.
class CheckFile {
public:
    /// Empty when the list's key would lead out of the user's folder.
    static std::optional<CheckFile> Of(TLSOwner* owner, std::string_view listKey);

    bool Exists() const { return TLSFile::FileExists(m_path); }
    bool Write(const Certificates& list) const;
    bool Matches(const Certificates& list) const;
    void Remove() const;

private:
    CheckFile(TLSOwner* owner, fs::path path) : m_owner(owner), m_path(std::move(path)) {}

    TLSOwner* m_owner;
    fs::path m_path;
};

} // namespace QEXPGUI
