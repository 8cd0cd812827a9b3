/*
 * Checks how a loot tile turns its record into frames, texts and visible parts. The tiles are
 * filled from server text, put on the stage and then given a frame, because changes to the record
 * are drawn only on the next frame. Tests therefore change fields, call updateIconAppearance() and
 * run a frame before they look. One test skips the stage and asks only whether the art has a frame
 * label for each name the code may use.
 */
#include "art/ArtLibrary.hpp"
#include "economy/LootIcon.hpp"
#include "economy/Lootbox.hpp"
#include "platform/file_loader.hpp"
#include "platform/renderer.hpp"
#include "platform/text_field.hpp"
#include "platform/text_fonts.hpp"
#include "support/harness.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace vz::test {
namespace {

// An item of the server's reply: award 5, the given type and rarity, 4% at level 0 plus 3% per
// level, level 2 of 5 bought.
std::string item(const std::string& type, int rarity, const std::string& assigned = "",
                 int amount = 4, int perLevel = 3) {
    // With the defaults the shown amount is 4 + 3 x 2 = 10. All tiles carry award number 5, so
    // tests tell them apart by pointer, not by id.
    return "5`Tile`" + type + "`" + std::to_string(rarity) + "`" + std::to_string(amount) +
           "`Adds %%.`100`50`5`" + std::to_string(perLevel) + "`2026-12-01`2`" + assigned;
}

class LootIconTest : public RuntimeFixture {
protected:
    // The art is registered here, before a test builds its first icon.
    void SetUp() override {
        pf::FileLoader::setDataFolder(VZ_TEST_DATA_DIR);
        pf::textContext();
        art::registerAll();
    }

    // Leaves the frame to the caller, who can so look at the undrawn tile or change its fields
    // first, as the empty-slot cases do.
    std::shared_ptr<LootIcon> shown(const std::string& text, double x = 0, double y = 0) {
        auto icon = std::make_shared<LootIcon>();
        icon->SetValuesFromServerString(text);
        icon->setPosition(x, y);
        stage().addChild(icon);
        return icon;
    }
    static std::string frameOf(const LootIcon& icon, const std::string& part) {
        auto clip = icon.child<pf::MovieClip>(part);
        // A part that is not there gives a readable mismatch in the test's output in place of a
        // crash on a null pointer.
        return clip ? clip->currentLabel() : "(missing)";
    }
    static std::shared_ptr<pf::TextField> text(const pf::DisplayObjectContainer& in,
                                               const std::string& name) {
        auto field = in.child<pf::TextField>(name);
        // The exception ends the test with the name of the field, where a null pointer would give
        // no hint.
        if (!field) throw std::runtime_error("no text field " + name);
        return field;
    }
    static bool visible(const LootIcon& icon, const std::string& part) {
        return icon.getChildByName(part)->visible();
    }
};

TEST_F(LootIconTest, TheRedrawComesOnTheNextFrameAndShowsTheRecord) {
    // The type splits at the underscore: vadodo picks the frame of the base icon, damage that of
    // the top icon. The assignment to vadodo_1 is what brings up the ACTIVE note.
    auto icon = shown(item("vadodo_damage", 3, "vadodo_1"));
    EXPECT_EQ(text(*icon, "amountText")->text(), "") << "nothing is drawn before the next frame";
    runFrames(1);
    EXPECT_EQ(frameOf(*icon, "baseRarity"), "epic");
    EXPECT_EQ(frameOf(*icon, "topRarity"), "epic");
    EXPECT_EQ(frameOf(*icon, "baseIcon"), "vadodo");
    EXPECT_EQ(frameOf(*icon, "topIcon"), "damage");
    EXPECT_TRUE(visible(*icon, "topIcon"));
    EXPECT_EQ(text(*icon, "amountText")->text(), "10") << "4 + 3 x 2, without %";
    EXPECT_EQ(text(*icon, "amountText")->textColor(), 0x0000FFu);
    // The four border fields repeat the amount in white around the blue one, so they must change
    // together with it.
    for (const char* border : {"borderText1", "borderText2", "borderText3", "borderText4"}) {
        EXPECT_EQ(text(*icon, border)->text(), "10") << border;
        EXPECT_EQ(text(*icon, border)->textColor(), 0xFFFFFFu) << border;
    }
    auto note = icon->child<pf::MovieClip>("actionIndicator");
    EXPECT_EQ(note->currentLabel(), "active");
    EXPECT_EQ(text(*note, "largeLabel")->text(), "ACTIVE");
    EXPECT_EQ(text(*note, "smallLabel")->text(), "");

    // One more level makes 4 + 3 x 3 = 13. Fields can be set in any order, since nothing is drawn
    // until updateIconAppearance() has asked for it and a frame has passed.
    icon->currentLevel = 3;
    icon->actionNoteLarge = "unequip";
    icon->actionNoteSmall = "SLOT 2";
    icon->updateIconAppearance();
    // The call alone draws nothing: the old 10 stands until the frame below.
    EXPECT_EQ(text(*icon, "amountText")->text(), "10");
    runFrames(1);
    EXPECT_EQ(text(*icon, "amountText")->text(), "13");
    // The large note serves twice: as written it names the frame, and in capitals it is the
    // label's text. The small note is shown as given.
    EXPECT_EQ(note->currentLabel(), "unequip");
    EXPECT_EQ(text(*note, "largeLabel")->text(), "UNEQUIP");
    EXPECT_EQ(text(*note, "smallLabel")->text(), "SLOT 2");

    // actionNoteSmall still holds "SLOT 2", yet its label must go blank too: without a large note
    // there is no note at all.
    icon->actionNoteLarge.clear();
    icon->updateIconAppearance();
    runFrames(1);
    EXPECT_EQ(note->currentFrame(), 1) << "no note: the blank frame";
    EXPECT_EQ(text(*note, "largeLabel")->text(), "");
    EXPECT_EQ(text(*note, "smallLabel")->text(), "");
}

TEST_F(LootIconTest, CreditsAndZeroBonusesShowNoAmount) {
    // The first tile has an amount of 250 and still shows none, because of its type; the second
    // shows none because 0 + 0 x 2 is 0.
    auto credits = shown(item("credits", 1, "", 250, 0));
    auto zero = shown(item("vivi_health", 0, "", 0, 0));
    runFrames(1);
    EXPECT_EQ(frameOf(*credits, "baseIcon"), "credits");
    EXPECT_FALSE(visible(*credits, "topIcon")) << "a credits tile has no stat";
    EXPECT_TRUE(visible(*zero, "topIcon"));
    for (const auto& icon : {credits, zero}) {
        for (const char* field :
             {"amountText", "borderText1", "borderText2", "borderText3", "borderText4"}) {
            EXPECT_EQ(text(*icon, field)->text(), "") << icon->type << " " << field;
        }
    }
}

TEST_F(LootIconTest, RaritiesEmptySlotsAndRarityOnly) {
    auto plaid = shown(item("zanwu_all", 5));
    auto slot = shown(item("zanwu_all", 0));
    // Rarity -1 marks an empty slot. It is set after parsing but before the first frame, so the
    // tile is never drawn with the rarity from its text.
    slot->rarity = -1;
    slot->updateIconAppearance();
    auto rarityOnly = shown(item("mel_energy", 2));
    rarityOnly->showRarityOnly();
    // Rarity 9 lies beyond the named rarities. The redraw must pass over the rarity frames and
    // still go on to the icon.
    auto outOfScale = shown(item("mel_energy", 9));
    runFrames(1);
    EXPECT_EQ(frameOf(*plaid, "baseRarity"), "plaid");
    EXPECT_EQ(frameOf(*plaid, "topRarity"), "plaid");
    EXPECT_EQ(frameOf(*slot, "baseRarity"), "empty");
    EXPECT_EQ(frameOf(*slot, "topRarity"), "standard");
    // The test never sets this note; an empty slot offers "equip" on its own.
    EXPECT_EQ(slot->actionNoteLarge, "equip");
    EXPECT_EQ(text(*slot->child<pf::MovieClip>("actionIndicator"), "largeLabel")->text(), "EQUIP");
    for (const char* part : {"topIcon", "baseIcon", "amountText", "borderText1", "borderText4"}) {
        EXPECT_FALSE(visible(*rarityOnly, part)) << part;
        EXPECT_TRUE(visible(*plaid, part)) << part;
    }
    EXPECT_EQ(frameOf(*rarityOnly, "baseRarity"), "rare");
    EXPECT_EQ(frameOf(*outOfScale, "baseIcon"), "mel") << "an unknown rarity skips its frames";

    // Leaving the mode shows the hidden parts again, once more only after a redraw and a frame.
    rarityOnly->showRarityOnly(false);
    rarityOnly->updateIconAppearance();
    runFrames(1);
    EXPECT_TRUE(visible(*rarityOnly, "baseIcon"));
}

TEST_F(LootIconTest, EveryRarityKeyAndStatHasItsFrames) {
    auto icon = std::make_shared<LootIcon>();
    // The rarity names come from the code, so a name added there without art fails here. The stats
    // and characters below are listed by hand and have to be extended with the game.
    for (const std::string& key : Lootbox::rarityNames) {
        EXPECT_TRUE(icon->child<pf::MovieClip>("baseRarity")->hasLabel(key)) << key;
        EXPECT_TRUE(icon->child<pf::MovieClip>("topRarity")->hasLabel(key)) << key;
    }
    for (const char* stat : {"damage", "health", "energy", "all"})
        EXPECT_TRUE(icon->child<pf::MovieClip>("topIcon")->hasLabel(stat)) << stat;
    for (const char* base : {"vadodo", "vivi", "rezuva", "dizadevi", "zanwu", "zavizoda", "turbot",
                             "duruvu", "mel", "credits"})
        EXPECT_TRUE(icon->child<pf::MovieClip>("baseIcon")->hasLabel(base)) << base;
}

// A person looks at build/snapshots/loot-icons.png: one tile of each rarity, then an empty slot,
// a credits tile and a tile showing only its rarity.
TEST_F(LootIconTest, SnapshotOfEachRarity) {
    const std::vector<std::string> items = {
        item("vadodo_damage", 0, "vadodo_0"),  item("vivi_health", 1),  item("rezuva_energy", 2),
        item("dizadevi_all", 3, "dizadevi_2"), item("zanwu_damage", 4), item("mel_all", 5)};
    std::vector<std::shared_ptr<LootIcon>> icons;
    for (const auto& text : items)
        icons.push_back(shown(text));
    icons.push_back(shown(item("zanwu_all", 0)));
    // As above, -1 turns the parsed tile into an empty slot; nothing has been drawn yet.
    icons.back()->rarity = -1;
    icons.back()->showRarityOnly();
    icons.push_back(shown(item("credits", 2, "", 500, 0)));
    icons.push_back(shown(item("zavizoda_health", 4)));
    icons.back()->showRarityOnly();
    for (size_t i = 0; i < icons.size(); ++i) {
        icons[i]->setScale(1.6);
        // A grid of three columns. The division is done in whole numbers before the cast, so tile
        // 7 goes to column 1 and row 2, at (235, 450).
        icons[i]->setPosition(40 + double(i % 3) * 195, 60 + double(i / 3) * 195);
    }
    // A single frame is enough for all nine tiles, as each has its redraw pending.
    runFrames(1);
    const auto dir = std::filesystem::path(VZ_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(pf::snapshot(stage(), (dir / "loot-icons.png").string()));
}

} // namespace
} // namespace vz::test
