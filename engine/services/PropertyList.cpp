// XML plist reading on pugixml.
#include "engine/services/PropertyList.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/base/FloatChars.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// Shared results for lookups that find nothing, so the accessors below can return a reference in
// that case too. They are const because callers all over the program may hold references to the
// same three objects.
const PlistValue kEmpty;
const PlistValue::Array kEmptyArray;
const PlistValue::Dict kEmptyDict;

// A real as the integer type I: NaN is 0, and values beyond I's range (1e300, infinities)
// stop at its ends. A plain cast of those is undefined behaviour.
template <class I>
I saturated(double d) {
    // Tested first because NaN fails both range comparisons below and would reach the cast.
    if (std::isnan(d)) return 0;
    // The bounds as doubles: the upper one rounds up to 2^63 for int64, so compare with >=.
    constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<I>::max());
    if (d <= lo) return std::numeric_limits<I>::min();
    if (d >= hi) return std::numeric_limits<I>::max();
    // Here d lies strictly inside the range, so the cast is defined; it drops the fraction: 2.9
    // becomes 2, -2.9 becomes -2.
    return static_cast<I>(d);
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    // Empty or all blank. Otherwise both searches succeed: "  42\n" gives b = 2 and e = 3, hence
    // two characters from index 2.
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Deeper nesting is no resource of ours; refusing it keeps a hostile file from exhausting
// the stack.
constexpr int kMaxDepth = 128;

// Recursive descent over the element tree: value() guards the depth and parse() handles one
// element, calling value() for each child. A nullopt at any level is passed straight up, so one
// bad element rejects the whole document.
struct Parser {
    std::string origin;
    std::string error;
    int depth = 0;

    std::optional<PlistValue> value(const pugi::xml_node& n) {
        // Depth counts the values currently open, scalars included: 128 nested arrays pass, but
        // anything inside the innermost one is refused. The test precedes the increment, so a
        // refusal leaves the count balanced.
        if (depth >= kMaxDepth)
            return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        ++depth;
        auto v = parse(n);
        --depth;
        return v;
    }

    std::optional<PlistValue> parse(const pugi::xml_node& n) {
        const std::string tag = n.name();
        if (tag == "dict") {
            PlistValue::Dict d;
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                if (std::string(c.name()) != "key")
                    return fail("expected <key> in <dict>, found <" + std::string(c.name()) + ">");
                // The value is the next element after the key; text and other non-element nodes
                // between them are skipped.
                pugi::xml_node v = c.next_sibling();
                while (v && v.type() != pugi::node_element) v = v.next_sibling();
                if (!v) return fail("key \"" + std::string(c.child_value()) + "\" has no value");
                auto parsed = value(v);
                if (!parsed) return std::nullopt;
                // A repeated key overwrites the earlier value, so the last one in the document
                // wins.
                d[c.child_value()] = std::move(*parsed);
                // Moves past the value, so that the loop's own step lands on the next key. Without
                // this the value element would be read as a key and rejected.
                c = v;
            }
            return PlistValue(std::move(d));
        }
        if (tag == "array") {
            PlistValue::Array a;
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                auto parsed = value(c);
                if (!parsed) return std::nullopt;
                a.push_back(std::move(*parsed));
            }
            return PlistValue(std::move(a));
        }
        // The text is kept as written: not trimmed, dates not interpreted and data not decoded.
        if (tag == "string" || tag == "date" || tag == "data")
            return PlistValue(std::string(n.child_value()));
        if (tag == "integer") {
            const std::string t = trimmed(n.child_value());
            int64_t i = 0;
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), i);
            // The whole text must be one number in range: "12x" stops early, while "" and
            // 9223372036854775808 set ec. A leading "+" is refused too.
            if (ec != std::errc() || end != t.data() + t.size())
                return fail("bad <integer> \"" + t + "\"");
            return PlistValue(i);
        }
        if (tag == "real") {
            const std::string t = trimmed(n.child_value());
            char* end = nullptr;
            const double d = std::strtod(t.c_str(), &end);
            // Empty text needs its own test: strtod then consumes nothing and leaves end on the
            // terminator, as after a full parse.
            if (t.empty() || *end != '\0') return fail("bad <real> \"" + t + "\"");
            return PlistValue(d);
        }
        if (tag == "true") return PlistValue(true);
        if (tag == "false") return PlistValue(false);
        return fail("unknown element <" + tag + ">");
    }

    std::optional<PlistValue> fail(const std::string& why) {
        // Keeps the first reason; the nullopt carries the failure up to parseDocument(), which
        // logs it.
        if (error.empty()) error = why;
        return std::nullopt;
    }
};

PlistValue parseDocument(const pugi::xml_document& doc, const pugi::xml_parse_result& result,
                         const std::string& origin) {
    if (!result) {
        logWrite(LogPriority::Error, "plist",
                 "malformed plist " + origin + ": " + result.description());
        return {};
    }
    pugi::xml_node root = doc.child("plist");
    if (!root) {
        logWrite(LogPriority::Error, "plist", "malformed plist " + origin + ": no <plist> element");
        return {};
    }
    pugi::xml_node top = root.first_child();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    // A plist element with no element inside gives a default value and, unlike the failures here,
    // logs nothing.
    if (!top) return {};
    Parser p{origin, {}};
    auto v = p.value(top);
    if (!v) {
        logWrite(LogPriority::Error, "plist", "malformed plist " + origin + ": " + p.error);
        return {};
    }
    return *v;
}

}  // namespace

// A missing key, or a value that is no dict, gives the shared empty value, so chained lookups need
// no check at each step. A found reference points into the container and must not outlive it.
const PlistValue& PlistValue::operator[](const std::string& key) const& {
    const Dict& d = dict();
    const auto it = d.find(key);
    return it == d.end() ? kEmpty : it->second;
}

// The same rule by position: an index past the end, or a value that is no array, gives the empty
// value.
const PlistValue& PlistValue::operator[](size_t index) const& {
    const Array& a = array();
    return index < a.size() ? a[index] : kEmpty;
}

bool PlistValue::contains(const std::string& key) const {
    return dict().count(key) != 0;
}

// The container sits behind a shared pointer to const, so copies of a value can share it without
// one changing another.
const PlistValue::Dict& PlistValue::dict() const& {
    if (const auto* d = std::get_if<std::shared_ptr<const Dict>>(&v_)) return **d;
    return kEmptyDict;
}

const PlistValue::Array& PlistValue::array() const& {
    if (const auto* a = std::get_if<std::shared_ptr<const Array>>(&v_)) return **a;
    return kEmptyArray;
}

// Anything but a dict goes through array(), so scalars have size 0.
size_t PlistValue::size() const {
    return isDict() ? dict().size() : array().size();
}

std::string PlistValue::asString() const {
    switch (type()) {
        case Type::String:
            return std::get<std::string>(v_);
        case Type::Integer:
            return std::to_string(std::get<int64_t>(v_));
        case Type::Real: {
            char buf[32];
            const auto [end, ec] = toChars(buf, buf + sizeof buf, std::get<double>(v_));
            // A number that does not fit the buffer gives an empty string.
            return ec == std::errc() ? std::string(buf, end) : std::string();
        }
        case Type::Boolean:
            return std::get<bool>(v_) ? "true" : "false";
        default:
            return {};
    }
}

double PlistValue::asReal() const {
    switch (type()) {
        case Type::Real:
            return std::get<double>(v_);
        case Type::Integer:
            return static_cast<double>(std::get<int64_t>(v_));
        case Type::Boolean:
            return std::get<bool>(v_) ? 1.0 : 0.0;
        case Type::String:
            // Lenient, unlike the parsing of a real element: "12abc" gives 12 and "abc" gives 0.
            return std::strtod(std::get<std::string>(v_).c_str(), nullptr);
        default:
            return 0.0;
    }
}

int64_t PlistValue::asInteger() const {
    switch (type()) {
        case Type::Integer:
            return std::get<int64_t>(v_);
        case Type::Boolean:
            return std::get<bool>(v_) ? 1 : 0;
        case Type::Real:
        case Type::String:
            // Both go through a double, so the string "12.9" gives 12 and "1e300" stops at the
            // largest int64_t.
            return saturated<int64_t>(asReal());
        default:
            return 0;
    }
}

int PlistValue::asInt() const {
    const int64_t i = asInteger();
    // Clamped before narrowing: with a 32-bit int, 3000000000 becomes 2147483647 rather than
    // wrapping.
    return static_cast<int>(
        std::clamp<int64_t>(i, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool PlistValue::asBool() const {
    switch (type()) {
        case Type::Boolean:
            return std::get<bool>(v_);
        case Type::String: {
            const std::string& s = std::get<std::string>(v_);
            // Words match in these spellings only; other text counts by its numeric value, so "1"
            // is true, while "0", "no" and "TRUE" are false.
            return s == "true" || s == "YES" || s == "yes" || asReal() != 0.0;
        }
        default:
            return asReal() != 0.0;
    }
}

PlistValue PropertyList::parseFile(const std::string& path) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(path.c_str());
    // An unreadable file gets its own message; other load failures are reported as malformed by
    // parseDocument().
    if (result.status == pugi::status_file_not_found || result.status == pugi::status_io_error) {
        logWrite(LogPriority::Error, "plist", "cannot read plist " + path);
        return {};
    }
    return parseDocument(doc, result, path);
}

PlistValue PropertyList::parseText(const std::string& text, const std::string& origin) {
    pugi::xml_document doc;
    // The document is passed by reference and load_string() finishes before the body runs, so
    // parseDocument() sees the loaded tree. The origin serves only to name the source in log
    // messages.
    return parseDocument(doc, doc.load_string(text.c_str()), origin);
}

}  // namespace engine
