#include "runtime/crypto/primitives.h"
#include "suite/sealed.h"
#include "suite/texts/encryption.h"

#include <sys/stat.h>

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

/// A buffer, and the work that is going on in it.
class Lane {
public:
    Lane() = default;
    Lane(const Lane&) = delete;
    Lane& operator=(const Lane&) = delete;

    ~Lane()
    {
        m_thread = {}; // Stops it, and waits for it.
        if (m_buffer)
            ZeroingAllocator<char>().deallocate(m_buffer, kCapacity);
    }

    char* Buffer() { return m_buffer ? m_buffer : m_buffer = ZeroingAllocator<char>().allocate(kCapacity); }

    using Task = std::packaged_task<std::optional<std::size_t>()>;

    /// The lane keeps its thread: starting one for every chunk would cost a good part of the whole time.
    void Start(Task task, bool inBackground)
    {
        if (inBackground && !m_thread.joinable())
            m_thread = std::jthread([this](const std::stop_token& stop) { Serve(stop); });
        work = task.get_future();
        if (!inBackground)
            return task();
        const std::scoped_lock lock(m_mutex);
        m_task = std::move(task);
        m_started.notify_one();
    }

    std::future<std::optional<std::size_t>> work;

private:
    void Serve(const std::stop_token& stop)
    {
        for (std::unique_lock lock(m_mutex); m_started.wait(lock, stop, [this] { return m_task.valid(); });)
            std::exchange(m_task, {})();
    }

    static constexpr std::size_t kCapacity = kChunkSize + 2 * kTagSize; // With room for padding and tag.

    char* m_buffer = nullptr;
    std::mutex m_mutex;
    std::condition_variable_any m_started;
    Task m_task;
    std::jthread m_thread;
};

/// Reads chunks of `inputSize` up to the first short one, has other threads transform them, and writes them in order.
bool Pipe(TLSOwner* owner, const ChunkCipher& cipher, decltype(&ChunkCipher::Seal) transform, std::size_t inputSize,
          const ByteSource& source, const ByteSink& sink)
{
    std::array<Lane, kChunksInFlight> lanes;
    const auto drain = [&](Lane& lane) {
        if (!lane.work.valid())
            return true;
        const auto size = lane.work.get();
        return size ? sink({lane.Buffer(), *size}) : FailDamaged(owner);
    };

    Position position{0, false};
    for (; !position.last; ++position.index) {
        Lane& lane = lanes[position.index % lanes.size()];
        if (!drain(lane))
            return false;
        const auto size = source({lane.Buffer(), inputSize});
        if (!size)
            return false;
        position.last = *size < inputSize;
        lane.Start(Lane::Task(std::bind_front(transform, &cipher, position, lane.Buffer(), *size)), !position.last);
    }
    for (std::size_t i = 0; i < lanes.size(); ++i)
        if (!drain(lanes[(position.index + i) % lanes.size()]))
            return false;
    return true;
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
    std::string header(kSignature);
    header += static_cast<char>(key.cipher);
    header += RandomBytes(kSaltSize).View();
    const auto cipher = CipherFor(owner, key.cipher, key.bytes, header);
    return cipher && sink(header) && Pipe(owner, *cipher, &ChunkCipher::Seal, kChunkSize, source, sink);
}

bool Unseal(TLSOwner* owner, const SessionKey& key, const ByteSource& source, const ByteSink& sink)
{
    std::string header(kHeaderSize, '\0');
    const auto size = source(header);
    if (!size)
        return false;
    const auto named = CipherOf(static_cast<std::uint8_t>(header[kSignature.size()]));
    if (*size < kHeaderSize || !header.starts_with(kSignature) || !named)
        return FailDamaged(owner);
    const auto cipher = CipherFor(owner, *named, key.bytes, header);
    return cipher && Pipe(owner, *cipher, &ChunkCipher::Unseal, cipher->SealedSize(), source, sink);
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
