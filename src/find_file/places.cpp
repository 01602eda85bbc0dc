#include "find_file/places.h"

#include "suite/clock.h"
#include "suite/drives.h"
#include "suite/network.h"
#include "suite/removal.h"
#include "suite/scope.h"

namespace QEXPGUI {
namespace {

class TLSFindFile : public TLSDirFile {
public:
    TLSFindFile(TLSOwner* owner, const SearchPlace::Visitor& visitor) : TLSDirFile(owner), m_visitor(visitor)
    {
        bCrossMounts = true;
    }

private:
    bool OnCount(const FileInfo& entry, std::uint64_t) override { return Report(m_visitor.onEntry, entry); }
    bool OnDirIn(const std::string& folder) override { return Report(m_visitor.onDirIn, folder); }
    bool OnDirOut(const std::string&) override { return Report(m_visitor.onDirOut); }

    bool Report(const auto& handler, const auto&... arguments) const
    {
        handler(arguments...);
        return !m_pLSOwner->bGlobalAbort;
    }

    const SearchPlace::Visitor& m_visitor;
};

class LocalPlace : public SearchPlace {
public:
    explicit LocalPlace(TLSOwner* owner) : m_owner(owner) {}

    bool Walk(const std::string& folder, const Visitor& visitor) override
    {
        // Without links in it, so that removal can tell when one has been put into a result's path since.
        std::error_code error;
        const fs::path real = fs::canonical(folder, error);
        return error ? FailSystem(m_owner, folder, error.value())
                     : TLSFindFile(m_owner, visitor).CountDirsAndFiles(real);
    }

    FileDescriptor Open(const std::string& file) override { return OpenRegularFile(m_owner, file); }

    bool Remove(const FileInfo& entry, int level) override
    {
        const RemovalOptions options{.realPath = true,
                                     .progress = [this](auto, auto) { return !m_owner->bGlobalAbort; }};
        return entry.IsFolder() ? TLSTree::DoRemoveDirs(m_owner, entry.path, level, options)
                                : TLSFile::RmvFile(m_owner, entry.path, level, options);
    }

    void Restore(const std::string& file, std::string_view bytes) override
    {
        const auto present = FileInfo::Of(file);
        const bool empty = present && present->kind == FileInfo::Kind::File && present->size == 0;
        if ((!present || empty) && !TLSTools::IsCDRomDrive(file))
            TLSFile::WriteFile(m_owner, file, bytes, empty ? Existing::Replace : Existing::Keep);
    }

private:
    TLSOwner* const m_owner;
};

class FtpPlace : public SearchPlace {
public:
    FtpPlace(TLSOwner* owner, std::string_view driveName) : m_owner(owner), m_session(owner, driveName) {}

    bool Walk(const std::string& folder, const Visitor& visitor) override
    {
        return WalkBelow(folder, visitor, 0) && (!m_owner->bGlobalAbort || FailCancelled(m_owner));
    }

    /// The copy loses its name at once, so nothing of it stays behind.
    FileDescriptor Open(const std::string& file) override
    {
        const fs::path copy = TLSFile::GetTmpPth() / Format("find-%s", ToHex(RandomBytes(8).View()));
        if (!m_session.Download(file, copy))
            return {};
        const Finally remove([&] { TLSFile::RmvFile(m_owner, copy); });
        return OpenRegularFile(m_owner, copy);
    }

    bool Remove(const FileInfo& entry, int) override
    {
        return entry.IsFolder() ? m_session.RemoveFolder(entry.path) : m_session.RemoveFile(entry.path);
    }

    /// The folder's listing tells whether the file is there, and its size; a listing that fails says nothing.
    void Restore(const std::string& file, std::string_view bytes) override
    {
        const std::size_t slash = file.rfind('/');
        const std::string name = file.substr(slash + 1);
        const auto entries = m_session.List(file.substr(0, slash));
        if (!entries)
            return;
        const auto present = std::ranges::find(*entries, name, &FtpEntry::name);
        if (present == entries->end() || (!present->isFolder && present->size == 0))
            m_session.Upload(file, SourceOf(bytes));
    }

private:
    /// A server may show a link as the folder it leads to, so a loop can only be told by its depth.
    static constexpr int kDeepestFolder = 40;

    bool WalkBelow(const std::string& folder, const Visitor& visitor, int depth)
    {
        const auto entries = m_session.List(folder);
        if (!entries)
            return false;
        visitor.onDirIn(folder);
        for (const FtpEntry& entry : *entries) {
            if (m_owner->bGlobalAbort)
                break;
            const FileInfo info{.path = Format("%s/%s", folder, entry.name),
                                .kind = entry.isFolder ? FileInfo::Kind::Folder : FileInfo::Kind::File,
                                .size = entry.isFolder ? 0 : entry.size,
                                .modified = ToUnixTime(entry.modified)};
            if (entry.isFolder && depth < kDeepestFolder)
                WalkBelow(info.path, visitor, depth + 1);
            visitor.onEntry(info);
        }
        visitor.onDirOut();
        return true;
    }

    TLSOwner* const m_owner;
    FtpSession m_session;
};

} // namespace

std::unique_ptr<SearchPlace> SearchPlace::Of(TLSOwner* owner, std::string_view path, std::string_view driveName)
{
    if (TLSFile::IsFTPAdress(path))
        return std::make_unique<FtpPlace>(owner, driveName);
    return std::make_unique<LocalPlace>(owner);
}

} // namespace QEXPGUI
