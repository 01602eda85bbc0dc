/*
 * Displays a message as rich text, makes the web and mail addresses in it clickable and asks for a
 * size that fits the text. The constructor loads the document first and marks the links
 * afterwards, since marking searches the finished text. A click does not navigate inside the view
 * but goes to FollowLink.
 */
#include "common_dialogs/message_view.h"

#include "look/suite_links.h"
#include "platform/rtf.h"
#include "platform/widget_thread.h"
#include "suite/messages.h"
#include "suite/texts/common.h"
#include "suite/texts/common_dialogs.h"

#include <QRegularExpression>
#include <QtMath>

namespace QEXPGUI {
namespace {

constexpr int kWidthInCharacters = 62;
constexpr int kMinimumLines = 3;
constexpr int kMaximumHeight = 440; // With header and buttons the form stays within 600 pixels.

void FollowLink(TLSOwner* owner, const std::string& link)
{
    if (link.find("DEFENDER") != link.npos)
        TLSError::StdErrorMsg(owner, FailNotAvailable(owner, XLS_TXT_VIRUS_SCANNER_SETTINGS), XLS_ERR_OPEN_LINK);
    else
        OpenAddress(owner, link);
}

} // namespace

MessageView::MessageView(TLSOwner* owner, std::string_view message)
{
    setObjectName("redtMsg");
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    // Keeps the browser from loading a clicked link as its own content; the handler below decides
    // instead.
    setOpenLinks(false);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    viewport()->setAutoFillBackground(false);
    ReadRichText(Trimmed(message), *document());
    MarkLinks();
    moveCursor(QTextCursor::Start);
    // The path is what follows the "link:" scheme that MarkLinks puts in front, and decoding it
    // gives back the address as it stood in the text.
    connect(this, &QTextBrowser::anchorClicked, [owner](const QUrl& link) {
        Guarded("redtMsg", [&] { FollowLink(owner, Utf8(link.path(QUrl::FullyDecoded))); });
    });
}

void MessageView::MarkLinks()
{
    // The last character may not be punctuation, so a full stop that ends the sentence stays
    // outside the link.
    static const QRegularExpression address(R"(\b(https?://|mailto:)[^\s"<>]*[^\s"<>.,;:!?)])");
    // Each search resumes behind the previous match, which is still selected in the cursor.
    for (QTextCursor found; !(found = document()->find(address, found)).isNull();) {
        QTextCharFormat link;
        link.setAnchor(true);
        // Encoded whole, so that it comes back as it was written.
        link.setAnchorHref("link:" + QUrl::toPercentEncoding(found.selectedText()));
        link.setFontUnderline(true);
        link.setForeground(palette().link());
        found.mergeCharFormat(link);
    }
}

QSize MessageView::sizeHint() const
{
    const int width = kWidthInCharacters * fontMetrics().averageCharWidth();
    // Measured on a copy, because setting a text width on the shown document would change its
    // layout.
    const std::unique_ptr<QTextDocument> measured(document()->clone());
    measured->setTextWidth(width);
    const int height = qCeil(measured->size().height()) + 2;
    // A text 900 pixels high gets 440 and scrolls, while a single line still gets the height of
    // three.
    return {width, std::min(std::max(height, minimumSizeHint().height()), kMaximumHeight)};
}

QSize MessageView::minimumSizeHint() const
{
    return {0, kMinimumLines * fontMetrics().height()};
}

} // namespace QEXPGUI
