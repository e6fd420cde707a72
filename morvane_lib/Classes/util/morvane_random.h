// The library's pseudo-random generator and its clock functions.
//
// The generator is one process-wide ZqGenerator (ZqGenerator.h). It is deterministic for a
// seed: the pages reseed it from the clock (zq_srand_now) at chosen moments, so the draws
// between two reseedings can be replayed. Unguarded: main thread only.
//
// Wall-clock time comes from the engine's Clock (tests fix it there).
#pragma once

#include <cstdint>
#include <string>

#include "ZqGenerator.h"

// The process-wide generator, for rule code that takes a generator by reference.
ZqGenerator& zq_generator();
// The next value, 0 .. 2^31-1.
uint32_t zq_rand();
void zq_srand(uint32_t seed);
// Reseeds from the low 31 bits of zq_now().
void zq_srand_now();
// ZqGenerator::nextInt and nextFloat on the process-wide generator.
int zq_rand_int(int a, int b);
float zq_rand_float(float a, float b);

// Microseconds since the epoch.
uint64_t zq_now();
double zq_now_sec();

// The local date and time of the current second.
struct ZQ_DATETIME {
    int year;    // four digits
    int month;   // 1..12
    int day;     // 1..31
    int hour;    // 0..23
    int minute;  // 0..59
    int second;  // 0..60

    ZQ_DATETIME();
    std::string toDateString() const;      // 2014-03-05
    std::string toDateTimeString() const;  // 2014-03-05 07:08:09
};
