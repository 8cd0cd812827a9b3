/*
 * Converts Value trees to canonical JSON text and back without losing their kinds. The writing
 * side walks the value recursively and appends to one string; the reading side feeds the parser's
 * events to Builder, which keeps a stack of open containers and hands each finished value to the
 * container around it. Both sides share dateText and parseDateText, which must stay exact
 * inverses, and isEscapedKey, called with a different minimum on each side. A change to the form
 * of dates, tags or keys therefore has to be made in writing and reading together.
 */
#include "platform/value.hpp"

#include "platform/utf8.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace vz::platform {

namespace {

constexpr std::string_view dateTag = "__date";
constexpr std::string_view textTag = "__text";

using std::chrono::days;
using std::chrono::milliseconds;

// Dates are written as "YYYY-MM-DDTHH:MM:SS.mmmZ" (UTC); those of years outside 0 to 9999 keep the
// tagged object form. Only a text in exactly the written form reads back as a date.
constexpr std::size_t dateTextSize = 24;
// The range is half open: the first bound still has a text form, the second is the first moment
// that needs a five-digit year.
constexpr long long firstTextMs = -62167219200000LL; // 0000-01-01T00:00:00.000Z
constexpr long long endTextMs = 253402300800000LL;   // 10000-01-01T00:00:00.000Z

// Pads with zeros on the left, so 7 at width 3 gives "007". A value with more digits than the
// width is written in full, and a minus sign would land after the zeros, so callers pass only
// values from zero up that fit.
void writeDigits(std::string& out, long long value, int width) {
    std::string digits = std::to_string(value);
    out.append(static_cast<std::size_t>(std::max(0, width - static_cast<int>(digits.size()))), '0');
    out += digits;
}

// Answers nullopt when the year would not fit in four digits; write then falls back to the tagged
// object.
std::optional<std::string> dateText(Date date) {
    const long long ms = date.time_since_epoch().count();
    if (ms < firstTextMs || ms >= endTextMs) return std::nullopt;
    // Rounding down rather than towards zero keeps the rest of the day positive before 1970: -1 ms
    // falls on 1969-12-31 with a rest of 86399999 ms, which is written as 23:59:59.999.
    const auto day = std::chrono::floor<days>(date);
    const std::chrono::year_month_day ymd{day};
    long long rest = (date - day).count();
    std::string out;
    writeDigits(out, static_cast<int>(ymd.year()), 4);
    out += '-';
    writeDigits(out, static_cast<unsigned>(ymd.month()), 2);
    out += '-';
    writeDigits(out, static_cast<unsigned>(ymd.day()), 2);
    out += 'T';
    writeDigits(out, rest / 3600000, 2);
    out += ':';
    writeDigits(out, rest / 60000 % 60, 2);
    out += ':';
    writeDigits(out, rest / 1000 % 60, 2);
    out += '.';
    writeDigits(out, rest % 1000, 3);
    out += 'Z';
    return out;
}

// The strict inverse of dateText: whatever it accepts, dateText writes back character for
// character. Builder relies on this to rebuild a tagged text from the date it was read as.
std::optional<Date> parseDateText(std::string_view text) {
    if (text.size() != dateTextSize) return std::nullopt;
    // Reads a run of ASCII digits, with no sign or space allowed. The size check above keeps the
    // indexes in range, as the last field ends before index 23.
    const auto field = [&](std::size_t at, std::size_t width) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = at; i < at + width; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = field(0, 4), month = field(5, 2), day = field(8, 2), hour = field(11, 2),
               minute = field(14, 2), second = field(17, 2), milli = field(20, 3);
    if (!year || !month || !day || !hour || !minute || !second || !milli) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        text[19] != '.' || text[23] != 'Z')
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(*year),
                                          std::chrono::month(static_cast<unsigned>(*month)),
                                          std::chrono::day(static_cast<unsigned>(*day))};
    // ymd.ok() refuses a month of 0 or 13 and days such as February 30, and a second of 60 is
    // refused too. Such a text stays an ordinary string.
    if (!ymd.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return Date(std::chrono::sys_days(ymd)) + std::chrono::hours(*hour) +
           std::chrono::minutes(*minute) + std::chrono::seconds(*second) + milliseconds(*milli);
}

// Map keys that would read as a tag ("__date", "__text", and those names with more leading
// underscores) are written with one more underscore and read with one less, so a map keeps its
// kind.
bool isEscapedKey(std::string_view key, std::size_t minUnderscores) {
    // A key made only of underscores has no name after them and is never escaped. The writer asks
    // for at least 2 underscores and the reader for at least 3, so "__date" goes out as "___date"
    // and comes back as "__date", while "_date" passes unchanged both ways.
    const std::size_t underscores = key.find_first_not_of('_');
    if (underscores == std::string_view::npos || underscores < minUnderscores) return false;
    const std::string_view name = key.substr(underscores);
    return name == "date" || name == "text";
}

void writeNumber(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    // Negative zero also compares equal to 0, so its sign is dropped here.
    if (d == 0) {
        out += '0';
        return;
    }
    // The shortest round-trip digits, then laid out the way ECMAScript's Number::toString does.
    char buf[32];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific);
    const std::string_view sci(buf, result.ptr);
    const auto ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    // from_chars does not accept a leading plus sign, so it is skipped, while a minus is kept:
    // "e+02" reads as 2 and "e-06" as -6.
    int exponent = 0;
    const auto expText = sci.substr(ePos + (sci[ePos + 1] == '+' ? 2 : 1));
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    // k is the number of digits and n the place of the decimal point counted from the first digit.
    // For 123.45 the digits are "12345" and the exponent is 2, so k is 5, n is 3 and the point
    // goes after the third digit.
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1;
    if (d < 0) out += '-';
    // A whole number: the zeros that the shortest digits left out are put back, so 1200 has digits
    // "12" and n = 4 and gets two zeros.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out.append(digits, 0, static_cast<std::size_t>(n));
        out += '.';
        out.append(digits, static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // For 0.000001 the digit is "1" and n is -5, so five zeros follow the point. One power of
        // ten lower, n is -6 and the exponent form takes over.
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        // The exponent shown is n - 1, since one digit stands before the point: 1e21 has n = 22
        // and becomes "1e+21".
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += n - 1 < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(n - 1));
    }
}

void writeString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The start is kept because nextCodePoint moves pos; the bytes between the two are what
        // gets copied when no escape applies.
        const std::size_t start = pos;
        const char32_t cp = nextCodePoint(text, pos);
        switch (cp) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (cp < 0x20) {
                out += "\\u00";
                out += hex[cp >> 4];
                out += hex[cp & 0xF];
            } else if (cp == replacementCharacter && pos - start == 1) {
                // A replacement character that was really in the text takes three bytes and is
                // copied like any other. A step of one byte means the byte was malformed, and the
                // UTF-8 form of U+FFFD is written in its place.
                out += "\xEF\xBF\xBD";
            } else {
                out.append(text.substr(start, pos - start));
            }
        }
    }
    out += '"';
}

// Merges several lambdas into one visitor, so that overload resolution picks the one for the kind
// a Value holds.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// Calls itself for list items and map members, so the call depth follows the nesting of the value.
void write(std::string& out, const Value& value) {
    const auto separated = [&out](char open, char close, const auto& items, auto writeItem) {
        out += open;
        bool first = true;
        for (const auto& item : items) {
            if (!first) out += ',';
            first = false;
            writeItem(item);
        }
        out += close;
    };
    value.visit(Overloaded{
        [&](std::monostate) { out += "null"; },
        [&](bool b) { out += b ? "true" : "false"; },
        [&](double d) { writeNumber(out, d); },
        [&](const std::string& s) {
            // Written bare, such a text would read back as a date, so it is wrapped in the text
            // tag.
            if (parseDateText(s)) {
                out += "{\"";
                out += textTag;
                out += "\":";
                writeString(out, s);
                out += '}';
            } else {
                writeString(out, s);
            }
        },
        [&](Date d) {
            if (const auto text = dateText(d)) {
                writeString(out, *text);
                return;
            }
            out += "{\"";
            out += dateTag;
            out += "\":";
            out += std::to_string(d.time_since_epoch().count());
            out += '}';
        },
        [&](const List& list) {
            separated('[', ']', list, [&](const Value& item) { write(out, item); });
        },
        [&](const Map& map) {
            // Members come in the order of their real keys; the extra underscore is added only
            // while writing and does not move them.
            separated('{', '}', map, [&](const auto& member) {
                writeString(out, isEscapedKey(member.first, 2) ? "_" + member.first : member.first);
                out += ':';
                write(out, member.second);
            });
        },
    });
}

// Builds a Value straight from the parser's events, with an explicit stack so that depth is
// bounded and no intermediate document is made.
class Builder {
public:
    using json = nlohmann::json;

    // Set by add when a value arrives with no container open, which is when the outermost value is
    // complete.
    std::optional<Value> result;

    bool null() { return add(Value()); }
    bool boolean(bool b) { return add(Value(b)); }
    // A double cannot hold every 64-bit integer: 9007199254740993 would become 9007199254740992.
    // The exact integer is noted beside the value, and has to be set before add, which takes it.
    bool number_integer(json::number_integer_t i) {
        integer_ = i;
        return add(Value(static_cast<double>(i)));
    }
    // Above the signed 64-bit maximum integer_ stays empty, so a "__date" member with such a
    // number leaves its object a map.
    bool number_unsigned(json::number_unsigned_t u) {
        if (u <= static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            integer_ = static_cast<std::int64_t>(u);
        return add(Value(static_cast<double>(u)));
    }
    // Leaves integer_ empty, so a date tag holding 5.0 does not read as a date.
    bool number_float(json::number_float_t d, const json::string_t&) { return add(Value(d)); }
    bool string(json::string_t& s) {
        if (const auto date = parseDateText(s)) {
            dateText_ = true;
            return add(Value(*date));
        }
        return add(Value(std::move(s)));
    }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(true); }
    // The raw key is copied before k may be moved from. It keeps an escaped "___date" apart from a
    // true "__date" tag, though both end up as "__date" in the map.
    bool key(json::string_t& k) {
        Frame& frame = frames_.back();
        frame.rawKey = k;
        frame.key = isEscapedKey(k, 3) ? k.substr(1) : std::move(k);
        return true;
    }
    bool end_object() {
        // The frame leaves the stack before add is called, so the finished value goes to the
        // parent container and not into itself.
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        // The size alone is not enough: in {"___date":1,"__date":2} both members land on the key
        // "__date" and the map has one entry, but the first was an escaped key, so lone is false
        // and the object stays a map.
        if (frame.lone && frame.map.size() == 1) {
            const auto& [key, value] = *frame.map.begin();
            if (key == dateTag && frame.dateMs)
                return add(Value(Date(std::chrono::milliseconds(*frame.dateMs))));
            // The text inside reads as a date by its form; it was written as a text.
            if (key == textTag && frame.textWasDateText)
                return add(Value(*dateText(*value.asDate())));
        }
        return add(Value(std::move(frame.map)));
    }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() {
        List list = std::move(frames_.back().list);
        frames_.pop_back();
        return add(Value(std::move(list)));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

private:
    // One open container. A list fills only list; a map fills the other members, with key and
    // rawKey describing the member whose value is awaited.
    struct Frame {
        bool isMap;
        List list;
        Map map;
        std::string key;
        // The key as written, and whether every member so far was written under a tag's name.
        std::string rawKey;
        bool lone = true;
        // Describes the latest "__date" member, and is emptied again if a duplicate holds
        // something other than a whole number.
        std::optional<std::int64_t> dateMs;
        bool textWasDateText = false;
    };

    bool open(bool isMap) {
        // Returning false stops the parse. With 512 containers open, the next one is refused.
        if (frames_.size() >= static_cast<std::size_t>(maxJsonDepth)) return false;
        frames_.push_back(Frame{.isMap = isMap});
        return true;
    }

    // Every value, scalar or finished container, enters its parent here. Both notes are taken and
    // cleared at once, so they can apply only to the value they came with.
    bool add(Value value) {
        const std::optional<std::int64_t> integer = std::exchange(integer_, std::nullopt);
        const bool wasDateText = std::exchange(dateText_, false);
        if (frames_.empty()) {
            result = std::move(value);
            return true;
        }
        Frame& frame = frames_.back();
        if (!frame.isMap) {
            frame.list.push_back(std::move(value));
            return true;
        }
        if (frame.rawKey != dateTag && frame.rawKey != textTag) frame.lone = false;
        if (frame.rawKey == dateTag) frame.dateMs = integer;
        if (frame.rawKey == textTag) frame.textWasDateText = wasDateText;
        // Assigning over an existing entry makes the last duplicate win. The key may be moved
        // from, as the next member's key event sets it again.
        frame.map.insert_or_assign(std::move(frame.key), std::move(value));
        return true;
    }

    std::vector<Frame> frames_;
    std::optional<std::int64_t> integer_;
    bool dateText_ = false;
};

} // namespace

bool Value::asBool(bool fallback) const {
    const bool* b = std::get_if<bool>(&v_);
    return b ? *b : fallback;
}

double Value::asNumber(double fallback) const {
    const double* d = std::get_if<double>(&v_);
    return d ? *d : fallback;
}

std::string Value::asString(std::string_view fallback) const {
    const std::string* s = std::get_if<std::string>(&v_);
    return s ? *s : std::string(fallback);
}

std::optional<Date> Value::asDate() const {
    const Date* d = std::get_if<Date>(&v_);
    return d ? std::optional<Date>(*d) : std::nullopt;
}

const List& Value::asList() const {
    // One shared empty list that lives until the program ends, so the reference answered for
    // another kind stays valid. A reference to a held list is good only as long as the Value keeps
    // it.
    static const List empty;
    const List* l = std::get_if<List>(&v_);
    return l ? *l : empty;
}

const Map& Value::asMap() const {
    static const Map empty;
    const Map* m = std::get_if<Map>(&v_);
    return m ? *m : empty;
}

std::string encodeJson(const Value& value) {
    std::string out;
    write(out, value);
    return out;
}

std::optional<Value> decodeJson(std::string_view text) {
    Builder builder;
    // Unless told otherwise, sax_parse also fails on text after the first value. A handler that
    // returns false ends the parse the same way, so too deep nesting answers nullopt as bad syntax
    // does.
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
    return std::move(builder.result);
}

} // namespace vz::platform
