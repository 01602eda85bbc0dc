#pragma once

#include "qexpgui/certificates.h"
#include "support/certificates.h"
#include "support/fixture.h"

namespace tests {

/// For tests that hold our files against OpenSSL's own tool.
class CertificateFixture : public Fixture {
protected:
    /// Arguments are separated by blanks. Returns the output.
    std::string OpenSsl(std::string_view arguments) const
    {
        const Exit exit = RunProgram(Split(Format("openssl %s", arguments), ' '));
        EXPECT_EQ(exit.code, 0) << arguments << '\n' << exit.output;
        return exit.output;
    }

    /// Writes <name>.crt and <name>.key.
    void Issue(const std::string& name, std::string_view options = {}) const
    {
        OpenSsl(Format("req -x509 -newkey rsa:1024 -nodes -subj /CN=%s -keyout %s.key -out %s.crt%s%s", name, name,
                       name, options.empty() ? "" : " ", options));
    }

    void Import(const fs::path& file) { ASSERT_TRUE(TShellAPI::ShellAdd(&owner, file)) << ErrorText(&owner); }

    /// "Valid" and "Revoked", issued by "Authority", whose revocation list is in list.crl.
    void IssueRevocationList()
    {
        Issue("Authority", "-addext keyUsage=keyCertSign,cRLSign");
        for (const char* name : {"Valid", "Revoked"})
            Issue(name, "-CA Authority.crt -CAkey Authority.key");
        WriteFile("index.txt", "");
        WriteFile("ca.cnf", "[ca]\ndefault_ca = ours\n[ours]\ndatabase = index.txt\ndefault_md = sha256\n"
                            "certificate = Authority.crt\nprivate_key = Authority.key\n");
        OpenSsl("ca -config ca.cnf -revoke Revoked.crt");
        OpenSsl("ca -config ca.cnf -gencrl -crldays 1 -out list.crl");
    }

    Certificate Named(std::string_view subject, const TLSStore& store = {})
    {
        TLSCryptCert reference{.store = store};
        CopyText(reference.szSubject, subject);
        return FindCertificate(&owner, reference).value();
    }
};

} // namespace tests
