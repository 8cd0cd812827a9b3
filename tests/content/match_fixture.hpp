#pragma once

#include "content/MatchHealthBar.hpp"
#include "content/MatchRobot.hpp"
#include "content/tile_fixture.hpp"
#include "core/Startup.hpp"
#include "effects/EffectClasses.hpp"
#include "platform/sprite.hpp"

#include <string>
#include <vector>

namespace vz::test {

// A robot that records what the match asks of it.
class FakeRobot : public platform::Sprite, public MatchRobot {
public:
    FakeRobot() {
        marker = std::make_shared<platform::Sprite>();
        marker->setPosition(30, -12);
        addChild(marker);
    }
    void addToStateQueue(const std::string& label) override { queued.push_back(label); }
    void runNextCommandInQueue(const std::string& fallback, bool flush) override {
        played.push_back(fallback + (flush ? "!" : ""));
    }
    bool supressAnimations() const override { return supress; }
    void setSupressAnimations(bool value) override { supress = value; }
    std::string matchDeathAnimation() const override { return "die"; }
    std::string matchStartAnimation() const override { return startAnimation; }
    void setMatchStartAnimation(const std::string& label) override { startAnimation = label; }
    void showDamage(std::int32_t, bool heavy) override { damageShown.push_back(heavy); }
    void setOutlineFilter(std::uint32_t color) override { outline = color; }
    void setCacheBitmaps(bool value) override { cacheBitmaps = value; }
    const platform::DisplayObject* chargePoint() const override { return marker.get(); }

    std::vector<std::string> queued;
    std::vector<std::string> played;
    std::vector<bool> damageShown;
    std::string startAnimation;
    bool supress = false;
    bool cacheBitmaps = true;
    std::uint32_t outline = 0;
    std::shared_ptr<platform::Sprite> marker;
};

// A health bar that records what it is told; its background has the three state labels.
class FakeHealthBar : public MatchHealthBar {
public:
    FakeHealthBar() {
        background->stop();
        background->setTotalFrames(3);
        background->addLabel("criticalHealth", 1);
        background->addLabel("lowHealth", 2);
        background->addLabel("stable", 3);
    }
    void setupHealthBar(const std::string& name, std::uint32_t, double maxHealth, double) override {
        setups.push_back(name + ":" + std::to_string(static_cast<int>(maxHealth)));
    }
    void setNewHealthLevel(double health) override { shownHealth = health; }
    void setNewMaxHealLevel(double ceiling) override { shownCeiling = ceiling; }
    platform::MovieClip* healthBg() override { return background.get(); }

    std::shared_ptr<platform::MovieClip> background = std::make_shared<platform::MovieClip>();
    std::vector<std::string> setups;
    double shownHealth = -1;
    double shownCeiling = -1;
};

// Two sides of a match as the battle sets them up, each with a robot and a health bar, on a
// board whose word row is linked.
class MatchFixture : public TileFixture {
protected:
    MatchFixture() {
        registerEffectClasses();
        // The player's health warning, which any drop to a fifth of the maximum may play.
        SoundManager::addSound("criticalHealth", "criticalHealth", SoundManager::SOUND_TYPE_EFFECT,
                               0, "", 1, "", "");
        if (auto* silent = dynamic_cast<platform::SilentSoundEngine*>(&platform::soundEngine())) {
            silent->setLength("criticalHealth", 100);
        }
        board = platform::Library::create<TileBoard>("tileboardClass");
        row = std::make_shared<WordBoard>();
        row->Initialize();
        board->linkedWordboard = row;
        board->initialize();
        stage().addChild(board);
    }

    // A copy of a character whose file holds these powers, as the battle makes it.
    static std::shared_ptr<Character> copyOf(const std::string& abilities,
                                             const std::string& attributes = "") {
        auto record = std::make_shared<Character>();
        record->updateXML(parseOrFail(R"(<character id="test" name="Test" maxHealth="10000" )"
                                      R"(maxEnergy="6000" )" +
                                      attributes + "><abilities>" + abilities +
                                      "</abilities></character>"));
        return record->cloneFromXML();
    }

    // Publishes the two sides and starts their match.
    void startMatch(const std::string& playerPowers, const std::string& enemyPowers = "") {
        player = copyOf(playerPowers);
        enemy = copyOf(enemyPowers);
        player->ownerID = 2;
        enemy->ownerID = 1;
        BattleScreen::CURRENT_PLAYER = player;
        BattleScreen::CURRENT_ENEMY = enemy;
        player->adjustMaxHealth(1);
        enemy->adjustMaxHealth(1);
        player->startBattle(enemy, playerBar, playerRobot);
        enemy->startBattle(player, enemyBar, enemyRobot);
    }

    // Every tile's tag, owner and modifier id, position by position.
    std::string boardState() const {
        std::string state;
        for (const auto& tile : board->tileArray()) {
            const auto& m = tile->currentTileModifier();
            state += tile->tag + std::to_string(tile->owner()) + (m && m->id ? *m->id : "-") + " ";
        }
        return state;
    }

    // A fresh board: no modifiers, nothing vacant, these types and letters.
    void layOut(const std::string& layout,
                const std::string& letters = "abcdefghijklmnopqrstuvwxyzabcdefghij") {
        board->resetTileModifiers();
        board->setTileTypesFromSaveGame(layout);
        for (int p = 0; p < 36; ++p)
            board->setLetter(letters.substr(p, 1), 100, "n", p, false);
    }

    std::shared_ptr<TileBoard> board;
    std::shared_ptr<WordBoard> row;
    std::shared_ptr<Character> player;
    std::shared_ptr<Character> enemy;
    std::shared_ptr<FakeRobot> playerRobot = std::make_shared<FakeRobot>();
    std::shared_ptr<FakeRobot> enemyRobot = std::make_shared<FakeRobot>();
    std::shared_ptr<FakeHealthBar> playerBar = std::make_shared<FakeHealthBar>();
    std::shared_ptr<FakeHealthBar> enemyBar = std::make_shared<FakeHealthBar>();
};

} // namespace vz::test
