#pragma once

#include "suite/certificates.h"

// The crypt engine: signs, encrypts and zips files, and undoes all that.

namespace suite {

enum class CryptOperation : DWORD {
    SignEncrypt = 3,
    DecryptVerify = 4,
    Sign = 5,
    Verify = 6,
    EncryptHybrid = 7,
    OpenSigned = 9,
    OpenSignedEncrypted = 11,
    ZipSignEncrypt = 12,
    DecryptVerifyUnzip = 13,
    ZipSign = 14,
    VerifyUnzip = 15,
    ZipEncryptHybrid = 16,
    EncryptSymmetric = 22,
    ZipEncryptSymmetric = 24,
    Decrypt = 27,
    OpenEncrypted = 28,
    DecryptUnzip = 29,
};

/// What protects a file. Where it is taken off, either kind of encryption stands for both.
enum class FileProtection { Signature, Hybrid, Symmetric, SignatureAndHybrid };

enum class CryptAction { Protect, ZipAndProtect, Open, Unprotect, UnprotectAndUnzip };

/// What an operation code means.
struct CryptPlan {
    CryptAction action;
    FileProtection protection;

    static std::optional<CryptPlan> Of(CryptOperation operation);
    CryptOperation Operation() const;

    bool Protects() const { return action == CryptAction::Protect || action == CryptAction::ZipAndProtect; }
    bool operator==(const CryptPlan&) const = default;
};

/// With its dot.
std::string_view ExtensionOf(FileProtection protection);
/// What a file's extension says about it; empty for an unprotected file.
std::optional<FileProtection> ProtectionOf(const fs::path& file);

struct TLSCryptOptions {
    /// Hands the protected files to the mail program as well.
    bool bSendByMail = false;
    /// Removes the sources at this wipe level, once all the work has succeeded.
    std::optional<int> removeSourcesAt;
    /// Set once the removal has begun. A run that fails after that must not be repeated: it would replace whole outputs
    /// with what is left of the sources.
    bool* pbRemovalBegun = nullptr;
};

namespace TKorvexDyn {

/// Runs an operation with its own gauge, questions and error messages. Without `recipients` it asks for them.
///
/// `target` is the protected archive when zipping, and otherwise the folder in which the files keep their places
/// relative to each other. A file appears there only when it is whole and its protection has held.
/// `*pbAbort` tells that the user cancelled.
bool DYN_DoCryptOperation(TLSOwner* owner, CryptOperation operation, const std::vector<std::string>& files,
                          const CertReferences& recipients, const fs::path& target, const TLSCryptOptions& options,
                          bool* pbAbort);

/// Lets the user pick recipients in the certificate manager. Picking none is recorded as a cancel.
std::optional<CertReferences> DYN_DoChooseRecipients(TLSOwner* owner);

} // namespace TKorvexDyn

} // namespace suite
