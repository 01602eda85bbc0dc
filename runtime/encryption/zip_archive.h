#pragma once

#include "streams.h"

struct zip;

namespace runtime {

/// Writes `files` into the empty file `archive`, named by their paths below `root`, and positions it at its start.
bool WriteZip(TLSOwner* owner, const FileDescriptor& archive, const fs::path& root,
              const std::vector<std::string>& files, const ByteProgress& progress);

class ZipReader {
public:
    struct Entry {
        fs::path name; ///< Relative, and without "." or "..".
        bool folder = false;
        std::uint64_t index = 0;
        std::uint64_t size = 0;
        std::int64_t modified = 0;
    };

    /// Refuses the whole archive when an entry is a link, or has a name that could lead out of the target folder.
    static std::optional<ZipReader> Open(TLSOwner* owner, const FileDescriptor& archive);

    const std::vector<Entry>& Entries() const { return m_entries; }
    /// Fails when the data does not match the entry's size and checksum.
    bool Extract(const Entry& entry, const ByteSink& sink, const ByteProgress& progress) const;

private:
    ZipReader() = default;
    bool ReadEntry(std::uint64_t index);

    TLSOwner* m_owner = nullptr;
    std::shared_ptr<zip> m_archive;
    std::vector<Entry> m_entries;
};

} // namespace runtime
