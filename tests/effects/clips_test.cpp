/*
 * Checks the timeline clips laid over a battle: colour flashes, a fade-in and three caption
 * banners. Each is made by class name, added to a holder sprite and run frame by frame until it
 * removes itself on its last frame. Banners have further rules: a clip added hidden is revealed
 * later and restarts, and two of the three wait, hidden on frame 1, while a help card shows. The
 * help system's state is static and shared by the tests, so the card is switched through showCard.
 * The last two tests write pictures for a person to look at.
 */
#include "art/ArtLibrary.hpp"
#include "art/EffectClipsArt.hpp"
#include "art/TimelineClip.hpp"
#include "help/HelpEntry.hpp"
#include "help/HelpSystem.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "platform/text_field.hpp"
#include "shell/GameClasses.hpp"
#include "support/clip_contract.hpp"
#include "support/harness.hpp"

#include <cairo.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace vz::test {
namespace {

using ::testing::IsEmpty;

// What the tests expect of one banner: the frame on which it leaves its holder, and whether it
// hides and waits while a help card is showing.
struct Banner {
    const char* className;
    int lastFrame;
    bool waitsForHelp;
};

constexpr Banner BANNERS[] = {
    {"abilityNotifier", 102, true},
    {"abilityNotifierFast", 39, true},
    {"damageNotifier", 65, false},
};

constexpr int FLASH_LAST_FRAME = 11;
constexpr int FADE_IN_LAST_FRAME = 6;
// The frame on which a banner that was added hidden would arrive when it is shown and sent back to
// frame 1 instead.
constexpr int REVEAL_FRAME = 30;

class EffectClipsTest : public RuntimeFixture {
protected:
    EffectClipsTest() {
        // Has to come before any spawn, which finds the clip classes by name.
        registerGameClasses();
        holder = std::make_shared<pf::Sprite>();
        holder->setName("battle");
        stage().addChild(holder);
    }

    // Puts one help card on the battle (or dismisses it) the way the help system does.
    void showCard(bool shown) {
        // Asking for the state that already holds does nothing, so a test can call this on every
        // tick without restarting the card.
        if (shown == HelpSystem::isActive()) return;
        if (!shown) {
            HelpSystem::activeCard()->dismissHelp();
            return;
        }
        cardPlacements = platform::parseXml(
            "<helpSystem><help id=\"bannerWait\" x=\"100\" y=\"100\"/></helpSystem>");
        HelpSystem::helpXML = cardPlacements.root;
        HelpSystem::targetMC = holder;
        HelpSystem::setHelpEnabled(true);
        HelpSystem::showHelp("bannerWait", true);
    }
    // Kept in the fixture so that the parsed XML handed to the help system outlives the call that
    // parsed it.
    platform::XmlParseResult cardPlacements;

    // Made by name and added the way their creators do, inside one callback.
    std::shared_ptr<art::TimelineClip> spawn(const std::string& className, bool hidden = false) {
        std::shared_ptr<art::TimelineClip> clip;
        // No frame can run between making, hiding and adding the clip, so a hidden clip is already
        // hidden when it joins the holder.
        rt.runCallback([&] {
            clip = pf::Library::create<art::TimelineClip>(className);
            if (!clip) return;
            if (hidden) clip->setVisible(false);
            holder->addChild(clip);
        });
        // Thrown after the callback has ended. ASSERT macros cannot be used in a function that
        // returns a value, and without a clip the test could not go on.
        if (!clip) throw std::runtime_error("no clip " + className);
        return clip;
    }

    // The frame on which the clip left its holder, counting the frame it was made on as 1.
    int framesUntilGone(const pf::DisplayObject& clip, int limit = 400) {
        // The parent is checked before each tick, so a clip that leaves during the tenth tick
        // gives 11. A clip that stays gives -1, which matches no expected frame and keeps the test
        // from running on forever.
        for (int frame = 1; frame <= limit; ++frame) {
            if (clip.parent() != holder.get()) return frame;
            runFrames(1);
        }
        return -1;
    }

    std::shared_ptr<pf::Sprite> holder;
};

TEST_F(EffectClipsTest, EveryClipKeepsItsContract) {
    std::vector<ClipContract> contracts;
    for (const auto& flash : art::FLASH_COLOURS) {
        contracts.push_back({.className = flash.className, .lastScriptedFrame = FLASH_LAST_FRAME});
    }
    contracts.push_back({.className = "fadeIn", .lastScriptedFrame = FADE_IN_LAST_FRAME});
    for (const auto& banner : BANNERS) {
        contracts.push_back({.className = banner.className, .lastScriptedFrame = banner.lastFrame});
    }
    for (const auto& contract : contracts) {
        EXPECT_THAT(checkClipContract(contract), IsEmpty()) << contract.className;
    }
}

TEST_F(EffectClipsTest, FlashesLeaveOnTheirEleventhFrame) {
    for (const auto& flash : art::FLASH_COLOURS) {
        auto clip = spawn(flash.className);
        EXPECT_EQ(framesUntilGone(*clip), FLASH_LAST_FRAME) << flash.className;
        // The clip can still be questioned after it has left the holder, because the test's shared
        // pointer keeps it alive.
        EXPECT_FALSE(clip->isPlaying()) << flash.className;
    }
    auto fade = spawn("fadeIn");
    EXPECT_EQ(framesUntilGone(*fade), FADE_IN_LAST_FRAME);
}

TEST_F(EffectClipsTest, BannersLeaveOnTheirLastFrame) {
    for (const auto& banner : BANNERS) {
        auto clip = spawn(banner.className);
        EXPECT_EQ(clip->totalFrames(), banner.lastFrame) << banner.className;
        EXPECT_EQ(framesUntilGone(*clip), banner.lastFrame) << banner.className;
        EXPECT_FALSE(clip->isPlaying()) << banner.className;
        // A banner that kept its frame listener after leaving would go on being called on each
        // frame, so the listener must be gone as well.
        EXPECT_FALSE(clip->hasEventListener(pf::Event::ENTER_FRAME)) << banner.className;
    }
}

TEST_F(EffectClipsTest, AClipWithoutParentReachesItsEndQuietly) {
    for (const char* name : {"flashRed", "abilityNotifierFast", "damageNotifier"}) {
        auto clip = spawn(name);
        // Taken out at once, the clip has no parent to leave when its last frame comes. The 110
        // ticks outlast even the longest banner's 102 frames.
        holder->removeChild(clip.get());
        runFrames(110);
        EXPECT_FALSE(clip->isPlaying()) << name;
    }
}

TEST_F(EffectClipsTest, FlashesCoverEveryVisibleAreaInTheirColour) {
    // The widest and the tallest visible areas of the start-up examples, and a shaken root.
    const pf::Rectangle reach{-120, -200, 880, 1360};
    // The rectangle is the 640 by 960 stage widened by 120 on each side and 200 above and below,
    // so a flash must reach from -120 to 760 across and from -200 to 1160 down.
    for (const auto& flash : art::FLASH_COLOURS) {
        auto clip = spawn(flash.className);
        auto bounds = clip->getBounds(nullptr);
        EXPECT_LE(bounds.left(), reach.left()) << flash.className;
        EXPECT_LE(bounds.top(), reach.top()) << flash.className;
        EXPECT_GE(bounds.right(), reach.right()) << flash.className;
        EXPECT_GE(bounds.bottom(), reach.bottom()) << flash.className;

        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
        cairo_t* cr = cairo_create(image);
        // The shift brings the stage's middle, (320, 480), to the image's corner, so a few pixels
        // are enough to read the colour.
        pf::renderTree(cr, *clip, pf::Matrix::translation(-320, -480));
        cairo_destroy(cr);
        // Cairo may still hold back drawing, so the surface is flushed before its memory is read
        // directly.
        cairo_surface_flush(image);
        auto pixel = *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image));
        // The top byte of an RGB24 pixel is unused and its content undefined, so it is masked off
        // before comparing.
        EXPECT_EQ(pixel & 0xFFFFFF, flash.rgb) << flash.className;
        cairo_surface_destroy(image);
        holder->removeChild(clip.get());
    }
}

TEST_F(EffectClipsTest, BannersHoldCaptionableTextsAndIgnoreThePointer) {
    for (const auto& banner : BANNERS) {
        auto clip = spawn(banner.className);
        for (const char* part : {"titleText", "descriptionText"}) {
            auto holderPart = clip->child<pf::DisplayObjectContainer>(part);
            ASSERT_TRUE(holderPart) << banner.className << "." << part;
            auto field = holderPart->child<pf::TextField>("coreText");
            ASSERT_TRUE(field) << banner.className << "." << part;
            // The caption is set through the same path of names that the snapshots use, titleText
            // or descriptionText and then coreText. Renaming one of these parts would break the
            // captions.
            field->setText("EMP BLAST");
            EXPECT_GT(field->textWidth(), 0);
            EXPECT_GT(field->defaultTextFormat().size.value_or(0), 16);
        }
        EXPECT_FALSE(clip->mouseEnabled());
        EXPECT_FALSE(clip->mouseChildren());
        runFrames(10);
        // A tap right on the title reaches whatever lies beneath the banner.
        auto title = clip->getChildByName("titleText")->getBounds(nullptr);
        // The stage itself being the target means that neither the banner nor its texts caught the
        // tap.
        EXPECT_EQ(stage().targetAt(title.x + title.width / 2, title.y + title.height / 2), &stage())
            << banner.className;
        holder->removeChild(clip.get());
    }
}

TEST_F(EffectClipsTest, PowerBannersWaitHiddenWhileHelpIsShowing) {
    for (const auto& banner : BANNERS) {
        // A round that ends with the card still up, as the damage banner's does, would otherwise
        // hide the next banner from its first frame.
        showCard(false);
        auto clip = spawn(banner.className);
        runFrames(5);
        showCard(true);
        runFrames(40);
        if (!banner.waitsForHelp) {
            // The damage read-out ignores help and plays on, shown.
            EXPECT_EQ(clip->currentFrame(), 46) << banner.className;
            EXPECT_TRUE(clip->visible()) << banner.className;
            continue;
        }
        // The card sends a banner already five frames in back to frame 1, so the frames played
        // before it do not count.
        EXPECT_EQ(clip->currentFrame(), 1) << banner.className;
        EXPECT_FALSE(clip->visible()) << banner.className;
        showCard(false);
        // One tick shows the banner again without moving it past frame 1, which is why the full
        // length is still to come.
        runFrames(1);
        EXPECT_TRUE(clip->visible()) << banner.className;
        // Shown again, it plays whole from its first frame.
        EXPECT_EQ(framesUntilGone(*clip), banner.lastFrame) << banner.className;
    }
}

TEST_F(EffectClipsTest, ABannerMadeWhileHelpIsShowingPlaysFromItsStartOnceClosed) {
    showCard(true);
    auto clip = spawn("abilityNotifier");
    // Held on frame 1 from the start, the banner loses none of its 102 frames to the twenty ticks.
    runFrames(20);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->visible());
    showCard(false);
    runFrames(1);
    EXPECT_TRUE(clip->visible());
    EXPECT_EQ(framesUntilGone(*clip), 102);
}

TEST_F(EffectClipsTest, ABannerAddedHiddenIsRevealedOnItsThirtiethFrameAndPlaysWhole) {
    for (const auto& banner : BANNERS) {
        auto clip = spawn(banner.className, true);
        // From frame 1, 28 ticks lead to frame 29, the last unseen one. The next tick reveals the
        // banner and puts it on frame 1 instead of 30, so all of its frames are seen.
        runFrames(REVEAL_FRAME - 2);
        EXPECT_EQ(clip->currentFrame(), REVEAL_FRAME - 1) << banner.className;
        EXPECT_FALSE(clip->visible()) << banner.className;
        runFrames(1);
        EXPECT_TRUE(clip->visible()) << banner.className;
        EXPECT_EQ(clip->currentFrame(), 1) << banner.className;
        EXPECT_EQ(framesUntilGone(*clip), banner.lastFrame) << banner.className;
    }
}

TEST_F(EffectClipsTest, HelpDuringAHiddenBannersFirstFramesDoesNotShowItEarly) {
    auto clip = spawn("abilityNotifierFast", true);
    int ticks = 0;
    // The limit ends the loop if the banner is never revealed; the count below then fails.
    while (!clip->visible() && ticks < 200) {
        // A card shows during the ticks 11 to 15.
        showCard(ticks >= 10 && ticks < 15);
        runFrames(1);
        ++ticks;
    }
    // Frames 2 to 11; back to frame 1 and held there while the card shows; one tick to resume
    // play; then its 29 unseen frames again up to the reveal.
    EXPECT_EQ(ticks, 10 + 5 + 1 + (REVEAL_FRAME - 1));
    EXPECT_EQ(clip->currentFrame(), 1);
}

// A person looks at build/snapshots/notice-banners.png: the three banners captioned the way the
// battle captions them, at their full look, over a battle-like backdrop.
TEST_F(EffectClipsTest, SnapshotOfTheBanners) {
    auto backdrop = std::make_shared<pf::Sprite>();
    auto& g = backdrop->graphics();
    g.beginGradientFill(pf::GradientType::Linear, {0x3A4A5A, 0x1A222C}, {1, 1}, {0, 255},
                        pf::Matrix::gradientBox(640, 960, 90, 0, 0));
    g.drawRect(0, 0, 640, 960);
    g.endFill();
    g.beginFill(0xC8B48C);
    // Six by six tiles with gaps of 10, the last ending at 600 across and 920 down, inside the
    // stage.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            g.drawRoundRect(40 + i * 95, 480 + j * 75, 85, 65, 12);
    g.endFill();
    // Added before the banners, so that it lies beneath them.
    holder->addChild(backdrop);
    struct Caption {
        const char* className;
        const char* title;
        const char* description;
        double y;
    };
    const Caption captions[] = {
        {"abilityNotifier", "150%", "Challenge Level", 120},
        {"abilityNotifierFast", "EMP BLAST x2", "Drains the enemy's energy", 320},
        {"damageNotifier", "DEVASTATING!", "12,400 DAMAGE", 560},
    };
    for (const auto& c : captions) {
        auto clip = spawn(c.className);
        clip->setY(c.y);
        for (auto [part, text] :
             {std::pair{"titleText", c.title}, {"descriptionText", c.description}}) {
            clip->child<pf::DisplayObjectContainer>(part)
                ->child<pf::TextField>("coreText")
                ->setText(text);
        }
        // Frame 20 exists in all three, the shortest having 39. Stopping there lets the picture be
        // taken without running any frames.
        clip->gotoAndStop(20);
    }
    std::filesystem::path dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(pf::snapshot(stage(), (dir / "notice-banners.png").string()));
}

// A person looks at build/snapshots/notice-banner-frames.png: the full power banner opening,
// standing and closing, one frame a row.
TEST_F(EffectClipsTest, SnapshotOfTheFullBannersMotion) {
    // The first four frames show the opening, 50 the standing banner and the last three the
    // closing. All lie before frame 102, where the banner would leave.
    const int frames[] = {1, 3, 6, 10, 50, 88, 94, 100};
    for (int i = 0; i < 8; ++i) {
        auto clip = spawn("abilityNotifier");
        // Rows 118 apart put the eighth at 10 + 826 = 836, still on the 960 high stage.
        clip->setY(10 + 118 * i);
        clip->child<pf::DisplayObjectContainer>("titleText")
            ->child<pf::TextField>("coreText")
            ->setText("FRAME " + std::to_string(frames[i]));
        clip->child<pf::DisplayObjectContainer>("descriptionText")
            ->child<pf::TextField>("coreText")
            ->setText("Overcharges the next shot");
        clip->gotoAndStop(frames[i]);
    }
    std::filesystem::path dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(pf::snapshot(stage(), (dir / "notice-banner-frames.png").string()));
}

} // namespace
} // namespace vz::test
