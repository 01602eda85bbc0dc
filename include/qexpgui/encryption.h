#pragma once

#include "qexpgui/types.h"

/// `dwOption` of LSDoInputCryptJux: the kind of encryption that the assistant starts with.
enum CryptJuxOption : DWORD { kCryptJuxDefault = 18, kCryptJuxHybrid = 19, kCryptJuxSymmetric = 20 };

/// The list of LSDoShowSigInfo holds TSigInfo records or else exactly three elements: this text, the path of an XML
/// result file, and the number of its entries in place of a pointer.
inline constexpr char kSigInfoFileMarker[] = "/OPENSIGINFO_PIPE";

/// `signer.dwStatus` of a TSigInfo: the signature does not match the file.
inline constexpr DWORD kSignatureBroken = 1;
