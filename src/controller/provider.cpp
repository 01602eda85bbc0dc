#include "controller/operation.h"
#include "platform/qt_text.h"

#include "suite/certificate_choice.h"
#include "suite/certificates.h"
#include "suite/language.h"
#include "suite/messages.h"
#include "suite/scope.h"
#include "suite/settings/maintenance.h"
#include "suite/texts/maintenance.h"

#include <QRegularExpression>

namespace QEXPGUI {
namespace {

constexpr std::string_view kTestText = "TESTVEKTOR-TESTVEKTOR-TESTVEKTOR-TESTVEKTOR-TESTVEKTOR";

/// Other users' sessions start from the machine's copy. Without the right to write it, the user's own choice holds.
void CopyToMachine(TLSOwner* owner, TextSetting setting, std::string_view oid)
{
    setting.hive = Hive::Machine;
    if (!Write(owner, setting, oid))
        ClearLSError(owner);
}

QStringList OidsOf(const QComboBox& box, int index)
{
    if (const QStringList oids = box.itemData(index).toStringList(); !oids.isEmpty())
        return oids;
    return {QRegularExpression(R"re(\("([^"]+)")re").match(box.itemText(index)).captured(1)};
}

void SelectOid(QComboBox& box, std::string_view oid)
{
    // Whole identifiers are compared: one may be the start of another.
    int index = box.count() - 1;
    while (index > 0 && !OidsOf(box, index).contains(Qs(oid)))
        --index;
    box.setCurrentIndex(index);
}

bool StoreOid(TLSOwner* owner, const QComboBox* box, const TextSetting& setting)
{
    if (!box)
        return true;
    const std::string oid = box->currentIndex() < 0 ? "" : Utf8(OidsOf(*box, box->currentIndex()).value(0));
    if (oid.empty() || !Write(owner, setting, oid))
        return false;
    CopyToMachine(owner, setting, oid);
    return true;
}

std::optional<Certificates> ChooseOwnCertificates(TLSOwner* owner)
{
    const auto chosen = TKorvexDyn::ChooseCertificates(owner, TKorvexReg::ZEZGetRegDatCrt(owner, DatabaseUse::Own),
                                                       kCertMgrChooseSeveralOwn);
    return chosen ? FindCertificates(owner, *chosen) : std::nullopt;
}

bool EncryptionWorks(TLSOwner* owner, const Certificates& certificates, std::string_view oid)
{
    const auto message = CertEncryptData(owner, certificates, kTestText, oid);
    return message && CertDecryptData(owner, certificates.front(), *message) == Secret(kTestText);
}

bool SigningWorks(TLSOwner* owner, const Certificates& certificates, std::string_view oid)
{
    const auto message = CertSignData(owner, certificates, kTestText, oid);
    const auto verified = message ? CertVerifyData(owner, *message) : std::nullopt;
    return verified && verified->content == Secret(kTestText);
}

bool Tell(TLSOwner* owner, bool works, std::string_view success, std::string_view failure)
{
    if (works)
        TLSError::StdHinweisMsg(owner, success);
    return TLSError::StdErrorMsg(owner, works, failure);
}

} // namespace

bool TGUIProp::DoCSPTest()
{
    return Operation("DoCSPTest", [&] {
        const auto certificates = ChooseOwnCertificates(m_pLSOwner);
        if (!certificates)
            return Reported(false, "The certificate could not be read.");
        const std::string& name = certificates->front().Subject();
        const std::string cipher = Read(kEncryptionOid);
        const std::string digest = Read(kSignatureOid);

        const bool encrypts =
            Tell(m_pLSOwner, EncryptionWorks(m_pLSOwner, *certificates, cipher),
                 Format(XLS_INFO_HYBRID_TEST_OK, name, cipher), Format(XLS_INFO_HYBRID_TEST_FAILED, name, cipher));
        return Tell(m_pLSOwner, encrypts && SigningWorks(m_pLSOwner, *certificates, digest),
                    Format(XLS_INFO_SIGNATURE_TEST_OK, name, digest),
                    Format(XLS_INFO_SIGNATURE_TEST_FAILED, name, digest));
    });
}

bool TGUIProp::DoReadRSA_OIDs(QComboBox* cmbEncRSAOIDs, QComboBox* cmbSigRSAOIDs)
{
    return Operation("DoReadRSA_OIDs", [&] {
        if (cmbEncRSAOIDs) {
            if (!TKorvexReg::ZEZGetRegVal(m_pLSOwner, Hive::User, kEncryptionOid.section, kEncryptionOid.name))
                CopyToMachine(m_pLSOwner, kEncryptionOid, kEncryptionOid.fallback);
            SelectOid(*cmbEncRSAOIDs, Read(kEncryptionOid));
        }
        if (cmbSigRSAOIDs)
            SelectOid(*cmbSigRSAOIDs, Read(kSignatureOid));
        return true;
    });
}

bool TGUIProp::DoSaveRSA_OIDs(const QComboBox* cmbEncRSAOIDs, const QComboBox* cmbSigRSAOIDs)
{
    return Operation("DoSaveRSA_OIDs", [&] {
        return m_UserConfig.bMayChangeEncryption && StoreOid(m_pLSOwner, cmbEncRSAOIDs, kEncryptionOid) &&
               StoreOid(m_pLSOwner, cmbSigRSAOIDs, kSignatureOid);
    });
}

} // namespace QEXPGUI
