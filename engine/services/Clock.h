// Clock: the wall-clock time of day, seconds and microseconds since the epoch.
//
// The game reads wall-clock time only through here (the time bonus, the random seed, the ad
// timers, the date of a log line), so tests can fix it with setTime() and move it with
// advance(); useSystemTime() hands it back to the system clock. In a recorded session every
// read is logged, and in a replayed one the logged time is what now() returns (SessionLog). Frame
// time is separate: the Director gets dt from its host and never reads this clock. Thread-safe.
#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

struct TimeOfDay {
    int64_t seconds = 0;
    int32_t microseconds = 0;  // 0..999999

    int64_t totalMicroseconds() const { return seconds * 1000000 + microseconds; }
    static TimeOfDay fromMicroseconds(int64_t micros);
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

class Clock {
public:
    static TimeOfDay now();
    // Fixes the clock at t: now() returns t until the next setTime/advance/useSystemTime.
    static void setTime(TimeOfDay t);
    // Moves a fixed clock by the given microseconds (negative moves it back). On the system
    // clock it fixes the clock at the current time plus the step.
    static void advance(int64_t microseconds);
    static void useSystemTime();
    static bool isFixed();

    // The local broken-down time (the C library's, so TZ applies) of a seconds value.
    static std::tm localTime(int64_t seconds);
};

}  // namespace engine
