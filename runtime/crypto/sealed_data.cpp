#include "runtime/crypto/primitives.h"
#include "suite/sealed.h"
#include "suite/texts/encryption.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <condition_variable>
#include <future>
#include <thread>

using namespace runtime;

namespace suite {
namespace {

constexpr std::string_view kSignature = "QEXPDATA\x01"; // The last byte is the version.
constexpr std::size_t kSaltSize = 32;
constexpr std::size_t kHeaderSize = kSignature.size() + 1 + kSaltSize;
constexpr std::size_t kChunkSize = 512 << 10;
constexpr std::size_t kChunksInFlight = 6;

bool FailDamaged(TLSOwner* owner)
{
    return Fail(owner, XLS_ERR_SEALED_DATA_DAMAGED);
}

struct Position {
    std::uint64_t index;
    bool last;
};

/// Turns one chunk into its sealed form and back, in place. Every chunk has keys of its own, derived from the header
/// and its position: one that is moved, dropped or taken from other data fails its tag.
class ChunkCipher {
public:
    ChunkCipher(CipherChain chain, const Secret& key, std::string header)
        : m_chain(std::move(chain)), m_key(key), m_header(std::move(header))
    {
    }

    /// Of every chunk but the last, which is shorter.
    std::size_t SealedSize() const { return kChunkSize + m_chain.Padding() + kTagSize; }

    std::optional<std::size_t> Seal(Position position, char* buffer, std::size_t size) const
    {
        const Secret keys = KeysAt(position);
        size = m_chain.Encrypt(keys.View().substr(kTagSize), buffer, size);
        return size + Authenticate(keys.View().substr(0, kTagSize), {buffer, size}).copy(buffer + size, kTagSize);
    }

    std::optional<std::size_t> Unseal(Position position, char* buffer, std::size_t size) const
    {
        if (size < kTagSize)
            return std::nullopt;
        size -= kTagSize;
        const Secret keys = KeysAt(position);
        if (!IsAuthentic(keys.View().substr(0, kTagSize), {buffer, size}, {buffer + size, kTagSize}))
            return std::nullopt;
        return m_chain.Decrypt(keys.View().substr(kTagSize), buffer, size);
    }

private:
    Secret KeysAt(Position position) const
    {
        return DeriveKey(m_key.View(), m_header, BigEndian(position.index, 8) + BigEndian(position.last, 1),
                         kTagSize + m_chain.MaterialSize());
    }

    CipherChain m_chain;
    const Secret& m_key;
    std::string m_header;
};

/// What a lane's work came to: the size of its transformed chunk or, without one, a failure of the disk or damage.
struct Done {
    std::optional<std::size_t> size;
    int error = 0;                ///< Of the disk; none means that the chunk is damaged.
    const char* failed = nullptr; ///< What the disk failed at.
};

/// A buffer, and the work that is going on in it.
class Lane {
public:
    Lane() = default;
    Lane(const Lane&) = delete;
    Lane& operator=(const Lane&) = delete;

    ~Lane()
    {
        m_thread = {}; // Stops it, and waits for it.
        Release();
    }

    /// At least `size` bytes, zeroed when they are given back. A small file needs no buffer for a whole chunk.
    char* Buffer(std::size_t size = kCapacity)
    {
        if (m_size < size) {
            Release();
            m_buffer = ZeroingAllocator<char>().allocate(size);
            m_size = size;
        }
        return m_buffer;
    }

    using Task = std::function<Done()>;

    /// The lane keeps its thread: starting one for every chunk would cost a good part of the whole time.
    void Start(const Task& task, bool inBackground)
    {
        if (!inBackground) { // No thread to hand the result over from: a small file has only this chunk.
            m_done = task();
            return;
        }
        if (!m_thread.joinable())
            m_thread = std::jthread([this](const std::stop_token& stop) { Serve(stop); });
        std::packaged_task<Done()> work(task);
        m_work = work.get_future();
        const std::scoped_lock lock(m_mutex);
        m_task = std::move(work);
        m_started.notify_one();
    }

    bool Busy() const { return m_done || m_work.valid(); }
    /// Waits for the work that was started last.
    Done Result() { return m_done ? *std::exchange(m_done, std::nullopt) : m_work.get(); }

    std::uint64_t index = 0; ///< Of the chunk that the work is about.

    static constexpr std::size_t kCapacity = kChunkSize + 2 * kTagSize; // With room for padding and tag.

private:
    void Serve(const std::stop_token& stop)
    {
        for (std::unique_lock lock(m_mutex); m_started.wait(lock, stop, [this] { return m_task.valid(); });)
            std::exchange(m_task, {})();
    }

    void Release()
    {
        if (m_buffer)
            ZeroingAllocator<char>().deallocate(std::exchange(m_buffer, nullptr), std::exchange(m_size, 0));
    }

    char* m_buffer = nullptr;
    std::size_t m_size = 0;
    std::optional<Done> m_done;
    std::future<Done> m_work;
    std::mutex m_mutex;
    std::condition_variable_any m_started;
    std::packaged_task<Done()> m_task;
    std::jthread m_thread;
};

using Transform = decltype(&ChunkCipher::Seal);

bool Failed(TLSOwner* owner, const Done& done)
{
    return done.error ? FailSystem(owner, done.failed, done.error) : FailDamaged(owner);
}

/// Has the chunks transformed on other threads, `kChunksInFlight` at a time, and gives `collect` each one that is
/// done, in order. `begin` gives the work on chunk `position` in `lane`, and says whether it is the last, which is
/// worked on in this thread.
template <class Begin, class Collect>
bool InLanes(TLSOwner* owner, Begin begin, Collect collect)
{
    std::array<Lane, kChunksInFlight> lanes;
    const auto drain = [&](Lane& lane) {
        if (!lane.Busy())
            return true;
        const Done done = lane.Result();
        return done.size ? collect(lane, *done.size) : Failed(owner, done);
    };
    Position position{0, false};
    for (; !position.last; ++position.index) {
        Lane& lane = lanes[position.index % lanes.size()];
        if (!drain(lane))
            return false;
        lane.index = position.index;
        const auto task = begin(lane, position);
        if (!task)
            return false;
        lane.Start(*task, !position.last);
    }
    for (std::size_t i = 0; i < lanes.size(); ++i)
        if (!drain(lanes[(position.index + i) % lanes.size()]))
            return false;
    return true;
}

/// Reads chunks of `inputSize` up to the first short one, has other threads transform them, and writes them in order.
bool Pipe(TLSOwner* owner, const ChunkCipher& cipher, Transform transform, std::size_t inputSize,
          const ByteSource& source, const ByteSink& sink)
{
    const auto begin = [&](Lane& lane, Position& position) -> std::optional<std::function<Done()>> {
        const auto size = source({lane.Buffer(), inputSize});
        if (!size)
            return std::nullopt;
        position.last = *size < inputSize;
        return [&cipher, transform, position, buffer = lane.Buffer(), size = *size] {
            return Done{(cipher.*transform)(position, buffer, size)};
        };
    };
    const auto collect = [&](Lane& lane, std::size_t size) { return sink({lane.Buffer(), size}); };
    return InLanes(owner, begin, collect);
}

/// The whole of `buffer` from `offset`. Leaves errno set when it fails; ENODATA means that the file has shrunk.
bool ReadAt(int file, std::span<char> buffer, off_t offset)
{
    while (!buffer.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(pread(file, buffer.data(), buffer.size(), offset));
        if (count <= 0)
            return count == 0 ? (errno = ENODATA, false) : false;
        buffer = buffer.subspan(count);
        offset += count;
    }
    return true;
}

bool WriteAt(int file, std::string_view bytes, off_t offset)
{
    while (!bytes.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(pwrite(file, bytes.data(), bytes.size(), offset));
        if (count < 0)
            return false;
        bytes.remove_prefix(count);
        offset += count;
    }
    return true;
}

/// One side of a pipe between files: where it starts, and the size of its every chunk but the last.
struct Side {
    const FileDescriptor& file;
    off_t start;
    std::size_t chunk;
};

/// Every lane reads its chunk and writes its result at their own offsets. This thread only hands chunks out, reports
/// progress and starts the writeback of each chunk that is done, so that the final sync finds little left to wait for.
bool FilePipe(TLSOwner* owner, const ChunkCipher& cipher, Transform transform, Side input, Side output,
              const ByteProgress& progress)
{
    struct stat status {};
    if (fstat(input.file.Get(), &status) != 0)
        return FailSystem(owner, XLS_TXT_READING_THE_FILE);
    const std::uint64_t total = std::max<off_t>(status.st_size, input.start), rest = total - input.start;
    const std::uint64_t lastIndex = rest / input.chunk;
    const std::size_t lastSize = rest % input.chunk,
                      bufferSize = std::min<std::uint64_t>(rest, input.chunk) + 2 * kTagSize;

    const auto begin = [&](Lane& lane, Position& position) -> std::optional<std::function<Done()>> {
        position.last = position.index == lastIndex;
        return [&, position, buffer = lane.Buffer(bufferSize)]() -> Done {
            const std::size_t size = position.last ? lastSize : input.chunk;
            if (!ReadAt(input.file.Get(), {buffer, size}, input.start + position.index * input.chunk))
                return {.error = errno, .failed = XLS_TXT_READING_THE_FILE};
            const auto result = (cipher.*transform)(position, buffer, size);
            // A chunk before the last that comes out larger or smaller would overlap or gap with the next.
            if (!result || (!position.last && *result != output.chunk))
                return {};
            if (!WriteAt(output.file.Get(), {buffer, *result}, output.start + position.index * output.chunk))
                return {.error = errno, .failed = XLS_TXT_WRITING_THE_FILE};
            return {result};
        };
    };
    const auto collect = [&](Lane& lane, std::size_t size) {
        const off_t at = output.start + lane.index * output.chunk;
        // The last chunk is left to the commit's sync, which follows at once.
        if (lane.index < lastIndex)
            sync_file_range(output.file.Get(), at, size, SYNC_FILE_RANGE_WRITE);
        const std::uint64_t done = std::min(total, input.start + (lane.index + 1) * input.chunk);
        return !progress || progress(done, total) || FailCancelled(owner);
    };
    return InLanes(owner, begin, collect);
}

std::optional<ChunkCipher> CipherFor(TLSOwner* owner, Cipher cipher, const Secret& key, std::string header)
{
    if (key.Empty()) {
        Fail(owner, XLS_ERR_NO_KEY);
        return std::nullopt;
    }
    auto chain = CipherChain::For(owner, cipher);
    return chain ? std::optional(ChunkCipher(std::move(*chain), key, std::move(header))) : std::nullopt;
}

std::string HeaderFor(Cipher cipher)
{
    std::string header(kSignature);
    header += static_cast<char>(cipher);
    header += RandomBytes(kSaltSize).View();
    return header;
}

/// The cipher of sealed data whose header this is: whole, or shorter when the data ends early.
std::optional<ChunkCipher> CipherOfHeader(TLSOwner* owner, const SessionKey& key, const std::string& header)
{
    const auto named =
        header.size() == kHeaderSize ? CipherOf(static_cast<std::uint8_t>(header[kSignature.size()])) : std::nullopt;
    if (!header.starts_with(kSignature) || !named) {
        FailDamaged(owner);
        return std::nullopt;
    }
    return CipherFor(owner, *named, key.bytes, header);
}

} // namespace

ByteSource SourceOf(std::string_view bytes)
{
    // Copies of the source share their position, as those of a file's do.
    return [rest = std::make_shared<std::string_view>(bytes)](std::span<char> buffer) -> std::optional<std::size_t> {
        const std::size_t count = rest->copy(buffer.data(), buffer.size());
        rest->remove_prefix(count);
        return count;
    };
}

ByteSource SourceOf(TLSOwner* owner, const FileDescriptor& file, ByteProgress progress)
{
    struct stat status {};
    fstat(file.Get(), &status);
    return [owner, &file, progress = std::move(progress), total = status.st_size,
            done = std::uint64_t{0}](std::span<char> buffer) mutable -> std::optional<std::size_t> {
        const auto count = file.Read(buffer);
        const bool goOn = count ? !progress || progress(done += *count, total) || FailCancelled(owner)
                                : FailSystem(owner, XLS_TXT_READING_THE_FILE);
        return goOn ? count : std::nullopt;
    };
}

bool Seal(TLSOwner* owner, const SessionKey& key, const ByteSource& source, const ByteSink& sink)
{
    const std::string header = HeaderFor(key.cipher);
    const auto cipher = CipherFor(owner, key.cipher, key.bytes, header);
    return cipher && sink(header) && Pipe(owner, *cipher, &ChunkCipher::Seal, kChunkSize, source, sink);
}

bool Unseal(TLSOwner* owner, const SessionKey& key, const ByteSource& source, const ByteSink& sink)
{
    std::string header(kHeaderSize, '\0');
    const auto size = source(header);
    if (!size)
        return false;
    header.resize(*size);
    const auto cipher = CipherOfHeader(owner, key, header);
    return cipher && Pipe(owner, *cipher, &ChunkCipher::Unseal, cipher->SealedSize(), source, sink);
}

bool Seal(TLSOwner* owner, const SessionKey& key, const FileDescriptor& plain, const FileDescriptor& sealed,
          const ByteProgress& progress)
{
    const std::string header = HeaderFor(key.cipher);
    const auto cipher = CipherFor(owner, key.cipher, key.bytes, header);
    const off_t from = lseek(plain.Get(), 0, SEEK_CUR), at = lseek(sealed.Get(), 0, SEEK_CUR);
    if (from < 0 || at < 0 || !WriteAt(sealed.Get(), header, at))
        return FailSystem(owner, XLS_TXT_WRITING_THE_FILE);
    return cipher && FilePipe(owner, *cipher, &ChunkCipher::Seal, {plain, from, kChunkSize},
                              {sealed, at + static_cast<off_t>(header.size()), cipher->SealedSize()}, progress);
}

bool Unseal(TLSOwner* owner, const SessionKey& key, const FileDescriptor& sealed, const FileDescriptor& plain,
            const ByteProgress& progress)
{
    std::string header(kHeaderSize, '\0');
    const off_t from = lseek(sealed.Get(), 0, SEEK_CUR), at = lseek(plain.Get(), 0, SEEK_CUR);
    if (from < 0 || at < 0 || !ReadAt(sealed.Get(), header, from))
        return errno == ENODATA ? FailDamaged(owner) : FailSystem(owner, XLS_TXT_READING_THE_FILE);
    const auto cipher = CipherOfHeader(owner, key, header);
    return cipher && FilePipe(owner, *cipher, &ChunkCipher::Unseal,
                              {sealed, from + static_cast<off_t>(kHeaderSize), cipher->SealedSize()},
                              {plain, at, kChunkSize}, progress);
}

std::optional<std::string> Seal(TLSOwner* owner, const SessionKey& key, std::string_view plain)
{
    std::string sealed;
    const auto append = [&](std::string_view bytes) {
        sealed += bytes;
        return true;
    };
    return Seal(owner, key, SourceOf(plain), append) ? std::optional(std::move(sealed)) : std::nullopt;
}

std::optional<Secret> Unseal(TLSOwner* owner, const SessionKey& key, std::string_view sealed)
{
    Secret plain;
    const auto append = [&](std::string_view bytes) {
        plain.Append(bytes);
        return true;
    };
    return Unseal(owner, key, SourceOf(sealed), append) ? std::optional(std::move(plain)) : std::nullopt;
}

} // namespace suite
