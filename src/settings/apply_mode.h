#pragma once

#include "settings/page.h"

namespace QEXPGUI {

/// What a setup asks for: switches on the modules whose pages are shown and writes their defaults, without a window.
/// `read` reads one page. Steps that fail do not stop the others; they are left on the owner's error handler, and
/// shown unless the module simply does not exist on this system.
void ApplyModules(SettingsFrame& frame, const std::function<void(PageId)>& read);

} // namespace QEXPGUI
