#include "controller/operation.h"
#include "platform/item_view.h"
#include "platform/widget_thread.h"
#include "suite/deleted_files.h"
#include "suite/drives.h"
#include "suite/loader.h"
#include "suite/machine.h"
#include "suite/removal.h"
#include "suite/scope.h"
#include "suite/texts/common.h"
#include "suite/texts/shredder_drives.h"

namespace QEXPGUI {
namespace {

constexpr Milliseconds kTimeToOpen = 2s;
constexpr std::size_t kLongestName = 255;

/// A name from a disk may be "../../.profile".
std::string SafeFileName(std::string_view found)
{
    const std::string_view base = found.substr(found.find_last_of("/\\") + 1);
    return IsPlainFileName(base) && base.size() <= kLongestName ? std::string(base) : "restored";
}

/// A new folder that only this user can enter. Empty when it cannot be made.
fs::path NewPrivateFolder(TLSOwner* owner, const fs::path& parent)
{
    std::string name = parent / ".qexp-restore-XXXXXX";
    if (!TLSFile::CreateDir(owner, parent) || !(mkdtemp(name.data()) || FailSystem(owner, parent.native())))
        return {};
    return name;
}

/// Restores the file in a private folder below `parent` and hands it to `use`. What is left of it then is wiped.
bool WithRestored(TLSOwner* owner, const TDeletedFileInfo& file, const fs::path& parent,
                  const std::function<bool(const fs::path&)>& use)
{
    const fs::path folder = NewPrivateFolder(owner, parent);
    if (folder.empty())
        return false;
    const fs::path copy = folder / SafeFileName(file.name);
    bool restored = false, wiped = false;
    RunInBackground([&] { restored = TKorvexDyn::DYN_DoRestoreDeletedFileByIndex(owner, file, copy); });
    const bool used = restored && use(copy);
    // The program that it was opened with may still hold it.
    RunInBackground([&] { wiped = TLSTree::DoRemoveDirs(owner, folder, 1, {.evenInUse = true}); });
    return used && wiped;
}

void ListFinds(ListView& list, std::vector<TDeletedFileInfo> finds)
{
    const QIcon icons[] = {Icon("text-x-generic"), Icon("folder")};
    std::vector<std::unique_ptr<Item>> rows;
    rows.reserve(finds.size());
    for (TDeletedFileInfo& find : finds) {
        auto row = std::make_unique<Item>(ItemTexts{Format("%8.8d", rows.size()), find.drive, find.name});
        row->setIcon(0, icons[find.bFolder]);
        row->SetTag(std::move(find));
        rows.push_back(std::move(row));
        TLSTools::ProcessMsg();
    }
    list.Add(std::move(rows));
}

} // namespace

bool TGUIProp::DoScanDrives(ListView& lvResult, const std::vector<Drive>& drives, JobReport& report)
{
    return Operation("DoScanDrives", [&] {
        if (!m_UserConfig.bScanDrives)
            return true;
        if (drives.empty())
            return FailCancelled(m_pLSOwner);
        report.Begin(kGaugeCount, {XLS_TXT_WIPE_RESTOREFILES, XLS_INFO_CNT});
        lvResult.Clear();

        std::vector<TDeletedFileInfo> finds;
        const auto scan = [&](const Drive& drive) {
            const auto OnFindDeletedFile = [&](const TDeletedFileInfo* found, std::uint64_t dwCur,
                                               std::uint64_t dwMax) {
                if (found && found->bUsable)
                    finds.push_back(*found);
                return report.Step(dwCur, dwMax, found ? found->name : DriveName(drive));
            };
            return !TLSTools::IsNTFSDrive(drive) || ScanForDeletedFiles(m_pLSOwner, drive, OnFindDeletedFile);
        };
        const bool scanned = report.InBackground([&] { return std::ranges::all_of(drives, scan); });
        if (!report.Aborted())
            ListFinds(lvResult, std::move(finds));
        return report.End(scanned, Format(XLS_TXT_SCAN_RESULT, lvResult.Count()), XLS_ERR_SCAN_DRIVES);
    });
}

bool TGUIProp::DoRestoreScanFile(const ListView& lvResult, bool bOpen)
{
    return Operation("DoRestoreScanFile", XLS_ERR_RESTORE_FILE, [&] {
        const auto* selected = lvResult.Selected<TDeletedFileInfo>();
        if (!selected)
            return FailCancelled(m_pLSOwner);
        const TDeletedFileInfo file = *selected; // The row may go while this pumps events.
        if (bOpen)
            return WithRestored(m_pLSOwner, file, TLSFile::GetTmpPth() / "zez/exec", [&](const fs::path& copy) {
                return TShellAPI::ShellCmd(m_pLSOwner, copy.native()) && (PumpFor(kTimeToOpen), true);
            });

        char target[kPathSize];
        CopyText(target, SafeFileName(file.name));
        bool cancelled = false;
        if (!TKorvexDyn::DYN_DoSaveFileAs(m_pLSOwner, target, nullptr, &cancelled))
            return cancelled && FailCancelled(m_pLSOwner);
        return WithRestored(m_pLSOwner, file, fs::path(target).parent_path(),
                            [&](const fs::path& copy) { return TLSFile::MovFile(m_pLSOwner, copy, target); });
    });
}

} // namespace QEXPGUI
