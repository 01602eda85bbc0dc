#pragma once

#include "suite/drive_images.h"

// What the add-drive dialog proposes for a partition drive.

namespace QEXPGUI {

/// In characters: it becomes the volume's label.
inline constexpr int kPartitionNameLength = 11;

/// The letters ("E:") that no drive has at present and, as long as that leaves any, no partition drive either.
std::vector<std::string> FreeDriveLetters(TLSOwner* owner);
/// The first of the user's numbered images that is not taken.
std::optional<fs::path> DoGetDefaultImageFile(TLSOwner* owner);
/// `name`, with a counter in place of its start when a partition drive has it.
std::optional<std::string> DoGetNextFreeDisplayName(TLSOwner* owner, std::string_view name);
/// The fewest parts that keep each within the 4 GB of a FAT file.
DWORD PartsNeededOnFat(DWORD sizeInMB);

} // namespace QEXPGUI
