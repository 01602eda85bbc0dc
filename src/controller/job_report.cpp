#include "controller/job_report.h"

#include "platform/widget_thread.h"
#include "suite/scope.h"
#include "suite/texts/shredder.h"

#include <future>

namespace QEXPGUI {

void JobReport::Begin(GaugeCode code, std::initializer_list<std::string_view> lines)
{
    Aborted(); // Opening a gauge clears the owner's flag, so latch that first.
    m_gauge.emplace(m_owner, code, GaugeOptions{.showDetails = true});
    for (const std::string_view line : lines)
        Status(StatusIcon::Busy, line);
}

bool JobReport::End(bool ok, std::string_view doneText, std::string_view failedText)
{
    if (Aborted()) {
        Status(StatusIcon::Failed, XLS_TXT_WIPE_CANCELLED);
        return FailCancelled(m_owner);
    }
    Status(ok ? StatusIcon::Done : StatusIcon::Failed, ok ? doneText : failedText);
    return ok;
}

bool JobReport::Outcome(bool ok, std::string_view what)
{
    if (ok) {
        Status(StatusIcon::Done, Format("%s OK!", what));
    } else if (!Aborted()) {
        const std::string reasons = ErrorText(m_owner);
        Status(StatusIcon::Failed, Format("%s FAILED!", what));
        for (const std::string& reason : Split(reasons, '\n'))
            Status(StatusIcon::None, reason);
    }
    return ok;
}

bool JobReport::InBackground(const std::function<bool()>& work)
{
    std::future<bool> result;
    {
        const ScopedValue background(m_inBackground, true);
        result = std::async(std::launch::async, std::cref(work));
        const Finally joined([&] { result.wait(); });
        auto next = std::chrono::steady_clock::now();
        PumpUntil([&] {
            if (std::chrono::steady_clock::now() >= next) {
                Forward();
                next = std::chrono::steady_clock::now() + 40ms;
            }
            return result.wait_for(0s) == std::future_status::ready;
        });
    }
    Forward();
    return result.get();
}

template <class Change>
bool JobReport::Note(Change change)
{
    {
        const std::scoped_lock lock(m_mutex);
        change();
    }
    if (!m_inBackground)
        Forward();
    return !Aborted();
}

bool JobReport::Step(std::uint64_t number, std::uint64_t count, std::string_view source)
{
    return Note([&] {
        m_step = {number, count};
        m_source = source;
        m_within.reset();
    });
}

bool JobReport::Within(std::uint64_t done, std::uint64_t total)
{
    return Note([&] { m_within = {done, total}; });
}

bool JobReport::Status(StatusIcon icon, std::string_view text)
{
    return Note([&] { m_lines.emplace_back(icon, text); });
}

bool JobReport::Phase(std::string_view title)
{
    return Note([&] {
        m_phase = title;
        m_step = m_within = std::nullopt;
    });
}

bool JobReport::Aborted()
{
    if (m_owner->bGlobalAbort || (m_gauge && m_gauge->Aborted()) || (m_pbAbort && std::atomic_ref(*m_pbAbort)))
        Abort();
    return m_control.bWipeAbort;
}

// The lock is held throughout: a pause, here or in a gauge window, then stops the worker at its next report.
void JobReport::Forward()
{
    const std::scoped_lock lock(m_mutex);
    if (!m_gauge)
        return;
    if (m_control.bPause)
        PumpUntil([this] { return !m_control.bPause || Aborted(); });

    if (const auto phase = std::exchange(m_phase, std::nullopt); phase && !Aborted())
        ForwardText(UpdateType::Start, StatusIcon::None, *phase);
    for (const auto& [icon, text] : std::exchange(m_lines, {}))
        ForwardText(UpdateType::Status, icon, text);
    if (const auto step = std::exchange(m_step, std::nullopt); step && !Aborted()) {
        m_gauge->record.dwAnimation = step->count == 0 ? Animation::Work : Animation::None;
        m_gauge->Step(step->number, std::max(step->number, step->count), m_source);
    }
    if (const auto within = std::exchange(m_within, std::nullopt); within && !Aborted())
        m_gauge->Within(within->number, within->count);
}

void JobReport::ForwardText(UpdateType type, StatusIcon icon, const std::string& text)
{
    // A cancelled gauge drops all records, but the user must still read what was removed before the cancel.
    if (Aborted())
        m_owner->bGlobalAbort = false;
    const TLSUpdateData record{.qwFileNumber = static_cast<std::uint64_t>(icon),
                               .pTitleText = text.c_str(),
                               .pDoneText = text.c_str(),
                               .dwUpdateType = type};
    m_gauge->Progress().LSUpdate(&record, nullptr);
    if (Aborted())
        m_owner->bGlobalAbort = true;
}

} // namespace QEXPGUI
