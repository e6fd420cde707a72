// The portable float text conversions, on the C library's printf and strtod.
#include "engine/base/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace engine::portable {

namespace {

double readBack(const char* text, double) {
    return std::strtod(text, nullptr);
}
float readBack(const char* text, float) {
    return std::strtof(text, nullptr);
}

std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <class T>
std::to_chars_result shortest(char* first, char* last, T value) {
    if (std::isnan(value)) return put(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return put(first, last, value < 0 ? "-inf" : "inf");
    const std::string sign = std::signbit(value) ? "-" : "";
    const T magnitude = std::fabs(value);
    // The fewest significant digits that read back to the value, in printf's %e form.
    char sci[48];
    int digits = 1;
    for (; digits < std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(magnitude));
        if (readBack(sci, T()) == magnitude) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(magnitude));
    const char* e = std::strchr(sci, 'e');
    const int exponent = std::atoi(e + 1);
    std::string mantissa;  // the significant digits without the point
    for (const char* c = sci; c < e; ++c)
        if (*c != '.') mantissa += *c;
    std::string fixed;
    if (exponent >= digits - 1) {
        // An integer: the standard writes its exact value, not the digits padded with zeros.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        fixed = whole;
    } else if (exponent >= 0) {
        fixed = mantissa.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                mantissa.substr(static_cast<size_t>(exponent) + 1);
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    }
    const std::string scientific(sci);
    return put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
    // The standard form: an optional '-', then digits with an optional point and exponent, or
    // inf, infinity or nan (with an optional parenthesised tail). No blanks, '+' or hex prefix.
    const char* p = first;
    if (p < last && *p == '-') ++p;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    const auto startsWith = [&](const char* at, const char* word) {
        for (; *word; ++word, ++at)
            if (at >= last || lower(*at) != *word) return false;
        return true;
    };
    const char* end = p;
    if (startsWith(p, "inf")) {
        end = p + (startsWith(p, "infinity") ? 8 : 3);
    } else if (startsWith(p, "nan")) {
        end = p + 3;
        if (end < last && *end == '(') {
            const char* q = end + 1;
            while (q < last &&
                   (isDigit(*q) || lower(*q) != *q || (*q >= 'a' && *q <= 'z') || *q == '_'))
                ++q;
            if (q < last && *q == ')') end = q + 1;
        }
    } else {
        bool anyDigit = false;
        while (end < last && isDigit(*end)) ++end, anyDigit = true;
        if (end < last && *end == '.') {
            ++end;
            while (end < last && isDigit(*end)) ++end, anyDigit = true;
        }
        if (!anyDigit) return {first, std::errc::invalid_argument};
        if (end < last && (*end == 'e' || *end == 'E')) {
            const char* q = end + 1;
            if (q < last && (*q == '+' || *q == '-')) ++q;
            if (q < last && isDigit(*q)) {
                while (q < last && isDigit(*q)) ++q;
                end = q;
            }
        }
    }
    const std::string text(first, end);
    errno = 0;
    const T parsed = readBack(text.c_str(), T());
    // strtod reports ERANGE for results that overflow and for those that underflow to zero
    // or to a subnormal; the standard calls the first two out of range and keeps subnormals.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
        return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, double value) {
    return shortest(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, float value) {
    return shortest(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}

}  // namespace engine::portable
