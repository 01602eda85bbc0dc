#pragma once

#include "suite/text.h"

#include <chrono>

namespace suite {

using Milliseconds = std::chrono::milliseconds;
using namespace std::chrono_literals;

/// The one clock of countdowns, time-outs and polling. Tests make it run faster.
namespace Clock {
void SetSpeed(int factor);
/// Steady, from an arbitrary start.
Milliseconds Now();
/// The real time that passes during `duration` of this clock.
Milliseconds RealTime(Milliseconds duration);
} // namespace Clock

namespace TLSTools {
/// Blocks the thread. A window waits with `PumpFor` instead.
void LSSleep(Milliseconds duration);
/// The local date and time, "2024-03-01 14:05:09".
std::string DatTimStrNow();
} // namespace TLSTools

FILETIME ToFileTime(std::chrono::system_clock::time_point time);
/// Seconds since 1970. Unlike a time_point this holds any FILETIME.
std::int64_t ToUnixTime(FILETIME time);
FILETIME FromUnixTime(std::int64_t seconds);

namespace TLSFile {
/// In the form of `DatTimStrNow`.
std::string GetFileTimeString(FILETIME time);
/// Reads what `GetFileTimeString` writes.
std::optional<FILETIME> LSGetSystemTimeFromString(std::string_view text);
} // namespace TLSFile

} // namespace suite
