#pragma once

#include "suite/clock.h"

namespace QEXPGUI {

/// Estimates how long an operation will still take.
class TimeLeft {
public:
    /// Takes one sample and returns the estimate in words; empty while there is none.
    std::string Estimate(Milliseconds now, std::uint64_t done, std::uint64_t total, double speedDivisor);

private:
    std::optional<Milliseconds> m_start;
    double m_rate = 0; ///< Percent per second.
};

} // namespace QEXPGUI
