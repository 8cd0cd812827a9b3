/*
 * Builds SquareButton symbols from the library by class name, captions them through setup and
 * reads the results from their named parts: the text fields, the tinted mask, the icon frame and
 * the store parts. Tests that click put the button on the stage first and count the flares in its
 * background. The last two tests use the sample tables: one checks that each symbol has a frame
 * for each icon, the other draws a gallery, saves it as a PNG and counts light pixels in the file
 * it reads back.
 */
#include "art/ArtLibrary.hpp"
#include "art/ButtonArtIcons.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "platform/text_field.hpp"
#include "shell/GameClasses.hpp"
#include "support/harness.hpp"
#include "ui/SquareButton.hpp"

#include <cairo.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

namespace vz::test {
namespace {

using ::testing::IsEmpty;

class SquareButtonTest : public RuntimeFixture {
protected:
    // The symbols are created by name, so their classes have to be registered before the first
    // test asks for one.
    static void SetUpTestSuite() { registerGameClasses(); }

    static std::shared_ptr<SquareButton> make(const std::string& className = "buttonSquare") {
        // The button is not on the stage yet. A name that does not lead to a SquareButton is
        // reported here with the name in the message.
        auto made = pf::Library::create<SquareButton>(className);
        EXPECT_TRUE(made) << className << " is not a SquareButton";
        return made;
    }
    static pf::TextField& field(SquareButton& button, const std::string& name) {
        // The child is dereferenced without a check, so the name must belong to a text field of
        // the symbol in use; the same goes for movie clips in part below.
        return *button.child<pf::TextField>(name);
    }
    static pf::MovieClip& part(SquareButton& button, const std::string& name) {
        return *button.child<pf::MovieClip>(name);
    }
    static int flashesIn(SquareButton& button) {
        auto& bg = part(button, "bg");
        // Flares are added to the background without a name, while the parts drawn into it have
        // one, so counting unnamed children counts the flares. Naming the flares, or adding
        // unnamed art to the background, would break the count.
        int count = 0;
        for (int i = 0; i < bg.numChildren(); ++i)
            count += bg.getChildAt(i)->name().empty() ? 1 : 0;
        return count;
    }
};

TEST_F(SquareButtonTest, SetupCaptionsTintsAndShowsTheIcon) {
    auto button = make();
    button->setup("QUIT", "GAME", caption::GREY, "x");
    EXPECT_EQ(field(*button, "title").text(), "QUIT");
    EXPECT_EQ(field(*button, "subtitle").text(), "GAME");
    EXPECT_EQ(part(*button, "colorMask").colorTransform(),
              pf::ColorTransform::tint(caption::GREY, 1));
    EXPECT_EQ(button->currentFrameLabel(), "x");
    EXPECT_FALSE(button->isPlaying());

    // An icon without a frame leaves the button on the one it had, but the captions and tint of
    // the same call still take effect. Empty strings clear the captions instead of keeping the old
    // ones.
    button->setup("", "", caption::PEACH, "noSuchIcon");
    EXPECT_EQ(button->currentFrameLabel(), "x");
    EXPECT_EQ(field(*button, "title").text(), "");
    EXPECT_EQ(part(*button, "colorMask").colorTransform(),
              pf::ColorTransform::tint(caption::PEACH, 1));
}

TEST_F(SquareButtonTest, TitleOffsetCountsFromThePositionAsDrawn) {
    auto button = make("buttonSquareWide");
    const double drawnY = field(*button, "title").y();
    button->setup("PLAY", "", caption::CYAN, "star", 8);
    EXPECT_DOUBLE_EQ(field(*button, "title").y(), drawnY + 8);
    // The second offset replaces the first: the title ends at drawnY + 3, not at drawnY + 11. For
    // that, setup keeps the drawn position from its first call in startingTitleY and measures from
    // it afterwards.
    button->setup("PLAY", "CAMPAIGN", caption::CYAN, "star", 3);
    EXPECT_DOUBLE_EQ(field(*button, "title").y(), drawnY + 3);
    EXPECT_TRUE(button->startingTitleYSet);
    EXPECT_DOUBLE_EQ(button->startingTitleY, drawnY);
}

TEST_F(SquareButtonTest, StoreItemIconsPickTypeAndRarityFrames) {
    // For a store button the icon splits at "_" into a rarity and a type: "rare_loot" puts
    // typeIcon on "loot" and both rarity parts on "rare". The type is set first, so an unknown one
    // leaves the rarity parts blank as well.
    struct Case {
        std::string icon;
        std::string type, rarity; // the frames shown afterwards ("" for the blank first frame)
    };
    const Case cases[] = {
        {"rare_loot", "loot", "rare"},
        {"legendary_credits", "credits", "legendary"},
        {"rare", "", ""},            // no "_": nothing changes
        {"mythic_loot", "loot", ""}, // a rarity without frames ends the step after the type
        {"rare_gems", "", ""},       // so does a type without a frame, before the rarities
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        // Each case gets a new button; frames left by the case before would pass for a result
        // where nothing should change.
        auto button = make("buttonSquareLootPurchase");
        const int ownFrame = button->currentFrame();
        button->setup("RARE LOOT", "100 CREDITS", caption::PEACH, c.icon);
        // The store icon is shown by the parts alone, and the button's own timeline stays where it
        // was.
        EXPECT_EQ(button->currentFrame(), ownFrame);
        EXPECT_EQ(part(*button, "typeIcon").currentFrameLabel(), c.type);
        EXPECT_EQ(part(*button, "baseRarity").currentFrameLabel(), c.rarity);
        EXPECT_EQ(part(*button, "topRarity").currentFrameLabel(), c.rarity);
    }
    // A symbol without the store parts ignores the split.
    auto plain = make();
    plain->setup("", "", caption::PEACH, "rare_loot");
    EXPECT_EQ(plain->currentFrame(), 1);
}

TEST_F(SquareButtonTest, EveryClickAddsOneFlareInsideTheBackgroundThatRemovesItself) {
    auto button = make();
    button->setPosition(200, 200);
    stage().addChild(button);
    button->setup("A", "B", caption::GREEN, "check");
    // A second setup must not add a second click handler, or the single click below would produce
    // two flares.
    button->setup("C", "D", caption::GREEN, "check");
    auto& bg = part(*button, "bg");
    // Measured before the first click, so that no flare can add to the bounds.
    const pf::Rectangle panel = bg.getBounds(button.get());

    clickAt(250, 250);
    ASSERT_EQ(flashesIn(*button), 1);
    // The newest flare is the last child and so is drawn on top. It keeps one unit clear of the
    // panel on each side, which makes it 2 smaller in width and height.
    auto flash = bg.getChildAt(bg.numChildren() - 1);
    EXPECT_DOUBLE_EQ(flash->x(), bg.x() + 1);
    EXPECT_DOUBLE_EQ(flash->y(), bg.y() + 1);
    EXPECT_NEAR(flash->width(), panel.width - 2, 1e-9);
    EXPECT_NEAR(flash->height(), panel.height - 2, 1e-9);

    // The first flare is still there because no frames have passed, so the two overlap. Each
    // removes itself, and both are gone within four frames.
    clickAt(250, 250);
    EXPECT_EQ(flashesIn(*button), 2);
    runFrames(4);
    EXPECT_EQ(flashesIn(*button), 0);

    // A flare leaving the button leaves the button live.
    clickAt(250, 250);
    EXPECT_EQ(flashesIn(*button), 1);
}

// The click handler comes with setup, so a button that was never set up stays without flares.
TEST_F(SquareButtonTest, NoFlareBeforeSetup) {
    auto button = make();
    button->setPosition(200, 200);
    stage().addChild(button);
    clickAt(250, 250);
    EXPECT_EQ(flashesIn(*button), 0);
}

TEST_F(SquareButtonTest, StartFlashPlaysTheMaskFromFlasher) {
    auto button = make();
    button->setup("BLOCK", "ARE YOU SURE", caption::RED, "block");
    button->startFlash();
    auto& mask = part(*button, "colorMask");
    EXPECT_EQ(mask.currentFrameLabel(), "flasher");
    EXPECT_TRUE(mask.isPlaying());
    // The pulse shows and hides in turn, then the mask settles and stops.
    std::set<double> pulse;
    // Distinct alpha values are collected over 30 frames. More than two of them means that the
    // pulse fades through steps in between and does not just switch on and off. The animation must
    // also finish within these frames, since the mask has to stand still with the pulse at 0
    // afterwards.
    for (int i = 0; i < 30; ++i) {
        runFrames(1);
        pulse.insert(mask.getChildByName("pulse")->alpha());
    }
    EXPECT_GT(pulse.size(), 2u);
    EXPECT_FALSE(mask.isPlaying());
    EXPECT_EQ(mask.getChildByName("pulse")->alpha(), 0);
}

// One cell of the gallery: a button captioned as a screen uses that icon.
struct Sample {
    const char* icon;
    const char* title;
    // An empty subtitle makes the gallery move the title down by 8, as it then stands alone.
    const char* subtitle;
    std::uint32_t tint;
};

// The order sets the place in the gallery, six to a row. Each icon label needs one entry: a test
// compares the number of entries with the label list, so a new icon needs a new line here. More
// than 36 entries would run into the wide buttons below the grid.
const Sample ICON_SAMPLES[] = {
    {"x", "QUIT", "GAME", caption::GREY},
    {"check", "SAVE", "SETTINGS", caption::GREEN},
    {"star", "BEGIN", "BATTLE", caption::GREEN},
    {"bomb", "FORFEIT", "MATCH", caption::RED},
    {"upArrow", "BOOST", "LOOT TILE", caption::PEACH},
    {"downArrow", "LOW", "QUALITY", caption::LOW_QUALITY},
    {"multiPlayer", "ONLINE", "PLAY", caption::PINK},
    {"lock", "LOCKED", "CHARACTER", caption::RED},
    {"coin", "SELL", "FOR CREDITS", caption::SALMON},
    {"user", "DIRECT", "CHALLENGES", caption::AMBER},
    {"login", "LOG IN", "ACCOUNT", caption::LIGHT_GREEN},
    {"email", "E-MAIL", "NOTIFICATIONS", caption::CYAN},
    {"rudodaroda", "PLAY", "QUICK MATCH", caption::QUICK_MATCH},
    {"backFull", "BACK", "", caption::PEACH},
    {"nextFull", "NEXT", "", caption::WHITE},
    {"logout", "LOG OUT", "ACCOUNT", caption::RED},
    {"gearFull", "OPTIONS", "", caption::PEACH},
    {"gear", "GAME", "OPTIONS", caption::PEACH},
    {"exclaim", "ARE YOU", "SURE?", caption::YELLOW},
    {"twitter", "TWEET", "", caption::MESSAGE_SHARE},
    {"facebook", "SHARE", "", caption::SOCIAL_SHARE},
    {"trophy", "LEADERS", "BOARDS", caption::CYAN},
    {"thumbDown", "DECLINE", "CHALLENGE", caption::PALE_YELLOW},
    {"block", "BLOCK", "USER", caption::SALMON},
    {"soundOff", "SOUNDS", "OFF", caption::ORANGE},
    {"soundFull", "SOUNDS", "ON", caption::PEACH},
    {"musicOff", "MUSIC", "OFF", caption::ORANGE},
    {"musicFull", "MUSIC", "ON", caption::PEACH},
    {"rightArrow", "SKIP", "DIALOG", caption::PEACH},
    {"replay", "REVIEW", "REPLAY", caption::ORANGE},
    {"newGameRand", "RANDOM", "OPPONENT", caption::CYAN},
    {"newGameFriend", "FRIEND", "CHALLENGE", caption::CYAN},
    {"infoFull", "INFO", "", caption::PEACH},
    {"info", "RESET", "HELP", caption::PEACH},
    {"helpFull", "HELP", "", caption::PEACH},
};

const Sample WIDE_SAMPLES[] = {
    {"rudodaroda", "PLAY", "CAMPAIGN MODE", caption::CYAN},
    {"multiPlayer", "ONLINE", "CHALLENGE PLAYERS", caption::PINK},
};

// These icons are pairs of rarity and type, not frame labels, and need the symbol that has the
// store parts.
const Sample STORE_SAMPLES[] = {
    {"uncommon_loot", "LOOT TILE", "250 CREDITS", caption::PEACH},
    {"rare_loot", "RARE LOOT", "600 CREDITS", caption::PEACH},
    {"epic_credits", "1000 CREDITS", "BEST VALUE", caption::PEACH},
    {"legendary_credits", "5000 CREDITS", "LEGENDARY PACK", caption::PEACH},
};

constexpr int COLUMNS = 6;
// Six cells of 105 after a margin of 8 end at 638, just inside the backdrop's width of 640.
constexpr double CELL = 105, MARGIN = 8;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// How many pixels of a box of the image are light (a pictogram, white or gold, on the dark panel).
int lightPixels(cairo_surface_t* image, int x0, int y0, int size) {
    int count = 0;
    // The stride is in bytes and may include padding, so each row is found by byte offset before
    // the pointer is turned into one to whole pixels.
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = y0; y < y0 + size; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = x0; x < x0 + size; ++x) {
            const std::uint32_t p = row[x];
            const double luminance =
                0.3 * ((p >> 16) & 0xFF) + 0.59 * ((p >> 8) & 0xFF) + 0.11 * (p & 0xFF);
            // The weights add up to 1, so white comes to 255 and counts. The backdrop colour
            // 0x1A1F26 comes to about 30 and does not.
            if (luminance > 170) ++count;
        }
    }
    return count;
}

TEST_F(SquareButtonTest, EverySymbolHasAFrameForEveryIcon) {
    for (const char* symbol : {"buttonSquare", "buttonSquareWide", "buttonSquareLootPurchase"}) {
        auto button = make(symbol);
        // The missing labels are gathered first, so a failure names all of them for a symbol and
        // not just the first.
        std::vector<std::string> missing;
        for (const auto& icon : art::iconLabels()) {
            if (!button->hasLabel(icon)) missing.push_back(icon);
        }
        EXPECT_THAT(missing, IsEmpty()) << symbol;
    }
    ASSERT_EQ(std::size(ICON_SAMPLES), art::iconLabels().size());
}

// A person looks at build/snapshots/square-button-icons.png; the test checks that every icon
// draws its pictogram.
TEST_F(SquareButtonTest, IconGallerySnapshot) {
    auto backdrop = std::make_shared<pf::Sprite>();
    backdrop->graphics().beginFill(0x1A1F26);
    backdrop->graphics().drawRect(0, 0, 640, 960);
    backdrop->graphics().endFill();
    stage().addChild(backdrop);

    auto place = [&](const std::string& symbol, const Sample& s, double x, double y) {
        auto button = make(symbol);
        // The test on the first character asks whether there is a subtitle: "BACK" with none gets
        // offset 8, "QUIT" over "GAME" gets 0.
        button->setup(s.title, s.subtitle, s.tint, s.icon, *s.subtitle ? 0 : 8);
        button->setPosition(x, y);
        stage().addChild(button);
    };
    int index = 0;
    for (const auto& sample : ICON_SAMPLES) {
        // The remainder gives the column and the whole-number division the row: index 7 lands in
        // column 1 of row 1, at (113, 113).
        place("buttonSquare", sample, MARGIN + (index % COLUMNS) * CELL,
              MARGIN + (index / COLUMNS) * CELL);
        ++index;
    }
    // The 35 icons fill six rows, the last one short by one cell, so the wide buttons start below
    // them at 8 + 630 + 4 = 642. The store buttons follow in two rows, at 732 and 812.
    const double wideY = MARGIN + 6 * CELL + 4;
    place("buttonSquareWide", WIDE_SAMPLES[0], MARGIN, wideY);
    place("buttonSquareWide", WIDE_SAMPLES[1], 332, wideY);
    for (int i = 0; i < 4; ++i)
        place("buttonSquareLootPurchase", STORE_SAMPLES[i], i % 2 ? 332 : MARGIN,
              wideY + 90 + (i / 2) * 80);
    runFrames(1);

    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "square-button-icons.png").string();
    ASSERT_TRUE(pf::snapshot(stage(), path));

    // Cairo returns a surface object even when loading fails, so the status has to be checked and
    // not the pointer. The deleter frees the surface on each way out, including a failed
    // assertion.
    Surface image(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    for (int i = 0; i < int(std::size(ICON_SAMPLES)); ++i) {
        const int x = int(MARGIN + (i % COLUMNS) * CELL), y = int(MARGIN + (i / COLUMNS) * CELL);
        // Looks at a box of 40 x 40 set 30 right and 15 down from the button's corner, and asks
        // for more than 60 light pixels out of 1600. The cell arithmetic must match the placing
        // above, or the boxes would miss their buttons.
        EXPECT_GT(lightPixels(image.get(), x + 30, y + 15, 40), 60) << ICON_SAMPLES[i].icon;
    }
}

} // namespace
} // namespace vz::test
