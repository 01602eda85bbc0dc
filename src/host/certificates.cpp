#include "suite/texts/certificates.h"
#include "certificates/check_dialog.h"
#include "certificates/file_properties_dialog.h"
#include "certificates/manager/manager_dialog.h"
#include "certificates/self_cert_dialog.h"
#include "certificates/status_dialog.h"
#include "host/launch.h"
#include "host/launchers.h"
#include "suite/texts/common.h"

using namespace QEXPGUI;

namespace {

std::span<const TLSCryptCert> ArrayOf(const TLSCryptCert* certificates, DWORD count)
{
    return {certificates, certificates ? count : 0};
}

} // namespace

bool QEXPGUI::STA_DoInputDlgCertificateMgr(TLSOwner* pLSOwner, HWND, TLSCryptCert** ppLSCryptCertP, DWORD* pdwCryptCert,
                                           TLSStore* pParaLSStore, DWORD dwCertificateMgrOption, bool* pbAbort)
{
    SetIfGiven(pbAbort, false);
    return Launch(
        {"STA_DoInputDlgCertificateMgr", XLS_TXT_THE_CERTIFICATE_MANAGER, XLS_ERR_CERTIFICATE_MANAGER_NOT_STARTED},
        pLSOwner, [&](TLSOwner* owner) {
            GUIDlgCertmgr form(owner, {ppLSCryptCertP, pdwCryptCert, pParaLSStore, dwCertificateMgrOption});
            form.ShowDialog();
            SetIfGiven(pbAbort, form.m_bGlobalAbort);
            return true;
        });
}

bool QEXPGUI::STA_DoInputCheckCertificate(TLSOwner* pLSOwner, HWND, const char* pRegKey,
                                          const TLSCryptCert* pLSCryptCert, DWORD dwCryptCert, bool* pbAbort)
{
    bool abort = false;
    const bool ran =
        Launch({"STA_DoInputCheckCertificate", XLS_TXT_THE_CERTIFICATE_CHECK, "Could not execute GUI::CheckCert!"},
               pLSOwner, [&](TLSOwner* owner) {
                   using Verdict = GUIDlgCheckCert::Verdict;
                   GUIDlgCheckCert form(owner, TextOf(pRegKey), ArrayOf(pLSCryptCert, dwCryptCert));
                   const Verdict verdict = form.DoStartUp();
                   if (verdict == Verdict::NeedsUser)
                       form.ShowDialog();
                   abort = verdict != Verdict::Passed && form.m_bGlobalAbort;
                   const auto error = owner->errHandler.Get();
                   return verdict != Verdict::Failed || (error && error->dwCode == TLSErrorRecord::kCancelled) ||
                          AddDefError(owner, XLS_INFO_UPDATE_CERT_FAILED);
               });
    SetIfGiven(pbAbort, abort || !ran); // A list that could not be checked must not be used.
    return ran;
}

bool QEXPGUI::STA_DoInputCreateCertificate(TLSOwner* pLSOwner, HWND, const char* pSubject, const char* pEmail,
                                           const char* /*pAlias*/, DWORD dwSerialNumber, DWORD dwRSAKeyIndex,
                                           DWORD dwValidTime)
{
    return RunForm<GUIDlgSelfCert>(
        {"STA_DoInputCreateCertificate", XLS_TXT_THE_SELF_CERT_WINDOW, XLS_ERR_SELF_CERT_NOT_STARTED}, pLSOwner,
        GUIDlgSelfCert::Request{pSubject, pEmail, dwSerialNumber, dwRSAKeyIndex, dwValidTime});
}

bool QEXPGUI::STA_DoInputDlgCRLInfo(TLSOwner* pLSOwner, HWND, TLSCryptCert* pLSCryptCert, DWORD dwCryptCert,
                                    const char* /*pSerialStr*/)
{
    return RunForm<GUIDlgCrlInfo>({"STA_DoInputDlgCRLInfo", XLS_TXT_THE_CRL_WINDOW, XLS_ERR_CRL_INFO_NOT_STARTED},
                                  pLSOwner, ArrayOf(pLSCryptCert, dwCryptCert));
}

bool QEXPGUI::STA_DoInputFileProperties(TLSOwner* pLSOwner, HWND, char* pFileName, const char* pIMGFile,
                                        std::uint64_t dwFileSize, DWORD dwContent, const char* pFileCreate,
                                        const char* pFileModified, const char* pFileLastAcess, bool* pbReadOnly,
                                        bool* pbHidden, bool* pbAbort)
{
    return RunForm<GUIDlgFileProperties>(
        {"STA_DoInputFileProperties", XLS_TXT_THE_FILE_PROPERTIES, XLS_ERR_FILE_PROPERTIES_NOT_STARTED}, pLSOwner,
        GUIDlgFileProperties::Request{pFileName, pIMGFile, dwFileSize, dwContent, pFileCreate, pFileModified,
                                      pFileLastAcess, pbReadOnly, pbHidden, pbAbort});
}

bool LSDoInputDlgCertificateMgr(TLSOwner* pLSOwner, HWND, TLSCryptCert** ppLSCryptCertP, DWORD* pdwCryptCert,
                                TLSStore* pParaLSStore, DWORD dwCertificateMgrOption, bool* pbAbort)
{
    return Export(__func__, XLS_ERR_CERTIFICATE_MANAGER_NOT_STARTED, STA_DoInputDlgCertificateMgr, pLSOwner,
                  ppLSCryptCertP, pdwCryptCert, pParaLSStore, dwCertificateMgrOption, pbAbort);
}

// It releases nothing: a caller may go on using the array, or pass one that it did not get here.
bool LSDoFreeMgrCertificates(TLSCryptCert* pLSCryptCert)
{
    LS_TRACE_LOG(Trace::Call, "IN: LSDoFreeMgrCertificates");
    const bool result = pLSCryptCert != nullptr;
    LS_TRACE_LOG(Trace::Call, "OUT: LSDoFreeMgrCertificates (RETURN: %d)", result);
    return result;
}

bool LSDoInputCheckCertificate(TLSOwner* pLSOwner, HWND, const char* pRegKey, const TLSCryptCert* pLSCryptCert,
                               DWORD dwCryptCert, bool* pbAbort)
{
    return Export(__func__, "Could not execute GUI::CheckCertificate!", STA_DoInputCheckCertificate, pLSOwner, pRegKey,
                  pLSCryptCert, dwCryptCert, pbAbort);
}

bool LSDoInputCreateCertificate(TLSOwner* pLSOwner, HWND, const char* pSubject, const char* pEmail, const char* pAlias,
                                DWORD dwSerialNumber, DWORD dwRSAKeyIndex, DWORD dwValidTime)
{
    return Export(__func__, XLS_ERR_SELF_CERT_NOT_STARTED, STA_DoInputCreateCertificate, pLSOwner, pSubject, pEmail,
                  pAlias, dwSerialNumber, dwRSAKeyIndex, dwValidTime);
}

bool LSDoInputDlgCRLInfo(TLSOwner* pLSOwner, HWND, TLSCryptCert* pLSCryptCert, DWORD dwCryptCert,
                         const char* pSerialStr)
{
    return Export(__func__, XLS_ERR_CRL_INFO_NOT_STARTED, STA_DoInputDlgCRLInfo, pLSOwner, pLSCryptCert, dwCryptCert,
                  pSerialStr);
}

bool LSDoInputFileProperties(TLSOwner* pLSOwner, HWND, char* pFileName, const char* pIMGFile, std::uint64_t dwFileSize,
                             DWORD dwContent, const char* pFileCreate, const char* pFileModified,
                             const char* pFileLastAcess, bool* pbReadOnly, bool* pbHidden, bool* pbAbort)
{
    return Export(__func__, XLS_ERR_FILE_PROPERTIES_NOT_STARTED, STA_DoInputFileProperties, pLSOwner, pFileName,
                  pIMGFile, dwFileSize, dwContent, pFileCreate, pFileModified, pFileLastAcess, pbReadOnly, pbHidden,
                  pbAbort);
}
