#pragma once

#include "qexpgui/exports.h"

#include <memory>

namespace QEXPGUI {
class TfrmDlgWrapperInt;
}

inline constexpr DWORD kWaitKeepShowing = 1;

/// The dialogs as the operations of one object. They work like the exports of the same names, except that a living
/// `hWndOwner` becomes the dialog's parent. The order of the virtual operations is fixed.
class QEXP_EXPORT TfrmDlgWrapper {
public:
    /// Keeps the owner alive while this object or a copy of it lives.
    TfrmDlgWrapper(TLSOwner* pLSOwner, void* pvPara);
    TfrmDlgWrapper(const TfrmDlgWrapper&);
    TfrmDlgWrapper& operator=(const TfrmDlgWrapper&);

    /// Null when memory has run out.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    virtual ~TfrmDlgWrapper();
    virtual bool DoTestGUIWrapper(TLSOwner* pLSOwner);
    /// This library has no main window: always false.
    virtual bool DoExecuteMainGUI(TLSOwner* pLSOwner, HWND hWndOwner, const tag_TLSLngFil* pSelFiles, DWORD dwSelFiles,
                                  bool bCallAsAdminInt, DWORD dwShowOptions, DWORD dwExpandOption, DWORD dwExecOption,
                                  bool bAutoClose, bool* pbAbort, DWORD dwThisMainGUI);
    virtual bool DoLSAskSelectDir(TLSOwner* pLSOwner, char* pDirNam, bool* pbAbort, void* pLSStatusHandle);
    virtual bool DoLSAskSelectFiles(TLSOwner* pLSOwner, HWND hWndOwner, TLSStringList* pLSStringList, bool bMultiSelect,
                                    bool* pbAbort, void* pLSStatusHandle);
    virtual bool DoLSDoFileSaveAs(TLSOwner* pLSOwner, HWND hWndOwner, char* pFileName, const char* pDefFilExt,
                                  bool* pbAbort);
    virtual bool DoLSDoAskFileSaveAs(TLSOwner* pLSOwner, HWND hWndOwner, char* pFileName, const char* pDefFil,
                                     bool* pbAbort);
    virtual bool DoInputAbout(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption);
    /// With `bShowSure` it is shown even when the user has switched it off.
    virtual bool DoInputDonate(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption, bool bShowSure);
    virtual bool DoInputAddDrive(TLSOwner* pLSOwner, HWND hWndOwner, TLSDriveImage* pLSDriveImage, DWORD dwOption,
                                 bool* pbAbort);
    virtual bool DoInputCryptJux(TLSOwner* pLSOwner, HWND hWndOwner, const tag_TLSLngFil* pSelFiles, DWORD dwSelFiles,
                                 DWORD dwOption, bool* pbAbort);
    virtual bool DoInputZEZLogon(TLSOwner* pLSOwner, HWND hWndOwner, DWORD dwOption, bool* pbAbort, void* pvParam);
    virtual bool DoInputSmartCard(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, DWORD dwPasswordSize, bool bNew,
                                  bool* pbAbort, const char* pImageName);
    virtual bool DoInputDlgListView(TLSOwner* pLSOwner, HWND hWndOwner, tag_TLSLngFil* pLSInList, DWORD dwInList,
                                    char* pSelected, bool* pbAbort, DWORD* pdwTimeOut, const char* pDefault,
                                    const char* pAltInfo, bool* pbCancel, void* pvPara, const char* pOkCaption,
                                    const char* pCancelCaption, const char* pListViewCaption);
    virtual bool DoInputLogon(TLSOwner* pLSOwner, HWND hWndOwner, char* pUserName, DWORD dwUserNameSize,
                              char* pPassword, DWORD dwPasswordSize, char* pDomain, DWORD dwDomainSize,
                              char* pTokenAlias, DWORD dwTokenAlias, char* pGroupeName, DWORD dwGroupeName,
                              bool* pbAbort, bool bLockFields, bool bUserVisible, bool bPassVisible,
                              bool bDomainVisible, bool bTokenAliasVisible, const char* pAltInfo, const char* pCaption,
                              bool* pbAddNewUser);
    virtual bool DoInputLogonAccounts(TLSOwner* pLSOwner, HWND hWndOwner, const char* pKeyFile, const char* pAccountID,
                                      TLSPostLogon** ppLSPostLogon, DWORD* pdwLSPostLogon, int* piSelIndex,
                                      DWORD* pdwTimeOut, bool* pbAbort, TOnNewAccount pOnNewAccount,
                                      TOnRmvAccount pOnRmvAccount, TIsCardInsert pIsCardInsert, bool bAllowESCKey,
                                      void* pUserData);
    virtual bool DoInputPassword(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, DWORD dwPasswordSize,
                                 bool* pbAbort, const char* pImageName, const char* pAltInfo, const char* pCaption,
                                 bool bAltSymm);
    virtual bool DoInputPasswordChange(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, DWORD dwPasswordSize,
                                       bool* pbAbort, const char* pImageName, const char* pAltInfo,
                                       const char* pCaption, bool bAltSymm, const char* pEncAlgRegKey,
                                       const char* pEncAlgRegNam);
    virtual bool DoInputCredProvider(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, DWORD dwPasswordSize,
                                     DWORD* pdwCredType, bool bNew, bool* pbAbort, const char* pImageName,
                                     const char* pAltInfo, const char* pCaption, bool bAltSymm,
                                     const char* pEncAlgRegKey, const char* pEncAlgRegNam);
    virtual bool Reserved19();
    virtual bool Reserved20();
    virtual bool DoInputErrorMsg(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption, const char* pCaptionJA,
                                 const char* pCaptionNein, const char* pCaptionSchliessen, const char* pMessage,
                                 void* pvPara);
    virtual tag_TLSEvent DoInputImportSave(TLSOwner* pLSOwner, HWND hWndOwner, DWORD dwOption, const char* pImportText,
                                           const char* pSaveText);
    virtual tag_TLSEvent DoInputYesNoAll(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption, const char* pMsgStr,
                                         bool* pbAbort, void* pvPara);
    virtual bool DoInputFindFile(TLSOwner* pLSOwner, HWND hWndOwner, const tag_TLSLngFil* pStartFolders,
                                 DWORD dwStartFolders, const char* pDisplayName, const char* pKey,
                                 const char* pImageName, DWORD dwSymmMethode, DWORD dwSymmKeySize, bool bUseRestCrypt,
                                 bool* pbAbort, TOnOpenFindFile pOnOpenFindFile, TOnDeleteFindFile pOnDeleteFindFile,
                                 void* pvpidl, bool bFolder, void* pvShellFolder);
    virtual bool DoInputCreateCertificate(TLSOwner* pLSOwner, HWND hWndOwner, const char* pSubject, const char* pEmail,
                                          const char* pAlias, DWORD dwSerialNumber, DWORD dwRSAKeyIndex,
                                          DWORD dwValidTime);
    virtual bool DoInputCryptProp(TLSOwner* pLSOwner, HWND hWndOwner, DWORD dwShowOptions, DWORD dwExpandOption,
                                  DWORD dwExecOption, bool bAutoClose);
    virtual bool DoInputKeySafe(TLSOwner* pLSOwner, HWND hWndOwner, bool* pbAbort, const char* pKeyCache,
                                DWORD dwKeyCache);
    virtual bool DoInputSchredder(TLSOwner* pLSOwner, HWND hWndOwner, const tag_TLSLngFil* pSelFiles, DWORD dwSelFiles,
                                  DWORD dwOption, int iWipeLevel, const char* pDrives, bool* pbAbort);
    virtual bool DoInputDlgCertificateMgr(TLSOwner* pLSOwner, HWND hWndOwner, TLSCryptCert** ppLSCryptCertP,
                                          DWORD* pdwCryptCert, TLSStore* pParaLSStore, DWORD dwCertificateMgrOption,
                                          bool* pbAbort, bool bTryOnMemError);
    virtual bool DoInputCheckCertificate(TLSOwner* pLSOwner, HWND hWndOwner, const char* pRegKey,
                                         const TLSCryptCert* pLSCryptCert, DWORD dwCryptCert, bool* pbAbort);
    virtual bool DoInputDlgCRLInfo(TLSOwner* pLSOwner, HWND hWndOwner, TLSCryptCert* pLSCryptCert, DWORD dwCryptCert,
                                   const char* pSerialStr);
    virtual bool DoInputFileProperties(TLSOwner* pLSOwner, HWND hWndOwner, char* pFileName, const char* pIMGFile,
                                       std::uint64_t dwFileSize, DWORD dwContent, const char* pFileCreate,
                                       const char* pFileModified, const char* pFileLastAcess, bool* pbReadOnly,
                                       bool* pbHidden, bool* pbAbort);
    virtual bool DoInputKeyGenerator(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, bool* pbAbort);
    virtual bool DoInputOpenOrSave(TLSOwner* pLSOwner, HWND hWndOwner, const char* pFile, char* pSaveTo, bool* pbSave,
                                   bool* pbAbort);
    virtual bool DoShowSigInfo(TLSOwner* pLSOwner, HWND hWndOwner, TLSList* pLSList, bool* pbAbort);
    /// Shows "please wait" and returns at once. The window sets `*pbReady` when it is up, and goes when `*pdwHandle` is
    /// no longer kWaitKeepShowing, or after five seconds. It lives in a process of its own, so the calling thread may
    /// block meanwhile, even that of the caller's own QApplication. Both must stay valid until then; use them through
    /// std::atomic_ref. Calling again after changing `*pdwHandle` returns when the window has gone. For a silent owner,
    /// or while another such window shows, nothing happens and `*pbReady` is not set.
    virtual bool DoWaitDlg(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption, DWORD* pdwHandle, bool* pbReady);

private:
    std::shared_ptr<QEXPGUI::TfrmDlgWrapperInt> m_pInner;
};

extern "C" {
/// A new TfrmDlgWrapper, or null. The caller deletes it.
QEXP_EXPORT void* LSDoGetWrapper(TLSOwner* pLSOwner, void* pvPara, bool* pbMgtWrapper);
/// Destroys nothing; true unless `p` is null.
QEXP_EXPORT bool LSDoFreeWrapper(void* p);
}
