/*
 * Makes the loading screen and the cloud save badge by class name and checks them as running
 * clips. A test puts a clip on the stage or sets its status, runs whole frames, then reads its
 * frame, label, parent or bounds. The badge tests share one timeline: play starts at frame 4, the
 * status is read on reaching frame 41, and the play head jumps from there to a labelled section.
 * The tests that take pictures write them to a common snapshot folder.
 */
#include "art/ArtLibrary.hpp"
#include "art/TimelineClip.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "platform/text_field.hpp"
#include "shell/GameClasses.hpp"
#include "support/clip_contract.hpp"
#include "support/harness.hpp"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using ::testing::IsEmpty;

const std::string STATUS = "animationStatus";

class ShellClipsTest : public RuntimeFixture {
protected:
    // The clips are created by class name, so the classes are registered before a test body can
    // call make().
    ShellClipsTest() { registerGameClasses(); }

    std::shared_ptr<pf::MovieClip> make(const std::string& className) {
        std::shared_ptr<pf::MovieClip> clip;
        rt.runCallback([&] { clip = pf::Library::create<pf::MovieClip>(className); });
        // Throwing here lets the tests use the clip without a null check of their own.
        if (!clip) throw std::runtime_error("no clip " + className);
        return clip;
    }

    // The badge as storage shows it: on the stage, the status set, played from frame 4.
    std::shared_ptr<pf::MovieClip> upload(const std::string& status) {
        auto badge = make("cloudSaveIndicator");
        rt.runCallback([&] {
            stage().addChild(badge);
            badge->setProperty(STATUS, status);
            // Starting at 4 passes over frame 2, where a freshly made badge stops by itself.
            badge->gotoAndPlay(4);
        });
        return badge;
    }

    static std::filesystem::path snapshots() {
        auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
        // This is no error when the folder is already there, so either snapshot test can run first
        // or alone.
        std::filesystem::create_directories(dir);
        return dir;
    }
};

TEST_F(ShellClipsTest, ClipsKeepTheirContracts) {
    // The badge is listed twice because its status chooses the section it plays: once as made and
    // once with "success" set by prepare.
    const ClipContract contracts[] = {
        {.className = "loadingScreen"},
        {.className = "cloudSaveIndicator",
         .labels = {"uploading", "success", "fail"},
         .lastScriptedFrame = 127},
        {.className = "cloudSaveIndicator",
         .lastScriptedFrame = 127,
         .prepare = [](pf::MovieClip& clip) { clip.setProperty(STATUS, "success"); }},
    };
    for (const auto& contract : contracts) {
        EXPECT_THAT(checkClipContract(contract), IsEmpty()) << contract.className;
    }
}

TEST_F(ShellClipsTest, LoadingScreenIsATitleCardWithAStatusLine) {
    auto screen = make("loadingScreen");
    auto status = screen->child<pf::TextField>("loadingStatus");
    // A missing child ends the test here, before the pointer is used.
    ASSERT_TRUE(status);
    status->setText("ACQUIRING PRIMARY ASSETS...");
    EXPECT_EQ(status->text(), "ACQUIRING PRIMARY ASSETS...");
    EXPECT_EQ(status->numLines(), 1);
    EXPECT_LE(status->textWidth(), status->width());
    auto title = screen->child<pf::TextField>("title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "VOCABRAZOR");
    EXPECT_EQ(title->defaultTextFormat().font, "Audiowide");
    EXPECT_LE(title->textWidth(), title->width());

    // The widest and the tallest visible areas of the start-up examples show no edge.
    stage().addChild(screen);
    auto bounds = screen->getBounds(nullptr);
    // Together the four limits ask for at least 720 by 1137: from -40 to 680 across and from -88
    // to 1049 down.
    EXPECT_LE(bounds.left(), -40);
    EXPECT_GE(bounds.right(), 680);
    EXPECT_LE(bounds.top(), -88);
    EXPECT_GE(bounds.bottom(), 1049);
    // Start-up writes a failure to read the core data under the status line, from y 560.
    EXPECT_LE(status->y() + status->height(), 560);
    runFrames(100);
    EXPECT_TRUE(screen->isPlaying());
    EXPECT_TRUE(pf::snapshot(stage(), (snapshots() / "loading-screen.png").string()));
}

TEST_F(ShellClipsTest, IndicatorRestsOnFrameTwoOnceMade) {
    auto badge = make("cloudSaveIndicator");
    // Five frames are more than it takes to reach frame 2, so the check proves a stop and not a
    // passing frame.
    runFrames(5);
    EXPECT_EQ(badge->currentFrame(), 2);
    EXPECT_FALSE(badge->isPlaying());
}

TEST_F(ShellClipsTest, IndicatorFollowsTheStatusAtItsCheckFrame) {
    struct Case {
        const char* status;
        const char* label; // played at frame 41
        int frame;
    };
    const Case cases[] = {
        {"uploading", "uploading", 13},
        {"success", "success", 42},
        {"fail", "fail", 102},
        // A status that names no outcome never reads as a success.
        {"", "fail", 102},
        {"done", "fail", 102},
    };
    for (const auto& c : cases) {
        auto badge = upload(c.status);
        // From frame 4, 36 frames lead to 40. The next one reaches 41, where the jump happens
        // within the same frame, so the test sees the landing frame and not 41.
        runFrames(36);
        EXPECT_EQ(badge->currentFrame(), 40) << c.status;
        runFrames(1);
        EXPECT_EQ(badge->currentFrame(), c.frame) << c.status;
        EXPECT_EQ(badge->currentLabel(), c.label) << c.status;
        // Each case starts with the earlier badge gone from the stage.
        stage().removeChild(badge.get());
    }
}

TEST_F(ShellClipsTest, IndicatorRunsAgainUntilTheReplySetsTheOutcome) {
    auto badge = upload("uploading");
    // The first 37 frames go from 4 to the check and land on 13. From 13 the check is 28 frames
    // away, and an unchanged status lands on 13 again.
    runFrames(37 + 28);
    EXPECT_EQ(badge->currentFrame(), 13);
    badge->setProperty(STATUS, "success");
    runFrames(28);
    EXPECT_EQ(badge->currentLabel(), "success");
    // The success look takes the badge off the screen at frame 101; it then rests at 127.
    runFrames(101 - 42 - 1);
    // 42 + 58 = 100, the last frame with the badge still on the stage.
    EXPECT_EQ(badge->parent(), &stage());
    runFrames(1);
    EXPECT_EQ(badge->parent(), nullptr);
    // The clip goes on without a parent: 26 frames take it from 101 to 127, and the rest show that
    // it stays there.
    runFrames(60);
    EXPECT_EQ(badge->currentFrame(), 127);
    EXPECT_FALSE(badge->isPlaying());
}

TEST_F(ShellClipsTest, FailStaysOnScreenUntilTheNextUpload) {
    auto badge = upload("fail");
    // 37 frames to the check and 25 from 102 to 127 make 62, so the badge has long been at rest.
    runFrames(200);
    EXPECT_EQ(badge->currentFrame(), 127);
    EXPECT_EQ(badge->parent(), &stage());
    rt.runCallback([&] {
        badge->setProperty(STATUS, "uploading");
        badge->gotoAndPlay(4);
    });
    // The check comes after 37 frames and lands on 13, so the badge is three frames into the
    // section.
    runFrames(40);
    EXPECT_EQ(badge->currentLabel(), "uploading");
}

TEST_F(ShellClipsTest, IndicatorKeepsItsWidthSoItCanBePlacedOnAnyFrame) {
    auto badge = make("cloudSaveIndicator");
    const double width = badge->width();
    EXPECT_GT(width, 40);
    EXPECT_LT(width, 90);
    // The samples lie on both sides of the landing frames 13, 42 and 102 and include both resting
    // frames, 2 and 127.
    for (int frame : {2, 8, 30, 48, 90, 104, 127}) {
        badge->gotoAndStop(frame);
        EXPECT_NEAR(badge->width(), width, 1e-6) << "frame " << frame;
    }
}

// A person looks at build/snapshots/cloud-save-indicator.png: the badge uploading, after a
// success and after a failure, over the loading screen's dark backdrop.
TEST_F(ShellClipsTest, SnapshotOfTheIndicator) {
    // Added first, the screen lies behind the badges.
    stage().addChild(make("loadingScreen"));
    // Each pair is a frame to stop on and an x position. Frame 25 lies between 13 and the check,
    // 60 in the success section, and 127 is where a failure rests.
    const std::pair<int, double> looks[] = {{25, 180}, {60, 300}, {127, 420}};
    for (auto [frame, x] : looks) {
        auto badge = make("cloudSaveIndicator");
        badge->gotoAndStop(frame);
        badge->setPosition(x, 780);
        badge->setScale(1.5);
        stage().addChild(badge);
    }
    EXPECT_TRUE(pf::snapshot(stage(), (snapshots() / "cloud-save-indicator.png").string()));
}

} // namespace
} // namespace vz::test
