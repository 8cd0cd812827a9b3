/*
 * Gives the economy tests a logged-in player, a fake data server and the global game state that
 * the loot screens read. SetUp installs all of it and TearDown takes down what must not reach the
 * next test. A request goes through one handler per script, which takes the front of that script's
 * queue in replies or else its entry in fallback. Tests fill the queues before they act, run
 * frames so that replies arrive, and read back the queries with sent().
 */
#pragma once

#include "content/Character.hpp"
#include "core/DataManager.hpp"
#include "core/SoundManager.hpp"
#include "core/UserAuthentication.hpp"
#include "economy/IAP.hpp"
#include "economy/LootIcon.hpp"
#include "platform/http_fake.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "shell/GameClasses.hpp"
#include "support/root_fixture.hpp"
#include "ui/ModalDialog.hpp"

#include <deque>
#include <filesystem>
#include <map>
#include <optional>

namespace vz::test {

// A logged-in player whose data server is scripted: each script answers its queued replies in
// order, then its fallback; the reply "<io>" fails in transport, "<hold>" leaves it open.
class LootFixture : public RootFixture {
protected:
    // BASE stands first because the addresses below are built from it when they are initialized.
    static inline const std::string BASE = "https://data.test/1.0.0/";
    static inline const std::string DETAILS = BASE + "lootDetails.php";
    static inline const std::string CLAIM = BASE + "claimLoot.php";
    static inline const std::string CREDITS = BASE + "credits.php";
    static inline const std::string PRODUCTS = "1,credits1,99,1000000,0,uncommon_credits,13421772";

    // Runs once for each suite, before its first test, not once per test.
    static void SetUpTestSuite() { registerGameClasses(); }
    void SetUp() override {
        RootFixture::SetUp();
        folder = testFolder("vz-loot");
        pf::SharedObject::setStorageFolder(folder.string());
        Startup::CURRENT_DATA = std::make_shared<DataManager>();
        pf::setTransport(server);
        // These login values are static and are written afresh for every test, so a test that logs
        // the player out does not affect the next one.
        UserAuthentication::AUTH_SERVER = BASE;
        UserAuthentication::username = "pilot";
        UserAuthentication::passwordHash = std::string(40, 'c');
        UserAuthentication::hasAuthenticated = true;
        Startup::NETWORK_AVAILABLE = true;
        // The data folder's sounds are not loaded here: the loot sounds play as silence.
        for (const std::string name :
             {"lootHit", "charge1", "charge2", "charge3", "charge4", "charge5", "lootTune0",
              "lootTune1", "lootTune2", "lootTune3", "lootTune4", "lootTune5"})
            SoundManager::addSound(name, name, SoundManager::SOUND_TYPE_EFFECT, 0, "", 1, "", "");
        // The lambda copies script because the list it comes from is gone once the loop ends,
        // while the handler runs much later.
        for (const auto& script : {DETAILS, CLAIM, CREDITS})
            server->answer(
                script,
                [this, script](const pf::HttpRequest& request) -> std::optional<pf::HttpReply> {
                    // The store's product list, for the store that a screen opens.
                    if (request.url.find("l=YES") != std::string::npos)
                        return pf::HttpReply{200, PRODUCTS};
                    // The lookups create missing entries, so a script with neither a queue nor a
                    // fallback answers 200 with an empty body.
                    auto& queue = replies[script];
                    std::string reply = fallback[script];
                    if (!queue.empty()) {
                        // The reply is copied before the pop, which would destroy the queue's own
                        // string. A held reply is not popped, so it keeps the request open each
                        // time the handler is asked.
                        reply = queue.front();
                        // Held until the test replaces the queue.
                        if (reply == "<hold>") return std::nullopt;
                        queue.pop_front();
                    }
                    // Status 0 stands for a failure in transport, as distinct from a refusal such
                    // as "fail", which arrives with 200.
                    if (reply == "<io>") return pf::HttpReply{0, "", "refused"};
                    return pf::HttpReply{200, reply};
                });
        for (const std::string id : {"vadodo", "vivi", "rezuva", "zanwu", "duruvu", "mel"}) {
            auto character = std::make_shared<Character>();
            character->id = id;
            character->name = "Pilot " + id;
            character->playable = true;
            Startup::CHARACTER_DATA.push_back(character);
        }
        // The fallbacks are in place before the store is made and frames run, so a request that it
        // sends at once finds its answer.
        fallback[CREDITS] = "OK:1000";
        fallback[DETAILS] = "fail";
        Startup::CURRENT_IAP = std::make_shared<IAP>();
        runFrames(2);
    }
    void TearDown() override {
        Startup::CURRENT_IAP.reset();
        // The list is static; without this it would grow by six characters with every test.
        Startup::CHARACTER_DATA.clear();
        // The handlers hold a pointer to this fixture, so the global transport must let go of the
        // server before the fixture is destroyed.
        pf::setTransport(nullptr);
        RootFixture::TearDown();
        // The storage is pointed away from the folder before the folder is deleted.
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
    }

    // A tile item: id, type, rarity, level of 5, assignment; base value 100, 50 per level.
    static std::string item(std::int32_t id, const std::string& type, std::int32_t rarity = 1,
                            std::int32_t level = 0, const std::string& assigned = "") {
        // The bonus is 5 plus 2 per level, so level 4 gives 13; the assignment is a character and
        // slot such as vivi_1.
        return std::to_string(id) + "`Tile " + std::to_string(id) + "`" + type + "`" +
               std::to_string(rarity) + "`5`Adds %%.`100`50`5`2`2026-12-01`" +
               std::to_string(level) + "`" + assigned;
    }
    // Makes these items the inventory, as a load would.
    void inventory(const std::vector<std::string>& items) {
        // The tiles are new objects made by the parser that reads server text, so a pointer taken
        // from an earlier inventory no longer belongs to the list.
        LootIcon::lootIcons.clear();
        for (const auto& text : items) {
            auto tile = std::make_shared<LootIcon>();
            tile->SetValuesFromServerString(text);
            LootIcon::lootIcons.push_back(tile);
        }
    }
    // The queries sent to a script, in order.
    std::vector<std::string> sent(const std::string& script) const {
        std::vector<std::string> out;
        for (const auto& request : server->requests()) {
            // With a start position of 0, rfind matches only at the beginning of the address.
            if (request.url.rfind(script, 0) != 0) continue;
            const auto query = request.url.find('?');
            // A request without a query still adds an entry, so the size of the result counts
            // requests. The text stays percent-encoded, as it was sent.
            out.push_back(query == std::string::npos ? std::string()
                                                     : request.url.substr(query + 1));
        }
        return out;
    }
    // The text of the message on top of the root container, without its tap hint; or empty.
    std::string message() {
        auto& root = *Startup::ACTIVE_STAGE;
        // Later children lie on top, so the search runs from the last one down.
        for (int i = root.numChildren() - 1; i >= 0; --i)
            if (auto dialog = std::dynamic_pointer_cast<ModalDialog>(root.getChildAt(i))) {
                const std::string text = dialog->messageText()->text();
                // If the hint is absent, find gives npos and substr returns the whole text.
                return text.substr(0, text.find("\n\n(Tap"));
            }
        return {};
    }
    void tap(pf::DisplayObject& object) {
        const auto box = object.getBounds(&stage());
        clickAt(box.x + box.width / 2, box.y + box.height / 2);
    }
    void snapshot(const std::string& name) {
        // Icons redraw on the next frame, so without this one the picture could show them as they
        // were before the last change.
        runFrames(1);
        const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(pf::snapshot(stage(), (dir / name).string()));
    }

    std::shared_ptr<pf::FakeTransport> server = std::make_shared<pf::FakeTransport>();
    // Keyed by the full address of the script; assigning a new list drops whatever replies were
    // left.
    std::map<std::string, std::deque<std::string>> replies;
    std::map<std::string, std::string> fallback;
    std::filesystem::path folder;
};

} // namespace vz::test
