// The draw of a spin and the strip build (see SlotDraw.h for the order of the draws).
#include "SlotDraw.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

namespace slot {

namespace {

// One cell, drawn again while it shows the wild, at most `redraws` times.
template <class Draw>
int avoidingWild(int redraws, Draw draw) {
    int symbol = draw();
    for (int i = 0; i < redraws && symbol == SYMBOL_WILD; ++i) symbol = draw();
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

int drawTop(ZqGenerator& gen, Neighbours n) {
    return three_Is_gaiLv(gen, n.a, n.b, n.c) + 1;
}
int drawBelow(ZqGenerator& gen, Neighbours n, int above) {
    return four_Is_gaiLv(gen, n.a, n.b, n.c, above) + 1;
}

// Reels 4 and 5 of a spin and reels 2..5 at page entry: three plain cells.
void drawPlainReel(ZqGenerator& gen, Screen& screen, int reel) {
    const Neighbours n = leftOf(screen, reel);
    screen[0][reel] = drawTop(gen, n);
    screen[1][reel] = drawBelow(gen, n, screen[0][reel]);
    screen[2][reel] = drawBelow(gen, n, screen[1][reel]);
}

void drawOutcomeReel(ZqGenerator& gen, Screen& screen, int reel, int selectedItem) {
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

// `n` draws whose values nobody reads, exactly as n calls of next(). The generator adds the
// word written three draws before to the one written 31 draws before, so the last three sums
// can stay in registers: only the 31-draw-old word comes from memory. This is what keeps the
// 210 decorative draws of a spin cheap when only the grid is wanted.
void skipDraws(ZqGenerator& gen, int n) {
    constexpr int kWords = ZqGenerator::kWords;
    uint32_t* const state = gen.state;
    int front = gen.front;
    // The three words the next draws add: rear, rear + 1 and rear + 2 around the ring.
    const auto ahead = [&](int k) {
        const int i = gen.rear + k;
        return state[i >= kWords ? i - kWords : i];
    };
    uint32_t a = ahead(0), b = ahead(1), c = ahead(2);
    while (n > 0) {
        // Up to the end of the ring without a wrap test.
        const int run = std::min(n, kWords - front);
        const int end = front + run;
        int i = front;
        // Three at a time, each sum lands in the register that the draw three later reads.
        for (; i + 3 <= end; i += 3) {
            a += state[i];
            state[i] = a;
            b += state[i + 1];
            state[i + 1] = b;
            c += state[i + 2];
            state[i + 2] = c;
        }
        for (; i < end; ++i) {
            const uint32_t sum = state[i] + a;
            state[i] = sum;
            a = b;
            b = c;
            c = sum;
        }
        n -= run;
        front = end == kWords ? 0 : end;
    }
    gen.front = front;
    gen.rear = front >= 3 ? front - 3 : front + kWords - 3;
}

// The strips of a spin without their symbols: the draws between two outcome reels skipped
// in one go.
void drawOutcomeOnly(ZqGenerator& gen, bool generating, int selectedItem, Screen& screen) {
    int pending = 0;
    for (int reel = 1; reel <= REELS; ++reel) {
        if (generating) {
            skipDraws(gen, pending + OUTCOME_POSITION[reel]);
            drawOutcomeReel(gen, screen, reel, selectedItem);
            pending = STRIP_LENGTH[reel] - OUTCOME_POSITION[reel];
        } else {
            pending += STRIP_LENGTH[reel];
        }
    }
    skipDraws(gen, pending);
}

void buildStrips(ZqGenerator& gen, bool generating, int selectedItem, Screen& screen,
                 ReelStrips& strips) {
    for (int reel = 1; reel <= REELS; ++reel) {
        const int length = STRIP_LENGTH[reel];
        for (int j = 1; j <= length; ++j) {
            const int decorative = static_cast<int>(gen.next() % SYMBOL_COUNT) + 1;
            if (generating && j == OUTCOME_POSITION[reel])
                drawOutcomeReel(gen, screen, reel, selectedItem);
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

int suiji(ZqGenerator& gen, int n) {
    assert(n > 0);
    return static_cast<int>(gen.next() % static_cast<uint32_t>(n));
}

int gaiLv1_n(ZqGenerator& gen, int x) {
    assert(x >= 1 && x <= SYMBOL_COUNT && "the reference is a stored symbol");
    if (multipleOf(gen.next(), x)) return x == SYMBOL_COUNT ? 2 + suiji(gen, 11) : x;
    const int b = static_cast<int>(gen.next() % 12u);
    return b < x ? b : b + 1;
}

int three_Is_gaiLv(ZqGenerator& gen, int p, int q, int r) {
    const int t = (p == q || p == r) ? p : (q == r ? q : p);
    return gaiLv1_n(gen, t);
}

int four_Is_gaiLv(ZqGenerator& gen, int p, int q, int r, int s) {
    if (p == q) return four_Istow(gen, p, r, s);
    if (p == r) return four_Istow(gen, p, q, s);
    if (p == s) return four_Istow(gen, p, r, q);
    if (q == r) return four_Istow(gen, q, p, s);
    if (q == s) return four_Istow(gen, q, r, p);
    if (r == s) return four_Istow(gen, r, p, q);
    return suiji(gen, 10);
}

int four_Istow(ZqGenerator& gen, int t, int x, int y) {
    if (x != y) return gaiLv1_n(gen, t);
    const int u = suiji(gen, 2) == 0 ? t : x;
    if (u == 1 || u == 2) return gaiLv1_n(gen, u);
    return gaiLv1_n(gen, suiji(gen, 2) == 0 ? t : x);
}

void lastGaiLv(ZqGenerator& gen, Screen& screen) {
    for (int row = 0; row < ROWS; ++row) screen[row][1] = suiji(gen, SYMBOL_COUNT) + 1;
    for (int reel = 2; reel <= REELS; ++reel) drawPlainReel(gen, screen, reel);
}

void lastGaiLv1(ZqGenerator& gen, Screen& screen) {
    int symbols[SYMBOL_COUNT];
    for (int i = 0; i < SYMBOL_COUNT; ++i) symbols[i] = REEL1_SYMBOLS[i];
    symbols[REEL1_DRAWN_ENTRY] = 8 + suiji(gen, 5);
    for (int row = 0; row < ROWS; ++row) screen[row][1] = symbols[suiji(gen, SYMBOL_COUNT)];
}

void lastGaiLv2(ZqGenerator& gen, Screen& screen) {
    const Neighbours n = leftOf(screen, 2);
    const int top = avoidingWild(1, [&] { return drawTop(gen, n); });
    const int middle = avoidingWild(1, [&] { return drawBelow(gen, n, top); });
    const int bottom = avoidingWild(1, [&] { return drawBelow(gen, n, middle); });
    screen[0][2] = top;
    screen[1][2] = middle;
    screen[2][2] = bottom;
}

void lastGaiLv3(ZqGenerator& gen, Screen& screen, int selectedItem) {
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

void lastGaiLv4(ZqGenerator& gen, Screen& screen, int selectedItem) {
    drawPlainReel(gen, screen, 4);
    if (selectedItem == 2) screen[1][4] = SYMBOL_WILD;
    if (selectedItem == 3) screen[suiji(gen, 2) == 0 ? 0 : 2][4] = SYMBOL_WILD;
}

void lastGaiLv5(ZqGenerator& gen, Screen& screen, int selectedItem) {
    drawPlainReel(gen, screen, 5);
    if (selectedItem == 4) screen[1][5] = SYMBOL_WILD;
}

void number(ZqGenerator& gen, uint32_t seed, bool generating, int selectedItem, Screen& screen,
            ReelStrips* strips) {
    gen.seed(seed);
    if (strips != nullptr)
        buildStrips(gen, generating, selectedItem, screen, *strips);
    else
        drawOutcomeOnly(gen, generating, selectedItem, screen);
}

}  // namespace slot
