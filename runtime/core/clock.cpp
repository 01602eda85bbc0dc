/*
 * Supplies the suite's scaled clock and converts between FILETIME, Unix seconds and local time
 * text. Now multiplies the steady clock by g_speed, and RealTime divides by it again, so waits
 * shrink by the same factor. FILETIME counts ticks of 100 ns from 1601, and the conversions shift
 * by the seconds between 1601 and 1970.
 */
#include "suite/clock.h"

#include <atomic>
#include <ctime>
#include <thread>

namespace suite {
namespace {

constexpr char kTimeFormat[] = "%Y-%m-%d %H:%M:%S";
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

std::atomic<int> g_speed = 1;

FILETIME FromTicksSince1970(Ticks sinceEpoch)
{
    const auto ticks = static_cast<std::uint64_t>((sinceEpoch + std::chrono::seconds(kSecondsFrom1601To1970)).count());
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

std::string LocalTimeText(std::time_t time)
{
    std::tm local{};
    char text[32];
    return localtime_r(&time, &local) ? std::string(text, std::strftime(text, sizeof text, kTimeFormat, &local)) : "";
}

} // namespace

void Clock::SetSpeed(int factor)
{
    // Now scales the whole clock reading, so a new factor makes it jump, and deadlines taken
    // earlier no longer fit. Zero would make RealTime divide by zero.
    g_speed = factor;
}

Milliseconds Clock::Now()
{
    return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch()) *
           g_speed.load();
}

Milliseconds Clock::RealTime(Milliseconds duration)
{
    const int speed = g_speed;
    // Rounds up so that a short wait does not become none: 10 ms at speed 4 gives (10 + 3) / 4 = 3
    // ms.
    return (duration + Milliseconds(speed - 1)) / speed;
}

void TLSTools::LSSleep(Milliseconds duration)
{
    std::this_thread::sleep_for(Clock::RealTime(duration));
}

std::string TLSTools::DatTimStrNow()
{
    return LocalTimeText(std::time(nullptr));
}

FILETIME ToFileTime(std::chrono::system_clock::time_point time)
{
    return FromTicksSince1970(std::chrono::duration_cast<Ticks>(time.time_since_epoch()));
}

std::int64_t ToUnixTime(FILETIME time)
{
    const std::uint64_t ticks = std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
    return static_cast<std::int64_t>(ticks / Ticks::period::den) - kSecondsFrom1601To1970;
}

FILETIME FromUnixTime(std::int64_t seconds)
{
    constexpr std::int64_t year10000 = 253'402'300'800;
    // The clamp keeps the tick count from overflowing and from going below zero, which is 1601.
    return FromTicksSince1970(std::chrono::seconds(std::clamp(seconds, -kSecondsFrom1601To1970, year10000)));
}

std::string TLSFile::GetFileTimeString(FILETIME time)
{
    return LocalTimeText(ToUnixTime(time));
}

std::optional<FILETIME> TLSFile::LSGetSystemTimeFromString(std::string_view text)
{
    // -1 lets mktime find out whether summer time applies.
    std::tm local{.tm_isdst = -1};
    if (!strptime(std::string(text).c_str(), kTimeFormat, &local))
        return std::nullopt;
    return FromUnixTime(std::mktime(&local));
}

} // namespace suite
