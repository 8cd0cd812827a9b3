/*
 * Sets up a logged-in session over a fake HTTP transport, so that tests can drive online screens
 * without a network. SetUp installs the transport, fills the static session fields and adds two
 * characters to the shared list. A test then names the scripts to answer, puts bodies into the
 * replies map, taps objects on the stage, and reads back the requests or looks for a message
 * dialog. Match builds the serialized game record that such a body can carry.
 */
#pragma once

#include "content/Character.hpp"
#include "core/GameData.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "platform/http_fake.hpp"
#include "platform/renderer.hpp"
#include "shell/GameClasses.hpp"
#include "support/root_fixture.hpp"
#include "support/xml_fixture.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/ModalDialog.hpp"

#include <filesystem>
#include <map>
#include <optional>

namespace vz::test {

inline const std::string DATA_BASE = "https://data.test/1.0.0/";

// The logged-in player "ann" against scripted data-server scripts, with the screens' art.
class OnlineFixture : public RootFixture {
protected:
    static void SetUpTestSuite() { registerGameClasses(); }
    void SetUp() override {
        RootFixture::SetUp();
        pf::setTransport(server);
        UserAuthentication::AUTH_SERVER = DATA_BASE;
        UserAuthentication::username = "ann";
        UserAuthentication::passwordHash = "annhash";
        UserAuthentication::hasAuthenticated = true;
        for (const char* id : {"vadodo", "vivi"}) {
            auto character = std::make_shared<Character>();
            character->id = id;
            character->updateXML(parseOrFail("<character/>"));
            character->resetCharacter();
            Startup::CHARACTER_DATA.push_back(character);
        }
    }
    void TearDown() override {
        // The fake stays installed while the base class tears down, so a request sent at that
        // point still meets it.
        RootFixture::TearDown();
        pf::setTransport(nullptr);
    }

    // Answers a script with the reply held under the value of one parameter (or under "" when
    // the request has none), read afresh at each request.
    void script(const std::string& name, const std::string& key = "") {
        server->answer(DATA_BASE + name,
                       [this, key](const pf::HttpRequest& request) -> std::optional<pf::HttpReply> {
                           // With key "g", a request holding g=7 is answered with replies["7"];
                           // without that parameter, or with no key given, the entry under "" is
                           // used. Scripts share the one map, so two scripts whose parameters have
                           // the same value get the same body.
                           const auto values = pf::requestVariables(request);
                           const std::string* value = key.empty() ? nullptr : values.get(key);
                           const auto found = replies.find(value ? *value : "");
                           // A value with no prepared body gets a 500 at once, so the caller sees
                           // a server failure, not an endless wait.
                           if (found == replies.end()) return pf::HttpReply{500, "none"};
                           return pf::HttpReply{200, found->second};
                       });
    }
    std::vector<pf::URLVariables> sent(const std::string& name) const {
        std::vector<pf::URLVariables> out;
        // The "?" after the name keeps out longer script names with the same start, and also
        // requests without a query string.
        for (const auto& request : server->requests())
            if (request.url.starts_with(DATA_BASE + name + "?"))
                out.push_back(pf::requestVariables(request));
        return out;
    }
    static std::vector<std::string> pairs(const pf::URLVariables& variables) {
        std::vector<std::string> out;
        for (const auto& [name, value] : variables.pairs())
            out.push_back(name + "=" + value);
        return out;
    }

    // A tap at the centre of an object on the stage.
    void tap(const pf::DisplayObject& object) {
        const auto box = object.getBounds(&stage());
        clickAt(box.x + box.width / 2, box.y + box.height / 2);
        advance(50);
    }
    void releaseOn(const pf::DisplayObject& object) {
        const auto box = object.getBounds(&stage());
        // Unlike tap, this does not advance the clock, so the caller must do so.
        releaseAt(box.x + box.width / 2, box.y + box.height / 2);
    }

    // The topmost message shown in a container, or none.
    static std::shared_ptr<ModalDialog> messageIn(const pf::DisplayObjectContainer& holder) {
        // Later children lie on top, so the search runs from the last index down. It looks at
        // direct children alone, and an empty container skips the loop.
        for (int i = holder.numChildren() - 1; i >= 0; --i)
            if (auto dialog = std::dynamic_pointer_cast<ModalDialog>(holder.getChildAt(i)))
                return dialog;
        return nullptr;
    }

    void snapshot(const std::string& name) {
        const auto folder = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
        std::filesystem::create_directories(folder);
        // The frames move the test's time on, so a snapshot taken mid-test can affect later
        // timing.
        runFrames(12);
        EXPECT_TRUE(pf::snapshot(stage(), (folder / name).string()));
    }

    std::shared_ptr<pf::FakeTransport> server = std::make_shared<pf::FakeTransport>();
    std::map<std::string, std::string> replies;
    EventLog events;
};

// A match header from the local player's side, as the server lists it.
struct Match {
    std::string starting = "ann", second = "bob", startingMecha = "vadodo", secondMecha = "vivi",
                started = "1", turn = "ann", winner;
    std::int32_t id = 7;
    std::int32_t timeout = 7200000;
    std::string header() const {
        // Fields are read at the call, so change them first. Both addresses follow the names:
        // "ann" gives "ann@test".
        GameData record;
        record.startingPlayer = starting;
        record.secondPlayer = second;
        record.startingConfiguration = std::string(36, 'n');
        record.startingLetters = "ABC";
        record.gameID = id;
        record.startingMecha = startingMecha;
        record.secondMecha = secondMecha;
        record.hasStarted = started;
        record.currentTurn = turn;
        record.winner = winner;
        record.startingEmail = starting + "@test";
        record.secondEmail = second + "@test";
        record.actionTimeout = timeout;
        return record.serialize();
    }
};

} // namespace vz::test
