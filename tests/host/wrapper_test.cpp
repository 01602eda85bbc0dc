#include "qexpgui/exports.h"
#include "qexpgui/wrapper.h"

#include "platform/widget_thread.h"
#include "platform/window.h"
#include "suite/loader.h"
#include "suite/locks.h"
#include "support/fixture.h"

#include <QWindow>

#include <unistd.h>

#include <fstream>

namespace tests {
namespace {

/// The captions of the wait overlays that this process has started and that still run.
std::vector<std::string> Overlays()
{
    std::vector<std::string> captions;
    for (const auto& process : fs::directory_iterator("/proc")) {
        std::ifstream stat(process.path() / "stat");
        std::string fields;
        std::getline(stat, fields);
        // The parent follows the name, which is in brackets and may hold anything, and the state.
        const auto afterName = fields.rfind(')');
        if (afterName == std::string::npos ||
            ParseNumber(Split(fields.substr(afterName + 2), ' ').at(1)) != std::int64_t{getpid()})
            continue;
        std::ifstream commandLine(process.path() / "cmdline");
        const std::vector<std::string> arguments =
            Split(std::string(std::istreambuf_iterator<char>(commandLine), {}), '\0');
        if (arguments.size() > 1 && arguments[0].ends_with("/wait-overlay"))
            captions.push_back(arguments[1]);
    }
    return captions;
}

bool WaitWindowShows()
{
    return !Overlays().empty();
}

void AwaitThat(std::string_view what, const std::function<bool()>& holds)
{
    const auto end = std::chrono::steady_clock::now() + 20s; // Real time: some tests speed the suite's clock up.
    PumpUntil([&] { return holds() || std::chrono::steady_clock::now() > end; });
    EXPECT_TRUE(holds()) << "Waited in vain for " << what;
}

/// A caller's own window.
struct HostWindow : QWidget, Window {
    HostWindow() : Window(this)
    {
        resize(300, 200);
        show();
    }
    void Receive(const Message&) override {}
};

class Wrapper : public Fixture {
protected:
    std::unique_ptr<TfrmDlgWrapper> wrapper{static_cast<TfrmDlgWrapper*>(LSDoGetWrapper(&owner, nullptr, nullptr))};
    DWORD handle = kWaitKeepShowing;
    bool ready = false;
};

TEST_F(Wrapper, ACopyOutlivesItsSourceAndTheOwnerIsGivenBack)
{
    EXPECT_TRUE(LSDoFreeWrapper(wrapper.get()));
    {
        TfrmDlgWrapper copy = *wrapper;
        wrapper.reset();
        EXPECT_EQ(Run([&] { return copy.DoInputYesNoAll(&owner, nullptr, "Copy", "Replace?", nullptr, nullptr); },
                      [](User& me) { me.Press("btnJaAlle"); }),
                  tag_TLSEvent::YesToAll);
    }
    EXPECT_EQ(owner.AddRef(), 2);
}

TEST_F(Wrapper, ItsDialogsSitAboveTheCallersWindowButNotItsPickers)
{
    HostWindow host;
    QWindow* above = nullptr;
    const Script lookAtTheAbout = [&](User& me) {
        me.With<QWidget>("btnWeiter",
                         [&](QWidget& button) { above = button.window()->windowHandle()->transientParent(); });
        me.CloseWindow();
    };
    EXPECT_TRUE(Run([&] { return wrapper->DoInputAbout(&owner, host.Handle(), nullptr); }, lookAtTheAbout));
    EXPECT_EQ(above, host.windowHandle());
    EXPECT_EQ(owner.hOwnerWnd, nullptr);
    EXPECT_TRUE(Run([&] { return LSDoShowAbout(&owner, host.Handle(), nullptr); }, lookAtTheAbout));
    EXPECT_NE(above, host.windowHandle()) << "The flat export takes the owner's window, not the caller's.";

    TLSStringList names;
    bool abort = false;
    QWidget* pickerParent = &host;
    EXPECT_FALSE(Run([&] { return wrapper->DoLSAskSelectFiles(&owner, host.Handle(), &names, false, &abort, nullptr); },
                     [&](User& me) {
                         me.With<QWidget>("fileNameEdit",
                                          [&](QWidget& edit) { pickerParent = edit.window()->parentWidget(); });
                         me.CloseWindow();
                     }));
    EXPECT_EQ(pickerParent, nullptr);
    EXPECT_TRUE(abort);

    EXPECT_TRUE(wrapper->DoTestGUIWrapper(&owner));
    // No window may open: the call would then not return.
    EXPECT_FALSE(Run([&] {
        return wrapper->DoExecuteMainGUI(&owner, host.Handle(), nullptr, 0, false, 0, 0, 0, false, &abort, 0);
    }));
}

TEST_F(Wrapper, TheWaitWindowHoldsItsLockUntilItIsToldToClose)
{
    // This thread does not pump meanwhile: the call must not need it.
    std::jthread([&] {
        std::string caption = "Saving  the\nsettings";
        EXPECT_TRUE(wrapper->DoWaitDlg(&owner, nullptr, caption.c_str(), &handle, &ready));
        std::ranges::fill(caption, '#');
    }).join();
    EXPECT_THAT(Overlays(), ElementsAre("Saving the settings"));
    EXPECT_TRUE(TLSSystem::IsGlobalSemaLock("LS_WAITFRM"));
    const Milliseconds asked = Clock::Now();
    AwaitThat("the overlay to be drawn", [&] { return std::atomic_ref(ready).load(); });
    EXPECT_LT(Clock::Now() - asked, 4s) << "It was only set as the overlay timed out.";

    DWORD secondHandle = kWaitKeepShowing;
    bool secondReady = false;
    EXPECT_TRUE(wrapper->DoWaitDlg(&owner, nullptr, "Second", &secondHandle, &secondReady));
    EXPECT_THAT(Overlays(), ElementsAre("Saving the settings"));

    std::atomic_ref(handle).store(2);
    const Milliseconds told = Clock::Now();
    AwaitThat("the overlay to go", [] { return !TLSSystem::IsGlobalSemaLock("LS_WAITFRM"); });
    EXPECT_LT(Clock::Now() - told, 2s) << "It has only timed out.";
    EXPECT_THAT(Overlays(), IsEmpty());
}

TEST_F(Wrapper, AForgottenWaitWindowGoesByItself)
{
    Clock::SetSpeed(50);
    EXPECT_FALSE(wrapper->DoWaitDlg(&owner, nullptr, "Wait", nullptr, &ready));
    for (const char* caption : {"Wait", " ", ""}) {
        ready = false;
        EXPECT_TRUE(wrapper->DoWaitDlg(&owner, nullptr, caption, &handle, &ready));
        EXPECT_EQ(WaitWindowShows(), *caption == 'W') << "An empty caption shows nothing, and ends all the same.";
        AwaitThat("the end of the overlay", [] { return !TLSSystem::IsGlobalSemaLock("LS_WAITFRM"); });
        EXPECT_TRUE(std::atomic_ref(ready).load());
        EXPECT_FALSE(WaitWindowShows());
    }

    handle = 2; // Told before anything was shown: nothing is, and the caller need not wait.
    ready = false;
    EXPECT_TRUE(wrapper->DoWaitDlg(&owner, nullptr, "Wait", &handle, &ready));
    EXPECT_TRUE(ready);
    EXPECT_FALSE(WaitWindowShows() || TLSSystem::IsGlobalSemaLock("LS_WAITFRM"));
}

TEST_F(Wrapper, TheLoaderOpensAndClosesTheWaitWindow)
{
    for (const bool silent : {false, true, false}) {
        owner.bSilent = silent;
        EXPECT_TRUE(TKorvexDyn::DYN_DoWaitOpen(&owner) && TKorvexDyn::DYN_DoWaitOpen(&owner));
        EXPECT_EQ(Overlays().size(), silent ? 0u : 1u);
        TKorvexDyn::DYN_DoWaitClose(&owner);
        EXPECT_FALSE(WaitWindowShows() || TLSSystem::IsGlobalSemaLock("LS_WAITFRM"));
    }
}

TEST_F(Wrapper, TheWaitWindowShowsAfterALogonWindowOfTheProcesssOwner)
{
    constexpr DWORD kNoOption = 4; // The window closes at once.
    bool abort = false;
    Run([&] { return LSDoInputZEZLogon(nullptr, nullptr, kNoOption, &abort, nullptr); });
    EXPECT_TRUE(abort);
    const TLSOwner* process = GetLSOwnerHandle();
    EXPECT_TRUE(process->bAppRuns && process->bSessionRuns);

    EXPECT_TRUE(wrapper->DoWaitDlg(nullptr, nullptr, "Wait", &handle, &ready));
    AwaitThat("the overlay to be drawn", [&] { return std::atomic_ref(ready).load(); });
    EXPECT_THAT(Overlays(), ElementsAre("Wait")) << "It went at once.";
    std::atomic_ref(handle).store(2);
    EXPECT_TRUE(wrapper->DoWaitDlg(nullptr, nullptr, "Wait", &handle, &ready));
    EXPECT_FALSE(WaitWindowShows());
}

TEST_F(Wrapper, TheWaitWindowEndsWithTheSuite)
{
    for (std::atomic<bool>* flag : {&owner.bAppRuns, &owner.bSessionRuns}) {
        handle = kWaitKeepShowing;
        EXPECT_TRUE(wrapper->DoWaitDlg(&owner, nullptr, "Wait", &handle, &ready));
        EXPECT_TRUE(WaitWindowShows());
        *flag = false;
        AwaitThat("the overlay to go", [] { return !TLSSystem::IsGlobalSemaLock("LS_WAITFRM"); });
        EXPECT_FALSE(WaitWindowShows());
        *flag = true;
    }
}

} // namespace
} // namespace tests
