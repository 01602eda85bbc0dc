#include "controller/operation.h"
#include "controller/track_options.h"
#include "suite/settings/wipe_levels.h"
#include "suite/texts/common.h"
#include "suite/texts/shredder.h"

namespace QEXPGUI {

bool TGUIProp::DoRemoveTracks(const TrackSource& source, WipeMethod method, JobReport& report)
{
    if (!TLSBrowser::IsInstalled(source.target))
        return true;
    const std::vector<TQEXInternetSettings> options = source.Options();
    DWORD kinds = 0;
    for (const TQEXInternetSettings& option : options)
        if (Read(option.option))
            kinds |= option.kind;
    if (kinds == 0)
        return true;

    const auto OnCleanUpInternetTracks = [&](TrackKind kind, const fs::path& path, std::uint64_t dwCur,
                                             std::uint64_t dwMax) {
        const char* item = std::ranges::find(options, kind, &TQEXInternetSettings::kind)->logName;
        if (!report.Step(dwCur + 1, dwMax, path.native()) ||
            !report.Status(StatusIcon::Busy, Format("%s - %s (%s)", source.name, item, path.native())))
            return false;
        LS_SECURE_LOG(m_logShredder, "wipe internet entries | %s | %s | file '%s' [%d|%d]! | STATUS: %d", source.name,
                      item, path.native(), dwCur, dwMax, true);
        return true;
    };
    const int level = source.bDriveLevel ? TKorvexReg::ZEZGetRegOptWipeDriveLevel(m_pLSOwner) : method.level;
    const bool removed = report.InBackground([&] {
        return TLSBrowser(m_pLSOwner, OnCleanUpInternetTracks)
            .DoRemoveAllTracks(source.target, kinds, level,
                               {.fast = method.bFastMode, .progress = std::bind_front(&JobReport::Within, &report)});
    });
    if (!removed && !report.Aborted()) {
        AddDefError(m_pLSOwner, source.failureText);
        LS_SECURE_LOG(m_logShredder, "wipe internet entries | %s | STATUS: %d", source.name, false);
    }
    return report.Outcome(removed,
                          source.tag ? Format("%s (%s)", XLS_TXT_WIPE_INTERNET, source.tag) : XLS_TXT_DESKTOP_TRACKS);
}

bool TGUIProp::DoWipeInternet(bool bInternetFiles, bool bWindowsFiles, WipeMethod method, JobReport& report)
{
    return Operation("DoWipeInternet", [&] {
        report.Begin(kGaugeWipeTracks, {XLS_INFO_DEL_INTERNETTRACE});
        bool all = true;
        for (const bool desktop : {false, true})
            for (const TrackSource& source : kTrackSources)
                if ((source.target == TrackTarget::Windows) == desktop && (desktop ? bWindowsFiles : bInternetFiles) &&
                    !report.Aborted())
                    all &= DoRemoveTracks(source, method, report);
        return report.End(all, XLS_TXT_INTERNETTRACKS_REMOVED, XLS_ERR_WIPE_TRACKS);
    });
}

} // namespace QEXPGUI
