// The draw of a spin: which symbols land on the grid, and the reel strips around them.
//
// Reel 1 comes from a fixed table; every later reel is drawn cell by cell from the reel to
// its left, looking for a repeated symbol there to use as the reference of the draw
// (gaiLv1_n). Items 1..4 then force the wild into chosen cells. The drawing functions return
// a symbol index 0..12, which callers store as index + 1; their argument is a stored symbol.
//
// Every draw comes from the generator passed in, in a fixed order, so that a spin's grid is a
// function of its seed and the selected item alone: the slot page passes the process-wide
// generator, the simulator one of its own per thread. The strip build (`number`) seeds the
// generator and interleaves the outcome draws with one decorative draw per strip sprite:
//
//     reel c = 1..5, strip position j = 1..N(c) (22, 32, 42, 52, 62 sprites):
//         r = next draw                       (every j, also where r is not shown)
//         at j = OUTCOME_POSITION(c) while generating: lastGaiLv<c>, which rewrites
//             screen[0..2][c]                 (10 on reels 1..4, 20 on reel 5)
//     so a spin makes 210 decorative draws plus those of the five outcome columns.
#pragma once

#include <cstdint>

#include "SlotSymbols.h"
#include "ZqGenerator.h"

namespace slot {

// Reel 1 of a spin draws from these stored symbols; entry 10 is 8 + suiji(5), drawn once per
// spin, so all cells that land on it show the same symbol. No 1, 3 or 13 on reel 1.
constexpr int REEL1_SYMBOLS[SYMBOL_COUNT] = {4, 5, 2, 6, 7, 4, 5, 6, 7, 5, 0, 4, 4};
constexpr int REEL1_DRAWN_ENTRY = 10;

constexpr int STRIP_LENGTH[REELS + 1] = {0, 22, 32, 42, 52, 62};
constexpr int OUTCOME_POSITION[REELS + 1] = {0, 10, 10, 10, 10, 20};
constexpr int MAX_STRIP_LENGTH = 62;
// The most draws a spin's strip build makes: 210 decorative ones and at most 73 for the
// outcome (reel 1 4, reel 2 20, reel 3 28, reel 4 11, reel 5 10, with every redraw and
// two-pair pick taken).
constexpr int MOST_SPIN_DRAWS = 210 + 73;

// The symbols of the five strips, from the bottom: strip position j of reel c at
// symbol[c][j]. Positions 2..4 hold the grid before the spin (bottom, middle, top), positions
// N-2..N the grid after it; the rest are decorative.
struct ReelStrips {
    int symbol[REELS + 1][MAX_STRIP_LENGTH + 1];
};

// The seed of a spin: the low 31 bits of the clock in microseconds.
constexpr uint32_t spinSeed(uint64_t nowMicros) {
    return static_cast<uint32_t>(nowMicros) & 0x7fffffffu;
}

// The drawing functions take any source of draws with ZqGenerator's next(): the pages and the
// tests pass a ZqGenerator, the strip build a DrawSequence over one (SlotDrawSequence.h), so
// that the whole build inlines into one loop. Defined in SlotDraw.cpp, made for ZqGenerator
// there.

// A draw 0..n-1 (plain modulo of the next value).
template <class Draws>
int suiji(Draws& gen, int n);
// A draw near the stored symbol x (1..13): the index x (stored symbol x + 1) with a chance of
// 1 in x, else any other index 0..12 with equal chance; x = 13 gives one of 2..12 instead of
// the index 13, which does not exist.
template <class Draws>
int gaiLv1_n(Draws& gen, int x);
// gaiLv1_n of the repeated value among p, q, r (p when none repeats).
template <class Draws>
int three_Is_gaiLv(Draws& gen, int p, int q, int r);
// The first equal pair among p, q, r, s decides (four_Istow); no pair gives suiji(10).
template <class Draws>
int four_Is_gaiLv(Draws& gen, int p, int q, int r, int s);
// The pair t and the two other values x, y: with x = y (two pairs) the reference is picked
// between t and x.
template <class Draws>
int four_Istow(Draws& gen, int t, int x, int y);

// The full draw at page entry: any symbol on reel 1, no item effects, no re-draws.
void lastGaiLv(ZqGenerator& gen, Screen& screen);
// The spin's draw of reel 1 .. 5; each writes only its own column. Reel c reads column c-1,
// so the reels are drawn in order.
template <class Draws>
void lastGaiLv1(Draws& gen, Screen& screen);
template <class Draws>
void lastGaiLv2(Draws& gen, Screen& screen);
template <class Draws>
void lastGaiLv3(Draws& gen, Screen& screen, int selectedItem);
template <class Draws>
void lastGaiLv4(Draws& gen, Screen& screen, int selectedItem);
template <class Draws>
void lastGaiLv5(Draws& gen, Screen& screen, int selectedItem);

// The strip build: seeds the generator with `seed`, then builds reel 1 to 5 in the order
// above. With `generating` set (a spin) the outcome is drawn into `screen` on the way;
// without it (page entry) the strips show `screen` at both ends. `strips` may be null when
// only the grid is wanted: every draw is still made.
void number(ZqGenerator& gen, uint32_t seed, bool generating, int selectedItem, Screen& screen,
            ReelStrips* strips);

}  // namespace slot
