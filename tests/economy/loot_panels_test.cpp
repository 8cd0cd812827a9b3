/*
 * Exercises the panels with which a player boosts, equips, sells and filters loot tiles, and the
 * small slot panel of a character. A test sets the inventory, opens a panel, presses its buttons
 * and runs frames so that the scripted reply arrives; then it compares the query sent, the static
 * LootIcon::lootIcons and the texts on screen. The panels change the inventory only after the
 * server's ok, so refused, failed and abandoned requests are tested beside the good ones. Requests
 * go to the DETAILS script, and its queue must be filled before the frames run.
 */
#include "content/Character.hpp"
#include "economy/CharacterLootPanel.hpp"
#include "economy/LootAwardPanel.hpp"
#include "economy/LootBulkSell.hpp"
#include "economy/LootEquipPanel.hpp"
#include "loot_fixture.hpp"
#include "platform/library.hpp"
#include "platform/text_field.hpp"
#include "ui/ScrollablePane.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

// Each query starts with the login; what a test adds to it is the action and the tiles it
// concerns.
const std::string PREFIX = "u=pilot&p=" + std::string(40, 'c');

std::string title(const SquareButton& button) {
    auto field = button.child<pf::TextField>("title");
    // A button without this field gives an empty text, so a wrong button shows up as a mismatch
    // and not as a crash.
    return field ? field->text() : "";
}
std::string subtitle(const SquareButton& button) {
    auto field = button.child<pf::TextField>("subtitle");
    return field ? field->text() : "";
}

class LootPanelsTest : public LootFixture {
protected:
    std::shared_ptr<LootEquipPanel> equip(std::int32_t id) {
        auto panel = std::make_shared<LootEquipPanel>();
        // The id is set before the panel joins the root, because tests read its buttons right
        // after this call with no frame in between.
        panel->lootAwardID = id;
        root().addChild(panel);
        return panel;
    }
    std::shared_ptr<LootAwardPanel> upgrades() {
        auto screen = std::make_shared<LootAwardPanel>();
        // init() runs before the screen is added; the tests rely on its list being filled when
        // this returns.
        screen->init();
        root().addChild(screen);
        return screen;
    }
    void press(pf::DisplayObject& button) {
        // Sends the finished click straight to the button, without coordinates or hit testing, so
        // it works for a button that is covered or off screen.
        button.dispatchEvent(pf::Event(ButtonClass::BUTTON_CLICK, false));
    }
    std::vector<std::int32_t> shown(const LootAwardPanel& screen) {
        std::vector<std::int32_t> ids;
        for (const auto& item : screen.pane()->filterContents)
            ids.push_back(std::stoi(static_cast<ButtonClass&>(*item).actionID));
        // The list's entries carry their award id as text in actionID; the cast holds only as long
        // as each entry is a ButtonClass.
        return ids;
    }
    std::vector<std::int32_t> held() {
        std::vector<std::int32_t> ids;
        for (const auto& tile : LootIcon::lootIcons)
            ids.push_back(tile->awardID);
        return ids;
    }
};

// Level 4 of 5: 100 + 50 x 4 = 300 to boost; worth 100+100+150+200+250 = 800, sells for 400.
TEST_F(LootPanelsTest, ABoostToTheHighestLevelRebuildsThePanelWithItsNewPrices) {
    inventory({item(12, "vivi_damage", 1, 4)});
    // The test keeps the panel but asks it for its buttons each time, since a rebuild after a
    // boost may have replaced them.
    auto panel = equip(12);
    EXPECT_EQ(title(*panel->boostButton()), "BOOST 4/5");
    EXPECT_EQ(subtitle(*panel->boostButton()), "BOOST BY 2% FOR 300 Cr");
    EXPECT_EQ(subtitle(*panel->sellButton()), "FOR 400 Cr");

    replies[DETAILS] = {"ok"};
    press(*panel->boostButton());
    // The title changes within the press, before the request has been answered.
    EXPECT_EQ(title(*panel->boostButton()), "UPGRADING...");
    runFrames(2);
    EXPECT_EQ(sent(DETAILS).back(), PREFIX + "&g=YES&a=12");
    // A second press while the first boost is under way. If it were sent, the log would show two
    // requests.
    press(*panel->boostButton());
    advance(300);
    EXPECT_EQ(sent(DETAILS).size(), 1u) << "taps wait while the boost settles";
    // The server has said ok by now, but the new level is held back: it is still absent after 300
    // ms and there after 600.
    EXPECT_EQ(LootIcon::lootIcons[0]->currentLevel, 4);
    advance(300);
    EXPECT_EQ(LootIcon::lootIcons[0]->currentLevel, 5);
    EXPECT_EQ(title(*panel->boostButton()), "MAX BOOST!");
    EXPECT_EQ(subtitle(*panel->boostButton()), "MAXIMUM LEVEL REACHED");
    // The 300 paid for the boost adds to the tile's worth: 800 + 300 = 1100, and half of that is
    // 550.
    EXPECT_EQ(subtitle(*panel->sellButton()), "FOR 550 Cr");
    press(*panel->boostButton());
    runFrames(2);
    EXPECT_EQ(sent(DETAILS).size(), 1u) << "no boost past the highest level";
}

// The wallet reports 1000 credits; a cost of exactly 1000 is refused on the client.
TEST_F(LootPanelsTest, ABoostThatCostsTheWholeBalanceOpensTheStoreAndSendsNothing) {
    inventory({item(12, "vivi_damage", 1, 18)});
    // item() fixes the highest level at 5, so the tile is filled again from a text with 30. At
    // level 18 the boost costs 100 + 50 x 18 = 1000.
    LootIcon::lootIcons[0]->SetValuesFromServerString("12`T`vivi_damage`1`5`d`100`50`30`2``18`");
    auto panel = equip(12);
    ASSERT_EQ(subtitle(*panel->boostButton()), "BOOST BY 2% FOR 1.00k Cr");
    press(*panel->boostButton());
    runFrames(3);
    EXPECT_TRUE(Startup::CURRENT_IAP->isPurchaseScreenShowing());
    EXPECT_TRUE(sent(DETAILS).empty());
    // The refused boost must not leave the panel in its waiting state, or the sale below would be
    // ignored.
    EXPECT_EQ(title(*panel->boostButton()), "BOOST 18/30") << "the panel works as before";
    press(*panel->sellButton());
    // Queued only now, as the SELL button merely asks for confirmation and sends nothing.
    replies[DETAILS] = {"ok"};
    press(*panel->confirmButton());
    runFrames(2);
    EXPECT_EQ(sent(DETAILS).back(), PREFIX + "&x=YES&a=12");
}

TEST_F(LootPanelsTest, BoostRepliesOtherThanOk) {
    struct Case {
        const char* reply;
        bool store;
        bool message;
    };
    // A boost from level 0 costs 100, well under the balance of 1000, so the client lets all four
    // through and the reply decides. "cost" is the server's own word for too few credits; an
    // unknown word changes nothing and says nothing.
    for (const Case& c : {Case{"cost", true, false}, Case{"fail", false, true},
                          Case{"huh", false, false}, Case{"<io>", false, true}}) {
        SCOPED_TRACE(c.reply);
        inventory({item(12, "vivi_damage", 1, 0)});
        // A store opened in an earlier round would still count as showing, so each round gets a
        // new one and two frames to start.
        Startup::CURRENT_IAP = std::make_shared<IAP>();
        runFrames(2);
        auto panel = equip(12);
        replies[DETAILS] = {c.reply};
        press(*panel->boostButton());
        runFrames(3);
        EXPECT_EQ(Startup::CURRENT_IAP->isPurchaseScreenShowing(), c.store);
        EXPECT_EQ(message() == LootEquipPanel::ACTION_FAILED, c.message);
        EXPECT_EQ(LootIcon::lootIcons[0]->currentLevel, 0);
        // Also removes the message, which message() would otherwise find again in the next round.
        root().removeChildren();
        runFrames(1);
    }
}

// Slot 1 holds this tile, slot 0 another tile of vivi, slot 2 is empty.
TEST_F(LootPanelsTest, SlotsReadTheirTilesAndEquipOrUnequipThroughTheServer) {
    inventory({item(12, "vivi_damage", 1, 0, "vivi_1"), item(13, "vivi_all", 2, 0, "vivi_0"),
               item(14, "mel_all", 2, 0, "mel_2")});
    auto panel = equip(12);
    const auto& slots = panel->slotIcons();
    // A slot offers one of three actions: swap if another tile is in it, unequip if this very tile
    // is, equip if it is empty.
    EXPECT_EQ(slots[0]->actionNoteLarge, "swap");
    EXPECT_EQ(slots[1]->actionNoteLarge, "unequip");
    EXPECT_EQ(slots[2]->actionNoteLarge, "equip") << "another character's tile is not shown";

    // One reply for each press below, in order: unequip, swap and a refused equip.
    replies[DETAILS] = {"ok", "ok", "fail"};
    press(*panel->slotButtons()[1]);
    runFrames(2);
    // Unequipping names no slot; NONE is sent in its place.
    EXPECT_EQ(sent(DETAILS).back(), PREFIX + "&s=NONE&a=12");
    EXPECT_EQ(LootIcon::lootIcons[0]->assigned, "");
    EXPECT_EQ(panel->slotIcons()[1]->actionNoteLarge, "equip");

    press(*panel->slotButtons()[0]);
    runFrames(2);
    EXPECT_EQ(sent(DETAILS).back(), PREFIX + "&s=vivi_0&a=12");
    EXPECT_EQ(LootIcon::lootIcons[0]->assigned, "vivi_0");
    EXPECT_EQ(LootIcon::lootIcons[0]->actionNoteLarge, "active");
    // One request changes two tiles: the server is told only about tile 12, and the client itself
    // frees tile 13 from the slot. Tile 14 stays put because its slot belongs to another
    // character.
    EXPECT_EQ(LootIcon::lootIcons[1]->assigned, "") << "the swapped tile is unequipped";
    EXPECT_EQ(LootIcon::lootIcons[2]->assigned, "mel_2");

    press(*panel->slotButtons()[2]);
    runFrames(2);
    EXPECT_EQ(message(), LootEquipPanel::ACTION_FAILED);
    EXPECT_EQ(LootIcon::lootIcons[0]->assigned, "vivi_0") << "a refusal changes nothing";
}

TEST_F(LootPanelsTest, SellAsksForConfirmationAndClosesThePanelWhateverTheReply) {
    inventory({item(12, "vivi_damage"), item(13, "vivi_all")});
    auto screen = upgrades();
    press(*screen->pane()->filterContents[0]);
    // The panel opened by the list is reached through its weak pointer. Holding it here lets the
    // test look at it after it has closed.
    auto panel = LootEquipPanel::activeLootEquipPanel.lock();
    ASSERT_TRUE(panel);
    press(*panel->sellButton());
    // The sale buttons take turns on the panel: the one not offered has no parent, so it is
    // removed and not merely hidden.
    EXPECT_FALSE(panel->sellButton()->parent());
    EXPECT_TRUE(panel->confirmButton()->parent());
    press(*panel->cancelSaleButton());
    EXPECT_TRUE(panel->sellButton()->parent());
    EXPECT_FALSE(panel->confirmButton()->parent());
    EXPECT_TRUE(sent(DETAILS).empty()) << "only CONFIRM sells";

    // Even a refused sale closes the panel, so the list beneath has to be built again with the
    // tile still in it.
    replies[DETAILS] = {"fail"};
    press(*panel->sellButton());
    press(*panel->confirmButton());
    runFrames(2);
    EXPECT_EQ(message(), LootEquipPanel::ACTION_FAILED);
    EXPECT_FALSE(panel->parent()) << "a sale closes the panel";
    EXPECT_EQ(held(), (std::vector<std::int32_t>{12, 13}));
    EXPECT_EQ(shown(*screen), (std::vector<std::int32_t>{12, 13})) << "the tile is back";

    // Entry 1 is tile 13, in inventory order. The old pointer belongs to the closed panel, so the
    // new one is fetched.
    press(*screen->pane()->filterContents[1]);
    panel = LootEquipPanel::activeLootEquipPanel.lock();
    replies[DETAILS] = {"ok"};
    press(*panel->sellButton());
    press(*panel->confirmButton());
    runFrames(2);
    EXPECT_EQ(held(), (std::vector<std::int32_t>{12}));
    EXPECT_EQ(shown(*screen), (std::vector<std::int32_t>{12}));
}

TEST_F(LootPanelsTest, ClosingWhileARequestIsUnderWayLeavesTheInventoryAsItWas) {
    inventory({item(12, "vivi_damage", 1, 0, "")});
    auto panel = equip(12);
    // Keeps the request open so that the panel can be closed before the answer.
    replies[DETAILS] = {"<hold>"};
    press(*panel->slotButtons()[0]);
    runFrames(2);
    press(*panel->titleBar()->backButton());
    EXPECT_FALSE(panel->parent());
    // The answer now arrives, and it is a good one. The test still owns the panel, so what
    // discards the reply is that the panel was closed, not that it was destroyed.
    replies[DETAILS] = {"ok"};
    runFrames(3);
    EXPECT_EQ(LootIcon::lootIcons[0]->assigned, "");
    // If the panel moved the tile while it was open, it must have put it back.
    EXPECT_EQ(LootIcon::lootIcons[0]->x(), 0);
}

TEST_F(LootPanelsTest, AnAwardThatIsGoneShowsOnlyTheBackButton) {
    inventory({});
    // No tile has the id 99, so the panel has nothing to boost, equip or sell and must still be
    // possible to leave.
    auto panel = equip(99);
    EXPECT_EQ(panel->numChildren(), 2) << "backdrop and title bar";
    press(*panel->titleBar()->backButton());
    EXPECT_FALSE(panel->parent());
}

// rarity 5 files under "legendary" (4); credits tiles have no character.
TEST_F(LootPanelsTest, FiltersMatchCharacterAndRarityAndToggleOff) {
    inventory({item(1, "vadodo_damage", 0), item(2, "vadodo_all", 4), item(3, "vivi_health", 5),
               item(4, "credits", 4), item(5, "vivi_energy", 3)});
    auto screen = upgrades();
    EXPECT_EQ(shown(*screen), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    struct Case {
        std::string player, rarity;
        std::vector<std::int32_t> ids;
    };
    // An unset filter lets everything pass and two filters must both match. Tile 3 has rarity 5
    // and so appears under "4"; the credits tile 4 passes the rarity filter but no character's.
    for (const Case& c : {Case{"", "4", {2, 3, 4}}, Case{"vadodo", "", {1, 2}},
                          Case{"vivi", "4", {3}}, Case{"vivi", "3", {5}}, Case{"", "2", {}}}) {
        screen->playerFilter = c.player;
        screen->rarityFilter = c.rarity;
        screen->applyFilters();
        EXPECT_EQ(shown(*screen), c.ids) << c.player << "_" << c.rarity;
    }
    screen->playerFilter.clear();
    screen->rarityFilter.clear();
    screen->applyFilters();
    // The icons are indexed by rarity. This reference is used for both presses, so it relies on a
    // press not rebuilding the icons.
    auto& legendary = *screen->rarityIcons()[4];
    press(legendary);
    EXPECT_EQ(screen->rarityFilter, "4");
    // Choosing one rarity dims the others to half; choosing it again clears the filter and
    // restores them all.
    EXPECT_EQ(screen->rarityIcons()[0]->colorTransform().redMultiplier, 0.5);
    press(legendary);
    EXPECT_EQ(screen->rarityFilter, "");
    for (const auto& icon : screen->rarityIcons())
        EXPECT_EQ(icon->colorTransform().redMultiplier, 1);
}

TEST_F(LootPanelsTest, BulkSaleTakesOnlyUnequippedShownTilesAndSendsOnce) {
    std::vector<std::string> items;
    for (int id = 1; id <= 12; ++id)
        items.push_back(item(id, "vivi_damage", id == 7 ? 4 : 1));
    items.push_back(item(20, "vivi_all", 5, 0, "vivi_0"));
    inventory(items);
    auto screen = upgrades();
    EXPECT_EQ(screen->bulkSellCount, 12);
    // Each tile sells for half its worth of 100, so twelve make 600.
    EXPECT_EQ(screen->bulkSellValue, 12 * 50);
    // Holds a rarity, not a number of tiles: the highest one on sale, here that of tile 7. It
    // decides whether the question below warns of legendary items.
    EXPECT_EQ(screen->valuableSaleItems, 4) << "the equipped plaid tile is not for sale";
    press(*screen->sellAllButton());
    auto menu = screen->child<LootBulkSell>("lootBulkSell");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->child<pf::TextField>("sellText")->text(),
              "Sell these 12 items, some of which are legendary?");

    // The held reply leaves the sale open, so the second press and the waiting title can be
    // checked.
    replies[DETAILS] = {"<hold>"};
    auto sell = menu->child<SquareButton>("sellButton");
    press(*sell);
    press(*sell);
    runFrames(2);
    EXPECT_EQ(sent(DETAILS).size(), 1u);
    // A single request carries all the ids; %2C is the encoded comma between them.
    EXPECT_EQ(sent(DETAILS)[0], PREFIX + "&b=1%2C2%2C3%2C4%2C5%2C6%2C7%2C8%2C9%2C10%2C11%2C12");
    EXPECT_EQ(title(*sell), "SELLING ITEMS");
    replies[DETAILS] = {"ok"};
    runFrames(3);
    EXPECT_FALSE(menu->parent());
    EXPECT_EQ(held(), (std::vector<std::int32_t>{20}));
    EXPECT_FALSE(screen->sellAllButton()->visible()) << "only an equipped tile is left";

    // After the sale, a change of filter still shows tiles that open UPGRADE INFO.
    screen->setPlayerFilter("vivi");
    // Tile 20 is the only one left, so entry 0 exists and must still answer a press.
    press(*screen->pane()->filterContents[0]);
    EXPECT_TRUE(LootEquipPanel::activeLootEquipPanel.lock());
}

TEST_F(LootPanelsTest, AFailedBulkSaleSaysSoAndKeepsEveryTile) {
    inventory({item(1, "vivi_damage", 2), item(2, "vivi_all", 1)});
    auto screen = upgrades();
    press(*screen->sellAllButton());
    auto menu = screen->child<LootBulkSell>("lootBulkSell");
    // The highest rarity here is 2, so the question has no warning.
    EXPECT_EQ(menu->child<pf::TextField>("sellText")->text(), "Sell these 2 items?");
    replies[DETAILS] = {"<io>"};
    press(*menu->child<SquareButton>("sellButton"));
    runFrames(3);
    // The sale menu closes on failure as well; what tells the player that nothing was sold is the
    // message.
    EXPECT_EQ(message(), LootBulkSell::SALE_FAILED);
    EXPECT_FALSE(menu->parent());
    EXPECT_EQ(held(), (std::vector<std::int32_t>{1, 2}));
}

// The sale question and UPGRADE INFO are modal: a tap beside them, even in the margins of a wide
// window, reaches nothing beneath.
TEST_F(LootPanelsTest, ATapBesideTheSaleQuestionOrUpgradeInfoReachesNothingBeneath) {
    int heard = 0;
    auto beneath = tapCounter(heard);
    root().addChild(beneath);
    inventory({item(1, "vivi_damage", 2), item(2, "vivi_all", 1)});
    auto screen = upgrades();
    const auto tapAround = [&] {
        // These points lie outside both dialogs. They go through clickAt, because press() would
        // skip the question of what covers what.
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{
                 {-500, 500}, {-150, 100}, {1150, 700}, {320, 1150}})
            clickAt(x, y);
    };
    press(*screen->sellAllButton());
    auto menu = screen->child<LootBulkSell>("lootBulkSell");
    ASSERT_TRUE(menu);
    tapAround();
    EXPECT_EQ(heard, 0) << "beside the sale question";
    press(*menu->child<SquareButton>("cancelButton"));
    // The sale question has to be gone first, or it could catch the taps meant for the second
    // half.
    ASSERT_FALSE(menu->parent());

    press(*screen->pane()->filterContents[0]);
    auto panel = LootEquipPanel::activeLootEquipPanel.lock();
    ASSERT_TRUE(panel && panel->parent());
    tapAround();
    EXPECT_EQ(heard, 0) << "beside UPGRADE INFO";
    // A tap beside the panel does not close it either.
    EXPECT_TRUE(panel->parent());
}

TEST_F(LootPanelsTest, TheSlotPanelShowsCopiesOfTheSelectedCharactersEquippedTiles) {
    inventory({item(1, "vivi_damage", 2, 0, "vivi_2"), item(2, "vadodo_all", 1, 0, "vadodo_0")});
    auto vivi = std::make_shared<Character>();
    vivi->id = "vivi";
    auto panel =
        std::dynamic_pointer_cast<CharacterLootPanel>(pf::Library::create("characterLootPanel"));
    panel->setCharacter(vivi);
    root().addChild(panel);
    EXPECT_TRUE(panel->visible());
    auto slot2 = panel->child<LootIcon>("upgradeIcon2");
    EXPECT_EQ(slot2->awardID, 1);
    EXPECT_EQ(slot2->actionNoteLarge, "active");
    EXPECT_NE(slot2, LootIcon::lootIcons[0]) << "a copy, not the inventory's tile";
    // An id of -1 marks a slot with no tile; the vadodo tile in the inventory must not appear
    // here.
    EXPECT_EQ(panel->child<LootIcon>("upgradeIcon0")->awardID, -1);

    UserAuthentication::hasAuthenticated = false;
    panel->dispatchEvent(pf::MouseEvent(pf::MouseEvent::CLICK, true, 0, 0));
    EXPECT_EQ(message(), CharacterLootPanel::NEED_LOGIN);
    // Clears the message away, then puts the same panel back for the second tap.
    root().removeChildren();
    root().addChild(panel);

    UserAuthentication::hasAuthenticated = true;
    panel->dispatchEvent(pf::MouseEvent(pf::MouseEvent::CLICK, true, 0, 0));
    auto screen = LootAwardPanel::activeLootAwardPanel.lock();
    ASSERT_TRUE(screen);
    // The panel hands its character on as the filter, so the screen opens with tile 1 and without
    // the vadodo tile.
    EXPECT_EQ(screen->playerFilter, "vivi");
    EXPECT_EQ(shown(*screen), (std::vector<std::int32_t>{1}));

    // Without a character the panel has no slots to show, so it hides and must not fail on the
    // null pointer.
    panel->setCharacter(nullptr);
    panel->updateLootIcons();
    EXPECT_FALSE(panel->visible());
}

// A person looks at build/release/snapshots/loot-upgrades.png, loot-upgrade-info.png and
// loot-slots.png.
TEST_F(LootPanelsTest, SnapshotsOfTheUpgradesScreenUpgradeInfoAndTheSlots) {
    inventory({item(1, "vadodo_damage", 0, 0, "vadodo_0"), item(2, "vivi_all", 1),
               item(3, "rezuva_health", 2, 3), item(4, "credits", 3), item(5, "mel_energy", 4),
               item(6, "zanwu_damage", 5, 5, "zanwu_1"), item(7, "duruvu_all", 2)});
    auto screen = upgrades();
    snapshot("loot-upgrades.png");
    // Entry 2 is the rezuva tile at level 3 of 5, so the picture shows a panel that still offers a
    // boost.
    press(*screen->pane()->filterContents[2]);
    snapshot("loot-upgrade-info.png");
    // The slots get a picture of their own, without the two screens behind them.
    root().removeChildren();
    auto vadodo = std::make_shared<Character>();
    vadodo->id = "vadodo";
    auto slots =
        std::dynamic_pointer_cast<CharacterLootPanel>(pf::Library::create("characterLootPanel"));
    // Only tile 1 belongs to vadodo, in slot 0, so the picture shows one filled slot beside empty
    // ones.
    slots->setCharacter(vadodo);
    slots->setScale(2.5);
    slots->setPosition(100, 400);
    root().addChild(slots);
    snapshot("loot-slots.png");
}

} // namespace
} // namespace vz::test
