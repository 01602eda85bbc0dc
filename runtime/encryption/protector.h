#pragma once

#include "engine_gauge.h"
#include "streams.h"
#include "suite/encryption.h"

namespace runtime {

/// Puts one kind of protection on any number of files, with credentials that are asked for once.
class Protector {
public:
    /// `name` says in the dialogs what is being protected. With `forOwnUse` the user must be among the recipients.
    static std::optional<Protector> Prepare(TLSOwner* owner, FileProtection protection, CertReferences recipients,
                                            std::string name, bool forOwnUse);

    bool Protect(const FileDescriptor& plain, const ByteProgress& progress, const Destination& output) const;
    /// Whether Protect only seals with a password's key. That asks nothing and reads no setting, so it may run on
    /// any thread, as SealWithKey.
    bool SealsWithKey() const { return m_key.has_value(); }
    /// Protect for SealsWithKey, with its failures recorded on `owner`.
    bool SealWithKey(TLSOwner* owner, const FileDescriptor& plain, const ByteProgress& progress,
                     const Destination& output) const;

private:
    explicit Protector(TLSOwner* owner) : m_owner(owner) {}
    bool FindSigner();
    bool FindRecipients(CertReferences chosen, bool forOwnUse);
    bool MakeKey(std::string name);

    TLSOwner* m_owner;
    std::optional<Certificate> m_signer;
    Certificates m_recipients;
    std::optional<LockedKey> m_key;
};

/// Takes the protection off files, and reports their signatures to the gauge. Passwords that fit are tried on the
/// following files before the user is asked again.
class Unprotector {
public:
    /// A file must have at least the protection that the user `expected` of it.
    Unprotector(TLSOwner* owner, FileProtection expected, EngineGauge& gauge)
        : m_owner(owner), m_expected(expected), m_gauge(gauge)
    {
    }

    /// What `output` gets counts only when the result is true. `target` is the file that it will become.
    bool Unprotect(const fs::path& file, const fs::path& target, const Destination& output);

    /// Whether `file` is a signature whose data lies beside it, in the file of the same name without the extension.
    static bool IsDetachedSignature(const fs::path& file);

private:
    bool UnsealFile(const fs::path& file, const FileDescriptor& sealed, const Destination& output);
    std::optional<SessionKey> KeyOf(const KeyLock& lock, std::string_view name);
    bool OpenMessage(const fs::path& file, const fs::path& output, const ByteSink& sink);

    TLSOwner* m_owner;
    FileProtection m_expected;
    EngineGauge& m_gauge;
    std::optional<SessionKey> m_lastKey;
    std::vector<Secret> m_lastPasswords;
};

} // namespace runtime
