#pragma once

#include "qexpgui/types.h"

/// One logon account; the plain content of an account file.
struct TLSGinaAccount {
    char szVersion[17] = "4.00";
    char szUserName[65] = {};
    char szPassword[257] = {};
    char szDomain[33] = {}; ///< "ANYCLIENT" means any computer.
    DWORD dwSize = 376;
};

/// One entry of a logon key file's account list. Arrays of them carry one spare element.
struct TLSPostLogon {
    DWORD dwSize = 436;
    DWORD dwVersion = 1;
    char szFileID[256] = {};
    char szUserName[65] = {};
    char szTokenAlias[65] = {};
    char szDomain[34] = {};
    DWORD dwReserved[2] = {};
};

/// The state of one symmetric encryption session; opaque to the dialogs.
struct TLSCryptAPI {
    DWORD dwState[3] = {};
};

struct TProviderList {
    char szName[256] = {};
    DWORD dwType = 1;
    bool bDefault = false;
};

/// The settings of a memory-card terminal.
struct TLSMemoryCard {
    char szDriver[256] = {};
    char szPort[513] = "AUTO";
    bool bReserved[3] = {};
};

/// The serial port of an RFID reader.
struct TRFIDPortConfig {
    DWORD dwPort = 0;
    DWORD dwBaudRate = 9600;
    std::uint8_t byParity = 0;
    std::uint8_t byStopBits = 0;
    std::uint8_t byDataBits = 8;
};

static_assert(sizeof(TLSGinaAccount) == 376 && offsetof(TLSGinaAccount, szDomain) == 339);
static_assert(sizeof(TLSPostLogon) == 436 && offsetof(TLSPostLogon, szDomain) == 394);
static_assert(sizeof(TLSCryptAPI) == 12 && sizeof(TProviderList) == 264);
static_assert(sizeof(TLSMemoryCard) == 772 && sizeof(TRFIDPortConfig) == 12);
