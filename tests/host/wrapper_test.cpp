#include "qexpgui/wrapper.h"

#include "platform/widget_thread.h"
#include "suite/loader.h"
#include "suite/locks.h"
#include "support/fixture.h"

namespace tests {
namespace {

bool WaitWindowShows()
{
    return DescribeWindows().find("WaitFrm") != std::string::npos;
}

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
    EXPECT_TRUE(wrapper->DoWaitDlg(&owner, nullptr, "Wait", &handle, &ready));
    EXPECT_TRUE(ready);
    PumpUntil([] { return !TLSSystem::IsGlobalSemaLock("LS_WAITFRM"); });
    EXPECT_FALSE(WaitWindowShows());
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
