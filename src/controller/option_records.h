#pragma once

#include "suite/text.h"

namespace QEXPGUI {

/// What a node of an option tree shows. Greyed states are written like the plain ones.
enum class OptionState : std::int32_t { On = 1, Off = 2, GreyedOn = 3, GreyedOff = 4 };

/// The tag of a node in an option tree. The node owns it, so clearing the tree frees it.
template <class Attribute, std::size_t LabelSize>
struct OptionRecord {
    /// Every node carries its group's bit; an option node adds this one and a bit of its own.
    static constexpr Attribute kIsOption = 0x1;

    OptionRecord(bool bValid, Attribute dwAttr, const char* pLabel) : bValid(bValid), dwAttr(dwAttr)
    {
        CopyText(szLabel, TextOf(pLabel));
    }

    bool IsOption() const { return dwAttr & kIsOption; }
    bool IsOn() const { return iState == OptionState::On || iState == OptionState::GreyedOn; }

    bool bValid;
    Attribute dwAttr;
    OptionState iState = OptionState::On;
    char szLabel[LabelSize] = {};
};

/// Of the file manager menu's tree.
using TQEXOleSettingsTV = OptionRecord<std::uint32_t, 256>;
/// Of the logon, single sign-on, mail and key management trees.
using TQEXTVProp = OptionRecord<std::uint64_t, 260>;

static_assert(sizeof(TQEXOleSettingsTV) == 268 && sizeof(TQEXTVProp) == 280);

} // namespace QEXPGUI
