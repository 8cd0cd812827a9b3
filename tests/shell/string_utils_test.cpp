/*
 * Checks two string helpers against small tables of inputs, including empty and absent text.
 */
#include "core/StringUtils.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace vz {
namespace {

TEST(StringUtils, TrimRemovesWhiteSpaceAtBothEndsOnly) {
    const struct {
        // Absent text must trim to an empty string, just as empty text does.
        std::optional<std::string_view> text;
        std::string trimmed;
    } cases[] = {
        {"  S  ", "S"},     {"\tS\n", "S"}, {"\r\v\fS S\f", "S S"}, {"", ""},
        {std::nullopt, ""}, {" \t\n ", ""}, {"|S|", "|S|"},         {" |S| ", "|S|"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::trim(c.text), c.trimmed)
            << "of \"" << c.text.value_or("(absent)") << "\"";
    }
}

// The test is case-sensitive: "tree" passes and "TREE" does not. In "rhythm" only the y counts.
TEST(StringUtils, ContainsVowelTestsLowerCaseVowelsAndY) {
    const struct {
        std::string_view text;
        bool expected;
    } cases[] = {
        {"rhythm", true}, {"psst", false}, {"TREE", false}, {"", false}, {"tree", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::containsVowel(c.text), c.expected) << c.text;
    }
}

} // namespace
} // namespace vz
