/*
 * Translates between operation codes, plans made of an action and a protection, and file
 * extensions. Two constant tables hold the pairs, and each function scans one of them from the
 * top, so the order of the rows decides when several match. An unlisted code or extension yields
 * an empty result.
 */
#include "suite/encryption.h"

#include <algorithm>

namespace suite {
namespace {

using enum CryptAction;
using enum FileProtection;

// Searched in both directions, so a code and a plan should each stand in one row only.
constexpr std::pair<CryptOperation, CryptPlan> kOperations[] = {
    {CryptOperation::Sign, {Protect, Signature}},
    {CryptOperation::EncryptHybrid, {Protect, Hybrid}},
    {CryptOperation::EncryptSymmetric, {Protect, Symmetric}},
    {CryptOperation::SignEncrypt, {Protect, SignatureAndHybrid}},
    {CryptOperation::ZipSign, {ZipAndProtect, Signature}},
    {CryptOperation::ZipEncryptHybrid, {ZipAndProtect, Hybrid}},
    {CryptOperation::ZipEncryptSymmetric, {ZipAndProtect, Symmetric}},
    {CryptOperation::ZipSignEncrypt, {ZipAndProtect, SignatureAndHybrid}},
    {CryptOperation::OpenSigned, {Open, Signature}},
    {CryptOperation::OpenEncrypted, {Open, Hybrid}},
    {CryptOperation::OpenSignedEncrypted, {Open, SignatureAndHybrid}},
    {CryptOperation::Verify, {Unprotect, Signature}},
    {CryptOperation::Decrypt, {Unprotect, Hybrid}},
    {CryptOperation::DecryptVerify, {Unprotect, SignatureAndHybrid}},
    {CryptOperation::VerifyUnzip, {UnprotectAndUnzip, Signature}},
    {CryptOperation::DecryptUnzip, {UnprotectAndUnzip, Hybrid}},
    {CryptOperation::DecryptVerifyUnzip, {UnprotectAndUnzip, SignatureAndHybrid}},
};

// The first of each kind is the one that we write.
constexpr std::pair<std::string_view, FileProtection> kExtensions[] = {
    {".sgn", Signature},
    {".tbs", Signature},
    {".p7s", Signature},
    {".crp", Hybrid},
    {".p7m", Hybrid},
    {".pk7", Hybrid},
    {".asc", Hybrid},
    {".tbe", Hybrid},
    {".vsp7", Hybrid},
    {".cr2", Symmetric},
    {".sme", SignatureAndHybrid},
};

} // namespace

std::optional<CryptPlan> CryptPlan::Of(CryptOperation operation)
{
    for (const auto& [code, plan] : kOperations)
        if (code == operation)
            return plan;
    return std::nullopt;
}

CryptOperation CryptPlan::Operation() const
{
    // The rows for opening and unprotecting have no Symmetric variant: {Unprotect, Symmetric} is
    // looked up as {Unprotect, Hybrid} and gives Decrypt. The plan must be in the table, because
    // the search result is dereferenced directly.
    const CryptPlan listed{action, !Protects() && protection == Symmetric ? Hybrid : protection};
    return std::ranges::find(kOperations, listed, [](const auto& entry) { return entry.second; })->first;
}

std::string_view ExtensionOf(FileProtection protection)
{
    // Signature matches three rows and gives ".sgn", the first.
    return std::ranges::find(kExtensions, protection, [](const auto& entry) { return entry.second; })->first;
}

std::optional<FileProtection> ProtectionOf(const fs::path& file)
{
    // Several extensions share a kind, so the way back may differ: ".tbs" gives Signature, which
    // gives ".sgn".
    for (const auto& [extension, protection] : kExtensions)
        if (TLSTools::IsExtension(file, extension))
            return protection;
    return std::nullopt;
}

} // namespace suite
