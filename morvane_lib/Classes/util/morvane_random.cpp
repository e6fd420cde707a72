// The additive generator, its seeding and the clock functions.
#include "morvane_random.h"

#include <cstdio>

#include "engine/services/Clock.h"

namespace {

// Holds the one generator shared by the whole process and turns the engine's clock into timestamps
// and dates. Draws and reseeds act on this same state, so a result depends on all calls since the
// last seeding.
ZqGenerator g_generator;

}  // namespace

ZqGenerator& zq_generator() {
    return g_generator;
}

uint32_t zq_rand() {
    return g_generator.next();
}

void zq_srand(uint32_t seed) {
    g_generator.seed(seed);
}

void zq_srand_now() {
    // 31 bits of microseconds repeat after about 36 minutes.
    zq_srand(static_cast<uint32_t>(zq_now()) & 0x7FFFFFFFu);
}

int zq_rand_int(int a, int b) {
    return g_generator.nextInt(a, b);
}

float zq_rand_float(float a, float b) {
    return g_generator.nextFloat(a, b);
}

uint64_t zq_now() {
    const engine::TimeOfDay t = engine::Clock::now();
    // Widened before multiplying, since seconds times a million exceeds 32 bits.
    return static_cast<uint64_t>(t.seconds) * 1000000u + static_cast<uint64_t>(t.microseconds);
}

double zq_now_sec() {
    return static_cast<double>(zq_now()) / 1000000.0;
}

ZQ_DATETIME::ZQ_DATETIME() {
    const std::tm tm = engine::Clock::localTime(engine::Clock::now().seconds);
    // tm counts years from 1900 and months from 0: 114 and 2 become 2014 and 3.
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
    hour = tm.tm_hour;
    minute = tm.tm_min;
    second = tm.tm_sec;
}

std::string ZQ_DATETIME::toDateString() const {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::string ZQ_DATETIME::toDateTimeString() const {
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return text;
}
