/*
 * Drives the online champion select as a player would, by clicking on the stage, and checks what
 * it shows, what it sends and which events it raises. SetUp boots the real Startup and routes
 * requests to a fake server that answers with the fixture's reply string; open() then builds the
 * screen and records its start and cancel events. Startup::MULTIPLAYER_DATA decides the mode:
 * empty means issuing a new challenge, a serialized record means accepting one. It has to be set
 * before open(), and reply before the tap that sends the request.
 */
#include "content/City.hpp"
#include "content/Tile.hpp"
#include "content/TileBoard.hpp"
#include "core/Startup.hpp"
#include "core/UserAuthentication.hpp"
#include "frontend/CharacterSelectMenu.hpp"
#include "help/HelpEntry.hpp"
#include "help/HelpSystem.hpp"
#include "platform/file_loader.hpp"
#include "platform/http_fake.hpp"
#include "platform/library.hpp"
#include "platform/render_cairo.hpp"
#include "platform/renderer.hpp"
#include "platform/shared_object.hpp"
#include "platform/text_field.hpp"
#include "shell/GameClasses.hpp"
#include "support/first_launch.hpp"
#include "support/harness.hpp"
#include "ui/ButtonClass.hpp"
#include "ui/ModalDialog.hpp"
#include "ui/SquareButton.hpp"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// SetUp also stores this as the authentication server, so the script addresses below must begin
// with it for the fake server to recognise the requests.
const std::string DATA = "https://data.test/1.0.0/";
const std::string NEW_GAME = DATA + "newGame.php";
const std::string BLOCK = DATA + "block.php";
const std::string DECLINE = DATA + "decline.php";
// Expected back unchanged in the requests, under the key "a" for newGame.php but "p" for the other
// two scripts.
const std::string HASH(40, 'c');

// The arena panel as its contract gives it, for a build whose library lacks the lobby's art.
std::shared_ptr<pf::MovieClip> standInStageInfo() {
    auto panel = std::make_shared<pf::MovieClip>();
    panel->setTotalFrames(20);
    // The two labels are the panel's modes: "extend" when issuing a challenge, "accept" when
    // answering one.
    panel->addLabel("extend", 2);
    panel->addLabel("accept", 10);
    for (const char* name : {"cityName", "description", "startingHealth"}) {
        auto field = std::make_shared<pf::TextField>();
        field->setName(name);
        field->setY(100);
        panel->addChild(field);
    }
    double x = 0;
    for (const char* name : {"prevButton", "nextButton"}) {
        auto button = std::make_shared<SquareButton>();
        button->setName(name);
        // The buttons land at 200 and 400, so that a click on the centre of one does not reach the
        // other.
        button->setX(x += 200);
        panel->addChild(button);
    }
    return panel;
}

// The online champion select, built by the router's own steps over the build's data, with the
// data server answered in-process.
class ChallengeSetupTest : public RuntimeFixture {
protected:
    void SetUp() override {
        // Storage gets a folder of its own, chosen before Startup is built, so saved data of other
        // runs does not affect the boot.
        folder = testFolder("vz-challenge");
        pf::FileLoader::setDataFolder(VZ_TEST_DATA_DIR);
        pf::SharedObject::setStorageFolder((folder / "storage").string());
        storeLaunchedBefore();
        registerGameClasses();
        // A library that has the real panel keeps it; defining it here regardless would replace
        // what the tests are meant to exercise.
        if (!pf::Library::has("multiplayerStageInfo"))
            pf::Library::define("multiplayerStageInfo", standInStageInfo);
        root = std::make_shared<Startup>();
        stage().addChild(root);
        root->boot();
        advance(4000);
        // A failed assertion in SetUp makes the framework skip the test body but still run
        // TearDown, which therefore has to cope with a half-built fixture.
        ASSERT_NE(root->mainMenu(), nullptr);
        UserAuthentication::AUTH_SERVER = DATA;
        UserAuthentication::username = "pilot one";
        UserAuthentication::passwordHash = HASH;
        Startup::IS_MULTIPLAYER_GAME = true;
        pf::setTransport(server);
        for (const auto& script : {NEW_GAME, BLOCK, DECLINE}) {
            // The handler reads reply when a request arrives, not when it is registered, so a test
            // can change the answer while the screen is open. An empty reply plays an unreachable
            // server. It holds this, so it must not be called once the fixture is gone.
            server->answer(script, [this](const pf::HttpRequest&) -> std::optional<pf::HttpReply> {
                if (reply.empty()) return pf::HttpReply{.error = "unreachable"};
                return pf::HttpReply{.status = 200, .body = reply};
            });
        }
    }
    void TearDown() override {
        // The transport is detached first, so nothing torn down below can still reach handlers
        // that point into this fixture. Shared objects are closed before their folder is deleted.
        pf::setTransport(nullptr);
        root.reset();
        stage().removeChildren();
        pf::SharedObject::closeAll();
        pf::SharedObject::setStorageFolder("");
        fs::remove_all(folder);
        RuntimeFixture::TearDown();
    }
    std::shared_ptr<CharacterSelectMenu> open() {
        auto select = std::make_shared<CharacterSelectMenu>();
        select->initialize(root->getCurrentUIXML().child("characterSelect"));
        // The log is emptied for each screen, so a test that opens several compares only the
        // events of the latest one.
        raised.entries.clear();
        raised.listen(*select, CharacterSelectMenu::START_TOURNAMENT);
        raised.listen(*select, CharacterSelectMenu::CANCEL_TOURNAMENT);
        root->addChild(select->activeDisplay);
        runFrames(1);
        // Help cards lie over the screen and could take the clicks meant for what is beneath them.
        dismissHelp();
        return select;
    }
    // The screen's help card and those of tile types not seen before.
    void dismissHelp() {
        // Dismissing one card can bring up the next, so the state is asked again each time. The
        // bound of ten stops a test in which cards never run out.
        for (int card = 0; card < 10 && HelpSystem::isActive(); ++card) {
            advance(1000);
            HelpSystem::activeCard()->dismissHelp();
        }
    }
    // A challenge of "pilot two", who plays vadodo, in the arena with that id.
    static std::string challenge(const std::string& arena) {
        // Several values come back in the expected requests: gameID as "i" when accepting and "g"
        // when declining, seasoning as "h", startingPlayer as "b" when blocking. startingMecha
        // decides which portrait carries the opponent's marker.
        GameData record;
        record.startingPlayer = "pilot two";
        record.secondPlayer = "pilot one";
        record.startingConfiguration = std::string(36, 'n');
        record.gameID = 77;
        record.seasoning = "salt and pepper";
        record.startingMecha = "vadodo";
        record.hasStarted = "0";
        record.stageID = arena;
        return record.serialize();
    }
    void tap(const pf::DisplayObject& object) {
        // The frame lets pending layout changes happen before the position is read. The click is
        // then aimed at the centre in stage coordinates, not at the object itself.
        runFrames(1);
        const auto b = object.getBounds(nullptr);
        clickAt(b.x + b.width / 2, b.y + b.height / 2);
    }
    void choose(CharacterSelectMenu& select, const std::string& id) {
        auto portrait = select.activeDisplay->getChildByName(id);
        // A failed assertion here leaves only this helper; the calling test carries on without a
        // champion chosen.
        ASSERT_NE(portrait, nullptr) << id;
        tap(*portrait);
    }
    static std::string text(const pf::DisplayObjectContainer& holder, const char* part) {
        auto field = holder.child<pf::TextField>(part);
        // The marker keeps a missing field apart from one that is there but empty.
        return field ? field->text() : "<none>";
    }
    // The query keys of the last request to the script, in order, with their values.
    std::vector<std::pair<std::string, std::string>> sentTo(const std::string& script) const {
        // No request yet gives an empty list, so the comparison fails readably instead of reading
        // a missing value.
        auto variables = server->lastVariables(script);
        return variables ? variables->pairs() : std::vector<std::pair<std::string, std::string>>{};
    }
    std::size_t requestsTo(const std::string& script) const {
        std::size_t count = 0;
        for (const auto& request : server->requests())
            count += request.url.rfind(script + "?", 0) == 0;
        return count;
    }
    std::string noticeLabel(const CharacterSelectMenu& select) const {
        const auto& notice = select.loadingNotice;
        // A notice that exists but was taken off the display counts as none, just like one that
        // was never made.
        return notice && notice->parent() ? notice->currentLabel() : "<none>";
    }
    std::shared_ptr<ModalDialog> dialogOn(const CharacterSelectMenu& select) const {
        // Searching from the last child down finds the topmost dialog first. Only direct children
        // of the display are looked at.
        for (int i = select.activeDisplay->numChildren() - 1; i >= 0; --i) {
            if (auto dialog =
                    std::dynamic_pointer_cast<ModalDialog>(select.activeDisplay->getChildAt(i)))
                return dialog;
        }
        return nullptr;
    }

    fs::path folder;
    std::shared_ptr<Startup> root;
    // New for each test, so its request list starts empty, but it grows over the cases within a
    // test.
    std::shared_ptr<pf::FakeTransport> server = std::make_shared<pf::FakeTransport>();
    // Deliberately no known answer: when issuing, whatever is not a refusal counts as success.
    std::string reply = "issued";
    EventLog raised;
};

TEST_F(ChallengeSetupTest, IssuingSendsTheChosenArenaAndNamesTheOpponentOnlyWhenOneIsNamed) {
    const auto& cities = City::activeCities();
    ASSERT_GE(cities.size(), 2u);
    // A known factor makes two later values predictable: 4.0 is shown as "400%" and sent as "e"
    // with the text "4".
    cities.back()->mpDefaultHealthFactor = 4.0;
    // Set as if a match had left it on, so the tile comparison below fails if the preview lets it
    // swap the tiles.
    Tile::INVERT_OWNED_TILES = true;
    auto select = open();
    ASSERT_EQ(select->currentMpCity, cities.front()) << "the arena starts at the first city";
    auto& panel = *select->activeMultiplayerStageInfo;
    EXPECT_EQ(panel.currentLabel(), "extend");
    tap(*panel.getChildByName("prevButton"));
    // Another arena may lay tiles whose help has not been shown yet, which raises new cards.
    dismissHelp();
    ASSERT_EQ(select->currentMpCity, cities.back()) << "back from the first is the last";
    EXPECT_EQ(text(panel, "cityName"), cities.back()->name);
    EXPECT_EQ(text(panel, "description"), cities.back()->mpDescription.value_or(""));
    EXPECT_EQ(text(panel, "startingHealth"), "Starting health: 400%");
    EXPECT_EQ(select->multiplayerTileboardSetup->getAllTileTypes(),
              cities.back()->mpTileset.value_or(""))
        << "the preview lays the arena's own tiles, not swapped by a finished match";
    choose(*select, "vivi");
    EXPECT_EQ(text(*select->activeStartButton(), "title"), "ISSUE");
    tap(*select->activeStartButton());
    EXPECT_EQ(noticeLabel(*select), "communicating");
    // The notice is checked before these frames because the server's answer arrives during them
    // and takes it away again.
    runFrames(2);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The order of the pairs is compared too. With no opponent named there is no "u" at all, not
    // even an empty one.
    EXPECT_EQ(sentTo(NEW_GAME), (Pairs{{"p", "pilot one"},
                                       {"a", HASH},
                                       {"m", "vivi"},
                                       {"c", cities.back()->mpTileset.value_or("")},
                                       {"e", "4"},
                                       {"s", cities.back()->id},
                                       {"v", "15"}}));
    EXPECT_EQ(raised.entries, std::vector<std::string>{CharacterSelectMenu::START_TOURNAMENT})
        << "any reply but the refusals counts as issued";
    EXPECT_EQ(noticeLabel(*select), "<none>");
    EXPECT_TRUE(Startup::MULTIPLAYER_DATA.empty());
    root->removeChild(select->activeDisplay.get());

    // A named opponent goes between the board and the health factor; forward from the last
    // city is the first.
    Startup::MULTIPLAYER_OPPONENT_SEARCH = "pilot three";
    select = open();
    tap(*select->activeMultiplayerStageInfo->getChildByName("prevButton"));
    dismissHelp();
    // One step back and one forward from the first city crosses the end of the list in both
    // directions.
    tap(*select->activeMultiplayerStageInfo->getChildByName("nextButton"));
    dismissHelp();
    EXPECT_EQ(select->currentMpCity, cities.front());
    choose(*select, "vadodo");
    tap(*select->activeStartButton());
    runFrames(2);
    const auto sent = sentTo(NEW_GAME);
    // The seven pairs from before plus "u", which pushes the health factor from place 4 to place
    // 5.
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[3].first, "c");
    EXPECT_EQ(sent[4], (std::pair<std::string, std::string>{"u", "pilot three"}));
    EXPECT_EQ(sent[5].first, "e");
}

TEST_F(ChallengeSetupTest, RefusalsAndFailuresLeaveTheOverlayInItsErrorFrameUntilATapGoesBack) {
    struct Case {
        std::string data, reply, label;
        bool outOfDate;
    };
    // The first three cases issue a challenge, the last three accept one. A plain "OK" is an error
    // when accepting, since no record follows it, although any such unknown text would do when
    // issuing. An empty reply is the unreachable server.
    for (const Case& c :
         {Case{"", "invalid credentials", "errorCredentials", false},
          Case{"", "badVersion", "errorState", true}, Case{"", "", "errorState", false},
          Case{challenge("foundry"), "OK", "errorState", false},
          Case{challenge("foundry"), "invalid credentials", "errorCredentials", false},
          Case{challenge("foundry"), "badVersion", "errorState", true}}) {
        Startup::MULTIPLAYER_DATA = c.data;
        reply = c.reply;
        auto select = open();
        choose(*select, "vivi");
        tap(*select->activeStartButton());
        runFrames(2);
        const std::string name = (c.data.empty() ? "issue " : "accept ") + c.reply;
        EXPECT_EQ(noticeLabel(*select), c.label) << name;
        EXPECT_TRUE(raised.entries.empty()) << name;
        // After a refusal the challenge must still be there, so that the player can answer it
        // later.
        EXPECT_EQ(Startup::MULTIPLAYER_DATA, c.data) << name << ": nothing changes";
        auto dialog = dialogOn(*select);
        EXPECT_EQ(dialog != nullptr, c.outOfDate) << name;
        if (dialog) {
            // Only the beginning is compared, which leaves room for more text after the message.
            EXPECT_EQ(
                dialog->messageText()->text().rfind(UserAuthentication::OUT_OF_DATE_MESSAGE, 0),
                0u);
            // The dialog has to go first: while it is up, it could take the tap meant for the
            // notice below it.
            tap(*dialog);
            runFrames(1);
        }
        tap(*select->loadingNotice);
        // Going back raises exactly one event, and it comes from this tap, as the log was still
        // empty before the notice was touched.
        EXPECT_EQ(raised.entries, std::vector<std::string>{CharacterSelectMenu::CANCEL_TOURNAMENT})
            << name;
        root->removeChild(select->activeDisplay.get());
    }
}

TEST_F(ChallengeSetupTest, AcceptingKeepsTheChallengesArenaAndStartsWithTheServersRecord) {
    // No city has this id, which exercises the fallback. The arena of a challenge is fixed, so the
    // buttons for changing it have to be hidden.
    Startup::MULTIPLAYER_DATA = challenge("nowhere");
    auto select = open();
    const auto& cities = City::activeCities();
    EXPECT_EQ(select->currentMpCity, cities.front()) << "an unknown arena shows the first city";
    auto& panel = *select->activeMultiplayerStageInfo;
    EXPECT_EQ(panel.currentLabel(), "accept");
    EXPECT_FALSE(panel.getChildByName("nextButton")->visible());
    EXPECT_FALSE(panel.getChildByName("prevButton")->visible());
    ASSERT_TRUE(select->selectedOpponentRect);
    const auto vadodo = select->activeDisplay->getChildByName("vadodo");
    // The marker stands on the portrait named by the record's startingMecha.
    EXPECT_DOUBLE_EQ(select->selectedOpponentHighlight->x(), vadodo->x());
    EXPECT_DOUBLE_EQ(select->selectedOpponentHighlight->y(), vadodo->y());

    Startup::MULTIPLAYER_DATA = challenge("foundry");
    select = open();
    EXPECT_EQ(select->currentMpCity->id, "foundry");
    choose(*select, "vivi");
    EXPECT_EQ(text(*select->activeStartButton(), "title"), "BEGIN");
    // A higher child index is drawn later and so lies on top. It is checked after a choice because
    // choosing is what places the player's own marker.
    EXPECT_GT(select->activeDisplay->getChildIndex(select->selectedOpponentHighlight.get()),
              select->activeDisplay->getChildIndex(select->selectedPlayerHighlight().get()))
        << "the opponent's marker stays above the player's";
    // The record contains semicolons itself, so only the leading "OK;" may be cut off; splitting
    // the reply at each semicolon would lose the part from "ZZ" on.
    const std::string record = challenge("foundry") + ";ZZ:0,1:A:pilot two";
    reply = "OK;" + record;
    tap(*select->activeStartButton());
    runFrames(2);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // "i" and "h" identify the challenge and stand in place of the board, health factor and arena,
    // which are sent only when issuing.
    EXPECT_EQ(sentTo(NEW_GAME), (Pairs{{"p", "pilot one"},
                                       {"a", HASH},
                                       {"m", "vivi"},
                                       {"i", "77"},
                                       {"h", "salt and pepper"},
                                       {"v", "15"}}));
    EXPECT_EQ(raised.entries, std::vector<std::string>{CharacterSelectMenu::START_TOURNAMENT});
    EXPECT_EQ(Startup::MULTIPLAYER_DATA, record);
    EXPECT_EQ(noticeLabel(*select), "communicating") << "until the transition covers the screen";
}

// WCAG's relative luminance of a rendered pixel.
double luminance(std::uint32_t argb) {
    double sum = 0;
    for (auto [shift, weight] : {std::pair{16, 0.2126}, {8, 0.7152}, {0, 0.0722}}) {
        // Each channel is scaled to 0..1 and made linear before it is weighted. The weights add up
        // to 1, so white gives 1 and black 0; the alpha bits are ignored.
        const double c = ((argb >> shift) & 0xFF) / 255.0;
        sum += weight * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// The arena's texts are white: what lies behind the description, once the panel has settled, must
// be dark enough to read them on the screen's white backdrop, in either mode.
// The board preview raises its tile cards before the title bar is up; the card shown first, with
// its END TUTORIAL button at the top edge, still lies above the bar.
TEST_F(ChallengeSetupTest, TheFirstHelpCardLiesAboveTheTitleBar) {
    // open() cannot be used here, since it dismisses the very card this test looks at.
    auto select = std::make_shared<CharacterSelectMenu>();
    select->initialize(root->getCurrentUIXML().child("characterSelect"));
    root->addChild(select->activeDisplay);
    runFrames(1);
    auto card = HelpSystem::activeCard();
    ASSERT_TRUE(card);
    auto& display = *select->activeDisplay;
    // Child indices can only be compared between children of the same parent, so this has to hold
    // before the check below means anything.
    ASSERT_EQ(card->parent(), &display);
    const auto bar = display.getChildByName("titleBar");
    ASSERT_TRUE(bar);
    EXPECT_GT(display.getChildIndex(card.get()), display.getChildIndex(bar.get()));
    dismissHelp();
}

TEST_F(ChallengeSetupTest, TheArenaTextsStandOnTheirDarkBacking) {
    for (bool accepting : {false, true}) {
        SCOPED_TRACE(accepting ? "accept" : "issue");
        Startup::MULTIPLAYER_DATA = accepting ? challenge("foundry") : "";
        auto select = open();
        // Gives the panel time to finish its opening animation, so that the backing is measured in
        // its final place.
        runFrames(30);
        auto& panel = *select->activeMultiplayerStageInfo;
        auto description = panel.child<pf::TextField>("description");
        ASSERT_TRUE(description);
        ASSERT_FALSE(description->text().empty());
        EXPECT_EQ(description->textColor(), 0xFFFFFFu);
        const auto area = description->getBounds(nullptr);
        // The texts are hidden so that the sampled pixel shows what lies behind them and not a
        // white letter. The area was measured before that.
        for (const char* part : {"cityName", "description", "startingHealth"})
            panel.getChildByName(part)->setVisible(false);
        pf::SurfacePtr image = pf::makeImage(640, 960);
        {
            // The inner block releases the drawing context before the pixels are read.
            pf::CairoPtr<cairo_t> cr(cairo_create(image.get()));
            pf::renderTree(cr.get(), stage(), pf::Matrix{});
        }
        // Cairo requires a flush before the surface's memory is read directly, since drawing may
        // still be pending.
        cairo_surface_flush(image.get());
        const auto* pixels = cairo_image_surface_get_data(image.get());
        const int stride = cairo_image_surface_get_stride(image.get());
        const int x = static_cast<int>(area.x + area.width / 2);
        const int y = static_cast<int>(area.y + area.height / 2);
        std::uint32_t behind = 0;
        // Rows are stride bytes apart, which may be more than the width times four. Copying four
        // bytes gives the pixel as one native 32-bit value, the form luminance() takes, without a
        // misaligned or mistyped read.
        std::memcpy(&behind, pixels + y * stride + x * 4, 4);
        // White text has luminance 1, hence 1 + 0.05 on top. A ratio of 4.5 allows a backing of at
        // most about 0.183: a grey of 118 per channel just passes with 4.54, and 119 fails with
        // 4.48.
        const double contrast = 1.05 / (luminance(behind) + 0.05);
        EXPECT_GE(contrast, 4.5) << std::hex << behind;
        root->removeChild(select->activeDisplay.get());
    }
}

TEST_F(ChallengeSetupTest, DeclineAndBlockAskTwiceAndShowTheServersMessageBeforeGoingBack) {
    struct Case {
        std::string button, script, title, key, value;
    };
    // The two scripts differ in what they name: declining sends the game's number under "g",
    // blocking the challenger's name under "b".
    for (const Case& c : {Case{"declineButton", DECLINE, "DECLINE", "g", "77"},
                          Case{"blockButton", BLOCK, "BLOCK", "b", "pilot two"}}) {
        Startup::MULTIPLAYER_DATA = challenge("foundry");
        auto select = open();
        auto button = std::dynamic_pointer_cast<SquareButton>(
            select->activeDisplay->getChildByName(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        tap(*button);
        runFrames(2);
        EXPECT_EQ(text(*button, "title"), c.title);
        EXPECT_EQ(text(*button, "subtitle"), "ARE YOU SURE");
        EXPECT_EQ(button->child<pf::MovieClip>("colorMask")->currentLabel(), "flasher");
        EXPECT_EQ(requestsTo(c.script), 0u) << "the first press sends nothing";
        // This reply marks success with a colon, unlike the "OK;" of newGame.php; the dialog is to
        // show only what follows it.
        reply = "OK:You will hear no more from them.";
        tap(*button);
        runFrames(2);
        using Pairs = std::vector<std::pair<std::string, std::string>>;
        // Here "u" is the player and "p" the hash, while newGame.php uses "p" for the player, "a"
        // for the hash and "u" for a named opponent.
        EXPECT_EQ(sentTo(c.script),
                  (Pairs{{"u", "pilot one"}, {"p", HASH}, {c.key, c.value}, {"v", "15"}}));
        auto dialog = dialogOn(*select);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->messageText()->text().rfind("You will hear no more from them.", 0), 0u);
        // The screen may not go back until the message has been read; the cancel event belongs to
        // the tap that closes the dialog.
        EXPECT_TRUE(raised.entries.empty());
        tap(*dialog);
        EXPECT_EQ(raised.entries, std::vector<std::string>{CharacterSelectMenu::CANCEL_TOURNAMENT});
        // A third press after the answer must not send again. Each case has its own script, so the
        // expected count is 1 in both rounds.
        tap(*button);
        runFrames(2);
        EXPECT_EQ(requestsTo(c.script), 1u) << "each press handler is used once";
        root->removeChild(select->activeDisplay.get());
    }
}

} // namespace
} // namespace vz::test
