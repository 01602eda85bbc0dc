#pragma once

#include "suite/registry.h"

#include <memory>

// The shredder's pages and runs, as far as they differ only in data.

namespace QEXPGUI {

class ShredderFrame;
class ShredderPage;

/// A node of the function tree, in its order.
enum class Page {
    Overview,
    Complete,
    Files,
    WipeFiles,
    DupeFiles,
    Drives,
    FreeSpace,
    DestroyDrive,
    ScanDrive,
    Temp,
    TempFiles,
    TempDirs,
    FreeBAT,
    Internet,
    WipeInternet,
    Background,
    ExecuteAsAdmin,
    Progress,
};

/// What the shredder can be asked to do. Each run is set up on a page of its own, which its `WipeRun` names.
enum class Run {
    Complete,
    Files,
    Duplicates,
    FreeSpace,
    DestroyDrives,
    ScanDrives,
    TempFiles,
    TempDirs,
    FreeBAT,
    Tracks,
};

/// What a page does with the box "shut down when done".
enum class ShutdownBox { Hidden, Offered, OfferedUnchecked, Forced };

struct PageTraits {
    Page page;
    const char* name;
    const char* title;
    const char* icon;
    std::unique_ptr<ShredderPage> (*make)(ShredderFrame&, const PageTraits&) = nullptr;
    std::optional<Page> parent;
    /// The run that the window's action button starts.
    std::optional<Run> action;
    bool closeBox = false;
    ShutdownBox shutdownBox = ShutdownBox::Hidden;
};

/// A page that leads to those below it, and holds their wipe level.
struct GroupTraits {
    Page page;
    const char* overviewPanel;
    const NumberSetting* level;
    const char* slider;
    const char* levelInfo;
};

/// When a successful run closes the window, provided that the user or a silent owner wants that.
enum class Closes { Never, WhenListEmpty, Always };

struct WipeRun {
    Run run;
    /// Where the run is set up, and which carries it out.
    Page page;
    Closes closes;
    bool hasFastMode = true;
    bool showsProgressPage = true;
    bool showsCurrentBar = true;
};

/// A run's entry on the overview and on its group's page. The names of the fast buttons end in "Fast".
struct RunEntry {
    Run run;
    const char* playButton;
    const char* subButton;
    /// For a page with several entries: its number for this one, and what to add to the title.
    int variant = 0;
    const char* variantText = nullptr;
};

const PageTraits& TraitsOf(Page page);
/// Null for a page that is no group.
const GroupTraits* GroupOf(Page page);
const WipeRun& RunOf(Run run);
/// Null for a page that sets up no run.
const WipeRun* RunSetUpOn(Page page);
std::span<const RunEntry> RunEntries();

/// The pages that this user may see, in the order of the tree.
std::vector<Page> VisiblePages(const TLSOwner& owner, const TLSUserConfig& config);

} // namespace QEXPGUI
