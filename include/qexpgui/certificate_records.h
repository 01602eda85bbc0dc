/*
 * Lays out the certificate records as fixed blocks of bytes, with the padding written out as
 * zeroed members. The records nest: an identity lies within a certificate's details, and those
 * within a signature's result, so a change to an inner record moves whatever follows it in the
 * outer ones. The assertions at the end stop the build when a size or a checked offset shifts.
 */
#pragma once

#include "qexpgui/types.h"

#include <algorithm>

struct tag_TCERT_LS_PINFOInt {
    DWORD dwMark = 401;
    bool bValid = false;
    std::uint8_t byReserved[15] = {};
    DWORD dwLength = 0;
    std::uint8_t byData[1025] = {};
    // The data ends at 24 + 1025 = 1049; three more bytes bring `dwKind` to 1052, a multiple of
    // four.
    std::uint8_t byPadding[3] = {};
    DWORD dwKind = 0;
};

/// The identity of a certificate. Unlike its subject, nobody else can copy it.
struct CERT_LS_PINFO : tag_TCERT_LS_PINFOInt {
    CERT_LS_PINFO() = default;

    explicit CERT_LS_PINFO(const tag_TCERT_LS_PINFOInt* pLSPInfo)
    {
        // A null source leaves the defaults, with `bValid` false.
        if (!pLSPInfo)
            return;
        bValid = true;
        // Bounds both the read and the write of the copy below: a source that claims 2000 bytes
        // gives 1025.
        dwLength = std::min<DWORD>(pLSPInfo->dwLength, sizeof byData);
        dwKind = pLSPInfo->dwKind;
        std::copy_n(pLSPInfo->byData, dwLength, byData);
    }
};

struct TCertInfoRec {
    DWORD hCertContext = 0;
    char szIssuer[257] = {};
    char szSubject[257] = {};
    std::uint8_t byPadding1[2] = {};
    CERT_LS_PINFO identity;
    FILETIME ftValidFrom;
    FILETIME ftValidTo;
    DWORD dwStatus = 0;
    FILETIME ftSigned;
    char szSerial[65] = {};
    char szEmail[257] = {};
    char szAlias[257] = {};
    char szAlgorithm[257] = {};
    char szStore[257] = {};
    std::uint8_t byPadding2[3] = {};
};

/// The result of checking one signature.
struct TSigInfo {
    char szFile[512] = {};
    TCertInfoRec signer;
};

/// A certificate store, or a certificate database in a file.
struct TLSStore {
    static constexpr DWORD kSystemStore = 0;
    static constexpr DWORD kFileDatabase = 3;

    static constexpr DWORD kOpenExisting = 0x4000;
    static constexpr DWORD kReadOnly = 0x8000;
    static constexpr DWORD kCurrentUser = 0x10000;
    static constexpr DWORD kLocalMachine = 0x20000;

    char szName[257] = "MY";
    // Together with the name this fills 257 + 355 = 612 bytes, which is where `dwType` has to
    // start.
    char szReserved[65 + 257 + 33] = {};
    DWORD dwType = kSystemStore;
    DWORD dwOpenFlags = kCurrentUser | kOpenExisting;
    bool bReserved = false;
    std::uint8_t byPadding[3] = {};
};

/// A certificate and where it is kept. Arrays of them carry one spare element.
struct TLSCryptCert {
    char szSubject[260] = {};
    CERT_LS_PINFO identity;
    char szDisplayName[260] = {};
    TLSStore store;
};

static_assert(sizeof(CERT_LS_PINFO) == 1056 && offsetof(CERT_LS_PINFO, byData) == 24);
static_assert(sizeof(TCertInfoRec) == 2700 && offsetof(TCertInfoRec, szSerial) == 1604);
static_assert(sizeof(TSigInfo) == 3212);
static_assert(sizeof(TLSStore) == 624 && offsetof(TLSStore, dwType) == 612);
static_assert(sizeof(TLSCryptCert) == 2200 && offsetof(TLSCryptCert, store) == 1576);
