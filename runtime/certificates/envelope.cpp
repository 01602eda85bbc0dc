/*
 * Encrypts content for certificates as a CMS envelope, collects the user's certificates that have
 * a private key, and decrypts an envelope with one of them. Encryption and decryption use the same
 * OpenSSL context, ContextWithOldCiphers, so a cipher available to one is available to the other.
 * Both report an OpenSSL failure to the owner and return nothing.
 */
#include "cms.h"
#include "runtime/crypto/primitives.h"
#include "suite/registry.h"
#include "suite/settings/certificates.h"
#include "suite/texts/certificates.h"

using namespace runtime;

namespace suite {

std::optional<std::string> CertEncryptData(TLSOwner* owner, const Certificates& recipients, std::string_view content,
                                           std::string_view cipherOid)
{
    // An unknown OID gives a null cipher, hence a null envelope, and ends in the common failure
    // report below.
    const Owned<EVP_CIPHER, EVP_CIPHER_free> cipher(
        EVP_CIPHER_fetch(ContextWithOldCiphers(), std::string(cipherOid).c_str(), nullptr));
    const CmsPtr envelope(cipher ? CMS_EnvelopedData_create_ex(cipher.get(), ContextWithOldCiphers(), nullptr)
                                 : nullptr);
    // OpenSSL's add1 call takes its own reference, so the temporary X509 may go at once.
    const auto addRecipient = [&](const Certificate& recipient) {
        return CMS_add1_recipient_cert(envelope.get(), X509Of(recipient).get(), 0) != nullptr;
    };
    // The test for an empty list is needed because all_of is true for one. Recipients must be in
    // before CMS_final encrypts; detached 0 keeps the content inside the message, and CMS_BINARY
    // keeps its line ends unchanged.
    if (envelope && !recipients.empty() && std::ranges::all_of(recipients, addRecipient) &&
        CMS_set_detached(envelope.get(), 0) == 1 &&
        CMS_final(envelope.get(), ReadingBio(content).get(), nullptr, CMS_BINARY) == 1)
        return std::string(ToDer(i2d_CMS_ContentInfo, envelope.get()).View());
    FailOpenSsl(owner, Format(XLS_ERR_ENCRYPTION_WITH_FAILED, cipherOid));
    return std::nullopt;
}

Certificates KeysOfTheUser(TLSOwner* owner)
{
    // The order of the stores is the order of the result.
    std::vector<TLSStore> stores{SystemStore("MY"), TKorvexReg::ZEZGetRegDatCrt(owner, DatabaseUse::Own)};
    if (const auto own = TKorvexReg::ZEZGetRegUsrEncCrt(owner))
        stores.push_back(own->store);
    // The manager can move a key to any of these.
    for (const std::string& name : GetCertSystemStores(owner))
        if (name != "MY")
            stores.push_back(SystemStore(name));
    if (const auto file = TKorvexReg::ZEZGetRegVal(owner, Hive::User, kSmallPkiFile.section, kSmallPkiFile.name))
        if (const auto database = FileDatabase(*file))
            stores.push_back(*database);
    // A certificate found in several stores stays once, at its first place: A, then A and B, gives
    // A, B.
    Certificates keys;
    TLSOwner quiet; // A store that is missing is no failure here.
    for (const TLSStore& store : stores)
        for (const Certificate& one : OpenCertDatabase(&quiet, store).value_or(TCertDatabaseRec()).certificates)
            if (one.IsPVKCert() && std::ranges::find(keys, one) == keys.end())
                keys.push_back(one);
    return keys;
}

std::optional<Secret> CertDecryptData(TLSOwner* owner, const Certificate& recipient, std::string_view message)
{
    const KeyPtr key = PrivateKeyOf(owner, recipient);
    if (!key)
        return std::nullopt;
    // Created beforehand so that the parsed message keeps this context instead of the default one.
    CMS_ContentInfo* parsed = CMS_ContentInfo_new_ex(ContextWithOldCiphers(), nullptr);
    d2i_CMS_bio(ReadingBio(message).get(), &parsed); // A failure leaves it empty or null.
    // Owned only now, since parsing may free or replace the object behind the pointer.
    const CmsPtr envelope(parsed);
    const BioPtr content = CollectingBio();
    // Output collected before a failure is dropped; only a complete decryption is returned.
    if (envelope &&
        CMS_decrypt(envelope.get(), key.get(), X509Of(recipient).get(), nullptr, content.get(), CMS_BINARY) == 1)
        return Secret(BytesOf(content));
    FailOpenSsl(owner, XLS_ERR_DECRYPTION_FAILED);
    return std::nullopt;
}

} // namespace suite
