/*
 * Derives the remaining time from the percentage done and the time since the first sample with
 * progress, smoothing the rate by averaging it with the one before. A sample without progress or
 * total drops start and rate.
 */
#include "progress/time_left.h"

#include "suite/texts/common.h"

namespace QEXPGUI {
namespace {

constexpr double kFirstRateDamping = 1.3;

std::string InWords(std::chrono::seconds left)
{
    if (left <= 1min)
        return Format("%d %s...", left / 1s, XLS_INFO_SEC_TIMELEFT_PROGRESS);
    if (left <= 1h)
        return Format("%d %s...", left / 1min, XLS_INFO_MIN_TIMELEFT_PROGRESS);
    if (left <= 24h)
        return Format("%d %s...", left / 1h, XLS_INFO_HOUR_TIMELEFT_PROGRESS);
    return Format("%d %s...", left / 24h, XLS_INFO_DAY_TIMELEFT_PROGRESS);
}

} // namespace

std::string TimeLeft::Estimate(Milliseconds now, std::uint64_t done, std::uint64_t total, double speedDivisor)
{
    if (done == 0 || total == 0) {
        *this = {};
        return {};
    }
    m_start = m_start.value_or(now);
    const double elapsed = std::chrono::duration<double>(now - *m_start).count();
    if (elapsed <= 0)
        return {};

    double rate = 100.0 * static_cast<double>(done) / static_cast<double>(total) / elapsed;
    if (speedDivisor > 0)
        rate /= speedDivisor;
    if (m_rate > 0)
        rate = (rate + m_rate) / 2;
    else if (speedDivisor <= 0)
        rate /= kFirstRateDamping;
    m_rate = rate;

    // Whole duration less the time gone. Example: 25 of 100 after 10 s gives 2.5 percent a second,
    // damped to about 1.92, thus 52 s in all and 42 s left.
    const std::chrono::duration<double> left(100 / rate - elapsed);
    return left >= 1s && left < 48h ? InWords(std::chrono::duration_cast<std::chrono::seconds>(left)) : "";
}

} // namespace QEXPGUI
