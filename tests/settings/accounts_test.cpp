#include "settings_fixture.h"

#include "logon/logon_fixture.h"
#include "suite/sso.h"

namespace tests {
namespace {

class LogonAccountsPage : public WithSettings<TokenFixture> {
protected:
    LogonAccountsPage()
    {
        Plug();
        Enrol();
    }

    static void SelectAccount(User& me)
    {
        me.With<ItemView>("tvLogonAccounts", [](ItemView& tree) { tree.Select(tree.At(0)->Children().at(0)); });
    }

    TLSLogonAccountProp StoredAccount()
    {
        const TLSPostLogon entry = TKeyMgmt::LogonLoadAccountsFromKeyFile(&owner, KeyFile()).value().at(0);
        TLSLogonAccountProp properties;
        CopyText(properties.szUserName, entry.szUserName);
        CopyText(properties.szDomain, entry.szDomain);
        EXPECT_TRUE(TKeyMgmt::LogonGetProperties(&owner, KeyFile(), properties, true));
        return properties;
    }
};

TEST_F(LogonAccountsPage, StoresTheAliasAndAPasswordThatDiffersOnlyInCase)
{
    OnPage(PageId::LogonAccounts, [&](User& me) {
        EXPECT_TRUE(me.IsEnabled("tbLogonRmvCard") && !me.IsEnabled("tbLogonRmvAccount"));
        SelectAccount(me);
        EXPECT_TRUE(!me.IsEnabled("tbLogonRmvCard") && me.IsEnabled("tbLogonRmvAccount"));
        EXPECT_EQ(me.Text("edtLogonAccountPass"), std::string(21, '*'));
        me.Enter("edtLogonAccountAlias", "blue card");
        me.Screenshot("settings-logon-account");
    });
    EXPECT_STREQ(StoredAccount().szTokenAlias, "blue card");
    EXPECT_STREQ(StoredAccount().account.szPassword, kPassword);

    OnPage(PageId::LogonAccounts, [&](User& me) {
        SelectAccount(me);
        me.Press("btnLogonAccountPass");
        me.AwaitText("edtLogonAccountPass", kPassword);
        me.Enter("edtLogonAccountPass", ToUpper(kPassword));
    });
    EXPECT_EQ(StoredAccount().account.szPassword, ToUpper(kPassword));
}

TEST_F(LogonAccountsPage, StoresNothingForAnAccountThatDidNotLoad)
{
    const std::string before = ReadFile(KeyFile());
    const fs::path keyFile = KeyFile();
    OnPage(PageId::LogonAccounts, [&](User& me) {
        WriteFile(keyFile, "damaged");
        SelectAccount(me);
        EXPECT_EQ(me.Text("edtLogonAccountUser"), "");
        EXPECT_FALSE(me.IsEnabled("edtLogonAccountAlias") || me.IsEnabled("btnLogonAccountPass"));
        WriteFile(keyFile, before);
    });
    EXPECT_EQ(ReadFile(keyFile), before);
}

TEST_F(LogonAccountsPage, DeleteRemovesTheSelectedAccount)
{
    const fs::path keyFile = KeyFile();
    OnPage(PageId::LogonAccounts, [&](User& me) {
        SelectAccount(me);
        me.Key("tvLogonAccounts", Qt::Key_Delete);
        me.Answer("btnJa");
        me.Answer("btnNein"); // The user stays.
    });
    EXPECT_THAT(TKeyMgmt::LogonLoadAccountsFromKeyFile(&owner, keyFile).value(), IsEmpty());
}

class SignOnPages : public WithSettings<TokenFixture> {
protected:
    SignOnPages()
    {
        owner.userConfig.bSingleSignOnCards = true;
        WriteFile(Config(), "[Mail]\nCaption = Inbox\n[Bank]\nCaption = Login\nTabs = 3\n[Secret]\nHidden = 1\n");
    }

    ~SignOnPages() override { TKeyMgmt::ResetSSOKeyCache(); }

    fs::path Config() { return TKorvexReg::GetSSOConfigFile(&owner); }
    fs::path Accounts() { return TKorvexReg::GetSSOKeyFile(&owner); }
    std::vector<TLSSingleSignOnINI> Applications()
    {
        return TKeyMgmt::ZEZLoadSingleSignOnConfig(&owner, Config()).value();
    }

    /// Gives "ann" an account for each of the two visible applications.
    void AddAccounts()
    {
        ASSERT_TRUE(Run(
            [&] {
                return std::ranges::all_of(Applications() | std::views::take(2), [&](const auto& application) {
                    return TKeyMgmt::ZEZAddSingleSignOnApplication(&owner, Accounts(), "ann", application,
                                                                   {.szUserName = "ann", .szPassword = "secret"});
                });
            },
            [](User& me) { EnterNewPassword(me, kNewPassword); }));
    }

    static void GivePassword(User& me)
    {
        me.Enter("edtPassword", kNewPassword);
        me.Press("btnOk");
    }

    /// The window forgets the key when it closes.
    void Unlock()
    {
        Run([&] { TKeyMgmt::GetAllCardNumbersFromSingleSignOnKeyFile(&owner, Accounts()); }, GivePassword);
    }

    TLSSingleSignOnStatus Status(std::string_view application)
    {
        const auto all = TKeyMgmt::GetAllApplicationsFromSingleSignOnKeyFile(&owner, Accounts(), "ann").value();
        return *std::ranges::find(all, application, [](const auto& status) { return FieldText(status.szDisplayName); });
    }
};

TEST_F(SignOnPages, EditedApplicationsAreSavedAndHiddenOnesKept)
{
    OnPage(PageId::SsoApplications, [](User& me) {
        EXPECT_THAT(me.Rows("lvSSOApplications"), ElementsAre("Mail", "Bank"));
        me.Enter("edtSSOCaption", "Outbox");
        me.Select("lvSSOApplications", "Bank");
        me.Choose("cmbSSOAlgorithm", "SendKeyboardEvent");
        me.Enter("edtSSOTab", "-"); // Half a number leaves the count alone.
        me.Screenshot("settings-sso-applications");
    });
    const auto applications = Applications();
    ASSERT_EQ(applications.size(), 3);
    EXPECT_STREQ(applications[0].szCaption, "Outbox");
    EXPECT_EQ(applications[1].dwSendMethod, SendMethod::KeyboardEvents);
    EXPECT_EQ(applications[1].iTabs, 3);

    WriteFile(Config(), "[Mail]\nthis line cannot be read\n");
    OnPage(PageId::SsoApplications, [](User& me) { EXPECT_THAT(me.Rows("lvSSOApplications"), IsEmpty()); });
    EXPECT_EQ(ReadFile(Config()), "[Mail]\nthis line cannot be read\n");
}

TEST_F(SignOnPages, AnAccountStoresWhatWasChangedAndNothingElse)
{
    AddAccounts();
    TLSSingleSignOnStatus unusual = Status("Bank");
    unusual.dwAccountState = SSOState(0);
    ASSERT_TRUE(TKeyMgmt::ZEZSetStatusSingleSignOn(&owner, Accounts(), unusual));

    OnPage(PageId::SsoAccounts, [](User& me) {
        EXPECT_FALSE(me.IsVisible("lblSSOReadOnly"));
        me.Select("tvSSOAccounts", "Mail");
        me.Enter("edtSSOUser", "");
        me.Enter("edtSSOAny", "at work");
        me.Enter("edtSSOAny2", "/usr/bin/mail");
        me.Press("btnSSOPasswortSichtbar");
        me.Enter("edtSSOLogonPass", "SECRET");
        me.Press("rbSSOUserInActive");
        me.Screenshot("settings-sso-account");
        me.Select("tvSSOAccounts", "Bank");
        EXPECT_TRUE(me.IsChecked("rbSSOUserLocked"));
        me.With<QLineEdit>("edtSSOLogonPass", [](QLineEdit& box) { EXPECT_EQ(box.echoMode(), QLineEdit::Password); });
    });
    Unlock();
    const TLSSingleSignOnStatus mail = Status("Mail");
    EXPECT_THAT((std::vector<std::string>{mail.szUserAlias, mail.szFreeText, mail.szExecute}),
                ElementsAre("ann", "at work", "/usr/bin/mail"));
    EXPECT_EQ(mail.dwAccountState, SSOState::Inactive);
    EXPECT_STREQ(TKeyMgmt::ZEZGetLogonSingleSignOn(&owner, Accounts(), mail).value().szPassword, "SECRET");
    EXPECT_EQ(Status("Bank").dwAccountState, SSOState(0));
}

TEST_F(SignOnPages, ACardNodeChangesTheStateOfItsOwnLevel)
{
    Plug();
    AddAccounts();
    OnPage(PageId::SsoCards, [](User& me) {
        me.Enter("edtSSOCardNumber", "Ann's card");
        me.Select("tvSSOCards", "ann");
        EXPECT_FALSE(me.IsEnabled("edtSSOCardNumber") || me.IsEnabled("tbSSOCardRmvCard"));
        me.Press("rbSSOCardLocked");
        me.Screenshot("settings-sso-card");
    });
    Unlock();
    const TLSSingleSignOnStatus mail = Status("Mail");
    EXPECT_STREQ(mail.szKeyNumber, "Ann's card");
    EXPECT_THAT((std::array{mail.dwCardState, mail.dwUserState, mail.dwAccountState}),
                ElementsAre(SSOState::Active, SSOState::Locked, SSOState::Active));
}

TEST_F(SignOnPages, DeleteRemovesOnlyTheSelectedNodeAndOnlyAfterAYes)
{
    Plug();
    AddAccounts();
    OnPage(PageId::SsoAccounts, [](User& me) {
        const auto remove = [&](const char* tree, const char* node, const char* answer) {
            me.Select(tree, node);
            me.Key(tree, Qt::Key_Delete);
            me.Answer(answer);
            ShownPage(me);
            return me.Rows(tree);
        };
        EXPECT_THAT(remove("tvSSOAccounts", "ann", "btnNein"), ElementsAre("ann", "Bank", "Mail"));
        EXPECT_THAT(remove("tvSSOAccounts", "Bank", "btnJa"), ElementsAre("ann", "Mail"));
        Open(me, PageId::SsoCards);
        const std::string card = me.Rows("tvSSOCards").at(0);
        EXPECT_THAT(remove("tvSSOCards", card.c_str(), "btnNein"), ElementsAre(card, "ann", "Mail"));
        EXPECT_THAT(remove("tvSSOCards", "ann", "btnJa"), Not(Contains("Mail")));
    });
}

TEST_F(SignOnPages, WithoutTheAdministrationCardTheAccountsAreReadOnly)
{
    Plug();
    AddAccounts();
    OnPage(PageId::SsoCards, [](User& me) { me.Press("btnSSOCardDefineAdmCard"); });
    Pull();
    OnPage(PageId::SsoAccounts, [](User& me) {
        GivePassword(me);
        me.Select("tvSSOAccounts", "Mail");
        EXPECT_FALSE(me.IsEnabled("edtSSOAny") || me.IsEnabled("tbSSORmvApplication"));
        EXPECT_FALSE(me.IsVisible("pnlSSOLogonData"));
        EXPECT_THAT(me.Text("lblSSOReadOnly"), HasSubstr("needs the administration token"));
    });
}

TEST_F(SignOnPages, TheKeyFileIsRemovedOnlyAfterAYesAndCanBeMoved)
{
    AddAccounts();
    OnPage(PageId::SsoOptions, [&](User& me) {
        for (const bool yes : {false, true}) {
            me.Press("btnRmvSSOKeyFile");
            EXPECT_THAT(me.Answer(yes ? "btnJa" : "btnNein"), HasSubstr(Accounts().native()));
            ShownPage(me);
            EXPECT_EQ(Exists(Accounts()), !yes);
        }
        me.Enter("edtSSOKeyFile", Path("other.imk").native());
    });
    EXPECT_EQ(Accounts(), Path("other.imk"));
}

TEST_F(SignOnPages, ResetNeverWipesASafeThatWasEnteredAsTheKeyFile)
{
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kKeySafeList, {"Mine", WriteFile("mine.xml", "passwords")});
    OnPage(PageId::SsoOptions, [&](User& me) {
        me.Enter("edtSSOKeyFile", Path("./mine.xml").native());
        me.Press("btnRmvSSOKeyFile");
        EXPECT_THAT(me.Dismiss(), HasSubstr("is a safe"));
    });
    EXPECT_EQ(ReadFile("mine.xml"), "passwords");
}

} // namespace
} // namespace tests
