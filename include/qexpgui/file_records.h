#pragma once

#include "qexpgui/types.h"

// These records are stored whole, so their padding is spelled out: it must be zero, not left-over memory.

/// An encrypted partition drive, a data drive or a key safe.
struct TLSDriveImage {
    char szName[256] = {};
    char szImage[256] = {}; ///< The image's base name, the data drive's folder or the safe's file.
    char szKeyFile[256] = {};
    char szDrive[256] = {};
    DWORD dwSize = 0;     ///< In MB.
    DWORD dwPartSize = 0; ///< In MB.
    DWORD dwParts = 1;
};

struct TLSFilAttr {
    DWORD dwAttributes = 0; ///< The file's type and permission bits.
    bool bDirectory = false;
    std::uint8_t byPadding[3] = {};
    FILETIME ftCreation;
    FILETIME ftLastAccess;
    FILETIME ftLastWrite;
    DWORD dwSizeLow = 0;
    DWORD dwSizeHigh = 0;
    DWORD dwReserved = 0;
};

/// How to reach the FTP server of a data drive. `suite::NewFTPAccess` makes one with the anonymous password.
struct TLSFTPAccess {
    char szName[256] = {};
    char szRemoteSystem[33] = {};
    char szUserName[65] = "Anonymous";
    char szPassword[257] = {};
    std::uint8_t byPadding1 = 0;
    DWORD dwPort = 21;
    bool bPassive = false;
    bool bReserved = false;
    std::uint8_t byPadding2[2] = {};
};

static_assert(sizeof(TLSDriveImage) == 1036 && offsetof(TLSDriveImage, dwSize) == 1024);
static_assert(sizeof(TLSFilAttr) == 44 && offsetof(TLSFilAttr, ftLastWrite) == 24);
static_assert(sizeof(TLSFTPAccess) == 620 && offsetof(TLSFTPAccess, dwPort) == 612);
