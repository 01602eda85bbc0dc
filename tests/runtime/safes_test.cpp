/*
 * Changes an XML safe on disk through TKeyMgmt and then reads the file back. SetUp makes a new
 * safe with two entries; a test opens it for credentials, changes it and compares
 * PasswordsIn(file) with the expected map. Other processes join in through ChangeElsewhere or
 * fork, so what counts is the state on disk, not this process's cache.
 */
#include "suite/key_files.h"
#include "suite/machine.h"
#include "suite/sso.h"
#include "support/safe.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

namespace tests {
namespace {

class Safes : public SafeFixture {
protected:
    void SetUp() override { MakeSafe(file, {{"Home/Mail", "one"}, {"Work/Mail", "two"}}); }

    const fs::path file = Path("safe.xml");
};

TEST_F(Safes, PendingChangesAreMergedWithAnotherProgramsUnlessBothChangedTheSameEntry)
{
    const auto cred = Open(file);
    // From here on changes are held back; the call with false writes them and returns whether that
    // worked.
    TKeyMgmt::SetSafeXMLCacheWriteStatus(&owner, true, file);
    ASSERT_TRUE(Put(cred, "Home/Mail", "mine"));
    ChangeElsewhere(file, [&](const auto& other) { Put(other, "Work/Mail", "theirs"); });
    EXPECT_TRUE(TKeyMgmt::SetSafeXMLCacheWriteStatus(&owner, false, file));
    EXPECT_EQ(PasswordsIn(file), (Passwords{{"Home/Mail", "mine"}, {"Work/Mail", "theirs"}}));

    TKeyMgmt::SetSafeXMLCacheWriteStatus(&owner, true, file);
    ASSERT_TRUE(Put(cred, "Work/Mail", "mine"));
    ChangeElsewhere(file, [&](const auto& other) { Put(other, "Work/Mail", "theirs again"); });
    EXPECT_FALSE(TKeyMgmt::SetSafeXMLCacheWriteStatus(&owner, false, file));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("conflict"));
    EXPECT_EQ(PasswordsIn(file).at("Work/Mail"), "theirs again");
    TKeyMgmt::DiscardSafeXMLCache(file);
}

TEST_F(Safes, AMoveThatCannotBeWrittenIsTakenBack)
{
    const auto cred = Open(file);
    const auto source = TKeyMgmt::NewSafeStatus(&owner, "Home", "Mail").value();
    const auto target = TKeyMgmt::NewSafeStatus(&owner, "Home", "Post").value();
    {
        // Ends with the block, so that the next Put finds room on the disk again.
        const FullDisk full;
        EXPECT_FALSE(TKeyMgmt::ZEZCopySafeApplication(&owner, cred, source, target, Existing::Keep, true));
    }
    // A write that succeeds would also carry out anything left of the failed move, so a stray
    // Home/Post or a lost Home/Mail would show in the file.
    EXPECT_TRUE(Put(cred, "Work/Bank", "three"));
    EXPECT_EQ(PasswordsIn(file), (Passwords{{"Home/Mail", "one"}, {"Work/Bank", "three"}, {"Work/Mail", "two"}}));
}

TEST_F(Safes, AKillAtAnyMomentLeavesOneWholeState)
{
    const auto cred = Open(file);
    for (int round = 0; round < 20; ++round) {
        const bool held = round % 2 == 0;
        const pid_t writer = fork();
        // Only the child, where fork gave 0, enters this loop. It ends with the kill or a failed
        // write, and _exit keeps the child out of the parent's test code and cleanup.
        for (int number = 0; writer == 0; ++number) {
            const std::string password = std::to_string(number);
            TKeyMgmt::SetSafeXMLCacheWriteStatus(&owner, held, file);
            if (!Put(cred, "Pair/A", password) || !Put(cred, "Pair/B", password) ||
                !TKeyMgmt::SetSafeXMLCacheWriteStatus(&owner, false, file))
                _exit(1);
        }
        // The kill must hit a busy writer, so this waits for a change of the file. waitpid gives 0
        // while the child lives, so a child that gave up ends the wait.
        for (const std::string before = ReadFile(file); ReadFile(file) == before;)
            ASSERT_EQ(waitpid(writer, nullptr, WNOHANG), 0);
        usleep(round * 150);
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);

        const Passwords passwords = PasswordsIn(file);
        if (held) { // Otherwise each of the two is a write of its own.
            EXPECT_EQ(passwords.at("Pair/A"), passwords.at("Pair/B"));
        }
        // Round 0 is held, so Pair/A and Pair/B arrive together and every later round starts with
        // four entries.
        EXPECT_EQ(passwords.size(), 4);
        EXPECT_EQ(passwords.at("Home/Mail"), "one");
    }
}

TEST_F(Safes, WritersOfDifferentEntriesAllSucceed)
{
    constexpr int kWriters = 3;
    constexpr int kWrites = 300;
    const auto cred = Open(file);
    std::vector<pid_t> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.push_back(fork());
        if (writers.back() != 0)
            continue;
        int failed = 0;
        for (int number = 0; number < kWrites; ++number)
            failed += !Put(cred, Format("Writer%d/Entry%d", writer, number), std::to_string(number));
        // An exit status has eight bits: 256 failures would read as 0.
        _exit(std::min(failed, 255));
    }
    for (const pid_t writer : writers) {
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "writes failed";
    }
    const Passwords passwords = PasswordsIn(file);
    EXPECT_EQ(passwords.size(), 2 + kWriters * kWrites);
    for (int writer = 0; writer < kWriters; ++writer)
        EXPECT_EQ(passwords.at(Format("Writer%d/Entry%d", writer, kWrites - 1)), std::to_string(kWrites - 1));
}

TEST_F(Safes, DraftsThatAKillHasLeftAreWipedByTheNextOpeningAndSaving)
{
    const std::string sealed = ReadFile(file);
    // What a write leaves that a kill ends between naming its draft and renaming it.
    auto leaveDraft = [&, number = 0](const fs::path& target) mutable {
        WriteFile(target.parent_path() / Format(".~%s.%016d.tmp", target.filename().native(), ++number), sealed);
    };
    const auto drafts = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            if (entry.path().filename().native().starts_with(".~"))
                found.push_back(entry.path());
        // A directory is listed in no fixed order, while set_difference and the comparisons below
        // need one.
        std::ranges::sort(found);
        return found;
    };

    WriteFile(Path("other.xml"), "");
    leaveDraft(Path("other.xml"));
    // One of an earlier version, which did not name its file: only an old one is surely nobody's write.
    const fs::path unnamedOld = Path(".~0123456789ABCDEF.tmp"), unnamedNew = Path(".~FEDCBA9876543210.tmp");
    WriteFile(unnamedOld, sealed);
    WriteFile(unnamedNew, sealed);
    fs::last_write_time(unnamedOld, fs::file_time_type::clock::now() - std::chrono::hours(1));
    // What must outlast both the opening and the saving: the draft of other.xml and the new
    // unnamed one.
    const std::vector<fs::path> others = [&] {
        auto all = drafts();
        std::erase(all, unnamedOld);
        return all;
    }();

    leaveDraft(file);
    std::vector<fs::path> ofSafe;
    std::ranges::set_difference(drafts(), others, std::back_inserter(ofSafe));
    ASSERT_EQ(ofSafe.size(), 2);
    // The index is a bool: 1 if the first path is unnamedOld, else 0, which picks the safe's own
    // draft. The open stream keeps the data readable after the name is gone, so the test can see
    // what was left in it.
    std::ifstream stillOpen(ofSafe.at(ofSafe.at(0) == unnamedOld), std::ios::binary);
    const auto cred = Open(file);
    EXPECT_EQ(drafts(), others);
    const std::string left(std::istreambuf_iterator<char>(stillOpen), {});
    // The same length without 64 bytes from the middle: the content was overwritten and not just
    // unlinked.
    EXPECT_EQ(left.size(), sealed.size());
    EXPECT_THAT(left, Not(HasSubstr(sealed.substr(sealed.size() / 2, 64))));

    leaveDraft(file);
    ASSERT_TRUE(Put(cred, "Home/Mail", "changed"));
    EXPECT_EQ(drafts(), others);
    EXPECT_EQ(PasswordsIn(file).at("Home/Mail"), "changed");
}

TEST_F(Safes, StrikingAGroupFromTheOpenPartHidesNothingAndEntriesNeedTheKey)
{
    std::string text = ReadFile(file);
    const std::size_t group = text.find("<Group Name=\"Work\"");
    WriteFile(file, text.erase(group, text.find('\n', group) - group));
    EXPECT_EQ(PasswordsIn(file).at("Work/Mail"), "two");

    auto forged = Open(file);
    // One flipped bit makes a wrong key. It is tried with whatever is cached by now and again
    // after the reset, so a cache cannot stand in for the right key.
    forged.byKey[0] ^= 1;
    EXPECT_FALSE(TKeyMgmt::GetAllApplicationsFromSafeKeyFile(&owner, forged, "Home"));
    TKeyMgmt::ResetSafeKeyCache();
    EXPECT_FALSE(TKeyMgmt::GetAllApplicationsFromSafeKeyFile(&owner, forged, "Home"));
}

TEST_F(Safes, AnotherWindowsLockDoesNotCostThisOneItsEdit)
{
    const auto cred = Open(file);
    // Plays the other window's part: the cached keys are gone, and Put has to manage with the
    // credentials it is given.
    TKeyMgmt::ResetSafeKeyCache();
    EXPECT_TRUE(Put(cred, "Home/Mail", "mine"));
    EXPECT_EQ(PasswordsIn(file), (Passwords{{"Home/Mail", "mine"}, {"Work/Mail", "two"}}));
}

TEST_F(Safes, TheConfigurationGoesWithTheLastEntryOfItsName)
{
    const auto cred = Open(file);
    // The group is found whatever the case of its name. Work/Mail still uses the configuration,
    // which therefore stays until the second removal.
    ASSERT_TRUE(TKeyMgmt::ZEZRmvSafeAccount(&owner, cred, "home"));
    EXPECT_TRUE(TKeyMgmt::ZEZApplicationExistInSafeConfig(&owner, file, "Mail"));
    ASSERT_TRUE(TKeyMgmt::ZEZRmvSafeAccount(&owner, cred, "Work"));
    EXPECT_THAT(ReadFile(file), Not(HasSubstr("\"Mail\"")));
    EXPECT_THAT(PasswordsIn(file), IsEmpty());
}

TEST_F(Safes, StartingAnEntryInvolvesNoShell)
{
    InstallSuiteProgram("tool");
    const fs::path tool = TKorvexReg::ZEZGetKorvexRootPath() / "tool";
    // The quotes keep "a b" together, while the semicolon and $HOME arrive as plain text. A shell
    // would have run touch and filled in the directory.
    EXPECT_TRUE(TKeyMgmt::StartAndManageSSOJobs(&owner, tool.native() + " \"a b\" ;touch $HOME/x"));
    EXPECT_THAT(AwaitArgumentsOf("tool"), ElementsAre("a b", ";touch", "$HOME/x"));
    EXPECT_TRUE(TKeyMgmt::StartAndManageSSOJobs(&owner, "https://example.org/?a=1&b=2"));
    EXPECT_THAT(AwaitArgumentsOf("xdg-open"), ElementsAre("https://example.org/?a=1&b=2"));
    EXPECT_FALSE(TKeyMgmt::StartAndManageSSOJobs(&owner, " "));
}

} // namespace
} // namespace tests
