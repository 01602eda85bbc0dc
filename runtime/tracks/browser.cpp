#include "runtime/tracks/databases.h"
#include "suite/folders.h"
#include "suite/texts/shredder.h"
#include "suite/tracks.h"

#include <bit>

using namespace runtime;

namespace suite {
namespace {

struct Job {
    const TrackPlace* place;
    fs::path path;
};

std::vector<Job> JobsIn(const Profile& profile, TrackTarget target, DWORD kinds)
{
    std::vector<Job> jobs;
    for (const fs::path& folder : profile.folders)
        for (const TrackPlace& place : PlacesOf(target))
            if ((place.kinds & kinds) == place.kinds && FileInfo::Of(folder / place.name))
                jobs.push_back({&place, folder / place.name});
    return jobs;
}

bool Clean(TLSOwner* owner, const Job& job, int level, const RemovalOptions& options)
{
    // Removing the link would look like success while all tracks stay, and what it points to may be anything.
    if (FileInfo::Of(job.path).value_or(FileInfo()).kind == FileInfo::Kind::Link)
        return Fail(owner, Format(XLS_ERR_LINK_LEFT_ALONE, job.path.native()));
    return job.place->steps.empty() ? WipeWithJournals(owner, job.path, level, options)
                                    : CleanDatabase(owner, job.path, job.place->steps, level, options);
}

} // namespace

bool TLSBrowser::IsInstalled(TrackTarget target)
{
    return !ProfilesOf(target).empty();
}

bool TLSBrowser::DoRemoveAllTracks(TrackTarget target, DWORD kinds, int level, RemovalOptions options)
{
    options.realPath = true;
    std::vector<std::string> failures;
    for (const Profile& profile : ProfilesOf(target)) {
        const std::vector<Job> jobs = JobsIn(profile, target, kinds);
        for (std::size_t number = 0; number < jobs.size(); ++number) {
            const Job& job = jobs[number];
            if (profile.IsInUse()) { // Asked each time: wiping takes long enough to start a browser.
                failures.push_back(Format("The profile %s is in use. Please close the browser first.",
                                          profile.folders.front().native()));
                break;
            }
            if (!FileInfo::Of(job.path))
                continue;
            const auto kind = static_cast<TrackKind>(DWORD{1} << std::countr_zero(job.place->kinds));
            if (!m_onCleanUp(kind, job.path, number, jobs.size()))
                return FailCancelled(m_owner);
            if (Clean(m_owner, job, level, options))
                continue;
            if (m_owner->errHandler.Get().value_or(TLSErrorRecord()).dwCode == TLSErrorRecord::kCancelled)
                return false;
            failures.push_back(ErrorText(m_owner));
        }
    }
    return failures.empty() || Fail(m_owner, Join(failures, "\n"));
}

} // namespace suite
