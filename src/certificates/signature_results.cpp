/*
 * Reads what a verification has found and looks up signers in the user's stores. The list holds
 * either records or the name of a result file with a count, and both end as the same
 * SignatureResults. A result file is read entry by entry up to the first incomplete one, and the
 * entries before it are kept. SignerStores holds two stores in memory in a fixed order, which Find
 * follows and on which Add relies.
 */
#include "certificates/signature_results.h"

#include "qexpgui/encryption.h"
#include "suite/texts/certificates.h"
#include "suite/texts/encryption.h"
#include "suite/xml.h"

namespace QEXPGUI {
namespace {

// A list of three records has the same size, so the marker in the first text decides.
bool NamesResultFile(const TLSList& list)
{
    // Either kind of element starts with a text. A record's need not be terminated where its field is full.
    if (list.size() != 3 || !list.front())
        return false;
    const auto* first = static_cast<const char*>(list.front());
    return EqualsNoCase(std::string_view(first, strnlen(first, sizeof(TSigInfo::szFile))), kSigInfoFileMarker);
}

SignatureResults ReadRecords(const TLSList& list)
{
    SignatureResults read;
    for (const void* element : list)
        if (const auto* record = static_cast<const TSigInfo*>(element))
            read.results.push_back({.file = std::string(FieldText(record->szFile)),
                                    .certificate = GetCertContext(record->signer),
                                    .broken = record->signer.dwStatus == kSignatureBroken,
                                    .subject = std::string(FieldText(record->signer.szSubject))});
    return read;
}

/// A long text comes in parts. The stored size only ever shortens what they hold.
std::optional<Certificate> ReadCertificate(const TXmlAPI& xml, const std::string& entry)
{
    // The parts are joined before decoding, so one may end in the middle of a hex pair. The first
    // missing number ends the reading: with N0, N1 and N3 only two parts are used.
    std::string text;
    for (int number = 0; const auto part = xml.GPPS(Format("%s.CERTBLOB.N%d", entry, number)); ++number)
        text += Trimmed(*part);
    const std::int64_t size = ParseNumber(xml.GPPS(entry + ".CERTBLOBSIZE").value_or("")).value_or(0);
    const auto bytes = FromHex(text);
    // With 4 decoded bytes, a stored size of 3 keeps 3 and a size of 9 keeps all 4. A missing or
    // unreadable size counts as 0 and gives no certificate.
    return size > 0 && bytes ? Certificate::Decode(std::string_view(*bytes).substr(0, size)) : std::nullopt;
}

std::optional<SignatureResult> ReadEntry(TLSOwner* owner, const TXmlAPI& xml, std::uintptr_t number)
{
    const std::string entry = Format("%s.NO%4.4ld", "zez", number);
    SignatureResult result;
    std::string firstPart;
    // If one of these six values is missing, the whole entry fails. The first part of the blob is
    // fetched only to make sure that it is there; ReadCertificate reads it again.
    for (const auto& [key, text] : {std::pair("SIGFILE", &result.file),
                                    {"CERTSUBJECT", &result.subject},
                                    {"SIGINFO", &result.statusText},
                                    {"STATUS", &result.revocationText},
                                    {"PVKINFO", &result.privateKeyText},
                                    {"CERTBLOB.N0", &firstPart}}) {
        const auto value = xml.GPPS(Format("%s.%s", entry, key));
        if (!value) {
            Fail(owner, Format(XLS_ERR_RESULT_FILE_LACKS, entry, key));
            return std::nullopt;
        }
        *text = *value;
    }
    // A blob that cannot be decoded is no failure: the entry stays, with its texts alone.
    result.certificate = ReadCertificate(xml, entry);
    result.broken = EqualsNoCase(Trimmed(result.statusText), XLS_TXT_SIGINFO_BROKEN);
    return result;
}

SignatureResults ReadResultFile(TLSOwner* owner, const fs::path& file, std::uintptr_t count)
{
    TXmlAPI xml(owner);
    SignatureResults read;
    read.complete = TLSTools::IsExtension(file, ".xml") ? xml.Init(file)
                                                        : Fail(owner, Format(XLS_ERR_NO_RESULT_FILE, file.native()));
    // If the third of five entries fails, two results remain and complete is false.
    for (std::uintptr_t number = 0; read.complete && number < count; ++number) {
        auto result = ReadEntry(owner, xml, number);
        read.complete = result.has_value();
        if (result)
            read.results.push_back(std::move(*result));
    }
    return read;
}

} // namespace

SignatureResults ReadSignatureResults(TLSOwner* owner, const TLSList& list)
{
    if (!NamesResultFile(list))
        return ReadRecords(list);
    // The third element is the count itself, held in the pointer's value, and must not be
    // dereferenced.
    return ReadResultFile(owner, TextOf(static_cast<const char*>(list[1])), reinterpret_cast<std::uintptr_t>(list[2]));
}

std::optional<SignerStores> SignerStores::Open(TLSOwner* owner)
{
    const TLSStore registered = TKorvexReg::ZEZGetRegDatCrt(owner, DatabaseUse::Recipients);
    const auto database = OpenCertDatabase(owner, registered);
    if (!database)
        return std::nullopt;
    SignerStores stores;
    // The second store may fail to open and then counts as empty. The order matters: the last one
    // is where Add writes and what Find names for a stranger.
    stores.m_stores = {{registered, database->certificates},
                       {TLSStore(), OpenCertDatabase(owner, {}).value_or(TCertDatabaseRec()).certificates}};
    return stores;
}

KnownSigner SignerStores::Find(const Certificate& signer) const
{
    KnownSigner known{.store = m_stores.back().first};
    // An exact match ends the search at once. A namesake does not, since the certificate itself
    // may still follow, even in the next store; of several namesakes the last one's store is kept.
    for (const auto& [store, certificates] : m_stores) {
        for (const Certificate& stored : certificates) {
            if (stored == signer)
                return {KnownSigner::Match::Same, store, stored.IsPVKCert()};
            if (stored.Subject() == signer.Subject())
                known = {KnownSigner::Match::OtherOfThatName, store};
        }
    }
    return known;
}

bool SignerStores::Add(TLSOwner* owner, const Certificate& signer)
{
    auto& [store, certificates] = m_stores.back();
    if (!AddCertToStore(owner, store, {signer}))
        return false;
    // Keeps the copy in step with the store, so the signer's next file finds an exact match. After
    // a failed write the copy stays as it was.
    certificates.push_back(signer);
    return true;
}

} // namespace QEXPGUI
