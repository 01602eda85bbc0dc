/*
 * Protects files by signing them, encrypting them to certificates or sealing them with a
 * password's key, and reverses this. One half gathers signer, recipients or key once and reuses
 * them for each file, chaining signing and encryption as streams. The other half looks at the
 * first bytes of a file to choose between unsealing and opening a CMS message, and holds what it
 * finds against the protection that was expected. Output may be written before the outcome is
 * known, so it counts only after a true result.
 */
#include "protector.h"

#include "cms_stream.h"
#include "suite/certificate_choice.h"
#include "suite/key_files.h"
#include "suite/loader.h"
#include "suite/settings/algorithms.h"
#include "suite/texts/certificates.h"
#include "suite/texts/encryption.h"

#include <unistd.h>

std::optional<suite::CertReferences> suite::TKorvexDyn::DYN_DoChooseRecipients(TLSOwner* owner)
{
    return TKorvexDyn::ChooseCertificates(owner, TKorvexReg::ZEZGetRegDatCrt(owner, DatabaseUse::Recipients),
                                          kCertMgrChooseRecipients);
}

namespace runtime {
namespace {

// Base64 turns 3 bytes into 4, a factor of about 1.33, so 1.5 leaves some space for line breaks as
// well.
constexpr std::size_t kLargestMessage = kLargestCmsContent * 3 / 2; // Room for the framing, or for base64.
constexpr std::size_t kLargestDetachedSignature = 1 << 20;

} // namespace

std::optional<Protector> Protector::Prepare(TLSOwner* owner, FileProtection protection, CertReferences recipients,
                                            std::string name, bool forOwnUse)
{
    using enum FileProtection;
    Protector protector(owner);
    const bool signs = protection == Signature || protection == SignatureAndHybrid;
    const bool hybrid = protection == Hybrid || protection == SignatureAndHybrid;
    // Evaluation stops at the first failure, so without a signer the user is not asked for
    // recipients.
    if ((signs && !protector.FindSigner()) || (hybrid && !protector.FindRecipients(std::move(recipients), forOwnUse)) ||
        (protection == Symmetric && !protector.MakeKey(std::move(name))))
        return std::nullopt;
    return protector;
}

bool Protector::FindSigner()
{
    const auto registered = TKorvexReg::ZEZGetRegUsrSgnCrt(m_owner);
    if (!registered)
        return Fail(m_owner, XLS_ERR_NO_SIGNATURE_CERTIFICATE);
    m_signer = FindCertificate(m_owner, *registered);
    return m_signer.has_value();
}

bool Protector::FindRecipients(CertReferences chosen, bool forOwnUse)
{
    // An empty list means that the user still has to choose. If the dialog brings no choice
    // either, the preparation ends here.
    if (chosen.empty())
        chosen = TKorvexDyn::DYN_DoChooseRecipients(m_owner).value_or(CertReferences());
    if (chosen.empty())
        return false;
    // These recipients are added to whatever was chosen. An empty list is fine, a missing one is a
    // failure.
    const auto always = TKeyMgmt::DoGetRecipients(m_owner, {}, forOwnUse || TKorvexReg::ZEZGetRegUsrEncCrt(m_owner));
    if (!always)
        return false;
    chosen.insert(chosen.end(), always->begin(), always->end());

    const auto found = FindCertificates(m_owner, chosen);
    if (!found)
        return false;
    // Chosen A, B and added B, C become A, B, C: the order stays, and no certificate is listed
    // twice.
    for (const Certificate& certificate : *found)
        if (std::ranges::find(m_recipients, certificate) == m_recipients.end())
            m_recipients.push_back(certificate);

    // A registration outlives its key: it travels with the settings, and the key does not.
    return !forOwnUse || std::ranges::any_of(KeysOfTheUser(m_owner), [this](const Certificate& own) {
        return std::ranges::count(m_recipients, own) > 0;
    }) || Fail(m_owner, XLS_ERR_SOURCES_KEPT_WITHOUT_KEY);
}

bool Protector::MakeKey(std::string name)
{
    const auto credentials = TKeyMgmt::DoGetSymmPassword(m_owner, {std::move(name), kEncAlgFile});
    // One lock and one key serve all files of this object, so a batch needs a single answer from
    // the user.
    m_key = credentials ? LockedKey::Make(m_owner, *credentials) : std::nullopt;
    return m_key.has_value();
}

bool Protector::SealWithKey(TLSOwner* owner, const FileDescriptor& plain, const ByteProgress& progress,
                            const Destination& output) const
{
    // The lock leads the output because UnsealFile has to read it before it can get the key. It
    // goes through append even when a file is given, so both must lead to the same place.
    if (!output.append(m_key->lock.Bytes()))
        return false;
    return output.file ? Seal(owner, m_key->key, plain, *output.file, progress)
                       : Seal(owner, m_key->key, SourceOf(owner, plain, progress), output.append);
}

bool Protector::Protect(const FileDescriptor& plain, const ByteProgress& progress, const Destination& output) const
{
    if (m_key)
        return SealWithKey(m_owner, plain, progress, output);
    const ByteSource source = SourceOf(m_owner, plain, progress);
    const ByteSink& sink = output.append;

    // Counts across chunks and is never reset, so content is good for one run. With a limit of
    // 100, chunks of 60 and 40 pass, and one byte more fails before it is handed on.
    std::uint64_t size = 0;
    const Producer content = [&](const ByteSink& message) {
        return ProducerOf(source)([&](std::string_view bytes) {
            return (size += bytes.size()) <= kLargestCmsContent ? message(bytes)
                                                                : Fail(m_owner, XLS_ERR_CERTIFICATE_SIZE_LIMIT);
        });
    };
    // Defines the signing without starting it. When there are recipients too, the signed message
    // is what gets encrypted, so its signers show only after decryption.
    const Producer signedContent = [&](const ByteSink& message) {
        return CmsSign(m_owner, *m_signer, content, message);
    };
    // With neither key nor recipients, Prepare has made sure that there is a signer.
    if (m_recipients.empty())
        return signedContent(sink);
    return CmsEncrypt(m_owner, m_recipients, m_signer ? signedContent : content, sink);
}

bool Unprotector::IsDetachedSignature(const fs::path& file)
{
    // Collects the errors of this probe, so that an ordinary file does not leave one with the
    // caller.
    TLSOwner quiet;
    const FileDescriptor opened = OpenRegularFile(&quiet, file);
    char start[KeyLock::kMarkSize] = {};
    if (!opened || pread(opened.Get(), start, sizeof start, 0) < 0 || KeyLock::StartsWithLock({start, sizeof start}))
        return false; // Sealed data carries its own.
    const auto bytes = TLSFile::ReadFile(&quiet, file, kLargestDetachedSignature);
    const auto message = bytes ? CmsMessage::Parse(&quiet, bytes->View()) : std::nullopt;
    return message && message->IsDetached();
}

bool Unprotector::Unprotect(const fs::path& file, const fs::path& target, const Destination& output)
{
    const FileDescriptor opened = OpenRegularFile(m_owner, file);
    if (!opened)
        return false;
    char start[KeyLock::kMarkSize] = {};
    if (pread(opened.Get(), start, sizeof start, 0) < 0)
        return FailSystem(m_owner, file.native());
    // The content decides, not the extension. pread has not moved the file position, so either
    // path still begins at the first byte.
    if (!KeyLock::StartsWithLock({start, sizeof start}))
        return OpenMessage(file, target, output.append);
    // A seal names no signer, so it satisfies only an expected Hybrid, the value under which
    // CryptPlan::Operation also files passwords when protection is removed.
    return m_expected == FileProtection::Hybrid ? UnsealFile(file, opened, output)
                                                : Fail(m_owner, XLS_ERR_FILE_NOT_SIGNED);
}

bool Unprotector::UnsealFile(const fs::path& file, const FileDescriptor& sealed, const Destination& output)
{
    const ByteSource source = SourceOf(m_owner, sealed, m_gauge.Within());
    // Takes the lock off the front of source, so that the append branch below goes on with the
    // sealed data behind it.
    const auto lock = KeyLock::Read(m_owner, source);
    const auto key = lock ? KeyOf(*lock, file.filename().native()) : std::nullopt;
    if (!key)
        return false;
    return output.file ? Unseal(m_owner, *key, sealed, *output.file, m_gauge.Within())
                       : Unseal(m_owner, *key, source, output.append);
}

std::optional<SessionKey> Unprotector::KeyOf(const KeyLock& lock, std::string_view name)
{
    if (m_lastKey && lock.Holds(*m_lastKey))
        return m_lastKey;
    // A failed attempt empties m_lastKey and leads on to the dialog. A key that is set therefore
    // means that m_lastPasswords opened the lock they were last tried on; without one they are not
    // tried again.
    if (m_lastKey && (m_lastKey = lock.Open(m_owner, m_lastPasswords)))
        return m_lastKey;
    auto passwords = TKeyMgmt::DoGetPasswordsFor(m_owner, lock, name);
    if (!passwords)
        return std::nullopt;
    m_lastPasswords = std::move(*passwords);
    return m_lastKey = lock.Open(m_owner, m_lastPasswords);
}

bool Unprotector::OpenMessage(const fs::path& file, const fs::path& output, const ByteSink& sink)
{
    const auto parse = [&](const std::optional<Secret>& bytes) {
        return bytes ? CmsMessage::Parse(m_owner, bytes->View()) : std::nullopt;
    };
    auto message = parse(TLSFile::ReadFile(m_owner, file, kLargestMessage));
    if (!message)
        return false;
    const ByteSink watched = [&, progress = m_gauge.Within(), total = TLSFile::FileSize(file).value_or(0),
                              done = std::uint64_t()](std::string_view bytes) mutable {
        // Progress is asked first, so that a cancel stops the chunk before it reaches the sink.
        return progress(done += bytes.size(), total) && sink(bytes);
    };

    if (message->IsEncrypted()) {
        // Decryption alone was asked for, so the result goes straight out and is not searched for
        // a signature.
        if (m_expected == FileProtection::Hybrid)
            return message->Decrypt(watched);
        if (m_expected == FileProtection::Signature)
            return Fail(m_owner, XLS_ERR_FILE_NOT_SIGNED);
        // Both layers are expected, so the decrypted bytes stay in memory to be parsed as a
        // message of their own. The sink gets nothing before Verify.
        std::optional<Secret> inner(std::in_place);
        if (!message->Decrypt([&](std::string_view bytes) { return inner->Append(bytes), true; }))
            return false;
        // The inner message must be signed and carry its own data, as a detached one would need a
        // file beside it.
        if (message = parse(inner); !message || message->IsEncrypted() || message->IsDetached())
            return Fail(m_owner, XLS_ERR_FILE_NOT_SIGNED);
    } else if (m_expected == FileProtection::SignatureAndHybrid) {
        return Fail(m_owner, XLS_ERR_FILE_NOT_ENCRYPTED);
    }

    // A merely signed message also gets here for a decryption: other tools call both kinds ".p7m".
    FileDescriptor data;
    // "report.pdf.p7s" is checked against "report.pdf" in the same folder; only the last extension
    // is dropped.
    if (message->IsDetached() && !(data = OpenRegularFile(m_owner, fs::path(file).replace_extension())))
        return false;
    // The result covers the message as a whole, so its signers are all reported with the same
    // state, also when the check fails.
    const bool holds = message->Verify(watched, data ? SourceOf(m_owner, data) : ByteSource());
    // Named after the output: the signature window opens the name less its extension, which must be the checked data.
    for (const Certificate& signer : message->Signers())
        m_gauge.ReportSignature(output.native() + file.extension().native(), signer, holds);
    return holds;
}

} // namespace runtime
