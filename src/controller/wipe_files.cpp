#include "controller/operation.h"

#include "controller/wipe_rows.h"
#include "suite/loader.h"
#include "suite/removal.h"
#include "suite/scope.h"
#include "suite/texts/common.h"
#include "suite/texts/shredder.h"

namespace QEXPGUI {
namespace {

/// For each copy that is to go, the path of one with the same bytes that stays.
using Originals = std::map<std::string, std::string>;

/// A question that is asked for each file, until an answer covers them all.
class RepeatedQuestion {
public:
    RepeatedQuestion(TLSOwner* owner, const char* rememberedAs) : m_owner(owner), m_rememberedAs(rememberedAs) {}

    /// Yes, No or Cancel.
    tag_TLSEvent Ask(const std::string& text)
    {
        using enum tag_TLSEvent;
        if (m_last != YesToAll && m_last != NoToAll) {
            TLSErrorInf record{.dwKind = MessageKind::YesNoAllWithCancel, .szSection = "SHREDDER"};
            CopyText(record.szValueName, m_rememberedAs);
            bool abort = false;
            m_last = TKorvexDyn::DYN_DoInputYesNoAll(m_owner, XLS_GLOBAL_WIPE, text.c_str(), &abort, &record);
        }
        return m_last == Yes || m_last == YesToAll ? Yes : m_last == No || m_last == NoToAll ? No : Cancel;
    }

private:
    TLSOwner* m_owner;
    const char* m_rememberedAs;
    tag_TLSEvent m_last = tag_TLSEvent::Cancel;
};

/// Wipes one list: first the files that need no question, then the others, then the folders.
class ListWiper {
public:
    ListWiper(TLSOwner* owner, PathSet spared, WipeMethod method, const TLSLog& log, JobReport& report,
              Originals originals = {})
        : m_owner(owner), m_kept(std::move(spared)), m_originals(std::move(originals)), m_method(method), m_log(log),
          m_report(report), m_options{.fast = method.bFastMode,
                                      .realPath = true,
                                      .progress = std::bind_front(&ListWiper::WithinFile, this)}
    {
    }

    bool Run(const std::vector<PQEXWipeItem>& items)
    {
        if (items.empty() || m_report.Aborted())
            return !m_report.Aborted();
        const bool overwrites = m_method.level > 0;
        m_report.Begin(overwrites ? kGaugeWipeFiles : kGaugeRemoveFiles, {XLS_INFO_WIPE_DATA});
        const bool complete = m_report.InBackground([&] { return WipeAll(items); });
        return m_report.End(complete, overwrites ? XLS_TXT_WIPED_DATA : XLS_TXT_REMOVE_DATA, XLS_ERR_WIPE_FILES);
    }

private:
    using Items = std::vector<const PQEXWipeItem*>;

    bool WipeAll(const std::vector<PQEXWipeItem>& items)
    {
        Items files, folders;
        for (const PQEXWipeItem& item : items)
            (item.file.IsFolder() ? folders : files).push_back(&item);
        // A folder's path is the start of the paths within it, so backwards it comes after them.
        std::ranges::sort(
            folders, std::greater(), [](const PQEXWipeItem* item) -> auto& { return item->file.path; });

        Each(files, &ListWiper::FirstTry);
        RemoveQueued();
        m_guarded.insert(m_guarded.end(), m_failed.begin(), m_failed.end());
        Each(m_guarded, &ListWiper::SecondTry);
        Each(folders, &ListWiper::Folder);
        return m_complete;
    }

    void Each(const Items& items, void (ListWiper::*step)(const PQEXWipeItem&))
    {
        for (std::size_t number = 0; const PQEXWipeItem* item : items) {
            if (!m_report.Step(++number, items.size(), item->file.path))
                return;
            (this->*step)(*item);
        }
    }

    static bool NeedsConsent(const FileInfo& listed)
    {
        return FileInfo::Of(listed.path).value_or(listed).readOnly || TLSTools::IsWindowsPath(listed.path);
    }

    /// A file that was listed for its age, and has been written since.
    static bool IsInUseAgain(const PQEXWipeItem& item)
    {
        return item.bOnlyIfEmpty && FileInfo::Of(item.file.path).value_or(item.file).modified != item.file.modified;
    }

    /// The search may be hours old, so a copy is compared once more before it goes.
    bool IsLastCopy(const std::string& path)
    {
        const auto original = m_originals.find(path);
        const auto copy = original == m_originals.end() ? std::nullopt : FileInfo::Of(path);
        if (!copy)
            return false;
        const auto stays = FileInfo::Of(original->second);
        if (stays && stays->kind == FileInfo::Kind::File && stays->id != copy->id &&
            TLSFile::CompareFile(m_owner, stays->path, path, m_options.progress))
            return false;
        Fail(m_owner, Format(XLS_ERR_NO_LONGER_A_COPY, original->second));
        return true;
    }

    void FirstTry(const PQEXWipeItem& item)
    {
        const std::string& path = item.file.path;
        if (IsInUseAgain(item)) {
            m_kept.insert(path);
        } else if (IsLastCopy(path)) {
            m_kept.insert(path);
            Show(path, false);
        } else if (NeedsConsent(item.file)) {
            m_guarded.push_back(&item);
        } else if (item.file.size > kQueuedSize) { // It shows its progress, and a cancel within it.
            Remove(path) ? Show(path, true) : m_failed.push_back(&item);
        } else if (m_queued.push_back(&item); m_queued.size() == kQueued) {
            RemoveQueued();
        }
    }

    /// Files that need no question go many at a time: each is overwritten, one sync serves them all, then their names
    /// go. Whatever fails is tried again alone, which also gives the reason.
    void RemoveQueued()
    {
        const Items queued = std::exchange(m_queued, {});
        if (queued.empty() || m_report.Aborted()) // What was not removed before the cancel stays.
            return;
        std::vector<fs::path> paths;
        for (const PQEXWipeItem* item : queued)
            paths.push_back(item->file.path);
        const std::vector<bool> removed = TLSFile::RmvFiles(m_owner, paths, m_method.level, m_options);
        for (std::size_t index = 0; index < queued.size(); ++index) {
            const std::string& path = queued[index]->file.path;
            if (removed[index])
                Log(path, true);
            if (removed[index] || (!m_report.Aborted() && Remove(path)))
                Show(path, true);
            else if (!m_report.Aborted())
                m_failed.push_back(queued[index]);
        }
    }

    void SecondTry(const PQEXWipeItem& item)
    {
        const std::string& path = item.file.path;
        const tag_TLSEvent consent =
            NeedsConsent(item.file) ? m_askGuarded.Ask(Format(XLS_ASK_READONLY_SYSTEM, path)) : tag_TLSEvent::Yes;
        if (consent == tag_TLSEvent::Cancel)
            m_report.Abort();
        if (consent == tag_TLSEvent::Yes && Remove(path))
            return;
        m_kept.insert(path);
        if (consent != tag_TLSEvent::Yes || m_report.Aborted())
            return;
        Show(path, false);
        if (m_askGoOn.Ask(Format(XLS_ASK_WIPE_CONTINUE, path, ErrorText(m_owner))) != tag_TLSEvent::Yes)
            m_report.Abort();
    }

    bool WithinFile(std::uint64_t done, std::uint64_t total)
    {
        m_bOverwritten |= done > 0; // The first block of a file is written before the first report from within it.
        return m_report.Within(done, total);
    }

    bool Remove(const std::string& path)
    {
        m_bOverwritten = false;
        bool removed = TLSFile::RmvFile(m_owner, path, m_method.level, m_options);
        if (!removed && !m_report.Aborted() && !TLSTools::IsWriteProtected(path)) {
            TLSTools::LSSleep(100ms);
            const ScopedValue lowered(m_owner->bShredderOpen, false);
            removed = TLSFile::RmvFile(m_owner, path, m_method.level, m_options);
        }
        // A cancel within a file leaves it, but not what it held: that must neither look untouched nor go unlogged.
        const bool damaged = !removed && m_bOverwritten;
        if (damaged)
            m_report.Status(StatusIcon::Failed, Format(XLS_TXT_PARTLY_OVERWRITTEN, path));
        if (removed || damaged || !m_report.Aborted())
            Log(path, removed);
        return removed;
    }

    void Log(const std::string& path, bool removed)
    {
        LS_SECURE_LOG(m_log, "wipe file '%s' level '%d' fast '%d'! | STATUS: %d", path, m_method.level,
                      m_method.bFastMode, removed);
    }

    void Folder(const PQEXWipeItem& item)
    {
        const std::string& path = item.file.path;
        std::error_code unreadable;
        const bool mayStay =
            HoldsAny(path, m_kept) || (item.bOnlyIfEmpty && (item.file.mountPoint || !fs::is_empty(path, unreadable)));
        const bool removed =
            TLSFile::RmvDir(m_owner, path, m_method.level, m_options) ||
            (!mayStay && !item.bOnlyIfEmpty && TLSTree::DoRemoveDirs(m_owner, path, m_method.level, m_options));
        if (!removed && m_report.Aborted())
            return;
        if (removed || !mayStay)
            Show(path, removed);
        else if (!item.bOnlyIfEmpty)
            m_report.Status(StatusIcon::None, Format("The folder %s stays, since not all in it has gone.", path));
        LS_SECURE_LOG(m_log, "wipe directory '%s' level '%d'! fast '%d' | STATUS: %d", path, m_method.level,
                      m_method.bFastMode, removed);
    }

    void Show(const std::string& path, bool removed)
    {
        m_complete &= m_report.Outcome(removed, Format("%s (%s)", XLS_TXT_WIPE_FILES, path));
    }

    TLSOwner* m_owner;
    PathSet m_kept; ///< What the user has spared, and what could not be removed.
    const Originals m_originals;
    WipeMethod m_method;
    const TLSLog& m_log;
    JobReport& m_report;
    RemovalOptions m_options;
    /// Each holds a file and its folder open while it waits.
    static constexpr std::size_t kQueued = 200;
    static constexpr std::uint64_t kQueuedSize = 1 << 20;
    Items m_guarded, m_failed, m_queued;
    bool m_complete = true;
    bool m_bOverwritten = false; ///< Some of the file in hand has been overwritten.
    RepeatedQuestion m_askGuarded{m_owner, "ASK_READONLY_AND_SYSTEM_FILE"};
    RepeatedQuestion m_askGoOn{m_owner, "ASK_COULD_NOT_WIPE_OPEN_FILE"};
};

} // namespace

bool TGUIProp::DoWipeFileList(const std::vector<PQEXWipeItem>& items, const PathSet& spared, WipeMethod method,
                              JobReport& report)
{
    return Operation("DoWipeFileList",
                     [&] { return ListWiper(m_pLSOwner, spared, method, m_logShredder, report).Run(items); });
}

bool TGUIProp::DoWipeFiles(const ListView& lvWipeFiles, const PathSet& spared, WipeMethod method, JobReport& report)
{
    std::vector<PQEXWipeItem> items;
    for (const PQEXWipeItem* item : lvWipeFiles.Tags<PQEXWipeItem>())
        items.push_back(*item);
    return DoWipeFileList(items, spared, method, report);
}

bool TGUIProp::DoWipeDupeList(const ListView& lvDupeFiles, WipeMethod method, JobReport& report)
{
    return Operation("DoWipeDupeList", [&] {
        std::vector<PQEXWipeItem> items;
        PathSet unchecked;
        std::map<std::size_t, std::string> staysByContent;
        for (const Item* row : lvDupeFiles.TopItems()) {
            if (const PQEXWipeItem& item = *row->Tag<PQEXWipeItem>(); row->Checked()) {
                items.push_back(item);
            } else {
                unchecked.insert(item.file.path);
                staysByContent.emplace(item.content, item.file.path);
            }
        }

        Originals originals;
        WipeSelection folders;
        for (const PQEXWipeItem& item : items) {
            if (const auto stays = staysByContent.find(item.content); stays != staysByContent.end())
                originals.emplace(item.file.path, stays->second);
            if (item.file.IsFolder() && !HoldsAny(item.file.path, unchecked))
                folders.chosen.insert(item.file.path);
            folders.removed.insert(item.file.path); // It is among the items already.
        }
        // What a checked folder holds has no rows. Listed, its read-only files are asked about like any others.
        WipeListState state;
        std::ranges::move(DoListWipeFiles(folders, state, report), std::back_inserter(items));
        return ListWiper(m_pLSOwner, unchecked, method, m_logShredder, report, std::move(originals)).Run(items);
    });
}

bool TGUIProp::DoWipeFreeBAT(const ListView& lvFreeBAT, WipeMethod method, JobReport& report)
{
    WipeSelection selection;
    for (const StoredText* path : lvFreeBAT.Tags<StoredText>()) {
        if (!IsRemovablePath(m_pLSOwner, path->text)) // The list's file can be edited by hand.
            return Reported(false, XLS_ERR_WIPE_FILES);
        selection.chosen.insert(RealPath(path->text));
    }
    WipeListState state;
    return DoWipeFileList(DoListWipeFiles(selection, state, report), {}, method, report);
}

} // namespace QEXPGUI
