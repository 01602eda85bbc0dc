#pragma once

#include "look/controls.h"

#include <QSlider>

namespace QEXPGUI {

/// Chooses a wipe level, and says below the slider what that level does.
class LevelSlider : public QFrame {
public:
    /// The names of the slider and of the label that describes the level.
    LevelSlider(const char* sliderName, const char* infoName);

    int Level() const { return m_slider->value(); }
    void SetLevel(int level);

    /// Called for what the user does, not for `SetLevel`.
    std::function<void(int level)> onChange;

private:
    QSlider* const m_slider;
    QLabel* const m_info;
};

} // namespace QEXPGUI
