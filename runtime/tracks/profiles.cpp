#include "runtime/tracks/profiles.h"

#include "runtime/files/entries.h"
#include "suite/machine.h"

#include <fcntl.h>
#include <signal.h>

#include <algorithm>
#include <utility>

using namespace suite;

namespace runtime {
namespace {

// Firefox keeps bookmarks, history and downloads in one database, all pointing to its table of addresses.

constexpr SqlStep kFirefoxUnusedHosts = {
    "moz_origins",
    "DELETE FROM moz_origins WHERE id NOT IN (SELECT origin_id FROM moz_places WHERE origin_id NOT NULL)"};

constexpr SqlStep kFirefoxHistory[] = {
    {"moz_historyvisits"},
    {"moz_historyvisits_extra"},
    {"moz_inputhistory"},
    {"moz_places_metadata"},
    {"moz_places_metadata_search_queries"},
    {"moz_places", "CREATE TEMP TABLE kept AS SELECT fk AS id FROM moz_bookmarks WHERE fk NOT NULL"},
    {"moz_keywords", "INSERT INTO kept SELECT place_id FROM moz_keywords WHERE place_id NOT NULL"},
    {"moz_places", "DELETE FROM moz_places WHERE id NOT IN kept"},
    {"moz_places", "UPDATE moz_places SET visit_count = 0, last_visit_date = NULL"},
    {"moz_places_extra", "DELETE FROM moz_places_extra WHERE place_id NOT IN kept"},
    {"moz_annos", "DELETE FROM moz_annos WHERE place_id NOT IN kept"},
    kFirefoxUnusedHosts,
};

constexpr SqlStep kFirefoxDownloads[] = {
    {"moz_annos", "CREATE TEMP TABLE downloads AS SELECT id, place_id FROM moz_annos WHERE anno_attribute_id IN "
                  "(SELECT id FROM moz_anno_attributes WHERE name LIKE 'downloads/%')"},
    {"moz_annos", "DELETE FROM moz_annos WHERE id IN (SELECT id FROM downloads)"},
    {"moz_annos", "DELETE FROM moz_historyvisits WHERE visit_type = 7"},
    {"moz_annos", "DELETE FROM moz_places WHERE id IN (SELECT place_id FROM downloads) AND foreign_count = 0 "
                  "AND id NOT IN (SELECT fk FROM moz_bookmarks WHERE fk NOT NULL) "
                  "AND id NOT IN (SELECT place_id FROM moz_historyvisits)"},
    kFirefoxUnusedHosts,
};

// Not key4.db: it also holds the keys of the user's certificates.
constexpr TrackPlace kFirefoxPlaces[] = {
    {kTrackHistory, "places.sqlite", kFirefoxHistory},
    {kTrackHistory, "favicons.sqlite"},
    {kTrackHistory, "sessionstore.jsonlz4"},
    {kTrackHistory, "sessionstore-backups"},
    {kTrackCookies, "cookies.sqlite"},
    {kTrackCache, "cache2"},
    {kTrackCache, "thumbnails"},
    {kTrackFormData, "formhistory.sqlite"},
    {kTrackPasswords, "logins.json"},
    {kTrackPasswords, "logins-backup.json"},
    {kTrackPasswords, "logins.db"},
    {kTrackDownloads, "places.sqlite", kFirefoxDownloads},
    {kTrackDownloads, "downloads.json"},
};

constexpr SqlStep kChromiumHistory[] = {{"urls"},
                                        {"visits"},
                                        {"visit_source"},
                                        {"visited_links"},
                                        {"keyword_search_terms"},
                                        {"segments"},
                                        {"segment_usage"},
                                        {"content_annotations"},
                                        {"context_annotations"},
                                        {"clusters"},
                                        {"cluster_keywords"},
                                        {"clusters_and_visits"},
                                        {"cluster_visit_duplicates"}};
constexpr SqlStep kChromiumDownloads[] = {{"downloads"}, {"downloads_url_chains"}, {"downloads_slices"}};
// All that autofill offers to type again: entries, addresses and the cards and accounts kept on this computer. The
// search engines and the sign-in tokens are in the same file, and stay.
constexpr SqlStep kChromiumFormData[] = {{"autofill"},
                                         {"autofill_profiles"},
                                         {"autofill_profile_names"},
                                         {"autofill_profile_emails"},
                                         {"autofill_profile_phones"},
                                         {"autofill_profile_addresses"},
                                         {"autofill_profile_birthdates"},
                                         {"autofill_profiles_trash"},
                                         {"addresses"},
                                         {"address_type_tokens"},
                                         {"local_addresses"},
                                         {"local_addresses_type_tokens"},
                                         {"contact_info"},
                                         {"contact_info_type_tokens"},
                                         {"credit_cards"},
                                         {"local_stored_cvc"},
                                         {"local_ibans"},
                                         {"ibans"}};

constexpr TrackPlace kChromiumPlaces[] = {
    {kTrackHistory | kTrackDownloads, "History"},
    {kTrackHistory, "History", kChromiumHistory},
    {kTrackHistory, "Favicons"},
    {kTrackHistory, "Network Action Predictor"},
    {kTrackHistory, "Sessions"},
    {kTrackHistory, "Shortcuts"},
    {kTrackHistory, "Top Sites"},
    {kTrackHistory, "Visited Links"},
    {kTrackCookies, "Cookies"},
    {kTrackCookies, "Network/Cookies"},
    {kTrackCache, "Cache"},
    {kTrackCache, "Code Cache"},
    {kTrackCache, "GPUCache"},
    {kTrackFormData, "Web Data", kChromiumFormData},
    {kTrackPasswords, "Login Data"},
    {kTrackPasswords, "Login Data For Account"},
    {kTrackDownloads, "History", kChromiumDownloads},
    {kTrackDownloads, "DownloadMetadata"},
};

constexpr TrackPlace kDesktopPlaces[] = {{kTrackRecentDocs, "recently-used.xbel"},
                                         {kTrackRecentDocs, "RecentDocuments"}};

/// The folder that holds a browser's profiles and the one that holds their caches, below the home folder.
struct Installation {
    TrackTarget target;
    const char* profiles;
    const char* caches;
};

constexpr Installation kInstallations[] = {
    {TrackTarget::Firefox, ".mozilla/firefox", ".cache/mozilla/firefox"},
    {TrackTarget::Firefox, ".config/mozilla/firefox", ".cache/mozilla/firefox"},
    {TrackTarget::Firefox, "snap/firefox/common/.mozilla/firefox", "snap/firefox/common/.cache/mozilla/firefox"},
    {TrackTarget::Firefox, ".var/app/org.mozilla.firefox/.mozilla/firefox",
     ".var/app/org.mozilla.firefox/cache/mozilla/firefox"},
    {TrackTarget::GoogleChrome, ".config/google-chrome", ".cache/google-chrome"},
    // Chromium is Chrome without Google's additions, and is cleaned as Chrome is.
    {TrackTarget::GoogleChrome, ".config/chromium", ".cache/chromium"},
    {TrackTarget::GoogleChrome, "snap/chromium/common/chromium", "snap/chromium/common/.cache/chromium"},
    {TrackTarget::GoogleChrome, ".var/app/org.chromium.Chromium/config/chromium",
     ".var/app/org.chromium.Chromium/cache/chromium"},
    {TrackTarget::Brave, ".config/BraveSoftware/Brave-Browser", ".cache/BraveSoftware/Brave-Browser"},
    {TrackTarget::MSEdge, ".config/microsoft-edge", ".cache/microsoft-edge"},
    {TrackTarget::Opera, ".config/opera", ".cache/opera"},
};

/// Those that exist, with their links resolved: people do move their profiles to other disks.
std::vector<fs::path> RealFolders(std::initializer_list<fs::path> folders)
{
    std::vector<fs::path> real;
    for (std::error_code error; const fs::path& folder : folders)
        if (fs::path path = fs::canonical(folder, error); !error && TLSFile::DirExist(path))
            real.push_back(std::move(path));
    return real;
}

bool IsProfileName(TrackTarget target, std::string_view name)
{
    return target == TrackTarget::Firefox || name == "Default" || name.starts_with("Profile ") ||
           name == "Guest Profile";
}

void AddProfiles(const Installation& installation, std::vector<Profile>& profiles)
{
    const fs::path root = UserHome() / installation.profiles, caches = UserHome() / installation.caches;
    if (installation.target == TrackTarget::Opera && TLSFile::DirExist(root))
        profiles.push_back({RealFolders({root, caches}), root}); // Older versions have no folder for their one profile.

    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
        const fs::path name = entry.path().filename();
        if (TLSFile::DirExist(entry) && IsProfileName(installation.target, name.native()))
            profiles.push_back(
                {RealFolders({entry, caches / name}), installation.target == TrackTarget::Firefox ? entry : root});
    }
}

bool IsLocked(const fs::path& path)
{
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct flock wanted {
        .l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = 0, .l_len = 0, .l_pid = 0
    };
    return file && (fcntl(file.Get(), F_OFD_GETLK, &wanted) != 0 || wanted.l_type != F_UNLCK);
}

/// A running browser leaves a link to "<host><separator><process id>". Only one whose process is known to be gone is
/// stale.
bool IsLiveMark(const fs::path& link, char separator, std::optional<std::string> thisHost)
{
    std::error_code error;
    const std::string mark = fs::read_symlink(link, error);
    if (error)
        return false;
    const std::size_t end = mark.rfind(separator);
    const std::int64_t process = ParseNumber(mark.substr(mark.find_last_not_of("0123456789") + 1)).value_or(0);
    if (process <= 0 || !std::in_range<pid_t>(process) || (thisHost && !EqualsNoCase(mark.substr(0, end), *thisHost)))
        return true;
    return kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

} // namespace

bool Profile::IsInUse() const
{
    if (lockFolder.empty())
        return false;
    return IsLocked(lockFolder / ".parentlock") || IsLiveMark(lockFolder / "lock", ':', std::nullopt) ||
           IsLiveMark(lockFolder / "SingletonLock", '-', TLSTools::GetOwnNam());
}

std::span<const TrackPlace> PlacesOf(TrackTarget target)
{
    if (target == TrackTarget::Windows)
        return kDesktopPlaces;
    if (target == TrackTarget::Firefox)
        return kFirefoxPlaces;
    return kChromiumPlaces;
}

std::vector<Profile> ProfilesOf(TrackTarget target)
{
    if (target == TrackTarget::Windows)
        return {{RealFolders({DesktopDataFolder()}), {}}};
    std::vector<Profile> profiles;
    for (const Installation& installation : kInstallations)
        if (installation.target == target)
            AddProfiles(installation, profiles);
    return profiles;
}

} // namespace runtime
