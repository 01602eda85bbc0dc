#include "zip_archive.h"

#include "suite/scope.h"
#include "suite/shared_library.h"
#include "suite/texts/encryption.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace runtime {
namespace {

struct Libzip : SharedLibrary {
    Libzip() : SharedLibrary("libzip.so.4") {}
    QEXP_IMPORT(zip_close);
    QEXP_IMPORT(zip_discard);
    QEXP_IMPORT(zip_fclose);
    QEXP_IMPORT(zip_fdopen);
    QEXP_IMPORT(zip_file_add);
    QEXP_IMPORT(zip_file_get_external_attributes);
    QEXP_IMPORT(zip_fopen_index);
    QEXP_IMPORT(zip_fread);
    QEXP_IMPORT(zip_get_num_entries);
    QEXP_IMPORT(zip_open_from_source);
    QEXP_IMPORT(zip_register_cancel_callback_with_state);
    QEXP_IMPORT(zip_register_progress_callback_with_state);
    QEXP_IMPORT(zip_set_file_compression);
    QEXP_IMPORT(zip_source_file);
    QEXP_IMPORT(zip_source_free);
    QEXP_IMPORT(zip_source_function_create);
    QEXP_IMPORT(zip_stat_index);
    QEXP_IMPORT(zip_strerror);
};

/// Only after `Load` has succeeded.
const Libzip& Zip()
{
    static const Libzip& loaded = *Load<Libzip>(GetLSOwnerHandle());
    return loaded;
}

bool FailZip(TLSOwner* owner, std::string_view subject, zip_t* archive)
{
    return Fail(owner, Format("%s: %s", subject, Zip().zip_strerror(archive)));
}

/// Lets libzip write into our file. Left to itself it would make a temporary file, and not wipe that after a failure.
struct Output {
    const FileDescriptor& file;
    int error[2] = {ZIP_ER_OK, 0}; ///< libzip's code and the system's.

    static zip_int64_t Serve(void* self, void* data, zip_uint64_t size, zip_source_cmd_t command)
    {
        return static_cast<Output*>(self)->Do(command, data, size);
    }

    zip_int64_t Failed(int code)
    {
        error[0] = code;
        error[1] = errno;
        return -1;
    }

    zip_int64_t Do(zip_source_cmd_t command, void* data, zip_uint64_t size)
    {
        switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_STAT: // This is how libzip learns that the archive is a new one.
            errno = ENOENT;
            return Failed(ZIP_ER_READ);
        case ZIP_SOURCE_WRITE:
            return file.WriteAll({static_cast<const char*>(data), size}) ? static_cast<zip_int64_t>(size)
                                                                         : Failed(ZIP_ER_WRITE);
        case ZIP_SOURCE_SEEK_WRITE: {
            const auto* seek = static_cast<const zip_source_args_seek_t*>(data);
            return lseek(file.Get(), seek->offset, seek->whence) < 0 ? Failed(ZIP_ER_SEEK) : 0;
        }
        case ZIP_SOURCE_TELL_WRITE:
            return lseek(file.Get(), 0, SEEK_CUR);
        case ZIP_SOURCE_ERROR:
            std::memcpy(data, error, sizeof error);
            return sizeof error;
        default:
            return 0;
        }
    }
};

/// libzip reports its progress to one callback, and asks another whether to go on.
struct Watcher {
    static constexpr std::uint64_t kWhole = 10'000;

    const ByteProgress& progress;
    double share = 0;
    bool cancelled = false;

    void Watch(zip_t* archive)
    {
        Zip().zip_register_progress_callback_with_state(
            archive, 0, [](zip_t*, double done, void* self) { static_cast<Watcher*>(self)->share = done; }, nullptr,
            this);
        Zip().zip_register_cancel_callback_with_state(
            archive, [](zip_t*, void* self) -> int { return static_cast<Watcher*>(self)->Cancels(); }, nullptr, this);
    }

    bool Cancels() { return cancelled = cancelled || !progress(static_cast<std::uint64_t>(share * kWhole), kWhole); }
};

bool AddFile(TLSOwner* owner, zip_t* archive, const fs::path& file, const fs::path& name)
{
    if (!OpenRegularFile(owner, file))
        return false;
    zip_source_t* source = Zip().zip_source_file(archive, file.c_str(), 0, 0);
    const zip_int64_t index = source ? Zip().zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS) : -1;
    if (index < 0) {
        Zip().zip_source_free(source);
        return FailZip(owner, file.native(), archive);
    }
    constexpr int kUsualLevel = 6; // libzip's default is the slowest.
    return Zip().zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, kUsualLevel) == 0 ||
           FailZip(owner, file.native(), archive);
}

/// Empty for a name that is absolute or climbs.
fs::path SafeName(std::string_view name)
{
    fs::path path;
    for (const std::string& part : Split(name, '/')) {
        if (part == ".." || name.starts_with('/'))
            return {};
        if (!part.empty() && part != ".")
            path /= part;
    }
    return path;
}

} // namespace

bool WriteZip(TLSOwner* owner, const FileDescriptor& file, const fs::path& root, const std::vector<std::string>& files,
              const ByteProgress& progress)
{
    if (!Load<Libzip>(owner))
        return false;
    Output output{file};
    Watcher watcher{progress};
    zip_source_t* source = Zip().zip_source_function_create(Output::Serve, &output, nullptr);
    zip_t* archive = source ? Zip().zip_open_from_source(source, ZIP_CREATE, nullptr) : nullptr;
    const Finally discard([&] { archive ? Zip().zip_discard(archive) : Zip().zip_source_free(source); });
    if (!archive)
        return Fail(owner, Format("%s.", XLS_TXT_ARCHIVE_NOT_WRITTEN));

    for (const fs::path path : files)
        if (!AddFile(owner, archive, path, path.lexically_relative(root)))
            return false;
    watcher.Watch(archive);
    if (Zip().zip_close(archive) != 0)
        return watcher.cancelled ? FailCancelled(owner) : FailZip(owner, XLS_TXT_ARCHIVE_NOT_WRITTEN, archive);
    archive = nullptr; // Closing has freed both.
    source = nullptr;
    return lseek(file.Get(), 0, SEEK_SET) == 0 || FailSystem(owner, XLS_TXT_ARCHIVE_NOT_WRITTEN);
}

std::optional<ZipReader> ZipReader::Open(TLSOwner* owner, const FileDescriptor& file)
{
    if (!Load<Libzip>(owner))
        return std::nullopt;
    const int own = fcntl(file.Get(), F_DUPFD_CLOEXEC, 0); // libzip closes it, but only when it succeeds.
    zip_t* archive = Zip().zip_fdopen(own, 0, nullptr);
    if (!archive) {
        close(own);
        Fail(owner, XLS_ERR_NOT_A_ZIP_ARCHIVE);
        return std::nullopt;
    }
    ZipReader reader;
    reader.m_owner = owner;
    reader.m_archive = {archive, [](zip_t* open) { Zip().zip_discard(open); }};
    for (zip_int64_t index = 0, count = Zip().zip_get_num_entries(archive, 0); index < count; ++index)
        if (!reader.ReadEntry(index))
            return std::nullopt;
    return reader;
}

bool ZipReader::ReadEntry(std::uint64_t index)
{
    zip_stat_t status{};
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (Zip().zip_stat_index(m_archive.get(), index, 0, &status) != 0 ||
        Zip().zip_file_get_external_attributes(m_archive.get(), index, 0, &system, &attributes) != 0)
        return FailZip(m_owner, XLS_TXT_ARCHIVE_DAMAGED, m_archive.get());

    const std::string_view name = TextOf(status.name);
    const mode_t type = system == ZIP_OPSYS_UNIX ? (attributes >> 16) & S_IFMT : 0;
    if (type != 0 && type != S_IFREG && type != S_IFDIR)
        return Fail(m_owner, Format(XLS_ERR_ARCHIVE_ENTRY_SPECIAL, name));
    if (name == "./")
        return true;
    const Entry entry{SafeName(name), name.ends_with('/'), index, status.size, status.mtime};
    if (entry.name.empty())
        return Fail(m_owner, Format(XLS_ERR_ARCHIVE_ENTRY_OUTSIDE, name));
    m_entries.push_back(entry);
    return true;
}

bool ZipReader::Extract(const Entry& entry, const ByteSink& sink, const ByteProgress& progress) const
{
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(Zip().zip_fopen_index(m_archive.get(), entry.index, 0),
                                                                 Zip().zip_fclose);
    if (!file)
        return FailZip(m_owner, entry.name.native(), m_archive.get());
    Secret buffer;
    buffer.Resize(std::min<std::uint64_t>(entry.size, 256 << 10) + 1);
    for (std::uint64_t done = 0;;) {
        const zip_int64_t count = Zip().zip_fread(file.get(), buffer.Data(), buffer.Size());
        if (count == 0 && done == entry.size)
            return true;
        if (count <= 0 || (done += count) > entry.size)
            return Fail(m_owner, Format(XLS_ERR_ARCHIVE_ENTRY_DAMAGED, entry.name.native()));
        if (!sink({buffer.Data(), static_cast<std::size_t>(count)}) || !progress(done, entry.size))
            return false;
    }
}

} // namespace runtime
