#include "find_file/search.h"

#include "suite/drive_images.h"

namespace QEXPGUI {
namespace {

constexpr std::size_t kBlockSize = 256 << 10;
constexpr std::size_t kLargestInformationFile = 64 << 20;

/// CD file systems turn the dot into an underscore.
bool IsContainer(const FileInfo& file)
{
    const std::string name = ToLower(file.Name());
    return file.kind == FileInfo::Kind::File &&
           (name.ends_with(kImageExtension) || (name.size() == 12 && name.ends_with("_img")));
}

} // namespace

bool PQEXFindItem::IsOpenedBySomeone() const
{
    return !status.empty() && status != kClosedTag && !ToLower(status).ends_with(kImageExtension);
}

FileSearch::FileSearch(TLSOwner* owner, const SearchScope& scope, const QString& names, QString content)
    : m_owner(owner), m_scope(scope),
      m_pattern(names, scope.drive ? NamePattern::PlainWord::BeginsWith : NamePattern::PlainWord::Contains),
      m_content(std::move(content))
{
    m_buffer.Resize(kBlockSize);
}

bool FileSearch::Run()
{
    const SearchPlace::Visitor visitor{.onDirIn = [this](const std::string& folder) { EnterFolder(folder); },
                                       .onDirOut =
                                           [this] {
                                               if (m_scope.drive)
                                                   m_driveFolders.pop_back();
                                           },
                                       .onEntry = [this](const FileInfo& entry) { Test(entry); }};
    std::vector<std::string> failures;
    for (const std::string& folder : std::span(m_scope.folders).first(m_scope.drive ? 1 : m_scope.folders.size())) {
        m_place = SearchPlace::Of(m_owner, folder, m_scope.driveName);
        if (!m_place->Walk(folder, visitor))
            failures.push_back(ErrorText(m_owner));
        if (m_owner->bGlobalAbort)
            return FailCancelled(m_owner);
    }
    ClearLSError(m_owner); // A file that could not be read has simply not matched.
    return failures.empty() || Fail(m_owner, Join(failures, "\n"));
}

FileSearch::Progress FileSearch::GetProgress() const
{
    const std::scoped_lock lock(m_mutex);
    return m_progress;
}

std::vector<PQEXFindItem> FileSearch::TakeResults()
{
    const std::scoped_lock lock(m_mutex);
    return std::exchange(m_results, {});
}

void FileSearch::EnterFolder(const std::string& folder)
{
    if (m_scope.drive) {
        std::string plainPath = m_scope.drive->shownRoot;
        if (!m_driveFolders.empty()) {
            const DriveFolder& above = m_driveFolders.back();
            plainPath = Format("%s/%s", above.plainPath, above.names.PlainName(fs::path(folder).filename().native()));
        }
        m_driveFolders.push_back({std::move(plainPath), ReadInformationFile(folder)});
    }
    const std::scoped_lock lock(m_mutex);
    m_progress.folder = m_scope.drive ? m_driveFolders.back().plainPath : folder;
}

void FileSearch::Test(const FileInfo& entry)
{
    if (m_scope.drive && !entry.IsFolder() && !IsContainer(entry))
        return;
    const DriveFolder* folder = m_scope.drive ? &m_driveFolders.back() : nullptr;
    std::string plainName = folder ? folder->names.PlainName(entry.Name()) : "";
    if (!m_pattern.Matches(folder ? plainName : entry.Name()) || (!m_content.isEmpty() && !IsInFile(entry)))
        return;

    PQEXFindItem item{entry, std::move(plainName)};
    if (folder) {
        item.plainFolder = folder->plainPath;
        item.status = entry.IsFolder() ? "" : folder->names.Status(entry.Name());
    }
    const std::scoped_lock lock(m_mutex);
    m_results.push_back(std::move(item));
    ++m_progress.count;
    m_progress.bytes += entry.size;
}

bool FileSearch::IsInFile(const FileInfo& entry)
{
    const FileDescriptor file = entry.kind == FileInfo::Kind::File ? m_place->Open(entry.path) : FileDescriptor();
    if (!file)
        return false;
    TextScanner scanner(m_content);
    const auto goesOn = [&](std::string_view bytes) { return !scanner.Feed(bytes) && !m_owner->bGlobalAbort; };
    if (m_scope.drive) {
        Unseal(m_owner, m_scope.drive->key, SourceOf(m_owner, file), goesOn);
        return scanner.Found();
    }
    for (std::size_t count = kBlockSize; count == kBlockSize;) {
        count = file.Read({m_buffer.Data(), kBlockSize}).value_or(0);
        if (!goesOn(m_buffer.View().substr(0, count)))
            break;
    }
    return scanner.Found();
}

/// Empty for a file that is missing, cannot be read or is too large.
std::string FileSearch::ReadWhole(const std::string& path)
{
    const FileDescriptor file = m_place->Open(path);
    std::string bytes;
    while (file && bytes.size() <= kLargestInformationFile) {
        const auto count = file.Read({m_buffer.Data(), kBlockSize});
        if (!count)
            break;
        bytes += m_buffer.View().substr(0, *count);
        if (*count < kBlockSize)
            return bytes;
    }
    return {};
}

DriveNames FileSearch::ReadInformationFile(const std::string& folder)
{
    for (const bool fromBackup : {false, true}) {
        for (const std::string_view name : kInformationFiles) {
            const std::string file = Format("%s/%s", folder, name);
            const std::string sealed = ReadWhole(fromBackup ? file + kInformationBackup : file);
            if (sealed.empty())
                continue;
            auto names = DriveNames::DeCryptData(m_owner, m_scope.drive->key, sealed);
            wrongKey |= !names;
            if (names && fromBackup)
                m_place->Restore(file, sealed);
            return names ? std::move(*names) : DriveNames();
        }
    }
    return {};
}

} // namespace QEXPGUI
