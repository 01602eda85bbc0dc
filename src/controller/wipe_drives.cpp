#include "controller/drive_choice.h"
#include "controller/operation.h"
#include "platform/item_view.h"
#include "platform/widget_thread.h"
#include "suite/deleted_files.h"
#include "suite/drive_wipe.h"
#include "suite/drives.h"
#include "suite/messages.h"
#include "suite/texts/common.h"
#include "suite/texts/shredder.h"
#include "suite/texts/shredder_drives.h"

namespace QEXPGUI {
namespace {

constexpr int kShutdownSeconds = 60;

bool IsOffered(const Drive& drive, const DriveChoice& choice)
{
    return drive.kind != DriveKind::CdRom && TLSFile::DirExist(drive.folder) &&
           (!choice.bOnlyLocal || drive.kind != DriveKind::Network) &&
           (!choice.bOnlyNTFS || TLSTools::IsNTFSDrive(drive));
}

void AddDriveRow(ListView& list, const Drive& drive, bool checked)
{
    const bool ssd = drive.kind == DriveKind::Ssd;
    const std::string text =
        DriveName(drive) + (drive.label.empty() ? "" : Format(" [%s]", drive.label)) + (ssd ? " [SSD]" : "");
    const char* icon = drive.kind == DriveKind::Network     ? "folder-network"
                       : drive.kind == DriveKind::Removable ? "drive-removable-media"
                                                            : "drive-harddisk";
    Item& row = list.Add({text, drive.folder.native()}, icon).SetChecked(checked).SetTag(drive);
    if (ssd) {
        const QSignalBlocker quiet(list);
        row.setForeground(0, QColorConstants::Svg::orangered);
    }
}

/// Turns what the engine reports into the job's progress and the log's lines.
class DriveReporter {
public:
    DriveReporter(JobReport& report, const TLSLog& log) : m_report(report), m_log(log) {}

    TLSWipe::Callbacks Callbacks()
    {
        return {std::bind_front(&DriveReporter::OnPhase, this), std::bind_front(&DriveReporter::OnWipeDrives, this),
                std::bind_front(&JobReport::Within, &m_report), std::bind_front(&DriveReporter::OnWipeInfo, this),
                std::bind_front(&DriveReporter::OnFileDone, this)};
    }

private:
    bool OnPhase(WipePhase phase, const Drive& drive)
    {
        Log(phase, DriveName(drive), 0, 0);
        if (phase == WipePhase::Check)
            return m_report.Phase(XLS_INFO_CNT);
        const std::string title =
            phase == WipePhase::FreeSpace ? Format(XLS_INFO_WIPE_FREESPACE, DriveName(drive)) : XLS_INFO_WIPE_ORIGINAL;
        return m_report.Phase(title) && m_report.Status(StatusIcon::Busy, title);
    }

    bool OnWipeDrives(WipePhase phase, std::string_view name, std::uint64_t dwCur, std::uint64_t dwMax)
    {
        if (phase == WipePhase::DriveContent) // The others would add a line for each megabyte.
            Log(phase, name, dwCur, dwMax);
        return m_report.Step(dwCur, dwMax, name);
    }

    bool OnWipeInfo(std::string_view info)
    {
        LS_SECURE_LOG(m_log, "wipeinfo - '%s'! | STATUS: %d", info, true);
        return m_report.Status(StatusIcon::None, info);
    }

    void OnFileDone(std::string_view path, bool wiped)
    {
        LS_SECURE_LOG(m_log, "wipefile - '%s'! | STATUS: %d", path, wiped);
    }

    void Log(WipePhase phase, std::string_view name, std::uint64_t dwCur, std::uint64_t dwMax)
    {
        const char* operation = phase == WipePhase::FreeSpace      ? "WIPEFREESPACE"
                                : phase == WipePhase::DriveContent ? "DRIVECONTENT"
                                                                   : "CHECK";
        LS_SECURE_LOG(m_log, "cleanup drive(s) | %s | file '%s' [%d|%d]! | STATUS: %d", operation, name, dwCur, dwMax,
                      true);
    }

    JobReport& m_report;
    const TLSLog& m_log;
};

/// Goes on after a drive that fails, and then returns false.
bool WipeEach(TLSOwner* owner, const std::vector<Drive>& drives, JobReport& report, const TLSLog& log,
              const std::function<bool(TLSWipe&, const Drive&)>& wipe)
{
    report.Begin(kGaugeWipeDrives, {XLS_INFO_WIPE_DRIVES});
    DriveReporter reporter(report, log);
    TLSWipe engine(owner, reporter.Callbacks());
    bool all = true;
    for (const Drive& drive : drives) {
        if (report.Aborted())
            break;
        const bool wiped = report.InBackground([&] { return wipe(engine, drive); });
        LS_SECURE_LOG(log, "cleanup drive(s) | drive '%s'! | STATUS: %d", DriveName(drive), wiped);
        // The log must say why too: free space that was out of reach is still readable.
        if (!wiped && !report.Aborted())
            LS_SECURE_LOG(log, "cleanup drive(s) | drive '%s' | %s", DriveName(drive), ErrorText(owner));
        all &= report.Outcome(wiped, Format("%s (%s)", XLS_TXT_WIPE_DRIVES, DriveName(drive)));
    }
    return all;
}

bool UserConfirmsDestruction(TLSOwner* owner, const std::vector<Drive>& drives)
{
    std::vector<std::string> names, folders;
    for (const Drive& drive : drives) {
        names.push_back(DriveName(drive));
        folders.push_back(Format("%s = %s", DriveName(drive), drive.folder.native()));
    }
    const std::string which = Join(names, " | ");
    return TLSError::StdAskMsg(
               owner, {XLS_GLOBAL_WIPE, Format("%s\n%s?", Format(XLS_ASK_DESTROY_DRIVES, which), XLS_TXT_CONTINUE)}) &&
           TLSError::StdAskMsg(owner,
                               {XLS_GLOBAL_WIPE, Format(XLS_ASK_WIPE_DESTROY_DRIVE, which, Join(folders, "\n"))});
}

/// A drive is only a folder here, so one can lie within another.
bool HoldsOnlyChosenDrives(TLSOwner* owner, const Drive& drive, const std::vector<Drive>& chosen)
{
    std::error_code missing;
    const fs::path folder = fs::canonical(drive.folder, missing);
    for (const Drive& other : TLSFile::GetDrives()) {
        const fs::path inner = fs::canonical(other.folder, missing);
        if (!folder.empty() && !missing && inner != folder && IsWithin(inner, folder) &&
            std::ranges::count(chosen, other.letter, &Drive::letter) == 0)
            return Fail(owner, Format(XLS_ERR_HOLDS_UNCHOSEN_DRIVE, DriveName(drive), DriveName(other)));
    }
    return true;
}

} // namespace

std::optional<std::vector<std::string>> ParseDriveArgument(std::string_view argument)
{
    std::vector<std::string> names;
    for (std::size_t at = 0; !Trimmed(argument.substr(std::min(at, argument.size()))).empty(); at += 3) {
        const std::string entry = ToUpper(argument.substr(at, 3));
        if (entry.size() < 2 || entry[0] < 'A' || entry[0] > 'Z' || entry.rfind(':') != 1)
            return std::nullopt;
        names.push_back(entry.substr(0, 2));
    }
    return names;
}

std::vector<Drive> CheckedDrives(const ListView& list)
{
    std::vector<Drive> drives;
    for (const Item* row : list.TopItems())
        if (row->Checked())
            drives.push_back(*row->Tag<Drive>());
    return drives;
}

bool TGUIProp::DoReadWipeFreeSpaceDrives(ListView& lvDrives, const DriveChoice& choice, std::string_view driveArgument)
{
    return Operation("DoReadWipeFreeSpaceDrives", [&] {
        const auto named = ParseDriveArgument(driveArgument);
        const auto isChosen = [&](const std::string& name) {
            if (!driveArgument.empty())
                return named && std::ranges::count(*named, name) > 0;
            const auto stored = TKorvexReg::ZEZFindItem(m_pLSOwner, Hive::User, choice.section, name);
            return stored && ParseYes(stored->value);
        };
        lvDrives.Clear();
        for (const Drive& drive : TLSFile::GetDrives())
            if (IsOffered(drive, choice))
                AddDriveRow(lvDrives, drive, isChosen(DriveName(drive)));
        return named || Fail(m_pLSOwner, Format(XLS_ERR_DRIVE_ARGUMENT, driveArgument));
    });
}

bool TGUIProp::DoSaveWipeFreeSpaceDrives(const ListView& lvDrives, const DriveChoice& choice)
{
    return Operation("DoSaveWipeFreeSpaceDrives", [&] {
        std::vector<RegItem> items;
        for (const Item* row : lvDrives.TopItems())
            items.push_back({DriveName(*row->Tag<Drive>()), YesNo(row->Checked())});
        return TKorvexReg::ZEZSetItem(m_pLSOwner, Hive::User, choice.section, items);
    });
}

bool TGUIProp::DoWipeDrivesFreeSpace(const std::vector<Drive>& drives, int level, JobReport& report)
{
    return Operation("DoWipeDrivesFreeSpace", [&] {
        if (!m_UserConfig.bWipeDrives)
            return true;
        if (drives.empty())
            return FailCancelled(m_pLSOwner);
        const auto levelOf = [&](const Option& option) { return Read(option) ? level : 0; };
        const DriveWipeLevels levels{levelOf(kWipeFreeSpace), levelOf(kWipeClusterTips), levelOf(kWipeDirEntries),
                                     levelOf(kWipeMftRecords)};
        const bool all = WipeEach(m_pLSOwner, drives, report, m_logShredder,
                                  [&](TLSWipe& engine, const Drive& drive) { return engine.Wipe(drive, levels); });
        return report.End(all, levels.freeSpace > 0 ? XLS_TXT_FREESPACE_WIPED : XLS_TXT_NOTHING_OVERWRITTEN,
                          XLS_ERR_WIPE_DRIVES);
    });
}

bool TGUIProp::DoDestroyDrives(const std::vector<Drive>& drives, int level, JobReport& report)
{
    return Operation("DoDestroyDrives", [&] {
        if (!m_UserConfig.bDestroyDrives)
            return true;
        if (drives.empty() || !UserConfirmsDestruction(m_pLSOwner, drives))
            return FailCancelled(m_pLSOwner);
        const bool all = WipeEach(m_pLSOwner, drives, report, m_logShredder, [&](TLSWipe& engine, const Drive& drive) {
            return HoldsOnlyChosenDrives(m_pLSOwner, drive, drives) && engine.DestroyDrive(drive, level);
        });
        return report.End(all, level > 0 ? XLS_TXT_DRIVE_WIPED : XLS_TXT_REMOVE_DATA, XLS_ERR_DESTROY_DRIVES);
    });
}

bool TGUIProp::DoShutdownCountdown(JobReport& report)
{
    report.Begin(kGaugeWipeDrives, {XLS_INFO_SHUTDOWN_COMPUTER});
    report.Phase(XLS_INFO_SHUTDOWN_COMPUTER);
    for (int second = 1;
         second <= kShutdownSeconds && report.Step(second, kShutdownSeconds, XLS_INFO_SHUTDOWN_COMPUTER); ++second)
        PumpUntil([&, end = Clock::Now() + 1s] { return Clock::Now() >= end || report.Aborted(); });
    return !report.Aborted();
}

} // namespace QEXPGUI
