#include "controller/track_options.h"
#include "suite/texts/shredder.h"

// Apart from the runs, since the settings file reads these options too and needs no widgets.

namespace QEXPGUI {

std::vector<TQEXInternetSettings> TrackSource::Options() const
{
    const auto option = [this](const char* value, bool fallback) {
        return Option{Hive::User, section, value, fallback};
    };
    if (target == TrackTarget::Windows)
        return {{kTrackRecentDocs, XLS_CHK_WINDOWS_RECENTDOCS, "RecentDocs", option("recentdocs", true)}};
    return {
        {kTrackHistory, XLS_CHK_RESET_HISTORY, "History", option("REMOVE_HISTORY", target != TrackTarget::Firefox)},
        {kTrackCookies, XLS_CHK_DEL_COOKIES, "Cookies", option("REMOVE_COOKIES", true)},
        {kTrackCache, XLS_CHK_DEL_CACHE, "Cache", option("REMOVE_ICACHE", true)},
        {kTrackFormData, XLS_CHK_DEL_FORMULARDATA, "Form data", option("formulardata", false)},
        {kTrackPasswords, XLS_CHK_DEL_PASSWORDS, "Passwords", option("passwords", false)},
        {kTrackDownloads, XLS_CHK_DEL_DOWNLOADS, "Downloads", option("downloads", true)},
    };
}

} // namespace QEXPGUI
