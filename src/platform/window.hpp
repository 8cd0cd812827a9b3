#pragma once

#include "platform/geometry.hpp"
#include "platform/settings.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;

namespace vz::platform {

class Runtime;

// The window's default size on a screen whose usable area is given: 90% of the usable height,
// the width by the design area's aspect ratio, narrowed to 90% of the usable width when needed.
WindowSize defaultWindowSize(int usableWidth, int usableHeight);

// A point of the window (SDL's window coordinates) in design units, for a window of the given
// size whose drawable is the given number of pixels (more than the window on high-DPI screens).
Point windowToDesign(Point windowPoint, WindowSize window, WindowSize pixels);

// The SDL2 window the game runs in. It draws the stage when what it shows has changed (the
// stage's redraw request, the caret of the focused field, a resized or uncovered window), the
// design area scaled uniformly and centred with black bars around it, and turns SDL input into
// stage input
// in design units: mouse and the first touch finger as pointer input, keys as key codes of
// KeyboardEvent::Key (letters as their upper-case ASCII codes), text input, focus changes as the
// application's activation, the close button as quitting.
class Window {
public:
    // Opens the window (at `size`, else defaultWindowSize of the display); throws
    // std::runtime_error with SDL's reason when it cannot.
    Window(Runtime& runtime, std::optional<WindowSize> size, const std::string& title);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Runs the loop until the application quits, or for `frames` ticks when above 0: advances
    // the virtual clock from real time (at most MAX_CATCH_UP_FRAMES after a stall), draws when
    // something changed, and sleeps until the next tick or input.
    void run(int frames = 0);

    // One pass over the pending SDL events.
    // Handles pending events; answers whether there were any.
    bool processEvents();
    void draw();
    // Frames presented so far.
    std::uint64_t framesDrawn() const;
    // SDL's name of the renderer in use ("software" where the only OpenGL is itself software).
    std::string rendererName() const;

    // SDL's id of the window, for events addressed to it.
    std::uint32_t id() const;
    WindowSize size() const;
    WindowSize pixelSize() const;
    Point toDesign(Point windowPoint) const {
        return windowToDesign(windowPoint, size(), pixelSize());
    }

    static constexpr int MAX_CATCH_UP_FRAMES = 4;

private:
    struct Sdl;

    void handle(const ::SDL_Event& event);
    void updateSizes();
    bool needsDrawing();
    void drawToSurface();
    void pointer(int kind, Point windowPoint);

    Runtime& runtime_;
    std::unique_ptr<Sdl> sdl_;
};

} // namespace vz::platform
