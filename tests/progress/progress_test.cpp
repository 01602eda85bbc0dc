/*
 * Runs work behind the progress window while a script pauses, cancels or answers it, and checks
 * what reaches the user, the worker and the owner. Work either handles the object itself, from
 * creating it through InitGauge to open, reports, InitGauge to close and freeing it, or leaves
 * that to a Gauge in its scope. Work and script meet through atomics: the work pumps events until
 * the script lets it go. Where a script holds such a release in a Finally, the work is let go even
 * if the script ends early. Several tests end by checking that the owner has its windows,
 * callbacks and references back.
 */
#include "platform/widget_thread.h"
#include "platform/window.h"
#include "progress/gauge.h"
#include "progress/time_left.h"
#include "suite/machine.h"
#include "suite/scope.h"
#include "suite/settings/common.h"
#include "support/fixture.h"

namespace tests {
namespace {

using Progress = Fixture;

// A report of file `number` of `count`, with the same path each time; the fields not named here
// keep their defaults.
TLSUpdateData File(std::uint64_t number, std::uint64_t count)
{
    return {
        .qwFileNumber = number, .qwFileCount = count, .szSource = "/work/report.pdf", .dwUpdateType = UpdateType::File};
}

/// A window that draws progress itself.
struct AlternateGauge : QWidget, Window {
    AlternateGauge() : Window(this) {}
    // Keeps a copy of each record, so that tests can look through them after the messages have
    // gone.
    void Receive(const Message& message) override { received.push_back(*message.LSIPCGetMessage<TLSUpdateData>()); }

    std::vector<TLSUpdateData> received;
};

// Does nothing; the test needs its address to recognise the caller's callbacks.
void CallersInfo(const char*, bool, void*) {}

TEST_F(Progress, ACallerDrivesItFromWorkersThatArePausedAndCancelled)
{
    AlternateGauge callersWindow; // Only as the owner's window: the object is to open its own.
    owner.hOwnerWnd = callersWindow.Handle();
    // These stand in the owner before the progress object exists, and must be there unchanged
    // after it has been freed.
    const TLSProgressCallbacks callersCallbacks{CallersInfo, nullptr, &callersWindow};
    owner.callbacks = callersCallbacks;

    std::atomic<int> reports = 0;
    // True until the workers start, so that work which does not get that far fails the test as
    // well.
    std::atomic<bool> goesOnAfterCancel = true;
    const auto work = [&] {
        TfrmDlgProgress* progress = CreateFrmDlgProgressIFInstance(&owner, nullptr);
        TLSUpdateData record;
        bool abort = false;
        // The fourth argument, true, opens the gauge; false in the same place closes it below, and
        // by then `abort` tells of the user's cancel.
        ASSERT_TRUE(
            progress->InitGauge(&owner, nullptr, &record, true, kGaugeEncrypt, nullptr, &abort, nullptr, false, false));
        // The second thread copies the lambda and with it `step`, so the two workers share no
        // record.
        const auto report = [&, step = File(5, 10)] {
            // LSUpdate answers true while the work may go on. After the first refusal, one more
            // report must be refused too.
            while (progress->LSUpdate(&step, nullptr))
                ++reports;
            if (progress->LSUpdate(&step, nullptr))
                goesOnAfterCancel = true;
        };
        goesOnAfterCancel = false;
        // Two workers report at once: `second`, and the background thread itself. The jthread
        // joins at the end of its scope, so the background work ends only after both.
        RunInBackground([&] {
            const std::jthread second(report);
            report();
        });
        progress->InitGauge(&owner, nullptr, &record, false, kGaugeEncrypt, nullptr, &abort, nullptr, false, false);
        EXPECT_TRUE(abort);
        EXPECT_TRUE(FreeFrmDlgProgressIFInstance(progress));
    };
    Run(work, [&](User& me) {
        me.AwaitText("lblInfo", "File 5 of 10: report.pdf");
        EXPECT_EQ(me.Value("m_pbAll"), 50);
        me.Screenshot("progress");

        me.Press("btnPause");
        const int atPause = reports;
        // Long enough for workers that are not held to add far more than the two reports allowed.
        std::this_thread::sleep_for(100ms);
        EXPECT_LE(reports, atPause + 2); // Each worker may have been past the gate.
        me.Press("btnPause");
        me.AwaitThat("more reports", [&] { return reports > atPause + 10; });
        me.Press("btnCancel");
    });
    EXPECT_FALSE(goesOnAfterCancel);
    EXPECT_TRUE(owner.bGlobalAbort);
    EXPECT_EQ(owner.hOwnerWnd, callersWindow.Handle());
    EXPECT_EQ(owner.hGaugeWnd, nullptr);
    EXPECT_EQ(owner.callbacks, callersCallbacks);
    // AddRef returns the new count: the owner's first reference and this one make 2.
    EXPECT_EQ(owner.AddRef(), 2) << "The object has kept a reference on the owner.";
}

TEST_F(Progress, PauseAlsoHoldsAnEngineThatReportsOnlyItsSteps)
{
    std::atomic<int> steps = 0;
    const auto work = [&] {
        Gauge gauge(&owner, kGaugeWipeFiles);
        RunInBackground([&] {
            TLSUpdateData step{.dwUpdateType = UpdateType::SubOperation,
                               .bShowCurrent = true,
                               .qwCurrentOperation = 1,
                               .qwOperationCount = 1000};
            // OnLSGaugeInt answers the other way round from LSUpdate: true means aborted.
            while (!gauge.Progress().OnLSGaugeInt(&step, nullptr))
                ++steps;
        });
    };
    Run(work, [&](User& me) {
        me.AwaitThat("steps", [&] { return steps > 10; });
        me.Press("btnPause");
        const int atPause = steps;
        std::this_thread::sleep_for(100ms);
        // One worker here, so at most one step can have slipped past the gate.
        EXPECT_LE(steps, atPause + 1);
        me.Press("btnPause");
        me.AwaitThat("more steps", [&] { return steps > atPause + 10; });
        me.Press("btnCancel");
    });
}

TEST_F(Progress, EveryOperationServesAWorkerThread)
{
    std::atomic<bool> errorSeen = false;
    const auto work = [&] {
        TfrmDlgProgress* progress = CreateFrmDlgProgressIFInstance(&owner, nullptr);
        TLSUpdateData record;
        bool abort = false;
        progress->InitGauge(&owner, nullptr, &record, true, kGaugeEncrypt, nullptr, &abort, nullptr, false, false);
        RunInBackground([&] {
            // The temporary jthread is joined at the end of this statement. The calls thus come
            // from a thread that neither created the object nor is the background thread, and the
            // object outlives them.
            std::jthread([&] {
                EXPECT_EQ(progress->AddRef(), 2);
                EXPECT_EQ(progress->Release(), 1);
                EXPECT_EQ(progress->GetLSOwner(), &owner);
                // From here the calls are checked by what they do to the window: after the info
                // line it is visible, StopAVI hides it, StartAVI shows it again.
                progress->OnLSInfoInt("Reading the key", true);
                EXPECT_TRUE(progress->IsVisible());
                EXPECT_FALSE(progress->IsAbort() || progress->IsCancel());
                EXPECT_TRUE(progress->BringCryptWindowToTop());
                EXPECT_TRUE(progress->StopAVI());
                EXPECT_FALSE(progress->IsVisible());
                EXPECT_TRUE(progress->StartAVI());
                EXPECT_TRUE(progress->IsVisible());
                EXPECT_TRUE(progress->DoInitProgress(7));
                EXPECT_FALSE(progress->DoInitProgress(99));

                TLSUpdateData within{.dwUpdateType = UpdateType::SubOperation,
                                     .bShowCurrent = true,
                                     .qwCurrentOperation = 1,
                                     .qwOperationCount = 4};
                EXPECT_FALSE(progress->OnLSGaugeInt(&within, nullptr)) << "Not aborted";
                TLSUpdateData step = File(1, 2);
                EXPECT_TRUE(progress->LSUpdate(&step, nullptr));
                // Only the creating thread opens and closes; another one may ask, and nothing happens.
                EXPECT_TRUE(progress->InitGauge(&owner, nullptr, &step, false, kGaugeEncrypt, nullptr, nullptr, nullptr,
                                                false, false));
                EXPECT_TRUE(progress->IsVisible());

                TLSUpdateData error{.szSource = "/work/broken.pdf",
                                    .szMessage = "The disk is full.",
                                    .dwUpdateType = UpdateType::Error};
                EXPECT_TRUE(progress->ShowLSCryptError(&error));
                // Waits at most 1000 x 10 ms = 10 s for the script to dismiss the error, so that
                // the signature comes after it and a script that fails does not hold the thread
                // for good.
                for (int wait = 0; wait < 1000 && !errorSeen; ++wait)
                    std::this_thread::sleep_for(10ms);

                // The record holds just a pointer to the signer, which therefore stays in scope
                // until the last of these calls.
                TCertInfoRec signer{.szSubject = "Stranger"};
                TLSUpdateData signature{
                    .szSource = "/work/report.pdf.sgn", .dwUpdateType = UpdateType::Signature, .pCertInfo = &signer};
                EXPECT_TRUE(progress->ShowLSSigInfo(&signature));
                // Starts as true, so that the false below must have been written by the call.
                bool stopped = true;
                EXPECT_TRUE(progress->LSShowSigInfo(&stopped));
                EXPECT_FALSE(stopped);
            });
        });
        progress->InitGauge(&owner, nullptr, &record, false, kGaugeEncrypt, nullptr, &abort, nullptr, false, false);
        // Nobody has cancelled, so closing leaves the flag false, unlike in the cancelled run.
        EXPECT_FALSE(abort);
        EXPECT_TRUE(FreeFrmDlgProgressIFInstance(progress));
    };
    Run(work, [&](User& me) {
        EXPECT_THAT(me.Dismiss(), HasSubstr("broken.pdf"));
        // Lets the worker go on to the signature; until then it waits in its loop.
        errorSeen = true;
        me.Await("GUIDlgSigInfo");
        EXPECT_THAT(me.Rows("lvSigInfo", 1), ElementsAre("Stranger"));
        me.CloseWindow();
        me.AwaitGone("GUIDlgProgress");
    });
}

TEST_F(Progress, EveryErrorOfAWorkerIsShown)
{
    Write(&owner, kProgressUpdateStatus, 5);
    std::atomic<bool> read = false;
    const auto work = [&] {
        // The setting of 5 and fastMode thin out the reports of files; errors must pass all the
        // same.
        Gauge gauge(&owner, kGaugeEncrypt, {.fastMode = true});
        RunInBackground([&] {
            for (const char* file : {"/work/first.pdf", "/work/second.pdf"}) {
                // This record lives for one turn of the loop, and the second error follows the
                // first; both must still reach the user.
                TLSUpdateData error{.szMessage = "The disk is full.", .dwUpdateType = UpdateType::Error};
                CopyText(error.szSource, file);
                gauge.Progress().LSUpdate(&error, nullptr);
            }
            // Keeps the gauge open until the script has read both messages.
            PumpUntil([&] { return read.load(); });
        });
    };
    Run(work, [&](User& me) {
        const Finally release([&] { read = true; });
        EXPECT_THAT(me.Dismiss(), testing::AllOf(HasSubstr("first.pdf"), HasSubstr("The disk is full.")));
        EXPECT_THAT(me.Dismiss(), HasSubstr("second.pdf"));
    });
}

TEST_F(Progress, WorkThatIgnoresACancelCanBeEndedAfterThirtySeconds)
{
    // On a clock a hundred times as fast, the thirty seconds pass in 0.3.
    Clock::SetSpeed(100);
    owner.bFromExplorer = true; // Otherwise a yes would end this very process.
    std::atomic<bool> released = false;
    const auto work = [&] {
        Gauge gauge(&owner, kGaugeEncrypt);
        gauge.Step(1, 2, "/work/stuck.pdf");
        // The work looks at `released` alone and not at the gauge, and so ignores the cancel.
        PumpUntil([&] { return released.load(); });
    };
    Run(work, [&](User& me) {
        const Finally release([&] { released = true; });
        me.AwaitText("lblInfo", "stuck.pdf");
        const Milliseconds start = Clock::Now();
        me.Press("btnCancel");
        EXPECT_THAT(me.Title(), testing::StartsWith("Cancelling…"));
        me.AwaitText("btnCancel", "End task");
        // Measured on the same fast clock; 25 leaves some room below the thirty seconds.
        EXPECT_GE(Clock::Now() - start, 25s);
        EXPECT_THAT(me.Title(), testing::StartsWith("Cancelling…")) << "The work has not ended yet.";
        me.Press("btnCancel");
        // A no keeps the window open and the cancel pending, so the title goes on saying that the
        // work is being cancelled.
        EXPECT_THAT(me.Answer("btnNein"), HasSubstr("still running"));
        EXPECT_TRUE(me.Sees("GUIDlgProgress"));
        EXPECT_THAT(me.Title(), testing::StartsWith("Cancelling…"));

        // After a no the way is the same again: cancel, wait for "End task", press it.
        me.Press("btnCancel");
        me.AwaitText("btnCancel", "End task");
        me.Press("btnCancel");
        me.Answer("btnJa");
        // `released` is still false here, so the window goes although the work has not returned.
        me.AwaitGone("GUIDlgProgress");
    });
}

TEST_F(Progress, ALongInfoLineIsCutAndFolderPathsAreShortened)
{
    const fs::path deep = Path(std::string(40, 'd')) / std::string(40, 'e');
    fs::create_directories(deep);
    std::atomic<int> seen = 0;
    const auto work = [&] {
        Gauge gauge(&owner, kGaugeCopy);
        // 72 characters, of which the first 70 are shown, followed by dots.
        gauge.Say(std::string(70, 'x') + "yz");
        // `seen` counts the script's steps: at 1 the paths may follow, at 2 the gauge may close.
        // The script's Finally sets 2, which satisfies both waits if the script ends early.
        PumpUntil([&] { return seen > 0; });
        gauge.Step(2, 3, (deep / "file").native(), "/missing/" + std::string(70, 't') + "/file");
        PumpUntil([&] { return seen > 1; });
    };
    Run(work, [&](User& me) {
        const Finally release([&] { seen = 2; });
        me.AwaitText("lblInfo", std::string(70, 'x') + "...");
        EXPECT_EQ(me.Text("lblInfo"), std::string(70, 'x') + "...");
        seen = 1;
        me.AwaitText("lblInfo", "File 2 of 3: file");
        const std::string from = me.Text("lblInfoFrom");
        // 64 characters in all: the first 3 of the path, 3 dots and its last 58, which take in the
        // whole folder name of 40 e's.
        EXPECT_EQ(Qs(from).size(), 64);
        EXPECT_EQ(from.substr(0, 6), deep.native().substr(0, 3) + "...");
        EXPECT_THAT(from, testing::EndsWith(std::string(40, 'e')));
        // This one has 9 + 70 = 79 characters, more than the 64 above, and is still shown whole.
        EXPECT_EQ(me.Text("lblInfoTo"), "/missing/" + std::string(70, 't'))
            << "Only a folder that exists is shortened.";
    });
}

TEST_F(Progress, TheWindowTakesOnlyTheMessagesItKnows)
{
    std::atomic<bool> done = false;
    const auto work = [&] {
        Gauge gauge(&owner, kGaugeCopy);
        gauge.Step(1, 4, "/work/first.pdf");
        PumpUntil([&] { return done.load(); });
    };
    Run(work, [&](User& me) {
        const Finally release([&] { done = true; });
        me.AwaitText("lblInfo", "first.pdf");
        const HWND gauge = owner.hGaugeWnd;
        // True means here that the message was delivered, not that it was used: had it been, the
        // label would read "File 2 of 4".
        for (const DWORD unknown : {2, 3, 9})
            EXPECT_TRUE(TLSTools::LSIPCPutMessage(gauge, File(2, 4), unknown, Delivery::Sent));
        EXPECT_TRUE(TLSTools::LSIPCPutMessage(gauge, TLSFilAttr(), 0, Delivery::Sent))
            << "A size of no progress record";
        std::this_thread::sleep_for(100ms); // Two turns of the window's drawing.
        EXPECT_THAT(me.Text("lblInfo"), HasSubstr("File 1 of 4"));

        // The window still listens: the same kind of record gets through with code 1.
        EXPECT_TRUE(TLSTools::LSIPCPutMessage(gauge, File(3, 4), 1, Delivery::Sent));
        me.AwaitText("lblInfo", "File 3 of 4");
    });
}

TEST_F(Progress, AnAbortSeenInAReportOfAnotherProgramHoldsForTheWholeRun)
{
    for (const DWORD subCode : {LS_DEF_PROGRESS_ONGAUGE, LS_DEF_PROGRESS_ONSUBGAUGE}) {
        std::atomic<bool> reported = false, aborted = false;
        const auto work = [&] {
            Gauge gauge(&owner, kGaugeCopy);
            gauge.Step(1, 4, "/work/first.pdf");
            PumpUntil([&] { return reported.load(); });
            // Read after the script has cleared the global flag, so the answer comes from what the
            // gauge has remembered.
            aborted = gauge.Aborted();
        };
        Run(work, [&](User& me) {
            const Finally release([&] { reported = true; });
            me.AwaitText("lblInfo", "first.pdf");
            owner.bGlobalAbort = true; // Another window has been cancelled...
            EXPECT_TRUE(TLSTools::LSIPCPutMessage(owner.hGaugeWnd, File(2, 4), subCode, Delivery::Sent));
            owner.bGlobalAbort = false; // ...and the next gauge to open clears the flag.
        });
        // The flag was up while either report was delivered, but the abort sticks for ONSUBGAUGE
        // alone; after ONGAUGE the run is not aborted.
        EXPECT_EQ(aborted, subCode == LS_DEF_PROGRESS_ONSUBGAUGE) << subCode;
    }
}

TEST_F(Progress, AnInstalledAnimationStandsAsABusyBarAndWithoutOneTheBarsShow)
{
    // The gauge's code, its file, and whether the file is there. The first two cases differ in the
    // last alone, so a different display comes from the file.
    const std::tuple<GaugeCode, const char*, bool> cases[] = {{kGaugeCopy, "anywork.avi", false},
                                                              {kGaugeCopy, "anywork.avi", true},
                                                              {kGaugeEncrypt, "secureenc.avi", true},
                                                              {kGaugeWait, "Kreis.avi", true}};
    for (const auto& [code, file, installed] : cases) {
        SCOPED_TRACE(file);
        // What is written to it is no real animation; that the file exists is what switches the
        // display.
        const fs::path animation = TKorvexReg::ZEZGetKorvexRootPath() / file;
        if (installed)
            WriteFile(animation, "RIFF");
        else
            fs::remove(animation);
        std::atomic<bool> done = false;
        const auto work = [&, code = code] {
            Gauge gauge(&owner, code);
            gauge.Step(1, 2, "/work/report.pdf");
            PumpUntil([&] { return done.load(); });
        };
        // Encryption has no animation of its own: its bars show once the files are counted.
        const bool busy = installed && code != kGaugeEncrypt;
        Run(work, [&](User& me) {
            const Finally release([&] { done = true; });
            me.AwaitText("lblInfo", "report.pdf");
            EXPECT_EQ(me.IsVisible("cgProgressAnimate"), busy);
            EXPECT_EQ(me.IsVisible("m_pbAll"), !busy);
        });
        fs::remove(animation);
    }
}

TEST_F(Progress, AnyReportBringsBackAGaugeThatWasHidden)
{
    const auto work = [&] {
        Gauge gauge(&owner, kGaugeCopy);
        TfrmDlgProgress& progress = gauge.Progress();
        TLSUpdateData status{.szMessage = "Reading the index", .dwUpdateType = UpdateType::Status};
        // Three kinds of report: a step within a file, a status text and a file. Each starts from
        // a gauge hidden by StopAVI, answers true to go on, and must leave the gauge visible.
        for (const auto& report : std::initializer_list<std::function<bool()>>{
                 [&] { return gauge.Within(1, 4); }, [&] { return progress.LSUpdate(&status, nullptr); },
                 [&] { return gauge.Step(1, 2, "/work/report.pdf"); }}) {
            EXPECT_TRUE(progress.StopAVI());
            EXPECT_FALSE(progress.IsVisible());
            EXPECT_TRUE(report());
            EXPECT_TRUE(progress.IsVisible());
        }
    };
    Run(work);
}

TEST_F(Progress, TheOwnerDecidesWhetherTheGaugeShowsAndTakesOrders)
{
    // Quiet: the user watches but may not steer, and errors are left to the caller. System user: no buttons either.
    for (std::atomic<bool> TLSOwner::*flag : {&TLSOwner::bQuietProgress, &TLSOwner::bSystemUser}) {
        // The pointer to member lets one body test both flags. Each is cleared at the end of its
        // turn, so the two are not up together.
        owner.*flag = true;
        std::atomic<bool> done = false;
        const auto work = [&] {
            Gauge gauge(&owner, kGaugeCopy);
            TLSUpdateData error{.szSource = "/work/broken.pdf", .dwUpdateType = UpdateType::Error};
            // Sent in the quiet case alone. No message box may open for it: the script dismisses
            // none and goes straight on to the file.
            if (owner.bQuietProgress)
                gauge.Progress().LSUpdate(&error, nullptr);
            gauge.Step(2, 4, "/work/report.pdf");
            PumpUntil([&] { return done.load(); });
        };
        Run(work, [&](User& me) {
            const Finally release([&] { done = true; });
            me.AwaitText("lblInfo", "report.pdf");
            EXPECT_FALSE(me.IsVisible("btnCancel") || me.IsVisible("btnPause"));
        });
        owner.*flag = false;
    }

    owner.bSystemContext = true;
    Run([&] {
        Gauge gauge(&owner, kGaugeCopy);
        // In the system context the work still gets its true to go on, though there is no window.
        EXPECT_TRUE(gauge.Step(1, 4, "/work/report.pdf"));
        EXPECT_FALSE(gauge.Progress().IsVisible());
        EXPECT_THAT(DescribeWindows(), Not(HasSubstr("GUIDlgProgress")));
    });
}

TEST_F(Progress, NestedObjectsGiveTheCallbacksBackInAnyOrder)
{
    // Each new object puts itself into owner.callbacks and has to give back what it replaced, so
    // the three form a chain: none, outer, middle, inner.
    TfrmDlgProgress* outer = CreateFrmDlgProgressIFInstance(&owner, nullptr);
    TfrmDlgProgress* middle = CreateFrmDlgProgressIFInstance(&owner, nullptr);
    TfrmDlgProgress* inner = CreateFrmDlgProgressIFInstance(&owner, nullptr);
    // Taken out of the middle of the chain: the current callbacks stay inner's, and when inner
    // goes they must pass over the freed middle to outer.
    EXPECT_TRUE(FreeFrmDlgProgressIFInstance(middle));
    EXPECT_EQ(owner.callbacks.pvContext, inner);
    inner->Release();
    EXPECT_EQ(owner.callbacks.pvContext, outer);

    TLSUpdateData record;
    // 4711 is no gauge code: opening is refused, and no window appears.
    EXPECT_FALSE(outer->InitGauge(&owner, nullptr, &record, true, 4711, nullptr, nullptr, nullptr, false, false));
    EXPECT_FALSE(outer->IsVisible());
    outer->Release();
    EXPECT_EQ(owner.callbacks, TLSProgressCallbacks());
    // 2 again: the three objects have given back their references on the owner.
    EXPECT_EQ(owner.AddRef(), 2);
}

TEST_F(Progress, TheThrottleDropsFilesButNeverErrorsOrSignatures)
{
    AlternateGauge window;
    // Brings the reports to this window too, where they show what passes the throttle.
    owner.hAltGaugeWnd = window.Handle();
    Write(&owner, kProgressUpdateStatus, 5);
    // Declared outside the work: the signatures are shown when the gauge closes, after the thread
    // with the record has ended, and the record just points to the signer.
    TCertInfoRec signer{.szSubject = "Stranger"};
    const auto work = [&] {
        Gauge gauge(&owner, kGaugeWipeFiles, {.fastMode = true});
        // join() holds the opening thread without handling events, so no report here may wait for
        // that thread.
        std::jthread([&] {
            for (int number = 1; number <= 110; ++number)
                gauge.Step(number, 110, "file");
            // The record still holds the last step, which is why the error arrives with number
            // 110.
            gauge.record.dwUpdateType = UpdateType::Error;
            gauge.Update();
            TLSUpdateData signature{
                .szSource = "/work/report.pdf.sgn", .dwUpdateType = UpdateType::Signature, .pCertInfo = &signer};
            gauge.Progress().LSUpdate(&signature, nullptr);
        }).join();
    };
    // The signatures are shown when the gauge closes.
    Run(work, [](User& me) {
        EXPECT_THAT(me.Rows("lvSigInfo", 1), ElementsAre("Stranger"));
        me.CloseWindow();
    });
    std::vector<std::pair<UpdateType, int>> seen;
    for (const TLSUpdateData& record : window.received)
        seen.emplace_back(record.dwUpdateType, record.qwFileNumber);
    using enum UpdateType;
    // Of the 110 files, 6 and 107 come through. The error does too, although it follows at once;
    // the signature is not among these records, and shows in its own list.
    EXPECT_THAT(seen, ElementsAre(std::pair(Start, 0), std::pair(File, 6), std::pair(File, 107), std::pair(Error, 110),
                                  std::pair(Closed, 0)));
}

TEST_F(Progress, AWindowThatLagsGetsABoundedQueueEndingWithTheLatestReport)
{
    AlternateGauge window;
    // No events are handled during the loop, so the reports pile up; Lossy lets the queue drop
    // some instead of growing to 10,000.
    for (int number = 1; number <= 10'000; ++number)
        TLSTools::LSIPCPutMessage(window.Handle(), File(number, 10'000), 0, Delivery::Lossy);
    QCoreApplication::processEvents();
    // An ASSERT, because back() below needs at least one record.
    ASSERT_THAT(window.received.size(), testing::AllOf(testing::Gt(0), testing::Lt(100)));
    EXPECT_EQ(window.received.back().qwFileNumber, 10'000);
}

TEST_F(Progress, TimeLeftSurvivesZeroTimeAndZeroWork)
{
    TimeLeft left;
    // No time, nothing done and nothing to do must give an empty text, not a division by zero.
    EXPECT_EQ(left.Estimate(0s, 0, 0, 0), "");
    EXPECT_EQ(left.Estimate(1s, 1, 100, 1), "");
    // The same moment again: neither time nor work has moved on since the last call.
    EXPECT_EQ(left.Estimate(1s, 1, 100, 1), "");
    // 25 of 100 in 11 s is about 2.3 a second; the 75 left would take some 33 s, given as 30.
    EXPECT_EQ(left.Estimate(11s, 25, 100, 1), "30 seconds left...");
}

} // namespace
} // namespace tests
