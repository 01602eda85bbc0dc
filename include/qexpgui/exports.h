#pragma once

#include "qexpgui/certificate_records.h"
#include "qexpgui/file_records.h"
#include "qexpgui/logon_records.h"
#include "qexpgui/owner.h"

// One function for each dialog. It returns when the dialog has closed, and may be called from any thread.
//
// A null `pLSOwner` means the process's owner. `hWndOwner` is not used: the parent is the owner's window.
// `*pbAbort` tells whether the user cancelled. After a failure the owner's error handler says why.
// A `pvPara` is a TLSErrorInf* or null.

using TOnOpenFindFile = bool (*)(void* pvContext, HWND hWnd, const char* pPath, bool, bool, void* pvUserData);
using TOnDeleteFindFile = bool (*)(void* pvContext, const char* pPath, bool, void* pvUserData);
using TOnNewAccount = bool (*)(const char* pKeyFile, const char* pAccountID, TLSPostLogon** ppAccounts,
                               DWORD* pdwAccounts, bool* pbAbort, TLSGinaAccount* pAccount, bool, void* pUserData);
using TOnRmvAccount = bool (*)(const char* pKeyFile, int iIndex, TLSPostLogon** ppAccounts, DWORD* pdwAccounts,
                               bool* pbAbort, void* pUserData);
using TIsCardInsert = bool (*)(void* pUserData);

#pragma GCC visibility push(default)
extern "C" {

// Messages, questions and pickers

bool LSDoShowAbout(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption);
// There is no `pbAbort` here, so a caller learns the outcome from the result and `pvPara` alone.
bool LSDoInputErrorMsg(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption, const char* pCaptionJA,
                       const char* pCaptionNein, const char* pCaptionSchliessen, const char* pMessage, void* pvPara);
// The answer is an event, not a success flag, so it must be compared with the event's values and
// not tested for true.
tag_TLSEvent LSDoInputYesNoAll(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption, const char* pMsgStr,
                               bool* pbAbort, void* pvPara);
// The returned event is the only output: a cancel has no flag of its own here.
tag_TLSEvent LSDoInputImportSave(TLSOwner* pLSOwner, HWND hWndOwner, DWORD dwOption, const char* pImportText,
                                 const char* pSaveText);
// `pbAbort` and `pbCancel` are separate outputs, and `dwInList` counts the elements of
// `pLSInList`.
bool LSDoInputDlgListView(TLSOwner* pLSOwner, HWND hWndOwner, tag_TLSLngFil* pLSInList, DWORD dwInList, char* pSelected,
                          bool* pbAbort, DWORD* pdwTimeOut, const char* pDefault, const char* pAltInfo, bool* pbCancel,
                          void* pvPara, const char* pOkCaption, const char* pCancelCaption,
                          const char* pListViewCaption);
bool LSDoInputOpenOrSave(TLSOwner* pLSOwner, HWND hWndOwner, const char* pFile, char* pSaveTo, bool* pbSave,
                         bool* pbAbort);

// The pickers' name buffers hold kPathSize bytes.
bool LSAskSelectDir(TLSOwner* pLSOwner, char* pDirNam, bool* pbAbort, void* pLSStatusHandle);
// The chosen names come back in a string list instead of a name buffer, since there may be
// several.
bool LSAskSelectFiles(TLSOwner* pLSOwner, void* pvOwner, TLSStringList* pvLSStringList, bool bMultiSelect,
                      bool* pbAbort, void* pLSStatusHandle);
// The next function has the same parameter types, so the compiler does not notice when the two are
// mixed up: the fourth argument is an extension here and a file there.
bool LSDoFileSaveAs(TLSOwner* pLSOwner, void* pvOwner, char* pFileName, const char* pDefFilExt, bool* pbAbort);
bool LSDoAskFileSaveAs(TLSOwner* pLSOwner, void* pvOwner, char* pFileName, const char* pDefFile, bool* pbAbort);

// Passwords and the safe

bool LSDoInputPassword(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, DWORD dwPasswordSize, bool* pbAbort,
                       const char* pImageName, const char* pAltInfo, const char* pCaption, bool bAltSymm);
// The parameters up to `bAltSymm` are those of LSDoInputPassword, in the same order; only the last
// two are added.
bool LSDoInputPasswordChange(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, DWORD dwPasswordSize, bool* pbAbort,
                             const char* pImageName, const char* pAltInfo, const char* pCaption, bool bAltSymm,
                             const char* pEncAlgRegKey, const char* pEncAlgRegNam);
bool LSDoInputKeyGenerator(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, bool* pbAbort);
bool LSDoInputSafe(TLSOwner* pLSOwner, HWND hWndOwner, bool* pbAbort, const char* pKeyCache, DWORD dwKeyCache);

// Files and drives

bool LSDoInputSchredder(TLSOwner* pLSOwner, HWND hWndOwner, const tag_TLSLngFil* pSelFiles, DWORD dwSelFiles,
                        DWORD dwOption, int iWipeLevel, const char* pDrives, bool* pbAbort);
// `dwOption` is an AddDriveOption. The record is both input and output: a safe's `szImage` is
// replaced, so a caller that still needs the folder must copy it first.
bool LSDoInputAddDrive(TLSOwner* pLSOwner, HWND hWndOwner, TLSDriveImage* pLSDriveImage, DWORD dwOption, bool* pbAbort);
bool LSDoInputFindFile(TLSOwner* pLSOwner, HWND hWndOwner, const tag_TLSLngFil* pStartFolders, DWORD dwStartFolders,
                       const char* pDisplayName, const char* pKey, const char* pImageName, DWORD dwSymmMethode,
                       DWORD dwSymmKeySize, bool bUseRestCrypt, bool* pbAbort, TOnOpenFindFile pOnOpenFindFile,
                       TOnDeleteFindFile pOnDeleteFindFile, void* pvpidl, bool bFolder, void* pvShellFolder);
// `dwFileSize` has 64 bits in spite of its prefix. Squeezed through a DWORD on the way, a size of
// 5 GiB would arrive as 1 GiB. The name and the two attribute flags are passed so that they can be
// changed, while the times are read-only text.
bool LSDoInputFileProperties(TLSOwner* pLSOwner, HWND hWndOwner, char* pFileName, const char* pIMGFile,
                             std::uint64_t dwFileSize, DWORD dwContent, const char* pFileCreate,
                             const char* pFileModified, const char* pFileLastAcess, bool* pbReadOnly, bool* pbHidden,
                             bool* pbAbort);

// Settings

bool LSDoInputCryptProp(TLSOwner* pLSOwner, HWND hWndOwner, DWORD dwShowOptions, DWORD dwExpandOption,
                        DWORD dwExecOption, bool bAutoClose);

// Logon, cards and tokens

bool LSDoInputLogon(TLSOwner* pLSOwner, HWND hWndOwner, char* pUserName, DWORD dwUserNameSize, char* pPassword,
                    DWORD dwPasswordSize, char* pDomain, DWORD dwDomainSize, char* pTokenAlias, DWORD dwTokenAlias,
                    char* pGroupeName, DWORD dwGroupeName, bool* pbAbort, bool bLockFields, bool bUserVisible,
                    bool bPassVisible, bool bDomainVisible, bool bTokenAliasVisible, const char* pAltInfo,
                    const char* pCaption, bool* pbAddNewUser);
/// `dwOption` is a LogonOption. Somebody has logged on only when the result is true and `*pbAbort` false.
bool LSDoInputZEZLogon(TLSOwner* pLSOwner, HWND hWndOwner, DWORD dwOption, bool* pbAbort, void* pvParam);
/// The list is an array from `new TLSPostLogon[count + 1]`. After a change the chooser deletes it and puts a new one in
/// its place, which is the caller's like the first. The callbacks are used only with `pUserData`.
bool LSDoInputLogonAccounts(TLSOwner* pLSOwner, HWND hWndOwner, const char* pKeyFile, const char* pAccountID,
                            TLSPostLogon** ppLSPostLogon, DWORD* pdwLSPostLogon, int* piSelIndex, DWORD* pdwTimeOut,
                            bool* pbAbort, TOnNewAccount pOnNewAccount, TOnRmvAccount pOnRmvAccount,
                            TIsCardInsert pIsCardInsert, bool bAllowESCKey, void* pUserData);
// `*pdwCredType` holds a CredentialType: 1 for a password, 2 for a token, 3 for a certificate.
bool LSDoInputCredProvider(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, DWORD dwPasswordSize,
                           DWORD* pdwCredType, bool bNew, bool* pbAbort, const char* pImageName, const char* pAltInfo,
                           const char* pCaption, bool bAltSymm, const char* pEncAlgRegKey, const char* pEncAlgRegNam);
bool LSDoInputSmartCard(TLSOwner* pLSOwner, HWND hWndOwner, char* pPassword, DWORD dwPasswordSize, bool bNew,
                        bool* pbAbort, const char* pImageName);

// Encryption and certificates

bool LSDoInputCryptJux(TLSOwner* pLSOwner, HWND hWndOwner, const tag_TLSLngFil* pSelFiles, DWORD dwSelFiles,
                       DWORD dwOption, bool* pbAbort);
// Both forms of the list start with text, because `szFile` is the first member of TSigInfo, so the
// first element can be compared with kSigInfoFileMarker before the form is known. In the marker
// form the third element is a number: for five entries it is the value 5 and must not be
// dereferenced.
bool LSDoShowSigInfo(TLSOwner* pLSOwner, HWND hWndOwner, TLSList* pLSList, bool* pbAbort);
// `dwCertificateMgrOption` is a CertificateMgrOption. The chosen certificates come back as an
// array through `ppLSCryptCertP`, with their number in `*pdwCryptCert`; LSDoFreeMgrCertificates
// takes that array back.
bool LSDoInputDlgCertificateMgr(TLSOwner* pLSOwner, HWND hWndOwner, TLSCryptCert** ppLSCryptCertP, DWORD* pdwCryptCert,
                                TLSStore* pParaLSStore, DWORD dwCertificateMgrOption, bool* pbAbort);
// Needs the pointer to the start of the array, so a caller that walks the certificates must keep
// the original.
bool LSDoFreeMgrCertificates(TLSCryptCert* pLSCryptCert);
bool LSDoInputCheckCertificate(TLSOwner* pLSOwner, HWND hWndOwner, const char* pRegKey,
                               const TLSCryptCert* pLSCryptCert, DWORD dwCryptCert, bool* pbAbort);
// `dwRSAKeyIndex` is a position in RsaKeyIndex and not a number of bits: 2048 bits are asked for
// with 2, and 4096 with 4.
bool LSDoInputCreateCertificate(TLSOwner* pLSOwner, HWND hWndOwner, const char* pSubject, const char* pEmail,
                                const char* pAlias, DWORD dwSerialNumber, DWORD dwRSAKeyIndex, DWORD dwValidTime);
bool LSDoInputDlgCRLInfo(TLSOwner* pLSOwner, HWND hWndOwner, TLSCryptCert* pLSCryptCert, DWORD dwCryptCert,
                         const char* pSerialStr);

} // extern "C"
#pragma GCC visibility pop
