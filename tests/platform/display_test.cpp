/*
 * Covers the display tree and its drawing: parenting, stage events, transforms and bounds, hit
 * testing, pointer input, the class library and recorded graphics. Most tests build sprites, often
 * with box(), put them on the fixture's stage and then query them or send pointer input. The order
 * of children matters throughout, since a later child lies above an earlier one and is hit first.
 * The graphics tests need no runtime and work on Graphics objects directly.
 */
#include "platform/library.hpp"
#include "platform/sprite.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

using pf::Event;
using pf::MouseEvent;
using pf::Sprite;

// Makes a named sprite with a filled w by h rectangle drawn from its own origin, so x and y move
// the sprite and not the drawing. The fill gives hit tests something to find, and the name
// identifies the sprite in the results.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->setPosition(x, y);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

class DisplayTest : public RuntimeFixture {};

TEST_F(DisplayTest, AddingMovesAChildAndReAddingRaisesIt) {
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    auto c = box("c", 0, 0, 1, 1);
    a->addChild(c);
    b->addChild(c);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(c->parent(), b.get());
    auto d = box("d", 0, 0, 1, 1);
    b->addChild(d);
    // Adding a child that is already here moves it to the end: the order c, d becomes d, c, which
    // puts c at index 1.
    b->addChild(c);
    EXPECT_EQ(b->getChildIndex(c.get()), 1);
    EXPECT_EQ(b->getChildByName("d"), d);
    EXPECT_TRUE(b->contains(c.get()));
    // b already contains c, so putting b inside c would close a loop in the tree; addChild refuses
    // with an exception.
    EXPECT_THROW(c->addChild(b), std::invalid_argument);
}

TEST_F(DisplayTest, AContainerMayBuildItsPartsInItsConstructor) {
    // No shared_ptr owns the panel while its constructor runs, so addChild has to work without
    // one. Once make_shared has returned, the child's parentPtr() must still find the owner.
    struct Panel : Sprite {
        Panel() {
            auto label = std::make_shared<Sprite>();
            label->setName("label");
            addChild(label);
        }
    };
    auto panel = std::make_shared<Panel>();
    auto label = panel->getChildByName("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent(), panel.get());
    EXPECT_EQ(label->parentPtr(), panel);
    stage().addChild(panel);
    EXPECT_TRUE(label->onStage());
}

TEST_F(DisplayTest, StageEventsReachEveryDescendantAndAHandlerMayRemoveItsObject) {
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    outer->addChild(inner);
    EventLog log;
    log.listen(*outer, Event::ADDED_TO_STAGE, "outer");
    log.listen(*inner, Event::ADDED_TO_STAGE, "inner");
    log.listen(*outer, Event::REMOVED_FROM_STAGE, "outer");
    log.listen(*inner, Event::REMOVED_FROM_STAGE, "inner");
    // Both adding and removing notify the parent before its descendants.
    stage().addChild(outer);
    stage().removeChild(outer.get());
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"outer:addedToStage", "inner:addedToStage",
                                        "outer:removedFromStage", "inner:removedFromStage"}));

    auto shy = std::make_shared<Sprite>();
    Sprite* raw = shy.get();
    shy->addEventListener(Event::ADDED_TO_STAGE, nullptr,
                          [raw](Event&) { raw->parent()->removeChild(raw); });
    // Hands over the test's only reference, so the handler removes the sprite from the stage while
    // addChild is still announcing it.
    stage().addChild(std::move(shy));
    EXPECT_EQ(stage().numChildren(), 0);
}

TEST_F(DisplayTest, BoundsFollowScaleRotationAndMirroring) {
    auto parent = std::make_shared<Sprite>();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto child = box("child", 10, 0, 20, 10);
    parent->addChild(child);
    stage().addChild(parent);
    // The parent's scale applies before its offset: x is 100 + 2 * 10 = 120, and the 20 by 10 box
    // becomes 40 by 20. A null target asks for global coordinates.
    EXPECT_EQ(child->getBounds(nullptr), (pf::Rectangle{120, 50, 40, 20}));
    EXPECT_EQ(parent->width(), 40);

    // Mirroring turns the box about its own origin at x = 10, so it spans -10 to 10 in the parent.
    child->setScaleX(-1);
    EXPECT_EQ(child->getBounds(parent.get()), (pf::Rectangle{-10, 0, 20, 10}));
    child->setScaleX(1);
    // Rotation is in degrees. A quarter turn swaps the sides and swings the 10-high box to the
    // left of x = 10, so it spans 0 to 10. The comparisons allow for rounding.
    child->setRotation(90);
    auto r = child->getBounds(parent.get());
    EXPECT_NEAR(r.x, 0, 1e-9);
    EXPECT_NEAR(r.width, 10, 1e-9);
    EXPECT_NEAR(r.height, 20, 1e-9);

    pf::Point p = child->localToGlobal({0, 0});
    EXPECT_NEAR(p.x, 120, 1e-9);
    pf::Point back = child->globalToLocal(p);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);

    child->setRotation(0);
    // Setting a width adjusts the scale and not the drawing: 5 over the drawn width of 20 gives
    // 0.25.
    child->setWidth(5);
    EXPECT_DOUBLE_EQ(child->scaleX(), 0.25);
}

TEST_F(DisplayTest, PropertyBagReadsUnsetAsFalseOrEmpty) {
    Sprite s;
    EXPECT_FALSE(s.flag("fastPulse"));
    EXPECT_EQ(s.property("mode"), "");
    s.setFlag("fastPulse", true);
    s.setProperty("mode", "deep");
    EXPECT_TRUE(s.flag("fastPulse"));
    EXPECT_EQ(s.property("mode"), "deep");
}

TEST_F(DisplayTest, HitTestingFindsTheTopmostDrawnTarget) {
    auto back = box("back", 0, 0, 100, 100);
    auto front = box("front", 50, 50, 100, 100);
    stage().addChild(back);
    stage().addChild(front);
    struct Case {
        double x, y;
        const char* expected;
    };
    auto check = [&](std::initializer_list<Case> cases) {
        for (const auto& c : cases) {
            EXPECT_EQ(stage().targetAt(c.x, c.y)->name(), c.expected) << c.x << "," << c.y;
        }
    };
    // The boxes overlap from 50 to 100, where the one added last wins. A point outside both gives
    // the stage itself, whose name is empty.
    check({{10, 10, "back"}, {75, 75, "front"}, {140, 140, "front"}, {300, 300, ""}});

    // A fully transparent object still takes hits, while an invisible or mouse-disabled one lets
    // them through to whatever lies below.
    front->setAlpha(0);
    check({{75, 75, "front"}});
    front->setVisible(false);
    check({{75, 75, "back"}});
    front->setVisible(true);
    front->setMouseEnabled(false);
    check({{75, 75, "back"}});
    front->setMouseEnabled(true);

    // The mask covers 100 to 150, so front is hit at 120 but no longer at 75, where back shows
    // through. It takes effect even before it is on the display list.
    auto mask = box("mask", 100, 100, 50, 50);
    front->setMask(mask);
    check({{75, 75, "back"}, {120, 120, "front"}});
    stage().addChild(mask);
    check({{120, 120, "front"}}); // a mask on the display list is not hit itself
}

TEST_F(DisplayTest, ShapesHandHitsToTheirParentAndMouseChildrenFalseTakesThem) {
    auto button = std::make_shared<Sprite>();
    button->setName("button");
    auto face = std::make_shared<pf::Shape>();
    face->graphics().beginFill(0xFF0000);
    face->graphics().drawCircle(50, 50, 20);
    button->addChild(face);
    auto label = box("label", 40, 40, 20, 20);
    button->addChild(label);
    stage().addChild(button);
    // (35, 50) is 15 from the circle's centre, within its radius of 20, but left of the label,
    // which starts at 40. A Shape is never the target itself, so its parent button answers.
    EXPECT_EQ(stage().targetAt(35, 50)->name(), "button");
    EXPECT_EQ(stage().targetAt(50, 50)->name(), "label");
    button->setMouseChildren(false);
    EXPECT_EQ(stage().targetAt(50, 50)->name(), "button");
    // About 57 from the centre, this point misses the circle and the label, so only the stage is
    // left.
    EXPECT_EQ(stage().targetAt(90, 90), &stage());
}

TEST_F(DisplayTest, PointerInputClicksRollsAndReachesTheStage) {
    auto a = box("a", 0, 0, 100, 100);
    auto b = box("b", 200, 0, 100, 100);
    stage().addChild(a);
    stage().addChild(b);
    EventLog log;
    for (auto* s : {a.get(), b.get()}) {
        for (const auto& type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
                                 MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT}) {
            log.listen(*s, type, s->name());
        }
    }
    log.listen(stage(), MouseEvent::MOUSE_UP, "stage");
    // Pressing and releasing on a gives a click after the mouse up. The second press logs no new
    // rollOver because the pointer never left a.
    clickAt(50, 50);
    pressAt(50, 50);
    moveTo(250, 50);
    // The press began on a and ends on b, so b gets a mouse up but neither box gets a click. The
    // stage hears the release both times.
    releaseAt(250, 50);
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"a:rollOver", "a:mouseDown", "a:mouseUp", "stage:mouseUp",
                                        "a:click", "a:mouseDown", "a:rollOut", "b:rollOver",
                                        "b:mouseUp", "stage:mouseUp"}));
}

TEST_F(DisplayTest, LibraryCreatesByClassNameAndAnswersNoneForUnknownNames) {
    pf::Library::define("testBox", [] { return box("made", 0, 0, 1, 1); });
    auto made = pf::Library::create<Sprite>("testBox");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "made");
    // An unknown class name yields a null pointer and not an exception, so callers have to test
    // the result.
    EXPECT_EQ(pf::Library::create("noSuchClass"), nullptr);
}

TEST(GraphicsTest, BoundsAndShapeHitsUseEvenOddFillsAndStrokes) {
    pf::Graphics g;
    EXPECT_FALSE(g.bounds());
    g.beginFill(0);
    g.drawRect(0, 0, 100, 100);
    g.drawRect(25, 25, 50, 50); // a hole: even-odd
    g.endFill();
    g.lineStyle(10, 0xFF0000);
    g.moveTo(200, 0);
    g.lineTo(200, 100);
    // A stroke reaches half its width beyond its path: the line at x = 200, 10 wide, extends to
    // 205 and from -5 to 105. Joined with the square, that gives a width of 205 and a height of
    // 110.
    EXPECT_EQ(*g.bounds(), (pf::Rectangle{0, -5, 205, 110}));
    EXPECT_TRUE(g.hitTest(10, 10));
    // This point lies in both rectangles, and an even count means unfilled. The next one, at 203,
    // is within 5 of the line and so hits the stroke.
    EXPECT_FALSE(g.hitTest(50, 50));
    EXPECT_TRUE(g.hitTest(203, 50));
    EXPECT_FALSE(g.hitTest(150, 50));

    pf::Graphics circle;
    circle.beginFill(0);
    circle.drawCircle(0, 0, 10);
    EXPECT_TRUE(circle.hitTest(0, 9));
    // (8, 8) is inside the circle's bounding box but about 11.3 from its centre, so hits follow
    // the shape and not the box.
    EXPECT_FALSE(circle.hitTest(8, 8));
}

TEST(GraphicsTest, CopiesShareRecordedArtUntilOneDraws) {
    pf::Graphics art;
    art.beginFill(0);
    art.drawRect(0, 0, 1, 1);
    pf::Graphics copy = art;
    // Equal addresses show that copying a Graphics shares its command list. The first draw on the
    // copy gives it a list of its own, and the original keeps its two commands.
    EXPECT_EQ(&copy.commands(), &art.commands());
    copy.drawRect(5, 5, 1, 1);
    EXPECT_NE(&copy.commands(), &art.commands());
    EXPECT_EQ(art.commands().size(), 2u);
}

} // namespace
} // namespace vz::test
