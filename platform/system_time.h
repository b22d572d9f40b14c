#pragma once
// A calendar time in the 16-byte layout the stored formats carry (eight 16-bit words, least
// significant byte first on disk): year, month 1-12, day of the week 0-6 from Sunday, day,
// hour, minute, second, milliseconds.
#include <cstdint>

struct SystemTime {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;

    friend bool operator==(const SystemTime&, const SystemTime&) = default;
};
static_assert(sizeof(SystemTime) == 16);
