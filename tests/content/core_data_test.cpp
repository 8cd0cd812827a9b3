#include "content/XmlElement.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace vz::test {
namespace {

XmlElement coreData() {
    std::ifstream in(std::string(VZ_SOURCE_DIR) + "/data/core.xml");
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = parseXml(text.str());
    EXPECT_EQ(parsed.error, "");
    return parsed.root;
}

TEST(CoreDataTest, EveryArenaBoardUsesKnownTileTags) {
    auto core = coreData();
    std::set<std::string> tags;
    for (const auto& tile : core.child("tiles").children("tile"))
        tags.insert(*tile.attribute("tag"));
    for (const char* required : {"n", "b", "r", "x"})
        EXPECT_TRUE(tags.contains(required)) << required;
    auto cities = core.child("cities").children("city");
    EXPECT_GE(cities.size(), 6u);
    for (const auto& city : cities) {
        std::string board = city.attribute("mpTileset").value_or("");
        ASSERT_EQ(board.size(), 36u) << *city.attribute("id");
        for (char tag : board)
            EXPECT_TRUE(tags.contains(std::string(1, tag))) << tag;
    }
}

TEST(CoreDataTest, CharacterEntriesAreUniqueAndTurbotIsSupport) {
    std::set<std::string> ids;
    for (const auto& c : coreData().child("characters").children("character")) {
        EXPECT_TRUE(ids.insert(*c.attribute("id")).second) << *c.attribute("id");
        EXPECT_EQ(c.attribute("support").value_or("") == "true", *c.attribute("id") == "turbot");
    }
    EXPECT_EQ(ids.size(), 24u);
}

} // namespace
} // namespace vz::test
