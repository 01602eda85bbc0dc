/*
 * Measures how long the certificate manager takes to list 2,000 certificates. The store is filled
 * and the application set up before the clock starts.
 */
#include "qexpgui/certificates.h"
#include "qexpgui/exports.h"
#include "suite/certificates.h"
#include "windows.h"

using namespace suite;

int main()
{
    constexpr int kCertificates = 2000;
    TLSOwner owner;
    const auto model = TLSSec::CreateCertificate(&owner, {.subject = "Person 0000", .organisation = "Example"});
    bench::Require(model && QEXPGUI::EnsureApplication(&owner), "set-up");

    // Copies under other names. Their signatures no longer hold, but a listing does not look at those.
    Certificates certificates;
    std::string der = model->Encoded();
    // rfind plus 7 skips "Person " and lands on the digits of the last such name. Four characters
    // replace four, from 0000 to 1999, so the lengths stored in the DER stay right.
    for (const auto digits = der.rfind("Person 0000") + 7; certificates.size() < kCertificates;) {
        der.replace(digits, 4, Format("%04d", certificates.size()));
        certificates.push_back(Certificate::Decode(der, model->PrivateKey()).value());
    }
    bench::Require(AddCertToStore(&owner, {}, certificates) &&
                       TKorvexReg::ZEZSetRegUsrEncCrt(&owner, certificates.front().Reference({})),
                   "AddCertToStore");

    // Declared outside the lambda, so that the timing ends with the rows and not with the thread.
    // Its destructor joins, so CloseWindow has to come first or main would wait for the open
    // window.
    std::jthread caller;
    const double seconds = bench::Seconds([&] {
        caller = std::jthread(LSDoInputDlgCertificateMgr, &owner, nullptr, nullptr, nullptr, nullptr, kCertMgrManage,
                              nullptr);
        bench::AwaitRows("lvCert", kCertificates);
    });
    bench::CloseWindow();
    return bench::Report("The manager opens with 2,000 certificates", seconds, "budget", 1, 1) ? 0 : 1;
}
