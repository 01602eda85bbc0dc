#pragma once

#include "qexpgui/file_records.h"
#include "suite/programs.h"

// Shortcuts are desktop entries.

namespace suite {

inline constexpr char kShortcutExtension[] = ".desktop";

struct Shortcut {
    Arguments command;
    std::string comment;
    fs::path workingFolder;
    std::string icon;
};

enum class LinkFolder { Autostart = 10, Menu = 20 };

namespace TShellAPI {
/// Writes "<folder>/<name>.desktop". It replaces, and `RmvLink` removes, only a shortcut that the suite has made.
bool CreateLink(TLSOwner* owner, const fs::path& folder, std::string_view name, const Shortcut& shortcut);
bool RmvLink(TLSOwner* owner, const fs::path& folder, std::string_view name);

bool AddLinkIn(TLSOwner* owner, LinkFolder folder, std::string_view name, const Shortcut& shortcut);
bool RmvLinkIn(TLSOwner* owner, LinkFolder folder, std::string_view name);
bool IsLinkIn(LinkFolder folder, std::string_view name);
} // namespace TShellAPI

/// The shortcuts in the user's files, which is the suite's user path.
namespace TKorvexReg {
bool CreateSharedDriveShortCutMyFiles(TLSOwner* owner, std::string_view name, bool bRemove);
bool CreateCryptDriveShortCutMyFiles(TLSOwner* owner, const TLSDriveImage& drive, bool bRemove);
/// There is one for all safes: it opens the safe window.
bool CreateKeySafeShortCutMyFiles(TLSOwner* owner, bool bRemove);
} // namespace TKorvexReg

} // namespace suite
