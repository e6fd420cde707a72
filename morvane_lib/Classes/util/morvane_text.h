// Text encodings and small string helpers of the library.
//
// The library keeps its own texts as UTF-8 or GBK (code page 936) bytes and converts through a
// wide string (32-bit code units; the decoders only produce values up to U+FFFF) whenever text
// crosses to the platform, the log or a URL. Every function takes its input by value, returns
// a new string and keeps no state. Malformed input never fails: each bad sequence becomes "?".
#pragma once

#include <string>
#include <vector>

static_assert(sizeof(wchar_t) == 4, "the library's wide strings are 32-bit code units");

std::wstring zq_utf8_to_wchar(std::string text);
std::string zq_wchar_to_utf8(std::wstring wide);
std::wstring zq_gbk_to_wchar(std::string text);
std::string zq_wchar_to_gbk(std::wstring wide);
std::string zq_utf8_to_gbk(std::string text);
std::string zq_gbk_to_utf8(std::string text);

// Percent-encoded UTF-8: letters, digits and ! $ ' ( ) * - . _ stay, everything else becomes
// %XX per UTF-8 byte (upper-case hex). Units above U+FFFF are not expected.
std::string zq_wchar_to_url_utf8(std::wstring wide);
std::string zq_gbk_to_url_utf8(std::string text);

// Replaces every occurrence of `from` by `to`, searching on after each inserted text, so the
// replacement is never searched again. An empty `from` leaves the text as it is.
std::string zq_string_replace(std::string text, std::string from, std::string to);
std::string zq_string_replace_all(std::string text, std::string from, std::string to);
// The wide form takes `from` and `to` as GBK bytes.
std::wstring zq_string_replace_all(std::wstring text, std::string fromGbk, std::string toGbk);

// Appends the pieces of `text` between any of the characters of `separators` (empty pieces
// included) to `list` and returns the list's size; a text without separators is appended
// whole and the result is 1.
int zq_string_split(std::string text, std::string separators, std::vector<std::string>& list);
