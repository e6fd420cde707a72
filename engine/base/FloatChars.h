// FloatChars: floats and doubles as the shortest text that reads back to the same value, and
// that text read back, with the results and the text of std::to_chars and std::from_chars
// (plain format). The engine's writers and readers of numbers go through engine::toChars and
// engine::fromChars. They are the standard functions where the C++ library has them; the
// browser's C++ library has them only for integers, so there the portable versions in
// engine::portable are used. Those are built everywhere, so that a native test holds them to
// the standard functions.
//
//   char buf[32];
//   const auto [end, ec] = engine::toChars(buf, buf + sizeof buf, 0.1f);  // "0.1"
//   double d = 0;
//   engine::fromChars(text.data(), text.data() + text.size(), d);
#pragma once

#include <charconv>

namespace engine {

namespace portable {

// The shortest round-trip text, in fixed or scientific notation, whichever is shorter (fixed
// on a tie), as std::to_chars(first, last, value) writes it; errc::value_too_large when it does
// not fit.
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);
// As std::from_chars(first, last, value) with chars_format::general: no leading blanks or '+';
// value is left alone on errc::invalid_argument and errc::result_out_of_range.
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);

}  // namespace portable

#ifdef __EMSCRIPTEN__
using portable::fromChars;
using portable::toChars;
#else
inline std::to_chars_result toChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
inline std::to_chars_result toChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
inline std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
inline std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#endif

}  // namespace engine
