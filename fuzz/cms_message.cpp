// An input is a CMS message: encrypted for the user, signed with its content, or a signature of a file beside it.

#include "runtime/certificates/cms.h"
#include "runtime/encryption/cms_stream.h"
#include "support/target.h"

namespace fuzz {
namespace {

using namespace runtime;

constexpr std::string_view kContent = "The content of the message";

std::string Collected(const std::function<bool(const ByteSink&)>& write)
{
    std::string bytes;
    Require(write([&](std::string_view piece) { return bytes += piece, true; }), "a message can be made");
    return bytes;
}

/// A signature that leaves the content in a file of its own.
std::string DetachedSignature(TLSOwner* owner, const Certificate& signer)
{
    const CmsPtr message(CMS_sign(X509Of(signer).get(), PrivateKeyOf(owner, signer).get(), nullptr,
                                  ReadingBio(kContent).get(), CMS_BINARY | CMS_DETACHED));
    Require(message != nullptr, "a detached signature can be made");
    return std::string(ToDer(i2d_CMS_ContentInfo, message.get()).View());
}

} // namespace

std::vector<std::string> Prepare(TLSOwner* owner)
{
    const Certificate own = TLSSec::CreateCertificate(owner, {.subject = "Alice", .keyBits = 1024}).value();
    Require(AddCertToStore(owner, SystemStore("MY"), {own}), "the user has a private key");
    const auto content = [] { return ProducerOf(SourceOf(kContent)); }; // A source is read once.
    return {Collected([&](const ByteSink& sink) { return CmsEncrypt(owner, {own}, content(), sink); }),
            Collected([&](const ByteSink& sink) { return CmsSign(owner, own, content(), sink); }),
            DetachedSignature(owner, own)};
}

void TryInput(TLSOwner* owner, std::string_view input)
{
    auto message = CmsMessage::Parse(owner, input);
    if (!message)
        return;
    std::string content;
    const ByteSink collect = [&](std::string_view bytes) { return content += bytes, true; };
    const bool opened = message->IsEncrypted()  ? message->Decrypt(collect)
                        : message->IsDetached() ? message->Verify(collect, SourceOf(kContent))
                                                : message->Verify(collect);
    Require(opened || !ErrorText(owner).empty(), "a refusal has its reason");
    // Plain enveloped data has nothing that would notice a change. Ours is authenticated, and so is a signature.
    const CmsPtr parsed = FromDer<CmsPtr>(d2i_CMS_ContentInfo, input);
    const int type = parsed ? OBJ_obj2nid(CMS_get0_type(parsed.get())) : NID_undef;
    const bool guarded =
        type == NID_id_smime_ct_authEnvelopedData || (type == NID_pkcs7_signed && !message->IsDetached());
    Require(!opened || !guarded || content == kContent, "no change to a message goes unnoticed");
}

} // namespace fuzz
