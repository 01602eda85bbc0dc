#pragma once

#include "support/user.h"

namespace tests {

// Good enough for the new-password dialog.
inline constexpr char kGoodPassword[] = "tq8vmz4 kwx7rj";
inline constexpr char kOtherGoodPassword[] = "hb3nw6 ypf9xcd";

inline void EnterNewPassword(User& user, std::string_view password = kGoodPassword)
{
    user.Enter("edtPassword1", password);
    user.Enter("edtPassword2", password);
    user.Press("btnOk");
}

inline void EnterPassword(User& user, std::string_view password = kGoodPassword)
{
    user.Enter("edtPassword", password);
    user.Press("btnOk");
}

} // namespace tests
