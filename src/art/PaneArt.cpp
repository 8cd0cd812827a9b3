/*
 * Draws two full-screen panes: a framed page window, and a notice box that reports on a server
 * exchange. The first is a still pair of layers. The second keeps its states on one timeline: a
 * looping stretch of waiting frames, then one frame for each kind of failure, each reached by its
 * label. Parts are limited to the frames of their state, so jumping to a label swaps the icon and
 * text while the backdrop and box stay.
 */
#include "art/PaneArt.hpp"

#include "art/ArtLibrary.hpp"
#include "art/CaptionText.hpp"
#include "art/ClipDesign.hpp"
#include "art/PartBuilders.hpp"

#include <cmath>
#include <numbers>
#include <string>

namespace vz::art {

namespace pf = vz::platform;

namespace {

// The viewer's backdrop bleeds past the design area so screens of other shapes stay dimmed; the
// viewer sizes its page from the art's bounds, so these fix the page window: (22, 22) to
// (618, 874), above the row of buttons along the bottom edge.
constexpr double BLEED_X = -100, BLEED_Y = -70, BLEED_W = 840, BLEED_H = 1100;
constexpr double FRAME_X = 8, FRAME_Y = 8, FRAME_W = 624, FRAME_H = 880;
// The window sits 12 inside the frame on every side. Its edges are at (20, 20) and (620, 876), so
// the page area given above is 2 further in.
constexpr double WINDOW_X = 20, WINDOW_Y = 20, WINDOW_W = 600, WINDOW_H = 856;
constexpr std::uint32_t DIM = 0x05080C;
constexpr std::uint32_t FRAME_TOP = 0x4A5866, FRAME_BOTTOM = 0x1C2430;
constexpr std::uint32_t FRAME_EDGE = 0x8C9AA8;
constexpr std::uint32_t WINDOW_FILL = 0x000000;
constexpr std::uint32_t SIGNAL = 0x33CCFF;

// The notice: a box over the middle of the screen.
constexpr double NOTICE_BLEED_X = -400, NOTICE_BLEED_Y = -600, NOTICE_BLEED_W = 1440,
                 NOTICE_BLEED_H = 2160;
// The box spans (100, 370) to (540, 590), centred on the 640 by 960 area's middle at (320, 480).
constexpr double BOX_X = 100, BOX_Y = 370, BOX_W = 440, BOX_H = 220;
constexpr double CENTRE_X = 320, ICON_Y = 438;
// The two failure frames must follow the spin directly and stay distinct, because the segments and
// part spans below are built from these numbers.
constexpr int SPIN_FRAMES = 24, ERROR_FRAME = 25, CREDENTIALS_FRAME = 26;
constexpr int DOTS = 12;
// Neighbouring dots are about 13.5 apart between centres, so dots 9 across do not touch.
constexpr double DOT_RING = 26, DOT_RADIUS = 4.5;
constexpr std::uint32_t BOX_TOP = 0x1C2430, BOX_BOTTOM = 0x07090D;
constexpr std::uint32_t STATUS_PEACH = 0xFFCC99, HINT_GREY = 0x999999, ERROR_RED = 0xFF3333;

CaptionStyle line(const char* font, double size, std::uint32_t colour, double y, double height) {
    // The text box is inset 10 from either side of the notice box, running from x 110 to 530.
    return CaptionStyle{.font = font,
                        .size = size,
                        .color = colour,
                        .x = BOX_X + 10,
                        .y = y,
                        .width = BOX_W - 20,
                        .height = height};
}

void drawViewerBackdrop(pf::Graphics& g, const Palette&) {
    g.beginFill(DIM, 0.88);
    g.drawRect(BLEED_X, BLEED_Y, BLEED_W, BLEED_H);
    g.endFill();
}

void drawViewerFrame(pf::Graphics& g, const Palette&) {
    g.lineStyle(2, FRAME_EDGE);
    g.beginGradientFill(pf::GradientType::Linear, {FRAME_TOP, FRAME_BOTTOM}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(FRAME_W, FRAME_H, 90, FRAME_X, FRAME_Y));
    g.drawRoundRect(FRAME_X, FRAME_Y, FRAME_W, FRAME_H, 24, 24);
    g.endFill();
    g.lineStyle(1, SIGNAL, 0.6);
    // Painted over the frame, so what remains visible of the frame is the rail around the window.
    g.beginFill(WINDOW_FILL);
    g.drawRoundRect(WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H, 12, 12);
    g.endFill();
    // Signal ticks along the bottom rail of the frame.
    g.lineStyle();
    for (int i = 0; i < 8; ++i) {
        g.beginFill(SIGNAL, 0.25 + 0.09 * i);
        // The ticks start at x 256 and step by 16, the last one ending at 378. At y 880 to 883
        // they fit in the rail between the window's bottom at 876 and the frame's at 888, and
        // their alpha climbs from 0.25 to 0.88.
        g.drawRect(FRAME_X + FRAME_W / 2 - 64 + i * 16, FRAME_Y + FRAME_H - 8, 10, 3);
        g.endFill();
    }
}

ClipDesign infoPanelArtDesign() {
    ClipDesign design;
    design.parts = {drawn("backdrop", drawViewerBackdrop), drawn("frame", drawViewerFrame)};
    return design;
}

void drawNoticeBackdrop(pf::Graphics& g, const Palette&) {
    g.beginFill(0x000000, 0.6);
    // Reaches 720 to either side of the centre and 1080 above and below it, far beyond the box, so
    // the dimming has no visible edge near the notice.
    g.drawRect(NOTICE_BLEED_X, NOTICE_BLEED_Y, NOTICE_BLEED_W, NOTICE_BLEED_H);
    g.endFill();
}

void drawNoticeBox(pf::Graphics& g, const Palette&) {
    g.lineStyle(2, SIGNAL);
    g.beginGradientFill(pf::GradientType::Linear, {BOX_TOP, BOX_BOTTOM}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(BOX_W, BOX_H, 90, BOX_X, BOX_Y));
    g.drawRoundRect(BOX_X, BOX_Y, BOX_W, BOX_H, 20, 20);
    g.endFill();
}

// A ring of dots fading round the circle; turning it a dot a step reads as a spinner.
void drawSpinner(pf::Graphics& g, const Palette&) {
    for (int i = 0; i < DOTS; ++i) {
        const double angle = 2 * std::numbers::pi * i / DOTS;
        // Dividing by DOTS - 1 makes the last dot fully opaque; the first has 0.15. The step from
        // brightest to faintest is what shows the direction of turning.
        g.beginFill(SIGNAL, 0.15 + 0.85 * i / (DOTS - 1));
        g.drawCircle(DOT_RING * std::cos(angle), DOT_RING * std::sin(angle), DOT_RADIUS);
        g.endFill();
    }
}

void drawErrorMark(pf::Graphics& g, const Palette&) {
    // The mark is drawn around (0, 0) so that it can be placed at the same icon position as the
    // spinner. The cross reaches about 15.6 from the middle, well inside the circle of 28.
    g.lineStyle(3, ERROR_RED);
    g.beginFill(ERROR_RED, 0.18);
    g.drawCircle(0, 0, 28);
    g.endFill();
    g.lineStyle(5, ERROR_RED);
    g.moveTo(-11, -11);
    g.lineTo(11, 11);
    g.moveTo(11, -11);
    g.lineTo(-11, 11);
}

ClipDesign communicatingScreenDesign() {
    ClipDesign design;
    design.totalFrames = CREDENTIALS_FRAME;
    // The waiting segment names itself as the place to loop to, while the failure segments hold
    // their single frame.
    design.segments = {
        {1, SPIN_FRAMES, {"communicating"}, SegmentEnd::Loop, "communicating"},
        {ERROR_FRAME, ERROR_FRAME, {"errorState"}, SegmentEnd::Stop, ""},
        {CREDENTIALS_FRAME, CREDENTIALS_FRAME, {"errorCredentials"}, SegmentEnd::Stop, ""},
    };
    // The title starts at y 480, below the error circle's edge at 466. The two-line error hints
    // run from 520 to 572, inside the box's bottom at 590.
    const double titleY = BOX_Y + 110, hintY = BOX_Y + 150;
    // The backdrop and box have no span because they serve all the states. The error mark spans
    // both failure frames, and the titles and hints have one each.
    design.parts = {
        drawn("backdrop", drawNoticeBackdrop),
        drawn("box", drawNoticeBox),
        spanned(drawn("spinner", drawSpinner, CENTRE_X, ICON_Y), 1, SPIN_FRAMES),
        spanned(textPart("status", line("Audiowide", 22, STATUS_PEACH, titleY, 32),
                         "COMMUNICATING WITH SERVER", true),
                1, SPIN_FRAMES),
        spanned(textPart("statusHint", line("Aldrich", 16, HINT_GREY, hintY, 26), "Please wait...",
                         true),
                1, SPIN_FRAMES),
        spanned(drawn("errorMark", drawErrorMark, CENTRE_X, ICON_Y), ERROR_FRAME,
                CREDENTIALS_FRAME),
        spanned(textPart("errorTitle", line("Audiowide", 22, ERROR_RED, titleY, 32),
                         "CONNECTION FAILED", true),
                ERROR_FRAME, ERROR_FRAME),
        spanned(textPart("errorHint", line("Aldrich", 16, HINT_GREY, hintY, 52),
                         "The server could not be reached.\nTap to close.", true),
                ERROR_FRAME, ERROR_FRAME),
        spanned(textPart("credentialsTitle", line("Audiowide", 22, ERROR_RED, titleY, 32),
                         "LOG-IN REFUSED", true),
                CREDENTIALS_FRAME, CREDENTIALS_FRAME),
        spanned(textPart("credentialsHint", line("Aldrich", 16, HINT_GREY, hintY, 52),
                         "The user name or password was not accepted.\nTap to close.", true),
                CREDENTIALS_FRAME, CREDENTIALS_FRAME),
    };
    Keyframe start, end;
    start.part = end.part = "spinner";
    start.at = 1;
    start.rotation = 0;
    // Frame 24 stops at 345 degrees, 23 steps of 15 from frame 1. Going back to 0 supplies the
    // remaining 15; ending at 360 would show the same position twice and make the spinner
    // hesitate. Two steps make 30 degrees, the spacing of the 12 dots.
    end.at = SPIN_FRAMES;
    // One dot a frame pair, so the loop back to frame 1 turns on without a jump.
    end.rotation = 360.0 * (SPIN_FRAMES - 1) / SPIN_FRAMES;
    design.keyframes = {start, end};
    return design;
}

} // namespace

void registerPaneArt() {
    defineClip("infoPanelArt", infoPanelArtDesign);
    defineClip("communicatingScreen", communicatingScreenDesign);
}

} // namespace vz::art
