#include "shredder/catalogue.h"

#include "shredder/background_page.h"
#include "shredder/complete_page.h"
#include "shredder/drive_pages.h"
#include "shredder/file_pages.h"
#include "shredder/free_bat_page.h"
#include "shredder/group_pages.h"
#include "shredder/progress_page.h"
#include "shredder/temp_pages.h"
#include "shredder/tracks_page.h"
#include "suite/settings/wipe_levels.h"

namespace QEXPGUI {
namespace {

template <class Kind>
std::unique_ptr<ShredderPage> Make(ShredderFrame& frame, const PageTraits& traits)
{
    return std::make_unique<Kind>(frame, traits);
}

using enum Page;

// clang-format off
constexpr PageTraits kPages[] = {
    {.page = Overview, .name = "tsOverview", .title = XLS_TXT_WIPE_OVERVIEW, .icon = "go-home", .make = Make<OverviewPage>,
     .action = Run::Complete, .shutdownBox = ShutdownBox::Offered},
    {.page = Complete, .name = "tsComplete", .title = XLS_TXT_WIPE_COMPLETE, .icon = "edit-clear-all", .make = Make<CompletePage>,
     .parent = Overview, .action = Run::Complete, .shutdownBox = ShutdownBox::OfferedUnchecked},

    {.page = Files, .name = "tsFiles", .title = XLS_TXT_WIPE_FILES, .icon = "document-multiple", .make = Make<GroupPage>,
     .action = Run::Files, .closeBox = true},
    {.page = WipeFiles, .name = "tsWipeFiles", .title = XLS_BTN_BZN_WIPEFILES, .icon = "edit-delete-shred", .make = Make<WipeFilesPage>,
     .parent = Files, .action = Run::Files, .closeBox = true},
    {.page = DupeFiles, .name = "tsDupeFiles", .title = XLS_BTN_BZN_DUPLIKATFINDER, .icon = "edit-copy", .make = Make<DupeFilesPage>,
     .parent = Files, .action = Run::Duplicates, .closeBox = true},

    {.page = Drives, .name = "tsWipeDrives", .title = XLS_TXT_WIPE_DRIVES, .icon = "drive-harddisk", .make = Make<GroupPage>,
     .action = Run::FreeSpace, .shutdownBox = ShutdownBox::Offered},
    {.page = FreeSpace, .name = "tsWipeFreeSpace", .title = XLS_TXT_WIPE_FREESPACE, .icon = "draw-eraser", .make = Make<FreeSpacePage>,
     .parent = Drives, .action = Run::FreeSpace, .shutdownBox = ShutdownBox::Offered},
    {.page = DestroyDrive, .name = "tsDestroyDrive", .title = XLS_BTN_DESTROYDRIVES, .icon = "edit-bomb", .make = Make<DestroyDrivePage>,
     .parent = Drives, .action = Run::DestroyDrives, .shutdownBox = ShutdownBox::Forced},
    {.page = ScanDrive, .name = "tsScanDrive", .title = XLS_BTN_SCANDRIVES, .icon = "edit-find", .make = Make<ScanDrivePage>,
     .parent = Drives, .action = Run::ScanDrives},

    {.page = Temp, .name = "tsWipeTemp", .title = XLS_TXT_WIPE_TEMPFILES, .icon = "folder-temp", .make = Make<GroupPage>,
     .action = Run::TempFiles, .closeBox = true},
    {.page = TempFiles, .name = "tsTempFiles", .title = XLS_TXT_TEMP_EXTENSIONS, .icon = "view-filter", .make = Make<TempFilesPage>,
     .parent = Temp, .action = Run::TempFiles, .closeBox = true},
    {.page = TempDirs, .name = "tsTempDirs", .title = XLS_TXT_TEMP_DIRECTORIES, .icon = "folder", .make = Make<TempDirsPage>,
     .parent = Temp, .action = Run::TempDirs, .closeBox = true},
    {.page = FreeBAT, .name = "tsFreeBAT", .title = XLS_TXT_WIPE_FREEBAT, .icon = "view-list-text", .make = Make<FreeBATPage>,
     .parent = Temp, .action = Run::FreeBAT},

    {.page = Internet, .name = "tsInternet", .title = XLS_TXT_WIPE_INTERNET, .icon = "globe", .make = Make<GroupPage>,
     .action = Run::Tracks, .closeBox = true},
    {.page = WipeInternet, .name = "tsWipeInternet", .title = XLS_TXT_WIPE_TRACK_CHOICE, .icon = "edit-clear-history", .make = Make<TracksPage>,
     .parent = Internet, .action = Run::Tracks, .closeBox = true},

    {.page = Background, .name = "tsWipeBackground", .title = XLS_TXT_WIPE_BACKGROUND, .icon = "chronometer", .make = Make<BackgroundPage>},
    {.page = ExecuteAsAdmin, .name = "tsExecuteAsAdmin", .title = XLS_TXT_EXTENDEDVIEW, .icon = "security-high", .make = Make<ExecuteAsAdminPage>},
    {.page = Progress, .name = "tsProgress", .title = XLS_TXT_STATUS, .icon = "view-list-details", .make = Make<ProgressPage>},
};

constexpr GroupTraits kGroups[] = {
    {.page = Files,    .overviewPanel = "pnlOverviewFiles",    .level = &kFileWipeLevel,     .slider = "tbWipeFilesRmvLevel",  .levelInfo = "lblFilesLevelInfo"},
    {.page = Drives,   .overviewPanel = "pnlOverviewDrives",   .level = &kDriveWipeLevel,    .slider = "tbWipeDrivesRmvLevel", .levelInfo = "lblDrivesLevelInfo"},
    {.page = Temp,     .overviewPanel = "pnlOverviewTemp",     .level = &kFileWipeLevel,     .slider = "tbWipeTempRmvLevel",   .levelInfo = "lblTempLevelInfo"},
    {.page = Internet, .overviewPanel = "pnlOverviewInternet", .level = &kInternetWipeLevel, .slider = "tbInternetRmvLevel",   .levelInfo = "lblInternetLevelInfo"},
};

// Every run shows the progress page and the bar of the current file, and has a fast mode, unless its row says not.
constexpr WipeRun kRuns[] = {
    {.run = Run::Complete,      .page = Complete,     .closes = Closes::Always},
    {.run = Run::Files,         .page = WipeFiles,    .closes = Closes::WhenListEmpty},
    {.run = Run::Duplicates,    .page = DupeFiles,    .closes = Closes::WhenListEmpty},
    {.run = Run::FreeSpace,     .page = FreeSpace,    .closes = Closes::Always, .hasFastMode = false},
    {.run = Run::DestroyDrives, .page = DestroyDrive, .closes = Closes::Always, .hasFastMode = false},
    {.run = Run::ScanDrives,    .page = ScanDrive,    .closes = Closes::Never,  .hasFastMode = false, .showsProgressPage = false, .showsCurrentBar = false},
    {.run = Run::TempFiles,     .page = TempFiles,    .closes = Closes::Always},
    {.run = Run::TempDirs,      .page = TempDirs,     .closes = Closes::Always},
    {.run = Run::FreeBAT,       .page = FreeBAT,      .closes = Closes::Always},
    {.run = Run::Tracks,        .page = WipeInternet, .closes = Closes::Always, .showsCurrentBar = false},
};

constexpr RunEntry kEntries[] = {
    {.run = Run::Complete,      .playButton = "btnPlayComplete",         .subButton = nullptr},
    {.run = Run::Files,         .playButton = "btnPlayWipeFiles",        .subButton = "btnSubWipeFiles"},
    {.run = Run::Duplicates,    .playButton = "btnPlayDupeFilesContent", .subButton = "btnSubDupeFilesContent",
     .variant = DupeFilesPage::kByContent, .variantText = XLS_TXT_BYCONTENT},
    {.run = Run::Duplicates,    .playButton = "btnPlayDupeFilesByName",  .subButton = "btnSubDupeFilesByName",
     .variant = DupeFilesPage::kByName, .variantText = XLS_TXT_BYNAME},
    {.run = Run::FreeSpace,     .playButton = "btnPlayWipeFreeSpace",    .subButton = "btnSubWipeFreeSpace"},
    {.run = Run::DestroyDrives, .playButton = "btnPlayDestroyDrive",     .subButton = "btnSubDestroyDrive"},
    {.run = Run::ScanDrives,    .playButton = "btnPlayScanDrive",        .subButton = "btnSubScanDrive"},
    {.run = Run::TempFiles,     .playButton = "btnPlayWipeTempFiles",    .subButton = "btnSubWipeTempFiles"},
    {.run = Run::TempDirs,      .playButton = "btnPlayWipeTempDirs",     .subButton = "btnSubWipeTempDirs"},
    {.run = Run::FreeBAT,       .playButton = "btnPlayWipeFreeBAT",      .subButton = "btnSubWipeFreeBAT"},
    {.run = Run::Tracks,        .playButton = "btnPlayWipeInternet",     .subButton = "btnSubWipeInternet"},
};
// clang-format on

/// A page is seen only together with the one above it, so most need no rule of their own.
bool MayBeSeen(Page page, const TLSOwner& owner, const TLSUserConfig& config)
{
    const bool admin = TKorvexReg::GetRegAccess(Hive::Machine), whole = !owner.bFromExplorer;
    switch (page) {
    case Overview:
        return admin && whole && (config.bWipeTracks || config.bWipeDrives);
    case Drives:
        return admin && whole && config.bWipeDrives;
    case Temp:
        return config.bWipeTemp && TKorvexReg::GetRegAccess(Hive::User);
    case FreeBAT:
        return whole;
    case Internet:
        return whole && config.bWipeTracks;
    case Background:
        return admin && whole && !owner.bPortable && config.bBackgroundCleaning;
    case ExecuteAsAdmin:
        return !admin;
    default:
        return true;
    }
}

} // namespace

const PageTraits& TraitsOf(Page page)
{
    return *std::ranges::find(kPages, page, &PageTraits::page);
}

const GroupTraits* GroupOf(Page page)
{
    const GroupTraits* group = std::ranges::find(kGroups, page, &GroupTraits::page);
    return group == std::end(kGroups) ? nullptr : group;
}

const WipeRun& RunOf(Run run)
{
    return *std::ranges::find(kRuns, run, &WipeRun::run);
}

const WipeRun* RunSetUpOn(Page page)
{
    const WipeRun* run = std::ranges::find(kRuns, page, &WipeRun::page);
    return run == std::end(kRuns) ? nullptr : run;
}

std::span<const RunEntry> RunEntries()
{
    return kEntries;
}

std::vector<Page> VisiblePages(const TLSOwner& owner, const TLSUserConfig& config)
{
    std::vector<Page> pages;
    for (const PageTraits& traits : kPages) {
        if ((!traits.parent || std::ranges::count(pages, *traits.parent)) && MayBeSeen(traits.page, owner, config))
            pages.push_back(traits.page);
    }
    return pages;
}

} // namespace QEXPGUI
