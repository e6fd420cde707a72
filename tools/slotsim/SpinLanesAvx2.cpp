// The spin's draw and line evaluation in eight lanes (SpinLanes.h). This file is compiled for
// AVX2 and nothing outside it may run its code on a processor without it, so everything here
// stays internal to it: no standard-library templates, whose copies the linker could pick for
// other files.
#include <immintrin.h>

#include <cstdint>

#include "PayLines.h"
#include "SlotDraw.h"
#include "SlotDrawSequence.h"
#include "SpinLanes.h"

// A lane vector is reinterpreted as the intrinsics' __m256i and between its signed and unsigned
// views all the time; those casts are the vector extension's own notation.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace slotsim {

namespace {

using V = int32_t __attribute__((vector_size(32)));   // a symbol, an index or a mask per lane
using U = uint32_t __attribute__((vector_size(32)));  // a generator value per lane

using Values = slot::SeedValues<slot::MOST_SPIN_DRAWS + ZqGenerator::kWords>;
constexpr Values kValues = Values::make();

constexpr int kWild = slot::SYMBOL_WILD;

// A 16-entry table read at each lane's index 0..15.
struct Table16 {
    alignas(32) int32_t v[16];
};

V lookup(const Table16& t, V i) {
    const __m256i lo =
        _mm256_permutevar8x32_epi32(_mm256_load_si256((const __m256i*)t.v), (__m256i)i);
    const __m256i hi =
        _mm256_permutevar8x32_epi32(_mm256_load_si256((const __m256i*)(t.v + 8)), (__m256i)i);
    return i >= 8 ? (V)hi : (V)lo;
}

// Whether r is a multiple of x (1..13): with x = 2^k d, d odd, r is one exactly when r times
// the inverse of d, rotated right by k, is at most (2^32 - 1) / x.
constexpr Table16 kInverse = [] {
    Table16 t{};
    for (uint32_t x = 1; x < 16; ++x) {
        uint32_t d = x;
        while (d % 2 == 0) d /= 2;
        uint32_t inv = d;  // Newton's step doubles the correct low bits: 3, 6, 12, 24, 48
        for (int i = 0; i < 4; ++i) inv *= 2 - d * inv;
        t.v[x] = static_cast<int32_t>(inv);
    }
    return t;
}();
constexpr Table16 kTwos = [] {
    Table16 t{};
    for (uint32_t x = 1; x < 16; ++x) t.v[x] = __builtin_ctz(x);
    return t;
}();
constexpr Table16 kLimit = [] {
    Table16 t{};
    for (uint32_t x = 1; x < 16; ++x) t.v[x] = static_cast<int32_t>(UINT32_MAX / x);
    return t;
}();

V multipleOf(U r, V x) {
    const __m256i p = (__m256i)(r * (U)lookup(kInverse, x));
    const __m256i k = (__m256i)lookup(kTwos, x);
    const __m256i k32 = _mm256_sub_epi32(_mm256_set1_epi32(32), k);
    // A shift by 32 gives 0, so k = 0 is a plain copy.
    const U rotated = (U)_mm256_or_si256(_mm256_srlv_epi32(p, k), _mm256_sllv_epi32(p, k32));
    return (V)(rotated <= (U)lookup(kLimit, x));
}

constexpr V splat(int v) {
    return V{} + v;
}

// The draws of eight seeds, each lane at its own index into the seed's values.
struct Draws {
    U seed;
    V index = splat(ZqGenerator::kWords);
    // The index of every lane until one of them draws where another does not, else -1. The
    // draws up to there read one entry for all lanes instead of gathering one for each; the
    // compiler follows this index through the unrolled draws, so it costs nothing at run time.
    int common = ZqGenerator::kWords;

    // The next value of the lanes in `active` (a mask); the others keep their index and get a
    // value nobody reads.
    U next(V active) {
        const U value = current();
        index -= active;  // a mask lane is -1
        common = -1;
        return value >> 1;
    }
    // The next value of every lane.
    U nextAll() {
        const U value = current();
        index += 1;
        if (common >= 0) ++common;
        return value >> 1;
    }
    void skip(int n) {
        index += n;
        if (common >= 0) common += n;
    }

private:
    U current() const {
        if (common >= 0) return kValues.a[common] * seed + kValues.b[common];
        const U a = (U)_mm256_i32gather_epi32((const int*)kValues.a, (__m256i)index, 4);
        const U b = (U)_mm256_i32gather_epi32((const int*)kValues.b, (__m256i)index, 4);
        return a * seed + b;
    }
};

bool any(V mask) {
    return _mm256_movemask_epi8((__m256i)mask) != 0;
}

// gaiLv1_n: the index x with a chance of 1 in x (one of 2..12 for 13), else another index.
V gaiLv1_n(Draws& d, V x, V active) {
    const U first = d.next(active);
    const V hit = multipleOf(first, x);
    const V is13 = x == 13;
    const U second = d.next(active & (~hit | is13));
    // The 13 is rare, and % 11 costs as much in the lanes as the rest of the draw.
    const V onHit = any(is13 & active) ? (is13 ? 2 + (V)(second % 11u) : x) : x;
    const V b = (V)(second % 12u);
    const V onMiss = b < x ? b : b + 1;
    return hit ? onHit : onMiss;
}

V three_Is_gaiLv(Draws& d, V p, V q, V r, V active) {
    const V t = ((p == q) | (p == r)) ? p : ((q == r) ? q : p);
    return gaiLv1_n(d, t, active);
}

V four_Is_gaiLv(Draws& d, V p, V q, V r, V s, V active) {
    // The first equal pair in the rules' order decides; the selects run from the last pair up,
    // so the earliest one found stands.
    V t{}, x{}, y{};
    const V pq = p == q, pr = p == r, ps = p == s, qr = q == r, qs = q == s, rs = r == s;
    t = rs ? r : t, x = rs ? p : x, y = rs ? q : y;
    t = qs ? q : t, x = qs ? r : x, y = qs ? p : y;
    t = qr ? q : t, x = qr ? p : x, y = qr ? s : y;
    t = ps ? p : t, x = ps ? r : x, y = ps ? q : y;
    t = pr ? p : t, x = pr ? q : x, y = pr ? s : y;
    t = pq ? p : t, x = pq ? r : x, y = pq ? s : y;
    const V none = ~(pq | pr | ps | qr | qs | rs);
    // four_Istow: two pairs pick the reference between t and x, once more unless it is 1 or 2.
    const V twoPairs = ~none & (x == y);
    const U pick = d.next(active & (none | twoPairs));
    V reference = (pick & 1) == 0 ? t : x;
    const V again = active & twoPairs & (reference != 1) & (reference != 2);
    // Rare in a lane, and the draw is two gathers.
    if (any(again)) {
        const U second = d.next(again);
        reference = again ? ((second & 1) == 0 ? t : x) : reference;
    }
    reference = twoPairs ? reference : t;
    const V near = gaiLv1_n(d, none ? splat(1) : reference, active & ~none);
    return none ? (V)(pick % 10u) : near;
}

// A cell drawn again, in the lanes whose `redraws` allow it, while it shows the wild.
template <class Draw>
V avoidingWild(Draws& d, V redraws, V active, Draw draw) {
    V symbol = draw(d, active);
    for (int k = 0; k < 2; ++k) {
        const V again = active & (symbol == kWild) & (redraws > k);
        if (!any(again)) break;
        const V redrawn = draw(d, again);
        symbol = again ? redrawn : symbol;
    }
    return symbol;
}

struct Grid {
    V cell[slot::ROWS][slot::REELS + 1];
};

// Top, middle and bottom of reel 2..5 from the column to its left, each drawn again while it
// shows the wild as often as the lane's `redraws` allow (top and below apart). The middle and
// bottom take the cell drawn just before them as their fourth value.
V drawTop(Draws& d, const Grid& g, int reel, V redraws) {
    const V a = g.cell[0][reel - 1], b = g.cell[1][reel - 1], c = g.cell[2][reel - 1];
    return avoidingWild(d, redraws, splat(-1), [&](Draws& dd, V active) {
        return three_Is_gaiLv(dd, a, b, c, active) + 1;
    });
}

V drawBelow(Draws& d, const Grid& g, int reel, V above, V redraws) {
    const V a = g.cell[0][reel - 1], b = g.cell[1][reel - 1], c = g.cell[2][reel - 1];
    return avoidingWild(d, redraws, splat(-1), [&](Draws& dd, V active) {
        return four_Is_gaiLv(dd, a, b, c, above, active) + 1;
    });
}

constexpr Table16 kReel1 = [] {
    Table16 t{};
    for (int i = 0; i < slot::SYMBOL_COUNT; ++i) t.v[i] = slot::REEL1_SYMBOLS[i];
    return t;
}();

// lastGaiLv1 .. lastGaiLv5, each at its reel's outcome position of the strip build.
void drawGrid(Draws& d, Grid& g, int item) {
    const V noRedraw = V{};
    int pending = 0;
    auto toOutcome = [&](int reel) {
        d.skip(pending + slot::OUTCOME_POSITION[reel]);
        pending = slot::STRIP_LENGTH[reel] - slot::OUTCOME_POSITION[reel];
    };

    toOutcome(1);
    const V drawnEntry = 8 + (V)(d.nextAll() % 5u);
    for (int row = 0; row < slot::ROWS; ++row) {
        const V i = (V)(d.nextAll() % 13u);
        g.cell[row][1] = i == slot::REEL1_DRAWN_ENTRY ? drawnEntry : lookup(kReel1, i);
    }

    toOutcome(2);
    g.cell[0][2] = drawTop(d, g, 2, splat(1));
    g.cell[1][2] = drawBelow(d, g, 2, g.cell[0][2], splat(1));
    g.cell[2][2] = drawBelow(d, g, 2, g.cell[1][2], splat(1));

    toOutcome(3);
    const V wildOnLeft =
        (g.cell[0][2] == kWild) | (g.cell[1][2] == kWild) | (g.cell[2][2] == kWild);
    V top = drawTop(d, g, 3, wildOnLeft & 1);
    top = (wildOnLeft & (top == kWild)) ? splat(6) : top;
    g.cell[0][3] = top;
    // Item 1 forces the middle after its draws, before the bottom's.
    const V middle = drawBelow(d, g, 3, top, wildOnLeft & 2);
    g.cell[1][3] = item == 1 ? splat(kWild) : middle;
    g.cell[2][3] = drawBelow(d, g, 3, g.cell[1][3], wildOnLeft & 2);

    for (int reel = 4; reel <= 5; ++reel) {
        toOutcome(reel);
        g.cell[0][reel] = drawTop(d, g, reel, noRedraw);
        g.cell[1][reel] = drawBelow(d, g, reel, g.cell[0][reel], noRedraw);
        g.cell[2][reel] = drawBelow(d, g, reel, g.cell[1][reel], noRedraw);
        if (reel == 4 && item == 2) g.cell[1][4] = splat(kWild);
        if (reel == 4 && item == 3) {
            const V topSide = (d.nextAll() & 1) == 0;
            g.cell[0][4] = topSide ? splat(kWild) : g.cell[0][4];
            g.cell[2][4] = topSide ? g.cell[2][4] : splat(kWild);
        }
        if (reel == 5 && item == 4) g.cell[1][5] = splat(kWild);
    }
}

// kThrough[c][r]: the lines (bit L - 1) that take row r on reel c.
struct LinesThrough {
    uint32_t lines[slot::REELS + 1][slot::ROWS];
};
constexpr LinesThrough kThrough = [] {
    LinesThrough t{};
    for (int line = 0; line < slot::LINE_COUNT; ++line)
        for (int reel = 1; reel <= slot::REELS; ++reel)
            t.lines[reel][slot::PAY_LINES[line][reel - 1]] |= 1u << line;
    return t;
}();

// The lines in at least three of the five sets, counted bit by bit.
V inThreeOf(const V (&sets)[slot::REELS + 1]) {
    V ones{}, twos{}, fours{};
#pragma GCC unroll 5
    for (int reel = 1; reel <= slot::REELS; ++reel) {
        const V carry = ones & sets[reel];
        ones ^= sets[reel];
        fours |= twos & carry;
        twos ^= carry;
    }
    return fours | (twos & ones);
}

// line0_n_win over all twenty lines as bit sets, cell by cell as the rules read them: the
// lines that set the jackpot, the reward, and those whose first two cells start a win.
void evaluate(const Grid& g, V& jackpotLines, V& rewardLines, V& startLines) {
    V jackpotOn[slot::REELS + 1] = {}, rewardOn[slot::REELS + 1] = {};
#pragma GCC unroll 5
    for (int reel = 1; reel <= slot::REELS; ++reel)
#pragma GCC unroll 3
        for (int row = 0; row < slot::ROWS; ++row) {
            const V through = splat(static_cast<int32_t>(kThrough.lines[reel][row]));
            jackpotOn[reel] |= through & (g.cell[row][reel] == slot::SYMBOL_JACKPOT);
            rewardOn[reel] |= through & (g.cell[row][reel] == slot::SYMBOL_REWARD);
        }
    jackpotLines = jackpotOn[3] & ((jackpotOn[1] & jackpotOn[2]) | (jackpotOn[2] & jackpotOn[4]) |
                                   (jackpotOn[4] & jackpotOn[5]));
    rewardLines = inThreeOf(rewardOn);
    startLines = V{};
#pragma GCC unroll 3
    for (int row1 = 0; row1 < slot::ROWS; ++row1) {
        const V s1 = g.cell[row1][1];
        const V plain = (s1 != slot::SYMBOL_JACKPOT) & (s1 != slot::SYMBOL_REWARD);
#pragma GCC unroll 3
        for (int row2 = 0; row2 < slot::ROWS; ++row2) {
            const V s2 = g.cell[row2][2];
            const V through =
                splat(static_cast<int32_t>(kThrough.lines[1][row1] & kThrough.lines[2][row2]));
            startLines |= through & plain & ((s2 == s1) | (s2 == kWild));
        }
    }
}

// The lines whose run reaches reels 3, 4 and 5 (reach[c], bit L - 1), each within the one
// before: a run goes on while its symbol is the line's first, the one before it or the wild.
// Counted as bit sets cell by cell, as the flags are, rather than line by line: a cell is
// compared once with each cell its lines can hold before it.
void runsReaching(const Grid& g, V (&reach)[slot::REELS + 1]) {
    V before = splat(-1);
#pragma GCC unroll 3
    for (int reel = 3; reel <= slot::REELS; ++reel) {
        V on{};
#pragma GCC unroll 3
        for (int row = 0; row < slot::ROWS; ++row) {
            const V cell = g.cell[row][reel];
            const uint32_t through = kThrough.lines[reel][row];
            V lines = (cell == kWild) & static_cast<int32_t>(through);
#pragma GCC unroll 3
            for (int other = 0; other < slot::ROWS; ++other) {
                const uint32_t first = through & kThrough.lines[1][other];
                const uint32_t previous = through & kThrough.lines[reel - 1][other];
                if (first != 0) lines |= (cell == g.cell[other][1]) & static_cast<int32_t>(first);
                if (previous != 0)
                    lines |= (cell == g.cell[other][reel - 1]) & static_cast<int32_t>(previous);
            }
            on |= lines;
        }
        before &= on;
        reach[reel] = before;
    }
}

}  // namespace

[[gnu::flatten]] void summariseLanes(const uint32_t* seeds, int item, LineSummary* out) {
    Draws d;
    for (int i = 0; i < LANES; ++i) d.seed[i] = seeds[i];
    Grid g;
    drawGrid(d, g, item);
    V jackpotLines, rewardLines, startLines, reach[slot::REELS + 1];
    evaluate(g, jackpotLines, rewardLines, startLines);
    runsReaching(g, reach);
    // Lane by lane, only the lines that start a win (a spin has a few): their pay is the table's
    // entry for the run's length and the line's first symbol, and some runs pay nothing.
    for (int i = 0; i < LANES; ++i) {
        LineSummary& s = out[i];
        s = LineSummary{};
        s.jackpotLines = static_cast<uint32_t>(jackpotLines[i]);
        s.rewardLines = static_cast<uint32_t>(rewardLines[i]);
        const uint32_t r3 = static_cast<uint32_t>(reach[3][i]);
        const uint32_t r4 = static_cast<uint32_t>(reach[4][i]);
        const uint32_t r5 = static_cast<uint32_t>(reach[5][i]);
        for (uint32_t w = static_cast<uint32_t>(startLines[i]); w != 0; w &= w - 1) {
            const int line = __builtin_ctz(w);
            const int run =
                2 + static_cast<int>((r3 >> line & 1) + (r4 >> line & 1) + (r5 >> line & 1));
            const int symbol = g.cell[slot::PAY_LINES[line][0]][1][i];
            const int multiplier = slot::PAY_TABLE[run][symbol];
            if (multiplier == 0) continue;
            s.winningLines |= 1u << line;
            s.multiplier[line] = static_cast<uint16_t>(multiplier);
        }
    }
}

}  // namespace slotsim
