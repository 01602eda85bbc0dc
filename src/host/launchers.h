#pragma once

#include "qexpgui/exports.h"

// One launcher for each dialog; the flat exports and the wrapper object both end here.
// Most take exactly the parameters of their export.

namespace QEXPGUI {

// common_dialogs.cpp

// passwords.cpp
decltype(LSDoInputPassword) STA_DoInputPassword;
decltype(LSDoInputPasswordChange) STA_DoInputPasswordChange;
decltype(LSDoInputKeyGenerator) STA_DoInputKeyGenerator;

// safe.cpp

// shredder.cpp

// find_file.cpp

// settings.cpp

// logon.cpp
decltype(LSDoInputLogon) STA_DoInputLogon;

// certificates.cpp

// encryption.cpp

} // namespace QEXPGUI
