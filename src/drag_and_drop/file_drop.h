#pragma once

#include "suite/owner.h"

#include <functional>

class QWidget;

namespace QEXPGUI {

inline constexpr char kUriList[] = "text/uri-list";

/// Lets the user drop files and folders on a list or any other control, while its `acceptDrops` is set.
/// `onDrop` gets the paths that exist, which may be none, once the drag has ended. The user is told of paths that do
/// not fit a path buffer: they are left out, since the start of one may name another file.
void AcceptDroppedFiles(TLSOwner* owner, QWidget* target, std::function<void(const TLSStringList&)> onDrop);

// Both keep the bytes of a name, also where they are not UTF-8.
std::string ToUriList(const TLSStringList& paths);
/// The entries that name local files.
TLSStringList FromUriList(std::string_view list);

} // namespace QEXPGUI
