#pragma once

#include "platform/virtual_keys.h"

#include <QFrame>

#include <functional>
#include <span>

namespace QEXPGUI {

struct KeyPair {
    VirtualKey down, up;
};

/// The panel "pnlInput" with the buttons "imgPass1" to "imgPass8". Each stands for three keys, the same in every form.
QFrame* NewPictureKeys(const std::function<void(std::span<const KeyPair>)>& type);

} // namespace QEXPGUI
