/*
 * Runs whole encryption operations with a script that answers the dialogs, and judges them by what
 * is on disk afterwards: the results, the sources and the temporary folder. The openssl program
 * serves as an independent second opinion on the file formats. By default a successful run removes
 * its sources, so tests that need a source again first reset the options. The options, the abort
 * flag and the files carry over from one Crypt call to the next within a test.
 */
#include "certificates/crypt_fixture.h"
#include "runtime/encryption/zip_archive.h"
#include "suite/removal.h"
#include "support/safe.h"

#include <QTimer>

#include <fstream>

namespace tests {
namespace {

using enum CryptOperation;

class CryptEngine : public CryptFixture {
protected:
    CryptEngine() { fs::create_directory(Path("out")); }

    // Names are relative to the test's home folder, and alice is both the signer and the
    // recipient. The target is the folder "out" unless a test gives another; with home the results
    // land beside their sources.
    bool Crypt(CryptOperation operation, const std::vector<std::string>& names, const Script& script = {},
               const fs::path& target = "out")
    {
        std::vector<std::string> files;
        for (const std::string& name : names)
            files.push_back(Path(name));
        return Run(
            [&] {
                return TKorvexDyn::DYN_DoCryptOperation(&owner, operation, files, {alice}, Path(target), options,
                                                        &abort);
            },
            script);
    }

    // The command line is split at spaces, so no argument may contain one. env -C makes home the
    // working directory, which lets the commands use bare file names.
    void OpenSsl(const std::string& arguments)
    {
        Arguments command{"env", "-C", home, "openssl"};
        std::ranges::copy(Split(arguments, ' '), std::back_inserter(command));
        const Exit exit = RunProgram(command);
        EXPECT_EQ(exit.code, 0) << arguments << ": " << exit.output;
    }

    void GiveOpenSslTheKey()
    {
        const Certificate certificate = FindCertificate(&owner, alice).value();
        WriteFile("cert.der", certificate.Encoded());
        WriteFile("key.der", certificate.PrivateKey().View());
        OpenSsl("x509 -inform DER -in cert.der -out cert.pem");
        OpenSsl("pkey -inform DER -in key.der -out key.pem");
    }

    /// A signed archive with the entries "first" and "ab/x", whose bytes `tamper` may change.
    void WriteSignedZip(const std::function<void(std::string&)>& tamper)
    {
        const runtime::ScratchFolder scratch(&owner);
        const std::vector<std::string> files{WriteFile("in/first", "1"), WriteFile("in/ab/x", Noise(500))};
        ASSERT_TRUE(runtime::WriteZip(&owner, scratch.Create("z"), Path("in"), files, [](auto...) { return true; }));
        std::string bytes = ReadFile(scratch.Path() / "z");
        // The bytes are changed before they are signed, so the signature is valid and the
        // unpacking alone has to find the fault.
        tamper(bytes);
        WriteFile("a.zip.sgn", *CertSignData(&owner, {*FindCertificate(&owner, alice)}, bytes, "SHA256"));
    }

    // The script first runs `before`, if there is one, then dismisses one message that must
    // contain `part`. Nesting two of them expects two messages in a row. Both are captured by copy
    // because the script outlives this call.
    static Script ExpectError(std::string part, const Script& before = {})
    {
        return [=](User& me) {
            before ? before(me) : void();
            EXPECT_THAT(me.Dismiss(), HasSubstr(part));
        };
    }

    void ExpectNothingDone(const char* source)
    {
        EXPECT_THAT(Below("out"), IsEmpty());
        EXPECT_THAT(Below(TLSFile::GetTmpPth()), IsEmpty());
        EXPECT_TRUE(Exists(source));
        EXPECT_NE(ErrorText(&owner), "");
    }

    const TLSCryptCert alice = AddOwnCertificate(&owner);
    TLSCryptOptions options{.removeSourcesAt = 1};
    // The engine gets its address and sets it when the run is cancelled. A test that checks it
    // after several runs sets it back to false in between.
    bool abort = false;
};

TEST_F(CryptEngine, OpenSslReadsOurFiles)
{
    const std::string content = Noise(700'000);
    WriteFile("a", content);
    options = {};
    GiveOpenSslTheKey();
    for (const CryptOperation operation : {Sign, EncryptHybrid, SignEncrypt})
        ASSERT_TRUE(Crypt(operation, {"a"}));

    OpenSsl("cms -verify -binary -inform DER -CAfile cert.pem -purpose any -in out/a.sgn -out 1");
    OpenSsl("cms -decrypt -binary -inform DER -recip cert.pem -inkey key.pem -in out/a.crp -out 2");
    // Encrypting after signing gives two layers: the decrypted result is itself a signed message,
    // which the next command verifies.
    OpenSsl("cms -decrypt -binary -inform DER -recip cert.pem -inkey key.pem -in out/a.sme -out inner");
    OpenSsl("cms -verify -binary -inform DER -CAfile cert.pem -purpose any -in inner -out 3");
    for (const char* result : {"1", "2", "3"})
        EXPECT_TRUE(ReadFile(result) == content) << result;
}

TEST_F(CryptEngine, ReadsTheFilesOfOpenSsl)
{
    const std::string sign = "cms -sign -binary -in a -signer cert.pem -inkey key.pem ";
    // The stem of the file is the name expected in "out": der.p7s gives out/der. The rows cover
    // DER, PEM and S/MIME wrapping as well as streamed encoding. "a.p7s" is the detached
    // signature, whose data is the file "a" beside it.
    const struct {
        const char* file;
        std::string command;
        CryptOperation operation;
        bool isSigned;
    } cases[] = {
        {"der.p7s", sign + "-nodetach -outform DER", Verify, true},
        {"pem.p7m", sign + "-nodetach -outform PEM", Decrypt, true},
        {"a.p7s", sign + "-outform DER", Verify, true},
        {"mime.p7s", sign + "-outform SMIME", Verify, true},
        {"cbc.p7m", "cms -encrypt -binary -in a -aes128 -stream -outform DER -recip cert.pem", Decrypt, false},
        {"gcm.p7m", "cms -encrypt -binary -in a -aes-256-gcm -recip cert.pem", Decrypt, false},
    };
    WriteFile("a", "the content");
    GiveOpenSslTheKey();
    for (const auto& one : cases) {
        OpenSsl(one.command + " -out " + one.file);
        EXPECT_TRUE(Crypt(one.operation, {one.file}, [&](User& me) {
            if (one.isSigned) {
                EXPECT_THAT(LeaveSignatures(me), ElementsAre("OK"));
            }
        })) << one.file;
        EXPECT_EQ(ReadFile("out" / fs::path(one.file).stem()), "the content") << one.file;
        EXPECT_EQ(Exists(one.file), one.file == std::string_view("a.p7s")) << "only a detached signature stays";
    }

    OpenSsl(sign + "-outform DER -out a.p7s");
    EXPECT_TRUE(Crypt(Verify, {"a.p7s"}, LeaveSignatures, home)) << "beside its data";
    EXPECT_TRUE(Exists("a.p7s") && Exists("a"));
}

TEST_F(CryptEngine, DamageAndWrongPasswordsLeaveNothingBehind)
{
    WriteFile("a", Noise(3'000'000));
    options = {};
    ASSERT_TRUE(Crypt(EncryptSymmetric, {"a"}, GiveNewPassword, home));
    for (const CryptOperation operation : {Sign, EncryptHybrid, SignEncrypt})
        ASSERT_TRUE(Crypt(operation, {"a"}, {}, home));
    options.removeSourcesAt = 1;

    EXPECT_FALSE(Crypt(Decrypt, {"a.cr2"}, ExpectError("password", [](User& me) { EnterPassword(me, "wrong"); })));
    ExpectNothingDone("a.cr2");
    EXPECT_FALSE(Crypt(DecryptVerify, {"a.crp"}, ExpectError("not signed")));
    EXPECT_FALSE(Crypt(Verify, {"a.cr2"}, ExpectError("not signed")));

    for (const auto& [name, operation] :
         {std::pair("a.cr2", Decrypt), {"a.crp", Decrypt}, {"a.sme", DecryptVerify}, {"a.sgn", Verify}}) {
        const std::string whole = ReadFile(name);
        std::string flipped = whole;
        // The flipped bit sits nine tenths into the file, so much of the content may have been
        // processed before the damage shows. The other variant loses its last 20 bytes.
        flipped[whole.size() * 9 / 10] ^= 1;
        for (const std::string& damaged : {flipped, whole.substr(0, whole.size() - 20)}) {
            SCOPED_TRACE(name);
            WriteFile(name, damaged);
            EXPECT_FALSE(Crypt(operation, {name}, [&, file = std::string(name)](User& me) {
                if (file == "a.cr2")
                    EnterPassword(me);
                EXPECT_THAT(me.Dismiss(), testing::AnyOf(HasSubstr("damaged"), HasSubstr("changed")));
                // A changed byte still leaves a readable signature to show, with the verdict that
                // the file was changed. For the cut file no signature is expected.
                if (file == "a.sgn" && damaged == flipped) {
                    EXPECT_THAT(LeaveSignatures(me), ElementsAre("File was changed"));
                }
            }));
            ExpectNothingDone(name);
        }
    }
}

TEST_F(CryptEngine, AMessageWhoseCipherAuthenticatesNothingIsRefused)
{
    WriteFile("a", "the content");
    options = {};
    ASSERT_TRUE(Crypt(EncryptHybrid, {"a"}, {}, home));
    fs::remove(Path("a"));
    // AES-256-GCM becomes AES-256 key wrap, which OpenSSL would take for the content's cipher all the same.
    std::string message = ReadFile("a.crp");
    const std::string gcm("\x06\x09\x60\x86\x48\x01\x65\x03\x04\x01\x2e", 11);
    // If the bytes were absent, npos + 11 - 1 would wrap round to 9 and the next line would change
    // an unrelated byte without a word.
    ASSERT_NE(message.find(gcm), message.npos);
    WriteFile("a.crp", message.replace(message.find(gcm) + gcm.size() - 1, 1, "\x30"));
    EXPECT_FALSE(Crypt(Decrypt, {"a.crp"}, ExpectError("would not show a change")));
    EXPECT_FALSE(Exists("a"));
}

TEST_F(CryptEngine, AFullDiskOrACancelCostsNoSource)
{
    WriteFile("in/deep/a", Noise(6'000'000));
    WriteFile("in/z", Noise(6'000'000));
    const std::vector<std::string> files{"in/deep/a", "in/z"};
    {
        const FullDisk full(4'000'000);
        // Either file, at 6,000,000 bytes, exceeds the limit by itself, so two errors are
        // expected. The archive further down is a single result and reports one.
        EXPECT_FALSE(Crypt(EncryptHybrid, files, ExpectError("too large", ExpectError("too large"))));
        EXPECT_FALSE(Crypt(EncryptSymmetric, {"in/z"}, ExpectError("too large", GiveNewPassword)));
        EXPECT_FALSE(Crypt(ZipSign, files, ExpectError("too large"), "out/a.zip.sgn"));
    }
    EXPECT_FALSE(abort);
    ExpectNothingDone("in/deep/a");

    EXPECT_FALSE(Crypt(EncryptSymmetric, files, [](User& me) { me.Press("btnCancel"); }));
    EXPECT_TRUE(abort);

    // The question holds the run up, so the cancel is sure to arrive while the file is being written.
    for (const auto& [operation, target, written] :
         {std::tuple(SignEncrypt, "out", "out/z.sme"), {ZipSign, "out/z.zip.sgn", "out/z.zip.sgn"}}) {
        WriteFile(written, "old");
        abort = false;
        const Script cancel = [&](User& me) {
            me.Await("GUIYesNoAll");
            owner.bGlobalAbort = true;
            me.Press("btnJa");
        };
        EXPECT_FALSE(Crypt(operation, {"in/z"}, cancel, target));
        EXPECT_TRUE(abort);
        EXPECT_EQ(ReadFile(written), "old");
        fs::remove(Path(written));
        ExpectNothingDone("in/z");
    }
}

TEST_F(CryptEngine, ManySmallFilesComeBackWholeAndFailEachUnderItsOwnName)
{
    std::vector<std::string> files, sealed;
    // Sizes run from 0 to 59 * 997 = 58,823 bytes, so an empty file is among them. The sources'
    // common folder is dropped from the results: in/1/s4 becomes out/1/s4.cr2.
    for (int number = 0; number < 60; ++number) {
        const std::string name = Format("in/%d/s%d", number % 3, number);
        WriteFile(name, Noise(number * 997));
        files.push_back(name);
        sealed.push_back(Format("out/%d/s%d.cr2", number % 3, number));
    }
    WriteFile("in/large", Noise(3'000'000));
    files.push_back("in/large");
    sealed.push_back("out/large.cr2");
    options = {};
    ASSERT_TRUE(Crypt(EncryptSymmetric, files, GiveNewPassword));
    fs::create_directory(Path("back"));
    ASSERT_TRUE(Crypt(
        Decrypt, sealed, [](User& me) { EnterPassword(me); }, "back"));
    for (const std::string& file : files)
        EXPECT_TRUE(ReadFile(file) == ReadFile("back" / fs::path(file).lexically_relative("in"))) << file;

    const FullDisk full(100);
    const auto names = [](std::vector<const char*> expected) {
        return [=](User& me) {
            GiveNewPassword(me);
            for (const char* name : expected)
                EXPECT_THAT(me.Dismiss(), AllOf(HasSubstr(name), HasSubstr("too large")));
        };
    };
    EXPECT_FALSE(Crypt(EncryptSymmetric, {"in/0/s3", "in/1/s4", "in/2/s5"}, names({"s3", "s4", "s5"}), "back"));
    EXPECT_FALSE(Exists("back/0/s3.cr2") || Exists("back/1/s4.cr2") || Exists("back/2/s5.cr2"));
}

TEST_F(CryptEngine, ReplacesNothingUnaskedAndNeverASource)
{
    for (const char* name : {"a", "b", "out/a.sgn", "out/b.sgn"})
        WriteFile(name, name);
    owner.bSilent = true;
    EXPECT_FALSE(Crypt(Sign, {"a"}));
    owner.bSilent = false;

    // The answer no skips "a" without failing the run. Its source stays because no result was
    // written for it, while "b" is signed and removed.
    EXPECT_TRUE(Crypt(Sign, {"a", "b"}, [](User& me) {
        me.Answer("btnNein");
        me.Answer("btnJa");
    }));
    EXPECT_EQ(ReadFile("out/a.sgn"), "out/a.sgn");
    EXPECT_TRUE(Exists("a")) << "it was skipped";
    EXPECT_FALSE(Exists("b"));

    WriteFile("a.sgn", "another file");
    // Signing "a" beside itself would write a.sgn, which is also on the list to be signed.
    EXPECT_FALSE(Crypt(Sign, {"a", "a.sgn"}, ExpectError("one of the source files"), home));
    EXPECT_EQ(ReadFile("a.sgn"), "another file");

    fs::copy(Path("out/b.sgn"), Path("out/b.p7s"));
    EXPECT_FALSE(Crypt(Verify, {"out/b.sgn", "out/b.p7s"}, [](User& me) {
        EXPECT_THAT(me.Dismiss(), HasSubstr("written twice"));
        LeaveSignatures(me);
    }));
}

TEST_F(CryptEngine, KeepsASourceThatChangedAfterItWasRead)
{
    WriteFile("a", "first draft");
    WriteFile("b", "b");
    WriteFile("out/b.sgn", "old");
    // The question about out/b.sgn comes when "a" has already been read, so the new text is in no
    // signature. Removing "a" now would lose it.
    EXPECT_FALSE(Crypt(Sign, {"a", "b"}, ExpectError("has changed", [&](User& me) {
                           me.Await("GUIYesNoAll");
                           WriteFile("a", "the second draft");
                           me.Press("btnJa");
                       })));
    EXPECT_EQ(ReadFile("a"), "the second draft");
}

TEST_F(CryptEngine, AHostileArchiveGetsNowhere)
{
    // The new names are four characters long like "ab/x", so the lengths and offsets in the
    // archive stay right. The loop changes the name wherever it occurs and ends because no
    // replacement contains the old one.
    const auto rename = [](const char* name) {
        return [name](std::string& zip) {
            for (std::size_t at; (at = zip.find("ab/x")) != zip.npos;)
                zip.replace(at, 4, name);
        };
    };
    constexpr std::size_t kTypeInDirectoryEntry = 41;
    // The third case marks the last directory entry as a symbolic link through the file type in
    // its Unix mode. The fourth finds the first mention of the name, ahead of the entry's 500
    // bytes of noise, and changes a bit 100 bytes further on.
    const std::pair<std::function<void(std::string&)>, const char*> cases[] = {
        {rename("../x"), "outside the target"},
        {rename("/b/x"), "outside the target"},
        {[](std::string& zip) { zip[zip.rfind("PK\1\2") + kTypeInDirectoryEntry] = '\xA1'; }, "a link"},
        {[](std::string& zip) { zip[zip.find("ab/x") + 100] ^= 1; }, "damaged"},
    };
    const auto refused = [](const char* why) {
        return [why](User& me) {
            EXPECT_THAT(me.Dismiss(), HasSubstr(why));
            LeaveSignatures(me);
        };
    };
    for (const auto& [tamper, why] : cases) {
        WriteSignedZip(tamper);
        EXPECT_FALSE(Crypt(VerifyUnzip, {"a.zip.sgn"}, refused(why)));
        ExpectNothingDone("a.zip.sgn");
    }

    WriteSignedZip([](auto&) {});
    // The archive is unchanged now, but out/ab leads to home, so unpacking ab/x would create the
    // file x outside the target.
    fs::create_directory_symlink(home, Path("out/ab"));
    EXPECT_FALSE(Crypt(VerifyUnzip, {"a.zip.sgn"}, refused("is a link")));
    EXPECT_FALSE(Exists("x"));
}

TEST_F(CryptEngine, WipesNothingThatTheUserCouldNotOpenAgain)
{
    WriteFile("a", "mine");
    const Certificate withKey = FindCertificate(&owner, alice).value();
    ASSERT_TRUE(RmvCertFromStore(&owner, {}, alice.identity));
    // Encoded holds the certificate without its private key, so files can still be encrypted for
    // alice but not decrypted again.
    ASSERT_TRUE(AddCertToStore(&owner, {}, {*Certificate::Decode(withKey.Encoded())}));
    EXPECT_FALSE(Crypt(EncryptHybrid, {"a"}, ExpectError("no private key")));
    ExpectNothingDone("a");

    ASSERT_TRUE(AddCertToStore(&owner, SystemStore("TRUST"), {withKey}));
    ASSERT_TRUE(Crypt(EncryptHybrid, {"a"}));
    EXPECT_FALSE(Exists("a"));
    EXPECT_TRUE(Crypt(Decrypt, {"out/a.crp"}));
    EXPECT_EQ(ReadFile("out/a"), "mine");
}

TEST_F(CryptEngine, SaysWhatStaysBehindALink)
{
    fs::create_symlink(WriteFile("in/a", "listed"), Path("in/to-a"));
    fs::create_symlink(WriteFile("elsewhere", "not listed"), Path("in/to-other"));
    // Removing a link leaves the file it points to. The target of to-a is on the list and goes
    // too, so only "elsewhere" has to be reported.
    EXPECT_TRUE(Crypt(Sign, {"in/a", "in/to-a", "in/to-other"}, [&](User& me) {
        EXPECT_THAT(me.Dismiss(), HasSubstr("still there:\n" + Path("elsewhere").native()));
    }));
    EXPECT_THAT(Below("in"), IsEmpty());
    EXPECT_EQ(ReadFile("elsewhere"), "not listed");
}

TEST_F(CryptEngine, ACancelledWipeLeavesNoRuinThatLooksLikeTheSource)
{
    const std::string content(16 << 20, 'x');
    WriteFile("a", content);
    WriteFile("b", "next");
    options.removeSourcesAt = kMaxWipeLevel;
    QTimer cancelInFirstPass; // It fires whenever the gauge pumps.
    // The callback compares the first 64 bytes with the original x's and cancels as soon as they
    // differ, which is when the overwriting has begun.
    cancelInFirstPass.callOnTimeout([&] {
        std::string start(64, '\0');
        std::ifstream(Path("a")).read(start.data(), std::ssize(start));
        owner.bGlobalAbort = !content.starts_with(start);
    });
    cancelInFirstPass.start();
    EXPECT_FALSE(Crypt(Sign, {"a", "b"}));
    EXPECT_TRUE(abort);
    // A half-overwritten file is useless, so it is removed even after the cancel. "b" was not
    // touched yet, and both signatures exist, since the results are finished before the first
    // source is wiped.
    EXPECT_FALSE(Exists("a"));
    EXPECT_EQ(ReadFile("b"), "next");
    EXPECT_THAT(Below("out"), ElementsAre("a.sgn", "b.sgn"));
}

TEST_F(CryptEngine, AFileOfARefusedImpostorIsNotOpened)
{
    WriteFile("a.txt.sgn", *CertSignData(&owner, {MakeCertificate("Alice")}, "forged", "SHA256"));
    // The user declines the question, and going on from the "refused" verdict must count as a
    // cancel that leaves nothing in "out".
    EXPECT_FALSE(Crypt(OpenSigned, {"a.txt.sgn"}, [](User& me) {
        me.Answer("btnNein");
        me.AwaitText("lblVerdict", "refused");
        me.Press("btnWeiter");
    }));
    EXPECT_TRUE(abort);
    ExpectNothingDone("a.txt.sgn");
}

} // namespace
} // namespace tests
