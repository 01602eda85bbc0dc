/*
 * Signs, encrypts, decrypts and verifies CMS messages with OpenSSL, between the caller's sinks and
 * sources. On the way out, the pieces of a producer pass through a chain of OpenSSL filters into a
 * StreamBio, which collects them for the sink. On the way in, Parse takes the whole message and
 * decides whether it is accepted; Decrypt and Verify then send its content through a StreamBio.
 * Throughout, a failure of a stream is kept apart from one of OpenSSL, so that the error already
 * recorded for the stream is not replaced.
 */
#include "cms_stream.h"

#include "runtime/certificates/cms.h"
#include "suite/scope.h"
#include "suite/texts/encryption.h"

#include <openssl/err.h>

namespace runtime {
namespace {

// Collected output goes to the sink once it reaches this size, 262144 bytes; only the last piece
// may be smaller.
constexpr std::size_t kPiece = 256 << 10;

/// A BIO over a sink or a source. OpenSSL cannot tell their failures from its own, so this remembers them.
class StreamBio {
public:
    StreamBio(ByteSink sink, ByteSource source = {}) : m_sink(std::move(sink)), m_source(std::move(source))
    {
        if (!m_bio)
            throw std::bad_alloc();
        BIO_set_data(m_bio.get(), this);
        BIO_set_init(m_bio.get(), 1);
    }

    // The BIO holds the address of this object, so the object has to stay where it was made. This
    // also rules out moving it.
    StreamBio(const StreamBio&) = delete;

    BIO* Get() const { return m_bio.get(); }
    bool Failed() const { return m_failed; }

    /// Hands on what has been collected: OpenSSL writes in pieces of a few kilobytes.
    bool Flush()
    {
        // A failure is final: the sink is not called again after it, and each later Flush returns
        // false. With nothing collected the sink is not called at all.
        m_failed = m_failed || (!m_pending.Empty() && !m_sink(m_pending.View()));
        m_pending.Clear();
        return !m_failed;
    }

private:
    static StreamBio& Of(BIO* bio) { return *static_cast<StreamBio*>(BIO_get_data(bio)); }

    static const BIO_METHOD* Method()
    {
        // Made once for the process and never freed, because each call of BIO_get_new_index uses
        // up a type number.
        static const BIO_METHOD* const method = [] {
            BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "suite stream");
            BIO_meth_set_write(made, [](BIO* bio, const char* bytes, int size) { return Of(bio).Write(bytes, size); });
            BIO_meth_set_read(made, [](BIO* bio, char* buffer, int size) { return Of(bio).Read(buffer, size); });
            // Flushing has to report success, or BIO_flush on the chain above would fail. It moves
            // no bytes; the collected ones wait for this class's own Flush.
            BIO_meth_set_ctrl(made, [](BIO*, int command, long, void*) -> long { return command == BIO_CTRL_FLUSH; });
            return made;
        }();
        return method;
    }

    int Write(const char* bytes, int size)
    {
        m_pending.Append({bytes, static_cast<std::size_t>(size)});
        // The full size is reported though the bytes may only have been collected, so a failing
        // sink shows up at a later write or at the last Flush. With writes of 4096 bytes, the 64th
        // is the one that calls the sink.
        return !m_failed && (m_pending.Size() < kPiece || Flush()) ? size : -1;
    }

    int Read(char* buffer, int size)
    {
        const auto count = m_source({buffer, static_cast<std::size_t>(size)});
        // A count of 0 is the end of the data; only an empty result is a failure.
        m_failed |= !count;
        return count ? static_cast<int>(*count) : -1;
    }

    ByteSink m_sink;
    ByteSource m_source;
    Secret m_pending;
    bool m_failed = false;
    BioPtr m_bio{BIO_new(Method())};
};

/// For a failure that a stream has recorded already.
bool FailQuietly()
{
    // Leftover OpenSSL errors would otherwise be taken for the cause of a later failure. The owner
    // is not touched, so the stream's own error stands.
    ERR_clear_error();
    return false;
}

bool Write(TLSOwner* owner, CMS_ContentInfo* cms, const Producer& content, const ByteSink& sink, const char* failure)
{
    StreamBio out(sink);
    BIO* chain = nullptr;
    // Frees the filters that BIO_new_CMS has put in front, one by one, and stops at the BIO that
    // belongs to `out`. Declared after `out`, so that it runs while that one still exists.
    const Finally freeChain([&] {
        while (chain && chain != out.Get())
            BIO_free(std::exchange(chain, BIO_pop(chain)));
    });
    const auto failed = [&] { return out.Failed() ? FailQuietly() : FailOpenSsl(owner, failure); };
    const auto feed = [&](std::string_view bytes) {
        // An empty piece must not start the chain: at the end, a missing chain is what tells that
        // there was no content.
        if (bytes.empty())
            return true;
        if (!chain)
            chain = BIO_new_CMS(out.Get(), cms);
        const auto size = static_cast<int>(bytes.size());
        return (chain && BIO_write(chain, bytes.data(), size) == size) || failed();
    };
    if (!content(feed))
        return false;
    // OpenSSL cannot finish a stream that never got a byte.
    const bool finished =
        chain ? BIO_flush(chain) > 0
              : CMS_final(cms, ReadingBio("").get(), nullptr, CMS_BINARY) && i2d_CMS_bio(out.Get(), cms);
    // Finishing writes the end of the message into `out`, so handing on the collected rest has to
    // come last.
    return (finished || failed()) && out.Flush();
}

/// Steps through DER, one element at a time.
class DerReader {
public:
    // Keeps only pointers into the bytes, which must outlive the reader.
    explicit DerReader(std::string_view der)
        : m_next(reinterpret_cast<const unsigned char*>(der.data())), m_end(m_next + der.size())
    {
    }

    /// Goes into the next element, which must be constructed and have this tag and class.
    bool Enter(int tag, int tagClass = V_ASN1_UNIVERSAL) { return Take(tag, tagClass, true); }
    /// Passes over the next element when it has this tag and class; false when it has another.
    bool Skip(int tag, int tagClass = V_ASN1_UNIVERSAL) { return Take(tag, tagClass, false); }

    /// The next element as an object identifier's number; NID_undef for anything else.
    int Object()
    {
        const unsigned char* start = m_next;
        const Owned<ASN1_OBJECT, ASN1_OBJECT_free> object(d2i_ASN1_OBJECT(nullptr, &m_next, m_end - m_next));
        return object && m_next > start ? OBJ_obj2nid(object.get()) : NID_undef;
    }

private:
    bool Take(int tag, int tagClass, bool enter)
    {
        // Works on a copy of the position, so that a mismatch leaves the reader where it was and
        // an optional element can be tried for.
        const unsigned char* next = m_next;
        long length = 0;
        int foundTag = 0, foundClass = 0;
        // Bit 0x80 reports an error, such as a length that runs past the end, and 0x01 an
        // indefinite length.
        const int flags = ASN1_get_object(&next, &length, &foundTag, &foundClass, m_end - m_next);
        // DER has no element of indefinite length.
        if ((flags & 0x80) || (flags & 0x01) || foundTag != tag || foundClass != tagClass ||
            (enter && !(flags & V_ASN1_CONSTRUCTED)))
            return false;
        // For the bytes 30 03 02 01 05, entering moves on by 2, to the integer inside; skipping
        // moves on by all 5.
        m_next = enter ? next : next + length;
        return true;
    }

    const unsigned char* m_next;
    const unsigned char* m_end;
};

/// OpenSSL decrypts AuthEnvelopedData with whatever cipher it names, even one that authenticates nothing, so that a
/// changed content would pass. Only the authenticated ciphers count here.
bool HasAuthenticatedCipher(CMS_ContentInfo* cms)
{
    const Secret der = ToDer(i2d_CMS_ContentInfo, cms);
    DerReader reader(der.View());
    // The way leads through the outer sequence, past the content type, into the enveloped data,
    // past its version, the optional originator and the recipients, and then into the encrypted
    // content as far as its algorithm. The comma lets the search go on whether or not there is an
    // originator.
    const bool found = reader.Enter(V_ASN1_SEQUENCE) && reader.Skip(V_ASN1_OBJECT) &&
                       reader.Enter(0, V_ASN1_CONTEXT_SPECIFIC) && reader.Enter(V_ASN1_SEQUENCE) &&
                       reader.Skip(V_ASN1_INTEGER) && (reader.Skip(0, V_ASN1_CONTEXT_SPECIFIC), true) &&
                       reader.Skip(V_ASN1_SET) && reader.Enter(V_ASN1_SEQUENCE) && reader.Skip(V_ASN1_OBJECT) &&
                       reader.Enter(V_ASN1_SEQUENCE);
    // A structure that departs from this path gives NID_undef, and so counts as not authenticated.
    const int cipher = found ? reader.Object() : NID_undef;
    return cipher == NID_aes_128_gcm || cipher == NID_aes_192_gcm || cipher == NID_aes_256_gcm;
}

/// Recovers the key of the content, if the message is for this certificate.
bool Unlock(TLSOwner* owner, CMS_ContentInfo* cms, const Certificate& own)
{
    // Decrypt tries one certificate after another, and the errors of those that do not fit must
    // not be reported as the cause of something later.
    const Finally forgetFailures(ERR_clear_error);
    const X509Ptr x509 = X509Of(own);
    const KeyPtr key = PrivateKeyOf(owner, own);
    if (!key)
        return false;
    if (!EVP_PKEY_is_a(key.get(), "RSA"))
        return CMS_decrypt_set1_pkey(cms, key.get(), x509.get()) == 1;

    // OpenSSL would stop at the first entry that names the certificate. Self-signed ones often share name and number.
    STACK_OF(CMS_RecipientInfo)* entries = CMS_get0_RecipientInfos(cms);
    for (int index = 0; index < sk_CMS_RecipientInfo_num(entries); ++index) {
        CMS_RecipientInfo* entry = sk_CMS_RecipientInfo_value(entries, index);
        // Entries of another type than RSA key transport also compare as unequal, and are passed
        // over.
        if (CMS_RecipientInfo_ktri_cert_cmp(entry, x509.get()) != 0)
            continue;
        // The entry takes over the key that it is given, so each gets a duplicate and `key`
        // remains for the next one.
        CMS_RecipientInfo_set0_pkey(entry, EVP_PKEY_dup(key.get()));
        if (CMS_RecipientInfo_decrypt(cms, entry) == 1)
            return true;
    }
    return false;
}

} // namespace

bool CmsSign(TLSOwner* owner, const Certificate& signer, const Producer& content, const ByteSink& sink)
{
    // CMS_STREAM leaves the message unfinished until Write has passed the content through, and
    // CMS_BINARY keeps line ends as they are.
    constexpr unsigned kFlags = CMS_BINARY | CMS_STREAM | CMS_NOSMIMECAP;
    const KeyPtr key = PrivateKeyOf(owner, signer);
    if (!key)
        return false;
    const CmsPtr cms(CMS_sign(X509Of(signer).get(), key.get(), nullptr, nullptr, kFlags));
    return cms ? Write(owner, cms.get(), content, sink, XLS_ERR_SIGNING_FAILED)
               : FailOpenSsl(owner, XLS_ERR_SIGNING_FAILED);
}

bool CmsEncrypt(TLSOwner* owner, const Certificates& recipients, const Producer& content, const ByteSink& sink)
{
    // Starts without recipients. They must all be added before Write, which encrypts the content
    // key for them as it builds the chain.
    const CmsPtr cms(CMS_encrypt(nullptr, nullptr, EVP_aes_256_gcm(), CMS_BINARY | CMS_STREAM));
    if (!cms || recipients.empty())
        return FailOpenSsl(owner, XLS_ERR_ENCRYPTING_FAILED);
    for (const Certificate& recipient : recipients)
        if (!CMS_add1_recipient_cert(cms.get(), X509Of(recipient).get(), 0))
            return FailOpenSsl(owner, Format(XLS_ERR_RECIPIENT_UNUSABLE, recipient.Subject()));
    return Write(owner, cms.get(), content, sink, XLS_ERR_ENCRYPTING_FAILED);
}

struct CmsMessage::Parsed {
    CmsPtr cms;
    BioPtr mimeContent; ///< The first part of a multipart S/MIME signature.

    // Needs a message that was read: `cms` is null after a failed parse, so Parse tests it before
    // each use.
    int Type() const { return OBJ_obj2nid(CMS_get0_type(cms.get())); }
};

std::optional<CmsMessage> CmsMessage::Parse(TLSOwner* owner, std::string_view bytes)
{
    constexpr char kSequenceTag = 0x30;
    const auto parsed = std::make_shared<Parsed>();
    // DER is recognised by its very first byte, while PEM may follow white space. Whatever is left
    // is tried as S/MIME.
    if (bytes.starts_with(kSequenceTag)) {
        parsed->cms = FromDer<CmsPtr>(d2i_CMS_ContentInfo, bytes);
    } else if (Trimmed(bytes).starts_with("-----BEGIN")) {
        const auto noPassword = [](char*, int, int, void*) { return -1; }; // OpenSSL would ask on the terminal.
        parsed->cms.reset(PEM_read_bio_CMS(ReadingBio(bytes).get(), nullptr, noPassword, nullptr));
    } else {
        BIO* content = nullptr;
        parsed->cms.reset(SMIME_read_CMS(ReadingBio(bytes).get(), &content));
        // Stays null unless the message was multipart; otherwise the BIO is owned here from now
        // on.
        parsed->mimeContent.reset(content);
    }
    ERR_clear_error();
    CmsMessage message(owner, parsed);
    if (parsed->cms && parsed->Type() == NID_id_smime_ct_authEnvelopedData &&
        !HasAuthenticatedCipher(parsed->cms.get())) {
        Fail(owner, XLS_ERR_ENCRYPTED_WITHOUT_INTEGRITY);
        return std::nullopt;
    }
    if (parsed->cms && (message.IsEncrypted() || parsed->Type() == NID_pkcs7_signed))
        return message;
    Fail(owner, XLS_ERR_NOT_SIGNED_NOR_ENCRYPTED);
    return std::nullopt;
}

bool CmsMessage::IsEncrypted() const
{
    return m_parsed->Type() == NID_pkcs7_enveloped || m_parsed->Type() == NID_id_smime_ct_authEnvelopedData;
}

bool CmsMessage::IsDetached() const
{
    // OpenSSL also calls a multipart signature detached, but its data came along in the same
    // message.
    return !IsEncrypted() && !m_parsed->mimeContent && CMS_is_detached(m_parsed->cms.get()) == 1;
}

bool CmsMessage::Decrypt(const ByteSink& sink)
{
    CMS_ContentInfo* cms = m_parsed->cms.get();
    // Stops at the first key that fits. Unlock leaves the content key in `cms`, which is why
    // CMS_decrypt below gets neither key nor certificate.
    if (std::ranges::none_of(KeysOfTheUser(m_owner), [&](const Certificate& own) { return Unlock(m_owner, cms, own); }))
        return Fail(m_owner, XLS_ERR_NOT_A_RECIPIENT);
    StreamBio out(sink);
    // The last piece is held back until OpenSSL has accepted the content, but earlier ones have
    // gone out by then: of 300 KiB, about the first 256 KiB reach the sink before the outcome is
    // known.
    if (CMS_decrypt(cms, nullptr, nullptr, nullptr, out.Get(), CMS_BINARY))
        return out.Flush();
    return out.Failed() ? FailQuietly() : FailOpenSsl(m_owner, XLS_ERR_CHANGED_AFTER_ENCRYPTION);
}

bool CmsMessage::Verify(const ByteSink& sink, const ByteSource& detachedData)
{
    CMS_ContentInfo* cms = m_parsed->cms.get();
    StreamBio out(sink), data({}, detachedData);
    // The data comes from the caller's source if there is one, else from the multipart message; a
    // null BIO means that the message holds it itself.
    const bool holds = CMS_verify(cms, nullptr, nullptr, detachedData ? data.Get() : m_parsed->mimeContent.get(),
                                  out.Get(), CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY);
    // Comes before any judgement of the signature, since data that could not be read would look
    // like data that was changed. The rest goes to the sink only when the signatures match.
    if (out.Failed() || data.Failed() || (holds && !out.Flush()))
        return FailQuietly();
    auto signers = SignersOf(cms);
    if (!signers)
        return FailOpenSsl(m_owner, XLS_ERR_NO_SIGNER_CERTIFICATE);
    // Set before the result is returned, so that the caller can name the signers of a changed
    // message too.
    m_signers = std::move(*signers);
    return holds || FailOpenSsl(m_owner, XLS_ERR_CHANGED_AFTER_SIGNING);
}

} // namespace runtime
