/*
 * Exercises the certificate stores from both ends: certificates are made in the process or issued
 * with the openssl command line, go in by an add, a copy or an import, and are read back by
 * subject. Several cases pair a call that must fail with a look at the store, the file or the
 * error text, so that a refusal which changed something is noticed. Stores is an alias of the
 * shared fixture, so a case creates whatever it needs itself.
 */
#include "certificates/certificate_fixture.h"
#include "suite/machine.h"

#include <sys/stat.h>

namespace tests {
namespace {

using Stores = CertificateFixture;

TEST_F(Stores, EqualSubjectsAreToldApartByIdentity)
{
    const TLSCryptCert first = AddCertificate(&owner, "Twin"), second = AddPublicCertificate(&owner, "Twin");
    // Keeps Alice's-style lookup data except for the identity. A search that fell back on the
    // subject would find one of the twins here.
    TLSCryptCert bySubject = first;
    bySubject.identity = {};
    EXPECT_FALSE(TKorvexReg::ZEZIsSameCert(first, second));
    // An empty identity matches nothing, not even another empty one.
    EXPECT_FALSE(TKorvexReg::ZEZIsSameCert({}, {}));
    EXPECT_FALSE(FindCertificate(&owner, bySubject));
    EXPECT_FALSE(RmvCertFromStore(&owner, {}, bySubject.identity));

    // Takes the public twin only; IsPVKCert on the survivor proves which of the two went.
    ASSERT_TRUE(RmvCertFromStore(&owner, {}, second.identity));
    EXPECT_FALSE(FindCertificate(&owner, second));
    EXPECT_TRUE(FindCertificate(&owner, first).value().IsPVKCert());
}

TEST_F(Stores, AMoveCarriesTheKeyAndNeverLosesIt)
{
    const TLSCryptCert alice = AddCertificate(&owner, "Alice");
    const fs::path file = SuiteHome() / "stores/MY.sto";
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    const fs::path damaged = WriteFile("damaged.sto", "precious");
    TLSStore readOnly = SystemStore("CA");
    readOnly.dwOpenFlags |= TLSStore::kReadOnly;
    // The targets are a file that is no store, the store Alice already lives in (by file and by
    // lower-case name), a name that climbs out of the folder, another machine and a read-only
    // store. A move onto itself matters most, because deleting the source would delete the only
    // key.
    for (const TLSStore& target : {*FileDatabase(damaged), *FileDatabase(file), SystemStore("my"), SystemStore("../x"),
                                   MachineStore("\\\\elsewhere\\MY"), readOnly})
        EXPECT_FALSE(CopyCertContext(&owner, alice, target, true)) << target.szName;
    EXPECT_EQ(ReadFile(damaged), "precious");

    // Succeeds only if none of the refused moves took Alice away. The empty source afterwards
    // shows that the last argument makes the copy a move.
    ASSERT_TRUE(CopyCertContext(&owner, alice, SystemStore("CA"), true));
    EXPECT_THAT(SubjectsIn(&owner), IsEmpty());
    // A public copy that arrives later does not cost the key.
    ASSERT_TRUE(
        AddCertToStore(&owner, SystemStore("CA"), {*Certificate::Decode(Named("Alice", SystemStore("CA")).Encoded())}));
    EXPECT_TRUE(Named("Alice", SystemStore("CA")).IsPVKCert());
}

TEST_F(Stores, TheSystemUserHasItsOwn)
{
    AddCertificate(&owner, "Alice");
    SetMachine("system_user = yes");
    EXPECT_THAT(SubjectsIn(&owner), IsEmpty());
}

TEST_F(Stores, ImportWhatOpenSslWrites)
{
    Issue("Authority", "-addext keyUsage=keyCertSign");
    Issue("Signer", "-addext keyUsage=digitalSignature -addext basicConstraints=CA:FALSE");
    Issue("Bob");
    Issue("Carol", "-CA Authority.crt -CAkey Authority.key");
    OpenSsl("x509 -in Bob.crt -outform DER -out Bob.cer");
    OpenSsl("crl2pkcs7 -nocrl -certfile Signer.crt -out Signer.p7b");
    // The container holds Authority beside Carol, which is why one import fills ROOT as well.
    OpenSsl(
        "pkcs12 -export -in Carol.crt -inkey Carol.key -certfile Authority.crt -passout pass:geheim -out Carol.pfx");
    Import("Bob.cer");
    Import("Signer.p7b");

    const auto importWith = [this](const char* password) {
        return Run([this] { return TShellAPI::ShellAdd(&owner, "Carol.pfx"); },
                   [=](User& me) {
                       EXPECT_EQ(me.Text("lblInfo"), "Please enter the password for \"Carol.pfx\".");
                       me.Enter("edtPassword", password);
                       me.Press("btnOk");
                   });
    };
    EXPECT_FALSE(importWith("wrong"));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("The password for Carol.pfx is wrong"));
    // Still just the two earlier imports: a wrong password adds nothing here.
    EXPECT_THAT(SubjectsIn(&owner), ElementsAre("Bob", "Signer"));

    EXPECT_TRUE(importWith("geheim"));
    EXPECT_TRUE(Named("Carol").IsPVKCert());
    EXPECT_THAT(SubjectsIn(&owner, SystemStore("ROOT")), ElementsAre("Authority"));
    EXPECT_TRUE(Named("Signer").IsSigCert());
    EXPECT_FALSE(Named("Bob").IsSigCert());
}

TEST_F(Stores, BadFilesChangeNothing)
{
    Issue("Bob");
    Issue("Eve");
    const std::string pem = ReadFile("Bob.crt"), der = MakeCertificate("Carol").Encoded();
    WriteFile("empty", "");
    WriteFile("text", "hello");
    WriteFile("cut", der.substr(0, der.size() - 1));
    // A whole certificate followed by 200 characters of a second. A reader content with the first
    // would import Bob.
    WriteFile("second is cut", pem + pem.substr(0, 200));
    WriteFile("foreign key", pem + ReadFile("Eve.key"));
    // Grows the file to 4 GiB, a length that becomes 0 when cut to 32 bits, behind a valid
    // beginning.
    fs::resize_file(WriteFile("huge", pem), 1ULL << 32);
    // Opening a FIFO without a writer normally blocks, so an import that simply read it would hang
    // the test.
    mkfifo("fifo", 0600);
    for (const char* file : {"empty", "text", "cut", "second is cut", "foreign key", "huge", "fifo", "missing"}) {
        EXPECT_FALSE(TShellAPI::ShellAdd(&owner, file));
        EXPECT_THAT(ErrorText(&owner), HasSubstr(file));
    }
    EXPECT_THAT(SubjectsIn(&owner), IsEmpty());
}

TEST_F(Stores, OnlyTheIssuersListDecidesRevocation)
{
    const auto statusOf = [this](const char* name) { return RevocationLists().VerifyRevocationCert(Named(name)); };
    IssueRevocationList();
    for (const char* file : {"Authority.crt", "Valid.crt", "Revoked.crt"})
        Import(file);
    EXPECT_EQ(statusOf("Valid"), Revocation::Unknown);

    // A list from somebody who has only copied the authority's name.
    fs::rename("list.crl", "genuine.crl");
    // A second certificate under the same name, imported beside the first, so the issuer's name
    // alone cannot settle whose list counts.
    Issue("Authority", "-addext keyUsage=keyCertSign,cRLSign");
    OpenSsl("ca -config ca.cnf -gencrl -crldays 1 -out forged.crl");
    Import("Authority.crt");
    Import("forged.crl");
    // Would be Good if the forged list were accepted.
    EXPECT_EQ(statusOf("Valid"), Revocation::Unknown);
    EXPECT_EQ(statusOf("Revoked"), Revocation::Unknown);

    Import("genuine.crl");
    EXPECT_EQ(statusOf("Valid"), Revocation::Good);
    EXPECT_EQ(statusOf("Revoked"), Revocation::Revoked);
}

TEST_F(Stores, SignaturesAreStandardAndNoticeAChange)
{
    const Certificate alice = MakeCertificate("Alice");
    std::string message = CertSignData(&owner, {alice}, "line\nend", "2.16.840.1.101.3.4.2.1").value();
    WriteFile("message", message);
    EXPECT_THAT(OpenSsl("cms -verify -noverify -binary -inform DER -in message"), HasSubstr("line\nend"));
    EXPECT_EQ(CertVerifyData(&owner, message).value().signers, Certificates{alice});

    // Alters one letter of the embedded content and no length, so the message still parses and
    // only the signature can give it away.
    message[message.find("line")] = 'L';
    EXPECT_FALSE(CertVerifyData(&owner, message));
    EXPECT_FALSE(CertSignData(&owner, {alice}, "data", "1.2.3.4"));
}

TEST_F(Stores, ARecordKeepsItsCertificateButNotTheKey)
{
    TCertInfoRec info = GetCertInfo(MakeCertificate("Alice"));
    EXPECT_EQ(GetCertContext(info).value().Subject(), "Alice");
    EXPECT_FALSE(GetCertContext(info)->IsPVKCert());
    // The record now describes Alice but carries Bob's context; the mismatch yields neither of
    // them.
    info.hCertContext = GetCertInfo(MakeCertificate("Bob")).hCertContext;
    EXPECT_FALSE(GetCertContext(info));
}

} // namespace
} // namespace tests
