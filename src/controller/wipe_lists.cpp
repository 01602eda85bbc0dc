#include "controller/operation.h"

#include "controller/duplicates.h"
#include "controller/wipe_rows.h"
#include "suite/drives.h"
#include "suite/loader.h"
#include "suite/removal.h"
#include "suite/settings/shredder.h"
#include "suite/temp_lists.h"
#include "suite/texts/common.h"
#include "suite/texts/shredder.h"

namespace QEXPGUI {
namespace {

/// Collects what lies below folders, and reports as it goes.
class TJuxTree : public TLSDirFile {
public:
    using Filter = std::function<bool(const FileInfo&)>;

    TJuxTree(TLSOwner* owner, JobReport& report, Filter wanted = {})
        : TLSDirFile(owner), m_report(report), m_wanted(std::move(wanted))
    {
    }

    /// The entry, after all that it holds: a cancelled walk leaves no folder whose content is not listed.
    void Collect(const std::string& path)
    {
        const auto entry = m_report.Aborted() ? std::nullopt : FileInfo::Of(path);
        if (entry && (!entry->IsFolder() || CollectContent(path)))
            OnCount(*entry, 0);
    }

    bool CollectContent(const std::string& folder)
    {
        return CountDirsAndFiles(folder) || (!m_report.Aborted() && OnUnreadable(folder));
    }

    std::vector<FileInfo> found;

private:
    bool OnCount(const FileInfo& entry, std::uint64_t) override
    {
        if (!m_wanted || m_wanted(entry))
            found.push_back(entry);
        return m_report.Step(++m_seen, 0, entry.path);
    }

    bool OnUnreadable(const std::string& folder) override
    {
        return m_report.Status(StatusIcon::Failed, Format(XLS_TXT_FOLDER_UNREADABLE, folder));
    }

    JobReport& m_report;
    Filter m_wanted;
    std::uint64_t m_seen = 0;
};

WipeListState StateOf(const std::vector<std::string>& paths)
{
    const fs::path root = TLSTools::GetRootDir(paths);
    if (root.empty())
        return {};
    return {TLSTools::IsWriteProtected(root) && !TKorvexDyn::DYN_IsAdminUser(), TLSSystem::IsSSDDrive(root.native())};
}

/// Whether the walk of another path of the set comes by this one.
bool IsBelowAny(const FileInfo& entry, const PathSet& paths)
{
    for (std::string_view above = entry.Folder(); above.size() > 1; above = above.substr(0, above.rfind('/')))
        if (paths.contains(above))
            return true;
    return false;
}

/// Today's files may be in use. The other two dates are what a file gets whose time is not known.
bool IsOldEnough(const FileInfo& file)
{
    using namespace std::chrono;
    const auto day = floor<days>(sys_seconds(seconds(file.modified)));
    return day != floor<days>(system_clock::now()) && day != sys_days(1980y / January / 1) && file.modified != 0;
}

std::string SizeText(std::uint64_t bytes)
{
    return TLSTools::ConvertFileSize2String(bytes);
}

const char* ReadOnlyMark(const WipeListState& state)
{
    return state.bReadOnly ? " | (READONLY)" : "";
}

/// Adds to the selection what `walk` collects.
bool FindInto(WipeSelection& selection, TJuxTree& walker, JobReport& report, const std::function<void()>& walk)
{
    report.InBackground([&] { return walk(), true; });
    if (!report.End(true, XLS_TXT_CNT_READY, {}))
        return false;
    for (FileInfo& entry : walker.found)
        selection.found.insert(std::move(entry.path));
    return true;
}

} // namespace

std::vector<PQEXWipeItem> TGUIProp::DoListWipeFiles(const WipeSelection& selection, WipeListState& state,
                                                    JobReport& report)
{
    std::vector<PQEXWipeItem> items;
    const auto list = [&] {
        std::vector<std::string> roots;
        TJuxTree walker(m_pLSOwner, report,
                        [&](const FileInfo& file) { return !selection.removed.contains(file.path); });
        for (const std::string& path : selection.chosen)
            if (FileInfo::Of(path))
                walker.Collect(roots.emplace_back(path));
        items.reserve(walker.found.size() + selection.found.size());
        for (FileInfo& file : walker.found)
            items.push_back({std::move(file)});

        for (const std::string& path : selection.found) {
            auto file = report.Aborted() || selection.removed.contains(path) ? std::nullopt : FileInfo::Of(path);
            if (file && (file->IsFolder() || IsOldEnough(*file)) && !selection.chosen.contains(path) &&
                !IsBelowAny(*file, selection.chosen)) {
                roots.push_back(path);
                items.push_back({.file = std::move(*file), .bOnlyIfEmpty = true});
            }
        }

        // Chosen paths may lie within each other; sorted, what was found twice stands side by side.
        std::ranges::sort(items, [](const auto& a, const auto& b) {
            return ComesBefore(a.file, b.file, kNameColumn) ||
                   (!ComesBefore(b.file, a.file, kNameColumn) && a.file.path < b.file.path);
        });
        const auto twice = std::ranges::unique(
            items, {}, [](const auto& item) -> auto& { return item.file.path; });
        items.erase(twice.begin(), twice.end());

        state = StateOf(roots);
        for (const PQEXWipeItem& item : items)
            state.ulTotalSize += item.file.size;
        return true;
    };

    state = {};
    const auto exists = [](const std::string& path) { return FileInfo::Of(path).has_value(); };
    if (std::ranges::any_of(selection.chosen, exists) || std::ranges::any_of(selection.found, exists)) {
        report.Begin(kGaugeCountFiles, {XLS_INFO_READ, XLS_INFO_CNT});
        report.End(report.InBackground(list), XLS_TXT_CNT_READY, {});
    }
    return items;
}

bool TGUIProp::DoReadWipeFiles(ListView& lvWipeFiles, const WipeSelection& selection, WipeListState& state,
                               JobReport& report)
{
    return Operation("DoReadWipeFiles", [&] {
        ShowWipeItems(lvWipeFiles, DoListWipeFiles(selection, state, report));
        return !report.Aborted();
    });
}

std::string TGUIProp::DoGetStatusWipeFile(const WipeListState& state) const
{
    if (state.ulTotalSize == 0)
        return {};
    return Format("%s - Total: %s%s", XLS_TXT_BZN_WIPE, SizeText(state.ulTotalSize), ReadOnlyMark(state));
}

bool TGUIProp::DoReadDupeFiles(ListView& lvDupeFiles, const std::vector<std::string>& paths, const DupeOptions& options,
                               WipeListState& state, JobReport& report)
{
    return Operation("DoReadDupeFiles", [&] {
        lvDupeFiles.Clear();
        state = StateOf(paths);
        if (paths.empty())
            return true;

        std::vector<PQEXWipeItem> duplicates;
        report.Begin(kGaugeCountFiles, {XLS_INFO_CNT});
        report.InBackground([&] {
            TJuxTree walker(m_pLSOwner, report);
            for (const std::string& path : paths)
                walker.Collect(path);
            std::set<FileId> counted;
            for (const FileInfo& file : walker.found)
                state.ulTotalSize += counted.insert(file.id).second ? file.size : 0;
            if (report.Phase(XLS_INFO_COMPARE))
                duplicates = FindDuplicates(walker.found, options, report);
            return true;
        });
        ShowDuplicates(lvDupeFiles, std::move(duplicates));
        return report.End(true, XLS_TXT_CNT_READY, {});
    });
}

std::string TGUIProp::DoGetStatusDupeFile(const ListView& lvDupeFiles, const WipeListState& state) const
{
    if (state.ulTotalSize == 0)
        return {};
    std::uint64_t redundant = 0, checked = 0;
    for (const Item* row : lvDupeFiles.TopItems()) {
        const PQEXWipeItem& item = *row->Tag<PQEXWipeItem>();
        redundant += item.bRedundant ? item.file.size : 0;
        checked += row->Checked() ? item.file.size : 0;
    }
    return Format("%s - Total: %s | Dupe: %s | Select: %s%s", XLS_TXT_BZN_WIPE, SizeText(state.ulTotalSize),
                  SizeText(redundant), SizeText(checked), ReadOnlyMark(state));
}

bool TGUIProp::DoFindWipeTempFiles(WipeSelection& selection, JobReport& report)
{
    return Operation("DoFindWipeTempFiles", XLS_ERR_FINDTEMPFILES, [&] {
        const auto folders = TKorvexReg::ZEZGetItem(m_pLSOwner, Hive::User, kTempFolderList);
        std::set<std::string> extensions;
        for (const RegItem& extension : TKorvexReg::ZEZGetItem(m_pLSOwner, Hive::User, kTempExtensionList))
            if (!extension.value.empty())
                extensions.insert(ToUpper(extension.value));
        if (!m_UserConfig.bWipeTemp || folders.empty() || extensions.empty())
            return true;

        report.Begin(kGaugeCountFiles, {XLS_TXT_WIPE_TEMPFILES_LONG, XLS_INFO_CNT});
        TJuxTree walker(m_pLSOwner, report, [&](const FileInfo& file) {
            return !file.IsFolder() && extensions.contains(ToUpper(file.Extension())) && IsOldEnough(file);
        });
        return FindInto(selection, walker, report, [&] {
            for (const RegItem& folder : folders)
                if (folder.value.starts_with('/') && TLSFile::DirExist(folder.value))
                    walker.CollectContent(RealPath(folder.value + "/."));
        });
    });
}

bool TGUIProp::DoFindWipeTempDirs(WipeSelection& selection, JobReport& report)
{
    return Operation("DoFindWipeTempDirs", XLS_ERR_FINDTEMPFILES, [&] {
        PathSet folders;
        for (const RegItem& entry : TKorvexReg::ZEZGetItem(m_pLSOwner, Hive::User, kTempDirList)) {
            if (!m_UserConfig.bWipeTemp || !IsActiveTempDir(entry))
                continue;
            if (!IsRemovablePath(m_pLSOwner, entry.value))
                return false;
            folders.insert(RealPath(entry.value));
        }
        if (folders.empty())
            return true;

        report.Begin(kGaugeCountFiles, {XLS_TXT_WIPE_TEMPFILES_LONG, XLS_INFO_CNT});
        TJuxTree walker(m_pLSOwner, report, [&](const FileInfo& file) {
            return IsOldEnough(file) || (file.IsFolder() && folders.contains(file.path));
        });
        return FindInto(selection, walker, report, [&] {
            for (const std::string& folder : folders)
                walker.Collect(folder);
        });
    });
}

bool TGUIProp::DoClearRecycle(WipeSelection& selection)
{
    return Operation("DoClearRecycle", [&] {
        for (const fs::path& item : TShellAPI::GetRecycleBinFiles())
            selection.chosen.insert(RealPath(item));
        LS_SECURE_LOG(m_logShredder, "EmptyRecycleBin! | STATUS: %d", true);
        return true;
    });
}

bool TGUIProp::DoReadFreeBAT(ListView& lvFreeBAT, WipeListState& state)
{
    return Operation("DoReadFreeBAT", XLS_ERR_FREEBAT, [&] {
        const std::string selected = lvFreeBAT.SelectedItem() ? lvFreeBAT.SelectedItem()->Text() : "";
        lvFreeBAT.Clear();
        auto paths = TKorvexReg::ZEZLoadFreeBATINI(m_pLSOwner);
        if (!paths)
            return false;
        state = {.bFilesOnSSD = !paths->empty() && TLSSystem::IsSSDDrive(paths->front())};
        std::ranges::sort(*paths);
        for (const std::string& path : *paths) {
            const auto file = FileInfo::Of(path);
            lvFreeBAT.Add({path}, !file              ? "dialog-question"
                                  : file->IsFolder() ? "folder"
                                                     : "text-x-generic")
                .SetTag(StoredText{path});
        }
        DoLVSelectItem(lvFreeBAT, selected);
        return true;
    });
}

} // namespace QEXPGUI
