// Base64 codec, the byte scramble, data blocks in the settings store, files and paths.
#include "morvane_data.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"

namespace {

// Converts byte blocks to base64 text and back, and carries bytes between memory, the settings
// store and files. Saving and loading share one encoder and decoder: the caller takes a buffer
// size from the matching length function, then runs the conversion into that buffer. The string
// versions wrap the same pair and shift each byte by an offset that depends on its position, so
// blocks saved to the store and scrambled strings are not interchangeable. No state is kept here
// between calls.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 for characters outside the alphabet, -2 for the whitespace the decoder steps over.
struct DecodeTable {
    // Explicitly signed, since plain char may be unsigned and the negative marks would be lost.
    signed char value[256];
    constexpr DecodeTable() : value() {
        // The -1 fill comes first and the later loops overwrite it. NUL and "=" keep -1, which is
        // what stops the decoder's scans at the padding or the end of the string.
        for (int i = 0; i < 256; ++i) value[i] = -1;
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
        for (unsigned char c : {'\t', '\n', '\r', ' '}) value[c] = -2;
    }
};
constexpr DecodeTable kDecode;

// The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
int decodeValue(char c) {
    return kDecode.value[static_cast<unsigned char>(c)];
}
bool isWhitespace(char c) {
    return decodeValue(c) == -2;
}

// The scramble's constants. Offsets are taken modulo 256, so every byte value round-trips.
constexpr int kScrambleStart = 0x5A;
constexpr int kScrambleStep = 0x1D;
constexpr int kScrambleModulus = 256;

// Position 0 gives 90, position 1 gives 119, position 6 gives 264 - 256 = 8. Reducing i first
// keeps the product small and changes nothing, as the step times 256 is itself a multiple of 256.
int scrambleOffset(size_t i) {
    return static_cast<int>((kScrambleStart + kScrambleStep * (i % kScrambleModulus)) %
                            kScrambleModulus);
}

// The second character is read only after the first is known not to be NUL, so an empty name is in
// bounds and counts as relative.
bool isAbsoluteForWrite(const char* name, bool backslashCounts) {
    if (name[0] == '/' || (backslashCounts && name[0] == '\\')) return true;
    return name[0] != '\0' && name[1] == ':';
}

}  // namespace

// Four characters per started group of three, two per full 57 bytes for CR LF, and 8 spare. For n
// = 57 this is (38 + 1 + 4) * 2 = 86, where 76 + 2 + 1 = 79 are used.
int zq_base64_encode_len(int n) {
    return ((n + 2) / 3 * 2 + n / 57 + 4) * 2;
}

int zq_base64_encode(char* out, const char* in, int n, bool lineBreaks) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(in);
    char* p = out;
    int groups = 0;
    int i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        *p++ = kAlphabet[b0 >> 2];
        *p++ = kAlphabet[(b0 & 3) << 4 | b1 >> 4];
        *p++ = kAlphabet[(b1 & 15) << 2 | b2 >> 6];
        *p++ = kAlphabet[b2 & 63];
        // 19 groups are 57 input bytes and 76 characters. The break also follows a full last line,
        // so the text can end in CR LF.
        if (lineBreaks && ++groups % 19 == 0) {
            *p++ = '\r';
            *p++ = '\n';
        }
    }
    // One byte left: its 8 bits fill one character and the top of a second, the rest being zero
    // bits. 0x4D gives "TQ==".
    if (n - i == 1) {
        const unsigned b0 = bytes[i];
        *p++ = kAlphabet[b0 >> 2];
        *p++ = kAlphabet[(b0 & 3) << 4];
        *p++ = '=';
        *p++ = '=';
    } else if (n - i == 2) {
        // Two bytes left make three characters and one "=": 0x4D 0x61 gives "TWE=".
        const unsigned b0 = bytes[i], b1 = bytes[i + 1];
        *p++ = kAlphabet[b0 >> 2];
        *p++ = kAlphabet[(b0 & 3) << 4 | b1 >> 4];
        *p++ = kAlphabet[(b1 & 15) << 2];
        *p++ = '=';
    }
    *p = '\0';
    return static_cast<int>(p - out) + 1;
}

// Whitespace is counted too, so the size errs on the large side: four characters give 3 + 5 = 8.
int zq_base64_decode_len(const char* text) {
    int m = 0;
    while (decodeValue(text[m]) != -1) ++m;
    return (m + 3) / 4 * 3 + 5;
}

int zq_base64_decode(char* out, const char* text) {
    // Counts alphabet characters only. This count, not the terminator, drives the loop below.
    int d = 0;
    for (const char* p = text; decodeValue(*p) != -1; ++p) {
        if (!isWhitespace(*p)) ++d;
    }
    // Whitespace inside a group is not expected; should it occur it reads as the value 0,
    // and the reads still stay within the counted text (every group is d characters at most).
    auto value = [](char c) {
        const int v = decodeValue(c);
        return static_cast<unsigned>(v < 0 ? 0 : v);
    };
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    int written = 0;
    const char* p = text;
    while (d > 0) {
        while (isWhitespace(*p)) ++p;
        // The last group may be short when padding was cut off by the count: 3 characters give 2
        // bytes, 2 give 1, and a single one gives none, as 6 bits do not fill a byte.
        const int take = d > 4 ? 4 : d;
        unsigned v[4] = {0, 0, 0, 0};
        for (int k = 0; k < take; ++k) v[k] = value(p[k]);
        p += take;
        d -= take;
        if (take >= 2) bytes[written++] = static_cast<unsigned char>(v[0] << 2 | v[1] >> 4);
        if (take >= 3) bytes[written++] = static_cast<unsigned char>((v[1] & 15) << 4 | v[2] >> 2);
        if (take == 4) bytes[written++] = static_cast<unsigned char>((v[2] & 3) << 6 | v[3]);
    }
    return written;
}

std::string zqBase64Encode(const void* data, unsigned n) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string scrambled(n, '\0');
    for (unsigned i = 0; i < n; ++i) {
        // The sum is at most 510, so one subtraction brings it back to a byte: 200 at position 0
        // gives 290, stored as 34.
        int v = bytes[i] + scrambleOffset(i);
        while (v >= kScrambleModulus) v -= kScrambleModulus;
        scrambled[i] = static_cast<char>(v);
    }
    std::vector<char> text(static_cast<size_t>(zq_base64_encode_len(static_cast<int>(n))));
    zq_base64_encode(text.data(), scrambled.data(), static_cast<int>(n), false);
    return text.data();
}

// Allocates for the largest possible result, then shrinks to the bytes really written before
// undoing the shift.
std::string zqBase64Decode(const char* text) {
    std::string bytes(static_cast<size_t>(zq_base64_decode_len(text)), '\0');
    bytes.resize(static_cast<size_t>(zq_base64_decode(bytes.data(), text)));
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Mirrors the encoder: 34 at position 0 gives -56, and adding 256 restores 200.
        int v = static_cast<unsigned char>(bytes[i]) - scrambleOffset(i);
        while (v < 0) v += kScrambleModulus;
        bytes[i] = static_cast<char>(v);
    }
    return bytes;
}

void zq_data_save(const char* key, const void* data, int n) {
    // Overwrites the key with the empty text, so an older block does not survive; zq_data_load
    // reads it back as length 0.
    if (n <= 0) {
        engine::SettingsStore::instance().setString(key, "");
        return;
    }
    std::vector<char> text(static_cast<size_t>(zq_base64_encode_len(n)));
    zq_base64_encode(text.data(), static_cast<const char*>(data), n, false);
    engine::SettingsStore::instance().setString(key, text.data());
}

// A result of 0 does not tell an absent value from one that is too large; only in the latter case
// is dst left untouched.
int zq_data_load(const char* key, void* dst, int capacity) {
    auto* out = static_cast<char*>(dst);
    const std::string text = engine::SettingsStore::instance().getString(key);
    if (text.empty()) {
        if (capacity > 0) out[0] = '\0';
        return 0;
    }
    // Decoded into a scratch buffer because the exact length is known only afterwards, and dst
    // must not be overrun.
    std::vector<char> decoded(static_cast<size_t>(zq_base64_decode_len(text.c_str())));
    const int length = zq_base64_decode(decoded.data(), text.c_str());
    if (length > capacity) return 0;
    if (length > 0) std::memcpy(out, decoded.data(), static_cast<size_t>(length));
    // A block that fills dst exactly gets no terminator, so text needs one byte more than its
    // length.
    if (length < capacity) out[length] = '\0';
    return length;
}

unsigned char* zq_bin_load(const char* name, int* size) {
    *size = 0;
    const std::vector<uint8_t> data = engine::FileUtils::instance().getData(name);
    // An empty file is reported like an unreadable one, with null and size 0.
    if (data.empty()) return nullptr;
    auto* buffer = new unsigned char[data.size()];
    std::memcpy(buffer, data.data(), data.size());
    *size = static_cast<int>(data.size());
    return buffer;
}

std::string zq_path_get_read(const char* name) {
    return engine::FileUtils::instance().fullPathForFilename(name);
}

std::string zq_path_get_write(const char* name) {
    if (isAbsoluteForWrite(name, true)) return name;
    return engine::FileUtils::instance().writablePath() + name;
}

void zq_bin_dump(const void* data, int n, const char* name) {
    const std::string path = isAbsoluteForWrite(name, false)
                                 ? name
                                 : engine::FileUtils::instance().writablePath() + name;
    // Mode "wb" empties an existing file first; with n <= 0 it is left empty.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    if (n > 0) std::fwrite(data, 1, static_cast<size_t>(n), file);
    std::fclose(file);
}

void zq_delete_userdata() {}

int zq_zip(const void*, int, void*, int) {
    return 0;
}

int zq_unzip(const void*, int, void*, int) {
    return 0;
}
