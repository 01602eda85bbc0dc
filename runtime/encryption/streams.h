#pragma once

#include "suite/sealed.h"

namespace runtime {

using namespace suite;

/// Writes all that it has to the sink. False means a failure or a cancel, which has been recorded.
using Producer = std::function<bool(const ByteSink&)>;

Producer ProducerOf(ByteSource source);

/// Where the content of a file goes: appended to it, or, when the file is at hand, sealed data chunk by chunk, each
/// at its own offset.
struct Destination {
    ByteSink append;
    const FileDescriptor* file = nullptr; ///< The one that `append` writes to, if any.
};
/// Writes the whole content of a file. False means a failure or a cancel, which has been recorded.
using FileProducer = std::function<bool(const Destination&)>;

/// A private folder for plain copies. It is wiped with all that it holds when this object goes.
class ScratchFolder {
public:
    ScratchFolder(TLSOwner* owner, const fs::path& parent = TLSFile::GetTmpPth());
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    explicit operator bool() const { return !m_path.empty(); }
    const fs::path& Path() const { return m_path; }

    /// A new file, open for reading and writing.
    FileDescriptor Create(const fs::path& name) const;
    /// A new file with what `content` produces, positioned at its start.
    FileDescriptor Create(const fs::path& name, const FileProducer& content) const;

private:
    TLSOwner* m_owner;
    fs::path m_path;
};

} // namespace runtime
