#pragma once

#include "qexpgui/progress.h"

namespace QEXPGUI {

/// How the gauge of one operation looks.
struct GaugeLook {
    enum class Details { AsPassed, Yes, No };

    const char* title;
    const char* done;
    std::optional<Animation> animation; ///< Empty: the record's own stays.
    Details details = Details::AsPassed;
};

/// Empty for an unknown code.
std::optional<GaugeLook> LookOfOperation(DWORD code);

} // namespace QEXPGUI
