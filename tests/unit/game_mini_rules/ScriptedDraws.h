// A generator whose next values are chosen by the test, so a case can say "the draw is r"
// and check what the rule makes of it, instead of hunting for a seed.
#pragma once

#include <cassert>
#include <cstdint>
#include <initializer_list>

#include "ZqGenerator.h"

// The generator's value i is (state[3 + i] + state[i]) >> 1 for the first 28 values, where
// state[i] for i >= 3 is the sum written by value i - 3; solving for state[3 + i] makes each
// sum twice the wanted value.
inline ZqGenerator scriptedDraws(std::initializer_list<uint32_t> draws) {
    assert(draws.size() <= 28);
    ZqGenerator gen;
    for (uint32_t& word : gen.state) word = 0;
    uint32_t sums[ZqGenerator::kWords] = {};
    int i = 0;
    for (uint32_t r : draws) {
        assert(r < (1u << 31));
        const uint32_t rear = i >= 3 ? sums[i] : 0u;
        gen.state[3 + i] = 2u * r - rear;
        sums[3 + i] = 2u * r;
        ++i;
    }
    return gen;
}
