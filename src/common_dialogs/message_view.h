#pragma once

#include "suite/owner.h"

#include <QTextBrowser>

namespace QEXPGUI {

/// "redtMsg": a message that can be selected and whose addresses can be clicked. It is as high as its text, up to a
/// limit beyond which it scrolls.
class MessageView : public QTextBrowser {
public:
    MessageView(TLSOwner* owner, std::string_view message);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void MarkLinks();
};

} // namespace QEXPGUI
