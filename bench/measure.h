#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

/// The middle one: a machine that is busy now and then moves it least.
inline double Median(std::vector<double> figures)
{
    std::ranges::nth_element(figures, figures.begin() + figures.size() / 2);
    return figures[figures.size() / 2];
}

template <class Work>
double Seconds(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Prints one row of the table: our figure beside its peer's (or a fixed budget), and the ratio that is allowed.
inline bool Report(const char* what, double ours, const char* peer, double theirs, double allowedRatio,
                   const char* unit = "s")
{
    const bool met = ours <= theirs * allowedRatio;
    std::printf("| %s | %.3f %s | %s | %.3f %s | %.2f | %.2f | %s |\n", what, ours, unit, peer, theirs, unit,
                ours / theirs, allowedRatio, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

/// Ends a benchmark whose work went wrong: its time would mean nothing.
inline void Require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "benchmark failed: %s\n", what);
    std::_Exit(2);
}

} // namespace bench
