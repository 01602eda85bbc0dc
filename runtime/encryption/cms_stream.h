#pragma once

#include "streams.h"
#include "suite/certificates.h"

// Files as standard CMS messages. They are written as a stream, but OpenSSL reads a message only as a whole.

namespace runtime {

/// The most that we put into a message: more could not be read again.
inline constexpr std::uint64_t kLargestCmsContent = 1 << 30;

/// SignedData that holds the content and the signer's certificate.
bool CmsSign(TLSOwner* owner, const Certificate& signer, const Producer& content, const ByteSink& sink);
/// AuthEnvelopedData with AES-256-GCM.
bool CmsEncrypt(TLSOwner* owner, const Certificates& recipients, const Producer& content, const ByteSink& sink);

/// A message that has been read. The sinks get unchecked bytes: they count only when the result is true.
class CmsMessage {
public:
    /// DER, PEM or S/MIME. Empty for anything else, and for a message that is neither signed nor encrypted.
    static std::optional<CmsMessage> Parse(TLSOwner* owner, std::string_view bytes);

    bool IsEncrypted() const;
    /// The signed data lies in a file of its own.
    bool IsDetached() const;

    /// With one of the user's private keys.
    bool Decrypt(const ByteSink& sink);
    /// Says only that the signatures match, not who deserves trust.
    bool Verify(const ByteSink& sink, const ByteSource& detachedData = {});
    /// Known after `Verify`, even a failed one. Empty when the failure lay elsewhere, such as in the sink.
    const Certificates& Signers() const { return m_signers; }

private:
    struct Parsed;

    CmsMessage(TLSOwner* owner, std::shared_ptr<Parsed> parsed) : m_owner(owner), m_parsed(std::move(parsed)) {}

    TLSOwner* m_owner;
    std::shared_ptr<Parsed> m_parsed;
    Certificates m_signers;
};

} // namespace runtime
