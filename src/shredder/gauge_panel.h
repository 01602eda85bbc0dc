#pragma once

#include "look/controls.h"
#include "qexpgui/progress.h"

#include <QProgressBar>

namespace QEXPGUI {

/// The foot of the shredder: the status line and, while something runs, its bars and buttons.
class GaugePanel : public QWidget {
public:
    GaugePanel();

    void ShowIdle(std::string_view status);
    /// A new job begins.
    void AllowCancel();
    void ShowStart(std::string_view title, Animation animation);
    /// A record of a file or of a sub-operation.
    void ShowProgress(const TLSUpdateData& record);
    /// Lasts until the next job, whatever gauges open meanwhile.
    void ShowCancelling();
    bool IsCancelling() const { return m_cancelling; }

    Handler onCancel;
    std::function<void(bool paused)> onPause;
    bool bShowsCurrentBar = true;

private:
    void ShowFile(const TLSUpdateData& record);
    void SetPaused(bool paused);
    /// The count stays whole however narrow the line: only the text beside it is shortened, and is its tool tip.
    void SetStatus(const QString& text, const QString& count = {});

    QLabel* const lblStatusCount = NewLabel("lblStatusCount");
    QLabel* const lblStatusInfo;
    QProgressBar* const pbAll = New<QProgressBar>("pbAll");
    QProgressBar* const pbCur = New<QProgressBar>("pbCur");
    QPushButton* const btnPauseProgress;
    QPushButton* const btnStartProgress;
    QPushButton* const btnCancelProgress;
    bool m_cancelling = false;
    std::uint64_t m_dwCurFile = 0;
};

} // namespace QEXPGUI
