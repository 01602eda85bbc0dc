#pragma once

#include "suite/tracks.h"

// Where the browsers keep their tracks.

namespace runtime {

/// One statement of a database's cleaning. It is left out when this version of the browser has no such table.
struct SqlStep {
    const char* table;
    const char* sql = nullptr; ///< Null empties the table.
};

/// A file or folder that holds tracks.
struct TrackPlace {
    DWORD kinds; ///< It is cleaned when all of these are wanted.
    const char* name;
    /// For a database that also holds other things. Without steps the whole file or folder goes.
    std::span<const SqlStep> steps = {};
};

struct Profile {
    std::vector<suite::fs::path> folders; ///< Real paths: the profile itself, and its cache where that lies apart.
    suite::fs::path lockFolder;

    bool IsInUse() const;
};

std::span<const TrackPlace> PlacesOf(suite::TrackTarget target);
std::vector<Profile> ProfilesOf(suite::TrackTarget target);

} // namespace runtime
