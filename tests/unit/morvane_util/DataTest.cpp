// Base64, the scrambled variant, data blocks in the settings store, files and paths.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "morvane_data.h"
#include "support/TestPaths.h"

namespace {

std::string encode(const std::string& bytes, bool lineBreaks) {
    // The length function gives the room needed, terminator included. The returned count includes
    // the terminator as well: "abc" makes 4 characters and a count of 5.
    std::vector<char> out(
        static_cast<size_t>(zq_base64_encode_len(static_cast<int>(bytes.size()))));
    const int written =
        zq_base64_encode(out.data(), bytes.data(), static_cast<int>(bytes.size()), lineBreaks);
    EXPECT_EQ(written, static_cast<int>(std::strlen(out.data())) + 1);
    return out.data();
}

std::string decode(const std::string& text) {
    // zq_base64_decode_len is an upper bound, so the string is made that long first and then cut
    // to the number of bytes really decoded.
    std::string out(static_cast<size_t>(zq_base64_decode_len(text.c_str())), '\0');
    out.resize(static_cast<size_t>(zq_base64_decode(out.data(), text.c_str())));
    return out;
}

std::string bytesOf(int n) {
    std::string bytes;
    // The cast keeps the low byte: i = 0 gives 11, i = 1 gives 48 and i = 7 gives 270 - 256 = 14.
    // As 37 is odd, no value repeats within 256 bytes.
    for (int i = 0; i < n; ++i) bytes += static_cast<char>(i * 37 + 11);
    return bytes;
}

TEST(Base64, EncodesGroupsAndPadding) {
    struct Case {
        std::string in, out;
    };
    // The byte ff splits into 111111 and 11 padded to 110000, that is 63 and 48, or "/w", and two
    // padding signs fill the group. fb ff gives 62, 63 and 60, "+/8", so both special characters
    // of the alphabet occur.
    const Case cases[] = {
        {"abc", "YWJj"}, {"\xff", "/w=="},     {std::string(2, '\0'), "AAA="},
        {"", ""},        {"\xfb\xff", "+/8="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.in, false), c.out);
        EXPECT_EQ(decode(c.out), c.in);
    }
}

TEST(Base64, BreaksLinesAfterEvery57Bytes) {
    const std::string sixty = bytesOf(60);
    const std::string text = encode(sixty, true);
    // The first 57 bytes make 76 characters and a two-character break. The other 3 bytes make 4
    // characters, and a short last line gets no break.
    ASSERT_EQ(text.size(), 76u + 2u + 4u);
    EXPECT_EQ(text.substr(76, 2), "\r\n");
    EXPECT_EQ(decode(text), sixty);
    // A full last line still ends with its break.
    EXPECT_EQ(encode(bytesOf(57), true).substr(76), "\r\n");
    EXPECT_EQ(encode(bytesOf(57), false).size(), 76u);
}

TEST(Base64, BufferSizesAreEnough) {
    // Covers each remainder of a division by 3 and line counts up to seven full lines and one
    // byte, as 400 = 7 * 57 + 1.
    for (int n = 0; n <= 400; ++n) {
        const std::string bytes = bytesOf(n);
        // The 64 spare bytes catch an overrun inside the vector, so that the check on the count
        // can report it.
        std::vector<char> out(static_cast<size_t>(zq_base64_encode_len(n)) + 64, '#');
        const int written = zq_base64_encode(out.data(), bytes.data(), n, true);
        EXPECT_LE(written, zq_base64_encode_len(n)) << n;
        std::vector<char> back(static_cast<size_t>(zq_base64_decode_len(out.data())) + 64, '#');
        const int length = zq_base64_decode(back.data(), out.data());
        EXPECT_LE(length, zq_base64_decode_len(out.data())) << n;
        EXPECT_EQ(std::string(back.data(), static_cast<size_t>(length)), bytes) << n;
    }
}

TEST(Base64, DecodingStopsAtTheFirstForeignCharacter) {
    struct Case {
        const char* name;
        std::string text, bytes;
    };
    // Whitespace is skipped and missing padding is accepted. One character carries 6 bits, too few
    // for a byte; two carry 12, enough for one.
    const Case cases[] = {
        {"whitespace between groups", " YWJj\r\n\tYWJj ", "abcabc"},
        {"stops at a foreign character", "YWJj!YWJj", "abc"},
        {"one lone character gives nothing", "YWJjY", "abc"},
        {"two characters give a byte", "YWJjYQ", "abca"},
        {"nothing valid", "*YWJj", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.text), c.bytes) << c.name;
}

TEST(Base64, GameRecordSizeEncodesTo2008Characters) {
    // 1504 = 501 * 3 + 1, so there are 502 groups of 4 characters, which makes 2008.
    const std::string record = bytesOf(1504);
    const std::string text = encode(record, false);
    EXPECT_EQ(text.size(), 2008u);
    EXPECT_EQ(decode(text), record);
}

TEST(ScrambledBase64, RoundTripsEveryByteAndHidesThePlainEncoding) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    all += all;  // offsets past the first fold as well
    const std::string text = zqBase64Encode(all.data(), static_cast<unsigned>(all.size()));
    EXPECT_NE(text, encode(all, false));
    EXPECT_EQ(zqBase64Decode(text.c_str()), all);

    const std::string host = "http://config.example/app";
    EXPECT_EQ(
        zqBase64Decode(zqBase64Encode(host.data(), static_cast<unsigned>(host.size())).c_str()),
        host);
    EXPECT_EQ(zqBase64Decode(""), "");
}

// Stored scrambled values (server address, ad identifiers) must stay readable by every later
// build, so the scramble's constants are pinned by one known pair; the first byte folds.
TEST(ScrambledBase64, KnownPairStaysStable) {
    // The length is given because of the zero byte inside. The literal is split there because a, b
    // and c are hex digits and would become part of the escape.
    const std::string plain(
        "\xff\x00"
        "abc",
        5);
    EXPECT_EQ(zqBase64Encode(plain.data(), static_cast<unsigned>(plain.size())), "WXf1EzE=");
    EXPECT_EQ(zqBase64Decode("WXf1EzE="), plain);
}

class DataBlockTest : public testing::Test {
protected:
    void SetUp() override {
        // Opens the shared store on a temporary file, so the blocks saved here do not touch other
        // settings.
        ASSERT_TRUE(engine::SettingsStore::instance().open(dir_.path() / "settings.txt"));
    }
    testing_support::TempDir dir_;
};

TEST_F(DataBlockTest, SavedBlockLoadsBack) {
    const std::string block = bytesOf(100);
    zq_data_save("blob", block.data(), 100);
    EXPECT_EQ(engine::SettingsStore::instance().getString("blob"), encode(block, false));
    // One byte more than the block, filled with '#', so that the terminator at index 100 can be
    // seen to have been written.
    char dst[101];
    std::memset(dst, '#', sizeof dst);
    EXPECT_EQ(zq_data_load("blob", dst, 101), 100);
    EXPECT_EQ(std::string(dst, 100), block);
    EXPECT_EQ(dst[100], '\0');
    // Exactly the capacity: no terminator is written past it.
    char exact[100];
    EXPECT_EQ(zq_data_load("blob", exact, 100), 100);
    EXPECT_EQ(std::string(exact, 100), block);
}

TEST_F(DataBlockTest, MissingEmptyAndOversizedBlocks) {
    char dst[8];
    std::memset(dst, '#', sizeof dst);
    // A missing key gives 0 and writes only a terminator; the '#' at index 1 shows that the rest
    // of the buffer is left alone.
    EXPECT_EQ(zq_data_load("never", dst, 8), 0);
    EXPECT_EQ(dst[0], '\0');
    EXPECT_EQ(dst[1], '#');

    // A block of length 0 still creates its key, with an empty text.
    zq_data_save("empty", "abc", 0);
    EXPECT_TRUE(engine::SettingsStore::instance().contains("empty"));
    EXPECT_EQ(engine::SettingsStore::instance().getString("empty"), "");

    const std::string big = bytesOf(1505);
    // One byte more than the buffer below can hold. Such a block is refused as a whole: the result
    // is 0 and not even a terminator is written.
    zq_data_save("big", big.data(), 1505);
    std::vector<char> record(1504, '#');
    EXPECT_EQ(zq_data_load("big", record.data(), 1504), 0);
    EXPECT_EQ(std::string(record.data(), 1504), std::string(1504, '#'));

    // Text that decodes to nothing, into no buffer at all.
    engine::SettingsStore::instance().setString("nothing", "==");
    EXPECT_EQ(zq_data_load("nothing", nullptr, 0), 0);
}

TEST_F(DataBlockTest, TextThatIsNotBase64DecodesItsValidStart) {
    engine::SettingsStore::instance().setString("bad", "YWJj$$$$");
    char dst[8];
    // Decoding stops at the first '$', after one group of 3 bytes. There is room left in dst, so a
    // terminator follows and it can be read as a C string.
    EXPECT_EQ(zq_data_load("bad", dst, 8), 3);
    EXPECT_EQ(std::string(dst), "abc");
}

class PathTest : public testing::Test {
protected:
    void SetUp() override {
        // The writable path belongs to a shared instance, so it is remembered here and put back in
        // TearDown.
        saved_ = engine::FileUtils::instance().writablePath();
        engine::FileUtils::instance().setWritablePath(dir_.path().string());
    }
    void TearDown() override { engine::FileUtils::instance().setWritablePath(saved_); }
    std::string writable() const { return engine::FileUtils::instance().writablePath(); }

    testing_support::TempDir dir_;
    std::string saved_;
};

TEST_F(PathTest, WritePathsKeepAbsoluteNames) {
    // A drive letter, a slash or a backslash at the start leaves the name as it is; other names
    // get the writable folder in front.
    EXPECT_EQ(zq_path_get_write("C:x"), "C:x");
    EXPECT_EQ(zq_path_get_write("/x"), "/x");
    EXPECT_EQ(zq_path_get_write("\\x"), "\\x");
    EXPECT_EQ(zq_path_get_write("x"), writable() + "x");
    EXPECT_EQ(zq_path_get_write(""), writable());
}

TEST_F(PathTest, DumpedFileLoadsBack) {
    const std::string bytes = bytesOf(300);
    zq_bin_dump(bytes.data(), 300, "dump.bin");
    const std::string path = writable() + "dump.bin";
    int size = -1;
    unsigned char* data = zq_bin_load(path.c_str(), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), static_cast<size_t>(size)), bytes);
    // The buffer comes from new[] and belongs to the caller, so it must be freed with delete[].
    delete[] data;
    EXPECT_EQ(zq_path_get_read(path.c_str()), path);

    // A leading backslash is a relative name for dumping.
    zq_bin_dump("ab", 2, "\\odd");
    EXPECT_TRUE(std::filesystem::exists(writable() + "\\odd"));

    // A file that cannot be opened: nothing happens.
    zq_bin_dump("ab", 2, "no-such-folder/x.bin");
    // The missing folder is not created on the way either.
    EXPECT_FALSE(std::filesystem::exists(writable() + "no-such-folder"));
}

TEST_F(PathTest, MissingFileGivesNoBuffer) {
    int size = -1;
    EXPECT_EQ(zq_bin_load("no-such-resource.bin", &size), nullptr);
    // The size is set to 0 on failure as well, so the caller's earlier value does not survive.
    EXPECT_EQ(size, 0);
}

TEST(Compression, IsNotAvailable) {
    char out[16];
    // Both directions report 0 bytes, although the output buffer has room.
    EXPECT_EQ(zq_zip("abc", 3, out, 16), 0);
    EXPECT_EQ(zq_unzip("abc", 3, out, 16), 0);
}

}  // namespace
