#include "logon_fixture.h"

#include "suite/locks.h"
#include "suite/passwords.h"
#include "suite/tags.h"
#include "suite/texts/cards.h"
#include "support/certificates.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace tests {
namespace {

class AccountChooser : public TokenFixture {
protected:
    AccountChooser()
    {
        for (DWORD index = 0; index < count; ++index)
            CopyText(list[index].szUserName, Format("user%d", index + 1));
    }

    ~AccountChooser() override { delete[] list; }

    auto Chooser(TIsCardInsert probe = [](void* self) { return static_cast<AccountChooser*>(self)->inserted.load(); })
    {
        const TOnNewAccount create = [](const char*, const char*, TLSPostLogon** accounts, DWORD* total, bool*,
                                        TLSGinaAccount*, bool, void*) {
            CopyText((*accounts)[*total - 1].szUserName, "new");
            return true;
        };
        return [=, this] {
            return LSDoInputLogonAccounts(&owner, nullptr, Path("key.imk").c_str(), "06AB", &list, &count, &selected,
                                          &timeOut, &abort, create, nullptr, probe, true, this);
        };
    }

    DWORD count = 3, timeOut = 5;
    TLSPostLogon* list = new TLSPostLogon[count + 1];
    int selected = 0;
    std::atomic<bool> inserted = true;
};

TEST_F(AccountChooser, CountsDownToItsDefault)
{
    for (const auto& [preselected, chosen] : {std::pair(2, 2), {0, 3}}) {
        selected = preselected;
        EXPECT_TRUE(Run(Chooser()));
        EXPECT_EQ(selected, chosen);
    }
}

TEST_F(AccountChooser, ClosesWhenTheCardIsPulled)
{
    owner.userConfig.bCardAlwaysPresent = false;
    timeOut = 60;
    EXPECT_FALSE(Run(Chooser(), [&](User& me) {
        me.Select("tvLogon", "user1/");
        EXPECT_FALSE(me.IsVisible("lTimer"));
        inserted = false;
    }));
    EXPECT_TRUE(abort);
}

TEST_F(AccountChooser, TheCallerHasTheNewListEvenAfterACancel)
{
    timeOut = 0;
    EXPECT_FALSE(Run(Chooser(), [](User& me) {
        me.Press("btnCreate");
        EXPECT_THAT(me.Rows("tvLogon"), ElementsAre("RFID token ID: {06AB}", "user1/", "user2/", "user3/", "new/"));
        me.Choose("cmbTimeOut", "35");
        me.Tick("chkbShowNext", false);
        me.Key(Qt::Key_Escape);
    }));
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(list[3].szUserName, "new");
    EXPECT_EQ(timeOut, 35);
    EXPECT_TRUE(Run(Chooser())); // It is skipped now.
}

TEST_F(AccountChooser, WithoutAProbeNothingLogsOn)
{
    timeOut = 1;
    EXPECT_FALSE(Run(Chooser(nullptr), [](User& me) {
        EXPECT_FALSE(me.IsVisible("btnOk"));
        me.AwaitThat("the time-out", [end = Clock::Now() + 3s] { return Clock::Now() > end; });
        me.Activate("tvLogon", "user1/");
        me.Press("btnCancel");
    }));
}

TEST_F(AccountChooser, OffersToDeleteOnlyWithAWayToDeleteAndACancelIsNoFailure)
{
    EXPECT_FALSE(Run(Chooser(), [](User& me) {
        me.Select("tvLogon", "user2/");
        EXPECT_FALSE(me.IsVisible("btnDelete"));
        EXPECT_TRUE(me.IsVisible("btnCreate"));
        me.Press("btnCancel");
    }));
    EXPECT_TRUE(abort);
    EXPECT_EQ(owner.errHandler.Get()->dwCode, TLSErrorRecord::kCancelled);
}

TEST_F(AccountChooser, AWindowPlacedOnALargerScreenComesBackIntoReach)
{
    TKorvexReg::ZEZSetWindowsRect(&owner, "LOGONACCOUNTS", {100, 100, 3000, 2000});
    timeOut = 0;
    EXPECT_TRUE(Run(Chooser(), [](User& me) {
        me.With<QWidget>("btnOk", [](QWidget& button) {
            const QRect onScreen(button.mapToGlobal(QPoint()), button.size());
            EXPECT_TRUE(button.screen()->availableGeometry().contains(onScreen));
        });
        me.Press("btnOk");
    }));
}

class CardKey : public TokenFixture {
protected:
    auto Dialog(bool bNew = false, DWORD size = 257)
    {
        return [=, this] { return LSDoInputSmartCard(&owner, nullptr, password, size, bNew, &abort, "Safe"); };
    }

    char password[257] = "oio";
};

TEST_F(CardKey, ReturnsTheSameKeyWhetherNewOrNot)
{
    EXPECT_TRUE(Run(Dialog(), [&](User& me) {
        me.AwaitText("lblStart", "\"Safe\"");
        me.Screenshot("card-key");
        Plug();
    }));
    const std::string key = password;
    EXPECT_EQ(key, TokenPassword());

    const GlobalLock singleSignOn = TLSSystem::SetGlobalSemaLock(kSsoReaderLock);
    EXPECT_TRUE(Run(Dialog(true)));
    EXPECT_EQ(password, key);
    EXPECT_FALSE(abort);
    EXPECT_EQ(owner.hOwnerWnd.load(), nullptr);
}

TEST_F(CardKey, GivesTheSingleSignOnSideTwoSecondsBeforeEachUseOfTheReader)
{
    Plug();
    const GlobalLock singleSignOn = TLSSystem::SetGlobalSemaLock(kSsoReaderLock);
    const auto start = Clock::Now();
    EXPECT_TRUE(Run(Dialog()));
    EXPECT_GE(Clock::Now() - start, 4s); // Before the probe that finds the token, and before its read.
    EXPECT_EQ(password, TokenPassword());
}

TEST_F(CardKey, ATokenPulledWhileItIsReadIsACancelWithoutError)
{
    Plug();
    std::optional<GlobalLock> singleSignOn = TLSSystem::SetGlobalSemaLock(kSsoReaderLock); // Slows the read down.
    EXPECT_TRUE(Run(Dialog(), [&](User& me) {
        me.AwaitText("lblStart", XLS_TXT_READINGSMARTCARD);
        Pull();
        singleSignOn.reset();
    }));
    EXPECT_TRUE(abort);
    EXPECT_EQ(ErrorText(&owner), "");
    EXPECT_STREQ(password, "oio");
    EXPECT_FALSE(TLSSystem::IsGlobalSemaLock(kCardLock));
}

TEST_F(CardKey, DecliningTheReaderChoiceEndsTheWait)
{
    Plug();
    ASSERT_TRUE(CreateToken(&owner, ReaderFolder("Another"), CardType::AnyChip));
    EXPECT_FALSE(Run(Dialog(true), [](User& me) {
        me.Await("GUIDlgListview");
        me.Press("btnCancel");
    }));
    EXPECT_TRUE(abort);
    EXPECT_STREQ(password, "oio");
}

TEST_F(CardKey, AReadThatFailsLeavesTheBufferAlone)
{
    Plug(CardType::Mifare);
    EXPECT_FALSE(Run(Dialog(false, 56)));
    Write(&owner, kCryptAllowMifare, false);
    EXPECT_FALSE(Run(Dialog()));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("Mifare - CardType ist not allowed!"));
    EXPECT_FALSE(abort);
    EXPECT_STREQ(password, "oio");
}

TEST_F(CardKey, ACancelKeepsTheBufferAndARecoveryTextReplacesIt)
{
    for (const bool bNew : {false, true}) {
        EXPECT_EQ(Run(Dialog(bNew),
                      [&](User& me) {
                          EXPECT_EQ(me.IsVisible("btnVavuraVU"), !bNew);
                          if (!bNew) {
                              me.Press("btnVavuraVU");
                              me.Await("GUIDlgPassword");
                              me.Press("btnCancel");
                          }
                          me.Await("GUIDlgDoSmartCard");
                          me.Press("btnCancel");
                      }),
                  !bNew);
        EXPECT_TRUE(abort);
        EXPECT_STREQ(password, "oio");
    }
    EXPECT_TRUE(Run(Dialog(), [](User& me) {
        me.Press("btnVavuraVU");
        me.Enter("edtPassword", "ABC123");
        me.Press("btnOk");
    }));
    EXPECT_FALSE(abort);
    EXPECT_STREQ(password, "ABC123");
}

TEST_F(CardKey, WithoutAnAllowedDeviceItWaitsForAnyAccessCard)
{
    for (const Option& kind :
         {kCryptAllowChipCard, kCryptAllowMemoryChip, kCryptAllowUsbStick, kCryptAllowCdRom, kCryptAllowRfid,
          kCryptAllowBluetooth, kCryptAllowAcos, kCryptAllowMifare, kCryptAllowDesfire})
        Write(&owner, kind, false);
    EXPECT_TRUE(Run(Dialog(), [](User& me) {
        me.AwaitText("lblInfo", "Waiting for aaccess card...");
        me.Press("btnCancel");
    }));
    EXPECT_TRUE(abort);
}

TEST_F(CardKey, EveryWindowAsksForTheSameDevicesAndOnlyForThoseThisSystemReads)
{
    for (const Option& kind :
         {kCryptAllowChipCard, kCryptAllowMemoryChip, kCryptAllowUsbStick, kCryptAllowCdRom, kCryptAllowRfid,
          kCryptAllowBluetooth, kCryptAllowAcos, kCryptAllowMifare, kCryptAllowDesfire, kLogonAllowCertCard,
          kLogonAllowAnyCard, kLogonAllowMemoryChip, kLogonAllowUsbStick, kLogonAllowCdRom, kLogonAllowRfid,
          kLogonAllowBluetooth, kLogonAllowAcos, kLogonAllowMifare, kLogonAllowDesfire})
        Write(&owner, kind, true);
    owner.userConfig.bAllowMemoryCard = true; // Logon offers memory cards only where the installation does.
    constexpr char kEverything[] = "Smart card, Chip card, Memory card, USB stick, CD or DVD...";
    Run(Dialog(), [&](User& me) {
        me.AwaitText("lblInfo", kEverything);
        EXPECT_EQ(me.Text("lblInfo"), kEverything);
        me.Press("btnCancel");
    });
    Run(Window(LS_OPT_TEST_ACCOUNT), [&](User& me) {
        me.AwaitText("lblStart", "Please insert");
        EXPECT_EQ(me.Text("lblInfo"), kEverything);
        me.Press("btnCancel");
    });
}

TEST_F(CardKey, TheSwitchHappensOnlyWhenItsTagFits)
{
    TKorvexReg::ZEZSetSymmSystem(&owner, SymmSystem::SmartCard);
    Run(Dialog(true, 14), [](User& me) {
        me.Press("btnChangeSymmSystem");
        me.Dismiss();
        me.Await("GUIDlgDoSmartCard");
        me.CloseWindow();
    });
    EXPECT_EQ(TKorvexReg::ZEZGetSymmSystem(&owner), SymmSystem::SmartCard);

    Run(Dialog(true, 15), [](User& me) {
        me.With<QWidget>("btnChangeSymmSystem",
                         [](QWidget& button) { EXPECT_EQ(button.toolTip(), "Use a password instead"); });
        me.Press("btnChangeSymmSystem");
    });
    EXPECT_STREQ(password, kKeySystemSwitchTag);
    EXPECT_TRUE(abort);
    EXPECT_EQ(TKorvexReg::ZEZGetSymmSystem(&owner), SymmSystem::Password);
}

class CredentialChooser : public TokenFixture {
protected:
    auto Dialog(bool bNew)
    {
        return [=, this] {
            return LSDoInputCredProvider(&owner, nullptr, password, sizeof password, pKind, bNew, &abort, "Safe",
                                         nullptr, nullptr, false, "KEYSAFE", "ENC_ALG_KEYSAFE");
        };
    }

    std::string Algorithm() { return Stored(Hive::User, "KEYSAFE", "ENC_ALG_KEYSAFE"); }

    char password[257] = {};
    DWORD kind = kCredentialPassword;
    DWORD* pKind = &kind;
};

TEST_F(CredentialChooser, WithoutAKindItAsksForAPassword)
{
    pKind = nullptr;
    EXPECT_TRUE(Run(Dialog(false), [](User& me) {
        EXPECT_THAT(me.Rows("lvCred"), ElementsAre("Password"));
        me.Type("typed");
        me.Screenshot("credential-password");
        me.Key(Qt::Key_Return);
    }));
    EXPECT_STREQ(password, "typed");
}

TEST_F(CredentialChooser, ARefusedNewPasswordIsAskedAgainAndNeverReturned)
{
    EXPECT_TRUE(Run(Dialog(true), [&](User& me) {
        me.Enter("edtSymmPasswordChange1", kPassword);
        me.Enter("edtSymmPasswordChange2", "a typo");
        me.Screenshot("credential-new");
        me.Press("btnOk");
        EXPECT_THAT(me.Dismiss(), HasSubstr("differ"));
        // Either entry may be the mistyped one, so OK alone confirms neither.
        me.AwaitText("edtSymmPasswordChange1", kPassword);
        EXPECT_EQ(me.Text("edtSymmPasswordChange2"), "");
        me.Press("btnOk");
        EXPECT_THAT(me.Dismiss(), HasSubstr("differ"));
        EXPECT_STREQ(password, "");
        me.Enter("edtSymmPasswordChange2", kPassword);
        me.Press("btnOk");
    }));
    EXPECT_STREQ(password, kPassword);
    EXPECT_FALSE(abort);
}

TEST_F(CredentialChooser, EnterConfirmsANewPasswordFromTheAlgorithms)
{
    EXPECT_TRUE(Run(Dialog(true), [](User& me) {
        me.Enter("edtSymmPasswordChange1", kPassword);
        me.Enter("edtSymmPasswordChange2", kPassword);
        me.Key("toolStripComboBoxPass", Qt::Key_Return);
    }));
    EXPECT_STREQ(password, kPassword);
    EXPECT_FALSE(abort);
}

TEST_F(CredentialChooser, TheCallersKindChangesOnlyWithWhatTheUserSaw)
{
    kind = kCredentialCertificate;
    EXPECT_FALSE(Run(Dialog(false), [](User& me) { me.Press("btnCancel"); }));
    EXPECT_EQ(kind, kCredentialCertificate);

    // No dialog: no kind.
    kind = 0;
    EXPECT_FALSE(Run([this] {
        return LSDoInputCredProvider(&owner, nullptr, nullptr, 0, pKind, true, &abort, "Safe", nullptr, nullptr, false,
                                     "KEYSAFE", "ENC_ALG_KEYSAFE");
    }));
    EXPECT_EQ(kind, 0u);
}

TEST_F(CredentialChooser, ANewTokenClosesItAndAnExistingOneWaitsForOk)
{
    Plug();
    EXPECT_TRUE(Run(Dialog(true), [&](User& me) {
        me.Select("lvCred", "Card or token");
        me.Screenshot("credential-token");
        me.Answer("btnJa");
        EXPECT_THAT(me.Dismiss(), HasSubstr(TokenPassword()));
    }));
    EXPECT_EQ(kind, kCredentialToken);
    EXPECT_EQ(password, TokenPassword());
    for (const HWND window : {owner.hOwnerWnd.load(), owner.hGaugeWnd.load(), owner.hAltGaugeWnd.load()})
        EXPECT_EQ(window, nullptr); // Given back.

    Pull();
    password[0] = '\0';
    WriteFile(TokenFile(), "damaged");
    EXPECT_TRUE(Run(Dialog(false), [&](User& me) {
        me.AwaitText("lblSymmTokenInfo", "is damaged");
        EXPECT_FALSE(me.IsVisible("btnOk"));
        PlugBack();
        me.Press("btnOk");
    }));
    EXPECT_EQ(password, TokenPassword());
}

TEST_F(CredentialChooser, WithTokensInSeveralReadersTheUserChoosesOne)
{
    Plug();
    ASSERT_TRUE(CreateToken(&owner, ReaderFolder("Another"), CardType::AnyChip));
    kind = kCredentialToken;
    EXPECT_TRUE(Run(Dialog(false), [&](User& me) {
        me.Await("GUIDlgListview");
        me.Select("lvInfo", "Reader");
        me.Press("btnOk");
        me.AwaitText("lblStart", XLS_INFO_CARD_READ);
        me.Press("btnOk");
    }));
    TLSSCard card(&owner);
    ASSERT_TRUE(card.IsSCardPresent("Reader"));
    EXPECT_EQ(password, card.GetSCardPassword().value().password.View());

    // Where only a token is asked for, declining to choose is a cancel.
    password[0] = '\0';
    EXPECT_FALSE(Run(Dialog(false), [](User& me) {
        me.Await("GUIDlgListview");
        me.Press("btnCancel");
    }));
    EXPECT_TRUE(abort);
    EXPECT_STREQ(password, "");

    // Beside other kinds, the token's page waits no more, until it is chosen again.
    EXPECT_TRUE(Run(Dialog(true), [&](User& me) {
        me.Select("lvCred", "Card or token");
        me.Await("GUIDlgListview");
        me.Press("btnCancel");
        me.AwaitText("lblStart", XLS_INFO_NO_READER_CHOSEN);
        EXPECT_THAT(me.Text("lblSymmTokenInfo"), HasSubstr("to be asked once more"));
        me.Select("lvCred", "Card or token");
        me.Await("GUIDlgListview");
        me.Select("lvInfo", "Another");
        me.Press("btnOk");
        me.Answer("btnNein");
    }));
    ASSERT_TRUE(card.IsSCardPresent("Another"));
    EXPECT_EQ(password, card.GetSCardPassword().value().password.View());
}

TEST_F(CredentialChooser, ACancelDuringAReadClosesWhenTheReadIsOverAndTakesNothing)
{
    Plug();
    kind = kCredentialToken;
    Clock::SetSpeed(1);
    const GlobalLock singleSignOn = TLSSystem::SetGlobalSemaLock(kSsoReaderLock); // Each use waits two seconds.
    EXPECT_FALSE(Run(Dialog(false), [&](User& me) {
        me.AwaitText("lblStart", XLS_TXT_READINGSMARTCARD);
        me.Press("btnCancel");
        EXPECT_TRUE(me.Sees("GUIDlgCredProvider"));
        me.AwaitGone("GUIDlgCredProvider");
    }));
    EXPECT_TRUE(abort);
    EXPECT_STREQ(password, "");
}

TEST_F(CredentialChooser, ATokenPulledInMidReadIsAwaitedAgainWithoutAnError)
{
    Plug();
    kind = kCredentialToken;
    std::optional<GlobalLock> singleSignOn = TLSSystem::SetGlobalSemaLock(kSsoReaderLock); // Slows the read down.
    EXPECT_TRUE(Run(Dialog(false), [&](User& me) {
        me.AwaitText("lblStart", XLS_TXT_READINGSMARTCARD);
        Pull();
        singleSignOn.reset();
        std::string next;
        me.AwaitThat("the end of the read", [&] {
            const QWidget* window = QApplication::activeWindow();
            const auto* start = window ? window->findChild<QLabel*>("lblStart") : nullptr;
            next = start ? start->text().toStdString() : XLS_TXT_READINGSMARTCARD;
            return next != XLS_TXT_READINGSMARTCARD;
        });
        EXPECT_THAT(next, HasSubstr("Please insert"));
        EXPECT_THAT(me.Text("lblSymmTokenInfo"), Not(HasSubstr("removed")));
        PlugBack();
        me.AwaitText("lblStart", XLS_INFO_CARD_READ);
        me.Press("btnOk");
    }));
    EXPECT_EQ(password, TokenPassword());
}

TEST_F(CredentialChooser, ACertificateIsTrueWithAbortAndMakesTheAlgorithmHybrid)
{
    AddOwnCertificate(&owner);
    CopyText(password, "left over");
    EXPECT_TRUE(Run(Dialog(true), [](User& me) {
        me.Select("lvCred", "Certificate");
        EXPECT_THAT(me.Rows("lvCert"), ElementsAre("Alice"));
        me.Screenshot("credential-certificate");
        me.Press("btnOk");
    }));
    EXPECT_EQ(kind, kCredentialCertificate);
    EXPECT_TRUE(abort);
    EXPECT_STREQ(password, "");
    EXPECT_EQ(Algorithm(), "HYBRID - AES (256 bit)");
}

TEST_F(CredentialChooser, ANewCredentialStartsOnTheKindOfTheStoredAlgorithm)
{
    for (const auto& [stored, given, page, kept] :
         {std::tuple("HYBRID - AES (256 bit)", kCredentialToken, "tsHybridCert", kCredentialCertificate),
          {"SYMM - AES (256 bit)", kCredentialCertificate, "tsSymmPasswordChange", kCredentialPassword},
          {"SYMM - AES (256 bit)", kCredentialToken, "tsSymmToken", kCredentialToken}}) {
        TKorvexReg::ZEZSetRegVal(&owner, Hive::User, "KEYSAFE", "ENC_ALG_KEYSAFE", stored);
        kind = given;
        EXPECT_FALSE(Run(Dialog(true), [&](User& me) {
            EXPECT_TRUE(me.IsVisible(page));
            me.Press("btnCancel");
        }));
        EXPECT_EQ(kind, kept);
        EXPECT_EQ(Algorithm(), stored);
    }
}

TEST_F(CredentialChooser, WithoutACertificateOkMakesOneAndStaysOpen)
{
    kind = kCredentialCertificate;
    EXPECT_FALSE(Run(Dialog(true), [](User& me) {
        EXPECT_EQ(me.Text("btnOk"), "C&reate");
        me.Press("btnOk");
        for (const char* form : {"GUIDlgSelfCert", "GUIDlgCertmgr"}) {
            me.Await(form);
            me.CloseWindow();
        }
        me.Await("GUIDlgCredProvider");
        me.Press("btnCancel");
    }));
    EXPECT_TRUE(abort);
}

TEST_F(CredentialChooser, FourEyesAreLeftToTheCaller)
{
    EXPECT_FALSE(Run(Dialog(true), [](User& me) { me.Choose("toolStripComboBoxPass", "4Eye"); }));
    EXPECT_THAT(Algorithm(), HasSubstr("4Eye-System"));
    EXPECT_FALSE(Run(Dialog(true)));
    EXPECT_TRUE(abort);
}

} // namespace
} // namespace tests
