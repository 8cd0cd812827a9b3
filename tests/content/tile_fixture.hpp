#pragma once

#include "art/ArtLibrary.hpp"
#include "battle/BattleScreen.hpp"
#include "content/Character.hpp"
#include "content/Tile.hpp"
#include "content/TileBoard.hpp"
#include "content/WordBoard.hpp"
#include "core/PseudoRandom.hpp"
#include "core/SoundManager.hpp"
#include "platform/library.hpp"
#include "platform/sound_silent.hpp"
#include "shell/GameClasses.hpp"
#include "support/harness.hpp"
#include "support/xml_fixture.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vz::test {

// The tile section of the shipped core data, the art, and clean tile statics for every test.
class TileFixture : public RuntimeFixture {
protected:
    TileFixture() {
        // A sound engine of the test's own, gone with the test's runtime.
        platform::setSoundEngine(std::make_unique<platform::SilentSoundEngine>());
        registerGameClasses();
        std::ifstream in(std::string(VZ_TEST_DATA_DIR) + "/core.xml");
        std::stringstream text;
        text << in.rdbuf();
        useTiles(parseOrFail(text.str()).child("tiles"));
        Tile::helpRequest = [this](const std::string& key) { helpAsked.push_back(key); };
    }
    ~TileFixture() override { platform::setSoundEngine(nullptr); }

    static void useTiles(const platform::XmlElement& tiles) {
        Tile::tileTypes = tiles;
        Tile::tileTags.clear();
        for (const auto& tile : tiles.children("tile")) {
            Tile::tileTags.push_back(tile.attribute("tag").value_or(""));
        }
    }

    static std::shared_ptr<Tile> makeTile(const std::string& tag = "n",
                                          const std::string& letter = "a",
                                          std::int32_t value = 100) {
        auto tile = platform::Library::create<Tile>("tileTemplate");
        tile->setByTag(tag);
        tile->setLetter(letter, value);
        return tile;
    }

    static std::shared_ptr<TileModifier>
    modifier(const std::string& id, const std::shared_ptr<Character>& user = nullptr,
             const std::shared_ptr<Character>& target = nullptr) {
        auto m = std::make_shared<TileModifier>();
        m->setByID(id, user, target);
        return m;
    }

    // A side with its owner number and, optionally, its intrinsic damage factors, at HEALTH of
    // a large maximum so that damage and healing both show.
    static constexpr double HEALTH = 5000;
    static std::shared_ptr<Character> character(std::int32_t ownerID,
                                                const std::string& intrinsics = "") {
        auto c = std::make_shared<Character>();
        c->updateXML(
            parseOrFail("<character><intrinsics>" + intrinsics + "</intrinsics></character>"));
        c->ownerID = ownerID;
        c->maxHealth = c->maxHealingLevel = 2 * HEALTH;
        c->curHealth = HEALTH;
        return c;
    }

    // A battle being played (not replayed, not rebuilding), whose error sound is registered.
    std::shared_ptr<BattleScreen> liveBattle() {
        auto game = std::make_shared<BattleScreen>();
        game->isLoadingData = false;
        BattleScreen::CURRENT_GAME = game;
        SoundManager::addSound("tileErrorSound", "tileErrorSound", SoundManager::SOUND_TYPE_EFFECT,
                               0, "", 1, "", "");
        if (auto* silent = dynamic_cast<platform::SilentSoundEngine*>(&platform::soundEngine())) {
            silent->setLength("tileErrorSound", 100);
        }
        return game;
    }

    static int errorSounds() {
        auto* silent = dynamic_cast<platform::SilentSoundEngine*>(&platform::soundEngine());
        if (!silent) return -1;
        int count = 0;
        for (const auto& play : silent->plays())
            count += play.name == "tileErrorSound";
        return count;
    }

    static int childrenNamed(const platform::DisplayObjectContainer& parent,
                             const std::string& className) {
        int count = 0;
        for (const auto& child : parent.children()) {
            auto* clip = dynamic_cast<const art::TimelineClip*>(child.get());
            count += clip && clip->art().className() == className;
        }
        return count;
    }

    std::vector<std::string> helpAsked;
};

// How many draws of the seeded generator an operation makes, from a given seed.
template <class Op> int drawsMade(std::int32_t seed, Op&& op) {
    PseudoRandom::seedRnd(seed);
    op();
    const double next = PseudoRandom::rnd();
    PseudoRandom::seedRnd(seed);
    for (int draws = 0; draws < 1000; ++draws) {
        if (PseudoRandom::rnd() == next) return draws;
    }
    return -1;
}

} // namespace vz::test
