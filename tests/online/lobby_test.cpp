/*
 * Runs the whole lobby against scripted server replies, from loading the match list to the event
 * that leaves for the next screen. A test opens a lobby on a list reply, reads its rows as text,
 * taps rows or buttons, and checks the recorded events together with the static fields of Startup
 * that the next screen will read. Failed loads, the dialogs and panels that open over the list,
 * and the captions for status and time left are covered too. Replies for single matches have to be
 * stored before the tap that requests them.
 */
#include "online/ChallengePlayer.hpp"
#include "online/GameInfo.hpp"
#include "online/Leaderboard.hpp"
#include "online/MatchRow.hpp"
#include "online/MultiplayerMenu.hpp"
#include "online_fixture.hpp"
#include "platform/text_field.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

// Finds rows in three ways: rows() gives the texts in screen order, row() looks up a key, and
// button() reaches into the row that holds the three square buttons.
class LobbyTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // The g field selects the reply. A list request has no g and gets the entry under the
        // empty key, while loading match 11 sends g=11 and gets the entry "11".
        script("getGames.php", "g");
        script("leaderboard.php");
    }
    // A new lobby, as the router makes it, on a list reply.
    std::shared_ptr<MultiplayerMenu> open(const std::string& list) {
        replies[""] = list;
        lobby = std::make_shared<MultiplayerMenu>();
        root().addChild(lobby);
        // The listeners are added before the load starts, so an event sent during loading is
        // recorded as well.
        for (const auto& type : {MultiplayerMenu::CHOOSE_PLAYER, MultiplayerMenu::START_TOURNAMENT,
                                 MultiplayerMenu::CANCEL_TOURNAMENT})
            events.listen(*lobby, type);
        // Unlike the leaderboard, the lobby is told to load by a separate call; advance() then
        // lets the reply arrive.
        lobby->getActiveGames();
        advance(50);
        return lobby;
    }
    // Gives an empty text for a row without a rowClip or without the named field.
    static std::string field(const pf::DisplayObjectContainer& row, const char* name) {
        auto clip = row.child<pf::DisplayObjectContainer>("rowClip");
        auto text = clip ? clip->child<pf::TextField>(name) : nullptr;
        return text ? text->text() : "";
    }
    static std::uint32_t colour(const pf::DisplayObjectContainer& row, const char* name) {
        return row.child<pf::DisplayObjectContainer>("rowClip")
            ->child<pf::TextField>(name)
            ->textColor();
    }
    // What each row shown says: the header's text, or a match row's three texts.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const auto& item : lobby->gameList()->filterContents) {
            auto& row = dynamic_cast<pf::DisplayObjectContainer&>(*item);
            auto clip = row.child<pf::DisplayObjectContainer>("rowClip");
            // The order of these tests sorts the rows: the one with the buttons first, then the
            // headings, and what remains is a match row.
            if (clip->getChildByName("newGameSpecific"))
                out.push_back("buttons");
            else if (clip->getChildByName("headerText"))
                out.push_back(field(row, "headerText"));
            else
                out.push_back(field(row, "opponentName") + " | " + field(row, "battleStatus") +
                              " | " + field(row, "battleTimer"));
        }
        return out;
    }
    // Returns the first row with this key, so a match listed twice is found in its upper place. A
    // missing key throws, which fails the test at once, since a reference cannot stand for "not
    // found".
    ButtonClass& row(const std::string& key) const {
        for (const auto& item : lobby->gameList()->filterContents) {
            auto& button = dynamic_cast<ButtonClass&>(*item);
            if (button.actionID == key) return button;
        }
        throw std::out_of_range("no row " + key);
    }
    SquareButton& button(const char* name) const {
        auto clip =
            row(MultiplayerMenu::DIRECT_CHALLENGE_KEY).child<pf::DisplayObjectContainer>("rowClip");
        return *clip->child<SquareButton>(name);
    }
    std::string frame() const { return lobby->communicating()->currentLabel(); }
    // The overlay covers the lobby only while it is the lobby's child; after a good load it has
    // been removed.
    bool covering() const { return lobby->communicating()->parent() == lobby.get(); }

    std::shared_ptr<MultiplayerMenu> lobby;
};

TEST_F(LobbyTest, TheListReplyBuildsTheButtonsAndTheSectionsInReplyOrder) {
    // A default match is ann against bob with ann to move and 7200000 milliseconds left, hence
    // "2H". The 90000 of the second match are one and a half minutes, cut down to "1M".
    const std::string mine = Match{.id = 7}.header();
    const std::string theirs = Match{.turn = "bob", .id = 8, .timeout = 90000}.header();
    const std::string won = Match{.winner = "ann", .id = 9}.header();
    // Active matches come before the bar and completed ones after it, separated by semicolons. The
    // first empty entry ends a section: in the fifth case the second match follows an empty entry
    // and is not listed. An empty active part still gets a heading, an empty completed part gets
    // none, and a bare "OK" yields only the buttons.
    const struct {
        std::string reply;
        std::vector<std::string> rows;
    } cases[] = {
        {"OK;|", {"buttons", "NO ACTIVE BATTLES"}},
        {"OK;" + mine, {"buttons", "ACTIVE BATTLES", "ann vs. bob | YOUR TURN! | 2H"}},
        {"OK;" + mine + ";" + theirs + "|" + won + ";",
         {"buttons", "ACTIVE BATTLES", "ann vs. bob | YOUR TURN! | 2H",
          "ann vs. bob | OPPONENT'S TURN... | 1M", "COMPLETED BATTLES",
          "ann vs. bob | VICTORY! | "}},
        {"OK;;" + mine + "|", {"buttons", "NO ACTIVE BATTLES"}},
        {"OK;" + mine + ";;" + theirs + "|;",
         {"buttons", "ACTIVE BATTLES", "ann vs. bob | YOUR TURN! | 2H"}},
        {"OK", {"buttons"}},
    };
    for (const auto& c : cases) {
        // Set to true first, so that finding it false afterwards shows that the load cleared it.
        UserAuthentication::MP_STATUS_FLAG = true;
        open(c.reply);
        EXPECT_EQ(rows(), c.rows) << c.reply;
        EXPECT_FALSE(UserAuthentication::MP_STATUS_FLAG);
        EXPECT_FALSE(covering());
        EXPECT_EQ(lobby->titleBar()->parent(), lobby.get());
        EXPECT_EQ(lobby->titleBar()->tint(), 0xFF99FFu);
        // Each case opens its own lobby, so the old one is taken off the stage first.
        root().removeChild(lobby.get());
    }
    const auto list = sent("getGames.php");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(pairs(list[0]), (std::vector<std::string>{"p=ann", "a=annhash", "v=15"}));
}

TEST_F(LobbyTest, TheThreeButtonsAreCaptionedAndKeyed) {
    open("OK;|");
    // Match rows use their id as key. The keys of the buttons are zero or negative, so they cannot
    // clash with ids from 1 upwards.
    const struct {
        const char* name;
        const char* title;
        const char* icon;
        std::string key;
    } buttons[] = {{"newGameSpecific", "DIRECT", "newGameFriend", "0"},
                   {"newGameRandom", "RANDOM", "newGameRand", "-1"},
                   {"leaderboards", "LEADER", "trophy", "-2"}};
    for (const auto& b : buttons) {
        auto& square = button(b.name);
        EXPECT_EQ(square.actionID, b.key);
        EXPECT_EQ(square.child<pf::TextField>("title")->text(), b.title) << b.name;
        EXPECT_EQ(square.currentLabel(), b.icon) << b.name;
    }
}

TEST_F(LobbyTest, FailuresStopTheOverlayOnAnErrorFrameWhoseReleaseLeaves) {
    // Only the outdated version brings a message box as well as the error frame, so outOfDate also
    // says whether a first tap is needed to remove it.
    const struct {
        std::string reply;
        int status;
        std::string frame;
        bool outOfDate;
    } cases[] = {{"invalid credentials", 200, "errorCredentials", false},
                 {"badVersion", 200, "errorState", true},
                 {"<html>Service unavailable</html>", 200, "errorState", false},
                 {"", 503, "errorState", false}};
    for (const auto& c : cases) {
        // Replaces the scripted list with this status and body, so the text given to open() below
        // is not served.
        server->answer(DATA_BASE + "getGames.php", c.status, c.reply);
        UserAuthentication::MP_STATUS_FLAG = true;
        // The recorder keeps its entries from one case to the next, and the check at the end of
        // the loop expects exactly one.
        events.entries.clear();
        open("unused");
        EXPECT_EQ(frame(), c.frame) << c.reply;
        EXPECT_TRUE(covering());
        // After a failed load no list exists, so the helpers that read rows cannot be used here.
        EXPECT_EQ(lobby->gameList(), nullptr);
        // Any answer with status 200 clears the flag, even one that refuses the login; a 503
        // leaves it set.
        EXPECT_EQ(UserAuthentication::MP_STATUS_FLAG, c.status != 200) << "a reply clears it";
        auto message = messageIn(*lobby);
        ASSERT_EQ(message != nullptr, c.outOfDate) << c.reply;
        if (message) {
            EXPECT_NE(message->messageText()->text().find(UserAuthentication::OUT_OF_DATE_MESSAGE),
                      std::string::npos);
            tap(*message);
            EXPECT_TRUE(events.entries.empty()) << "the first tap only takes the message away";
        }
        tap(*lobby->communicating());
        EXPECT_EQ(events.entries, std::vector<std::string>{"CANCEL_TOURNAMENT"}) << c.reply;
        root().removeChild(lobby.get());
    }
}

TEST_F(LobbyTest, AnActiveMatchIsRoutedByTheRecordItLoads) {
    // Three matches that take different routes: one that ann has lost, one where bob has yet to
    // choose a mecha, and one where ann has yet to choose hers.
    const Match defeat{.winner = "bob", .id = 11};
    const Match awaiting{.secondMecha = "", .started = "0", .turn = "", .id = 12};
    const Match challenged{.starting = "bob",
                           .second = "ann",
                           .secondMecha = "",
                           .started = "0",
                           .turn = "",
                           .id = 13};
    replies["11"] = "OK;" + defeat.header() + ";A,1,2";
    replies["12"] = "OK;" + awaiting.header();
    replies["13"] = "OK;" + challenged.header();
    open("OK;" + defeat.header() + ";" + awaiting.header() + ";" + challenged.header() + "|");
    // Rows 0 and 1 are the buttons and the heading, so the matches start at row 2.
    ASSERT_EQ(rows()[2], "ann vs. bob | DEFEAT! | ");
    EXPECT_EQ(colour(row("11"), "battleStatus"), 0xFF6666u);
    EXPECT_EQ(rows()[3], "ann vs. bob | CHALLENGE ISSUED; AWAITING RESPONSE | 2H");
    EXPECT_EQ(rows()[4], "bob vs. ann | YOU HAVE BEEN CHALLENGED! | 2H");

    tap(row("11"));
    EXPECT_EQ(pairs(sent("getGames.php").back()),
              (std::vector<std::string>{"p=ann", "a=annhash", "g=11", "v=15"}));
    EXPECT_EQ(events.entries, std::vector<std::string>{"START_TOURNAMENT"});
    EXPECT_TRUE(Startup::IS_MULTIPLAYER_CONFIRM_LOSS);
    EXPECT_TRUE(Startup::IS_MULTIPLAYER_GAME);
    // Everything after "OK;" is kept, the header as well as the moves, for the battle screen to
    // read.
    EXPECT_EQ(Startup::MULTIPLAYER_DATA, defeat.header() + ";A,1,2");
    EXPECT_FALSE(covering());

    events.entries.clear();
    tap(row("12"));
    // A challenge that is still waiting only brings up a message. The flag for confirming a loss,
    // set by the tap before, is taken back, and no event leaves the lobby.
    ASSERT_NE(messageIn(*lobby), nullptr);
    EXPECT_NE(messageIn(*lobby)->messageText()->text().find(
                  "Your opponent has not accepted this challenge...yet."),
              std::string::npos);
    EXPECT_FALSE(Startup::IS_MULTIPLAYER_CONFIRM_LOSS);
    EXPECT_TRUE(events.entries.empty());
    tap(*messageIn(*lobby));
    // Accepted since the list came: the same row now opens the battle.
    Match accepted = awaiting;
    accepted.started = "1";
    accepted.secondMecha = "vivi";
    // The list is not loaded again, so the row still comes from the old header. Only the new reply
    // to g=12 can make the same tap lead to the battle.
    replies["12"] = "OK;" + accepted.header();
    tap(row("12"));
    EXPECT_EQ(events.entries, std::vector<std::string>{"START_TOURNAMENT"});

    events.entries.clear();
    tap(row("13"));
    // Ann has no mecha in this match yet, so she is sent to choose one, and the record goes along
    // so that her choice answers this challenge.
    EXPECT_EQ(events.entries, std::vector<std::string>{"CHOOSE_PLAYER"});
    EXPECT_EQ(Startup::MULTIPLAYER_DATA, challenged.header());
}

TEST_F(LobbyTest, AMatchThatCannotBeLoadedLeavesThroughTheOverlay) {
    const Match match{.id = 21};
    open("OK;" + match.header() + "|");
    // The last case begins with OK but holds no readable record, and it must end in the same error
    // frame as an outright refusal.
    for (const auto& [reply, frameShown] :
         {std::pair<std::string, std::string>{"invalid credentials", "errorCredentials"},
          {"badVersion", "errorState"},
          {"OK;broken", "errorState"}}) {
        replies["21"] = reply;
        events.entries.clear();
        // Starts the load directly instead of through a tap on the row. No event may leave until
        // the player releases on the overlay.
        lobby->startGame(21);
        advance(50);
        EXPECT_EQ(frame(), frameShown) << reply;
        EXPECT_TRUE(events.entries.empty()) << reply;
        releaseOn(*lobby->communicating());
        EXPECT_EQ(events.entries, std::vector<std::string>{"CANCEL_TOURNAMENT"}) << reply;
    }
}

TEST_F(LobbyTest, TheRandomDirectAndLeaderboardButtons) {
    open("OK;|");
    // Leftovers from an earlier match: a random game must clear all three, or the next screen
    // would take it for an answer, a direct challenge or a lost battle.
    Startup::MULTIPLAYER_DATA = "old record";
    Startup::MULTIPLAYER_OPPONENT_SEARCH = "someone";
    Startup::IS_MULTIPLAYER_CONFIRM_LOSS = true;
    tap(button("newGameRandom"));
    EXPECT_EQ(events.entries, std::vector<std::string>{"CHOOSE_PLAYER"});
    EXPECT_EQ(Startup::MULTIPLAYER_DATA, "");
    EXPECT_EQ(Startup::MULTIPLAYER_OPPONENT_SEARCH, "");
    EXPECT_FALSE(Startup::IS_MULTIPLAYER_CONFIRM_LOSS);

    events.entries.clear();
    tap(button("newGameSpecific"));
    // Held in the test because the lobby gives up its own pointer when the dialog is cancelled.
    auto dialog = lobby->challengeDialog();
    ASSERT_TRUE(dialog && dialog->parent() == lobby.get());
    tap(*dialog->cancelButton());
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(lobby->challengeDialog(), nullptr);

    // The set-up does not script this address, so it gets a fixed answer here.
    server->answer(DATA_BASE + "checkChallenge.php", 200, "OK");
    tap(button("newGameSpecific"));
    lobby->challengeDialog()->challengeSearch()->setText("bob");
    tap(*lobby->challengeDialog()->submitButton());
    EXPECT_EQ(lobby->challengeDialog(), nullptr);
    // The entries were cleared before the first opening of the dialog, so this single event also
    // shows that opening and cancelling it sent nothing.
    EXPECT_EQ(events.entries, std::vector<std::string>{"CHOOSE_PLAYER"});
    EXPECT_EQ(Startup::MULTIPLAYER_OPPONENT_SEARCH, "bob");

    Startup::MULTIPLAYER_OPPONENT_SEARCH = "someone";
    tap(button("leaderboards"));
    ASSERT_TRUE(lobby->leaderboard() && lobby->leaderboard()->parent() == lobby.get());
    EXPECT_EQ(Startup::MULTIPLAYER_OPPONENT_SEARCH, "");
    EXPECT_EQ(sent("leaderboard.php").size(), 1u);
}

TEST_F(LobbyTest, AFinishedMatchOpensItsResultPanelForAReplayOrARematch) {
    const Match lost{.winner = "bob", .id = 31};
    replies["31"] = "OK;" + lost.header() + ";A,1,2";
    // The same match stands in both sections, to show that the caption of a loss depends on the
    // section: "DEFEAT!" while active, "DEFEATED..." once completed.
    open("OK;" + lost.header() + "|" + lost.header());
    ASSERT_EQ(rows(),
              (std::vector<std::string>{"buttons", "ACTIVE BATTLES", "ann vs. bob | DEFEAT! | ",
                                        "COMPLETED BATTLES", "ann vs. bob | DEFEATED... | "}));
    // The active row is the first with this key. Loading the lost match sets the confirm-loss
    // flag, which the steps below then follow.
    tap(row("31"));
    ASSERT_TRUE(Startup::IS_MULTIPLAYER_CONFIRM_LOSS);
    events.entries.clear();
    const std::size_t requests = sent("getGames.php").size();

    // Taken as the last row and not by key, because row() would stop at the active entry of the
    // same match.
    ButtonClass& finished = dynamic_cast<ButtonClass&>(*lobby->gameList()->filterContents.back());
    tap(finished);
    auto panel = lobby->gameInfo();
    ASSERT_TRUE(panel && panel->parent() == lobby.get());
    EXPECT_EQ(panel->actionID, 31);
    EXPECT_EQ(sent("getGames.php").size(), requests) << "the panel needs no request";
    EXPECT_TRUE(Startup::IS_MULTIPLAYER_CONFIRM_LOSS) << "a finished row leaves it as it was";

    tap(*panel->reviewButton());
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_EQ(events.entries, std::vector<std::string>{"START_TOURNAMENT"});
    EXPECT_FALSE(Startup::IS_MULTIPLAYER_CONFIRM_LOSS) << "a review replays the whole match";

    events.entries.clear();
    tap(finished);
    tap(*lobby->gameInfo()->closeButton());
    EXPECT_EQ(lobby->gameInfo(), nullptr);
    tap(finished);
    // Put in after the panel is open, so the empty value below must come from the rematch button.
    Startup::MULTIPLAYER_DATA = "old record";
    tap(*lobby->gameInfo()->rematchButton());
    EXPECT_EQ(events.entries, std::vector<std::string>{"CHOOSE_PLAYER"});
    // A rematch is a new direct challenge: the opponent's name is handed on as the search, and the
    // old record is cleared so that it is not played on.
    EXPECT_EQ(Startup::MULTIPLAYER_OPPONENT_SEARCH, "bob");
    EXPECT_EQ(Startup::MULTIPLAYER_DATA, "");
    EXPECT_EQ(lobby->gameInfo(), nullptr);
}

TEST_F(LobbyTest, StatusAndTimeLeftCaptions) {
    // A missing colour means that the caption sets none of its own. The finished flag changes only
    // the text and colour of a loss. In a match that has not started, the empty mecha decides and
    // not the seat: if bob's is empty, ann waits, even when she is second; if her own is empty,
    // she has been challenged. The turn, left at ann in these cases, does not count yet.
    const struct {
        Match match;
        bool finished;
        std::string text;
        std::optional<std::uint32_t> colour;
    } statuses[] = {
        {{.winner = "ann"}, false, "VICTORY!", 0x66FF66},
        {{.winner = "ann"}, true, "VICTORY!", 0x66FF66},
        {{.winner = "bob"}, false, "DEFEAT!", 0xFF6666},
        {{.winner = "bob"}, true, "DEFEATED...", std::nullopt},
        {{.turn = "ann"}, false, "YOUR TURN!", 0x66FF66},
        {{.turn = "bob"}, true, "OPPONENT'S TURN...", std::nullopt},
        {{.secondMecha = "", .started = "0"},
         false,
         "CHALLENGE ISSUED; AWAITING RESPONSE",
         std::nullopt},
        {{.starting = "bob", .second = "ann", .startingMecha = "", .started = "0"},
         false,
         "CHALLENGE ISSUED; AWAITING RESPONSE",
         std::nullopt},
        {{.starting = "bob", .second = "ann", .secondMecha = "", .started = "0"},
         false,
         "YOU HAVE BEEN CHALLENGED!",
         0x66FF66},
    };
    for (const auto& s : statuses) {
        GameData record;
        (void)record.deserialize(s.match.header());
        const auto shown = battleStatus(record, "ann", s.finished);
        EXPECT_EQ(shown.text, s.text) << s.match.header();
        EXPECT_EQ(shown.colour, s.colour) << s.text;
    }
    // Values are cut down to whole units, so 3599999 gives 59M and 86399999 gives 23H. Exactly one
    // hour or one day already counts as the larger unit, but exactly one minute still reads
    // "<1M!", as do zero and negative values.
    const struct {
        std::int32_t left;
        std::string text;
        std::optional<std::uint32_t> colour;
    } times[] = {{60000, "<1M!", std::nullopt},  {60001, "1M", std::nullopt},
                 {3599999, "59M", std::nullopt}, {3600000, "1H", 0xFFFF99},
                 {86399999, "23H", 0xFFFF99},    {86400000, "1D", 0xFFFFFF},
                 {0, "<1M!", std::nullopt},      {-1, "<1M!", std::nullopt}};
    for (const auto& t : times) {
        EXPECT_EQ(timeLeftCaption(t.left).text, t.text) << t.left;
        EXPECT_EQ(timeLeftCaption(t.left).colour, t.colour) << t.left;
    }
    // An empty time-left field reads as no time left.
    std::string header = Match{}.header();
    // The nine characters are the seven digits with a comma on each side. Leaving two commas keeps
    // the field in place but empty, so the fields after it do not move up.
    header.replace(header.find(",7200000,"), 9, ",,");
    open("OK;" + header);
    EXPECT_EQ(rows().back(), "ann vs. bob | YOUR TURN! | <1M!");
}

TEST_F(LobbyTest, SnapshotsOfTheLobbyTheDialogThePanelAndTheLeaderboard) {
    replies[""] =
        "OK;1210:zed:30:2:1;1184:bob:21:9:2;950:ann:12:4:3~1184:bob:21:9:2;950:ann:12:4:3";
    // One list with many kinds of row: ann's turn, bob's turn with under a minute left, a
    // challenge to answer, a win and a loss.
    open("OK;" + Match{.id = 1}.header() + ";" +
         Match{.turn = "bob", .id = 2, .timeout = 50000}.header() + ";" +
         Match{.starting = "cat", .second = "ann", .secondMecha = "", .started = "0", .id = 3}
             .header() +
         "|" + Match{.winner = "ann", .id = 4}.header() + ";" +
         Match{.starting = "dan", .second = "ann", .winner = "dan", .id = 5}.header());
    snapshot("lobby.png");
    tap(button("newGameSpecific"));
    lobby->challengeDialog()->challengeSearch()->setText("bob@test");
    snapshot("lobby-challenge.png");
    // Each dialog or panel is closed again before the next picture, so that it does not appear
    // there.
    tap(*lobby->challengeDialog()->cancelButton());
    // The last row is the match that ann lost to dan, so the picture shows her as the loser.
    tap(dynamic_cast<ButtonClass&>(*lobby->gameList()->filterContents.back()));
    snapshot("lobby-result.png");
    tap(*lobby->gameInfo()->closeButton());
    // The list and the leaderboard take their replies from the same empty key, and open() has
    // filled it with the match list. The tables must be stored before the button sends its
    // request.
    replies[""] =
        "OK;1210:zed:30:2:1;1184:bob:21:9:2;950:ann:12:4:3~1184:bob:21:9:2;950:ann:12:4:3";
    tap(button("leaderboards"));
    // Opens the global section, whose table has ann's row among those of other players.
    tap(*lobby->leaderboard()->sectionHeaders()[1]);
    snapshot("lobby-leaderboard.png");
}

} // namespace
} // namespace vz::test
