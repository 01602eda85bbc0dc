/*
 * Checks when an access list may be used without asking the user, and what is asked otherwise.
 * `SetList` stores a list under `key`, and `Passes` hands the stored list to
 * `LSDoInputCheckCertificate` and turns its abort flag round. A confirmed list leaves a signed
 * check file, which later calls hold against the list, so most tests call `Passes` several times
 * and change the list, the file or the signer in between.
 */
#include "certificates/certificate_fixture.h"
#include "suite/machine.h"
#include "suite/settings/maintenance.h"

namespace tests {
namespace {

class AccessListCheck : public CertificateFixture {
protected:
    // The body runs after `key`, `alice` and `bob` below have been initialised, so the list can
    // already be stored here.
    AccessListCheck() { SetList({alice, bob}); }

    void SetList(const CertReferences& list) { TKorvexReg::ZEZSetCert(&owner, key, list); }

    /// True when the list may be used.
    bool Passes(const Script& script = {})
    {
        const CertReferences list = TKorvexReg::ZEZGetCert(&owner, key);
        // Starts as true, so that a list passes only if the call itself clears the flag.
        bool abort = true;
        Run([&] { return LSDoInputCheckCertificate(&owner, nullptr, key.c_str(), list.data(), list.size(), &abort); },
            script);
        return !abort;
    }

    static void Confirm(User& me)
    {
        EXPECT_THAT(me.Answer("btnNein"), HasSubstr("not been confirmed"));
        me.Press("btnWeiter");
    }

    static void Cancel(User& me)
    {
        me.Await("GUIDlgCheckCert");
        me.CloseWindow();
    }

    std::string key = CertList::kBackup;
    const TLSCryptCert alice = AddOwnCertificate(&owner), bob = AddPublicCertificate(&owner, "Bob");
    const fs::path checkFile = TKorvexReg::ZEZGetKorvexUserPath() / "CERTIFICATES/BACKUP.chk.sgn";
};

TEST_F(AccessListCheck, AsksOnceAndAgainAfterEveryChange)
{
    EXPECT_TRUE(Passes(Confirm));
    OpenSsl(Format("cms -verify -noverify -binary -inform DER -in %s -out plain", checkFile.native()));
    // What is signed is the encoded certificates one after the other, in the order of the list.
    EXPECT_EQ(ReadFile("plain"), Named("Alice").Encoded() + Named("Bob").Encoded());
    EXPECT_TRUE(Passes());

    // Another certificate with the same name: the list must count as changed although its subjects
    // read as before. Cancelling confirms nothing, so the next call asks again.
    SetList({alice, AddPublicCertificate(&owner, "Bob")});
    EXPECT_FALSE(Passes(Cancel));
    EXPECT_TRUE(Passes([](User& me) { me.Press("btnWeiter"); }));
    EXPECT_TRUE(Passes());

    // With nobody but the user on the list there is nothing to confirm, and the check file of the
    // longer list goes.
    SetList({alice});
    EXPECT_TRUE(Passes());
    EXPECT_FALSE(Exists(checkFile));
}

TEST_F(AccessListCheck, SignsWithSha256AndStillTakesAFileSignedWithMd5)
{
    const auto digestOfCheckFile = [&] {
        return OpenSsl(Format("cms -cmsout -print -inform DER -in %s", checkFile.native()));
    };
    EXPECT_TRUE(Passes(Confirm));
    EXPECT_THAT(digestOfCheckFile(), HasSubstr("algorithm: sha256"));

    Write(&owner, kSignatureOid, kOidMd5); // As an older home has it.
    // While the old file is there the list passes, and nothing would be signed anew with the other
    // algorithm.
    fs::remove(checkFile);
    EXPECT_TRUE(Passes(Confirm));
    EXPECT_THAT(digestOfCheckFile(), HasSubstr("algorithm: md5"));
    Write(&owner, kSignatureOid, kOidSha256);
    EXPECT_TRUE(Passes());
}

TEST_F(AccessListCheck, ASignerWithACopiedSubjectIsNotTheUser)
{
    const std::string content = Named("Alice").Encoded() + Named("Bob").Encoded();
    WriteFile(checkFile, CertSignData(&owner, {Named("Alice")}, content, "SHA256").value());
    // The same content, signed by the user, passes. The refusal below can then only come from the
    // signer, who shares nothing with Alice but the subject.
    EXPECT_TRUE(Passes());
    WriteFile(checkFile, CertSignData(&owner, {MakeCertificate("Alice")}, content, "SHA256").value());
    EXPECT_FALSE(Passes(Cancel));
}

TEST_F(AccessListCheck, OffersToRemoveAndShowOnlyWhatCanBe)
{
    SetList({MakeCertificate("Gone").Reference({}), bob});
    EXPECT_TRUE(Passes([](User& me) {
        me.Select("lvCert", "Gone");
        me.Screenshot("certificate-check");
        EXPECT_FALSE(me.IsEnabled("btnWeiter"));
        EXPECT_FALSE(me.IsEnabled("btnInfo")) << "its store does not have it";
        me.Select("lvCert", "Bob");
        EXPECT_TRUE(me.IsEnabled("btnInfo"));
        me.Select("lvCert", "Gone");
        me.Press("btnRemove");
        me.Answer("btnJa");
        EXPECT_THAT(me.Answer("btnNein"), HasSubstr("not been confirmed"));
        me.Select("lvCert", "Bob");
        EXPECT_FALSE(me.IsEnabled("btnRemove")) << "the last certificate stays";
        // The key must obey the same rule as the disabled button, so the last certificate is still
        // there to be shown.
        me.Key("lvCert", Qt::Key_Delete);
        EXPECT_TRUE(me.IsEnabled("btnInfo"));
        me.Press("btnWeiter");
    }));
    EXPECT_THAT(SubjectsOf(TKorvexReg::ZEZGetCert(&owner, key)), ElementsAre("Bob"));
}

TEST_F(AccessListCheck, WhoIsNotAskedAndWhatIsRefused)
{
    key = "CERTIFICATES\\SHAREDDRIVE\\Others";
    SetList({bob});
    EXPECT_TRUE(Passes([](User& me) { EXPECT_THAT(me.Answer("btnNein"), HasSubstr("not on this access list")); }));

    // A key that would climb out of the folder of the lists is refused with an error, before any
    // question.
    key = "CERTIFICATES\\..\\..\\x";
    SetList({alice, bob});
    EXPECT_FALSE(Passes());
    EXPECT_THAT(ErrorText(&owner), HasSubstr("not the key of an access list"));

    key = CertList::kBackup;
    SetMachine("administrator = no");
    owner.userConfig.bMayChangeEncryption = false;
    // The list is still unconfirmed, but a user who may not change the encryption is not asked
    // about it.
    EXPECT_TRUE(Passes());
}

} // namespace
} // namespace tests
