#pragma once

class QWidget;

namespace tests {

/// Fails the test for what a glance would find: a window beyond the screen, a clipped or empty button, one mnemonic for
/// two controls, and a control that the Tab key does not reach or does not leave.
void LookOver(const QWidget& window);

} // namespace tests
