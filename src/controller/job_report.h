#pragma once

#include "progress/gauge.h"

#include <functional>

namespace QEXPGUI {

/// What the user wants of the running job. Whoever starts a job resets it; nothing within the job does.
struct WipeControl {
    std::atomic<bool> bWipeAbort = false;
    std::atomic<bool> bPause = false;
};

/// The picture of a status line. It travels as the record's file number.
enum class StatusIcon { None, Busy, Done, Failed };

/// How the operations of one job report, and learn that they are to stop. A cancel lasts for the rest of the job,
/// however many gauges that opens.
class JobReport {
public:
    JobReport(TLSOwner* owner, WipeControl& control) : m_owner(owner), m_control(control) {}

    /// Opens the gauge of the job's next operation, and announces it with these lines.
    void Begin(GaugeCode code, std::initializer_list<std::string_view> lines);
    /// The operation's closing line. Returns whether it succeeded and was not cancelled.
    bool End(bool ok, std::string_view doneText, std::string_view failedText);
    /// "<what> OK!", or "<what> FAILED!" and the recorded reasons; nothing for work that was cancelled. Returns `ok`.
    bool Outcome(bool ok, std::string_view what);

    /// Runs `work` on a thread of its own, so that a slow disk cannot freeze the window. It may report as often as it
    /// likes: the window gets every status line, but of the counts only the latest.
    bool InBackground(const std::function<bool()>& work);

    // These return false once the job is cancelled, and wait while it is paused.

    /// File `number` of `count`; a count of 0 means that it is not known yet.
    bool Step(std::uint64_t number, std::uint64_t count, std::string_view source);
    /// How far the current file is.
    bool Within(std::uint64_t done, std::uint64_t total);
    bool Status(StatusIcon icon, std::string_view text);
    /// Starts the bars anew under another title.
    bool Phase(std::string_view title);

    /// From now on this flag of a caller cancels the job too. It may be null.
    void StopWhenSet(bool* pbAbort) { m_pbAbort = pbAbort; }
    bool Aborted();
    void Abort() { m_control.bWipeAbort = true; }

private:
    struct Count {
        std::uint64_t number, count;
    };

    template <class Change>
    bool Note(Change change);
    void Forward();
    void ForwardText(UpdateType type, StatusIcon icon, const std::string& text);

    TLSOwner* m_owner;
    WipeControl& m_control;
    bool* m_pbAbort = nullptr;
    std::optional<Gauge> m_gauge;
    bool m_inBackground = false;

    std::mutex m_mutex; ///< Guards what is still to be forwarded.
    std::optional<std::string> m_phase;
    std::vector<std::pair<StatusIcon, std::string>> m_lines;
    std::optional<Count> m_step, m_within;
    std::string m_source;
};

} // namespace QEXPGUI
