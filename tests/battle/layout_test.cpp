#include "battle/ActionTimer.hpp"
#include "battle/BattleScreen.hpp"
#include "content/Character.hpp"
#include "content/WordBoard.hpp"
#include "content/XMLHandler.hpp"
#include "platform/sprite.hpp"
#include "platform/text_field.hpp"
#include "support/root_fixture.hpp"
#include "ui/ModalDialog.hpp"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

class LayoutTest : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        Startup::IS_QUICK_GAME = Startup::IS_MULTIPLAYER_GAME = false;
        screen = std::make_shared<BattleScreen>();
    }
    void TearDown() override {
        screen.reset();
        Startup::CHARACTER_DATA.clear();
        Startup::IS_QUICK_GAME = false;
        RootFixture::TearDown();
    }
    void layout(const std::string& xml) {
        screen->gameScreenXML->updateXML(pf::parseXml(xml).root);
    }
    static std::shared_ptr<Character> pilot(const std::string& id, const std::string& xml) {
        auto character = std::make_shared<Character>();
        character->updateXML(pf::parseXml(xml).root);
        character->id = id;
        return character;
    }
    static std::shared_ptr<pf::Sprite> block(double height) {
        auto sprite = std::make_shared<pf::Sprite>();
        sprite->graphics().beginFill(0xFFFFFF);
        sprite->graphics().drawRect(0, 0, 80, height);
        sprite->graphics().endFill();
        return sprite;
    }
    std::shared_ptr<BattleScreen> screen;
};

TEST_F(LayoutTest, TopAndBottomMeasureFromTheVisibleAreaAndTheWordRowKeepsItsRestingHeight) {
    Startup::DEVICE_RECT = {0, -40, 640, 1040};
    screen->pauseButton = block(50);
    screen->helpButton = block(50);
    auto row = std::make_shared<WordBoard>();
    screen->currentWordboard = row;
    layout(R"(<gameScreen><group>
        <pauseButton x="12" y="100" top="20"/>
        <helpButton y="100" top="20" bottom="30"/>
        <currentWordboard y="300" maxWidth="520"/></group></gameScreen>)");
    for (const char* name : {"pauseButton", "helpButton", "currentWordboard"})
        screen->setObjectAttributesFromXML(name);
    EXPECT_DOUBLE_EQ(screen->pauseButton->x(), 12);
    EXPECT_DOUBLE_EQ(screen->pauseButton->y(), -20);
    EXPECT_DOUBLE_EQ(screen->helpButton->y(), 1040 - 40 - 30 - 50) << "bottom wins over top";
    EXPECT_DOUBLE_EQ(row->y(), 300);
    EXPECT_DOUBLE_EQ(row->baseY, 300);
    EXPECT_DOUBLE_EQ(row->maxWidth, 520);
}

TEST_F(LayoutTest, TheOpponentStandsMirroredAndOnlyThePlayersRobotFollowsTheMission) {
    screen->playerCharacter = pilot("vadodo", R"(<character><gameScreen>
        <playerMecha x="40" y="160" scaleX="0.62" scaleY="0.62"/></gameScreen></character>)");
    screen->playerMecha = block(100);
    auto mission = pf::parseXml(R"(<mission><gameScreen>
        <playerMecha x="70"/><enemyMecha x="5" y="5"/></gameScreen></mission>)");
    screen->gameXML = mission.root;
    struct Case {
        const char* file;
        double x, scaleX;
    };
    for (const Case& c :
         {Case{R"(<character><gameScreen><playerMecha x="100" y="150" scaleX="0.3"
              scaleY="0.4"/></gameScreen></character>)",
               540, -0.3},
          Case{R"(<character><gameScreen><playerMecha y="150"/></gameScreen></character>)", 640,
               1}}) {
        screen->enemyCharacter = pilot("zanwu", c.file);
        screen->enemyMecha = block(100);
        screen->setObjectAttributesFromXML("enemyMecha");
        EXPECT_DOUBLE_EQ(screen->enemyMecha->x(), c.x);
        EXPECT_DOUBLE_EQ(screen->enemyMecha->y(), 150) << "the mission never moves the opponent";
        EXPECT_DOUBLE_EQ(screen->enemyMecha->scaleX(), c.scaleX);
    }
    screen->setObjectAttributesFromXML("playerMecha");
    EXPECT_DOUBLE_EQ(screen->playerMecha->x(), 70) << "the mission after the character file";
    EXPECT_DOUBLE_EQ(screen->playerMecha->y(), 160);
    EXPECT_DOUBLE_EQ(screen->playerMecha->scaleX(), 0.62);
}

TEST_F(LayoutTest, TheSkirmishDialogueSetIsTheMatchIdModuloTheOpponentsEntries) {
    Startup::CHARACTER_DATA = {pilot("vadodo", R"(<character><genericDialog>
        <opponent id="zanwu"><dialog type="intro" tag="first"/></opponent>
        <opponent id="mel"><dialog type="intro" tag="other"/></opponent>
        <opponent id="zanwu"><dialog type="victory" tag="v"/><dialog type="intro" tag="second"/>
        </opponent>
        <opponent id="zanwu"><dialog type="intro" tag="third"/></opponent>
        </genericDialog></character>)")};
    Startup::CURRENT_CHARACTER = "vadodo";
    Startup::SKIRMISH_OPPONENT = "zanwu";
    Startup::SKIRMISH_ID = 7;
    EXPECT_EQ(screen->getQuickGameDialog("intro").attribute("tag"), "second");
    EXPECT_EQ(screen->getQuickGameDialog("victory").attribute("tag"), "v") << "the same set";
    EXPECT_FALSE(screen->getQuickGameDialog("defeat"));
    Startup::SKIRMISH_OPPONENT = "rezuva";
    EXPECT_FALSE(screen->getQuickGameDialog("intro"));
}

TEST_F(LayoutTest, ResurfacingLiftsThePowersTheBoardAndTheRowInThatOrder) {
    BattleScreen::CURRENT_GAME = screen;
    std::vector<pf::DisplayObjectPtr> lifted;
    for (auto* power : {&screen->playerPower1, &screen->playerPower2, &screen->playerPower3,
                        &screen->enemyPower1, &screen->enemyPower2, &screen->enemyPower3}) {
        *power = std::make_shared<pf::Sprite>();
        lifted.push_back(*power);
    }
    lifted.push_back(screen->currentTileboard = block(10));
    lifted.push_back(screen->currentWordboard = block(10));
    for (const auto& part : lifted)
        screen->addChild(part);
    screen->addChild(block(20));
    BattleScreen::resurfaceInterface();
    const int count = screen->numChildren();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(screen->getChildAt(count - 8 + i), lifted[static_cast<size_t>(i)]) << i;
    BattleScreen::CURRENT_GAME.reset();
}

TEST_F(LayoutTest, ACampaignEntryWithoutAMissionIsRefusedWithAMessage) {
    screen->startGame();
    ASSERT_NE(screen->failureDialog, nullptr);
    EXPECT_NE(screen->failureDialog->messageText()->text().find("No mission"), std::string::npos);
    EXPECT_TRUE(screen->visible());
    EXPECT_EQ(screen->myGame, nullptr) << "no word engine, no wait";
    EXPECT_FALSE(screen->actionTimer().running());
}

} // namespace
} // namespace vz::test
