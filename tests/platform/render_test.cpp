#include "platform/bitmap.hpp"
#include "platform/frame_painter.hpp"
#include "platform/movie_clip.hpp"
#include "platform/renderer.hpp"
#include "platform/text_field.hpp"
#include "support/harness.hpp"

#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace vz::test {
namespace {

using pf::ColorTransform;
using pf::GlowFilter;
using pf::GradientType;
using pf::Matrix;
using pf::Shape;
using pf::Sprite;
using pf::TextField;
using pf::TextFormat;

// A rendered frame whose pixels can be read as 0xRRGGBB (alpha dropped; the frame is opaque).
class Frame {
public:
    Frame(const pf::DisplayObject& root, int width, int height)
        : image_(pf::makeImage(width, height)) {
        pf::CairoPtr<cairo_t> cr(cairo_create(image_.get()));
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        pf::renderTree(cr.get(), root, pf::fitDesignArea(width, height));
        cairo_surface_flush(image_.get());
    }
    std::uint32_t at(int x, int y) const {
        auto* row = cairo_image_surface_get_data(image_.get()) +
                    y * cairo_image_surface_get_stride(image_.get());
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }
    // Pixels in the rectangle near the colour (each channel within the tolerance).
    int count(int x0, int y0, int x1, int y1, std::uint32_t rgb, int tolerance = 40) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                n += near(at(x, y), rgb, tolerance);
        }
        return n;
    }
    static bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
        for (int shift : {16, 8, 0}) {
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) {
                return false;
            }
        }
        return true;
    }
    bool write(const std::string& path) const {
        return cairo_surface_write_to_png(image_.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
    }

private:
    pf::SurfacePtr image_;
};

std::shared_ptr<Shape> rect(double x, double y, double w, double h, std::uint32_t color) {
    auto s = std::make_shared<Shape>();
    s->setPosition(x, y);
    s->graphics().beginFill(color);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

// An arrow pointing right from its origin, 60 long.
std::shared_ptr<Shape> arrow(std::uint32_t color) {
    auto s = std::make_shared<Shape>();
    auto& g = s->graphics();
    g.beginFill(color);
    g.moveTo(0, -10);
    g.lineTo(40, -10);
    g.lineTo(40, -25);
    g.lineTo(60, 0);
    g.lineTo(40, 25);
    g.lineTo(40, 10);
    g.lineTo(0, 10);
    g.endFill();
    return s;
}

std::shared_ptr<TextField> field(double x, double y, double w, double h) {
    auto t = std::make_shared<TextField>();
    t->setPosition(x, y);
    t->setWidth(w);
    t->setHeight(h);
    return t;
}

TextFormat font(const char* face, double size, std::uint32_t color) {
    TextFormat f;
    f.font = face;
    f.size = size;
    f.color = color;
    return f;
}

std::string pngBytes(int w, int h, std::uint32_t rgb) {
    auto image = pf::makeImage(w, h);
    {
        pf::CairoPtr<cairo_t> cr(cairo_create(image.get()));
        cairo_set_source_rgb(cr.get(), ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                             (rgb & 0xFF) / 255.0);
        cairo_paint(cr.get());
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_rectangle(cr.get(), 0, 0, w / 2.0, h / 2.0);
        cairo_fill(cr.get());
    }
    std::string bytes;
    cairo_surface_write_to_png_stream(
        image.get(),
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}

class RenderTest : public RuntimeFixture {
protected:
    // Every feature of the renderer in one scene; the points checked are noted where drawn.
    void buildFeatureScene() {
        auto& s = stage();
        auto sky = std::make_shared<Shape>();
        sky->graphics().beginGradientFill(GradientType::Linear, {0x102040, 0x000000}, {1, 1},
                                          {0, 255}, Matrix::gradientBox(640, 960, 90, 0, 0));
        sky->graphics().drawRect(0, 0, 640, 960);
        s.addChild(sky);

        // Solid fill: (60, 60) is 0x33CC66.
        s.addChild(rect(20, 20, 100, 80, 0x33CC66));

        // Mirrored arrow at x = 300 points left: (260, 120) is inside, (340, 120) is not.
        auto mirrored = arrow(0xFFAA00);
        mirrored->setPosition(300, 120);
        mirrored->setScaleX(-1);
        s.addChild(mirrored);
        // Rotated arrow points down from (420, 60): (420, 110) is inside.
        auto rotated = arrow(0x00AAFF);
        rotated->setPosition(420, 60);
        rotated->setRotation(90);
        s.addChild(rotated);

        // Radial gradient disc, white at the centre (560, 100) to blue at the rim.
        auto disc = std::make_shared<Shape>();
        disc->graphics().beginGradientFill(GradientType::Radial, {0xFFFFFF, 0x0000FF}, {1, 1},
                                           {0, 255}, Matrix::gradientBox(100, 100, 0, 510, 50));
        disc->graphics().drawCircle(560, 100, 50);
        s.addChild(disc);

        // Even-odd: the inner square of (20..140, 160..280) is a hole; (80, 220) shows the sky.
        auto ring = std::make_shared<Shape>();
        ring->graphics().beginFill(0xCCCCCC);
        ring->graphics().drawRect(20, 160, 120, 120);
        ring->graphics().drawRect(50, 190, 60, 60);
        ring->graphics().endFill();
        s.addChild(ring);

        // Strokes with square caps and miter joints.
        auto zigzag = std::make_shared<Shape>();
        zigzag->graphics().lineStyle(10, 0xFF3366, 1, pf::CapsStyle::Square, pf::JointStyle::Miter);
        zigzag->graphics().moveTo(170, 270);
        zigzag->graphics().lineTo(210, 170);
        zigzag->graphics().lineTo(250, 270);
        zigzag->graphics().lineTo(290, 170);
        s.addChild(zigzag);

        // Tinted clip: a white body inside a clip tinted red, inside a half-green container,
        // so (370, 220) is the red tint through the container: 0x990000 plus green offset 0x40.
        auto tintHolder = std::make_shared<Sprite>();
        ColorTransform half;
        half.redMultiplier = 0.6;
        half.greenOffset = 0x40;
        tintHolder->setColorTransform(half);
        auto tinted = std::make_shared<pf::MovieClip>();
        tinted->graphics().beginFill(0xFFFFFF);
        tinted->graphics().drawRoundRect(320, 170, 100, 100, 30);
        tinted->setColorTransform(ColorTransform::tint(0xFF0000));
        tintHolder->addChild(tinted);
        s.addChild(tintHolder);

        // Glowing clips: an outer yellow glow around a dark disc at (500, 220) r 35, reaching past
        // (500, 181); an inner white glow inside a dark square (560..620, 180..260).
        auto glowing = std::make_shared<pf::MovieClip>();
        glowing->graphics().beginFill(0x202020);
        glowing->graphics().drawCircle(500, 220, 35);
        glowing->setFilters({GlowFilter{0xFFFF00, 1, 16, 16, 3, false, false}});
        s.addChild(glowing);
        auto innerGlow = std::make_shared<pf::MovieClip>();
        innerGlow->graphics().beginFill(0x202020);
        innerGlow->graphics().drawRect(560, 180, 60, 80);
        innerGlow->setFilters({GlowFilter{0xFFFFFF, 1, 12, 12, 2, true, false}});
        s.addChild(innerGlow);

        // Masked clip: a striped block (20..220, 310..470) seen through a disc at (120, 390) r 70;
        // (30, 320) is masked out, (120, 390) shows a stripe.
        auto masked = std::make_shared<pf::MovieClip>();
        for (int i = 0; i < 10; ++i) {
            masked->graphics().beginFill(i % 2 ? 0x3366FF : 0xFF66CC);
            masked->graphics().drawRect(20 + i * 20, 310, 20, 160);
        }
        auto maskShape = std::make_shared<Shape>();
        maskShape->graphics().beginFill(0xFFFFFF);
        maskShape->graphics().drawCircle(120, 390, 70);
        s.addChild(masked);
        s.addChild(maskShape);
        masked->setMask(maskShape);

        // A cached clip, half transparent.
        auto cached = std::make_shared<Sprite>();
        cached->setName("cached");
        cached->addChild(rect(250, 310, 120, 120, 0x66FFFF));
        cached->setCacheAsBitmap(true);
        cached->setAlpha(0.5);
        s.addChild(cached);

        // An image, scaled up with nearest-pixel sampling.
        auto image = std::make_shared<pf::Bitmap>(pf::Bitmap::decodePng(pngBytes(8, 8, 0x8844FF)));
        image->setSmoothing(false);
        image->setPosition(400, 310);
        image->setScale(10);
        s.addChild(image);

        // Ranged styles in both fonts.
        auto styled = field(20, 500, 600, 60);
        styled->setDefaultTextFormat(font("Aldrich", 34, 0xFFFFFF));
        styled->setText("ALDRICH and AUDIOWIDE");
        styled->setTextFormat(font("Audiowide", 34, 0xFFCC99), 12, 21);
        TextFormat bold;
        bold.bold = true;
        bold.color = 0x00FF00u;
        styled->setTextFormat(bold, 8, 11);
        s.addChild(styled);

        // HTML with a link, centred, and a bullet list, wrapped.
        auto html = field(20, 570, 600, 200);
        html->setDefaultTextFormat(font("Aldrich", 24, 0xCCCCCC));
        html->setMultiline(true);
        html->setWordWrap(true);
        html->setHtmlText("<p align=\"center\"><font face=\"Audiowide\" color=\"#FFCC99\">"
                          "Read the <a href=\"event:info:manual\"><u>manual</u></a></font></p>"
                          "<li>first item</li><li><i>second</i> item, long enough to wrap onto "
                          "the next line of the box</li>");
        html->setName("html");
        s.addChild(html);

        // An input field with a border, a background and a selection.
        auto input = field(20, 800, 300, 44);
        input->setType(pf::TextFieldType::Input);
        input->setDefaultTextFormat(font("Aldrich", 28, 0x000000));
        input->setBorder(true);
        input->setBorderColor(0xFF0000);
        input->setBackground(true);
        input->setBackgroundColor(0xFFFFEE);
        input->setText("typed text");
        input->setName("input");
        s.addChild(input);
        s.setFocus(input.get());
        input->setSelection(0, 5);

        // A glowing text field, rotated.
        auto title = field(360, 820, 260, 80);
        title->setDefaultTextFormat(font("Audiowide", 40, 0xFFFFFF));
        title->setText("GLOW");
        title->setRotation(-10);
        title->setFilters({GlowFilter{0xFF0000, 1, 10, 10, 3, false, false}});
        s.addChild(title);
    }
};

TEST_F(RenderTest, FeatureSceneSnapshotShowsEveryFeature) {
    buildFeatureScene();
    std::filesystem::path dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(pf::snapshot(stage(), (dir / "render-features.png").string()));

    Frame f(stage(), 640, 960);
    EXPECT_EQ(f.at(60, 60), 0x33CC66u) << "solid fill";
    EXPECT_EQ(f.at(260, 120), 0xFFAA00u) << "mirrored arrow points left";
    EXPECT_NE(f.at(340, 120), 0xFFAA00u) << "nothing right of the mirrored arrow";
    EXPECT_EQ(f.at(420, 110), 0x00AAFFu) << "rotated arrow points down";
    EXPECT_TRUE(Frame::near(f.at(560, 100), 0xFFFFFF, 8)) << "radial centre";
    EXPECT_TRUE(Frame::near(f.at(560, 148), 0x0000FF, 30)) << "radial rim";
    EXPECT_EQ(f.at(80, 220) & 0xFFFFFF, f.at(10, 220) & 0xFFFFFF) << "even-odd hole";
    EXPECT_EQ(f.at(30, 220), 0xCCCCCCu) << "even-odd ring";
    EXPECT_EQ(f.at(370, 220), 0x994000u) << "tint concatenated down the tree";
    std::uint32_t glow = f.at(500, 181);
    EXPECT_TRUE(glow >> 16 > 0x80 && ((glow >> 8) & 0xFF) > 0x80 && (glow & 0xFF) < 0x40)
        << "outer glow";
    EXPECT_EQ(f.at(500, 220), 0x202020u) << "glowing body";
    EXPECT_GT((f.at(563, 220) >> 8) & 0xFF, 0x80u) << "inner glow near the edge";
    EXPECT_EQ(f.at(590, 220), 0x202020u) << "inner glow leaves the middle";
    EXPECT_EQ(f.at(30, 320), f.at(10, 320)) << "masked out";
    EXPECT_EQ(f.at(125, 390), 0x3366FFu) << "seen through the mask";
    EXPECT_TRUE(Frame::near(f.at(300, 370), 0x38898F, 12)) << "cached clip at half alpha";
    EXPECT_EQ(f.at(405, 315), 0xFFFFFFu) << "image, top-left quarter";
    EXPECT_EQ(f.at(470, 380), 0x8844FFu) << "image, nearest sampling";
    EXPECT_GT(f.count(20, 500, 200, 560, 0xFFFFFF), 150) << "Aldrich ink";
    EXPECT_GT(f.count(160, 500, 240, 560, 0x00FF00), 60) << "bold green range";
    EXPECT_GT(f.count(300, 500, 620, 560, 0xFFCC99), 150) << "Audiowide ink";
    EXPECT_GT(f.count(100, 570, 540, 610, 0xFFCC99), 150) << "html heading ink";
    EXPECT_GT(f.count(20, 610, 620, 700, 0xCCCCCC), 150) << "list ink";
    EXPECT_EQ(f.at(25, 840), 0xFFFFEEu) << "input background";
    EXPECT_EQ(f.at(20, 820), 0xFF0000u) << "input border";
    EXPECT_GT(f.count(360, 800, 620, 920, 0xFF0000, 60), 100) << "glow around the title";
}

TEST_F(RenderTest, LowQualityDrawsWithoutAntialiasing) {
    auto disc = std::make_shared<Shape>();
    disc->graphics().beginFill(0xFFFFFF);
    disc->graphics().drawCircle(320, 480, 100.3);
    stage().addChild(disc);
    auto edgeTones = [&] {
        Frame f(stage(), 640, 960);
        int tones = 0;
        for (int x = 200; x < 440; ++x) {
            std::uint32_t p = f.at(x, 430);
            tones += p != 0 && p != 0xFFFFFF;
        }
        return tones;
    };
    EXPECT_GT(edgeTones(), 0);
    stage().setQuality("low");
    EXPECT_EQ(edgeTones(), 0);
}

TEST_F(RenderTest, CachedBitmapFollowsChangesBelowIt) {
    auto holder = std::make_shared<Sprite>();
    holder->setCacheAsBitmap(true);
    auto body = rect(0, 0, 50, 50, 0xFF0000);
    holder->addChild(body);
    stage().addChild(holder);
    EXPECT_EQ(Frame(stage(), 640, 960).at(25, 25), 0xFF0000u);

    body->graphics().clear();
    body->graphics().beginFill(0x0000FF);
    body->graphics().drawRect(0, 0, 50, 50);
    EXPECT_EQ(Frame(stage(), 640, 960).at(25, 25), 0x0000FFu);

    body->setX(100);
    Frame moved(stage(), 640, 960);
    EXPECT_EQ(moved.at(25, 25), 0u);
    EXPECT_EQ(moved.at(125, 25), 0x0000FFu);

    holder->setX(7);
    EXPECT_EQ(Frame(stage(), 640, 960).at(153, 25), 0x0000FFu);

    // It fades as one image: what its top part covers does not show through.
    holder->addChild(rect(100, 0, 50, 50, 0xFF0000));
    holder->swapChildren(body.get(), holder->getChildAt(1).get());
    holder->setAlpha(0.5);
    EXPECT_TRUE(Frame::near(Frame(stage(), 640, 960).at(133, 25), 0x000080, 2));
    holder->setAlpha(0.25);
    EXPECT_TRUE(Frame::near(Frame(stage(), 640, 960).at(133, 25), 0x000040, 2));
}

// Where an arrow stands, turned and scaled, in a test of drawings kept as images.
struct ArrowPose {
    const char* what;
    double x, y, rotation, scaleX;

    void apply(pf::DisplayObject& o) const {
        o.setPosition(x, y);
        o.setRotation(rotation);
        o.setScaleX(scaleX);
    }
};

// The arrow drawn from a kept image reads as the arrow drawn afresh: nearly every inked pixel of
// the fresh one is near the other's.
void expectSameArrow(const Frame& fromImage, const Frame& fresh, const char* what) {
    int inked = 0, differ = 0;
    for (int y = 100; y < 400; ++y) {
        for (int x = 150; x < 450; ++x) {
            inked += fresh.at(x, y) != 0;
            differ += !Frame::near(fromImage.at(x, y), fresh.at(x, y), 48);
        }
    }
    EXPECT_GT(inked, 1000) << what;
    EXPECT_LT(differ, inked / 10) << what;
}

// A part that turns or moves from frame to frame is drawn from the image of an earlier pose; it
// must land where a fresh drawing of its new pose does, differing at most along its edges.
TEST_F(RenderTest, APartTurnedFromItsImageMatchesAFreshDrawing) {
    const ArrowPose poses[] = {
        {"turned", 300.4, 200.7, 30, 1},
        {"turned further and moved", 280, 240.2, -75, 1},
        {"mirrored", 250, 260, 0, -1},
        {"grown", 250, 260, 10, 1.6},
    };
    auto moving = arrow(0xFFCC33);
    moving->setPosition(250, 260);
    stage().addChild(moving);
    Frame(stage(), 640, 960);
    Frame(stage(), 640, 960);
    for (const auto& p : poses) {
        p.apply(*moving);
        Frame fromImage(stage(), 640, 960);
        auto fresh = arrow(0xFFCC33);
        p.apply(*fresh);
        stage().removeChild(moving.get());
        stage().addChild(fresh);
        Frame drawn(stage(), 640, 960);
        stage().removeChild(fresh.get());
        stage().addChild(moving);
        expectSameArrow(fromImage, drawn, p.what);
    }
}

// A timeline part whose span comes round again is a new object with the drawing of one gone a
// few frames before in the same clip, and may start from that one's image: it must still read
// as itself wherever it now stands, compared with the same drawing new to another clip.
TEST_F(RenderTest, ADrawingMadeAnewWhereItsLikeWentDrawsAsItself) {
    const ArrowPose poses[] = {
        {"as it was", 250, 260, 0, 1},
        {"turned and moved", 300.4, 200.7, 30, 1},
        {"mirrored", 250, 260, 0, -1},
        {"grown", 250, 260, 10, 1.6},
    };
    auto clip = std::make_shared<Sprite>();
    auto other = std::make_shared<Sprite>();
    stage().addChild(clip);
    stage().addChild(other);
    for (const auto& p : poses) {
        {
            auto gone = arrow(0xFFCC33);
            gone->setPosition(250, 260);
            clip->addChild(gone);
            Frame(stage(), 640, 960);
            Frame(stage(), 640, 960);
            clip->removeChild(gone.get());
        }
        Frame(stage(), 640, 960);
        const auto place = [&](pf::DisplayObjectContainer& in) {
            auto part = arrow(0xFFCC33);
            p.apply(*part);
            in.addChild(part);
            Frame f(stage(), 640, 960);
            in.removeChild(part.get());
            return f;
        };
        Frame again = place(*clip);
        Frame fresh = place(*other);
        expectSameArrow(again, fresh, p.what);
    }
}

// A still drawing is kept as an image after two frames, even one larger than the screen (one
// with soft edges, one that covers the screen and has no transparent pixel); the kept image must
// read as the drawing itself wherever it stands, also after it slides by whole pixels and shows
// another part of itself.
TEST_F(RenderTest, AKeptDrawingLargerThanTheScreenDrawsAsItself) {
    const auto backdrop = [](bool covering) {
        auto s = std::make_shared<Shape>();
        s->graphics().beginGradientFill(GradientType::Linear, {0xFF2000, 0x00A0FF}, {1, 1},
                                        {0, 255}, Matrix::gradientBox(1400, 600, 0, 0, 0));
        if (covering) {
            s->graphics().drawRect(0, -200, 1400, 1400);
        } else {
            s->graphics().drawRoundRect(0, 0, 1400, 600, 80);
        }
        s->setPosition(-380.25, 100);
        return s;
    };
    const auto differing = [](const Frame& a, const Frame& b) {
        int n = 0;
        for (int y = 0; y < 960; y += 3) {
            for (int x = 0; x < 640; x += 3)
                n += !Frame::near(a.at(x, y), b.at(x, y), 2);
        }
        return n;
    };
    for (bool covering : {false, true}) {
        auto kept = backdrop(covering);
        stage().addChild(kept);
        for (double x : {-380.25, -380.25 + 301, -380.25 - 17}) {
            kept->setX(x);
            Frame first(stage(), 640, 960);
            Frame second(stage(), 640, 960);
            Frame third(stage(), 640, 960);
            stage().removeChild(kept.get());
            auto fresh = backdrop(covering);
            fresh->setX(x);
            stage().addChild(fresh);
            Frame direct(stage(), 640, 960);
            stage().removeChild(fresh.get());
            stage().addChild(kept);
            EXPECT_EQ(differing(second, direct), 0) << "at x " << x << ", covering " << covering;
            EXPECT_EQ(differing(third, direct), 0) << "at x " << x << ", covering " << covering;
            EXPECT_EQ(differing(first, direct), 0) << "at x " << x << ", covering " << covering;
        }
        stage().removeChild(kept.get());
    }
}

// Long runs of short lines (a beam drawn point by point, a saw of sharp corners), turned and
// scaled, are stroked where their points lie, as cairo strokes every point.
TEST_F(RenderTest, LongPolylinesAreStrokedThroughTheirPoints) {
    std::vector<std::pair<double, double>> beam, saw;
    for (int i = 0; i < 500; ++i)
        beam.emplace_back(i, 20 * std::sin(i / 9.0));
    for (int i = 0; i < 40; ++i)
        saw.emplace_back(i * 8, i % 2 ? 120 : 90);
    auto shape = std::make_shared<Shape>();
    shape->graphics().lineStyle(12, 0xFFCC00);
    for (const auto* line : {&beam, &saw}) {
        shape->graphics().moveTo(line->front().first, line->front().second);
        for (const auto& [x, y] : *line)
            shape->graphics().lineTo(x, y);
    }
    shape->setPosition(70.5, 300.25);
    shape->setRotation(20);
    shape->setScale(1.1);
    stage().addChild(shape);
    Frame drawn(stage(), 640, 960);

    auto reference = pf::makeImage(640, 960);
    {
        pf::CairoPtr<cairo_t> cr(cairo_create(reference.get()));
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        cairo_translate(cr.get(), 70.5, 300.25);
        cairo_rotate(cr.get(), 20 * M_PI / 180);
        cairo_scale(cr.get(), 1.1, 1.1);
        for (const auto* line : {&beam, &saw}) {
            cairo_move_to(cr.get(), line->front().first, line->front().second);
            for (const auto& [x, y] : *line)
                cairo_line_to(cr.get(), x, y);
        }
        cairo_set_line_width(cr.get(), 12);
        cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgb(cr.get(), 1, 0.8, 0);
        cairo_stroke(cr.get());
    }
    cairo_surface_flush(reference.get());
    const auto* data = cairo_image_surface_get_data(reference.get());
    const int stride = cairo_image_surface_get_stride(reference.get());
    int inked = 0, apart = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 640; ++x) {
            auto want = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
            inked += want != 0;
            apart += !Frame::near(drawn.at(x, y), want, 24);
        }
    }
    EXPECT_GT(inked, 5000);
    EXPECT_EQ(apart, 0);
}

// Pixels of the painter's frame that differ from a full repaint of the tree.
int pixelsApartFromFullRepaint(const pf::FramePainter& painter, const pf::DisplayObject& root,
                               int width, int height) {
    Frame full(root, width, height);
    auto* data = cairo_image_surface_get_data(painter.image());
    const int stride = cairo_image_surface_get_stride(painter.image());
    int differ = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto got = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
            differ += !Frame::near(got, full.at(x, y), 2);
        }
    }
    return differ;
}

// The window repaints only the boxes where the stage drew something else; the frame must come
// out as a full repaint would draw it, whatever changed.
TEST_F(RenderTest, APartialRepaintMatchesAFullOne) {
    buildFeatureScene();
    constexpr int W = 900, H = 1080; // the design area scaled, with bars at the sides
    pf::FramePainter painter;
    ASSERT_EQ(painter.paint(stage(), W, H).size(), 1u) << "the first frame is drawn whole";
    EXPECT_TRUE(painter.paint(stage(), W, H).empty()) << "an unchanged frame draws nothing";

    const auto matchesFullRepaint = [&](const std::string& what) {
        EXPECT_EQ(pixelsApartFromFullRepaint(painter, stage(), W, H), 0) << what;
    };
    auto& s = stage();
    auto glowing = s.getChildAt(8);
    struct Change {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a shape moves by a fraction", [&] { s.getChildAt(2)->setX(311.4); }},
        {"an arrow turns from its kept image", [&] { s.getChildAt(3)->setRotation(97.5); }},
        {"the solid fill is drawn anew",
         [&] {
             auto& g = std::dynamic_pointer_cast<Shape>(s.getChildAt(1))->graphics();
             g.clear();
             g.beginFill(0xCC3366);
             g.drawRect(20, 20, 100, 80);
         }},
        {"a glowing clip fades", [&] { glowing->setAlpha(0.4); }},
        {"the cached clip fades", [&] { s.getChildByName("cached")->setAlpha(0.6); }},
        {"a glowing clip moves", [&] { glowing->setPosition(-40, 12); }},
        {"a masked clip's mask moves", [&] { s.getChildAt(11)->setX(45); }},
        {"the cached clip goes", [&] { s.removeChild(s.getChildByName("cached").get()); }},
        {"a shape comes over the text", [&] { s.addChild(rect(100, 520, 80, 40, 0xFFFFFF)); }},
        {"two shapes change places", [&] { s.setChildIndex(s.getChildAt(4).get(), 3); }},
        {"text changes",
         [&] { std::dynamic_pointer_cast<TextField>(s.getChildByName("html"))->setText("x"); }},
    };
    for (const auto& c : changes) {
        c.change();
        const auto& boxes = painter.paint(stage(), W, H);
        ASSERT_FALSE(boxes.empty()) << c.what;
        long area = 0;
        for (const auto& b : boxes)
            area += long(b.w) * b.h;
        EXPECT_LT(area, long(W) * H / 2) << c.what << ": only what changed is drawn again";
        matchesFullRepaint(c.what);
    }
}

// Sparks born and dying each frame just before a still board in the drawing order (as a jet's
// exhaust lifted into the battle screen) repaint where they are, never the board.
TEST_F(RenderTest, PiecesComingAndGoingBeforeAStillOneLeaveItAlone) {
    auto sparks = std::make_shared<Sprite>();
    stage().addChild(sparks);
    stage().addChild(rect(300, 500, 300, 300, 0x3366AA));
    pf::FramePainter painter;
    painter.paint(stage(), 640, 960);
    const pf::PixelRect board{300, 500, 300, 300};
    for (int frame = 0; frame < 6; ++frame) {
        if (frame % 3 != 2) sparks->addChild(rect(20 + frame * 30, 40, 10, 10, 0xFFCC00));
        if (frame > 1) sparks->removeChildAt(0);
        for (const auto& box : painter.paint(stage(), 640, 960))
            EXPECT_TRUE(box.intersected(board).empty()) << "frame " << frame;
        EXPECT_EQ(pixelsApartFromFullRepaint(painter, stage(), 640, 960), 0) << "frame " << frame;
    }
}

// A white image over the whole design area that counts how often it is painted.
class CountedBackground : public pf::Bitmap {
public:
    CountedBackground() {
        auto image = pf::makeImage(64, 96);
        pf::CairoPtr<cairo_t> cr(cairo_create(image.get()));
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        setImage(image);
        setSmoothing(false);
        setScale(10);
    }
    void paint(cairo_t* cr, const ColorTransform& transform) const override {
        ++paints;
        Bitmap::paint(cr, transform);
    }
    mutable int paints = 0;
};

// A flat opaque backdrop over the whole target (a cutscene's) hides what lies beneath it: that
// is not drawn at all, while what lies on the backdrop shows as ever. Anything short of such a
// cover leaves the beneath drawn.
TEST_F(RenderTest, WhatAnOpaqueFullBackdropHidesIsNotDrawn) {
    struct Case {
        const char* what;
        std::function<void(Sprite& backdrop, Sprite& holder)> make;
        bool hides;
        int probeX, probeY;
        std::uint32_t probe;
    } cases[] = {
        {"flat black past every edge",
         [](Sprite& b, Sprite&) {
             b.graphics().beginFill(0x000000);
             b.graphics().drawRect(-100, -100, 840, 1160);
         },
         true, 2, 957, 0x000000},
        {"turned a quarter",
         [](Sprite& b, Sprite&) {
             b.graphics().beginFill(0x000000);
             b.graphics().drawRect(-100, -100, 1160, 840);
             b.setRotation(90);
             b.setX(640);
         },
         true, 637, 2, 0x000000},
        {"half see-through",
         [](Sprite& b, Sprite&) {
             b.graphics().beginFill(0x000000, 0.5);
             b.graphics().drawRect(-100, -100, 840, 1160);
         },
         false, 2, 957, 0x808080},
        {"faded",
         [](Sprite& b, Sprite&) {
             b.graphics().beginFill(0x000000);
             b.graphics().drawRect(-100, -100, 840, 1160);
             b.setAlpha(0.5);
         },
         false, 2, 957, 0x808080},
        {"a pixel short of the bottom",
         [](Sprite& b, Sprite&) {
             b.graphics().beginFill(0x000000);
             b.graphics().drawRect(-100, -100, 840, 1059);
         },
         false, 320, 959, 0xFFFFFF},
        {"turned an eighth",
         [](Sprite& b, Sprite&) {
             b.graphics().beginFill(0x000000);
             b.graphics().drawRect(-420, -580, 840, 1160);
             b.setPosition(320, 480);
             b.setRotation(45);
         },
         false, 1, 1, 0xFFFFFF},
        {"with a hole",
         [](Sprite& b, Sprite&) {
             b.graphics().beginFill(0x000000);
             b.graphics().drawRect(-100, -100, 840, 1160);
             b.graphics().drawRect(100, 100, 60, 60);
         },
         false, 130, 130, 0xFFFFFF},
        {"in a masked layer",
         [](Sprite& b, Sprite& holder) {
             b.graphics().beginFill(0x000000);
             b.graphics().drawRect(-100, -100, 840, 1160);
             auto mask = rect(0, 0, 320, 960, 0xFFFFFF);
             holder.addChild(mask);
             holder.setMask(mask);
         },
         false, 500, 500, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        stage().removeChildren();
        auto beneath = std::make_shared<CountedBackground>();
        auto holder = std::make_shared<Sprite>();
        auto backdrop = std::make_shared<Sprite>();
        stage().addChild(beneath);
        stage().addChild(holder);
        holder->addChild(backdrop);
        c.make(*backdrop, *holder);
        backdrop->graphics().endFill();
        auto onTop = rect(20, 20, 40, 40, 0xFF0000);
        backdrop->addChild(onTop);
        const pf::Point red = onTop->localToGlobal({20, 20});

        Frame f(stage(), 640, 960);
        EXPECT_EQ(beneath->paints == 0, c.hides) << c.what;
        EXPECT_TRUE(Frame::near(f.at(c.probeX, c.probeY), c.probe, 2)) << c.what;
        // Faded, the red square shows at half over the half-grey backdrop.
        const std::uint32_t shown = backdrop->alpha() < 1 ? 0xBF4040 : 0xFF0000;
        EXPECT_TRUE(Frame::near(f.at(int(red.x), int(red.y)), shown, 2))
            << c.what << ": what lies on the backdrop";
    }
}

// The window's partial repaints stay whole when a backdrop that hid everything goes: what it
// hid comes back as it is now, having changed meanwhile.
TEST_F(RenderTest, WhatABackdropHidComesBackWhenItFades) {
    stage().addChild(std::make_shared<CountedBackground>());
    auto moving = rect(100, 100, 50, 50, 0x3366AA);
    stage().addChild(moving);
    auto backdrop = rect(-100, -100, 840, 1160, 0x000000);
    stage().addChild(backdrop);
    pf::FramePainter painter;
    painter.paint(stage(), 640, 960);
    moving->setPosition(300, 600);
    painter.paint(stage(), 640, 960);
    backdrop->setAlpha(0.5);
    EXPECT_FALSE(painter.paint(stage(), 640, 960).empty());
    EXPECT_EQ(pixelsApartFromFullRepaint(painter, stage(), 640, 960), 0);
    backdrop->setAlpha(1);
    painter.paint(stage(), 640, 960);
    stage().removeChild(backdrop.get());
    painter.paint(stage(), 640, 960);
    EXPECT_EQ(pixelsApartFromFullRepaint(painter, stage(), 640, 960), 0);
    const auto* image = cairo_image_surface_get_data(painter.image());
    const int stride = cairo_image_surface_get_stride(painter.image());
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(image + 620 * stride)[320] & 0xFFFFFF,
              0x3366AAu)
        << "the square where it went while hidden";
}

// The layers at the bottom of a frame that hold still while a part moves over them are kept
// composited as one backdrop, and not drawn again; the frame stays what a full repaint draws
// when a layer changes, when a piece comes in below them, and once the backdrop is kept again.
TEST_F(RenderTest, StillLayersBelowAMovingPartAreKeptAsOneBackdrop) {
    auto background = std::make_shared<CountedBackground>();
    stage().addChild(background);
    auto haze = rect(0, 300, 640, 300, 0x3366AA);
    haze->setAlpha(0.5);
    stage().addChild(haze);
    auto mover = rect(100, 100, 50, 50, 0xFF0000);
    stage().addChild(mover);
    pf::FramePainter painter;
    int x = 100;
    const auto moveFor = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            x += 7;
            mover->setPosition(x, 100 + x % 300);
            painter.paint(stage(), 640, 960);
        }
    };
    moveFor(pf::FramePainter::BACKDROP_AFTER_FRAMES + 1);
    const int paints = background->paints;
    moveFor(3);
    EXPECT_EQ(background->paints, paints) << "the backdrop's layers are not drawn again";
    EXPECT_EQ(pixelsApartFromFullRepaint(painter, stage(), 640, 960), 0);

    struct Change {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a layer fades", [&] { haze->setAlpha(0.8); }},
        {"a piece comes in below them",
         [&] { stage().addChildAt(rect(50, 50, 90, 500, 0x22AA44), 0); }},
        {"a layer goes", [&] { stage().removeChild(haze.get()); }},
    };
    for (const auto& c : changes) {
        c.change();
        moveFor(1);
        EXPECT_EQ(pixelsApartFromFullRepaint(painter, stage(), 640, 960), 0) << c.what;
        moveFor(pf::FramePainter::BACKDROP_AFTER_FRAMES + 2);
        EXPECT_EQ(pixelsApartFromFullRepaint(painter, stage(), 640, 960), 0)
            << c.what << ", with the backdrop kept again";
    }
}

// After `squash` changes what the stage shows, the next frames are drawn: a shape that moves
// then shows where a full repaint draws it.
void expectFramesGoOnAfter(pf::Stage& stage, const std::function<void()>& squash) {
    auto mover = rect(300, 300, 50, 50, 0xFF0000);
    stage.addChild(mover);
    pf::FramePainter painter;
    painter.paint(stage, 640, 960);
    squash();
    painter.paint(stage, 640, 960);
    mover->setX(400);
    painter.paint(stage, 640, 960);
    ASSERT_NE(painter.image(), nullptr) << "the frame failed";
    EXPECT_EQ(pixelsApartFromFullRepaint(painter, stage, 640, 960), 0);
}

// A part squashed to almost nothing, turned or not, or placed by a matrix that is not finite,
// shows nothing; cairo would refuse to composite it and leave the frame's image drawing nothing
// more, so that the window froze on the frame before.
TEST_F(RenderTest, APartSquashedToNothingDrawsNothingAndTheFramesGoOn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double scaleX, scaleY, rotation;
    } cases[] = {
        {"turned and shrunk", 1e-5, 1e-5, 30},
        {"turned and flattened", 1, 1e-6, 30},
        {"shrunk", 1e-7, 1e-7, 0},
        {"not a number", nan, 1, 0},
        {"endless", std::numeric_limits<double>::infinity(), 1, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stage().removeChildren();
        auto picture =
            std::make_shared<pf::Bitmap>(pf::Bitmap::decodePng(pngBytes(40, 40, 0x8844FF)));
        picture->setPosition(100, 100);
        stage().addChild(picture);
        expectFramesGoOnAfter(stage(), [&] {
            picture->setRotation(c.rotation);
            picture->setScaleX(c.scaleX);
            picture->setScaleY(c.scaleY);
        });
    }
}

// An energy bar squeezed to a sliver keeps its gradient's first colour; its gradient, placed
// past pixman's fixed point, would fail the frame.
TEST_F(RenderTest, AGradientSqueezedToASliverPaintsItsFirstColourAndTheFramesGoOn) {
    auto bar = std::make_shared<Shape>();
    bar->graphics().beginGradientFill(pf::GradientType::Linear, {0xCCF5FF, 0x2288CC}, {1, 1},
                                      {0, 255}, pf::Matrix::gradientBox(200, 16, 90, 0, 0));
    bar->graphics().drawRect(0, 0, 200, 16);
    bar->setPosition(100, 100);
    stage().addChild(bar);
    expectFramesGoOnAfter(stage(), [&] { bar->setScaleX(0.0022); });
}

// A frame whose drawing failed is not shown; the next one is drawn whole on a new image.
TEST_F(RenderTest, AFailedFrameIsDrawnAgainWholeOnANewImage) {
    stage().addChild(rect(100, 100, 50, 50, 0x33CC66));
    auto mover = rect(300, 300, 50, 50, 0xFF0000);
    stage().addChild(mover);
    pf::FramePainter painter;
    painter.paint(stage(), 640, 960);
    cairo_surface_finish(painter.image());
    mover->setX(400);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(painter.paint(stage(), 640, 960).empty()) << "nothing to show";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be drawn"), std::string::npos);
    const auto& boxes = painter.paint(stage(), 640, 960);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (pf::PixelRect{0, 0, 640, 960}));
    EXPECT_EQ(pixelsApartFromFullRepaint(painter, stage(), 640, 960), 0);
}

TEST_F(RenderTest, DesignAreaIsScaledUniformlyAndCentred) {
    Matrix wide = pf::fitDesignArea(1280, 960);
    EXPECT_DOUBLE_EQ(wide.a, 1);
    EXPECT_DOUBLE_EQ(wide.tx, 320);
    EXPECT_DOUBLE_EQ(wide.ty, 0);
    Matrix tall = pf::fitDesignArea(320, 960);
    EXPECT_DOUBLE_EQ(tall.d, 0.5);
    EXPECT_DOUBLE_EQ(tall.tx, 0);
    EXPECT_DOUBLE_EQ(tall.ty, 240);

    stage().addChild(rect(0, 0, 640, 960, 0xFFFFFF));
    Frame f(stage(), 1280, 960);
    EXPECT_EQ(f.at(300, 480), 0u) << "letterbox";
    EXPECT_EQ(f.at(340, 480), 0xFFFFFFu) << "design area";
}

TEST_F(RenderTest, HiddenAndTransparentObjectsDrawNothing) {
    auto hidden = rect(0, 0, 100, 100, 0xFFFFFF);
    hidden->setVisible(false);
    auto clear = rect(100, 0, 100, 100, 0xFFFFFF);
    clear->setAlpha(0);
    auto overbright = rect(200, 0, 100, 100, 0x808080);
    overbright->setAlpha(3);
    stage().addChild(hidden);
    stage().addChild(clear);
    stage().addChild(overbright);
    Frame f(stage(), 640, 960);
    EXPECT_EQ(f.at(50, 50), 0u);
    EXPECT_EQ(f.at(150, 50), 0u);
    EXPECT_EQ(f.at(250, 50), 0x808080u) << "alpha is clamped to 1";
}

TEST_F(RenderTest, BrokenImageBytesGiveNoImage) {
    EXPECT_EQ(pf::Bitmap::decodePng("not a png"), nullptr);
    EXPECT_EQ(pf::Bitmap::decodePng(pngBytes(4, 4, 0).substr(0, 30)), nullptr);
    pf::Bitmap empty(nullptr);
    EXPECT_FALSE(empty.contentBounds());
    auto ok = pf::Bitmap::decodePng(pngBytes(4, 3, 0));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(pf::Bitmap(ok).width(), 4);
}

} // namespace
} // namespace vz::test

namespace vz::test {
namespace {

// Which changes ask the window for a new frame: anything that alters what the stage shows, and
// nothing that leaves it as it was.
TEST_F(RenderTest, ChangesToWhatTheStageShowsRequestARedrawAndNothingElseDoes) {
    auto shown = std::make_shared<Sprite>();
    stage().addChild(shown);
    auto box = rect(0, 0, 10, 10, 0xFF0000);
    shown->addChild(box);
    auto hidden = std::make_shared<Sprite>();
    hidden->setVisible(false);
    stage().addChild(hidden);
    auto hiddenChild = rect(0, 0, 10, 10, 0x00FF00);
    hidden->addChild(hiddenChild);
    auto offStage = rect(0, 0, 10, 10, 0x0000FF);
    auto clip = std::make_shared<pf::MovieClip>();
    clip->setTotalFrames(3);
    shown->addChild(clip);
    auto field = std::make_shared<TextField>();
    shown->addChild(field);
    auto mask = rect(0, 0, 5, 5, 0xFFFFFF);
    shown->setMask(mask);

    struct Case {
        const char* name;
        std::function<void()> change;
        bool redraws;
    } cases[] = {
        {"a move", [&] { box->setX(5); }, true},
        {"a move to where it is", [&] { box->setX(5); }, false},
        {"alpha", [&] { box->setAlpha(0.5); }, true},
        {"hiding", [&] { box->setVisible(false); }, true},
        {"a change while hidden", [&] { box->setRotation(45); }, false},
        {"showing", [&] { box->setVisible(true); }, true},
        {"a colour transform", [&] { box->setColorTransform(ColorTransform{}); }, true},
        {"a drawing", [&] { box->graphics().drawRect(20, 20, 5, 5); }, true},
        {"a text", [&] { field->setText("hi"); }, true},
        {"a frame", [&] { clip->gotoAndStop(2); }, true},
        {"the same frame", [&] { clip->gotoAndStop(2); }, false},
        {"a child added", [&] { shown->addChild(rect(0, 0, 1, 1, 0)); }, true},
        {"a child restacked", [&] { shown->setChildIndex(box.get(), 2); }, true},
        {"a child removed", [&] { shown->removeChild(box.get()); }, true},
        {"a change off the stage", [&] { offStage->setScale(2); }, false},
        {"a change inside a hidden parent", [&] { hiddenChild->setY(30); }, false},
        {"a change of a mask off the stage", [&] { mask->setX(3); }, true},
        {"rendering quality", [&] { stage().setQuality("low"); }, true},
    };
    for (const auto& c : cases) {
        stage().takeRedrawRequest();
        c.change();
        EXPECT_EQ(stage().takeRedrawRequest(), c.redraws) << c.name;
    }
}

} // namespace
} // namespace vz::test
