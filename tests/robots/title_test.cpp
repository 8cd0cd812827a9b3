/*
 * Drives the title clips on the root and watches their frame numbers, their button, the screen
 * shake and the music track, then draws each title to a PNG. The live tests get a title from
 * show(), which needs the classes registered in SetUp, and step it with runFrames; the snapshot
 * test builds bare timeline clips and steps nothing. The root's position and the device quality
 * outlive a single title, so the shake test sets both again on each pass.
 */
#include "art/ArtLibrary.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "robots/RobotClasses.hpp"
#include "robots/TitleClips.hpp"
#include "support/root_fixture.hpp"
#include "ui/UiClasses.hpp"

#include <cairo.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

class TitleClipTest : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        art::registerAll();
        registerUiClasses();
        registerRobotClasses();
    }
    // Returns null if the library creates no TitleClip for the name. The root holds the title too,
    // so a test that shows several takes each one off before the next.
    std::shared_ptr<TitleClip> show(const std::string& className) {
        std::shared_ptr<TitleClip> title;
        rt.runCallback([&] { title = pf::Library::create<TitleClip>(className); });
        if (!title) return nullptr;
        title->setPosition(40, 200);
        root().addChild(title);
        return title;
    }
    void tap(pf::DisplayObject& button) {
        const pf::Rectangle b = button.getBounds(nullptr);
        clickAt(b.x + b.width / 2, b.y + b.height / 2);
    }
};

// Every title holds on its info frame until its button is tapped, then plays to its stop frame.
TEST_F(TitleClipTest, HoldsOnTheInfoButtonUntilTappedThenStopsForGood) {
    for (const auto& layout : art::TITLE_CLIPS) {
        SCOPED_TRACE(layout.className);
        auto title = show(layout.className);
        ASSERT_NE(title, nullptr);
        // The 30 spare frames tell a title that holds from one that merely passes: with the info
        // frame at 50, 80 ticks must still leave it on 50.
        runFrames(layout.infoFrame + 30);
        EXPECT_EQ(title->currentFrame(), layout.infoFrame);
        auto button = title->child<pf::MovieClip>("characterInfo");
        ASSERT_NE(button, nullptr);
        runFrames(10); // the button shows itself
        tap(*button);
        runFrames(layout.stopFrame - layout.infoFrame + 30);
        EXPECT_EQ(title->currentFrame(), layout.stopFrame);
        EXPECT_FALSE(title->isPlaying());
        EXPECT_EQ(title->child<pf::MovieClip>("characterInfo"), nullptr);
        root().removeChild(title.get());
    }
}

// Vivi's title shakes the screen on frame 27, except at the low rendering quality.
TEST_F(TitleClipTest, ViviTitleShakesUnlessQualityIsLow) {
    for (const auto& [quality, shakes] : {std::pair{"high", true}, {"low", false}}) {
        Startup::DEVICE_QUALITY = quality;
        root().setPosition(0, 0);
        auto title = show("viviMecha_title");
        // The tick that reaches frame 27 still finds the root at 0, 0; the offset shows one tick
        // later, hence the separate runFrames(1) after the loop.
        for (int i = 0; i < 40 && title->currentFrame() < 27; ++i) {
            runFrames(1);
            EXPECT_TRUE(root().x() == 0 && root().y() == 0) << "before frame 27";
        }
        runFrames(1);
        EXPECT_EQ(root().x() != 0 || root().y() != 0, shakes) << quality;
        runFrames(120);
        root().removeChild(title.get());
    }
}

// Leaving the turbot title rewinds its music track and the title to frame 1.
TEST_F(TitleClipTest, TurbotTitleRewindsItsMusicTrack) {
    auto title = show("turbotMecha_title");
    auto track = title->child<pf::MovieClip>("musicTrack");
    ASSERT_NE(track, nullptr);
    // Moves both clips off frame 1 first, or the frame checks after the rewind would hold without
    // it.
    runFrames(20);
    title->rewind();
    EXPECT_EQ(title->currentFrame(), 1);
    EXPECT_FALSE(title->isPlaying());
    EXPECT_EQ(track->currentFrame(), 1);
    EXPECT_FALSE(track->isPlaying());
}

// Writes build/*/snapshots/robots-titles.png: each title on its info frame and its stop frame.
TEST_F(TitleClipTest, WritesEveryTitleSnapshot) {
    constexpr int W = 620, H = 180;
    auto* image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W * 2, H * int(art::TITLE_CLIPS.size()));
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 0.12, 0.15, 0.2);
    cairo_paint(cr);
    for (size_t i = 0; i < art::TITLE_CLIPS.size(); ++i) {
        const auto& layout = art::TITLE_CLIPS[i];
        for (int column = 0; column < 2; ++column) {
            auto title = std::make_shared<art::TimelineClip>(layout.className);
            title->gotoAndStop(column ? layout.stopFrame : layout.infoFrame);
            // Each title has its own row, info frame on the left: the third title's cells start at
            // x 10 and 630, both at y 370.
            pf::renderTree(cr, *title,
                           pf::Matrix::translation(column * W + 10, double(i) * H + 10));
        }
    }
    cairo_destroy(cr);
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    // No pixels are compared; the test asks only that the PNG is written.
    EXPECT_EQ(cairo_surface_write_to_png(image, (dir / "robots-titles.png").c_str()),
              CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(image);
}

} // namespace
} // namespace vz::test
