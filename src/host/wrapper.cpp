#include "qexpgui/wrapper.h"

#include "host/launchers.h"
#include "look/owner_windows.h"
#include "platform/window.h"
#include "suite/trace.h"

namespace QEXPGUI {

/// What the copies of a wrapper share.
class TfrmDlgWrapperInt {
public:
    explicit TfrmDlgWrapperInt(TLSOwner* pLSOwner) : m_pLSOwner(pLSOwner) {}

private:
    const OwnerRef m_pLSOwner;
};

namespace {

/// Forms take their parent from the owner, so the caller's window stands there during the call.
template <class Launcher, class... Arguments>
auto Forward(Launcher launcher, TLSOwner* pLSOwner, HWND hWndOwner, Arguments... arguments)
{
    TLSOwner* owner = ResolveOwner(pLSOwner);
    const OwnerWindows borrowed(owner, hWndOwner, IsWindow(hWndOwner) ? OwnerWindows::kParent : 0);
    return launcher(owner, hWndOwner, arguments...);
}

} // namespace
} // namespace QEXPGUI

using namespace QEXPGUI;

void* LSDoGetWrapper(TLSOwner* pLSOwner, void* pvPara, bool* pbMgtWrapper)
{
    TLSOwner* owner = ResolveOwner(pLSOwner);
    SetIfGiven(pbMgtWrapper, false);
    TfrmDlgWrapper* wrapper = nullptr;
    Traced(owner, "LSDoGetWrapper", [&] {
        wrapper = new TfrmDlgWrapper(owner, pvPara);
        return wrapper || OnMemoryError(owner, "LSDoGetWrapper (normal) FEHLER");
    });
    return wrapper;
}

bool LSDoFreeWrapper(void* p)
{
    return p != nullptr;
}

TfrmDlgWrapper::TfrmDlgWrapper(TLSOwner* pLSOwner, void*)
    : m_pInner(std::make_shared<TfrmDlgWrapperInt>(ResolveOwner(pLSOwner)))
{
}

TfrmDlgWrapper::TfrmDlgWrapper(const TfrmDlgWrapper&) = default;
TfrmDlgWrapper& TfrmDlgWrapper::operator=(const TfrmDlgWrapper&) = default;
TfrmDlgWrapper::~TfrmDlgWrapper() = default;

void* TfrmDlgWrapper::operator new(std::size_t size) noexcept
{
    return size == 0 ? nullptr : ::operator new(size, std::nothrow);
}

void TfrmDlgWrapper::operator delete(void* p) noexcept
{
    ::operator delete(p);
}

bool TfrmDlgWrapper::DoTestGUIWrapper(TLSOwner*)
{
    return true;
}

bool TfrmDlgWrapper::DoExecuteMainGUI(TLSOwner*, HWND, const tag_TLSLngFil*, DWORD, bool, DWORD, DWORD, DWORD, bool,
                                      bool*, DWORD)
{
    return false;
}

bool TfrmDlgWrapper::DoLSAskSelectDir(TLSOwner* pLSOwner, char* pDirNam, bool* pbAbort, void* pLSStatusHandle)
{
    return LSAskSelectDir(pLSOwner, pDirNam, pbAbort, pLSStatusHandle);
}

bool TfrmDlgWrapper::DoLSAskSelectFiles(TLSOwner* pLSOwner, HWND, TLSStringList* pLSStringList, bool bMultiSelect,
                                        bool* pbAbort, void* pLSStatusHandle)
{
    return LSAskSelectFiles(pLSOwner, nullptr, pLSStringList, bMultiSelect, pbAbort, pLSStatusHandle);
}

bool TfrmDlgWrapper::DoLSDoFileSaveAs(TLSOwner* pLSOwner, HWND, char* pFileName, const char* pDefFilExt, bool* pbAbort)
{
    return LSDoFileSaveAs(pLSOwner, nullptr, pFileName, pDefFilExt, pbAbort);
}

bool TfrmDlgWrapper::DoLSDoAskFileSaveAs(TLSOwner* pLSOwner, HWND, char* pFileName, const char* pDefFil, bool* pbAbort)
{
    return LSDoAskFileSaveAs(pLSOwner, nullptr, pFileName, pDefFil, pbAbort);
}

bool TfrmDlgWrapper::DoInputAbout(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption)
{
    return Forward(STA_DoInputAbout, pLSOwner, hWndOwner, pCaption);
}

bool TfrmDlgWrapper::DoInputDonate(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption, bool bShowSure)
{
    return Forward(STA_DoInputDonate, pLSOwner, hWndOwner, pCaption, bShowSure);
}

bool TfrmDlgWrapper::DoInputAddDrive(TLSOwner* pLSOwner, HWND hWndOwner, TLSDriveImage* pLSDriveImage, DWORD dwOption,
                                     bool* pbAbort)
{
    return Forward(STA_DoInputAddDrive, pLSOwner, hWndOwner, pLSDriveImage, dwOption, pbAbort);
}

bool TfrmDlgWrapper::DoInputCryptJux(TLSOwner* pLSOwner, HWND hWndOwner, const tag_TLSLngFil* pSelFiles,
                                     DWORD dwSelFiles, DWORD dwOption, bool* pbAbort)
{
    return Forward(STA_DoInputCryptJux, pLSOwner, hWndOwner, pSelFiles, dwSelFiles, dwOption, pbAbort);
}

bool TfrmDlgWrapper::DoInputZEZLogon(TLSOwner* pLSOwner, HWND hWndOwner, DWORD dwOption, bool* pbAbort, void* pvParam)
{
    return Forward(STA_DoInputZEZLogon, pLSOwner, hWndOwner, dwOption, pbAbort, pvParam);
}

bool TfrmDlgWrapper::DoInputSmartCard(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, DWORD dwPasswordSize,
                                      bool bNew, bool* pbAbort, const char* pImageName)
{
    return Forward(STA_DoInputSmartCard, pLSOwner, hWndOwner, pPassword, dwPasswordSize, bNew, pbAbort, pImageName);
}

bool TfrmDlgWrapper::DoInputDlgListView(TLSOwner* pLSOwner, HWND hWndOwner, tag_TLSLngFil* pLSInList, DWORD dwInList,
                                        char* pSelected, bool* pbAbort, DWORD* pdwTimeOut, const char* pDefault,
                                        const char* pAltInfo, bool* pbCancel, void* pvPara, const char* pOkCaption,
                                        const char* pCancelCaption, const char* pListViewCaption)
{
    return Forward(STA_DoInputDlgListView, pLSOwner, hWndOwner, pLSInList, dwInList, pSelected, pbAbort, pdwTimeOut,
                   pDefault, pAltInfo, pbCancel, pvPara, pOkCaption, pCancelCaption, pListViewCaption);
}

bool TfrmDlgWrapper::DoInputLogon(TLSOwner* pLSOwner, HWND hWndOwner, char* pUserName, DWORD dwUserNameSize,
                                  char* pPassword, DWORD dwPasswordSize, char* pDomain, DWORD dwDomainSize,
                                  char* pTokenAlias, DWORD dwTokenAlias, char* pGroupeName, DWORD dwGroupeName,
                                  bool* pbAbort, bool bLockFields, bool bUserVisible, bool bPassVisible,
                                  bool bDomainVisible, bool bTokenAliasVisible, const char* pAltInfo,
                                  const char* pCaption, bool* pbAddNewUser)
{
    return Forward(STA_DoInputLogon, pLSOwner, hWndOwner, pUserName, dwUserNameSize, pPassword, dwPasswordSize, pDomain,
                   dwDomainSize, pTokenAlias, dwTokenAlias, pGroupeName, dwGroupeName, pbAbort, bLockFields,
                   bUserVisible, bPassVisible, bDomainVisible, bTokenAliasVisible, pAltInfo, pCaption, pbAddNewUser);
}

bool TfrmDlgWrapper::DoInputLogonAccounts(TLSOwner* pLSOwner, HWND hWndOwner, const char* pKeyFile,
                                          const char* pAccountID, TLSPostLogon** ppLSPostLogon, DWORD* pdwLSPostLogon,
                                          int* piSelIndex, DWORD* pdwTimeOut, bool* pbAbort,
                                          TOnNewAccount pOnNewAccount, TOnRmvAccount pOnRmvAccount,
                                          TIsCardInsert pIsCardInsert, bool bAllowESCKey, void* pUserData)
{
    return Forward(STA_DoInputLogonAccounts, pLSOwner, hWndOwner, pKeyFile, pAccountID, ppLSPostLogon, pdwLSPostLogon,
                   piSelIndex, pdwTimeOut, pbAbort, pOnNewAccount, pOnRmvAccount, pIsCardInsert, bAllowESCKey,
                   pUserData);
}

bool TfrmDlgWrapper::DoInputPassword(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, DWORD dwPasswordSize,
                                     bool* pbAbort, const char* pImageName, const char* pAltInfo, const char* pCaption,
                                     bool bAltSymm)
{
    return Forward(STA_DoInputPassword, pLSOwner, hWndOwner, pPassword, dwPasswordSize, pbAbort, pImageName, pAltInfo,
                   pCaption, bAltSymm);
}

bool TfrmDlgWrapper::DoInputPasswordChange(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, DWORD dwPasswordSize,
                                           bool* pbAbort, const char* pImageName, const char* pAltInfo,
                                           const char* pCaption, bool bAltSymm, const char* pEncAlgRegKey,
                                           const char* pEncAlgRegNam)
{
    return Forward(STA_DoInputPasswordChange, pLSOwner, hWndOwner, pPassword, dwPasswordSize, pbAbort, pImageName,
                   pAltInfo, pCaption, bAltSymm, pEncAlgRegKey, pEncAlgRegNam);
}

bool TfrmDlgWrapper::DoInputCredProvider(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, DWORD dwPasswordSize,
                                         DWORD* pdwCredType, bool bNew, bool* pbAbort, const char* pImageName,
                                         const char* pAltInfo, const char* pCaption, bool bAltSymm,
                                         const char* pEncAlgRegKey, const char* pEncAlgRegNam)
{
    return Forward(STA_DoInputCredProvider, pLSOwner, hWndOwner, pPassword, dwPasswordSize, pdwCredType, bNew, pbAbort,
                   pImageName, pAltInfo, pCaption, bAltSymm, pEncAlgRegKey, pEncAlgRegNam);
}

bool TfrmDlgWrapper::Reserved19()
{
    return false;
}

bool TfrmDlgWrapper::Reserved20()
{
    return false;
}

bool TfrmDlgWrapper::DoInputErrorMsg(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption, const char* pCaptionJA,
                                     const char* pCaptionNein, const char* pCaptionSchliessen, const char* pMessage,
                                     void* pvPara)
{
    return Forward(STA_DoInputErrorMsg, pLSOwner, hWndOwner, pCaption, pCaptionJA, pCaptionNein, pCaptionSchliessen,
                   pMessage, pvPara);
}

tag_TLSEvent TfrmDlgWrapper::DoInputImportSave(TLSOwner* pLSOwner, HWND hWndOwner, DWORD dwOption,
                                               const char* pImportText, const char* pSaveText)
{
    return Forward(STA_DoInputImportSave, pLSOwner, hWndOwner, dwOption, pImportText, pSaveText);
}

tag_TLSEvent TfrmDlgWrapper::DoInputYesNoAll(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption,
                                             const char* pMsgStr, bool* pbAbort, void* pvPara)
{
    return Forward(STA_DoInputYesNoAll, pLSOwner, hWndOwner, pCaption, pMsgStr, pbAbort, pvPara);
}

bool TfrmDlgWrapper::DoInputFindFile(TLSOwner* pLSOwner, HWND hWndOwner, const tag_TLSLngFil* pStartFolders,
                                     DWORD dwStartFolders, const char* pDisplayName, const char* pKey,
                                     const char* pImageName, DWORD dwSymmMethode, DWORD dwSymmKeySize,
                                     bool bUseRestCrypt, bool* pbAbort, TOnOpenFindFile pOnOpenFindFile,
                                     TOnDeleteFindFile pOnDeleteFindFile, void* pvpidl, bool bFolder,
                                     void* pvShellFolder)
{
    return Forward(STA_DoInputFindFile, pLSOwner, hWndOwner, pStartFolders, dwStartFolders, pDisplayName, pKey,
                   pImageName, dwSymmMethode, dwSymmKeySize, bUseRestCrypt, pbAbort, pOnOpenFindFile, pOnDeleteFindFile,
                   pvpidl, bFolder, pvShellFolder);
}

bool TfrmDlgWrapper::DoInputCreateCertificate(TLSOwner* pLSOwner, HWND hWndOwner, const char* pSubject,
                                              const char* pEmail, const char* pAlias, DWORD dwSerialNumber,
                                              DWORD dwRSAKeyIndex, DWORD dwValidTime)
{
    return Forward(STA_DoInputCreateCertificate, pLSOwner, hWndOwner, pSubject, pEmail, pAlias, dwSerialNumber,
                   dwRSAKeyIndex, dwValidTime);
}

bool TfrmDlgWrapper::DoInputCryptProp(TLSOwner* pLSOwner, HWND hWndOwner, DWORD dwShowOptions, DWORD dwExpandOption,
                                      DWORD dwExecOption, bool bAutoClose)
{
    return Forward(STA_DoInputCryptProp, pLSOwner, hWndOwner, dwShowOptions, dwExpandOption, dwExecOption, bAutoClose);
}

bool TfrmDlgWrapper::DoInputKeySafe(TLSOwner* pLSOwner, HWND hWndOwner, bool* pbAbort, const char* pKeyCache,
                                    DWORD dwKeyCache)
{
    return Forward(STA_DoInputKorvexSafe, pLSOwner, hWndOwner, pbAbort, pKeyCache, dwKeyCache);
}

bool TfrmDlgWrapper::DoInputSchredder(TLSOwner* pLSOwner, HWND hWndOwner, const tag_TLSLngFil* pSelFiles,
                                      DWORD dwSelFiles, DWORD dwOption, int iWipeLevel, const char* pDrives,
                                      bool* pbAbort)
{
    return Forward(STA_DoSchredder, pLSOwner, hWndOwner, pSelFiles, dwSelFiles, dwOption, iWipeLevel, pDrives, pbAbort);
}

bool TfrmDlgWrapper::DoInputDlgCertificateMgr(TLSOwner* pLSOwner, HWND hWndOwner, TLSCryptCert** ppLSCryptCertP,
                                              DWORD* pdwCryptCert, TLSStore* pParaLSStore, DWORD dwCertificateMgrOption,
                                              bool* pbAbort, bool)
{
    return Forward(STA_DoInputDlgCertificateMgr, pLSOwner, hWndOwner, ppLSCryptCertP, pdwCryptCert, pParaLSStore,
                   dwCertificateMgrOption, pbAbort);
}

bool TfrmDlgWrapper::DoInputCheckCertificate(TLSOwner* pLSOwner, HWND hWndOwner, const char* pRegKey,
                                             const TLSCryptCert* pLSCryptCert, DWORD dwCryptCert, bool* pbAbort)
{
    return Forward(STA_DoInputCheckCertificate, pLSOwner, hWndOwner, pRegKey, pLSCryptCert, dwCryptCert, pbAbort);
}

bool TfrmDlgWrapper::DoInputDlgCRLInfo(TLSOwner* pLSOwner, HWND hWndOwner, TLSCryptCert* pLSCryptCert,
                                       DWORD dwCryptCert, const char* pSerialStr)
{
    return Forward(STA_DoInputDlgCRLInfo, pLSOwner, hWndOwner, pLSCryptCert, dwCryptCert, pSerialStr);
}

bool TfrmDlgWrapper::DoInputFileProperties(TLSOwner* pLSOwner, HWND hWndOwner, char* pFileName, const char* pIMGFile,
                                           std::uint64_t dwFileSize, DWORD dwContent, const char* pFileCreate,
                                           const char* pFileModified, const char* pFileLastAcess, bool* pbReadOnly,
                                           bool* pbHidden, bool* pbAbort)
{
    return Forward(STA_DoInputFileProperties, pLSOwner, hWndOwner, pFileName, pIMGFile, dwFileSize, dwContent,
                   pFileCreate, pFileModified, pFileLastAcess, pbReadOnly, pbHidden, pbAbort);
}

bool TfrmDlgWrapper::DoInputKeyGenerator(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, bool* pbAbort)
{
    return Forward(STA_DoInputKeyGenerator, pLSOwner, hWndOwner, pPassword, pbAbort);
}

bool TfrmDlgWrapper::DoInputOpenOrSave(TLSOwner* pLSOwner, HWND hWndOwner, const char* pFile, char* pSaveTo,
                                       bool* pbSave, bool* pbAbort)
{
    return Forward(STA_DoInputOpenOrSave, pLSOwner, hWndOwner, pFile, pSaveTo, pbSave, pbAbort);
}

bool TfrmDlgWrapper::DoShowSigInfo(TLSOwner* pLSOwner, HWND hWndOwner, TLSList* pLSList, bool* pbAbort)
{
    return Forward(STA_DoShowSigInfo, pLSOwner, hWndOwner, pLSList, pbAbort);
}

bool TfrmDlgWrapper::DoWaitDlg(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption, DWORD* pdwHandle,
                               bool* pbReady)
{
    return STA_DoWait(pLSOwner, hWndOwner, pCaption, pdwHandle, pbReady);
}
