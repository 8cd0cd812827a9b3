/*
 * Plays cutscenes inside a running root container and checks how they load, end, lay themselves
 * out and mute the sound. A test starts one through play(), moves time on with runFrames or
 * advance, and reads the outcome from the completion events and from whether the cutscene is still
 * a child of the root. Movies come from a scratch copy of the data folder, so tests can add faulty
 * files beside the real ones. The playing flag, the master volume and the event log outlive a
 * single cutscene, so tests with several of them clear the log and check that the rest is handed
 * back.
 */
#include "art/ArtLibrary.hpp"
#include "art/MovieArt.hpp"
#include "core/DataManager.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "platform/file_loader.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound_silent.hpp"
#include "platform/text_fonts.hpp"
#include "platform/xml_element.hpp"
#include "shell/GameClasses.hpp"
#include "support/harness.hpp"
#include "ui/CursorClass.hpp"
#include "ui/Cutscene.hpp"
#include "ui/cutsceneCloseButton.hpp"
#include "ui/cutsceneRotateButton.hpp"
#include "ui/reticleCursor.hpp"

#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;

const std::string INTRO = "data/mobileCutscenes/gameIntro.movie";
// Has to equal the length of the intro movie, since the frame counts in the tests are worked out
// from it. The first test checks the two against each other.
constexpr int INTRO_FRAMES = 300;

class CutsceneTest : public RuntimeFixture {
protected:
    void SetUp() override {
        folder = testFolder("vz-cutscene");
        fs::create_directories(folder / "data");
        // The fonts register once per process, from the data folder in use then: the build's.
        pf::FileLoader::setDataFolder(VZ_TEST_DATA_DIR);
        pf::textContext();
        // Copied after the fonts were registered from the build's folder and before the loader is
        // pointed at the scratch one, which holds the cutscenes but no other data.
        fs::copy(fs::path(VZ_TEST_DATA_DIR) / "mobileCutscenes",
                 folder / "data" / "mobileCutscenes", fs::copy_options::recursive);
        pf::FileLoader::setDataFolder((folder / "data").string());
        pf::SharedObject::setStorageFolder((folder / "storage").string());
        auto silent = std::make_unique<pf::SilentSoundEngine>();
        engine = silent.get();
        pf::setSoundEngine(std::move(silent));
        registerGameClasses();
        root = std::make_shared<Startup>();
        stage().addChild(root);
        Startup::ACTIVE_STAGE = root;
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        Startup::DEVICE_RECT = {0, 0, 640, 960};
        // Making the cursor also sets CursorClass::activeCursor, which the next line adds to the
        // root.
        CursorClass::make<reticleCursor>();
        root->addChild(CursorClass::activeCursor);
        // The pointer turns deaf to taps on its first frame.
        rt.drainDeferred();
    }
    void TearDown() override {
        root.reset();
        stage().removeChildren();
        pf::SharedObject::closeAll();
        pf::SharedObject::setStorageFolder("");
        fs::remove_all(folder);
        RuntimeFixture::TearDown();
        pf::setSoundEngine(nullptr);
    }

    // A cutscene added to the root container and started, listened to.
    std::shared_ptr<Cutscene> play(const std::string& path = INTRO) {
        auto cutscene = std::make_shared<Cutscene>();
        // Listening starts before the cutscene does, so a completion raised early is counted too.
        events.listen(*cutscene, Cutscene::CUTSCENE_COMPLETE);
        root->addChild(cutscene);
        cutscene->startCutsceneFromURL(path);
        return cutscene;
    }
    void tap(pf::DisplayObject& control) {
        // Taps the middle of the control as it lies on the stage, so the click follows the control
        // when the layout changes.
        auto b = control.getBounds(nullptr);
        clickAt(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Completion is the only event listened to, so the size of the log is the count. It adds up
    // over all cutscenes of a test until the log is cleared.
    int completions() const { return static_cast<int>(events.entries.size()); }
    bool shown(const std::shared_ptr<Cutscene>& c) const { return c->parent() == root.get(); }
    // Frames from the start of a cutscene until its movie has reached its last-but-one frame.
    void playToTheEnd() { runFrames(INTRO_FRAMES); }

    fs::path folder;
    pf::SilentSoundEngine* engine = nullptr;
    std::shared_ptr<Startup> root;
    EventLog events;
};

TEST_F(CutsceneTest, ANaturalEndFadesOutThenRaisesCompleteOnce) {
    auto cutscene = play();
    EXPECT_TRUE(Cutscene::CUTSCENE_PLAYING);
    runFrames(2);
    ASSERT_TRUE(cutscene->loadSuccessful);
    ASSERT_NE(cutscene->movie(), nullptr);
    EXPECT_EQ(cutscene->movie()->totalFrames(), INTRO_FRAMES);
    // While a cutscene is shown the cursor sits at the bottom of the root's children, underneath
    // it.
    EXPECT_EQ(root->getChildIndex(CursorClass::activeCursor.get()), 0);
    // This makes 2 + 295 = 297 frames, just short of the end; the 4 below bring it to 301, by
    // which time the closing must have begun.
    runFrames(INTRO_FRAMES - 5);
    EXPECT_FALSE(cutscene->closing());
    runFrames(4);
    EXPECT_TRUE(cutscene->closing());
    EXPECT_FALSE(Cutscene::CUTSCENE_PLAYING);
    EXPECT_EQ(completions(), 0) << "the event comes at the end of the fade";
    // The fade is caught half way at 250 ms and must be over by 550 ms. The playing flag has
    // already dropped when it starts, but the event waits for its end.
    advance(250);
    EXPECT_GT(cutscene->alpha(), 0);
    EXPECT_LT(cutscene->alpha(), 1);
    EXPECT_TRUE(shown(cutscene));
    advance(300);
    EXPECT_EQ(completions(), 1);
    EXPECT_FALSE(shown(cutscene));
    // Time for a late second event to show itself.
    advance(2000);
    EXPECT_EQ(completions(), 1);
}

TEST_F(CutsceneTest, SkippingRaisesCompleteAtOnce) {
    struct Case {
        const char* when;
        int framesBeforeSkip;
        bool goneAtOnce;
    };
    // Skipped with no frame run, there is no picture to fade and the cutscene leaves at once.
    // Skipped after 20 frames, it raises the event at the tap but stays on the root until its fade
    // is over.
    for (const Case& c : {Case{"while loading", 0, true}, Case{"while playing", 20, false}}) {
        events.entries.clear();
        auto cutscene = play();
        runFrames(c.framesBeforeSkip);
        tap(*cutscene->closeButton());
        EXPECT_EQ(completions(), 1) << c.when;
        EXPECT_FALSE(Cutscene::CUTSCENE_PLAYING) << c.when;
        EXPECT_EQ(shown(cutscene), !c.goneAtOnce) << c.when;
        advance(600);
        EXPECT_FALSE(shown(cutscene)) << c.when;
        EXPECT_EQ(completions(), 1) << c.when;
        // The movie pointer tells whether loading got as far as a movie: null for the skip at
        // frame 0, still set for the one at frame 20.
        EXPECT_EQ(cutscene->movie() != nullptr, c.framesBeforeSkip > 0)
            << c.when << ": a load that completes after a skip starts nothing";
    }
}

TEST_F(CutsceneTest, ASkipWhileFadingKeepsTheFadeAndTheSingleEvent) {
    auto cutscene = play();
    runFrames(INTRO_FRAMES);
    ASSERT_TRUE(cutscene->closing());
    // The natural end has begun the fade but not yet raised its event. The tap raises it early,
    // and the end of the fade must then not raise it again.
    tap(*cutscene->closeButton());
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(shown(cutscene));
    advance(600);
    EXPECT_FALSE(shown(cutscene));
    EXPECT_EQ(completions(), 1);
}

TEST_F(CutsceneTest, WithTheMusicOffAllSoundIsMutedWhileShownHoweverItEnds) {
    auto& mixer = pf::soundEngine();
    // With the music at 0 the master volume must drop to 0 and return to 1 afterwards; with the
    // music at 1 it must stay at 1 throughout.
    for (double music : {0.0, 1.0}) {
        SoundManager::masterMusicTransform.volume = music;
        for (const char* ending : {"natural", "skip", "missing file"}) {
            events.entries.clear();
            auto cutscene = play(std::string(ending) == "missing file"
                                     ? "data/mobileCutscenes/noSuchMovie.movie"
                                     : INTRO);
            // Read before any frame has run, so the mute has to come with the start itself, even
            // for a file that will turn out to be missing.
            EXPECT_EQ(mixer.masterVolume(), music == 0 ? 0 : 1) << ending;
            if (std::string(ending) == "skip") {
                runFrames(5);
                tap(*cutscene->closeButton());
            }
            // Long enough for the 300 frames and the fade after them, which is the slowest of the
            // three endings.
            runFrames(INTRO_FRAMES + 30);
            EXPECT_EQ(completions(), 1) << ending;
            EXPECT_FALSE(shown(cutscene)) << ending;
            EXPECT_EQ(mixer.masterVolume(), 1) << ending << ", music " << music;
        }
    }
}

TEST_F(CutsceneTest, ABrokenMovieFileEndsTheCutsceneAtOnce) {
    // Three ways to fail: XML that breaks off, a frame count of 7 that the named clip does not
    // have, and a clip that is not registered. Each must end like a finished cutscene, with one
    // event, and leave no movie behind.
    std::ofstream(folder / "data" / "mobileCutscenes" / "broken.movie") << "<movie frames=";
    std::ofstream(folder / "data" / "mobileCutscenes" / "wrongLength.movie")
        << R"(<movie name="wrongLength" frames="7" clip="gameIntroMovie"/>)";
    std::ofstream(folder / "data" / "mobileCutscenes" / "unknownClip.movie")
        << R"(<movie name="unknownClip" frames="7" clip="noSuchClip"/>)";
    for (const char* name : {"broken", "wrongLength", "unknownClip"}) {
        events.entries.clear();
        auto cutscene = play("data/mobileCutscenes/" + std::string(name) + ".movie");
        runFrames(2);
        EXPECT_EQ(completions(), 1) << name;
        EXPECT_FALSE(shown(cutscene)) << name;
        EXPECT_EQ(cutscene->movie(), nullptr) << name;
    }
    EXPECT_FALSE(Cutscene::CUTSCENE_PLAYING);
}

TEST_F(CutsceneTest, LayoutsAndControlsFollowTheOrientationAndItIsStored) {
    auto cutscene = play();
    runFrames(2);
    ASSERT_TRUE(cutscene->rotateSettings) << "turned sideways by default";
    auto& layer = *cutscene->movieLayer();
    auto& close = *cutscene->closeButton();
    auto& rotate = *cutscene->rotateButton();
    // Both layouts fill the 640 width of the stage. For a picture of 720 by 540, turned gives 540
    // * 32 / 27 = 640 and upright gives 720 * 64 / 72 = 640. Turning by 90 degrees swings the
    // picture to the left of its origin, so the turned layer starts at x = 640 instead of 0.
    auto expectLayout = [&](bool turned, const char* closeCorner, const char* rotateCorner) {
        SCOPED_TRACE(turned ? "turned" : "upright");
        EXPECT_DOUBLE_EQ(layer.rotation(), turned ? 90 : 0);
        EXPECT_DOUBLE_EQ(layer.scaleX(), turned ? 32.0 / 27 : 64.0 / 72);
        EXPECT_DOUBLE_EQ(layer.x(), turned ? 640 : 0);
        EXPECT_DOUBLE_EQ(layer.y(), turned ? 53 : 210);
        auto at = [](const pf::DisplayObject& c, const std::string& corner) {
            // Controls keep 4 units from the stage edges. One that is 60 wide would sit at 640 - 4
            // - 60 = 576 on the right. A corner name other than the two tested below means bottom
            // right.
            double left = 4, right = 640 - 4 - c.width(), top = 4, bottom = 960 - 4 - c.height();
            if (corner == "topLeft") return pf::Point{left, top};
            if (corner == "topRight") return pf::Point{right, top};
            return pf::Point{right, bottom};
        };
        EXPECT_DOUBLE_EQ(close.x(), at(close, closeCorner).x) << closeCorner;
        EXPECT_DOUBLE_EQ(close.y(), at(close, closeCorner).y) << closeCorner;
        EXPECT_DOUBLE_EQ(rotate.x(), at(rotate, rotateCorner).x) << rotateCorner;
        EXPECT_DOUBLE_EQ(rotate.y(), at(rotate, rotateCorner).y) << rotateCorner;
        EXPECT_DOUBLE_EQ(close.alpha(), 0.3);
    };
    expectLayout(true, "topRight", "bottomRight");
    fs::path shots = fs::path(VZ_BINARY_DIR) / "snapshots";
    fs::create_directories(shots);
    runFrames(40);
    EXPECT_TRUE(pf::snapshot(stage(), (shots / "cutscene-turned.png").string()));
    tap(rotate);
    expectLayout(false, "topLeft", "topRight");
    EXPECT_TRUE(pf::snapshot(stage(), (shots / "cutscene-upright.png").string()));
    tap(rotate);
    expectLayout(true, "topRight", "bottomRight");
    // The third tap leaves the layout upright, so the stored value must be false, the opposite of
    // the default.
    tap(rotate);
    EXPECT_EQ(Startup::CURRENT_DATA->loadData("forceRotate"), pf::Value(false));

    // Drops the DataManager and closes the shared objects, so the new one has to read the setting
    // back from storage as a fresh start would. The cutscene picks it up on construction, without
    // being played.
    Startup::CURRENT_DATA.reset();
    pf::SharedObject::closeAll();
    Startup::CURRENT_DATA = std::make_shared<DataManager>();
    auto next = std::make_shared<Cutscene>();
    EXPECT_FALSE(next->rotateSettings) << "the next run starts upright";
}

TEST_F(CutsceneTest, OneEndingCutsceneLeavesThePlayingFlagToTheNext) {
    auto first = play();
    // Stops the first cutscene at frame 297, so that it ends and fades within the 30 frames after
    // the second has started.
    runFrames(INTRO_FRAMES - 3);
    auto second = play();
    runFrames(30);
    EXPECT_FALSE(shown(first));
    EXPECT_TRUE(shown(second));
    // The flag is shared by all cutscenes. If the first cleared it on ending, the game would take
    // the second for finished while it is still on screen.
    EXPECT_TRUE(Cutscene::CUTSCENE_PLAYING);
    tap(*second->closeButton());
    EXPECT_FALSE(Cutscene::CUTSCENE_PLAYING);
}

// A movie whose robot compiles on a worker only once the test lets it.
class GatedMovie {
public:
    GatedMovie(const fs::path& folder) {
        std::shared_future<void> released = release_.get_future().share();
        // The function keeps its own copy of the shared future, so it can still wait on it when
        // the GatedMovie is gone. A plain future could not be copied along with the function.
        art::defineClip("gatedRobot", [released] {
            released.wait();
            art::ClipDesign design;
            design.totalFrames = 2;
            return design;
        });
        // This clip's own design is ready at once; only the robot inside it holds things up. Its
        // 30 frames must match the descriptor written below, or the cutscene would end as broken.
        art::defineClip("gatedMovie", [] {
            art::ClipDesign design;
            design.totalFrames = 30;
            art::PartDesign robot;
            robot.name = "robot";
            robot.clipClass = "gatedRobot";
            design.parts = {robot};
            return design;
        });
        std::ofstream(folder / "data" / "mobileCutscenes" / "gated.movie")
            << R"(<movie name="gated" frames="30" clip="gatedMovie"/>)";
    }
    // Opens the gate even when a failed assertion leaves the test early, so no worker is left
    // waiting on it.
    ~GatedMovie() { open(); }
    void open() {
        // A promise may be fulfilled only once and throws on the second try. The flag lets the
        // destructor follow an explicit open().
        if (!opened_) release_.set_value();
        opened_ = true;
        awaitPreparedArt();
    }

private:
    std::promise<void> release_;
    bool opened_ = false;
};

TEST_F(CutsceneTest, TheCoverStaysUpUntilTheMovieArtHasCompiledAndASkipMeanwhileEndsIt) {
    {
        GatedMovie gated(folder);
        auto cutscene = play("data/mobileCutscenes/gated.movie");
        rt.runFrames(5);
        EXPECT_EQ(cutscene->movie(), nullptr) << "no frame waits for the robot's compile";
        EXPECT_TRUE(shown(cutscene));
        EXPECT_TRUE(Cutscene::CUTSCENE_PLAYING);
        gated.open();
        // One frame after the art is ready is enough for the movie to appear.
        rt.runFrames(1);
        ASSERT_NE(cutscene->movie(), nullptr);
        EXPECT_EQ(cutscene->movie()->totalFrames(), 30);
        EXPECT_EQ(completions(), 0);
    }
    {
        // The first block's cutscene is still on the root with most of its 30 frames to go. The
        // ten frames run here are too few for it to end and add a completion of its own.
        events.entries.clear();
        GatedMovie gated(folder);
        auto cutscene = play("data/mobileCutscenes/gated.movie");
        rt.runFrames(5);
        tap(*cutscene->closeButton());
        EXPECT_EQ(completions(), 1);
        // With no movie yet there is nothing to fade, so the skip removes the cutscene at the tap.
        EXPECT_FALSE(shown(cutscene));
        gated.open();
        rt.runFrames(5);
        EXPECT_EQ(cutscene->movie(), nullptr) << "art ready after a skip starts nothing";
        EXPECT_EQ(completions(), 1);
    }
}

TEST_F(CutsceneTest, EveryMovieDescriptorNamesItsTitleCard) {
    // Compares each card with its descriptor file and with the clip itself, so a changed clip
    // length that was not carried over to the file is caught here and not as a cutscene that ends
    // at once.
    for (const auto& card : art::movieCards()) {
        std::ifstream in(folder / "data" / "mobileCutscenes" / (card.movie + ".movie"));
        ASSERT_TRUE(in) << card.movie;
        std::string text((std::istreambuf_iterator<char>(in)), {});
        auto parsed = platform::parseXml(text);
        ASSERT_TRUE(parsed.error.empty()) << card.movie;
        EXPECT_EQ(parsed.root.attribute("name").value_or(""), card.movie);
        EXPECT_EQ(parsed.root.attribute("clip").value_or(""), card.clipClass);
        auto clip = pf::Library::create<pf::MovieClip>(card.clipClass);
        ASSERT_NE(clip, nullptr) << card.movie;
        // Compared as text, so a missing frames attribute, read as an empty string, fails too.
        EXPECT_EQ(std::to_string(clip->totalFrames()),
                  parsed.root.attribute("frames").value_or(""));
    }
    // Keeps the loop from passing with an empty or shortened list; adding a movie means raising
    // this number.
    EXPECT_EQ(art::movieCards().size(), 18u);
}

} // namespace
} // namespace vz::test
