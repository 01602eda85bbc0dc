/*
 * Drives the window behind LSDoShowSigInfo, which lists signed files with their signers and a
 * verdict. Signatures reach it by two routes: as TSigInfo records in a list, or through a result
 * file named by a three-entry marker list. Both helpers take the same description of signatures
 * and end in Show, which runs the window together with a script of user steps. The store's
 * contents decide which signers raise a question, so tests import known signers first.
 */
#include "certificate_fixture.h"
#include "certificates/crypt_fixture.h"
#include "platform/rtf.h"
#include "qexpgui/encryption.h"
#include "runtime/certificates/x509.h"
#include "suite/xml.h"

namespace tests {
namespace {

// Moves the end of validity to 60 seconds before now and signs again with the certificate's own
// key. The signature covers the dates, so without the second signing it would no longer match.
Certificate Expired(const Certificate& certificate)
{
    TLSOwner owner;
    const auto x509 = runtime::X509Of(certificate);
    X509_gmtime_adj(X509_getm_notAfter(x509.get()), -60);
    X509_sign(x509.get(), runtime::PrivateKeyOf(&owner, certificate).get(), EVP_sha256());
    return runtime::CertificateOf(x509.get()).value();
}

class SignatureWindow : public CryptFixture {
protected:
    struct Signature {
        const char* file;
        Certificate signer;
        bool broken = false;
    };

    void Show(TLSList list, const Script& script)
    {
        EXPECT_TRUE(Run([&] { return LSDoShowSigInfo(&owner, nullptr, &list, &abort); }, script));
    }

    void ShowRecords(const std::vector<Signature>& signatures, const Script& script)
    {
        // Gets its full size up front because the list keeps pointers to the elements, and growing
        // the vector in the loop could move them. list.size() is the index of the next unused
        // record.
        std::vector<TSigInfo> records(signatures.size());
        TLSList list;
        for (const auto& [file, signer, broken] : signatures) {
            TSigInfo& record = records[list.size()];
            CopyText(record.szFile, Path(file).native());
            record.signer = GetCertInfo(signer);
            record.signer.dwStatus = broken ? kSignatureBroken : 0;
            list.push_back(&record);
        }
        Show(list, script);
    }

    /// Each certificate is written in two parts, and with the size that `sizeText` claims.
    void ShowResultFile(const std::vector<Signature>& signatures, const Script& script,
                        const char* sizeText = "999999999")
    {
        TXmlAPI xml(&owner);
        xml.New("zez");
        for (int number = 0; const auto& [file, signer, broken] : signatures) {
            // Two hex digits per byte, so the cut at 301 falls inside a byte (150 bytes and one
            // digit): both parts must be joined before decoding. With fewer than 301 digits,
            // substr would throw.
            const std::string blob = ToHex(signer.Encoded());
            for (const auto& [key, text] :
                 std::map<std::string, std::string>{{"SIGFILE", Path(file)},
                                                    {"CERTSUBJECT", "As written"},
                                                    {"SIGINFO", broken ? "File was changed" : "OK"},
                                                    {"STATUS", "status"},
                                                    {"PVKINFO", "key"},
                                                    {"CERTBLOBSIZE", sizeText},
                                                    {"CERTBLOB.N0", blob.substr(0, 301)},
                                                    {"CERTBLOB.N1", blob.substr(301)}})
                xml.PPPS(Format("zez.NO%04d.%s", number, key), text);
            ++number;
        }
        ASSERT_TRUE(xml.Write(Path("results.xml")));
        ShowMarker("results.xml", signatures.size(), script);
    }

    void ShowMarker(const char* file, std::uintptr_t count, const Script& script)
    {
        // Both texts are writable locals that outlive the call to Show, as the list holds bare
        // pointers to them. The third entry is no address: it carries the number of signatures.
        std::string marker = "/opensiginfo_pipe", path = Path(file);
        Show({marker.data(), path.data(), reinterpret_cast<void*>(count)}, script);
    }

    Certificate Known(const Certificate& certificate)
    {
        EXPECT_TRUE(AddCertToStore(&owner, {}, {certificate}));
        return certificate;
    }

    bool abort = false;
};

TEST_F(SignatureWindow, ShowsEveryDoubtFromBothKindsOfList)
{
    const Certificate alice = Known(MakeCertificate("Alice")), stranger = MakeCertificate("Stranger");
    // Only good.txt.sgn is free of doubt, hence "5 of 6" in the script. The two files by Stranger
    // raise one question between them; the next question is about the false Alice.
    const std::vector<Signature> signatures{{"good.txt.sgn", alice},
                                            {"changed.txt.sgn", alice, true},
                                            {"old.sgn", Known(Expired(MakeCertificate("Old")))},
                                            {"1.sgn", stranger},
                                            {"2.sgn", stranger},
                                            {"fake.sgn", MakeCertificate("Alice")}};
    // Both signed files exist, so a missing file cannot be why the open button vanishes for
    // changed.txt.sgn.
    WriteFile("good.txt", "");
    WriteFile("changed.txt", "");
    const Script script = [](User& me) {
        EXPECT_THAT(me.Answer("btnNein"), HasSubstr("Stranger"));
        EXPECT_THAT(me.Answer("btnJa"), HasSubstr("fake.sgn"));
        me.Await("GUIDlgSigInfo");
        EXPECT_TRUE(me.IsVisible("btnOpenFile"));
        EXPECT_THAT(me.Text("lblVerdict"), HasSubstr("5 of 6"));
        me.Screenshot("signatures");
        me.Select("lvSigInfo", "changed.txt.sgn");
        EXPECT_FALSE(me.IsVisible("btnOpenFile"));
        EXPECT_THAT(LeaveSignatures(me), ElementsAre("OK", "File was changed", "Expired", "Unknown signer",
                                                     "Unknown signer", "Other certificate"));
    };
    ShowRecords(signatures, script);
    // The script can run a second time and meet the same questions because neither of its answers
    // adds a certificate to the store, as the next line confirms.
    ShowResultFile(signatures, script);
    EXPECT_THAT(SubjectsIn(&owner), UnorderedElementsAre("Alice", "Old"));
}

TEST_F(SignatureWindow, AddsASignerAndSavesTheReport)
{
    const Certificate bob = MakeCertificate("Bob");
    ShowRecords({{"a.sgn", bob}, {"b.sgn", bob}}, [&](User& me) {
        me.Answer("btnJa");
        me.Dismiss();
        me.Tick("chkCheckOnline");
        me.Press("btnSaveList");
        me.Pick(Path("report.rtf"));
        me.Await("GUIDlgSigInfo");
        me.Press("btnInfo");
        EXPECT_EQ(ReadFile(AwaitArgumentsOf("xdg-open").back()), bob.Encoded());
        me.Press("btnWeiter");
    });
    EXPECT_THAT(SubjectsIn(&owner), ElementsAre("Bob"));
    EXPECT_THAT(PlainTextOf(ReadFile("report.rtf")),
                HasSubstr("a.sgn - Bob - OK, new signer - Unknown - No\nb.sgn - Bob"));
    EXPECT_EQ(Stored(Hive::User, "CERTIFICATES\\CERTSIG", "ONLINE_CERT"), "YES");
}

TEST_F(SignatureWindow, OpensTheWholePathOfALongName)
{
    // The folders take 120 + 1 + 120 characters and "/report.txt" another 11, which makes 252. The
    // test folder's own path has to bring the rest, which the ASSERT_GT checks.
    const std::string folder = std::string(120, 'f') + "/" + std::string(120, 'g');
    const std::string data = WriteFile(folder + "/report.txt", "data");
    ASSERT_GT(data.size(), 256);
    const Script open = [&](User& me) {
        me.Select("lvSigInfo", "report.txt.sgn");
        me.Press("btnOpenFile");
        EXPECT_EQ(AwaitArgumentsOf("xdg-open").back(), data);
        me.Press("btnWeiter");
    };
    const Certificate alice = Known(MakeCertificate("Alice"));
    // The temporary string behind c_str() lives until the end of the whole statement, and so until
    // the window has closed. A Signature kept in a variable would be left with a dangling `file`.
    ShowRecords({{(folder + "/report.txt.sgn").c_str(), alice}}, open);
    ShowResultFile({{(folder + "/report.txt.sgn").c_str(), alice}}, open);
}

TEST_F(SignatureWindow, ARectangleKeptFromALargerScreenIsMovedOntoThisOne)
{
    // Where the window closed on a screen twice as large: its lower half lies beyond this one.
    TKorvexReg::ZEZSetWindowsRect(&owner, "CERTIFICATES\\CERTSIG", {1000, 600, 896, 408});
    ShowRecords({{"a.sgn", Known(MakeCertificate("Alice"))}}, [](User& me) {
        me.Await("GUIDlgSigInfo");
        // The callback returns true whatever the expectations find, so a misplaced window shows up
        // as a failed expectation and not as a wait that runs out.
        me.AwaitThat("the window on the screen", [] {
            const QWidget* window = ReachableWindows().at(0);
            EXPECT_TRUE(window->screen()->availableGeometry().contains(window->geometry()));
            EXPECT_EQ(window->size(), QSize(896, 408));
            return true;
        });
        me.Press("btnWeiter");
    });
}

TEST_F(SignatureWindow, RefusingAnImpostorEndsTheList)
{
    const Certificate alice = Known(MakeCertificate("Alice"));
    // The signer of c.sgn is known, yet its row is missing: No to a false Alice ends the list
    // there, while No to a merely unknown signer, as in the first test, lets it go on.
    ShowRecords({{"a.sgn", alice}, {"fake.sgn", MakeCertificate("Alice")}, {"c.sgn", alice}}, [](User& me) {
        me.Answer("btnNein");
        EXPECT_THAT(me.Rows("lvSigInfo"), ElementsAre("a.sgn"));
        me.CloseWindow();
    });
    EXPECT_TRUE(abort);
}

TEST_F(SignatureWindow, ABadResultFileIsReportedAndNeverReadAsRecords)
{
    const auto expectRows = [](std::size_t count) {
        return [count](User& me) {
            EXPECT_THAT(me.Dismiss(), HasSubstr("Not all results"));
            EXPECT_EQ(me.Rows("lvSigInfo").size(), count);
            me.Press("btnWeiter");
        };
    };
    const Script textsOnly = [](User& me) {
        me.Select("lvSigInfo", "a.sgn");
        EXPECT_THAT(me.Rows("lvSigInfo", 1), ElementsAre("As written"));
        EXPECT_FALSE(me.IsVisible("btnInfo"));
        me.Press("btnWeiter");
    };
    // With a claimed size of 0 the window falls back on the written texts: the row says "As
    // written" instead of Bob, and there is no certificate to open. This call also leaves behind
    // the results.xml that the next lines reuse, so it must come first.
    ShowResultFile({{"a.sgn", MakeCertificate("Bob")}}, textsOnly, "0");
    // The marker claims a billion signatures but the file has one: the window must show that one
    // and report the shortfall.
    ShowMarker("results.xml", 1'000'000'000, expectRows(1));
    WriteFile("results.txt", ReadFile("results.xml"));
    ShowMarker("results.txt", 1, expectRows(0));
    ShowMarker("missing.xml", 1, expectRows(0));
    Show({}, {});
}

using SignerRevocation = CertificateFixture;

TEST_F(SignerRevocation, ARevokedSignerIsNeverOk)
{
    IssueRevocationList();
    for (const char* file : {"Authority.crt", "Valid.crt", "Revoked.crt", "list.crl"})
        Import(Path(file));
    TSigInfo records[] = {{.szFile = "/a.sgn", .signer = GetCertInfo(Named("Valid"))},
                          {.szFile = "/b.sgn", .signer = GetCertInfo(Named("Revoked"))}};
    TLSList list{&records[0], &records[1]};
    // No abort flag is passed here, so the window has to manage with a null pointer in its place.
    Run([&] { return LSDoShowSigInfo(&owner, nullptr, &list, nullptr); },
        [](User& me) {
            me.Tick("chkCheckOnline");
            EXPECT_THAT(me.Rows("lvSigInfo", 2), ElementsAre("OK", "Revoked"));
            me.Press("btnWeiter");
        });
}

} // namespace
} // namespace tests
