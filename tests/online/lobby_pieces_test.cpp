/*
 * Checks the smaller parts of the multiplayer screens one at a time, without a whole lobby around
 * them: the challenge dialog, the result panel, the avatar picture, the leaderboard, the arena
 * panel and the section header row. A server-backed test sets its replies first, then puts the
 * object on the stage, lets the reply arrive, and reads back child objects, recorded events and
 * the request that was sent. Results that a later screen needs are passed through static fields of
 * Startup, so tests reset or set those fields before the step under test.
 */
#include "art/TimelineClip.hpp"
#include "online/ChallengePlayer.hpp"
#include "online/GameInfo.hpp"
#include "online/GravatarImage.hpp"
#include "online/Leaderboard.hpp"
#include "online/MatchRow.hpp"
#include "online/multiplayerStageInfo.hpp"
#include "online_fixture.hpp"
#include "platform/crypto.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace vz::test {
namespace {

class LobbyPiecesTest : public OnlineFixture {};

TEST_F(LobbyPiecesTest, TheChallengeDialogHandsOnTheOpponentOrShowsWhyNot) {
    // The second argument names the request field whose value picks the reply, so c=ann gets the
    // entry stored under "ann".
    script("checkChallenge.php", "c");
    // The space, ampersand, equals sign and plus all have a meaning in a form body, so this name
    // reaches the request check below whole only if it was escaped.
    replies["Bob Two&=+"] = "OK";
    // A search by address answers with the player's name after the colon, and that name, not the
    // typed address, is what must be handed on.
    replies["bob@test"] = "EMAIL OK:Bob";
    replies["ann"] = "You cannot challenge yourself.";
    replies["old"] = "badVersion";
    replies["invalid"] = "invalid credentials";
    std::shared_ptr<ChallengePlayer> dialog;
    // A found opponent leaves the dialog covered for its owner to remove: the next try gets a new
    // one, as the lobby makes it.
    const auto openDialog = [&] {
        if (dialog) root().removeChild(dialog.get());
        dialog = std::make_shared<ChallengePlayer>();
        root().addChild(dialog);
        // Listeners belong to one dialog object, so every new dialog has to be listened to again.
        events.listen(*dialog, ChallengePlayer::ISSUE_CHALLENGE);
        events.listen(*dialog, ChallengePlayer::DISMISS_DISPLAY);
    };
    openDialog();
    EXPECT_EQ(stage().focus(), dialog->challengeSearch().get()) << "ready to type";
    EXPECT_EQ(dialog->submitButton()->child<pf::TextField>("title")->text(), "SUBMIT");

    // An empty message marks a case that must succeed. For a refusal, search is empty because
    // nothing may be handed on.
    const struct {
        std::string typed;
        std::string search;
        std::string message;
    } cases[] = {{"Bob Two&=+", "Bob Two&=+", ""},
                 {"bob@test", "Bob", ""},
                 {"ann", "", "You cannot challenge yourself."},
                 {"invalid", "", "invalid credentials"},
                 {"old", "", UserAuthentication::OUT_OF_DATE_MESSAGE}};
    for (const auto& c : cases) {
        events.entries.clear();
        // The field is static and would still hold "Bob" from the case before, which would hide
        // whether a refused search writes to it.
        Startup::MULTIPLAYER_OPPONENT_SEARCH.clear();
        dialog->challengeSearch()->setText(c.typed);
        tap(*dialog->submitButton());
        EXPECT_EQ(pairs(sent("checkChallenge.php").back()),
                  (std::vector<std::string>{"p=ann", "a=annhash", "c=" + c.typed, "v=15"}));
        EXPECT_EQ(Startup::MULTIPLAYER_OPPONENT_SEARCH, c.search) << c.typed;
        auto message = messageIn(*dialog);
        if (c.message.empty()) {
            EXPECT_EQ(events.entries, std::vector<std::string>{"ISSUE_CHALLENGE"}) << c.typed;
            EXPECT_EQ(message, nullptr);
            // Only a success replaces the dialog. The refused cases that follow share one dialog,
            // which also shows that it can be used again after a message.
            openDialog();
            continue;
        }
        EXPECT_TRUE(events.entries.empty()) << c.typed;
        ASSERT_NE(message, nullptr) << c.typed;
        // Searching backwards from position 0 can only match at the start, so this is a
        // starts-with test; text after the expected words is not checked.
        EXPECT_EQ(message->messageText()->text().rfind(c.message, 0), 0u) << "word for word";
        EXPECT_EQ(dialog->communicating()->parent(), nullptr);
        tap(*message);
        EXPECT_EQ(messageIn(*dialog), nullptr);
        EXPECT_EQ(dialog->challengeSearch()->text(), c.typed) << "ready for another try";
    }

    // The last case was a refusal, so its dialog is still open with its text in place. A failed
    // request is shown on the overlay itself instead of in a message, and releasing on it asks the
    // owner to dismiss the dialog.
    server->answer(DATA_BASE + "checkChallenge.php", 500, "");
    events.entries.clear();
    tap(*dialog->submitButton());
    EXPECT_EQ(dialog->communicating()->currentLabel(), "errorState");
    releaseOn(*dialog->communicating());
    EXPECT_EQ(events.entries, std::vector<std::string>{"DISMISS_DISPLAY"});
}

// Gives "none" both for a null icon and for an object that is not a timeline clip, so a missing
// icon can be compared in the same table as the real ones.
std::string iconClass(const pf::DisplayObjectPtr& icon) {
    auto clip = std::dynamic_pointer_cast<art::TimelineClip>(icon);
    return clip ? clip->art().className() : "none";
}

TEST_F(LobbyPiecesTest, TheResultPanelNamesTheLoserWithTheDamagedIcon) {
    // By default ann starts with vadodo and bob is second with vivi. The third case swaps the
    // seats, so ann wins with vivi and bob's damaged icon is vadodo: the icon follows the seat in
    // the record, not the name. In the last case bob's mecha is unknown, which leaves his icon out
    // but keeps both names.
    const struct {
        Match match;
        std::string winner, loser, winnerIcon, loserIcon;
    } cases[] = {
        {{.winner = "bob"}, "bob", "ann", "viviMecha_icon", "vadodoMecha_icon_damage"},
        {{.winner = "ann"}, "ann", "bob", "vadodoMecha_icon", "viviMecha_icon_damage"},
        {{.starting = "bob", .second = "ann", .winner = "ann"},
         "ann",
         "bob",
         "viviMecha_icon",
         "vadodoMecha_icon_damage"},
        {{.secondMecha = "nobody", .winner = "ann"}, "ann", "bob", "vadodoMecha_icon", "none"},
    };
    for (const auto& c : cases) {
        // The record is read from header text, the same form in which the server's replies carry a
        // match.
        GameData record;
        (void)record.deserialize(c.match.header());
        auto panel = std::make_shared<GameInfo>();
        panel->setGameData(record);
        EXPECT_EQ(panel->child<pf::TextField>("winningPlayer")->text(), c.winner);
        EXPECT_EQ(panel->child<pf::TextField>("losingPlayer")->text(), c.loser);
        EXPECT_EQ(iconClass(panel->winnerIcon()), c.winnerIcon) << c.winner;
        EXPECT_EQ(iconClass(panel->loserIcon()), c.loserIcon) << c.winner;
        EXPECT_FALSE(panel->getChildByName("winIcon")->visible());
        // The player is ann in each case, so the opponent stays bob whichever seat he has and
        // whether he won or lost.
        EXPECT_EQ(panel->opponentUsername(), "bob");
        for (const auto& button :
             {panel->closeButton(), panel->reviewButton(), panel->rematchButton()})
            EXPECT_EQ(button->parent(), panel.get()) << "every button, whoever won";
    }
}

// Produces real PNG data by drawing a square on the stage, taking a snapshot to a temporary file
// and reading that file back. The process id in the file name keeps test processes that run at the
// same time from overwriting each other's picture.
std::string pngBytes(pf::Stage& stage) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("vz-avatar-" + std::to_string(::getpid()) + ".png");
    auto picture = std::make_shared<pf::Sprite>();
    picture->graphics().beginFill(0x3366CC);
    picture->graphics().drawRect(0, 0, 60, 60);
    picture->graphics().endFill();
    stage.addChild(picture);
    // EXPECT is needed here because a googletest ASSERT returns without a value and does not
    // compile in a function that returns a string.
    EXPECT_TRUE(pf::snapshot(stage, path.string()));
    // The stage belongs to the caller, so the square must not stay on it for the rest of the test.
    stage.removeChild(picture.get());
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    std::filesystem::remove(path);
    return bytes.str();
}

TEST_F(LobbyPiecesTest, AnAvatarIsAskedForByTheDigestAndMovesTheFieldOnlyWhenItArrives) {
    // With d=404 Gravatar answers an unknown address with status 404 instead of a default picture,
    // so a missing avatar can be told from the status alone.
    EXPECT_EQ(GravatarImage::avatarURL("", 60),
              "avatar/d41d8cd98f00b204e9800998ecf8427e?s=60&d=404");
    GravatarImage::AVATAR_SERVER = "https://avatars.test/";
    EXPECT_EQ(GravatarImage::avatarURL(" Pilot@Test", 80),
              "https://avatars.test/avatar/" + pf::md5Hex(" Pilot@Test") + "?s=80&d=404")
        << "the address exactly as given";

    const std::string png = pngBytes(stage());
    server->answer("https://avatars.test/avatar/" + pf::md5Hex("has@test"), 200, png);
    server->answer("https://avatars.test/avatar/" + pf::md5Hex("none@test"), 404, "");
    // A 200 status is not enough: the body must also decode as a picture before anything is shown
    // or moved.
    server->answer("https://avatars.test/avatar/" + pf::md5Hex("odd@test"), 200, "not a picture");
    for (const auto& [address, arrives] : {std::pair<std::string, bool>{"has@test", true},
                                           {"none@test", false},
                                           {"odd@test", false}}) {
        // A new field and avatar for each address, so the field starts from 300 each time and an
        // earlier shift cannot carry over.
        auto field = std::make_shared<pf::TextField>();
        field->setX(300);
        auto avatar = std::make_shared<GravatarImage>();
        avatar->mcToRealign = field;
        avatar->loadGravatar(address);
        advance(50);
        EXPECT_EQ(avatar->numChildren(), arrives ? 1 : 0) << address;
        // When the picture arrives the field moves left by 60, from 300 to 240. In the two failing
        // cases it keeps its place.
        EXPECT_EQ(field->x(), arrives ? 240 : 300) << address;
    }
    // Clearing the address sets up the last check and also keeps this static setting from reaching
    // tests that run later in the same process.
    GravatarImage::AVATAR_SERVER.clear();
    const std::size_t asked = server->requests().size();
    GravatarImage().loadGravatar("has@test");
    EXPECT_EQ(server->requests().size(), asked) << "no service, no request";
}

// Opens a leaderboard on a given reply and reads its rows as text. The board is held in a member,
// so it can still be examined after it has removed itself from the stage.
class LeaderboardTest : public OnlineFixture {
protected:
    void SetUp() override {
        // Googletest calls only the override, so the base set-up has to be called by hand, and
        // before script() uses the fixture.
        OnlineFixture::SetUp();
        script("leaderboard.php");
    }
    std::shared_ptr<Leaderboard> open(const std::string& reply) {
        // The reply must be in place before the board exists, because nothing here starts the load
        // separately: creating the board or adding it to the stage does. The request has no
        // selecting field, hence the empty key.
        replies[""] = reply;
        board = std::make_shared<Leaderboard>();
        root().addChild(board);
        advance(50);
        return board;
    }
    // Returns an empty text when the row has no field of that name; shown() relies on this to tell
    // header rows from table rows. The row must have a rowClip.
    static std::string text(const pf::DisplayObject& row, const char* name) {
        auto clip =
            dynamic_cast<const pf::DisplayObjectContainer&>(row).child<pf::DisplayObjectContainer>(
                "rowClip");
        auto field = clip->child<pf::TextField>(name);
        return field ? field->text() : "";
    }
    // The frame label of the background tells the kind of row: "header", "player" for the player's
    // own row, or "normal".
    static std::string background(const pf::DisplayObject& row) {
        auto clip =
            dynamic_cast<const pf::DisplayObjectContainer&>(row).child<pf::DisplayObjectContainer>(
                "rowClip");
        return clip->child<pf::MovieClip>("bg")->currentLabel();
    }
    // Each row shown: a header's text, or a table row's name.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& row : board->list()->filterContents) {
            const std::string header = text(*row, "headerText");
            out.push_back(header.empty() ? text(*row, "leaderName") : header);
        }
        return out;
    }
    std::shared_ptr<Leaderboard> board;
};

TEST_F(LeaderboardTest, TheSectionsOpenOneAtATimeWithThePersonalOneFirst) {
    // The global table stands before the tilde and the personal one after it, the reverse of the
    // order on screen. A row is rating, name, wins, losses and rank, so 950:ann:12:4:7 is shown as
    // rank 7, rating 950 and record 12-4.
    open("OK;1200:zed:30:2:1~950:ann:12:4:7");
    EXPECT_EQ(pairs(sent("leaderboard.php")[0]), std::vector<std::string>{"u=ann"});
    EXPECT_EQ(board->titleBar()->parent(), board.get());
    EXPECT_EQ(board->communicating()->parent(), nullptr);
    EXPECT_EQ(shown(), (std::vector<std::string>{"PERSONAL", "GLOBAL"}));
    auto personal = board->sectionHeaders()[0];
    auto global = board->sectionHeaders()[1];
    // The last digit of the key is the state of the section, 0 for closed and 1 for open.
    EXPECT_EQ(personal->actionID, "PE0");

    tap(*personal);
    EXPECT_EQ(shown(), (std::vector<std::string>{"PERSONAL", "Challenger", "ann", "GLOBAL"}));
    // This refers to an entry inside the list's contents, so it is read only before the next tap
    // changes them.
    const auto& own = board->list()->filterContents[2];
    EXPECT_EQ(text(*own, "rank"), "7");
    EXPECT_EQ(text(*own, "elo"), "950");
    EXPECT_EQ(text(*own, "record"), "12-4");
    EXPECT_EQ(background(*own), "player");
    EXPECT_EQ(background(*board->list()->filterContents[1]), "header");
    EXPECT_EQ(personal->actionID, "PE1");

    tap(*global);
    // Opening one section closes the other, so zed's row is now at index 3, after both headings
    // and the column captions.
    EXPECT_EQ(shown(), (std::vector<std::string>{"PERSONAL", "GLOBAL", "Challenger", "zed"}));
    EXPECT_EQ(background(*board->list()->filterContents[3]), "normal");
    EXPECT_EQ(personal->actionID, "PE0");
    EXPECT_EQ(global->actionID, "GL1");
    tap(*board->list()->filterContents[3]);
    EXPECT_EQ(shown().size(), 4u) << "a player's row does nothing";
    tap(*global);
    EXPECT_EQ(shown(), (std::vector<std::string>{"PERSONAL", "GLOBAL"}));

    tap(*board->titleBar()->backButton());
    EXPECT_EQ(board->parent(), nullptr);
}

TEST_F(LeaderboardTest, AMissingPersonalTableOrFieldShowsEmpty) {
    // Without a tilde there is no personal table. The empty entry between the two semicolons is
    // dropped, leaving two global rows, and zed's short row is filled up to five fields with empty
    // texts.
    open("OK;1200:zed;;980:ann:1:1:2");
    EXPECT_TRUE(board->personalTable().empty());
    ASSERT_EQ(board->globalTable().size(), 2u);
    EXPECT_EQ(board->globalTable()[0], (std::vector<std::string>{"1200", "zed", "", "", ""}));
    tap(*board->sectionHeaders()[0]);
    // An empty table still opens and shows its caption row.
    EXPECT_EQ(shown(), (std::vector<std::string>{"PERSONAL", "Challenger", "GLOBAL"}));
    tap(*board->sectionHeaders()[1]);
    EXPECT_EQ(background(*board->list()->filterContents.back()), "player")
        << "the player's own row, in whichever section";
}

TEST_F(LeaderboardTest, AFailureOrABrokenReplyClosesItOnTheNextRelease) {
    for (const auto& [status, reply] :
         {std::pair<int, std::string>{200, "nope"}, {200, "invalid credentials"}, {500, ""}}) {
        // This answer takes the place of the scripted reply, so the text given to open() is not
        // what the board receives.
        server->answer(DATA_BASE + "leaderboard.php", status, reply);
        open("");
        EXPECT_EQ(board->communicating()->parent(), board.get()) << reply;
        EXPECT_EQ(board->communicating()->currentLabel(), "errorState");
        releaseOn(*board->communicating());
        EXPECT_EQ(board->parent(), nullptr) << reply;
    }
}

TEST_F(LobbyPiecesTest, TheArenaPanelCaptionsItsArrowsAndHoldsAtTheEndOfEachLayout) {
    auto panel = pf::Library::create<multiplayerStageInfo>("multiplayerStageInfo");
    ASSERT_NE(panel, nullptr);
    root().addChild(panel);
    runFrames(1);
    EXPECT_EQ(panel->child<SquareButton>("prevButton")->currentLabel(), "backFull");
    EXPECT_EQ(panel->child<SquareButton>("nextButton")->currentLabel(), "nextFull");
    // Thirty frames are more than either layout needs to reach its last frame, 9 or 20, so a
    // timeline that did not hold there would have moved on by the time it is checked.
    for (const auto& [label, last] : {std::pair<std::string, int>{"extend", 9}, {"accept", 20}}) {
        panel->gotoAndPlay(label);
        runFrames(30);
        EXPECT_EQ(panel->currentFrame(), last) << label;
        for (const char* part : {"bg", "cityName", "description", "startingHealth"})
            EXPECT_NE(panel->getChildByName(part), nullptr) << part;
    }
}

TEST_F(LobbyPiecesTest, ASectionHeaderKeepsItsTitleOverTheDesignAreaOnAWiderScreen) {
    for (const double width : {640.0, 1200.0}) {
        // The design area is 640 wide and centred. At a width of 1200 the screen starts at -280,
        // so the title moves from 48 to 328 while the background covers the full 1200.
        Startup::DEVICE_RECT = {-(width - 640) / 2, 0, width, 960};
        auto header = makeHeaderRow("ACTIVE BATTLES", "0", "", width);
        root().addChild(header);
        advance(50);
        auto clip = header->child<pf::DisplayObjectContainer>("rowClip");
        auto field = clip->getChildByName("headerText");
        const auto box = field->getBounds(&stage());
        // Compares the drawn position with the field's own x, which shows that the clip around it
        // adds no shift when the row is made wider.
        EXPECT_DOUBLE_EQ(box.x - header->getBounds(&stage()).x, field->x());
        EXPECT_DOUBLE_EQ(field->x(), 48 + (width - 640) / 2) << width;
        EXPECT_DOUBLE_EQ(clip->getChildByName("bgClip")->width(), width);
    }
}

} // namespace
} // namespace vz::test
