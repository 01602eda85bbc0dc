#pragma once

#include "look/form.h"
#include "progress/records.h"
#include "progress/time_left.h"

#include <QProgressBar>

namespace QEXPGUI {

class TfrmDlgProgressInt;

/// Draws the worker's TLSProgressPara, and reports cancel and pause back through it.
/// The user cannot close it: it goes when the operation has ended.
class GUIDlgProgress : public Form {
public:
    GUIDlgProgress(TLSOwner* pLSOwner, TfrmDlgProgressInt& worker, TLSProgressPara& para);

    HWND GUIDlgGetHandle() const { return Handle(); }

    /// Readies the window for another operation.
    void Begin();
    void End();
    void OnLSGaugeUpdateGUI(const TLSProgressPara& para);

private:
    void DoLSGaugeUpdateGUI();
    void DrawBars(const TLSProgressPara& para);
    void DrawTitle();
    void SetPaused(bool paused);
    void CountDown();
    void OfferToEndTask();
    void UpdateTimeLeft();

    void OnCancel() override;
    void OnMsgApp(const Message& message) override;

    TfrmDlgProgressInt& m_worker;
    TLSProgressPara& m_para;
    std::string m_title;
    std::string m_timeLeftText;
    TimeLeft m_timeLeft;
    int m_ticksUntilEstimate = 0;
    int m_dwAbortTimeOut = 0; ///< Seconds until a cancelled operation that still runs may be ended by force.
    bool m_blinkOn = false;

    QProgressBar* const m_pbCur = New<QProgressBar>("m_pbCur");
    QProgressBar* const m_pbAll = New<QProgressBar>("m_pbAll");
    QProgressBar* const cgProgressAnimate = New<QProgressBar>("cgProgressAnimate");
    QLabel* const lblInfo = NewElidedLabel("lblInfo");
    QLabel* const lblFrom = NewLabel("lblFrom", XLS_TXT_FROM_DP);
    QLabel* const lblInfoFrom = NewElidedLabel("lblInfoFrom");
    QLabel* const lblTo = NewLabel("lblTo", XLS_TXT_TO_DP);
    QLabel* const lblInfoTo = NewElidedLabel("lblInfoTo");
    QPushButton* const btnPause = NewButton("btnPause", XLS_BTN_PAUSE, "media-playback-pause");
    QPushButton* const btnCancel = NewButton("btnCancel", XLS_BTN_CANCEL, "dialog-cancel");

    Timer UpdateTimer{50ms, [this] { DoLSGaugeUpdateGUI(); }};
    Timer AbortTimer{1s, [this] { CountDown(); }};
    Timer WaitTimer{1s, [this] {
                        SetTextColour(btnPause,
                                      (m_blinkOn = !m_blinkOn) ? m_skin.bad : palette().color(QPalette::ButtonText));
                    }};
    Timer TimeTimer{1s, [this] { UpdateTimeLeft(); }};
};

} // namespace QEXPGUI
