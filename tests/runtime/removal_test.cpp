/*
 * Checks that removal overwrites what it should, deletes only what it was asked to, and refuses
 * what would harm data elsewhere. Descriptors opened beforehand serve as witnesses: they still
 * reach a file's blocks after its name is gone, so the tests can read what the last pass left.
 * Other tests set up links, mounts, writing processes and mappings, then check both the result and
 * the survivors. The last tests cover the folder walk, file comparison and the sorting of paths
 * into drives and places.
 */
#include "suite/drives.h"
#include "suite/folders.h"
#include "suite/removal.h"
#include "support/fixture.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tests {
namespace {

using Removal = Fixture;

TEST_F(Removal, EachLevelOverwritesWithItsPassesAndEndsWithRandomData)
{
    const std::string content(3000, 's');
    // Each row is a level, the fast flag and the expected passes. Level 0 only deletes, levels 5
    // and 9 both make seven passes, and fast cuts level 5 to one.
    for (const auto& [level, fast, passes] : {std::tuple(0, false, 0),
                                              {1, false, 1},
                                              {2, false, 2},
                                              {3, false, 3},
                                              {5, false, 7},
                                              {9, false, 7},
                                              {5, true, 1}}) {
        const fs::path file = WriteFile("folder/secret", content);
        // A read-only file must be overwritten as well, not merely unlinked.
        fs::permissions(file, fs::perms::owner_read);
        const FileDescriptor witness(open(file.c_str(), O_RDONLY));
        std::set<std::string> seen;
        // Reads the whole file through the witness from offset 0 and keeps each distinct content.
        // A repeated content adds nothing to the set.
        const auto look = [&] {
            std::string bytes(content.size(), '\0');
            EXPECT_EQ(pread(witness.Get(), bytes.data(), bytes.size(), 0), std::ssize(bytes));
            return *seen.insert(bytes).first;
        };
        // The progress callback takes a look at every report and returns true so that the removal
        // goes on.
        ASSERT_TRUE(
            TLSFile::RmvFile(&owner, file, level, {.fast = fast, .progress = [&](auto...) { return look(), true; }}));
        const std::string last = look();
        // Level 3, for instance, must show four contents: the original and one per pass. The
        // original is seen only if progress is also reported before the first pass.
        EXPECT_EQ(std::ssize(seen), passes + 1) << level;
        // In 3000 random bytes nearly all 256 values occur, while a fixed pattern shows only a
        // few. At level 0 the content is still all "s", a single value.
        EXPECT_EQ(std::set(last.begin(), last.end()).size() > 200, level > 0) << level;
        // Nothing may stay in the folder, not even under another name.
        EXPECT_TRUE(fs::is_empty(Path("folder")));
    }
}

TEST_F(Removal, ManyFilesAtOnceGoAsEachWouldAlone)
{
    const fs::path outside = WriteFile("outside/keep", "mine");
    const std::string content(3000, 's');
    std::vector<FileDescriptor> witnesses;
    for (const char* name : {"many/a", "many/read-only", "many/big"}) {
        // The big file holds 3 MiB, the others 3000 bytes, so one batch mixes very different
        // sizes.
        const fs::path file =
            WriteFile(name, name == std::string_view("many/big") ? std::string(3 << 20, 's') : content);
        witnesses.emplace_back(open(file.c_str(), O_RDONLY));
    }
    fs::permissions(Path("many/read-only"), fs::perms::owner_read);
    fs::create_symlink(outside, Path("many/link"));
    // Overwriting this name would also destroy "outside/shared", which is the same file.
    fs::create_hard_link(WriteFile("outside/shared", "ours"), Path("many/hard"));
    fs::create_directory(Path("many/folder"));

    const std::vector<fs::path> paths{Path("many/a"),    Path("many/read-only"), Path("many/big"),    Path("many/link"),
                                      Path("many/hard"), Path("many/none"),      Path("many/folder"), "many/relative"};
    const std::vector<bool> removed = TLSFile::RmvFiles(&owner, paths, 2);
    // The results stand in the order of the paths. The symbolic link goes without its target and
    // the absent file counts as removed, but the hard link, the folder and the relative path are
    // refused.
    EXPECT_EQ(removed, (std::vector{true, true, true, true, false, true, false, false}));
    std::set<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(Path("many")))
        left.insert(entry.path().filename());
    EXPECT_EQ(left, (std::set<std::string>{"folder", "hard"}));
    EXPECT_EQ(ReadFile(outside), "mine");
    EXPECT_EQ(ReadFile("outside/shared"), "ours");
    // Only the start of each file is sampled, the first 3000 bytes even of the big one.
    for (const FileDescriptor& witness : witnesses) {
        std::string bytes(content.size(), '\0');
        EXPECT_EQ(pread(witness.Get(), bytes.data(), bytes.size(), 0), std::ssize(bytes));
        EXPECT_GT(std::set(bytes.begin(), bytes.end()).size(), 200) << "the last pass is random";
    }

    WriteFile("many/c", content);
    // A callback that returns false cancels the run, and the file it stopped at is reported as not
    // removed.
    EXPECT_EQ(TLSFile::RmvFiles(&owner, {Path("many/c")}, 1, {.progress = [](auto...) { return false; }}),
              std::vector{false});
    EXPECT_EQ(ReadFile("many/c"), content) << "a cancel before a file leaves it whole";
}

TEST_F(Removal, ManyFilesOnTwoFileSystemsAreEachOverwrittenBeforeTheyGo)
{
    // The list interleaves this folder's file system with the memory one, so that neither comes only first.
    char shared[] = "/dev/shm/qexp-removal-XXXXXX";
    // mkdtemp writes the final name into the array itself, so the later uses of shared see the
    // real folder.
    ASSERT_NE(mkdtemp(shared), nullptr);
    const std::string content(3000, 's');
    std::vector<fs::path> paths;
    std::vector<FileDescriptor> witnesses;
    for (int index = 0; index < 4; ++index) {
        const fs::path file =
            WriteFile(index % 2 ? fs::path(shared) / std::to_string(index) : Path(Format("here/%d", index)), content);
        witnesses.emplace_back(open(file.c_str(), O_RDONLY));
        paths.push_back(file);
    }
    EXPECT_EQ(TLSFile::RmvFiles(&owner, paths, 2), std::vector(paths.size(), true));
    for (const fs::path& path : paths)
        EXPECT_FALSE(fs::exists(path)) << path;
    for (const FileDescriptor& witness : witnesses) {
        std::string bytes(content.size(), '\0');
        EXPECT_EQ(pread(witness.Get(), bytes.data(), bytes.size(), 0), std::ssize(bytes));
        EXPECT_GT(std::set(bytes.begin(), bytes.end()).size(), 200) << "the last pass is random";
    }
    // This folder lies outside the fixture's own, so the test has to remove it itself.
    fs::remove_all(shared);
}

TEST_F(Removal, ATreeGoesWithoutWhatItsLinksLeadTo)
{
    const fs::path outside = WriteFile("outside/keep", "mine");
    WriteFile("doomed/sub/file", "x");
    fs::create_symlink(outside, Path("doomed/link"));
    // A walk that followed this link would reach "outside" and delete the files kept there.
    fs::create_directory_symlink(Path("outside"), Path("doomed/folder link"));
    fs::create_hard_link(WriteFile("outside/shared", "ours"), Path("doomed/hard"));
    // Opening a FIFO for reading or writing alone blocks until the other end is opened, so
    // treating it like a plain file could hang the test.
    mkfifo(Path("doomed/fifo").c_str(), 0600);

    EXPECT_FALSE(TLSFile::RmvDir(&owner, Path("doomed"), 1));
    // With realPath, a path that leads through a linked folder is refused, even though the file at
    // its end exists.
    EXPECT_FALSE(TLSFile::RmvFile(&owner, Path("doomed/folder link/keep"), 1, {.realPath = true}));
    // Level 1 would overwrite, so the hard link stops it. Everything else goes, which leaves
    // exactly one entry.
    EXPECT_FALSE(TLSTree::DoRemoveDirs(&owner, Path("doomed"), 1));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("hard links"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("doomed")), {}), 1);

    // Level 0 overwrites nothing, so the hard link can simply be unlinked and its other name keeps
    // the content.
    EXPECT_TRUE(TLSTree::DoRemoveDirs(&owner, Path("doomed/"), 0));
    EXPECT_TRUE(TLSTree::DoRemoveDirs(&owner, Path("doomed"), 1)) << "what is absent counts as removed";
    EXPECT_FALSE(Exists("doomed"));
    EXPECT_EQ(ReadFile(outside), "mine");
    EXPECT_EQ(ReadFile("outside/shared"), "ours");
}

TEST_F(Removal, RefusesTheHomeFolderUnderAnyNameAndRelativePaths)
{
    WriteFile("sub/file", "x");
    // "up/home" now reaches the home folder by a path that does not begin with home's own text.
    fs::create_directory_symlink(home.parent_path(), Path("up"));
    // The list holds an empty and a relative path, home with a trailing slash, with "." and by way
    // of "sub/..", its parent, and home through the link. Comparing the text alone would miss
    // several of these.
    for (const fs::path& path : {fs::path(), fs::path("sub"), home, home / "", home / ".", home / "sub/..",
                                 home.parent_path(), Path("up/home")}) {
        EXPECT_FALSE(TLSTree::DoRemoveDirs(&owner, path, 1)) << path;
        EXPECT_FALSE(TLSTree::DoEmptyDir(&owner, path, 1)) << path;
    }
    EXPECT_FALSE(IsRemovablePath(&owner, "/"));
    EXPECT_EQ(ReadFile("sub/file"), "x");
}

TEST_F(Removal, NeitherTheWalkNorTheRemovalCrossesAMountPoint)
{
    const fs::path kept = WriteFile("outside/keep", "mine");
    fs::create_directories(Path("doomed/mounted"));
    bool mounted = false;
    std::thread([&] { // The mount is this thread's alone, and goes with it.
        // The order matters: the thread first gets its own mount namespace, then makes all mounts
        // private so that nothing spreads back, and only then binds "outside" into the doomed
        // tree.
        mounted = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                  mount(Path("outside").c_str(), Path("doomed/mounted").c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (!mounted)
            return;
        // The callback returns false for any file, so true here means that none was reported and
        // the walk stayed out of the mounted folder.
        EXPECT_TRUE(TLSDirFile(&owner, [](const FileInfo&) { return false; }).CountFiles(Path("doomed")));
        EXPECT_FALSE(TLSTree::DoRemoveDirs(&owner, Path("doomed"), 1));
    })
        .join();
    // The flag is read only after the join, so the thread has finished with it. The skip stands
    // here because it must return from the test itself.
    if (!mounted)
        GTEST_SKIP() << "This user may not mount.";
    EXPECT_EQ(ReadFile(kept), "mine");
}

/// Whatever a writer writes after a wipe stays on the disk, in blocks that no name leads to: its file is in use.
TEST_F(Removal, AFileThatAnotherProcessWritesIsInUseAndOneThatItReadsIsNot)
{
    for (const int level : {0, 1}) {
        const fs::path file = WriteFile("log", "secret\n");
        {
            // The writer lives until the end of this block, so every refusal inside it happens
            // while the file is open for writing.
            const PipedProcess writer = HoldOpen(file, true);
            EXPECT_FALSE(TLSFile::RmvFile(&owner, file, level)) << level;
            EXPECT_THAT(ErrorText(&owner), HasSubstr("log is in use: a program has it open for writing."));
            ClearLSError(&owner);
            EXPECT_EQ(TLSFile::RmvFiles(&owner, {file}, level), std::vector{false}) << "nor among many";
            EXPECT_THAT(ReadFile(file), testing::StartsWith("secret\nmore\n")) << "it is whole, and still written to";
            // The suite's own copy goes all the same: left in place it would keep all of itself.
            EXPECT_TRUE(TLSFile::RmvFile(&owner, file, level, {.evenInUse = true})) << level;
            EXPECT_FALSE(Exists(file));
        }
        // The file is made anew, after the writer's handle is gone, so that only a reader holds
        // it.
        WriteFile(file, "secret\n");
        const PipedProcess reader = HoldOpen(file, false);
        EXPECT_TRUE(TLSFile::RmvFile(&owner, file, level)) << level;
        EXPECT_FALSE(Exists(file));
        // The batch call gets a file and a reader of its own, as the first file has already been
        // removed.
        const fs::path read = WriteFile("read", "secret\n");
        const PipedProcess secondReader = HoldOpen(read, false);
        EXPECT_EQ(TLSFile::RmvFiles(&owner, {read}, level), std::vector{true}) << level;
    }
}

/// Only the file's owner may take a lease on it. For another's file the processes are looked through, for descriptors
/// and for mappings, which write on after their descriptor has gone.
TEST_F(Removal, AnotherUsersFileThatIsWrittenIsInUseAsWell)
{
    const fs::path file = WriteFile("log", "secret");
    constexpr uid_t kNobody = 65534;
    // Giving a file to another user needs a privilege that ordinary users lack.
    if (chown(file.c_str(), kNobody, kNobody) != 0)
        GTEST_SKIP() << "This user may not give files away.";

    // Without this right the lease is refused as to any other user. It is the thread's own, and comes back.
    const auto removedWithoutLease = [&] {
        // Version 3 of this interface takes two data blocks of 32 rights each, and pid 0 means the
        // calling thread. CAP_LEASE has a number below 32, so its bit is in the first block.
        __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
        __user_cap_data_struct rights[2] = {};
        EXPECT_EQ(syscall(SYS_capget, &header, rights), 0);
        const auto given = rights[0].effective;
        // Only the effective set is narrowed. The permitted set keeps the right, which is what
        // allows it to be raised again after the removal.
        rights[0].effective &= ~(1U << CAP_LEASE);
        EXPECT_EQ(syscall(SYS_capset, &header, rights), 0);
        const bool removed = TLSFile::RmvFile(&owner, file, 1);
        rights[0].effective = given;
        EXPECT_EQ(syscall(SYS_capset, &header, rights), 0);
        return removed;
    };
    {
        const PipedProcess writer = HoldOpen(file, true);
        EXPECT_FALSE(removedWithoutLease());
    }
    // The child uses this pipe to tell when its mapping is in place; a check made earlier would
    // find nothing to refuse.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t mapper = fork();
    if (mapper == 0) {
        const int descriptor = open(file.c_str(), O_RDWR);
        // The mapping covers the six bytes of "secret". On failure the child leaves by _exit,
        // which skips the exit handlers it inherited from the test process.
        if (descriptor < 0 || mmap(nullptr, 6, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0) == MAP_FAILED)
            _exit(1);
        // From here only the mapping can still write, so a search through open descriptors alone
        // would miss this process.
        close(descriptor);
        if (write(ready[1], "m", 1) == 1)
            pause();
        _exit(0);
    }
    char mapped = 0;
    EXPECT_EQ(read(ready[0], &mapped, 1), 1);
    EXPECT_FALSE(removedWithoutLease());
    EXPECT_FALSE(TLSFile::RmvFile(&owner, file, 1)) << "a lease is refused for a mapping too";
    // The child sits in pause until it is killed, and waitpid then collects it so that no zombie
    // stays behind.
    kill(mapper, SIGKILL);
    waitpid(mapper, nullptr, 0);
    close(ready[0]);
    close(ready[1]);

    EXPECT_THAT(ErrorText(&owner), HasSubstr("in use"));
    EXPECT_THAT(ReadFile(file), testing::StartsWith("secret"));
}

TEST_F(Removal, TheHolesOfASparseFileAreNotFilled)
{
    const fs::path file = WriteFile("sparse", "secret");
    // Growing the file to 1 GiB adds a hole after the six written bytes, and the hole takes up no
    // blocks.
    fs::resize_file(file, 1ULL << 30);
    const FileDescriptor witness(open(file.c_str(), O_RDONLY));
    ASSERT_TRUE(TLSFile::RmvFile(&owner, file, 1));
    std::string start(6, '\0');
    witness.Read(start);
    struct stat status {};
    fstat(witness.Get(), &status);
    EXPECT_NE(start, "secret");
    // st_blocks counts units of 512 bytes, so the limit is about 5 MB. A filled file would need
    // 2,097,152 of them.
    EXPECT_LT(status.st_blocks, 10'000);
}

using Folders = Fixture;

TEST_F(Folders, TheWalkReportsAFolderAfterItsContentAndFollowsNoLink)
{
    WriteFile("top/b/inner", "");
    WriteFile("top/a", "");
    fs::create_directory_symlink(Path("top"), Path("top/loop"));
    std::vector<std::string> names;
    // The callback records the name and returns true to keep the walk going.
    TLSDirFile walker(&owner, [&](const FileInfo& entry) { return names.emplace_back(entry.Name()), true; });
    EXPECT_TRUE(walker.CountDirsAndFiles(Path("top")));
    // Names come in order within each folder, and "b" follows its own content. "loop" is reported
    // as an entry but not entered, or the walk would go round in circles; "top" itself is not
    // reported.
    EXPECT_THAT(names, ElementsAre("a", "inner", "b", "loop"));
    EXPECT_FALSE(walker.CountFiles(Path("missing")));
}

TEST_F(Folders, FilesAreEqualOnlyToTheirLastByte)
{
    const std::string bulk(600'000, 'x');
    // Both files have 600,001 bytes. The third differs from them in the last byte alone, so
    // neither equal sizes nor equal beginnings may settle the answer.
    EXPECT_TRUE(TLSFile::CompareFile(&owner, WriteFile("a", bulk + "1"), WriteFile("b", bulk + "1")));
    EXPECT_FALSE(TLSFile::CompareFile(&owner, Path("a"), WriteFile("c", bulk + "2")));
    // A file that cannot be read equals nothing, not even itself.
    EXPECT_FALSE(TLSFile::CompareFile(&owner, Path("missing"), Path("missing")));
}

TEST_F(Folders, PlacesAreToldByWholeNames)
{
    // Drive E lies inside the folder of drive C, so a path under "stick" belongs to both and must
    // be taken as the removable one.
    SetMachine(
        Format("[drive C]\nfolder = %s\n[drive E]\nfolder = %s/stick\nkind = removable", home.native(), home.native()));
    // The drive is configured, but its folder does not exist until the next line writes a file
    // into it.
    EXPECT_FALSE(TLSTools::IsUSBStick());
    const fs::path file = WriteFile("stick/file", "");
    EXPECT_TRUE(TLSTools::IsUSBStick());
    EXPECT_TRUE(TLSTools::IsRemovableDrive(file.native()) && TLSTools::IsRemovableDrive("e:\\"));
    EXPECT_FALSE(TLSTools::IsRemovableDrive(Path("sticky").native()));
    // The two paths share the text "stick", but the common folder is found by whole names and is
    // therefore home.
    EXPECT_EQ(TLSTools::GetRootDir({file, Path("sticky")}), home);
    EXPECT_EQ(TLSTools::GetRootDir({file}), Path("stick"));
    EXPECT_TRUE(TLSTools::IsWindowsPath("/etc/passwd") && !TLSTools::IsWindowsPath("/etcetera"));
    EXPECT_TRUE(TLSTools::IsTempPath(TLSFile::GetTmpPth() / "x"));
    // "x/.." resolves to the temporary folder itself, which does not count as a path inside it.
    EXPECT_FALSE(TLSTools::IsTempPath(TLSFile::GetTmpPth() / "x/..") || TLSTools::IsTempPath(home));
}

} // namespace
} // namespace tests
