/*
 * Reads the shipped core data and checks the rules that other code relies on: arena boards use
 * tile tags that exist, and character entries are unique and correctly marked as support.
 */
#include "platform/xml_element.hpp"
#include "support/xml_fixture.hpp"

#include <gtest/gtest.h>
#include <set>

namespace vz::test {
namespace {

TEST(CoreDataTest, EveryArenaBoardUsesKnownTileTags) {
    auto core = dataFile("core.xml");
    std::set<std::string> tags;
    for (const auto& tile : core.child("tiles").children("tile"))
        tags.insert(*tile.attribute("tag"));
    for (const char* required : {"n", "b", "r", "x"})
        EXPECT_TRUE(tags.contains(required)) << required;
    auto cities = core.child("cities").children("city");
    EXPECT_GE(cities.size(), 6u);
    for (const auto& city : cities) {
        std::string board = city.attribute("mpTileset").value_or("");
        // A board is one text with one letter per tile, 36 in all. A city without a board gives an
        // empty text and stops the test here.
        ASSERT_EQ(board.size(), 36u) << *city.attribute("id");
        for (char tag : board)
            EXPECT_TRUE(tags.contains(std::string(1, tag))) << tag;
    }
}

// The decoy and the test rig are support characters, kept out of the skirmish draws.
TEST(CoreDataTest, CharacterEntriesAreUniqueAndOnlyTheDecoyAndTheTestRigAreSupport) {
    std::set<std::string> ids;
    for (const auto& c : dataFile("core.xml").child("characters").children("character")) {
        const std::string id = *c.attribute("id");
        // Inserting an id a second time reports false, which exposes a duplicate.
        EXPECT_TRUE(ids.insert(id).second) << id;
        EXPECT_EQ(c.attribute("support").value_or("") == "true",
                  id == "turbot" || id == "gideondebug")
            << id;
    }
    EXPECT_EQ(ids.size(), 24u);
}

} // namespace
} // namespace vz::test
