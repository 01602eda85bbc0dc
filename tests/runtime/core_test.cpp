/*
 * Exercises the runtime's basic services: bounded text, named locks, events between processes, the
 * audit log, file writing and the starting of other programs. What has to hold across processes is
 * tried with a real second one, be it suite_peer, a forked writer or a shell. Steps within a test
 * build on one another, since a lock, a file or an installed helper stays as the step before left
 * it.
 */
#include "suite/locks.h"
#include "suite/mail.h"
#include "suite/notify.h"
#include "suite/programs.h"
#include "suite/trace.h"
#include "support/fixture.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>

namespace tests {
namespace {

using Core = Fixture;

TEST_F(Core, CopiesAreBoundedAndNeverSplitACharacter)
{
    // The euro sign takes three bytes in UTF-8 and the buffer holds four beside the terminator.
    // "a€bc" needs six, so CopyWhole refuses and changes nothing. "ab€" needs five, and a cut at
    // four would split the sign, so CopyText keeps "ab". "a€" fits exactly.
    char buffer[5] = "old";
    EXPECT_FALSE(CopyWhole(buffer, "a€bc"));
    EXPECT_STREQ(buffer, "old");
    CopyText(buffer, "ab€");
    EXPECT_STREQ(buffer, "ab");
    EXPECT_TRUE(CopyWhole(buffer, "a€"));
}

TEST_F(Core, FormatTakesItsArgumentsAsPlainText)
{
    // The "%s" inside the first argument must not be read as a placeholder, and the last number
    // needs all 64 bits of %lld.
    EXPECT_EQ(Format("%s %2.2d:%04X %lld%%", "100%s", 7, 255, -(1LL << 40)), "100%s 07:00FF -1099511627776%");
}

TEST_F(Core, ALockIsExclusiveAndDiesWithItsHolder)
{
    GlobalLock lock = TLSSystem::SetGlobalSemaLock("A/LOCK");
    EXPECT_TRUE(TLSSystem::IsGlobalSemaLock("A/LOCK"));
    EXPECT_FALSE(TLSSystem::SetGlobalSemaLock("A/LOCK", 10ms));
    EXPECT_EQ(RunProgram({"suite_peer", "die-holding", "A/LOCK"}).code, 1);

    lock.RmvGlobalSemaLock();
    // The lock is free now, so the peer gets it and ends without giving it back. The next line
    // still has to succeed.
    EXPECT_EQ(RunProgram({"suite_peer", "die-holding", "A/LOCK"}).code, -1);
    EXPECT_TRUE(TLSSystem::SetGlobalSemaLock("A/LOCK"));
}

TEST_F(Core, EventsReachOtherProcessesAndTheSenderOnlyOnRequest)
{
    std::vector<DWORD> heard;
    std::promise<void> done;
    // The vector needs no mutex: the listener pushes 3 before it sets the promise, and this thread
    // reads only after the future is ready.
    const auto listener = DoStartLSNotifyThread([&](DWORD events) {
        heard.push_back(events);
        if (events == 3)
            done.set_value();
    });
    DoSetLSNotifyEvent(1, false);
    RunProgram({"suite_peer", "raise", "2"});
    DoSetLSNotifyEvent(3, true);
    ASSERT_EQ(done.get_future().wait_for(20s), std::future_status::ready);
    EXPECT_THAT(heard, ElementsAre(2, 3));
}

TEST_F(Core, AnAuditLogNeedsItsSwitchAndCannotBeForged)
{
    const TLSLog log = LS_SECURE_INIT_BYFILE(&owner, "TEST.LOG");
    LS_SECURE_LOG(log, "unseen");
    TKorvexReg::ZEZSetRegOpt(&owner, Hive::Machine, "LOGS", "TEST.LOG", true);
    LS_SECURE_LOG(log, "%s | STATUS: %d", "a\nb", 0);
    // The pattern must match the whole file, so "unseen" was not written, and the line break
    // became visible text that cannot start a second entry.
    EXPECT_THAT(ReadFile(".qexp/logs/TEST.LOG"), testing::MatchesRegex("[0-9: -]+ a.x0Ab . STATUS: 0\n"));
}

TEST_F(Core, AFileAppearsOnlyWhenCommittedAndNeverOverAKeptOne)
{
    const fs::path file = WriteFile("folder/file", "old");
    AtomicFile(&owner, file).Write("abandoned");
    EXPECT_FALSE(TLSFile::WriteFile(&owner, file, "refused", Existing::Keep));
    EXPECT_FALSE(TLSFile::MovFile(&owner, WriteFile("other", "moved"), file));
    // Both names lead to the same file, which a comparison of the path texts would miss.
    EXPECT_FALSE(TLSFile::CpyFile(&owner, file, Path("folder/../folder/file"), Existing::Replace));
    EXPECT_FALSE(TLSFile::CpyFile(&owner, Path("other"), file, Existing::Replace, [](auto, auto) { return false; }));
    EXPECT_EQ(ReadFile(file), "old");
    // One entry: no failed attempt left a draft behind.
    EXPECT_EQ(std::ranges::distance(fs::directory_iterator(file.parent_path())), 1);

    EXPECT_TRUE(TLSFile::WriteFile(&owner, file, "new"));
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Core, ABatchNamesNothingBeforeItsCommitAndStopsAtAKeptName)
{
    WriteFile("batch/b", "old b");
    WriteFile("batch/c", "old c");
    AtomicBatch batch(&owner);
    // Names are given in the order of adding: "a" is new, "b" may be replaced, "c" exists and must
    // be kept, so the commit stops there and never reaches "d".
    for (const auto& [name, existing] :
         {std::pair("a", Existing::Keep), {"b", Existing::Replace}, {"c", Existing::Keep}, {"d", Existing::Keep}}) {
        auto file = std::make_unique<AtomicFile>(&owner, Path("batch") / name);
        ASSERT_TRUE(file->Write(Format("new %s", name)));
        ASSERT_TRUE(batch.Add(std::move(file), existing));
    }
    EXPECT_EQ(ReadFile("batch/b"), "old b");
    EXPECT_FALSE(Exists("batch/a"));

    EXPECT_FALSE(batch.Commit());
    // The names given before the failure stay, and the caller learns which they are.
    EXPECT_EQ(batch.Committed(), (std::vector{Path("batch/a"), Path("batch/b")}));
    EXPECT_EQ(ReadFile("batch/a"), "new a");
    EXPECT_EQ(ReadFile("batch/b"), "new b");
    EXPECT_EQ(ReadFile("batch/c"), "old c");
    EXPECT_FALSE(Exists("batch/d")) << "what came after the failure is dropped";
    EXPECT_EQ(std::ranges::distance(fs::directory_iterator(Path("batch"))), 3);
}

TEST_F(Core, AKillDuringABatchLeavesEachFileWholeOrAsItWas)
{
    constexpr int kFiles = 600;
    const auto content = [](int number) { return std::string(16 << 10, static_cast<char>('a' + number % 26)); };
    const auto name = [](int number) { return Format("out/f%d", number); };
    bool partly = false;
    for (int round = 0; round < 8; ++round) {
        fs::remove_all(Path("out"));
        for (int number = 0; number < kFiles; number += 2)
            WriteFile(name(number), "old");
        const pid_t writer = fork();
        // The child leaves by _exit, so it does not run on into the test runner's code.
        if (writer == 0) {
            AtomicBatch batch(&owner);
            for (int number = 0; number < kFiles; ++number) {
                auto file = std::make_unique<AtomicFile>(&owner, Path(name(number)));
                if (!file->Write(content(number)) ||
                    !batch.Add(std::move(file), number % 2 == 0 ? Existing::Replace : Existing::Keep))
                    _exit(1);
            }
            _exit(batch.Commit() ? 0 : 1);
        }
        // Half the rounds end while the files are written, the others while their names are given.
        if (round % 2 == 0)
            usleep(round * 4000);
        else
            while (!Exists(name(1)) && waitpid(writer, nullptr, WNOHANG) == 0)
                ;
        // Odd rounds get here once f1, the second name of the batch, exists or the writer has
        // ended, even ones after 0, 8, 16 or 24 ms.
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);

        int whole = 0;
        for (int number = 0; number < kFiles; ++number) {
            const bool replaced = number % 2 == 0;
            // An odd file may be missing because its name was not given yet. An even one must
            // exist at any moment, as old or as new.
            if (!replaced && !Exists(name(number)))
                continue;
            const std::string found = ReadFile(name(number));
            whole += found == content(number);
            EXPECT_TRUE(found == content(number) || (replaced && found == "old"))
                << name(number) << " " << found.size();
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(Path("out"))) {
            const std::string found = entry.path().filename();
            EXPECT_TRUE(found.starts_with("f") || found.starts_with(".~")) << found; // A draft is no final name.
        }
        // A round proves something about a commit cut short only if some names were given and some
        // were not.
        partly |= whole > 0 && whole < kFiles;
    }
    EXPECT_TRUE(partly) << "no kill came while the names were given";
}

TEST_F(Core, ReadingRefusesWhatCouldBlockOrExhaust)
{
    // Opening a pipe without a writer would normally block, so a reader that does not check the
    // file type hangs here.
    mkfifo(Path("pipe").c_str(), 0600);
    EXPECT_FALSE(TLSFile::ReadFile(&owner, Path("pipe")));
    EXPECT_FALSE(TLSFile::ReadFile(&owner, WriteFile("large", "12345"), 4));
}

TEST_F(Core, ProgramsGetTheirArgumentsUntouchedAndWhatIsAbsentFails)
{
    const Arguments arguments{"two words", "$(touch x); \"", ""};
    EXPECT_FALSE(TKorvexReg::DoCallAsAdmin(&owner, "Tool.exe", arguments));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("not available on this system"));
    EXPECT_FALSE(TShellAPI::ShellCmd(&owner, Path("missing").native()));
    EXPECT_FALSE(TKorvexReg::ZEZOpenHomepage(&owner, "file:///etc/passwd"));

    InstallSuiteProgram("Tool.exe");
    EXPECT_TRUE(TKorvexReg::DoCallAsAdmin(&owner, "Tool.exe", arguments));
    EXPECT_EQ(AwaitArgumentsOf("Tool.exe"), arguments);
    // Neither the missing path nor the file address may have reached the opener.
    EXPECT_FALSE(HasRun("xdg-open"));
}

TEST_F(Core, APipedProgramIsHeardAndEndsWhenToldOrIsKilled)
{
    EXPECT_FALSE(PipedProcess::Start(&owner, {Path("missing").native()}));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("missing"));

    // One that ends when its input closes, and one that does not listen.
    for (const bool listens : {true, false}) {
        // exec replaces the shell, so End deals with cat or sleep itself. An ignored TERM stays
        // ignored across exec, so sleep reacts neither to that signal nor to its closed input.
        auto program = PipedProcess::Start(
            &owner,
            {"/bin/sh", "-c", listens ? "echo up; exec cat >/dev/null" : "trap '' TERM; echo up; exec sleep 60"});
        ASSERT_TRUE(program);
        std::string heard;
        for (int round = 0; round < 100 && heard.empty(); ++round)
            heard = program->Read(100ms);
        EXPECT_EQ(heard, "up\n");
        const auto start = std::chrono::steady_clock::now();
        program->End(1s);
        const auto took = std::chrono::steady_clock::now() - start;
        // The first program ends within the grace of one second, the second uses it up before it
        // is killed.
        EXPECT_EQ(took < 1s, listens);
        EXPECT_LT(took, 5s);
        EXPECT_TRUE(program->HasEnded());
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "A child is left, running or not collected.";
    }
}

TEST_F(Core, TheDesktopsOpenerAndKeyboardAreUsedOnlyWhereTheyAre)
{
    EXPECT_TRUE(TShellAPI::ShellCmd(&owner, WriteFile("notes.txt", "x").native()));
    EXPECT_EQ(AwaitArgumentsOf("xdg-open"), Arguments{Path("notes.txt").native()});

    InstallProgram("xdg-open", 3); // What it says when no program opens that kind of file.
    EXPECT_FALSE(TShellAPI::ShellCmd(&owner, Path("notes.txt").native()));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("no program that opens"));

    InstallProgram("xdg-email", 3);
    EXPECT_FALSE(TLSTools::SendEMail(&owner, {.subject = "Hello"}));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("no mail program"));

    RemoveDesktopHelpers();
    EXPECT_FALSE(HasDesktopOpener() || HasDesktopMailer());
    EXPECT_FALSE(TLSTools::SendEMail(&owner, {.subject = "Hello"}));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("not available on this system"));
    EXPECT_FALSE(TShellAPI::ShellCmd(&owner, "https://example.org/"));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("not available on this system"));

    // The answer changes within one process, so it cannot be remembered from the first call.
    EXPECT_FALSE(OnScreenKeyboard());
    const fs::path keyboard = InstallProgram("florence");
    EXPECT_EQ(OnScreenKeyboard(), keyboard);
}

} // namespace
} // namespace tests
