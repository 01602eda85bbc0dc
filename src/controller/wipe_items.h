#pragma once

#include "suite/folders.h"

#include <map>
#include <set>

namespace QEXPGUI {

/// One entry of the wipe list or of the duplicate list.
struct PQEXWipeItem {
    FileInfo file;
    /// A folder that was found by its age: it goes only when nothing is left in it.
    bool bOnlyIfEmpty = false;

    // For duplicates.
    bool bRedundant = false; ///< Not the first member of its group.
    std::size_t group = 0;
    std::size_t content = 0; ///< Equal for files with the same bytes, and for nothing else.
};

/// Real paths, in the order that puts those below a folder next to each other.
using PathSet = std::set<std::string, std::less<>>;

/// What is to be wiped, before its folders are listed. All paths are real ones.
struct WipeSelection {
    PathSet chosen;  ///< With all that they hold.
    PathSet found;   ///< Each by itself: what else a temporary folder holds is too young to go.
    PathSet removed; ///< Taken off the list by the user. They stay, and so do the folders that hold them.
};

/// What listing has found out.
struct WipeListState {
    bool bReadOnly = false;
    bool bFilesOnSSD = false;
    std::uint64_t ulTotalSize = 0;
};

struct DupeOptions {
    bool bDupeFilesContent = true; ///< Otherwise by name.
    /// Sorts files out by their first block before reading them whole. The result is the same.
    bool bHeadsFirst = true;
    bool bDontChkExtension = false;
};

/// How to wipe.
struct WipeMethod {
    int level = 1;
    bool bFastMode = false;
};

/// The tag of a node of the folder tree.
struct PShellItem {
    std::string path;
};

/// The tag of a row that stands for one stored path or extension.
struct StoredText {
    std::string text;
};

} // namespace QEXPGUI
