#pragma once

#include "suite/drive_images.h"

namespace QEXPGUI {

/// Fails when none of the drive's files is there. With its medium unplugged, a drive would seem to have nothing to move
/// or to remove, and its record would lose it.
bool CheckDriveIsWithinReach(TLSOwner* owner, const TLSDriveImage& drive);

/// Asks, copies all files of `former` to where `drive` has them, calls `store` to make that the drive's place, and only
/// then removes the originals. A failure or a cancel before that removes the copies instead.
bool MoveDriveFiles(TLSOwner* owner, const TLSDriveImage& former, const TLSDriveImage& drive,
                    const std::function<bool()>& store);

/// The key file goes last, and stays if any of the data does.
bool RemoveDriveFiles(TLSOwner* owner, const TLSDriveImage& drive);

} // namespace QEXPGUI
