/*
 * Feeds statistics to the achievement records and checks what follows: which goals are met, what
 * is stored, which notice appears and what the cards say. Tests build a record from XML with
 * `add()`, feed it through `Achievement::registerStatistic()`, then look at the record, at the
 * stored data or at the display children of `Startup::ACTIVE_STAGE`. The record list, the data
 * manager, the stage and the notice flags are statics, so the fixture sets up storage and stage
 * before a record is added. Notices are driven by frames, so a test has to run frames before the
 * next one shows.
 */
#include "content/Achievement.hpp"
#include "content/Tile.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "effects/NoticeBanner.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound.hpp"
#include "platform/sound_silent.hpp"
#include "platform/text_field.hpp"
#include "shell/GameClasses.hpp"
#include "support/harness.hpp"
#include "support/xml_fixture.hpp"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;
namespace pf = vz::platform;

// Gives each test its own `DataManager`, stage root and storage folder. The order in the
// constructor matters: the storage folder is set before the `DataManager` is made, and both exist
// before `add()` looks for stored awards.
class AchievementTest : public RuntimeFixture {
protected:
    AchievementTest() {
        // The process id keeps test programs that run side by side out of each other's stored
        // awards. Tests within one process share the path, which is why the destructor deletes the
        // folder.
        folder = fs::temp_directory_path() / ("vz-achievement-" + std::to_string(::getpid()));
        pf::SharedObject::setStorageFolder(folder.string());
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        pf::setSoundEngine(std::make_unique<pf::SilentSoundEngine>());
        registerGameClasses();
        Tile::tileTypes = dataFile("core.xml").child("tiles");
        // A tile without a tag still pushes an empty string, so this loop adds exactly one tag per
        // tile, in file order.
        for (const auto& tile : Tile::tileTypes.children("tile")) {
            Tile::tileTags.push_back(tile.attribute("tag").value_or(""));
        }
        Startup::ACTIVE_STAGE = std::make_shared<Startup>();
        stage().addChild(Startup::ACTIVE_STAGE);
    }
    ~AchievementTest() override {
        // Storage is pointed away from the folder before the folder is deleted. The setting and
        // the sound engine are static and would otherwise outlive the fixture.
        pf::SharedObject::setStorageFolder("");
        fs::remove_all(folder);
        pf::setSoundEngine(nullptr);
    }

    // Builds a record from one XML element. The id doubles as the name, which lets tests compare
    // notice titles with ids. `extra` is pasted in as raw attributes and nothing is escaped, so
    // arguments must already be valid attribute text. `std::to_string` writes a goal of 10 as
    // "10.000000", so goals keep six decimals at most.
    static std::shared_ptr<Achievement> add(const std::string& id, const std::string& goalType,
                                            const std::string& goalCheck, double goalValue,
                                            const std::string& extra = {}) {
        return Achievement::add(parseOrFail(
            "<achievement id=\"" + id + "\" goalType=\"" + goalType + "\" goalCheck=\"" +
            goalCheck + "\" goalValue=\"" + std::to_string(goalValue) + "\" name=\"" + id +
            "\" letter=\"A\" tile=\"G\" " + extra + "/>"));
    }
    static pf::Value stored(const std::string& key) { return Startup::CURRENT_DATA->loadData(key); }

    // The notices on the root, oldest first, by their title text.
    std::vector<std::string> notices() {
        std::vector<std::string> titles;
        auto& root = *Startup::ACTIVE_STAGE;
        // Child order is the order of adding, hence oldest first. A failed cast or a missing part
        // gives null and the child is skipped, so cards or other children on the root do not count
        // as notices.
        for (int i = 0; i < root.numChildren(); ++i) {
            auto* notice = dynamic_cast<pf::DisplayObjectContainer*>(root.getChildAt(i).get());
            auto* part = notice ? dynamic_cast<pf::DisplayObjectContainer*>(
                                      notice->getChildByName("notifier").get())
                                : nullptr;
            auto* title =
                part ? dynamic_cast<pf::TextField*>(part->getChildByName("title").get()) : nullptr;
            if (title) titles.push_back(title->text());
        }
        return titles;
    }
    // The notice now on top of the root, if any.
    static std::shared_ptr<pf::MovieClip> topNotice() {
        // Looks at the last child alone: a notice that lies under some other child gives null
        // here, although `notices()` would still list it.
        auto& root = *Startup::ACTIVE_STAGE;
        if (root.numChildren() == 0) return nullptr;
        auto top =
            std::dynamic_pointer_cast<pf::MovieClip>(root.getChildAt(root.numChildren() - 1));
        return top && top->getChildByName("notifier") ? top : nullptr;
    }
    // Plays the notice on top to its end.
    void playNoticeOut() {
        auto notice = topNotice();
        ASSERT_TRUE(notice);
        // Runs just the frames that are left, so it works from any point of the notice. The shared
        // pointer taken above keeps the notice alive after it leaves the root, so its parent can
        // still be asked for.
        runFrames(AchievementNotice::LAST_FRAME - notice->currentFrame());
        ASSERT_FALSE(notice->parent()) << "the notice leaves at its last scripted frame";
    }

    fs::path folder;
};

TEST_F(AchievementTest, EachGoalCheckTestsItsOwnCondition) {
    // `total` is the sum after the feed, `fed` the single value. Rows set the two apart to show
    // which one a check reads: singleMin with goal 5, total 100 and feed 4 must fail, because 4 is
    // below 5 whatever the total. An unknown check is not met even when all numbers are 0.
    const struct {
        const char* check;
        double goal, total, fed;
        bool met;
    } cases[] = {{"totalMin", 10, 10, 1, true},   {"totalMin", 10, 9, 9, false},
                 {"singleMin", 5, 100, 5, true},  {"singleMin", 5, 100, 4, false},
                 {"totalMax", 3, 3, 50, true},    {"totalMax", 3, 4, 0, false},
                 {"singleMax", 3, 100, 2, true},  {"singleMax", 3, 0, 4, false},
                 {"totalEqual", 7, 7, 2, true},   {"singleEqual", 2, 7, 2, true},
                 {"singleEqual", 2, 2, 3, false}, {"bogus", 0, 0, 0, false}};
    int n = 0;
    for (const auto& k : cases) {
        // With the list emptied, the row's own record is the one that sees the feed. The numbered
        // id matters as well, since an award stored under a reused id would be read back by
        // `add()`.
        Achievement::activeAchievements().clear();
        // Stores the total as it stood before the feed. For the first row that is 10 - 1 = 9, and
        // feeding 1 brings it to the goal of 10.
        Startup::CURRENT_DATA->saveData("TRACKING_stat", k.total - k.fed);
        auto a = add("case" + std::to_string(++n), "stat", k.check, k.goal);
        Achievement::registerStatistic("stat", k.fed);
        EXPECT_EQ(a->awarded.has_value(), k.met) << k.check << " " << k.goal << " " << k.total;
    }
}

TEST_F(AchievementTest, TotalsAreStoredUnlessTheFeedIsAbsolute) {
    auto a = add("many", "spAttack", "totalMin", 1000);
    // Traced: 400 is stored and misses the goal of 1000; 5000 is tested but not added; the last
    // 100 makes 400 + 100 = 500.
    Achievement::registerStatistic("spAttack", 400);
    Achievement::registerStatistic("spAttack", 5000, true);
    EXPECT_EQ(stored("TRACKING_spAttack"), pf::Value(400)) << "absolute leaves the total";
    EXPECT_TRUE(a->awarded) << "but tests the value as the total";
    Achievement::registerStatistic("spAttack", 100);
    EXPECT_EQ(stored("TRACKING_spAttack"), pf::Value(500));
    Startup::CURRENT_DATA->saveData("TRACKING_broken", "lots");
    // No record watches this statistic, yet its total is kept, so a goal can build on feeds from
    // before it was added.
    Achievement::registerStatistic("broken", 2);
    EXPECT_EQ(stored("TRACKING_broken"), pf::Value(2)) << "a stored text counts as 0";

    auto low = add("low", "spDefeat", "totalMax", 0);
    Achievement::registerStatistic("spDefeat", 0);
    EXPECT_TRUE(low->awarded) << "a feed of 0 still runs the tests";
    EXPECT_EQ(stored("TRACKING_spDefeat"), pf::Value(0));
}

TEST_F(AchievementTest, AwardsAreStoredAndAnnouncedOneAtATimeInListOrder) {
    // One feed of 1 meets both goals, the first by its total and the second by its single value,
    // so two notices fall due at once.
    auto first = add("first", "spVictory", "totalMin", 1);
    auto second = add("second", "spVictory", "singleMin", 1);
    // A repeated id still returns a record, but it is not in the list, so feeds do not reach it.
    auto duplicate = add("first", "spVictory", "totalMin", 1);
    EXPECT_EQ(Achievement::activeAchievements().size(), 2u) << "of two equal ids the first stays";

    Achievement::registerStatistic("spVictory", 1);
    EXPECT_TRUE(first->awarded && second->awarded);
    EXPECT_FALSE(duplicate->awarded);
    EXPECT_TRUE(stored("ACHIEVEMENTS_STORE_first").isDate());
    EXPECT_EQ(notices(), (std::vector<std::string>{"first"})) << "one notice at a time";
    EXPECT_TRUE(Tile::TILE_HELP_PAUSED);
    playNoticeOut();
    EXPECT_EQ(notices(), (std::vector<std::string>{"second"})) << "the end hands over";
    playNoticeOut();
    EXPECT_TRUE(notices().empty()) << "nothing more is due";
    EXPECT_FALSE(Achievement::achievementNotifierRunning);
    EXPECT_FALSE(Tile::TILE_HELP_PAUSED) << "tile help is back after the notices";

    const auto when = first->awarded;
    // The total is now 2 and would meet the goal of 1 again, so the unchanged date shows that the
    // record was passed over.
    Achievement::registerStatistic("spVictory", 1);
    EXPECT_EQ(first->awarded, when) << "an awarded goal is never tested again";
}

TEST_F(AchievementTest, StoredAwardsReadBackAfterARestartAndAreNotAnnouncedAgain) {
    const std::string element = R"(<achievement id="kept" goalType="login" goalCheck="singleMin"
        goalValue="1" letter="K" tile="S"/>)";
    Achievement::add(parseOrFail(element));
    Achievement::registerStatistic("login", 1, true);
    playNoticeOut();

    // Stands for a restart: the records and the data manager are replaced while the storage folder
    // stays, so the award can come back through stored data alone.
    Achievement::activeAchievements().clear();
    Startup::CURRENT_DATA = std::make_shared<DataManager>();
    auto again = Achievement::add(parseOrFail(element));
    EXPECT_TRUE(again->awarded);
    EXPECT_TRUE(again->announced());
    Achievement::showNextAchievementNotifier();
    EXPECT_TRUE(notices().empty());

    // Deleting the key and refreshing clears the award but not the announced mark. That mark is
    // why the second award below brings no notice.
    Startup::CURRENT_DATA->deleteData("ACHIEVEMENTS_STORE_kept");
    Achievement::refreshAchievementStatus();
    EXPECT_FALSE(again->awarded);
    Achievement::registerStatistic("login", 1, true);
    EXPECT_TRUE(again->awarded) << "earned again in the same run";
    EXPECT_TRUE(notices().empty()) << "but stored without a notice";

    // Unlike the refresh above, a reset clears the announced mark too, so a later award can be
    // announced again.
    Achievement::resetAchievements();
    EXPECT_FALSE(again->awarded);
    EXPECT_FALSE(again->announced());
}

TEST_F(AchievementTest, BonusesOfOneKindAddUpOverAwardedAchievements) {
    add("half", "x", "totalMin", 1, R"(awardType="spHealthFactor" awardValue="0.5")");
    add("one", "x", "totalMin", 2, R"(awardType="spHealthFactor" awardValue="1")");
    add("later", "x", "totalMin", 9, R"(awardType="spHealthFactor" awardValue="7")");
    add("energy", "x", "totalMin", 1, R"(awardType="spEnergyFactor" awardValue="0.25")");
    // A total of 2 meets the goals 1 and 2 but not 9, so the health bonus is 0.5 + 1 = 1.5 and the
    // 7 is left out. A kind that no awarded record carries gives 0.
    Achievement::registerStatistic("x", 2);
    EXPECT_DOUBLE_EQ(Achievement::getAchievementAdjustment("spHealthFactor"), 1.5);
    EXPECT_DOUBLE_EQ(Achievement::getAchievementAdjustment("spEnergyFactor"), 0.25);
    EXPECT_DOUBLE_EQ(Achievement::getAchievementAdjustment("unlock_mel"), 0);
}

TEST_F(AchievementTest, StatusLineShowsProgressOrTheAwardDate) {
    auto rating = add("rating", "qmRating", "totalMin", 4);
    // 4.5 of 4 is 112.5 percent, shown as 112: the percentage is not capped at 100 and the half is
    // dropped.
    Startup::CURRENT_DATA->saveData("TRACKING_qmRating", 4.5);
    EXPECT_EQ(rating->statusText(), "Progress: 4.5/4 (112% complete)");
    // A goal of 0 would mean dividing by zero; it must read as complete instead.
    auto zero = add("zero", "nothing", "totalMin", 0);
    EXPECT_EQ(zero->statusText(), "Progress: 0/0 (100% complete)");
    auto single = add("single", "spAttack", "singleMin", 10);
    EXPECT_EQ(single->statusText(), "Not yet earned.");

    // 2026-03-05 12:00 UTC, the 5th of March wherever the test runs.
    single->awarded = pf::Date(std::chrono::milliseconds(1772712000000LL));
    EXPECT_EQ(single->statusText(), "Achievement earned on 3/5/2026");
}

// Reads a text field from the topmost child, so it sees the card opened last. It gives null when
// the card, the part or the field is missing, but the root must have at least one child.
pf::TextField* cardText(const std::string& part, const std::string& field) {
    auto& root = *Startup::ACTIVE_STAGE;
    auto* card =
        dynamic_cast<pf::DisplayObjectContainer*>(root.getChildAt(root.numChildren() - 1).get());
    auto* holder = card
                       ? dynamic_cast<pf::DisplayObjectContainer*>(card->getChildByName(part).get())
                       : nullptr;
    return holder ? dynamic_cast<pf::TextField*>(holder->getChildByName(field).get()) : nullptr;
}

TEST_F(AchievementTest, CardsAndNoticesNameTurbotUntilTheReveal) {
    // The name is there twice to show that one card text swaps the first occurrence and leaves the
    // second.
    auto a = add("deke", "spWordLength", "singleMin", 11,
                 R"(description="Zavizoda and Zavizoda." awardDescription="Unlocks Zavizoda.")");
    a->displayAchievement();
    ASSERT_TRUE(cardText("goal", "goalText"));
    EXPECT_EQ(cardText("title", "titleText")->text(), "deke");
    EXPECT_EQ(cardText("goal", "goalText")->text(), "Turbot and Zavizoda.");
    EXPECT_EQ(cardText("award", "awardText")->text(), "Unlocks Turbot.");
    EXPECT_EQ(cardText("status", "statusText")->text(), "Not yet earned.");
    EXPECT_EQ(a->description, "Zavizoda and Zavizoda.") << "the record keeps its text";
    runFrames(25);
    fs::create_directories(std::string(VZ_BINARY_DIR) + "/snapshots");
    EXPECT_TRUE(
        pf::snapshot(stage(), std::string(VZ_BINARY_DIR) + "/snapshots/databank_achievement.png"));

    Startup::TURBOT_DEKE = true;
    // The texts are chosen when a card is built, so the card is opened again after the flag
    // changes, and `cardText()` then reads the new one on top.
    a->displayAchievement();
    EXPECT_EQ(cardText("goal", "goalText")->text(), "Zavizoda and Zavizoda.");
}

TEST_F(AchievementTest, TileIsShadedUntilTheAward) {
    auto a = add("tile", "t", "totalMin", 1);
    a->setTileIcon();
    ASSERT_TRUE(a->workingTile);
    EXPECT_EQ(a->workingTile->currentLetter, "A");
    EXPECT_EQ(a->workingTile->tag, "G");
    EXPECT_TRUE(a->workingTile->getChildByName("achievementShader")->visible());
    Achievement::registerStatistic("t", 1);
    a->setTileIcon();
    EXPECT_FALSE(a->workingTile->getChildByName("achievementShader")->visible());
}

// The notice shades its tile, lifts the tile help pause on its second frame, and can be tapped
// away until its hold ends; a later tap changes nothing.
TEST_F(AchievementTest, NoticeCanBeTappedAwayOnlyDuringItsHold) {
    // Two records are due at once: the first notice is tapped away early, the second is tapped too
    // late.
    add("early", "tap", "totalMin", 1);
    add("late", "tap", "totalMin", 1);
    Achievement::registerStatistic("tap", 1);
    auto notice = topNotice();
    ASSERT_TRUE(notice);
    // `topNotice()` has already made sure of the notifier child, so it can be dereferenced. The
    // outer pointer cast gives null on a wrong type, which the assertion below catches.
    auto* tile = dynamic_cast<pf::DisplayObjectContainer*>(
        dynamic_cast<pf::DisplayObjectContainer&>(*notice->getChildByName("notifier"))
            .getChildByName("notifierTile")
            .get());
    ASSERT_TRUE(tile);
    runFrames(1);
    EXPECT_EQ(notice->currentFrame(), 2);
    EXPECT_FALSE(Tile::TILE_HELP_PAUSED);
    EXPECT_TRUE(tile->getChildByName("achievementShader")->visible());
    runFrames(40);
    EXPECT_FALSE(tile->getChildByName("achievementShader")->visible());

    clickAt(400, 120);
    EXPECT_EQ(notice->currentLabel(), "closeNotice");
    // The tap has moved the notice to its closing label, so the frames left are counted from there
    // and not from where the hold was.
    runFrames(AchievementNotice::LAST_FRAME - notice->currentFrame());
    EXPECT_FALSE(notice->parent());
    EXPECT_EQ(notices(), (std::vector<std::string>{"late"})) << "an early close hands over too";

    auto late = topNotice();
    // Goes three frames past the last one that accepts a tap. Moving on by exactly one frame after
    // the click then proves that there was no jump to the closing label.
    runFrames(AchievementNotice::TAP_UNTIL_FRAME + 3 - late->currentFrame());
    const int before = late->currentFrame();
    clickAt(400, 120);
    runFrames(1);
    EXPECT_EQ(late->currentFrame(), before + 1) << "a tap after the hold does nothing";
    playNoticeOut();
    EXPECT_FALSE(Achievement::achievementNotifierRunning);
}

TEST_F(AchievementTest, NoticeSnapshot) {
    Achievement::add(dataFile("core.xml").child("achievements").child("achievement"));
    // Uses the first achievement in the core data, whatever it is. A single feed of 1 has to meet
    // its goal, or the notice count below fails.
    Achievement::registerStatistic(Achievement::activeAchievements()[0]->goalType, 1);
    ASSERT_EQ(notices().size(), 1u);
    runFrames(20);
    fs::create_directories(std::string(VZ_BINARY_DIR) + "/snapshots");
    EXPECT_TRUE(
        pf::snapshot(stage(), std::string(VZ_BINARY_DIR) + "/snapshots/achievement_notice.png"));
}

} // namespace
} // namespace vz::test
