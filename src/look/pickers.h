#pragma once

#include "suite/machine.h"

// The desktop's file dialogs. Each result is empty when the user has cancelled. Widget thread only.

namespace QEXPGUI {

/// Starts in `start` or, when that is no folder, in the folder that holds it.
std::optional<fs::path> PickFolder(TLSOwner* owner, const fs::path& start);
TLSStringList PickFilesToOpen(TLSOwner* owner, bool multiple);
/// Each filter is a label with its patterns: "Drive images (*.imk *.ini)".
std::optional<fs::path> PickFileToOpen(TLSOwner* owner, std::string_view title, const fs::path& folder,
                                       const std::vector<std::string>& filters);
/// The folder of `proposal` is made when it is missing. `extension` has its dot; without one any file is offered.
std::optional<fs::path> PickFileToSave(TLSOwner* owner, const fs::path& proposal, std::string_view extension,
                                       std::string_view title, std::string_view kindOfFile = {});

} // namespace QEXPGUI
