/*
 * Checks closeMenu through a small subclass that calls it from its own close handler. The test
 * puts a menu and a sibling on a screen, closes the menu twice and looks at the screen's children
 * after each call.
 */
#include "art/ArtLibrary.hpp"
#include "shell/GameClasses.hpp"
#include "support/harness.hpp"
#include "ui/MenuClass.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

// A menu whose close handler is the only caller of closeMenu, as in the real menus.
class ClosingMenu : public MenuClass {
public:
    ClosingMenu() : MenuClass("blackMask") {}
    void eventClose() { closeMenu(); }
};

class MenuTest : public RuntimeFixture {
protected:
    static void SetUpTestSuite() { registerGameClasses(); }
};

TEST_F(MenuTest, CloseMenuTakesTheMenuOffItsParentAndIsHarmlessWithoutOne) {
    auto screen = std::make_shared<pf::Sprite>();
    stage().addChild(screen);
    auto menu = std::make_shared<ClosingMenu>();
    screen->addChild(menu);
    auto above = std::make_shared<pf::Sprite>();
    screen->addChild(above);

    menu->eventClose();
    EXPECT_EQ(menu->parent(), nullptr);
    ASSERT_EQ(screen->numChildren(), 1);
    EXPECT_EQ(screen->getChildAt(0), above);

    // The local pointer keeps the menu alive without a parent; the sibling must not be removed in
    // its place.
    menu->eventClose();
    EXPECT_EQ(menu->parent(), nullptr);
    EXPECT_EQ(screen->numChildren(), 1);
}

} // namespace
} // namespace vz::test
