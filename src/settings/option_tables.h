#pragma once

#include "settings/option_tree.h"

// What the five option trees hold, for this user's configuration.

namespace QEXPGUI {

/// The bit of an attribute. Each group of a tree has one, and each option one of its own within the tree.
constexpr std::uint64_t Bit(int number)
{
    return std::uint64_t{1} << number;
}

/// The attribute of an option node: its group's bit, its own, and the mark of an option.
constexpr std::uint64_t OptionIn(std::uint64_t group, std::uint64_t own)
{
    return group | own | TQEXTVProp::kIsOption;
}

/// The group whose values only the control service enforces.
inline constexpr std::uint64_t kClientSecurityGroup = Bit(6);
OptionTable ExplorerOptions(const TLSUserConfig& config, bool admin);

/// The nodes that the logon page looks after itself.
namespace LogonNode {
inline constexpr std::uint64_t kAllowedTokens = Bit(1), kBehaviour = Bit(2);
inline constexpr std::uint64_t kKeyFileOnStick = OptionIn(kAllowedTokens, Bit(28));
inline constexpr std::uint64_t kKeyFileOnPc = OptionIn(kAllowedTokens, Bit(27));
inline constexpr std::uint64_t kLogonCancel = OptionIn(kBehaviour, Bit(9));
inline constexpr std::uint64_t kLockCancel = OptionIn(kBehaviour, Bit(10));
} // namespace LogonNode
OptionTable LogonOptions(const TLSUserConfig& config);

OptionTable SsoOptions(const TLSUserConfig& config);
OptionTable MailOptions();
OptionTable SymmetricOptions(const TLSUserConfig& config);

} // namespace QEXPGUI
