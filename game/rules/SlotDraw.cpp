// The draw of a spin and the strip build (see SlotDraw.h for the order of the draws).
#include "SlotDraw.h"

#include <array>
#include <cassert>
#include <cstdint>

#include "SlotDrawSequence.h"

namespace slot {

namespace {

// The grid alone is read from the values of a seeded sequence, up to a spin's last draw and
// the ring after it.
using Values = SeedValues<MOST_SPIN_DRAWS + ZqGenerator::kWords>;
constexpr Values kSeedValues = Values::make();
using Sequence = DrawSequence<>;

// One cell, drawn again while it shows the wild, at most `redraws` times.
template <class Draw>
int avoidingWild(int redraws, Draw draw) {
    // One call site, so that the inlined build holds one copy of the draw.
    int symbol;
    int tries = 0;
    do symbol = draw();
    while (symbol == SYMBOL_WILD && tries++ < redraws);
    return symbol;
}

// Top, middle and bottom of reel c from the final column to its left. The middle and bottom
// take the cell drawn just before them as their fourth value.
struct Neighbours {
    int a, b, c;
};

Neighbours leftOf(const Screen& screen, int reel) {
    return {screen[0][reel - 1], screen[1][reel - 1], screen[2][reel - 1]};
}

template <class Draws>
int drawTop(Draws& gen, Neighbours n) {
    return three_Is_gaiLv(gen, n.a, n.b, n.c) + 1;
}
template <class Draws>
int drawBelow(Draws& gen, Neighbours n, int above) {
    return four_Is_gaiLv(gen, n.a, n.b, n.c, above) + 1;
}

// Reels 4 and 5 of a spin and reels 2..5 at page entry: three plain cells.
template <class Draws>
void drawPlainReel(Draws& gen, Screen& screen, int reel) {
    const Neighbours n = leftOf(screen, reel);
    screen[0][reel] = drawTop(gen, n);
    screen[1][reel] = drawBelow(gen, n, screen[0][reel]);
    screen[2][reel] = drawBelow(gen, n, screen[1][reel]);
}

template <class Draws>
void drawOutcomeReel(Draws& gen, Screen& screen, int reel, int selectedItem) {
    switch (reel) {
        case 1:
            lastGaiLv1(gen, screen);
            break;
        case 2:
            lastGaiLv2(gen, screen);
            break;
        case 3:
            lastGaiLv3(gen, screen, selectedItem);
            break;
        case 4:
            lastGaiLv4(gen, screen, selectedItem);
            break;
        default:
            lastGaiLv5(gen, screen, selectedItem);
            break;
    }
}

// What strip position j of a reel of length `length` shows: the grid before the spin at 2..4,
// the grid after it at length-2..length (the outcome is drawn before those positions), the
// decorative draw elsewhere.
int stripSymbol(const Screen& screen, int reel, int j, int length, int decorative) {
    if (j >= 2 && j <= 4) return screen[4 - j][reel];
    if (j >= length - 2) return screen[length - j][reel];
    return decorative;
}

// The strips of a spin without their symbols: the draws between two outcome reels skipped,
// the values that are read computed from the seed. Everything the build calls is inlined
// into it, so that the draw's index stays in a register.
[[gnu::flatten, gnu::noinline]] void drawOutcomeOnly(ZqGenerator& gen, uint32_t seed,
                                                     int selectedItem, Screen& screen) {
    SeededDraws draws(gen, seed, kSeedValues);
    int pending = 0;
#pragma GCC unroll 5
    for (int reel = 1; reel <= REELS; ++reel) {
        draws.skip(pending + OUTCOME_POSITION[reel]);
        drawOutcomeReel(draws, screen, reel, selectedItem);
        pending = STRIP_LENGTH[reel] - OUTCOME_POSITION[reel];
    }
    draws.skip(pending);
}

// The strips of the page entry without their symbols: nothing but their draws.
void skipStrips(ZqGenerator& gen, uint32_t seed) {
    int draws = 0;
    for (int reel = 1; reel <= REELS; ++reel) draws += STRIP_LENGTH[reel];
    SeededDraws(gen, seed, kSeedValues).skip(draws);
}

void buildStrips(ZqGenerator& gen, uint32_t seed, bool generating, int selectedItem, Screen& screen,
                 ReelStrips& strips) {
    gen.seed(seed);
    Sequence draws(gen);
    for (int reel = 1; reel <= REELS; ++reel) {
        const int length = STRIP_LENGTH[reel];
        for (int j = 1; j <= length; ++j) {
            const int decorative = static_cast<int>(draws.next() % SYMBOL_COUNT) + 1;
            if (generating && j == OUTCOME_POSITION[reel])
                drawOutcomeReel(draws, screen, reel, selectedItem);
            strips.symbol[reel][j] = stripSymbol(screen, reel, j, length, decorative);
        }
    }
}

// Whether r is a multiple of the symbol x, without a division: with m = 2^64 / x rounded
// up, r x m wraps below m exactly for the multiples of x (any 32-bit r; for x = 1, m wraps
// to 0 and every r passes). This test runs about thirty times a spin, and a division costs
// as much as ten generator steps.
bool multipleOf(uint32_t r, int x) {
    static constexpr auto kInverse = [] {
        std::array<uint64_t, SYMBOL_COUNT + 1> m{};
        for (uint64_t d = 1; d <= SYMBOL_COUNT; ++d) m[d] = UINT64_MAX / d + 1;
        return m;
    }();
    const uint64_t m = kInverse[static_cast<size_t>(x)];
    return r * m <= m - 1;
}

}  // namespace

template <class Draws>
int suiji(Draws& gen, int n) {
    assert(n > 0);
    return static_cast<int>(gen.next() % static_cast<uint32_t>(n));
}

template <class Draws>
int gaiLv1_n(Draws& gen, int x) {
    assert(x >= 1 && x <= SYMBOL_COUNT && "the reference is a stored symbol");
    if (multipleOf(gen.next(), x)) return x == SYMBOL_COUNT ? 2 + suiji(gen, 11) : x;
    const int b = static_cast<int>(gen.next() % 12u);
    return b < x ? b : b + 1;
}

template <class Draws>
int three_Is_gaiLv(Draws& gen, int p, int q, int r) {
    const int t = (p == q || p == r) ? p : (q == r ? q : p);
    return gaiLv1_n(gen, t);
}

template <class Draws>
int four_Is_gaiLv(Draws& gen, int p, int q, int r, int s) {
    // The pair and the two others picked first, so that one call draws for every case.
    int t, x, y;
    if (p == q) {
        t = p, x = r, y = s;
    } else if (p == r) {
        t = p, x = q, y = s;
    } else if (p == s) {
        t = p, x = r, y = q;
    } else if (q == r) {
        t = q, x = p, y = s;
    } else if (q == s) {
        t = q, x = r, y = p;
    } else if (r == s) {
        t = r, x = p, y = q;
    } else {
        return suiji(gen, 10);
    }
    return four_Istow(gen, t, x, y);
}

template <class Draws>
int four_Istow(Draws& gen, int t, int x, int y) {
    int reference = t;
    if (x == y) {
        reference = suiji(gen, 2) == 0 ? t : x;
        if (reference != 1 && reference != 2) reference = suiji(gen, 2) == 0 ? t : x;
    }
    return gaiLv1_n(gen, reference);
}

void lastGaiLv(ZqGenerator& gen, Screen& screen) {
    for (int row = 0; row < ROWS; ++row) screen[row][1] = suiji(gen, SYMBOL_COUNT) + 1;
    for (int reel = 2; reel <= REELS; ++reel) drawPlainReel(gen, screen, reel);
}

template <class Draws>
void lastGaiLv1(Draws& gen, Screen& screen) {
    int symbols[SYMBOL_COUNT];
    for (int i = 0; i < SYMBOL_COUNT; ++i) symbols[i] = REEL1_SYMBOLS[i];
    symbols[REEL1_DRAWN_ENTRY] = 8 + suiji(gen, 5);
    for (int row = 0; row < ROWS; ++row) screen[row][1] = symbols[suiji(gen, SYMBOL_COUNT)];
}

template <class Draws>
void lastGaiLv2(Draws& gen, Screen& screen) {
    const Neighbours n = leftOf(screen, 2);
    const int top = avoidingWild(1, [&] { return drawTop(gen, n); });
    const int middle = avoidingWild(1, [&] { return drawBelow(gen, n, top); });
    const int bottom = avoidingWild(1, [&] { return drawBelow(gen, n, middle); });
    screen[0][2] = top;
    screen[1][2] = middle;
    screen[2][2] = bottom;
}

template <class Draws>
void lastGaiLv3(Draws& gen, Screen& screen, int selectedItem) {
    const Neighbours n = leftOf(screen, 3);
    // A wild on reel 2 keeps reel 3 from drawing one: the top settles on 6 after one more
    // try, the middle and bottom try twice more and then keep what they drew.
    const bool wildOnLeft = n.a == SYMBOL_WILD || n.b == SYMBOL_WILD || n.c == SYMBOL_WILD;
    int top = avoidingWild(wildOnLeft ? 1 : 0, [&] { return drawTop(gen, n); });
    if (wildOnLeft && top == SYMBOL_WILD) top = 6;
    int middle = avoidingWild(wildOnLeft ? 2 : 0, [&] { return drawBelow(gen, n, top); });
    if (selectedItem == 1) middle = SYMBOL_WILD;
    const int bottom = avoidingWild(wildOnLeft ? 2 : 0, [&] { return drawBelow(gen, n, middle); });
    screen[0][3] = top;
    screen[1][3] = middle;
    screen[2][3] = bottom;
}

template <class Draws>
void lastGaiLv4(Draws& gen, Screen& screen, int selectedItem) {
    drawPlainReel(gen, screen, 4);
    if (selectedItem == 2) screen[1][4] = SYMBOL_WILD;
    if (selectedItem == 3) screen[suiji(gen, 2) == 0 ? 0 : 2][4] = SYMBOL_WILD;
}

template <class Draws>
void lastGaiLv5(Draws& gen, Screen& screen, int selectedItem) {
    drawPlainReel(gen, screen, 5);
    if (selectedItem == 4) screen[1][5] = SYMBOL_WILD;
}

void number(ZqGenerator& gen, uint32_t seed, bool generating, int selectedItem, Screen& screen,
            ReelStrips* strips) {
    if (strips != nullptr)
        buildStrips(gen, seed, generating, selectedItem, screen, *strips);
    else if (generating)
        drawOutcomeOnly(gen, seed, selectedItem, screen);
    else
        skipStrips(gen, seed);
}

// The rules on the generator itself, for the pages and the tests.
template int suiji(ZqGenerator&, int);
template int gaiLv1_n(ZqGenerator&, int);
template int three_Is_gaiLv(ZqGenerator&, int, int, int);
template int four_Is_gaiLv(ZqGenerator&, int, int, int, int);
template int four_Istow(ZqGenerator&, int, int, int);
template void lastGaiLv1(ZqGenerator&, Screen&);
template void lastGaiLv2(ZqGenerator&, Screen&);
template void lastGaiLv3(ZqGenerator&, Screen&, int);
template void lastGaiLv4(ZqGenerator&, Screen&, int);
template void lastGaiLv5(ZqGenerator&, Screen&, int);

}  // namespace slot
