// The library's pseudo-random generator and its clock functions.
//
// The generator is the BSD random(3) additive generator of type 3 (31 words, separation 3),
// seeded with its own linear congruence. It is deterministic for a seed: the pages reseed it
// from the clock (zq_srand_now) at chosen moments, so the draws between two reseedings can be
// replayed. One process-wide state, unguarded: main thread only.
//
// Wall-clock time comes from the engine's Clock (tests fix it there).
#pragma once

#include <cstdint>
#include <string>

// The next value, 0 .. 2^31-1.
uint32_t zq_rand();
void zq_srand(uint32_t seed);
// Reseeds from the low 31 bits of zq_now().
void zq_srand_now();
// A value from a to b, both included, bounds in either order. Plain modulo reduction, so small
// ranges lean very slightly towards their low end.
int zq_rand_int(int a, int b);
// A value from a to b in steps of 0.001, bounds in either order.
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
