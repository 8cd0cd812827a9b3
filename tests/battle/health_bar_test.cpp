/*
 * Drives a health bar on a real stage and checks how it moves from one level to the next. The
 * cases set a new level, let frames or virtual time pass, and read back the widths, the numbers
 * and the particles. With the usual maxima a full health bar is 440 wide for 1000 points and a
 * full energy bar 265 for 5000. Losses ease at once, while health gains wait for a delay that
 * later changes can restart or cancel. The last cases cover drawing, a character as the source of
 * the changes, and a snapshot.
 */
#include "art/ArtLibrary.hpp"
#include "art/BattleWidgetsArt.hpp"
#include "battle/HealthBar.hpp"
#include "content/Character.hpp"
#include "effects/EffectClasses.hpp"
#include "effects/Particle.hpp"
#include "platform/renderer.hpp"
#include "platform/text_field.hpp"
#include "support/root_fixture.hpp"
#include "support/xml_fixture.hpp"

#include <cairo.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace vz::test {
namespace {

namespace w = art::widgets;

class HealthBarTest : public RootFixture {
protected:
    static void SetUpTestSuite() {
        art::registerAll();
        registerEffectClasses();
    }
    // The base SetUp comes first, as the screen is added to its root. The bar sits on a sprite of
    // its own because its particles are looked up among that sprite's children, beside the bar.
    void SetUp() override {
        RootFixture::SetUp();
        screen = std::make_shared<pf::Sprite>();
        root().addChild(screen);
        bar = std::make_shared<HealthBar>();
        bar->setPosition(100, 50);
        screen->addChild(bar);
        bar->setupHealthBar("ZANWU", 0x3366FF, 1000, 5000);
    }

    // The text field is called "playerHealth" in both holders, so the energy number is read
    // through the same name.
    std::string number(const std::string& holder) const {
        return bar->child<pf::DisplayObjectContainer>(holder)
            ->child<pf::TextField>("playerHealth")
            ->text();
    }
    pf::MovieClip& part(const std::string& name) const { return *bar->child<pf::MovieClip>(name); }
    int particles(const std::string& kind) const { return int(shown(kind).size()); }
    std::vector<std::shared_ptr<Particle>> shown(const std::string& kind) const {
        std::vector<std::shared_ptr<Particle>> found;
        for (const auto& c : screen->children())
            if (c->name() == kind) found.push_back(std::dynamic_pointer_cast<Particle>(c));
        return found;
    }

    std::shared_ptr<pf::Sprite> screen;
    std::shared_ptr<HealthBar> bar;
};

TEST_F(HealthBarTest, ALossEasesByAQuarterOfTheGapAndCountsDownInWholeNumbers) {
    // 440 wide for 1000 points, so one point is 0.44.
    EXPECT_DOUBLE_EQ(bar->healthFactor(), 0.44);
    EXPECT_EQ(number("playerHealthHolder"), "1000");
    bar->setNewHealthLevel(500);
    // The trailing part still has the full width, as no frame has run since the change.
    EXPECT_DOUBLE_EQ(part("activeHealthLast").width(), 440);
    runFrames(1);
    // The target is 500 * 0.44 = 220. A quarter of the gap of 220 is 55, so the width is 385, and
    // 385 / 0.44 reads 875.
    EXPECT_DOUBLE_EQ(bar->healthWidth(), 385);
    EXPECT_EQ(number("playerHealthHolder"), "875");
    EXPECT_GT(particles("healthBarShatter"), 0);
    double previous = 875;
    for (int i = 0; i < 40; ++i) {
        runFrames(1);
        const double shown = std::stod(number("playerHealthHolder"));
        EXPECT_LE(shown, previous);
        previous = shown;
    }
    // An exact match needs a final snap to the target: easing by quarters alone would still be
    // about 0.002 away after 41 frames.
    EXPECT_DOUBLE_EQ(bar->healthWidth(), 220);
    EXPECT_NEAR(part("activeHealth").width(), 220, 1e-9);
    EXPECT_EQ(number("playerHealthHolder"), "500");
}

TEST_F(HealthBarTest, AGainWaitsTwoAndAHalfSecondsThenEasesByAnEighthWithHealParticles) {
    bar->setNewHealthLevel(500);
    runFrames(60);
    bar->setNewHealthLevel(700);
    advance(1000);
    bar->setNewHealthLevel(750); // a second gain restarts the wait
    advance(2400);
    // 3400 ms after the first gain but 2400 after the second, so the bar still rests at 220.
    EXPECT_DOUBLE_EQ(bar->healthWidth(), 220);
    EXPECT_FALSE(part("activeHealthGain").visible());
    advance(100);
    EXPECT_TRUE(part("activeHealthGain").visible());
    // The gain part begins where the current fill ends.
    EXPECT_DOUBLE_EQ(part("activeHealthGain").x(), w::HEALTH_X + 220);
    runFrames(1);
    // 750 points are 330 wide; an eighth of the gap of 110 brings the first step to 233.75.
    EXPECT_DOUBLE_EQ(bar->healthWidth(), 220 + (330 - 220) / 8.0);
    EXPECT_GT(particles("healParticle"), 0);
    runFrames(90);
    EXPECT_DOUBLE_EQ(bar->healthWidth(), 330);
    EXPECT_EQ(number("playerHealthHolder"), "750");
}

TEST_F(HealthBarTest, AbortingAPendingGainShowsTheGivenHealthWithoutTheDelay) {
    bar->setNewHealthLevel(500);
    runFrames(60);
    bar->setNewHealthLevel(900);
    bar->abortHealingDisplay(600);
    runFrames(60);
    // 600 * 0.44 = 264. The further 3000 ms outlast the healing delay, so a gain to 900 that was
    // still pending would show up as 396.
    EXPECT_DOUBLE_EQ(bar->healthWidth(), 264);
    advance(3000);
    EXPECT_DOUBLE_EQ(bar->healthWidth(), 264);
    EXPECT_FALSE(part("activeHealthGain").visible());
}

TEST_F(HealthBarTest, ALossWhileAGainWaitsDropsTheGain) {
    bar->setNewHealthLevel(500);
    runFrames(60);
    bar->setNewHealthLevel(800);
    advance(1000);
    bar->setNewHealthLevel(400);
    // Longer than the healing delay: a surviving gain would have lifted the bar to 352, while 400
    // points are 176.
    advance(4000);
    EXPECT_DOUBLE_EQ(bar->healthWidth(), 176);
    EXPECT_EQ(number("playerHealthHolder"), "400");
}

TEST_F(HealthBarTest, ALossBelowZeroShowsZeroAndTheBarDiesOnce) {
    Startup::IS_QUICK_GAME = true;
    // The cap marker and the energy are given visible values first, so that the checks below can
    // see the bar's death clear them.
    bar->setNewMaxHealLevel(800);
    bar->setNewEnergyLevel(2500);
    runFrames(40);
    bar->setNewHealthLevel(-200);
    runFrames(60);
    EXPECT_EQ(number("playerHealthHolder"), "0");
    EXPECT_TRUE(bar->destroyed());
    EXPECT_DOUBLE_EQ(bar->energyWidth(), 0);
    EXPECT_EQ(number("playerEnergyHolder"), "0");
    EXPECT_FALSE(part("activeMaxHeal").visible());
    EXPECT_EQ(part("activeHealthLast").currentLabel(), "endMe");
    EXPECT_GT(bar->currentFrame(), w::HEALTH_BAR_SET_UP);
    EXPECT_LE(particles("healthBarShatter"), 128);
    runFrames(60);
    EXPECT_EQ(bar->currentFrame(), w::HEALTH_BAR_LAST);
    // A second zero must not play the destruction again, so the clip stays on its last frame.
    bar->setNewHealthLevel(0);
    runFrames(5);
    EXPECT_EQ(bar->currentFrame(), w::HEALTH_BAR_LAST);
}

TEST_F(HealthBarTest, TheHealingCapMarkerCoversWhatHealingCannotReachOutsideTheCampaign) {
    struct Case {
        bool quick, online;
        double cap, width;
    };
    // The marker is as wide as the health above the cap: (1000 - 800) * 0.44 = 88. Caps are held
    // between 0 and the maximum, so 1200 gives 0 and -100 the full 440. In quick and online games
    // a marker of width 0 still counts as visible.
    for (const Case c :
         {Case{true, false, 800, 88}, Case{false, true, 800, 88}, Case{true, false, 1200, 0},
          Case{true, false, -100, 440}, Case{false, false, 800, 0}}) {
        // The mode is set before the bar is set up again, so each case begins from a fresh bar in
        // its own mode.
        Startup::IS_QUICK_GAME = c.quick;
        Startup::IS_MULTIPLAYER_GAME = c.online;
        bar->setupHealthBar("ZANWU", 0x3366FF, 1000, 5000);
        bar->setNewMaxHealLevel(c.cap);
        runFrames(60);
        SCOPED_TRACE(c.cap);
        EXPECT_DOUBLE_EQ(bar->maxHealWidth(), c.width);
        EXPECT_EQ(part("activeMaxHeal").visible(), c.quick || c.online);
        EXPECT_NEAR(part("activeMaxHeal").width(), c.width, 1e-9);
        if (c.quick || c.online) {
            // The marker is anchored at the right end of the bar and grows to the left.
            EXPECT_DOUBLE_EQ(part("activeMaxHeal").x(), w::HEALTH_X + 440 - c.width);
        }
    }
}

TEST_F(HealthBarTest, EnergyEasesWithItsOwnParticlesAndABarWithoutMaximaDrawsEmpty) {
    bar->setNewEnergyLevel(2500);
    runFrames(1);
    // Energy starts empty. 2500 of 5000 is 132.5 wide, and the first frame covers a quarter of it,
    // with no delay for the gain.
    EXPECT_DOUBLE_EQ(bar->energyWidth(), 132.5 / 4);
    EXPECT_GT(particles("prosodyParticle"), 0);
    runFrames(40);
    EXPECT_EQ(number("playerEnergyHolder"), "2500");
    bar->setNewEnergyLevel(0);
    runFrames(1);
    EXPECT_GT(particles("prosodyLossParticle"), 0);

    Startup::IS_QUICK_GAME = true;
    // Maxima of 0 leave no scale to divide by, so the widths must come out as 0 whatever level is
    // set.
    bar->setupHealthBar("NOBODY", 0xFF0000, 0, 0);
    bar->setNewHealthLevel(300);
    bar->setNewEnergyLevel(300);
    bar->setNewMaxHealLevel(300);
    runFrames(10);
    EXPECT_DOUBLE_EQ(bar->healthWidth(), 0);
    EXPECT_DOUBLE_EQ(bar->energyWidth(), 0);
    EXPECT_DOUBLE_EQ(bar->maxHealWidth(), 0);
    EXPECT_DOUBLE_EQ(part("activeHealth").scaleX(), 0);
}

// What the bars shed and gather is alive: each particle starts in the band of its bar, fades, and
// has left the screen within its 60 frames.
TEST_F(HealthBarTest, BarParticlesFadeAndLeaveWithinTheirLife) {
    struct Case {
        const char* kind;
        std::function<void()> change;
        double barY, drop;
    };
    // The order matters, as the cases share one bar: healing to 900 needs the loss to 400 before
    // it, and the energy loss needs the 4000 gained before it.
    const std::vector<Case> cases = {
        {"healthBarShatter", [this] { bar->setNewHealthLevel(400); }, w::HEALTH_Y, 12},
        {"healParticle",
         [this] {
             bar->setNewHealthLevel(900);
             advance(HealthBar::HEAL_DELAY_MS);
         },
         w::HEALTH_Y, 0},
        {"prosodyParticle", [this] { bar->setNewEnergyLevel(4000); }, w::ENERGY_Y, 0},
        {"prosodyLossParticle", [this] { bar->setNewEnergyLevel(500); }, w::ENERGY_Y, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        c.change();
        runFrames(1);
        // Holding the pointers keeps the particles alive after they leave the screen, so their
        // parent can still be checked at the end.
        const auto first = shown(c.kind);
        ASSERT_FALSE(first.empty());
        // Particles are children of the screen, so the bar's own y is added. A drop other than 0
        // also marks the shards, which may lie on both sides of their start; the other kinds stay
        // within the band below the top.
        const double top = bar->y() + c.barY + c.drop;
        for (const auto& p : first) {
            ASSERT_TRUE(p);
            EXPECT_TRUE(p->updating());
            EXPECT_LE(p->ttl(), 60);
            // The shard's own spread reaches 20 above and below its start.
            EXPECT_GE(p->y(), top - (c.drop ? 21 : 1));
            EXPECT_LE(p->y(), top + (c.drop ? 21 : 33));
        }
        const double alphaBefore = first.front()->workingAlpha();
        runFrames(5);
        EXPECT_LT(first.front()->workingAlpha(), alphaBefore);
        // The bar eases within 60 frames; its last particles are gone 60 frames later.
        runFrames(120);
        EXPECT_EQ(particles(c.kind), 0);
        for (const auto& p : first)
            EXPECT_EQ(p->parent(), nullptr);
    }
}

// An empty bar is drawn at width 0; whatever is drawn after it must still show.
TEST_F(HealthBarTest, AnEmptyBarLeavesWhatIsDrawnAfterItOnScreen) {
    // Maxima of 0 give the fill a scale of 0. Cairo refuses a matrix that cannot be inverted and
    // then ignores further drawing on that context, so the square added after the bar would be
    // missing.
    bar->setupHealthBar("NOBODY", 0xFF0000, 0, 0);
    auto after = std::make_shared<pf::Sprite>();
    after->graphics().beginFill(0xFF0000);
    after->graphics().drawRect(0, 0, 20, 20);
    after->graphics().endFill();
    after->setPosition(300, 600);
    screen->addChild(after);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    cairo_t* cr = cairo_create(image);
    pf::renderTree(cr, stage(), pf::Matrix{});
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(image);
    // The stride counts bytes, so the row is found on the byte pointer and cast to 32-bit pixels
    // afterwards. Pixel 310, 610 is the middle of the square at 300, 600, and the mask drops the
    // alpha.
    const auto* row =
        cairo_image_surface_get_data(image) + 610 * cairo_image_surface_get_stride(image);
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(row)[310] & 0xFFFFFF, 0xFF0000u);
    cairo_surface_destroy(image);
}

// The bar as a side's character drives it in a skirmish: every health change moves the number, the
// cap and the background's state.
TEST_F(HealthBarTest, ASidesCharacterDrivesTheBarThroughItsHealthChanges) {
    Startup::IS_QUICK_GAME = true;
    auto record = std::make_shared<Character>();
    record->updateXML(parseOrFail(R"(<character id="zanwu" name="Zanwu" maxHealth="1000" )"
                                  R"(maxEnergy="5000" color="0x33CC66"/>)"));
    auto side = record->cloneFromXML();
    auto other = record->cloneFromXML();
    // The argument 1 leaves the maximum at 1000: a loss of 300 reads 700 below.
    side->adjustMaxHealth(1);
    side->startBattle(other, bar, nullptr);
    EXPECT_EQ(bar->child<pf::DisplayObjectContainer>("playerNameHolder")
                  ->child<pf::TextField>("playerName")
                  ->textColor(),
              0x33CC66u);
    side->adjustHealth(-300);
    runFrames(60);
    EXPECT_EQ(number("playerHealthHolder"), "700");
    EXPECT_EQ(bar->healthBg()->currentLabel(), "stable");
    // Played again from where it rests, a held state stays put.
    side->adjustHealth(-50);
    runFrames(60);
    EXPECT_EQ(bar->healthBg()->currentLabel(), "stable");
    // Losses of 350 lower the healing cap by 105: a marker of 46.2 over the top of the bar.
    EXPECT_NEAR(bar->maxHealWidth(), 46.2, 1e-9);
    // 1000 - 300 - 50 - 500 = 150, low enough to switch the background, which was still stable at
    // 650.
    side->adjustHealth(-500);
    runFrames(60);
    EXPECT_EQ(number("playerHealthHolder"), "150");
    EXPECT_EQ(bar->healthBg()->currentLabel(), "criticalHealth");
}

// Fails only if the image cannot be written; how the three bars look is left to whoever opens it.
TEST_F(HealthBarTest, SnapshotOfBarsInPlayLowOnHealthAndDestroyed) {
    screen->graphics().beginFill(0x101820);
    screen->graphics().drawRect(0, 0, 640, 960);
    screen->graphics().endFill();
    Startup::IS_QUICK_GAME = true;
    bar->setupHealthBar("VADODO", 0x0000FF, 1000, 5000);
    bar->setNewEnergyLevel(3200);
    auto low = std::make_shared<HealthBar>();
    low->setPosition(100, 200);
    screen->addChild(low);
    low->setupHealthBar("ZANWU", 0xFF0000, 1000, 5000);
    low->setNewHealthLevel(180);
    low->setNewMaxHealLevel(750);
    // Set by hand, since no character drives this bar and its background state.
    low->healthBg()->gotoAndStop("criticalHealth");
    auto dead = std::make_shared<HealthBar>();
    dead->setPosition(100, 350);
    screen->addChild(dead);
    dead->setupHealthBar("REZUVA", 0xFF33CC, 1000, 5000);
    dead->setNewHealthLevel(0);
    runFrames(30);
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(pf::snapshot(stage(), (dir / "battle-health-bars.png").string()));
}

} // namespace
} // namespace vz::test
