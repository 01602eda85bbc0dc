#pragma once

#include "qexpgui/types.h"

/// What LSDoInputZEZLogon does. Any other code ends as cancelled.
enum LogonOption : DWORD {
    LS_OPT_NORMAL_LOGON = 1,
    LS_OPT_LOCKCLIENT_LOGON = 2,
    LS_OPT_BOOT_LOGON = 3,
    LS_OPT_CREATE_ACCOUNT = 6,
    LS_OPT_TEST_ACCOUNT = 7,
    LS_OPT_SESSION_LOGON = 10, ///< A logon within the user's own session: its results go to the user's hive.
    LS_OPT_LIST_ACCOUNTS = 11, ///< `pvParam` is the path of a logon key file.
    LS_OPT_SHOW_VAVURAVU = 14, ///< Shows the recovery text of a token.
};

/// The kinds of LSDoInputCredProvider.
enum CredentialType : DWORD {
    kCredentialPassword = 1,
    kCredentialToken = 2,
    kCredentialCertificate = 3,
};
