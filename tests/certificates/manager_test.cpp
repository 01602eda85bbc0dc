/*
 * Works the certificate manager as a user would and checks the stores, lists, key files and
 * settings that it changes. `Manage` opens it for administration and closes it with Continue;
 * `Choose` opens it in a given mode and keeps the records that it hands out. `Open` and `Listed`
 * go through the tree and the list, and wait while an operation has them locked. Tests on data
 * drives use `Opens` to find out who really gets at a key, so that they don't rely on the
 * recipient list alone.
 */
#include "certificates/certificate_fixture.h"
#include "certificates/small_screen.h"
#include "suite/machine.h"

#include "suite/drive_images.h"
#include "suite/key_files.h"
#include "suite/recipients.h"
#include "suite/settings/algorithms.h"
#include "suite/settings/certificates.h"
#include "suite/texts/certificates.h"
#include "support/safe.h"

#include <QMenu>

namespace tests {
namespace {

constexpr char kOwn[] = "Own certificates", kPublic[] = "Public certificates";
constexpr char kMy[] = "MY (Personal)", kRoot[] = "ROOT (Root authorities)";

/// Selects a node below a group, and waits for its listing.
void Open(User& me, std::string_view group, std::string_view node = {})
{
    // Selects the group first and then looks for the node among its children. Without a node name
    // no child is picked, and the group stays selected. The empty visit to the tree at the end
    // returns only when the tree can be used again, thus after the listing.
    me.Select("tvCertDB", group);
    me.With<TreeView>("tvCertDB", [node = std::string(node)](TreeView& tree) {
        for (Item* child : tree.SelectedItem()->Children())
            if (child->Text() == node)
                return tree.Select(child);
    });
    me.With<TreeView>("tvCertDB", [](TreeView&) {});
}

std::vector<std::string> Listed(User& me, int column = 0)
{
    me.With<TreeView>("tvCertDB", [](TreeView&) {}); // It is locked while an operation runs.
    return me.Rows("lvCert", column);
}

class Manager : public CertificateFixture {
protected:
    void Manage(const Script& script)
    {
        // Continue is pressed for every script, so a script must end with the manager in front and
        // its other windows closed.
        EXPECT_TRUE(
            Run([this] { return LSDoInputDlgCertificateMgr(&owner, nullptr, nullptr, nullptr, nullptr, 1, &abort); },
                [&](User& me) {
                    script(me);
                    me.Press("btnWeiter");
                }));
        EXPECT_FALSE(abort);
    }

    ~Manager() override { delete[] chosen; }

    void Choose(DWORD mode, const Script& script)
    {
        // Frees and clears the result of the run before, so that a null after a cancelled run
        // shows that nothing was handed out.
        delete[] std::exchange(chosen, nullptr);
        EXPECT_TRUE(
            Run([&] { return LSDoInputDlgCertificateMgr(&owner, nullptr, &chosen, &count, nullptr, mode, &abort); },
                script));
    }

    // Empty when no own certificate is registered.
    std::string OwnSubject() { return TKorvexReg::ZEZGetRegUsrEncCrt(&owner).value_or(TLSCryptCert()).szSubject; }

    /// A data drive whose key file the user's own certificate opens.
    fs::path AddHybridDrive(const std::string& name = "Team")
    {
        fs::create_directory(name);
        TKorvexReg::ZEZAddItem(&owner, Hive::User, kDataDriveList, {name, Path(name)});
        Write(&owner, kEncAlgSharedDrive, Algorithm{Protection::Hybrid, Cipher::Aes}.Name());
        EXPECT_TRUE(TKeyMgmt::ZEZOnCreateNewSecurityObject(&owner, SecurityObject::DataDrive, name))
            << ErrorText(&owner);
        return TKeyMgmt::ZEZGetKeyFile(&owner, SecurityObject::DataDrive, name).value();
    }

    /// Whether somebody who has only this certificate gets at the key.
    bool Opens(const Certificate& certificate, const fs::path& keyFile)
    {
        // Puts the personal store aside and makes one with this certificate alone, so that no
        // other key can open the file. The second rename replaces the makeshift store, and the
        // test goes on with its own.
        const fs::path store = SuiteHome() / "stores/MY.sto";
        fs::rename(store, "aside");
        AddCertToStore(&owner, {}, {certificate});
        const bool opened = TKeyMgmt::DoGetSessionKey(&owner, keyFile, "Team").has_value();
        fs::rename("aside", store);
        return opened;
    }

    TLSCryptCert* chosen = nullptr;
    // A marker that no test expects as a real count. When it is still there after Cancel, the call
    // has left the caller's variable alone.
    DWORD count = 77;
    bool abort = true;
};

// Three certificates start in MY: Old and Alice with private keys, Bob without. Cutting the first
// two and pasting them into ROOT moves Old but only copies Alice, who has been registered
// meanwhile. MY then holds Alice and Bob, ROOT holds Old and Alice, and in the end Bob alone is
// deleted.
TEST_F(Manager, RegistersCopiesMovesAndDeletes)
{
    AddOwnCertificate(&owner, "Old");
    AddCertificate(&owner, "Alice");
    AddPublicCertificate(&owner, "Bob");
    Manage([&](User& me) {
        me.Select("lvCert", "Alice");
        EXPECT_THAT(Listed(me), ElementsAre("Old", "Alice"));
        me.Press("btnEncCert");
        me.Select("lvCert", "Alice");
        me.Press("btnSigCert");
        me.AwaitText("lblSigCert", "Alice");

        Open(me, kPublic, kMy);
        EXPECT_THAT(Listed(me, 2), testing::Each("Unknown"));
        me.Screenshot("certificate-manager");
        me.Select("lvCert", "Old");
        me.Select("lvCert", "Alice", true);
        // Pasting back into the store that the rows came from is refused, but the cut stays
        // pending, so it can still be pasted into ROOT.
        me.Press("btnCut");
        me.Press("btnPaste");
        EXPECT_THAT(me.Dismiss(), HasSubstr("the same"));
        Open(me, kOwn, kRoot);
        me.Press("btnPaste");
        EXPECT_THAT(Listed(me), ElementsAre("Old", "Alice"));
        // A cut can be pasted only once, because its rows have left their source by then.
        EXPECT_FALSE(me.IsEnabled("btnPaste"));

        Open(me, kPublic, kMy);
        EXPECT_THAT(Listed(me), ElementsAre("Alice", "Bob")) << "the own certificate is only ever copied";
        me.Select("lvCert", "Alice");
        me.Select("lvCert", "Bob", true);
        me.Press("btnDelete");
        EXPECT_THAT(me.Answer("btnJa"), HasSubstr("Private keys"));
        // The second question is answered with No, and this calls off the whole deletion: Bob was
        // selected too and is still there to be deleted on his own below.
        EXPECT_THAT(me.Answer("btnNein"), HasSubstr("your own"));
        me.Select("lvCert", "Bob");
        me.Key("lvCert", Qt::Key_Delete);
        me.Answer("btnJa");

        // The group shows the rows of several stores at once, so it does not say from which one to
        // delete.
        Open(me, kPublic);
        me.Press("btnDelete");
        EXPECT_THAT(me.Dismiss(), HasSubstr("select its store"));
    });
    EXPECT_EQ(OwnSubject(), "Alice");
    EXPECT_THAT(SubjectsIn(&owner), ElementsAre("Alice"));
    EXPECT_THAT(SubjectsIn(&owner, SystemStore("ROOT")), ElementsAre("Old", "Alice"));
}

TEST_F(Manager, TheMenuAndEnterRunTheButtons)
{
    AddOwnCertificate(&owner);
    AddPublicCertificate(&owner, "Bob");
    // The entries that are enabled, after the chosen one has run.
    const auto menu = [](User& me, const char* chosen = nullptr) {
        std::vector<std::string> enabled;
        me.With<ListView>("lvCert", [&](ListView& list) {
            // Asks for the menu as a right click would, but without a mouse position.
            Q_EMIT list.customContextMenuRequested({});
            auto* menu = list.window()->findChild<QMenu*>("mnuCert");
            for (QAction* entry : menu->actions()) {
                // The state is read just before an entry may be triggered, so entries behind the
                // chosen one are read after it has run. The chosen text is compared with its
                // mnemonic, while the returned texts come without.
                if (entry->isEnabled())
                    enabled.push_back(WithoutMnemonic(Utf8(entry->text())));
                if (chosen && entry->text() == Qs(chosen))
                    entry->trigger();
            }
            menu->close();
        });
        return enabled;
    };
    Manage([&](User& me) {
        Open(me, kPublic, kMy);
        me.Select("lvCert", "Bob");
        EXPECT_THAT(menu(me, XLS_BTN_CERT_COPY),
                    ElementsAre("Copy", "Cut", "Delete", "Send", "Information", "Status report"));
        Open(me, kPublic, kRoot);
        EXPECT_THAT(menu(me, XLS_BTN_CERT_PASTE), ElementsAre("Paste"));
        // The paste may still be at work when the menu has closed, so this waits for the store
        // itself and not for the window.
        me.AwaitThat("the paste", [this] { return !SubjectsIn(&owner, SystemStore("ROOT")).empty(); });
        EXPECT_THAT(Listed(me), ElementsAre("Bob")) << "listed again";

        Open(me, kPublic, kMy);
        me.Select("lvCert", "Bob");
        me.Key("lvCert", Qt::Key_Return);
        EXPECT_EQ(ReadFile(AwaitArgumentsOf("xdg-open").back()), Named("Bob").Encoded());
    });
    EXPECT_THAT(SubjectsIn(&owner, SystemStore("ROOT")), ElementsAre("Bob"));
}

TEST_F(Manager, FindsTheOwnCertificatesByTheirNamesAndDates)
{
    // The number decides between certificates whose names fit the same use: B with 20 wins over A
    // with 10. Other has 99 but a name that fits neither use, so it is not considered.
    AddCertToStore(&owner, {},
                   {MakeCertificate("A Encryption", 10), MakeCertificate("B Encryption", 20),
                    MakeCertificate("C Signature", 10), MakeCertificate("Other", 99)});
    Manage([](User& me) { me.AwaitText("lblSigCert", "C Signature"); });
    EXPECT_EQ(OwnSubject(), "B Encryption");
}

TEST_F(Manager, CloseNeverMakesAStrangerTheOwnCertificate)
{
    AddPublicCertificate(&owner, "Mallory");
    Manage([](User& me) {
        // With no own certificate the manager offers to make one. Cancelling this must leave the
        // manager usable, and the row selected at its close must not be registered, because there
        // is no private key for it.
        me.Await("GUIDlgSelfCert");
        EXPECT_EQ(me.Text("cmbKeyStrong"), "2048");
        me.Press("btnCancel");
        Open(me, kPublic, kMy);
        me.Select("lvCert", "Mallory");
    });
    EXPECT_EQ(OwnSubject(), "");

    Issue("Alice");
    OpenSsl("pkcs12 -export -in Alice.crt -inkey Alice.key -passout pass: -out Alice.pfx");
    // Without this right the offer does not come, and the script can go straight to the import.
    owner.userConfig.bMayCreateCertificate = false;
    Manage([this](User& me) {
        me.Press("btnImport");
        me.Pick(WriteFile("damaged.cer", "0123"));
        EXPECT_THAT(me.Dismiss(), HasSubstr("is damaged"));
        me.Press("btnImport");
        me.Pick(Path("Alice.pfx"));
        // Unlike Mallory's, this certificate came with its private key, so closing with it
        // selected makes it the user's own.
        me.Select("lvCert", "Alice");
    });
    EXPECT_EQ(OwnSubject(), "Alice");
}

TEST_F(Manager, ExportsViewsAndSends)
{
    AddOwnCertificate(&owner);
    // A subject may hold what means a path elsewhere. As a file name "../Twin" has to become
    // "Twin" and stay in the chosen folder, where it then collides with the next certificate and
    // with a file that is already there.
    AddCertificate(&owner, "../Twin");
    AddCertificate(&owner, "Twin");
    WriteFile("out/Twin.cer", "keep");
    fs::path viewed;
    Manage([&](User& me) {
        me.Select("lvCert", "../Twin");
        me.Select("lvCert", "Twin", true);
        me.Press("btnExport");
        // Two selected rows ask for a folder, the single one below for a file.
        me.Pick(Path("out"));
        me.Select("lvCert", "Alice");
        me.Press("btnExport");
        me.Pick(Path("alice.cer"));

        me.Activate("lvCert", "Alice");
        viewed = AwaitArgumentsOf("xdg-open").at(0);
        EXPECT_EQ(ReadFile(viewed), ReadFile("alice.cer"));
        me.Press("btnSend");
        EXPECT_THAT(AwaitArgumentsOf("xdg-email"), Contains("Certificate of Alice"));
        me.Press("btnChkRevocation");
        me.Await("GUIDlgCrlInfo");
        me.Press("btnWeiter");
        me.AwaitGone("GUIDlgCrlInfo");
    });
    // The copy made for the viewer lasts as long as the manager and goes when it closes.
    EXPECT_FALSE(Exists(viewed));
    EXPECT_THAT(OpenSsl("x509 -inform DER -in alice.cer -noout -subject"), HasSubstr("Alice"));
    EXPECT_EQ(ReadFile("out/Twin.cer"), "keep");
    // Twin.cer was there first and keeps its content, so the two exports get the numbers 2 and 3.
    // They must differ, as each comes from another certificate.
    EXPECT_NE(ReadFile("out/Twin (2).cer"), ReadFile("out/Twin (3).cer"));
    EXPECT_TRUE(Exists("out/Twin (3).cer"));
}

TEST_F(Manager, SaysWhenTheDesktopCouldNotShowOrMailACertificate)
{
    AddOwnCertificate(&owner);
    InstallProgram("xdg-open", 3); // What the desktop's helpers say when they find no program for the job.
    InstallProgram("xdg-email", 3);
    Manage([](User& me) {
        me.Select("lvCert", "Alice");
        me.Press("btnInfo");
        EXPECT_THAT(me.Dismiss(), HasSubstr("no program that opens"));
        me.Press("btnSend");
        EXPECT_THAT(me.Dismiss(), HasSubstr("no mail program"));
    });

    // Helpers that exist but fail can be noticed only by trying, hence the messages above. When
    // there are none at all the buttons are disabled from the start and the tooltip gives the
    // reason.
    RemoveDesktopHelpers();
    Manage([](User& me) {
        me.Select("lvCert", "Alice");
        for (const char* button : {"btnInfo", "btnSend"}) {
            EXPECT_FALSE(me.IsEnabled(button));
            EXPECT_THAT(me.ToolTip(button), HasSubstr("Not available on this system")) << button;
        }
    });
}

TEST_F(Manager, ChoosesRecipientsWithASpareRecord)
{
    AddOwnCertificate(&owner);
    const TLSCryptCert bob = AddPublicCertificate(&owner, "Bob");
    AddPublicCertificate(&owner, "Carol");
    // The button and the closing of the window must come to the same: the abort flag set, no
    // records, and the count untouched.
    for (const Script& cancel : {Script([](User& me) { me.Press("btnCancel"); }), Script(&User::CloseWindow)}) {
        // Cleared before each round, so that the flag seen afterwards is from this run.
        abort = false;
        Choose(kCertMgrChooseRecipients, [&](User& me) {
            me.Select("lvCert", "Bob");
            cancel(me);
        });
        EXPECT_TRUE(abort && !chosen && count == 77);
    }

    Choose(kCertMgrChooseRecipients, [](User& me) {
        me.Select("lvCert", "Bob");
        me.Select("lvCert", "Carol", true);
        EXPECT_THAT(me.Rows("tvCertDB"), Not(Contains("Backup certificates")));
        me.Press("btnWeiter");
    });
    ASSERT_TRUE(!abort && count == 2);
    // Reads one record more than the count says. The array ends with an empty one, so callers that
    // walk to an empty subject find their end: Bob, Carol, then nothing.
    EXPECT_THAT(SubjectsOf({chosen, 3}), ElementsAre("Bob", "Carol", ""));
    EXPECT_TRUE(TKorvexReg::ZEZIsSameCert(chosen[0], bob));
    EXPECT_TRUE(LSDoFreeMgrCertificates(chosen));
}

TEST_F(Manager, AWindowClosedWhileItListsStopsTheListingAndClosesOnceItHasEnded)
{
    // The same certificate over and over: a listing long enough to be closed in its middle.
    AddPublicCertificate(&owner, "Bob");
    const fs::path store = SuiteHome() / "stores/MY.sto";
    std::string text = ReadFile(store);
    // From the first certificate to the end of the file, which is Bob's alone. Appended 5,000
    // times it gives 5,001 entries.
    const std::string block = text.substr(text.find("-----BEGIN"));
    for (int copy = 0; copy < 5000; ++copy)
        text += block;
    WriteFile(store, text);

    Choose(kCertMgrChooseRecipients, [](User& me) {
        me.CloseWindowWhen("GUIDlgCertmgr", [] { return IsLockedNow("tvCertDB"); });
        // Nobody else closes windows before the script has ended: the manager must go by itself.
        me.AwaitGone("GUIDlgCertmgr");
    });
    // Closing in the middle of a listing counts as Cancel, with the same untouched results as in
    // the test before.
    EXPECT_TRUE(abort && !chosen && count == 77);
    EXPECT_FALSE(owner.bGlobalAbort);
    EXPECT_EQ(owner.hOwnerWnd, nullptr);
}

TEST_F(Manager, OnlyOneModeTakesASignatureCertificate)
{
    AddOwnCertificate(&owner);
    // The key usage allows signatures only, so nothing could be encrypted for this certificate.
    // Certificate and key are imported from one file, which makes it an own certificate that the
    // modes below would otherwise offer.
    Issue("Signer", "-addext keyUsage=digitalSignature");
    Import(WriteFile("both.pem", ReadFile("Signer.crt") + ReadFile("Signer.key")));
    for (const DWORD mode : {kCertMgrChooseOwn, kCertMgrChooseSeveralOwn, kCertMgrChooseOwnForAnyUse}) {
        Choose(mode, [=](User& me) {
            me.Select("lvCert", "Signer");
            // The row is shown in all three modes, but only the mode for any use lets it be taken.
            // Alice can be taken in each, so a disabled button is due to the selected row.
            EXPECT_EQ(me.IsEnabled("btnWeiter"), mode == kCertMgrChooseOwnForAnyUse);
            EXPECT_THAT(me.Rows("tvCertDB"), Not(Contains(kPublic)));
            me.Select("lvCert", "Alice");
            me.Press("btnWeiter");
        });
        EXPECT_THAT(SubjectsOf({chosen, count}), ElementsAre("Alice"));
    }
}

// Fills every kind of source with a row that can be recognised, then opens the manager in each
// mode and visits all sources that the mode shows. A source that the mode cannot use must still be
// there, but with a disabled list.
TEST_F(Manager, EveryModeListsWhatItCanUse)
{
    AddOwnCertificate(&owner);
    const TLSCryptCert bob = AddPublicCertificate(&owner, "Bob");
    AddHybridDrive();
    ASSERT_TRUE(TKeyMgmt::AddRecipient(&owner, CertList::Of(CertList::kDataDrive, "Team"), bob));
    AddPublicCertificate(&owner, "Published", MachineStore("CA"));
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kSmallPkiSection, {"localhost", "ca"});
    const TLSStore personal = *FileDatabase(Path("mine.sto"));
    ASSERT_TRUE(CreateFileCertDatabase(&owner, personal.szName) &&
                AddCertToStore(&owner, personal, {MakeCertificate("Carol")}));
    Write(&owner, kSmallPkiFile, personal.szName);
    Write(&owner, kShowSmallPki, true);
    Write(&owner, kOnlineLdapCertificates, true);
    for (const char* list : {CertList::kOnline, CertList::kBackup})
        TKorvexReg::ZEZSetCert(&owner, list, std::array{bob});

    // Which modes may take a row from a source: all, those that choose own certificates or recipients, other values.
    enum Use { kAll = 1, kOwn = 2, kStores = 4, kOther = 8 };
    const std::string online = Format("%s (%s)", XLS_TXT_LDAP, XLS_TXT_ONLINEZERTIFIKATE);
    // A source can be used when it shares a bit with the mode. Choosing an own certificate has
    // only `kOwn`, 2: a file database with 1 and 4 shares nothing and is disabled, the small PKI
    // with all four bits is enabled. Bob appears twice in the whole public group, once from MY and
    // once from the online list.
    const struct {
        const char* group;
        std::string node;
        int use;
        std::vector<std::string> rows;
    } sources[] = {
        {"Own certificates", "", kAll | kOwn | kStores, {"Alice"}},
        {"Own certificates", kMy, kAll | kOwn | kStores, {"Alice"}},
        {"Public certificates", "", kAll | kStores, {"Alice", "Bob", "Bob"}},
        {"Public certificates", kMy, kAll | kStores, {"Alice", "Bob"}},
        {"Public certificates", online, kAll | kStores, {"Bob"}},
        {"Small PKI", "", kAll | kOwn | kStores | kOther, {"Published"}},
        {"File databases", "mine (File)", kAll | kStores, {"Carol"}},
        {"Backup certificates", "", kAll, {"Bob"}},
        {"Data drives", "Team", kAll, {"Bob"}},
    };
    // The last mode is a number without a name. It still opens the full tree, but only the small
    // PKI has the bit for it.
    const struct {
        DWORD mode;
        int use;
        bool publicGroup, recipientLists;
    } modes[] = {{kCertMgrManage, kAll, true, true},
                 {kCertMgrChooseOwn, kOwn, false, true},
                 {kCertMgrChooseRecipients, kStores, true, false},
                 {kCertMgrChooseSeveralOwn, kStores, false, true},
                 {kCertMgrChooseOwnForAnyUse, kOwn, false, true},
                 {9, kOther, true, true}};
    for (const auto& [mode, use, publicGroup, recipientLists] : modes) {
        SCOPED_TRACE(mode);
        Choose(mode, [&](User& me) {
            const auto groups = me.Rows("tvCertDB");
            EXPECT_EQ(std::ranges::count(groups, "Public certificates"), publicGroup);
            EXPECT_EQ(std::ranges::count(groups, "Backup certificates"), recipientLists);
            for (const auto& source : sources) {
                // Skips what the mode's tree does not contain. The recipient lists are known by
                // having no bit but `kAll`, so a new source with that bit alone would be taken for
                // one of them.
                if ((!publicGroup && source.group == std::string_view("Public certificates")) ||
                    (!recipientLists && source.use == kAll))
                    continue;
                SCOPED_TRACE(source.group + (" " + source.node));
                Open(me, source.group, source.node);
                const bool usable = source.use & use;
                EXPECT_EQ(me.IsEnabled("lvCert"), usable);
                if (usable) {
                    EXPECT_EQ(Listed(me), source.rows);
                }
            }
            me.Press("btnCancel");
        });
    }
}

TEST_F(Manager, FitsASmallScreenAndShowsEachSourceWhole)
{
    AddOwnCertificate(&owner);
    AddPublicCertificate(&owner, "Published", MachineStore("CA"));
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kSmallPkiSection, {"localhost", "ca"});
    Write(&owner, kShowSmallPki, true);
    Manage([](User& me) {
        Open(me, "Small PKI");
        me.With<TreeView>("tvCertDB", [](TreeView& tree) {
            // A collapsed node has no visible rectangle, and its width would not be checked at
            // all.
            tree.expandAll();
            for (QTreeWidgetItemIterator node(&tree); *node; ++node) {
                const QModelIndex index = tree.indexFromItem(*node);
                // The left edge grows with the depth of the node, so a deep node may be cut
                // although its text is shorter than others. Example: at x 40 with a hint of 170 it
                // needs a viewport of at least 210.
                EXPECT_LE(tree.visualRect(index).x() + tree.sizeHintForIndex(index).width(), tree.viewport()->width())
                    << Utf8((*node)->text(0)) << " is cut.";
            }
        });
        ExpectFitsSmallScreen(me, {"tbbtnUpdate", "btnDelete", "tvCertDB", "lvCert", "btnWeiter", "btnCancel"});
    });
}

TEST_F(Manager, EachDatabaseAndServerStoreHasItsOwnNode)
{
    AddOwnCertificate(&owner);
    const TLSStore personal = *FileDatabase(Path("mine.sto"));
    const TLSStore shared = *FileDatabase(TKorvexReg::ZEZGetKorvexCTRLPath() / "ANYUSER.sto");
    const Certificate bob = MakeCertificate("Bob");
    // The same certificate lies in both databases, so that deleting it from one shows whether the
    // right one was meant.
    for (const TLSStore& store : {personal, shared})
        ASSERT_TRUE(CreateFileCertDatabase(&owner, store.szName) && AddCertToStore(&owner, store, {bob}));
    AddPublicCertificate(&owner, "Published", MachineStore("CA"));
    AddPublicCertificate(&owner, "Not selected", MachineStore("MY"));
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kSmallPkiSection, {"localhost", "ca"});
    // The list refers to a certificate that is in no store. Its row must still appear, with its
    // state given as unknown.
    TKorvexReg::ZEZSetCert(&owner, CertList::kBackup, std::array{MakeCertificate("Gone").Reference({})});
    Write(&owner, kShowSmallPki, true);
    Write(&owner, kSmallPkiFile, personal.szName);

    Manage([](User& me) {
        Open(me, "Small PKI");
        EXPECT_THAT(Listed(me), ElementsAre("Published"));
        Open(me, "Backup certificates");
        EXPECT_THAT(Listed(me, 6), ElementsAre("Unknown"));
        Open(me, "File databases", "ANYUSER (File)");
        me.Screenshot("certificate-manager-sources");
        me.Press("btnDelete");
        me.Answer("btnJa");
    });
    // Only the database whose node was open has lost Bob.
    EXPECT_THAT(SubjectsIn(&owner, shared), IsEmpty());
    EXPECT_THAT(SubjectsIn(&owner, personal), ElementsAre("Bob"));

    // From here on the personal database cannot be read. The manager must say so by name, list the
    // other sources all the same, and leave the file as it is instead of starting it anew.
    WriteFile("mine.sto", "unreadable");
    Manage([](User& me) {
        EXPECT_THAT(me.Dismiss(), AllOf(HasSubstr("Could not add file DBPKI!"), HasSubstr("mine.sto")));
        EXPECT_THAT(Listed(me), ElementsAre("Alice"));
    });
    EXPECT_EQ(ReadFile("mine.sto"), "unreadable");

    Write(&owner, kSmallPkiServer, "elsewhere");
    Manage([](User& me) {
        me.Dismiss(); // The damaged database, again.
        // The server is not tried until its node is selected, so its message comes after the one
        // about the database and not at the start.
        me.Select("tvCertDB", "Small PKI");
        EXPECT_THAT(me.Dismiss(), HasSubstr("\\\\elsewhere\" cannot be reached"));
        EXPECT_THAT(Listed(me), IsEmpty());
    });
}

TEST_F(Manager, TheKeyFileFollowsItsRecipientList)
{
    AddOwnCertificate(&owner);
    const fs::path keyFile = AddHybridDrive();
    const Certificate bob = MakeCertificate("Bob");
    // Encoding and decoding leaves the private key behind, so the store gets what a colleague
    // would send. `bob` keeps the key, and `Opens` needs it to act as Bob.
    AddCertToStore(&owner, {}, {*Certificate::Decode(bob.Encoded())});
    const auto pasteBob = [](User& me) {
        Open(me, kPublic, kMy);
        me.Select("lvCert", "Bob");
        me.Press("btnCopy");
        Open(me, "Data drives", "Team");
        me.Press("btnPaste");
    };
    EXPECT_FALSE(Opens(bob, keyFile));
    Manage(pasteBob);
    EXPECT_TRUE(Opens(bob, keyFile));

    // A change that cannot reach the key file leaves the list as it was, Bob included.
    fs::permissions(keyFile, fs::perms::owner_read);
    // The key file can now only be read. Pasting and deleting both end with a message, and the
    // list must go on naming Bob, who can in fact still open the file.
    Manage([&](User& me) {
        pasteBob(me);
        EXPECT_THAT(me.Dismiss(), HasSubstr("Could not paste certificate!"));
        me.Press("btnDelete");
        me.Answer("btnJa");
        me.Dismiss();
    });
    EXPECT_THAT(SubjectsOf(TKorvexReg::ZEZGetCert(&owner, CertList::Of(CertList::kDataDrive, "Team"))),
                ElementsAre("Bob"));

    fs::permissions(keyFile, fs::perms::owner_all);
    Manage([](User& me) {
        Open(me, "Data drives", "Team");
        me.Press("btnDelete");
        me.Answer("btnJa");
    });
    // Taking Bob off the list must also take the key from him, while the user's own access goes
    // on.
    EXPECT_FALSE(Opens(bob, keyFile));
    EXPECT_TRUE(Opens(Named("Alice"), keyFile));
}

TEST_F(Manager, KeyFilesFollowANewOwnCertificate)
{
    AddOwnCertificate(&owner, "Old");
    const fs::path keyFile = AddHybridDrive();
    AddCertificate(&owner, "New");
    Manage([](User& me) {
        me.Select("lvCert", "New");
        me.Press("btnEncCert");
    });
    // The new certificate takes the place of the old one in the key file and is not just added to
    // it; otherwise whoever holds the old key would keep access.
    EXPECT_TRUE(Opens(Named("New"), keyFile));
    EXPECT_FALSE(Opens(Named("Old"), keyFile));
}

TEST_F(Manager, PublishingACertificateKeepsItsKeyBack)
{
    AddOwnCertificate(&owner);
    const TLSStore shared = *FileDatabase(TKorvexReg::ZEZGetKorvexCTRLPath() / "ANYUSER.sto");
    ASSERT_TRUE(CreateFileCertDatabase(&owner, shared.szName));
    Write(&owner, kShowSmallPki, true);
    // The public group comes first, because both rounds paste into the same database. The other
    // way round, the key from the own row would already be there when its absence is checked.
    for (const char* group : {kPublic, kOwn}) {
        Manage([=](User& me) {
            Open(me, group, kMy);
            me.Press("btnCopy");
            Open(me, "File databases", "ANYUSER (File)");
            me.Press("btnPaste");
        });
        // The same certificate is listed in both groups, and the group it was copied from decides
        // whether the private key goes along.
        EXPECT_EQ(Named("Alice", shared).IsPVKCert(), group == kOwn) << "as the row said";
    }
}

TEST_F(Manager, AListThatCannotReachEveryKeyFileChangesNone)
{
    AddOwnCertificate(&owner);
    const fs::path first = AddHybridDrive(), second = AddHybridDrive("Large");
    const std::string before = ReadFile(first);
    const TLSCryptCert bob = AddPublicCertificate(&owner, "Bob");
    std::string padded = ReadFile(second);
    // Goes in just before the last closing tag, so the file stays well formed and only becomes
    // large. It is written before the limit below applies.
    WriteFile(second, padded.insert(padded.rfind("</"), "<padding>" + std::string(3'000'000, 'x') + "</padding>"));

    // Files of up to 2,000,000 bytes can be written, so the first key file would succeed and the
    // second, with 3,000,000 more, cannot. The backup list concerns both, and a failure at either
    // must leave both and the list as they were.
    const FullDisk full(2'000'000);
    EXPECT_FALSE(TKeyMgmt::AddRecipient(&owner, CertList::kBackup, bob));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("too large"));
    EXPECT_EQ(ReadFile(first), before);
    EXPECT_THAT(TKorvexReg::ZEZGetCert(&owner, CertList::kBackup), IsEmpty());
}

TEST_F(Manager, DeletingFromTheOnlineListLeavesTheStoreAlone)
{
    AddOwnCertificate(&owner);
    // Bob is in the personal store, and the online list only refers to him there.
    TKorvexReg::ZEZSetCert(&owner, CertList::kOnline, std::array{AddPublicCertificate(&owner, "Bob")});
    Write(&owner, kOnlineLdapCertificates, true);
    Manage([](User& me) {
        Open(me, kPublic, Format("%s (%s)", XLS_TXT_LDAP, XLS_TXT_ONLINEZERTIFIKATE));
        EXPECT_THAT(Listed(me), ElementsAre("Bob"));
        me.Press("btnDelete");
        me.Answer("btnJa");
        EXPECT_THAT(Listed(me), IsEmpty());
    });
    // Deleting in this node takes the entry off the list. The certificate stays in the store,
    // where other lists may still refer to it.
    EXPECT_THAT(SubjectsIn(&owner), ElementsAre("Alice", "Bob"));
}

} // namespace
} // namespace tests
