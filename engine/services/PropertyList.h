// Property lists: the XML plist files that hold sprite sheets, particle descriptions and
// other structured resources.
//
// PlistValue is one node of a parsed list: a dictionary, an array, a string, an integer, a
// real or a boolean (dates are kept as their text). Copies are cheap (arrays and dictionaries
// are shared) and values are immutable once parsed. Lookups never fail: a missing key, an
// index out of range or a value of another type give an empty value, and the as...()
// accessors convert between numbers and their text the way resource files expect ("12" is
// 12, "true" is true), so a reader states what it wants once.
//
// PropertyList::parse... report a malformed file (bad XML, an unknown element, a key without
// a value) through the log and return an empty value.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class PlistValue {
public:
    using Array = std::vector<PlistValue>;
    using Dict = std::map<std::string, PlistValue>;
    enum class Type { Empty, Boolean, Integer, Real, String, Array, Dict };

    PlistValue() = default;
    explicit PlistValue(bool b) : v_(b) {}
    explicit PlistValue(int64_t i) : v_(i) {}
    explicit PlistValue(double d) : v_(d) {}
    explicit PlistValue(std::string s) : v_(std::move(s)) {}
    explicit PlistValue(Array a) : v_(std::make_shared<const Array>(std::move(a))) {}
    explicit PlistValue(Dict d) : v_(std::make_shared<const Dict>(std::move(d))) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool empty() const { return type() == Type::Empty; }
    bool isDict() const { return type() == Type::Dict; }
    bool isArray() const { return type() == Type::Array; }

    // Dictionary entry / array element, or an empty value. They refer into this value, so
    // they are not offered on a temporary (hold the parsed value in a variable first).
    const PlistValue& operator[](const std::string& key) const&;
    const PlistValue& operator[](size_t index) const&;
    const PlistValue& operator[](const std::string& key) const&& = delete;
    const PlistValue& operator[](size_t index) const&& = delete;
    bool contains(const std::string& key) const;
    // The entries of a dictionary (empty for anything else), in key order.
    const Dict& dict() const&;
    const Array& array() const&;
    const Dict& dict() const&& = delete;
    const Array& array() const&& = delete;
    size_t size() const;

    std::string asString() const;
    // Reals and numeric texts convert saturating: NaN gives 0, anything beyond the type's
    // range its nearest end, so a hostile file cannot make a count or index undefined.
    int64_t asInteger() const;
    int asInt() const;
    double asReal() const;
    float asFloat() const { return static_cast<float>(asReal()); }
    bool asBool() const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<const Array>,
                 std::shared_ptr<const Dict>>
        v_;
};

class PropertyList {
public:
    // The root value of the plist file at `path` (a full path), or an empty value.
    static PlistValue parseFile(const std::string& path);
    // The root value of plist text; `origin` names it in failure reports.
    static PlistValue parseText(const std::string& text, const std::string& origin = "plist text");
};

}  // namespace engine
