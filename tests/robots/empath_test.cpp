#include "pilot_fixture.hpp"
#include "robots/EmpathMecha.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

class EmpathTest : public PilotRobotTest {
protected:
    void SetUp() override {
        robot = make<EmpathMecha>("empathMecha");
        ASSERT_NE(robot, nullptr);
        collect(*robot);
        ASSERT_GE(armour.size(), 10u);
        ASSERT_EQ(holders.size(), 4u);
    }
    // The armour: every clip of the tree not marked goDeeper; the holders (wings, talons) are.
    void collect(pf::DisplayObjectContainer& holder) {
        for (int i = 0; i < holder.numChildren(); ++i) {
            auto* clip = dynamic_cast<pf::MovieClip*>(holder.getChildAt(i).get());
            if (!clip) continue;
            if (clip->property(EmpathMecha::GO_DEEPER) == "true") {
                holders.push_back(clip);
                collect(*clip);
            } else {
                armour.push_back(clip);
            }
        }
    }
    void stopAll() {
        for (auto* clip : armour)
            clip->stop();
        for (auto* holder : holders)
            holder->stop();
    }
    int playing() const {
        int n = 0;
        for (auto* clip : armour)
            n += clip->isPlaying();
        return n;
    }

    std::shared_ptr<EmpathMecha> robot;
    std::vector<pf::MovieClip*> armour;
    std::vector<pf::MovieClip*> holders;
};

// A partial hit plays each armour clip on its own draw below 0.2; the holders are walked into.
TEST_F(EmpathTest, PartialHitShedsEachPieceOnItsOwnDraw) {
    for (const auto& [draw, shed] : {std::pair{0.19, true}, {0.2, false}}) {
        stopAll();
        rt.setRandomSource([draw = draw] { return draw; });
        robot->takeDamage(*robot, false);
        EXPECT_EQ(playing(), shed ? int(armour.size()) : 0) << draw;
        for (auto* holder : holders)
            EXPECT_FALSE(holder->isPlaying());
    }
    // Alternating draws: every other clip sheds.
    stopAll();
    int calls = 0;
    rt.setRandomSource([&] { return calls++ % 2 ? 0.9 : 0.1; });
    robot->takeDamage(*robot, false);
    EXPECT_EQ(playing(), calls - calls / 2);
}

// Complete damage sheds everything, bares the wings and leaves later calls inert until frame 1.
TEST_F(EmpathTest, CompleteDamageShedsAllOnceUntilFrameOne) {
    stopAll();
    robot->takeDamage(*robot, true);
    for (auto* clip : armour) {
        if (clip->hasLabel("shedAll")) {
            EXPECT_EQ(clip->currentLabel(), "shedAll");
        }
    }
    for (auto* holder : holders) {
        const bool wing = holder->hasLabel("mechaHero");
        EXPECT_EQ(holder->currentLabel(), wing ? "mechaHero" : "") << holder->name();
        EXPECT_EQ(wing, holder->name().ends_with("Wing")) << holder->name();
    }
    EXPECT_TRUE(robot->hasShedAll);

    stopAll();
    rt.setRandomSource([] { return 0.0; });
    robot->takeDamage(*robot, false);
    robot->takeDamage(*robot, true);
    EXPECT_EQ(playing(), 0);

    robot->gotoAndStop(2);
    robot->gotoAndStop(1);
    EXPECT_FALSE(robot->hasShedAll);
}

// The pump's frames reach takeDamage with the latest complete flag.
TEST_F(EmpathTest, ShowDamageDrivesTheShedding) {
    robot->showDamage(10, true);
    EXPECT_FALSE(robot->hasShedAll);
    runFrames(1);
    EXPECT_TRUE(robot->hasShedAll);
}

// A power shows on the lens and runs the shared attack, returning to the queue at 378.
TEST_F(EmpathTest, PowerShowsOnTheLensAndRunsTheSharedAttack) {
    startMatch(*robot);
    robot->addToStateQueue("Sentinel");
    runFrames(2);
    EXPECT_EQ(robot->partClip("lens")->currentLabel(), "Sentinel");
    EXPECT_EQ(robot->currentLabel(), "specialAttack");
    EXPECT_EQ(robot->currentState(), "Sentinel");
    for (int i = 0; i < 100 && robot->currentState() == "Sentinel"; ++i)
        runFrames(1);
    EXPECT_EQ(robot->currentState(), "");
    EXPECT_EQ(robot->partClip("lens")->currentLabel(), "Sentinel");
}

} // namespace
} // namespace vz::test
