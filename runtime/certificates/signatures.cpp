/*
 * Signs content into a CMS message and gets content and signers back out of one. Signing looks up
 * each signer's private key and returns DER with the content inside; verifying returns the content
 * only once every signature matches. Both report failure through the owner and return nothing.
 */
#include "cms.h"
#include "suite/texts/certificates.h"

std::optional<suite::Certificates> runtime::SignersOf(CMS_ContentInfo* message)
{
    Certificates signers;
    STACK_OF(CMS_SignerInfo)* signatures = CMS_get0_SignerInfos(message);
    for (int index = 0; index < sk_CMS_SignerInfo_num(signatures); ++index) {
        X509* x509 = nullptr;
        // The certificate is borrowed from the message. It is null until CMS_verify has matched
        // signers to certificates, so call this after it.
        CMS_SignerInfo_get0_algs(sk_CMS_SignerInfo_value(signatures, index), nullptr, &x509, nullptr, nullptr);
        const auto signer = x509 ? CertificateOf(x509) : std::nullopt;
        if (!signer)
            return std::nullopt;
        signers.push_back(*signer);
    }
    return signers;
}

namespace suite {

using namespace runtime;

namespace {

std::nullopt_t Failed(TLSOwner* owner, std::string_view what)
{
    FailOpenSsl(owner, what);
    return std::nullopt;
}

} // namespace

std::optional<std::string> CertSignData(TLSOwner* owner, const Certificates& signers, std::string_view content,
                                        std::string_view digestOid)
{
    const EVP_MD* digest = EVP_get_digestbynid(OBJ_txt2nid(std::string(digestOid).c_str()));
    if (!digest)
        return Failed(owner, Format(XLS_ERR_DIGEST_NOT_AVAILABLE, digestOid));
    // CMS_PARTIAL leaves the message open, so that signers can join before CMS_final digests the
    // content and signs. CMS_BINARY keeps line ends as they are.
    const CmsPtr cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, CMS_BINARY | CMS_PARTIAL));
    if (!cms || signers.empty())
        return Failed(owner, XLS_ERR_DATA_NOT_SIGNED);
    for (const Certificate& signer : signers) {
        const KeyPtr key = PrivateKeyOf(owner, signer);
        if (!key)
            return std::nullopt;
        if (!CMS_add1_signer(cms.get(), X509Of(signer).get(), key.get(), digest, CMS_BINARY | CMS_NOSMIMECAP))
            return Failed(owner, XLS_ERR_DATA_NOT_SIGNED);
    }
    const bool finished = CMS_final(cms.get(), ReadingBio(content).get(), nullptr, CMS_BINARY);
    const Secret der = finished ? ToDer(i2d_CMS_ContentInfo, cms.get()) : Secret();
    if (der.Empty())
        return Failed(owner, XLS_ERR_DATA_NOT_SIGNED);
    return std::string(der.View());
}

std::optional<VerifiedData> CertVerifyData(TLSOwner* owner, std::string_view message)
{
    const auto cms = FromDer<CmsPtr>(d2i_CMS_ContentInfo, message);
    const BioPtr content = CollectingBio();
    // CMS_NO_SIGNER_CERT_VERIFY skips the certificate chains: success means that content and
    // signatures match, and says nothing about who issued the certificates.
    if (!cms ||
        !CMS_verify(cms.get(), nullptr, nullptr, nullptr, content.get(), CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY))
        return Failed(owner, XLS_ERR_SIGNATURE_MISMATCH);

    const auto signers = SignersOf(cms.get());
    if (!signers)
        return Failed(owner, XLS_ERR_SIGNER_UNREADABLE);
    return VerifiedData{Secret(BytesOf(content)), *signers};
}

} // namespace suite
