#pragma once

#include "settings/option_tree.h"

// What the five option trees hold, for this user's configuration.

namespace QEXPGUI {

/// The group whose values only the control service enforces.
inline constexpr std::uint64_t kClientSecurityGroup = 0x40;
OptionTable ExplorerOptions(const TLSUserConfig& config, bool admin);

/// The nodes that the logon page looks after itself.
namespace LogonNode {
inline constexpr std::uint64_t kKeyFileOnStick = 0x10000003;
inline constexpr std::uint64_t kKeyFileOnPc = 0x8000003;
inline constexpr std::uint64_t kLogonCancel = 0x205;
inline constexpr std::uint64_t kLockCancel = 0x405;
} // namespace LogonNode
OptionTable LogonOptions(const TLSUserConfig& config);

OptionTable SsoOptions(const TLSUserConfig& config);
OptionTable MailOptions();
OptionTable SymmetricOptions(const TLSUserConfig& config);

} // namespace QEXPGUI
