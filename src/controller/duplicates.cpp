/*
 * Finds files that are equal in content or in name and marks which of them are surplus.
 * FindDuplicates picks the candidates, groups them by content or by name, and numbers each row by
 * group and by content. ContentSorter does the reading: it splits by size, then by checksum, and
 * compares byte for byte what is left. Groups hold pointers into the caller's vector, which must
 * not change during the search. SpareCopies later uses the content numbers to choose rows of which
 * another copy remains.
 */
#include "controller/duplicates.h"

#include "controller/job_report.h"

#include <future>
#include <unordered_set>

namespace QEXPGUI {
namespace {

/// Members point into the one vector of all files, so their order is that of their addresses.
using Group = std::vector<const FileInfo*>;

constexpr std::size_t kHeadSize = 4 << 10;
constexpr std::uint64_t kBlockSize = 256 << 10;
constexpr std::size_t kManyFiles = 64;
// These work beside the calling thread, so up to four readers run at once.
constexpr std::size_t kHelpers = 3;

/// The groups of two or more files with the same key. A file without a key is in none.
template <class KeyOf>
std::vector<Group> SplitBy(const Group& files, KeyOf keyOf)
{
    // Calls `keyOf` exactly once for each file and in the order of `files`; Narrow depends on
    // that. Within a group the order is kept, but the groups themselves come out in no fixed
    // order.
    std::unordered_map<typename std::invoke_result_t<KeyOf, const FileInfo&>::value_type, Group> byKey(files.size());
    for (const FileInfo* file : files)
        if (auto key = keyOf(*file))
            byKey[std::move(*key)].push_back(file);
    std::vector<Group> groups;
    for (auto& [key, group] : byKey)
        if (group.size() > 1)
            groups.push_back(std::move(group));
    return groups;
}

/// Narrows files down by size and by checksum, so that each is read a few times and not once for every other.
/// The checksums only ever tell files apart: to count as equal they are compared byte for byte.
class ContentSorter {
public:
    ContentSorter(bool headsFirst, std::span<const FileInfo> all, JobReport& report)
        : m_headsFirst(headsFirst), m_all(all), m_report(report)
    {
    }

    std::vector<Group> EqualFiles(const Group& files)
    {
        std::vector<Group> equal;
        // Files of 4096 bytes or less skip the pass over their heads, as the full checksum would
        // read the same bytes again. Of larger files, only those with equal heads are read in
        // full. Each stage passes on groups of at least two.
        for (const Group& sameSize : SplitBy(files, SizeOf))
            for (const Group& sameHead : Narrow(sameSize, m_headsFirst && sameSize[0]->size > kHeadSize, kHeadSize))
                for (const Group& sameSum : Narrow(sameHead, true, sameHead[0]->size))
                    Compare(sameSum, equal);
        return equal;
    }

private:
    static std::optional<std::uint64_t> SizeOf(const FileInfo& file)
    {
        // Folders have no key here and so drop out, which matters when a group of equal names
        // contains some.
        return file.kind == FileInfo::Kind::File ? std::optional(file.size) : std::nullopt;
    }

    std::vector<Group> Narrow(const Group& files, bool wanted, std::uint64_t bytes)
    {
        if (!wanted || files.size() == 2) // Comparing a pair reads no more than summing it would.
            return {files};

        // With small files the time goes into opening them, and several readers can wait at once.
        std::vector<std::optional<std::size_t>> sums(files.size());
        // Each reader draws the next index from this counter, so no file is read twice and each
        // result has one writer. That is why `sums` needs no lock.
        std::atomic<std::size_t> next = 0;
        const auto read = [&] {
            std::vector<char> buffer(std::min(bytes, kBlockSize));
            for (std::size_t index; (index = next++) < files.size();)
                sums[index] = ChecksumOf(*files[index], bytes, buffer);
        };
        // Helpers start from 64 files on, and only if one block holds all the bytes wanted.
        // Declared after `sums` and `next`: should an exception leave this method, the futures
        // wait for their threads while those two still exist.
        std::vector<std::future<void>> helpers(files.size() >= kManyFiles && bytes <= kBlockSize ? kHelpers : 0);
        for (auto& helper : helpers)
            helper = std::async(std::launch::async, read);
        read();
        // All readers must be done before `sums` is read below. An exception from a helper
        // surfaces here.
        for (auto& helper : helpers)
            helper.get();
        // Hands out the sums by position, ignoring the file it is given. A file without a sum,
        // because it could not be read or the job was stopped, falls out.
        return SplitBy(files, [sum = sums.begin()](const FileInfo&) mutable { return *sum++; });
    }

    std::optional<std::size_t> ChecksumOf(const FileInfo& file, std::uint64_t bytes, std::span<char> buffer)
    {
        const FileDescriptor opened = Reached(file) ? OpenRegularFile(&m_reader, file.path) : FileDescriptor();
        if (!opened)
            return std::nullopt;
        std::size_t sum = 0;
        // A file of 600 KiB is read in blocks of 256, 256 and 88 KiB. Progress within a file is
        // reported from the second block on, so a file of one block makes no such call. For an
        // empty file the loop does not run and the sum is 0.
        for (std::uint64_t done = 0; done < bytes; done += buffer.size()) {
            const auto count = opened.Read(buffer.first(std::min(bytes - done, buffer.size())));
            if (!count || (done > 0 && !m_report.Within(done, bytes)))
                return std::nullopt;
            sum = sum * 31 + std::hash<std::string_view>()({buffer.data(), *count});
        }
        return sum;
    }

    void Compare(Group files, std::vector<Group>& equal)
    {
        const ByteProgress progress = std::bind_front(&JobReport::Within, &m_report);
        // Each round takes the first file as the measure and splits off its equals. From A1 B1 A2
        // B2 the first round yields A1 A2, and the second B1 B2. A file that cannot be read lands
        // in `others` and finally remains alone. At least the first file leaves in each round, so
        // the loop ends.
        while (files.size() > 1 && !m_report.Aborted()) {
            Group same{files.front()}, others;
            for (const FileInfo* file : std::span(files).subspan(1))
                (Reached(*file) && TLSFile::CompareFile(&m_reader, same[0]->path, file->path, progress) ? same : others)
                    .push_back(file);
            if (same.size() > 1)
                equal.push_back(std::move(same));
            files = std::move(others);
        }
    }

    bool Reached(const FileInfo& file)
    {
        // A file can be read for its head, its checksum and the comparison, yet counts once. The
        // index comes from its address, so `file` must be an element of `m_all`.
        const bool first = !std::exchange(m_visited[&file - m_all.data()], true);
        return m_report.Step(m_reached += first, m_all.size(), file.path);
    }

    bool m_headsFirst;
    std::span<const FileInfo> m_all;
    JobReport& m_report;
    TLSOwner m_reader; ///< A file that cannot be read is no duplicate, and no error of the search.
    // Of char and not bool: helpers set different elements at the same time, and std::vector<bool>
    // may pack several into one byte, which would be a data race.
    std::vector<char> m_visited = std::vector<char>(m_all.size());
    std::atomic<std::size_t> m_reached = 0;
};

Group Candidates(const std::vector<FileInfo>& files, bool byContent)
{
    Group candidates;
    std::set<FileId> seen;
    for (const FileInfo& file : files) {
        const bool regular = file.kind == FileInfo::Kind::File;
        // By content, only files that are not empty qualify; by name, folders and empty files do
        // too. The id admits a file once even if it is listed under several paths, for otherwise
        // it would be its own duplicate.
        if ((byContent ? regular && file.size > 0 : regular || file.IsFolder()) && seen.insert(file.id).second)
            candidates.push_back(&file);
    }
    return candidates;
}

std::vector<Group> SameNames(const Group& files, bool withoutExtension)
{
    // "Report.txt" and "REPORT.TXT" match in either mode; "Report.txt" and "report.pdf" only when
    // the extension is cut off.
    return SplitBy(files, [&](const FileInfo& file) {
        std::string_view name = file.Name();
        name.remove_suffix(withoutExtension ? file.Extension().size() : 0);
        return std::optional(ToLower(name));
    });
}

} // namespace

std::vector<PQEXWipeItem> FindDuplicates(const std::vector<FileInfo>& files, const DupeOptions& options,
                                         JobReport& report)
{
    const Group candidates = Candidates(files, options.bDupeFilesContent);
    ContentSorter sorter(options.bHeadsFirst, files, report);
    std::vector<Group> groups =
        options.bDupeFilesContent ? sorter.EqualFiles(candidates) : SameNames(candidates, options.bDontChkExtension);
    // Brings the groups into the order of their first files, since the hash map gives them in any
    // order.
    std::ranges::sort(groups);

    const auto numberOf = [&](const FileInfo* file) { return static_cast<std::size_t>(file - files.data()); };
    std::vector<PQEXWipeItem> items;
    for (const Group& group : groups) {
        // Maps each file to the first one with equal content. A group found by content is equal
        // throughout; one found by name still has to be compared.
        std::unordered_map<const FileInfo*, const FileInfo*> originals;
        for (const Group& equal : options.bDupeFilesContent ? std::vector(1, group) : sorter.EqualFiles(group))
            for (const FileInfo* file : equal)
                originals[file] = equal.front();
        // If files 0, 3 and 5 share a name and 0 and 5 are equal, all get group 0, and their
        // content numbers are 0, 3 and 0. File 3 has no equal and so keeps its own number. All but
        // the first are marked redundant.
        for (const FileInfo* file : group)
            items.push_back({.file = *file,
                             .bRedundant = file != group.front(),
                             .group = numberOf(group.front()),
                             .content = numberOf(originals.contains(file) ? originals[file] : file)});
    }
    // After an abort some files were never compared and would pass for unique, so nothing is
    // returned.
    if (report.Aborted())
        items.clear();
    return items;
}

std::vector<bool> SpareCopies(const std::vector<PQEXWipeItem*>& rows, const std::optional<std::string>& folder)
{
    std::vector<bool> spare(rows.size());
    std::unordered_set<std::size_t> kept;
    // Runs from the last row to the first, and the last row of each content is never spare.
    // Contents 0, 3, 0 give true, false, false. The insertion comes first in the condition, so
    // rows outside `folder` count as kept copies too; `folder` only limits which rows may be
    // spare.
    for (std::size_t index = rows.size(); index-- > 0;)
        spare[index] = !kept.insert(rows[index]->content).second && (!folder || rows[index]->file.Folder() == *folder);
    return spare;
}

} // namespace QEXPGUI
