#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#define QEXP_EXPORT __attribute__((visibility("default")))

// All texts are UTF-8 and zero-terminated. All buffer sizes count bytes, the terminator included.

using DWORD = std::uint32_t;

/// Names a window of the library. It is a number, not an address: a stale handle is harmless.
using HWND = struct WindowHandle*;

/// 100-nanosecond ticks since 1601-01-01 UTC, in two words so that records need no 8-byte alignment.
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

/// How a dialog was answered.
enum class tag_TLSEvent : DWORD {
    Yes = 0,
    YesToAll = 1,
    No = 2,
    NoToAll = 3,
    Ok = 4,
    Cancel = 6,
    ImportFile = 9,
    CreateFile = 10,
};

/// The size of a buffer that takes a full path.
inline constexpr std::size_t kPathSize = 511;

/// One entry of a list that is handed to a dialog: a path or a text.
struct tag_TLSLngFil {
    char szText[kPathSize] = {};
};

/// One entry of a registry list.
struct TLSItem {
    char szName[256] = {};
    char szValue[256] = {};
};

class TLSStringList : public std::vector<std::string> {
public:
    using vector::vector;
    void AddString(std::string text) { push_back(std::move(text)); }
};

/// Records that stay their creator's.
class TLSList : public std::vector<void*> {
public:
    using vector::vector;
};

enum class MessageKind : DWORD {
    None = 0,
    Error = 1,
    Notice = 2,
    Question = 3,
    QuestionWithCancel = 4,
    Information = 5,
    YesNoAll = 7,
    YesNoAllWithCancel = 8,
};

/// Says how a message is asked and where its answer is remembered; takes the answer back.
struct TLSErrorInf {
    MessageKind dwKind = MessageKind::None;
    tag_TLSEvent dwResult = tag_TLSEvent::Cancel;
    std::uint64_t qwReserved = 0;
    char szSection[513] = {};
    char szValueName[513] = {}; ///< The "ask again" option. Empty: nothing is remembered.
    char szAnswer[513] = {};    ///< The list dialog's remembered choice.
    bool bReserved = true;
    bool bStoreAnswer = true;
};

static_assert(sizeof(tag_TLSLngFil) == 511 && sizeof(TLSItem) == 512);
static_assert(sizeof(TLSErrorInf) == 1560 && offsetof(TLSErrorInf, bStoreAnswer) == 1556);
