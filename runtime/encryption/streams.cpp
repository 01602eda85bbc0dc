#include "streams.h"

#include "suite/settings/wipe_levels.h"

#include <fcntl.h>
#include <unistd.h>

namespace runtime {

Producer ProducerOf(ByteSource source)
{
    return [source = std::move(source)](const ByteSink& sink) {
        Secret buffer;
        buffer.Resize(256 << 10);
        for (;;) {
            const auto count = source({buffer.Data(), buffer.Size()});
            if (!count || !sink({buffer.Data(), *count}))
                return false;
            if (*count < buffer.Size())
                return true;
        }
    };
}

ScratchFolder::ScratchFolder(TLSOwner* owner, const fs::path& parent) : m_owner(owner)
{
    std::string path = fs::absolute(parent) / ".~crypt-XXXXXX";
    if (mkdtemp(path.data()))
        m_path = path;
    else
        FailSystem(owner, parent.native());
}

ScratchFolder::~ScratchFolder()
{
    if (m_path.empty())
        return;
    // The error that led here matters more than one of the cleaning.
    const auto error = m_owner->errHandler.Get();
    // A viewer may still hold a copy that it was handed.
    TLSTree::DoRemoveDirs(m_owner, m_path, std::max(TKorvexReg::ZEZGetRegOptKillSave(m_owner), 1), {.evenInUse = true});
    m_owner->errHandler.Set(error);
}

FileDescriptor ScratchFolder::Create(const fs::path& name) const
{
    if (m_path.empty())
        return {};
    FileDescriptor file(open((m_path / name).c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600));
    if (!file)
        FailSystem(m_owner, (m_path / name).native());
    return file;
}

FileDescriptor ScratchFolder::Create(const fs::path& name, const FileProducer& content) const
{
    FileDescriptor file = Create(name);
    const auto write = [&](std::string_view bytes) {
        return file.WriteAll(bytes) || FailSystem(m_owner, m_path.parent_path().native());
    };
    if (!file || !content({write, &file}))
        return {};
    lseek(file.Get(), 0, SEEK_SET);
    return file;
}

} // namespace runtime
