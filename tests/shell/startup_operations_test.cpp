/*
 * Exercises the static helpers of Startup one by one, from edge placement, shakes, flashes and
 * notifiers to moves up the display tree and character look-ups. A fresh Startup is put on the
 * stage for each test without being booted, so it starts with no children and no loading chain
 * gets in the way. The helpers take their input from static fields such as DEVICE_RECT,
 * DEVICE_QUALITY and CURRENT_GAME, which is why a test sets those before its call and then reads
 * the result off the display objects.
 */
#include "battle/BattleScreen.hpp"
#include "content/Character.hpp"
#include "core/Startup.hpp"
#include "effects/Particle.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "support/harness.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using pf::Rectangle;

class StartupOperationsTest : public RuntimeFixture {
protected:
    void SetUp() override {
        Startup::ACTIVE_STAGE = std::make_shared<Startup>();
        stage().addChild(Startup::ACTIVE_STAGE);
        Startup::DEVICE_QUALITY = "high";
        Startup::DEVICE_RECT = {0, 0, 640, 960};
    }
    static std::shared_ptr<pf::Sprite> boxOf(double w, double h) {
        auto s = std::make_shared<pf::Sprite>();
        s->graphics().beginFill(0);
        s->graphics().drawRect(0, 0, w, h);
        return s;
    }
};

// A far edge is area origin plus size, less the box and the margin: for "bottom", -88 + 1136 - 50
// - 8 = 990. "top" adds the margin instead, -88 + 8 = -80. The four edge words change one
// coordinate and leave the other at its starting 5 or 7, and an unknown word such as "middle"
// moves nothing.
TEST_F(StartupOperationsTest, PositionToEdgeFollowsTheVisibleArea) {
    struct Case {
        Rectangle area;
        const char* edge;
        double margin;
        double expectedX, expectedY;
    };
    const Case cases[] = {
        {{0, -88, 640, 1136}, "bottom", 8, 5, 990},  {{0, -88, 640, 1136}, "top", 8, 5, -80},
        {{-40, 0, 720, 960}, "left", 0, -40, 7},     {{-40, 0, 720, 960}, "right", 10, 570, 7},
        {{-40, 0, 720, 960}, "center", 0, 290, 455}, {{0, 0, 640, 960}, "middle", 0, 5, 7},
    };
    for (const auto& c : cases) {
        Startup::DEVICE_RECT = c.area;
        auto box = boxOf(100, 50);
        box->setPosition(5, 7);
        Startup::positionToEdge(*box, c.edge, c.margin);
        EXPECT_EQ(box->x(), c.expectedX) << c.edge;
        EXPECT_EQ(box->y(), c.expectedY) << c.edge;
    }
}

TEST_F(StartupOperationsTest, ShakeDecaysOverFourteenFramesThenRestsAtTheOrigin) {
    // A fixed random value makes the offsets predictable: the two shakes add up to S = 20, so x is
    // 10 on the first frame and 7.4 on the second.
    rt.setRandomSource([] { return 0.75; }); // offset = S / 2
    Startup::addShake(12);
    Startup::addShake(8);
    std::vector<double> xs;
    for (int i = 0; i < 15; ++i) {
        runFrames(1);
        xs.push_back(Startup::ACTIVE_STAGE->x());
    }
    double s = 20;
    for (int i = 0; i < 13; ++i, s *= 0.74)
        EXPECT_NEAR(xs[i], s / 2, 1e-9) << "frame " << i + 1;
    // After thirteen frames S has fallen to 20 * 0.74^13, about 0.40, and the stage is put at
    // exactly 0 instead of moving by a fraction. The frame after that shows it stays there.
    EXPECT_EQ(xs[13], 0);
    EXPECT_EQ(xs[14], 0);
    EXPECT_FALSE(Startup::ACTIVE_STAGE->hasEventListener(pf::Event::ENTER_FRAME));
}

TEST_F(StartupOperationsTest, LowQualityTurnsShakesAndFlashesOff) {
    // The symbol is defined so that a missing flash can be put down to the quality setting and not
    // to an unknown name.
    pf::Library::define("flashRed", [] { return boxOf(640, 960); });
    Startup::DEVICE_QUALITY = "low";
    Startup::addShake(20);
    Startup::addFlash(1, 0, 0, 0, "Red");
    runFrames(2);
    EXPECT_EQ(Startup::ACTIVE_STAGE->x(), 0);
    EXPECT_EQ(Startup::ACTIVE_STAGE->numChildren(), 0);
}

TEST_F(StartupOperationsTest, FlashIsCappedAtFullOpacityAndIgnoresThePointer) {
    pf::Library::define("flashTeal", [] { return boxOf(640, 960); });
    // The colour word is appended to "flash" to find the symbol, and the last argument, 1.5, is
    // the opacity that has to come out as 1.
    Startup::addFlash(1, 0, 0, 0, "Teal", 1.5);
    ASSERT_EQ(Startup::ACTIVE_STAGE->numChildren(), 1);
    const auto& flash = Startup::ACTIVE_STAGE->getChildAt(0);
    EXPECT_EQ(flash->alpha(), 1);
    EXPECT_FALSE(flash->mouseEnabled());
}

TEST_F(StartupOperationsTest, NotifierNeedsABattleAndFillsItsTexts) {
    pf::Library::define("abilityNotifier", [] {
        auto banner = std::make_shared<pf::MovieClip>();
        for (const char* part : {"titleText", "descriptionText"}) {
            auto holder = std::make_shared<pf::Sprite>();
            holder->setName(part);
            auto field = std::make_shared<pf::TextField>();
            field->setName("coreText");
            holder->addChild(field);
            banner->addChild(holder);
        }
        return banner;
    });
    // With no battle running this call has to return without failing; the same call is repeated
    // below once there is one.
    Startup::displayNotifier("CHALLENGE", "LEVEL 2", "full", 300);
    BattleScreen::CURRENT_GAME = std::make_shared<BattleScreen>();
    // Counted beforehand because a new battle may already hold children. The banner is added last,
    // so its index equals this old count.
    const int layers = BattleScreen::CURRENT_GAME->numChildren();
    Startup::displayNotifier("CHALLENGE", "LEVEL 2", "full", 300);
    ASSERT_EQ(BattleScreen::CURRENT_GAME->numChildren(), layers + 1);
    auto banner = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(
        BattleScreen::CURRENT_GAME->getChildAt(layers));
    EXPECT_EQ(banner->y(), 300);
    auto text = [&](const char* part) {
        return banner->child<pf::DisplayObjectContainer>(part)
            ->child<pf::TextField>("coreText")
            ->text();
    };
    EXPECT_EQ(text("titleText"), "CHALLENGE");
    EXPECT_EQ(text("descriptionText"), "LEVEL 2");
}

TEST_F(StartupOperationsTest, MoveUpDisplayListLiftsThroughScaledLevels) {
    auto outer = std::make_shared<pf::Sprite>();
    auto inner = std::make_shared<pf::Sprite>();
    auto clip = boxOf(10, 10);
    outer->setPosition(100, 50);
    outer->setScale(2);
    inner->setPosition(10, 20);
    inner->setScale(0.5);
    inner->setRotation(30);
    clip->setPosition(4, 6);
    clip->setRotation(10);
    outer->addChild(inner);
    inner->addChild(clip);
    Startup::ACTIVE_STAGE->addChild(outer);
    auto sibling = std::make_shared<pf::Sprite>();
    Startup::ACTIVE_STAGE->addChild(sibling);

    // The clip climbs two levels. For y that gives 20 + 6 * 0.5 = 23 inside outer, then 50 + 23 *
    // 2 = 96 on the stage.
    EXPECT_TRUE(Startup::moveUpDisplayList(*clip, Startup::ACTIVE_STAGE.get()));
    EXPECT_FALSE(Particle::shiftingParticles);
    EXPECT_EQ(clip->parent(), Startup::ACTIVE_STAGE.get());
    // outer has index 0, so the clip takes 1 and pushes the sibling up to 2.
    EXPECT_EQ(Startup::ACTIVE_STAGE->getChildIndex(clip.get()), 1) << "just above the old level";
    // Level 1: scale 0.5, x = 10 + 4 * 0.5; level 2: scale 1, x = 100 + 12 * (1 / 0.5).
    EXPECT_DOUBLE_EQ(clip->scaleX(), 1);
    EXPECT_DOUBLE_EQ(clip->x(), 100 + (10 + 4 * 0.5) * 2);
    EXPECT_DOUBLE_EQ(clip->y(), 50 + (20 + 6 * 0.5) * 2);
    EXPECT_NEAR(clip->rotation(), -20, 1e-9);
}

TEST_F(StartupOperationsTest, MoveUpDisplayListRefusesAContainerThatIsNoAncestor) {
    auto holder = std::make_shared<pf::Sprite>();
    auto stranger = std::make_shared<pf::Sprite>();
    auto clip = boxOf(10, 10);
    clip->setPosition(3, 4);
    holder->addChild(clip);
    EXPECT_FALSE(Startup::moveUpDisplayList(*clip, stranger.get()));
    EXPECT_EQ(clip->parent(), holder.get());
    // Without a target the climb ends at the topmost container. holder has no parent, so the clip
    // is already there: the call succeeds and changes nothing. A clip with no parent at all gives
    // false.
    EXPECT_TRUE(Startup::moveUpDisplayList(*clip));
    EXPECT_EQ(clip->parent(), holder.get());
    EXPECT_EQ(clip->x(), 3);
    auto orphan = boxOf(1, 1);
    EXPECT_FALSE(Startup::moveUpDisplayList(*orphan));
}

TEST_F(StartupOperationsTest, CharacterLookUps) {
    auto make = [](const std::string& id) {
        auto c = std::make_shared<Character>();
        c->id = id;
        return c;
    };
    auto vadodo = make("vadodo"), vivi = make("vivi"), mel = make("mel");
    vadodo->missions.push_back(
        std::make_shared<Mission>(platform::parseXml(R"(<mission opponent="mel"/>)").root));
    Startup::CHARACTER_DATA = {vadodo, vivi, mel};
    EXPECT_EQ(Startup::getCharacter("vivi"), vivi);
    EXPECT_EQ(Startup::getCharacter("nobody"), nullptr);
    Startup::CURRENT_CHARACTER = "vadodo";
    Startup::CURRENT_LEVEL = 0;
    // The opponent comes from the current character's mission at CURRENT_LEVEL, here the first
    // one, whose opponent is "mel". In a quick game SKIRMISH_OPPONENT wins, although the character
    // and level are still set.
    EXPECT_EQ(Startup::getCurrentOpponent(), mel);
    Startup::IS_QUICK_GAME = true;
    Startup::SKIRMISH_OPPONENT = "vivi";
    EXPECT_EQ(Startup::getCurrentOpponent(), vivi);
}

} // namespace
} // namespace vz::test
