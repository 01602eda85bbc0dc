/*
 * Keeps a recipient list as one signed message in a file below the user's folder and tells whether
 * a given list still equals it. Of turns the list's key into the path, Write signs the joined
 * certificates and stores them, and Matches verifies the file and compares signer and content.
 */
#include "certificates/check_file.h"

#include "suite/machine.h"
#include "suite/removal.h"
#include "suite/settings/maintenance.h"
#include "suite/texts/certificates.h"

namespace QEXPGUI {
namespace {

// A machine-wide value replaces the built-in default before the setting is read.
std::string DigestOid(TLSOwner* owner)
{
    const auto machines = TKorvexReg::ZEZGetRegVal(owner, Hive::Machine, kSignatureOid.section, kSignatureOid.name);
    return Read(owner, machines ? kSignatureOid.WithDefault(*machines) : kSignatureOid);
}

// Nothing is sorted, so the same certificates in another order make a different content and do not
// match.
std::string ContentOf(const Certificates& list)
{
    std::string content;
    for (const Certificate& certificate : list)
        content += certificate.Encoded();
    return content;
}

std::optional<Certificate> OwnSigner(TLSOwner* owner)
{
    const auto registered = TKorvexReg::ZEZGetRegUsrSgnCrt(owner);
    if (!registered)
        Fail(owner, XLS_ERR_NO_SIGNATURE_CERTIFICATE);
    return registered ? FindCertificate(owner, *registered) : std::nullopt;
}

} // namespace

std::optional<CheckFile> CheckFile::Of(TLSOwner* owner, std::string_view listKey)
{
    fs::path path = TKorvexReg::ZEZGetKorvexUserPath();
    // Each part of the key becomes one step of the path: "A\B" gives folder A and file B.chk.sgn.
    // A part such as ".." would climb out.
    for (const std::string& name : Split(listKey, '\\')) {
        if (!IsPlainFileName(name)) {
            Fail(owner, Format(XLS_ERR_NO_ACCESS_LIST_KEY, listKey));
            return std::nullopt;
        }
        path /= name;
    }
    return CheckFile(owner, path += ".chk.sgn");
}

bool CheckFile::Write(const Certificates& list) const
{
    const auto signer = OwnSigner(m_owner);
    const auto message = signer ? CertSignData(m_owner, {*signer}, ContentOf(list), DigestOid(m_owner)) : std::nullopt;
    return message && TLSFile::CreateDir(m_owner, m_path.parent_path()) &&
           TLSFile::WriteFile(m_owner, m_path, *message);
}

// A missing signer, an unreadable file and a bad signature all count as a mismatch.
bool CheckFile::Matches(const Certificates& list) const
{
    const auto signer = OwnSigner(m_owner);
    const auto message = signer ? TLSFile::ReadFile(m_owner, m_path) : std::nullopt;
    const auto verified = message ? CertVerifyData(m_owner, message->View()) : std::nullopt;
    // That very certificate: anybody can make one with the same subject.
    return verified && verified->signers == Certificates{*signer} && verified->content.View() == ContentOf(list);
}

void CheckFile::Remove() const
{
    TLSFile::RmvFile(m_owner, m_path);
}

} // namespace QEXPGUI
