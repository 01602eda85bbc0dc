#pragma once

#include "suite/cards.h"

// The FileID names a token's key file: its card code, then a digest of what is unique to it.

namespace QEXPGUI {

/// `preValue` is the card's ATR or, for a certificate card, the certificate's subject. A key file that the card had
/// under an older name is renamed.
std::optional<std::string> GetFileIDFromCard(TLSOwner* owner, const Card& card, std::string_view preValue,
                                             std::string_view response);

/// What a recovery text, "#<FileID>#" and "#<password>#", stands for.
struct VavuraVU {
    static std::optional<VavuraVU> Parse(const Secret& text);
    Secret Text() const;

    std::string fileID;
    Secret password;
};

} // namespace QEXPGUI
