/*
 * Drives three small dialogs through scripted user steps: one makes a self-signed certificate, one
 * reports on the state of a certificate, and one edits a file's name and attributes. Tests call a
 * dialog's entry function inside Run, then judge the texts on screen and what is left behind:
 * files, the certificate store, or variables the dialog writes through pointers. The certificate
 * tests share a sequence of steps that stops before the last question, so that each can answer it
 * in its own way.
 */
#include "certificates/certificate_fixture.h"
#include "certificates/small_screen.h"
#include "suite/scope.h"
#include "suite/settings/maintenance.h"
#include "support/servers.h"

namespace tests {
namespace {

constexpr char kPassword[] = "tq8vmz4-kwx7rj";

class SelfCert : public CertificateFixture {
protected:
    // Stops once the file name is picked, because what follows differs: a question about
    // importing, to be answered Yes or No, or an error message if signing fails.
    void CreateAndSave(User& me)
    {
        me.Press("btnCreate");
        me.Answer("btnJa");
        me.Enter("edtPassword1", kPassword);
        me.Enter("edtPassword2", kPassword);
        me.Press("btnOk");
        me.Pick(Path("alice.pfx"));
    }
};

TEST_F(SelfCert, MakesAFileForOpenSslAndImportsIt)
{
    // The 2 stands where other tests pass kRsa512 or kRsa2048 and comes back below as "(2048
    // bit)", just as 4711 comes back as the serial number.
    EXPECT_TRUE(Run(
        [this] { return LSDoInputCreateCertificate(&owner, nullptr, "Alice", "a@example.org", nullptr, 4711, 2, 0); },
        [this](User& me) {
            ExpectFitsSmallScreen(me, {"btnCreate", "btnCancel"});
            me.Enter("edtTown", "Köln");
            EXPECT_EQ(me.Text("edtValidDays"), "730");
            EXPECT_EQ(me.Text("lblDigest"), "Digest &algorithm:");
            // Web links are off, and the maker's bare name would stand beside the buttons like a lost label.
            me.AwaitThat("no homepage label",
                         [] { return !ReachableWindows().at(0)->findChild<QLabel*>("linkHomepage"); });
            me.Screenshot("self-certificate");
            CreateAndSave(me);
            me.Answer("btnJa"); // Imported with the password just given, not asked a third time.
        }));
    // -nokeys leaves the private key out of alice.pem, which the next command reads. There, utf8
    // keeps openssl from escaping the "ö".
    OpenSsl(Format("pkcs12 -in alice.pfx -passin pass:%s -nokeys -out alice.pem", kPassword));
    EXPECT_THAT(OpenSsl("x509 -in alice.pem -noout -text -nameopt utf8"),
                testing::AllOf(HasSubstr("(2048 bit)"), HasSubstr("Serial Number: 4711"), HasSubstr("sha256WithRSA"),
                               HasSubstr("L=Köln"), HasSubstr("email:a@example.org")));
    const Certificate alice = Named("Alice");
    EXPECT_TRUE(alice.IsPVKCert() && alice.CheckCertTime() && !alice.IsSigCert());
}

TEST_F(SelfCert, StaysOpenAfterAFailureOrANo)
{
    Run([this] { return LSDoInputCreateCertificate(&owner, nullptr, nullptr, nullptr, nullptr, 0, kRsa512, 1); },
        [this](User& me) {
            // A serial number of 0 was passed in, so the window fills in one of eight characters
            // by itself.
            EXPECT_EQ(me.Text("edtSerialNumber").size(), 8);
            me.Enter("edtZertifikatsinhaber", std::string(70, 'x'));
            EXPECT_EQ(me.Text("edtZertifikatsinhaber").size(), 64);
            // A 512-bit RSA key signs at most 64 bytes. PKCS #1 v1.5 padding takes 11 and the
            // digest header 19, so SHA512 with its 64 needs 94 and fails. SHA1 needs 11 + 15 + 20
            // = 46 and fits.
            me.Choose("cmbDigest", "SHA512");
            CreateAndSave(me);
            EXPECT_THAT(me.Dismiss(), HasSubstr("512 bits cannot sign"));
            EXPECT_FALSE(Exists("alice.pfx"));

            me.Choose("cmbDigest", "SHA1");
            // Works in the same window, so the failure must not have closed it. The No that
            // follows declines the import: the file stays, the store remains empty.
            CreateAndSave(me);
            me.Answer("btnNein");
            me.Press("btnCancel");
        });
    EXPECT_TRUE(Exists("alice.pfx"));
    EXPECT_THAT(SubjectsIn(&owner), IsEmpty());
}

TEST_F(SelfCert, ChecksForUpdates)
{
    std::atomic<bool> asked = false;
    // Declared after `asked`, so the server is destroyed before the flag its handler writes to.
    // Its address must exist before the setting below can name it.
    const LoopbackServer server = HttpServer([&](const std::string&) { return asked = true, HttpOk(""); });
    Write(&owner, kUpdateInterval, 0);
    SetMachine("update_address = " + server.Address("http") + "/update.ini");
    Run([this] { return LSDoInputCreateCertificate(&owner, nullptr, nullptr, nullptr, nullptr, 0, kRsa2048, 0); },
        [](User& me) {
            me.Press("tbbtnChkUpdate");
            me.Dismiss();
            me.Press("btnCancel");
        });
    EXPECT_TRUE(asked);
}

TEST_F(SelfCert, AWindowClosedDuringTheUpdateCheckClosesOnceTheCheckHasEnded)
{
    std::atomic<bool> asked = false, held = true;
    const LoopbackServer server = HttpServer([&](const std::string&) {
        // Set before the loop, because the script waits for this flag before it lets go of `held`;
        // the other way round, both would wait for each other.
        asked = true;
        while (held)
            std::this_thread::sleep_for(10ms);
        return HttpOk("");
    });
    Write(&owner, kUpdateInterval, 0);
    SetMachine("update_address = " + server.Address("http") + "/update.ini");
    Run([this] { return LSDoInputCreateCertificate(&owner, nullptr, nullptr, nullptr, nullptr, 0, kRsa2048, 0); },
        [&](User& me) {
            // Frees the handler however the script ends; an early exit would otherwise leave it
            // looping.
            const Finally release([&] { held = false; });
            me.Press("tbbtnChkUpdate");
            me.AwaitThat("the question to the server", [&] { return asked.load(); });
            me.CloseWindowWhen("GUIDlgSelfCert", [] { return IsLockedNow("btnCreate"); });
            // Closing while btnCreate is locked is only put off: the window is still there now,
            // and goes after the server has answered and the message is dismissed.
            EXPECT_TRUE(me.Sees("GUIDlgSelfCert"));
            held = false;
            me.Dismiss();
            me.AwaitGone("GUIDlgSelfCert");
        });
}

TEST_F(SelfCert, EnterInTheListsCreates)
{
    Run([this] { return LSDoInputCreateCertificate(&owner, nullptr, "Alice", nullptr, nullptr, 0, kRsa2048, 0); },
        [](User& me) {
            me.Key("edtEMailadresse", Qt::Key_Return); // Only moves on.
            me.Key("edtValidDays", Qt::Key_Return);
            me.Key("cmbKeyStrong", Qt::Key_Return);
            EXPECT_THAT(me.Answer("btnNein"), HasSubstr("create it"));
            me.Press("btnCancel");
        });
}

using StatusReport = CertificateFixture;

TEST_F(StatusReport, SaysWhatHoldsAndStopsAtAMissingCertificate)
{
    const auto reportOn = [this](std::optional<TLSCryptCert> certificate) {
        std::vector<std::string> rows;
        Run([&] { return LSDoInputDlgCRLInfo(&owner, nullptr, certificate ? &*certificate : nullptr, 1, nullptr); },
            [&](User& me) {
                // Waits for rows as well as for the window, since the list may still be empty when
                // it appears. The size test comes first because index 0 is invalid without a
                // window.
                me.AwaitThat("the report", [] {
                    return ReachableWindows().size() &&
                           ReachableWindows()[0]->findChild<QTreeWidget*>()->topLevelItemCount();
                });
                rows = me.Rows("lvCrlInfo");
                me.Screenshot("certificate-status");
                me.Press("btnWeiter");
            });
        return rows;
    };
    EXPECT_THAT(reportOn(std::nullopt), ElementsAre("?"));
    // This certificate was never imported, so the report ends after its second row.
    EXPECT_THAT(reportOn(MakeCertificate("Gone").Reference({})), ElementsAre("Gone", HasSubstr("not found")));

    IssueRevocationList();
    for (const char* file : {"Authority.crt", "Revoked.crt", "list.crl"})
        Import(file);
    // A revoked certificate does not cut the report short: all seven rows must come, in this
    // order, and encryption is still allowed.
    EXPECT_THAT(reportOn(Named("Revoked").Reference({})),
                ElementsAre("Revoked", HasSubstr("\"MY\""), HasSubstr("within"), HasSubstr("Blocked"),
                            HasSubstr("key is not available"), HasSubstr("signatures"),
                            "It can be used for encryption."));
}

class FileProperties : public Fixture {
protected:
    FileProperties() { CopyText(path, Path("box/old.txt").native()); }

    void Show(std::uint64_t size, const Script& script)
    {
        EXPECT_TRUE(Run(
            [&] {
                return LSDoInputFileProperties(&owner, nullptr, path, image.c_str(), size, 3, "2024-03-01 14:05:09",
                                               "<b>today", nullptr, &readOnly, &hidden, &abort);
            },
            script));
    }

    const fs::path image = WriteFile("box.img", "");
    char path[kPathSize];
    bool readOnly = false, hidden = true, abort = false;
};

TEST_F(FileProperties, WritesOnlyWhatItAccepts)
{
    WriteFile("box/taken", "");
    Show(2048, [this](User& me) {
        me.Screenshot("file-properties");
        me.Tick("cboxSchreibg");
        // The read-only box is already ticked, yet neither the path nor `readOnly` may change
        // while the name is refused. The blank is deleted again with Backspace, so that case tests
        // an empty name.
        for (const char* refused : {"taken", ".", "..", "../up", " "}) {
            me.Enter("edtName", refused);
            if (refused == std::string_view(" "))
                me.Key(Qt::Key_Backspace);
            me.Press("btnOK");
            me.Dismiss();
            EXPECT_EQ(path, Path("box/old.txt"));
            EXPECT_FALSE(readOnly);
        }
        me.Enter("edtName", "new\\name");
        // Writes the new values and keeps the window open. The Cancel after it does not take them
        // back; it only shows in `abort`.
        me.Press("btnUebern");
        me.Press("btnCancel");
    });
    EXPECT_EQ(path, Path("box/new\\name"));
    EXPECT_TRUE(readOnly && hidden && abort);
}

TEST_F(FileProperties, AReadOnlyImageKeepsItsNames)
{
    fs::permissions(image, fs::perms::owner_read);
    // Starts as true so that the check at the end can tell that OK has cleared it.
    abort = true;
    Show(0, [](User& me) {
        EXPECT_EQ(me.Text("lblContent"), "3 objects");
        EXPECT_FALSE(me.IsEnabled("edtName"));
        me.Tick("cboxVersteckt", false);
        me.Press("btnOK");
    });
    EXPECT_FALSE(hidden || abort);
}

} // namespace
} // namespace tests
