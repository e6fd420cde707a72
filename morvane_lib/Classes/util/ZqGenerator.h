// ZqGenerator: the library's additive generator as a value, with no engine dependency.
//
// The BSD random(3) generator of type 3 (31 words, separation 3), seeded with its own linear
// congruence. The process-wide generator behind zq_rand (morvane_random.h) is one of these;
// the game's rules take one by reference, so a simulator can run one per thread and the
// draws inline into its loop while the pages and the simulator share one rule code.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

struct ZqGenerator {
    static constexpr int kWords = 31;

    // The state before any seeding: the published initial table of the type-3 generator.
    uint32_t state[kWords] = {
        0x9a319039, 0x32d9c024, 0x9b663182, 0x5da1f342, 0xde3b81e0, 0xdf0a6fb5, 0xf103bc02,
        0x48f340fb, 0x7449e56b, 0xbeb1dbb0, 0xab5c5918, 0x946554fd, 0x8c2e680f, 0xeb3d799f,
        0xb11ee0b7, 0x2d436b86, 0xda672e2a, 0x1588ca88, 0xe369735d, 0x904f35f7, 0xd7158fd6,
        0x6fa6f051, 0x616e6b96, 0xac94efdc, 0x36413f93, 0xc622c298, 0xf5a42ab8, 0x8a88d77b,
        0xf5ad9d0e, 0x8999220b, 0x27fb47b9};
    int front = 3;
    int rear = 0;

    // The next value, 0 .. 2^31-1.
    constexpr uint32_t next() { return step(state, front, rear); }

    // One step of a state whose two positions the caller holds: a loop that makes many draws
    // keeps them in registers this way, where through the struct they would go to memory at
    // every draw. The wraps stay branches: they are taken once in 31 steps and predicted,
    // where a conditional move would chain each step's position to the one before.
    static constexpr uint32_t step(uint32_t* words, int& front, int& rear) {
        const uint32_t s = words[front] + words[rear];
        words[front] = s;
        if (++front >= kWords) {
            front = 0;
            ++rear;
        } else if (++rear >= kWords) {
            rear = 0;
        }
        return s >> 1;
    }

    // The congruence that fills the state from a seed: 1103515145, not the 1103515245 of
    // other generators, is what the draws depend on.
    static constexpr uint32_t kSeedMultiplier = 1103515145u;
    static constexpr uint32_t kSeedIncrement = 12345u;

    void seed(uint32_t value) {
        state[0] = value;
        for (int i = 1; i < kWords; ++i) state[i] = state[i - 1] * kSeedMultiplier + kSeedIncrement;
        front = 3;
        rear = 0;
    }

    // A value from a to b, both included, bounds in either order. Plain modulo reduction, so
    // small ranges lean very slightly towards their low end.
    int nextInt(int a, int b) {
        if (a > b) std::swap(a, b);
        const uint32_t r = next();
        const uint32_t span = static_cast<uint32_t>(b) - static_cast<uint32_t>(a) + 1u;
        // The whole int range has a span of 2^32, which wraps to 0: every value is then in range.
        const uint32_t offset = span == 0 ? r : r % span;
        return static_cast<int>(static_cast<uint32_t>(a) + offset);
    }

    // A value from a to b in steps of 0.001, bounds in either order. The thousandths are taken
    // in single precision like the bounds, so 0.7 gives 700 (in double it would be 699.99...).
    float nextFloat(float a, float b) {
        if (a > b) std::swap(a, b);
        // Truncated towards zero and held to the int range, so that huge bounds stay defined
        // (they then lose their 0.001 steps but keep the clamp below).
        auto thousandths = [](float v) {
            const float t = std::trunc(v * 1000.0f);
            if (!(t > static_cast<float>(std::numeric_limits<int>::min())))
                return std::numeric_limits<int>::min();
            if (t >= static_cast<float>(std::numeric_limits<int>::max()))
                return std::numeric_limits<int>::max();
            return static_cast<int>(t);
        };
        float r = static_cast<float>(nextInt(thousandths(a), thousandths(b)) / 1000.0);
        if (r < a) r = a;
        if (r > b) r = b;
        return r;
    }
};
