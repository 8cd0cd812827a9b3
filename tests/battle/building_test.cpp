/*
 * Checks a decorative building that either collapses along one of two timeline branches or, once
 * marked as fallen, stands still and only makes crash noises. The cases steer the branch and the
 * noise interval through the runtime's random source, move time on with advance, and count crashes
 * from the play log of the silent sound engine. That log can outlast a case, so crashes are
 * counted from a baseline taken in SetUp.
 */
#include "art/ArtLibrary.hpp"
#include "battle/BattleClasses.hpp"
#include "battle/BattleScreen.hpp"
#include "battle/BuildingContainer.hpp"
#include "core/SoundManager.hpp"
#include "platform/library.hpp"
#include "platform/sound_silent.hpp"
#include "support/clip_contract.hpp"
#include "support/harness.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

class BuildingTest : public RuntimeFixture {
protected:
    BuildingTest() {
        art::registerAll();
        registerBattleClasses();
        for (int i = 1; i <= BuildingContainer::COLLAPSE_SOUNDS; ++i) {
            const std::string name = "audioCollapse" + std::to_string(i);
            SoundManager::addSound(name, name, SoundManager::SOUND_TYPE_EFFECT, 0, "", 1, "", "");
            // The silent engine plays nothing, so each sound is given its length here.
            dynamic_cast<pf::SilentSoundEngine&>(pf::soundEngine()).setLength(name, 100);
        }
    }
    // Crash sounds played since the case began.
    std::shared_ptr<BuildingContainer> building() {
        auto made = pf::Library::create<BuildingContainer>("buildingContainer");
        stage().addChild(made);
        return made;
    }
    size_t crashes() {
        auto* silent = dynamic_cast<pf::SilentSoundEngine*>(&pf::soundEngine());
        size_t count = 0;
        for (const auto& played : silent->plays())
            count += played.name.rfind("audioCollapse", 0) == 0;
        return count - before_;
    }
    // crashes() already subtracts before_, so adding it back gives the whole log's count. With 7
    // earlier crashes before_ becomes 7, and crashes() then starts from 0.
    void SetUp() override { before_ = crashes() + before_; }
    size_t before_ = 0;
};

TEST_F(BuildingTest, TheDecorationKeepsItsTimelineContract) {
    EXPECT_THAT(checkClipContract({.className = "buildingContainer",
                                   .labels = {"fall1", "fall2"},
                                   .lastScriptedFrame = BuildingContainer::FALL2_END}),
                ::testing::IsEmpty());
    auto standing = building();
    runFrames(10);
    EXPECT_EQ(standing->currentFrame(), 1) << "it stands until told to fall";
    EXPECT_NE(standing->theBuilding, nullptr);
}

TEST_F(BuildingTest, EachDrawFallsOneWayAndTheCrashesEndWithTheCollapse) {
    struct Case {
        double draw;
        int end;
    };
    // Draws of 0.0 and 0.4 take the first way down and 0.6 the second; each way has its own last
    // frame.
    for (const Case& c :
         {Case{0.0, BuildingContainer::FALL1_END}, Case{0.4, BuildingContainer::FALL1_END},
          Case{0.6, BuildingContainer::FALL2_END}}) {
        const double draw = c.draw;
        const int end = c.end;
        rt.setRandomSource([draw] { return draw; });
        auto falling = building();
        falling->makeFall();
        advance(20000);
        EXPECT_EQ(falling->currentFrame(), end) << draw;
        const size_t heard = crashes();
        EXPECT_GT(heard, 0u) << draw;
        advance(5000);
        EXPECT_EQ(crashes(), heard) << "no crash after the collapse: " << draw;
        stage().removeChildren();
    }
}

TEST_F(BuildingTest, AFallenBuildingOnlyCrashesAndCleanupSilencesIt) {
    rt.setRandomSource([] { return 0.5; });
    auto fallen = building();
    // Set before makeFall, so the clip stays on frame 1 and only the crash timer runs.
    fallen->hasFallen = true;
    fallen->makeFall();
    // The first crash falls between 240 and 280 ms, the second between 660 and 700 ms, which fits
    // the 400 ms interval.
    advance(240);
    EXPECT_EQ(crashes(), 0u);
    advance(40);
    EXPECT_EQ(crashes(), 1u);
    advance(380);
    EXPECT_EQ(crashes(), 1u);
    advance(40);
    EXPECT_EQ(crashes(), 2u) << "0.5 draws 400 ms between crashes";
    EXPECT_EQ(fallen->currentFrame(), 1);
    fallen->cleanup();
    advance(5000);
    EXPECT_EQ(crashes(), 2u);
    EXPECT_EQ(fallen->crashTimer(), nullptr);
}

} // namespace
} // namespace vz::test
