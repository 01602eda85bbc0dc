#pragma once

#include "suite/filesystem.h"
#include "suite/owner.h"

// How the file system stores a file or, for a folder, the new files in it.

namespace suite::TLSFile {

bool IsCompressed(const fs::path& path);
/// Neither compressed, nor encrypted by the file system, nor sparse. True for what does not exist.
bool IsStoredPlainly(const fs::path& path);
/// Switches the compression of a folder or a file off.
bool UncompressFolder(TLSOwner* owner, const fs::path& path);

} // namespace suite::TLSFile
