/*
 * Checks the path from SDL to the stage and back to the screen: window sizing, the mapping of
 * window points to the 640 by 960 design area, input events, and drawing. The sizing tests call
 * pure functions, while the fixture opens a window on SDL's dummy driver, pushes SDL events into
 * the queue and has the window process them at once. What arrives is then read from the stage, the
 * application, the event listeners or the window's surface. Coordinates come in three kinds,
 * window points, pixels and design units, and mixing them up is the easiest way to break a case.
 */
#include "platform/application.hpp"
#include "platform/renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/sprite.hpp"
#include "platform/text_field.hpp"
#include "platform/window.hpp"
#include "support/harness.hpp"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

using pf::Point;
using pf::WindowSize;

// The aspect is 2:3, and the width follows from the rounded height: 90% of 1024 is 921.6, rounded
// to 922, and two thirds of that is 614.67, giving 615. For 800 by 1400 the height rule would need
// a width of 840, so 90% of the width, 720, decides. An empty usable area falls back to the design
// size.
TEST(WindowSizing, DefaultIsNinetyPercentOfTheUsableHeightAtTheDesignAspect) {
    struct Case {
        int usableW, usableH;
        WindowSize expected;
    } cases[] = {
        {1920, 1040, {624, 936}},
        {1280, 1024, {615, 922}},
        {800, 1400, {720, 1080}}, // a narrow screen limits the width instead
        {0, 0, {640, 960}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pf::defaultWindowSize(c.usableW, c.usableH), c.expected)
            << c.usableW << "x" << c.usableH;
    }
}

// The scale is the smaller of the two pixel ratios and the remainder is split evenly into bars. In
// "high-DPI wide", point (320, 240) is pixel (640, 480); the scale is 480 / 960 = 0.5, the area is
// 320 pixels wide with 480 to its left, so x is (640 - 480) / 0.5 = 320 and y is 960.
TEST(WindowSizing, WindowPointsMapToTheDesignAreaScaledUniformlyAndCentred) {
    struct Case {
        const char* name;
        WindowSize window, pixels;
        Point windowPoint, design;
    } cases[] = {
        {"exact", {640, 960}, {640, 960}, {100, 200}, {100, 200}},
        {"wide", {1280, 960}, {1280, 960}, {320, 0}, {0, 0}},
        {"wide and small", {960, 480}, {960, 480}, {480, 240}, {320, 480}},
        {"tall", {640, 1920}, {640, 1920}, {0, 480}, {0, 0}},
        {"high-DPI", {320, 480}, {640, 960}, {160, 240}, {320, 480}},
        {"high-DPI wide", {640, 240}, {1280, 480}, {320, 240}, {320, 960}},
    };
    for (const auto& c : cases) {
        Point got = pf::windowToDesign(c.windowPoint, c.window, c.pixels);
        EXPECT_NEAR(got.x, c.design.x, 1e-9) << c.name;
        EXPECT_NEAR(got.y, c.design.y, 1e-9) << c.name;
        // The fit the renderer draws with takes the design point back to the same pixel.
        Point pixel = pf::fitDesignArea(c.pixels.width, c.pixels.height).apply(got);
        // Pixels per window point. The width's ratio serves for both axes because the two agree in
        // these cases.
        double sx = double(c.pixels.width) / c.window.width;
        EXPECT_NEAR(pixel.x, c.windowPoint.x * sx, 1e-9) << c.name;
        EXPECT_NEAR(pixel.y, c.windowPoint.y * sx, 1e-9) << c.name;
    }
}

// A real SDL window on the dummy video driver, with a target sprite at design (400, 700).
class WindowTest : public RuntimeFixture {
protected:
    // Must be set before SDL starts its video driver; googletest calls this ahead of the suite's
    // first fixture constructor. The last argument overrides a value already in the environment.
    static void SetUpTestSuite() { ::setenv("SDL_VIDEODRIVER", "dummy", 1); }

    WindowTest() : window(rt, WindowSize{640, 960}, "test") {
        target = std::make_shared<pf::Sprite>();
        target->setName("target");
        target->graphics().beginFill(0xFF0000);
        target->graphics().drawRect(0, 0, 100, 100);
        target->setX(400);
        target->setY(700);
        stage().addChild(target);
        // Handles whatever creating the window has queued, so that a test starts from its own
        // events.
        window.processEvents();
    }

    // Takes window points. SDL reports the new size through its event queue, so the events are
    // processed here and the stage has the new size on return.
    void resize(int w, int h) {
        SDL_SetWindowSize(SDL_GetWindowFromID(window.id()), w, h);
        window.processEvents();
    }

    // SDL copies the event into its queue, so a local one will do. A result of 1 means it was
    // queued; 0 would mean a filter dropped it.
    void push(SDL_Event event) {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        window.processEvents();
    }

    // Fills the button member of the event union, so the type must be a mouse button event and not
    // motion or wheel. The coordinates are window points, not design units.
    void pushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window.id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }

    void pushKey(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window.id();
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        push(e);
    }

    void pushWindowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window.id();
        e.window.event = which;
        push(e);
    }

    pf::Window window;
    std::shared_ptr<pf::Sprite> target;
};

TEST_F(WindowTest, ClicksAfterAResizeLandOnTheObjectUnderThePointer) {
    // At 320 by 960 the scale is 0.5 and the area is 480 high, which leaves bars of 240. The
    // centre (450, 750) is therefore at x = 225 and y = 240 + 375.
    struct Case {
        int w, h;
        int x, y; // window point over the target's centre, design (450, 750)
    } cases[] = {
        {1280, 960, 320 + 450, 750}, // wide: bars left and right
        {320, 960, 225, 240 + 375},  // narrow: half scale, bars above and below
        {640, 960, 450, 750},
    };
    for (const auto& c : cases) {
        resize(c.w, c.h);
        EXPECT_EQ(stage().windowPixelWidth(), c.w);
        EXPECT_EQ(stage().windowPixelHeight(), c.h);
        EventLog log;
        log.listen(*target, pf::MouseEvent::CLICK, "target");
        log.listen(stage(), pf::MouseEvent::CLICK, "stage");
        pushMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        pushMouse(SDL_MOUSEBUTTONUP, c.x, c.y);
        // The order matters: the click reaches the target first and then bubbles up to the stage.
        EXPECT_EQ(log.entries, (std::vector<std::string>{"target:click", "stage:click"}))
            << c.w << "x" << c.h;
        EXPECT_NEAR(stage().mouseX(), 450, 1) << c.w << "x" << c.h;
        EXPECT_NEAR(stage().mouseY(), 750, 1) << c.w << "x" << c.h;
    }
}

TEST_F(WindowTest, TouchDrivesThePointerWithTheFirstFingerOnly) {
    resize(1280, 960);
    EventLog log;
    log.listen(*target, pf::MouseEvent::MOUSE_DOWN, "target");
    log.listen(*target, pf::MouseEvent::CLICK, "target");
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    };
    // SDL gives finger positions as fractions of the window, so 770 / 1280 is the target's centre,
    // 450, plus the 320 wide left bar. The second finger goes down and up while the first is held,
    // and must neither add events nor spoil the first one's click.
    finger(SDL_FINGERDOWN, 1, 770.0f / 1280, 750.0f / 960);
    finger(SDL_FINGERDOWN, 2, 0.01f, 0.01f);
    finger(SDL_FINGERUP, 2, 0.01f, 0.01f);
    finger(SDL_FINGERUP, 1, 770.0f / 1280, 750.0f / 960);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"target:mouseDown", "target:click"}));
}

TEST_F(WindowTest, KeysTextFocusAndCloseReachTheStageAndApplication) {
    std::vector<unsigned> keys;
    stage().addEventListener(pf::KeyboardEvent::KEY_DOWN, nullptr, [&](pf::Event& e) {
        keys.push_back(static_cast<pf::KeyboardEvent&>(e).keyCode);
    });
    for (SDL_Keycode sym :
         {SDLK_a, SDLK_z, SDLK_RETURN, SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_LEFT, SDLK_UP, SDLK_RIGHT,
          SDLK_DOWN, SDLK_TAB, SDLK_DELETE, SDLK_HOME, SDLK_END, SDLK_F5}) {
        pushKey(sym);
    }
    using K = pf::KeyboardEvent::Key;
    // One code fewer than the keys pushed: F5 produces no key event on the stage. Letters arrive
    // as their upper-case codes although SDL names them in lower case.
    EXPECT_EQ(keys,
              (std::vector<unsigned>{'A', 'Z', K::ENTER, K::ESCAPE, K::BACKSPACE, K::LEFT, K::UP,
                                     K::RIGHT, K::DOWN, K::TAB, K::DELETE, K::HOME, K::END}));

    std::string typed;
    target->addEventListener(pf::TextEvent::TEXT_INPUT, nullptr,
                             [&](pf::Event& e) { typed += static_cast<pf::TextEvent&>(e).text; });
    // Typed text goes to the object with the focus, so this has to come before the text event is
    // pushed.
    stage().setFocus(target.get());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = window.id();
    SDL_strlcpy(text.text.text, "é!", sizeof text.text.text);
    push(text);
    EXPECT_EQ(typed, "é!");

    auto& app = rt.application();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(app.active());
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(app.active());
    EXPECT_FALSE(app.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Closing only records a request on the application; the window and the runtime remain usable
    // afterwards.
    push(quit);
    EXPECT_TRUE(app.quitRequested());
}

TEST_F(WindowTest, RunAdvancesTheClockAndDrawsTheDesignAreaCentredWithBlackBars) {
    resize(1280, 960);
    auto background = std::make_shared<pf::Sprite>();
    background->graphics().beginFill(0x0000FF);
    background->graphics().drawRect(0, 0, 640, 960);
    // Index 0 puts the background behind the target, which would otherwise be covered.
    stage().addChildAt(background, 0);
    window.run(3);
    EXPECT_EQ(rt.frameCount(), 3u);

    // Without a hardware renderer the window shows its own surface.
    SDL_Surface* screen = SDL_GetWindowSurface(SDL_GetWindowFromID(window.id()));
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    // Reads one pixel as 0xRRGGBB whatever the surface's format. Rows are pitch bytes apart, which
    // can be more than width times pixel size, and the pixel is copied bytewise so that its
    // alignment does not matter.
    auto pixelAt = [&](int x, int y) {
        const auto* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + x * screen->format->BytesPerPixel, screen->format->BytesPerPixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, screen->format, &r, &g, &b);
        return (Uint32(r) << 16) | (Uint32(g) << 8) | b;
    };
    // The design area covers x from 320 to 959 at this size, so 100 and 1180 fall in the bars and
    // 330 lies just inside.
    EXPECT_EQ(pixelAt(100, 480), 0x000000u) << "left bar";
    EXPECT_EQ(pixelAt(1180, 480), 0x000000u) << "right bar";
    EXPECT_EQ(pixelAt(330, 10), 0x0000FFu) << "design area";
    EXPECT_EQ(pixelAt(320 + 450, 750), 0xFF0000u) << "the target";
}

TEST_F(WindowTest, AStillStageIsDrawnOnceAndAgainOnlyWhenSomethingChanges) {
    window.run(3);
    EXPECT_EQ(window.framesDrawn(), 1u) << "the first frame, then nothing changes";
    window.run(5);
    EXPECT_EQ(window.framesDrawn(), 1u);

    target->setX(410);
    window.run(1);
    EXPECT_EQ(window.framesDrawn(), 2u);
    // This sprite is never added to the stage, so moving it must not count as a change to the
    // picture.
    auto offStage = std::make_shared<pf::Sprite>();
    offStage->setX(10);
    window.run(2);
    EXPECT_EQ(window.framesDrawn(), 2u) << "a change off the stage shows nothing";

    resize(700, 960);
    window.run(1);
    EXPECT_EQ(window.framesDrawn(), 3u) << "a resized window is drawn anew";
}

TEST_F(WindowTest, TheCaretOfAFocusedInputFieldBlinksOnAStillStage) {
    auto field = std::make_shared<pf::TextField>();
    field->setType(pf::TextFieldType::Input);
    stage().addChild(field);
    stage().setFocus(field.get());
    window.run(1);
    auto before = window.framesDrawn();
    // 1.2 s: the caret hides at 0.5 s and shows again at 1 s.
    window.run(static_cast<int>(1200 / pf::Runtime::FRAME_MS));
    // In this span the caret changes twice, once to hide and once to show. The upper limit leaves
    // a little room but fails if the window redraws on every frame.
    EXPECT_GE(window.framesDrawn() - before, 2u) << "the caret shows and hides";
    EXPECT_LE(window.framesDrawn() - before, 4u) << "only the caret's changes are drawn";
}

// The pixel test above depends on this: it reads the window surface, which holds the picture
// because the software renderer draws into it.
TEST_F(WindowTest, DrawsWithTheSoftwareRendererWhenNoHardwareOneIsThere) {
    EXPECT_EQ(window.rendererName(), "software") << "the dummy driver has no OpenGL";
}

} // namespace
} // namespace vz::test
