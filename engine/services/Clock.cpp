// The settable wall clock.
#include "engine/services/Clock.h"

#include <sys/time.h>

#include <mutex>
#include <optional>

#include "engine/services/SessionLog.h"

namespace engine {

namespace {

std::mutex clockMutex;
std::optional<int64_t> fixedMicros;

int64_t systemMicros() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1000000 + tv.tv_usec;
}

}  // namespace

TimeOfDay TimeOfDay::fromMicroseconds(int64_t micros) {
    // Floor division, so a time before the epoch still has microseconds in 0..999999.
    int64_t seconds = micros / 1000000;
    int64_t rest = micros % 1000000;
    if (rest < 0) {
        rest += 1000000;
        --seconds;
    }
    return {seconds, static_cast<int32_t>(rest)};
}

TimeOfDay Clock::now() {
    int64_t micros = 0;
    {
        std::lock_guard lock(clockMutex);
        micros = fixedMicros ? *fixedMicros : systemMicros();
    }
    // Outside the lock: the session log takes its own, and may read the clock under it.
    return SessionLog::instance().clock(TimeOfDay::fromMicroseconds(micros));
}

void Clock::setTime(TimeOfDay t) {
    std::lock_guard lock(clockMutex);
    fixedMicros = t.totalMicroseconds();
}

void Clock::advance(int64_t microseconds) {
    std::lock_guard lock(clockMutex);
    fixedMicros = (fixedMicros ? *fixedMicros : systemMicros()) + microseconds;
}

void Clock::useSystemTime() {
    std::lock_guard lock(clockMutex);
    fixedMicros.reset();
}

bool Clock::isFixed() {
    std::lock_guard lock(clockMutex);
    return fixedMicros.has_value();
}

std::tm Clock::localTime(int64_t seconds) {
    const auto t = static_cast<time_t>(seconds);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

}  // namespace engine
