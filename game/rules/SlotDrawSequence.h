// DrawSequence: a ZqGenerator seen as one sequence of values, for the strip build's many draws.
//
// The generator keeps its last 31 values in a ring with two positions. The strip build makes
// some 230 draws a spin, and through the ring each draw wraps two positions and, as the grid
// writes between the draws might alias them, stores and reloads them. Here the values lie
// oldest first in a local buffer, x[n] = x[n - 31] + x[n - 3]: a draw appends one value, a
// run of draws nobody reads is a loop of a fixed length, and the buffer's end is one index
// that stays in a register once the rules are inlined. The last 31 values go back into the
// generator's ring when the sequence ends, so the generator goes on exactly as if it had
// made every draw itself.
//
// A seed's first words can also be taken from a table (SeededAhead): the generator seeded
// with s and stepped k times holds 31 words that are each a * s + b (mod 2^32), since the
// seeding congruence and the generator's sums are both affine in s. That makes 31
// independent multiplications of the seeding's chain of 30 and the k steps after it.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "ZqGenerator.h"

namespace slot {

// The words of any seed after `steps` draws, oldest first: word j is a[j] * seed + b[j].
struct SeededAhead {
    static constexpr int kWords = ZqGenerator::kWords;
    uint32_t a[kWords], b[kWords];
    int front;  // the ring position of the oldest word

    static constexpr SeededAhead after(int steps) {
        uint32_t ringA[kWords] = {1}, ringB[kWords] = {0};
        for (int i = 1; i < kWords; ++i) {
            ringA[i] = ringA[i - 1] * ZqGenerator::kSeedMultiplier;
            ringB[i] = ringB[i - 1] * ZqGenerator::kSeedMultiplier + ZqGenerator::kSeedIncrement;
        }
        ZqGenerator positions;
        for (int k = 0; k < steps; ++k) {
            ringA[positions.front] += ringA[positions.rear];
            ringB[positions.front] += ringB[positions.rear];
            positions.next();
        }
        SeededAhead t{};
        for (int j = 0; j < kWords; ++j) {
            t.a[j] = ringA[(positions.front + j) % kWords];
            t.b[j] = ringB[(positions.front + j) % kWords];
        }
        t.front = positions.front;
        return t;
    }
};

// Capacity: values held before the last 31 move back to the start of the buffer. A spin
// makes fewer than 512 - 62 draws, so the move is a safeguard there, not a cost.
template <int Capacity = 512>
class DrawSequence {
    static constexpr int kWords = ZqGenerator::kWords;
    // The last 31 values and their copy, when the sequence goes back into the ring.
    static_assert(Capacity >= 2 * kWords);

public:
    // The generator as it stands; its rear 3 words before its front, as seeding puts it.
    explicit DrawSequence(ZqGenerator& gen) : gen_(gen), front_(gen.front) {
        assert(gen.rear == ringAt(gen.front + kWords - 3));
        for (int j = 0; j < kWords; ++j) values_[j] = gen.state[ringAt(front_ + j)];
    }
    // The generator seeded with `seed` and stepped as often as `ahead` was made for.
    DrawSequence(ZqGenerator& gen, uint32_t seed, const SeededAhead& ahead)
        : gen_(gen), front_(ahead.front) {
#pragma GCC unroll 31
        for (int j = 0; j < kWords; ++j) values_[j] = ahead.a[j] * seed + ahead.b[j];
    }
    DrawSequence(const DrawSequence&) = delete;
    DrawSequence& operator=(const DrawSequence&) = delete;
    ~DrawSequence() {
        // The last 31 values twice in a row: the ring, which starts anywhere among them, is
        // then one run of them, copied without a wrap.
        if (end_ + kWords > Capacity) compact();
        uint32_t* const last = values_ + end_ - kWords;
        std::copy(last, last + kWords, last + kWords);
        const int front = (front_ + end_ - kWords) % kWords;
        std::copy(last + (kWords - front), last + (2 * kWords - front), gen_.state);
        gen_.front = front;
        gen_.rear = ringAt(front + kWords - 3);
    }

    // ZqGenerator::next.
    uint32_t next() {
        if (end_ == Capacity) compact();
        const uint32_t s = values_[end_ - kWords] + values_[end_ - 3];
        values_[end_++] = s;
        return s >> 1;
    }

    // `n` draws whose values nobody reads, exactly as n calls of next().
    void skip(int n) {
        while (n > Capacity - end_) {
            const int run = Capacity - end_;
            append(run);
            n -= run;
            compact();
        }
        append(n);
    }

private:
    static constexpr int ringAt(int k) {
        return k >= kWords ? k - kWords : k;
    }

    // `n` values, with room for them. The last three sums stay in registers, each where the
    // value three later reads it, so that only the 31-value-old one comes from memory.
    void append(int n) {
        uint32_t* p = values_ + end_;
        uint32_t a = p[-3], b = p[-2], c = p[-1];
        int left = n;
        for (; left >= 3; left -= 3, p += 3) {
            a += p[-kWords];
            p[0] = a;
            b += p[1 - kWords];
            p[1] = b;
            c += p[2 - kWords];
            p[2] = c;
        }
        if (left >= 1) p[0] = a + p[-kWords];
        if (left == 2) p[1] = b + p[1 - kWords];
        end_ += n;
    }

    void compact() {
        front_ = (front_ + end_ - kWords) % kWords;
        std::copy(values_ + end_ - kWords, values_ + end_, values_);
        end_ = kWords;
    }

    ZqGenerator& gen_;
    int front_;  // the ring position of values_[0]
    int end_ = kWords;
    uint32_t values_[Capacity];
};

}  // namespace slot
