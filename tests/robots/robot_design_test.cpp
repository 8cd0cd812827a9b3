#include "art/ArtLibrary.hpp"
#include "art/RobotDesign.hpp"
#include "art/RobotMotion.hpp"
#include "art/Timeline.hpp"
#include "art/TimelineClip.hpp"
#include "support/harness.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

namespace rm = art::robotmotion;

// A torso at (100, 200) with an arm hung 50 units above its joint, and a leg with a foot whose
// sole is 100 units below the hip.
art::RobotDesign tinyDesign() {
    art::RobotDesign d;
    d.totalFrames = 30;
    art::RobotLimb torso{.name = "torso", .x = 100, .y = 200};
    art::RobotLimb arm{.name = "rightArmUpper", .parent = "torso", .x = 0, .y = -50};
    art::RobotLimb thigh{.name = "rightLegUpper", .x = 100, .y = 200};
    art::RobotLimb shin{.name = "rightLegLower", .parent = "rightLegUpper", .x = 0, .y = 50};
    d.body.limbs = {torso, arm, thigh, shin};
    d.body.soles = {{"rightLegLower", {0, 50}}};
    d.body.markers = {{"chargePoint", "rightArmUpper", 0, 40}};
    art::Pose turned;
    turned.turn = {{"torso", 90}};
    turned.grounded = false;
    art::Pose bent;
    bent.turn = {{"rightLegUpper", -60}, {"rightLegLower", 120}};
    d.segments = {
        {1, 10, {"turn"}, {{5, turned, art::Ease::Linear}}},
        {11, 20, {"bend"}, {{15, bent, art::Ease::Linear}}},
        {21, 30, {"still"}, {}},
    };
    return d;
}

const art::Keyframe* keyOn(const art::ClipDesign& c, const std::string& part, int at,
                           std::optional<double> art::Keyframe::*channel) {
    for (const auto& k : c.keyframes) {
        if (k.part == part && k.at == at && k.*channel) return &k;
    }
    return nullptr;
}

class RobotDesignTest : public RuntimeFixture {};

// Parts hang from their parents: turning the torso a quarter turn swings the arm's joint from
// above it to its right, and the marker follows the arm.
TEST_F(RobotDesignTest, PosesAreSolvedDownTheJoints) {
    const art::ClipDesign c = art::robotClipDesign("tinyMecha", tinyDesign());
    const auto& arm = c.parts[1];
    EXPECT_DOUBLE_EQ(arm.x, 100);
    EXPECT_DOUBLE_EQ(arm.y, 150);
    const auto* dx = keyOn(c, "rightArmUpper", 5, &art::Keyframe::dx);
    const auto* dy = keyOn(c, "rightArmUpper", 5, &art::Keyframe::dy);
    ASSERT_TRUE(dx && dy);
    EXPECT_NEAR(*dx->dx, 50, 1e-9);
    EXPECT_NEAR(*dy->dy, 50, 1e-9);
    EXPECT_NEAR(*keyOn(c, "rightArmUpper", 5, &art::Keyframe::rotation)->rotation, 90, 1e-9);
    // The marker 40 along the arm: rest (100, 190), turned (110, 200).
    EXPECT_NEAR(*keyOn(c, "chargePoint", 5, &art::Keyframe::dx)->dx, 10, 1e-9);
    EXPECT_NEAR(*keyOn(c, "chargePoint", 5, &art::Keyframe::dy)->dy, 10, 1e-9);
}

// A grounded pose keeps its lowest sole on the ground: bending the knee lowers the body.
TEST_F(RobotDesignTest, GroundedPosesKeepTheFeetDown) {
    const art::ClipDesign c = art::robotClipDesign("tinyMecha", tinyDesign());
    const auto* drop = keyOn(c, "rightLegUpper", 15, &art::Keyframe::dy);
    ASSERT_NE(drop, nullptr);
    // Thigh at -60 then shin back at +60 overall: the sole rises by 50 (1 - cos 60) * 2 = 50.
    EXPECT_NEAR(*drop->dy, 50, 1e-6);
}

TEST_F(RobotDesignTest, SegmentsStartAndEndAtRestUnlessTheirKeysSayOtherwise) {
    const art::RobotDesign d = tinyDesign();
    for (const auto& s : d.segments) {
        EXPECT_TRUE(art::robotPoseAt(d, s.first).turn.empty()) << s.labels[0];
        EXPECT_TRUE(art::robotPoseAt(d, s.last).turn.empty()) << s.labels[0];
    }
    const auto aimKeys = rm::holdAim(1, 10, 4);
    EXPECT_EQ(aimKeys.front().pose.turn, rm::aimPose().turn);
    EXPECT_EQ(aimKeys.back().pose.turn, rm::aimPose().turn);
}

TEST_F(RobotDesignTest, FireKeysPeakOnTheFireFrame) {
    const auto keys = rm::fire(61, 61, 115, 16);
    EXPECT_EQ(keys.front().at, 61);
    EXPECT_LT(keys.front().pose.dx, 0);
    EXPECT_EQ(keys.back().at, 115);
    EXPECT_TRUE(keys.back().pose.turn.empty());
}

// A variant shares the body and the timeline's frames but draws in its own palette.
TEST_F(RobotDesignTest, VariantsRedrawTheBodyInTheirPalette) {
    art::defineRobot("tinyMecha", tinyDesign);
    art::Palette red;
    red.primary = 0xFF0000;
    art::defineRobotVariant("tinyMechaRed", "tinyMecha", red);
    auto base = art::findClipClass("tinyMecha");
    auto variant = art::findClipClass("tinyMechaRed");
    ASSERT_TRUE(base && variant);
    EXPECT_EQ(variant->timeline().totalFrames(), base->timeline().totalFrames());
    EXPECT_EQ(variant->timeline().labels(), base->timeline().labels());
    EXPECT_EQ(art::findClipClass(art::robotPartClass("tinyMechaRed", "torso", "primary"))
                  ->palette()
                  .primary,
              0xFF0000u);
    EXPECT_THROW(art::defineRobotVariant("ghostMecha", "noSuchMecha", red), std::invalid_argument);
}

} // namespace
} // namespace vz::test
