#pragma once

#include "support/fixture.h"

#include <QProcess>
#include <QRect>

namespace tests {

/// A real X server with a window manager, on which one program is used through real key strokes.
/// A wait that lasts too long throws, which fails the test.
class Desktop : public Fixture {
protected:
    void SetUp() override;
    ~Desktop() override;

    void Start(const Arguments& command);
    bool HasEnded() { return m_program.state() == QProcess::NotRunning || m_program.waitForFinished(0); }
    /// Waits for the program to end.
    Exit Finish();

    /// Waits until the focused window's title contains `part`; returns that window's number.
    std::string AwaitWindow(std::string_view part);
    void AwaitWindowGone(const std::string& window);
    void AwaitThat(std::string_view what, const std::function<bool()>& holds);
    void Type(std::string_view text);
    /// Key names as xdotool knows them, separated by blanks: "alt+o Return".
    void Keys(std::string_view keys);
    std::string Xdotool(Arguments arguments);

    /// The windows that the window manager shows, from the bottom to the top.
    std::vector<std::string> StackingOrder();
    /// The window whose dialog `window` is, or nothing.
    std::string TransientFor(const std::string& window);
    /// Whether the window manager keeps `window` above ordinary windows.
    bool IsKeptOnTop(const std::string& window);
    /// The window manager's frame around `window`; empty until it has framed it.
    QRect Frame(const std::string& window);

private:
    QProcess m_server, m_windowManager, m_program;
};

} // namespace tests
