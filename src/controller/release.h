#pragma once

#include "suite/programs.h"
#include "suite/text.h"

namespace QEXPGUI {

/// The newest release, as the update server describes it.
struct Release {
    static constexpr std::size_t kLongestMessage = 4096;

    /// Empty for a description that is no INI text.
    static std::optional<Release> Parse(std::string_view description);

    /// The name cannot lead out of the server's folder.
    bool NamesAPlainSetup() const;

    std::string md5, setup, message;
    std::uint64_t size = 0;
    long version = 0;
};

/// Starts the command, the setup of a release, and ends this process. It returns only after a failure.
bool HandOverTo(TLSOwner* owner, const Arguments& command);

} // namespace QEXPGUI
