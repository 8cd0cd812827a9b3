/*
 * Drives tiles and their modifiers through typing, letters, vacancy, countdowns, cloning and
 * clicks, and reads the outcome from public fields, child clips and the fixture's record of help
 * keys. Most tests build a tile with makeTile, attach a modifier loaded by id, then check both the
 * tile's state and what it displays. Type and modifier lookups go through the static section in
 * Tile::tileTypes, so a test wanting its own data must call useTiles before it types a tile or
 * loads a modifier. The later tests turn to the data and the art, checking that ids, labels, stop
 * frames and exit animations agree.
 */
#include "art/TileArt.hpp"
#include "art/TileModifierArt.hpp"
#include "content/tile_fixture.hpp"
#include "platform/text_field.hpp"
#include "shell/GameClasses.hpp"
#include "support/clip_contract.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

namespace vz::test {
namespace {

using TileTest = TileFixture;

std::string labelText(const Tile& tile, const std::string& part) {
    return tile.child<platform::TextField>(part)->text();
}

bool partVisible(const Tile& tile, const std::string& part) {
    return tile.getChildByName(part)->visible();
}

// Adds one for each visible part from bar1 to bar6. It tells how many bars show, not which ones,
// so a gap in the row would go unnoticed.
int barsShown(const Tile& tile) {
    int shown = 0;
    for (int k = 1; k <= 6; ++k)
        shown += partVisible(tile, "bar" + std::to_string(k));
    return shown;
}

TEST_F(TileTest, LetterValueAndBars) {
    // The starting value of 150 is what the first two cases expect to see kept.
    auto tile = makeTile("n", "q", 150);
    struct Case {
        std::int32_t value;
        std::int32_t kept;
        int bars;
    };
    // Order matters, because a rejected value leaves the previous one in place: 0 and -1 must run
    // while the tile still holds 150. Each started hundred above 100 lights a bar, so 101 gives
    // one, 600 gives five and 601 already gives six.
    for (auto [value, kept, bars] : {Case{0, 150, 1},
                                     {-1, 150, 1},
                                     {100, 100, 0},
                                     {101, 101, 1},
                                     {600, 600, 5},
                                     {601, 601, 6},
                                     {700, 700, 6}}) {
        tile->setLetter("x", value);
        EXPECT_EQ(tile->currentValue, kept) << value;
        EXPECT_EQ(barsShown(*tile), bars) << value;
    }
    // The label and its four background copies must change together. They show a capital X while
    // currentLetter keeps the lowercase letter it was given.
    for (const char* part :
         {"txtLabel", "txtLabelBg1", "txtLabelBg2", "txtLabelBg3", "txtLabelBg4"})
        EXPECT_EQ(labelText(*tile, part), "X") << part;
    EXPECT_EQ(tile->currentLetter, "x");
}

TEST_F(TileTest, NewTileIsUntypedAndTypingFillsFromTheSection) {
    // Created straight from the library, because makeTile would already have typed it. The id is
    // therefore unset although the tag already reads n.
    auto tile = platform::Library::create<Tile>("tileTemplate");
    EXPECT_FALSE(tile->id);
    EXPECT_EQ(tile->tag, "n");
    EXPECT_EQ(tile->currentLabel(), "normal");
    EXPECT_FALSE(partVisible(*tile, "achievementShader"));

    // Spaces around the tag are dropped before the lookup, and the tile keeps the bare S. The
    // single help key also shows that creating the tile asked for no help.
    tile->setByTag(" S ");
    EXPECT_EQ(tile->id, "silver");
    EXPECT_EQ(tile->tag, "S");
    EXPECT_EQ(tile->unadjustedMultiplier(), 2);
    EXPECT_EQ(tile->currentLabel(), "silver");
    EXPECT_EQ(helpAsked, std::vector<std::string>{"tile_silver"});

    tile->setByID("fusion");
    EXPECT_EQ(tile->tag, "F");
    EXPECT_EQ(tile->damageType, "fire");

    // The two keys are from silver and fusion; typing to gold while help is paused adds none.
    Tile::TILE_HELP_PAUSED = true;
    tile->setByTag("G");
    EXPECT_EQ(helpAsked.size(), 2u);
}

TEST_F(TileTest, UnknownOrAmbiguousTypeThrowsAndLeavesTheTile) {
    auto tile = makeTile("G");
    tile->setCurrentTileModifier(modifier("amplify"));
    // The second argument asks for the modifier to be stripped as well. Since amplify is still
    // attached afterwards, the type must be looked up before anything on the tile is changed.
    EXPECT_THROW(tile->setByTag("?", true), std::invalid_argument);
    EXPECT_THROW(tile->setByTag(""), std::invalid_argument);
    EXPECT_THROW(tile->setByID("nothing"), std::invalid_argument);
    EXPECT_EQ(tile->id, "gold");
    ASSERT_TRUE(tile->currentTileModifier());

    // Two entries share the tag d, so the lookup has no single answer and throws instead of taking
    // the first. The tile stays gold even though the new section has no gold entry.
    useTiles(parseOrFail(R"(<tiles><tile tag="n" id="normal"/><tile tag="d" id="a"/>
                           <tile tag="d" id="b"/></tiles>)"));
    EXPECT_THROW(tile->setByTag("d"), std::invalid_argument);
    EXPECT_EQ(tile->id, "gold");
}

TEST_F(TileTest, HintShowsOnlyWhileVacantAndTheModifierHintWins) {
    useTiles(parseOrFail(R"(<tiles>
        <tile tag="n" id="normal"/>
        <tile tag="S" id="silver" hint="2x" hintColor="0x00FF00"/>
        <modifier id="silent" countdown="3"/>
        <modifier id="loud" hint="LOUD" hintColor="0xFF0000"/></tiles>)"));
    // Silver has a hint here, yet the detail text stays empty while the tile is occupied.
    auto tile = makeTile("S");
    auto detail = tile->child<platform::TextField>("tileDetail");
    EXPECT_EQ(detail->text(), "");

    tile->cycleTileVacancy();
    EXPECT_EQ(tile->currentLabel(), "empty");
    EXPECT_EQ(detail->text(), "2x");
    EXPECT_EQ(detail->textColor(), 0x00FF00u);
    EXPECT_TRUE(partVisible(*tile, "detailBackground"));
    EXPECT_FALSE(partVisible(*tile, "modifierOverlay"));

    tile->setCurrentTileModifier(modifier("loud"));
    tile->SetFrame();
    EXPECT_EQ(detail->text(), "LOUD");
    EXPECT_EQ(detail->textColor(), 0xFF0000u);

    // A modifier without a hint still overrides the type's hint: the text goes empty and its
    // background hides, with no fall back to 2x.
    tile->setCurrentTileModifier(modifier("silent"));
    tile->SetFrame();
    EXPECT_EQ(detail->text(), "");
    EXPECT_FALSE(partVisible(*tile, "detailBackground"));

    // Occupied again, the tile drops the hint and shows the modifier overlay, which is hidden
    // while the tile is vacant.
    tile->cycleTileVacancy();
    EXPECT_EQ(tile->currentLabel(), "silver");
    EXPECT_EQ(detail->text(), "");
    EXPECT_TRUE(partVisible(*tile, "modifierOverlay"));
}

TEST_F(TileTest, InversionSwapsOwnedTypesAndMimicsReturnToTheOwnType) {
    Tile::INVERT_OWNED_TILES = true;
    auto tile = makeTile("b");
    EXPECT_EQ(tile->id, "red");
    EXPECT_EQ(tile->tag, "r");
    EXPECT_EQ(tile->owner(), 1);
    // Silver comes through inversion unchanged; the swap here concerns the blue and red types.
    tile->setByTag("S");
    EXPECT_EQ(tile->id, "silver");

    tile->setByTag("r");
    ASSERT_EQ(tile->id, "blue");
    // Freeze makes the tile pose as blocked, with owner -1, while the real type and owner 2 are
    // put aside. Removing the modifier must restore blue directly: sending it through the
    // inversion again would turn it red.
    tile->setCurrentTileModifier(modifier("freeze"));
    EXPECT_EQ(tile->id, "blocked");
    EXPECT_EQ(tile->owner(), -1);
    EXPECT_EQ(tile->mimicCompleteOwner, 2);
    tile->setCurrentTileModifier(nullptr);
    EXPECT_EQ(tile->id, "blue");
    EXPECT_EQ(tile->owner(), 2);
    EXPECT_EQ(tile->mimicCompleteID, "");
}

TEST_F(TileTest, SecondMimicSavesTheOwnTypeAndStrippingEndsTheMimic) {
    auto tile = makeTile("S");
    tile->setCurrentTileModifier(modifier("freeze"));
    EXPECT_EQ(tile->mimicCompleteID, "silver");
    // The tile already reads as blocked when the second freeze arrives. Saving the current id at
    // that point would lose silver for good, so the saved id has to remain the tile's own type.
    tile->setCurrentTileModifier(modifier("freeze"));
    EXPECT_EQ(tile->id, "blocked");
    EXPECT_EQ(tile->mimicCompleteID, "silver");

    // Typing with the strip flag replaces the type, forgets the saved one, removes the modifier
    // and rewinds the overlay to frame 1. Otherwise a later mimic end could bring silver back over
    // gold.
    tile->setByTag("G", true);
    EXPECT_EQ(tile->id, "gold");
    EXPECT_EQ(tile->mimicCompleteID, "");
    EXPECT_FALSE(tile->currentTileModifier());
    EXPECT_EQ(tile->child<platform::MovieClip>("modifierOverlay")->currentFrame(), 1);
}

TEST_F(TileTest, ModifierScalesTheReadMultipliers) {
    auto tile = makeTile("S");
    tile->setCurrentTileModifier(modifier("overcharge"));
    // Silver's own 2 is doubled by overcharge to 4, while the unadjusted reading stays 2. The
    // modifier is applied on reading and does not alter the stored multiplier.
    EXPECT_EQ(tile->letterMultiplier(), 4);
    EXPECT_EQ(tile->unadjustedMultiplier(), 2);
    EXPECT_EQ(tile->letterEnergyMultiplier(), 2);
    EXPECT_EQ(tile->wordMultiplier(), 1);
    auto overlay = tile->child<platform::MovieClip>("modifierOverlay");
    EXPECT_TRUE(overlay->visible());
    EXPECT_EQ(overlay->currentLabel(), "overcharge");
    EXPECT_EQ(helpAsked.back(), "modifier_overcharge");
}

TEST_F(TileTest, ModifierLoadingDefaultsAndFailures) {
    // An object that has loaded nothing differs from one loaded without the attributes: here the
    // hint is unset and the colour 0, while loading m below gives an empty hint and white.
    TileModifier bare;
    EXPECT_FALSE(bare.hint);
    EXPECT_EQ(bare.hintColor, 0u);
    EXPECT_EQ(bare.countdown, TileModifier::NO_EXPIRY);

    useTiles(parseOrFail(R"(<tiles><modifier id="m" persist="false" countdown="0x10"/>
                           <modifier id="twice"/><modifier id="twice"/></tiles>)"));
    // The countdown accepts hexadecimal, so 0x10 becomes 16. The text false in persist still loads
    // as true.
    auto m = modifier("m");
    EXPECT_TRUE(m->persist);
    EXPECT_EQ(m->countdown, 16);
    EXPECT_EQ(m->hint, "");
    EXPECT_EQ(m->hintColor, 0xFFFFFFu);
    EXPECT_EQ(m->damageType, "damage");
    // Both a duplicated and an unknown id throw, and the modifier keeps the id it loaded before.
    EXPECT_THROW(m->setByID("twice", nullptr, nullptr), std::invalid_argument);
    EXPECT_THROW(m->setByID("none", nullptr, nullptr), std::invalid_argument);
    EXPECT_EQ(m->id, "m");
}

TEST_F(TileTest, CountdownResurrectsThenEndsWithDamageAndExitAnimation) {
    auto user = character(2);
    auto target = character(1, R"(<damage type="damage" modifier="0.5"/>)");
    target->healthFactor = 2;
    auto tile = makeTile("n");
    tile->setCurrentTileModifier(modifier("fuse", user, target));
    // Typing the tile and attaching fuse may have asked for help. Clearing the record lets the
    // check below speak only for the resurrection.
    helpAsked.clear();

    // One update uses up fuse, which comes back as bomb with a fresh countdown of 3 and the same
    // target.
    tile->updateModifier();
    ASSERT_TRUE(tile->currentTileModifier());
    EXPECT_EQ(tile->currentTileModifier()->id, "bomb");
    EXPECT_EQ(tile->currentTileModifier()->countdown, 3);
    EXPECT_EQ(tile->child<platform::MovieClip>("modifierOverlay")->currentLabel(), "bomb");
    EXPECT_TRUE(helpAsked.empty());

    // These two updates take the count from 3 to 1, with no damage or explosion yet; the third
    // ends the bomb.
    tile->updateModifier();
    tile->updateModifier();
    EXPECT_EQ(target->curHealth, HEALTH);
    EXPECT_EQ(childrenNamed(*tile, "tileExplosionEffect"), 0);
    tile->updateModifier();
    EXPECT_FALSE(tile->currentTileModifier());
    EXPECT_FALSE(partVisible(*tile, "modifierOverlay"));
    // floor(-250 x 0.5) x health factor 2.
    EXPECT_EQ(target->curHealth, HEALTH - 250);
    EXPECT_EQ(user->curHealth, HEALTH);
    EXPECT_EQ(childrenNamed(*tile, "tileExplosionEffect"), 1);
    // With the modifier gone, another update must not deal the damage again.
    tile->updateModifier();
    EXPECT_EQ(target->curHealth, HEALTH - 250);
}

TEST_F(TileTest, NoExitAnimationWhileTheMatchIsRebuilt) {
    auto game = liveBattle();
    // Reverses the flag that liveBattle cleared. The modifier must still expire during a rebuild,
    // and only its animation is left out.
    game->isLoadingData = true;
    auto tile = makeTile("n");
    auto bomb = modifier("bomb");
    bomb->countdown = 1;
    tile->setCurrentTileModifier(bomb);
    tile->updateModifier();
    EXPECT_FALSE(tile->currentTileModifier());
    EXPECT_EQ(childrenNamed(*tile, "tileExplosionEffect"), 0);
}

TEST_F(TileTest, LeechHealsItsUserAndHurtsItsTargetOnTimeout) {
    auto user = character(2, R"(<damage type="damage" modifier="1.5"/>)");
    auto target = character(1);
    auto tile = makeTile("n");
    auto leech = modifier("leech", user, target);
    leech->countdown = 1;
    tile->setCurrentTileModifier(leech);
    tile->updateModifier();
    // The user's own factor scales the healing, 150 x 1.5 = 225, while the target has no factors
    // listed and loses the plain 150.
    EXPECT_EQ(user->curHealth, HEALTH + 225);
    EXPECT_EQ(target->curHealth, HEALTH - 150);
}

TEST_F(TileTest, ValuesAdjustedToTheCharacterHit) {
    auto hit = character(
        1, R"(<damage type="fire" modifier="0.25"/><damage type="damage" modifier="0.5"/>)");
    auto tile = makeTile("F", "f", 300);
    EXPECT_EQ(tile->intrinsicAdjustedValue(*hit), 75);
    tile->setByTag("P");
    // No listed factor applies to this type, so the full 300 comes through.
    EXPECT_EQ(tile->intrinsicAdjustedValue(*hit), 300);
    TileModifier m;
    // -75 x 0.5 is -37.5, rounded down to -38; cutting off the fraction would give -37.
    EXPECT_EQ(m.intrinsicAdjustedValue(-75, *hit), -38);
}

TEST_F(TileTest, CyclingTypesAndVacancy) {
    // Starting from the last tag makes the first step wrap to the front of the list. Cycling keeps
    // the modifier.
    auto tile = makeTile(Tile::tileTags.back());
    tile->setCurrentTileModifier(modifier("amplify"));
    tile->cycleTileType();
    EXPECT_EQ(tile->tag, Tile::tileTags.front());
    EXPECT_TRUE(tile->currentTileModifier());

    // The tag held now comes from the old list, and the step must land on the first entry of the
    // new one.
    Tile::tileTags = {"S", "G"};
    tile->cycleTileType();
    EXPECT_EQ(tile->tag, "S");

    auto blocked = makeTile("x");
    blocked->cycleTileVacancy();
    EXPECT_FALSE(blocked->isVacant);
    tile->cycleTileVacancy();
    EXPECT_TRUE(tile->isVacant);
}

TEST_F(TileTest, CloneCopiesStateAndLoadsAFreshModifier) {
    auto user = character(2);
    auto source = makeTile("G", "k", 250);
    source->currentPosition = 17;
    source->isVacant = true;
    source->setCurrentTileModifier(modifier("bomb", user, nullptr));
    source->currentTileModifier()->countdown = 1;

    // Built directly instead of through the library, so cloning and SetFrame are also exercised on
    // a tile that did not come from its template.
    Tile copy;
    copy.Clone(*source);
    EXPECT_EQ(copy.id, "gold");
    // Clone carries the id but not the tag, which stays at its default n.
    EXPECT_EQ(copy.tag, "n");
    EXPECT_EQ(copy.currentLetter, "k");
    EXPECT_EQ(copy.currentValue, 250);
    EXPECT_EQ(copy.currentPosition, 17);
    EXPECT_TRUE(copy.isVacant);
    EXPECT_EQ(copy.unadjustedWordMultiplier(), 2);
    ASSERT_TRUE(copy.currentTileModifier());
    EXPECT_NE(copy.currentTileModifier(), source->currentTileModifier());
    // The source had run down to 1, but the copy loads bomb anew and starts at 3. Only the user is
    // shared with the source's modifier.
    EXPECT_EQ(copy.currentTileModifier()->countdown, 3);
    EXPECT_EQ(copy.currentTileModifier()->user(), user);
    copy.SetFrame();

    source->setCurrentTileModifier(modifier("freeze"));
    auto mimicCopy = makeTile("n");
    mimicCopy->Clone(*source);
    EXPECT_EQ(mimicCopy->id, "blocked");
    EXPECT_FALSE(mimicCopy->mimicCompleteID.empty());
}

TEST_F(TileTest, ClickRaisesABubblingTileEvent) {
    auto holder = std::make_shared<platform::Sprite>();
    auto tile = makeTile("n");
    tile->setName("tile4");
    holder->addChild(tile);
    stage().addChild(holder);
    std::vector<std::string> heard;
    platform::Lifetime owner;
    // Listening on the parent proves that the event bubbles, while its target is still the tile
    // that was clicked.
    holder->addEventListener(Tile::TILE_MOUSE_CLICK, &owner, [&](platform::Event& e) {
        heard.push_back(dynamic_cast<Tile*>(e.target())->name());
    });
    clickAt(38, 38);
    EXPECT_EQ(heard, std::vector<std::string>{"tile4"});
}

TEST_F(TileTest, EveryLabelPlaysToAStopFrameThatShowsOrHidesTheLetter) {
    auto tile = platform::Library::create<Tile>("tileTemplate");
    std::set<int> showing, hiding;
    for (const auto& [label, frame] : tile->labels()) {
        tile->gotoAndPlay(label);
        // The limit of 20 frames makes a label that never stops fail the assertion below instead
        // of hanging the test.
        for (int i = 0; i < 20 && tile->isPlaying(); ++i)
            runFrames(1);
        ASSERT_FALSE(tile->isPlaying()) << label;
        const bool shown = tile->getChildByName("txtLabel")->alpha() > 0;
        (shown ? showing : hiding).insert(tile->currentFrame());
    }
    EXPECT_EQ(showing, (std::set<int>{2, 10, 15, 21, 27, 34, 42, 49, 59, 67}));
    EXPECT_EQ(hiding, (std::set<int>{76, 86}));
}

// What the shipped tile section promises the art and itself.
TEST_F(TileTest, ShippedTileSectionMatchesTheArt) {
    auto tile = platform::Library::create<Tile>("tileTemplate");
    auto overlay = tile->child<platform::MovieClip>("modifierOverlay");
    // These labels are checked by name, so they are required whatever types the section lists.
    for (const char* label : {"normal", "empty", "blue", "red"})
        EXPECT_TRUE(tile->hasLabel(label));
    for (const auto& type : Tile::tileTypes.children("tile")) {
        const std::string id = type.attribute("id").value_or("");
        EXPECT_TRUE(tile->hasLabel(id)) << id;
        EXPECT_NO_THROW(
            Tile::findTypeElement("tile", "tag", type.attribute("invertTag").value_or("")))
            << id;
    }
    const auto modifiers = Tile::tileTypes.children("modifier");
    // A lower bound lets the section grow, and keeps the loop below from passing on an empty list.
    EXPECT_GE(modifiers.size(), 8u);
    for (const auto& element : modifiers) {
        TileModifier m;
        m.updateXML(element);
        SCOPED_TRACE(m.id.value_or("?"));
        EXPECT_TRUE(overlay->hasLabel(m.id.value_or("")));
        EXPECT_FALSE(m.hint.value_or("").empty());
        // Mimic, resurrection and exit animation are optional; a reference that is given must
        // resolve.
        if (!m.mimicID.empty()) {
            EXPECT_NO_THROW(Tile::findTypeElement("tile", "id", m.mimicID));
        }
        if (!m.resurrect.empty()) {
            EXPECT_NO_THROW(Tile::findTypeElement("modifier", "id", m.resurrect));
        }
        if (!m.exitAnimation.empty()) {
            EXPECT_TRUE(platform::Library::create(m.exitAnimation));
        }
    }
}

TEST(TileClipContractTest, TileClipsKeepTheirContracts) {
    // This test runs without the fixture, so it has to register the classes itself before clips
    // can be created.
    registerGameClasses();
    std::vector<std::string> typeLabels;
    for (const auto& frame : art::tileFrames())
        typeLabels.push_back(frame.label);
    // Flattens the labels of the stretches into one list, in order, so the contract follows the
    // art's own table.
    std::vector<std::string> modifierLabels;
    for (const auto& stretch : art::modifierStretches())
        modifierLabels.insert(modifierLabels.end(), stretch.labels.begin(), stretch.labels.end());
    std::vector<ClipContract> contracts = {
        {.className = "tileTemplate",
         .labels = typeLabels,
         .lastScriptedFrame = 86,
         .poseLabels = typeLabels},
        {.className = "tileModifiers_9", .labels = modifierLabels},
        {.className = "tileXEffect", .lastScriptedFrame = 19},
        {.className = "tileInfoDisplay"},
        {.className = "tileboardClass"},
    };
    for (const auto& name : art::tileExitAnimations())
        contracts.push_back({.className = name});
    for (const auto& contract : contracts) {
        EXPECT_THAT(checkClipContract(contract), ::testing::IsEmpty()) << contract.className;
    }
}

TEST_F(TileTest, OneShotsTakeThemselvesOff) {
    auto tile = makeTile("n");
    stage().addChild(tile);
    for (const std::string name : {"tileXEffect", "tileExplosionEffect", "tileShatterEffect"}) {
        tile->addChild(platform::Library::create(name));
        EXPECT_EQ(childrenNamed(*tile, name), 1);
        // Nineteen is also the last scripted frame given for tileXEffect in the contract above; by
        // then each of the three effects must have left the tile.
        runFrames(19);
        EXPECT_EQ(childrenNamed(*tile, name), 0) << name;
    }
}

} // namespace
} // namespace vz::test
