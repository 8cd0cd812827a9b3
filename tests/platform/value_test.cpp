/*
 * Pins down the JSON text form of Value and the behaviour of its accessors. Most cases go through
 * expectRoundTrip, which encodes a value, compares the text, decodes it and encodes it again, so a
 * case fixes both directions at once. Inputs that are not in canonical form are checked separately
 * by decoding alone or by decoding and re-encoding. Dates share the text and map forms of JSON, so
 * several cases guard the escapes that keep the kinds apart.
 */
#include "platform/value.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vz::test {
namespace {

namespace pf = vz::platform;
using pf::decodeJson;
using pf::encodeJson;
using pf::List;
using pf::Map;
using pf::Value;

// Counts milliseconds from the Unix epoch; negative values are dates before 1970.
pf::Date dateAt(long long ms) {
    return pf::Date(std::chrono::milliseconds(ms));
}

// Decoding the canonical text gives the value back, and re-encoding gives the same text.
void expectRoundTrip(const Value& value, const std::string& expectedText) {
    const std::string text = encodeJson(value);
    EXPECT_EQ(text, expectedText);
    const std::optional<Value> back = decodeJson(text);
    // Leaves only this helper when decoding fails, which keeps the empty optional from being
    // dereferenced below while the caller's loop goes on to its next case.
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, value) << text;
    EXPECT_EQ(encodeJson(*back), text);
}

// Plain digits are used up to 1e20 and down to 0.000001; 1e21 and 1e-7 are the first cases on
// either side to take an exponent. The last case is 2^53 + 1, which a double cannot hold, so the
// literal itself already rounds to 9007199254740992.
TEST(ValueJson, NumbersUseTheShortestRoundTripForm) {
    const struct {
        double number;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-42, "-42"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.5, "1.5"},
        {123456789012, "123456789012"},
        {1e6, "1000000"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1e300, "1e+300"},
        {-2.5e-8, "-2.5e-8"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {9007199254740993.0, "9007199254740992"},
    };
    for (const auto& c : cases) {
        // Failures are reported at lines inside the helper, so the trace is what tells which case
        // they belong to.
        SCOPED_TRACE(c.text);
        expectRoundTrip(Value(c.number), c.text);
    }
}

TEST(ValueJson, NegativeZeroNanAndInfinitiesHaveFixedForms) {
    EXPECT_EQ(encodeJson(Value(-0.0)), "0");
    // JSON has no notation for these numbers. They are written as null, which would decode to the
    // null kind and not to a number, so only the encoding is checked.
    for (double d : {std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(encodeJson(Value(d)), "null");
        EXPECT_EQ(encodeJson(List{Value(d), Value(1)}), "[null,1]");
    }
}

TEST(ValueJson, TextsEscapeOnlyTheFixedSet) {
    expectRoundTrip(Value("quote\" back\\ nl\n cr\r tab\t bs\b ff\f"),
                    R"("quote\" back\\ nl\n cr\r tab\t bs\b ff\f")");
    static constexpr char controls[] = "nul\0 unit\x1f esc\x1b";
    // The explicit length keeps the embedded NUL, where a plain C string would end, and the minus
    // one drops the literal's terminator.
    expectRoundTrip(Value(std::string(controls, sizeof controls - 1)),
                    R"("nul\u0000 unit\u001f esc\u001b")");
    // Slashes and non-ASCII stay as they are, in UTF-8, including characters outside the BMP.
    expectRoundTrip(Value("a/b é ü 日本 \xF0\x9F\x98\x80"), "\"a/b é ü 日本 \xF0\x9F\x98\x80\"");
}

TEST(ValueJson, InvalidUtf8IsWrittenAsReplacementSoTheTextStillDecodes) {
    // The literal is split because a hex escape takes in as many hex digits as follow, and "b" is
    // one. 0xFF can never occur in UTF-8, and 0xC3 opens a two-byte sequence that is cut off here;
    // both turn into U+FFFD, the bytes EF BF BD.
    const std::string text = encodeJson(Value("a\xFF"
                                              "b\xC3"));
    EXPECT_EQ(text, "\"a\xEF\xBF\xBD"
                    "b\xEF\xBF\xBD\"");
    EXPECT_TRUE(decodeJson(text));
}

TEST(ValueJson, EveryKindRoundTrips) {
    const Map nested{
        {"zeta", Value(true)},
        {"alpha", Value(List{Value(), Value(false), Value(2.5), Value("x"), Value(List{})})},
        {"mid", Value(Map{{"b", Value(1)}, {"a", Value(Map{})}})},
        {"when", Value(dateAt(1703680000123))},
    };
    // Keys come out sorted at both levels, whatever order they were given in: "zeta" is listed
    // first above but written last, and "b" before "a" becomes "a" before "b".
    expectRoundTrip(Value(nested), R"({"alpha":[null,false,2.5,"x",[]],)"
                                   R"("mid":{"a":{},"b":1},"when":"2023-12-27T12:26:40.123Z",)"
                                   R"("zeta":true})");
    expectRoundTrip(Value(), "null");
    expectRoundTrip(Value(""), R"("")");
}

// A date in years 0000 to 9999 is written as bare ISO text, so a string that has exactly that form
// must be wrapped in "__text". An impossible day or missing milliseconds makes a string no
// lookalike, and it stays bare. A map key "__date" or "__text" gains one underscore, as does the
// already longer "___date", so that decoding can take one off again without ambiguity.
TEST(ValueJson, DatesAndTheirLookalikesKeepTheirKind) {
    const struct {
        Value value;
        const char* json;
    } cases[] = {
        {Value(dateAt(0)), R"("1970-01-01T00:00:00.000Z")"},
        {Value(dateAt(-1)), R"("1969-12-31T23:59:59.999Z")"},
        {Value(dateAt(951782400000)), R"("2000-02-29T00:00:00.000Z")"},
        {Value(dateAt(-62167219200000)), R"("0000-01-01T00:00:00.000Z")"},
        {Value(dateAt(253402300799999)), R"("9999-12-31T23:59:59.999Z")"},
        // Years beyond four digits keep the tagged form.
        {Value(dateAt(253402300800000)), R"({"__date":253402300800000})"},
        {Value(dateAt(-8640000000000000)), R"({"__date":-8640000000000000})"},
        // Texts and maps that look like the forms above.
        {Value("2000-02-29T00:00:00.000Z"), R"({"__text":"2000-02-29T00:00:00.000Z"})"},
        {Value("2000-02-30T00:00:00.000Z"), R"("2000-02-30T00:00:00.000Z")"},
        {Value("2000-02-29T00:00:00Z"), R"("2000-02-29T00:00:00Z")"},
        {Value(Map{{"__date", Value(5.0)}}), R"({"___date":5})"},
        {Value(Map{{"__text", Value("1970-01-01T00:00:00.000Z")}}),
         R"({"___text":{"__text":"1970-01-01T00:00:00.000Z"}})"},
        {Value(Map{{"___date", Value(1)}, {"_date", Value(2)}}), R"({"____date":1,"_date":2})"},
        {Value(Map{{"__text", Value(dateAt(0))}}), R"({"___text":"1970-01-01T00:00:00.000Z"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        expectRoundTrip(c.value, c.json);
    }
}

TEST(ValueJson, OlderFilesAndForeignTextsRead) {
    const struct {
        const char* json;
        Value value;
    } cases[] = {
        {R"({"__date":1703680000123})", Value(dateAt(1703680000123))},
        {R"({"k":{"__date":-5}})", Value(Map{{"k", Value(dateAt(-5))}})},
        // Only a lone "__date" holding a whole number is a date.
        {R"({"__date":1.5})", Value(Map{{"__date", Value(1.5)}})},
        {R"({"__date":5.0})", Value(Map{{"__date", Value(5)}})},
        {R"({"__date":"1"})", Value(Map{{"__date", Value("1")}})},
        {R"({"__date":1,"x":2})", Value(Map{{"__date", Value(1)}, {"x", Value(2)}})},
        {R"({"__date":1e30})", Value(Map{{"__date", Value(1e30)}})},
        {R"({"__text":{"__date":5}})", Value(Map{{"__text", Value(dateAt(5))}})},
        {R"({"__text":"plain"})", Value(Map{{"__text", Value("plain")}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Comparing optionals makes a failed decode an ordinary mismatch, with nothing to
        // dereference.
        EXPECT_EQ(decodeJson(c.json), std::optional<Value>(c.value));
    }
}

// Sorting, number form and escapes are normalised, and for a repeated key the last value wins. The
// long integer is 2^64 - 1, which rounds to the double 2^64 and is written with that double's
// shortest digits, padded with zeros.
TEST(ValueJson, DecodeIsCanonicalisingAndStable) {
    const struct {
        const char* input;
        const char* canonical;
    } cases[] = {
        {R"( { "b" : 1.0 , "a" : [ 1E2 , -0 , 0.50 ] } )", R"({"a":[100,0,0.5],"b":1})"},
        {R"("\u00e9\/\u0041\ud83d\ude00")", "\"é/A\xF0\x9F\x98\x80\""},
        {R"({"k":1,"k":2})", R"({"k":2})"},
        {"18446744073709551615", "18446744073709552000"},
    };
    for (const auto& c : cases) {
        const std::optional<Value> value = decodeJson(c.input);
        ASSERT_TRUE(value) << c.input;
        EXPECT_EQ(encodeJson(*value), c.canonical);
        EXPECT_EQ(encodeJson(*decodeJson(encodeJson(*value))), c.canonical);
    }
}

TEST(ValueJson, DecodeRejectsBadInput) {
    const std::string deep(pf::maxJsonDepth + 1, '[');
    const std::vector<std::string> bad{
        "",      "{",   "[1,]",      "{\"a\" 1}",   "tru",           "NaN", "1 2",
        "[1] x", "'a'", "\"a\xFF\"", R"("\ud800")", "\"tab\there\"", deep};
    for (const std::string& text : bad)
        EXPECT_FALSE(decodeJson(text)) << text.substr(0, 20);
    // The depth limit is inclusive: exactly maxJsonDepth nested lists still decode.
    EXPECT_TRUE(
        decodeJson(std::string(pf::maxJsonDepth, '[') + std::string(pf::maxJsonDepth, ']')));
}

// Accessors do not convert between kinds. Asking for another kind gives the caller's fallback or,
// without one, an empty or false result, so a number is not readable as text.
TEST(ValueAccessors, AnswerTheFallbackForAnotherKind) {
    const Value text("hi"), number(3), nothing;
    EXPECT_EQ(text.asString(), "hi");
    EXPECT_EQ(number.asString("none"), "none");
    EXPECT_EQ(number.asNumber(), 3);
    EXPECT_EQ(text.asNumber(-1), -1);
    EXPECT_TRUE(nothing.isNull());
    EXPECT_FALSE(nothing.asBool());
    EXPECT_TRUE(nothing.asBool(true));
    EXPECT_TRUE(text.asList().empty());
    EXPECT_TRUE(number.asMap().empty());
    EXPECT_FALSE(text.asDate());
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_NE(Value(true), Value(1));
    // A date and the map that spells out its tagged form are different values, which is why the
    // encoder has to escape such a map's key.
    EXPECT_NE(Value(dateAt(5)), Value(Map{{"__date", Value(5)}}));
}

} // namespace
} // namespace vz::test
