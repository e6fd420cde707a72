// UTF-8, wide, GBK and URL conversions, replace and split.
#include <gtest/gtest.h>

#include "morvane_text.h"

namespace {

// Feeds fixed byte and wide strings through the text conversions, then through replace and split,
// and compares whole results. Most tests walk a table of cases, so a new edge case is one more
// row, and a row's name, where it has one, is printed on failure. The tests share no state and can
// run in any order. Rows that put a code point above U+FFFF into one wchar_t need a wchar_t of 32
// bits; a 16-bit one would cut 0x1F600 to 0xF600.
TEST(Utf8ToWide, DecodesAndMarksBadSequences) {
    struct Case {
        const char* name;
        std::string in;
        std::wstring out;
    };
    // How many bytes a fault uses up decides what follows the '?'. A bad second byte is read
    // again, so E4 41 42 gives "?AB", but a bad third byte takes the lead and second byte with it,
    // so E4 B8 41 gives "?A". Four-byte sequences are not decoded: each of the four bytes gives
    // its own '?'. Literals break after an escape because a following hex digit, such as the b
    // after \x80, would be read as part of it.
    const Case cases[] = {
        {"ascii", "abc", L"abc"},
        {"two bytes", "\xC3\xA9", L"\u00E9"},
        {"three bytes", "\xE4\xB8\xAD", L"\u4E2D"},
        {"lone continuation",
         "a\x80"
         "b",
         L"a?b"},
        {"two-byte lead without continuation",
         "\xC3"
         "A",
         L"?A"},
        {"two-byte lead at the end", "\xC3", L"?"},
        {"three-byte lead, bad second byte",
         "\xE4"
         "AB",
         L"?AB"},
        {"three-byte lead, bad third byte uses two",
         "\xE4\xB8"
         "A",
         L"?A"},
        {"three-byte lead cut at the end", "\xE4\xB8", L"?"},
        {"encoded surrogate uses all three",
         "\xED\xA0\x80"
         "x",
         L"?x"},
        {"four-byte sequence",
         "\xF0\x9F\x98\x80"
         "z",
         L"????z"},
        {"byte 0xFF", "\xFF", L"?"},
    };
    for (const Case& c : cases) EXPECT_EQ(zq_utf8_to_wchar(c.in), c.out) << c.name;
}

TEST(WideToUtf8, EncodesAndPairsSurrogates) {
    struct Case {
        const char* name;
        std::wstring in;
        std::string out;
    };
    // The pair D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600 and must give the same four
    // bytes as that code point held in one wchar_t. An unpaired half becomes U+FFFD (EF BF BD),
    // not '?', and the character after it is kept.
    const Case cases[] = {
        {"ascii", L"ab", "ab"},
        {"two bytes", L"\u00E9", "\xC3\xA9"},
        {"three bytes", L"\u4E2D\uFFFF", "\xE4\xB8\xAD\xEF\xBF\xBF"},
        {"surrogate pair", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
        {"lone high", std::wstring{wchar_t(0xD83D), L'a'},
         "\xEF\xBF\xBD"
         "a"},
        {"lone low", std::wstring{wchar_t(0xDE00)}, "\xEF\xBF\xBD"},
        {"code point above U+FFFF", std::wstring{wchar_t(0x1F600)}, "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(zq_wchar_to_utf8(c.in), c.out) << c.name;
}

TEST(Gbk, DecodesTwoByteCodesAndTheSingleByteSpecials) {
    struct Case {
        const char* name;
        std::string in;
        std::wstring out;
    };
    // Trail bytes skip 0x7F, so 81 7E and 81 80 are neighbours in the table. Unlike the UTF-8
    // decoder, this one uses up a bad trail together with its lead: D6 30 61 gives "?a", and the
    // '0' is lost.
    const Case cases[] = {
        {"ascii", "Az", L"Az"},
        {"two Chinese characters", "\xD6\xD0\xCE\xC4", L"\u4E2D\u6587"},
        {"first trail", "\x81\x40", L"\u4E02"},
        {"last trail below 0x7F", "\x81\x7E", L"\u4E8A"},
        {"first trail above 0x7F", "\x81\x80", L"\u4E90"},
        {"ideographic full stop", "\xA1\xA3", L"\u3002"},
        {"euro byte", "\x80", L"\u20AC"},
        {"byte 0xFF", "\xFF", L"\uF8F5"},
        {"lead at the end", "a\xD6", L"a?"},
        {"trail 0x7F uses both bytes",
         "\xD6\x7F"
         "a",
         L"?a"},
        {"trail below 0x40 uses both bytes",
         "\xD6\x30"
         "a",
         L"?a"},
        {"trail 0xFF uses both bytes",
         "\xD6\xFF"
         "a",
         L"?a"},
    };
    for (const Case& c : cases) EXPECT_EQ(zq_gbk_to_wchar(c.in), c.out) << c.name;
}

TEST(Gbk, EncodesThroughTheReverseTable) {
    struct Case {
        const char* name;
        std::wstring in;
        std::string out;
    };
    // U+0080 has no code even though the byte 0x80 is in use, because that byte belongs to the
    // euro sign. Each character without a code costs one '?', and the text after it goes on.
    const Case cases[] = {
        {"ascii", L"Az", "Az"},
        {"Chinese", L"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
        {"euro sign is one byte", L"\u20AC", "\x80"},
        {"U+F8F5 is the byte 0xFF", L"\uF8F5", "\xFF"},
        {"no code", L"\u0080\u00C0\u00A9x", "???x"},
        {"beyond U+FFFF", std::wstring{wchar_t(0x1F600)}, "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(zq_wchar_to_gbk(c.in), c.out) << c.name;
}

// Every two-byte code the tables assign reads back as the same bytes (the tables are
// generated, so a fault in the generator's index arithmetic shows here).
TEST(Gbk, AssignedTwoByteCodesRoundTrip) {
    int assigned = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            const std::wstring wide = zq_gbk_to_wchar(code);
            ASSERT_EQ(wide.size(), 1u);
            // The question mark itself is a one-byte code, so here it can only mean that the pair
            // is unassigned.
            if (wide == L"?") continue;
            ++assigned;
            EXPECT_EQ(zq_wchar_to_gbk(wide), code) << std::hex << lead << " " << trail;
        }
    }
    // Guards against an empty pass: if every code decoded to '?', the loop would check nothing. It
    // tries 126 leads with 190 trails, 23,940 codes in all.
    EXPECT_GT(assigned, 21000);
}

TEST(Gbk, ComposesWithUtf8) {
    EXPECT_EQ(zq_gbk_to_utf8("\xD6\xD0"
                             "a"),
              "\xE4\xB8\xAD"
              "a");
    EXPECT_EQ(zq_utf8_to_gbk("\xE4\xB8\xAD"
                             "a"),
              "\xD6\xD0"
              "a");
}

TEST(Url, PercentEncodesUtf8Bytes) {
    struct Case {
        std::wstring in;
        std::string out;
    };
    // A space becomes %20, not '+', and '~' is escaped while the other marks in the fourth row
    // stay. Hex digits are upper case.
    const Case cases[] = {
        {L"a b/c", "a%20b%2Fc"},        {L"\u00E9", "%C3%A9"},
        {L"\u4E2D", "%E4%B8%AD"},       {L"AZaz09!$'()*-._", "AZaz09!$'()*-._"},
        {L"&=+~\n", "%26%3D%2B%7E%0A"},
    };
    for (const Case& c : cases) EXPECT_EQ(zq_wchar_to_url_utf8(c.in), c.out);
    // GBK input is turned into UTF-8 before it is escaped, so D6 D0 gives %E4%B8%AD and not
    // %D6%D0.
    EXPECT_EQ(zq_gbk_to_url_utf8("\xD6\xD0 x"), "%E4%B8%AD%20x");
}

TEST(StringReplace, NeverSearchesTheInsertedText) {
    struct Case {
        std::string text, from, to, out;
    };
    // In "aaa" each a is doubled once, giving six; searching the result again would never end. In
    // "abab" the two inserted "ba" form a new "ab" where they meet, and it must stay.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"abcabc", "bc", "", "aa"}, {"x", "y", "z", "x"},
        {"abab", "ab", "ba", "baba"}, {"abc", "", "x", "abc"},  // an empty pattern would never end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zq_string_replace(c.text, c.from, c.to), c.out);
        EXPECT_EQ(zq_string_replace_all(c.text, c.from, c.to), c.out);
    }
    // The wide overload takes its pattern and replacement as GBK bytes: D6 D0 matches U+4E2D.
    EXPECT_EQ(zq_string_replace_all(std::wstring(L"\u4E2D-\u4E2D"), "\xD6\xD0", "a"), L"a-a");
}

TEST(StringSplit, KeepsEmptyPieces) {
    struct Case {
        std::string text, separators;
        std::vector<std::string> pieces;
    };
    // The separators are a set of characters, not one string: ",;" splits "a;b" at the semicolon
    // alone. With n separators in the text there are n + 1 pieces, so a trailing one adds an empty
    // piece and empty text is one empty piece.
    const Case cases[] = {
        {"a,b,,c", ",", {"a", "b", "", "c"}},
        {"a;b", ",;", {"a", "b"}},
        {"abc,", ",", {"abc", ""}},
        {"abc", ",", {"abc"}},
        {"", ",", {""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> list;
        EXPECT_EQ(zq_string_split(c.text, c.separators, list), static_cast<int>(c.pieces.size()));
        EXPECT_EQ(list, c.pieces) << c.text;
    }
    // Pieces are appended: the count is the list's size, except that text without a
    // separator counts as the one piece it is.
    std::vector<std::string> list{"x"};
    // The list already holds "x", so adding "a" and "b" returns 3, not 2. The next call returns 1
    // although the list then holds 4, so a caller with a filled list can't take the result as its
    // size.
    EXPECT_EQ(zq_string_split("a,b", ",", list), 3);
    EXPECT_EQ(zq_string_split("abc", ",", list), 1);
    EXPECT_EQ(list, (std::vector<std::string>{"x", "a", "b", "abc"}));
}

}  // namespace
