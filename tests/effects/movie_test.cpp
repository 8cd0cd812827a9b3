/*
 * Plays the story movies and their scripted parts against a scripted random source, and checks
 * their holds, jumps, mouth shapes, smoke and flickering runes. The fixture builds a Startup root
 * on the stage with silent sound and a storage folder of its own. Tests then create clips by name,
 * run them tick by tick to a frame and look at them there. One test goes through the Cutscene
 * player from loading to closing, while the others put clips straight under the root. Random
 * values must be set before the step that draws them, since many scripts draw as soon as their
 * frame is reached.
 */
#include "art/MovieArt.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "effects/MovieScripts.hpp"
#include "platform/file_loader.hpp"
#include "platform/library.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound_silent.hpp"
#include "platform/text_fonts.hpp"
#include "shell/GameClasses.hpp"
#include "support/clip_contract.hpp"
#include "support/harness.hpp"
#include "ui/Cutscene.hpp"

#include <deque>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
namespace mf = art::movieframes;

class MovieTest : public RuntimeFixture {
protected:
    void SetUp() override {
        pf::FileLoader::setDataFolder(VZ_TEST_DATA_DIR);
        pf::textContext();
        // The process id in the folder name keeps test processes that run side by side from
        // sharing saved data.
        storage = fs::temp_directory_path() / ("vz-movie-" + std::to_string(::getpid()));
        pf::SharedObject::setStorageFolder(storage.string());
        pf::setSoundEngine(std::make_unique<pf::SilentSoundEngine>());
        registerGameClasses();
        root = std::make_shared<Startup>();
        stage().addChild(root);
        Startup::ACTIVE_STAGE = root;
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        Startup::DEVICE_RECT = {0, 0, 640, 960};
    }
    // The shared objects are closed before their folder is deleted, so none is still open on a
    // file in it. The silent engine is dropped last, after the base fixture has been torn down.
    void TearDown() override {
        root.reset();
        stage().removeChildren();
        pf::SharedObject::closeAll();
        pf::SharedObject::setStorageFolder("");
        fs::remove_all(storage);
        RuntimeFixture::TearDown();
        pf::setSoundEngine(nullptr);
    }

    // The random source answers these values first, then `rest`.
    void draws(std::initializer_list<double> values, double rest = 0.5) {
        // Assigning the queue throws away values left from an earlier call. After draws({0.5,
        // 0.15}) the source answers 0.5, 0.15 and then 0.5 for good.
        queue = values;
        rt.setRandomSource([this, rest] {
            if (queue.empty()) return rest;
            double v = queue.front();
            queue.pop_front();
            return v;
        });
    }
    // A movie on the stage, its frame-1 scripts run.
    template <class T = pf::MovieClip> std::shared_ptr<T> movie(const std::string& clipClass) {
        // A name that cannot be created fails the expectation and comes back null. A created clip
        // stays under the root until a test removes it or the fixture is torn down.
        auto clip = pf::Library::create<T>(clipClass);
        EXPECT_NE(clip, nullptr) << clipClass;
        if (clip) root->addChild(clip);
        rt.drainDeferred();
        return clip;
    }
    // Runs until the clip reaches the frame (or the budget of ticks runs out).
    void runTo(pf::MovieClip& clip, int frame, int budget = 8000) {
        // The frame is checked before each tick, so a clip already there does not move. Running
        // out of ticks is not reported, so callers check the frame where it matters. A frame whose
        // script jumps away in the same tick is never seen here; tests stop one frame earlier and
        // then run one tick.
        for (int tick = 0; tick < budget && clip.currentFrame() != frame; ++tick)
            runFrames(1);
    }
    static std::string shown(const pf::MovieClip& clip) { return clip.currentFrameLabel(); }

    fs::path storage;
    std::shared_ptr<Startup> root;
    std::deque<double> queue;
};

TEST_F(MovieTest, EveryMoviePlaysToItsEndAndCloses) {
    for (const auto& card : art::movieCards()) {
        EXPECT_GE(card.frames, 150) << card.movie;
        auto cutscene = std::make_shared<Cutscene>();
        EventLog log;
        log.listen(*cutscene, Cutscene::CUTSCENE_COMPLETE);
        root->addChild(cutscene);
        cutscene->startCutsceneFromURL("data/mobileCutscenes/" + card.movie + ".movie");
        runFrames(2);
        ASSERT_TRUE(cutscene->loadSuccessful) << card.movie;
        auto clip = cutscene->movie();
        // This movie stops for a choice, so the test has to make one before the movie can reach
        // its close. The 30 extra ticks show that it really waits.
        if (card.movie == "victoryDuruvu") {
            runTo(*clip, mf::DURUVU_CHOICE_WAIT);
            runFrames(30);
            ASSERT_EQ(clip->currentFrame(), mf::DURUVU_CHOICE_WAIT) << "it waits for the choice";
            // The tap reaches the movie through the player, turned and scaled as it shows it.
            auto b = clip->getChildByName("useCube")->getBounds(nullptr);
            // The tap goes to the middle of the button's bounds as they lie on the stage, not in
            // the movie's own coordinates.
            clickAt(b.x + b.width / 2, b.y + b.height / 2);
            ASSERT_EQ(clip->currentFrame(), clip->labelFrame("useCube"));
        }
        // Frames count from 1, so 0 can stand for "not closing yet". Only the first closing frame
        // is kept: a movie of 150 frames has to give 149, within at most 210 ticks.
        int closedOn = 0;
        for (int tick = 0; tick < card.frames + 60 && log.entries.empty(); ++tick) {
            runFrames(1);
            if (!closedOn && cutscene->closing()) closedOn = clip->currentFrame();
        }
        EXPECT_EQ(log.entries.size(), 1u) << card.movie << " closes on its own";
        EXPECT_EQ(closedOn, card.frames - 1) << card.movie << " closes on its last frame but one";
        EXPECT_EQ(cutscene->parent(), nullptr) << card.movie;
        EXPECT_TRUE(takeErrors().empty()) << card.movie;
    }
}

TEST_F(MovieTest, ScriptedClipsKeepTheirContracts) {
    const std::vector<ClipContract> contracts = {
        {.className = "introZavizodaMovie", .lastScriptedFrame = mf::ZAVIZODA_INTRO_HOLD},
        {.className = "victoryZavizodaMovie", .lastScriptedFrame = mf::ZAVIZODA_VICTORY_HOLD},
        {.className = "victoryDuruvuMovie",
         .labels = {"useHeart", "useCube", "theEnd"},
         .lastScriptedFrame = mf::DURUVU_HOLD},
        // Every shape of the main mouth comes round to its rest on frame 1.
        {.className = "zavizodaMainMouth",
         .labels = {"T", "AW", "K", "E", "S", "o", "r", "Tt", "start"},
         .mayRunIntoFrameOne = {"T", "AW", "K", "E", "S", "o", "r", "Tt"}},
        {.className = "zavizodaSideMouth", .labels = {"Who", "I", "Ss", "it", "start"}},
        {.className = "duruvuFighter",
         .labels = {"a", "b", "c", "d"},
         .lastScriptedFrame = mf::FIGHTER_FLIGHT_ENDS[3]},
        {.className = "dizadeviSparkLine", .lastScriptedFrame = mf::SPARK_LINE_LOOP_END},
        {.className = "zanwuRisingSpark", .lastScriptedFrame = mf::RISING_SPARK_END},
    };
    for (const auto& contract : contracts) {
        EXPECT_THAT(checkClipContract(contract), ::testing::IsEmpty()) << contract.className;
    }
}

TEST_F(MovieTest, ScriptedMoviesHoldOnTheirLastFrameButOne) {
    // Only the first pair names its type; the braces after it take theirs from it.
    for (auto [clipClass, hold] : {std::pair{"introZavizodaMovie", mf::ZAVIZODA_INTRO_HOLD},
                                   {"victoryZavizodaMovie", mf::ZAVIZODA_VICTORY_HOLD},
                                   {"victoryDuruvuMovie", mf::DURUVU_HOLD}}) {
        auto clip = movie(clipClass);
        EXPECT_EQ(clip->totalFrames(), hold + 1) << clipClass;
        // If the stop were missing, ten ticks from hold - 3 would run past the last frame, hold +
        // 1, and the clip would not be found on the hold.
        clip->gotoAndPlay(hold - 3);
        runFrames(10);
        EXPECT_EQ(clip->currentFrame(), hold) << clipClass;
        EXPECT_FALSE(clip->isPlaying()) << clipClass;
    }
}

TEST_F(MovieTest, ChatterRunsAtOneRateAndStopsAtOnce) {
    // The same draws for each run: a mouth started twice redraws on the same ticks as one
    // started once.
    auto redraws = [this](int starts) {
        auto mouth = movie<MouthClip>("zavizodaMainMouth");
        int k = 0;
        // The source is set after the mouth is made, so draws made during creation do not shift
        // the sequence. It answers 0, 0.37, 0.74, 0.11 and so on, and as 37 and 100 share no
        // factor it gives a hundred different values before it repeats. Each run starts again from
        // k = 0.
        rt.setRandomSource([&k] { return ((k++ * 37) % 100) / 100.0; });
        for (int s = 0; s < starts; ++s)
            mouth->startChatter();
        std::vector<int> ticks;
        for (int tick = 0; tick < 300; ++tick) {
            const std::int32_t before = mouth->chatterCount;
            runFrames(1);
            // The count falls by one on each tick between redraws, so a rise means that a new
            // shape was drawn. A second timer left running would take off more than one and fail
            // the check below.
            if (mouth->chatterCount > before) {
                ticks.push_back(tick);
            } else {
                EXPECT_EQ(mouth->chatterCount, before - 1) << "one count a tick";
            }
        }
        mouth->endChatter();
        EXPECT_EQ(mouth->chatterCount, 0);
        EXPECT_EQ(shown(*mouth), "start");
        // A count reaches 12 at most, so 40 ticks are enough for a chatter that had not really
        // ended to draw again.
        runFrames(40);
        EXPECT_EQ(shown(*mouth), "start") << "ended at once";
        EXPECT_FALSE(mouth->isPlaying());
        root->removeChild(mouth.get());
        return ticks;
    };
    const auto once = redraws(1);
    ASSERT_FALSE(once.empty());
    EXPECT_EQ(once.front(), 0) << "the first shape comes on the first tick";
    // Each count is 2 + ceil(r * 10), from 3 to 12 for a draw above 0. Over 300 ticks that allows
    // roughly 25 to 101 redraws.
    EXPECT_GE(once.size(), 300u / 12);
    EXPECT_LE(once.size(), 300u / 3 + 1);
    EXPECT_EQ(redraws(2), once);
}

TEST_F(MovieTest, ChatterDrawsShapesByTheirOdds) {
    struct Case {
        const char* clipClass;
        double pick;
        const char* shape;
    };
    const Case cases[] = {{"zavizodaMainMouth", 0.0, "T"},     {"zavizodaMainMouth", 0.15, "AW"},
                          {"zavizodaMainMouth", 0.75, "Tt"},   {"zavizodaMainMouth", 0.85, "start"},
                          {"zavizodaSideMouth", 0.1, "Who"},   {"zavizodaSideMouth", 0.65, "it"},
                          {"zavizodaSideMouth", 0.95, "start"}};
    for (const auto& c : cases) {
        auto mouth = movie<MouthClip>(c.clipClass);
        // Set after the mouth is made, so creation cannot use the values up. The first draw gives
        // the count, 2 + 5 = 7, and the second picks the shape: 0.15 gives "AW" on the main mouth.
        draws({0.5, c.pick});
        mouth->startChatter();
        runFrames(1);
        EXPECT_EQ(mouth->chatterCount, 7) << "2 + ceil(0.5 * 10)";
        EXPECT_EQ(mouth->currentFrame(), mouth->labelFrame(c.shape)) << c.clipClass << c.pick;
    }
}

TEST_F(MovieTest, ZavizodaIntroFollowsItsCueSheet) {
    auto clip = movie("introZavizodaMovie");
    auto* mouth = dynamic_cast<MouthClip*>(clip->getChildByName("zavizodaMouth").get());
    auto bust =
        std::dynamic_pointer_cast<pf::DisplayObjectContainer>(clip->getChildByName("sideBust"));
    ASSERT_NE(mouth, nullptr);
    ASSERT_NE(bust, nullptr);
    auto* side = dynamic_cast<MouthClip*>(bust->getChildByName("sideMouth").get());
    ASSERT_NE(side, nullptr);
    // The frames have to be visited in rising order, because the movie runs forward and then
    // holds; an earlier frame would never come and runTo would spend its whole budget.
    runTo(*clip, 2354);
    EXPECT_EQ(shown(*mouth), "T");
    EXPECT_FALSE(mouth->isPlaying()) << "each spoken shape holds";
    runTo(*clip, 2480);
    EXPECT_GT(mouth->chatterCount, 0) << "chattering";
    runTo(*clip, 2705);
    EXPECT_EQ(shown(*mouth), "start");
    EXPECT_EQ(mouth->chatterCount, 0);
    runTo(*clip, 3850);
    EXPECT_EQ(side->currentFrame(), mf::SIDE_MOUTH_CLOSED);
    runTo(*clip, 3990);
    EXPECT_GT(side->chatterCount, 0);
}

TEST_F(MovieTest, DuruvuVictoryWaitsOnItsChoiceAndBranchesBothWays) {
    auto clip = movie<DuruvuVictoryMovie>("victoryDuruvuMovie");
    runTo(*clip, mf::DURUVU_CHOICE_WAIT);
    // A long stay at the wait shows that no timer makes the choice for the player.
    runFrames(300);
    ASSERT_EQ(clip->currentFrame(), mf::DURUVU_CHOICE_WAIT);
    EXPECT_FALSE(clip->isPlaying());
    // The heart's ending runs on into the close.
    clickAt(0, 0);
    auto heart = clip->getChildByName("useHeart");
    ASSERT_NE(heart, nullptr);
    auto b = heart->getBounds(nullptr);
    clickAt(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(clip->currentFrame(), clip->labelFrame("useHeart"));
    runFrames(20);
    // Tapped again while its ending plays, the heart starts it again.
    b = heart->getBounds(nullptr);
    clickAt(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(clip->currentFrame(), clip->labelFrame("useHeart"));
    // The last frame of the heart's ending jumps to "theEnd" within its own tick, so the run stops
    // one frame before it and the single tick below makes the jump.
    runTo(*clip, mf::DURUVU_FIRST_ENDING_LAST - 1);
    runFrames(1);
    EXPECT_EQ(clip->currentFrame(), clip->labelFrame("theEnd"));
    // The cube's, chosen before the wait, jumps at once and flickers the runes.
    root->removeChild(clip.get());
    clip = movie<DuruvuVictoryMovie>("victoryDuruvuMovie");
    // This is past the point where the choice appears but before the wait, so the tap has to work
    // while the movie is still playing.
    runTo(*clip, mf::DURUVU_CHOICE_SHOWN + 60);
    auto cube = clip->getChildByName("useCube");
    b = cube->getBounds(nullptr);
    clickAt(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(clip->currentFrame(), clip->labelFrame("useCube"));
    // The cube's ending lies after the heart's, so playing on from its label cannot pass through
    // the heart's frames.
    EXPECT_GT(clip->labelFrame("useCube"), mf::DURUVU_FIRST_ENDING_LAST);
    // With every draw at 0.999 the random flicker sits just under its upper limit, which lets the
    // checks below read that limit from the alpha and scale.
    draws({}, 0.999);
    auto ring = clip->getChildByName("runeRing");
    auto ring1 = clip->getChildByName("runeRing1");
    ASSERT_NE(ring, nullptr);
    runTo(*clip, mf::DURUVU_RUNES_FIRST);
    EXPECT_LE(ring->alpha(), 1.0);
    EXPECT_NEAR(ring->alpha(), 0.999, 1e-9);
    double last = 1;
    // The second ring's alpha may stay level or fall from frame to frame, but never rise. The
    // frame check ends the test at once if the playhead leaves the range. A last limit of 0.1
    // gives 0.1 * 0.999 = 0.0999, between the two bounds after the loop.
    for (int frame = mf::DURUVU_RUNES_FIRST; frame <= mf::DURUVU_RUNES_LAST; ++frame) {
        ASSERT_EQ(clip->currentFrame(), frame);
        EXPECT_LE(ring1->alpha(), last);
        last = ring1->alpha();
        EXPECT_NEAR(ring->scaleX(), 0.999, 1e-9);
        runFrames(1);
    }
    EXPECT_LE(last, 0.1) << "the last flash is at a tenth";
    EXPECT_GT(last, 0.09);
    runTo(*clip, mf::DURUVU_THE_END);
    EXPECT_EQ(clip->currentFrame(), clip->labelFrame("theEnd")) << "the cube's ending plays on";
}

TEST_F(MovieTest, SmokeRisesOnlyFromStartedGenerators) {
    auto clip = movie("victoryZavizodaMovie");
    auto smoker = [&](int n) {
        return dynamic_cast<SmokeGenerator*>(
            clip->getChildByName("smoker" + std::to_string(n)).get());
    };
    // A positive dx and a negative dy make the smoke drift right and up, since y grows downwards.
    for (int n = 1; n <= 9; ++n) {
        ASSERT_NE(smoker(n), nullptr);
        EXPECT_GE(smoker(n)->dx, 0.15);
        EXPECT_LE(smoker(n)->dx, 0.4);
        EXPECT_GE(smoker(n)->dy, -0.75);
        EXPECT_LE(smoker(n)->dy, -0.5);
    }
    // At this frame the ninth generator is still empty, so the balls found at 800 have to come
    // from a start in between.
    runTo(*clip, 412);
    EXPECT_EQ(smoker(9)->numChildren(), 0);
    runTo(*clip, 800);
    for (int n : {9, 8, 6, 7, 3, 1, 5})
        EXPECT_GT(smoker(n)->numChildren(), 0) << n;
    EXPECT_EQ(smoker(4)->numChildren(), 0) << "smoker4 is never started";
    // The oldest ball of the first generator has risen and leaned right.
    auto ball = smoker(9)->getChildAt(0);
    EXPECT_LT(ball->y(), -10);
    EXPECT_GT(ball->scaleX(), 1);
}

TEST_F(MovieTest, RandomLoopPickersStartAndLoopWhereTheyShould) {
    struct Case {
        const char* clipClass;
        double draw;
        int startFrame;
        bool holds;
    };
    const Case cases[] = {
        {"duruvuExplosionBall", 0.01, 2, true}, {"duruvuExplosionBall", 0.99, 6, true},
        {"dizadeviBlock", 0.0, 1, false},       {"dizadeviBlock", 0.99, 19, false},
        {"dizadeviSparkLine", 0.0, 2, false},   {"dizadeviSparkLine", 0.99, 16, false},
        {"zanwuRisingSpark", 0.01, 21, false},  {"zanwuRisingSpark", 0.99, 75, false}};
    for (const auto& c : cases) {
        // Here the draw is queued before the clip is made, because its first-frame script uses it
        // to choose where to start. The draws near 0 and 1 reach the two ends of each range.
        draws({c.draw});
        auto clip = movie(c.clipClass);
        EXPECT_EQ(clip->currentFrame(), c.startFrame) << c.clipClass << " " << c.draw;
        EXPECT_EQ(clip->isPlaying(), !c.holds) << c.clipClass;
    }
    auto line = movie("dizadeviSparkLine");
    // The loop's last frame jumps back within its own tick, so the run stops one frame earlier and
    // one more tick lands on the loop's start.
    runTo(*line, mf::SPARK_LINE_LOOP_END - 1);
    runFrames(1);
    EXPECT_EQ(line->currentFrame(), mf::SPARK_LINE_LOOP_START);
    draws({0.99});
    auto spark = movie("zanwuRisingSpark");
    // Queued after the spark has started at frame 75, so this value is left for the choice at the
    // end of the run. There 0.01 leads to frame 2, while the same draw at creation gives frame 21.
    draws({0.01});
    runTo(*spark, mf::RISING_SPARK_END - 1);
    runFrames(1);
    EXPECT_EQ(spark->currentFrame(), 2);
}

TEST_F(MovieTest, FighterDrawsItsNextFlightAtTheEndOfEach) {
    const std::pair<double, const char*> cases[] = {{0.1, "a"}, {0.3, "b"}, {0.6, "c"}, {0.9, "d"}};
    auto fighter = movie("duruvuFighter");
    for (int end : mf::FIGHTER_FLIGHT_ENDS) {
        for (auto [draw, flight] : cases) {
            // One frame before a flight's end, the next tick runs the script that picks the
            // following flight. The draw is queued after the jump so that only that tick can take
            // it. Every flight end is tried with all four draws, so the choice cannot depend on
            // the flight just finished.
            fighter->gotoAndPlay(end - 1);
            draws({draw});
            runFrames(1);
            EXPECT_EQ(fighter->currentFrame(), fighter->labelFrame(flight)) << end << draw;
        }
    }
}

// A person looks at build/snapshots/movie-<name>.png: three moments of each movie, from the top
// down, each clipped to the movie's picture as the player shows it.
TEST_F(MovieTest, SnapshotsTellEachStory) {
    const fs::path dir = fs::path(VZ_BINARY_DIR) / "snapshots";
    fs::create_directories(dir);
    // A 720 by 540 picture becomes 426.67 by 320, so three rows fill the 960 height. The x offset
    // is (640 - 426.67) / 2 = 106.67, which centres each row.
    constexpr double SCALE = 320.0 / 540;
    for (const auto& card : art::movieCards()) {
        std::vector<int> moments;
        if (card.movie == "introZavizoda") {
            moments = {300, 2500, 4200};
        } else if (card.movie == "victoryZavizoda") {
            moments = {150, 900, 1100};
        } else if (card.movie == "victoryDuruvu") {
            moments = {300, mf::DURUVU_CHOICE_WAIT, mf::DURUVU_RUNES_FIRST + 4};
        } else {
            // Whole-number percentages of the length: a movie of 200 frames is shown at 44, 110
            // and 180.
            moments = {card.frames * 22 / 100, card.frames * 55 / 100, card.frames * 90 / 100};
        }
        std::vector<std::shared_ptr<pf::Sprite>> shown;
        for (size_t k = 0; k < moments.size(); ++k) {
            auto holder = std::make_shared<pf::Sprite>();
            holder->setScale(SCALE);
            holder->setPosition((640 - 720 * SCALE) / 2, k * 320.0);
            auto area = std::make_shared<pf::Sprite>();
            // The filled rectangle is the mask. It sits inside the holder, so it is scaled and
            // moved together with the movie it clips.
            area->graphics().beginFill(0);
            area->graphics().drawRect(0, 0, 720, 540);
            area->graphics().endFill();
            holder->addChild(area);
            holder->setMask(area);
            root->addChild(holder);
            auto clip = pf::Library::create<pf::MovieClip>(card.clipClass);
            holder->addChild(clip);
            rt.drainDeferred();
            // A moment past the wait can only be reached once a choice is made, or the movie would
            // stand there until the budget ran out. The cube is chosen a little after the choice
            // appears, and runTo goes on from there.
            if (card.movie == "victoryDuruvu" && moments[k] > mf::DURUVU_CHOICE_WAIT) {
                runTo(*clip, mf::DURUVU_CHOICE_SHOWN + 50);
                std::dynamic_pointer_cast<DuruvuVictoryMovie>(clip)->eventUseCube();
            }
            runTo(*clip, moments[k]);
            // The rows are on the stage together, so a clip left playing would move on while the
            // later ones run to their moments.
            clip->stop();
            shown.push_back(holder);
        }
        const auto path = dir / ("movie-" + card.movie + ".png");
        EXPECT_TRUE(pf::snapshot(stage(), path.string())) << path;
        // The rows are taken off before the next movie, or they would show up in its picture too.
        for (const auto& holder : shown)
            root->removeChild(holder.get());
    }
}

} // namespace
} // namespace vz::test
