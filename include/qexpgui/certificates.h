#pragma once

#include "qexpgui/types.h"

/// `dwCertificateMgrOption` of LSDoInputDlgCertificateMgr.
enum CertificateMgrOption : DWORD {
    kCertMgrManage = 1, ///< Returns nothing; the outputs may be null.
    kCertMgrChooseOwn = 2,
    kCertMgrChooseRecipients = 3,
    kCertMgrChooseSeveralOwn = 4,
    kCertMgrChooseOwnForAnyUse = 5, ///< Also accepts a certificate that serves only for signatures.
};

/// `dwRSAKeyIndex` of LSDoInputCreateCertificate.
enum RsaKeyIndex : DWORD { kRsa512, kRsa1024, kRsa2048, kRsa3072, kRsa4096 };
