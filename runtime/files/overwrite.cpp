#include "runtime/files/passes.h"
#include "suite/removal.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

namespace runtime {
namespace {

/// How far the writing may run ahead of the disk. Beyond that a cancel would have to wait for the final sync.
constexpr off_t kLead = 32 * kWipeBlockSize;

struct Extent {
    off_t begin, end;
};

/// The parts that hold data. A hole never had any, and filling those of a sparse file could fill the disk.
std::vector<Extent> ExtentsOf(int file, off_t size)
{
    std::vector<Extent> extents;
    for (off_t at = 0; at < size; at = extents.back().end) {
        const off_t begin = lseek(file, at, SEEK_DATA);
        if (begin < 0 && errno == ENXIO)
            break;
        const off_t end = begin < 0 ? -1 : lseek(file, begin, SEEK_HOLE);
        if (end <= at)
            return {{0, size}};
        extents.push_back({begin, end});
    }
    return extents;
}

/// Encrypts the block under a random key. Drawn from the generator itself, the data would come slower than a disk takes
/// it.
bool Randomise(std::span<char> block)
{
    const suite::Secret seed = suite::RandomBytes(32);
    const auto* key = reinterpret_cast<const unsigned char*>(seed.CStr());
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                                 EVP_CIPHER_CTX_free);
    auto* bytes = reinterpret_cast<unsigned char*>(block.data());
    int count = static_cast<int>(block.size());
    return cipher && EVP_EncryptInit_ex(cipher.get(), EVP_aes_128_ctr(), nullptr, key, key + 16) == 1 &&
           EVP_EncryptUpdate(cipher.get(), bytes, &count, bytes, count) == 1;
}

bool WritePass(const suite::FileDescriptor& file, const std::vector<Extent>& extents, std::span<char> buffer,
               Pattern pattern, const std::function<bool(off_t offset)>& goOn)
{
    for (const auto [begin, end] : extents) {
        for (off_t offset = begin; offset < end; offset += std::ssize(buffer)) {
            if (!goOn(offset))
                return errno = ECANCELED, false;
            if (!WriteBlock(file, offset, buffer.first(std::min(end - offset, std::ssize(buffer))), pattern))
                return false;
        }
    }
    return true;
}

} // namespace

bool OverwriteOnce(const suite::FileDescriptor& file, Pattern pattern)
{
    const off_t size = lseek(file.Get(), 0, SEEK_END);
    if (size <= 0)
        return size == 0;
    std::vector<char> buffer(std::min(size, kWipeBlockSize));
    return WritePass(file, ExtentsOf(file.Get(), size), buffer, pattern, [](off_t) { return true; });
}

std::span<const Pattern> PassesOf(int level, bool fast)
{
    static constexpr Pattern passes[] = {0x92, 0x6D, 0x55, 0xAA, 0xFF, 0x00, std::nullopt};
    constexpr int counts[suite::kMaxWipeLevel + 1] = {0, 1, 2, 3, 5, 7};
    return std::span(passes).last(counts[std::clamp(level, 0, fast ? 1 : suite::kMaxWipeLevel)]);
}

bool WriteBlock(const suite::FileDescriptor& file, off_t offset, std::span<char> block, Pattern pattern)
{
    if (pattern)
        std::memset(block.data(), *pattern, block.size());
    else if (!Randomise(block))
        return errno = EIO, false;
    if (lseek(file.Get(), offset, SEEK_SET) < 0 || !file.WriteAll({block.data(), block.size()}))
        return false;
    if (std::ssize(block) < kWipeBlockSize)
        return true;
    sync_file_range(file.Get(), offset, kWipeBlockSize, SYNC_FILE_RANGE_WRITE);
    // A write error that this wait collects is not reported a second time by the final sync.
    return offset < kLead ||
           sync_file_range(file.Get(), offset - kLead, kWipeBlockSize, SYNC_FILE_RANGE_WAIT_BEFORE) == 0 ||
           (errno != EIO && errno != ENOSPC);
}

} // namespace runtime

using namespace runtime;

namespace suite {

bool OverwriteFile(const FileDescriptor& file, int level, const RemovalOptions& options)
{
    const off_t size = lseek(file.Get(), 0, SEEK_END);
    if (size <= 0)
        return size == 0;
    const std::vector<Extent> extents = ExtentsOf(file.Get(), size);
    const std::span<const Pattern> passes = PassesOf(level, options.fast);
    std::vector<char> buffer(std::min(size, kWipeBlockSize));

    for (std::uint64_t done = 0; const Pattern& pattern : passes) {
        const auto goOn = [&](off_t offset) {
            return done + offset == 0 || !options.progress || options.progress(done + offset, size * passes.size());
        };
        if (!WritePass(file, extents, buffer, pattern, goOn))
            return false;
        // Without this the passes would only replace each other in memory, and the unlink would drop the last.
        if (fdatasync(file.Get()) != 0)
            return false;
        done += size;
    }
    return true;
}

} // namespace suite
