#pragma once

#include "suite/folders.h"

namespace QEXPGUI {

/// Where a search looks: this computer's folders, or an FTP server's. One thread at a time.
class SearchPlace {
public:
    struct Visitor {
        std::function<void(const std::string& folder)> onDirIn;
        std::function<void()> onDirOut;
        /// A folder comes after its content.
        std::function<void(const FileInfo&)> onEntry;
    };

    /// The kind of place that has this path or address. `driveName` names the access to a server.
    static std::unique_ptr<SearchPlace> Of(TLSOwner* owner, std::string_view path, std::string_view driveName);

    virtual ~SearchPlace() = default;

    /// Follows no link, and ends when the owner's abort flag is set. Folders below `folder` that cannot be read are
    /// passed over.
    virtual bool Walk(const std::string& folder, const Visitor& visitor) = 0;
    /// Never blocks on a device or a FIFO.
    virtual FileDescriptor Open(const std::string& file) = 0;
    /// A folder goes with all that is in it.
    virtual bool Remove(const FileInfo& entry, int level) = 0;
    /// Writes a file that is missing or empty, where that is possible. Any other stays as it is.
    virtual void Restore(const std::string& /*file*/, std::string_view /*bytes*/) {}
};

} // namespace QEXPGUI
