/*
 * Plays the databank's cards frame by frame and reads what they show. The first test takes each
 * card class straight from the library and follows it from opening, through the wait for a tap, to
 * its removal. The second builds a character and two cities by hand and opens the city cards
 * through City, which finds the arena by way of the city's character.
 */
#include "content/Character.hpp"
#include "content/City.hpp"
#include "platform/library.hpp"
#include "platform/movie_clip.hpp"
#include "platform/renderer.hpp"
#include "platform/sprite.hpp"
#include "platform/text_field.hpp"
#include "shell/GameClasses.hpp"
#include "support/root_fixture.hpp"
#include "support/xml_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

class DatabankCardTest : public RootFixture {
protected:
    // The cards are created by class name, so the names must be registered first; once for the
    // whole suite is enough.
    static void SetUpTestSuite() { registerGameClasses(); }
};

// Each card opens, waits for a tap however long it takes, then closes and leaves its parent.
TEST_F(DatabankCardTest, CardsWaitForATapThenLeave) {
    const struct {
        const char* className;
        int waitFrame, lastFrame;
    } cards[] = {
        {"databankAchievement", 25, 50}, {"databankCharacter", 15, 27}, {"databankCity", 15, 27}};
    for (const auto& c : cards) {
        auto card = pf::Library::create<pf::MovieClip>(c.className);
        ASSERT_TRUE(card) << c.className;
        root().addChild(card);
        runFrames(c.waitFrame + 60);
        EXPECT_EQ(card->currentFrame(), c.waitFrame) << c.className;
        ASSERT_TRUE(card->parent()) << c.className;

        clickAt(320, 480);
        // Stops one frame short of the end. The achievement card waits on frame 25 and ends on 50,
        // so after 24 frames it is still on the root, and the one after that removes it.
        runFrames(c.lastFrame - c.waitFrame - 1);
        EXPECT_TRUE(card->parent()) << c.className << " plays its closing first";
        runFrames(1);
        EXPECT_FALSE(card->parent()) << c.className;
    }
}

TEST_F(DatabankCardTest, CityCardShowsItsTextsOverTheArenaOfItsCharacter) {
    pf::Library::define("testArena", [] {
        auto arena = std::make_shared<pf::Sprite>();
        arena->graphics().beginFill(0x335577);
        arena->graphics().drawRect(0, 0, 640, 960);
        arena->graphics().endFill();
        return arena;
    });
    // The chain runs from city to character to arena: foundry names mel, and mel names testArena.
    // The owner has to be in CHARACTER_DATA before the city's background is asked for, or the
    // lookup finds no character.
    auto owner = std::make_shared<Character>();
    owner->id = "mel";
    owner->updateXML(parseOrFail(R"(<character backgroundContainerID="testArena"/>)"));
    owner->resetCharacter();
    Startup::CHARACTER_DATA.push_back(owner);
    auto city = City::add(parseOrFail(
        R"(<city id="foundry" name="The Foundry" character="mel" tagline="Hot." description="Iron."/>)"));
    auto stray = City::add(parseOrFail(R"(<city id="nowhere" character="nobody"/>)"));

    EXPECT_TRUE(City::getBackgroundClip("foundry"));
    EXPECT_FALSE(City::getBackgroundClip("nowhere")) << "a character that does not exist";
    EXPECT_FALSE(City::getBackgroundClip("unlisted"));

    city->displayCity();
    auto card = root().getChildAt(root().numChildren() - 1);
    auto& cardClip = dynamic_cast<pf::DisplayObjectContainer&>(*card);
    // Each text field sits inside a named holder clip, so the lookup takes two steps. The casts
    // are to references, which throw if a part has another type.
    auto text = [&](const char* part, const char* field) {
        auto& holder = dynamic_cast<pf::DisplayObjectContainer&>(*cardClip.getChildByName(part));
        return dynamic_cast<pf::TextField&>(*holder.getChildByName(field)).text();
    };
    EXPECT_EQ(text("title", "titleText"), "The Foundry");
    EXPECT_EQ(text("taglineText", "tagline"), "Hot.");
    EXPECT_EQ(text("descriptionText", "description"), "Iron.");
    auto& layer = dynamic_cast<pf::DisplayObjectContainer&>(*cardClip.getChildByName("cityLayer"));
    EXPECT_EQ(layer.numChildren(), 1);
    // Brings the card to the frame on which it waits, so that the picture shows it fully open.
    runFrames(15);
    std::filesystem::create_directories(std::string(VZ_BINARY_DIR) + "/snapshots");
    EXPECT_TRUE(pf::snapshot(stage(), std::string(VZ_BINARY_DIR) + "/snapshots/databank_city.png"));

    stray->displayCity();
    // The first card was never tapped, so it is still on the root beside the second.
    EXPECT_EQ(root().numChildren(), 2) << "a card without an arena still shows";
}

} // namespace
} // namespace vz::test
