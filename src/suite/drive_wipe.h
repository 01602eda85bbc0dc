#pragma once

#include "suite/machine.h"

#include <functional>

namespace suite {

enum class WipePhase { FreeSpace = 4, Check = 6, DriveContent = 8 };

/// The wipe level of each kind of remnant; 0 leaves it alone.
struct DriveWipeLevels {
    int freeSpace = 0;
    int clusterTips = 0;
    int dirEntries = 0;
    int mftRecords = 0;
};

/// Wipes the free space of drives, or all that they hold. It reports on the thread that calls it.
class TLSWipe {
public:
    /// Those that return false cancel.
    struct Callbacks {
        std::function<bool(WipePhase, const Drive&)> onPhase;
        /// A maximum of 0 is not known yet.
        std::function<bool(WipePhase, std::string_view name, std::uint64_t dwCur, std::uint64_t dwMax)> onWipeDrives;
        /// How far the current file is.
        std::function<bool(std::uint64_t done, std::uint64_t total)> onSubWipeDrives;
        /// What was asked for and has been left out.
        std::function<bool(std::string_view info)> onWipeInfo;
        std::function<void(std::string_view path, bool wiped)> onFileDone;
    };

    TLSWipe(TLSOwner* owner, Callbacks callbacks) : m_owner(owner), m_callbacks(std::move(callbacks)) {}

    /// Fills the drive's file system once for each pass of the level. The filler has no name, so that not even a kill
    /// leaves it behind. The other remnants cannot be reached through a mounted file system, and are reported as
    /// skipped.
    bool Wipe(const Drive& drive, const DriveWipeLevels& levels);
    /// Wipes all in the drive's folder, then its free space. Refuses the system's folders and the home folder.
    bool DestroyDrive(const Drive& drive, int level);

private:
    bool WipeFreeSpace(const Drive& drive, int level);
    bool WipeContent(const Drive& drive, const fs::path& folder, int level);

    TLSOwner* m_owner;
    Callbacks m_callbacks;
};

} // namespace suite
