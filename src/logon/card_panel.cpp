#include "logon/card_panel.h"

#include "progress/records.h"
#include "suite/texts/cards.h"
#include "suite/texts/common_dialogs.h"

#include <QMouseEvent>
#include <QWindow>

namespace QEXPGUI {

CardPanel::CardPanel(TLSOwner* owner, const char* infoName) : lblInfo(NewParagraph(infoName)), m_owner(owner)
{
    QFont large = lblStart->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.25);
    lblStart->setFont(large);
    lblStart->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Room for an error, so that the window does not jump when one comes.
    lblInfo->setMinimumHeight(3 * lblInfo->fontMetrics().lineSpacing());
    lblInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    progressSep->setTextVisible(false);
    progressSep->setFixedHeight(6);
    progressSep->setAccessibleName(XLS_TXT_STATUS);

    QBoxLayout* top = Row({cgProgressCard, {Column({lblStart, {lblInfo, 1}}), 1}});
    top->setSpacing(16);
    top->setAlignment(cgProgressCard, Qt::AlignTop);
    setLayout(Column({{top, 1}, progressSep}));
    layout()->setContentsMargins(6, 6, 6, 0);
    SetStart(XLS_INFO_PLEASE_WAIT, Stage::Idle);
}

void CardPanel::SetStart(std::string_view text, Stage stage)
{
    m_start = text;
    m_stage = stage;
    Show(m_start, m_info, m_stage);
}

void CardPanel::SetInfo(std::string_view text)
{
    m_info = text;
    Show(m_start, m_info, m_stage);
}

void CardPanel::Show(std::string_view start, std::string_view info, Stage stage)
{
    lblStart->setText(Qs(start));
    lblInfo->setText(Qs(info));
    progressSep->setMaximum(stage == Stage::Idle ? 1 : 0); // Without a range it is a marquee.
}

void CardPanel::mousePressEvent(QMouseEvent* event)
{
    if (movesWindow && event->button() == Qt::LeftButton)
        window()->windowHandle()->startSystemMove();
}

void CardPanel::OnMessage(const Message& message)
{
    const auto data = message.LSIPCGetMessage<TLSUpdateData>();
    if (!data || message.subCode != LS_DEF_PROGRESS_ONGAUGE || !isVisible() || data->dwUpdateType == UpdateType::File ||
        data->dwUpdateType == UpdateType::SubOperation)
        return;
    if (data->dwUpdateType == UpdateType::Closed) {
        m_gaugeOpen = false;
        return Show(m_start, m_info, m_stage);
    }
    if (!std::exchange(m_gaugeOpen, true))
        m_owner->bGlobalAbort = false;
    const std::string_view title = TextOf(data->pTitleText);
    Show(title.empty() ? XLS_INFO_PROCESS_DATA : title, XLS_INFO_WAIT_PROGRESS, Stage::Working);
}

QPushButton* NewVavuraVUButton()
{
    QPushButton* button = NewButton("btnVavuraVU", "&VavuraVU", "input-keyboard");
    button->setToolTip(XLS_INFO_VAVURAVUHELP);
    return button;
}

} // namespace QEXPGUI
