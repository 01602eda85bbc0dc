#pragma once

#include "qexpgui/types.h"

// The records of single sign-on and of the safes. Fields called `other` belong to the sign-on program and are carried
// unchanged.

namespace suite {

enum class SSOState : DWORD { Active = 1, Inactive = 2, Locked = 3 };

enum class SendMethod : DWORD { Standard = 0, PasteChecked = 1, PasteUnchecked = 2, KeyboardEvents = 4 };

/// The credentials that are sent to an application. Keep it in a `Wiped`.
struct TLSSingleSignOnAccount {
    DWORD dwSize = 1172;
    char szUserName[65] = {};
    char szPassword[257] = {};
    char szOther326[257] = {};
    char szAppServer[33] = {}; ///< The application server, or whom to run as.
    DWORD dwOther616[2] = {};
    char szOther624[2][256] = {};
    char szOther1136[36] = {};
};

/// How one application's window is recognised and filled in. The DWORD switches are 0 or 1.
struct TLSSingleSignOnINI {
    char szName[256] = {}; ///< Its key in the configuration.
    char szApplicationID[256] = {};
    char szOther512[2][256] = {};
    char szCaption[256] = {};
    char szOther1280[513] = {};
    char szDisplayName[256] = {};
    char szOther2049[5][256] = {};
    DWORD dwSendUser = 1;
    DWORD dwSendPassword = 1;
    DWORD dwSendOK = 1;
    DWORD dwHidden = 0;
    DWORD dwExactCaption = 0;
    DWORD dwCheckPasswordField = 1;
    DWORD dwDisabled = 0;
    std::int32_t iTabs = 0;
    SendMethod dwSendMethod = SendMethod::Standard;
    std::uint8_t byOther3368[2] = {};
    DWORD dwOther3372 = 0;
    TLSSingleSignOnAccount account; ///< Only for sending: a configuration never stores it.
};

/// The state of one user's account for one application. In a safe the user is the entry's group.
struct TLSSingleSignOnStatus {
    DWORD dwSize = 1348;
    char szUserAlias[65] = {};
    char szApplicationID[65] = {};
    char szFreeText[65] = {};
    char szCardNumber[129] = {};
    char szKeyNumber[129] = {};
    char szDisplayName[256] = {};
    char szCreated[35] = {};
    SSOState dwCardState = SSOState::Active;
    SSOState dwUserState = SSOState::Active;
    SSOState dwAccountState = SSOState::Active;
    DWORD dwOther760[2] = {};
    char szExecute[256] = {}; ///< A program or an address to start.
    char szOther1024[256] = {};
    char szUser[68] = {};
};

struct TLSSafeExtraInfo {
    DWORD dwSize = 2032;
    char szNote[1025] = {};
    char szList[1003] = {}; ///< Lines of the form "name=value".
};

/// One account of the single sign-on key file.
struct TQEXLogonSSO {
    TLSSingleSignOnStatus status;
    TLSSingleSignOnAccount account;
};

/// A card, a user of that card, or one of that user's applications.
struct TQEXCardSSO {
    enum class Level : DWORD { Card = 1, User = 2, Application = 4 };

    char szCardNumber[256] = {};
    char szKeyNumber[256] = {};
    SSOState dwCardState = SSOState::Active;
    SSOState dwUserState = SSOState::Active;
    SSOState dwAccountState = SSOState::Active;
    Level dwLevel = Level::Card;
    TLSSingleSignOnStatus status;
};

static_assert(sizeof(TLSSingleSignOnAccount) == 1172 && offsetof(TLSSingleSignOnAccount, szAppServer) == 583);
static_assert(sizeof(TLSSingleSignOnINI) == 4548 && offsetof(TLSSingleSignOnINI, szDisplayName) == 1793);
static_assert(offsetof(TLSSingleSignOnINI, dwSendUser) == 3332 && offsetof(TLSSingleSignOnINI, account) == 3376);
static_assert(sizeof(TLSSingleSignOnStatus) == 1348 && offsetof(TLSSingleSignOnStatus, szExecute) == 768);
static_assert(sizeof(TLSSafeExtraInfo) == 2032 && sizeof(TQEXLogonSSO) == 2520 && sizeof(TQEXCardSSO) == 1876);

} // namespace suite
