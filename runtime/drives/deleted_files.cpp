#include "suite/deleted_files.h"

#include "suite/drives.h"
#include "suite/files.h"
#include "suite/shared_library.h"
#include "suite/texts/shredder_drives.h"

#include <fcntl.h>
#include <tsk/libtsk.h>
// Only after the library's own types.
#include <tsk/fs/tsk_ntfs.h>

#include <algorithm>

namespace suite {
namespace {

/// The entries before this one are the file system's own.
constexpr TSK_INUM_T kFirstUserEntry = 16;
constexpr TSK_INUM_T kEntriesPerTick = 256;

struct SleuthKit : SharedLibrary {
    SleuthKit() : SharedLibrary("libtsk.so.19") {}
    QEXP_IMPORT(tsk_error_get);
    QEXP_IMPORT(tsk_img_open_utf8_sing);
    QEXP_IMPORT(tsk_img_close);
    QEXP_IMPORT(tsk_fs_open_img);
    QEXP_IMPORT(tsk_fs_close);
    QEXP_IMPORT(tsk_fs_file_open_meta);
    QEXP_IMPORT(tsk_fs_file_close);
    QEXP_IMPORT(tsk_fs_file_attr_get);
    QEXP_IMPORT(tsk_fs_attr_read);
};

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

/// Opening anything else, a FIFO above all, could block.
bool IsDeviceOrImage(const fs::path& path)
{
    std::error_code ignored;
    return fs::is_regular_file(path, ignored) || fs::is_block_file(path, ignored);
}

class Volume {
public:
    static std::optional<Volume> Open(TLSOwner* owner, const Drive& drive)
    {
        const SleuthKit* tsk = Load<SleuthKit>(owner);
        if (!tsk)
            return std::nullopt;
        Volume volume(owner, *tsk, drive);
        return volume.Mount() ? std::optional(std::move(volume)) : std::nullopt;
    }

    /// The very last number stands for a folder that the library makes up. The count comes from the size that the
    /// file table states of itself, which may be anything: only so many entries are looked at as it can hold.
    TSK_INUM_T EntryCount() const { return std::min(m_system->last_inum, m_capacity); }
    /// It claims more entries than it can hold.
    bool IsOverstated() const { return m_system->last_inum > m_capacity; }

    /// Null for an entry that is damaged.
    Owned<TSK_FS_FILE> Entry(TSK_INUM_T index) const
    {
        return {m_tsk.tsk_fs_file_open_meta(m_system.get(), nullptr, index), m_tsk.tsk_fs_file_close};
    }

    /// Empty unless the entry is that of a deleted file or folder.
    std::optional<TDeletedFileInfo> Deleted(TSK_FS_FILE& entry) const
    {
        const TSK_FS_META& meta = *entry.meta;
        if (!(meta.flags & TSK_FS_META_FLAG_UNALLOC) || !meta.name2)
            return std::nullopt;
        const bool folder = TSK_FS_IS_DIR_META(meta.type);
        return TDeletedFileInfo{LongestName(meta), DriveName(m_drive), folder,
                                meta.addr,         meta.seq,           folder || IsIntact(entry)};
    }

    bool CopyContent(TSK_FS_FILE& entry, AtomicFile& target) const
    {
        const TSK_FS_ATTR* data = m_tsk.tsk_fs_file_attr_get(&entry);
        Secret block;
        block.Resize(1 << 20);
        for (TSK_OFF_T offset = 0; offset < data->size;) {
            const ssize_t count = m_tsk.tsk_fs_attr_read(data, offset, block.Data(),
                                                         std::min<TSK_OFF_T>(block.Size(), data->size - offset), {});
            if (count <= 0)
                return Damaged();
            if (!target.Write(block.View().substr(0, count)))
                return false;
            offset += count;
        }
        return true;
    }

    bool Damaged(std::string_view detail = {}) const
    {
        return Fail(m_owner, Format(XLS_ERR_NOT_NTFS, m_drive.device.native(),
                                    detail.empty() ? TextOf(m_tsk.tsk_error_get()) : detail));
    }

private:
    Volume(TLSOwner* owner, const SleuthKit& tsk, Drive drive) : m_owner(owner), m_tsk(tsk), m_drive(std::move(drive))
    {
    }

    bool Mount()
    {
        if (!IsDeviceOrImage(m_drive.device))
            return Damaged("It is neither a device nor an image file.");
        m_image.reset(m_tsk.tsk_img_open_utf8_sing(m_drive.device.c_str(), TSK_IMG_TYPE_RAW, 0));
        if (m_image)
            m_system.reset(m_tsk.tsk_fs_open_img(m_image.get(), 0, TSK_FS_TYPE_NTFS));
        if (!m_system)
            return Damaged();
        m_capacity = Capacity();
        return m_system->last_block_act >= m_system->last_block || Damaged("Its end is missing.");
    }

    /// The entries that the file table's clusters hold, and never more than the whole image could.
    TSK_INUM_T Capacity() const
    {
        const auto& ntfs = reinterpret_cast<const NTFS_INFO&>(*m_system);
        const TSK_DADDR_T inImage =
            static_cast<TSK_DADDR_T>(std::max<TSK_OFF_T>(m_image->size, 0)) / m_system->block_size;
        TSK_DADDR_T clusters = 0;
        for (const TSK_FS_ATTR_RUN* run = ntfs.mft_data->nrd.run; run && clusters < inImage; run = run->next)
            if (!(run->flags & (TSK_FS_ATTR_RUN_FLAG_FILLER | TSK_FS_ATTR_RUN_FLAG_SPARSE)))
                clusters += std::min(run->len, inImage - clusters);
        return clusters * m_system->block_size / ntfs.mft_rsize_b;
    }

    /// A file may also have a short name for old programs.
    static std::string LongestName(const TSK_FS_META& meta)
    {
        std::string_view longest;
        for (const TSK_FS_META_NAME_LIST* name = meta.name2; name; name = name->next)
            if (const std::string_view text = FieldText(name->name); text.size() > longest.size())
                longest = text;
        return std::string(longest);
    }

    bool IsIntact(TSK_FS_FILE& entry) const
    {
        const TSK_FS_ATTR* data = m_tsk.tsk_fs_file_attr_get(&entry);
        if (!data || (data->flags & TSK_FS_ATTR_ENC))
            return false;
        if (!(data->flags & TSK_FS_ATTR_NONRES))
            return true;
        TSK_DADDR_T clusters = 0;
        for (const TSK_FS_ATTR_RUN* run = data->nrd.run; run; run = run->next) {
            if ((run->flags & TSK_FS_ATTR_RUN_FLAG_FILLER) ||
                (!(run->flags & TSK_FS_ATTR_RUN_FLAG_SPARSE) && !IsFree(*run)))
                return false;
            clusters += run->len;
        }
        return clusters * m_system->block_size >= static_cast<TSK_DADDR_T>(data->size);
    }

    bool IsFree(const TSK_FS_ATTR_RUN& run) const
    {
        for (TSK_DADDR_T cluster = run.addr; cluster - run.addr < run.len; ++cluster)
            if (cluster > m_system->last_block ||
                !(m_system->block_getflags(m_system.get(), cluster) & TSK_FS_BLOCK_FLAG_UNALLOC))
                return false;
        return true;
    }

    TLSOwner* m_owner;
    const SleuthKit& m_tsk;
    Drive m_drive;
    Owned<TSK_IMG_INFO> m_image{nullptr, m_tsk.tsk_img_close};
    Owned<TSK_FS_INFO> m_system{nullptr, m_tsk.tsk_fs_close};
    TSK_INUM_T m_capacity = 0;
};

} // namespace

bool ScanForDeletedFiles(TLSOwner* owner, const Drive& drive, const TOnFindDeletedFile& onFind)
{
    const auto volume = Volume::Open(owner, drive);
    if (!volume)
        return false;
    std::uint64_t finds = 0, damaged = 0;
    for (TSK_INUM_T index = kFirstUserEntry; index < volume->EntryCount(); ++index) {
        const auto entry = volume->Entry(index);
        const auto found = entry ? volume->Deleted(*entry) : std::nullopt;
        damaged += !entry;
        finds += found && found->bUsable;
        if ((found || index % kEntriesPerTick == 0) && !onFind(found ? &*found : nullptr, index, volume->EntryCount()))
            return FailCancelled(owner);
    }
    if (volume->IsOverstated())
        return volume->Damaged("Its file table claims more entries than the image can hold.");
    return finds > 0 || damaged == 0 || volume->Damaged(Format("%d of its entries are damaged.", damaged));
}

bool TKorvexDyn::DYN_DoRestoreDeletedFileByIndex(TLSOwner* owner, const TDeletedFileInfo& file, const fs::path& target)
{
    if (file.bFolder)
        return Fail(owner, XLS_ERR_FOLDER_NOT_RESTORABLE);
    const auto drive = FindDrive(file.drive);
    if (!drive)
        return Fail(owner, Format(XLS_ERR_NO_SUCH_DRIVE, file.drive));
    const auto volume = Volume::Open(owner, *drive);
    if (!volume)
        return false;

    const auto entry = volume->Entry(file.index);
    const auto now = entry ? volume->Deleted(*entry) : std::nullopt;
    if (!now || !now->bUsable || now->bFolder || now->sequence != file.sequence || now->name != file.name)
        return Fail(owner, XLS_ERR_OVERWRITTEN_SINCE_SCAN);
    AtomicFile restored(owner, target);
    return restored && volume->CopyContent(*entry, restored) && restored.Commit(Existing::Keep);
}

bool TLSTools::IsNTFSDrive(const Drive& drive)
{
    if (drive.device.empty())
        return false;
    std::string start(0x10048, '\0');
    if (IsDeviceOrImage(drive.device))
        FileDescriptor(open(drive.device.c_str(), O_RDONLY | O_CLOEXEC)).Read(start);

    using Signature = std::pair<std::size_t, std::string_view>;
    constexpr Signature ntfs{3, "NTFS    "};
    constexpr Signature others[] = {{54, "FAT"}, {82, "FAT32"}, {3, "EXFAT"},         {0x438, "\x53\xEF"},
                                    {0, "XFSB"}, {0, "LUKS"},   {0x10040, "_BHRfS_M"}};
    const auto has = [&](Signature signature) {
        return std::string_view(start).substr(signature.first).starts_with(signature.second);
    };
    return has(ntfs) || std::ranges::none_of(others, has);
}

} // namespace suite
