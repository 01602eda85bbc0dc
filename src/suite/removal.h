#pragma once

#include "suite/files.h"

// Secure removal. Level 0 only unlinks; levels 1 to 5 first overwrite, with more passes the higher they are.
//
// A link is removed and its target left alone. No mount point is crossed and no device or FIFO opened. A file that a
// program has open for writing is in use: whatever that program wrote after the removal would stay on the disk.
// A path must be absolute, and neither the home folder nor one above it. Removing what is absent succeeds.

namespace suite {

inline constexpr int kMaxWipeLevel = 5;

struct RemovalOptions {
    /// Only the last pass of the level.
    bool fast = false;
    /// The path came from `RealPath` or from a walk below one. A link among its folders has then been put there since,
    /// and is refused.
    bool realPath = false;
    /// Asked before each file and while it is overwritten. A file that is cancelled halfway stays, partly overwritten.
    ByteProgress progress;
    /// Also a file that a program has open for writing, which is otherwise refused as in use. For the suite's own
    /// copies, which a program that the user opened one with may still hold: left in place, it would keep all it holds.
    bool evenInUse = false;
};

/// The path with the links among its folders resolved; a link at its end stays. Empty when its folder is missing.
fs::path RealPath(const fs::path& path);

/// False, with the reason recorded, for a path that removal refuses whatever it holds.
bool IsRemovablePath(TLSOwner* owner, const fs::path& path);

/// Overwrites an open file as the level says, each pass synced to the disk. Leaves errno set when it fails;
/// ECANCELED means that `options.progress` asked for it.
bool OverwriteFile(const FileDescriptor& file, int level, const RemovalOptions& options = {});

namespace TLSFile {
/// Anything but a folder. A file with further hard links is not overwritten: above level 0 that is a failure.
bool RmvFile(TLSOwner* owner, const fs::path& path, int level = 0, const RemovalOptions& options = {});
/// Removes each as RmvFile would, but small files are overwritten all before one sync serves them, and only then lose
/// their names: for many small files far quicker. The progress is asked before each file. Says which were removed;
/// the reason of a failure may have been recorded over by a later one.
std::vector<bool> RmvFiles(TLSOwner* owner, const std::vector<fs::path>& paths, int level = 0,
                           const RemovalOptions& options = {});
/// Only an empty folder. Above level 0 it loses its name first.
bool RmvDir(TLSOwner* owner, const fs::path& path, int level = 0, const RemovalOptions& options = {});
} // namespace TLSFile

namespace TLSTree {
/// A folder with all that it holds, or a single file. It goes on after a failure, and then returns false.
bool DoRemoveDirs(TLSOwner* owner, const fs::path& path, int level = 0, const RemovalOptions& options = {});
/// The same, but the folder itself stays.
bool DoEmptyDir(TLSOwner* owner, const fs::path& folder, int level = 0, const RemovalOptions& options = {});
} // namespace TLSTree

} // namespace suite
