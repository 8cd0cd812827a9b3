/*
 * Drives power buttons on a stage with simulated frames, time and clicks, and checks what they
 * show and when they let a press through. The fixture makes one button for the test and puts it on
 * the root; further ones come from the same helper. Energy is handed to a button, frames run so
 * that its bar and highlight settle, and its child parts are then looked up by name. Clicks that
 * get through arrive as labels in a shared list, so a refused press shows as a list that did not
 * grow.
 */
#include "art/ArtLibrary.hpp"
#include "art/BattleWidgetsArt.hpp"
#include "battle/BattleScreen.hpp"
#include "battle/PowerButton.hpp"
#include "core/DataManager.hpp"
#include "help/HelpSystem.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/text_field.hpp"
#include "support/root_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

namespace w = art::widgets;

class PowerButtonTest : public RootFixture {
protected:
    // Runs once, ahead of the first SetUp, so the art is registered by the time a button is built.
    static void SetUpTestSuite() { art::registerAll(); }
    void SetUp() override {
        RootFixture::SetUp();
        folder = testFolder("vz-power");
        // Set before the DataManager is made, so that shared objects opened from here on land in
        // this test's own folder.
        pf::SharedObject::setStorageFolder(folder.string());
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        HelpSystem::resetAll();
        button = make(40, 700, "OVERLOAD", 1000);
    }
    void TearDown() override {
        RootFixture::TearDown();
        // Storage is pointed elsewhere before the folder is deleted, so the setting does not
        // outlive the directory it names.
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
    }

    // The defaults give a manual button on the player's side. The listener keeps its own copy of
    // the label but points back at the fixture, whose list it fills.
    std::shared_ptr<PowerButton> make(double x, double y, const std::string& label, double cost,
                                      bool player = true, bool starred = false, int index = 1) {
        auto made = std::make_shared<PowerButton>();
        made->setPosition(x, y);
        made->setupPowerButton(label, index, "zanwu", 0x33FF66, cost, w::POWER_BAR_WIDTH, player,
                               starred);
        made->addEventListener(ButtonClass::BUTTON_CLICK, nullptr,
                               [this, label](pf::Event&) { presses.push_back(label); });
        root().addChild(made);
        return made;
    }
    static pf::ColorTransform tintOf(const PowerButton& b, const char* part) {
        return b.child<pf::DisplayObject>(part)->colorTransform();
    }
    // The colour compared is the one make() passes, so a button set up with another colour would
    // not count as lit.
    static bool lit(const PowerButton& b) {
        return b.isActive() && b.child<pf::DisplayObject>("readyHighlight")->visible() &&
               tintOf(b, "buttonFrame") == pf::ColorTransform::tint(0x33FF66, 1) &&
               b.child<pf::TextField>("powerName")->textColor() == PowerButton::ACTIVE_TEXT;
    }
    // Not the exact opposite of lit(): an opponent's charged button is inactive yet keeps its
    // highlight, so it is neither.
    static bool grey(const PowerButton& b) {
        return !b.isActive() && !b.child<pf::DisplayObject>("readyHighlight")->visible() &&
               tintOf(b, "titleTab") == pf::ColorTransform::tint(PowerButton::INACTIVE_TINT, 1) &&
               b.child<pf::TextField>("powerCost")->textColor() == PowerButton::INACTIVE_TEXT;
    }
    // Clicks the middle of the button's bounds instead of dispatching BUTTON_CLICK, so the button
    // itself decides whether a click comes out.
    void press(PowerButton& b) {
        const auto r = b.getBounds(nullptr);
        clickAt(r.x + r.width / 2, r.y + r.height / 2);
    }

    std::filesystem::path folder;
    std::shared_ptr<PowerButton> button;
    std::vector<std::string> presses;
};

TEST_F(PowerButtonTest, TheBarShowsProgressTowardsTheCostAndLightsUpOnceItIsPaid) {
    EXPECT_EQ(button->child<pf::TextField>("powerName")->text(), "OVERLOAD");
    EXPECT_EQ(button->child<pf::TextField>("powerCost")->text(), "1000");
    EXPECT_FALSE(button->child<pf::DisplayObject>("star")->visible());
    EXPECT_TRUE(grey(*button));
    button->setNewEnergyLevel(400);
    // 400 of 1000 is 0.4 of the bar; thirty frames give the drawn fill time to reach that width,
    // 80 units.
    runFrames(30);
    EXPECT_DOUBLE_EQ(button->energyWidth(), 0.4 * w::POWER_BAR_WIDTH);
    EXPECT_NEAR(button->child<pf::DisplayObject>("activeEnergy")->width(), 80, 1e-9);
    EXPECT_TRUE(grey(*button));
    press(*button);
    EXPECT_TRUE(presses.empty());

    button->setNewEnergyLevel(2500);
    // One frame must be enough here. A quarter step from 400 towards 2500, the pace at which
    // energy falls in the next test, would reach only 925 and leave the button grey, so readiness
    // on the way up cannot wait for such easing.
    runFrames(1);
    EXPECT_TRUE(lit(*button));
    EXPECT_TRUE(HelpSystem::hasBeenTriggered(PowerButton::CHARGED_HELP));
    runFrames(30);
    // 2500 is two and a half times the cost, but the bar stops at its full width.
    EXPECT_DOUBLE_EQ(button->energyWidth(), w::POWER_BAR_WIDTH);
    press(*button);
    EXPECT_EQ(presses, std::vector<std::string>{"OVERLOAD"});
}

TEST_F(PowerButtonTest, FallingEnergyEasesTheHighlightDownAndASpentPowerRefusesASecondPress) {
    button->setNewEnergyLevel(1500);
    runFrames(30);
    press(*button);
    ASSERT_EQ(presses.size(), 1u);
    // The press spent everything: lit on the first frame (1125), grey on the second (843.75).
    button->setNewEnergyLevel(0);
    runFrames(1);
    // With a target of 0 each frame keeps three quarters of the energy: 1500 * 0.75 = 1125 is
    // still above the cost of 1000, and 1125 * 0.75 = 843.75 is below it.
    EXPECT_DOUBLE_EQ(button->currentEnergy(), 1125);
    EXPECT_TRUE(lit(*button));
    runFrames(1);
    EXPECT_DOUBLE_EQ(button->currentEnergy(), 843.75);
    EXPECT_TRUE(grey(*button));
    press(*button);
    EXPECT_EQ(presses.size(), 1u);
}

TEST_F(PowerButtonTest, AnAutomaticPowerAndTheOpponentsButtonsTakeNoPresses) {
    auto automatic = make(300, 700, "AUTOFIRE", 500, true, true, 2);
    auto opponent = make(300, 800, "SHIELD", 500, false);
    EXPECT_TRUE(automatic->isAutomatic());
    EXPECT_TRUE(automatic->child<pf::DisplayObject>("star")->visible());
    EXPECT_TRUE(automatic->child<pf::DisplayObject>("starTab")->visible());
    for (auto* b : {automatic.get(), opponent.get()})
        b->setNewEnergyLevel(5000);
    runFrames(30);
    // The battle opens the player's buttons at a turn change whatever their energy.
    automatic->setIsActive(true);
    // The automatic button is now both charged and active, so only its being automatic can hold
    // the press back. The opponent's is charged but was not made active.
    press(*automatic);
    press(*opponent);
    EXPECT_EQ(presses, std::vector<std::string>{});
    EXPECT_FALSE(opponent->isActive());
    EXPECT_TRUE(opponent->child<pf::DisplayObject>("readyHighlight")->visible());

    BattleScreen::HELP_ENABLED = true;
    // With help enabled the same press brings up the power's help and still sends no click. The
    // help name is "ability", then the "zanwu" given in make(), then the index 2.
    press(*automatic);
    EXPECT_TRUE(HelpSystem::hasBeenTriggered("abilityzanwu2"));
    EXPECT_TRUE(presses.empty());
}

TEST_F(PowerButtonTest, APowerCostingNothingIsAlwaysReadyWithAFullBar) {
    auto free = make(300, 600, "FREEBIE", 0);
    // Energy over cost would be 0 / 0 here, which is not a number, so a zero cost needs an answer
    // of its own: a full bar.
    free->setNewEnergyLevel(0);
    runFrames(30);
    EXPECT_DOUBLE_EQ(free->energyWidth(), w::POWER_BAR_WIDTH);
    EXPECT_TRUE(lit(*free));
}

TEST_F(PowerButtonTest, ButtonsSlideInFromTheirOwnEdgeOfTheVisibleAreaAfterTheirDelay) {
    // The visible area runs from x = -60 to -60 + 760 = 700. The waiting places lie 10 units
    // outside it: the left button ends at -70 and the right one begins at 710.
    Startup::DEVICE_RECT = {-60, 0, 760, 960};
    auto right = make(400, 700, "SHIELD", 500, false);
    const double width = button->width();
    button->setVisible(false);
    button->startMotionTween("in", 200);
    right->startMotionTween("in");
    EXPECT_DOUBLE_EQ(button->x(), -60 - width - 10);
    EXPECT_FALSE(button->visible());
    EXPECT_DOUBLE_EQ(right->x(), -60 + 760 + 10);
    advance(150);
    // Only 150 of the 200 ms delay have passed, so the button has not moved; 100 ms later it is
    // under way and shown.
    EXPECT_DOUBLE_EQ(button->x(), -60 - width - 10);
    advance(100);
    EXPECT_TRUE(button->visible());
    advance(600);
    EXPECT_DOUBLE_EQ(button->x(), 40);
    EXPECT_DOUBLE_EQ(right->x(), 400);
    right->startMotionTween("out", 100);
    // The 100 ms delay leaves 500 ms for the way out, back to the 710 it came in from.
    advance(600);
    EXPECT_DOUBLE_EQ(right->x(), 710);
}

TEST_F(PowerButtonTest, SnapshotOfReadyGreyAutomaticAndActiveButtons) {
    // The local grey hides the helper of that name for the rest of this test.
    auto grey = make(40, 780, "MAGNETIZE", 3000);
    auto automatic = make(40, 860, "AUTOFIRE", 500, true, true, 2);
    auto opponent = make(388, 700, "SHIELD", 2000, false);
    button->setNewEnergyLevel(1200);
    grey->setNewEnergyLevel(1100);
    automatic->setNewEnergyLevel(1200);
    opponent->setNewEnergyLevel(2400);
    opponent->powerIsActive(true);
    runFrames(30);
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    // Passing means only that the picture was written; its content is not compared with anything
    // here.
    ASSERT_TRUE(pf::snapshot(stage(), (dir / "battle-power-buttons.png").string()));
}

} // namespace
} // namespace vz::test
