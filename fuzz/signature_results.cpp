// An input is the result file of a verification.

#include "certificates/signature_results.h"
#include "qexpgui/encryption.h"
#include "suite/texts/encryption.h"
#include "suite/xml.h"
#include "support/target.h"

namespace fuzz {
namespace {

// Each seed has this many entries, and the reader is told to expect as many.
constexpr std::uintptr_t kEntries = 2;

QEXPGUI::SignatureResults Read(TLSOwner* owner, std::string_view text)
{
    // The arguments are an array of plain pointers, so both strings need names that live until the
    // call returns. The third is no address but the number 2 in a pointer's place.
    std::string marker = kSigInfoFileMarker, path = Store("results.xml", text);
    return QEXPGUI::ReadSignatureResults(owner, {marker.data(), path.data(), reinterpret_cast<void*>(kEntries)});
}

} // namespace

std::vector<std::string> Prepare(TLSOwner* owner)
{
    const TLSSec::CertificateRequest request{.subject = "Alice", .email = "alice@example.org", .keyBits = 1024};
    const std::string der = TLSSec::CreateCertificate(owner, request).value().Encoded();
    TXmlAPI xml(owner);
    xml.New("zez");
    for (std::uintptr_t number = 0; number < kEntries; ++number) {
        // The certificate is split after 300 bytes, which make 600 hex digits, so that a seed has
        // a blob in two parts. CERTBLOBSIZE counts the bytes, not the digits.
        const std::pair<const char*, std::string> values[] = {
            {"SIGFILE", "/letter.txt"},
            {"CERTSUBJECT", "Alice"},
            {"SIGINFO", number == 0 ? "OK" : XLS_TXT_SIGINFO_BROKEN},
            {"STATUS", "Valid"},
            {"PVKINFO", "No key"},
            {"CERTBLOBSIZE", std::to_string(der.size())},
            {"CERTBLOB.N0", ToHex(der.substr(0, 300))},
            {"CERTBLOB.N1", ToHex(der.substr(300))},
        };
        for (const auto& [key, text] : values)
            xml.PPPS(Format("zez.NO%04d.%s", number, key), text);
    }
    // The last entry is the one to look at: its certificate is there only if the reader got
    // through the whole file and joined the parts.
    Require(Read(owner, xml.ToText()).results.at(kEntries - 1).certificate.has_value(), "the seed is valid");
    return {xml.ToText()};
}

void TryInput(TLSOwner* owner, std::string_view input)
{
    const auto read = Read(owner, input);
    // A complete reading has exactly two results; one that stops early must leave an error text.
    Require(read.complete ? read.results.size() == kEntries : !ErrorText(owner).empty(), "a gap has its reason");
    // Results of an incomplete reading are checked as well, since callers get those too.
    for (const auto& result : read.results) {
        if (const auto& signer = result.certificate) {
            Require(!HasControlCharacter(signer->Subject() + signer->Issuer() + signer->Email()), "names can be shown");
            Require(IsPlainFileName(CertificateFileName(signer->Subject())), "a subject cannot steer a path");
            RevocationLists().VerifyRevocationCert(*signer);
        }
    }
}

} // namespace fuzz
