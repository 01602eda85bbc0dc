#include "qexpgui/wrapper.h"

#include "platform/widget_thread.h"
#include "platform/window.h"
#include "suite/loader.h"
#include "suite/locks.h"
#include "support/fixture.h"

#include <QWindow>

namespace tests {
namespace {

bool WaitWindowShows()
{
    return DescribeWindows().find("WaitFrm") != std::string::npos;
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
        std::string caption = "Saving the settings";
        EXPECT_TRUE(wrapper->DoWaitDlg(&owner, nullptr, caption.c_str(), &handle, &ready));
        std::ranges::fill(caption, '#');
    }).join();
    PumpUntil([&] { return ready; });
    EXPECT_THAT(DescribeWindows(), HasSubstr("WaitFrm \"Saving the settings\""));
    EXPECT_TRUE(TLSSystem::IsGlobalSemaLock("LS_WAITFRM"));

    DWORD secondHandle = kWaitKeepShowing;
    bool secondReady = false;
    EXPECT_TRUE(wrapper->DoWaitDlg(&owner, nullptr, "Second", &secondHandle, &secondReady));
    EXPECT_THAT(DescribeWindows(), Not(HasSubstr("Second")));

    handle = 2;
    const Milliseconds told = Clock::Now();
    PumpUntil([] { return !WaitWindowShows(); });
    EXPECT_LT(Clock::Now() - told, 4s) << "It has only timed out.";
    EXPECT_FALSE(TLSSystem::IsGlobalSemaLock("LS_WAITFRM"));
}

TEST_F(Wrapper, AForgottenWaitWindowGoesByItself)
{
    Clock::SetSpeed(50);
    EXPECT_FALSE(wrapper->DoWaitDlg(&owner, nullptr, "Wait", nullptr, &ready));
    for (const char* caption : {"Wait", ""}) {
        ready = false;
        EXPECT_TRUE(wrapper->DoWaitDlg(&owner, nullptr, caption, &handle, &ready));
        EXPECT_TRUE(ready);
        EXPECT_EQ(WaitWindowShows(), *caption != 0) << "An empty caption shows nothing, and ends all the same.";
        PumpUntil([] { return !TLSSystem::IsGlobalSemaLock("LS_WAITFRM"); });
        EXPECT_FALSE(WaitWindowShows());
    }
}

TEST_F(Wrapper, TheLoaderOpensAndClosesTheWaitWindow)
{
    for (const bool silent : {false, true, false}) {
        owner.bSilent = silent;
        EXPECT_TRUE(TKorvexDyn::DYN_DoWaitOpen(&owner) && TKorvexDyn::DYN_DoWaitOpen(&owner));
        EXPECT_EQ(WaitWindowShows(), !silent);
        TKorvexDyn::DYN_DoWaitClose(&owner);
        EXPECT_FALSE(WaitWindowShows() || TLSSystem::IsGlobalSemaLock("LS_WAITFRM"));
    }
}

} // namespace
} // namespace tests
