#include "protector.h"
#include "suite/mail.h"
#include "suite/messages.h"
#include "suite/programs.h"
#include "suite/removal.h"
#include "suite/scope.h"
#include "suite/settings/common.h"
#include "suite/texts/common.h"
#include "suite/texts/encryption.h"
#include "suite/trace.h"
#include "targets.h"
#include "zip_archive.h"

#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace runtime {
namespace {

using Verdict = Targets::Verdict;

/// Changes whenever the file does.
auto VersionOf(const fs::path& file)
{
    struct stat status {};
    stat(file.c_str(), &status);
    return std::tuple(status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}

/// Appends, and starts the writeback of every few megabytes as they are written, so that the commit finds little left
/// to wait for.
Destination DestinationOf(AtomicFile& file)
{
    constexpr std::size_t kWriteBackStep = 8 << 20;
    const ByteSink append = [&file, waiting = std::size_t()](std::string_view bytes) mutable {
        if (!file.Write(bytes))
            return false;
        if ((waiting += bytes.size()) >= kWriteBackStep) {
            const off_t end = lseek(file.Descriptor(), 0, SEEK_CUR);
            sync_file_range(file.Descriptor(), end - static_cast<off_t>(waiting), waiting, SYNC_FILE_RANGE_WRITE);
            waiting = 0;
        }
        return true;
    };
    return {append, &file.File()};
}

/// Threads that write small files while the run goes on to the next ones.
class Writers {
public:
    explicit Writers(std::size_t count)
    {
        for (std::size_t number = 0; number < count; ++number)
            m_threads.emplace_back([this](const std::stop_token& stop) { Serve(stop); });
    }

    std::future<bool> Start(std::function<bool()> work)
    {
        std::packaged_task<bool()> task(std::move(work));
        std::future<bool> done = task.get_future();
        const std::scoped_lock lock(m_mutex);
        m_tasks.push_back(std::move(task));
        m_ready.notify_one();
        return done;
    }

private:
    void Serve(const std::stop_token& stop)
    {
        for (std::unique_lock lock(m_mutex); m_ready.wait(lock, stop, [this] { return !m_tasks.empty(); });) {
            std::packaged_task<bool()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_ready;
    std::deque<std::packaged_task<bool()>> m_tasks;
    std::vector<std::jthread> m_threads; // Last, so that they stop before what they work on goes.
};

/// A small file that another thread writes: what it needs, and what it leaves.
struct Pending {
    fs::path source;
    fs::path target;
    Existing existing;
    FileDescriptor plain;
    std::unique_ptr<AtomicFile> output;
    TLSOwner errors; ///< Of this file alone.
    std::future<bool> written;
};

GaugeCode GaugeFor(CryptPlan plan)
{
    if (plan.protection == FileProtection::Signature)
        return kGaugeProcess;
    if (plan.protection == FileProtection::SignatureAndHybrid)
        return plan.Protects() ? kGaugeSignAndEncrypt : kGaugeDecryptAndVerify;
    return plan.Protects() ? kGaugeEncrypt : kGaugeDecrypt;
}

/// One operation, from the first question to the removal of its sources.
class CryptRun {
public:
    CryptRun(TLSOwner* owner, CryptPlan plan, std::vector<std::string> files, fs::path target, TLSCryptOptions options)
        : m_owner(owner), m_plan(plan), m_files(std::move(files)), m_target(std::move(target)), m_options(options)
    {
    }

    bool Run(const CertReferences& recipients);
    /// The failure that ended the run has been shown to the user.
    bool Reported() const { return m_reported; }

private:
    bool ProtectAll(const CertReferences& recipients);
    bool UnprotectAll();
    bool ForEachFile(const std::function<bool(const fs::path& file, const fs::path& relative)>& work);
    bool Archive(const Protector& protector);
    bool Restore(Unprotector& unprotector, const fs::path& file, const fs::path& relative);
    bool Unzip(Unprotector& unprotector, const fs::path& file, const fs::path& folder);
    bool Place(const ZipReader& archive, const fs::path& folder, bool& complete);
    bool Open(Unprotector& unprotector, const fs::path& file);
    bool Write(const fs::path& file, Verdict verdict, const FileProducer& content);
    /// Has a small file sealed on another thread. Its outcome is taken by `Settle`.
    bool SealElsewhere(const Protector& protector, const fs::path& source, FileDescriptor plain, const fs::path& target,
                       Verdict verdict);
    /// Takes the outcomes of the files written elsewhere, in order, until no more than `left` are being written.
    /// False when the run is to stop.
    bool Settle(std::size_t left);
    /// Shows the failure of `file`. False when the run is to stop.
    bool Failed(const fs::path& file);
    bool RemoveSources();
    bool RemoveSource(const fs::path& file);

    TLSOwner* const m_owner;
    const CryptPlan m_plan;
    const std::vector<std::string> m_files;
    const fs::path m_target;
    const TLSCryptOptions m_options;
    const fs::path m_root = TLSTools::GetRootDir(m_files);

    Targets m_targets{m_owner, m_files};
    std::optional<EngineGauge> m_gauge;
    /// The outputs, committed together.
    AtomicBatch m_outputs{m_owner};
    /// The sources whose whole content is in the output, as they were before they were read.
    std::map<fs::path, decltype(VersionOf({}))> m_spent;
    std::optional<TLSErrorRecord> m_failure;
    bool m_reported = false;
    std::deque<std::unique_ptr<Pending>> m_writing;
    std::optional<Writers> m_writers; // Stops before the files that it writes go.
};

/// Enough to keep the disk busy while this thread looks at the next files.
constexpr std::size_t kWriters = 4, kWritten = 16;
/// A file that needs no progress of its own.
constexpr std::uint64_t kSmallFile = 256 << 10;

bool CryptRun::Run(const CertReferences& recipients)
{
    const bool removes = m_options.removeSourcesAt && m_plan.action != CryptAction::Open;
    if (removes) // Only the removal asks whether a source has changed since.
        for (const std::string& file : m_files)
            m_spent.emplace(file, VersionOf(file));
    // A cancel that came while the last output went to the disk must still save the sources.
    const bool done = (m_plan.Protects() ? ProtectAll(recipients) : UnprotectAll()) && (!removes || m_gauge->Update());
    m_gauge.reset();
    if (!done)
        return false;
    const std::vector<fs::path>& outputs = m_outputs.Committed();
    if (m_options.bSendByMail && !outputs.empty() && !TLSTools::SendEMail(m_owner, {.attachments = outputs}))
        return false;
    return !removes || RemoveSources();
}

bool CryptRun::ProtectAll(const CertReferences& recipients)
{
    const bool zips = m_plan.action == CryptAction::ZipAndProtect;
    const std::string name = zips                  ? m_target.filename().native()
                             : m_files.size() == 1 ? fs::path(m_files.front()).filename().native()
                                                   : Format(XLS_TXT_FILE_COUNT, m_files.size());
    // Whoever gives up the originals must be able to open what is left.
    const auto protector =
        Protector::Prepare(m_owner, m_plan.protection, recipients, name, m_options.removeSourcesAt.has_value());
    if (!protector)
        return false;
    m_gauge.emplace(m_owner, GaugeFor(m_plan));
    if (zips)
        return Archive(*protector);

    const bool done = ForEachFile([&](const fs::path& file, fs::path relative) {
        FileDescriptor plain = OpenRegularFile(m_owner, file);
        if (!plain)
            return false;
        relative += ExtensionOf(m_plan.protection);
        const Verdict verdict = m_targets.Claim(m_target, relative);
        if (verdict == Verdict::Skip)
            m_spent.erase(file);
        // A file of one chunk has no progress to show, and the next files need not wait for it.
        if (protector->SealsWithKey() && TLSFile::FileSize(file).value_or(kSmallFile) < kSmallFile)
            return SealElsewhere(*protector, file, std::move(plain), m_target / relative, verdict);
        return Write(m_target / relative, verdict,
                     [&](const Destination& output) { return protector->Protect(plain, m_gauge->Within(), output); });
    });
    // What was done before a failure or a cancel stays, as it would have without the batch.
    return m_outputs.Commit() && done;
}

bool CryptRun::Archive(const Protector& protector)
{
    const Verdict verdict = m_targets.Claim(m_target.parent_path(), m_target.filename());
    if (verdict == Verdict::Skip)
        return FailCancelled(m_owner); // Nothing else is left to do.
    return Write(m_target, verdict,
                 [&](const Destination& output) {
                     const ScratchFolder scratch(m_owner);
                     const FileDescriptor archive = scratch.Create("archive.zip");
                     return archive && m_gauge->Step(1, 2, m_files.front(), m_target) &&
                            WriteZip(m_owner, archive, m_root, m_files, m_gauge->Within()) &&
                            m_gauge->Step(2, 2, m_target, m_target) &&
                            protector.Protect(archive, m_gauge->Within(), output);
                 }) &&
           m_outputs.Commit();
}

bool CryptRun::UnprotectAll()
{
    Unprotector unprotector(m_owner, m_plan.protection, m_gauge.emplace(m_owner, GaugeFor(m_plan)));
    const bool done = ForEachFile([&](const fs::path& file, const fs::path& relative) {
        if (m_plan.action == CryptAction::Open)
            return Open(unprotector, file);
        if (m_plan.action == CryptAction::UnprotectAndUnzip)
            return Unzip(unprotector, file, relative.parent_path());
        return Restore(unprotector, file, fs::path(relative).replace_extension());
    });
    // After a failure the gauge shows the signatures as it closes.
    return m_outputs.Commit() && done && m_gauge->ShowSignatures();
}

/// Shows each failure and goes on, unless the user has chosen to stop at the first.
bool CryptRun::ForEachFile(const std::function<bool(const fs::path&, const fs::path&)>& work)
{
    m_failure.reset();
    bool goOn = true;
    for (std::size_t number = 1; const fs::path file : m_files) {
        const fs::path relative = file.lexically_relative(m_root);
        goOn = (m_gauge->Step(number++, m_files.size(), file, m_target / relative) && work(file, relative)) ||
               Failed(file);
        if (!(goOn = Settle(goOn ? kWritten : 0) && goOn))
            break;
    }
    Settle(0);
    if (WasCancelled(m_owner))
        return false;
    m_reported = m_failure.has_value();
    return !m_failure || SetDefError(m_owner, *m_failure);
}

bool CryptRun::Failed(const fs::path& file)
{
    if (WasCancelled(m_owner))
        return false;
    TLSError::StdErrorMsg(m_owner, false, Format(XLS_ERR_CRYPT_FILE, file.native()));
    m_failure = m_owner->errHandler.Get().value_or(TLSErrorRecord());
    return !Read(m_owner, kStopProgressOnError);
}

bool CryptRun::SealElsewhere(const Protector& protector, const fs::path& source, FileDescriptor plain,
                             const fs::path& target, Verdict verdict)
{
    if (verdict == Verdict::Skip || verdict == Verdict::Refused)
        return verdict == Verdict::Skip;
    Pending& pending = *m_writing.emplace_back(std::make_unique<Pending>());
    pending.source = source;
    pending.target = target;
    pending.existing = ExistingFor(verdict);
    pending.plain = std::move(plain);
    if (!m_writers)
        m_writers.emplace(kWriters);
    pending.written = m_writers->Start([&protector, &pending] {
        pending.output = std::make_unique<AtomicFile>(&pending.errors, pending.target);
        return *pending.output &&
               protector.SealWithKey(&pending.errors, pending.plain, {}, DestinationOf(*pending.output));
    });
    return true;
}

bool CryptRun::Settle(std::size_t left)
{
    bool goOn = true;
    for (; m_writing.size() > left; m_writing.pop_front()) {
        Pending& next = *m_writing.front();
        const bool written = next.written.get();
        // After a stop or a cancel, what was still being written is dropped, as if it had not begun.
        if (!goOn || WasCancelled(m_owner))
            continue;
        if (!written)
            m_owner->errHandler.Set(next.errors.errHandler.Get());
        if (!written || !m_outputs.Add(std::move(next.output), next.existing))
            goOn = Failed(next.source);
    }
    return goOn;
}

bool CryptRun::Restore(Unprotector& unprotector, const fs::path& file, const fs::path& relative)
{
    const fs::path output = m_target / relative;
    const FileProducer content = [&](const Destination& into) { return unprotector.Unprotect(file, output, into); };

    if (Unprotector::IsDetachedSignature(file)) {
        m_spent.erase(file); // A signature is no copy of its data.
        if (std::error_code missing; fs::equivalent(output, fs::path(file).replace_extension(), missing))
            return content({[](std::string_view) { return true; }});
    }
    const Verdict verdict = m_targets.Claim(m_target, relative);
    if (verdict == Verdict::Skip)
        m_spent.erase(file);
    return Write(output, verdict, content);
}

bool CryptRun::Unzip(Unprotector& unprotector, const fs::path& file, const fs::path& folder)
{
    const ScratchFolder scratch(m_owner);
    const FileDescriptor plain = scratch.Create("archive.zip", [&](const Destination& output) {
        return unprotector.Unprotect(file, scratch.Path() / file.stem(), output);
    });
    const auto archive = plain ? ZipReader::Open(m_owner, plain) : std::nullopt;
    bool complete = true;
    if (!archive || !Place(*archive, folder, complete))
        return false;
    if (!complete)
        m_spent.erase(file);
    return true;
}

/// Extracts everything aside first, so that a damaged entry or a full disk leaves nothing of the archive behind.
bool CryptRun::Place(const ZipReader& archive, const fs::path& folder, bool& complete)
{
    const ScratchFolder staging(m_owner, m_target);
    if (!staging)
        return false;
    std::vector<std::pair<const ZipReader::Entry*, Verdict>> staged;
    for (const ZipReader::Entry& entry : archive.Entries()) {
        if (entry.folder) {
            if (!m_targets.MakeFolder(m_target, folder / entry.name))
                return false;
            continue;
        }
        const Verdict verdict = m_targets.Claim(m_target, folder / entry.name);
        if (verdict == Verdict::Refused)
            return false;
        complete &= verdict != Verdict::Skip;
        if (verdict == Verdict::Skip)
            continue;
        const FileDescriptor file = staging.Create(std::to_string(entry.index), [&](const Destination& output) {
            return archive.Extract(entry, output.append, m_gauge->Within());
        });
        if (!file)
            return false;
        const timespec times[] = {{.tv_nsec = UTIME_OMIT}, {.tv_sec = entry.modified}};
        futimens(file.Get(), times);
        staged.emplace_back(&entry, verdict);
    }

    // One sync for all the files, and one for their names: the archive may be wiped next.
    const FileDescriptor disk(open(staging.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (syncfs(disk.Get()) != 0)
        return FailSystem(m_owner, m_target.native());
    for (const auto& [entry, verdict] : staged) {
        const fs::path from = staging.Path() / std::to_string(entry->index), to = m_target / folder / entry->name;
        if (!RenameFile(from, to, ExistingFor(verdict)))
            return FailSystem(m_owner, to.native());
    }
    for (const ZipReader::Entry& entry : archive.Entries())
        if (entry.folder)
            m_targets.Keep(m_target / folder / entry.name);
    return syncfs(disk.Get()) == 0 || FailSystem(m_owner, m_target.native());
}

bool CryptRun::Open(Unprotector& unprotector, const fs::path& file)
{
    const ScratchFolder scratch(m_owner);
    const fs::path copy = scratch.Path() / file.stem();
    if (!scratch.Create(file.stem(),
                        [&](const Destination& output) { return unprotector.Unprotect(file, copy, output); }))
        return false;
    if (!m_gauge->ShowSignatures() || !TShellAPI::ShellCmd(m_owner, copy.native()))
        return false;
    // The desktop does not tell when its viewer is done with the copy, so the user does.
    TLSError::StdHinweisMsg(m_owner, Format(XLS_INFO_OPENED_COPY, copy.filename().native()));
    return true;
}

bool CryptRun::Write(const fs::path& file, Verdict verdict, const FileProducer& content)
{
    if (verdict == Verdict::Skip || verdict == Verdict::Refused)
        return verdict == Verdict::Skip;
    auto output = std::make_unique<AtomicFile>(m_owner, file);
    return *output && content(DestinationOf(*output)) && m_outputs.Add(std::move(output), ExistingFor(verdict));
}

bool CryptRun::RemoveSources()
{
    std::vector<std::string> behindLinks;
    SetIfGiven(m_options.pbRemovalBegun, true);
    m_gauge.emplace(m_owner, kGaugeWipeFiles);
    const bool removed = ForEachFile([&](const fs::path& file, const fs::path&) {
        if (!m_spent.contains(file))
            return true;
        std::error_code ignored;
        if (!fs::is_symlink(file, ignored))
            return RemoveSource(file);
        behindLinks.push_back(fs::canonical(file, ignored));
        return TLSFile::RmvFile(m_owner, file);
    });
    m_gauge.reset();

    std::erase_if(behindLinks, [](const std::string& file) { return !TLSFile::FileExists(file); });
    if (removed && !behindLinks.empty())
        TLSError::StdHinweisMsg(m_owner, Format(XLS_INFO_LINKED_SOURCES_STAY, Join(behindLinks, "\n")));
    return removed;
}

bool CryptRun::RemoveSource(const fs::path& file)
{
    if (m_spent.at(file) != VersionOf(file))
        return Fail(m_owner, XLS_ERR_SOURCE_CHANGED_KEPT);

    bool overwritten = false;
    const ByteProgress progress = [&, within = m_gauge->Within()](std::uint64_t done, std::uint64_t total) {
        overwritten |= done > 0;
        return within(done, total);
    };
    if (TLSFile::RmvFile(m_owner, file, *m_options.removeSourcesAt, {.progress = progress}))
        return true;

    // The ruin would pass for the original, and invite the user to replace the good copy with it.
    if (TLSOwner quiet; overwritten)
        TLSFile::RmvFile(&quiet, file);
    return false;
}

bool CheckRequest(TLSOwner* owner, CryptPlan plan, const std::vector<std::string>& files, const fs::path& target)
{
    if (files.empty())
        return Fail(owner, XLS_ERR_NO_FILES_NAMED);
    for (const fs::path file : files)
        if (!file.is_absolute() || file != file.lexically_normal() || TLSFile::DirExist(file))
            return Fail(owner, Format(XLS_ERR_NOT_A_FILE_PATH, file.native()));
    const fs::path folder = plan.action == CryptAction::ZipAndProtect ? target.parent_path() : target;
    return plan.action == CryptAction::Open || (folder.is_absolute() && TLSFile::DirExist(folder)) ||
           Fail(owner, Format(XLS_ERR_NO_TARGET_FOLDER, folder.native()));
}

} // namespace
} // namespace runtime

bool suite::TKorvexDyn::DYN_DoCryptOperation(TLSOwner* owner, CryptOperation operation,
                                             const std::vector<std::string>& files, const CertReferences& recipients,
                                             const fs::path& target, const TLSCryptOptions& options, bool* pbAbort)
{
    using namespace runtime;
    bool reported = false;
    ClearLSError(owner);
    const bool done = Traced(owner, "DYN_DoCryptOperation", [&] {
        const auto plan = CryptPlan::Of(operation);
        if (!plan)
            return Fail(owner, Format(XLS_ERR_NO_SUCH_CRYPT_OPERATION, operation));
        if (!CheckRequest(owner, *plan, files, target))
            return false;
        CryptRun run(owner, *plan, files, target, options);
        const Finally note([&] { reported = run.Reported(); });
        return run.Run(recipients);
    });
    if (done)
        ClearLSError(owner);
    SetIfGiven(pbAbort, WasCancelled(owner));
    return TLSError::StdErrorMsg(owner, done, XLS_ERR_CRYPT_OPERATION, reported);
}
