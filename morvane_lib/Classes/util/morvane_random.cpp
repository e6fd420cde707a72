// The additive generator, its seeding and the clock functions.
#include "morvane_random.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "engine/services/Clock.h"

namespace {

constexpr int kWords = 31;

// The generator before any seeding: the published initial table of the type-3 generator.
struct Generator {
    uint32_t state[kWords] = {
        0x9a319039, 0x32d9c024, 0x9b663182, 0x5da1f342, 0xde3b81e0, 0xdf0a6fb5, 0xf103bc02,
        0x48f340fb, 0x7449e56b, 0xbeb1dbb0, 0xab5c5918, 0x946554fd, 0x8c2e680f, 0xeb3d799f,
        0xb11ee0b7, 0x2d436b86, 0xda672e2a, 0x1588ca88, 0xe369735d, 0x904f35f7, 0xd7158fd6,
        0x6fa6f051, 0x616e6b96, 0xac94efdc, 0x36413f93, 0xc622c298, 0xf5a42ab8, 0x8a88d77b,
        0xf5ad9d0e, 0x8999220b, 0x27fb47b9};
    int front = 3;
    int rear = 0;
};

Generator g_generator;

}  // namespace

uint32_t zq_rand() {
    Generator& g = g_generator;
    const uint32_t s = g.state[g.front] + g.state[g.rear];
    g.state[g.front] = s;
    if (++g.front >= kWords) {
        g.front = 0;
        ++g.rear;
    } else if (++g.rear >= kWords) {
        g.rear = 0;
    }
    return s >> 1;
}

void zq_srand(uint32_t seed) {
    Generator& g = g_generator;
    g.state[0] = seed;
    // 1103515145, not the 1103515245 of other generators: this is what the draws depend on.
    for (int i = 1; i < kWords; ++i) g.state[i] = g.state[i - 1] * 1103515145u + 12345u;
    g.front = 3;
    g.rear = 0;
}

void zq_srand_now() {
    zq_srand(static_cast<uint32_t>(zq_now()) & 0x7FFFFFFFu);
}

int zq_rand_int(int a, int b) {
    if (a > b) std::swap(a, b);
    const uint32_t r = zq_rand();
    const uint32_t span = static_cast<uint32_t>(b) - static_cast<uint32_t>(a) + 1u;
    // The whole int range has a span of 2^32, which wraps to 0: every value is then in range.
    const uint32_t offset = span == 0 ? r : r % span;
    return static_cast<int>(static_cast<uint32_t>(a) + offset);
}

float zq_rand_float(float a, float b) {
    if (a > b) std::swap(a, b);
    // Thousandths, truncated towards zero; held to the int range so that huge bounds stay
    // defined (they then lose their 0.001 steps but keep the clamp below).
    auto thousandths = [](float v) {
        const double t = std::trunc(static_cast<double>(v) * 1000.0);
        if (!(t > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
        if (t > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        return static_cast<int>(t);
    };
    float r = static_cast<float>(zq_rand_int(thousandths(a), thousandths(b)) / 1000.0);
    if (r < a) r = a;
    if (r > b) r = b;
    return r;
}

uint64_t zq_now() {
    const engine::TimeOfDay t = engine::Clock::now();
    return static_cast<uint64_t>(t.seconds) * 1000000u + static_cast<uint64_t>(t.microseconds);
}

double zq_now_sec() {
    return static_cast<double>(zq_now()) / 1000000.0;
}

ZQ_DATETIME::ZQ_DATETIME() {
    const std::tm tm = engine::Clock::localTime(engine::Clock::now().seconds);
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
