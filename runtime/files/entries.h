#pragma once

#include "suite/folders.h"

// The entries of an open folder. Nothing here follows a link, and each failure leaves errno set.

namespace runtime {

/// Describes the entry `name`, and calls it `path`. An empty name means the descriptor's own file.
std::optional<suite::FileInfo> EntryAt(int folder, const char* name, std::string path);
suite::FileDescriptor OpenFolderAt(int folder, const char* name);
/// Sorted.
std::optional<std::vector<std::string>> NamesIn(const suite::FileDescriptor& folder);
std::string PathBelow(const std::string& folder, std::string_view name);

/// Where the desktop keeps its trash and its list of recent files. It is always below the home folder.
suite::fs::path DesktopDataFolder();

} // namespace runtime
