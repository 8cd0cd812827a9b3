/*
 * Checks how words played in battle are listed, reported to the data server and judged by the
 * player. The first tests look at the request builders alone, comparing signatures and whole URLs.
 * The fixture then runs real battles against an in-process transport that keeps the requests, so a
 * test can lay out letters, tap and fire, and compare the entries in the used-words pane with what
 * was sent. Sign-in data and the transport are global, so they are set after the base fixture is
 * ready and before a battle starts.
 */
#include "battle/WordInfo.hpp"
#include "battle/WordQuery.hpp"
#include "battle/WordRecord.hpp"
#include "content/GameMain.hpp"
#include "content/WordBoard.hpp"
#include "effects/MatchScreens.hpp"
#include "platform/http_fake.hpp"
#include "platform/text_field.hpp"
#include "record_fixture.hpp"
#include "ui/InfoPanel.hpp"
#include "ui/ScrollablePane.hpp"

namespace vz::test {
namespace {

const std::string DATA = "https://data.test/1.0.0/";
const std::string RECORD = DATA + "record.php";
const std::string VERDICT = DATA + "wordQuery.php";
const std::string SALT = "pepper";
// Forty characters, the length of a SHA-1 digest in hex, so it has the shape of a real password
// hash.
const std::string HASH(40, 'a');

// These are static fields, so the values hold for whatever runs next in the process. The space in
// the user name is deliberate test input: it has to be signed as it is but escaped in a URL.
void signIn() {
    UserAuthentication::AUTH_SERVER = DATA;
    UserAuthentication::SALT = SALT;
    UserAuthentication::username = "pilot one";
    UserAuthentication::passwordHash = HASH;
}

// A missing child and a child that is not a text field both give a marker naming the field, so a
// failed comparison tells which one was absent instead of crashing on a null pointer.
std::string textOf(const pf::DisplayObjectContainer& holder, const std::string& field) {
    auto* text = dynamic_cast<pf::TextField*>(holder.getChildByName(field).get());
    return text ? text->text() : "<no " + field + ">";
}

TEST(WordRecordTest, TheRecordIsSignedOverWordUserAndScoreAndCarriesItsKeysInOrder) {
    signIn();
    const WordRecord record{.word = "CAT",
                            .username = "pilot one",
                            .score = "120",
                            .passwordHash = HASH,
                            .playerSide = false,
                            .spellerId = "vivi",
                            .targetId = "mel"};
    // SHA-1 of "CAT_pilot one_120_pepper".
    const std::string signature = "046103fc89cca4e8e2ab739110d9892f445f7bab";
    // The signature covers the raw user name with its space, while the URL below carries it as
    // %20. Signing the escaped form would give another digest. The whole URL is compared, so a
    // change in the order of the keys fails too.
    EXPECT_EQ(record.signature(), signature);
    EXPECT_EQ(pf::toHttpRequest(record.request()).url,
              RECORD + "?w=CAT&p=pilot%20one&s=120&h=" + signature + "&a=" + HASH +
                  "&u=0&m=vivi&t=mel&v=15");

    // The word is sent in lower case, and the boolean becomes y or n.
    EXPECT_EQ(pf::toHttpRequest(WordRecord::verdictRequest("QuArtz", true)).url,
              VERDICT + "?w=quartz&v=y");
    EXPECT_EQ(pf::toHttpRequest(WordRecord::verdictRequest("", false)).url, VERDICT + "?w=&v=n")
        << "an empty word still asks, with an empty w";
}

TEST(WordRecordTest, OnlyMelsDoubledEighteenLetterWordIsHalved) {
    struct Case {
        std::string speller, word, played;
    };
    // Halving needs three things at once: the speller mel, eighteen letters, and two equal halves.
    // Each of the middle cases breaks one of them: a last letter X instead of I, another speller,
    // and a doubled word of only sixteen letters.
    for (const Case& c :
         {Case{"mel", "ABCDEFGHIABCDEFGHI", "ABCDEFGHI"},
          Case{"mel", "ABCDEFGHIABCDEFGHX", "ABCDEFGHIABCDEFGHX"},
          Case{"vivi", "ABCDEFGHIABCDEFGHI", "ABCDEFGHIABCDEFGHI"},
          Case{"mel", "ABCDEFGHABCDEFGH", "ABCDEFGHABCDEFGH"}, Case{"mel", "CAT", "CAT"}}) {
        EXPECT_EQ(WordRecord::playedWord(c.speller, c.word), c.played)
            << c.speller << " " << c.word;
    }
}

// The battle with the data server answered in-process: every request it sends is kept.
class WordEntriesTest : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so this check stops the
        // rest of the setup from running on a half-built fixture.
        if (HasFatalFailure()) return;
        signIn();
        pf::setTransport(fake);
    }
    void TearDown() override {
        pf::setTransport(nullptr);
        RecordFixture::TearDown();
    }
    // Gives the variables of the requests sent to one address, in the order the transport kept
    // them. The query is cut off before comparing, so requests that differ only in their variables
    // are grouped together.
    std::vector<pf::URLVariables> sentTo(const std::string& address) const {
        std::vector<pf::URLVariables> sent;
        for (const auto& request : fake->requests()) {
            const auto query = request.url.find('?');
            // Without a question mark, find gives npos and substr returns the whole URL, so an
            // address with no query still matches.
            if (request.url.substr(0, query) == address)
                sent.push_back(pf::requestVariables(request));
        }
        return sent;
    }
    // The marker keeps an absent variable apart from one sent empty, which matters for the verdict
    // on an emptied word.
    static std::string value(const pf::URLVariables& variables, const std::string& name) {
        const std::string* found = variables.get(name);
        return found ? *found : "<unset>";
    }
    // Follows the order of the pane. The tests take back() as the newest word, so they rely on new
    // entries being appended.
    std::vector<std::shared_ptr<WordInfo>> entries(const BattleScreen& screen) const {
        std::vector<std::shared_ptr<WordInfo>> all;
        for (const auto& item : screen.usedWordsScrollPane->paneContents())
            all.push_back(std::dynamic_pointer_cast<WordInfo>(item));
        return all;
    }
    // Puts the word on the last neutral tiles, away from the computer's laid-out word, and taps
    // them.
    void spell(BattleScreen& screen, const std::string& word) {
        auto board = std::dynamic_pointer_cast<TileBoard>(screen.currentTileboard);
        std::vector<int> spots;
        // Collects positions from the end of the board down, neutral and not vacant, until there
        // is one for each letter. With fewer free tiles than letters, only the start of the word
        // would be spelled.
        for (int p = TileBoard::TILE_COUNT - 1; p >= 0 && spots.size() < word.size(); --p) {
            if (board->GetTile(p)->owner() == 0 && !board->GetTile(p)->isVacant) spots.push_back(p);
        }
        // The positions were found in falling order. Turning them round puts the first letter on
        // the lowest one, so the word reads forward across the board.
        std::reverse(spots.begin(), spots.end());
        std::size_t letter = 0;
        for (int p : spots) {
            auto tile = board->GetTile(p);
            // The letter must be on the tile before the tap, since the tap adds what the tile
            // shows to the current word. A help card may have opened since the last tap, so it is
            // dismissed each time.
            board->setLetter(std::string(1, word[letter++]), 100, "CURRENT", p, false);
            dismissHelp();
            tap(*tile);
        }
        dismissHelp();
    }
    void fireAtOpponent(BattleScreen& screen) {
        dismissHelp();
        const auto box = screen.enemyMecha->getBounds(nullptr);
        releaseAt(box.x + box.width / 2, box.y + 20);
    }
    // The computer's word, played through the battle's own path for the side to move.
    // The opponent's usable tiles read "Z" but for the word laid out from position 7 on.
    void layOut(BattleScreen& screen, const std::string& word) {
        auto board = std::dynamic_pointer_cast<TileBoard>(screen.currentTileboard);
        for (int position = 0; position < TileBoard::TILE_COUNT; ++position) {
            const auto& tile = board->GetTile(position);
            // Tiles of owner 2 are the player's and keep their letters. Neutral ones are
            // rewritten, which is why a test must call this before spell(), or the player's
            // letters would turn into Z.
            if (tile->owner() != 0 && tile->owner() != 1) continue;
            // Below position 7 the subtraction is negative and wraps to a huge unsigned number, so
            // the position is tested before the index is used. For CAT, positions 7, 8 and 9 get
            // C, A and T, and position 10 gets Z. A skipped tile in that run would lose its
            // letter, so the run must be usable by the opponent.
            const auto index = static_cast<std::size_t>(position - 7);
            const std::string letter =
                position >= 7 && index < word.size() ? word.substr(index, 1) : "Z";
            board->setLetter(letter, screen.myGame->GetLetterValue(letter),
                             screen.myGame->currentOwners[static_cast<std::size_t>(position)],
                             position, false);
        }
    }
    // Lets the computer take its turn.
    void opponentPlays(BattleScreen& screen) {
        ASSERT_FALSE(screen.currentTurn());
        // Waits up to 600 steps of 100 ms, a minute of game time, and stops as soon as the turn is
        // the player's again.
        for (int step = 0; step < 600 && !screen.currentTurn(); ++step) {
            advance(100);
            dismissHelp();
        }
        ASSERT_TRUE(screen.currentTurn()) << "the computer's turn ends";
    }
    // Waits for the end panel to reach its hold frame, not merely to appear, because its contents
    // are tapped afterwards. A dialogue in the way is clicked once in thirty frames, which leaves
    // it time to react between clicks.
    void awaitPanel(BattleScreen& screen) {
        for (int frame = 0; frame < 1200; ++frame) {
            runFrames(1);
            const auto& panel = screen.activeEndMatchScreen;
            if (panel->parent() && panel->currentFrame() >= EndMatchScreen::HOLD_FRAME) return;
            if (frame % 30 == 29 && screen.currentDialog && screen.currentDialog->parent()) {
                if (auto area = screen.currentDialog->getChildByName("clickArea")) tap(*area);
            }
        }
        FAIL() << "the end panel never came";
    }

    std::shared_ptr<pf::FakeTransport> fake = std::make_shared<pf::FakeTransport>();
};

TEST_F(WordEntriesTest, RebuiltWordsAndWordsBeforeTheFirstTapToFireAreListedButNotReported) {
    // One word each in the last session: on resume the player is to move.
    GameData record = skirmishHeader();
    TurnData move;
    move.action = "A";
    // Two moves, one for each side, bring the turn back to the player. They also give the pane two
    // entries that come from the record and not from play, so they must not be reported.
    for (const char* positions : {"0,1,2", "3,4,5"}) {
        move.actionData = positions;
        record.gameMoves.push_back(move);
    }
    storeSkirmish(record.serialize());
    auto screen = startSkirmish();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->currentTurn());
    ASSERT_EQ(entries(*screen).size(), 2u) << "the rebuilt words are listed";
    // The player lets the turn go without firing; the computer fires a word of its own.
    pf::runtime().setRandomSource([] { return 0.99; });
    screen->enemyMinScore = 0;
    screen->enemyMinLength = 3;
    layOut(*screen, "CAT");
    // Hands the turn over without a shot, so the computer's word comes before the player has ever
    // fired.
    screen->SwitchPlayers();
    opponentPlays(*screen);
    ASSERT_EQ(entries(*screen).size(), 3u) << "the computer fired a word";
    EXPECT_TRUE(sentTo(RECORD).empty()) << "nothing reported before the player's tap to fire";

    layOut(*screen, "DOG");
    spell(*screen, "CAT");
    fireAtOpponent(*screen);
    ASSERT_FALSE(screen->currentTurn());
    ASSERT_EQ(entries(*screen).size(), 4u);
    // The vector is a temporary, but the entry belongs to the pane as well, so the reference stays
    // good while the pane keeps it. It is used again at the end to tap this very entry.
    const auto& mine = *entries(*screen).back();
    auto sent = sentTo(RECORD);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(value(sent[0], "w"), "CAT");
    EXPECT_EQ(value(sent[0], "s"), mine.score());
    // The text ends with an underscore and no salt: hashPassword has to add the salt itself for
    // this to agree with the signature checked in the first test.
    EXPECT_EQ(value(sent[0], "h"),
              UserAuthentication::hashPassword("CAT_pilot one_" + mine.score() + "_"));
    EXPECT_EQ(value(sent[0], "u"), "1");
    EXPECT_EQ(value(sent[0], "m"), "vadodo");
    EXPECT_EQ(value(sent[0], "t"), "vivi");
    EXPECT_EQ(mine.player(), "pilot one");
    EXPECT_EQ(mine.currentFrame(), 1) << "the player's look";

    opponentPlays(*screen);
    sent = sentTo(RECORD);
    ASSERT_EQ(sent.size(), 2u) << "after the first tap the computer's words are reported too";
    EXPECT_EQ(value(sent[1], "u"), "0");
    EXPECT_EQ(value(sent[1], "m"), "vivi");
    EXPECT_EQ(value(sent[1], "t"), "vadodo");
    const auto& theirs = *entries(*screen).back();
    EXPECT_EQ(value(sent[1], "w"), theirs.word());
    EXPECT_EQ(theirs.currentFrame(), theirs.labelFrame("red")) << "the opponent's look";
    EXPECT_EQ(textOf(theirs, "wordText"), theirs.word());
    EXPECT_EQ(textOf(theirs, "scoreText"), theirs.score());

    // The end panel lists them all; a tap on one opens its definition page over the battle.
    screen->enemyCharacter->setCurHealth(0);
    screen->endgameState("victory");
    awaitPanel(*screen);
    snapshot("battle-played-words");
    tap(mine);
    runFrames(2);
    std::shared_ptr<InfoPanel> viewer;
    // Keeps the last match, which is the panel nearest the top if there are several.
    for (int i = 0; i < screen->numChildren(); ++i) {
        if (auto panel = std::dynamic_pointer_cast<InfoPanel>(screen->getChildAt(i)))
            viewer = panel;
    }
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->infoLoaderURL(), DATA + "define.php?w=cat");
}

TEST_F(WordEntriesTest, OnlineOnlyThePlayersOwnWordsAreReported) {
    Startup::IS_MULTIPLAYER_GAME = true;
    auto theirs = std::make_shared<WordInfo>(), mine = std::make_shared<WordInfo>();
    // The fourth value marks the side, 0 for the opponent and 1 for the player. Online, the
    // opponent's word is still listed but sends nothing, so one request is expected for the two
    // entries.
    theirs->setValues("red", "DOG", "40", 0, "vivi", "mel");
    mine->setValues("blue", "CAT", "75", 1, "mel", "vivi");
    EXPECT_EQ(theirs->currentFrame(), theirs->labelFrame("red")) << "listed in red all the same";
    EXPECT_EQ(textOf(*theirs, "wordText"), "DOG");
    const auto sent = sentTo(RECORD);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(value(sent[0], "w"), "CAT");
    EXPECT_EQ(value(sent[0], "u"), "1");

    // A doubled word of mel's rebuilt record shows and is reported once.
    auto doubled = std::make_shared<WordInfo>();
    doubled->setValues("blue", "ABCDEFGHIABCDEFGHI", "300", 1, "mel", "vivi");
    EXPECT_EQ(textOf(*doubled, "wordText"), "ABCDEFGHI");
    EXPECT_EQ(value(sentTo(RECORD).back(), "w"), "ABCDEFGHI");
}

TEST_F(WordEntriesTest, TheWordCheckWindowFollowsTheWordAndSendsTheVerdict) {
    storeSkirmish(skirmishHeader().serialize());
    auto screen = startSkirmish();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->currentTurn());
    auto query = std::dynamic_pointer_cast<WordQuery>(screen->currentWordQuery);
    ASSERT_NE(query, nullptr);
    EXPECT_FALSE(query->visible());
    spell(*screen, "DOGS");
    EXPECT_EQ(textOf(*query, "queryText"), "DOGS");
    // Clicking the last tile of the word row takes back the S of DOGS, and the window's text has
    // to follow even while it is closed.
    screen->WordboardClicked(
        std::dynamic_pointer_cast<WordBoard>(screen->currentWordboard)->tileArray().back().get());
    EXPECT_EQ(textOf(*query, "queryText"), "DOG") << "taking a letter back shows it too";

    screen->showReloadButton();
    advance(600);
    // In help mode a tap on the button must not open the window. The mode is then left, and
    // checked to be off, before the same tap is tried for real.
    screen->eventEnterHelpInterface();
    tap(*screen->wordCheckButton);
    EXPECT_FALSE(query->visible()) << "the help overlay takes the tap";
    dismissHelp();
    screen->doneWithPointHelp();
    ASSERT_FALSE(BattleScreen::HELP_ENABLED);

    dismissHelp();
    tap(*screen->wordCheckButton);
    ASSERT_TRUE(query->visible());
    runFrames(2);
    snapshot("battle-word-query");
    dismissHelp();
    tap(*query->getChildByName("invalidButton"));
    runFrames(2);
    auto sent = sentTo(VERDICT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(value(sent[0], "w"), "dog");
    EXPECT_EQ(value(sent[0], "v"), "n");
    EXPECT_FALSE(query->visible());
    // Answering closes the window and clears its text, although DOG is still in the word row.
    EXPECT_EQ(textOf(*query, "queryText"), "");

    // Opened again before the word changes: the answer carries the emptied text.
    if (!screen->reloadButtonActive()) screen->showReloadButton();
    advance(600);
    dismissHelp();
    tap(*screen->wordCheckButton);
    ASSERT_TRUE(query->visible());
    dismissHelp();
    tap(*query->getChildByName("validButton"));
    sent = sentTo(VERDICT);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(value(sent[1], "w"), "");
    EXPECT_EQ(value(sent[1], "v"), "y");
    EXPECT_TRUE(sentTo(RECORD).empty()) << "a verdict is no word record";
}

} // namespace
} // namespace vz::test
