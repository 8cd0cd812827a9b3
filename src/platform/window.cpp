/*
 * Opens the game's SDL window, turns SDL events into calls on the stage and the application, and
 * runs the loop that advances the runtime and shows its frames. Each pass of the loop handles
 * input, advances the clock, draws if something changed, and then sleeps until the next tick or
 * event. Frames are painted by one FramePainter and reach the screen in one of two ways: through a
 * streaming texture when there is a renderer, or straight onto the window's surface when there is
 * none. That choice is made once in the constructor, and sizing and drawing both follow it.
 * Resizes, uncovering and new pixel targets must end in an invalidated painter, since otherwise
 * only changed boxes are painted.
 */
#include "platform/window.hpp"

#include "platform/application.hpp"
#include "platform/event.hpp"
#include "platform/frame_painter.hpp"
#include "platform/render_content.hpp"
#include "platform/renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"

#include <SDL.h>
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vz::platform {

namespace {

constexpr double DEFAULT_SHARE_OF_SCREEN = 0.9;
constexpr int MIN_WINDOW_WIDTH = 160;
constexpr int MIN_WINDOW_HEIGHT = 240;

struct KeyMapping {
    SDL_Keycode sym;
    unsigned keyCode;
    unsigned charCode;
};

using Key = KeyboardEvent::Key;

// Searched before the letter and digit ranges. A character code of 0 marks keys that stand for no
// character.
constexpr KeyMapping KEYS[] = {
    {SDLK_RETURN, Key::ENTER, 13},   {SDLK_KP_ENTER, Key::ENTER, 13},
    {SDLK_ESCAPE, Key::ESCAPE, 27},  {SDLK_BACKSPACE, Key::BACKSPACE, 8},
    {SDLK_TAB, Key::TAB, 9},         {SDLK_SPACE, Key::SPACE, 32},
    {SDLK_LEFT, Key::LEFT, 0},       {SDLK_UP, Key::UP, 0},
    {SDLK_RIGHT, Key::RIGHT, 0},     {SDLK_DOWN, Key::DOWN, 0},
    {SDLK_DELETE, Key::DELETE, 127}, {SDLK_HOME, Key::HOME, 0},
    {SDLK_END, Key::END, 0},
};

// Key and character codes of a key; keyCode 0 for keys the game has no code for.
KeyMapping keyOf(const SDL_Keysym& key) {
    for (const auto& k : KEYS) {
        if (k.sym == key.sym) return k;
    }
    // SDL's letter codes are the lowercase ASCII ones. The key code is the capital whether or not
    // Shift is held; only the character code follows Shift, so the A key gives 65 and 97 alone,
    // and 65 and 65 with Shift.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
        auto upper = static_cast<unsigned>('A' + (key.sym - SDLK_a));
        bool shifted = (key.mod & KMOD_SHIFT) != 0;
        return {key.sym, upper, shifted ? upper : static_cast<unsigned>(key.sym)};
    }
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9) {
        return {key.sym, static_cast<unsigned>(key.sym), static_cast<unsigned>(key.sym)};
    }
    return {key.sym, 0, 0};
}

// The counters are unsigned, so the first must not be later than the second, or the difference
// wraps to a huge number.
double msBetween(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Reads SDL's last error text, so it has to be called before another SDL call can replace it.
std::runtime_error sdlFailure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

// The values that pointer() takes as its kind, for mouse and finger alike.
enum PointerKind { DOWN, UP, MOVE };

constexpr unsigned GL_RENDERER_NAME = 0x1F01; // GL_RENDERER
constexpr const char* SOFTWARE_GL[] = {"llvmpipe", "softpipe", "Software Rasterizer",
                                       "SwiftShader"};

// Whether the renderer draws through an OpenGL that rasterises on the CPU itself (Mesa's
// llvmpipe, with a pool of threads of its own): the frame cairo has drawn would be drawn a second
// time there, where SDL's plain software path only copies it to the window.
bool drawsThroughSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    // Comparing only the first six letters also takes in the OpenGL ES drivers, whose names begin
    // the same way.
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    // glGetString answers only while a GL context is current, so this is asked right after the
    // renderer has been created. With no function or no name the answer is false and the renderer
    // is kept.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    if (!name) return false;
    const char* text = reinterpret_cast<const char*>(name);
    return std::any_of(std::begin(SOFTWARE_GL), std::end(SOFTWARE_GL),
                       [&](const char* soft) { return std::strstr(text, soft) != nullptr; });
}

} // namespace

// Takes 90% of the usable height and derives the width from the design's aspect; if that is too
// wide, it starts again from the width. With an aspect of 0.5, an area of 1920 by 1000 gives 450
// by 900, while 400 by 1000 allows a width of only 360 and gives 360 by 720.
WindowSize defaultWindowSize(int usableWidth, int usableHeight) {
    if (usableWidth <= 0 || usableHeight <= 0) {
        return {static_cast<int>(Stage::DESIGN_WIDTH), static_cast<int>(Stage::DESIGN_HEIGHT)};
    }
    const double aspect = Stage::DESIGN_WIDTH / Stage::DESIGN_HEIGHT;
    double height = std::round(usableHeight * DEFAULT_SHARE_OF_SCREEN);
    double width = std::round(height * aspect);
    if (width > usableWidth * DEFAULT_SHARE_OF_SCREEN) {
        width = std::round(usableWidth * DEFAULT_SHARE_OF_SCREEN);
        height = std::round(width / aspect);
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

// Goes from window units to pixels, then back through the transform that fits the design area into
// those pixels. On a high-density display with a 400 by 600 window of 800 by 1200 pixels, the
// point (100, 50) becomes pixel (200, 100) before the inverse is applied. A window side of zero
// uses a scale of 1 and avoids dividing by zero.
Point windowToDesign(Point windowPoint, WindowSize window, WindowSize pixels) {
    double sx = window.width > 0 ? double(pixels.width) / window.width : 1;
    double sy = window.height > 0 ? double(pixels.height) / window.height : 1;
    Point pixel{windowPoint.x * sx, windowPoint.y * sy};
    return fitDesignArea(pixels.width, pixels.height).inverted().apply(pixel);
}

// Owns the SDL handles and the drawing state that lasts between frames.
struct Window::Sdl {
    struct Deleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };

    Sdl() {
        // If this throws, the destructor does not run, so the video subsystem is not shut down
        // without having been started.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw sdlFailure("cannot start SDL video");
    }
    // Order matters: destroying a renderer also frees its textures, so the texture goes first, and
    // the window outlives both. The resets are explicit because members are otherwise destroyed
    // only after this body, when video would already have been shut down.
    ~Sdl() {
        texture.reset();
        renderer.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    std::unique_ptr<SDL_Window, Deleter> window;
    std::unique_ptr<SDL_Renderer, Deleter> renderer;
    std::unique_ptr<SDL_Texture, Deleter> texture;
    // The frame as last drawn; only what changes is drawn again and sent to the texture or, with
    // no renderer, to the window's surface.
    FramePainter painter;
    // The surface last drawn to, kept only to notice when SDL hands out another. It belongs to the
    // window and is not freed here.
    SDL_Surface* screen = nullptr;
    WindowSize textureSize;
    // The window shows nothing valid yet, or was resized or uncovered.
    bool exposed = true;
    // What the focused field painted last (its caret blinks without any change to the tree).
    std::uint64_t focusRevision = 0;
    // Counts frames actually put on the screen, not ticks or passes of the loop.
    std::uint64_t framesDrawn = 0;
    // The finger that drives the pointer; other fingers are ignored while it is down.
    std::optional<SDL_FingerID> finger;
    // Empty until the loop first runs, so the first pass applies the setting whatever it is.
    std::optional<bool> screenSaverHeld;
    bool cursorShown = true;
};

Window::Window(Runtime& runtime, std::optional<WindowSize> size, const std::string& title)
    : runtime_(runtime), sdl_(std::make_unique<Sdl>()) {
    // Starts as zeros, so if SDL fills in no usable area, defaultWindowSize falls back to the
    // design size.
    SDL_Rect usable{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(0, &usable);
    WindowSize open = size ? *size : defaultWindowSize(usable.w, usable.h);
    sdl_->window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, open.width, open.height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    // From here on a throw still closes what was opened, since sdl_ is already a complete member.
    if (!sdl_->window) throw sdlFailure("cannot open the window");
    SDL_SetWindowMinimumSize(sdl_->window.get(), MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    // No renderer is not an error: a null one selects the surface path in pixelSize and draw.
    sdl_->renderer.reset(SDL_CreateRenderer(sdl_->window.get(), -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // A render driver the user chose stands.
    if (sdl_->renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) &&
        drawsThroughSoftwareOpenGl(sdl_->renderer.get())) {
        // The renderer has to go before the window's surface is asked for, as SDL does not allow
        // both on one window.
        sdl_->renderer.reset();
        // SDL would present the window's own surface through that same OpenGL; the plain
        // framebuffer copies it straight to the screen. A setting in the environment stands.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Without a hardware renderer the frame goes straight to the window's surface, only the
    // boxes that changed.
    if (!sdl_->renderer && !SDL_GetWindowSurface(sdl_->window.get())) {
        throw sdlFailure("cannot draw in the window");
    }
    // Makes SDL send the text events that handle passes to the stage as typed characters.
    SDL_StartTextInput();
    // Comes last because the pixel size depends on whether a renderer was kept.
    updateSizes();
}

// Defined here because destroying sdl_ needs the full definition of Sdl.
Window::~Window() = default;

std::uint32_t Window::id() const {
    return SDL_GetWindowID(sdl_->window.get());
}

WindowSize Window::size() const {
    WindowSize s;
    SDL_GetWindowSize(sdl_->window.get(), &s.width, &s.height);
    return s;
}

std::uint64_t Window::framesDrawn() const {
    return sdl_->framesDrawn;
}

// Answers "software" for the surface path, and an empty name if the renderer cannot be queried.
std::string Window::rendererName() const {
    if (!sdl_->renderer) return "software";
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_->renderer.get(), &info) != 0 || !info.name) return "";
    return info.name;
}

// The size frames are painted at, which on high-density displays is larger than size(). If the
// renderer cannot tell its output size, the window's own units are used.
WindowSize Window::pixelSize() const {
    WindowSize s;
    if (!sdl_->renderer) {
        SDL_GetWindowSizeInPixels(sdl_->window.get(), &s.width, &s.height);
        return s;
    }
    if (SDL_GetRendererOutputSize(sdl_->renderer.get(), &s.width, &s.height) != 0) return size();
    return s;
}

// Tells the stage the current screen and pixel sizes, and marks the window exposed so that the
// next pass paints a whole frame. A failed display lookup is negative and becomes display 0; if
// its mode is unknown, the stage keeps its former screen size.
void Window::updateSizes() {
    auto& stage = runtime_.stage();
    int display = std::max(0, SDL_GetWindowDisplayIndex(sdl_->window.get()));
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0) stage.setScreenSize(mode.w, mode.h);
    WindowSize pixels = pixelSize();
    stage.setWindowPixelSize(pixels.width, pixels.height);
    sdl_->exposed = true;
}

// Not a plain query: it records the focus revision and clears the exposed flag, so a true answer
// has to be followed by a draw. All sources are looked at before the first return, so one change
// does not leave another behind to cause a second frame.
bool Window::needsDrawing() {
    bool changed = runtime_.stage().takeRedrawRequest();
    // The cast gives null both with no focus and with a focused object that is not PaintedContent.
    // The revision is then 0, so leaving a field whose revision was not 0 also counts as a change.
    const auto* field = dynamic_cast<const PaintedContent*>(runtime_.stage().focus());
    std::uint64_t revision = field ? field->paintRevision() : 0;
    if (revision != sdl_->focusRevision) {
        sdl_->focusRevision = revision;
        changed = true;
    }
    if (std::exchange(sdl_->exposed, false)) {
        sdl_->painter.invalidate();
        return true;
    }
    return changed;
}

// With frames above zero the loop ends after that many ticks, or earlier on a quit request; with
// zero or less it runs until quit.
void Window::run(int frames) {
    auto& app = runtime_.application();
    const auto lastTick = runtime_.frameCount() + static_cast<std::uint64_t>(std::max(frames, 0));
    Uint64 last = SDL_GetPerformanceCounter();
    while (!app.quitRequested()) {
        Uint64 start = SDL_GetPerformanceCounter();
        // Input is handled before the clock moves, so the ticks of this pass already see it. A
        // quit among the events skips the rest of the pass.
        processEvents();
        if (app.quitRequested()) break;
        // SDL is called only when the wish differs from what was last set.
        if (!sdl_->screenSaverHeld || *sdl_->screenSaverHeld != app.keepAwake()) {
            if (app.keepAwake()) {
                SDL_DisableScreenSaver();
            } else {
                SDL_EnableScreenSaver();
            }
            sdl_->screenSaverHeld = app.keepAwake();
        }
        if (sdl_->cursorShown != app.systemCursorVisible()) {
            SDL_ShowCursor(app.systemCursorVisible() ? SDL_ENABLE : SDL_DISABLE);
            sdl_->cursorShown = app.systemCursorVisible();
        }
        // After a stall, catch up a few ticks rather than replaying all of it.
        double elapsed = std::min(msBetween(last, start), MAX_CATCH_UP_FRAMES * Runtime::FRAME_MS);
        // Set to the real start even when elapsed was cut, so time beyond the catch-up limit is
        // dropped and not made up in later passes.
        last = start;
        if (frames > 0) {
            // Keeps the clock from passing the time of the last requested tick, so a slow pass
            // does not run more ticks than asked for.
            elapsed = std::min(elapsed, lastTick * Runtime::FRAME_MS - runtime_.now());
        }
        runtime_.advance(elapsed);
        // A still screen costs no drawing at all.
        if (needsDrawing()) draw();
        if (frames > 0 && runtime_.frameCount() >= lastTick) break;
        // The stage changes only in ticks and input callbacks: sleep until the next tick, or
        // until input arrives.
        double spent = msBetween(start, SDL_GetPerformanceCounter());
        // The time spent in this pass is not yet on the runtime's clock, so it is taken off: with
        // the next tick 30 ms away and 4 ms spent, 26 ms are left to wait.
        double untilTick = runtime_.nextTickTime() - runtime_.now() - spent;
        // Passing null leaves the event in the queue for processEvents to read. The cast rounds
        // down, so 25.7 ms waits at most 25, and with less than 1 ms left the loop goes round
        // without sleeping.
        if (untilTick >= 1) SDL_WaitEventTimeout(nullptr, static_cast<int>(untilTick));
    }
}

// Empties the queue and answers whether there was anything in it.
bool Window::processEvents() {
    SDL_Event event;
    bool any = false;
    while (SDL_PollEvent(&event)) {
        handle(event);
        any = true;
    }
    return any;
}

// Takes window units, not pixels, and passes the point on in design coordinates.
void Window::pointer(int kind, Point windowPoint) {
    Point p = toDesign(windowPoint);
    auto& stage = runtime_.stage();
    if (kind == DOWN) stage.pointerDown(p.x, p.y);
    if (kind == UP) stage.pointerUp(p.x, p.y);
    if (kind == MOVE) stage.pointerMove(p.x, p.y);
}

void Window::handle(const SDL_Event& event) {
    auto& app = runtime_.application();
    auto& stage = runtime_.stage();
    switch (event.type) {
    case SDL_QUIT:
        app.quit();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            app.activate();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            app.deactivate();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            stage.pointerLeave();
            break;
        // A move to another display can change the pixel density and the screen size with the
        // window left as it was, so it is treated like a resize.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            updateSizes();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        // The system may have lost the window's contents, so the next pass has to present a full
        // frame even if the stage is still.
        case SDL_WINDOWEVENT_RESTORED:
            sdl_->exposed = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            app.quit();
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touch arrives as finger events; SDL's mouse copies of them are skipped.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
            break;
        }
        pointer(event.type == SDL_MOUSEBUTTONDOWN ? DOWN : UP,
                {double(event.button.x), double(event.button.y)});
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer(MOVE, {double(event.motion.x), double(event.motion.y)});
        break;
    case SDL_MOUSEWHEEL: {
        // Events without vertical movement are ignored. A flipped direction reports the opposite
        // sign, so it is turned round below and the stage gets one convention: a flipped 2 arrives
        // as -2.
        if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) break;
        Point p = toDesign({double(event.wheel.mouseX), double(event.wheel.mouseY)});
        int lines =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        stage.pointerWheel(p.x, p.y, lines);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The first finger down takes the pointer. While it is held, another finger fails the next
        // test, and once it has lifted, the events of fingers still down fail it too, as the
        // optional is empty.
        if (event.type == SDL_FINGERDOWN && !sdl_->finger) sdl_->finger = event.tfinger.fingerId;
        if (sdl_->finger != event.tfinger.fingerId) break;
        WindowSize w = size();
        // SDL gives finger positions as shares of the window from 0 to 1, so 0.5 across a 400-wide
        // window is 200.
        Point at{event.tfinger.x * w.width, event.tfinger.y * w.height};
        int kind = event.type == SDL_FINGERDOWN ? DOWN : event.type == SDL_FINGERUP ? UP : MOVE;
        // Freed before the stage hears of the release, so the next finger to touch can drive the
        // pointer.
        if (kind == UP) sdl_->finger.reset();
        pointer(kind, at);
        break;
    }
    case SDL_KEYDOWN: {
        auto key = keyOf(event.key.keysym);
        // A key with no code sends nothing here; text it produces still arrives through
        // SDL_TEXTINPUT.
        if (key.keyCode == 0) break;
        stage.keyDown(key.keyCode, key.charCode, (event.key.keysym.mod & KMOD_SHIFT) != 0,
                      (event.key.keysym.mod & KMOD_CTRL) != 0);
        break;
    }
    case SDL_KEYUP: {
        auto key = keyOf(event.key.keysym);
        if (key.keyCode != 0) stage.keyUp(key.keyCode);
        break;
    }
    case SDL_TEXTINPUT:
        stage.textInput(event.text.text);
        break;
    }
}

// Presents through the texture, which holds the full frame between calls; only the boxes just
// painted are uploaded. Without a renderer the surface path does the work.
void Window::draw() {
    if (!sdl_->renderer) {
        drawToSurface();
        return;
    }
    WindowSize pixels = pixelSize();
    // There is nothing to draw into at zero size.
    if (pixels.width <= 0 || pixels.height <= 0) return;
    if (!(sdl_->textureSize == pixels) || !sdl_->texture) {
        sdl_->texture.reset(SDL_CreateTexture(sdl_->renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STREAMING, pixels.width,
                                              pixels.height));
        sdl_->textureSize = pixels;
        // A new texture has no defined contents, so the painter must supply the whole frame and
        // not only what changed. If creation failed, the texture stays null and the next draw
        // tries again.
        sdl_->painter.invalidate();
        if (!sdl_->texture) return;
    }
    auto& painter = sdl_->painter;
    runtime_.runCallback([&] { painter.paint(runtime_.stage(), pixels.width, pixels.height); });
    // The texture keeps the rest of the frame, and so does the window unless it was uncovered.
    if (painter.painted().empty()) return;
    cairo_surface_t* surface = painter.image();
    // Rows are stepped by cairo's stride, which may be longer than the width times four.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (const auto& box : painter.painted()) {
        // The upload starts at the box's first pixel: with a stride of 3200, a box at x 10 and y 2
        // starts 2 * 3200 + 10 * 4 = 6440 bytes in. The stride also tells SDL how to reach the
        // box's next row.
        SDL_Rect rect{box.x, box.y, box.w, box.h};
        SDL_UpdateTexture(sdl_->texture.get(), &rect,
                          data + static_cast<std::ptrdiff_t>(box.y) * stride + box.x * 4, stride);
    }
    // What the renderer's back buffer holds after a present is undefined, so the whole texture is
    // copied each time, even when one small box changed.
    SDL_RenderClear(sdl_->renderer.get());
    SDL_RenderCopy(sdl_->renderer.get(), sdl_->texture.get(), nullptr, nullptr);
    SDL_RenderPresent(sdl_->renderer.get());
    ++sdl_->framesDrawn;
}

void Window::drawToSurface() {
    // Asked for anew on each draw, because a resize makes the earlier surface invalid.
    SDL_Surface* screen = SDL_GetWindowSurface(sdl_->window.get());
    if (!screen || screen->w <= 0 || screen->h <= 0) return;
    // A new surface (after a resize) holds nothing yet.
    if (screen != sdl_->screen) {
        // Only the address is remembered, to be compared on the next draw.
        sdl_->screen = screen;
        sdl_->painter.invalidate();
    }
    auto& painter = sdl_->painter;
    runtime_.runCallback([&] { painter.paint(runtime_.stage(), screen->w, screen->h); });
    if (painter.painted().empty()) return;
    cairo_surface_t* image = painter.image();
    // The frame is opaque, so a window without alpha takes its pixels as they are: a straight
    // copy rather than a conversion of each pixel.
    const Uint32 format = screen->format->format == SDL_PIXELFORMAT_RGB888
                              ? SDL_PIXELFORMAT_RGB888
                              : SDL_PIXELFORMAT_ARGB8888;
    // Wraps cairo's pixels without copying them, so it must not be used after the painter's image
    // changes or goes away. Freeing the wrapper leaves those pixels alone.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> frame(
        SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(image), screen->w,
                                           screen->h, 32, cairo_image_surface_get_stride(image),
                                           format),
        SDL_FreeSurface);
    if (!frame) return;
    // Surfaces with an alpha channel blend by default; this makes the blit a plain copy.
    SDL_SetSurfaceBlendMode(frame.get(), SDL_BLENDMODE_NONE);
    std::vector<SDL_Rect> rects;
    for (const auto& box : painter.painted()) {
        SDL_Rect rect{box.x, box.y, box.w, box.h};
        // SDL writes the clipped area into the target rectangle, so a copy is passed and the box
        // itself stays unchanged for the list of updates.
        SDL_Rect to = rect;
        SDL_BlitSurface(frame.get(), &rect, screen, &to);
        rects.push_back(rect);
    }
    // Sends only the painted boxes to the screen; the rest of the window still shows the earlier
    // frame.
    SDL_UpdateWindowSurfaceRects(sdl_->window.get(), rects.data(), static_cast<int>(rects.size()));
    ++sdl_->framesDrawn;
}

} // namespace vz::platform
