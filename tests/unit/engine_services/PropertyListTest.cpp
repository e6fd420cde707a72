// The plist reader: every value type, lenient conversions, and malformed input.
#include <gtest/gtest.h>

#include <limits>

#include "engine/services/Log.h"
#include "engine/services/PropertyList.h"

namespace {

using engine::PlistValue;
using engine::PropertyList;

// Parses small plist texts, most of them put inside a valid header and plist element by wrap, and
// reads the values back through chained lookups. Three things are pinned down: how each element
// type is read, how a value converts when asked for as another type, and what comes back when
// input or a key is missing or wrong. Lookups and conversions do not fail but give an empty value
// or zero, while a malformed text makes the whole result empty and leaves a log entry.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>";
}

TEST(PropertyListTest, ReadsEveryValueType) {
    // The text between the elements is only line breaks and indentation, which must not count as
    // values.
    const PlistValue root = PropertyList::parseText(wrap(R"(
<dict>
  <key>name</key><string>coin</string>
  <key>count</key><integer>-12</integer>
  <key>speed</key><real>2.5</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2026-12-23T09:00:00Z</date>
  <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
  <key>nested</key><dict><key>frame</key><string>{{1,2},{3,4}}</string></dict>
</dict>)"));
    ASSERT_TRUE(root.isDict());
    EXPECT_EQ(root["name"].asString(), "coin");
    EXPECT_EQ(root["count"].asInt(), -12);
    EXPECT_FLOAT_EQ(root["speed"].asFloat(), 2.5f);
    EXPECT_TRUE(root["on"].asBool());
    EXPECT_FALSE(root["off"].asBool());
    // A date is kept as the text it was written as, not turned into a time.
    EXPECT_EQ(root["when"].asString(), "2026-12-23T09:00:00Z");
    ASSERT_EQ(root["list"].size(), 3u);
    EXPECT_EQ(root["list"][1].asString(), "two");
    // An empty dict is still a dict, and still takes its place in the array.
    EXPECT_TRUE(root["list"][2].isDict());
    EXPECT_EQ(root["nested"]["frame"].asString(), "{{1,2},{3,4}}");
}

TEST(PropertyListTest, ConvertsBetweenNumbersAndTextAndAnswersEmptyForWhatIsMissing) {
    const PlistValue root = PropertyList::parseText(wrap(R"(
<dict><key>s</key><string>42.75</string><key>b</key><string>true</string><key>r</key><real>3.9</real></dict>)"));
    // The fraction is cut off, not rounded: 42.75 gives 42, and 3.9 below gives 3.
    EXPECT_EQ(root["s"].asInt(), 42);
    EXPECT_FLOAT_EQ(root["s"].asFloat(), 42.75f);
    EXPECT_TRUE(root["b"].asBool());
    EXPECT_EQ(root["r"].asInt(), 3);
    EXPECT_EQ(root["r"].asString(), "3.9");
    // Each step on a missing value gives another empty value, so a chain of lookups needs no check
    // in between.
    EXPECT_TRUE(root["missing"]["deeper"][3].empty());
    EXPECT_EQ(root["missing"].asInt(), 0);
    // Indexing into something that is not an array gives an empty value too.
    EXPECT_EQ(root["s"][0].size(), 0u);
}

// Numbers a reader takes as counts or sizes: values no int can hold stop at its ends and NaN
// is 0, rather than an undefined conversion.
TEST(PropertyListTest, NumbersBeyondTheIntegerRangeSaturate) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* element;
        int asInt;
        int64_t asInteger;
    };
    // 9.3e18 lies just above the 64-bit maximum of about 9.22e18. 99999999999 fits in 64 bits, so
    // only asInt stops at its limit. -2147483648.5 loses its fraction and lands exactly on the
    // smallest int.
    const Case cases[] = {
        {"<real>1e300</real>", kMax, kMax64},
        {"<real>-1e300</real>", kMin, std::numeric_limits<int64_t>::min()},
        {"<real>9.3e18</real>", kMax, kMax64},
        {"<real>inf</real>", kMax, kMax64},
        {"<real>-inf</real>", kMin, std::numeric_limits<int64_t>::min()},
        {"<real>nan</real>", 0, 0},
        {"<string>nan</string>", 0, 0},
        {"<string>1e300</string>", kMax, kMax64},
        {"<integer>99999999999</integer>", kMax, 99999999999},
        {"<integer>-99999999999</integer>", kMin, -99999999999},
        {"<real>-2147483648.5</real>", kMin, -2147483648},
    };
    for (const Case& c : cases) {
        const PlistValue root = PropertyList::parseText(
            wrap(std::string("<dict><key>n</key>") + c.element + "</dict>"));
        // The same element is read at both widths, since each has to stop at its own limits.
        EXPECT_EQ(root["n"].asInt(), c.asInt) << c.element;
        EXPECT_EQ(root["n"].asInteger(), c.asInteger) << c.element;
    }
}

TEST(PropertyListTest, MalformedInputIsLoggedAndGivesAnEmptyValue) {
    // One fault anywhere spoils the whole document: a number followed by other text, an empty
    // number or an unknown element gives no partial dict.
    std::vector<std::string> bad = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>x</string>",  // unclosed
        "<dict><key>a</key><string>x</string></dict>",  // no plist element
        wrap("<dict><key>a</key></dict>"),              // key without value
        wrap("<dict><string>x</string></dict>"),        // value without key
        wrap("<dict><key>a</key><integer>1x</integer></dict>"),
        wrap("<dict><key>a</key><real></real></dict>"),
        wrap("<dict><key>a</key><blob/></dict>"),
    };
    std::string deep;
    // 5000 arrays inside one another, properly closed, so it is the depth alone that gets this
    // text refused.
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    for (int i = 0; i < 5000; ++i) deep += "</array>";
    bad.push_back(wrap(deep));  // must not exhaust the stack
    for (const std::string& text : bad) {
        // A fresh capture for each text, so the entry found must come from this text and not from
        // an earlier one.
        engine::LogCapture log;
        EXPECT_TRUE(PropertyList::parseText(text).empty()) << text;
        EXPECT_FALSE(log.entries().empty()) << text;
    }
    engine::LogCapture log;
    // A file that cannot be opened behaves like malformed text, and the log entry names it.
    EXPECT_TRUE(PropertyList::parseFile("/nonexistent/x.plist").empty());
    EXPECT_TRUE(log.contains("x.plist"));
}

}  // namespace
