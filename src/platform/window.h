#pragma once

#include "suite/owner.h"

#include <cstring>

class QWidget;

namespace QEXPGUI {

/// A record on its way to a window. Records are told apart by their size first and the sub-code second.
struct Message {
    DWORD subCode = 0;
    std::vector<std::byte> payload;

    template <class Record>
    static Message Of(const Record& record, DWORD subCode)
    {
        static_assert(std::is_trivially_copyable_v<Record>);
        const auto bytes = std::as_bytes(std::span(&record, 1));
        return {subCode, {bytes.begin(), bytes.end()}};
    }

    template <class Record>
    std::optional<Record> LSIPCGetMessage() const
    {
        if (payload.size() != sizeof(Record))
            return std::nullopt;
        Record record;
        std::memcpy(static_cast<void*>(&record), payload.data(), sizeof record);
        return record;
    }
};

enum class Delivery {
    Lossy,  ///< Returns at once. When the window lags behind, a newer message of the kind takes this one's place.
    Queued, ///< Returns at once and always arrives.
    Sent,   ///< Returns when the window has handled it and all before it. On the widget thread it is a plain call.
};

/// Gives a widget a handle through which any thread can send it messages.
class Window {
public:
    explicit Window(QWidget* widget);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return m_handle; }

    /// Null for a stale handle. Only the widget thread may use the result.
    static QWidget* WidgetOf(HWND handle);

    virtual void Receive(const Message& message) = 0;

private:
    HWND m_handle;
};

/// Any thread may ask.
bool IsWindow(HWND handle);

/// The owner's alternate gauge window while that lives, else null.
HWND LSGetAltGaugeWnd(const TLSOwner* owner);

/// False when the window is gone.
bool Deliver(HWND to, Message message, Delivery delivery);

/// Makes the top-level `window` one of `parent`'s, which the desktop keeps above it. Before `window` is shown.
void SetTransientParent(QWidget& window, const QWidget& parent);
/// Tells the desktop of that, for a kind of window for which Qt does not. After each time that `window` is shown.
void ShowTransientParent(QWidget& window);

} // namespace QEXPGUI

namespace suite::TLSTools {
template <class Record>
bool LSIPCPutMessage(HWND to, const Record& record, DWORD subCode, QEXPGUI::Delivery delivery)
{
    return Deliver(to, QEXPGUI::Message::Of(record, subCode), delivery);
}
} // namespace suite::TLSTools

namespace suite::TLSSystem {
void BringWindowToTop(HWND window);
}
