/*
 * Checks Zavizoda and its dark twin: trophies, shots, idle choice and the portal escape.
 * ZavizodaTest runs a robot by itself, since what it reads sits on the robot; the flash test
 * builds on the root fixture because the flashes appear among the root's children. Both fixtures
 * register the art and classes first, as robots are created by name, and a robot gets one frame
 * before its first command. The escape test also reads the campaign's data file, so a change to
 * the labels there shows up here.
 */
#include "art/ArtLibrary.hpp"
#include "effects/EffectClasses.hpp"
#include "effects/Explosion.hpp"
#include "effects/ZRobotParts.hpp"
#include "platform/library.hpp"
#include "robots/RobotClasses.hpp"
#include "robots/ZavizodaMecha.hpp"
#include "support/harness.hpp"
#include "support/root_fixture.hpp"
#include "support/xml_fixture.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using ::testing::ElementsAre;

class ZavizodaTest : public RuntimeFixture {
protected:
    ZavizodaTest() {
        art::registerAll();
        defineExplosionClips();
        defineZRobotPartClasses();
        registerRobotClasses();
    }

    std::shared_ptr<Mecha> make(const std::string& className) {
        auto robot = pf::Library::create<Mecha>(className);
        runFrames(1);
        robot->setSupressAnimations(false);
        return robot;
    }

    // Counts parts, not trophies: one trophy worn on two parts adds 2. The lookups are
    // dereferenced directly, so the robot must have each listed part with the trophy's clip in it,
    // which rules out the dark twin.
    static int visibleTrophies(const Mecha& robot) {
        int shown = 0;
        for (const auto& trophy : ZavizodaTrophyMecha::trophies()) {
            for (const char* part : trophy.parts) {
                shown += robot.child<pf::DisplayObjectContainer>(part)
                             ->getChildByName(trophy.subClip)
                             ->visible();
            }
        }
        return shown;
    }
};

TEST_F(ZavizodaTest, TrophiesShowByTheirCapitalLetters) {
    // G alone shows 2, as the next test checks, so GZ leaves 2 for Z; in ZZMB the repeated Z still
    // adds 2, and M and B bring the other 2.
    const struct {
        const char* codes;
        int shown;
    } cases[] = {{"BSGTHMZ", 10}, {"ZZMB", 4},  {"GZ", 4}, {"TH", 3},
                 {"bsgthmz", 0},  {"xy-9!", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        auto robot = make("zavizodaMecha");
        EXPECT_EQ(visibleTrophies(*robot), 0);
        setSpecial(robot.get(), c.codes);
        EXPECT_EQ(visibleTrophies(*robot), c.shown);
    }
}

TEST_F(ZavizodaTest, OnlyARestartAtFrameOneHidesTheTrophiesAgain) {
    auto robot = make("zavizodaMecha");
    setSpecial(robot.get(), "G");
    robot->runNextCommandInQueue("hero");
    // Moving to another state and playing on for 200 frames keeps the two parts that G shows; the
    // reset below, with one tick after it, is what hides them.
    runFrames(200);
    EXPECT_EQ(visibleTrophies(*robot), 2);
    robot->resetMecha();
    runFrames(1);
    EXPECT_EQ(visibleTrophies(*robot), 0);
}

TEST_F(ZavizodaTest, TheDarkTwinHasNoTrophies) {
    auto twin = make("darkzavizodaMecha");
    EXPECT_EQ(dynamic_cast<SpecialRobot*>(twin.get()), nullptr);
    EXPECT_EQ(twin->child<pf::DisplayObjectContainer>("torsoClip")->getChildByName("trophy_zanwu"),
              nullptr);
}

// The main shot, and the shots of the bite and despoil powers, on both robots.
TEST_F(ZavizodaTest, EachFireLabelShootsOnItsFrame) {
    for (const char* className : {"zavizodaMecha", "darkzavizodaMecha"}) {
        SCOPED_TRACE(className);
        auto robot = make(className);
        pf::Lifetime owner;
        std::vector<int> shots;
        robot->addEventListener(Mecha::FIRE_WEAPON, &owner,
                                [&](pf::Event&) { shots.push_back(robot->currentFrame()); });
        // Serves as a flag: non-empty text marks the twin, whose two powers go by other names but
        // lead to shots on the same frames.
        const std::string twin = className == std::string("darkzavizodaMecha") ? "yes" : "";
        // The empty name goes first, to take the main shot before a power has chosen another. Each
        // power then gets 90 frames to set its shot, so the order 283, 752, 860 follows this list.
        for (const char* power : {"", "A Bite To Go", "Despoil"}) {
            std::string label = power;
            if (!twin.empty() && label == "A Bite To Go") label = "Disemvowel";
            if (!twin.empty() && label == "Despoil") label = "Infest";
            if (!label.empty()) {
                robot->runNextCommandInQueue(label, true);
                runFrames(90);
            }
            robot->activateFireSequence();
            runFrames(140);
        }
        EXPECT_THAT(shots, ElementsAre(283, 752, 860));
    }
}

TEST_F(ZavizodaTest, IdleChoicesPlayBothVariantsEvenWhileTheSideAims) {
    auto robot = make("zavizodaMecha");
    robot->setCurrentPlayerState("hero_aim");
    std::map<std::string, int> seen;
    double r = 0;
    rt.setRandomSource([&] {
        // A fixed climb replaces chance: 0.1, 0.2 and on in tenths to just under 1, then 0.05,
        // 0.15 and on to about 0.95, over and over. The draws cover the range evenly, so forty
        // choices split 20 and 20.
        r = r > 0.9 ? 0.05 : r + 0.1;
        return r;
    });
    for (int i = 0; i < 40; ++i) {
        static_cast<ZavizodaMecha&>(*robot).heroChoose();
        const int frame = robot->currentFrame();
        seen[frame == robot->labelFrame("hero1")   ? "hero1"
             : frame == robot->labelFrame("hero2") ? "hero2"
                                                   : "other"]++;
    }
    EXPECT_EQ(seen["other"], 0);
    EXPECT_EQ(seen["hero1"], 20);
    EXPECT_EQ(seen["hero2"], 20);
}

// The campaign's labels: the injured death holds until the escape, after which nothing of the
// robot shows, even after a restart at frame 1.
TEST_F(ZavizodaTest, ThePortalEscapeLeavesEveryPartInvisible) {
    std::vector<std::string> labels;
    for (const auto& mission :
         dataFile("characters/zanwu.xml").child("missions").children("mission")) {
        if (mission.attribute("opponent").value_or("") != "zavizoda") continue;
        for (const auto& dialog : mission.children("dialog")) {
            for (const auto& speech : dialog.children("speech")) {
                if (auto label = speech.attribute("enemyAnimation")) labels.push_back(*label);
            }
        }
    }
    // The labels are indexed further down, so the test stops here unless the file gives exactly
    // these two in this order.
    ASSERT_EQ(labels, (std::vector<std::string>{"die_injury", "portal_escape"}));
    auto robot = make("zavizodaMecha");
    robot->runNextCommandInQueue(labels[0], true);
    runFrames(150);
    EXPECT_GE(robot->currentFrame(), robot->labelFrame("die_injury_loop"));
    EXPECT_LE(robot->currentFrame(), 1123);
    robot->runNextCommandInQueue(labels[1], true);
    // The escape is counted from 1124: four ticks to 1128 with the portal still hidden, and one
    // more shows it.
    runFrames(1128 - 1124);
    EXPECT_FALSE(robot->getChildByName("portalInstance")->visible());
    runFrames(1);
    EXPECT_TRUE(robot->getChildByName("portalInstance")->visible());
    // From 1129 the last frame is 57 ticks away; the remaining 63 show that the robot stays on it.
    runFrames(120);
    EXPECT_EQ(robot->currentFrame(), 1186);
    EXPECT_FALSE(robot->isPlaying());
    auto anyVisible = [&] {
        for (int i = 0; i < robot->numChildren(); ++i) {
            if (robot->getChildAt(i)->visible() && !robot->getChildAt(i)->name().empty())
                return true;
        }
        return false;
    };
    EXPECT_FALSE(anyVisible());
    robot->resetMecha();
    runFrames(30);
    EXPECT_FALSE(anyVisible());
}

class ZavizodaFlashTest : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        art::registerAll();
        registerEffectClasses();
        registerRobotClasses();
    }
};

// Nine flashes in the escape: red and opaque on Zavizoda; black and faint on the twin, but for
// the last one, which is opaque.
TEST_F(ZavizodaFlashTest, TheEscapeFlashesInEachRobotsColours) {
    const struct {
        const char* className;
        std::vector<std::pair<std::string, double>> flashes;
    } cases[] = {
        {"zavizodaMecha", std::vector<std::pair<std::string, double>>(9, {"flashRed", 1})},
        {"darkzavizodaMecha",
         [] {
             std::vector<std::pair<std::string, double>> f(8, {"flashBlack", 0.35});
             f.push_back({"flashBlack", 1});
             return f;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        auto robot = pf::Library::create<Mecha>(c.className);
        runFrames(1);
        robot->runNextCommandInQueue("portal_escape", true);
        std::vector<pf::DisplayObjectPtr> seen; // kept alive, so no address comes back
        std::vector<std::pair<std::string, double>> flashes;
        // Seventy ticks outlast the escape, which runs 62 frames from 1124 to 1186.
        for (int frame = 0; frame < 70; ++frame) {
            for (int i = 0; i < root().numChildren(); ++i) {
                auto child = root().getChildAt(i);
                auto* clip = dynamic_cast<art::TimelineClip*>(child.get());
                if (!clip || !clip->art().className().starts_with("flash")) continue;
                // A flash may stay on the root for several ticks, and one robot's flashes share a
                // class, so the object itself tells a new flash from one already counted. Its
                // alpha is taken at first sight.
                if (std::find(seen.begin(), seen.end(), child) != seen.end()) continue;
                seen.push_back(child);
                flashes.push_back({clip->art().className(), clip->alpha()});
            }
            runFrames(1);
        }
        EXPECT_EQ(flashes, c.flashes);
    }
}

} // namespace
} // namespace vz::test
