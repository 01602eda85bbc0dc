#pragma once

#include "platform/widget_thread.h"
#include "shredder/page.h"

namespace QEXPGUI {

/// How often the background program cleans, and the buttons that start and stop it.
class BackgroundPage : public ShredderPage {
public:
    BackgroundPage(ShredderFrame& frame, const PageTraits& traits);

    bool Read(JobReport&) override;
    bool Save() override;

    // The page's controls on the overview.
    QWidget* NewOverviewPanel();
    QToolButton* NewOverviewSwitch();

private:
    struct Interval {
        QComboBox* box;
        const NumberSetting* setting;
    };

    QLayout* NewIntervals();
    QToolButton* Track(QToolButton* button, std::function<void(QToolButton&, bool running)> show);
    void UpdateButtons() override;
    void RestoreDefaults();
    void StartOrStop(bool start);

    std::vector<Interval> m_intervals; ///< Only the enabled ones are this user's to change.
    std::vector<std::function<void(bool running)>> m_stateViews;
    QCheckBox* const chkIgnoreOpenBrowser;
    /// The program may also be started and stopped from outside.
    Timer tmrWipeBackground{500ms, [this] { UpdateButtons(); }};
};

} // namespace QEXPGUI
