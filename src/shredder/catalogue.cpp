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
std::unique_ptr<ShredderPage> Make(GUIDlgSchredder& window, const PageTraits& traits)
{
    return std::make_unique<Kind>(window, traits);
}

using enum Page;
constexpr auto kTop = std::nullopt;

// clang-format off
constexpr PageTraits kPages[] = {
    {Overview, "tsOverview", XLS_TXT_WIPE_OVERVIEW, "go-home", Make<OverviewPage>, kTop, Complete, false, ShutdownBox::Offered},
    {Complete, "tsComplete", XLS_TXT_WIPE_COMPLETE, "edit-clear-all", Make<CompletePage>, Overview, Complete, false, ShutdownBox::OfferedUnchecked},

    {Files, "tsFiles", XLS_TXT_WIPE_FILES, "document-multiple", Make<GroupPage>, kTop, WipeFiles, true},
    {WipeFiles, "tsWipeFiles", XLS_BTN_BZN_WIPEFILES, "edit-delete-shred", Make<WipeFilesPage>, Files, WipeFiles, true},
    {DupeFiles, "tsDupeFiles", XLS_BTN_BZN_DUPLIKATFINDER, "edit-copy", Make<DupeFilesPage>, Files, DupeFiles, true},

    {Drives, "tsWipeDrives", XLS_TXT_WIPE_DRIVES, "drive-harddisk", Make<GroupPage>, kTop, FreeSpace, false, ShutdownBox::Offered},
    {FreeSpace, "tsWipeFreeSpace", XLS_TXT_WIPE_FREESPACE, "draw-eraser", Make<FreeSpacePage>, Drives, FreeSpace, false, ShutdownBox::Offered},
    {DestroyDrive, "tsDestroyDrive", XLS_BTN_DESTROYDRIVES, "edit-bomb", Make<DestroyDrivePage>, Drives, DestroyDrive, false, ShutdownBox::Forced},
    {ScanDrive, "tsScanDrive", XLS_BTN_SCANDRIVES, "edit-find", Make<ScanDrivePage>, Drives, ScanDrive},

    {Temp, "tsWipeTemp", XLS_TXT_WIPE_TEMPFILES, "folder-temp", Make<GroupPage>, kTop, TempFiles, true},
    {TempFiles, "tsTempFiles", XLS_TXT_TEMP_EXTENSIONS, "view-filter", Make<TempFilesPage>, Temp, TempFiles, true},
    {TempDirs, "tsTempDirs", XLS_TXT_TEMP_DIRECTORIES, "folder", Make<TempDirsPage>, Temp, TempDirs, true},
    {FreeBAT, "tsFreeBAT", XLS_TXT_WIPE_FREEBAT, "view-list-text", Make<FreeBATPage>, Temp, FreeBAT},

    {Internet, "tsInternet", XLS_TXT_WIPE_INTERNET, "globe", Make<GroupPage>, kTop, WipeInternet, true},
    {WipeInternet, "tsWipeInternet", XLS_TXT_WIPE_TRACK_CHOICE, "edit-clear-history", Make<TracksPage>, Internet, WipeInternet, true},

    {Background, "tsWipeBackground", XLS_TXT_WIPE_BACKGROUND, "chronometer", Make<BackgroundPage>},
    {ExecuteAsAdmin, "tsExecuteAsAdmin", XLS_TXT_EXTENDEDVIEW, "security-high", Make<ExecuteAsAdminPage>},
    {Progress, "tsProgress", XLS_TXT_STATUS, "view-list-details", Make<ProgressPage>},
};

constexpr GroupTraits kGroups[] = {
    {Files,    "pnlOverviewFiles",    &kFileWipeLevel,     "tbWipeFilesRmvLevel",  "lblFilesLevelInfo"},
    {Drives,   "pnlOverviewDrives",   &kDriveWipeLevel,    "tbWipeDrivesRmvLevel", "lblDrivesLevelInfo"},
    {Temp,     "pnlOverviewTemp",     &kFileWipeLevel,     "tbWipeTempRmvLevel",   "lblTempLevelInfo"},
    {Internet, "pnlOverviewInternet", &kInternetWipeLevel, "tbInternetRmvLevel",   "lblInternetLevelInfo"},
};

constexpr WipeRun kRuns[] = {
    {Complete,     Closes::Always},
    {WipeFiles,    Closes::WhenListEmpty},
    {DupeFiles,    Closes::WhenListEmpty},
    {FreeSpace,    Closes::Always, false},
    {DestroyDrive, Closes::Always, false},
    {ScanDrive,    Closes::Never, false, false, false},
    {TempFiles,    Closes::Always},
    {TempDirs,     Closes::Always},
    {FreeBAT,      Closes::Always},
    {WipeInternet, Closes::Always, true, true, false},
};

constexpr RunEntry kEntries[] = {
    {Complete,     "btnPlayComplete",         nullptr},
    {WipeFiles,    "btnPlayWipeFiles",        "btnSubWipeFiles"},
    {DupeFiles,    "btnPlayDupeFilesContent", "btnSubDupeFilesContent", DupeFilesPage::kByContent, XLS_TXT_BYCONTENT},
    {DupeFiles,    "btnPlayDupeFilesByName",  "btnSubDupeFilesByName",  DupeFilesPage::kByName,    XLS_TXT_BYNAME},
    {FreeSpace,    "btnPlayWipeFreeSpace",    "btnSubWipeFreeSpace"},
    {DestroyDrive, "btnPlayDestroyDrive",     "btnSubDestroyDrive"},
    {ScanDrive,    "btnPlayScanDrive",        "btnSubScanDrive"},
    {TempFiles,    "btnPlayWipeTempFiles",    "btnSubWipeTempFiles"},
    {TempDirs,     "btnPlayWipeTempDirs",     "btnSubWipeTempDirs"},
    {FreeBAT,      "btnPlayWipeFreeBAT",      "btnSubWipeFreeBAT"},
    {WipeInternet, "btnPlayWipeInternet",     "btnSubWipeInternet"},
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

const WipeRun& RunOf(Page page)
{
    return *std::ranges::find(kRuns, page, &WipeRun::page);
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
