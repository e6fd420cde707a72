// Two views of a ZqGenerator as one sequence of values, for the strip build's many draws.
//
// DrawSequence steps the generator. It keeps its last 31 values in a ring with two positions.
// The strip build makes some 230 draws a spin, and through the ring each draw wraps two
// positions and, as the grid writes between the draws might alias them, stores and reloads
// them. Here the values lie oldest first in a local buffer, x[n] = x[n - 31] + x[n - 3]: a draw
// appends one value, a run of draws nobody reads is a loop of a fixed length, and the buffer's
// end is one index that stays in a register once the rules are inlined. The last 31 values go
// back into the generator's ring when the sequence ends, so the generator goes on exactly as if
// it had made every draw itself.
//
// SeededDraws does not step at all, for a build that only wants the grid: every value of a
// freshly seeded sequence is a * seed + b (mod 2^32) with a and b from a table (SeedValues), so
// a spin that reads some 25 of its 230 values computes just those, and the 31 it leaves in the
// ring.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "ZqGenerator.h"

namespace slot {

// Every value of a seeded generator's sequence, as a table: after seeding with s the ring holds
// x[0..30] (oldest first) and draw k makes x[31 + k], where x[n] = a[n] * s + b[n] (mod 2^32),
// since the seeding congruence and the generator's sums are both affine in s. `Count` values
// cover draws 0 .. Count - 32 and the ring after any of them.
template <int Count>
struct SeedValues {
    static constexpr int kWords = ZqGenerator::kWords;
    static_assert(Count > kWords);
    // Seeding leaves the positions where a new generator has them.
    static constexpr int kSeededFront = ZqGenerator{}.front;
    uint32_t a[Count], b[Count];

    static constexpr SeedValues make() {
        uint32_t ringA[kWords] = {1}, ringB[kWords] = {0};
        for (int i = 1; i < kWords; ++i) {
            ringA[i] = ringA[i - 1] * ZqGenerator::kSeedMultiplier;
            ringB[i] = ringB[i - 1] * ZqGenerator::kSeedMultiplier + ZqGenerator::kSeedIncrement;
        }
        SeedValues t{};
        for (int j = 0; j < kWords; ++j) {
            t.a[j] = ringA[(kSeededFront + j) % kWords];
            t.b[j] = ringB[(kSeededFront + j) % kWords];
        }
        for (int n = kWords; n < Count; ++n) {
            t.a[n] = t.a[n - kWords] + t.a[n - 3];
            t.b[n] = t.b[n - kWords] + t.b[n - 3];
        }
        return t;
    }
};

// The draws of a generator seeded with `seed`, read from SeedValues instead of stepped: a
// draw is one multiplication, a run of draws nobody reads costs nothing. When it ends, the
// generator holds what seeding and stepping it as often would have left.
template <int Count>
class SeededDraws {
    static constexpr int kWords = ZqGenerator::kWords;

public:
    SeededDraws(ZqGenerator& gen, uint32_t seed, const SeedValues<Count>& values)
        : gen_(gen), seed_(seed), values_(values) {}
    SeededDraws(const SeededDraws&) = delete;
    SeededDraws& operator=(const SeededDraws&) = delete;
    ~SeededDraws() {
        // The ring after k draws holds x[k .. k + 30], the oldest at the seeded front + k.
        const int k = next_ - kWords;
        const int front = (SeedValues<Count>::kSeededFront + k) % kWords;
        for (int j = 0; j < kWords; ++j) gen_.state[(front + j) % kWords] = value(k + j);
        gen_.front = front;
        gen_.rear = (front + kWords - 3) % kWords;
    }

    // ZqGenerator::next.
    uint32_t next() { return value(next_++) >> 1; }
    // `n` draws whose values nobody reads, exactly as n calls of next().
    void skip(int n) { next_ += n; }

private:
    uint32_t value(int n) const {
        assert(n >= 0 && n < Count && "more draws than the table holds");
        return values_.a[n] * seed_ + values_.b[n];
    }

    ZqGenerator& gen_;
    uint32_t seed_;
    const SeedValues<Count>& values_;
    int next_ = kWords;  // the index of the value the next draw makes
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
    static constexpr int ringAt(int k) { return k >= kWords ? k - kWords : k; }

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
