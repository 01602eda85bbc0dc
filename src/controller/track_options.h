#pragma once

#include "suite/registry.h"
#include "suite/texts/shredder_drives.h"
#include "suite/tracks.h"

namespace QEXPGUI {

/// One kind of track of one target.
struct TQEXInternetSettings {
    TrackKind kind;
    const char* label;
    const char* logName;
    Option option;
};

struct TrackSource {
    TrackTarget target;
    const char* section;
    const char* name;
    const char* icon;
    const char* tag; ///< In the status line of a browser. The desktop, whose tracks are not the internet's, has none.
    const char* failureText;
    /// It is wiped at the level of the drives, not at that of the tracks.
    bool bDriveLevel = false;

    /// The page and the run share these defaults: nothing goes that the page shows as off.
    std::vector<TQEXInternetSettings> Options() const;
};

/// In the order of the page. A run takes the desktop last.
inline constexpr TrackSource kTrackSources[] = {
    {TrackTarget::Windows, "SHREDDER\\INTERNET\\WINDOWS", XLS_TXT_WINDOWS, "user-desktop", nullptr,
     "Could not wipe all desktop tracks!"},
    {TrackTarget::MSEdge, "SHREDDER\\INTERNET\\MSEDGE", XLS_TXT_MICROSOFT_EDGE, "internet-web-browser", "MSEdge",
     "Could not wipe all MSEdge Tracks!"},
    {TrackTarget::Firefox, "SHREDDER\\INTERNET\\FIREFOX", XLS_TXT_FIREFOX, "internet-web-browser", "FireFox",
     "Could not wipe all FireFox Tracks!"},
    {TrackTarget::Opera, "SHREDDER\\INTERNET\\OPERA", XLS_TXT_OPERA, "internet-web-browser", "Opera",
     "Could not wipe all Opera Tracks!"},
    {TrackTarget::GoogleChrome, "SHREDDER\\INTERNET\\GOOGLECHROME", XLS_TXT_GOOGLECHROME, "internet-web-browser",
     "Chrome", "Could not wipe all Google Chrome Tracks!", true},
    {TrackTarget::Brave, "SHREDDER\\INTERNET\\BRAVEBROWSER", XLS_TXT_BRAVEBROWSER, "internet-web-browser",
     "Brave Browser", "Could not wipe all Brave Browsers Tracks!", true},
};

} // namespace QEXPGUI
