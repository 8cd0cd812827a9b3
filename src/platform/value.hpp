#pragma once

#include <chrono>
#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vz::platform {

class Value;

using Date = std::chrono::sys_time<std::chrono::milliseconds>;
using List = std::vector<Value>;
using Map = std::map<std::string, Value>;

// One stored value: null, Boolean, number (a double), UTF-8 text, date, list, or map with text
// keys. The accessors never throw: a value of another kind answers the fallback.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(double d) : v_(d) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) Value(I i) : v_(static_cast<double>(i)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(Date d) : v_(d) {}
    Value(List l) : v_(std::move(l)) {}
    Value(Map m) : v_(std::move(m)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isNumber() const { return std::holds_alternative<double>(v_); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isDate() const { return std::holds_alternative<Date>(v_); }
    bool isList() const { return std::holds_alternative<List>(v_); }
    bool isMap() const { return std::holds_alternative<Map>(v_); }

    bool asBool(bool fallback = false) const;
    double asNumber(double fallback = 0) const;
    // By value, so a fallback temporary never dangles.
    std::string asString(std::string_view fallback = {}) const;
    std::optional<Date> asDate() const;
    // An empty list or map when the value is of another kind.
    const List& asList() const;
    const Map& asMap() const;

    // Calls f with the held alternative (std::monostate for null).
    template <class F> decltype(auto) visit(F&& f) const {
        return std::visit(std::forward<F>(f), v_);
    }

    // Same kind and same contents; numbers compare as doubles (NaN != NaN, -0 == 0).
    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, bool, double, std::string, Date, List, Map> v_;
};

// The canonical JSON text of a value, the same for the same contents on every run:
// - map members sorted by key (byte order of their UTF-8);
// - numbers in the shortest form that reads back to the same double, written as ECMAScript
//   writes numbers: whole numbers without a fraction or ".0" ("5", "123456789012"), plain decimals
//   for exponents from -7 to 20 ("0.1", "0.000001"), otherwise "1e+300" / "5e-324"; -0 is "0";
//   NaN and the infinities are null;
// - texts escape only \" \\ \n \r \t \b \f, other control characters as \u00XX, everything else
//   as UTF-8 (a byte that is not valid UTF-8 becomes U+FFFD, so the text always decodes);
// - a date is its UTC text "YYYY-MM-DDTHH:MM:SS.mmmZ"; a date outside the years 0 to 9999 is the
//   object {"__date":<whole milliseconds since 1970-01-01 UTC>};
// - so that every value keeps its kind, a text in exactly that date form is the object
//   {"__text":"..."}, and a map key "__date" or "__text" (or one of those with more leading
//   underscores) is written with one more leading underscore.
std::string encodeJson(const Value& value);

// Reads JSON text. Answers nullopt for anything that is not exactly one valid JSON value (bad
// syntax, invalid UTF-8, trailing text, nesting deeper than maxJsonDepth). A text in exactly the
// date form above reads as a date. An object whose only member is "__date" holding a whole number
// in the 64-bit range reads as a date (the form older files hold), one whose only member is
// "__text" holding a text in the date form reads as that text; any other object reads as a map (of
// duplicate keys the last wins; keys lose the escaping underscore). Every number reads as a double.
std::optional<Value> decodeJson(std::string_view text);

inline constexpr int maxJsonDepth = 512;

} // namespace vz::platform
