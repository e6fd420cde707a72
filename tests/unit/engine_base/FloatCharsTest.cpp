// The portable float text conversions give the standard library's text, end and error for the
// same input: the browser build writes and reads settings, plists and session logs with them.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/base/FloatChars.h"

namespace {

template <class T>
std::string standardText(T value) {
    char buf[512];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : "error";
}

// Formats with the engine's writer through the same steps as standardText, so the two strings can
// be compared directly.
template <class T>
std::string portableText(T value) {
    char buf[512];
    const auto [end, ec] = engine::portable::toChars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : "error";
}

// Both readers on the same text: where they stop, what they report, and the value bit for bit.
template <class T>
void expectSameRead(const std::string& text) {
    // Both start from the same 7 because a failed read leaves its target alone: after "abc" each
    // must still hold 7, and a reader that zeroed it would be caught below.
    T standard = T(7), portable = T(7);
    const char* first = text.data();
    const char* last = first + text.size();
    const auto s = std::from_chars(first, last, standard);
    const auto p = engine::portable::fromChars(first, last, portable);
    EXPECT_EQ(s.ptr - first, p.ptr - first) << '"' << text << '"';
    EXPECT_EQ(static_cast<int>(s.ec), static_cast<int>(p.ec)) << '"' << text << '"';
    // Comparing bytes tells -0.0 from 0.0 and lets a NaN match itself, which == would not.
    EXPECT_EQ(0, std::memcmp(&standard, &portable, sizeof(T))) << '"' << text << '"';
}

template <class T>
void expectSame(T value) {
    const std::string text = standardText(value);
    // A mismatch here leaves only this helper, skipping the read-back; the caller carries on with
    // its next value.
    ASSERT_EQ(text, portableText(value));
    expectSameRead<T>(text);
}

TEST(FloatChars, WritesAsTheStandardDoesAtTheFormsEdges) {
    // Ties of fixed and scientific, exact integers beyond the shortest digits, subnormals.
    for (double v :
         {0.0, -0.0, 0.1, 1e-5, 1e-4, 1234500000.0, 1e22, 1e23, 1.2345678901234568e20,
          123456789012345678.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, -3.25,
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()})
        expectSame(v);
    // The float nearest 16777217000 is 16777217024. Eight digits would identify it, but both
    // integers take eleven characters, so the closer one, the exact value, is written.
    for (float v : {0.f, 0.1f, 1.f / 3, 16777217000.f, 1e-45f, 3.4028235e38f, -7.5e-3f})
        expectSame(v);
}

TEST(FloatChars, ReportsABufferTooSmall) {
    char buf[4];
    // "0.123" needs five characters, one more than the buffer holds.
    const auto [end, ec] = engine::portable::toChars(buf, buf + sizeof buf, 0.123);
    EXPECT_EQ(ec, std::errc::value_too_large);
    EXPECT_EQ(end, buf + sizeof buf);
}

TEST(FloatChars, ReadsAsTheStandardDoes) {
    for (const char* text :
         {"",       "-",         ".",       "+1",   " 1",        "abc",    "1e",          "1e+",
          "1.5xyz", "-.5",       "5.",      "0x10", "1e400",     "-1e400", "1e-400",      "4e-320",
          "inf",    "-Infinity", "infinit", "nan",  "nan(12ab)", "nan(",   "00012.50e-1", "1E5"}) {
        expectSameRead<double>(text);
        expectSameRead<float>(text);
    }
    // Beyond the largest float, about 3.4e38, yet an ordinary double, so the float reader has to
    // apply its own limit.
    expectSameRead<float>("1e39");
}

TEST(FloatChars, MatchesTheStandardOnRandomValues) {
    std::mt19937_64 random(20270102);
    std::uniform_real_distribution<double> gameRange(-1e5, 1e5);
    for (int i = 0; i < 50000; ++i) {
        // Raw bits spread over the whole exponent range, with subnormals and NaNs, but seldom land
        // between 1 and 1e5; gameRange fills that in.
        const uint64_t bits = random();
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        expectSame(d);
        const auto bits32 = static_cast<uint32_t>(random());
        float f = 0;
        std::memcpy(&f, &bits32, sizeof f);
        expectSame(f);
        expectSame(gameRange(random));
        expectSame(static_cast<float>(gameRange(random)));
        // Ends at the first bad round instead of repeating a failure up to 50000 times.
        if (HasFailure()) return;
    }
}

}  // namespace
