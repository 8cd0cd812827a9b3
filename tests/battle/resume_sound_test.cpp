/*
 * Checks that rebuilding a match from its record makes no sound of its own. A silent engine logs
 * what is played while the same skirmish is started twice, once from a bare header and once with
 * moves, and the two lots of sounds are compared. The log keeps growing across starts, so each run
 * reads only the part added since it began.
 */
#include "platform/sound_silent.hpp"
#include "record_fixture.hpp"

#include <set>

namespace vz::test {
namespace {

class ResumeSoundTest : public RecordFixture {
protected:
    void SetUp() override {
        auto silent = std::make_unique<pf::SilentSoundEngine>();
        engine = silent.get();
        // Installed before the base SetUp, so what is built there already plays into this engine.
        // Ownership moves away here; the raw pointer is good only while the engine stays
        // installed.
        pf::setSoundEngine(std::move(silent));
        RecordFixture::SetUp();
        // The test data carries no sound files: every listed sound gets a length.
        for (const auto& entry : SoundManager::sounds())
            engine->setLength(entry.sound, 100);
    }
    // The sounds played from the skirmish button to the first turn.
    std::multiset<std::string> soundsOfAStart(const std::string& record) {
        storeSkirmish(record);
        const std::size_t from = engine->plays().size();
        auto screen = startSkirmish();
        EXPECT_NE(screen, nullptr);
        std::multiset<std::string> names;
        // Collected before saveAndQuit, so the sounds of leaving are not counted.
        for (std::size_t play = from; play < engine->plays().size(); ++play)
            names.insert(engine->plays()[play].name);
        if (screen) {
            moved = screen->gameData->gameMoves.size();
            playersTurn = screen->currentTurn();
            enemyHealth = screen->enemyCharacter->curHealth;
            fullHealth = screen->enemyCharacter->maxHealth;
            saveAndQuit(screen);
        }
        return names;
    }
    pf::SilentSoundEngine* engine = nullptr;
    // Findings of the latest start, kept because its screen has been left by the time the test
    // looks.
    std::size_t moved = 0;
    bool playersTurn = false;
    double enemyHealth = 0, fullHealth = 0;
};

// The stored words, reloads and burst are applied in silence: the resumed start sounds only
// what any start sounds.
TEST_F(ResumeSoundTest, RebuildingAStoredMatchPlaysNoneOfItsMoves) {
    const std::multiset<std::string> fresh = soundsOfAStart(skirmishHeader().serialize());
    ASSERT_FALSE(fresh.empty()) << "the start itself sounds";
    GameData record = skirmishHeader();
    // Words and reloads pass the turn, so the player and the computer alternate. The burst falls
    // to the player, whose turn it stays.
    for (const auto& [action, data] : std::vector<std::pair<std::string, std::string>>{
             {"A", "0,1,2"}, {"R", ""}, {"A", "6,7,8"}, {"R", ""}, {"E", "0"}}) {
        TurnData move;
        move.action = action;
        move.actionData = data;
        record.gameMoves.push_back(move);
    }
    const std::multiset<std::string> resumed = soundsOfAStart(record.serialize());
    // A refused record would start just as quietly, so the five moves must be seen to have been
    // loaded.
    ASSERT_EQ(moved, record.gameMoves.size()) << "the record was resumed";
    EXPECT_TRUE(playersTurn) << "the computer plays nothing after the resume either";
    EXPECT_LT(enemyHealth, fullHealth) << "its words were fired";
    for (const std::string& name : resumed)
        EXPECT_TRUE(fresh.count(name)) << name << " sounded on the resume";
    // The names alone would not show a shared sound played more often; the total, repeats
    // included, limits that.
    EXPECT_LE(resumed.size(), fresh.size());
}

} // namespace
} // namespace vz::test
