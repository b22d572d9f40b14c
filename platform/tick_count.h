#pragma once
// The tick count: milliseconds from the monotonic clock, which never goes back. Like the
// 32-bit count the programs expect, it wraps after about 49.7 days, so compare ticks by
// their unsigned difference.
#include <chrono>
#include <cstdint>

inline uint32_t TickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
