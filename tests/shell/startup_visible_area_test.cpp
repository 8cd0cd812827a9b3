// The visible area comes from the window the stage is drawn in, not from the monitor, and follows
// the window when it is resized.
#include "core/Startup.hpp"
#include "platform/file_loader.hpp"
#include "platform/runtime.hpp"
#include "platform/shared_object.hpp"
#include "platform/sprite.hpp"
#include "platform/stage.hpp"
#include "shell/GameClasses.hpp"
#include "shell/GameState.hpp"
#include "support/harness.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/TitleBar.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// The origin must match almost to the bit, while sizes get 0.005 of slack because expected values
// such as 1706.67 are rounded from 1706.666...
void expectArea(const pf::Rectangle& got, const pf::Rectangle& expected, const std::string& what) {
    EXPECT_DOUBLE_EQ(got.x, expected.x) << what;
    EXPECT_DOUBLE_EQ(got.y, expected.y) << what;
    EXPECT_NEAR(got.width, expected.width, 0.005) << what;
    EXPECT_NEAR(got.height, expected.height, 0.005) << what;
}

class WindowVisibleAreaTest : public RuntimeFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's storage.
        storage = fs::temp_directory_path() / ("vz-visible-area-" + std::to_string(::getpid()));
        pf::SharedObject::setStorageFolder(storage.string());
        pf::FileLoader::setDataFolder(VZ_TEST_DATA_DIR);
        registerGameClasses();
    }
    void TearDown() override {
        shutDown();
        RuntimeFixture::TearDown();
    }
    // Both TearDown and the loop over window sizes use this. The shared objects are closed before
    // the folder setting is cleared and the files are removed. A second run finds nothing to
    // remove, which remove_all accepts.
    void shutDown() {
        root.reset();
        stage().removeChildren();
        resetGameState();
        pf::SharedObject::closeAll();
        pf::SharedObject::setStorageFolder("");
        fs::remove_all(storage);
    }
    // Boots on a monitor of one size in a window of another, up to the end of init.
    void bootIn(int monitorW, int monitorH, int windowW, int windowH) {
        // Both sizes are set before Startup exists, so boot already sees the window it has to
        // measure.
        stage().setScreenSize(monitorW, monitorH);
        stage().setWindowPixelSize(windowW, windowH);
        root = std::make_shared<Startup>();
        stage().addChild(root);
        root->boot();
        // Init follows the first pause, so the clock has to pass that pause, and two more frames
        // let init finish.
        advance(Startup::FIRST_PAUSE + 2 * pf::Runtime::FRAME_MS);
    }

    fs::path storage;
    std::shared_ptr<Startup> root;
};

// The area keeps 640 by 960 units in view and widens one axis to fill the window. For 1920 by 1080
// the scale is 1080 / 960 = 1.125, so the width is 1920 / 1.125 = 1706.67 and x is half the
// surplus, -533 as a whole number. For 720 by 1440 the scale is again 1.125, the height is 1280
// and y is -160. A 615 by 922 window is a fraction of a pixel off 2:3 and must still give the
// plain area.
TEST_F(WindowVisibleAreaTest, ComesFromTheWindowNotTheMonitor) {
    struct Case {
        const char* name;
        int monitorW, monitorH, windowW, windowH;
        pf::Rectangle expected;
    } cases[] = {
        {"2:3 window on a wide monitor", 1920, 1080, 624, 936, {0, 0, 640, 960}},
        {"2:3 window on a 5:4 monitor", 1280, 1024, 615, 922, {0, 0, 640, 960}},
        {"wide window", 1920, 1080, 1920, 1080, {-533, 0, 1706.67, 960}},
        {"tall window on a wide monitor", 1920, 1080, 720, 1440, {0, -160, 640, 1280}},
    };
    for (const auto& c : cases) {
        bootIn(c.monitorW, c.monitorH, c.windowW, c.windowH);
        for (const auto& e : takeErrors())
            ADD_FAILURE() << c.name << ": " << e;
        // The stage size is in window pixels, whereas DEVICE_RECT is in the stage's own units.
        EXPECT_EQ(Startup::STAGE_WIDTH, c.windowW) << c.name;
        EXPECT_EQ(Startup::STAGE_HEIGHT, c.windowH) << c.name;
        expectArea(Startup::DEVICE_RECT, c.expected, c.name);
        shutDown();
        // shutDown cleared the storage folder, so the next case needs the set-up again. After the
        // last case this leaves a fresh state for TearDown.
        SetUp();
    }
}

TEST_F(WindowVisibleAreaTest, AResizedWindowMovesTheAreaAndWhatIsPlacedAtItsEdges) {
    bootIn(1920, 1080, 600, 900);
    expectArea(Startup::DEVICE_RECT, {0, 0, 640, 960}, "before");

    auto badge = std::make_shared<pf::Sprite>();
    badge->graphics().beginFill(0xFFFFFF);
    badge->graphics().drawRect(0, 0, 40, 20);
    root->addChild(badge);
    Startup::positionToEdge(*badge, "top", 70);
    // The right edge allows for the sprite's width, so the 40-unit rectangle has to be drawn
    // before this call.
    Startup::positionToEdge(*badge, "right", 2);
    EXPECT_DOUBLE_EQ(badge->x(), 640 - 2 - 40);
    auto bar = std::make_shared<pf::Sprite>();
    root->addChild(bar);
    Startup::positionToEdge(*bar, "bottom", 0);
    Startup::positionToEdge(*bar, "left", 10);
    bar->setX(bar->x() + 5); // a nudge of the screen's own stays through a resize

    // The scale stays 900 / 960 = 0.9375, so the width becomes 1200 / 0.9375 = 1280 and the left
    // edge moves to -320. The bar must land on -305. Putting it back at the edge plus 10 would
    // give -310 and lose the nudge.
    stage().setWindowPixelSize(1200, 900);
    EXPECT_EQ(Startup::STAGE_WIDTH, 1200);
    expectArea(Startup::DEVICE_RECT, {-320, 0, 1280, 960}, "wider");
    EXPECT_DOUBLE_EQ(badge->x(), -320 + 1280 - 2 - 40);
    EXPECT_DOUBLE_EQ(badge->y(), 70);
    EXPECT_DOUBLE_EQ(bar->x(), -320 + 10 + 5);

    // This goes straight from wide to tall, so the sideways shift must be undone in the same step
    // as the vertical one is made: the bar's x returns from -305 to 15.
    stage().setWindowPixelSize(600, 1200);
    expectArea(Startup::DEVICE_RECT, {0, -160, 640, 1280}, "taller");
    EXPECT_DOUBLE_EQ(badge->x(), 640 - 2 - 40);
    EXPECT_DOUBLE_EQ(badge->y(), -160 + 70);
    EXPECT_DOUBLE_EQ(bar->y(), -160 + 1280);
    EXPECT_DOUBLE_EQ(bar->x(), 15);
}

TEST_F(WindowVisibleAreaTest, WhatIsSizedToTheAreaFollowsAResize) {
    bootIn(1920, 1080, 600, 900);
    auto bar = std::make_shared<TitleBar>();
    root->addChild(bar);
    auto dialog = std::make_shared<ModalDialog>();
    dialog->displayDialog("Connecting", false, true);
    root->addChild(dialog);

    stage().setWindowPixelSize(1200, 900);
    const pf::Rectangle wide{-320, 0, 1280, 960};
    EXPECT_DOUBLE_EQ(bar->x(), wide.x);
    EXPECT_NEAR(bar->getChildByName("bgClip")->width(), wide.width, 0.5);
    auto counter = bar->getChildByName("creditDisplay");
    ASSERT_NE(counter, nullptr);
    // The counter sits inside the bar, so its bounds are taken in root's coordinates before they
    // are compared with the area.
    EXPECT_NEAR(counter->getBounds(root.get()).right(), wide.right(), 1)
        << "the credits counter stays in the top-right corner";
    const auto covered = dialog->getBounds(root.get());
    // The backdrop may reach beyond the area but must not fall short of it, hence inequalities
    // instead of exact edges.
    EXPECT_LE(covered.x, wide.x);
    EXPECT_GE(covered.right(), wide.right()) << "the backdrop covers the wider area";

    stage().setWindowPixelSize(600, 1200);
    EXPECT_DOUBLE_EQ(bar->y(), -160);
    EXPECT_LE(dialog->getBounds(root.get()).y, -160);
}

} // namespace
} // namespace vz::test
