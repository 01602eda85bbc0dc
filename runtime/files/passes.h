#pragma once

#include "suite/files.h"

#include <sys/types.h>

namespace runtime {

/// What one pass writes: this byte, or random data.
using Pattern = std::optional<unsigned char>;

inline constexpr off_t kWipeBlockSize = 1 << 20;

std::span<const Pattern> PassesOf(int level, bool fast);
/// One pass over the whole of a file's data, without a sync. Leaves errno set when it fails.
bool OverwriteOnce(const suite::FileDescriptor& file, Pattern pattern);
/// Fills `block` with the pattern and writes it, never far ahead of the disk. Leaves errno set when it fails.
bool WriteBlock(const suite::FileDescriptor& file, off_t offset, std::span<char> block, Pattern pattern);

} // namespace runtime
