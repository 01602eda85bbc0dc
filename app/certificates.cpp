/*
 * Turns the certificate dialogs into commands. A handler takes its options, refuses what is left,
 * runs one dialog and maps the result to an outcome; the table at the end registers the handlers
 * during static initialisation.
 */
#include "command.h"

#include "qexpgui/certificates.h"
#include "suite/certificates.h"

namespace qexp {
namespace {

Outcome Manager(CommandLine& line)
{
    line.ExpectEnd();
    bool abort = false;
    const bool ok = LSDoInputDlgCertificateMgr(nullptr, nullptr, nullptr, nullptr, nullptr, kCertMgrManage, &abort);
    return OutcomeOf(ok, abort);
}

Outcome Create(CommandLine& line)
{
    const std::string subject = line.TakeValue("--subject").value_or("");
    const std::string email = line.TakeValue("--email").value_or("");
    line.ExpectEnd();
    // There is no abort flag here, so the outcome is either Done or Failed.
    return OutcomeOf(
        LSDoInputCreateCertificate(nullptr, nullptr, subject.c_str(), email.c_str(), nullptr, 0, kRsa2048, 0));
}

Outcome Check(CommandLine& line)
{
    const Arguments keys = line.TakeRest();
    if (keys.size() != 1)
        throw Misuse("Name one access list.");
    const CertReferences list = TKorvexReg::ZEZGetCert(ResolveOwner(nullptr), keys.front());
    bool abort = false;
    const bool ok = LSDoInputCheckCertificate(nullptr, nullptr, keys.front().c_str(), list.data(), list.size(), &abort);
    // abort counts only together with ok: a check that fails with abort set gives Failed, exit
    // code 2, and not Cancelled.
    return OutcomeOf(ok, ok && abort);
}

const Commands kCommands{
    {"certificates", "", "Open the certificate manager", Manager},
    {"/CERTIFICATEMANAGER", "", "Open the certificate manager", Manager},
    {"new-certificate", "[--subject NAME] [--email ADDRESS]", "Create a self-signed certificate", Create},
    {"check-certificates", "LIST", "Check an access list, such as 'CERTIFICATES\\BACKUP'", Check},
};

} // namespace
} // namespace qexp
