// Text encodings and string helpers. The GBK tables are generated at build time from the
// system's CP936 converter (tools/gbkgen); see morvane_text.h for the conversions' rules.
#include "morvane_text.h"

#include <cstdint>
#include <string_view>

// Two parts: 126 x 190 Unicode values of the two-byte codes, then one GBK code per 16-bit
// Unicode value. 0 marks "no mapping" in both parts.
extern const uint16_t __zq_gbk_table[126 * 190 + 65536];

namespace {

// Length of the first part, 23940, and so the index at which the entry for Unicode value 0 stands.
constexpr int kGbkForward = 126 * 190;

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Picks the shortest form for the value: 0x20AC takes three bytes, E2 82 AC. It does not check its
// input; zq_wchar_to_utf8 keeps surrogates and values above 0x10FFFF away from it.
void appendUtf8(std::string& out, uint32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | u >> 6);
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | u >> 12);
        out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | u >> 18);
        out += static_cast<char>(0x80 | (u >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

}  // namespace

std::wstring zq_utf8_to_wchar(std::string text) {
    std::wstring out;
    // Enough for any input, as each wide character uses up at least one byte.
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<wchar_t>(lead);
            i += 1;
        } else if ((lead & 0xE0) == 0xC0) {
            if (i + 1 < n && isContinuation(static_cast<unsigned char>(text[i + 1]))) {
                const auto b1 = static_cast<unsigned char>(text[i + 1]);
                // The mask drops the marker bits of the lead: C3 A9 gives 0xC0 | 0x29 = 0xE9.
                out += static_cast<wchar_t>(((lead << 6) & 0x7FF) | (b1 & 0x3F));
                i += 2;
            } else {
                // Only the lead is skipped, so the byte after it is read afresh: C3 41 gives "?A".
                out += L'?';
                i += 1;
            }
        } else if ((lead & 0xF0) == 0xE0) {
            if (i + 1 >= n || !isContinuation(static_cast<unsigned char>(text[i + 1]))) {
                out += L'?';
                i += 1;
            } else if (i + 2 >= n || !isContinuation(static_cast<unsigned char>(text[i + 2]))) {
                // The valid first two bytes share one "?", and the third is read afresh: E2 82 41
                // gives "?A".
                out += L'?';
                i += 2;
            } else {
                const auto b1 = static_cast<unsigned char>(text[i + 1]);
                const auto b2 = static_cast<unsigned char>(text[i + 2]);
                const uint32_t u = (lead & 0x0Fu) << 12 | (b1 & 0x3Fu) << 6 | (b2 & 0x3Fu);
                // Surrogate values are not characters in UTF-8; replacing them here means the
                // result holds none.
                out += (u >= 0xD800 && u <= 0xDFFF) ? L'?' : static_cast<wchar_t>(u);
                i += 3;
            }
        } else {
            // A stray continuation byte, or a four-byte (or longer) lead: one "?" each; the
            // continuation bytes of a four-byte sequence each give their own "?".
            out += L'?';
            i += 1;
        }
    }
    return out;
}

std::string zq_wchar_to_utf8(std::wstring wide) {
    std::string out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        const auto u = static_cast<uint32_t>(wide[i]);
        // Handles both widths of wchar_t: a 32-bit unit above 0xFFFF is encoded directly, while
        // 16-bit units arrive as surrogate pairs and are joined below.
        if (u < 0xD800 || (u > 0xDFFF && u <= 0x10FFFF)) {
            appendUtf8(out, u);
        } else if (u <= 0xDBFF && i + 1 < wide.size() &&
                   static_cast<uint32_t>(wide[i + 1]) >= 0xDC00 &&
                   static_cast<uint32_t>(wide[i + 1]) <= 0xDFFF) {
            const auto low = static_cast<uint32_t>(wide[i + 1]);
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            // Steps over the low half, which would otherwise be reported as a lone surrogate.
            ++i;
        } else {
            // A lone surrogate, or a unit beyond Unicode.
            out += "\xEF\xBF\xBD";
        }
    }
    return out;
}

std::wstring zq_gbk_to_wchar(std::string text) {
    std::wstring out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<wchar_t>(lead);
            i += 1;
        } else if (lead == 0x80) {
            out += L'\x20AC';
            i += 1;
        } else if (lead == 0xFF) {
            out += L'\xF8F5';
            i += 1;
        } else {
            // -1 marks a lead at the very end of the text; it fails the range test below and gives
            // "?".
            const int trail = i + 1 < n ? static_cast<unsigned char>(text[i + 1]) : -1;
            uint16_t u = 0;
            if (trail >= 0x40 && trail != 0x7F && trail != 0xFF) {
                // A row holds 190 trails, 0x40 to 0xFE without 0x7F, hence one less from 0x80 up.
                // B2 E2 gives 49 * 190 + 162 - 1 = 9471.
                u = __zq_gbk_table[(lead - 0x81) * 190 + (trail - 0x40) - (trail >= 0x80)];
            }
            // An unassigned code reads as "?" too rather than as a NUL in the middle of text.
            out += u ? static_cast<wchar_t>(u) : L'?';
            // The second byte is consumed even when it is no valid trail, so such a pair gives a
            // single "?".
            i += trail >= 0 ? 2 : 1;
        }
    }
    return out;
}

std::string zq_wchar_to_gbk(std::wstring wide) {
    std::string out;
    out.reserve(wide.size() * 2);
    for (wchar_t w : wide) {
        const auto u = static_cast<uint32_t>(w);
        // The table covers 16-bit values only; the test keeps larger ones from indexing past its
        // end.
        const uint16_t code = u <= 0xFFFF ? __zq_gbk_table[kGbkForward + u] : 0;
        if (code == 0) {
            out += '?';
        } else if (code > 0x80 && code != 0xFF) {
            // 0x80 and 0xFF are single-byte codes like ASCII; the others above 0x80 are a pair,
            // lead byte first.
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else {
            out += static_cast<char>(code);
        }
    }
    return out;
}

// Goes through wide text, so losses add up: a character without a GBK code becomes "?", and a
// four-byte UTF-8 sequence becomes four of them.
std::string zq_utf8_to_gbk(std::string text) {
    return zq_wchar_to_gbk(zq_utf8_to_wchar(std::move(text)));
}

std::string zq_gbk_to_utf8(std::string text) {
    return zq_wchar_to_utf8(zq_gbk_to_wchar(std::move(text)));
}

std::string zq_wchar_to_url_utf8(std::wstring wide) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Kept beside letters and digits. Separators such as "/", "&", "=" and "%" are missing here
    // and get escaped, so pass a single component of a URL, not a whole one.
    static constexpr std::string_view kKept = "!$'()*-._";
    std::string out;
    auto percent = [&out](uint32_t byte) {
        out += '%';
        out += kHex[byte >> 4 & 0xF];
        out += kHex[byte & 0xF];
    };
    for (wchar_t w : wide) {
        const auto u = static_cast<uint32_t>(w);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            (u < 0x80 && kKept.find(static_cast<char>(u)) != std::string_view::npos)) {
            out += static_cast<char>(u);
        } else if (u < 0x80) {
            percent(u);
        } else if (u < 0x800) {
            percent(0xC0 | u >> 6);
            percent(0x80 | (u & 0x3F));
        } else {
            // Only 16-bit units are expected here; wider ones keep their low 16 bits.
            percent(0xE0 | (u >> 12 & 0x0F));
            // The value 0x6D4B comes out as %E6%B5%8B.
            percent(0x80 | (u >> 6 & 0x3F));
            percent(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string zq_gbk_to_url_utf8(std::string text) {
    return zq_wchar_to_url_utf8(zq_gbk_to_wchar(std::move(text)));
}

namespace {

template <class S>
S replaceAll(S text, const S& from, const S& to) {
    // An empty pattern matches at every position, so the loop below would not end.
    if (from.empty()) return text;
    // The search resumes behind the inserted text, so a replacement containing the pattern is not
    // replaced again: "a" to "aa" turns "aba" into "aabaa".
    for (size_t pos = text.find(from); pos != S::npos; pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

}  // namespace

// Replaces every occurrence, not just the first, exactly like zq_string_replace_all.
std::string zq_string_replace(std::string text, std::string from, std::string to) {
    return replaceAll(std::move(text), from, to);
}

std::string zq_string_replace_all(std::string text, std::string from, std::string to) {
    return replaceAll(std::move(text), from, to);
}

// The patterns are converted to wide first, so matches fall on whole characters and not on halves
// of two-byte codes.
std::wstring zq_string_replace_all(std::wstring text, std::string fromGbk, std::string toGbk) {
    return replaceAll(std::move(text), zq_gbk_to_wchar(std::move(fromGbk)),
                      zq_gbk_to_wchar(std::move(toGbk)));
}

// Each character of separators splits on its own. Pieces are appended to list, and once a
// separator is found the returned count is the size of the whole list, earlier entries included.
int zq_string_split(std::string text, std::string separators, std::vector<std::string>& list) {
    // Text without a separator is one piece, whatever the list held before.
    if (text.find_first_of(separators) == std::string::npos) {
        list.push_back(std::move(text));
        return 1;
    }
    size_t start = 0;
    for (size_t pos = text.find_first_of(separators); pos != std::string::npos;
         pos = text.find_first_of(separators, start)) {
        // Neighbouring separators give an empty piece: "a,,b" split at "," yields "a", "" and "b".
        list.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    // The piece after the last separator is added even when empty, so "a," gives two pieces.
    list.push_back(text.substr(start));
    return static_cast<int>(list.size());
}
