#pragma once

#include "qexpgui/exports.h"

// One launcher for each dialog; the flat exports and the wrapper object both end here.
// Most take exactly the parameters of their export.

namespace QEXPGUI {

// common_dialogs.cpp
decltype(LSDoShowAbout) STA_DoInputAbout;
decltype(LSDoInputErrorMsg) STA_DoInputErrorMsg;
decltype(LSDoInputYesNoAll) STA_DoInputYesNoAll;
decltype(LSDoInputImportSave) STA_DoInputImportSave;
decltype(LSDoInputDlgListView) STA_DoInputDlgListView;
decltype(LSDoInputOpenOrSave) STA_DoInputOpenOrSave;
bool STA_DoInputDonate(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption, bool bShowSure);
bool STA_DoWait(TLSOwner* pLSOwner, HWND hWndOwner, const char* pCaption, DWORD* pdwHandle, bool* pbReady);

// passwords.cpp
decltype(LSDoInputPassword) STA_DoInputPassword;
decltype(LSDoInputPasswordChange) STA_DoInputPasswordChange;
decltype(LSDoInputKeyGenerator) STA_DoInputKeyGenerator;

// safe.cpp
decltype(LSDoInputSafe) STA_DoInputKorvexSafe;

// shredder.cpp
decltype(LSDoInputSchredder) STA_DoSchredder;

// add_drive.cpp
decltype(LSDoInputAddDrive) STA_DoInputAddDrive;

// find_file.cpp
decltype(LSDoInputFindFile) STA_DoInputFindFile;

// settings.cpp
decltype(LSDoInputCryptProp) STA_DoInputCryptProp;

// logon.cpp
decltype(LSDoInputLogon) STA_DoInputLogon;
decltype(LSDoInputZEZLogon) STA_DoInputZEZLogon;
decltype(LSDoInputLogonAccounts) STA_DoInputLogonAccounts;
decltype(LSDoInputCredProvider) STA_DoInputCredProvider;
decltype(LSDoInputSmartCard) STA_DoInputSmartCard;

// certificates.cpp
decltype(LSDoInputDlgCertificateMgr) STA_DoInputDlgCertificateMgr;
decltype(LSDoInputCheckCertificate) STA_DoInputCheckCertificate;
decltype(LSDoInputCreateCertificate) STA_DoInputCreateCertificate;
decltype(LSDoInputDlgCRLInfo) STA_DoInputDlgCRLInfo;
decltype(LSDoInputFileProperties) STA_DoInputFileProperties;

// encryption.cpp
decltype(LSDoInputCryptJux) STA_DoInputCryptJux;
decltype(LSDoShowSigInfo) STA_DoShowSigInfo;

} // namespace QEXPGUI
