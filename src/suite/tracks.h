#pragma once

#include "suite/removal.h"

namespace suite {

enum class TrackTarget : DWORD {
    Windows = 0x2, ///< The desktop.
    Firefox = 0x8,
    Opera = 0x20,
    GoogleChrome = 0x40000,
    MSEdge = 0x200000,
    Brave = 0x400000,
};

enum TrackKind : DWORD {
    kTrackHistory = 0x40,
    kTrackCookies = 0x100,
    kTrackCache = 0x200,
    kTrackRecentDocs = 0x800,
    kTrackFormData = 0x1000,
    kTrackPasswords = 0x2000,
    kTrackDownloads = 0x4000,
};

/// Removes what browsers and the desktop remember, from their files under the home folder. Bookmarks always stay.
class TLSBrowser {
public:
    /// Told each file or folder before it is cleaned, on the calling thread. False cancels.
    using Callback = std::function<bool(TrackKind, const fs::path&, std::uint64_t dwCur, std::uint64_t dwMax)>;

    TLSBrowser(TLSOwner* owner, Callback onCleanUp) : m_owner(owner), m_onCleanUp(std::move(onCleanUp)) {}

    /// Whether this user has a profile of it. The desktop is always there.
    static bool IsInstalled(TrackTarget target);

    /// `kinds` are TrackKind bits. A profile that is in use is not touched, and that is a failure.
    /// It goes on after a failure, and then returns false with all the reasons recorded.
    bool DoRemoveAllTracks(TrackTarget target, DWORD kinds, int level, RemovalOptions options = {});

private:
    TLSOwner* m_owner;
    Callback m_onCleanUp;
};

} // namespace suite
