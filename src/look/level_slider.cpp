#include "look/level_slider.h"

#include "platform/widget_thread.h"
#include "suite/removal.h"
#include "suite/texts/common.h"
#include "suite/texts/wipe_levels.h"

namespace QEXPGUI {

LevelSlider::LevelSlider(const char* sliderName, const char* infoName)
    : m_slider(New<QSlider>(sliderName, Qt::Horizontal)), m_info(NewParagraph(infoName, WipeLevelText(0)))
{
    m_slider->setRange(0, kMaxWipeLevel);
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setAccessibleName(Qs(XLS_TXT_WIPELEVEL_DP));
    setLayout(Column({Row({NewLabel("lblWipeLevel", XLS_TXT_WIPELEVEL_DP),
                           NewLabel("lblLow", XLS_TXT_NIEDRIG),
                           {m_slider, 1},
                           NewLabel("lblHigh", XLS_TXT_HOCH)}),
                      m_info}));
    layout()->setContentsMargins({});

    connect(m_slider, &QSlider::valueChanged, this, [this](int level) {
        m_info->setText(Qs(WipeLevelText(level)));
        if (onChange)
            Guarded("QEXPGUI::LevelSlider", [&] { onChange(level); });
    });
}

void LevelSlider::SetLevel(int level)
{
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(level);
    m_info->setText(Qs(WipeLevelText(Level())));
}

} // namespace QEXPGUI
