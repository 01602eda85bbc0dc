#pragma once

#include "logon/card_access.h"
#include "look/form.h"

#include <QProgressBar>

namespace QEXPGUI {

/// What every window shows that waits for a card: a picture, what to do, a line of detail and a bar that moves.
class CardPanel : public QWidget, public CardDisplay {
public:
    explicit CardPanel(TLSOwner* owner, const char* infoName = "lblInfo");

    void SetStart(std::string_view text, Stage stage) override;
    void SetInfo(std::string_view text) override;

    /// For the form's `OnMsgApp`: while an operation reports its progress, that takes the place of the texts.
    void OnMessage(const Message& message);

    QLabel* const lblStart = NewParagraph("lblStart");
    QLabel* const lblInfo;
    /// Dragging the panel moves its window.
    bool movesWindow = true;

    /// For a window that has a picture of its own.
    void HideCardPicture() { cgProgressCard->hide(); }

private:
    void mousePressEvent(QMouseEvent* event) override;
    void Show(std::string_view start, std::string_view info, Stage stage);

    TLSOwner* const m_owner;
    std::string m_start, m_info;
    Stage m_stage = Stage::Idle;
    bool m_gaugeOpen = false;

    QLabel* const cgProgressCard = NewPicture("cgProgressCard", "auth-sim", 48);
    QProgressBar* const progressSep = New<QProgressBar>("progressSep");
};

QPushButton* NewVavuraVUButton();

} // namespace QEXPGUI
