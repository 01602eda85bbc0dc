/*
 * Plays a release server on the loopback address and checks what the program does with an offered
 * update: start it, refuse it, or end quietly. Offer fills the server's answers with a description
 * file and a setup, and Check runs the version check while a script acts as the user. Until the
 * first Offer the server answers 404 for everything. The server's handler and the tests share the
 * answers under a mutex, and two atomics let a test hold a download open.
 */
#include "controller/gui_prop.h"
#include "suite/installation.h"
#include "suite/machine.h"
#include "suite/settings/maintenance.h"
#include "support/safe.h"
#include "support/servers.h"

#include <QCryptographicHash>
#include <QDate>

namespace tests {
namespace {

// The script writes "started 42" beside itself, yet its own text holds only the unevaluated sum.
// Finding "started 42" in a file therefore proves that it ran, not merely that it was downloaded.
constexpr char kSetup[] = "#!/bin/sh\necho \"started $((6 * 7))\" > \"$0.ran\"\n";

std::string Md5Of(const char* text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toStdString();
}

class Update : public SafeFixture {
protected:
    Update()
    {
        SetMachine("update_address = " + m_server.Address("HTTP") + "/suite/latest/info.txt");
        Write(&owner, kUpdateInterval, 0);
    }

    /// A newer release with the right digest, unless `lines` say otherwise.
    void Offer(std::string_view lines = {}, std::string setupAnswer = HttpOk(kSetup))
    {
        std::map<std::string, std::string> values{{"ver", "9999"}, {"setup", "new setup.exe"}, {"md5", Md5Of(kSetup)}};
        // Splits at the first '=' only, so one call changes or adds one key: "md5=" empties the
        // digest, "msg=a" adds a message. Without '=' the defaults stand.
        if (const std::size_t equals = lines.find('='); equals != lines.npos)
            values[std::string(lines.substr(0, equals))] = lines.substr(equals + 1);
        std::string description = "[zez]\r\n";
        for (const auto& [key, value] : values)
            description += Format("%s=%s\r\n", key, value);
        const std::scoped_lock lock(m_mutex);
        // The setup lies one folder above the description, and the space in its name is requested
        // as %20.
        m_answers = {{"/suite/latest/info.txt", HttpOk(description)}, {"/suite/new%20setup.exe", setupAnswer}};
    }

    bool Check(const Script& script, bool explicitly = true, bool resetSilent = false)
    {
        return Run([&] { return TGUIProp(&owner).DoCheckForNewVersion(explicitly, resetSilent); }, script);
    }

    bool HasSetup() const { return Exists(TKorvexReg::ZEZGetKorvexUserPath() / "Update/SETUP.EXE"); }

    std::atomic<bool> stalls = false, stalling = false;

private:
    // These stand before m_server, so they are built before it and destroyed after it; its handler
    // uses them.
    std::mutex m_mutex;
    std::map<std::string, std::string> m_answers;
    const LoopbackServer m_server = HttpServer([this](const std::string& path) {
        // Waits before taking the mutex, so a held download does not block Offer or other
        // requests.
        if (stalls && path.ends_with(".exe")) {
            stalling = true;
            stalls.wait(true);
        }
        const std::scoped_lock lock(m_mutex);
        return m_answers.contains(path) ? m_answers[path] : "HTTP/1.1 404 Not Found\r\n\r\n";
    });
};

TEST_F(Update, ANewerReleaseWithTheRightDigestTakesOver)
{
    // The process ends, so this runs in another, whose temporary home lies inside ours.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path formerTemp = fs::temp_directory_path();
    setenv("TMPDIR", home.c_str(), 1);
    Offer("msg=<b>New</b>^things");
    // A failed expectation in the child process would not reach the parent, so a wrong message
    // ends it with code 1. The '^' in the message must arrive as a line break.
    const auto accept = [](User& user) {
        user.Answer("btnJa");
        if (user.Dismiss() != "<b>New</b>\nthings")
            std::_Exit(1);
    };
    EXPECT_EXIT(Check(accept), testing::ExitedWithCode(0), "");
    setenv("TMPDIR", formerTemp.c_str(), 1);
    Run([] {},
        [&](User& user) { user.AwaitThat("the setup", [&] { return !FilesContaining("started 42").empty(); }); });
}

TEST_F(Update, WhatAnotherWindowHoldsBackIsWrittenBeforeTheSetupStarts)
{
    const fs::path safe = Path("safe.xml");
    MakeSafe(safe, {});
    const auto cred = Open(safe);
    TKeyMgmt::SetSafeXMLCacheWriteStatus(&owner, true, safe);
    ASSERT_TRUE(Put(cred, "Home/Mail", "held"));

    constexpr char noProgram[] = "This cannot be started, so the process lives on.";
    // The digest fits the text, so the check gets past it and fails only on starting the file.
    Offer("md5=" + Md5Of(noProgram), HttpOk(noProgram));
    EXPECT_FALSE(Check([](User& user) {
        user.Answer("btnJa");
        EXPECT_THAT(user.Dismiss(), HasSubstr("Exec format"));
    }));
    EXPECT_EQ(PasswordsIn(safe), (Passwords{{"Home/Mail", "held"}}));
}

TEST_F(Update, NothingStartsAfterAWrongDigestABrokenTransferOrAHostileName)
{
    // A wrong digest, an empty one, an answer cut to 80 bytes, and a name that climbs through
    // "x/.." to the served file.
    const std::pair<const char*, std::string> cases[] = {
        {"md5=00000000000000000000000000000000", HttpOk(kSetup)},
        {"md5=", HttpOk(kSetup)},
        {"", HttpOk(kSetup).substr(0, 80)},
        {"setup=x/../new setup.exe", HttpOk(kSetup)},
    };
    for (const auto& [line, answer] : cases) {
        Offer(line, answer);
        EXPECT_FALSE(Check([](User& user) {
            user.Answer("btnJa");
            EXPECT_THAT(user.Dismiss(), HasSubstr("PROGRAMUPDATE FAILED!"));
        })) << line;
        EXPECT_FALSE(HasSetup());
    }
}

TEST_F(Update, EndsQuietlyWhenThereIsNothingToInstallOrTheUserCancels)
{
    const auto toldOfNone = [](User& user) { EXPECT_THAT(user.Dismiss(), HasSubstr("No update")); };
    EXPECT_TRUE(Check(toldOfNone));
    Offer(Format("ver=%d", FLS_GETJUXVER()));
    EXPECT_TRUE(Check(toldOfNone));

    for (const char* line : {"setup=", "msg=***$1000006$***"}) {
        Offer(line);
        EXPECT_TRUE(Check([](User& user) { user.Answer("btnJa"); })) << line;
    }
    Offer("msg=Not for you ***$1000001$***");
    EXPECT_TRUE(Check([](User& user) {
        user.Answer("btnJa");
        user.Dismiss();
    }));

    Offer();
    stalls = true;
    EXPECT_TRUE(Check([&](User& user) {
        user.Answer("btnJa");
        user.AwaitThat("the request", [&] { return stalling.load(); });
        user.Press("btnCancel");
    }));
    // The value must change before the notification, because the waiting handler looks at it again
    // and would otherwise go on waiting.
    stalls = false;
    stalls.notify_all();
    EXPECT_FALSE(HasSetup());
}

TEST_F(Update, TheAutomaticCheckAsksOnlyWhenDueAndEveryCallMovesTheDay)
{
    const QDate date = QDate::currentDate();
    // Counts months as 30 days and years as 360: day 15 of month 3 adds 90 + 15 = 105 to the
    // year's share.
    const int today = date.year() * 360 + date.month() * 30 + date.day();
    const struct {
        int last, interval;
        bool resetSilent, asks;
    } cases[] = {{0, 30, false, true}, {today - 31, 30, false, true},  {today - 28, 30, false, false},
                 {0, 0, false, false}, {today + 99, 30, false, false}, {0, 30, true, false}};
    // With an interval of 30, 31 days ago is due and 28 is not. An interval of 0, a last day in
    // the future or resetSilent keeps it from asking, but the day is written in each case.
    for (const auto& [last, interval, resetSilent, asks] : cases) {
        Write(&owner, kLastUpdateDay, last);
        Write(&owner, kUpdateInterval, interval);
        const Script decline = [](User& user) { EXPECT_THAT(user.Answer("btnNein"), HasSubstr("Check for updates?")); };
        EXPECT_TRUE(Check(asks ? decline : Script(), false, resetSilent));
        EXPECT_NEAR(Read(&owner, kLastUpdateDay), today, 1); // Midnight may pass.
    }
}

} // namespace
} // namespace tests
