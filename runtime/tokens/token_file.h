#pragma once

#include "suite/cards.h"

namespace runtime {

/// The content of a token: "name = value" lines for its kind, its ATR, its secret and an NTO card's custom data.
struct TokenFile {
    suite::CardType type = suite::CardType::AnyChip;
    std::string atr;
    suite::Secret secret; ///< Empty for a blank token.
    std::string customData;

    static std::optional<TokenFile> Read(TLSOwner* owner, const suite::fs::path& folder);
    bool Write(TLSOwner* owner, const suite::fs::path& folder, suite::Existing existing) const;

    void MakeSecret();
    /// The secret itself, or what the pre-password makes of it.
    suite::Secret Password(const suite::Secret& prePassword) const;
};

} // namespace runtime
